#pragma once

#include "THugePageMemory.h"

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

// Holds the objects that the loader makes for a restored list. Nobody else holds them, so
// whatever the list's ownership flag says, they must not be lost: the keeper releases at
// its end every object that the list did not release before. It also serves speed: the
// objects stand in a few large blocks instead of one heap allocation each, and an object that
// takes an allocator (a person, for its names) gets one that draws on the keeper's own arena.
template <class T> class TItemKeeper {
public:
    TItemKeeper() = default;
    TItemKeeper(const TItemKeeper&) = delete;
    TItemKeeper& operator=(const TItemKeeper&) = delete;
    ~TItemKeeper() { ReleaseAll(); }

    // A new object, made from the arguments, held by the keeper.
    template <class... Args> T* New(Args&&... args) {
        if (FBlocks.empty() || FBlocks.back().used == FBlocks.back().size)
            AddBlock();
        Block& block = FBlocks.back();
        T* item = MakeAt(block.data + block.used, std::forward<Args>(args)...);
        block.alive[block.used] = true;
        ++block.used;
        ++FAlive;
        return item;
    }

    // Releases a held object once; a second call for the same object does nothing. Answers
    // whether the object is held here at all: one the keeper never made is left to the caller.
    bool Release(T* item) noexcept {
        Block* block = Find(item);
        if (block == nullptr)
            return false;
        std::size_t index = static_cast<std::size_t>(item - block->data);
        if (!block->alive[index])
            return true;
        std::destroy_at(item);
        block->alive[index] = false;
        --FAlive;
        return true;
    }

    // Gives the blocks back once every object is released. Kept apart from Release so that
    // a pointer met twice in one round of releases is still recognised as held.
    void FreeIfEmpty() noexcept {
        if (FAlive == 0)
            FreeBlocks();
    }

    std::size_t AliveCount() const noexcept { return FAlive; }

    void ReleaseAll() noexcept {
        for (Block& block : FBlocks)
            for (std::size_t i = 0; i < block.used; ++i)
                if (block.alive[i])
                    std::destroy_at(block.data + i);
        FAlive = 0;
        FreeBlocks();
    }

private:
    struct Block {
        T* data;
        std::unique_ptr<bool[]> alive;
        std::size_t used;
        std::size_t size;
    };

    using Allocator = std::pmr::polymorphic_allocator<std::byte>;

    static constexpr std::size_t FirstBlockSize = 16;
    static constexpr std::size_t FirstArenaSize = std::size_t{1} << 18;

    template <class... Args> T* MakeAt(T* place, Args&&... args) {
        if constexpr (std::uses_allocator_v<T, Allocator>)
            return std::uninitialized_construct_using_allocator(place, Allocator(&FArena),
                                                                std::forward<Args>(args)...);
        else
            return std::construct_at(place, std::forward<Args>(args)...);
    }

    void AddBlock() {
        std::size_t size = FBlocks.empty() ? FirstBlockSize : FBlocks.back().size * 2;
        // A million persons fill tens of megabytes, which small pages make slow to touch.
        Allocator allocator(&THugePageMemory::Instance());
        T* data = allocator.allocate_object<T>(size);
        try {
            FBlocks.push_back(Block{data, std::make_unique<bool[]>(size), 0, size});
        } catch (...) {
            allocator.deallocate_object(data, size);
            throw;
        }
    }

    void FreeBlocks() noexcept {
        Allocator allocator(&THugePageMemory::Instance());
        for (Block& block : FBlocks)
            allocator.deallocate_object(block.data, block.size);
        FBlocks.clear();
        FArena.release();
    }

    // Blocks double in size, so there are few of them and a linear search is enough; it starts
    // from the last, the largest, where most objects stand.
    Block* Find(const T* item) const noexcept {
        for (auto block = FBlocks.rbegin(); block != FBlocks.rend(); ++block)
            if (std::less_equal<const T*>()(block->data, item) &&
                std::less<const T*>()(item, block->data + block->used))
                return const_cast<Block*>(&*block);
        return nullptr;
    }

    std::vector<Block> FBlocks;
    std::size_t FAlive = 0;
    // What the objects allocate: given back only all at once, when no object is left.
    std::pmr::monotonic_buffer_resource FArena{FirstArenaSize, &THugePageMemory::Instance()};
};

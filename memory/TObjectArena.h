#pragma once

#include "TLargeBlockMemory.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <memory_resource>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// Makes and releases the objects of one owner (a list's persons), each exactly once, and
// releases at its end whatever the owner did not release before.
//
// Why an arena and not one `new` per object: the objects stand in a few blocks that double in
// size, and an object that takes an allocator (a person, for its names) is given one that draws
// on the arena's own memory, all from TLargeBlockMemory. A million persons then cost a few large
// allocations instead of three million small ones, and are released in one sweep. Measured
// against plain `new` and `delete`: the loader at 100,000 persons took 10.4 ms against 92 ms
// (docs/performance.md).
template <class T> class TObjectArena {
public:
    TObjectArena() = default;
    TObjectArena(const TObjectArena&) = delete;
    TObjectArena& operator=(const TObjectArena&) = delete;
    // The objects the owner did not release, then the blocks.
    ~TObjectArena() { ReleaseAll(); }

    // A new object, made from the arguments, held by the arena.
    template <class... TArgs> T* New(TArgs&&... args) {
        if (FBlocks.empty() || FBlocks.back().Used == FBlocks.back().Size)
            AddBlock();
        TBlock& block = FBlocks.back();
        T* item = MakeAt(block.Data + block.Used, std::forward<TArgs>(args)...);
        block.SetAlive(block.Used, true);
        ++block.Used;
        ++FAlive;
        return item;
    }

    // Releases a held object once; a second call for the same object does nothing. Answers
    // whether the object is held here at all: one the arena never made is left to the caller.
    bool Release(T* item) noexcept {
        TBlock* block = Find(item);
        if (block == nullptr)
            return false;
        const auto index = static_cast<std::size_t>(item - block->Data);
        if (!block->IsAlive(index))
            return true;
        std::destroy_at(item);
        block->SetAlive(index, false);
        --FAlive;
        return true;
    }

    // Whether `items`, their empty slots left out, are every object held, each once and in the
    // order made: releasing them is then releasing all, one sweep over the blocks rather than a
    // search and a release for each (what a list's own persons are when it is emptied).
    bool HoldsExactly(std::span<T* const> items) const noexcept {
        std::size_t block = 0;
        std::size_t index = 0;
        std::size_t seen = 0;
        for (T* item : items) {
            if (item == nullptr)
                continue;
            while (block < FBlocks.size() && index == FBlocks[block].Used) {
                ++block;
                index = 0;
            }
            if (block == FBlocks.size() || item != FBlocks[block].Data + index ||
                !FBlocks[block].IsAlive(index))
                return false;
            ++index;
            ++seen;
        }
        return seen == FAlive;
    }

    // Releases every object held, then gives the blocks back.
    void ReleaseAll() noexcept {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (TBlock& block : FBlocks)
                block.DestroyAlive();
        FAlive = 0;
        FreeBlocks();
    }

    // Gives the blocks back once every object is released. Kept apart from Release so that
    // a pointer met twice in one round of releases is still recognised as held.
    void FreeIfEmpty() noexcept {
        if (FAlive == 0)
            FreeBlocks();
    }

private:
    // Which objects of a block are alive is a bit each: a byte each would cost a loaded list
    // of a million persons a megabyte.
    struct TBlock {
        using TWord = std::uint64_t;
        static constexpr std::size_t WordBits = std::numeric_limits<TWord>::digits;

        T* Data;
        std::unique_ptr<TWord[]> Alive;
        std::size_t Used;
        std::size_t Size;

        static std::size_t WordsFor(std::size_t size) noexcept {
            return (size + WordBits - 1) / WordBits;
        }
        bool IsAlive(std::size_t i) const noexcept {
            return (Alive[i / WordBits] >> (i % WordBits) & 1u) != 0;
        }
        void SetAlive(std::size_t i, bool alive) noexcept {
            const TWord bit = TWord{1} << (i % WordBits);
            Alive[i / WordBits] = alive ? Alive[i / WordBits] | bit : Alive[i / WordBits] & ~bit;
        }
        // A word at a time, so that a sweep over a million persons skips the released ones by
        // the 64.
        void DestroyAlive() noexcept {
            for (std::size_t word = 0; word < WordsFor(Used); ++word)
                for (TWord bits = Alive[word]; bits != 0; bits &= bits - 1)
                    std::destroy_at(Data + word * WordBits +
                                    static_cast<std::size_t>(std::countr_zero(bits)));
        }
    };

    using TAllocator = std::pmr::polymorphic_allocator<std::byte>;

    // A list of a few persons fits its first block; blocks double, so that a million persons
    // stand in 16 blocks and finding a person's block looks through few.
    static constexpr std::size_t FirstBlockSize = 16;
    // The first room for the objects' own allocations (the names longer than a string holds in
    // itself): below LargeBufferBytes, so that a small list's names take no mapping of their
    // own; the resource then grows its room geometrically.
    static constexpr std::size_t FirstArenaSize = std::size_t{1} << 18;

    template <class... TArgs> T* MakeAt(T* place, TArgs&&... args) {
        if constexpr (std::uses_allocator_v<T, TAllocator>)
            return std::uninitialized_construct_using_allocator(place, TAllocator(&FArena),
                                                                std::forward<TArgs>(args)...);
        else
            return std::construct_at(place, std::forward<TArgs>(args)...);
    }

    void AddBlock() {
        const std::size_t size = FBlocks.empty() ? FirstBlockSize : FBlocks.back().Size * 2;
        TAllocator allocator(&TLargeBlockMemory::Instance());
        T* data = allocator.allocate_object<T>(size);
        try {
            FBlocks.push_back(TBlock{
                data, std::make_unique<typename TBlock::TWord[]>(TBlock::WordsFor(size)), 0, size});
        } catch (...) {
            allocator.deallocate_object(data, size);
            throw;
        }
    }

    void FreeBlocks() noexcept {
        TAllocator allocator(&TLargeBlockMemory::Instance());
        for (TBlock& block : FBlocks)
            allocator.deallocate_object(block.Data, block.Size);
        FBlocks.clear();
        FArena.release();
    }

    // Blocks double in size, so there are few of them and a linear search is enough; it starts
    // from the last, the largest, where most objects stand.
    TBlock* Find(const T* item) const noexcept {
        for (auto block = FBlocks.rbegin(); block != FBlocks.rend(); ++block)
            if (std::less_equal<const T*>()(block->Data, item) &&
                std::less<const T*>()(item, block->Data + block->Used))
                return const_cast<TBlock*>(&*block);
        return nullptr;
    }

    std::vector<TBlock> FBlocks;
    std::size_t FAlive = 0;
    // What the objects allocate: given back only all at once, when no object is left.
    std::pmr::monotonic_buffer_resource FArena{FirstArenaSize, &TLargeBlockMemory::Instance()};
};

#pragma once

#include "EOutOfMemory.h"
#include "TObjectArena.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

// The ordered, growable list of object references with an ownership flag, a count and a
// slot array whose length is the capacity. Its inner state is what the document shows, so
// the growth policy is exact: from 0 to the count needed, then by doubling.
//
// A list restored by the loader takes its count and slots as a document states them, which
// may break the invariant 0 <= count <= capacity with a person in every slot below the count.
// Enumeration, Clear and destruction therefore only look at the visible slots (VisibleCount),
// and skip empty ones; a list that keeps the invariant sees no difference.
//
// The persons the list makes itself (NewItem) are its own whatever the ownership flag says:
// each is released once, at the latest with the list. A person made elsewhere with `new` and
// given to Add is released with `delete` when an owning list removes it.
template <class T> class TObjectList {
public:
    struct TListHelper {
        std::int32_t FCount = 0;
    };

    // Visits the persons of slots 0 to count - 1, reading the count afresh at each step.
    class TEnumerator {
    public:
        explicit TEnumerator(const TObjectList& list)
            : FList(&list) {}

        bool MoveNext() noexcept {
            const std::int32_t limit = FList->VisibleCount();
            while (FIndex < limit) {
                ++FIndex;
                if (FIndex < limit && FList->FItems[static_cast<std::size_t>(FIndex)] != nullptr)
                    return true;
            }
            return false;
        }

        T* Current() const noexcept { return FList->FItems[static_cast<std::size_t>(FIndex)]; }

    private:
        const TObjectList* FList;
        std::int32_t FIndex = -1;
    };

    // Range-for over the persons the enumerator visits.
    class iterator {
    public:
        iterator(const TObjectList& list, bool atEnd)
            : FEnumerator(list)
            , FAtEnd(atEnd) {
            if (!FAtEnd)
                FAtEnd = !FEnumerator.MoveNext();
        }
        T* operator*() const noexcept { return FEnumerator.Current(); }
        iterator& operator++() noexcept {
            FAtEnd = !FEnumerator.MoveNext();
            return *this;
        }
        bool operator!=(const iterator& other) const noexcept { return FAtEnd != other.FAtEnd; }

    private:
        TEnumerator FEnumerator;
        bool FAtEnd;
    };

    explicit TObjectList(bool AOwnsObjects = false)
        : FOwnsObjects(AOwnsObjects) {}
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    // Free: the persons below the count are removed as by Clear, then the slot array goes;
    // the persons the list made and did not release (beyond the count, or removed from a list
    // that did not own them) are released last.
    ~TObjectList() { Clear(); }

    // Appends a person and answers the index at which it now stands.
    std::int32_t Add(T* Value) {
        if (FListHelper.FCount < 0)
            throw EOutOfMemory(); // only a restored list can get here; its count cannot grow
        std::int32_t needed = NeededFor(FListHelper.FCount);
        std::int32_t capacity = GrowCapacity(Capacity(), needed);
        if (capacity > MaxSlots)
            throw EOutOfMemory();
        if (capacity != Capacity())
            FItems.resize(static_cast<std::size_t>(capacity), nullptr);
        FItems[static_cast<std::size_t>(FListHelper.FCount)] = Value;
        return FListHelper.FCount++;
    }

    // Removes every person (releasing them when the list owns them), then drops the slot array.
    // Emptying a list must not fail, whatever it holds, so nothing here allocates or throws:
    // the slot array itself is set aside with the persons below the count, where a copy of
    // them would need as much memory as the array. The count is 0 and the list empty before
    // the first person is released, in index order; the array goes last.
    void Clear() noexcept {
        const auto removed = static_cast<std::size_t>(VisibleCount());
        std::vector<T*> array = std::exchange(FItems, std::vector<T*>());
        FListHelper.FCount = 0;
        if (FOwnsObjects)
            ReleaseInOrder(std::span<T* const>(array).first(removed));
    }

    std::int32_t Count() const noexcept { return FListHelper.FCount; }
    std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(FItems.size()); }
    bool OwnsObjects() const noexcept { return FOwnsObjects; }
    // The slots that enumeration, Clear and the list display look at: below both the count and
    // the capacity, and none when the count is negative.
    std::int32_t VisibleCount() const noexcept {
        return std::max(std::min(FListHelper.FCount, Capacity()), 0);
    }

    // Every slot of the slot array, whatever the count: what the serializer writes.
    std::span<T* const> Items() const noexcept { return FItems; }

    TEnumerator GetEnumerator() const noexcept { return TEnumerator(*this); }
    iterator begin() const { return iterator(*this, false); }
    iterator end() const { return iterator(*this, true); }

    // The capacity after making room for `needed` slots; throws EOutOfMemory when doubling
    // would pass 2,147,483,647. Public so that the limits can be tested without gigabytes.
    static std::int32_t GrowCapacity(std::int32_t capacity, std::int32_t needed) {
        if (needed < 0)
            throw EOutOfMemory();
        if (capacity >= needed)
            return capacity;
        if (capacity == 0)
            return needed;
        std::int64_t grown = capacity;
        while (grown < needed)
            grown *= 2;
        if (grown > std::numeric_limits<std::int32_t>::max())
            throw EOutOfMemory();
        return static_cast<std::int32_t>(grown);
    }

    // The longest slot array Add makes. The document's format comes from a 32-bit program,
    // whose 2 GiB of address space can never hold more slots of four bytes; a loaded count far
    // beyond its slots must fail at once rather than allocate gigabytes first.
    static constexpr std::int32_t MaxSlots = 1 << 29;

    // The room Add needs for one more person; a count at the maximum needs a negative room.
    static std::int32_t NeededFor(std::int32_t count) noexcept {
        return count == std::numeric_limits<std::int32_t>::max() ? -1 : count + 1;
    }

    // Restore access for the loader, on a list it has just made: the flag, the count and the
    // whole slot array are set as the document states them, without growth.
    void RestoreOwnsObjects(bool value) noexcept { FOwnsObjects = value; }
    void RestoreCount(std::int32_t value) noexcept { FListHelper.FCount = value; }
    void RestoreItems(std::vector<T*> items) noexcept { FItems = std::move(items); }
    // A new object made by the list itself from the arguments (a default object without
    // them), for Add or RestoreItems. Whatever the ownership flag says, it is released at the
    // latest when the list is, unless the list released it before; so a person the loader
    // makes, in whichever slot array it ends up (or none), and a person appended to a list that
    // does not own its persons, are never lost.
    template <class... TArgs> T* NewItem(TArgs&&... args) {
        return FMade.New(std::forward<TArgs>(args)...);
    }

private:
    void ReleaseInOrder(std::span<T* const> removed) noexcept {
        if (FMade.HoldsExactly(removed))
            return FMade.ReleaseAll();
        for (T* item : removed)
            if (item != nullptr)
                Release(item);
        FMade.FreeIfEmpty();
    }

    void Release(T* item) noexcept {
        if (!FMade.Release(item))
            delete item;
    }

    bool FOwnsObjects;
    TListHelper FListHelper;
    std::vector<T*> FItems;
    TObjectArena<T> FMade; // the objects NewItem made
};

#include "TObjectList.h"

#include "TPersonne.h"
#include "support/NoAllocations.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// An item that records its release, and what the list looked like at that moment.
struct Tracked {
    static inline std::vector<int> released;
    static inline std::vector<int> countAtRelease;
    static inline const TObjectList<Tracked>* watched = nullptr;
    int id = 0;
    Tracked() = default;
    explicit Tracked(int i)
        : id(i) {}
    ~Tracked() {
        released.push_back(id);
        countAtRelease.push_back(watched != nullptr ? watched->Count() : -1);
    }
};

class TObjectListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::released.clear();
        Tracked::countAtRelease.clear();
        Tracked::watched = nullptr;
    }
    void TearDown() override { Tracked::watched = nullptr; }
};

std::vector<int> Visited(const TObjectList<Tracked>& list) {
    std::vector<int> ids;
    for (Tracked* item : list)
        ids.push_back(item->id);
    return ids;
}

// A list restored as the loader restores one: the keeper makes the items.
void Restore(TObjectList<Tracked>& list, bool owns, int count, const std::vector<int>& slots) {
    std::vector<Tracked*> items;
    for (int id : slots) {
        Tracked* item = id == 0 ? nullptr : list.NewItem();
        if (item != nullptr)
            item->id = id;
        items.push_back(item);
    }
    list.RestoreOwnsObjects(owns);
    list.RestoreCount(count);
    list.RestoreItems(std::move(items));
}

} // namespace

TEST_F(TObjectListTest, NewListIsEmptyWithoutSlotArray) {
    TObjectList<Tracked> list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_FALSE(list.OwnsObjects());
    EXPECT_TRUE(Visited(list).empty());
    EXPECT_TRUE(TObjectList<Tracked>(true).OwnsObjects());
}

TEST_F(TObjectListTest, GrowthFollowsTheTableAndAddAnswersTheIndex) {
    const std::vector<int> expectedCapacity = {1,  2,  4,  4,  8,  8,  8,  8, 16,
                                               16, 16, 16, 16, 16, 16, 16, 32};
    TObjectList<Tracked> list(true);
    for (int k = 1; k <= static_cast<int>(expectedCapacity.size()); ++k) {
        EXPECT_EQ(list.Add(new Tracked(k)), k - 1);
        SCOPED_TRACE("after " + std::to_string(k) + " additions");
        EXPECT_EQ(list.Count(), k);
        EXPECT_EQ(list.Capacity(), expectedCapacity[static_cast<std::size_t>(k - 1)]);
        for (int slot = k; slot < list.Capacity(); ++slot)
            EXPECT_EQ(list.Items()[static_cast<std::size_t>(slot)], nullptr);
    }
}

TEST_F(TObjectListTest, ClearReleasesInAddOrderFromAnAlreadyEmptyList) {
    TObjectList<Tracked> list(true);
    Tracked::watched = &list;
    for (int id : {1, 2, 3})
        list.Add(new Tracked(id));
    list.Clear();
    EXPECT_EQ(Tracked::released, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Tracked::countAtRelease, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    list.Add(new Tracked(4));
    EXPECT_EQ(list.Capacity(), 1);
}

TEST_F(TObjectListTest, ClearOfAnEmptyListReleasesNothing) {
    TObjectList<Tracked> list(true);
    list.Clear();
    EXPECT_TRUE(Tracked::released.empty());
    EXPECT_EQ(list.Capacity(), 0);
}

TEST_F(TObjectListTest, ListThatDoesNotOwnNeverReleasesTheCallersItems) {
    Tracked a(1), b(2);
    {
        TObjectList<Tracked> list(false);
        list.Add(&a);
        list.Add(&b);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        list.Add(&a);
    }
    EXPECT_TRUE(Tracked::released.empty());
}

TEST_F(TObjectListTest, FreeReleasesOwnedItemsInOrder) {
    {
        TObjectList<Tracked> list(true);
        for (int id : {5, 6, 7})
            list.Add(new Tracked(id));
    }
    EXPECT_EQ(Tracked::released, (std::vector<int>{5, 6, 7}));
}

TEST_F(TObjectListTest, GrowthArithmeticFailsAboveTheLimit) {
    using List = TObjectList<Tracked>;
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(List::GrowCapacity(0, 1), 1);
    EXPECT_EQ(List::GrowCapacity(0, 5), 5);
    EXPECT_EQ(List::GrowCapacity(3, 4), 6);
    EXPECT_EQ(List::GrowCapacity(4, 4), 4);
    EXPECT_EQ(List::GrowCapacity(1 << 29, (1 << 29) + 1), 1 << 30);
    EXPECT_EQ(List::GrowCapacity(0, max), max);
    EXPECT_THROW(List::GrowCapacity(1 << 30, (1 << 30) + 1), EOutOfMemory);
    EXPECT_THROW(List::GrowCapacity(3, max), EOutOfMemory);
    EXPECT_THROW(List::GrowCapacity(max, List::NeededFor(max)), EOutOfMemory);
    try {
        List::GrowCapacity(1 << 30, max);
        FAIL();
    } catch (const EOutOfMemory& error) {
        EXPECT_EQ(error.Message(), u"Mémoire insuffisante");
    }
}

TEST_F(TObjectListTest, AddAtTheCountLimitFailsAndLeavesTheListAsItWas) {
    TObjectList<Tracked> list(true);
    Restore(list, true, std::numeric_limits<std::int32_t>::max(), {0, 0});
    Tracked item(9);
    EXPECT_THROW(list.Add(&item), EOutOfMemory);
    EXPECT_EQ(list.Count(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(list.Capacity(), 2);
    list.RestoreCount(0); // the item is ours, not the list's
}

// The longest slot array is 536,870,912 slots, all that a 32-bit program could hold.
TEST_F(TObjectListTest, AddBeyondTheLongestSlotArrayFailsBeforeAllocating) {
    TObjectList<Tracked> list(true);
    Restore(list, true, 536'870'912, {1});
    Tracked item(2);
    EXPECT_THROW(list.Add(&item), EOutOfMemory);
    EXPECT_EQ(list.Capacity(), 1);
    EXPECT_EQ(list.Count(), 536'870'912);
    list.RestoreCount(1);
}

TEST_F(TObjectListTest, RestoredListGrowsFromItsRestoredCapacity) {
    TObjectList<Tracked> list(true);
    Restore(list, true, 3, {1, 2, 3});
    list.Add(new Tracked(4));
    EXPECT_EQ(list.Capacity(), 6);
    for (int id : {5, 6, 7})
        list.Add(new Tracked(id));
    EXPECT_EQ(list.Capacity(), 12);

    TObjectList<Tracked> empty(true);
    Restore(empty, true, 0, {});
    empty.Add(new Tracked(1));
    EXPECT_EQ(empty.Capacity(), 1);
}

TEST_F(TObjectListTest, RestoredListThatDoesNotOwnRemovesWithoutReleasingButNeverLeaks) {
    {
        TObjectList<Tracked> list;
        Restore(list, false, 2, {1, 2, 0});
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Capacity(), 0);
        EXPECT_TRUE(Tracked::released.empty());
    }
    // Nobody else held them: they go with the list.
    EXPECT_EQ(Tracked::released, (std::vector<int>{1, 2}));
}

// Hand-made documents can break the list's invariant; the list must stay safe.
struct BrokenCase {
    const char* Name;
    int Count;
    std::vector<int> Slots; // 0 is an empty slot
    std::vector<int> Visited;
};

class BrokenListTest : public TObjectListTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenListTest, EnumerationClearAndFreeStayInsideTheSlotArray) {
    const BrokenCase& c = GetParam();
    std::vector<int> allIds;
    for (int id : c.Slots)
        if (id != 0)
            allIds.push_back(id);
    for (bool owns : {true, false}) {
        SCOPED_TRACE(owns ? "owning" : "not owning");
        Tracked::released.clear();
        {
            TObjectList<Tracked> list;
            Restore(list, owns, c.Count, c.Slots);
            EXPECT_EQ(Visited(list), c.Visited);
            list.Clear();
            EXPECT_TRUE(Visited(list).empty());
            EXPECT_EQ(owns ? Tracked::released : std::vector<int>{},
                      owns ? c.Visited : std::vector<int>{});
        }
        // Every item is released exactly once, whatever the state.
        std::vector<int> released = Tracked::released;
        std::sort(released.begin(), released.end());
        EXPECT_EQ(released, allIds);
    }
}

INSTANTIATE_TEST_SUITE_P(States, BrokenListTest,
                         ::testing::Values(BrokenCase{"negative count", -3, {1, 2}, {}},
                                           BrokenCase{"count above capacity", 5, {1, 2}, {1, 2}},
                                           BrokenCase{
                                               "empty slot below count", 3, {1, 0, 3}, {1, 3}},
                                           BrokenCase{"persons beyond count", 1, {1, 2, 3}, {1}},
                                           BrokenCase{"count with no slot array", 4, {}, {}},
                                           BrokenCase{"all empty", 2, {0, 0}, {}}),
                         [](const auto& row) {
                             std::string name = row.param.Name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The enumerator reads the count afresh at each step, so a count changed between two steps
// decides where it stops.
struct EnumeratorCase {
    const char* Name;
    int Count;
    std::vector<int> Slots; // 0 is an empty slot
    int CountOnceVisiting;  // the count set as soon as the first person is visited
    std::vector<int> Visited;
};

TEST_F(TObjectListTest, EnumeratorVisitsTheSlotsBelowTheCountReadAtEachStep) {
    const EnumeratorCase cases[] = {
        {"every slot below the count", 3, {1, 2, 3, 4}, 3, {1, 2, 3}},
        {"empty slots skipped", 3, {0, 2, 0}, 3, {2}},
        {"count lowered after the first", 3, {1, 2, 3}, 1, {1}},
        {"count raised after the first", 1, {1, 2, 3, 0}, 4, {1, 2, 3}},
        {"count raised past the capacity", 1, {1, 2}, 9, {1, 2}},
        {"count made negative", 3, {1, 2, 3}, -1, {1}},
        {"no slot array", 2, {}, 2, {}},
    };
    for (const EnumeratorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TObjectList<Tracked> list;
        Restore(list, false, c.Count, c.Slots);
        std::vector<int> visited;
        for (auto enumerator = list.GetEnumerator(); enumerator.MoveNext();) {
            visited.push_back(enumerator.Current()->id);
            list.RestoreCount(c.CountOnceVisiting);
        }
        EXPECT_EQ(visited, c.Visited);
    }
}

TEST_F(TObjectListTest, DestroyingABrokenListWithoutClearReleasesEachItemOnce) {
    {
        TObjectList<Tracked> list;
        Restore(list, true, 9, {1, 0, 2});
    }
    EXPECT_EQ(Tracked::released, (std::vector<int>{1, 2}));
}

TEST_F(TObjectListTest, AddOverAPersonBeyondTheCountKeepsThatPersonFromLeaking) {
    {
        TObjectList<Tracked> list;
        Restore(list, true, 1, {1, 2});
        list.Add(new Tracked(3)); // takes slot 1, where restored person 2 stood
        EXPECT_EQ(Visited(list), (std::vector<int>{1, 3}));
    }
    std::vector<int> released = Tracked::released;
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<int>{1, 2, 3}));
}

TEST_F(TObjectListTest, AddWithANegativeRestoredCountFails) {
    TObjectList<Tracked> list(true);
    Restore(list, true, -1, {1});
    Tracked item(2);
    EXPECT_THROW(list.Add(&item), EOutOfMemory);
}

TEST(TPersonneTest, CreateKeepsValuesAsGiven) {
    TPersonne person(u"", u"", 0);
    EXPECT_TRUE(person.Nom().empty());
    EXPECT_EQ(person.Age(), 0);
    TPersonne other(u" Roy ", u"Anne Marie", -4);
    EXPECT_EQ(other.fNom, u" Roy ");
    EXPECT_EQ(other.fPrenom, u"Anne Marie");
    EXPECT_EQ(other.fAge, -4);
}

// The names of the persons a list makes live in the list's own memory, which goes when the
// last of them goes: a copy must not share it, and a list emptied and filled again must
// still hold every name it is given.
TEST(TPersonneTest, NamesOutliveTheListThroughCopiesAndSurviveRefilling) {
    const std::u16string longName(200, u'é');
    std::vector<TPersonne> copies;
    {
        TObjectList<TPersonne> list(true);
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 3000; ++i) {
                const std::u16string nom =
                    longName + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
                // Made with its values, as the loader does, or filled afterwards, as "Créer".
                TPersonne* person = i % 2 == 0 ? list.NewItem(nom, longName, i) : list.NewItem();
                if (i % 2 != 0) {
                    person->SetNom(nom);
                    person->SetPrenom(longName);
                }
                EXPECT_NE(person->fNom.get_allocator().resource(),
                          std::pmr::get_default_resource());
                list.Add(person);
            }
            EXPECT_EQ(list.Items()[2999]->Nom().substr(200), std::u16string_view(u"J"))
                << "round " << round;
            copies.push_back(*list.Items()[0]);
            list.Clear();
        }
    }
    for (const TPersonne& copy : copies) {
        EXPECT_EQ(copy.Nom(), longName + u"A");
        EXPECT_EQ(copy.Prenom(), longName);
    }
}

namespace {

// An item that records its release without allocating, so that it may be released where no
// memory is to be had.
struct Quiet {
    static inline int released[8] = {};
    static inline std::size_t releasedCount = 0;
    int id = 0;
    Quiet() = default;
    explicit Quiet(int i)
        : id(i) {}
    ~Quiet() {
        if (releasedCount < std::size(released))
            released[releasedCount] = id;
        ++releasedCount;
    }
    static std::vector<int> Released() {
        return {released, released + std::min(releasedCount, std::size(released))};
    }
};

struct EmptyingCase {
    const char* Description;
    bool Owns;
    int Count;                // restored as stated, with the slots below
    std::vector<int> Slots;   // made by the list itself; 0 is an empty slot
    std::vector<int> Added;   // then appended: made by the list when it does not own them
    std::vector<int> ByClear; // released by Clear, in this order
    std::vector<int> All;     // every item, each released once by the end
};

std::unique_ptr<TObjectList<Quiet>> Build(const EmptyingCase& c) {
    auto list = std::make_unique<TObjectList<Quiet>>(c.Owns);
    std::vector<Quiet*> items;
    for (int id : c.Slots)
        items.push_back(id == 0 ? nullptr : list->NewItem(id));
    list->RestoreCount(c.Count);
    list->RestoreItems(std::move(items));
    for (int id : c.Added)
        list->Add(c.Owns ? new Quiet(id) : list->NewItem(id));
    Quiet::releasedCount = 0;
    return list;
}

} // namespace

// Emptying or releasing a list must work when no memory is left at all, whatever the list
// holds: every allocation fails while Clear and the destruction run, and none is asked for.
TEST(TObjectListEmptyingTest, ClearAndFreeNeedNoMemory) {
    const EmptyingCase cases[] = {
        {"a new list", true, 0, {}, {}, {}, {}},
        {"persons added", true, 0, {}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {"a count far beyond an empty slot array, then one added", true, 1000, {}, {7}, {7}, {7}},
        {"a restored list", true, 2, {1, 2, 0}, {3}, {1, 2, 3}, {1, 2, 3}},
        {"persons beyond the count", true, 1, {1, 2, 3}, {}, {1}, {1, 2, 3}},
        {"an empty slot below the count", true, 3, {1, 0, 3}, {}, {1, 3}, {1, 3}},
        {"a negative count", true, -3, {1, 2}, {}, {}, {1, 2}},
        {"a list that does not own its persons", false, 2, {1, 2}, {3}, {}, {1, 2, 3}},
    };
    for (const EmptyingCase& c : cases) {
        SCOPED_TRACE(c.Description);
        for (bool clearFirst : {true, false}) {
            SCOPED_TRACE(clearFirst ? "Clear, then Free" : "Free alone");
            auto list = Build(c);
            std::int32_t count = -1, capacity = -1;
            std::size_t releasedByClear = 0;
            std::size_t refused = 0;
            {
                const NoAllocations none;
                if (clearFirst) {
                    list->Clear();
                    count = list->Count();
                    capacity = list->Capacity();
                    releasedByClear = Quiet::releasedCount;
                }
                list.reset();
                refused = none.Refused();
            }
            EXPECT_EQ(refused, 0u);
            std::vector<int> released = Quiet::Released();
            if (clearFirst) {
                EXPECT_EQ(count, 0);
                EXPECT_EQ(capacity, 0);
                EXPECT_EQ(std::vector<int>(released.begin(),
                                           released.begin() +
                                               static_cast<std::ptrdiff_t>(releasedByClear)),
                          c.ByClear);
            }
            std::sort(released.begin(), released.end());
            EXPECT_EQ(released, c.All);
        }
    }
}

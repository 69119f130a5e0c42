#include "TObjectList.h"

#include "TPersonne.h"
#include "support/TNoAllocations.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// An item that records its release, and what the list looked like at that moment.
struct TTracked {
    static inline std::vector<int> Released;
    static inline std::vector<int> CountAtRelease;
    // Every destructor reads through this pointer, so TearDown sets it back to null before an item
    // of a later test could ask a list that is gone.
    static inline const TObjectList<TTracked>* Watched = nullptr;
    int Id = 0;
    TTracked() = default;
    explicit TTracked(int i)
        : Id(i) {}
    ~TTracked() {
        Released.push_back(Id);
        // Without a watched list the entry is -1, told apart from the 0 of an emptied list.
        CountAtRelease.push_back(Watched != nullptr ? Watched->Count() : -1);
    }
};

class TObjectListTest : public ::testing::Test {
protected:
    void SetUp() override {
        TTracked::Released.clear();
        TTracked::CountAtRelease.clear();
        TTracked::Watched = nullptr;
    }
    void TearDown() override { TTracked::Watched = nullptr; }
};

// The ids 1 to count.
std::vector<int> Ids(int count) {
    std::vector<int> ids;
    for (int id = 1; id <= count; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<int> Visited(const TObjectList<TTracked>& list) {
    std::vector<int> ids;
    for (TTracked* item : list)
        ids.push_back(item->Id);
    return ids;
}

// A list restored as the loader restores one: the keeper makes the items.
void Restore(TObjectList<TTracked>& list, bool owns, int count, const std::vector<int>& slots) {
    std::vector<TTracked*> items;
    for (int id : slots) {
        // Id 0 stands for an empty slot. The other items come from NewItem, so the list still has
        // charge of them when it does not own its objects or when the count never reaches them.
        TTracked* item = id == 0 ? nullptr : list.NewItem();
        if (item != nullptr)
            item->Id = id;
        items.push_back(item);
    }
    // Count and slots are set independently and nothing here makes them agree, which is how the
    // tests get broken lists, such as a count of 5 over two slots.
    list.RestoreOwnsObjects(owns);
    list.RestoreCount(count);
    list.RestoreItems(std::move(items));
}

} // namespace

TEST_F(TObjectListTest, NewListIsEmptyWithoutSlotArray) {
    TObjectList<TTracked> list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_FALSE(list.OwnsObjects());
    EXPECT_TRUE(Visited(list).empty());
    EXPECT_TRUE(TObjectList<TTracked>(true).OwnsObjects());
}

TEST_F(TObjectListTest, GrowthFollowsTheTableAndAddAnswersTheIndex) {
    // Entry k - 1 is the capacity after k additions: the fifth finds four full slots and doubles
    // them to 8, which lasts until the ninth makes 16.
    const std::vector<int> expectedCapacity = {1,  2,  4,  4,  8,  8,  8,  8, 16,
                                               16, 16, 16, 16, 16, 16, 16, 32};
    TObjectList<TTracked> list(true);
    for (int k = 1; k <= static_cast<int>(expectedCapacity.size()); ++k) {
        EXPECT_EQ(list.Add(new TTracked(k)), k - 1);
        SCOPED_TRACE("after " + std::to_string(k) + " additions");
        EXPECT_EQ(list.Count(), k);
        EXPECT_EQ(list.Capacity(), expectedCapacity[static_cast<std::size_t>(k - 1)]);
        // Slots from the count up to the capacity must read as null, not as leftover values.
        for (int slot = k; slot < list.Capacity(); ++slot)
            EXPECT_EQ(list.Items()[static_cast<std::size_t>(slot)], nullptr);
    }
}

TEST_F(TObjectListTest, ClearReleasesInAddOrderFromAnAlreadyEmptyList) {
    TObjectList<TTracked> list(true);
    TTracked::Watched = &list;
    for (int id : {1, 2, 3})
        list.Add(new TTracked(id));
    list.Clear();
    EXPECT_EQ(TTracked::Released, (std::vector<int>{1, 2, 3}));
    // Three zeros mean the count was already 0 when the first item was destroyed, so a destructor
    // that looks at the list does not find it half emptied.
    EXPECT_EQ(TTracked::CountAtRelease, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    // Clear gave up the slot array too, so growth starts over at 1 instead of going on from the 4
    // slots that three additions had made.
    list.Add(new TTracked(4));
    EXPECT_EQ(list.Capacity(), 1);
}

TEST_F(TObjectListTest, ClearOfAnEmptyListReleasesNothing) {
    TObjectList<TTracked> list(true);
    list.Clear();
    EXPECT_TRUE(TTracked::Released.empty());
    EXPECT_EQ(list.Capacity(), 0);
}

TEST_F(TObjectListTest, ListThatDoesNotOwnNeverReleasesTheCallersItems) {
    // The items live on the stack, so a release by the list would destroy them twice. The inner
    // block ends before the check because a and b record their own end when the test returns.
    TTracked a(1), b(2);
    {
        TObjectList<TTracked> list(false);
        list.Add(&a);
        list.Add(&b);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        // Added again so that the list's destructor, and not just Clear, meets an item it must
        // leave alone.
        list.Add(&a);
    }
    EXPECT_TRUE(TTracked::Released.empty());
}

TEST_F(TObjectListTest, FreeReleasesOwnedItemsInOrder) {
    {
        TObjectList<TTracked> list(true);
        for (int id : {5, 6, 7})
            list.Add(new TTracked(id));
    }
    EXPECT_EQ(TTracked::Released, (std::vector<int>{5, 6, 7}));
}

TEST_F(TObjectListTest, GrowthArithmeticFailsAboveTheLimit) {
    using TList = TObjectList<TTracked>;
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // The arguments are the present capacity and the count needed. A capacity of 0 takes the
    // needed count as it is, 5 for 5; any other doubles until it suffices, so 3 becomes 6 for 4,
    // and 4 stays 4 when 4 are enough.
    EXPECT_EQ(TList::GrowCapacity(0, 1), 1);
    EXPECT_EQ(TList::GrowCapacity(0, 5), 5);
    EXPECT_EQ(TList::GrowCapacity(3, 4), 6);
    EXPECT_EQ(TList::GrowCapacity(4, 4), 4);
    EXPECT_EQ(TList::GrowCapacity(1 << 29, (1 << 29) + 1), 1 << 30);
    EXPECT_EQ(TList::GrowCapacity(0, Max), Max);
    // Doubling 1 << 30 would pass the 32-bit maximum. Starting from 3 the last value that fits is
    // 3 * 2^29 = 1,610,612,736, still below Max, so the next doubling fails, although a capacity
    // of 0 reaches Max directly.
    EXPECT_THROW(TList::GrowCapacity(1 << 30, (1 << 30) + 1), EOutOfMemory);
    EXPECT_THROW(TList::GrowCapacity(3, Max), EOutOfMemory);
    // A full list of Max items has no valid next count, so this request must fail rather than wrap
    // round to a negative number.
    EXPECT_THROW(TList::GrowCapacity(Max, TList::NeededFor(Max)), EOutOfMemory);
    try {
        TList::GrowCapacity(1 << 30, Max);
        FAIL();
    } catch (const EOutOfMemory& error) {
        EXPECT_EQ(error.Message(), u"Mémoire insuffisante");
    }
}

TEST_F(TObjectListTest, AddAtTheCountLimitFailsAndLeavesTheListAsItWas) {
    TObjectList<TTracked> list(true);
    // Two empty slots are there, but the count stands at its maximum and cannot go up by one. The
    // failure must leave both count and capacity untouched.
    Restore(list, true, std::numeric_limits<std::int32_t>::max(), {0, 0});
    TTracked item(9);
    EXPECT_THROW(list.Add(&item), EOutOfMemory);
    EXPECT_EQ(list.Count(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(list.Capacity(), 2);
    list.RestoreCount(0); // the item is ours, not the list's
}

// The longest slot array is 536,870,912 slots, all that a 32-bit program could hold.
TEST_F(TObjectListTest, AddBeyondTheLongestSlotArrayFailsBeforeAllocating) {
    TObjectList<TTracked> list(true);
    // The growth arithmetic alone would still allow this: it answers 1 << 30 for a need of (1 <<
    // 29) + 1. The limit on the slot array is therefore a separate rule that Add has to keep.
    Restore(list, true, 536'870'912, {1});
    TTracked item(2);
    EXPECT_THROW(list.Add(&item), EOutOfMemory);
    EXPECT_EQ(list.Capacity(), 1);
    EXPECT_EQ(list.Count(), 536'870'912);
    // Brings the count back to the one slot that holds an item before the list is destroyed.
    list.RestoreCount(1);
}

TEST_F(TObjectListTest, RestoredListGrowsFromItsRestoredCapacity) {
    TObjectList<TTracked> list(true);
    Restore(list, true, 3, {1, 2, 3});
    list.Add(new TTracked(4));
    // The three restored slots are full, so the fourth item doubles them to 6; items 5 and 6 fit,
    // and the seventh doubles again to 12. Growth keeps to the restored capacity, not to powers of
    // two.
    EXPECT_EQ(list.Capacity(), 6);
    for (int id : {5, 6, 7})
        list.Add(new TTracked(id));
    EXPECT_EQ(list.Capacity(), 12);

    TObjectList<TTracked> empty(true);
    // With no restored slots the growth begins at 1, as in a new list.
    Restore(empty, true, 0, {});
    empty.Add(new TTracked(1));
    EXPECT_EQ(empty.Capacity(), 1);
}

TEST_F(TObjectListTest, RestoredListThatDoesNotOwnRemovesWithoutReleasingButNeverLeaks) {
    {
        TObjectList<TTracked> list;
        Restore(list, false, 2, {1, 2, 0});
        // Clear only forgets the items here. They came from NewItem, so their release waits for
        // the end of the list, which the check after the block confirms.
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Capacity(), 0);
        EXPECT_TRUE(TTracked::Released.empty());
    }
    // Nobody else held them: they go with the list.
    EXPECT_EQ(TTracked::Released, (std::vector<int>{1, 2}));
}

// Hand-made documents can break the list's invariant; the list must stay safe.
struct TCase {
    const char* Description;
    int Count;
    std::vector<int> Slots; // 0 is an empty slot
    std::vector<int> Visited;
};

class TBrokenListTest : public TObjectListTest, public ::testing::WithParamInterface<TCase> {};

TEST_P(TBrokenListTest, EnumerationClearAndFreeStayInsideTheSlotArray) {
    const TCase& c = GetParam();
    std::vector<int> allIds;
    for (int id : c.Slots)
        if (id != 0)
            allIds.push_back(id);
    for (bool owns : {true, false}) {
        SCOPED_TRACE(owns ? "owning" : "not owning");
        TTracked::Released.clear();
        {
            TObjectList<TTracked> list;
            Restore(list, owns, c.Count, c.Slots);
            EXPECT_EQ(Visited(list), c.Visited);
            list.Clear();
            EXPECT_TRUE(Visited(list).empty());
            EXPECT_EQ(owns ? TTracked::Released : std::vector<int>{},
                      owns ? c.Visited : std::vector<int>{});
        }
        // Every item is released exactly once, whatever the state.
        std::vector<int> released = TTracked::Released;
        std::sort(released.begin(), released.end());
        EXPECT_EQ(released, allIds);
    }
}

INSTANTIATE_TEST_SUITE_P(States, TBrokenListTest,
                         ::testing::Values(TCase{"negative count", -3, {1, 2}, {}},
                                           TCase{"count above capacity", 5, {1, 2}, {1, 2}},
                                           TCase{"empty slot below count", 3, {1, 0, 3}, {1, 3}},
                                           TCase{"persons beyond count", 1, {1, 2, 3}, {1}},
                                           TCase{"count with no slot array", 4, {}, {}},
                                           TCase{"all empty", 2, {0, 0}, {}}),
                         [](const auto& row) {
                             std::string name = row.param.Description;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The enumerator reads the count afresh at each step, so a count changed between two steps
// decides where it stops.
TEST_F(TObjectListTest, EnumeratorVisitsTheSlotsBelowTheCountReadAtEachStep) {
    const struct {
        const char* Description;
        int Count;
        std::vector<int> Slots; // 0 is an empty slot
        int CountOnceVisiting;  // the count set as soon as the first person is visited
        std::vector<int> Visited;
    } cases[] = {
        {"every slot below the count", 3, {1, 2, 3, 4}, 3, {1, 2, 3}},
        {"empty slots skipped", 3, {0, 2, 0}, 3, {2}},
        {"count lowered after the first", 3, {1, 2, 3}, 1, {1}},
        {"count raised after the first", 1, {1, 2, 3, 0}, 4, {1, 2, 3}},
        {"count raised past the capacity", 1, {1, 2}, 9, {1, 2}},
        {"count made negative", 3, {1, 2, 3}, -1, {1}},
        {"no slot array", 2, {}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        TObjectList<TTracked> list;
        Restore(list, false, c.Count, c.Slots);
        std::vector<int> visited;
        for (auto enumerator = list.GetEnumerator(); enumerator.MoveNext();) {
            visited.push_back(enumerator.Current()->Id);
            list.RestoreCount(c.CountOnceVisiting);
        }
        EXPECT_EQ(visited, c.Visited);
    }
}

TEST_F(TObjectListTest, DestroyingABrokenListWithoutClearReleasesEachItemOnce) {
    {
        TObjectList<TTracked> list;
        // Count 9 over three slots: destruction must stop at the end of the array and pass over
        // the empty one in the middle.
        Restore(list, true, 9, {1, 0, 2});
    }
    EXPECT_EQ(TTracked::Released, (std::vector<int>{1, 2}));
}

TEST_F(TObjectListTest, AddOverAPersonBeyondTheCountKeepsThatPersonFromLeaking) {
    {
        TObjectList<TTracked> list;
        // With count 1 the next free index is 1, inside the capacity of 2, so Add overwrites the
        // pointer to person 2 without growing. That person is then reachable only through what the
        // list remembers of its own items, and must still be released.
        Restore(list, true, 1, {1, 2});
        list.Add(new TTracked(3)); // takes slot 1, where restored person 2 stood
        EXPECT_EQ(Visited(list), (std::vector<int>{1, 3}));
    }
    std::vector<int> released = TTracked::Released;
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<int>{1, 2, 3}));
}

TEST_F(TObjectListTest, AddWithANegativeRestoredCountFails) {
    TObjectList<TTracked> list(true);
    // The new item's index would be -1, in front of the slot array, so Add has to refuse before it
    // writes anything.
    Restore(list, true, -1, {1});
    TTracked item(2);
    EXPECT_THROW(list.Add(&item), EOutOfMemory);
}

// Emptying a list that holds exactly the items it made, in the order made, releases them all
// at once; any other content one by one. Either way each goes once, in index order, with the
// list already empty, and what the slots do not show goes with the list.
TEST_F(TObjectListTest, ClearReleasesWhatTheListMadeOnceInIndexOrder) {
    const struct {
        const char* Description;
        std::vector<int> Made;  // ids, in the order made
        std::vector<int> Slots; // ids by slot: 0 an empty slot, -1 the first made item again
        std::vector<int> ReleasedByClear;
        std::vector<int> ReleasedAfter; // with the list
    } rows[] = {
        {"all it made, over three blocks", Ids(40), Ids(40), Ids(40), {}},
        {"all it made, empty slots among them", {1, 2, 3}, {1, 0, 2, 3, 0}, {1, 2, 3}, {}},
        {"in another order", {1, 2, 3}, {3, 1, 2}, {3, 1, 2}, {}},
        {"one it made left out", {1, 2, 3}, {1, 3}, {1, 3}, {2}},
        {"one twice", {1, 2}, {1, 2, -1}, {1, 2}, {}},
    };
    for (const auto& row : rows) {
        TTracked::Released.clear();
        TTracked::CountAtRelease.clear();
        {
            TObjectList<TTracked> list(true);
            TTracked::Watched = &list;
            std::vector<TTracked*> made;
            for (int id : row.Made)
                made.push_back(list.NewItem(id));
            std::vector<TTracked*> slots;
            for (int id : row.Slots)
                slots.push_back(id == 0 ? nullptr : id == -1 ? made[0] : made[id - 1]);
            list.RestoreCount(static_cast<std::int32_t>(slots.size()));
            list.RestoreItems(std::move(slots));
            list.Clear();
            EXPECT_EQ(TTracked::Released, row.ReleasedByClear) << row.Description;
            EXPECT_EQ(TTracked::CountAtRelease, std::vector<int>(row.ReleasedByClear.size(), 0))
                << row.Description;
            TTracked::Released.clear();
            TTracked::Watched = nullptr;
        }
        EXPECT_EQ(TTracked::Released, row.ReleasedAfter) << row.Description;
    }
}

TEST(TPersonneTest, CreateKeepsValuesAsGiven) {
    TPersonne person(u"", u"", 0);
    EXPECT_TRUE(person.Nom().empty());
    EXPECT_EQ(person.Age(), 0);
    TPersonne other(u" Roy ", u"Anne Marie", -4);
    EXPECT_EQ(other.Nom(), u" Roy ");
    EXPECT_EQ(other.Prenom(), u"Anne Marie");
    EXPECT_EQ(other.fAge, -4);
}

// A person keeps every code unit of its names, held one byte a unit where all of a name's units
// are below U+0100 and two otherwise, however it was made, copied, moved or renamed: against the
// plain strings it was given.
TEST(TPersonneTest, NamesKeepEveryUnitAtTheWidthTheyNeed) {
    const struct {
        const char* Description;
        std::u16string Name;
        bool Wide;
    } names[] = {
        {"empty", u"", false},
        {"ASCII", u"Martin", false},
        {"Latin-1 letters and the range's edges", u"Zo\u00E9 \u00FF\u0080", false},
        {"a NUL", std::u16string(u"a\0b", 3), false},
        {"the first unit past Latin-1", u"\u0100", true},
        {"a surrogate pair", u"\U0001F600", true},
        {"an unpaired surrogate", u"a\xDC00", true},
        {"a byte-order mark first", u"\uFEFFx", true},
    };
    const std::u16string other = u"Lef\u00E8vre";
    TObjectList<TPersonne> list(true);
    for (const auto& row : names) {
        std::vector<std::pair<const char*, TPersonne>> persons;
        persons.emplace_back("made on its own", TPersonne(row.Name, other, 1));
        TPersonne* made = list.NewItem(row.Name, other, 1);
        persons.emplace_back("copied from one the list made", *made);
        TPersonne renamed(u"x", other, 1);
        renamed.SetNom(row.Name);
        persons.emplace_back("renamed", renamed);
        TPersonne moved(std::move(renamed));
        persons.emplace_back("moved", std::move(moved));
        TPersonne* filled = list.NewItem();
        filled->SetPrenom(other);
        filled->SetNom(row.Name);
        filled->SetAge(1);
        EXPECT_FALSE(filled->OwnsNames()) << row.Description;
        for (const TPersonne* person : {made, filled}) {
            EXPECT_EQ(person->Nom(), row.Name) << row.Description << ", made by the list";
            EXPECT_EQ(person->NomUnits().IsWide, row.Wide) << row.Description;
            EXPECT_EQ(person->Prenom(), other) << row.Description;
            EXPECT_FALSE(person->PrenomUnits().IsWide) << row.Description;
        }
        for (const auto& [how, person] : persons) {
            EXPECT_TRUE(person.OwnsNames()) << row.Description << ", " << how;
            EXPECT_EQ(person.Nom(), row.Name) << row.Description << ", " << how;
            EXPECT_EQ(person.NomUnits().IsWide, row.Wide) << row.Description << ", " << how;
            EXPECT_EQ(person.NomUnits().Size, row.Name.size()) << row.Description << ", " << how;
            EXPECT_EQ(person.Prenom(), other) << row.Description << ", " << how;
            EXPECT_EQ(person.Age(), 1) << row.Description << ", " << how;
        }
    }
}

// A name given as bytes is taken as bytes, each the unit of the same value.
TEST(TPersonneTest, NarrowUnitsAreTakenAsTheirOwnValues) {
    TObjectList<TPersonne> list(true);
    const TPersonne* person =
        list.NewItem(std::string_view("Zo\xE9"), std::u16string_view(u"\u0152"), 3);
    EXPECT_EQ(person->Nom(), u"Zo\u00E9");
    EXPECT_FALSE(person->NomUnits().IsWide);
    EXPECT_EQ(person->Prenom(), u"\u0152");
    EXPECT_TRUE(person->PrenomUnits().IsWide);
}

namespace {

// A name of `size` units that differ from their neighbours, so that a name read from the wrong
// place or with the wrong size shows; two bytes a unit when `wide`.
std::u16string Varied(std::size_t size, bool wide, char16_t first) {
    std::u16string name(size, u' ');
    for (std::size_t i = 0; i < size; ++i)
        name[i] = static_cast<char16_t>((wide ? 0x100 : first) + i % 26);
    return name;
}

} // namespace

// A person's form holds the sizes of names up to 8,191 units; a longer name puts both sizes at
// the head of the block instead. Either way, however the person was made, copied, moved or
// renamed, each name keeps its units, its size and its width, beside a name that needs neither.
TEST(TPersonneTest, NamesLongerThanTheFormHoldsKeepEveryUnit) {
    const struct {
        const char* Description;
        std::size_t NomSize;
        bool NomWide;
        std::size_t PrenomSize;
        bool PrenomWide;
    } rows[] = {
        {"both as long as the form holds", 8191, false, 8191, true},
        {"a last name one unit longer", 8192, false, 3, false},
        {"a first name one unit longer, two bytes a unit", 5, false, 8192, true},
        {"both longer, the last name two bytes a unit", 70000, true, 9001, false},
    };
    TObjectList<TPersonne> list(true);
    for (const auto& row : rows) {
        const std::u16string nom = Varied(row.NomSize, row.NomWide, u'a');
        const std::u16string prenom = Varied(row.PrenomSize, row.PrenomWide, u'A');
        std::vector<std::pair<const char*, TPersonne>> persons;
        persons.emplace_back("made on its own", TPersonne(nom, prenom, 9));
        TPersonne* made = list.NewItem(nom, prenom, 9);
        persons.emplace_back("copied from one the list made", *made);
        TPersonne renamed(u"x", u"y", 9);
        renamed.SetPrenom(prenom);
        renamed.SetNom(nom);
        persons.emplace_back("renamed", renamed);
        persons.emplace_back("moved", std::move(renamed));
        TPersonne* filled = list.NewItem();
        filled->SetNom(nom);
        filled->SetPrenom(prenom);
        filled->SetAge(9);
        for (const TPersonne* person : {made, filled})
            persons.emplace_back("made by the list", *person);
        EXPECT_FALSE(made->OwnsNames()) << row.Description;
        EXPECT_FALSE(filled->OwnsNames()) << row.Description;
        for (const auto& [how, person] : persons) {
            SCOPED_TRACE(std::string(row.Description) + ", " + how);
            EXPECT_EQ(person.Nom(), nom);
            EXPECT_EQ(person.NomUnits().Size, nom.size());
            EXPECT_EQ(person.NomUnits().IsWide, row.NomWide);
            EXPECT_EQ(person.Prenom(), prenom);
            EXPECT_EQ(person.PrenomUnits().Size, prenom.size());
            EXPECT_EQ(person.PrenomUnits().IsWide, row.PrenomWide);
            EXPECT_EQ(person.Age(), 9);
        }
        // Back to names the form holds: the sizes leave the block's head.
        TPersonne shortened = persons.front().second;
        shortened.SetNom(u"Roy");
        EXPECT_EQ(shortened.Nom(), u"Roy") << row.Description;
        EXPECT_EQ(shortened.Prenom(), prenom) << row.Description;
        shortened.SetPrenom(u"\u0152");
        EXPECT_EQ(shortened.Nom(), u"Roy") << row.Description;
        EXPECT_EQ(shortened.Prenom(), u"\u0152") << row.Description;
        EXPECT_TRUE(shortened.PrenomUnits().IsWide) << row.Description;
    }
}

// A name's size must fit the 32 bits that the block's head gives it: a longer one fails as memory
// running out, before a unit of it is read, and the list stays as it was.
TEST(TPersonneTest, ANameBeyondFourGibiUnitsFailsAsOutOfMemory) {
    if constexpr (sizeof(std::size_t) > sizeof(std::uint32_t)) {
        const char units[] = "abc";
        TPersonne::TNameUnits huge(std::string_view(units, 3));
        huge.Size = std::size_t{std::numeric_limits<std::uint32_t>::max()} + 1;
        const TPersonne::TNameUnits small(std::string_view(units, 3));
        TObjectList<TPersonne> list(true);
        EXPECT_THROW(list.NewItem(huge, small, 1), EOutOfMemory);
        EXPECT_THROW(list.NewItem(small, huge, 1), EOutOfMemory);
        TPersonne* person = list.NewItem(small, small, 1);
        list.Add(person);
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(person->Nom(), u"abc");
    }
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
                // Made with its values, as the loader and "Créer" do, or filled afterwards.
                TPersonne* person = i % 2 == 0 ? list.NewItem(nom, longName, i) : list.NewItem();
                if (i % 2 != 0) {
                    person->SetNom(nom);
                    person->SetPrenom(longName);
                }
                EXPECT_FALSE(person->OwnsNames());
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
struct TQuiet {
    // A fixed array instead of a vector, since growing a vector in a destructor would itself
    // allocate. Eight places are more than any case below releases.
    static inline int ReleasedIds[8] = {};
    static inline std::size_t ReleasedCount = 0;
    int Id = 0;
    TQuiet() = default;
    explicit TQuiet(int i)
        : Id(i) {}
    ~TQuiet() {
        // Releases past the array are still counted though their ids are lost, so nothing is
        // written out of bounds.
        if (ReleasedCount < std::size(ReleasedIds))
            ReleasedIds[ReleasedCount] = Id;
        ++ReleasedCount;
    }
    // Builds a vector and so allocates: call it only once allocation works again.
    static std::vector<int> Released() {
        return {ReleasedIds, ReleasedIds + std::min(ReleasedCount, std::size(ReleasedIds))};
    }
};

// The emptying tests' rows, and the list that each row builds.
namespace Emptying {

struct TCase {
    const char* Description;
    bool Owns;
    int Count;                // restored as stated, with the slots below
    std::vector<int> Slots;   // made by the list itself; 0 is an empty slot
    std::vector<int> Added;   // then appended: made by the list when it does not own them
    std::vector<int> ByClear; // released by Clear, in this order
    std::vector<int> All;     // every item, each released once by the end
};

std::unique_ptr<TObjectList<TQuiet>> Build(const TCase& c) {
    auto list = std::make_unique<TObjectList<TQuiet>>(c.Owns);
    std::vector<TQuiet*> items;
    for (int id : c.Slots)
        items.push_back(id == 0 ? nullptr : list->NewItem(id));
    list->RestoreCount(c.Count);
    list->RestoreItems(std::move(items));
    for (int id : c.Added)
        list->Add(c.Owns ? new TQuiet(id) : list->NewItem(id));
    TQuiet::ReleasedCount = 0;
    return list;
}

} // namespace Emptying

} // namespace

// Emptying or releasing a list must work when no memory is left at all, whatever the list
// holds: every allocation fails while Clear and the destruction run, and none is asked for.
TEST(TObjectListEmptyingTest, ClearAndFreeNeedNoMemory) {
    const Emptying::TCase cases[] = {
        {"a new list", true, 0, {}, {}, {}, {}},
        {"persons added", true, 0, {}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {"a count far beyond an empty slot array, then one added", true, 1000, {}, {7}, {7}, {7}},
        {"a restored list", true, 2, {1, 2, 0}, {3}, {1, 2, 3}, {1, 2, 3}},
        {"persons beyond the count", true, 1, {1, 2, 3}, {}, {1}, {1, 2, 3}},
        {"an empty slot below the count", true, 3, {1, 0, 3}, {}, {1, 3}, {1, 3}},
        {"a negative count", true, -3, {1, 2}, {}, {}, {1, 2}},
        {"a list that does not own its persons", false, 2, {1, 2}, {3}, {}, {1, 2, 3}},
    };
    for (const Emptying::TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        for (bool clearFirst : {true, false}) {
            SCOPED_TRACE(clearFirst ? "Clear, then Free" : "Free alone");
            auto list = Build(c);
            std::int32_t count = -1, capacity = -1;
            std::size_t releasedByClear = 0;
            std::size_t refused = 0;
            {
                const TNoAllocations none;
                if (clearFirst) {
                    list->Clear();
                    count = list->Count();
                    capacity = list->Capacity();
                    releasedByClear = TQuiet::ReleasedCount;
                }
                list.reset();
                refused = none.Refused();
            }
            EXPECT_EQ(refused, 0u);
            std::vector<int> released = TQuiet::Released();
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

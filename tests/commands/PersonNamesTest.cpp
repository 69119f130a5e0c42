#include "TNarrowOrWideUnits.h"
#include "TPrincipaleModel.h"
#include "support/Files.h"
#include "support/TMemoryWindow.h"
#include "support/TNoAllocations.h"
#include "support/TTempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A person as a plain model holds it: two UTF-16 strings and the age.
struct TPlainPerson {
    std::u16string Nom;
    std::u16string Prenom;
    int Age = 0;
};

// Names that need one byte a unit (ASCII, the accented letters of Latin-1, the units at the
// edges of that range, a NUL) beside names that need two (the first unit past it, a letter of
// another script, a surrogate pair, an unpaired surrogate, a byte-order mark): in the list
// they stand side by side, each held at its own width.
const std::vector<TPlainPerson> Persons = {
    {u"Martin", u"Lea", 7},
    {u"\u0152uvre", u"Zo\u00E9", 150},
    {u"Lef\u00E8vre", u"\u00FF\u0080", 0},
    {u"\U0001F600", u"", 42},
    {std::u16string(u"N\0l", 3), u"\u0100", 1},
    {u"\xD800"
     u"a",
     u"\u00C9a", 99},
    {u"\uFEFFBOM", u"ASCII \"quoted\" \\ /", 12},
    {u"", u"\u03A9m\u00E9ga", 150},
};

std::u16string PlainLine(const TPlainPerson& person) {
    const std::string age = std::to_string(person.Age);
    return person.Nom + u" " + person.Prenom + u" (" + std::u16string(age.begin(), age.end()) +
           u")";
}

std::vector<std::u16string> PlainLines(const std::vector<TPlainPerson>& persons) {
    std::vector<std::u16string> lines;
    for (const TPlainPerson& person : persons)
        lines.push_back(PlainLine(person));
    return lines;
}

// The document's escaping, code unit by code unit, as the format states it.
std::string PlainString(std::u16string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    static constexpr std::u16string_view Short = u"\b\t\n\f\r\"/\\";
    static constexpr std::string_view Letters = "btnfr\"/\\";
    std::string out = "\"";
    for (const char16_t unit : text) {
        if (const std::size_t at = Short.find(unit); at != Short.npos)
            out += {'\\', Letters[at]};
        else if (unit < 0x20 || unit > 0x7F)
            out += {'\\',
                    'u',
                    Hex[unit >> 12],
                    Hex[(unit >> 8) & 0xF],
                    Hex[(unit >> 4) & 0xF],
                    Hex[unit & 0xF]};
        else
            out += static_cast<char>(unit);
    }
    return out + "\"";
}

// The document of a window's list that "Créer" filled with the persons, one at a time.
std::string PlainDocument(const std::vector<TPlainPerson>& persons) {
    std::size_t capacity = persons.empty() ? 0 : 1;
    while (capacity < persons.size())
        capacity *= 2;
    std::string items;
    for (std::size_t slot = 0; slot < capacity; ++slot) {
        items += slot == 0 ? "" : ",";
        if (slot >= persons.size()) {
            items += "null";
            continue;
        }
        const TPlainPerson& person = persons[slot];
        items += "{\"nom\":" + PlainString(person.Nom) +
                 ",\"prenom\":" + PlainString(person.Prenom) +
                 ",\"age\":" + std::to_string(person.Age) + "}";
    }
    return "{\"ownsObjects\":true,\"listHelper\":[" + std::to_string(persons.size()) +
           "],\"items\":[" + items + "]}";
}

// Each person of the window's list against the model: every unit of each name, and the width
// it is held at, one byte a unit wherever the name allows it.
void ExpectPersons(const TMemoryWindow& window, const std::vector<TPlainPerson>& persons,
                   const char* after) {
    const TObjectList<TPersonne>& list = *window.Model().listePersonne();
    ASSERT_EQ(static_cast<std::size_t>(list.Count()), persons.size()) << after;
    for (std::size_t i = 0; i < persons.size(); ++i) {
        const TPersonne& person = *list.Items()[i];
        const TPlainPerson& plain = persons[i];
        EXPECT_EQ(person.Nom(), plain.Nom) << after << ", person " << i;
        EXPECT_EQ(person.Prenom(), plain.Prenom) << after << ", person " << i;
        EXPECT_EQ(person.Age(), plain.Age) << after << ", person " << i;
        EXPECT_EQ(person.NomUnits().IsWide, NeedsTwoBytes(plain.Nom)) << after << ", person " << i;
        EXPECT_EQ(person.PrenomUnits().IsWide, NeedsTwoBytes(plain.Prenom))
            << after << ", person " << i;
    }
    EXPECT_EQ(window.Shown(), PlainLines(persons)) << after;
}

class PersonNamesTest : public ::testing::Test {
protected:
    TTempFolder FFolder;
    TMemoryWindow FWindow;
};

} // namespace

TEST_F(PersonNamesTest, EveryCommandKeepsNamesOfEitherWidthAsThePlainModelDoes) {
    std::vector<TPlainPerson> model;
    for (const TPlainPerson& person : Persons) {
        FWindow.Create(person.Nom, person.Prenom, person.Age);
        model.push_back(person);
        ExpectPersons(FWindow, model, "Créer");
    }
    FWindow.Model().btnSerialiserClick();
    EXPECT_EQ(ReadBytes("demo.json"), PlainDocument(model));
    ExpectPersons(FWindow, model, "Sérialiser en JSON");

    FWindow.Model().btnEffacerClick();
    ExpectPersons(FWindow, {}, "Effacer cas");

    // Read in the written form, every accented letter escaped: held narrow again.
    FWindow.Model().btnChargerClick();
    ExpectPersons(FWindow, model, "Charger JSON");
    FWindow.Model().btnSerialiserClick();
    EXPECT_EQ(ReadBytes("demo.json"), PlainDocument(model));

    // A person created after the load, in the loaded list.
    FWindow.Create(u"\u00C0 la fin", u"\u4E2D", 3);
    model.push_back({u"\u00C0 la fin", u"\u4E2D", 3});
    ExpectPersons(FWindow, model, "Créer after Charger JSON");
}

// Outside the written form the loader reads the general way, member after member: the same
// persons, at the same widths.
TEST_F(PersonNamesTest, TheGeneralReadingHoldsNamesAsTheWrittenFormDoes) {
    std::string document = PlainDocument(Persons);
    for (std::size_t at = document.find(','); at != document.npos; at = document.find(',', at + 2))
        document.insert(at + 1, " ");
    WriteBytes("demo.json", document);
    FWindow.Model().btnChargerClick();
    ExpectPersons(FWindow, Persons, "Charger JSON of a spaced document");
}

// A member met twice keeps its last value, whatever the width of the first.
TEST_F(PersonNamesTest, AMemberMetTwiceKeepsItsLastValueAtItsWidth) {
    WriteBytes("demo.json", R"({"ownsObjects":true,"listHelper":[1],"items":[)"
                            R"({"nom":"\u0152","prenom":"x","age":1,"nom":"\u00C9","age":2}]})");
    FWindow.Model().btnChargerClick();
    ExpectPersons(FWindow, {{u"\u00C9", u"x", 2}}, "Charger JSON");
}

// "Créer" copies the names once, from the edits into the list's memory: with the list's slots
// and blocks made, a person of long names of either width takes no allocation at all.
TEST_F(PersonNamesTest, CreerTakesNoAllocationForTheNames) {
    const std::u16string nom = u"Lef\u00E8vre-Dubois-Martin-Durand";
    const std::u16string prenom = u"\u015Ctefan-Jean-\u00C9ric-Marie";
    for (int i = 0; i < 17; ++i) // 32 slots, and the list's second block of persons
        FWindow.Create(nom, prenom, i);
    std::size_t refused = 0;
    {
        const TNoAllocations none;
        for (int i = 17; i < 32; ++i)
            FWindow.Model().Button2Click();
        refused = none.Refused();
    }
    EXPECT_EQ(refused, 0u);
    EXPECT_EQ(FWindow.Model().listePersonne()->Count(), 32);
    EXPECT_EQ(FWindow.Model().listePersonne()->Items()[31]->Prenom(), prenom);
}

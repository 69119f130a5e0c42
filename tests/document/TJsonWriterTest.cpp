/*
 * Compares the JSON text of TJson::ObjectToJsonString for lists of persons, unit for unit, with
 * documents spelled out by hand or built by a second, plain escaper. The capacity of the list
 * matters as much as its persons, because each unused slot comes out as null, so most tests grow
 * the list through Add and one restores its slots directly. Short documents go through Write and
 * are compared as UTF-8; the very long ones stay in UTF-16 and are compared inside EXPECT_TRUE,
 * which keeps a failure from printing them.
 */
#include "TJson.h"
#include "Utf.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Plain values that the rows can copy freely; a TPersonne is made from them only once a list is
// there to take it.
struct Person {
    std::u16string nom;
    std::u16string prenom;
    std::int32_t age;
};

// Tests take the first few of these, so the order counts: the expected documents name the same
// persons in the same sequence.
const std::vector<Person> FivePersons = {{u"Martin", u"Paul", 42},
                                         {u"Durand", u"Zoé", 7},
                                         {u"Petit", u"Léa", 31},
                                         {u"Roux", u"Noël", 150},
                                         {u"Moreau", u"", 0}};

// The expected documents are pure ASCII, since units from U+0080 up are written as escapes, so the
// conversion changes no character and rows can use std::string.
std::string Write(const TObjectList<TPersonne>& list) {
    return ToUtf8(TJson::ObjectToJsonString(list, DateOptions));
}

// A list grown by Add alone, as the window grows its own.
std::string WriteAdded(const std::vector<Person>& persons) {
    TObjectList<TPersonne> list(true);
    for (const Person& p : persons)
        list.Add(new TPersonne(p.nom, p.prenom, p.age));
    return Write(list);
}

// A single Add leaves a capacity of 1, so no null follows the person.
std::string OnePersonDocument(const std::string& person) {
    return R"({"ownsObjects":true,"listHelper":[1],"items":[)" + person + "]}";
}

// listHelper carries the count, while items has one entry per slot of capacity. Three persons
// stand in four slots and give one null; five stand in eight and give three.
TEST(TJsonWriterTest, ListsGrownByAddGiveTheirExactDocuments) {
    struct Row {
        const char* description;
        std::size_t persons;
        std::string expected;
    };
    const std::string martin = R"({"nom":"Martin","prenom":"Paul","age":42})";
    const std::string durand = R"({"nom":"Durand","prenom":"Zo\u00E9","age":7})";
    const std::string petit = R"({"nom":"Petit","prenom":"L\u00E9a","age":31})";
    const std::string roux = R"({"nom":"Roux","prenom":"No\u00EBl","age":150})";
    const std::string moreau = R"({"nom":"Moreau","prenom":"","age":0})";
    const std::string head = R"({"ownsObjects":true,"listHelper":[)";
    const Row rows[] = {
        {"new list", 0, head + R"(0],"items":[]})"},
        {"one person, capacity 1", 1, head + "1],\"items\":[" + martin + "]}"},
        {"three persons, one null", 3,
         head + "3],\"items\":[" + martin + "," + durand + "," + petit + ",null]}"},
        {"four persons, no null", 4,
         head + "4],\"items\":[" + martin + "," + durand + "," + petit + "," + roux + "]}"},
        {"five persons, three nulls", 5,
         head + "5],\"items\":[" + martin + "," + durand + "," + petit + "," + roux + "," + moreau +
             ",null,null,null]}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        // Iterator offsets are signed, hence the cast; a row may ask for five persons at most.
        std::vector<Person> persons(FivePersons.begin(),
                                    FivePersons.begin() + static_cast<long>(row.persons));
        EXPECT_EQ(WriteAdded(persons), row.expected);
    }
}

TEST(TJsonWriterTest, EachCodeUnitIsEscapedByItself) {
    struct Row {
        const char* description;
        Person person;
        std::string expected;
    };
    const Row rows[] = {
        {"accent, quotes, slash and backslash",
         {u"Lefèvre \"Jo\"", u"a/b\\c", 7},
         R"({"nom":"Lef\u00E8vre \"Jo\"","prenom":"a\/b\\c","age":7})"},
        {"surrogate pair and euro sign",
         {u"Jo\U0001F600", u"€", 0},
         R"({"nom":"Jo\uD83D\uDE00","prenom":"\u20AC","age":0})"},
        {"short escapes", {u"\b\t\n\f\r", u"x", 1}, R"({"nom":"\b\t\n\f\r","prenom":"x","age":1})"},
        {"other controls in upper-case hex",
         {std::u16string(u"\0\x1B\x1F", 3), u"", -5},
         R"({"nom":"\u0000\u001B\u001F","prenom":"","age":-5})"},
        {"delete kept, U+0080 and U+FFFF escaped",
         {u"a\x7F"
          u"b",
          u"\x80\xFFFF", 0},
         "{\"nom\":\"a\x7F"
         "b\",\"prenom\":\"\\u0080\\uFFFF\",\"age\":0}"},
        {"unpaired surrogates",
         {u"\xDC00x\xD83D", u"", 0},
         R"({"nom":"\uDC00x\uD83D","prenom":"","age":0})"},
        {"smallest age",
         {u"", u"", std::numeric_limits<std::int32_t>::min()},
         R"({"nom":"","prenom":"","age":-2147483648})"},
        {"largest age",
         {u"", u"", std::numeric_limits<std::int32_t>::max()},
         R"({"nom":"","prenom":"","age":2147483647})"},
        {"ages around the table of small numbers",
         {u"", u"", 999},
         R"({"nom":"","prenom":"","age":999})"},
        {"first age beyond it", {u"", u"", 1000}, R"({"nom":"","prenom":"","age":1000})"},
        {"minus one", {u"", u"", -1}, R"({"nom":"","prenom":"","age":-1})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        EXPECT_EQ(WriteAdded({row.person}), OnePersonDocument(row.expected));
    }
}

// The escapes of the rows above, for any code unit.
std::u16string Escaped(std::u16string_view text) {
    static constexpr char16_t Hex[] = u"0123456789ABCDEF";
    std::u16string out;
    for (char16_t unit : text) {
        // The two strings run in parallel: the tab is at index 1 of the first, and index 1 of the
        // second is t.
        const std::u16string_view shortEscapes = u"\b\t\n\f\r\"/\\";
        const std::u16string_view letters = u"btnfr\"/\\";
        // The short escapes must be tried first, because the quote, slash and backslash also lie
        // between 0x20 and 0x7F and would otherwise be copied as they are. What remains gets four
        // hex digits, highest first: U+20AC gives 2, 0, A, C. The first shift needs no mask, as it
        // leaves only four bits.
        if (auto at = shortEscapes.find(unit); at != shortEscapes.npos)
            out += {u'\\', letters[at]};
        else if (unit >= 0x20 && unit < 0x80)
            out += unit;
        else
            out += {u'\\',
                    u'u',
                    Hex[unit >> 12],
                    Hex[(unit >> 8) & 0xF],
                    Hex[(unit >> 4) & 0xF],
                    Hex[unit & 0xF]};
    }
    return out;
}

// Long names, names made only of escapes and hundreds of persons: the document is the same
// whatever its size and its share of escapes, and it keeps an eighth of spare room, which the
// text area's first key relies on. The lengths straddle the longest person written at once
// (10,914 code units of "a" with a one-unit first name) and the longest piece of a name
// (10,922), and the persons fill blocks of 32 and leave a part block.
TEST(TJsonWriterTest, DocumentsOfAnySizeAndShareOfEscapesAreExact) {
    const std::u16string mixed = u"é\"a/b\x01Zoé-Lefèvre";
    // Person i takes length i % 8, so the lengths come round again every eight persons. With 300
    // persons there are nine blocks of 32 and a last one of 12.
    const std::size_t lengths[] = {0, 1, 13, 10'914, 10'915, 10'922, 10'923, 30'000};
    struct Row {
        const char* description;
        std::u16string unit;
        int persons;
    };
    const Row rows[] = {
        {"plain", u"a", 300},
        {"mixed", mixed, 300},
        {"only escapes", u"é", 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        TObjectList<TPersonne> list(true);
        std::u16string expected = u"{\"ownsObjects\":true,\"listHelper\":[" +
                                  FromUtf8(std::to_string(row.persons)) + u"],\"items\":[";
        for (int i = 0; i < row.persons; ++i) {
            std::u16string nom;
            // Whole units are added until the length is reached, then the excess is cut off; for
            // length 0 nothing is added.
            while (nom.size() < lengths[static_cast<std::size_t>(i) % std::size(lengths)])
                nom += row.unit;
            nom.resize(lengths[static_cast<std::size_t>(i) % std::size(lengths)]);
            list.Add(new TPersonne(nom, row.unit, i));
            // The inner parentheses make a std::u16string first, since the comma and the literal
            // after it are both bare pointers and cannot be added.
            expected += (i > 0 ? u"," : u"") + (u"{\"nom\":\"" + Escaped(nom)) +
                        u"\",\"prenom\":\"" + Escaped(row.unit) + u"\",\"age\":" +
                        FromUtf8(std::to_string(i)) + u"}";
        }
        for (std::int32_t slot = list.Count(); slot < list.Capacity(); ++slot)
            expected += u",null";
        expected += u"]}";
        const std::u16string text = TJson::ObjectToJsonString(list, DateOptions);
        EXPECT_TRUE(text == expected);
        EXPECT_GE(text.capacity(), text.size() + text.size() / 8);
    }
}

// Each code unit alone as a name, then all of them in one name too long for any buffer: each
// is written as itself or as its escape, whatever surrounds it.
TEST(TJsonWriterTest, EveryCodeUnitIsWrittenAsItselfOrItsEscape) {
    TObjectList<TPersonne> list(true);
    std::u16string all;
    std::u16string expected = u"{\"ownsObjects\":true,\"listHelper\":[65537],\"items\":[";
    // The counter is wider than a code unit: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const std::u16string name(1, static_cast<char16_t>(unit));
        // Here U+DBFF comes right before U+DC00, which together form a valid pair, yet each must
        // still get its own escape.
        all += name;
        list.Add(new TPersonne(name, u"", 1));
        expected += (unit > 0 ? u"," : u"") + (u"{\"nom\":\"" + Escaped(name)) +
                    u"\",\"prenom\":\"\",\"age\":1}";
    }
    list.Add(new TPersonne(u"", all, 2));
    expected += u",{\"nom\":\"\",\"prenom\":\"" + Escaped(all) + u"\",\"age\":2}";
    for (std::int32_t slot = list.Count(); slot < list.Capacity(); ++slot)
        expected += u",null";
    expected += u"]}";
    EXPECT_TRUE(TJson::ObjectToJsonString(list, DateOptions) == expected);
}

// The first person opens the items without a comma, even when it is too long to be written at
// once, and the block after it starts with one.
TEST(TJsonWriterTest, LongFirstPersonOpensTheItems) {
    TObjectList<TPersonne> list(true);
    const std::u16string nom(30'000, u'é');
    list.Add(new TPersonne(nom, u"P", 1));
    list.Add(new TPersonne(u"N", u"P", 2));
    // Two persons fill a capacity of 2, so the array closes without a null.
    const std::u16string expected = u"{\"ownsObjects\":true,\"listHelper\":[2],\"items\":[" +
                                    (u"{\"nom\":\"" + Escaped(nom)) +
                                    u"\",\"prenom\":\"P\",\"age\":1},"
                                    u"{\"nom\":\"N\",\"prenom\":\"P\",\"age\":2}]}";
    EXPECT_TRUE(TJson::ObjectToJsonString(list, DateOptions) == expected);
}

// A restored list is written slot by slot, whatever its count and flag say.
TEST(TJsonWriterTest, RestoredListIsWrittenSlotBySlot) {
    TObjectList<TPersonne> list;
    TPersonne* first = list.NewItem();
    *first = TPersonne(u"A", u"", 0);
    TPersonne* second = list.NewItem();
    second->fAge = -1;
    // The count says 1 although three slots follow, two of them with persons. The document must
    // repeat that 1 and still hold all three slots, the null one first.
    list.RestoreCount(1);
    list.RestoreItems({nullptr, first, second});
    EXPECT_EQ(Write(list), R"({"ownsObjects":false,"listHelper":[1],"items":[null,)"
                           R"({"nom":"A","prenom":"","age":0},{"nom":"","prenom":"","age":-1}]})");
}

TEST(TJsonWriterTest, WritingLeavesTheListAsItWas) {
    TObjectList<TPersonne> list(true);
    for (int i = 0; i < 3; ++i)
        list.Add(new TPersonne(u"N", u"P", i));
    std::string once = Write(list);
    EXPECT_EQ(Write(list), once);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Capacity(), 4);
    // The fourth person takes the spare slot and only the fifth makes the capacity double, which
    // shows that writing neither trimmed nor used up the spare room.
    list.Add(new TPersonne(u"N", u"P", 3));
    list.Add(new TPersonne(u"N", u"P", 4));
    EXPECT_EQ(list.Capacity(), 8);
}

TEST(TJsonWriterTest, ClearedListGivesTheEmptyDocument) {
    TObjectList<TPersonne> list(true);
    list.Add(new TPersonne(u"N", u"P", 1));
    // Clear has to give up the slots as well as the count, or the empty document would hold a
    // null.
    list.Clear();
    EXPECT_EQ(Write(list), R"({"ownsObjects":true,"listHelper":[0],"items":[]})");
}

} // namespace

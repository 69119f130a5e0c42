/*
 * Writes lists of TPersonne as JSON and compares the bytes with documents spelled out by hand or
 * built from the same units as the list. Every test goes through Write, which produces the text
 * both as one string and as streamed pieces and demands that they agree. A list is filled by Add,
 * or by RestoreCount and RestoreItems where the count and the slots have to disagree. In the
 * document listHelper carries the count, while items has one entry for each slot of the capacity,
 * so spare slots show as null.
 */
#include "TJson.h"
#include "Utf.h"
#include "support/Repeated.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TPerson {
    std::u16string Nom;
    std::u16string Prenom;
    std::int32_t Age;
};

// The order counts, since tests take the first few of them. The values mix accents, an empty
// prenom and ages of one to three digits.
const std::vector<TPerson> FivePersons = {{u"Martin", u"Paul", 42},
                                          {u"Durand", u"Zoé", 7},
                                          {u"Petit", u"Léa", 31},
                                          {u"Roux", u"Noël", 150},
                                          {u"Moreau", u"", 0}};

// The document written whole, and the same document streamed piece by piece, which must agree.
std::string Write(const TObjectList<TPersonne>& list) {
    std::string streamed;
    std::size_t pieces = 0;
    TJson::WriteJson(list, DateOptions, [&](std::string_view piece) {
        streamed += piece;
        ++pieces;
    });
    std::string whole = TJson::ObjectToJsonString(list, DateOptions);
    EXPECT_TRUE(streamed == whole);
    // Asks for at least one piece per 262,144 bytes: a document of 1,000,000 bytes must come in 3
    // or more, so streaming can't simply hand over one large string. A document below 262,144
    // bytes gives 0 here and passes whatever the number of pieces.
    EXPECT_GE(pieces, whole.size() >> 18);
    return whole;
}

// A list grown by Add alone, as the window grows its own.
std::string WriteAdded(const std::vector<TPerson>& persons) {
    // true comes out as "ownsObjects":true; a list made without the argument writes false, as the
    // tests on restored lists expect.
    TObjectList<TPersonne> list(true);
    for (const TPerson& p : persons)
        list.Add(new TPersonne(p.Nom, p.Prenom, p.Age));
    return Write(list);
}

std::string OnePersonDocument(const std::string& person) {
    // One Add gives a capacity of 1, so there is no null after the person.
    return R"({"ownsObjects":true,"listHelper":[1],"items":[)" + person + "]}";
}

TEST(JsonWriterTest, ListsGrownByAddGiveTheirExactDocuments) {
    struct TCase {
        const char* Description;
        std::size_t Persons;
        std::string Expected;
    };
    const std::string martin = R"({"nom":"Martin","prenom":"Paul","age":42})";
    const std::string durand = R"({"nom":"Durand","prenom":"Zo\u00E9","age":7})";
    const std::string petit = R"({"nom":"Petit","prenom":"L\u00E9a","age":31})";
    const std::string roux = R"({"nom":"Roux","prenom":"No\u00EBl","age":150})";
    const std::string moreau = R"({"nom":"Moreau","prenom":"","age":0})";
    const std::string head = R"({"ownsObjects":true,"listHelper":[)";
    // The capacity doubles as persons are added, 1, 2, 4, 8, and a slot not yet used is written as
    // null: three persons leave one of 4 slots free, five leave three of 8.
    const TCase rows[] = {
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
    for (const TCase& row : rows) {
        SCOPED_TRACE(row.Description);
        // The cast gives the iterator a signed offset, as its difference type is; Persons is
        // unsigned.
        std::vector<TPerson> persons(FivePersons.begin(),
                                     FivePersons.begin() + static_cast<long>(row.Persons));
        EXPECT_EQ(WriteAdded(persons), row.Expected);
    }
}

TEST(JsonWriterTest, EachCodeUnitIsEscapedByItself) {
    struct TCase {
        const char* Description;
        TPerson Person;
        std::string Expected;
    };
    // Each half of a pair gets its own escape, and a lone one is written the same way, not
    // replaced. The literal that starts with a zero needs its length, 3, or it would end at once.
    // a\x7F and b are split because \x takes every hex digit that follows, b included. The
    // smallest age is a case of its own: its absolute value, 2147483648, does not fit an int32.
    // 999 and 1000 stand on either side of a change in length.
    const TCase rows[] = {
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
        {"first code units above U+00FF, byte-order mark",
         {u"\x100\x7FF\x800", u"\xFEFF", 0},
         R"({"nom":"\u0100\u07FF\u0800","prenom":"\uFEFF","age":0})"},
        {"surrogates at the bounds of their ranges, paired and not",
         {u"\xD800\xDC00\xDBFF\xDFFF", u"\xDFFF\xD800", 0},
         R"({"nom":"\uD800\uDC00\uDBFF\uDFFF","prenom":"\uDFFF\uD800","age":0})"},
        {"unpaired surrogates",
         {u"\xDC00x\xD83D", u"", 0},
         R"({"nom":"\uDC00x\uD83D","prenom":"","age":0})"},
        {"smallest age",
         {u"", u"", std::numeric_limits<std::int32_t>::min()},
         R"({"nom":"","prenom":"","age":-2147483648})"},
        {"largest age",
         {u"", u"", std::numeric_limits<std::int32_t>::max()},
         R"({"nom":"","prenom":"","age":2147483647})"},
        {"largest three-digit age", {u"", u"", 999}, R"({"nom":"","prenom":"","age":999})"},
        {"smallest four-digit age", {u"", u"", 1000}, R"({"nom":"","prenom":"","age":1000})"},
        {"minus one", {u"", u"", -1}, R"({"nom":"","prenom":"","age":-1})"},
    };
    for (const TCase& row : rows) {
        SCOPED_TRACE(row.Description);
        EXPECT_EQ(WriteAdded({row.Person}), OnePersonDocument(row.Expected));
    }
}

// The written form of every code unit below U+0100, in order.
const char* const LatinForms[0x100] = {
    R"(\u0000)", R"(\u0001)", R"(\u0002)", R"(\u0003)", R"(\u0004)", R"(\u0005)", R"(\u0006)",
    R"(\u0007)", R"(\b)",     R"(\t)",     R"(\n)",     R"(\u000B)", R"(\f)",     R"(\r)",
    R"(\u000E)", R"(\u000F)", R"(\u0010)", R"(\u0011)", R"(\u0012)", R"(\u0013)", R"(\u0014)",
    R"(\u0015)", R"(\u0016)", R"(\u0017)", R"(\u0018)", R"(\u0019)", R"(\u001A)", R"(\u001B)",
    R"(\u001C)", R"(\u001D)", R"(\u001E)", R"(\u001F)", " ",         "!",         R"(\")",
    "#",         "$",         "%",         "&",         "'",         "(",         ")",
    "*",         "+",         ",",         "-",         ".",         R"(\/)",     "0",
    "1",         "2",         "3",         "4",         "5",         "6",         "7",
    "8",         "9",         ":",         ";",         "<",         "=",         ">",
    "?",         "@",         "A",         "B",         "C",         "D",         "E",
    "F",         "G",         "H",         "I",         "J",         "K",         "L",
    "M",         "N",         "O",         "P",         "Q",         "R",         "S",
    "T",         "U",         "V",         "W",         "X",         "Y",         "Z",
    "[",         R"(\\)",     "]",         "^",         "_",         "`",         "a",
    "b",         "c",         "d",         "e",         "f",         "g",         "h",
    "i",         "j",         "k",         "l",         "m",         "n",         "o",
    "p",         "q",         "r",         "s",         "t",         "u",         "v",
    "w",         "x",         "y",         "z",         "{",         "|",         "}",
    "~",         "\x7F",      R"(\u0080)", R"(\u0081)", R"(\u0082)", R"(\u0083)", R"(\u0084)",
    R"(\u0085)", R"(\u0086)", R"(\u0087)", R"(\u0088)", R"(\u0089)", R"(\u008A)", R"(\u008B)",
    R"(\u008C)", R"(\u008D)", R"(\u008E)", R"(\u008F)", R"(\u0090)", R"(\u0091)", R"(\u0092)",
    R"(\u0093)", R"(\u0094)", R"(\u0095)", R"(\u0096)", R"(\u0097)", R"(\u0098)", R"(\u0099)",
    R"(\u009A)", R"(\u009B)", R"(\u009C)", R"(\u009D)", R"(\u009E)", R"(\u009F)", R"(\u00A0)",
    R"(\u00A1)", R"(\u00A2)", R"(\u00A3)", R"(\u00A4)", R"(\u00A5)", R"(\u00A6)", R"(\u00A7)",
    R"(\u00A8)", R"(\u00A9)", R"(\u00AA)", R"(\u00AB)", R"(\u00AC)", R"(\u00AD)", R"(\u00AE)",
    R"(\u00AF)", R"(\u00B0)", R"(\u00B1)", R"(\u00B2)", R"(\u00B3)", R"(\u00B4)", R"(\u00B5)",
    R"(\u00B6)", R"(\u00B7)", R"(\u00B8)", R"(\u00B9)", R"(\u00BA)", R"(\u00BB)", R"(\u00BC)",
    R"(\u00BD)", R"(\u00BE)", R"(\u00BF)", R"(\u00C0)", R"(\u00C1)", R"(\u00C2)", R"(\u00C3)",
    R"(\u00C4)", R"(\u00C5)", R"(\u00C6)", R"(\u00C7)", R"(\u00C8)", R"(\u00C9)", R"(\u00CA)",
    R"(\u00CB)", R"(\u00CC)", R"(\u00CD)", R"(\u00CE)", R"(\u00CF)", R"(\u00D0)", R"(\u00D1)",
    R"(\u00D2)", R"(\u00D3)", R"(\u00D4)", R"(\u00D5)", R"(\u00D6)", R"(\u00D7)", R"(\u00D8)",
    R"(\u00D9)", R"(\u00DA)", R"(\u00DB)", R"(\u00DC)", R"(\u00DD)", R"(\u00DE)", R"(\u00DF)",
    R"(\u00E0)", R"(\u00E1)", R"(\u00E2)", R"(\u00E3)", R"(\u00E4)", R"(\u00E5)", R"(\u00E6)",
    R"(\u00E7)", R"(\u00E8)", R"(\u00E9)", R"(\u00EA)", R"(\u00EB)", R"(\u00EC)", R"(\u00ED)",
    R"(\u00EE)", R"(\u00EF)", R"(\u00F0)", R"(\u00F1)", R"(\u00F2)", R"(\u00F3)", R"(\u00F4)",
    R"(\u00F5)", R"(\u00F6)", R"(\u00F7)", R"(\u00F8)", R"(\u00F9)", R"(\u00FA)", R"(\u00FB)",
    R"(\u00FC)", R"(\u00FD)", R"(\u00FE)", R"(\u00FF)",
};

// Every code unit above U+00FF is written as "\\u" and its four upper-case digits.
std::string UnicodeEscape(char16_t unit) {
    char form[7];
    std::snprintf(form, sizeof form, "\\u%04X", static_cast<unsigned>(unit));
    return form;
}

// The table ends at U+00FF, so the comparison must come before the index: é is looked up, U+0100
// is formatted.
std::string Form(char16_t unit) {
    return unit < 0x100 ? LatinForms[unit] : UnicodeEscape(unit);
}

// Long names, names made only of escapes and hundreds of persons: the document is the same
// whatever its size and its share of escapes, and it keeps an eighth of spare room, which the
// text area's first key relies on.
TEST(JsonWriterTest, DocumentsOfAnySizeAndShareOfEscapesAreExact) {
    // Person i takes entry i modulo 5, so 300 persons give 60 names of each length, from empty to
    // 2,200 copies of the unit, with short and long ones side by side.
    const std::size_t repeats[] = {0, 1, 13, 1'000, 2'200};
    struct TCase {
        const char* Description;
        std::u16string Unit;
        std::string Written;
        int Persons;
    };
    const TCase rows[] = {
        {"plain", u"a", "a", 300},
        {"mixed", u"é\"a/b\x01Zoé-Lefèvre", R"(\u00E9\"a\/b\u0001Zo\u00E9-Lef\u00E8vre)", 300},
        {"only escapes", u"é", R"(\u00E9)", 300},
    };
    for (const TCase& row : rows) {
        SCOPED_TRACE(row.Description);
        TObjectList<TPersonne> list(true);
        std::string expected = R"({"ownsObjects":true,"listHelper":[)" +
                               std::to_string(row.Persons) + R"(],"items":[)";
        for (int i = 0; i < row.Persons; ++i) {
            const std::size_t times = repeats[static_cast<std::size_t>(i) % std::size(repeats)];
            list.Add(new TPersonne(Repeated(row.Unit, times), row.Unit, i));
            // The inner parentheses form a std::string first; without them two plain character
            // pointers would be added, which does not compile.
            expected += (i > 0 ? "," : "") + (R"({"nom":")" + Repeated(row.Written, times)) +
                        R"(","prenom":")" + row.Written + R"(","age":)" + std::to_string(i) + "}";
        }
        // The spare slots are read off the list rather than computed, so this holds however Add
        // grows it.
        for (std::int32_t slot = list.Count(); slot < list.Capacity(); ++slot)
            expected += ",null";
        expected += "]}";
        // Called directly as well as through Write, since the spare room is measured on the
        // returned string itself; a copy need not keep its capacity.
        const std::string text = TJson::ObjectToJsonString(list, DateOptions);
        EXPECT_TRUE(text == expected);
        // For a text of 800 bytes the string must have room for 900.
        EXPECT_GE(text.capacity(), text.size() + text.size() / 8);
        EXPECT_TRUE(Write(list) == expected);
    }
}

// Each code unit alone as a name, then all of them in one long name: each is written as itself
// or as its escape, whatever surrounds it.
TEST(JsonWriterTest, EveryCodeUnitIsWrittenAsItselfOrItsEscape) {
    TObjectList<TPersonne> list(true);
    std::u16string all;
    std::string allWritten;
    std::string expected = R"({"ownsObjects":true,"listHelper":[65537],"items":[)";
    // The counter is wider than the unit: a char16_t would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
        const char16_t unit = static_cast<char16_t>(value);
        // In this order U+DBFF stands right before U+DC00, which makes a valid pair, and the two
        // are still expected as separate escapes.
        all += unit;
        allWritten += Form(unit);
        list.Add(new TPersonne(std::u16string(1, unit), u"", 1));
        expected +=
            (value > 0 ? "," : "") + (R"({"nom":")" + Form(unit)) + R"(","prenom":"","age":1})";
    }
    // This is person 65,537, the count in listHelper, after 65,536 persons with one unit each.
    list.Add(new TPersonne(u"", all, 2));
    expected += R"(,{"nom":"","prenom":")" + allWritten + R"(","age":2})";
    for (std::int32_t slot = list.Count(); slot < list.Capacity(); ++slot)
        expected += ",null";
    expected += "]}";
    // EXPECT_EQ would print both documents on failure, each over two million bytes.
    EXPECT_TRUE(Write(list) == expected);
}

// The first slot opens the items without a comma and the next one starts with one, however
// long the first person.
TEST(JsonWriterTest, LongFirstPersonOpensTheItems) {
    TObjectList<TPersonne> list(true);
    // Each é becomes six bytes, so this nom alone fills 180,000 bytes before the comma that leads
    // to the second person.
    list.Add(new TPersonne(std::u16string(30'000, u'é'), u"P", 1));
    list.Add(new TPersonne(u"N", u"P", 2));
    // Two adds give a capacity of 2, so no null follows.
    const std::string expected = R"({"ownsObjects":true,"listHelper":[2],"items":[)" +
                                 (R"({"nom":")" + Repeated(R"(\u00E9)", 30'000)) +
                                 R"(","prenom":"P","age":1},)"
                                 R"({"nom":"N","prenom":"P","age":2}]})";
    EXPECT_TRUE(Write(list) == expected);
}

// The count is written as the list states it, whatever the slots hold; empty slots are null.
TEST(JsonWriterTest, RestoredCountsAndEmptySlotsAreWrittenAsTheyStand) {
    struct TCase {
        std::int32_t Count;
        std::string Expected;
    };
    // Two empty slots stand against counts of 0, -1 and the int32 limits, so the writer can't use
    // the count as the bound for items: 2147483647 must still give two nulls.
    const TCase rows[] = {
        {0, R"({"ownsObjects":false,"listHelper":[0],"items":[null,null]})"},
        {-1, R"({"ownsObjects":false,"listHelper":[-1],"items":[null,null]})"},
        {999, R"({"ownsObjects":false,"listHelper":[999],"items":[null,null]})"},
        {1000, R"({"ownsObjects":false,"listHelper":[1000],"items":[null,null]})"},
        {std::numeric_limits<std::int32_t>::min(),
         R"({"ownsObjects":false,"listHelper":[-2147483648],"items":[null,null]})"},
        {std::numeric_limits<std::int32_t>::max(),
         R"({"ownsObjects":false,"listHelper":[2147483647],"items":[null,null]})"},
    };
    for (const TCase& row : rows) {
        SCOPED_TRACE(row.Count);
        TObjectList<TPersonne> list;
        list.RestoreCount(row.Count);
        list.RestoreItems({nullptr, nullptr});
        EXPECT_EQ(Write(list), row.Expected);
    }
}

// A restored list is written slot by slot, whatever its count and flag say.
TEST(JsonWriterTest, RestoredListIsWrittenSlotBySlot) {
    TObjectList<TPersonne> list;
    TPersonne* first = list.NewItem();
    *first = TPersonne(u"A", u"", 0);
    TPersonne* second = list.NewItem();
    // The names are left as NewItem gave them and only the age is set, hence the empty nom and
    // prenom in the expected text.
    second->fAge = -1;
    list.RestoreCount(1);
    // The count says 1 but three slots are given, the empty one first: all three are written, and
    // a comma follows the leading null.
    list.RestoreItems({nullptr, first, second});
    EXPECT_EQ(Write(list), R"({"ownsObjects":false,"listHelper":[1],"items":[null,)"
                           R"({"nom":"A","prenom":"","age":0},{"nom":"","prenom":"","age":-1}]})");
}

TEST(JsonWriterTest, WritingLeavesTheListAsItWas) {
    TObjectList<TPersonne> list(true);
    for (int i = 0; i < 3; ++i)
        list.Add(new TPersonne(u"N", u"P", i));
    // Write itself writes the list twice, once streamed and once whole, so the list has been
    // through four passes by the time its count and capacity are checked.
    std::string once = Write(list);
    EXPECT_EQ(Write(list), once);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Capacity(), 4);
    // The fourth person takes the spare slot and the fifth forces growth from 4 to 8, as in a list
    // that was not written in between.
    list.Add(new TPersonne(u"N", u"P", 3));
    list.Add(new TPersonne(u"N", u"P", 4));
    EXPECT_EQ(list.Capacity(), 8);
}

TEST(JsonWriterTest, ClearedListGivesTheEmptyDocument) {
    TObjectList<TPersonne> list(true);
    list.Add(new TPersonne(u"N", u"P", 1));
    list.Clear();
    // There is no null in items, so Clear gives up the slots too and not just the count; the
    // ownsObjects flag stays true.
    EXPECT_EQ(Write(list), R"({"ownsObjects":true,"listHelper":[0],"items":[]})");
}

} // namespace

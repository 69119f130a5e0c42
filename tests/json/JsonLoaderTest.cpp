/*
 * Loads JSON texts into lists of persons and checks each outcome, which is either the document
 * written from the list or the type and message of the error. Most tests are tables of texts whose
 * loads go through one shared path: the text is read as UTF-16, read again as 8-bit text where its
 * units fit, and the two outcomes must agree. Others call the slot array or the text conversions
 * directly. The last tests compare the reader that takes a written document whole with the handler
 * fed by the JSON reader's events, since a load may take either way and must give the same result.
 */
#include "EConversionError.h"
#include "EInvalidCast.h"
#include "JsonReader.h"
#include "TJson.h"
#include "TPersonListHandler.h"
#include "TSlotArray.h"
#include "TWrittenDocumentReader.h"
#include "TextConversion.h"
#include "Utf.h"
#include "support/NarrowText.h"
#include "support/TNoAllocations.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <string>

namespace {

// Expected both for a text whose root is not an object and for one with a syntax error: the two
// cases give the same message.
const std::string NotAnObject = "La valeur d'entrée n'est pas un objet valide";
const std::string Cast = "Transtypage de classe incorrect";

// What a text gives: the list written again, or the error's type and message.
struct TOutcome {
    std::string Error; // empty when a list came back
    std::string Text;  // the list's document, or the error's message
};

// What load gives: it returns a list or throws.
template <class TLoading> TOutcome OutcomeOf(TLoading load) {
    // Only these two error types become an outcome. An exception of another type leaves this
    // function and fails the test that called it.
    try {
        // What load returns is a temporary that lives to the end of this statement, so the list
        // still exists while its document is written.
        return {"", TJson::ObjectToJsonString(*load(), DateOptions)};
    } catch (const EInvalidCast& e) {
        return {"EInvalidCast", ToUtf8(e.Message())};
    } catch (const EConversionError& e) {
        return {"EConversionError", ToUtf8(e.Message())};
    }
}

TOutcome LoadUnits(TNarrowOrWideUnits text) {
    return OutcomeOf(
        [text] { return TJson::JsonToObject<TObjectList<TPersonne>>(text, DateOptions); });
}

// Neither check stops the test, so a mismatch reports both the error type and the text.
void ExpectSame(const TOutcome& narrow, const TOutcome& wide) {
    EXPECT_EQ(narrow.Error, wide.Error) << "read as 8-bit text";
    EXPECT_EQ(narrow.Text, wide.Text) << "read as 8-bit text";
}

// What the text gives read as UTF-16, which it must give read as 8-bit text too, whenever its
// units allow that.
TOutcome Load(const std::u16string& text) {
    // The UTF-16 reading is the reference and the one returned. The 8-bit reading is only compared
    // with it, so a row's expected values are checked once and hold for both widths.
    const TOutcome wide = LoadUnits(std::u16string_view(text));
    if (const std::optional<std::string> narrow = NarrowText(text))
        ExpectSame(LoadUnits(std::string_view(*narrow)), wide);
    return wide;
}

// Rows are written in UTF-8 and decoded first, so a raw é in a row is the single unit U+00E9 and
// not two bytes. That is what lets such a text also be read as 8-bit units.
TOutcome Load(const std::string& text) {
    return Load(FromUtf8(text));
}

struct TCase {
    const char* Description;
    std::string Text;
    std::string Error;    // expected error type, empty for a list
    std::string Expected; // the list written again, or the message
};

// A row that differs is reported and the next rows still run, each under its description and text.
// An exception that OutcomeOf does not catch ends the whole table.
void ExpectOutcomes(std::initializer_list<TCase> rows) {
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Description) + ": " + row.Text);
        TOutcome outcome = Load(row.Text);
        EXPECT_EQ(outcome.Error, row.Error);
        EXPECT_EQ(outcome.Text, row.Expected);
    }
}

// Gives the exact form the program writes: this member order and no whitespace, so that a result
// can be compared character for character. The count and items are pasted in unchecked, which lets
// a caller build a near miss with a count such as "01" or "1,2". The items are separated by commas
// and come without their brackets.
std::string Document(bool owns, const std::string& count, const std::string& items) {
    return std::string("{\"ownsObjects\":") + (owns ? "true" : "false") + ",\"listHelper\":[" +
           count + "],\"items\":[" + items + "]}";
}

// The names are pasted between quotes as they are, so a caller must pass them already escaped. The
// age is text too, which allows values such as "1.5" or "-" that no integer would give.
std::string Person(const std::string& nom, const std::string& prenom, const std::string& age) {
    return R"({"nom":")" + nom + R"(","prenom":")" + prenom + R"(","age":)" + age + "}";
}

// Value and member are quoted as the text spells them: a refused "ITEMS":1.50 names ITEMS and
// 1.50, not items and 1.5.
std::string ConversionRefused(const std::string& value, const std::string& member) {
    return "Interne : Impossible de convertir la valeur " + value +
           " pour l'affectation au champ " + member + " en type TObjectList<uPErsonne.TPersonne>";
}

std::string ArrayRefused(const std::string& member, const std::string& type) {
    return "Impossible de définir la valeur du champ " + member +
           " car elle est supposée être un tableau au lieu de " + type;
}

// An array among the items has no text to quote, so its value is empty and the message has two
// spaces in a row.
std::string ElementRefused(const std::string& value) {
    return "Impossible de convertir la valeur " + value +
           " en TPersonne. Vous pouvez utiliser un extrait de code défini par l'utilisateur";
}

// Letters outside ASCII are given as escapes with uppercase digits, the form the writer gives
// back. A document made of these persons can therefore serve as both the input and the expected
// output.
const std::string Martin = Person("Martin", "Paul", "42");
const std::string Durand = Person("Durand", "Zo\\u00E9", "7");
const std::string Petit = Person("Petit", "L\\u00E9a", "31");
const std::string Roux = Person("Roux", "No\\u00EBl", "150");
const std::string Moreau = Person("Moreau", "", "0");

TEST(JsonLoaderTest, EveryWrittenDocumentComesBackUnchanged) {
    const std::string documents[] = {
        Document(true, "0", ""),
        Document(true, "1", Martin),
        Document(true, "3", Martin + "," + Durand + "," + Petit + ",null"),
        Document(true, "4", Martin + "," + Durand + "," + Petit + "," + Roux),
        Document(true, "5",
                 Martin + "," + Durand + "," + Petit + "," + Roux + "," + Moreau +
                     ",null,null,null"),
        Document(true, "1", R"({"nom":"Lef\u00E8vre \"Jo\"","prenom":"a\/b\\c","age":7})"),
        Document(true, "1", R"({"nom":"Jo\uD83D\uDE00","prenom":"\u20AC","age":0})"),
        Document(true, "1",
                 "{\"nom\":\"\\b\\t\\n\\f\\r\\u0000\\u001B\x7F\\uDC00\","
                 "\"prenom\":\"\",\"age\":-2147483648}"),
        Document(false, "1", Martin + "," + Durand),
        Document(false, "0", ""),
        Document(true, "2", "null," + Martin),
        Document(true, "-3", Martin),
        Document(true, "7", ""),
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        EXPECT_EQ(Load(document).Text, document);
    }
}

// The count that a document states before its slots sizes the slot array the loader makes; the
// slots that come back are still exactly those written, fewer or more than the count, or far
// fewer than a count that no text of that length could hold.
TEST(JsonLoaderTest, SlotsComeBackAsWrittenWhateverTheCountBeforeThem) {
    // Persons come first and the empty slots after them, as in a list that has grown past its
    // count.
    const auto slots = [](std::size_t persons, std::size_t nulls) {
        std::string items;
        for (std::size_t i = 0; i < persons + nulls; ++i)
            items += (i == 0 ? "" : ",") + (i < persons ? Martin : std::string("null"));
        return items;
    };
    // For a count of 1000 the next power of two is 1024. The rows give exactly that many slots
    // (1000 + 24), fewer (1000) and more (900 + 700 = 1600), so the array is filled exactly, left
    // partly unused and outgrown.
    const struct {
        const char* Description;
        std::string Document;
    } rows[] = {
        {"a power of two above the count", Document(true, "1000", slots(1000, 24))},
        {"as many slots as the count", Document(true, "1000", slots(1000, 0))},
        {"more slots than the power of two above the count",
         Document(true, "1000", slots(900, 700))},
        {"far more slots than the count", Document(true, "3", slots(50, 2000))},
        {"fewer slots than the count", Document(false, "5000", slots(17, 3))},
        {"a count that no text this long could hold", Document(true, "2147483647", slots(2, 1))},
        {"a negative count", Document(true, "-1000", slots(20, 0))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Description);
        // A refusal would put its message in Text, so this one comparison also fails when the load
        // gives an error.
        EXPECT_EQ(Load(row.Document).Text, row.Document);
    }
}

// A list grown by appending states a power of two of slots: the loader makes that array at
// once, rather than doubling up to it through copies that take half as much memory again. As
// many slots as that are then pushed without an allocation, and not one more; a
// count that the text cannot hold reserves no more than the text could state.
TEST(JsonLoaderTest, TheSlotArrayIsMadeOnceAtTheLengthTheCountImplies) {
    // A count of 1,000,000 is rounded up to 2^20 = 1,048,576 slots, and 4096 stays as it is. When
    // the text is too short for its count, the text's length sets the limit and is not rounded:
    // 400 units allow 101 slots. No row goes below 16, the length also used for a zero or negative
    // count.
    const struct {
        const char* Description;
        std::int64_t Count;
        std::size_t TextUnits;
        std::size_t Reserved;
    } rows[] = {
        {"the power of two above the count", 1'000'000, 60'000'000, 1 << 20},
        {"a count that is a power of two", 4096, 60'000'000, 4096},
        {"a count beyond the text", 2'147'483'647, 400, 101},
        {"a count beyond a short text", 2'147'483'647, 40, 16},
        {"no count", 0, 60'000'000, 16},
        {"a negative count", -1000, 60'000'000, 16},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Description);
        TSlotArray slots;
        slots.Expect(row.Count, row.TextUnits);
        // This first push runs while memory can still be had, so the array may be made here or
        // already in Expect. The count of pushes starts at 1 to include it.
        slots.Push(nullptr);
        // The slots held once a push needed memory, while none could be had.
        std::size_t pushed = 1;
        {
            // The inner block ends this ban before the check below, which may itself need memory
            // to report a failure.
            const TNoAllocations none;
            try {
                // With 16 slots reserved, the pushes made while pushed is 1 to 15 succeed, and the
                // one at 16 must throw, leaving pushed at 16. A shorter array stops the loop
                // earlier, and a longer one lets pushed reach 17, so the check below fails in both
                // directions.
                for (; pushed <= row.Reserved; ++pushed)
                    slots.Push(nullptr);
            } catch (const std::bad_alloc&) {
            }
        }
        EXPECT_EQ(pushed, row.Reserved);
    }
}

// Looks at the list itself and not at the document written from it, so a mistake that reading and
// writing made alike would still show.
TEST(JsonLoaderTest, ListStateIsRestoredAsWritten) {
    const std::string document = Document(true, "5",
                                          Martin + "," + Durand + "," + Petit + "," + Roux + "," +
                                              Moreau + ",null,null,null");
    auto list =
        TJson::JsonToObject<TObjectList<TPersonne>>(std::string_view(document), DateOptions);
    EXPECT_TRUE(list->OwnsObjects());
    // The count comes from listHelper and the capacity from the slots written: five persons and
    // three nulls make 8.
    EXPECT_EQ(list->Count(), 5);
    EXPECT_EQ(list->Capacity(), 8);
    for (int slot = 5; slot < 8; ++slot)
        EXPECT_EQ(list->Items()[static_cast<std::size_t>(slot)], nullptr);
    EXPECT_EQ(list->Items()[1]->Prenom(), u"Zoé");
    EXPECT_EQ(list->Items()[3]->fAge, 150);
}

// A member that is absent, null or an ignored object leaves its field at false, 0 or empty, and a
// later member of the same name replaces the earlier one. Names match in any case but otherwise
// exactly: "ownsobjects " with a trailing space is an unknown member, so its value is not
// examined.
TEST(JsonLoaderTest, AcceptedTextsGiveTheirLists) {
    // Values of another kind are converted through their text. An age of "0x1F" gives 31 and a
    // count of " -$A" gives -10, but an age of 42.0 gives 0 because its text is not an integer. A
    // number given for a name keeps its spelling, so 12.50 stays "12.50". A backslash before a raw
    // é yields a backslash followed by the characters u00E9, which the writer then escapes as a
    // doubled backslash.
    ExpectOutcomes({
        {"members in another order, no ownsObjects",
         R"({"items":[{"nom":"Martin","prenom":"Paul","age":42}],"listHelper":[1]})", "",
         Document(false, "1", Martin)},
        {"names in any case, unknown member unexamined, age from a string",
         R"({"ownsObjects":true,"listHelper":[1],"items":[{"NOM":"Martin","Age":"42","x":[1,2]}]})",
         "", Document(true, "1", Person("Martin", "", "42"))},
        {"partial persons and an empty slot",
         R"({"ownsObjects":false,"listHelper":[2],"items":[{"nom":"Martin"},{"age":7},null]})", "",
         Document(false, "2", Person("Martin", "", "0") + "," + Person("", "", "7") + ",null")},
        {"conversions between kinds",
         R"({"ownsObjects":"oui","listHelper":["2"],"items":[{"nom":12.50,"prenom":null,"age":"0x1F"},{"age":42.0},{"nom":{}}]})",
         "",
         Document(true, "2",
                  Person("12.50", "", "31") + "," + Person("", "", "0") + "," +
                      Person("", "", "0"))},
        {"empty object", "{}", "", Document(false, "0", "")},
        {"items given as an object", R"({"items":{}})", "", Document(false, "0", "")},
        {"whitespace between tokens", " {\r\n\"items\" : [ null ] ,\t\"listHelper\":[ 1 ] } ", "",
         Document(false, "1", "null")},
        {"a name that keeps the field's letter reaches nothing",
         R"({"FOwnsObjects":true,"items":[{"fNom":"X","FAge":3}]})", "",
         Document(false, "0", Person("", "", "0"))},
        {"escaped name", R"({"\u006FwnsObjects":true})", "", Document(true, "0", "")},
        {"unknown members are not examined, wherever they stand",
         R"({"x":[true],"items":[{"y":{"age":true},"z":[[1]]}],"ownsobjects ":5})", "",
         Document(false, "0", Person("", "", "0"))},
        {"objects for fields are ignored",
         R"({"ownsObjects":true,"ownsObjects":{"a":[1]},"listHelper":{},"comparer":{},"items":[{"age":{"x":true}}]})",
         "", Document(true, "0", Person("", "", "0"))},
        {"a number is kept as written for a name", R"({"items":[{"nom":-2.5e-3,"prenom":0}]})", "",
         Document(false, "0", Person("-2.5e-3", "0", "0"))},
        {"nulls",
         R"({"ownsObjects":true,"ownsObjects":null,"items":[{"nom":"A","nom":null,"age":5,"age":null}],"comparer":null,"onNotify":null})",
         "", Document(false, "0", Person("", "", "0"))},
        {"items null drops the slot array", R"({"items":[null,null],"items":null})", "",
         Document(false, "0", "")},
        {"Boolean text rule", R"({"ownsObjects":"FaLsE","listHelper":[1]})", "",
         Document(false, "1", "")},
        {"any number sets the flag", R"({"ownsObjects":0})", "", Document(true, "0", "")},
        {"later member replaces earlier", R"({"listHelper":[1],"listHelper":[" -$A"]})", "",
         Document(false, "-10", "")},
        {"raw letters below U+0100 and an escape above",
         R"({"items":[{"nom":"Zoé Lefèvre","prenom":"\u0152uvre \u00FF"}]})", "",
         Document(false, "0", Person("Zo\\u00E9 Lef\\u00E8vre", "\\u0152uvre \\u00FF", "0"))},
        {"a raw letter makes another name", R"({"ïtems":[5],"îtems":true})", "",
         Document(false, "0", "")},
        {"a raw letter after a backslash", R"({"items":[{"nom":"\é"}]})", "",
         Document(false, "0", Person("\\\\u00E9", "", "0"))},
    });
}

// The kind of value decides the error type: true or false where it cannot be converted gives
// EInvalidCast, while a misplaced string, number or array gives EConversionError with a message
// that quotes it.
TEST(JsonLoaderTest, RefusedTextsGiveTheirErrors) {
    const std::string conversion = "EConversionError";
    const std::string cast = "EInvalidCast";
    // Several rows fix which error wins. A syntax error anywhere beats every refusal, even one met
    // earlier in the text. Otherwise the first refusal decides, except that a true or false
    // standing directly in items is put off until that array ends: [true,5] reports the 5, while
    // [true] followed by a bad listHelper reports the cast. A true or false given for a person's
    // age is not put off.
    ExpectOutcomes({
        {"root is an array", R"([{"nom":"Martin"}])", conversion, NotAnObject},
        {"string for items", R"({"items":"Martin"})", conversion,
         ConversionRefused("Martin", "items")},
        {"number for listHelper", R"({"listHelper":2})", conversion,
         ConversionRefused("2", "listHelper")},
        {"array for ownsObjects", R"({"ownsObjects":[true]})", conversion,
         ArrayRefused("ownsObjects", "Boolean")},
        {"array for age", R"({"items":[{"age":[42]}]})", conversion,
         ArrayRefused("age", "Integer")},
        {"number in items", R"({"items":[5]})", conversion, ElementRefused("5")},
        {"array in items", R"({"items":[[1]]})", conversion, ElementRefused("")},
        {"true for age", R"({"items":[{"nom":"Martin","age":true}]})", cast, Cast},
        {"true counted", R"({"listHelper":[true]})", cast, Cast},
        {"a later number beats an earlier true", R"({"items":[true,5]})", conversion,
         ElementRefused("5")},
        {"empty text", "", conversion, NotAnObject},
        {"whitespace only", " \r\n\t", conversion, NotAnObject},
        {"a string", R"("Martin")", conversion, NotAnObject},
        {"a number", "42", conversion, NotAnObject},
        {"a literal", "null", conversion, NotAnObject},
        {"refused by the reader", R"({"nom":"Martin",})", conversion, NotAnObject},
        {"name as written in the message", R"({"ITEMS":1.50})", conversion,
         ConversionRefused("1.50", "ITEMS")},
        {"string for comparer", R"({"comparer":"c"})", conversion,
         ConversionRefused("c", "comparer")},
        {"array for comparer", R"({"Comparer":[]})", conversion,
         ArrayRefused("Comparer", "IComparer<uPErsonne.TPersonne>")},
        {"array for onNotify", R"({"onNotify":[null]})", conversion,
         ArrayRefused("onNotify", "TCollectionNotifyEvent<uPErsonne.TPersonne>")},
        {"array for a name", R"({"items":[{"Prenom":["a"]}]})", conversion,
         ArrayRefused("Prenom", "string")},
        {"true for ownsObjects is fine, false for onNotify is not",
         R"({"ownsObjects":true,"onNotify":false})", cast, Cast},
        {"true for items", R"({"items":true})", cast, Cast},
        {"string element keeps its text", R"({"items":[null,"Jo Durand"]})", conversion,
         ElementRefused("Jo Durand")},
        {"number element as written", R"({"items":[{},-1.50E+2]})", conversion,
         ElementRefused("-1.50E+2")},
        {"false alone in items", R"({"items":[false,null,{}]})", cast, Cast},
        {"a later person's refusal beats an earlier true", R"({"items":[true,{"age":[1]}]})",
         conversion, ArrayRefused("age", "Integer")},
        {"a person's true is not put off", R"({"items":[{"age":false},5]})", cast, Cast},
        {"true refused at the end of its items array", R"({"items":[true],"listHelper":2})", cast,
         Cast},
        {"the first member refused decides", R"({"listHelper":2,"items":5})", conversion,
         ConversionRefused("2", "listHelper")},
        {"syntax error after a conversion refusal", R"({"items":"Martin","x":})", conversion,
         NotAnObject},
        {"trailing text after a refusal", R"({"items":[5]} x)", conversion, NotAnObject},
        {"text cut after a deferred true", R"({"items":[true,null)", conversion, NotAnObject},
        {"raw letters quoted as they are", R"({"items":"Zoé ÿ"})", conversion,
         ConversionRefused("Zoé ÿ", "items")},
        {"escapes quoted decoded", R"({"items":["\u00E9\u20AC"]})", conversion,
         ElementRefused("é€")},
        {"a raw letter outside a string", R"({"items":[]}é)", conversion, NotAnObject},
    });
}

// A listHelper that is not an array of one element gives the count of its first element and
// leaves the list whole.
TEST(JsonLoaderTest, ListHelperOfAnyLengthCountsItsFirstElement) {
    // The first two rows set a count of 4 beforehand, to show that null and an empty array bring
    // it back to 0 and do not leave it alone. After the first element nothing is examined, so the
    // true, object and array that follow "7" raise no error.
    ExpectOutcomes({
        {"null", R"({"listHelper":[4],"listHelper":null})", "", Document(false, "0", "")},
        {"empty array", R"({"listHelper":[4],"listHelper":[]})", "", Document(false, "0", "")},
        {"two numbers", R"({"listHelper":[3,4]})", "", Document(false, "3", "")},
        {"rest unexamined", R"({"listHelper":["7",true,{},[1]]})", "", Document(false, "7", "")},
        {"null first", R"({"listHelper":[null,1]})", "", Document(false, "0", "")},
        {"array element", R"({"listHelper":[[5,true]]})", "", Document(false, "0", "")},
        {"text rule", R"({"listHelper":["x"]})", "", Document(false, "0", "")},
        {"true first", R"({"listHelper":[true,1]})", "EInvalidCast", Cast},
        {"object element", R"({"listHelper":[{}]})", "EInvalidCast", Cast},
        {"object first", R"({"listHelper":[{"a":1},2]})", "EInvalidCast", Cast},
    });
}

// A second items starts the slots afresh and does not append to them, so the persons of the first
// are absent from the result. The rows drop persons from an owning list, from one that does not
// own them, and before a refusal. The checks see only the outcome; a person left unreleased would
// need a leak checker to show.
TEST(JsonLoaderTest, SecondItemsReplacesTheSlotArray) {
    ExpectOutcomes({
        {"owned",
         R"({"ownsObjects":true,"items":[{"nom":"A"},{"nom":"B"}],"items":[null,{"nom":"C"}],"listHelper":[2]})",
         "", Document(true, "2", "null," + Person("C", "", "0"))},
        {"not owned, first persons dropped",
         R"({"items":[{"nom":"A"}],"listHelper":[1],"items":[]})", "", Document(false, "1", "")},
        {"refused after persons were made", R"({"items":[{"nom":"A"},{"nom":"B"}],"items":[{},7]})",
         "EConversionError", ElementRefused("7")},
    });
}

// The accepted form is spaces, then at most one sign, then decimal digits, or hexadecimal digits
// after $, x or 0x, up to the very end. Other text gives 0 and no error, so a result of 0 does not
// tell "0" from a text that is not a number. A leading tab or a trailing space is enough to give
// 0.
TEST(JsonLoaderTest, IntegerTextRule) {
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    // Decimal digits must fit the signed range, so 2147483648 gives 0. Hexadecimal digits fill a
    // 32-bit pattern instead: $FFFFFFFF is -1, its negation is 1, and -$80000000 wraps round to
    // the lowest value again. Leading zeros do not count towards the width, so $0000000000FF is
    // 255, but $100000000 needs a 33rd bit and gives 0.
    const struct {
        std::u16string Text;
        std::int32_t Expected;
    } rows[] = {
        {u"42", 42},
        {u"  42", 42},
        {u"+42", 42},
        {u"-42", -42},
        {u"0x2A", 42},
        {u"0X2a", 42},
        {u"$2A", 42},
        {u"x2A", 42},
        {u"X2A", 42},
        {u" -x1f", -31},
        {u"0042", 42},
        {u"999999999", 999999999},
        {u"1000000000", 1000000000},
        {u"12a", 0},
        {u"0", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", lowest},
        {u"2147483648", 0},
        {u"-2147483649", 0},
        {u"+2147483648", 0},
        {u"$FFFFFFFF", -1},
        {u"-$FFFFFFFF", 1},
        {u"$7FFFFFFF", 2147483647},
        {u"$80000000", lowest},
        {u"-$80000000", lowest},
        {u"$0000000000FF", 255},
        {u"$100000000", 0},
        {u"42 ", 0},
        {u"42.5", 0},
        {u"42.0", 0},
        {u"1e2", 0},
        {u"", 0},
        {u" ", 0},
        {u"-", 0},
        {u"$", 0},
        {u"0x", 0},
        {u"\t42", 0},
        {u"- 42", 0},
        {u"+-42", 0},
        {u"0x-2A", 0},
        {u"$2G", 0},
        {u"0b1", 0},
        {u"٤٢", 0},
        {u"00x2A", 0},
        {u"99999999999999999999", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TextToInteger(row.Text), row.Expected) << "text: \"" << ToUtf8(row.Text) << '"';
        // The row with digits of another script has units above U+00FF, which 8-bit text cannot
        // hold, so it is checked as UTF-16 only.
        if (const std::optional<std::string> narrow = NarrowText(row.Text)) {
            EXPECT_EQ(TextToInteger(std::string_view(*narrow)), row.Expected)
                << "8-bit text: \"" << ToUtf8(row.Text) << '"';
        }
    }
}

// Only the whole word "false", in any mix of cases, gives false. Spaces are not trimmed, and the
// empty text and "0" are both true.
TEST(JsonLoaderTest, BooleanTextRule) {
    const struct {
        std::u16string Text;
        bool Expected;
    } rows[] = {
        {u"True", true},   {u"TRUE", true},   {u"false", false}, {u"False", false},
        {u"fAlSe", false}, {u"", true},       {u"0", true},      {u"1", true},
        {u"oui", true},    {u" false", true}, {u"false ", true}, {u"fals", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TextToBoolean(row.Text), row.Expected) << "text: \"" << ToUtf8(row.Text) << '"';
        if (const std::optional<std::string> narrow = NarrowText(row.Text)) {
            EXPECT_EQ(TextToBoolean(TNarrowOrWideUnits(std::string_view(*narrow))), row.Expected)
                << "8-bit text: \"" << ToUtf8(row.Text) << '"';
        }
    }
}

} // namespace

namespace {

// What the loader gives through the reader's events alone, without reading the written form
// whole.
TOutcome LoadThroughEvents(TNarrowOrWideUnits text) {
    // Both steps run inside OutcomeOf, so an error raised while reading and one raised on taking
    // the list are recorded alike.
    return OutcomeOf([text] {
        TPersonListHandler handler;
        const bool accepted = ReadJson(text, handler);
        // The handler must learn whether the whole text was accepted, because a syntax error after
        // a refused value takes precedence over that refusal.
        return handler.TakeList(accepted);
    });
}

// At both widths where the units allow it (Load compares the widths of the whole load).
void ExpectSameThroughEvents(const std::u16string& text) {
    // Load has already matched the two widths of the ordinary load. Here its result is matched
    // with the events at UTF-16, and then the events at 8 bits with those, so all four readings
    // are tied together.
    const TOutcome whole = Load(text);
    const TOutcome events = LoadThroughEvents(std::u16string_view(text));
    EXPECT_EQ(whole.Error, events.Error) << ToUtf8(text);
    EXPECT_EQ(whole.Text, events.Text) << ToUtf8(text);
    if (const std::optional<std::string> narrow = NarrowText(text))
        ExpectSame(LoadThroughEvents(std::string_view(*narrow)), events);
}

} // namespace

// Every document this program writes is read whole, in its written form, without the reader's
// events: the speed of loading depends on it.
TEST(JsonLoaderTest, WrittenDocumentsAreReadWhole) {
    const std::string documents[] = {
        Document(true, "0", ""),
        Document(false, "1", Martin),
        Document(true, "5",
                 Martin + "," + Durand + "," + Petit + "," + Roux + "," + Moreau +
                     ",null,null,null"),
        Document(true, "1", R"({"nom":"Lef\u00E8vre \"Jo\"","prenom":"a\/b\\c","age":7})"),
        Document(true, "2", "null," + Person("\\uD83D\\uDE00", "", "2147483647")),
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        const std::u16string wide = FromUtf8(document);
        // The reader is called directly because an ordinary load hides a failure here: it would
        // fall back to the events and give the same list, only more slowly. A null result means
        // the document was not recognised as the written form.
        std::unique_ptr<TObjectList<TPersonne>> list =
            TWrittenDocumentReader<char16_t>(wide).Read();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(TJson::ObjectToJsonString(*list, DateOptions), document);
        // These documents write their non-ASCII letters as escapes, so their bytes are the 8-bit
        // units as they stand and need no conversion.
        std::unique_ptr<TObjectList<TPersonne>> narrow =
            TWrittenDocumentReader<char>(document).Read();
        ASSERT_NE(narrow, nullptr) << "read as 8-bit text";
        EXPECT_EQ(TJson::ObjectToJsonString(*narrow, DateOptions), document);
    }
}

// Documents written as this program writes them are read whole, the others through the events;
// both ways must give the same list or the same refusal. Near misses of the written form, then
// every prefix of a document and every character of it replaced in turn.
TEST(JsonLoaderTest, DocumentsReadWholeGiveWhatTheirEventsGive) {
    const std::string escapes = Person("Lef\\u00E8vre-\\\"Dubois\\\"", "\\u00C9ric\\/\\n", "42");
    // Some rows are in the exact written form, while others depart from it in a single point: a
    // space, a renamed, missing, repeated or additional member, another kind of value, or a number
    // just past the range. For those the whole reading has to give up or yield exactly what the
    // events yield.
    const std::string nearMisses[] = {
        Martin,
        escapes,
        Person("", "", "0"),
        Person("\\uD83D\\uDE00", "\\uDC00", "150"),
        Person("\\\\", "\\u00", "1"),
        Person("a", "b", "-1"),
        Person("a", "b", "2147483647"),
        Person("a", "b", "2147483648"),
        Person("a", "b", "1.5"),
        Person("a", "b", "1e3"),
        Person("a", "b", "007"),
        Person("a", "b", "-"),
        R"({"NOM":"a","prenom":"b","age":1})",
        R"({"prenom":"b","nom":"a","age":1})",
        R"({"nom":"a","prenom":"b"})",
        R"({"nom":"a","prenom":"b","age":1,"age":2})",
        R"({"nom":"a","prenom":"b","age":1,"x":[{}]})",
        R"({ "nom":"a","prenom":"b","age":1})",
        R"({"nom":"a","prenom":"b","age":1 })",
        R"({"nom" :"a","prenom":"b","age":1})",
        R"({"nom":5,"prenom":"b","age":1})",
        R"({"nom":null,"prenom":"b","age":1})",
        R"({"nom":"a","prenom":["b"],"age":1})",
        R"({"nom":"a","prenom":"b","age":"12"})",
        R"({"nom":"a","prenom":"b","age":true})",
        R"({"nom":"a","prenom":"b","age":{"v":1}})",
        R"({"nom":"a",)",
        R"({"nom":"a)",
    };
    for (const std::string& person : nearMisses) {
        SCOPED_TRACE(person);
        // The person stands first and then last. In first place an ordinary person follows it; in
        // last place the reader has already made a person when it meets the difference.
        ExpectSameThroughEvents(FromUtf8(Document(true, "2", person + "," + Durand)));
        ExpectSameThroughEvents(FromUtf8(Document(false, "1", Durand + "," + person)));
    }

    // These differ outside the persons: before or after the document, in the count, or in the
    // order and number of the members. The last row is in the written form and stands beside the
    // same text with a stray comma.
    const std::string documentNearMisses[] = {
        "\xEF\xBB\xBF" + Document(true, "1", Martin),
        Document(true, "1", Martin) + " ",
        Document(true, "1", Martin) + "\r\n",
        Document(true, "01", Martin),
        Document(true, "-1", Martin),
        Document(true, "1,2", Martin),
        Document(true, "\"1\"", Martin),
        Document(true, "1", Martin + ",true"),
        Document(true, "1", "5"),
        R"({"ownsObjects":"true","listHelper":[1],"items":[]})",
        R"({"ownsObjects":true,"listHelper":[1],"items":[],"items":[null]})",
        R"({"ownsObjects":true,"listHelper":[1]})",
        R"({"ownsObjects":true,"items":[],"listHelper":[1]})",
        R"({"ownsObjects":true,"listHelper":[1],"items":[null,]})",
        R"({"ownsObjects":true,"listHelper":[1],"items":[null]})",
    };
    for (const std::string& text : documentNearMisses) {
        SCOPED_TRACE(text);
        ExpectSameThroughEvents(FromUtf8(text));
    }

    // Holds plain and escaped names, numbers, a null and all three members, so cuts and
    // replacements fall in every kind of token. Each position costs one prefix and twelve changed
    // copies, each loaded several times, so a longer document slows this test quickly.
    const std::u16string document = FromUtf8(Document(true, "3", Martin + "," + escapes + ",null"));
    // Characters with a meaning in JSON, a digit, a sign and a plain letter, then é, which still
    // fits 8 bits, and a lone surrogate, which does not. The literal is UTF-16 because valid UTF-8
    // cannot carry that surrogate.
    const std::u16string replacements = u" \"\\}{,:0-xé\xD800";
    for (std::size_t at = 0; at <= document.size(); ++at) {
        SCOPED_TRACE(at);
        ExpectSameThroughEvents(document.substr(0, at));
        // The last round checks the uncut document and stops here, since there is no character at
        // that position to replace.
        if (at == document.size())
            break;
        // Where the replacement equals the character already there, the unchanged document is
        // simply checked again.
        for (char16_t replacement : replacements) {
            std::u16string changed = document;
            changed[at] = replacement;
            ExpectSameThroughEvents(changed);
        }
    }
}

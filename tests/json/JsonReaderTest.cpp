/*
 * Feeds texts to ReadJson and checks both its answer and the events it sends to a handler object.
 * The plain tables of rows go through ExpectAccepted or ExpectRefused, which read the UTF-16 text
 * and then, where there is one, its 8-bit copy, so a row covers both widths. TEventLog flattens
 * the calls into a single line to compare. The other tests check what such a line can't show, such
 * as where a string's units lie, how deep the nesting went and how long decoded strings stay
 * intact.
 */
#include "JsonReader.h"

#include "support/NarrowText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// Writes the reader's events as one line: { } [ ] for the containers, k:name, s:value,
// n:written, true, false and null, separated by single spaces.
class TEventLog {
public:
    std::u16string FText;

    void StartObject() { Write(u"{"); }
    void EndObject() { Write(u"}"); }
    void StartArray() { Write(u"["); }
    void EndArray() { Write(u"]"); }
    // ToU16String brings both widths to UTF-16, so the log of an 8-bit text can be held against
    // the same expected line as its wide twin.
    void Key(TNarrowOrWideUnits name) { Write(u"k:", name.ToU16String()); }
    void String(TNarrowOrWideUnits value) { Write(u"s:", value.ToU16String()); }
    void Number(TNarrowOrWideUnits written) { Write(u"n:", written.ToU16String()); }
    void True() { Write(u"true"); }
    void False() { Write(u"false"); }
    void Null() { Write(u"null"); }

private:
    void Write(std::u16string_view event, std::u16string_view content = {}) {
        if (!FText.empty())
            FText += u' ';
        FText.append(event).append(content);
    }
};

// A text, accepted with its events, or refused (with none).
struct TCase {
    const char* Description;
    std::u16string Text;
    std::u16string Events = {};
};

// The text as UTF-16, then as 8-bit text where its units allow it: both give the same events
// and the same answer.
void ExpectAccepted(const TCase& row) {
    TEventLog log;
    EXPECT_TRUE(ReadJson(row.Text, log)) << row.Description;
    EXPECT_EQ(log.FText, row.Events) << row.Description;
    if (const std::optional<std::string> narrow = NarrowText(row.Text)) {
        TEventLog narrowLog;
        EXPECT_TRUE(ReadJson(*narrow, narrowLog)) << row.Description << ", 8-bit";
        EXPECT_EQ(narrowLog.FText, row.Events) << row.Description << ", 8-bit";
    }
}

void ExpectRefused(const TCase& row) {
    // ReadJson needs a handler even here. Whatever events reach it before the text is refused are
    // not compared, so a row proves the answer alone.
    TEventLog log;
    EXPECT_FALSE(ReadJson(row.Text, log)) << row.Description;
    if (const std::optional<std::string> narrow = NarrowText(row.Text)) {
        TEventLog narrowLog;
        EXPECT_FALSE(ReadJson(*narrow, narrowLog)) << row.Description << ", 8-bit";
    }
}

// Builds one code unit that a literal can't carry: surrogates are not allowed as universal
// character names, and a zero inside a literal would end the string when it is converted from a
// pointer.
std::u16string Unit(char16_t c) {
    return std::u16string(1, c);
}

} // namespace

TEST(JsonReaderTest, AcceptsDocumentsAndPaddedValues) {
    // A document may be a lone value such as null. Names are not checked for repeats: the row with
    // nom twice expects both k:nom events, in the order of the text. For an empty name k: stands
    // with nothing after it, hence k: n:0.
    const TCase rows[] = {
        {"empty list document", u"{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}",
         u"{ k:ownsObjects true k:listHelper [ n:0 ] k:items [ ] }"},
        {"document then CR LF", u"{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}\r\n",
         u"{ k:ownsObjects true k:listHelper [ n:0 ] k:items [ ] }"},
        {"document with persons and empty slots",
         u"{\"ownsObjects\":false,\"listHelper\":[1],\"items\":[{\"nom\":\"Zo\\u00E9\",\"prenom\":"
         u"\"a\\/b\\\\c\",\"age\":42},null]}",
         u"{ k:ownsObjects false k:listHelper [ n:1 ] k:items [ { k:nom s:Zo\u00E9 k:prenom "
         u"s:a/b\\c k:age n:42 } null ] }"},
        {"two spaces around", u"  {\"nom\":\"Martin\"}  ", u"{ k:nom s:Martin }"},
        {"every whitespace", u"\t\r\n [ \t\r\n1 \t\r\n, \r\n2\n]\n", u"[ n:1 n:2 ]"},
        {"repeated names kept in order", u"{\"nom\":\"Martin\",\"nom\":\"Durand\"}",
         u"{ k:nom s:Martin k:nom s:Durand }"},
        {"array then space", u"[1,2] ", u"[ n:1 n:2 ]"},
        {"string then space", u"\"Martin\" ", u"s:Martin"},
        {"empty containers", u"[{},[],{ },[ ]]", u"[ { } [ ] { } [ ] ]"},
        {"literals", u"[true,false,null]", u"[ true false null ]"},
        {"literal at top level", u"null", u"null"},
        {"nested members", u"{\"a\":{\"b\":[{}]},\"c\":1}", u"{ k:a { k:b [ { } ] } k:c n:1 }"},
        {"empty name", u"{\"\":0}", u"{ k: n:0 }"},
    };
    for (const auto& row : rows)
        ExpectAccepted(row);
}

TEST(JsonReaderTest, KeepsNumbersAsWritten) {
    // The handler gets the number's own characters, not a converted value: 1.50 keeps its last
    // zero, and 1e999, which no double can hold, is still accepted. A number has no closing mark,
    // so {"a":0} checks that the brace which ends it is still read as the end of the object.
    const TCase rows[] = {
        {"negative exponent", u"{\"age\":-2.5e-3}", u"{ k:age n:-2.5e-3 }"},
        {"minus zero", u"-0", u"n:-0"},
        {"trailing zero", u"1.50", u"n:1.50"},
        {"upper-case exponent with sign", u"2E+3", u"n:2E+3"},
        {"exponent with leading zero", u"1E+05", u"n:1E+05"},
        {"fraction", u"0.5", u"n:0.5"},
        {"plain exponent", u"1e5", u"n:1e5"},
        {"beyond any integer", u"123456789012345678901234567890",
         u"n:123456789012345678901234567890"},
        {"beyond any real", u"[1e999,-1e-999]", u"[ n:1e999 n:-1e-999 ]"},
        {"zero exponent after zero", u"0e0", u"n:0e0"},
        {"ended by brace", u"{\"a\":0}", u"{ k:a n:0 }"},
    };
    for (const auto& row : rows)
        ExpectAccepted(row);
}

TEST(JsonReaderTest, DecodesStrings) {
    const TCase rows[] = {
        {"raw tab", u"\"a\tb\"", u"s:a\tb"},
        {"raw control characters", u"\"\n\r\x1F" + Unit(0) + u"\"", u"s:\n\r\x1F" + Unit(0)},
        {"every short escape", u"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", u"s:\"\\/\b\f\n\r\t"},
        {"escape then plain text", u"\"x\\ny\"", u"s:x\ny"},
        {"lower-case hex escape", u"\"\\u00e9\"", u"s:\u00E9"},
        {"upper-case hex escape", u"\"\\u00E9\"", u"s:\u00E9"},
        {"escaped surrogate pair", u"\"\\uD83D\\uDE00\"", u"s:\U0001F600"},
        {"escaped lone surrogate kept", u"\"\\uD800x\"", u"s:" + Unit(0xD800) + u"x"},
        {"escaped code unit zero", u"\"\\u0000\"", u"s:" + Unit(0)},
        {"non-hex counts as zero", u"\"\\u00g9\"", u"s:\t"},
        {"hex digits taken whatever they are", u"\"\\u\"abc\"", u"s:\u0ABC"},
        {"short escape inside hex digits counts as zero", u"\"\\u\\n41\"", u"s:A"},
        {"name decoded like a string", u"{\"n\\u00F4m\":1}", u"{ k:n\u00F4m n:1 }"},
    };
    for (const auto& row : rows)
        ExpectAccepted(row);
}

// Every character above U+007F behaves as its six-character escape with upper-case digits.
TEST(JsonReaderTest, ReadsNonAsciiAsItsEscape) {
    const TCase rows[] = {
        {"raw letter", u"\"Zo\u00E9\"", u"s:Zo\u00E9"},
        {"raw pair", u"\"\U0001F600\"", u"s:\U0001F600"},
        {"raw byte-order mark inside", u"\"\uFEFF\"", u"s:\uFEFF"},
        {"lone high surrogate", u"\"a" + Unit(0xD83D) + u"b\"", u"s:a\uFFFDb"},
        {"lone low surrogate", u"\"" + Unit(0xDE00) + u"\"", u"s:\uFFFD"},
        {"high before pair", u"\"" + Unit(0xD83D) + u"\U0001F600\"", u"s:\uFFFD\U0001F600"},
        {"pair then lone low", u"\"\U0001F600" + Unit(0xDE00) + u"\"", u"s:\U0001F600\uFFFD"},
        {"high at end of string", u"\"" + Unit(0xD83D) + u"\"", u"s:\uFFFD"},
        {"backslash then letter", u"\"\\\u00E9\"", u"s:\\u00E9"},
        {"backslash then pair", u"\"\\\U0001F600\"", u"s:\\uD83D" + Unit(0xDE00)},
        {"backslash then lone surrogate", u"\"\\" + Unit(0xDC00) + u"\"", u"s:\\uFFFD"},
        {"letter first of the digits", u"\"\\u\u00E9\"", u"s:" + Unit(0) + u"E9"},
        {"letter second of the digits", u"\"\\u1\u00E9\"", u"s:\u1000" + std::u16string(u"0E9")},
        {"letter third of the digits", u"\"\\u12\u20AC\"", u"s:\u1200" + std::u16string(u"20AC")},
        {"letter last of the digits", u"\"\\u123\u00E9\"", u"s:\u1230" + std::u16string(u"u00E9")},
        {"digits from the letter's escape", u"\"\\u\u4E2D\"", u"s:\u004E" + std::u16string(u"2D")},
        {"pair in the digits", u"\"\\u\U0001F600\"",
         u"s:\u00D8" + std::u16string(u"3D") + Unit(0xDE00)},
        {"lone surrogate in the digits", u"\"\\u" + Unit(0xD800) + u"\"", u"s:\u00FFFD"},
        {"byte-order mark skipped", u"\uFEFF{\"nom\":\"Martin\"}", u"{ k:nom s:Martin }"},
        {"byte-order mark before a digit", u"\uFEFF1", u"n:1"},
    };
    for (const auto& row : rows)
        ExpectAccepted(row);
}

// Long strings are decoded into buffers that grow as they go: escapes of every kind, alone or
// in a row, at the start, in the middle or at the end of runs of plain text of many lengths.
TEST(JsonReaderTest, DecodesLongStringsWhateverTheirEscapes) {
    struct TCase {
        const char* Description;
        std::u16string Written;
        std::u16string Decoded;
    };
    const TCase escapes[] = {
        {"short", u"\\n", u"\n"},
        {"hex", u"\\u00E9", u"\u00E9"},
        {"backslash then letter", u"\\\u00E9", u"\\u00E9"},
        {"lone surrogate", Unit(0xD800), u"\uFFFD"},
        {"pair", u"\U0001F600", u"\U0001F600"},
    };
    const std::size_t plainLengths[] = {0, 1, 63, 64, 65, 127, 128, 129, 4'000};
    const std::size_t repeats[] = {1, 2, 1'000};
    for (const TCase& escape : escapes) {
        for (std::size_t plain : plainLengths) {
            for (std::size_t repeat : repeats) {
                SCOPED_TRACE(std::string(escape.Description) + ", " + std::to_string(plain) +
                             " plain, " + std::to_string(repeat) + " escapes");
                std::u16string written = u"[\"";
                std::u16string decoded = u"s:";
                for (std::size_t i = 0; i < repeat; ++i) {
                    // Every second run is half as long, so escapes don't come at one fixed
                    // distance: 129 gives runs of 129, 64, 129, 64 and so on, while 1 gives runs
                    // of 1 and 0.
                    const std::u16string run(i % 2 == 0 ? plain : plain / 2, u'a');
                    written += run + escape.Written;
                    decoded += run + escape.Decoded;
                }
                // With plain at 0 there is no z, and the string ends right on an escape. The short
                // second string checks that decoding starts afresh after a long one.
                written += std::u16string(plain, u'z') + u"\",\"\\t\"]";
                decoded += std::u16string(plain, u'z') + u" s:\t";
                TEventLog log;
                ASSERT_TRUE(ReadJson(written, log));
                // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print both
                // strings on failure, and the longest case holds about three million characters.
                EXPECT_TRUE(log.FText == u"[ " + decoded + u" ]");
                if (const std::optional<std::string> narrow = NarrowText(written)) {
                    TEventLog narrowLog;
                    ASSERT_TRUE(ReadJson(*narrow, narrowLog));
                    EXPECT_TRUE(narrowLog.FText == log.FText);
                }
            }
        }
    }
}

TEST(JsonReaderTest, RefusesMalformedTexts) {
    const TCase rows[] = {
        {"comma before brace", u"{\"nom\":\"Martin\",}"},
        {"missing comma between members", u"{\"nom\":\"Martin\" \"age\":42}"},
        {"comma before bracket", u"[1,]"},
        {"missing comma between elements", u"[1 2]"},
        {"trailing letter", u"{\"nom\":\"Martin\"}x"},
        {"second value", u"{\"nom\":\"Martin\"}{\"age\":42}"},
        {"single quotes", u"{'nom':'Martin'}"},
        {"bare name", u"{nom:\"Martin\"}"},
        {"capitalised literal", u"{\"age\":True}"},
        {"leading zero", u"{\"age\":01}"},
        {"plus sign", u"{\"age\":+1}"},
        {"lone minus", u"{\"age\":-}"},
        {"full stop without digits", u"{\"age\":1.}"},
        {"unknown escape", u"{\"nom\":\"Mar\\xtin\"}"},
        {"comment", u"{\"nom\":\"Martin\"} // c"},
        {"ends after member", u"{\"nom\":\"Martin\""},
        {"ends after comma", u"{\"nom\":\"Martin\","},
        {"empty text", u""},
        {"whitespace only", u" \t\r\n"},
        {"no-break space between tokens", u"{\"nom\":\u00A0\"Martin\"}"},
        {"no-break space after value", u"1\u00A0"},
        {"letter outside a string", u"[\u00E9]"},
        {"lone surrogate outside a string", u"[" + Unit(0xD800) + u"]"},
        {"string cut", u"\"Mart"},
        {"string cut after backslash", u"\"Mart\\"},
        {"hex escape cut", u"\"\\u12"},
        {"closing quote taken as a digit", u"\"\\u12\""},
        {"letter in the digits, then cut", u"\"\\u\u00E9"},
        {"byte-order mark alone", u"\uFEFF"},
        {"byte-order mark and whitespace", u"\uFEFF "},
        {"two byte-order marks", u"\uFEFF\uFEFF1"},
        {"byte-order mark after whitespace", u" \uFEFF1"},
        {"other whitespace", u"\f1"},
        {"vertical tab", u"[1,\v2]"},
        {"raw control character outside", u"\x01"},
        {"ends after opening brace", u"{"},
        {"ends after opening bracket", u"["},
        {"ends after name", u"{\"a\""},
        {"ends after colon", u"{\"a\":"},
        {"ends after element comma", u"[1,"},
        {"missing colon", u"{\"a\" 1}"},
        {"name not a string", u"{1:1}"},
        {"closing the wrong container", u"[1}"},
        {"closing brace after comma in array", u"[1,}"},
        {"extra closing bracket", u"[1]]"},
        {"bell escape", u"\"\\a\""},
        {"apostrophe escape", u"\"\\'\""},
        {"upper-case U escape", u"\"\\U0041\""},
        {"escaped space", u"\"\\ \""},
    };
    for (const auto& row : rows)
        ExpectRefused(row);
}

TEST(JsonReaderTest, RefusesMalformedNumbersAndLiterals) {
    // A zero can't be followed by another digit, while 0.5 and 0e0 are accepted in
    // KeepsNumbersAsWritten. A full stop needs a digit on both sides, and an exponent needs one
    // after its optional sign. Literals must be in lower case and end where the word ends, so
    // truex and [truefalse] fail although each holds a good literal.
    const TCase rows[] = {
        {"plus", u"+1"},
        {"leading full stop", u".5"},
        {"leading zero", u"01"},
        {"negative leading zero", u"-01"},
        {"lone minus", u"-"},
        {"minus then full stop", u"-.5"},
        {"full stop at end", u"1."},
        {"full stop then exponent", u"1.e5"},
        {"exponent without digits", u"1e"},
        {"exponent sign without digits", u"1e+"},
        {"exponent sign in array", u"[1E-]"},
        {"hexadecimal", u"0x1"},
        {"space after minus", u"- 1"},
        {"two minus signs", u"--1"},
        {"two full stops", u"1.2.3"},
        {"cut literal", u"tru"},
        {"literal run on", u"truex"},
        {"two literals", u"[truefalse]"},
        {"literal then letter in object", u"{\"a\":nullx}"},
        {"upper-case null", u"NULL"},
    };
    for (const auto& row : rows)
        ExpectRefused(row);
}

// A view of the text's own width, inside the text: 8-bit strings are not widened.
template <class TChar> struct TViewCheck : TEventLog {
    std::basic_string_view<TChar> Source;
    bool Inside = true;
    // Hides the String inherited from TEventLog, which is not virtual. This works because ReadJson
    // takes the handler by its own type, here TViewCheck; the other events still go to the log.
    void String(TNarrowOrWideUnits value) {
        const bool sameWidth = value.IsWide() == std::is_same_v<TChar, char16_t>;
        Inside = Inside && sameWidth;
        if (!sameWidth)
            return;
        value.Visit([this](auto units) {
            const void* first = units.data();
            const void* last = units.data() + units.size();
            // last is one past the final unit, so it may equal the end of Source. For the empty
            // string first and last are the same place, which must still lie in the text.
            Inside = Inside && first >= Source.data() && last <= Source.data() + Source.size();
        });
    }
};

TEST(JsonReaderTest, PassesPlainStringsAsViewsOfTheText) {
    // Nothing here needs decoding: the accented letter and the pair stand raw, with no backslash,
    // so the reader can hand out parts of the text itself.
    const std::u16string text = u"[\"Martin\",\"Zo\u00E9\",\"\U0001F600\",\"\"]";
    TViewCheck<char16_t> check;
    check.Source = text;
    EXPECT_TRUE(ReadJson(text, check));
    EXPECT_TRUE(check.Inside);

    const std::string narrow = "[\"Martin\",\"Zo\xE9\",\"\xFF\",\"\"]";
    TViewCheck<char> narrowCheck;
    narrowCheck.Source = narrow;
    EXPECT_TRUE(ReadJson(narrow, narrowCheck));
    EXPECT_TRUE(narrowCheck.Inside);
}

TEST(JsonReaderTest, ReadsAnyDepthWithoutRecursion) {
    constexpr std::size_t Depth = 1'000'000;
    TEventLog unused;
    EXPECT_FALSE(ReadJson(std::u16string(Depth, u'['), unused));

    struct TDepth {
        std::size_t Open = 0, Deepest = 0, Numbers = 0;
        void StartObject() { Deepest = std::max(Deepest, ++Open); }
        // Open is unsigned, so an end event without its start would wrap to a huge value; the
        // check for 0 after reading shows that starts and ends balance.
        void EndObject() { --Open; }
        void StartArray() { Deepest = std::max(Deepest, ++Open); }
        void EndArray() { --Open; }
        void Key(TNarrowOrWideUnits) {}
        void String(TNarrowOrWideUnits) {}
        void Number(TNarrowOrWideUnits) { ++Numbers; }
        void True() {}
        void False() {}
        void Null() {}
    };
    TDepth arrays;
    EXPECT_TRUE(ReadJson(std::u16string(Depth, u'[') + std::u16string(Depth, u']'), arrays));
    EXPECT_EQ(arrays.Deepest, Depth);
    EXPECT_EQ(arrays.Open, 0u);

    std::u16string objects;
    for (std::size_t i = 0; i < Depth; ++i)
        objects += u"{\"a\":";
    objects += u"1" + std::u16string(Depth, u'}');
    TDepth members;
    EXPECT_TRUE(ReadJson(objects, members));
    EXPECT_EQ(members.Deepest, Depth);
    EXPECT_EQ(members.Numbers, 1u);
}

// A reader that keeps several strings at once gives each its own scratch: every one decoded
// stays as it was read, however many follow it, where two buffers used in turn gave the third
// string the first one's room.
TEST(JsonReaderTest, StringsDecodedIntoTheirOwnScratchStayAsRead) {
    const std::u16string text = uR"("\u00C9a" "b\u00E8" "\u00E9c" "d\n")";
    TJsonCursor<char16_t> cursor(text);
    // A fixed array, because short strings may keep their characters inside the object: a vector
    // that moved its elements would leave the earlier views pointing at old places.
    std::u16string scratch[4];
    TNarrowOrWideUnits read[4];
    for (int i = 0; i < 4; ++i) {
        // Only spaces separate the four strings, which no JSON document allows, so the cursor is
        // driven by hand, one string at a time.
        cursor.SkipWhitespace();
        ASSERT_TRUE(cursor.ReadString(read[i], scratch[i])) << i;
    }
    const std::u16string_view expected[] = {u"\u00C9a", u"b\u00E8", u"\u00E9c", u"d\n"};
    // Compared only after all four are read: a check inside the loop above would pass even if a
    // later string overwrote an earlier one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read[i].ToU16String(), expected[i]) << i;
}

// 8-bit strings are read sixteen bytes a step: a double quote or an escape at any place in a
// step, a string cut short at any place, and a text that ends at any distance after the
// string are read as one byte at a time would, and nothing past the text's end is read (the
// text stands alone in a buffer of its exact size, for the address checker).
TEST(JsonReaderTest, ReadsNarrowStringsTheSameWhereverTheirStopsFall) {
    struct TCase {
        const char* Description;
        std::string Escape;
        std::u16string Decoded;
    };
    const TCase stops[] = {
        {"no escape", "", u""},
        {"short escape", "\\n", u"\n"},
        {"hex escape", "\\u00E9", u"\u00E9"},
        {"escaped quote", "\\\"", u"\""},
    };
    for (const TCase& stop : stops) {
        // From 0 to 40 the stop falls on every place within a sixteen-byte step at least twice.
        for (std::size_t before = 0; before <= 40; ++before) {
            for (std::size_t after : {std::size_t{0}, std::size_t{3}, std::size_t{17}}) {
                SCOPED_TRACE(std::string(stop.Description) + ", " + std::to_string(before) +
                             " before, " + std::to_string(after) + " after");
                const std::string run(before, 'a');
                const std::string tail(after, 'z');
                const std::string whole = "[\"" + run + stop.Escape + tail + "\"]";
                const std::u16string decoded = u"[ s:" + std::u16string(before, u'a') +
                                               stop.Decoded + std::u16string(after, u'z') + u" ]";
                // Tries every prefix: the text is complete only with its last bracket, so for [""]
                // the lengths 0 to 3 are refused and 4 is accepted.
                for (std::size_t length = 0; length <= whole.size(); ++length) {
                    const auto exact = std::make_unique<char[]>(length);
                    std::copy_n(whole.data(), length, exact.get());
                    TEventLog log;
                    const bool read = ReadJson(std::string_view(exact.get(), length), log);
                    EXPECT_EQ(read, length == whole.size()) << length;
                    if (read) {
                        EXPECT_TRUE(log.FText == decoded);
                    }
                }
            }
        }
    }
}

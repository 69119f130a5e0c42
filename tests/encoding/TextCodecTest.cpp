/*
 * Checks Windows-1252 conversion, detection of an encoding from the leading bytes, and conversion
 * of text to and from bytes in four encodings. Tables of cases drive most tests, and the
 * expectations are non-fatal, so one bad row does not hide the rows after it. Lossy conversions
 * and ill-formed input have tests of their own, because they cannot be compared in both
 * directions.
 */
#include "TextCodec.h"

#include "EEncodingError.h"
#include "Windows1252.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// The five bytes called undefined decode to the control character of the same value, 0x81 to
// U+0081, and encode back from it. The round trip over all 256 bytes relies on this.
TEST(TextCodecTest, Windows1252DecodesByItsTable) {
    struct TCase {
        const char* Description;
        unsigned char Byte;
        char16_t Character;
    };
    const TCase cases[] = {
        {"NUL", 0x00, u'\0'},
        {"ASCII", 0x41, u'A'},
        {"euro", 0x80, u'\u20AC'},
        {"S caron", 0x8A, u'\u0160'},
        {"Y diaeresis", 0x9F, u'\u0178'},
        {"no-break space", 0xA0, u'\u00A0'},
        {"e acute", 0xE9, u'\u00E9'},
        {"y diaeresis", 0xFF, u'\u00FF'},
        {"undefined 81", 0x81, u'\u0081'},
        {"undefined 8D", 0x8D, u'\u008D'},
        {"undefined 8F", 0x8F, u'\u008F'},
        {"undefined 90", 0x90, u'\u0090'},
        {"undefined 9D", 0x9D, u'\u009D'},
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.Byte));
        EXPECT_EQ(Windows1252::Decode(byte), std::u16string(1, c.Character)) << c.Description;
        EXPECT_EQ(Windows1252::Encode(std::u16string(1, c.Character)), byte) << c.Description;
    }
}

// A character is lost as one '?', not one per UTF-16 unit: U+1F600 takes two units yet gives a
// single byte. U+0085 is lost although U+0081 is kept, since byte 0x85 stands for another
// character.
TEST(TextCodecTest, Windows1252WritesAQuestionMarkForWhatItLacks) {
    const struct {
        const char* Description;
        std::u16string Text;
        std::string Bytes;
    } cases[] = {
        {"a C1 control the table replaces", u"\u0085", "?"},
        {"A macron", u"a\u0100b", "a?b"},
        {"CJK", u"\u4E2D", "?"},
        {"a surrogate pair is one character", u"\U0001F600", "?"},
        {"an unpaired surrogate", u"x\xD800y", "x?y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Windows1252::Encode(c.Text), c.Bytes) << c.Description;
}

TEST(TextCodecTest, Windows1252RoundTripsEveryByte) {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    EXPECT_EQ(Windows1252::Encode(Windows1252::Decode(bytes)), bytes);
}

TEST(TextCodecTest, DetectEncodingLooksForTheMarksInOrder) {
    const struct {
        // Rows holding a NUL need the s suffix: without it FF FE 00 00 would stop at the first
        // zero and repeat the row above. With it, the row shows that two zeros after the mark
        // still mean UTF-16 LE.
        std::string Bytes;
        TEncoding Encoding;
    } cases[] = {
        {"", TEncoding::Ansi},
        {"{}", TEncoding::Ansi},
        {"\xEF\xBB", TEncoding::Ansi},
        {"\xEF\xBB\xBF", TEncoding::UTF8},
        {"\xFF\xFE", TEncoding::UTF16LE},
        {"\xFF\xFE\0\0"s, TEncoding::UTF16LE},
        {"\xFE\xFF", TEncoding::UTF16BE},
        {"\xFE", TEncoding::Ansi},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectEncoding(c.Bytes), c.Encoding) << testing::PrintToString(c.Bytes);
}

// Neither direction adds a mark: empty UTF-8 text gives no bytes, and a U+FEFF after other text
// survives as EF BB BF.
TEST(TextCodecTest, EncodeAndDecodeAreInverse) {
    struct TCase {
        const char* Description;
        TEncoding Encoding;
        std::u16string Text;
        std::string Bytes;
    };
    const TCase cases[] = {
        {"ANSI", TEncoding::Ansi, u"Zo\u00E9 \u20AC", "Zo\xE9 \x80"},
        {"UTF-8 ASCII", TEncoding::UTF8, u"{\"a\":1}", "{\"a\":1}"},
        {"UTF-8 two bytes", TEncoding::UTF8, u"Zo\u00E9", "Zo\xC3\xA9"},
        {"UTF-8 three bytes", TEncoding::UTF8, u"\u20AC\uFEFF", "\xE2\x82\xAC\xEF\xBB\xBF"},
        {"UTF-8 four bytes", TEncoding::UTF8, u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"UTF-8 past the ASCII runs", TEncoding::UTF8, u"abcdefghij\u00E9klmnopqrs",
         "abcdefghij\xC3\xA9klmnopqrs"},
        {"UTF-16 LE", TEncoding::UTF16LE, u"A\u00E9\u20AC", "A\0\xE9\0\xAC\x20"s},
        {"UTF-16 BE", TEncoding::UTF16BE, u"A\u00E9\u20AC", "\0A\0\xE9\x20\xAC"s},
        {"UTF-16 keeps an unpaired surrogate", TEncoding::UTF16LE, u"\xDC00", "\x00\xDC"s},
        {"nothing", TEncoding::UTF8, u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeText(c.Text, c.Encoding), c.Bytes) << c.Description;
        EXPECT_EQ(DecodeText(c.Bytes, c.Encoding), c.Text) << c.Description;
    }
}

// Tested one way only, since EF BF BD stands for U+FFFD and cannot give back the lone surrogate.
TEST(TextCodecTest, Utf8WritesAnUnpairedSurrogateAsReplacement) {
    EXPECT_EQ(EncodeText(u"a\xD800", TEncoding::UTF8), "a\xEF\xBF\xBD");
}

// Three bytes hold one whole unit, so the third is dropped. A single byte holds none and is an
// error instead, as the ill-formed cases check.
TEST(TextCodecTest, Utf16IgnoresAnOddLastByte) {
    EXPECT_EQ(DecodeText("A\0B"s, TEncoding::UTF16LE), u"A");
    EXPECT_EQ(DecodeText("\0AB"s, TEncoding::UTF16BE), u"A");
}

TEST(TextCodecTest, IllFormedBytesFailTheWholeDecoding) {
    const struct {
        const char* Description;
        std::string Bytes;
        TEncoding Encoding;
    } cases[] = {
        {"FF", "{\xFF}", TEncoding::UTF8},
        {"lone continuation", "a\x80", TEncoding::UTF8},
        {"overlong slash", "\xC0\xAF", TEncoding::UTF8},
        {"overlong three bytes", "\xE0\x80\xAF", TEncoding::UTF8},
        {"encoded surrogate", "\xED\xA0\x80", TEncoding::UTF8},
        {"above U+10FFFF", "\xF4\x90\x80\x80", TEncoding::UTF8},
        {"cut at the end", "abc\xE2\x82", TEncoding::UTF8},
        {"continuation missing", "\xE2(\xAC", TEncoding::UTF8},
        {"one byte of UTF-16 LE", "A", TEncoding::UTF16LE},
        {"one byte of UTF-16 BE", "A", TEncoding::UTF16BE},
    };
    for (const auto& c : cases) {
        try {
            DecodeText(c.Bytes, c.Encoding);
            // Reached only when decoding returns normally; an exception of another type would
            // leave the loop and fail the test.
            ADD_FAILURE() << c.Description << ": no error";
        } catch (const EEncodingError& error) {
            EXPECT_EQ(error.Message(), u"Aucun mappage pour le caractère Unicode n'existe dans la "
                                       u"page de code multi-octet cible")
                << c.Description;
        }
    }
}

} // namespace

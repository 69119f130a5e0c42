/*
 * Checks the conversions between UTF-8 and UTF-16, first against tables of known edge cases, then
 * over exhaustive runs. The lenient decoding, FromUtf8, puts U+FFFD in place of ill-formed bytes,
 * while the strict one answers the same input with a null pointer; the helper Strict turns that
 * answer into a string, so that both decodings can be compared with an expected text. The nested
 * byte search ties the two decodings to each other, and the code point loop ties them to the
 * encoder. The last test reads code points straight out of UTF-16.
 */
#include "Utf.h"

#include "Utf16.h"
#include "Utf8.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

struct TCase {
    const char* Description;
    std::string Bytes;
    std::u16string Text;
};

TEST(UtfTest, FromUtf8ReplacesEachIllFormedSubpart) {
    // One U+FFFD stands for the longest start of a sequence that could still have become
    // well-formed. E2 82 before z is one such start and gives one mark; ED must be followed by 80
    // to 9F, so in ED A0 80 the ED stands alone, A0 and 80 are strays, and the result is three
    // marks.
    const TCase cases[] = {
        {"ascii", "abc", u"abc"},
        {"two-byte", "\xC3\xA9", u"\u00E9"},
        {"four-byte", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated three-byte", "\xE2\x82z", u"\uFFFDz"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"surrogate encoded", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut at end", "\xF0\x9F\x98", u"\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromUtf8(c.Bytes), c.Text) << c.Description;
}

TEST(UtfTest, ToUtf8WritesUnpairedSurrogatesAsReplacement) {
    EXPECT_EQ(ToUtf8(u"Zo\u00E9 \u20AC \U0001F600"), "Zo\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    // Only the unpaired unit is replaced: the x after the high surrogate must survive.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD83D') + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xDE00')), "\xEF\xBF\xBD");
}

namespace {

// The strict decoding's text, or "refused".
std::u16string Strict(std::string_view bytes) {
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes give at most two units), so
    // the buffer is large enough; the resize below cuts it to what was written.
    std::u16string text(bytes.size(), u'\0');
    const char16_t* end = DecodeStrictUtf8Into(bytes, text.data());
    if (end == nullptr)
        return u"refused";
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

} // namespace

TEST(UtfTest, StrictDecodingRefusesWhatTheLenientOneReplaces) {
    const TCase cases[] = {
        {"empty", "", u""},
        {"ascii over a whole word", "0123456789abcdef", u"0123456789abcdef"},
        {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
        {"four-byte after a word of ASCII", "abcdefgh\xF0\x9F\x98\x80", u"abcdefgh\U0001F600"},
        {"lowest four-byte", "\xF0\x90\x80\x80", u"\U00010000"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"an encoded U+FFFD is text", "\xEF\xBF\xBD", u"\uFFFD"},
        {"lone continuation", "a\x80z", u"refused"},
        {"ill-formed after a word of ASCII", "abcdefgh\xFF", u"refused"},
        {"truncated three-byte", "\xE2\x82z", u"refused"},
        {"overlong", "\xC0\xAF", u"refused"},
        {"overlong three-byte", "\xE0\x80\xAF", u"refused"},
        {"surrogate encoded", "\xED\xA0\x80", u"refused"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"refused"},
        {"cut at end", "\xF0\x9F\x98", u"refused"},
        {"bad third byte", "\xF0\x9F\x28\x80", u"refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Strict(c.Bytes), c.Text) << c.Description;
}

// Every sequence of up to four bytes drawn from the bytes where the table of well-formed
// sequences changes: the strict decoding refuses exactly the sequences that the lenient one
// reads with a U+FFFD, and reads the others as the lenient one does.
TEST(UtfTest, StrictAndLenientDecodingAgreeOnWellFormedInput) {
    // 0xBD is not among these, so no sequence spells an encoded U+FFFD (EF BF BD) and a U+FFFD in
    // the lenient text can only be a replacement; adding it would break the comparison. The 25
    // values give 406,900 sequences.
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                   0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                   0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    std::string bytes;
    std::size_t refused = 0;
    std::size_t read = 0;
    // The lambda receives itself to recurse. Its return type is spelled out because the recursive
    // call needs it known, and void because ASSERT_EQ leaves with a bare return.
    auto extend = [&](auto& self) -> void {
        if (!bytes.empty()) {
            const std::u16string lenient = FromUtf8(bytes);
            const bool replaced = lenient.find(u'\uFFFD') != std::u16string::npos;
            ASSERT_EQ(Strict(bytes), replaced ? u"refused" : lenient)
                << testing::PrintToString(bytes);
            ++(replaced ? refused : read);
        }
        if (bytes.size() == 4)
            return;
        for (const unsigned char b : edges) {
            bytes.push_back(static_cast<char>(b));
            self(self);
            bytes.pop_back();
        }
    };
    extend(extend);
    // Both answers were seen, and often.
    EXPECT_GT(refused, 1000u);
    EXPECT_GT(read, 1000u);
}

// Every code point outside the surrogates goes to UTF-8 and back unchanged, through both
// decodings, and takes the bytes that Utf8Size counts.
TEST(UtfTest, EveryCodePointRoundTrips) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Jumps over D800 to DFFF, which have no UTF-8 form.
        if (c == 0xD800)
            c = 0xE000;
        char16_t units[2];
        // PutUtf16 has filled the units before the constructor reads them, and its result bounds
        // the text: one unit below U+10000, two from there up.
        const std::u16string text(units, PutUtf16(units, c));
        const std::string bytes = ToUtf8(text);
        ASSERT_EQ(bytes.size(), Utf8Size(text)) << static_cast<std::uint32_t>(c);
        ASSERT_EQ(FromUtf8(bytes), text) << static_cast<std::uint32_t>(c);
        ASSERT_EQ(Strict(bytes), text) << static_cast<std::uint32_t>(c);
    }
}

TEST(UtfTest, CodePointAtReadsPairsAndReplacesUnpairedSurrogates) {
    const struct {
        const char* Description;
        std::u16string Text;
        std::size_t At;
        char32_t CodePoint;
        std::size_t Units;
    } cases[] = {
        {"ASCII", u"a", 0, U'a', 1},
        {"BMP", u"\u20AC", 0, U'\u20AC', 1},
        {"pair", u"\U0001F600", 0, U'\U0001F600', 2},
        {"high at the end", u"x\xD83D", 1, 0xFFFD, 1},
        {"high before a non-surrogate", u"\xD83Dx", 0, 0xFFFD, 1},
        {"two highs", u"\xD83D\xD83D", 0, 0xFFFD, 1},
        {"low alone", u"\xDE00", 0, 0xFFFD, 1},
        {"low of a pair read on its own", u"\U0001F600", 1, 0xFFFD, 1},
    };
    for (const auto& c : cases) {
        // Reset for each row, so that a count left by the previous one cannot pass.
        std::size_t units = 0;
        EXPECT_EQ(CodePointAt(c.Text, c.At, units), c.CodePoint) << c.Description;
        EXPECT_EQ(units, c.Units) << c.Description;
        EXPECT_EQ(IsSurrogatePairAt(c.Text, c.At), c.Units == 2) << c.Description;
    }
    // Index 2 is the length of the text: asking there must answer no.
    EXPECT_FALSE(IsSurrogatePairAt(u"\U0001F600", 2));
}

/*
 * Pins the conversions between UTF-8 and UTF-16 in both directions, for well-formed text and for
 * input that has no valid counterpart.
 */
#include "Utf.h"

#include <gtest/gtest.h>

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string text;
};

TEST(UtfTest, FromUtf8ReplacesEachIllFormedSubpart) {
    // The number of U+FFFD depends on how far a sequence stays valid: E2 82 could still become a
    // character, so both bytes give one, while ED cannot be followed by A0, so ED A0 80 gives
    // three.
    const Utf8Case cases[] = {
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
        EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.name;
}

TEST(UtfTest, ToUtf8WritesUnpairedSurrogatesAsReplacement) {
    EXPECT_EQ(ToUtf8(u"Zo\u00E9 \u20AC \U0001F600"), "Zo\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    // Only the lone high surrogate becomes EF BF BD; the x after it is kept.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD83D') + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xDE00')), "\xEF\xBF\xBD");
}

#include "TLines.h"
#include "TextCodec.h"
#include "support/Files.h"
#include "support/Repeated.h"
#include "support/TTempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const TEncoding Encodings[] = {TEncoding::Ansi, TEncoding::UTF8, TEncoding::UTF16LE,
                               TEncoding::UTF16BE};

std::string Named(TEncoding encoding) {
    const char* names[] = {"ANSI", "UTF-8", "UTF-16 LE", "UTF-16 BE"};
    return names[static_cast<int>(encoding)];
}

// Each text, in each encoding that can write it, with its byte-order mark (the ANSI code page
// has none), short and long enough to be written in several pieces: loaded then saved, the
// bytes come back the same, the text is the one encoded, and only text with a unit of U+0100 or
// above is held two bytes a unit.
TEST(LinesFileTest, LoadThenSaveGivesTheSameBytesInEveryEncodingAndWidth) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        bool InAnsi; // the ANSI code page writes every character of it
    };
    const TTempFolder folder;
    const std::u16string latin1 = u"Zo\u00E9 \u00FF\u00A0\u0081\u008D\u008F\u0090\u009D\r\n\u00C9";
    const std::u16string wide = u"\u20AC \u0416\r\n\U0001F600 fin";
    const TCase cases[] = {
        {"ASCII", u"{\"nom\":\"Durand\"}\r\n{}", true},
        {"Latin-1", latin1, true},
        {"C1 controls the ANSI code page writes otherwise", u"\u0080\u009F\u0085\r\n", false},
        {"wide, with a surrogate pair", wide, false},
        {"wide, all in the ANSI code page", u"\u20AC\u2122\u0152\r\n\u0178", true},
        {"long ASCII line", std::u16string(200'000, u'a'), true},
        {"long Latin-1 lines", Repeated(latin1, 20'000), true},
        {"long wide lines", Repeated(wide, 20'000), false},
        {"long lines mostly ASCII, one wide character",
         Repeated(u"{\"nom\":\"Durand\"}\r\n\u00E9", 150'000) + u"\u20AC", true},
        {"long, a break every few characters", Repeated(u"ab\r\n\u00E9\u20AC\r\n\r\n", 300'000),
         true},
    };
    for (const auto& c : cases) {
        for (const TEncoding encoding : Encodings) {
            if (encoding == TEncoding::Ansi && !c.InAnsi)
                continue;
            const std::string row = std::string(c.Description) + " in " + Named(encoding);
            const std::string bytes =
                std::string(ByteOrderMark(encoding)) + EncodeText(c.Text, encoding);
            WriteBytes("demo.json", bytes);
            TLines lines;
            lines.LoadFromFile("demo.json");
            EXPECT_TRUE(lines.Text() == c.Text) << row;
            EXPECT_EQ(lines.Encoding(), encoding) << row;
            EXPECT_EQ(lines.HasWideUnits(), NeedsTwoBytes(c.Text)) << row;
            EXPECT_EQ(lines.Joined().View().IsWide(), NeedsTwoBytes(c.Text)) << row;
            lines.SaveToFile("demo.json");
            EXPECT_TRUE(ReadBytes("demo.json") == bytes) << row;
        }
    }
}

std::string Bytes(std::string_view text, std::size_t times) {
    std::string bytes;
    for (std::size_t i = 0; i < times; ++i)
        bytes += text;
    return bytes;
}

// Bytes that are not their units one for one are decoded a megabyte or so at a time, each
// stretch as narrow as it can be: a break, NULs or a character across a stretch's edge read as
// they do anywhere else, a character of several bytes after a megabyte of NULs or CRs included,
// and a final lone break ends no line even when NULs follow it.
TEST(LinesFileTest, ALongFileReadsTheSameAcrossTheEdgesOfItsDecodedStretches) {
    const TTempFolder folder;
    const std::size_t mebibyte = std::size_t{1} << 20;
    const std::u16string as(mebibyte - 3, u'a');
    const struct {
        const char* Description;
        std::string Bytes;
        std::u16string Text;
    } cases[] = {
        {"CR, NULs and LF at the first edge, NULs after the last LF",
         "\x80" + std::string(mebibyte - 3, 'a') + std::string("\r\0\0\0\nb\n", 7) +
             std::string(2 * mebibyte, '\0'),
         u"\u20AC" + as + u"\r\nb"},
        {"megabytes of NULs", "\x80" + std::string(3 * mebibyte, '\0') + "x", u"\u20ACx"},
        {"a character of UTF-8 across every edge", "\xEF\xBB\xBF" + Bytes("\xE2\x82\xAC", mebibyte),
         Repeated(u"\u20AC", mebibyte)},
        {"NULs then a character of two bytes of UTF-8 at the first edge",
         "\xEF\xBB\xBF" + std::string(mebibyte - 1, '\0') + "\xC3\xA9\xE2\x82\xAC",
         u"\u00E9\u20AC"},
        {"CRs then a character of two bytes of UTF-8 at the first edge",
         "\xEF\xBB\xBF" + std::string(mebibyte, '\r') + "\xC3\xA9\xE2\x82\xAC",
         Repeated(u"\r\n", mebibyte) + u"\u00E9\u20AC"},
        {"UTF-16 with a lone last byte", "\xFF\xFE\xAC\x20" + Bytes({"a\0", 2}, mebibyte / 2) + "x",
         u"\u20AC" + std::u16string(mebibyte / 2, u'a')},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", c.Bytes);
        TLines lines;
        lines.LoadFromFile("demo.json");
        EXPECT_TRUE(lines.Text() == c.Text) << c.Description;
        EXPECT_EQ(lines.Count(),
                  1 + static_cast<std::size_t>(std::count(c.Text.begin(), c.Text.end(), u'\n')))
            << c.Description;
    }
}

// An edit splits a long line into blocks; a surrogate pair whose halves end one block and
// start the next is still one character in the file.
TEST(LinesFileTest, APairSplitBetweenBlocksIsSavedAsOneCharacter) {
    const TTempFolder folder;
    const std::u16string text =
        std::u16string(100'000, u'a') + u"\U0001F600" + std::u16string(100'000, u'b');
    for (const TEncoding encoding : Encodings) {
        WriteBytes("demo.json", std::string(ByteOrderMark(encoding)));
        TLines lines;
        lines.LoadFromFile("demo.json");
        lines.TakeText(text);
        lines.Replace({0, 100'001}, {0, 100'001}, u"x");
        lines.Replace({0, 100'001}, {0, 100'002}, u"");
        ASSERT_TRUE(lines.Text() == text);
        lines.SaveToFile("demo.json");
        EXPECT_TRUE(ReadBytes("demo.json") ==
                    std::string(ByteOrderMark(encoding)) + EncodeText(text, encoding))
            << Named(encoding);
    }
}

} // namespace

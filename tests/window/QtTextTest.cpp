/*
 * Checks that text crosses between Qt's strings and the program's UTF-16 strings without a code
 * unit being added, dropped or changed. The first test looks at the QString itself before
 * converting back; the later ones rely on the way back to compare results as std::u16string.
 * Besides whole strings, the sources are views, units of one or two bytes, and column ranges of a
 * TLines.
 */
#include "QtText.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Each crossing keeps every code unit, including those Qt's UTF-16 import would touch.
TEST(QtTextTest, BothWaysKeepEveryCodeUnit) {
    const struct {
        const char* Description;
        std::u16string Text;
    } cases[] = {
        {"empty", u""},
        {"accented", u"Zo\u00E9 Lef\u00E8vre"},
        {"a leading U+FEFF, not a byte-order mark here", u"\uFEFFDurand"},
        {"two leading U+FEFF", u"\uFEFF\uFEFFx"},
        {"a byte-swapped mark", u"\uFFFEx"},
        {"a surrogate pair", u"\U0001F600"},
        {"unpaired surrogates", u"\xDE00x\xD83D"},
        {"NULs", u"a\0b\0"s},
    };
    for (const auto& c : cases) {
        const QString shown = ToQString(c.Text);
        // Stops the test on a wrong length, since the loop below indexes the QString by the
        // positions of the original.
        ASSERT_EQ(static_cast<std::size_t>(shown.size()), c.Text.size()) << c.Description;
        for (std::size_t i = 0; i < c.Text.size(); ++i)
            EXPECT_EQ(shown.at(static_cast<qsizetype>(i)).unicode(), c.Text[i])
                << c.Description << i;
        EXPECT_EQ(ToU16String(shown), c.Text) << c.Description;
    }
}

TEST(QtTextTest, TakesAViewOfPartOfAString) {
    const QString text = QStringLiteral("\uFEFFabc");
    // The mark counts as a unit of its own, so the first two units are U+FEFF and a, and the rest
    // starts at b.
    EXPECT_EQ(ToU16String(QStringView(text).sliced(0, 2)), u"\uFEFFa");
    EXPECT_EQ(ToU16String(QStringView(text).sliced(2)), u"bc");
}

// Units held one byte each cross as Latin-1: every byte is the unit of its own value, those
// above 0x7F included; units held two bytes each cross as they are.
TEST(QtTextTest, UnitsOfEitherWidthKeepTheirValues) {
    // The sv and s suffixes keep the length of the literal; built from a bare pointer, a text with
    // a NUL would end there.
    const struct {
        const char* Description;
        TNarrowOrWideUnits Units;
        std::u16string Expected;
    } cases[] = {
        {"narrow, empty", TNarrowOrWideUnits(std::string_view()), u""},
        {"narrow ASCII", TNarrowOrWideUnits("fNom"sv), u"fNom"},
        {"narrow bytes above 0x7F", TNarrowOrWideUnits("\x80\xE9\xFF\xA0"sv),
         u"\u0080\u00E9\u00FF\u00A0"},
        {"narrow NULs", TNarrowOrWideUnits("a\0b"sv), u"a\0b"s},
        {"wide, a leading U+FEFF", TNarrowOrWideUnits(u"\uFEFF\u0100x"sv), u"\uFEFF\u0100x"},
        {"wide, unpaired surrogates", TNarrowOrWideUnits(u"\xDE00x\xD83D"sv), u"\xDE00x\xD83D"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToU16String(ToQString(c.Units)), c.Expected) << c.Description;
}

// Only the columns asked for cross, cut at the line's end.
TEST(QtTextTest, TakesPartOfALine) {
    TLines lines;
    // The literal is split because a hex escape takes in all the hex digits that follow: unsplit,
    // c and d would become part of it. The text makes two lines, of five units and of two.
    lines.TakeNarrowText("ab\xE9"
                         "cd\r\nxy");
    // To is exclusive: columns 1 to 4 of the first line give the three units at 1, 2 and 3. A
    // start past the end, or a line that does not exist, gives an empty string.
    const struct {
        const char* Description;
        std::size_t Line;
        std::size_t From;
        std::size_t To;
        std::u16string Expected;
    } cases[] = {
        {"a whole line", 0, 0, TNarrowOrWideUnits::Npos, u"ab\u00E9cd"},
        {"a middle part", 0, 1, 4, u"b\u00E9c"},
        {"cut at the line's end", 1, 1, 99, u"y"},
        {"from past the end", 1, 5, 9, u""},
        {"a line that is not there", 2, 0, 9, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToU16String(ToQString(lines, c.Line, c.From, c.To)), c.Expected) << c.Description;
}

} // namespace

/*
 * Checks TLines first through small tables of texts, edits and expected results, then by how it
 * stores long documents. The table tests set a text, replace or read a range, and compare lines,
 * joined text and end positions. The storage tests look at buffer addresses, capacities and the
 * sizes of wide pieces, which the text alone would not show. Cases that change the lines start
 * from lines of their own, so their order does not matter.
 */
#include "TLines.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace {

// Goes by Count, so that a document of no lines gives an empty vector and stays distinct from one
// of a single empty line.
std::vector<std::u16string> LinesOf(const TLines& lines) {
    std::vector<std::u16string> result;
    for (std::size_t i = 0; i < lines.Count(); ++i)
        result.push_back(lines.Line(i));
    return result;
}

TLines WithText(std::u16string_view text) {
    TLines lines;
    lines.SetText(text);
    return lines;
}

TEST(TLinesTest, SetTextSplitsAtEveryBreakAndTextJoinsWithCrLf) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        std::vector<std::u16string> Lines;
        std::u16string Joined;
    };
    // Literals with a NUL need the `s` suffix, or the string would end at the first NUL. In
    // "a\r\0\nb" the NUL goes first, CR and LF then meet and make one break, hence two lines and
    // not three.
    const TCase cases[] = {
        {"empty", u"", {}, u""},
        {"one line", u"abc", {u"abc"}, u"abc"},
        {"CR LF", u"a\r\nb", {u"a", u"b"}, u"a\r\nb"},
        {"LF, final CR", u"a\nb\r", {u"a", u"b"}, u"a\r\nb"},
        {"CR CR", u"a\r\rb", {u"a", u"", u"b"}, u"a\r\n\r\nb"},
        {"LF CR is two ends", u"a\n\rb", {u"a", u"", u"b"}, u"a\r\n\r\nb"},
        {"final CR LF keeps an empty line", u"a\r\n", {u"a", u""}, u"a\r\n"},
        {"final LF is lost", u"a\n", {u"a"}, u"a"},
        {"final CR is lost", u"a\r", {u"a"}, u"a"},
        {"CR LF alone", u"\r\n", {u"", u""}, u"\r\n"},
        {"LF alone gives one empty line", u"\n", {u""}, u""},
        {"NULs removed", u"a\0b\0"s, {u"ab"}, u"ab"},
        {"NULs removed before splitting", u"a\r\0\nb"s, {u"a", u"b"}, u"a\r\nb"},
        {"NUL before a final CR LF", u"a\r\n\0"s, {u"a", u""}, u"a\r\n"},
        {"only NULs", u"\0\0"s, {}, u""},
    };
    for (const auto& c : cases) {
        const TLines lines = WithText(c.Text);
        EXPECT_EQ(LinesOf(lines), c.Lines) << c.Description;
        EXPECT_EQ(lines.Text(), c.Joined) << c.Description;
    }
}

TEST(TLinesTest, LongTextWithABreakFarInIsSplitThere) {
    // The break lies beyond the first blocks of the scan for breaks.
    const std::u16string head(1000, u'x');
    // Counted from 0, the break is unit 1,000 and the NUL unit 2,001, the last, so both the split
    // and the removal have to work far into the text.
    const TLines lines = WithText(head + u"\n" + head + u"\0"s);
    EXPECT_EQ(LinesOf(lines), (std::vector<std::u16string>{head, head}));
}

TEST(TLinesTest, ClearAndSetTextKeepNoEncodingAtStart) {
    TLines lines;
    EXPECT_FALSE(lines.Encoding().has_value());
    lines.SetText(u"a\r\nb");
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0u);
    EXPECT_FALSE(lines.Encoding().has_value());
}

TEST(TLinesTest, EveryChangeIsReported) {
    TLines lines;
    int changes = 0;
    // Set before the first change: SetText, Replace and Clear must then give one report each.
    lines.SetOnChange([&changes] { ++changes; });
    lines.SetText(u"abc");
    lines.Replace({0, 1}, {0, 2}, u"X");
    lines.Clear();
    EXPECT_EQ(changes, 3);
    // After Clear there are no lines, and both the range and the text are empty, so the count must
    // stay at 3.
    lines.Replace({0, 0}, {0, 0}, u"");
    EXPECT_EQ(changes, 3) << "replacing nothing by nothing changes nothing";
}

TEST(TLinesTest, ReplaceSplitsTheInsertedTextAndAnswersItsEnd) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        TLines::TPosition From;
        TLines::TPosition To;
        std::u16string Inserted;
        std::u16string Result;
        TLines::TPosition End;
    };
    // Ends are positions in the text after the edit. In "across three lines" "b\r\ncd\r\ne" goes
    // and "X\nY" comes, which leaves "aX" and "Yf" with the end at {1, 1}. In "positions clamped"
    // {0, 99} becomes {0, 2} and {9, 9} becomes {1, 2}, so the break and "cd" go.
    const TCase cases[] = {
        {"typing into no lines", u"", {0, 0}, {0, 0}, u"x", u"x", {0, 1}},
        {"typing inside a line", u"abc", {0, 1}, {0, 1}, u"X", u"aXbc", {0, 2}},
        {"replacing a selection", u"abcd", {0, 1}, {0, 3}, u"X", u"aXd", {0, 2}},
        {"inserting CR LF", u"abcd", {0, 2}, {0, 2}, u"\r\n", u"ab\r\ncd", {1, 0}},
        {"LF and CR each break", u"ab", {0, 1}, {0, 1}, u"1\n2\r3", u"a1\r\n2\r\n3b", {2, 1}},
        {"LF CR breaks twice", u"", {0, 0}, {0, 0}, u"\n\r", u"\r\n\r\n", {2, 0}},
        {"deleting a break joins lines", u"ab\r\ncd", {0, 2}, {1, 0}, u"", u"abcd", {0, 2}},
        {"across three lines", u"ab\r\ncd\r\nef", {0, 1}, {2, 1}, u"X\nY", u"aX\r\nYf", {1, 1}},
        {"positions clamped", u"ab\r\ncd", {0, 99}, {9, 9}, u"!", u"ab!", {0, 3}},
        {"positions reversed", u"abcd", {0, 3}, {0, 1}, u"", u"ad", {0, 1}},
        {"NULs dropped", u"ab", {0, 1}, {0, 1}, u"\0x"s, u"axb", {0, 2}},
    };
    for (const auto& c : cases) {
        TLines lines = WithText(c.Text);
        EXPECT_EQ(lines.Replace(c.From, c.To, c.Inserted), c.End) << c.Description;
        EXPECT_EQ(lines.Text(), c.Result) << c.Description;
    }
}

TEST(TLinesTest, DeletingEverythingLeavesOneEmptyLine) {
    TLines lines = WithText(u"ab\r\ncd");
    lines.Replace({0, 0}, {1, 2}, u"");
    // Unlike an empty text given to SetText, which leaves no lines, an edit that removes
    // everything keeps one.
    EXPECT_EQ(LinesOf(lines), std::vector<std::u16string>{u""});
}

TEST(TLinesTest, TextBetweenJoinsLinesWithCrLf) {
    struct TCase {
        const char* Description;
        TLines::TPosition From;
        TLines::TPosition To;
        std::u16string Text;
    };
    const TLines lines = WithText(u"ab\r\ncd\r\nef");
    const TCase cases[] = {
        {"inside a line", {0, 1}, {0, 2}, u"b"},
        {"a whole line", {1, 0}, {1, 2}, u"cd"},
        {"a line break", {0, 2}, {1, 0}, u"\r\n"},
        {"across three lines", {0, 1}, {2, 1}, u"b\r\ncd\r\ne"},
        {"to a clamped end", {1, 1}, {9, 9}, u"d\r\nef"},
        {"reversed", {0, 2}, {0, 0}, u"ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines.TextBetween(c.From, c.To), c.Text) << c.Description;
    EXPECT_EQ(TLines().TextBetween({0, 0}, {3, 3}), u"");
}

// A document of one line is held in the very string it came in, whatever took it: the loader
// then reads it where it lies.
TEST(TLinesTest, AOneLineDocumentIsHeldInTheStringItCameIn) {
    // Long enough to live on the heap, where a move hands over the buffer and keeps its address; a
    // short string may sit inside the object and would change address.
    const std::size_t size = 100'000;
    const struct {
        const char* Description;
        std::string Bytes; // loaded; empty: the text is taken
        std::size_t Offset;
    } cases[] = {
        {"taken narrow", "", 0},
        {"loaded in the ANSI code page", std::string(size, 'a'), 0},
        {"loaded in UTF-8, after its mark", "\xEF\xBB\xBF" + std::string(size, 'a'), 3},
    };
    for (const auto& c : cases) {
        std::string text = c.Bytes.empty() ? std::string(size, 'a') : c.Bytes;
        // Taken before the move, and later compared as an address: EXPECT_EQ on char pointers does
        // not compare what they point to.
        const char* const data = text.data();
        TLines lines;
        if (c.Bytes.empty())
            lines.TakeNarrowText(std::move(text));
        else
            lines.LoadFromBytes(std::move(text));
        const TNarrowOrWideUnits joined = lines.Joined().View();
        ASSERT_FALSE(joined.IsWide()) << c.Description;
        // After a UTF-8 mark the text starts 3 bytes into the same buffer; the size checked below
        // leaves the mark out.
        EXPECT_EQ(joined.Narrow().data(), data + c.Offset) << c.Description;
        EXPECT_EQ(joined.Size(), size) << c.Description;
    }
    std::u16string wide(size, u'\u20AC');
    const char16_t* const data = wide.data();
    TLines lines;
    lines.TakeText(std::move(wide));
    EXPECT_EQ(lines.Joined().View().Wide().data(), data) << "taken wide";
}

// Emptying the lines for a new document hands over the room of the one narrow string they
// held, to be written into again, and only where nothing but the lines holds it; the lines are
// then empty, as after Clear, and said to have changed.
TEST(TLinesTest, ClearKeepingRoomHandsOverTheOneNarrowStringHeld) {
    // The lambdas below use it without capturing it, which works because it is a constant.
    const std::size_t size = 100'000;
    TLines sharer; // a copy of the lines shares their strings
    const struct {
        const char* Description;
        std::function<void(TLines&)> Fill;
        bool GivesRoom;
    } cases[] = {
        {"a document taken narrow",
         [](TLines& lines) { lines.TakeNarrowText(std::string(size, 'a')); }, true},
        {"a document loaded",
         [](TLines& lines) { lines.LoadFromBytes("\xEF\xBB\xBF" + std::string(size, 'a')); }, true},
        {"a document of two bytes a unit",
         [](TLines& lines) { lines.TakeText(std::u16string(size, u'\u20AC')); }, false},
        {"a document typed into",
         [](TLines& lines) {
             lines.TakeNarrowText(std::string(size, 'a'));
             lines.Replace({0, 10}, {0, 10}, u"b");
         },
         false},
        {"a document that a copy of the lines shares",
         [&sharer](TLines& lines) {
             // The copy must be made before ClearKeepingRoom and live past it, or the string would
             // have a single holder again.
             lines.TakeNarrowText(std::string(size, 'a'));
             sharer = lines;
         },
         false},
        {"no document", [](TLines&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        TLines lines;
        c.Fill(lines);
        int changes = 0;
        // Set after Fill, so that the filling is not counted: the one report expected is that of
        // ClearKeepingRoom, even where there was no document.
        lines.SetOnChange([&changes] { ++changes; });
        const std::string room = lines.ClearKeepingRoom();
        EXPECT_TRUE(room.empty());
        // The returned string is empty either way; its capacity tells whether the old buffer came
        // with it, as a new empty string has far less room than 100,000.
        EXPECT_EQ(room.capacity() >= size, c.GivesRoom);
        EXPECT_EQ(lines.Count(), 0u);
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(sharer.Line(0), std::u16string(size, u'a')) << "the copy keeps its text";
}

// Counts the units of wide pieces, narrow characters among them included, so it measures storage
// and not how many characters need two bytes.
std::size_t WideUnitsHeld(const TLines& lines, std::size_t line) {
    std::size_t wide = 0;
    lines.ForEachPiece(line, 0, TNarrowOrWideUnits::Npos, [&wide](TNarrowOrWideUnits piece) {
        wide += piece.IsWide() ? piece.Size() : 0;
    });
    return wide;
}

// A character beyond Latin-1 typed into a long narrow line makes only a small stretch of it two
// bytes a unit, wherever it lands.
TEST(TLinesTest, AWideCharacterTypedWidensOnlyASmallStretch) {
    const std::size_t size = std::size_t{1} << 20;
    const struct {
        const char* Description;
        TLines::TPosition At;
    } cases[] = {
        {"at the line's start", {0, 0}},
        {"in its middle", {0, size / 2}},
        {"at its end", {0, size}},
        {"on the next line", {1, 3}},
    };
    for (const auto& c : cases) {
        TLines lines;
        lines.TakeNarrowText(std::string(size, 'a') + "\r\nbbbbbb");
        lines.Replace(c.At, c.At, u"\u20AC");
        EXPECT_TRUE(lines.HasWideUnits()) << c.Description;
        EXPECT_EQ(lines.LinePart(c.At.Line, c.At.Column, c.At.Column + 1), u"\u20AC")
            << c.Description;
        // The limit is 65,536 units, a sixteenth of the long line; both lines are added up, so it
        // holds wherever the character landed.
        EXPECT_LE(WideUnitsHeld(lines, 0) + WideUnitsHeld(lines, 1), std::size_t{64} << 10)
            << c.Description;
        // Removes that one unit again; no character needs two bytes then, and HasWideUnits must
        // say so.
        lines.Replace(c.At, {c.At.Line, c.At.Column + 1}, u"");
        EXPECT_FALSE(lines.HasWideUnits()) << c.Description << ", deleted again";
    }
}

} // namespace

#include "TTextEditor.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

using TPosition = TLines::TPosition;

namespace {

// A measure that a line's units do not tell from its length alone: each 'w' counts three,
// other units one, at most the length.
std::size_t Drawn(const TLines& lines, std::size_t line) {
    const std::u16string text = lines.Line(line);
    const auto ws = std::size_t(std::count(text.begin(), text.end(), u'w'));
    return std::min(text.size(), text.size() + 2 * ws);
}

std::size_t WidestByHand(const TLines& lines) {
    std::size_t widest = 0;
    for (std::size_t line = 0; line < lines.Count(); ++line)
        widest = std::max(widest, Drawn(lines, line));
    return widest;
}

// Lines of up to 40 'a' then up to 3 'w'.
std::u16string RandomLines(std::mt19937& random, int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        text += std::u16string(random() % 40, u'a');
        text += std::u16string(random() % 4, u'w');
        text += u"\r\n";
    }
    return text;
}

} // namespace

TEST(TWidestLinesTest, ByDefaultTheLongestLine) {
    TTextEditor editor;
    editor.Lines().SetText(u"ab\r\nabcd\r\n");
    EXPECT_EQ(editor.WidestLine(), 4u);
    editor.Replace({1, 0}, {1, 3}, u"");
    EXPECT_EQ(editor.WidestLine(), 2u);
    editor.Replace({2, 0}, {2, 0}, u"xyz\r\nuvwxyz");
    EXPECT_EQ(editor.WidestLine(), 6u);
    editor.Undo();
    EXPECT_EQ(editor.WidestLine(), 2u);
}

// Many more lines than are kept with their measure, edited at random (lines joined, split,
// shortened, widened, removed, the widest ones among them), undone and redone: the widest is
// always the greatest measure of all the lines.
TEST(TWidestLinesTest, RandomEditsKeepTheGreatestMeasureOfAllLines) {
    TTextEditor editor;
    std::mt19937 random(5);
    editor.Lines().SetText(RandomLines(random, 200));
    int measured = 0;
    editor.SetLineMeasure([&editor, &measured](std::size_t line) {
        ++measured;
        return Drawn(editor.Lines(), line);
    });
    ASSERT_EQ(editor.WidestLine(), WidestByHand(editor.Lines()));
    const std::u16string pieces[] = {u"", u"w", u"www", u"aaaaaaaa", u"\r\n", u"ww\r\naaaaw\r\n"};
    for (int step = 0; step < 3000; ++step) {
        const std::size_t lines = editor.Lines().Count();
        const TPosition from{random() % lines, random() % 50};
        const TPosition to{std::min(lines - 1, from.Line + random() % 3), random() % 50};
        const int action = int(random() % 10);
        if (action == 0)
            editor.Undo();
        else if (action == 1)
            editor.Redo();
        else
            editor.Replace(std::min(from, to), std::max(from, to), pieces[random() % 6]);
        ASSERT_EQ(editor.WidestLine(), WidestByHand(editor.Lines())) << "step " << step;
    }
    // Lines no longer than the bound are never measured: far fewer measures than lines edited
    // and lines held would take if every edit measured every line.
    EXPECT_LT(measured, 3000 * 20);
}

// Measured a slice of lines at a time, as a view does between events, while the lines are
// edited at random in between, the widest is never below the greatest measure, and is that
// measure once no line is pending.
TEST(TWidestLinesTest, SlicesMeasuredBetweenEditsEndAtTheGreatestMeasure) {
    TTextEditor editor;
    std::mt19937 random(7);
    editor.Lines().SetText(RandomLines(random, 300));
    TWidestLines& widest = editor.WidestLines();
    widest.SetSlice(16);
    editor.SetLineMeasure([&editor](std::size_t line) { return Drawn(editor.Lines(), line); });
    const std::u16string pieces[] = {u"", u"w", u"www", u"aaaaaaaa", u"\r\n", u"ww\r\naaaaw\r\n"};
    int completed = 0;
    for (int step = 0; step < 3000; ++step) {
        if (step % 97 == 0)
            widest.Remeasure();
        else if (step % 89 == 0)
            widest.RemeasureSameLines();
        const std::size_t lines = editor.Lines().Count();
        const TPosition from{random() % lines, random() % 50};
        const TPosition to{std::min(lines - 1, from.Line + random() % 3), random() % 50};
        editor.Replace(std::min(from, to), std::max(from, to), pieces[random() % 6]);
        if (random() % 3 == 0)
            widest.MeasureMore();
        ASSERT_GE(editor.WidestLine(), WidestByHand(editor.Lines())) << "step " << step;
        if (!widest.Pending()) {
            ++completed;
            ASSERT_EQ(editor.WidestLine(), WidestByHand(editor.Lines())) << "step " << step;
        }
    }
    EXPECT_GT(completed, 100);
    while (widest.Pending())
        widest.MeasureMore();
    EXPECT_EQ(editor.WidestLine(), WidestByHand(editor.Lines()));
}

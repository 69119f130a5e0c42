/*
 * Runs a TTextEditor through scripted moves and edits and checks the state it ends in. Most tests
 * are tables: Load turns a marked string into text, caret and anchor, Check applies the steps, and
 * Show turns the result back into a marked string to compare. The TTextBoundaries given to the
 * editor decide where characters and words end, so small replacements for them show which
 * decisions the editor takes from there. The later tests set an editor against another one, with
 * narrow and wide text or a short and a long line, or against its own undo steps.
 */
#include "TTextEditor.h"

#include "support/Repeated.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

using TPosition = TLines::TPosition;

namespace {

// A state of the editor as one string: the text, lines joined by CR LF, with "|" where the
// caret stands and "^" where the anchor stands when something is selected.
struct TMarked {
    std::u16string Text;
    // Both places are offsets in code units into Text, with the markers left out and a line break
    // counted as two. "a^bc|d" gives the text "abcd", anchor 1 and caret 3.
    std::size_t Caret = 0;
    std::size_t Anchor = 0;
};

// A marker is not copied, so the size of the text so far is its offset. The text itself can
// therefore hold neither "|" nor "^".
TMarked Parse(std::u16string_view state) {
    TMarked marked;
    // The anchor may come before or after the caret, so its default, the caret's own place, can be
    // filled in only after the whole string is read. Equal places mean that nothing is selected.
    std::optional<std::size_t> anchor;
    for (char16_t c : state) {
        if (c == u'|')
            marked.Caret = marked.Text.size();
        else if (c == u'^')
            anchor = marked.Text.size();
        else
            marked.Text += c;
    }
    marked.Anchor = anchor.value_or(marked.Caret);
    return marked;
}

void Load(TTextEditor& editor, std::u16string_view state) {
    const TMarked marked = Parse(state);
    // The text has to go in first, because the offsets are turned into positions on the editor's
    // own lines. Setting it also clears the undo steps, so a case starts with nothing to undo.
    editor.Lines().SetText(marked.Text);
    const TTextNavigation& nav = editor.Navigation();
    editor.SetSelection(nav.PositionOf(marked.Anchor), nav.PositionOf(marked.Caret));
}

std::u16string Show(const TTextEditor& editor) {
    const TTextNavigation& nav = editor.Navigation();
    std::u16string text = editor.Lines().Text();
    const std::size_t caret = nav.OffsetOf(editor.Caret());
    const std::size_t anchor = nav.OffsetOf(editor.Anchor());
    // The marker further along goes in first, so that the other offset still holds. With anchor 1
    // and caret 3, "abcd" becomes "abc|d" and then "a^bc|d"; with the two swapped, "^" goes in
    // before "|".
    if (editor.HasSelection() && anchor > caret)
        text.insert(anchor, u"^");
    text.insert(caret, u"|");
    if (editor.HasSelection() && anchor < caret)
        text.insert(anchor, u"^");
    return text;
}

// A letter and the combining marks after it make one character: a stand-in for the toolkit's
// cluster tables, showing that the editor steps as the boundaries say.
bool IsMark(char16_t c) {
    return c >= 0x300 && c < 0x370;
}

TTextBoundaries WithMarks() {
    TTextBoundaries boundaries = TTextBoundaries::CodePoints();
    // The code point functions are copied before they are replaced, because the new ones call them
    // and live on after this function returns.
    const auto next = boundaries.Next;
    const auto previous = boundaries.Previous;
    boundaries.Next = [next](std::u16string_view line, std::size_t column) {
        std::size_t end = next(line, column);
        while (end < line.size() && IsMark(line[end]))
            ++end;
        return end;
    };
    boundaries.Previous = [previous](std::u16string_view line, std::size_t column) {
        std::size_t start = previous(line, column);
        while (start > 0 && IsMark(line[start]))
            --start;
        return start;
    };
    return boundaries;
}

// Words as a toolkit's tables give them, much reduced: an apostrophe or a full stop between
// two word characters belongs to the word ("l'été", "3.14"), and each ideograph is a word of
// its own. Everything else as without tables.
bool IsIdeograph(char16_t c) {
    return c >= 0x4E00 && c < 0xA000;
}

// The bounds are tested before the neighbours are read, so a mark at either end of the line never
// joins. In "l'été" the apostrophe has l and é beside it and joins; in "a.. b" the first full stop
// has another one on its right and does not.
bool JoinsWord(std::u16string_view line, std::size_t i, const TTextBoundaries& plain) {
    return (line[i] == u'\'' || line[i] == u'.') && i > 0 && i + 1 < line.size() &&
           plain.KindOf(line[i - 1]) == TCharKind::Word &&
           plain.KindOf(line[i + 1]) == TCharKind::Word;
}

// Tells whether the break between units i - 1 and i falls inside a word; i must be at least 1 and
// less than the line's size. A joining mark has a break on each side, so both units are asked: in
// "3.14" the full stop is unit i at 1 and unit i - 1 at 2.
bool SameWord(std::u16string_view line, std::size_t i, const TTextBoundaries& plain) {
    // This comes before the kinds are compared, since two ideographs side by side would otherwise
    // count as one word if their kinds were equal.
    if (IsIdeograph(line[i - 1]) || IsIdeograph(line[i]))
        return false;
    const TCharKind before = plain.KindOf(line[i - 1]);
    const TCharKind after = plain.KindOf(line[i]);
    return before == after || JoinsWord(line, i, plain) || JoinsWord(line, i - 1, plain);
}

TTextBoundaries WithWordTables(TTextBoundaries boundaries) {
    const TTextBoundaries plain = TTextBoundaries::CodePoints();
    // Gives only the end of the run that starts at the column: 5 from the start of "l'été vu". The
    // editor adds the white space itself, which is why Ctrl+Right lands on 6. The column must lie
    // before the end of the line.
    boundaries.NextWord = [plain](std::u16string_view line, std::size_t column) {
        std::size_t end = column + 1;
        while (end < line.size() && SameWord(line, end, plain))
            ++end;
        return end;
    };
    // The column must be at least 1, as the subtraction would wrap at 0.
    boundaries.PreviousWord = [plain](std::u16string_view line, std::size_t column) {
        std::size_t start = column - 1;
        while (start > 0 && SameWord(line, start, plain))
            --start;
        return start;
    };
    return boundaries;
}

// A word function that gives up at every code unit, as one looking at too short a piece of
// the line would: the editor must still keep pairs and clusters whole.
TTextBoundaries WithWordsCutAnywhere() {
    TTextBoundaries boundaries = WithMarks();
    // On "a", a surrogate pair and "b", asking from column 1 gives 2, the middle of the pair, and
    // the editor has to go on to 3.
    boundaries.NextWord = [](std::u16string_view, std::size_t column) {
        return column + 1;
    };
    boundaries.PreviousWord = [](std::u16string_view, std::size_t column) {
        return column - 1;
    };
    return boundaries;
}

using TStep = std::function<void(TTextEditor&)>;

// The first flag of the horizontal moves extends the selection and the second goes by word.
const TStep Left = [](TTextEditor& e) {
    e.MoveLeft(false, false);
};
const TStep Right = [](TTextEditor& e) {
    e.MoveRight(false, false);
};
const TStep ShiftLeft = [](TTextEditor& e) {
    e.MoveLeft(true, false);
};
const TStep ShiftRight = [](TTextEditor& e) {
    e.MoveRight(true, false);
};
const TStep WordLeft = [](TTextEditor& e) {
    e.MoveLeft(false, true);
};
const TStep WordRight = [](TTextEditor& e) {
    e.MoveRight(false, true);
};
// For Home and End the second flag means the whole text rather than the line.
const TStep Home = [](TTextEditor& e) {
    e.MoveHome(false, false);
};
const TStep End = [](TTextEditor& e) {
    e.MoveEnd(false, false);
};
const TStep TextStart = [](TTextEditor& e) {
    e.MoveHome(false, true);
};
const TStep ShiftTextEnd = [](TTextEditor& e) {
    e.MoveEnd(true, true);
};
// The arguments are the number of lines, whether to go up, and whether to extend the selection.
const TStep Up = [](TTextEditor& e) {
    e.MoveVertically(1, true, false);
};
const TStep Down = [](TTextEditor& e) {
    e.MoveVertically(1, false, false);
};
// The first flag erases forward, as Delete does, and the second erases by word.
const TStep Backspace = [](TTextEditor& e) {
    e.Erase(false, false);
};
const TStep Delete = [](TTextEditor& e) {
    e.Erase(true, false);
};
const TStep WordBackspace = [](TTextEditor& e) {
    e.Erase(false, true);
};
const TStep WordDelete = [](TTextEditor& e) {
    e.Erase(true, true);
};
// Enter uses the same call as Paste, not Type, so the break goes in as replacement text and not as
// typed text.
const TStep Enter = [](TTextEditor& e) {
    e.ReplaceSelection(TLines::LineBreak);
};
const TStep Undo = [](TTextEditor& e) {
    e.Undo();
};
const TStep Redo = [](TTextEditor& e) {
    e.Redo();
};
const TStep SelectAll = [](TTextEditor& e) {
    e.SelectAll();
};

// The text is captured by value since the step runs long after the argument is gone. Being a
// std::u16string, it can carry a NUL.
TStep Type(std::u16string text) {
    return [text](TTextEditor& e) {
        e.Type(text);
    };
}

// Differs from Type in the undo steps: typed texts that follow each other merge into one step,
// while this stands as its own.
TStep Paste(std::u16string text) {
    return [text](TTextEditor& e) {
        e.ReplaceSelection(text);
    };
}

// Stands for a double click, so the place is given outright and need not be where the caret is.
TStep WordAt(std::size_t line, std::size_t column) {
    return [line, column](TTextEditor& e) {
        e.SelectWordAt({line, column});
    };
}

// Before and After use the marked notation; Steps run in order between them.
struct TCase {
    const char* Description;
    std::u16string Before;
    std::vector<TStep> Steps;
    std::u16string After;
};

// Each case gets a new editor, so no undo step, goal column or selection passes from one row to
// the next. EXPECT rather than ASSERT lets the remaining rows run after a failure.
void Check(const TCase& c, TTextBoundaries boundaries) {
    TTextEditor editor(std::move(boundaries));
    Load(editor, c.Before);
    for (const TStep& step : c.Steps)
        step(editor);
    EXPECT_EQ(Show(editor), c.After) << c.Description;
}

} // namespace

TEST(TTextEditorTest, MovesAndSelects) {
    // In the goal column row the caret leaves column 3, has to stop at column 1 of "x", and
    // returns to 3 on the last line. Over "a, b" the first Ctrl+Right stops at 1, before the
    // comma, and the second takes the comma and the space to reach 3. Plain Left and Right on a
    // selection go to its edge without a further step.
    const TCase cases[] = {
        {"Right steps a character", u"ab|c", {Right}, u"abc|"},
        {"Left stops at the start", u"|abc", {Left}, u"|abc"},
        {"Right crosses a line break", u"a|\r\nb", {Right}, u"a\r\n|b"},
        {"Left crosses a line break", u"a\r\n|b", {Left}, u"a|\r\nb"},
        {"Left steps over a surrogate pair", u"a\U0001F600|b", {Left}, u"a|\U0001F600b"},
        {"Right steps over a surrogate pair", u"a|\U0001F600b", {Right}, u"a\U0001F600|b"},
        {"Left collapses a selection to its start", u"a^bc|d", {Left}, u"a|bcd"},
        {"Right collapses a selection to its end", u"a|bc^d", {Right}, u"abc|d"},
        {"Shift+Right extends", u"a^b|cd", {ShiftRight}, u"a^bc|d"},
        {"Shift+Left back over the anchor", u"a^b|cd", {ShiftLeft, ShiftLeft}, u"|a^bcd"},
        {"Ctrl+Left to the word's start", u"one two| three", {WordLeft}, u"one |two three"},
        {"Ctrl+Right to the next word", u"one |two three", {WordRight}, u"one two |three"},
        {"Ctrl+Right over punctuation", u"|a, b", {WordRight, WordRight}, u"a, |b"},
        {"Home and End", u"ab\r\ncd|e", {Home}, u"ab\r\n|cde"},
        {"End", u"ab\r\n|cde", {End}, u"ab\r\ncde|"},
        {"Ctrl+Home", u"ab\r\ncd|e", {TextStart}, u"|ab\r\ncde"},
        {"Ctrl+Shift+End", u"a|b\r\ncde", {ShiftTextEnd}, u"a^b\r\ncde|"},
        {"Down keeps the goal column over a short line",
         u"abc|d\r\nx\r\nabcd",
         {Down, Down},
         u"abcd\r\nx\r\nabc|d"},
        {"Up stops on the first line", u"ab|c", {Up}, u"ab|c"},
        {"Select all", u"ab|c\r\nd", {SelectAll}, u"^abc\r\nd|"},
        {"A double click selects a word", u"|one two", {WordAt(0, 5)}, u"one ^two|"},
    };
    for (const TCase& c : cases)
        Check(c, TTextBoundaries::CodePoints());
}

TEST(TTextEditorTest, Edits) {
    // Ctrl+Delete takes the space after the word, but Ctrl+Backspace leaves the one before it. A
    // lone LF or CR in pasted text becomes a CR LF break. The NUL row gives its length, 3, so that
    // the literal is not cut at the NUL.
    const TCase cases[] = {
        {"Typing inserts", u"a|c", {Type(u"b")}, u"ab|c"},
        {"Typing replaces the selection", u"a^bc|d", {Type(u"X")}, u"aX|d"},
        {"Backspace", u"ab|c", {Backspace}, u"a|c"},
        {"Backspace joins lines", u"ab\r\n|c", {Backspace}, u"ab|c"},
        {"Delete joins lines", u"ab|\r\nc", {Delete}, u"ab|c"},
        {"Backspace erases a surrogate pair whole", u"a\U0001F600|b", {Backspace}, u"a|b"},
        {"Delete erases a surrogate pair whole", u"a|\U0001F600b", {Delete}, u"a|b"},
        {"Backspace at the start does nothing", u"|ab", {Backspace}, u"|ab"},
        {"Ctrl+Backspace erases a word", u"one two|", {WordBackspace}, u"one |"},
        {"Ctrl+Delete erases a word and its space", u"|one two", {WordDelete}, u"|two"},
        {"Backspace erases a selection", u"a^bc|d", {Backspace}, u"a|d"},
        {"Enter breaks the line", u"ab|c", {Enter}, u"ab\r\n|c"},
        {"Pasted line breaks split lines", u"a|b", {Paste(u"1\n2\r3")}, u"a1\r\n2\r\n3|b"},
        {"Typed NULs are dropped", u"a|b", {Type(std::u16string(u"x\0y", 3))}, u"axy|b"},
    };
    for (const TCase& c : cases)
        Check(c, TTextBoundaries::CodePoints());
}

TEST(TTextEditorTest, UndoesAndRedoes) {
    // Undo puts back the selection as well as the text. In the row where a move ends the run, "b"
    // is typed before "a" and undone alone, leaving the caret at the start. After a new edit, Redo
    // has nothing left and changes nothing.
    const TCase cases[] = {
        {"A run of typing is one step", u"|", {Type(u"a"), Type(u"b"), Type(u"c"), Undo}, u"|"},
        {"Redo brings it back", u"|", {Type(u"a"), Type(u"b"), Undo, Redo}, u"ab|"},
        {"A move ends the run", u"|", {Type(u"a"), Left, Type(u"b"), Undo}, u"|a"},
        {"A run of Backspace is one step",
         u"abc|",
         {Backspace, Backspace, Backspace, Undo},
         u"abc|"},
        {"A run of Delete is one step", u"|abc", {Delete, Delete, Undo}, u"|abc"},
        {"Undo restores the selection", u"a^bc|d", {Type(u"X"), Undo}, u"a^bc|d"},
        {"A paste is a step of its own", u"|", {Type(u"a"), Paste(u"b"), Undo}, u"a|"},
        {"A new edit drops the redo steps", u"|", {Type(u"a"), Undo, Type(u"b"), Redo}, u"b|"},
        {"Undo with nothing to undo", u"ab|", {Undo}, u"ab|"},
    };
    for (const TCase& c : cases)
        Check(c, TTextBoundaries::CodePoints());
}

TEST(TTextEditorTest, StepsOverWholeClusters) {
    // A letter with two marks takes three code units, so the first Backspace row goes from column
    // 4 to 1 in a single step.
    const TCase cases[] = {
        {"Backspace erases a letter with its marks", u"xe\u0301\u0327|y", {Backspace}, u"x|y"},
        {"Delete erases a letter with its marks", u"x|e\u0301y", {Delete}, u"x|y"},
        {"Right steps over the marks", u"|e\u0301y", {Right}, u"e\u0301|y"},
        {"Left steps back over the marks", u"e\u0301|y", {Left}, u"|e\u0301y"},
        {"Shift+Right selects the whole cluster", u"|e\u0301y", {ShiftRight}, u"^e\u0301|y"},
        {"A word ends after its marks", u"|e\u0301 y", {WordDelete}, u"|y"},
    };
    for (const TCase& c : cases)
        Check(c, WithMarks());
}

TEST(TTextEditorTest, TakesWordsFromTheBoundaries) {
    // These hold only if the editor asks the given word functions. In the quotes and colon row,
    // column 2 is the colon and the selection runs from 1 to 4, the whole run between the letters.
    const TCase cases[] = {
        {"Ctrl+Right over a word with an apostrophe", u"|l'été vu", {WordRight}, u"l'été |vu"},
        {"Ctrl+Left over a decimal number", u"pi 3.14|", {WordLeft}, u"pi |3.14"},
        {"Ctrl+Right over one ideograph", u"|日本語", {WordRight}, u"日|本語"},
        {"Ctrl+Left over one ideograph", u"日本語|", {WordLeft}, u"日本|語"},
        {"Ctrl+Backspace erases a word with an apostrophe", u"vu l'été|", {WordBackspace}, u"vu |"},
        {"Ctrl+Delete erases a number and its space", u"|3.14 m", {WordDelete}, u"|m"},
        {"Punctuation next to a word still goes as one run",
         u"|a.. b",
         {WordRight, WordRight},
         u"a.. |b"},
        {"A double click selects a word with an apostrophe", u"|l'été", {WordAt(0, 1)}, u"^l'été|"},
        {"A double click selects one ideograph", u"|日本語", {WordAt(0, 1)}, u"日^本|語"},
        {"A double click selects a run of punctuation", u"|a\":\"b", {WordAt(0, 2)}, u"a^\":\"|b"},
    };
    for (const TCase& c : cases)
        Check(c, WithWordTables(TTextBoundaries::CodePoints()));
}

TEST(TTextEditorTest, WordsNeverSplitACharacter) {
    const std::u16string smiley = u"\U0001F600";
    const TCase cases[] = {
        {"Ctrl+Right steps over a pair", u"a|" + smiley + u"b", {WordRight}, u"a" + smiley + u"|b"},
        {"Ctrl+Left steps back over a pair",
         u"a" + smiley + u"|b",
         {WordLeft},
         u"a|" + smiley + u"b"},
        {"Ctrl+Delete erases a cluster whole", u"|e\u0301\u0327y", {WordDelete}, u"|y"},
        {"Ctrl+Backspace erases a cluster whole", u"xe\u0301|", {WordBackspace}, u"x|"},
        {"A double click selects a cluster whole", u"|xe\u0301y", {WordAt(0, 2)}, u"x^e\u0301|y"},
    };
    for (const TCase& c : cases)
        Check(c, WithWordsCutAnywhere());
}

// Lines can be one word of tens of megabytes: a word is looked for within a reach only, and
// the cut at the reach falls between two code points.
TEST(TTextEditorTest, LongWordsAreCrossedInSteps) {
    const std::size_t reach = TTextBoundaries::WordReach;
    // Three reaches long, so that two steps from either end still stop inside the word.
    const std::u16string letters(3 * reach, u'a');
    std::u16string smileys;
    // Each smiley takes two units, so this text is twice the reach.
    for (std::size_t i = 0; i < reach; ++i)
        smileys += u"\U0001F600";
    // The leading "a" puts every pair at an odd column. With an even reach, the cut would fall
    // inside a pair, so the caret is expected one unit further, at reach + 1. White space is
    // bounded as well: a run of twice the reach is crossed only halfway.
    const TCase cases[] = {
        {"Ctrl+Right",
         u"|" + letters,
         {WordRight, WordRight},
         letters.substr(0, 2 * reach) + u"|" + letters.substr(2 * reach)},
        {"Ctrl+Left",
         letters + u"|",
         {WordLeft},
         letters.substr(0, 2 * reach) + u"|" + letters.substr(2 * reach)},
        {"Ctrl+Right over pairs",
         u"|a" + smileys,
         {WordRight},
         u"a" + smileys.substr(0, reach) + u"|" + smileys.substr(reach)},
        {"A run of spaces",
         u"|" + std::u16string(2 * reach, u' ') + u"b",
         {WordRight},
         std::u16string(reach, u' ') + u"|" + std::u16string(reach, u' ') + u"b"},
    };
    for (const TCase& c : cases)
        Check(c, TTextBoundaries::CodePoints());
}

TEST(TTextEditorTest, PlacesNeverSplitACharacter) {
    TTextEditor editor(WithMarks());
    editor.Lines().SetText(u"a\U0001F600e\u0301");
    // The pair fills columns 1 and 2, the letter and its mark 3 and 4, and the line ends at 5. A
    // place inside a character goes back to its start, and one past the end comes back to 5.
    const struct {
        std::size_t Asked;
        std::size_t Placed;
    } rows[] = {{2, 1}, {4, 3}, {5, 5}, {9, 5}};
    for (const auto& row : rows) {
        editor.MoveCaret({0, row.Asked}, false);
        EXPECT_EQ(editor.Caret(), (TPosition{0, row.Placed})) << row.Asked;
    }
    // Both ends are moved back in the same way, from 2 to 1 and from 4 to 3, so the whole pair
    // goes and the letter keeps its mark.
    editor.Replace({0, 2}, {0, 4}, u"");
    EXPECT_EQ(editor.Lines().Text(), u"ae\u0301");
}

TEST(TTextEditorTest, ContentSetFromOutsideStartsAfresh) {
    TTextEditor editor;
    int resets = 0;
    // Only the first callback is set; the editor must cope with the empty ones, as the typing
    // below runs without them.
    editor.SetListener({[&resets] { ++resets; }, {}, {}});
    editor.Type(u"typed");
    editor.Lines().SetText(u"loaded\r\nlonger line");
    // Typing does not count as a reset; only the text set from outside does.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(editor.Caret(), TPosition{});
    EXPECT_FALSE(editor.CanUndo());
    // "longer line" has 11 units; the line break is not counted.
    EXPECT_EQ(editor.WidestLine(), 11u);
}

TEST(TTextEditorTest, TellsItsEditsAndKeepsTheLongestLine) {
    TTextEditor editor;
    editor.Lines().SetText(u"abc\r\nabcdef");
    // Keeps copies of what the callback was given, so the units can be compared after the call is
    // over.
    struct TTold {
        TPosition From;
        std::u16string Removed;
        std::u16string Inserted;
    };
    std::vector<TTold> told;
    editor.SetListener(
        {{},
         [&told](TPosition from, TNarrowOrWideUnits removed, TNarrowOrWideUnits inserted) {
             told.push_back({from, removed.ToU16String(), inserted.ToU16String()});
         },
         {}});
    // Leaves "ab" on the second line, so the longest line becomes the first, with 3 units. The
    // undo tells its work as an edit too, inserting "cdef", and the longest line is 6 again.
    editor.Replace({1, 2}, {1, 6}, u"");
    // ASSERT, because the lines below read the first entry and there would be none if the edit had
    // not been told.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].From, (TPosition{1, 2}));
    EXPECT_EQ(told[0].Removed, u"cdef");
    EXPECT_EQ(told[0].Inserted, u"");
    EXPECT_EQ(editor.WidestLine(), 3u);
    editor.Undo();
    EXPECT_EQ(editor.WidestLine(), 6u);
    EXPECT_EQ(told.back().Inserted, u"cdef");
}

// Random sessions over text full of pairs and marks: the caret and the anchor never stand
// inside a character, undoing every step gives back the first text, and redoing them all
// gives back the last.
TEST(TTextEditorTest, RandomSessionsKeepCharactersWholeAndUndoCompletely) {
    const std::u16string pieces[] = {u"a", u"e\u0301", u"\U0001F600", u"\r\n",
                                     u" ", u",",       u"\u00E9",     u"x\u0301\u0327"};
    const TTextBoundaries boundaries = WithMarks();
    // The fixed seed gives the same sessions on every run with the same standard library, so a
    // reported session and step can be reached again.
    std::mt19937 random(17);
    // Gives 0 to n - 1, so n must not be 0.
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto insideCharacter = [&boundaries](const TTextEditor& editor, TPosition p) {
        const std::u16string line = editor.Lines().Line(p.Line);
        return p.Column > 0 && p.Column < line.size() &&
               boundaries.Next(line, boundaries.Previous(line, p.Column)) != p.Column;
    };
    for (int session = 0; session < 200; ++session) {
        TTextEditor editor(boundaries);
        std::u16string start;
        for (std::size_t i = pick(12); i > 0; --i)
            start += pieces[pick(std::size(pieces))];
        // The pieces break lines with CR LF, the form in which Text gives them back, so the text
        // after the last undo can be compared with this one directly.
        editor.Lines().SetText(start);
        for (int step = 0; step < 30; ++step) {
            const bool select = pick(2) == 0;
            const bool byWord = pick(3) == 0;
            switch (pick(8)) {
            case 0:
                editor.MoveLeft(select, byWord);
                break;
            case 1:
                editor.MoveRight(select, byWord);
                break;
            case 2:
                editor.MoveVertically(1, pick(2) == 0, select);
                break;
            case 3:
                editor.Erase(pick(2) == 0, byWord);
                break;
            case 4:
                editor.Type(pieces[pick(std::size(pieces))]);
                break;
            case 5:
                editor.ReplaceSelection(pieces[pick(std::size(pieces))]);
                break;
            case 6:
                editor.MoveCaret({pick(4), pick(12)}, select);
                break;
            default:
                editor.SelectWordAt({pick(4), pick(12)});
                break;
            }
            // ASSERT stops at the first bad place, as the states after it would only carry the
            // same fault along.
            ASSERT_FALSE(insideCharacter(editor, editor.Caret())) << session << ":" << step;
            ASSERT_FALSE(insideCharacter(editor, editor.Anchor())) << session << ":" << step;
        }
        const std::u16string last = editor.Lines().Text();
        // Only the texts are compared after undoing and redoing; the caret is left out.
        while (editor.CanUndo())
            editor.Undo();
        EXPECT_EQ(editor.Lines().Text(), start) << session;
        while (editor.CanRedo())
            editor.Redo();
        EXPECT_EQ(editor.Lines().Text(), last) << session;
    }
}

namespace {

// Every place a move can start from on the first line, and where each move goes from there.
std::vector<std::u16string> MovesOnFirstLine(const TTextEditor& editor, std::size_t from,
                                             std::size_t to, std::size_t shift) {
    const TTextNavigation& nav = editor.Navigation();
    // Takes the shift off again, so that the same place reads alike on a short line and on one
    // with filler in front. The line number shows when a move crosses a break. The column must not
    // be less than the shift.
    const auto shown = [shift](TPosition p) {
        return std::to_string(p.Line) + ":" + std::to_string(p.Column - shift);
    };
    std::vector<std::u16string> moves;
    // The end is included, and so are columns inside a character, for which Clamped shows where
    // the move really begins.
    for (std::size_t column = from; column <= to; ++column) {
        const TPosition p{0, column + shift};
        const TTextNavigation::TRun word = nav.WordAt(p);
        // In order: the place itself, the next and previous character, the next and previous word,
        // and the word around it.
        const std::string row = shown(nav.Clamped(p)) + " " + shown(nav.NextChar(p)) + " " +
                                shown(nav.PreviousChar(p)) + " " + shown(nav.NextWord(p)) + " " +
                                shown(nav.PreviousWord(p)) + " " + shown({0, word.Start}) + "-" +
                                shown({0, word.End});
        moves.push_back(TNarrowOrWideUnits(std::string_view(row)).ToU16String());
    }
    return moves;
}

} // namespace

// The same text held one byte a unit or two: moves, selections and edits give the same places
// and the same text. The wide copy has a unit above U+00FF on the next line.
TEST(TTextEditorTest, NarrowAndWideLinesMoveAlike) {
    // One byte stands for one unit up to U+00FF. Literals are split where the next letter is a hex
    // digit, as after \xDF, which would otherwise take in the "e".
    const struct {
        const char* Description;
        std::string Latin1;
    } rows[] = {
        {"ASCII words and punctuation", "{\"fNom\":\"Dupont\", \"fAge\":42}, x_y  z"},
        {"Letters above 0x7F", "l'\xE9t\xE9 d\xE9j\xE0 vu, Stra\xDF"
                               "e \xFF\xFF."},
        {"No-break spaces and control units", "a\xA0\xA0"
                                              "b\t\tc\x85"
                                              "d \xBF? \xD7"},
    };
    for (const auto& row : rows) {
        const std::u16string text = TNarrowOrWideUnits(std::string_view(row.Latin1)).ToU16String();
        TTextEditor narrow;
        // Both second lines have two units, so the two texts have the same shape and differ only
        // in how they are held.
        narrow.Lines().TakeNarrowText(row.Latin1 + "\r\nzz");
        TTextEditor wide;
        wide.Lines().SetText(text + u"\r\n\u0100z");
        // Without this the test could pass by comparing two wide copies.
        EXPECT_FALSE(narrow.Lines().HasWideUnits()) << row.Description;
        EXPECT_EQ(narrow.Lines().Line(0), text) << row.Description;
        EXPECT_EQ(MovesOnFirstLine(narrow, 0, text.size(), 0),
                  MovesOnFirstLine(wide, 0, text.size(), 0))
            << row.Description;
        // Stops before the end of the line, so each double click falls on a unit; the moves above
        // do include the end.
        for (std::size_t column = 0; column < text.size(); ++column) {
            narrow.SelectWordAt({0, column});
            wide.SelectWordAt({0, column});
            EXPECT_EQ(narrow.SelectedText(), wide.SelectedText())
                << row.Description << " " << column;
        }
    }
}

// A document replaced whole and then undone comes back unit for unit, whatever width the
// replacement and the runs of typing and erasing had.
TEST(TTextEditorTest, UndoGivesBackANarrowDocumentExactly) {
    const std::string document = "{\"fNom\":\"M\xFCller\",\"fPrenom\":\"Zo\xEB\",\"fAge\":7}";
    // The steps start at the end of the document, so the erasing row first takes back the wide
    // unit it typed and then the narrow "}" and "7". The typing row changes width twice within one
    // run.
    const struct {
        const char* Description;
        std::vector<TStep> Steps;
    } rows[] = {
        {"Replaced by wide text", {SelectAll, Paste(u"\u0100\u4E00")}},
        {"Replaced by narrow text", {SelectAll, Paste(u"\u00E9t\u00E9")}},
        {"Emptied", {SelectAll, Backspace}},
        {"Typing narrow then wide", {Type(u"\u00E9"), Type(u"\u0101"), Type(u"\u00FF")}},
        {"Erasing past a wide unit typed", {Type(u"\u0101"), Backspace, Backspace, Backspace}},
        {"Erasing forward", {TextStart, Delete, Delete, Delete}},
    };
    const std::u16string original = TNarrowOrWideUnits(std::string_view(document)).ToU16String();
    for (const auto& row : rows) {
        TTextEditor editor;
        editor.Lines().TakeNarrowText(document);
        // A load leaves the caret at the start; the typing and erasing rows need it at the end.
        editor.MoveEnd(false, true);
        for (const TStep& step : row.Steps)
            step(editor);
        const std::u16string edited = editor.Lines().Text();
        while (editor.CanUndo())
            editor.Undo();
        EXPECT_EQ(editor.Lines().Text(), original) << row.Description;
        while (editor.CanRedo())
            editor.Redo();
        EXPECT_EQ(editor.Lines().Text(), edited) << row.Description;
    }
}

// On a line too long to read whole, a move reads a window around its column: the places it
// finds are those that the same text gives on a short line, read whole, even for moves that
// reach far (long runs of white space and punctuation, pairs and marks across the reach).
TEST(TTextEditorTest, MovesOnALongLineMatchTheSameTextShort) {
    const std::size_t reach = TTextBoundaries::WordReach;
    // The runs are sized around the reach, a little over or just one short of it, so that the end
    // of a run and the end of the reach seldom fall together.
    const struct {
        const char* Description;
        std::u16string Unit; // repeated to make the text
        TTextBoundaries Boundaries;
    } rows[] = {
        {"Runs of punctuation and spaces longer than the reach",
         Repeated(u",", 3 * reach) + Repeated(u" ", 3 * reach) + Repeated(u"w", reach + 7) + u" ",
         TTextBoundaries::CodePoints()},
        {"Spaces just short of the reach between long runs of punctuation",
         Repeated(u";", 3 * reach) + Repeated(u" ", reach - 1), TTextBoundaries::CodePoints()},
        {"Pairs and spaces",
         Repeated(u"\U0001F600", reach + 3) + Repeated(u" ", 2 * reach + 1) + u".",
         TTextBoundaries::CodePoints()},
        {"Marks and punctuation",
         Repeated(u"e\u0301", reach) + Repeated(u"-", 2 * reach + 5) + Repeated(u"\t", reach),
         WithMarks()},
    };
    // Just under the limit up to which a line is read whole, so the short editor can serve as the
    // reference.
    const std::size_t shortLength = TTextNavigation::WholeLine - 100;
    // Filler on both sides makes the line several times the limit. Its odd length also changes the
    // parity of every column, so agreement cannot come from pairs falling on the same even or odd
    // columns.
    const std::size_t filler = 2 * TTextNavigation::WholeLine + 3;
    for (const auto& row : rows) {
        // One repetition more than the division gives, so that the text is never shorter than the
        // cut that follows. The cut may split a pair or a cluster at the end, alike in both lines.
        const std::u16string text = Repeated(row.Unit, shortLength / row.Unit.size() + 1);
        const std::u16string shortLine = text.substr(0, shortLength);
        const std::u16string longLine =
            std::u16string(filler, u'z') + shortLine + std::u16string(filler, u'z');
        TTextEditor shortEditor(row.Boundaries);
        shortEditor.Lines().SetText(shortLine);
        TTextEditor longEditor(row.Boundaries);
        longEditor.Lines().SetText(longLine);
        // Far enough from the short line's ends that no move meets them.
        const std::size_t from = TTextNavigation::Reach;
        // The range is empty if shortLength is less than twice Reach, and the comparison would
        // then hold without testing a single move, so keep this in mind when either constant
        // changes.
        const std::size_t to = shortLength - TTextNavigation::Reach;
        // The long line is asked at the same columns plus the filler, and the filler is taken off
        // again in the result, so the two lists must be equal entry by entry.
        EXPECT_EQ(MovesOnFirstLine(shortEditor, from, to, 0),
                  MovesOnFirstLine(longEditor, from, to, filler))
            << row.Description;
    }
}

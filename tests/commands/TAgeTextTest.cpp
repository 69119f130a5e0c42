/*
 * Checks the text rules of the age box, from key press to value. Filter strips a whole text down
 * to digits and signs, Type turns one key into an edit of the text, Commit turns the finished text
 * into an age from 0 to 150, Step adds a change to what the box shows, and Show writes the value
 * back. Nothing is kept between calls: the previous value is passed in, and comes back when the
 * text is not a number.
 */
#include "TAgeText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Cuts each unit down to one char, so that a failed check prints readable text; this is exact for
// the ASCII texts expected here.
std::string Narrow(std::u16string_view text) {
    return {text.begin(), text.end()};
}

std::u16string Digits(std::size_t count, char16_t digit) {
    return std::u16string(count, digit);
}

TEST(TAgeTextTest, Filter_keepsOnlyDigitsAndSigns) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        std::u16string Kept;
    };
    const TCase cases[] = {
        {"decimal point dropped", u"2.5", u"25"},
        {"signs kept in place", u"+1-2", u"+1-2"},
        {"letters and spaces dropped", u" a4b2 ", u"42"},
        {"non-ASCII digits and letters dropped", u"\u0663\u00e9\u00bd7", u"7"},
        {"full-width plus dropped", u"\uff0b3", u"3"},
        {"nothing accepted", u"abc", u""},
        {"empty", u"", u""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Narrow(TAgeText::Filter(c.Text)), Narrow(c.Kept)) << c.Description;
}

TEST(TAgeTextTest, Type_followsTheSignRules) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        std::size_t Cursor;
        std::size_t SelectionStart;
        std::size_t SelectionLength;
        char16_t Typed;
        // Replace Length units from Start with Inserted; an ignored key is an edit of length 0
        // with nothing inserted.
        TAgeText::TEdit Edit;
    };
    // Typing '-' at the start of "+5" gives {0, 1, "-"}, hence "-5"; between the two signs of "+-"
    // the sign on the left wins and the key is ignored. With a selection, the neighbouring signs
    // no longer count. An ignored letter reports the cursor, 3, and not the selection's start, 0,
    // so the selected text is not deleted.
    const TCase cases[] = {
        {"digit inserted at the cursor", u"12", 1, 1, 0, u'5', {1, 0, u"5"}},
        {"sign into empty text", u"", 0, 0, 0, u'-', {0, 0, u"-"}},
        {"sign before digits", u"12", 0, 0, 0, u'+', {0, 0, u"+"}},
        {"sign after digits still typed", u"12", 2, 2, 0, u'-', {2, 0, u"-"}},
        {"sign directly after a sign ignored", u"+5", 1, 1, 0, u'-', {1, 0, u""}},
        {"same sign after a sign ignored", u"-", 1, 1, 0, u'-', {1, 0, u""}},
        {"sign directly before a sign replaces it", u"+5", 0, 0, 0, u'-', {0, 1, u"-"}},
        {"sign between two signs ignored", u"+-", 1, 1, 0, u'+', {1, 0, u""}},
        {"digit after a sign inserted", u"-", 1, 1, 0, u'7', {1, 0, u"7"}},
        {"letter ignored", u"12", 1, 1, 0, u'a', {1, 0, u""}},
        {"decimal point ignored", u"12", 2, 2, 0, u'.', {2, 0, u""}},
        {"non-ASCII digit ignored", u"12", 2, 2, 0, u'\u0663', {2, 0, u""}},
        {"digit replaces the selection", u"150", 3, 0, 3, u'4', {0, 3, u"4"}},
        {"sign replaces the selection, no sign rule", u"+12", 3, 1, 2, u'-', {1, 2, u"-"}},
        {"letter leaves the selection", u"150", 3, 0, 3, u'x', {3, 0, u""}},
    };
    for (const TCase& c : cases) {
        const TAgeText::TEdit edit =
            TAgeText::Type(c.Text, c.Cursor, c.SelectionStart, c.SelectionLength, c.Typed);
        EXPECT_EQ(edit.Start, c.Edit.Start) << c.Description;
        EXPECT_EQ(edit.Length, c.Edit.Length) << c.Description;
        EXPECT_EQ(Narrow(edit.Inserted), Narrow(c.Edit.Inserted)) << c.Description;
    }
}

TEST(TAgeTextTest, Commit_turnsTheTextIntoAValueInRange) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        int Previous;
        int Value;
    };
    // The rows of 25 digits do not fit any built-in integer type, yet must give the nearest limit
    // instead of overflowing. The length of the text cannot decide this alone: 25 zeros and an 8
    // are 26 digits and still mean 8. A lone or misplaced sign is no number, so the previous
    // value, 33, stays.
    const TCase cases[] = {
        {"plain number", u"42", 7, 42},
        {"leading zeros", u"007", 1, 7},
        {"leading plus", u"+12", 1, 12},
        {"minus zero", u"-0", 5, 0},
        {"empty is zero", u"", 99, 0},
        {"above the range", u"200", 1, 150},
        {"the maximum", u"150", 1, 150},
        {"one above the maximum", u"151", 1, 150},
        {"below the range", u"-7", 3, 0},
        {"25 digits", Digits(25, u'9'), 3, 150},
        {"25 negative digits", u"-" + Digits(25, u'9'), 3, 0},
        {"25 zeros then a digit", Digits(25, u'0') + u"8", 3, 8},
        {"lone plus keeps the value", u"+", 33, 33},
        {"lone minus keeps the value", u"-", 33, 33},
        {"sign after digits keeps the value", u"1-2", 33, 33},
        {"trailing sign keeps the value", u"12+", 33, 33},
        {"two signs keep the value", u"+-5", 33, 33},
        {"doubled sign keeps the value", u"--5", 33, 33},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TAgeText::Commit(c.Text, c.Previous), c.Value) << c.Description;
}

TEST(TAgeTextTest, Step_startsFromTheValueTheBoxShows) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        int Previous;
        int Delta;
        int Value;
    };
    // The change is not simply added to the committed value: "200" commits to 150, but one step
    // down gives 150 and not 149, as if 200 - 1 = 199 were limited afterwards. Likewise "-7" and
    // one step up gives 0, not 1. A text that is no number starts from the previous value: "1-2"
    // after 9 gives 10.
    const TCase cases[] = {
        {"up from the shown value", u"41", 41, 1, 42},
        {"down from the shown value", u"41", 41, -1, 40},
        {"up at the maximum stays", u"150", 150, 1, 150},
        {"down at the minimum stays", u"0", 0, -1, 0},
        {"typed text committed first", u"20", 3, 1, 21},
        {"typed above the range, up gives the maximum", u"200", 3, 1, 150},
        {"typed above the range, down gives the maximum", u"200", 3, -1, 150},
        {"typed below the range, up gives the minimum", u"-7", 3, 1, 0},
        {"typed below the range, down gives the minimum", u"-7", 3, -1, 0},
        {"typed 25 digits, down gives the maximum", Digits(25, u'9'), 3, -1, 150},
        {"empty text counts as zero", u"", 9, 1, 1},
        {"not a number steps the previous value", u"1-2", 9, 1, 10},
        {"vertical step capped", u"148", 148, 5, 150},
        {"vertical step floored", u"3", 3, -5, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TAgeText::Step(c.Text, c.Previous, c.Delta), c.Value) << c.Description;
}

TEST(TAgeTextTest, Show_writesPlainDecimal) {
    EXPECT_EQ(Narrow(TAgeText::Show(0)), "0");
    EXPECT_EQ(Narrow(TAgeText::Show(7)), "7");
    EXPECT_EQ(Narrow(TAgeText::Show(150)), "150");
}

} // namespace

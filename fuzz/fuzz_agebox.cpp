// The age box driven by any sequence of keys, pastes, commits, steps and drags, through the
// same rules the real box uses. Whatever happens, the value stays within 0..150, the text
// holds only digits and signs, every edit stays inside the text, and commits and steps agree
// with a plain reading of the rules.
//
// Each input byte is one action; the upper-case letters below are commands, every other byte
// is a typed character (bytes from 0x80 stand for the full-width forms U+FF00 to U+FF7F,
// full-width digits and signs among them):
//   E Enter, F focus lost (both commit), X Escape, U Up, D Down,
//   L R H Z cursor left, right, home, end, A select all, B Backspace, C Delete,
//   P paste the bytes up to the next Q, G drag (see Drag).
#include "FuzzInput.h"
#include "TAgeDrag.h"
#include "TAgeText.h"

#include <algorithm>
#include <string>

namespace {

class TActions {
public:
    TActions(const std::uint8_t* data, std::size_t size)
        : FData(data)
        , FSize(size) {}
    bool Next(std::uint8_t& byte) {
        if (FAt == FSize)
            return false;
        byte = FData[FAt++];
        return true;
    }
    // A signed pixel offset for a drag.
    int Offset() {
        std::uint8_t byte = 0;
        Next(byte);
        return static_cast<std::int8_t>(byte);
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};

char16_t Typed(std::uint8_t byte) {
    return byte < 0x80 ? char16_t{byte} : static_cast<char16_t>(0xFF00 + (byte - 0x80));
}

// A plain reading of the commit rule: empty is 0, a sign and digits a number limited to the
// range, anything else no number.
enum class TReadingKind { None, Below, Above, InRange };
struct TReading {
    TReadingKind Kind;
    int Value;
};

TReading Read(std::u16string_view text) {
    if (text.empty())
        return {TReadingKind::InRange, 0};
    const bool negative = text.front() == u'-';
    if (text.front() == u'-' || text.front() == u'+')
        text.remove_prefix(1);
    if (text.empty() ||
        !std::ranges::all_of(text, [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return {TReadingKind::None, 0};
    text.remove_prefix(std::min(text.find_first_not_of(u'0'), text.size()));
    if (text.size() > 3)
        return {negative ? TReadingKind::Below : TReadingKind::Above, 0};
    int value = 0;
    for (char16_t c : text)
        value = value * 10 + (c - u'0');
    if (negative && value > 0)
        return {TReadingKind::Below, 0};
    if (value > TAgeText::Maximum)
        return {TReadingKind::Above, 0};
    return {TReadingKind::InRange, value};
}

int ExpectedCommit(std::u16string_view text, int previous) {
    const TReading reading = Read(text);
    switch (reading.Kind) {
    case TReadingKind::None:
        return previous;
    case TReadingKind::Below:
        return TAgeText::Minimum;
    case TReadingKind::Above:
        return TAgeText::Maximum;
    default:
        return reading.Value;
    }
}

int ExpectedStep(std::u16string_view text, int previous, int delta) {
    const TReading reading = Read(text);
    if (reading.Kind == TReadingKind::Below || reading.Kind == TReadingKind::Above)
        return ExpectedCommit(text, previous);
    const int from = reading.Kind == TReadingKind::None ? previous : reading.Value;
    return std::clamp(from + delta, TAgeText::Minimum, TAgeText::Maximum);
}

// The box: its text, cursor, selection and value, changed as the real box changes them.
class TBox {
public:
    void Act(std::uint8_t action, TActions& actions) {
        switch (action) {
        case 'E':
        case 'F':
            return Commit();
        case 'X':
            Show(FValue);
            return SelectAll();
        case 'U':
            return StepBy(1);
        case 'D':
            return StepBy(-1);
        case 'L':
            return MoveTo(FCursor == 0 ? 0 : FCursor - 1);
        case 'R':
            return MoveTo(std::min(FCursor + 1, FText.size()));
        case 'H':
            return MoveTo(0);
        case 'Z':
            return MoveTo(FText.size());
        case 'A':
            return SelectAll();
        case 'B':
            return Erase(FCursor == 0 ? 0 : FCursor - 1, FCursor);
        case 'C':
            return Erase(FCursor, std::min(FCursor + 1, FText.size()));
        case 'P':
            return Paste(actions);
        case 'G':
            return Drag(actions);
        default:
            return Type(Typed(action));
        }
    }

    void CheckState() const {
        Expect(FValue >= TAgeText::Minimum && FValue <= TAgeText::Maximum, "value out of range");
        Expect(std::ranges::all_of(FText, TAgeText::IsAccepted), "a refused character in the text");
        Expect(FCursor <= FText.size(), "the cursor is past the text");
        Expect(FSelectionStart + FSelectionLength <= FText.size(),
               "the selection is past the text");
    }

private:
    void Show(int value) {
        Expect(value >= TAgeText::Minimum && value <= TAgeText::Maximum, "a value out of range");
        FValue = value;
        FText = TAgeText::Show(value);
        Expect(FText == TAgeText::Filter(FText) && !FText.empty(), "a shown value is no number");
        Expect(TAgeText::Commit(FText, TAgeText::Maximum - value) == value,
               "a shown value does not commit to itself");
        MoveTo(FText.size());
    }

    void Commit() {
        const int expected = ExpectedCommit(FText, FValue);
        Expect(TAgeText::Commit(FText, FValue) == expected, "a commit breaks the rule");
        Show(expected);
    }

    void StepBy(int delta) {
        const int expected = ExpectedStep(FText, FValue, delta);
        Expect(TAgeText::Step(FText, FValue, delta) == expected, "a step breaks the rule");
        Show(expected);
    }

    void MoveTo(std::size_t cursor) {
        FCursor = cursor;
        FSelectionStart = cursor;
        FSelectionLength = 0;
    }

    void SelectAll() {
        FCursor = FText.size();
        FSelectionStart = 0;
        FSelectionLength = FText.size();
    }

    void Replace(std::size_t start, std::size_t length, std::u16string_view inserted) {
        FText.replace(start, length, inserted);
        MoveTo(start + inserted.size());
    }

    void Erase(std::size_t from, std::size_t to) {
        if (FSelectionLength > 0)
            return Replace(FSelectionStart, FSelectionLength, {});
        Replace(from, to - from, {});
    }

    void Type(char16_t typed) {
        const std::size_t start = FSelectionLength > 0 ? FSelectionStart : FCursor;
        const TAgeText::TEdit edit = TAgeText::Type(FText, FCursor, start, FSelectionLength, typed);
        Expect(edit.Start <= FText.size() && edit.Length <= FText.size() - edit.Start,
               "an edit reaches past the text");
        Expect(edit.Inserted.empty() || edit.Inserted == std::u16string(1, typed),
               "an edit inserts what was not typed");
        if (FSelectionLength > 0 && !edit.Inserted.empty())
            Expect(edit.Start == FSelectionStart && edit.Length == FSelectionLength,
                   "a typed character does not replace the selection");
        if (edit.Length > 0 || !edit.Inserted.empty())
            Replace(edit.Start, edit.Length, edit.Inserted);
    }

    void Paste(TActions& actions) {
        std::u16string pasted;
        for (std::uint8_t byte = 0; actions.Next(byte) && byte != 'Q';)
            pasted += Typed(byte);
        const std::u16string kept = TAgeText::Filter(pasted);
        Expect(kept.size() <= pasted.size(), "a paste gains characters");
        if (FSelectionLength > 0)
            Replace(FSelectionStart, FSelectionLength, kept);
        else
            Replace(FCursor, 0, kept);
    }

    // G, then the pointer's press position as two signed bytes, a count of moves (low four
    // bits), and each move as two signed bytes from the pointer's last place.
    void Drag(TActions& actions) {
        int x = actions.Offset();
        int y = actions.Offset();
        TAgeDrag drag;
        drag.Press(x, y);
        std::uint8_t moves = 0;
        actions.Next(moves);
        for (int move = 0; move < (moves & 0xF); ++move) {
            x += actions.Offset();
            y += actions.Offset();
            const int delta = drag.Move(x, y);
            CheckDragStep(drag.Decided(), delta);
            if (delta != 0)
                StepBy(delta);
        }
    }

    static void CheckDragStep(TAgeDrag::TDirection direction, int delta) {
        using enum TAgeDrag::TDirection;
        const int step = direction == Horizontal ? 1 : direction == Vertical ? 5 : 0;
        Expect(delta == 0 || delta == step || delta == -step, "a drag step of the wrong size");
    }

    std::u16string FText = TAgeText::Show(0);
    std::size_t FCursor = FText.size();
    std::size_t FSelectionStart = FCursor;
    std::size_t FSelectionLength = 0;
    int FValue = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TActions actions(data, size);
    TBox box;
    for (std::uint8_t action = 0; actions.Next(action);) {
        box.Act(action, actions);
        box.CheckState();
    }
    return 0;
}

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The age box's rules, free of any widget: which characters its text takes, how typing a sign
// edits the text, how the text becomes the value and how a step changes the value.
class TAgeText {
public:
    static constexpr int Minimum = 0;
    static constexpr int Maximum = 150;

    // A change of the text: the characters [Start, Start + Length) give way to Inserted, and
    // the cursor ends after Inserted. Length 0 and nothing inserted leave the text as it was.
    struct TEdit {
        std::size_t Start = 0;
        std::size_t Length = 0;
        std::u16string Inserted;
        bool operator==(const TEdit&) const = default;
    };

    static bool IsAccepted(char16_t c);
    static std::u16string Filter(std::u16string_view text);

    // Typing one character with the cursor at `cursor` and [selectionStart, selectionStart +
    // selectionLength) selected.
    static TEdit Type(std::u16string_view text, std::size_t cursor, std::size_t selectionStart,
                      std::size_t selectionLength, char16_t typed);

    static int Limit(long long value);
    static int Commit(std::u16string_view text, int previous);
    static int Step(std::u16string_view text, int previous, int delta);
    static std::u16string Show(int value);

private:
    static std::optional<long long> Number(std::u16string_view text);
};

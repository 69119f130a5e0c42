#include "TAgeText.h"

#include <algorithm>

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsSign(char16_t c) {
    return c == u'+' || c == u'-';
}

// Far beyond the range, yet small enough that no count of digits can overflow: a longer
// number is limited all the same.
constexpr long long Saturation = 1'000'000;

} // namespace

bool TAgeText::IsAccepted(char16_t c) {
    return IsDigit(c) || IsSign(c);
}

std::u16string TAgeText::Filter(std::u16string_view text) {
    std::u16string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), IsAccepted);
    return kept;
}

TAgeText::TEdit TAgeText::Type(std::u16string_view text, std::size_t cursor,
                               std::size_t selectionStart, std::size_t selectionLength,
                               char16_t typed) {
    if (!IsAccepted(typed))
        return {cursor, 0, {}};
    if (selectionLength > 0)
        return {selectionStart, selectionLength, std::u16string(1, typed)};
    if (IsSign(typed) && cursor > 0 && IsSign(text[cursor - 1]))
        return {cursor, 0, {}};
    if (IsSign(typed) && cursor < text.size() && IsSign(text[cursor]))
        return {cursor, 1, std::u16string(1, typed)};
    return {cursor, 0, std::u16string(1, typed)};
}

int TAgeText::Limit(long long value) {
    return static_cast<int>(std::clamp<long long>(value, Minimum, Maximum));
}

int TAgeText::Commit(std::u16string_view text, int previous) {
    return Limit(Number(text).value_or(previous));
}

// A typed number outside the range is only limited: the step is taken from a number the box
// could show, never from the typed one.
int TAgeText::Step(std::u16string_view text, int previous, int delta) {
    const long long typed = Number(text).value_or(previous);
    if (typed < Minimum || typed > Maximum)
        return Limit(typed);
    return Limit(typed + delta);
}

std::u16string TAgeText::Show(int value) {
    const std::string digits = std::to_string(Limit(value));
    return {digits.begin(), digits.end()};
}

// Empty text is 0; an optional sign followed by at least one digit is that number, saturated;
// anything else is no number.
std::optional<long long> TAgeText::Number(std::u16string_view text) {
    if (text.empty())
        return 0;
    const bool negative = text.front() == u'-';
    if (IsSign(text.front()))
        text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
        return std::nullopt;
    long long number = 0;
    for (const char16_t digit : text)
        number = std::min(number * 10 + (digit - u'0'), Saturation);
    return negative ? -number : number;
}

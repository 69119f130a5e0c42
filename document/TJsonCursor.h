#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The position of the JSON reader in its text, and the reading of the tokens that do not nest:
// whitespace, literals, numbers and strings.
//
// The reader's grammar is that of an ASCII text in which every character above U+007F stands
// for its six-character escape (backslash, u, four upper-case hexadecimal digits of its code
// unit; an unpaired surrogate counts as U+FFFD). The cursor keeps that in mind instead of
// building the escaped text: outside a string a non-ASCII character can only refuse the text,
// inside one it reads back as itself, and only after a backslash, or among the four digits of a
// \u escape, does its escape show through. A leading byte-order mark is skipped, unless it is
// the whole text.
//
// Every member is defined here so that the reader's loops inline into their callers.
class TJsonCursor {
public:
    static constexpr int EndOfText = -1;

    explicit TJsonCursor(std::u16string_view text)
        : FBegin(text.data())
        , FPos(FBegin)
        , FEnd(FBegin + text.size()) {
        if (text.size() >= 2 && text[0] == u'\uFEFF')
            ++FPos;
    }

    bool AtEnd() const { return FPos == FEnd; }
    // The character at the cursor, or EndOfText.
    int Peek() const { return FPos != FEnd ? *FPos : EndOfText; }
    void Advance() { ++FPos; }

    // Steps over the character c if it is the one at the cursor.
    bool Take(char16_t c) {
        if (FPos == FEnd || *FPos != c)
            return false;
        ++FPos;
        return true;
    }

    void SkipWhitespace() {
        while (FPos != FEnd && IsWhitespace(*FPos))
            ++FPos;
    }

    // Reads the ASCII word at the cursor (a literal: true, false or null).
    bool TakeWord(std::u16string_view word) {
        if (static_cast<std::size_t>(FEnd - FPos) < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (FPos[i] != word[i])
                return false;
        FPos += word.size();
        return true;
    }

    // Reads the number that starts at the cursor (a minus sign or a digit); written is the
    // number exactly as it stands in the text. The number ends at the first character that
    // cannot continue it, which is left to the caller.
    bool ReadNumber(std::u16string_view& written) {
        const char16_t* start = FPos;
        Take(u'-');
        if (!IsDigitAt(FPos))
            return false;
        if (*FPos == u'0') {
            ++FPos;
            if (IsDigitAt(FPos))
                return false;
        } else {
            SkipDigits();
        }
        if (Take(u'.') && !SkipDigits())
            return false;
        if (FPos != FEnd && (*FPos == u'e' || *FPos == u'E')) {
            ++FPos;
            if (!Take(u'+'))
                Take(u'-');
            if (!SkipDigits())
                return false;
        }
        written = std::u16string_view(start, static_cast<std::size_t>(FPos - start));
        return true;
    }

    // Reads the string whose opening double quote is at the cursor. value is a view into the
    // text when the string holds no escape and no unpaired surrogate, otherwise into a buffer
    // of the cursor; either way it lasts until the next string is read.
    bool ReadString(std::u16string_view& value) {
        const char16_t* start = ++FPos;
        while (FPos != FEnd) {
            const char16_t c = *FPos;
            if (c == u'"') {
                value = std::u16string_view(start, static_cast<std::size_t>(FPos - start));
                ++FPos;
                return true;
            }
            if (c == u'\\' || IsSurrogate(c)) {
                if (!IsPairAt(FPos))
                    return DecodeString(start, value);
                ++FPos;
            }
            ++FPos;
        }
        return false;
    }

private:
    static bool IsWhitespace(char16_t c) {
        constexpr std::uint64_t spaces =
            (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
        return c <= u' ' && ((spaces >> c) & 1) != 0;
    }
    static bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
    // A character of a string that stands for itself whatever surrounds it.
    static bool IsPlain(char16_t c) { return c != u'"' && c != u'\\' && !IsSurrogate(c); }
    static bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    static bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

    bool IsDigitAt(const char16_t* p) const { return p != FEnd && *p >= u'0' && *p <= u'9'; }

    // Skips a run of digits; false when there is none.
    bool SkipDigits() {
        const char16_t* start = FPos;
        while (IsDigitAt(FPos))
            ++FPos;
        return FPos != start;
    }

    // True when the code unit at p is a high surrogate with its low surrogate after it.
    bool IsPairAt(const char16_t* p) const {
        return IsHighSurrogate(*p) && p + 1 != FEnd && IsLowSurrogate(p[1]);
    }

    // The code unit at p as the reader sees it: an unpaired surrogate is U+FFFD.
    char16_t UnitAt(const char16_t* p) const {
        const char16_t c = *p;
        if (!IsSurrogate(c))
            return c;
        const bool paired =
            IsHighSurrogate(c) ? IsPairAt(p) : p != FBegin && IsHighSurrogate(p[-1]);
        return paired ? c : u'\uFFFD';
    }

    // The six characters that stand for the non-ASCII character at p.
    void EscapeOf(const char16_t* p, char16_t (&escape)[6]) const {
        static constexpr char16_t digits[] = u"0123456789ABCDEF";
        const char16_t unit = UnitAt(p);
        escape[0] = u'\\';
        escape[1] = u'u';
        for (int i = 0; i < 4; ++i)
            escape[2 + i] = digits[(unit >> (12 - 4 * i)) & 0xF];
    }

    // The value of an ASCII character as a hexadecimal digit; 0 for any other character. Read
    // from a table: the names of a document are full of \u escapes.
    static unsigned HexValue(char16_t c) {
        static constexpr auto Values = [] {
            std::array<std::uint8_t, 0x80> values{};
            for (unsigned digit = 0; digit < 10; ++digit)
                values[u'0' + digit] = static_cast<std::uint8_t>(digit);
            for (unsigned letter = 0; letter < 6; ++letter) {
                values[u'a' + letter] = static_cast<std::uint8_t>(10 + letter);
                values[u'A' + letter] = static_cast<std::uint8_t>(10 + letter);
            }
            return values;
        }();
        return c < Values.size() ? Values[c] : 0;
    }

    // The rest of a string that needs decoding, the cursor at the first character that does;
    // start is the first character of the string. Runs of plain characters are copied whole.
    bool DecodeString(const char16_t* start, std::u16string_view& value) {
        FScratch.assign(start, FPos);
        for (;;) {
            const char16_t* run = FPos;
            while (FPos != FEnd && IsPlain(*FPos))
                ++FPos;
            FScratch.append(run, FPos);
            if (FPos == FEnd)
                return false;
            const char16_t* at = FPos++;
            if (*at == u'"') {
                value = FScratch;
                return true;
            }
            if (*at != u'\\')
                FScratch.push_back(UnitAt(at));
            else if (!DecodeEscape())
                return false;
        }
    }

    // The escape whose backslash is just behind the cursor.
    bool DecodeEscape() {
        if (FPos == FEnd)
            return false;
        const char16_t* at = FPos++;
        switch (*at) {
        case u'"':
        case u'\\':
        case u'/':
            FScratch.push_back(*at);
            return true;
        case u'b':
            FScratch.push_back(u'\b');
            return true;
        case u'f':
            FScratch.push_back(u'\f');
            return true;
        case u'n':
            FScratch.push_back(u'\n');
            return true;
        case u'r':
            FScratch.push_back(u'\r');
            return true;
        case u't':
            FScratch.push_back(u'\t');
            return true;
        case u'u':
            return DecodeHexEscape();
        default:
            if (*at < 0x80)
                return false;
            // The character's own escape begins with a backslash: with ours it makes an escaped
            // backslash, and the rest of its escape is plain text.
            char16_t escape[6];
            EscapeOf(at, escape);
            FScratch.append(escape, 6);
            return true;
        }
    }

    // The four characters after backslash and u, whatever they are; a character that is not a
    // hexadecimal digit counts as 0. A non-ASCII character among them lends the first
    // characters of its escape to the digits, and the rest of its escape is plain text.
    bool DecodeHexEscape() {
        unsigned unit = 0;
        for (int taken = 0; taken < 4; ++taken) {
            if (FPos == FEnd)
                return false;
            const char16_t* at = FPos++;
            if (*at < 0x80) {
                unit = unit * 16 + HexValue(*at);
                continue;
            }
            char16_t escape[6];
            EscapeOf(at, escape);
            const int lent = 4 - taken;
            for (int i = 0; i < lent; ++i)
                unit = unit * 16 + HexValue(escape[i]);
            FScratch.push_back(static_cast<char16_t>(unit));
            FScratch.append(escape + lent, static_cast<std::size_t>(6 - lent));
            return true;
        }
        FScratch.push_back(static_cast<char16_t>(unit));
        return true;
    }

    const char16_t* FBegin;
    const char16_t* FPos;
    const char16_t* FEnd;
    std::u16string FScratch;
};

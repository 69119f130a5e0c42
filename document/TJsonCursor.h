#pragma once

#include "TFixedText.h"
#include "UnicodeEscape.h"
#include "Utf16.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

    // Reads the ASCII word at the cursor: a literal (true, false or null), or any fixed piece
    // of text, written as a literal or made at compile time. The word's length is known where
    // it is written, so the comparison unrolls into a few loads of four code units each.
    template <std::size_t N> bool TakeWord(const char16_t (&word)[N]) {
        return TakeWordOf<N - 1>([&word](std::size_t at) { return WordAt(word + at); }, word);
    }
    template <std::size_t N> bool TakeWord(const TFixedText<N>& word) {
        return TakeWordOf<N>([&word](std::size_t at) { return word.Words[at / 4]; }, word.Units);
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

    // Reads a number written as bare digits, without a needless leading zero, and the
    // character next that must follow it at once: digits is the number as written. The
    // common number, an age or a count, is read without the steps of ReadNumber.
    bool ReadDigitsThen(char16_t next, std::u16string_view& digits) {
        const char16_t* p = FPos;
        while (p != FEnd && *p >= u'0' && *p <= u'9')
            ++p;
        const std::size_t length = static_cast<std::size_t>(p - FPos);
        if (length == 0 || (length > 1 && *FPos == u'0') || p == FEnd || *p != next)
            return false;
        digits = std::u16string_view(FPos, length);
        FPos = p + 1;
        return true;
    }

    // Reads the string whose opening double quote is at the cursor. value is a view into the
    // text when the string holds no escape and no unpaired surrogate, otherwise into one of two
    // buffers of the cursor, used in turn; either way it lasts until the string after the next
    // is read.
    bool ReadString(std::u16string_view& value) {
        // The scan runs on a local copy of the position, which the compiler keeps in a register.
        const char16_t* const start = FPos + 1;
        const char16_t* p = start;
        while (p != FEnd) {
            const char16_t c = *p;
            if (IsPlain(c)) {
                ++p;
            } else if (c == u'"') {
                value = std::u16string_view(start, static_cast<std::size_t>(p - start));
                FPos = p + 1;
                return true;
            } else if (IsPairAt(p)) {
                p += 2;
            } else {
                FPos = p;
                return DecodeString(start, value);
            }
        }
        FPos = p;
        return false;
    }

private:
    static bool IsWhitespace(char16_t c) {
        constexpr std::uint64_t spaces =
            (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
        return c <= u' ' && ((spaces >> c) & 1) != 0;
    }

    // Four code units as one 64-bit word, to be compared whole.
    static std::uint64_t WordAt(const char16_t* p) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

    // The word of `Size` code units, whose four code units at `at` wordAt(at) answers as one
    // 64-bit word. A word made at compile time hands over its 64-bit words ready made: the
    // compiler folds them into the comparison as constants, where it folds the four code units
    // of a string literal but loads those of any other array at each comparison.
    template <std::size_t Size, class TWordAt>
    bool TakeWordOf(TWordAt wordAt, const char16_t (&word)[Size + 1]) {
        if (static_cast<std::size_t>(FEnd - FPos) < Size)
            return false;
        std::uint64_t difference = 0;
        std::size_t i = 0;
        for (; i + 4 <= Size; i += 4)
            difference |= WordAt(FPos + i) ^ wordAt(i);
        for (; i < Size; ++i)
            difference |= static_cast<std::uint64_t>(FPos[i] ^ word[i]);
        if (difference != 0)
            return false;
        FPos += Size;
        return true;
    }

    // A character of a string that stands for itself whatever surrounds it.
    static bool IsPlain(char16_t c) { return c != u'"' && c != u'\\' && !IsSurrogate(c); }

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
        PutUnicodeEscape(UnitAt(p), escape);
    }

    // The value of an ASCII character as a hexadecimal digit; 0 for any other character. Read
    // from a table of HexDigitValue's answers: the names of a document are full of \u escapes.
    static unsigned HexValue(char16_t c) {
        static constexpr auto Values = [] {
            std::array<std::uint8_t, 0x80> values{};
            for (char16_t unit = 0; unit < values.size(); ++unit)
                values[unit] = static_cast<std::uint8_t>(std::max(HexDigitValue(unit), 0));
            return values;
        }();
        return c < Values.size() ? Values[c] : 0;
    }

    // The most code units one step of decoding writes: a non-ASCII character after a
    // backslash, or a \u escape ended by one, stands for its own six-character escape.
    static constexpr std::size_t WidestStep = 6;

    // Room in the scratch buffer for at least `units` code units from out on, keeping what
    // stands before out. The buffer only grows, so its size is its room.
    char16_t* Room(char16_t* out, std::size_t units) {
        std::u16string& scratch = FScratch[FTurn];
        const std::size_t used = static_cast<std::size_t>(out - scratch.data());
        if (scratch.size() - used < units)
            scratch.resize(std::max(2 * scratch.size(), used + units));
        return scratch.data() + used;
    }

    // The rest of a string that needs decoding, the cursor at the first character that does;
    // start is the first character of the string. The decoded text is written straight into
    // the scratch buffer; its room is made for a run of plain characters at a time, so the
    // copying loop tests each character only for being plain.
    bool DecodeString(const char16_t* start, std::u16string_view& value) {
        constexpr std::size_t Run = 64;
        FTurn ^= 1;
        std::u16string& scratch = FScratch[FTurn];
        const char16_t* p = FPos;
        char16_t* out = Room(scratch.data(), static_cast<std::size_t>(p - start));
        out = std::copy(start, p, out);
        for (;;) {
            out = Room(out, Run + WidestStep);
            const char16_t* const stop = p + std::min<std::ptrdiff_t>(Run, FEnd - p);
            while (p != stop && IsPlain(*p))
                *out++ = *p++;
            if (p == FEnd)
                break;
            if (p == stop)
                continue;
            const char16_t* at = p++;
            if (*at == u'"') {
                FPos = p;
                value = std::u16string_view(scratch.data(),
                                            static_cast<std::size_t>(out - scratch.data()));
                return true;
            }
            if (*at != u'\\')
                *out++ = UnitAt(at);
            else if (!DecodeEscape(p, out))
                break;
        }
        FPos = p;
        return false;
    }

    // The escape whose backslash is just behind p.
    bool DecodeEscape(const char16_t*& p, char16_t*& out) const {
        if (p == FEnd)
            return false;
        const char16_t* at = p++;
        switch (*at) {
        case u'"':
        case u'\\':
        case u'/':
            *out++ = *at;
            return true;
        case u'b':
            *out++ = u'\b';
            return true;
        case u'f':
            *out++ = u'\f';
            return true;
        case u'n':
            *out++ = u'\n';
            return true;
        case u'r':
            *out++ = u'\r';
            return true;
        case u't':
            *out++ = u'\t';
            return true;
        case u'u':
            return DecodeHexEscape(p, out);
        default:
            if (*at < 0x80)
                return false;
            // The character's own escape begins with a backslash: with ours it makes an escaped
            // backslash, and the rest of its escape is plain text.
            char16_t escape[6];
            EscapeOf(at, escape);
            out = std::copy(escape, escape + 6, out);
            return true;
        }
    }

    // The four characters after backslash and u, whatever they are; a character that is not a
    // hexadecimal digit counts as 0. A non-ASCII character among them lends the first
    // characters of its escape to the digits, and the rest of its escape is plain text.
    bool DecodeHexEscape(const char16_t*& p, char16_t*& out) const {
        // Nearly always four ASCII characters, read without the steps below.
        if (FEnd - p >= 4 && (p[0] | p[1] | p[2] | p[3]) < 0x80) {
            *out++ = static_cast<char16_t>(HexValue(p[0]) << 12 | HexValue(p[1]) << 8 |
                                           HexValue(p[2]) << 4 | HexValue(p[3]));
            p += 4;
            return true;
        }
        unsigned unit = 0;
        for (int taken = 0; taken < 4; ++taken) {
            if (p == FEnd)
                return false;
            const char16_t* at = p++;
            if (*at < 0x80) {
                unit = unit * 16 + HexValue(*at);
                continue;
            }
            char16_t escape[6];
            EscapeOf(at, escape);
            const int lent = 4 - taken;
            for (int i = 0; i < lent; ++i)
                unit = unit * 16 + HexValue(escape[i]);
            *out++ = static_cast<char16_t>(unit);
            out = std::copy(escape + lent, escape + 6, out);
            return true;
        }
        *out++ = static_cast<char16_t>(unit);
        return true;
    }

    const char16_t* FBegin;
    const char16_t* FPos;
    const char16_t* FEnd;
    std::u16string FScratch[2];
    unsigned FTurn = 0;
};

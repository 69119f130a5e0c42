#pragma once

#include "TFixedText.h"
#include "TNarrowOrWideUnits.h"
#include "UnicodeEscape.h"
#include "Utf16.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <type_traits>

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
// The text is UTF-16 (TChar char16_t) or 8-bit (TChar char), each byte the code unit of the same
// value, as in Latin-1: the document as written and as most files hold it, read where it stands.
// 8-bit text holds no surrogate and no byte-order mark, and a string's escapes may give any
// code unit, so a string that needs decoding is always decoded into UTF-16.
//
// Every member is defined here so that the reader's loops inline into their callers.
template <class TChar> class TJsonCursor {
    static_assert(std::is_same_v<TChar, char> || std::is_same_v<TChar, char16_t>);
    static constexpr bool IsNarrow = std::is_same_v<TChar, char>;
    // A code unit as its value: the bytes of 8-bit text are read unsigned.
    using TUnit = std::conditional_t<IsNarrow, unsigned char, char16_t>;

public:
    using TView = std::basic_string_view<TChar>;

    static constexpr int EndOfText = -1;

    explicit TJsonCursor(TView text)
        : FBegin(reinterpret_cast<const TUnit*>(text.data()))
        , FPos(FBegin)
        , FEnd(FBegin + text.size()) {
        if constexpr (!IsNarrow)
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

    // Reads the ASCII word at the cursor: a literal (true, false or null, see JsonLiterals.h),
    // or any fixed piece of text made at compile time. Its length is known where it is written,
    // so the compiler unrolls the comparison.
    template <std::size_t N> bool TakeWord(const TFixedText<N>& word) {
        if (static_cast<std::size_t>(FEnd - FPos) < N ||
            !std::equal(word.Units, word.Units + N, FPos))
            return false;
        FPos += N;
        return true;
    }

    // Reads the number that starts at the cursor (a minus sign or a digit); written is the
    // number exactly as it stands in the text. The number ends at the first character that
    // cannot continue it, which is left to the caller.
    bool ReadNumber(TView& written) {
        const TUnit* start = FPos;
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
        written = ViewOf(start, FPos);
        return true;
    }

    // Reads a number written as bare digits, without a needless leading zero, and the
    // character next that must follow it at once: digits is the number as written. The
    // common number, an age or a count, is read without the steps of ReadNumber.
    bool ReadDigitsThen(char16_t next, TView& digits) {
        const TUnit* p = FPos;
        while (p != FEnd && *p >= u'0' && *p <= u'9')
            ++p;
        const std::size_t length = static_cast<std::size_t>(p - FPos);
        if (length == 0 || (length > 1 && *FPos == u'0') || p == FEnd || *p != next)
            return false;
        digits = ViewOf(FPos, p);
        FPos = p + 1;
        return true;
    }

    // Reads the string whose opening double quote is at the cursor. value is a view into the
    // text, of its width, when the string holds no escape and no unpaired surrogate, otherwise a
    // UTF-16 view into scratch, where it is decoded; either way it lasts until scratch is used
    // again. A reader that keeps several strings at once gives each its own scratch.
    bool ReadString(TNarrowOrWideUnits& value, std::u16string& scratch) {
        const TUnit* const start = ++FPos;
        if constexpr (IsNarrow)
            FPos = SkipPlainBytes(FPos, FEnd);
        while (FPos != FEnd) {
            const TUnit c = *FPos;
            if (IsPlain(c)) {
                ++FPos;
            } else if (c == u'"') {
                value = ViewOf(start, FPos++);
                return true;
            } else if (IsPairAt(FPos)) {
                FPos += 2;
            } else {
                return DecodeString(start, value, scratch);
            }
        }
        return false;
    }

    // The same, decoded into the cursor's own scratch: the value lasts until the next string.
    bool ReadString(TNarrowOrWideUnits& value) { return ReadString(value, FScratch); }

private:
    static TView ViewOf(const TUnit* from, const TUnit* to) {
        return TView(reinterpret_cast<const TChar*>(from), static_cast<std::size_t>(to - from));
    }

    static bool IsWhitespace(TUnit c) {
        constexpr std::uint64_t Spaces =
            (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
        return c <= u' ' && ((Spaces >> c) & 1) != 0;
    }

    // A character of a string that stands for itself whatever surrounds it.
    static bool IsPlain(TUnit c) {
        if constexpr (IsNarrow)
            return c != u'"' && c != u'\\';
        else
            return c != u'"' && c != u'\\' && !IsSurrogate(c);
    }

#if defined(__SSE2__)
    // A bit for each of the sixteen bytes that is a double quote or a backslash.
    static int StopsIn(__m128i bytes) noexcept {
        return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                              _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
    }
#endif

    // The first byte from p on that is a double quote or a backslash, sixteen bytes a step
    // while sixteen remain, or where fewer remain, for the byte loop to go on. A name's end is
    // then found in one step rather than a branch per byte, whose exit mispredicts on names of
    // every length (the loader at 100,000 persons: 8.3 -> 8.2 ms).
    static const TUnit* SkipPlainBytes(const TUnit* p, const TUnit* end) noexcept {
#if defined(__SSE2__)
        while (end - p >= WideStep) {
            const int stops = StopsIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
            if (stops != 0)
                return p + __builtin_ctz(static_cast<unsigned>(stops));
            p += WideStep;
        }
#else
        (void)end;
#endif
        return p;
    }

    // Sixteen bytes at p are widened to the code units at out, all of them written; answers how
    // many come before the first double quote or backslash among them (sixteen where none is):
    // the runs between the escapes of a name are copied a step at a time rather than a
    // branch per byte (the loader at 100,000 persons: 8.3 -> 7.7 ms, at 1,000,000: 83 -> 77).
#if defined(__SSE2__)
    static constexpr bool WidensInSteps = true;
    static std::size_t WidenPlainBytes(const TUnit* p, char16_t* out) noexcept {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        const int stops = StopsIn(bytes);
        return stops != 0 ? static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(stops)))
                          : WideStep;
    }
#else
    static constexpr bool WidensInSteps = false;
    static std::size_t WidenPlainBytes(const TUnit*, char16_t*) noexcept {
        return 0;
    }
#endif
    static constexpr std::ptrdiff_t WideStep = 16;

    bool IsDigitAt(const TUnit* p) const {
        return p != FEnd && *p >= u'0' && *p <= u'9';
    }

    // Skips a run of digits; false when there is none.
    bool SkipDigits() {
        const TUnit* start = FPos;
        while (IsDigitAt(FPos))
            ++FPos;
        return FPos != start;
    }

    // True when the code unit at p is a high surrogate with its low surrogate after it.
    bool IsPairAt(const TUnit* p) const {
        if constexpr (IsNarrow)
            return false;
        else
            return IsHighSurrogate(*p) && p + 1 != FEnd && IsLowSurrogate(p[1]);
    }

    // The code unit at p as the reader sees it: an unpaired surrogate is U+FFFD.
    char16_t UnitAt(const TUnit* p) const {
        const char16_t c = *p;
        if (IsNarrow || !IsSurrogate(c))
            return c;
        const bool paired =
            IsHighSurrogate(c) ? IsPairAt(p) : p != FBegin && IsHighSurrogate(p[-1]);
        return paired ? c : u'\uFFFD';
    }

    // The six characters that stand for the non-ASCII character at p.
    void EscapeOf(const TUnit* p, char16_t (&escape)[6]) const {
        PutUnicodeEscape(UnitAt(p), escape);
    }

    // The value of an ASCII character as a hexadecimal digit; 0 for any other character. Read
    // from a table of HexDigitValue's answers: the names of a document are full of \u escapes.
    static unsigned HexValue(TUnit c) {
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
    static char16_t* Room(std::u16string& scratch, char16_t* out, std::size_t units) {
        const std::size_t used = static_cast<std::size_t>(out - scratch.data());
        if (scratch.size() - used < units)
            scratch.resize(std::max(2 * scratch.size(), used + units));
        return scratch.data() + used;
    }

    // The rest of a string that needs decoding, the cursor at the first character that does;
    // start is the first character of the string. The decoded text is written straight into
    // the scratch buffer; its room is made for a run of plain characters at a time, so the
    // copying loop tests each character only for being plain.
    bool DecodeString(const TUnit* start, TNarrowOrWideUnits& value, std::u16string& scratch) {
        constexpr std::size_t Run = 64;
        const TUnit* p = FPos;
        char16_t* out = Room(scratch, scratch.data(), static_cast<std::size_t>(p - start));
        out = std::copy(start, p, out);
        for (;;) {
            out = Room(scratch, out, Run + WidestStep);
            if constexpr (IsNarrow && WidensInSteps) {
                if (FEnd - p >= WideStep) {
                    const std::size_t plain = WidenPlainBytes(p, out);
                    p += plain;
                    out += plain;
                    if (plain == WideStep)
                        continue;
                }
            }
            const TUnit* const stop = p + std::min<std::ptrdiff_t>(Run, FEnd - p);
            while (p != stop && IsPlain(*p))
                *out++ = *p++;
            if (p == FEnd)
                break;
            if (p == stop)
                continue;
            const TUnit* at = p++;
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
    bool DecodeEscape(const TUnit*& p, char16_t*& out) const {
        if (p == FEnd)
            return false;
        const TUnit* at = p++;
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
    bool DecodeHexEscape(const TUnit*& p, char16_t*& out) const {
        unsigned unit = 0;
        for (int taken = 0; taken < 4; ++taken) {
            if (p == FEnd)
                return false;
            const TUnit* at = p++;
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

    const TUnit* FBegin;
    const TUnit* FPos;
    const TUnit* FEnd;
    std::u16string FScratch;
};

#pragma once

#include <QChar>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

// The text area's character helpers: crossing the Qt boundary and telling words apart.
namespace TTextAreaChars {

inline int ToInt(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16String(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

// What a double click selects and what Ctrl+Left and Ctrl+Right step over: runs of word
// characters, of white space, or of punctuation.
enum class CharKind { Space, Word, Punctuation };

inline CharKind KindOf(char16_t c) {
    const QChar ch(c);
    if (ch.isSpace())
        return CharKind::Space;
    if (ch.isLetterOrNumber() || ch.isMark() || ch.isSurrogate() || c == u'_')
        return CharKind::Word;
    return CharKind::Punctuation;
}

inline bool IsPairStart(std::u16string_view text, std::size_t i) {
    return i + 1 < text.size() && QChar::isHighSurrogate(text[i]) &&
           QChar::isLowSurrogate(text[i + 1]);
}

// True when `i` falls between the two halves of a surrogate pair.
inline bool IsInsidePair(std::u16string_view text, std::size_t i) {
    return i > 0 && i < text.size() && IsPairStart(text, i - 1);
}

} // namespace TTextAreaChars

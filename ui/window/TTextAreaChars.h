/*
 * Converts counts and UTF-16 text between the standard types and Qt's; both string conversions
 * copy, so the result may outlive its source.
 */
#pragma once

#include <QChar>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

// The text area's character helpers: crossing the Qt boundary.
namespace TTextAreaChars {

// Larger counts stop at INT_MAX instead of turning negative.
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

} // namespace TTextAreaChars

/*
 * Copies text between the core's UTF-16 form and Qt's by explicit length, so no conversion stops
 * at a NUL; AppendTo picks the narrow or wide path for each piece.
 */
#include "QtText.h"

#include <QLatin1String>
#include <algorithm>

void AppendTo(QString& text, TNarrowOrWideUnits units) {
    if (units.IsWide()) {
        const std::u16string_view wide = units.Wide();
        text.append(QStringView(wide.data(), static_cast<qsizetype>(wide.size())));
    } else {
        const std::string_view narrow = units.Narrow();
        text.append(QLatin1String(narrow.data(), static_cast<qsizetype>(narrow.size())));
    }
}

QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

std::u16string ToU16String(QStringView text) {
    return std::u16string(text.utf16(), static_cast<std::size_t>(text.size()));
}

QString ToQString(TNarrowOrWideUnits units) {
    QString text;
    AppendTo(text, units);
    return text;
}

QString ToQString(const TLines& lines, std::size_t line, std::size_t from, std::size_t to) {
    QString text;
    const std::size_t end = std::min(to, lines.LineLength(line));
    // A start past the line's end must not wrap the unsigned difference: from 12 with end 8
    // reserves 0, and from 3 reserves 5.
    text.reserve(static_cast<qsizetype>(end - std::min(from, end)));
    lines.ForEachPiece(line, from, to,
                       [&text](TNarrowOrWideUnits piece) { AppendTo(text, piece); });
    return text;
}

#pragma once

#include "TLines.h"
#include "TNarrowOrWideUnits.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>

// The one crossing between the core's UTF-16 text and Qt's. Both hold the same code units, so
// each way is a plain copy that keeps every one of them: unpaired surrogates, NULs, and a
// leading U+FEFF, which Qt's own UTF-16 import would take for a byte-order mark and drop.
QString ToQString(std::u16string_view text);
std::u16string ToU16String(QStringView text);
// Units held one byte each are Latin-1 to Qt: each byte is the unit of the same value.
QString ToQString(TNarrowOrWideUnits units);
void AppendTo(QString& text, TNarrowOrWideUnits units);
// Columns [from, to) of a line, cut at its end: only the part that the view shows or lays out
// is converted, whatever the line's length and width.
QString ToQString(const TLines& lines, std::size_t line, std::size_t from, std::size_t to);

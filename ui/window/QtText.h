#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// The one crossing between the core's UTF-16 text and Qt's. Both hold the same code units, so
// each way is a plain copy that keeps every one of them: unpaired surrogates, NULs, and a
// leading U+FEFF, which Qt's own UTF-16 import would take for a byte-order mark and drop.
QString ToQString(std::u16string_view text);
std::u16string ToU16String(QStringView text);

#pragma once

#include "Files.h"

#include <QByteArray>
#include <QString>
#include <filesystem>

// Whole files for the Qt tests, which name them and hold their bytes in Qt's types.

inline QByteArray ReadBytes(const QString& path) {
    return QByteArray::fromStdString(ReadBytes(std::filesystem::path(path.toStdU16String())));
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    WriteBytes(std::filesystem::path(path.toStdU16String()), bytes.toStdString());
}

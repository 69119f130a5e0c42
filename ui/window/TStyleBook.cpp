/*
 * Reads the style sheet once, at construction, and sets it on the window.
 */
#include "TStyleBook.h"

#include <QFile>
#include <QWidget>

namespace {

QString StyleSheet() {
    QFile file(QStringLiteral(":/window/style.qss"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

TStyleBook::TStyleBook(QWidget* window)
    : QObject(window) {
    setObjectName(QStringLiteral("StyleBook1"));
    // Replaces any sheet set on the window before.
    window->setStyleSheet(StyleSheet());
}

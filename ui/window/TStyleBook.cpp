/*
 * Supplies the window's style sheet from the program's resources and a fixed light palette. The
 * palette is static, so it can be had before any window exists.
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

// Enabled serves both the active and inactive groups, so these roles keep their colours when a
// window loses activation.
struct TRoleColours {
    QPalette::ColorRole Role;
    QRgb Enabled;
    QRgb Disabled;
};

// What differs from the palette that Qt works out from the window's grey.
constexpr TRoleColours Colours[] = {
    {QPalette::WindowText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Text, 0xFF000000, 0xFFBEBEBE},
    {QPalette::ButtonText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
    {QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE},
    {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
    {QPalette::Shadow, 0xFF767676, 0xFFB1B1B1},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
    {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
};

} // namespace

TStyleBook::TStyleBook(QWidget* window)
    : QObject(window) {
    setObjectName(QStringLiteral("StyleBook1"));
    window->setStyleSheet(StyleSheet());
}

QPalette TStyleBook::Palette() {
    // Qt derives a full palette from this grey; the loop must follow it to override the listed
    // roles.
    QPalette palette(QColor(0xEF, 0xEF, 0xEF));
    for (const TRoleColours& colours : Colours) {
        // fromRgba keeps the alpha byte, which a QColor built directly from a QRgb ignores:
        // 0x80000000 stays half-transparent black.
        const QColor enabled = QColor::fromRgba(colours.Enabled);
        palette.setColor(QPalette::Active, colours.Role, enabled);
        palette.setColor(QPalette::Inactive, colours.Role, enabled);
        palette.setColor(QPalette::Disabled, colours.Role, QColor::fromRgba(colours.Disabled));
    }
    return palette;
}

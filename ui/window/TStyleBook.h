#pragma once

#include <QObject>
#include <QPalette>
#include <QSize>

class QWidget;

// The holder of the window's own look: the style sheet of the program's resources, laid on
// the window it belongs to and, through it, on every control of that window; the palette
// under it, which the application gives every window, boxes and menus included.
class TStyleBook : public QObject {
public:
    // The command buttons' size, which the error box's buttons take too.
    static constexpr QSize CommandButton{113, 47};

    explicit TStyleBook(QWidget* window);

    // Fusion's light colours, whatever the desktop's: Fusion's own palette follows a dark
    // desktop, and would then darken whatever the style sheet leaves to it (scroll bars,
    // the error box, menus) under the window's light controls.
    static QPalette Palette();
};

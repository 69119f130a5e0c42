#pragma once

#include <QObject>

class QWidget;

// The holder of the window's own look: the style sheet of the program's resources, laid on
// the window it belongs to and, through it, on every control of that window.
class TStyleBook : public QObject {
public:
    explicit TStyleBook(QWidget* window);
};

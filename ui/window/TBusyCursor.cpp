/*
 * Pushes one entry on Qt's stack of override cursors and pops it, so instances can nest.
 */
#include "TBusyCursor.h"

#include <QApplication>

TBusyCursor::TBusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
    QApplication::restoreOverrideCursor();
}

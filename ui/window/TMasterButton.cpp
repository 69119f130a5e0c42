/*
 * Stores whether the drawer is expanded and announces real changes of that flag, never repeats.
 */
#include "TMasterButton.h"

#include "TAccessibleEvents.h"
#include "TMasterButtonAccessible.h"

#include <QAccessible>

TMasterButton::TMasterButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    TMasterButtonAccessible::Install();
}

void TMasterButton::SetExpanded(bool expanded) {
    if (expanded == FExpanded)
        return;
    FExpanded = expanded;
    if (!TAccessibleEvents::Listened())
        return;
    // A set bit here means that state changed, not that it holds; both flip together.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    TAccessibleEvents::Send(event);
}

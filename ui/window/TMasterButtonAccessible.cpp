/*
 * Adds to the plain widget's accessible answers what the button knows, reading the live button on
 * each call, so no state is kept here that could go stale.
 */
#include "TMasterButtonAccessible.h"

#include "AccessibleFactory.h"
#include "TMasterButton.h"

TMasterButtonAccessible::TMasterButtonAccessible(TMasterButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

void TMasterButtonAccessible::Install() {
    InstallAccessible<TMasterButton, TMasterButtonAccessible>();
}

QAccessible::State TMasterButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Button()->IsExpanded();
    state.collapsed = !Button()->IsExpanded();
    state.pressed = Button()->isDown();
    return state;
}

// The button shows only a sign; it is read by the name it was given, or else by that sign.
QString TMasterButtonAccessible::text(QAccessible::Text type) const {
    QString text = QAccessibleWidget::text(type);
    if (type == QAccessible::Name && text.isEmpty())
        text = Button()->text();
    return text;
}

QStringList TMasterButtonAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    // Press comes first in the list, and only while the button is enabled.
    if (Button()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void TMasterButtonAccessible::doAction(const QString& actionName) {
    // Enabled is tested again because the button may have been disabled since the names were read;
    // click() then emits the same signal as a mouse press and release.
    if (actionName == pressAction() && Button()->isEnabled())
        Button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

TMasterButton* TMasterButtonAccessible::Button() const {
    // The cast holds because the constructor accepts nothing but a TMasterButton.
    return static_cast<TMasterButton*>(widget());
}

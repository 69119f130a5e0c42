/*
 * Routes accessibility events to one process-wide sink if set, otherwise to Qt; Send itself does
 * not check Listened.
 */
#include "TAccessibleEvents.h"

#include <QAccessible>

namespace {

TAccessibleEvents::TSink Sink = nullptr;

} // namespace

void TAccessibleEvents::SetSink(TSink sink) {
    Sink = sink;
}

bool TAccessibleEvents::Listened() {
    return Sink || QAccessible::isActive();
}

void TAccessibleEvents::Send(QAccessibleEvent& event) {
    if (Sink)
        Sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

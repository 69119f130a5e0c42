#pragma once

class QAccessibleEvent;

// Where the window's own accessibility events go: the platform's readers get them, and only
// while one listens, unless a sink is set (nullptr: back to the platform), which then gets
// them all. Platforms without readers, as the offscreen one, can so be listened to as well.
class TAccessibleEvents {
public:
    using TSink = void (*)(QAccessibleEvent* event);

    static void SetSink(TSink sink);
    // Whether an event would reach anyone: worth building it.
    static bool Listened();
    static void Send(QAccessibleEvent& event);
};

#pragma once

#include "TAccessibleEvents.h"

#include <QAccessible>
#include <QList>
#include <functional>
#include <optional>
#include <utility>

// Stands for a screen reader while it lives, which the offscreen platform has none of: of
// every accessibility event the window's controls send of their own, it keeps what `hearing`
// makes of it (nothing: the event is not listened to).
template <class THeard> class TReader {
public:
    using THearing = std::function<std::optional<THeard>(const QAccessibleEvent& event)>;

    explicit TReader(THearing hearing)
        : FHearing(std::move(hearing)) {
        Current = this;
        TAccessibleEvents::SetSink(&Record);
    }
    ~TReader() {
        TAccessibleEvents::SetSink(nullptr);
        Current = nullptr;
    }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    QList<THeard> Take() { return std::exchange(FHeard, {}); }

private:
    static void Record(QAccessibleEvent* event) {
        if (!Current)
            return;
        if (std::optional<THeard> heard = Current->FHearing(*event))
            Current->FHeard << *heard;
    }

    static inline TReader* Current = nullptr;
    THearing FHearing;
    QList<THeard> FHeard;
};

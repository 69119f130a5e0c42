#pragma once

#include <QApplication>
#include <QWidget>
#include <sys/resource.h>

// What the benchmarks of Qt widgets share: the work of one step is done once the widget's
// posted events are handled and it has painted itself, synchronously, on the offscreen
// platform.
inline void PaintNow(QWidget& widget) {
    QApplication::processEvents();
    widget.repaint();
}

// The widgets are measured offscreen unless a platform is asked for.
inline void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The most memory the process has held at once, in megabytes (ru_maxrss).
inline double PeakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

#pragma once

// What the text area's tests share: an area to type into and a look at what it drew.

#include "TTextArea.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <memory>

// A text area in a window of its own, shown, active and focused, with an empty clipboard; none
// if it never becomes active.
template <class TArea = TTextArea> std::unique_ptr<TArea> ShownTextArea() {
    auto area = std::make_unique<TArea>();
    area->resize(400, 200);
    area->show();
    area->activateWindow();
    area->setFocus();
    if (!QTest::qWaitForWindowActive(area.get()))
        return nullptr;
    QGuiApplication::clipboard()->clear();
    return area;
}

// Whether anything in `area` differs from the colour at its top left.
inline bool HasInk(const QImage& image, QRect area) {
    const QRgb background = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

// Inside the character at `p`, near its left edge: a click there puts the caret before it.
inline QPoint PointOf(const TTextArea& area, TLines::TPosition p) {
    const QRect rect = area.CharacterRect(p);
    return QPoint(rect.left() + 1, rect.center().y());
}

/*
 * Tints its rectangle black at the current opacity and turns mouse presses into a signal.
 */
#include "TShade.h"

#include <QMouseEvent>
#include <QPainter>

TShade::TShade(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Shade"));
    // An explicit hide keeps the shade hidden when its parent is shown.
    hide();
}

void TShade::setOpacity(qreal opacity) {
    FOpacity = opacity;
    update();
}

void TShade::paintEvent(QPaintEvent*) {
    QColor veil(Qt::black);
    veil.setAlphaF(static_cast<float>(FOpacity));
    QPainter(this).fillRect(rect(), veil);
}

void TShade::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit Pressed();
}

void TShade::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

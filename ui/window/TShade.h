#pragma once

#include <QWidget>

// The black veil laid over the window behind an open drawer. It takes every mouse press
// that lands on it, so that nothing under it reacts while the drawer is open.
class TShade : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    explicit TShade(QWidget* parent = nullptr);

    qreal opacity() const noexcept { return FOpacity; }
    void setOpacity(qreal opacity);

signals:
    void Pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal FOpacity = 0;
};

#pragma once

#include "INumberBox.h"
#include "TAgeDrag.h"

#include <QLineEdit>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// The age box: a single-line edit that only ever holds a whole number from 0 to 150. Typing
// is filtered and committed on Enter or focus loss; the arrow keys, the wheel and drags step
// the value.
class TAgeBox : public QLineEdit, public INumberBox {
    Q_OBJECT

public:
    explicit TAgeBox(QWidget* parent = nullptr);

    double Value() const override;
    int Age() const;
    void SetAge(int value);
    // Where the character at `offset` of the shown text stands, in the box's coordinates.
    QRect CharacterRect(int offset) const;

signals:
    void AgeChanged(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The text differs from the value's.
    bool IsTyping() const;
    void Commit();
    void Abandon();
    void StepBy(int delta);
    void Type(const QString& typed);
    void Show(int value);

    int FValue = 0;
    int FWheelAngle = 0;
    bool FDragging = false;
    TAgeDrag FDrag;
};

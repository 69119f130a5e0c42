#include "TAgeBox.h"

#include "QtText.h"
#include "TAgeBoxAccessible.h"
#include "TAgeText.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Whatever reaches the text by another road than a typed key (the context menu's paste, a
// middle-click paste, a drop, an input method) loses every character the box does not take.
class TAgeFilter : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        const std::u16string text = ToU16String(input);
        const auto before = std::u16string_view(text).substr(0, static_cast<std::size_t>(position));
        position = static_cast<int>(TAgeText::Filter(before).size());
        input = ToQString(TAgeText::Filter(text));
        return Acceptable;
    }
};

// A key that types text rather than a shortcut: Ctrl shortcuts carry control characters or
// nothing, but AltGr (Ctrl+Alt on some systems) does type characters.
bool TypesText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint())
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return modifiers != Qt::ControlModifier &&
           modifiers != (Qt::ControlModifier | Qt::ShiftModifier);
}

constexpr int WheelNotch = 120;

} // namespace

TAgeBox::TAgeBox(QWidget* parent)
    : QLineEdit(ToQString(TAgeText::Show(0)), parent) {
    TAgeBoxAccessible::Install();
    setCursor(Qt::IBeamCursor);
    setValidator(new TAgeFilter(this));
}

double TAgeBox::Value() const {
    return FValue;
}

int TAgeBox::Age() const {
    return FValue;
}

void TAgeBox::SetAge(int value) {
    Show(TAgeText::Limit(value));
}

// Measured from the caret, which is where the edit has scrolled its text to; the text is
// digits and signs, all left to right.
QRect TAgeBox::CharacterRect(int offset) const {
    const QString shown = text();
    offset = std::clamp(offset, 0, static_cast<int>(shown.size()));
    const QFontMetrics metrics = fontMetrics();
    const QRect caret = cursorRect();
    const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 0;
    return QRect(x, caret.top(), width, caret.height());
}

void TAgeBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Commit();
        return;
    case Qt::Key_Escape:
        // With nothing typed there is nothing to abandon: the key goes on to the box's
        // container (the drawer closes on it).
        if (!IsTyping()) {
            event->ignore();
            return;
        }
        Abandon();
        return;
    case Qt::Key_Up:
        StepBy(1);
        return;
    case Qt::Key_Down:
        StepBy(-1);
        return;
    default:
        break;
    }
    if (TypesText(*event))
        Type(event->text());
    else
        QLineEdit::keyPressEvent(event);
}

// Opening the context menu takes the focus for a moment; the typing goes on after it.
void TAgeBox::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason)
        Commit();
    QLineEdit::focusOutEvent(event);
}

// Small wheel movements, as touchpads send, add up to whole notches.
void TAgeBox::wheelEvent(QWheelEvent* event) {
    const int angle = event->angleDelta().y();
    if (angle == 0) {
        event->ignore();
        return;
    }
    FWheelAngle += angle;
    for (; FWheelAngle >= WheelNotch; FWheelAngle -= WheelNotch)
        StepBy(1);
    for (; FWheelAngle <= -WheelNotch; FWheelAngle += WheelNotch)
        StepBy(-1);
    event->accept();
}

void TAgeBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        FDragging = true;
        const QPoint point = event->position().toPoint();
        FDrag.Press(point.x(), point.y());
    }
    QLineEdit::mousePressEvent(event);
}

// Until the drag has chosen its direction the edit selects text as usual; afterwards the drag
// belongs to the value.
void TAgeBox::mouseMoveEvent(QMouseEvent* event) {
    if (!FDragging || !(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int delta = FDrag.Move(point.x(), point.y());
    if (delta != 0)
        StepBy(delta);
    if (FDrag.Decided() == TAgeDrag::TDirection::Undecided)
        QLineEdit::mouseMoveEvent(event);
}

void TAgeBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        FDragging = false;
    QLineEdit::mouseReleaseEvent(event);
}

bool TAgeBox::IsTyping() const {
    return text() != ToQString(TAgeText::Show(FValue));
}

void TAgeBox::Commit() {
    Show(TAgeText::Commit(ToU16String(text()), FValue));
}

void TAgeBox::Abandon() {
    Show(FValue);
    selectAll();
}

void TAgeBox::StepBy(int delta) {
    Show(TAgeText::Step(ToU16String(text()), FValue, delta));
}

// Each character goes in as one edit of the line, so that undo and the selection behave as in
// any other edit.
void TAgeBox::Type(const QString& typed) {
    for (const QChar c : typed) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const TAgeText::TEdit edit =
            TAgeText::Type(ToU16String(text()), static_cast<std::size_t>(cursorPosition()),
                           static_cast<std::size_t>(start),
                           static_cast<std::size_t>(selectedText().size()), c.unicode());
        if (edit.Length == 0 && edit.Inserted.empty())
            continue;
        if (edit.Length > 0)
            setSelection(static_cast<int>(edit.Start), static_cast<int>(edit.Length));
        insert(ToQString(edit.Inserted));
    }
}

void TAgeBox::Show(int value) {
    const bool changed = value != FValue;
    FValue = value;
    setText(ToQString(TAgeText::Show(value)));
    if (!changed)
        return;
    emit AgeChanged(value);
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

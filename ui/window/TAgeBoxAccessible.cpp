/*
 * Answers accessibility queries about an age box by forwarding them to the widget, with no state
 * of its own. Number requests read the committed age while text requests work on the characters
 * shown, so the two can differ during typing. Edits all go through replaceText into the line
 * edit's own insertion and validation.
 */
#include "TAgeBoxAccessible.h"

#include "AccessibleFactory.h"
#include "TAgeBox.h"
#include "TAgeText.h"

#include <algorithm>
#include <cmath>

TAgeBoxAccessible::TAgeBoxAccessible(TAgeBox* box)
    : QAccessibleWidget(box, QAccessible::SpinBox) {}

void TAgeBoxAccessible::Install() {
    InstallAccessible<TAgeBox, TAgeBoxAccessible>();
}

TAgeBox* TAgeBoxAccessible::Box() const {
    // The cast holds because the constructor accepts nothing but a TAgeBox.
    return static_cast<TAgeBox*>(widget());
}

// Each interface is a separate base at its own address, so the cast must come before the pointer
// turns into void*; a bare `this` would point at the wrong base.
void* TAgeBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QAccessible::State TAgeBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

QString TAgeBoxAccessible::text(QAccessible::Text type) const {
    // The text as shown, uncommitted typing included, unlike currentValue.
    if (type == QAccessible::Value)
        return Box()->text();
    return QAccessibleWidget::text(type);
}

// ---- Value -------------------------------------------------------------------------------

QVariant TAgeBoxAccessible::currentValue() const {
    return Box()->Age();
}

// A value from outside the range is limited to it, as a typed one is; what is not a number
// changes nothing.
void TAgeBoxAccessible::setCurrentValue(const QVariant& value) {
    bool isNumber = false;
    const double wanted = value.toDouble(&isNumber);
    // NaN converts as a number but would pass through the clamp, and casting it to int is
    // undefined.
    if (!isNumber || std::isnan(wanted))
        return;
    // Clamping while still a double keeps huge values and infinities from overflowing the int:
    // 37.5 becomes 38, 1e12 becomes Maximum.
    const double limited =
        std::clamp(std::round(wanted), double{TAgeText::Minimum}, double{TAgeText::Maximum});
    // Replaces any uncommitted typing; AgeChanged is emitted only if the number differs.
    Box()->SetAge(static_cast<int>(limited));
}

QVariant TAgeBoxAccessible::maximumValue() const {
    return TAgeText::Maximum;
}

QVariant TAgeBoxAccessible::minimumValue() const {
    return TAgeText::Minimum;
}

QVariant TAgeBoxAccessible::minimumStepSize() const {
    return 1;
}

// ---- Text --------------------------------------------------------------------------------

void TAgeBoxAccessible::selection(int index, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (index != 0 || !Box()->hasSelectedText())
        return;
    *startOffset = Box()->selectionStart();
    *endOffset = Box()->selectionEnd();
}

int TAgeBoxAccessible::selectionCount() const {
    return Box()->hasSelectedText() ? 1 : 0;
}

// A line edit holds a single selection, so adding one replaces the current one.
void TAgeBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TAgeBoxAccessible::removeSelection(int index) {
    if (index == 0)
        Box()->deselect();
}

void TAgeBoxAccessible::setSelection(int index, int startOffset, int endOffset) {
    // QLineEdit wants a length, not an end: offsets 2 to 5 pass 3.
    if (index == 0)
        Box()->setSelection(startOffset, endOffset - startOffset);
}

int TAgeBoxAccessible::cursorPosition() const {
    return Box()->cursorPosition();
}

void TAgeBoxAccessible::setCursorPosition(int position) {
    Box()->setCursorPosition(position);
}

QString TAgeBoxAccessible::text(int startOffset, int endOffset) const {
    const QString shown = Box()->text();
    // A negative end means the end of the text. It is settled first because it bounds the start:
    // on "42", 0 to -1 gives "42" and 5 to 9 gives an empty string.
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = static_cast<int>(shown.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int TAgeBoxAccessible::characterCount() const {
    return static_cast<int>(Box()->text().size());
}

QRect TAgeBoxAccessible::characterRect(int offset) const {
    const QRect rect = Box()->CharacterRect(offset);
    return QRect(Box()->mapToGlobal(rect.topLeft()), rect.size());
}

int TAgeBoxAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inBox = Box()->mapFromGlobal(point);
    // A point outside the box gives -1, since cursorPositionAt would still return a nearby
    // position.
    return Box()->rect().contains(inBox) ? Box()->cursorPositionAt(inBox) : -1;
}

// Placing the caret at the end then at the start brings the whole substring into view when
// it fits.
void TAgeBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
    Box()->setCursorPosition(endIndex);
    Box()->setCursorPosition(startIndex);
}

// The box's text has one look throughout.
QString TAgeBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

// ---- Editing: through the box's filter, as a paste -----------------------------------------

void TAgeBoxAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void TAgeBoxAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// Selects the range by moving the caret with marking on, then inserts over it; an empty range just
// inserts. Only the text changes: replacing 0 to 1 of "42" with "7" shows "72", while the age
// stays 42 until the box commits.
void TAgeBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    Box()->setCursorPosition(startOffset);
    Box()->cursorForward(true, endOffset - startOffset);
    Box()->insert(text);
}

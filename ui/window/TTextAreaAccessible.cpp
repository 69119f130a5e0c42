#include "TTextAreaAccessible.h"

#include "QtText.h"
#include "TTextArea.h"
#include "TTextAreaChars.h"

#include <algorithm>
#include <climits>
#include <utility>

using namespace TTextAreaChars;
using Position = Lines::Position;

namespace {

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (key != QLatin1String("TTextArea"))
        return nullptr;
    auto* area = qobject_cast<TTextArea*>(object);
    return area ? new TTextAreaAccessible(area) : nullptr;
}

std::size_t ToSize(int n) {
    return static_cast<std::size_t>(std::max(0, n));
}

} // namespace

TTextAreaAccessible::TTextAreaAccessible(TTextArea* area)
    : QAccessibleWidget(area, QAccessible::EditableText) {}

void TTextAreaAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

const TTextNavigation& TTextAreaAccessible::nav() const {
    return area()->editor().navigation();
}

TTextArea* TTextAreaAccessible::area() const {
    return static_cast<TTextArea*>(widget());
}

void* TTextAreaAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TTextAreaAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString TTextAreaAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return ToQString(area()->lines().Text());
    return QAccessibleWidget::text(type);
}

// ---- Selection and caret -----------------------------------------------------------------

void TTextAreaAccessible::selection(int index, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (index != 0 || !area()->hasSelection())
        return;
    *startOffset = ToInt(nav().offsetOf(area()->editor().selectionStart()));
    *endOffset = ToInt(nav().offsetOf(area()->editor().selectionEnd()));
}

int TTextAreaAccessible::selectionCount() const {
    return area()->hasSelection() ? 1 : 0;
}

void TTextAreaAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TTextAreaAccessible::removeSelection(int index) {
    if (index == 0)
        area()->setSelection(area()->caret(), area()->caret());
}

void TTextAreaAccessible::setSelection(int index, int startOffset, int endOffset) {
    if (index == 0)
        area()->setSelection(nav().positionOf(ToSize(startOffset)),
                             nav().positionOf(ToSize(endOffset)));
}

int TTextAreaAccessible::cursorPosition() const {
    return ToInt(nav().offsetOf(area()->caret()));
}

void TTextAreaAccessible::setCursorPosition(int position) {
    const Position p = nav().positionOf(ToSize(position));
    area()->setSelection(p, p);
}

// ---- Text --------------------------------------------------------------------------------

QString TTextAreaAccessible::text(int startOffset, int endOffset) const {
    if (endOffset < 0)
        endOffset = characterCount();
    if (startOffset > endOffset)
        std::swap(startOffset, endOffset);
    return ToQString(area()->lines().TextBetween(nav().positionOf(ToSize(startOffset)),
                                                 nav().positionOf(ToSize(endOffset))));
}

int TTextAreaAccessible::characterCount() const {
    return ToInt(nav().offsetOf(nav().endOfText()));
}

// Sentences need the whole text; the other boundaries are found within one line.
bool TTextAreaAccessible::isCheap(QAccessible::TextBoundaryType boundary) const {
    return boundary != QAccessible::SentenceBoundary;
}

TTextAreaAccessible::Segment
TTextAreaAccessible::segmentAt(int offset, QAccessible::TextBoundaryType boundary) const {
    const TTextNavigation& nav = this->nav();
    const int count = characterCount();
    if (boundary == QAccessible::NoBoundary)
        return {0, count};
    const Position p = nav.positionOf(ToSize(std::clamp(offset, 0, count)));
    const auto line = nav.lineText(p.line);
    const int lineStart = ToInt(nav.offsetOf({p.line, 0}));
    const int lineEnd = lineStart + ToInt(line.size());
    const int breakEnd = std::min(count, lineEnd + ToInt(Lines::LineBreak.size()));
    const int at = lineStart + ToInt(p.column);
    if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary)
        return {lineStart, breakEnd};
    if (p.column >= line.size()) // the line break, or the end of the text
        return {at, breakEnd};
    if (boundary == QAccessible::CharBoundary)
        return {at, lineStart + ToInt(nav.nextChar(p).column)};
    const TTextNavigation::Run word = nav.wordAt(p);
    return {lineStart + ToInt(word.start), lineStart + ToInt(word.end)};
}

QString TTextAreaAccessible::textOf(Segment segment, int* startOffset, int* endOffset) const {
    *startOffset = segment.start;
    *endOffset = segment.end;
    return text(segment.start, segment.end);
}

QString TTextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* startOffset, int* endOffset) const {
    if (!isCheap(boundary))
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    return textOf(segmentAt(offset, boundary), startOffset, endOffset);
}

QString TTextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* startOffset, int* endOffset) const {
    if (!isCheap(boundary))
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    const Segment at = segmentAt(offset, boundary);
    if (at.start == 0)
        return textOf({0, 0}, startOffset, endOffset);
    return textOf(segmentAt(at.start - 1, boundary), startOffset, endOffset);
}

QString TTextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* startOffset, int* endOffset) const {
    if (!isCheap(boundary))
        return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    const int count = characterCount();
    const Segment at = segmentAt(offset, boundary);
    if (at.end >= count)
        return textOf({count, count}, startOffset, endOffset);
    return textOf(segmentAt(at.end, boundary), startOffset, endOffset);
}

QString TTextAreaAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// ---- Geometry ----------------------------------------------------------------------------

QRect TTextAreaAccessible::characterRect(int offset) const {
    const QRect rect = area()->characterRect(nav().positionOf(ToSize(offset)));
    return QRect(area()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TTextAreaAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = area()->viewport()->mapFromGlobal(point);
    if (!area()->viewport()->rect().contains(local))
        return -1;
    return ToInt(nav().offsetOf(area()->positionAt(local)));
}

void TTextAreaAccessible::scrollToSubstring(int startIndex, int endIndex) {
    area()->ensureVisible(nav().positionOf(ToSize(endIndex)));
    area()->ensureVisible(nav().positionOf(ToSize(startIndex)));
}

// ---- Editing, as if typed ----------------------------------------------------------------

void TTextAreaAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void TTextAreaAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void TTextAreaAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (startOffset > endOffset)
        std::swap(startOffset, endOffset);
    area()->editor().replace(nav().positionOf(ToSize(startOffset)),
                             nav().positionOf(ToSize(endOffset)), ToU16String(text));
}

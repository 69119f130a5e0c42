/*
 * Answers assistive technology in flat int offsets and turns its requests into selections, scrolls
 * and edits of the text area. An incoming offset usually passes through ToSize and PositionOf to
 * become a line and column; a place going back passes through OffsetOf and ToInt. Nothing is
 * cached here, so offsets are valid only until the next edit. Queries for the text at, before or
 * after an offset meet in SegmentAt and TextOf, except sentences, which go to Qt's default code.
 * The editing calls all end in replaceText, which works through the area's editor.
 */
#include "TTextAreaAccessible.h"

#include "AccessibleFactory.h"
#include "QtText.h"
#include "TTextArea.h"
#include "TextAreaChars.h"

#include <algorithm>
#include <climits>
#include <utility>

using namespace TextAreaChars;
using TPosition = TLines::TPosition;

namespace {

// Negative offsets become 0; a bare cast would turn -1 into the largest std::size_t.
std::size_t ToSize(int n) {
    return static_cast<std::size_t>(std::max(0, n));
}

} // namespace

TTextAreaAccessible::TTextAreaAccessible(TTextArea* area)
    : QAccessibleWidget(area, QAccessible::EditableText) {}

void TTextAreaAccessible::Install() {
    InstallAccessible<TTextArea, TTextAreaAccessible>();
}

const TTextNavigation& TTextAreaAccessible::Nav() const {
    return Area()->Editor().Navigation();
}

TTextArea* TTextAreaAccessible::Area() const {
    // The constructor takes nothing but a TTextArea, so the type needs no check here.
    return static_cast<TTextArea*>(widget());
}

// The caller gets a bare void pointer, so each cast must first move `this` to the right base
// subobject; returning `this` itself would give a wrong address for the second and third bases.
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
        return ToQString(Area()->Lines().Joined().View());
    return QAccessibleWidget::text(type);
}

// ---- Selection and caret -----------------------------------------------------------------

void TTextAreaAccessible::selection(int index, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // There is at most one selection, so index 0 is the only valid one; otherwise both offsets
    // stay 0.
    if (index != 0 || !Area()->HasSelection())
        return;
    *startOffset = ToInt(Nav().OffsetOf(Area()->Editor().SelectionStart()));
    *endOffset = ToInt(Nav().OffsetOf(Area()->Editor().SelectionEnd()));
}

int TTextAreaAccessible::selectionCount() const {
    return Area()->HasSelection() ? 1 : 0;
}

// With a single selection to offer, adding one replaces the present one.
void TTextAreaAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TTextAreaAccessible::removeSelection(int index) {
    if (index == 0)
        Area()->SetSelection(Area()->Caret(), Area()->Caret());
}

// The start offset becomes the anchor and the end offset the caret. They are not sorted, so a
// start after the end gives a backward selection.
void TTextAreaAccessible::setSelection(int index, int startOffset, int endOffset) {
    if (index == 0)
        Area()->SetSelection(Nav().PositionOf(ToSize(startOffset)),
                             Nav().PositionOf(ToSize(endOffset)));
}

int TTextAreaAccessible::cursorPosition() const {
    return ToInt(Nav().OffsetOf(Area()->Caret()));
}

void TTextAreaAccessible::setCursorPosition(int position) {
    const TPosition p = Nav().PositionOf(ToSize(position));
    Area()->SetSelection(p, p);
}

// ---- Text --------------------------------------------------------------------------------

QString TTextAreaAccessible::text(int startOffset, int endOffset) const {
    // A negative end means the end of the text. This must come before the swap, which would
    // otherwise turn (3, -1) into (-1, 3) and return the first three units.
    if (endOffset < 0)
        endOffset = characterCount();
    if (startOffset > endOffset)
        std::swap(startOffset, endOffset);
    return ToQString(Area()->Lines().TextBetween(Nav().PositionOf(ToSize(startOffset)),
                                                 Nav().PositionOf(ToSize(endOffset))));
}

// The offset of the end is the whole length, line breaks included: lines "ab" and "cd" give 2 + 2
// + 2 = 6.
int TTextAreaAccessible::characterCount() const {
    return ToInt(Nav().OffsetOf(Nav().EndOfText()));
}

// Sentences need the whole text; the other boundaries are found within one line.
bool TTextAreaAccessible::IsCheap(QAccessible::TextBoundaryType boundary) const {
    return boundary != QAccessible::SentenceBoundary;
}

// Finds the range [Start, End) around `offset` by working inside its line and adding that line's
// own offset. With lines "ab" and "cd", the second line starts at 4, so offset 5 gives 4 to 6 for
// a line and 5 to 6 for a character.
TTextAreaAccessible::TSegment
TTextAreaAccessible::SegmentAt(int offset, QAccessible::TextBoundaryType boundary) const {
    const TTextNavigation& nav = this->Nav();
    const int count = characterCount();
    if (boundary == QAccessible::NoBoundary)
        return {0, count};
    const TPosition p = nav.PositionOf(ToSize(std::clamp(offset, 0, count)));
    const std::size_t length = nav.LineLength(p.Line);
    const int lineStart = ToInt(nav.OffsetOf({p.Line, 0}));
    const int lineEnd = lineStart + ToInt(length);
    // The last line has no break after it; without the limit its range would end at 8 in a text of
    // 6 units.
    const int breakEnd = std::min(count, lineEnd + ToInt(TLines::LineBreak.size()));
    const int at = lineStart + ToInt(p.Column);
    if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary)
        return {lineStart, breakEnd};
    // A break is one segment, 2 to 4 in the example above, and the end of the text an empty one.
    // The cases below need a character on this line: they use only the column of what they find.
    if (p.Column >= length) // the line break, or the end of the text
        return {at, breakEnd};
    if (boundary == QAccessible::CharBoundary)
        return {at, lineStart + ToInt(nav.NextChar(p).Column)};
    // Any boundary type not handled above is answered as a word.
    const TTextNavigation::TRun word = nav.WordAt(p);
    return {lineStart + ToInt(word.Start), lineStart + ToInt(word.End)};
}

QString TTextAreaAccessible::TextOf(TSegment segment, int* startOffset, int* endOffset) const {
    *startOffset = segment.Start;
    *endOffset = segment.End;
    return text(segment.Start, segment.End);
}

QString TTextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* startOffset, int* endOffset) const {
    // The qualified name reaches Qt's own version; a plain virtual call would come straight back
    // here.
    if (!IsCheap(boundary))
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    return TextOf(SegmentAt(offset, boundary), startOffset, endOffset);
}

QString TTextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* startOffset, int* endOffset) const {
    if (!IsCheap(boundary))
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    const TSegment at = SegmentAt(offset, boundary);
    if (at.Start == 0)
        return TextOf({0, 0}, startOffset, endOffset);
    return TextOf(SegmentAt(at.Start - 1, boundary), startOffset, endOffset);
}

QString TTextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* startOffset, int* endOffset) const {
    if (!IsCheap(boundary))
        return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    const int count = characterCount();
    const TSegment at = SegmentAt(offset, boundary);
    // End is exclusive and so is also the next segment's first offset, unless the text stops
    // there; then the answer is an empty range at the end.
    if (at.End >= count)
        return TextOf({count, count}, startOffset, endOffset);
    return TextOf(SegmentAt(at.End, boundary), startOffset, endOffset);
}

// The text has no formatting, so one run with no attributes covers it all, whatever the offset.
QString TTextAreaAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// ---- Geometry ----------------------------------------------------------------------------

QRect TTextAreaAccessible::characterRect(int offset) const {
    // The area answers in viewport coordinates, while accessibility clients expect screen
    // coordinates.
    const QRect rect = Area()->CharacterRect(Nav().PositionOf(ToSize(offset)));
    return QRect(Area()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TTextAreaAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = Area()->viewport()->mapFromGlobal(point);
    // A point outside the viewport has no character, which -1 reports.
    if (!Area()->viewport()->rect().contains(local))
        return -1;
    return ToInt(Nav().OffsetOf(Area()->PositionAt(local)));
}

// The start comes last so that it wins when the two ends do not fit in the view together.
void TTextAreaAccessible::scrollToSubstring(int startIndex, int endIndex) {
    Area()->EnsureVisible(Nav().PositionOf(ToSize(endIndex)));
    Area()->EnsureVisible(Nav().PositionOf(ToSize(startIndex)));
}

// ---- Editing, as if typed ----------------------------------------------------------------

void TTextAreaAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void TTextAreaAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// The ends are sorted first, so either order works. A negative end means 0 here, not the end of
// the text as in text(). Equal offsets make a pure insertion, and an empty `text` a pure deletion.
void TTextAreaAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (startOffset > endOffset)
        std::swap(startOffset, endOffset);
    Area()->Editor().Replace(Nav().PositionOf(ToSize(startOffset)),
                             Nav().PositionOf(ToSize(endOffset)), ToU16String(text));
}

#pragma once

#include "TTextNavigation.h"

#include <QAccessibleWidget>

class TTextArea;

// The text area as assistive technology sees it: an editable multi-line text whose offsets
// count UTF-16 code units, each line break two (CR LF), like the lines' own text. Offsets and
// lines are converted on demand: the common queries (caret, selection, a character, a word)
// cost no more than a walk over the line lengths.
class TTextAreaAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TTextAreaAccessible(TTextArea* area);

    // Makes every TTextArea answer with this interface; done once per process.
    static void Install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    void selection(int index, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int index) override;
    void setSelection(int index, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    struct TSegment {
        int Start = 0;
        int End = 0;
    };

    TTextArea* Area() const;
    const TTextNavigation& Nav() const;
    bool IsCheap(QAccessible::TextBoundaryType boundary) const;
    TSegment SegmentAt(int offset, QAccessible::TextBoundaryType boundary) const;
    QString TextOf(TSegment segment, int* startOffset, int* endOffset) const;
};

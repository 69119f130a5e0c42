#pragma once

#include "TTextNavigation.h"

#include <QFont>
#include <QTextLayout>
#include <cstddef>

class QPainter;

// The part of one line that the text area shows, laid out by Qt's text layout, so that font
// fallback, grapheme clusters, wide characters, combining marks and right-to-left runs look as
// Qt's own editors draw them. A line may be tens of megabytes long and is never laid out whole:
// only from a margin before the first column in view to a margin past what fills the width,
// both ends cut at cluster boundaries, the margins giving shaping and bidi their context.
// x positions count from the first column in view. Tabs end on stops TabColumns columns apart,
// found from the text since the tab before (see TabStops), so that every piece of a line
// places them alike.
class TLineLayout {
public:
    struct TSpan {
        std::size_t From = 0;
        std::size_t To = 0;
    };

    TLineLayout(const TTextNavigation& nav, std::size_t line, std::size_t first, qreal width,
                const QFont& font, qreal advance);

    // Columns a tab stop lies apart.
    static constexpr std::size_t TabColumns = 8;
    // How far back the tab before a tab, or the line's start, is looked for: a tab further
    // from both ends as if each code unit since the line's start were one column.
    static constexpr std::size_t TabReach = 1024;

    // Where the caret at `column` stands, as Qt's editors place it: on the edge of the glyph
    // that the column's run direction puts there.
    qreal X(std::size_t column) const;
    // The column whose place is nearest to `x`, at a cluster boundary.
    std::size_t ColumnAt(qreal x) const;
    // The first column at a cluster boundary placed at `x` or right of it; the piece's start
    // when that lies right of `x`.
    std::size_t FirstColumnFrom(qreal x) const;
    // The least first column, from `guess` on, of a piece that places `column` at `room` or
    // left of it: the guess, when it does. Where right-to-left runs mix with others, the
    // columns after the first one in view are not all right of it.
    static std::size_t FirstColumnShowing(const TTextNavigation& nav, std::size_t line,
                                          std::size_t column, std::size_t guess, qreal room,
                                          qreal width, const QFont& font, qreal advance);
    // The column of the character drawn at `x`, whichever half of it `x` falls in; right of
    // the piece, its end.
    std::size_t CharacterAt(qreal x) const;
    // Draws the piece with its left edge of the first column at `left` and its baseline at
    // `baseline`, the columns of `selected` under `selection`.
    void Draw(QPainter& painter, qreal left, qreal baseline, TSpan selected,
              const QColor& selection, const QColor& text) const;
    // Draws the caret at `column`, on the piece drawn as `Draw` draws it.
    void DrawCaret(QPainter& painter, qreal left, qreal baseline, std::size_t column) const;

private:
    void LayOut(const TLines& lines, std::size_t line, std::size_t end);
    void Build(const QList<QTextOption::Tab>& tabStops);
    QList<QTextOption::Tab> TabStops(const TLines& lines, std::size_t line) const;
    bool Spans(int at, qreal x) const;
    QPointF TopLeft(qreal left, qreal baseline) const;

    std::size_t FStart = 0;
    std::size_t FEnd = 0;
    std::size_t FFirst = 0;
    qreal FOrigin = 0; // where the first column lies in the layout
    qreal FAdvance = 8;
    QTextLayout FLayout;
};

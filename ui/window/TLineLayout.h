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
// x positions count from the first column in view.
class TLineLayout {
public:
    struct Span {
        std::size_t from = 0;
        std::size_t to = 0;
    };

    TLineLayout(const TTextNavigation& nav, std::size_t line, std::size_t first, qreal width,
                const QFont& font, qreal advance);

    qreal x(std::size_t column) const;
    // The column whose place is nearest to `x`, at a cluster boundary.
    std::size_t columnAt(qreal x) const;
    // Draws the piece with its left edge of the first column at `left` and its baseline at
    // `baseline`, the columns of `selected` under `selection`.
    void draw(QPainter& painter, qreal left, qreal baseline, Span selected, const QColor& selection,
              const QColor& text) const;

private:
    void layOut(std::u16string_view text, std::size_t end);

    std::size_t fStart = 0;
    std::size_t fEnd = 0;
    std::size_t fFirst = 0;
    qreal fOrigin = 0; // where the first column lies in the layout
    qreal fAdvance = 8;
    QTextLayout fLayout;
};

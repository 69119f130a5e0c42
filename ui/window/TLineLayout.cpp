#include "TLineLayout.h"

#include "QtText.h"
#include "TTextAreaChars.h"

#include <QPainter>
#include <QTextLine>
#include <algorithm>

using namespace TTextAreaChars;

namespace {

// Code units laid out on each side of what is shown: context for shaping and bidi.
constexpr std::size_t kContext = 64;
// The longest piece laid out to fill the width, whatever it holds (a run of combining marks
// has no width at all).
constexpr std::size_t kLongestPiece = std::size_t{1} << 16;

QString Shown(std::u16string_view text) {
    QString shown = ToQString(text);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return shown;
}

} // namespace

TLineLayout::TLineLayout(const TTextNavigation& nav, std::size_t line, std::size_t first,
                         qreal width, const QFont& font, qreal advance)
    : fAdvance(advance)
    , fLayout(QString(), font) {
    const auto text = nav.lineText(line);
    fFirst = nav.clamped({line, first}).column;
    const std::size_t wanted = static_cast<std::size_t>(std::max<qreal>(1, width / advance));
    const std::size_t before = std::max(kContext, 2 * wanted);
    fStart = nav.clamped({line, fFirst - std::min(fFirst, before)}).column;
    // Wider characters or marks may need more of the line than one column per advance.
    for (std::size_t length = 2 * wanted + kContext;; length *= 2) {
        const std::size_t end = nav.clamped({line, fFirst + length}).column;
        layOut(text, end);
        if (end >= text.size() || x(end) > width + kContext * advance || length >= kLongestPiece)
            break;
    }
}

void TLineLayout::layOut(std::u16string_view text, std::size_t end) {
    fEnd = std::max(end, fFirst);
    fLayout.setText(Shown(text.substr(fStart, fEnd - fStart)));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    fLayout.setTextOption(option);
    fLayout.setCacheEnabled(true);
    fLayout.beginLayout();
    QTextLine textLine = fLayout.createLine();
    if (textLine.isValid())
        textLine.setPosition(QPointF(0, 0));
    fLayout.endLayout();
    fOrigin = 0;
    fOrigin = x(fFirst);
}

// Beyond the piece, columns are placed one advance apart: only the caret of a far place asks.
qreal TLineLayout::x(std::size_t column) const {
    const QTextLine line = fLayout.lineAt(0);
    if (column < fStart)
        return line.cursorToX(0) - fOrigin - qreal(fStart - column) * fAdvance;
    if (column > fEnd)
        return line.cursorToX(int(fEnd - fStart)) - fOrigin + qreal(column - fEnd) * fAdvance;
    return line.cursorToX(int(column - fStart)) - fOrigin;
}

std::size_t TLineLayout::columnAt(qreal x) const {
    const QTextLine line = fLayout.lineAt(0);
    return fStart + static_cast<std::size_t>(std::max(
                        0, line.xToCursor(x + fOrigin, QTextLine::CursorBetweenCharacters)));
}

void TLineLayout::draw(QPainter& painter, qreal left, qreal baseline, Span selected,
                       const QColor& selection, const QColor& text) const {
    QList<QTextLayout::FormatRange> ranges;
    const std::size_t from = std::clamp(selected.from, fStart, fEnd);
    const std::size_t to = std::clamp(selected.to, fStart, fEnd);
    if (from < to) {
        QTextLayout::FormatRange range;
        range.start = int(from - fStart);
        range.length = int(to - from);
        range.format.setBackground(selection);
        range.format.setForeground(text);
        ranges << range;
    }
    painter.setPen(text);
    const QTextLine line = fLayout.lineAt(0);
    // The top on a whole pixel, as Qt's editors place their lines: the glyphs then fall on the
    // same pixels as theirs.
    fLayout.draw(&painter, QPointF(left - fOrigin, baseline - qRound(line.ascent())), ranges);
}

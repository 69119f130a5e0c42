#include "TLineLayout.h"

#include "QtText.h"
#include "TTextAreaChars.h"

#include <QPainter>
#include <QTextLine>
#include <algorithm>

using namespace TTextAreaChars;

namespace {

// Code units laid out on each side of what is shown: context for shaping and bidi.
constexpr std::size_t Context = 64;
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
    : FAdvance(advance)
    , FLayout(QString(), font) {
    const auto text = nav.LineText(line);
    FFirst = nav.Clamped({line, first}).Column;
    const std::size_t wanted = static_cast<std::size_t>(std::max<qreal>(1, width / advance));
    const std::size_t before = std::max(Context, 2 * wanted);
    FStart = nav.Clamped({line, FFirst - std::min(FFirst, before)}).Column;
    // Wider characters or marks may need more of the line than one column per advance.
    for (std::size_t length = 2 * wanted + Context;; length *= 2) {
        const std::size_t end = nav.Clamped({line, FFirst + length}).Column;
        LayOut(text, end);
        if (end >= text.size() || X(end) > width + Context * advance || length >= kLongestPiece)
            break;
    }
}

void TLineLayout::LayOut(std::u16string_view text, std::size_t end) {
    FEnd = std::max(end, FFirst);
    FLayout.setText(Shown(text.substr(FStart, FEnd - FStart)));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    FLayout.setTextOption(option);
    FLayout.setCacheEnabled(true);
    FLayout.beginLayout();
    QTextLine textLine = FLayout.createLine();
    if (textLine.isValid())
        textLine.setPosition(QPointF(0, 0));
    FLayout.endLayout();
    FOrigin = 0;
    FOrigin = X(FFirst);
}

// Beyond the piece, columns are placed one advance apart: only the caret of a far place asks.
qreal TLineLayout::X(std::size_t column) const {
    const QTextLine line = FLayout.lineAt(0);
    if (column < FStart)
        return line.cursorToX(0) - FOrigin - qreal(FStart - column) * FAdvance;
    if (column > FEnd)
        return line.cursorToX(int(FEnd - FStart)) - FOrigin + qreal(column - FEnd) * FAdvance;
    return line.cursorToX(int(column - FStart)) - FOrigin;
}

std::size_t TLineLayout::ColumnAt(qreal x) const {
    const QTextLine line = FLayout.lineAt(0);
    return FStart + static_cast<std::size_t>(std::max(
                        0, line.xToCursor(x + FOrigin, QTextLine::CursorBetweenCharacters)));
}

void TLineLayout::Draw(QPainter& painter, qreal left, qreal baseline, Span selected,
                       const QColor& selection, const QColor& text) const {
    QList<QTextLayout::FormatRange> ranges;
    const std::size_t from = std::clamp(selected.From, FStart, FEnd);
    const std::size_t to = std::clamp(selected.To, FStart, FEnd);
    if (from < to) {
        QTextLayout::FormatRange range;
        range.start = int(from - FStart);
        range.length = int(to - from);
        range.format.setBackground(selection);
        range.format.setForeground(text);
        ranges << range;
    }
    painter.setPen(text);
    const QTextLine line = FLayout.lineAt(0);
    // The top on a whole pixel, as Qt's editors place their lines: the glyphs then fall on the
    // same pixels as theirs.
    FLayout.draw(&painter, QPointF(left - FOrigin, baseline - qRound(line.ascent())), ranges);
}

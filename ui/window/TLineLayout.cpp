#include "TLineLayout.h"

#include "QtText.h"
#include "TextAreaChars.h"

#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace TextAreaChars;

namespace {

// Code units laid out on each side of what is shown: context for shaping and bidi.
constexpr std::size_t Context = 64;
// The longest piece laid out to fill the width, whatever it holds (a run of combining marks
// has no width at all).
constexpr std::size_t LongestPiece = std::size_t{1} << 16;

constexpr std::size_t TabReach = TLineLayout::TabReach;

// The tab nearest before `column`, when one lies within TabReach.
std::optional<std::size_t> TabBefore(const TLines& lines, std::size_t line, std::size_t column) {
    const std::size_t from = column - std::min(column, TabReach);
    const std::size_t at = lines.LinePart(line, from, column).rfind(u'\t');
    if (at == std::u16string::npos)
        return std::nullopt;
    return from + at;
}

// Where the stretch that a tab at `tab` ends starts: just after the tab before it, or at the
// line's start, when that lies within TabReach; none otherwise. `previous` is the nearest tab
// before it, if any.
std::optional<std::size_t> StretchStart(std::size_t tab, std::optional<std::size_t> previous) {
    const std::size_t from = tab - std::min(tab, TabReach);
    if (previous && *previous >= from)
        return *previous + 1;
    if (from == 0)
        return 0;
    return std::nullopt;
}

// Control characters show as spaces, but for tabs, which the layout places at their stops.
QString Shown(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

TLineLayout::TLineLayout(const TTextNavigation& nav, std::size_t line, std::size_t first,
                         qreal width, const QFont& font, qreal advance)
    : FAdvance(advance)
    , FLayout(QString(), font) {
    const std::size_t lineLength = nav.LineLength(line);
    FFirst = nav.Clamped({line, first}).Column;
    const std::size_t wanted = static_cast<std::size_t>(std::max<qreal>(1, width / advance));
    const std::size_t before = std::max(Context, 2 * wanted);
    FStart = nav.Clamped({line, FFirst - std::min(FFirst, before)}).Column;
    // Wider characters or marks may need more of the line than one column per advance.
    for (std::size_t length = 2 * wanted + Context;; length *= 2) {
        const std::size_t end = nav.Clamped({line, FFirst + length}).Column;
        LayOut(nav.Content(), line, end);
        if (end >= lineLength || X(end) > width + Context * advance || length >= LongestPiece)
            break;
    }
}

void TLineLayout::LayOut(const TLines& lines, std::size_t line, std::size_t end) {
    FEnd = std::max(end, FFirst);
    QString piece = ToQString(lines, line, FStart, FEnd);
    // The first tab's stretch is laid out whole, for its width.
    const qsizetype tab = piece.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        const std::size_t column = FStart + std::size_t(tab);
        const std::size_t start =
            StretchStart(column, TabBefore(lines, line, column)).value_or(FStart);
        if (start < FStart) {
            piece.prepend(ToQString(lines, line, start, FStart));
            FStart = start;
        }
    }
    FLayout.setText(Shown(std::move(piece)));
    FLayout.setCacheEnabled(true);
    Build({});
    if (tab >= 0)
        Build(TabStops(lines, line));
    // A line shown from its start starts at the left edge, whatever its first run's direction.
    FOrigin = 0;
    if (FFirst > 0)
        FOrigin = X(FFirst);
}

void TLineLayout::Build(const QList<QTextOption::Tab>& tabStops) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setTabs(tabStops);
    FLayout.setTextOption(option);
    FLayout.beginLayout();
    QTextLine textLine = FLayout.createLine();
    if (textLine.isValid())
        textLine.setPosition(QPointF(0, 0));
    FLayout.endLayout();
}

// The stops that end each tab of the piece where it belongs, read from the piece laid out with
// Qt's own stops. Stops lie every TabColumns columns from the line's start: a tab ends at the
// next one after the stretch of text before it, measured from the tab before it (which ends on
// a stop), or from the line's start. A stretch longer than TabReach is not measured: such a
// tab ends as if each code unit since the line's start were one column. Tabs separate
// bidirectional runs, so they stand left to right in the order of the text.
QList<QTextOption::Tab> TLineLayout::TabStops(const TLines& lines, std::size_t lineIndex) const {
    const QTextLine line = FLayout.lineAt(0);
    const qreal step = qreal(TabColumns) * FAdvance;
    QList<QTextOption::Tab> stops;
    qreal shift = 0;    // how far the tabs met so far move what follows them
    qreal stretchX = 0; // where the current stretch starts, as first laid out
    const QString piece = FLayout.text();
    qsizetype i = piece.indexOf(QLatin1Char('\t'));
    std::optional<std::size_t> previous = TabBefore(lines, lineIndex, FStart + std::size_t(i));
    for (; i >= 0; i = piece.indexOf(QLatin1Char('\t'), i + 1)) {
        const std::size_t column = FStart + std::size_t(i);
        const qreal left = line.cursorToX(int(i));
        const qreal right = line.cursorToX(int(i + 1));
        const qreal width = StretchStart(column, previous)
                                ? step - std::fmod(std::max<qreal>(0, left - stretchX), step)
                                : qreal(TabColumns - column % TabColumns) * FAdvance;
        stops << QTextOption::Tab(left + shift + width, QTextOption::LeftTab);
        shift += width - (right - left);
        stretchX = right;
        previous = column;
    }
    return stops;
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

std::size_t TLineLayout::FirstColumnFrom(qreal x) const {
    const QTextLine line = FLayout.lineAt(0);
    const int end = int(FEnd - FStart);
    int at = std::max(0, line.xToCursor(x + FOrigin, QTextLine::CursorBetweenCharacters));
    while (at < end && X(FStart + std::size_t(at)) < x) {
        const int next = FLayout.nextCursorPosition(at);
        if (next <= at)
            break;
        at = next;
    }
    return FStart + std::size_t(at);
}

// Qt's own answer, unless the glyphs of a cluster that its shaping did not join mislead it:
// then the cluster at the nearest place, or one of the few before it, that spans `x`.
std::size_t TLineLayout::CharacterAt(qreal x) const {
    const QTextLine line = FLayout.lineAt(0);
    int onCharacter = line.xToCursor(x + FOrigin, QTextLine::CursorOnCharacter);
    if (!FLayout.isValidCursorPosition(onCharacter))
        onCharacter = FLayout.previousCursorPosition(onCharacter);
    const int between = line.xToCursor(x + FOrigin, QTextLine::CursorBetweenCharacters);
    if (Spans(onCharacter, x))
        return FStart + std::size_t(onCharacter);
    int at = between;
    for (int tries = 0; tries < 4 && at > 0; ++tries, at = FLayout.previousCursorPosition(at))
        if (Spans(at, x))
            return FStart + std::size_t(at);
    return FStart + std::size_t(std::max(0, onCharacter));
}

// Whether the cluster at `at` in the piece lies across `x`, by the caret's places at its ends.
bool TLineLayout::Spans(int at, qreal x) const {
    const int next = FLayout.nextCursorPosition(at);
    if (next <= at)
        return false;
    const qreal from = X(FStart + std::size_t(at));
    const qreal to = X(FStart + std::size_t(next));
    return std::min(from, to) <= x && x < std::max(from, to);
}

void TLineLayout::Draw(QPainter& painter, qreal left, qreal baseline, TSpan selected,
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
    FLayout.draw(&painter, TopLeft(left, baseline), ranges);
}

// Qt's editors draw their caret through their line's layout: so does this one, at the same x,
// with the same height and the same mark of direction in bidirectional text. Columns out of
// the piece are out of view.
void TLineLayout::DrawCaret(QPainter& painter, qreal left, qreal baseline,
                            std::size_t column) const {
    if (column >= FStart && column <= FEnd)
        FLayout.drawCursor(&painter, TopLeft(left, baseline), int(column - FStart), 1);
}

// The top on a whole pixel, as Qt's editors place their lines: the glyphs then fall on the
// same pixels as theirs.
QPointF TLineLayout::TopLeft(qreal left, qreal baseline) const {
    return QPointF(left - FOrigin, baseline - qRound(FLayout.lineAt(0).ascent()));
}

// A piece laid out from a column further on never places the column further right, but for
// the shaping of a few clusters: the steps double until one shows the column, and the least of
// the last step's columns that shows it is then found by halves.
std::size_t TLineLayout::FirstColumnShowing(const TTextNavigation& nav, std::size_t line,
                                            std::size_t column, std::size_t guess, qreal room,
                                            qreal width, const QFont& font, qreal advance) {
    const auto shows = [&](std::size_t first) {
        return first >= column ||
               TLineLayout(nav, line, first, width, font, advance).X(column) <= room;
    };
    if (shows(guess))
        return guess;
    std::size_t failing = guess;
    std::size_t step = 1;
    std::size_t showing = std::min(column, guess + step);
    while (!shows(showing)) {
        failing = showing;
        step *= 2;
        showing = std::min(column, showing + step);
    }
    while (showing - failing > 1) {
        const std::size_t middle = failing + (showing - failing) / 2;
        (shows(middle) ? showing : failing) = middle;
    }
    return showing;
}

#include "TTextArea.h"
#include "TTextAreaChars.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QtMath>
#include <climits>
#include <cmath>

using namespace TTextAreaChars;

namespace {

// Room between the frame and the text, in pixels.
constexpr int kMargin = 3;
// Columns moved by one step of the horizontal scroll bar (its arrows, one notch of the wheel
// times the wheel's line count).
constexpr int kColumnStep = 4;
const QColor kFocusColour(0xF0, 0xAB, 0xA6);

// A font whose every character has the same advance, keeping the size of `font`: a style
// sheet may give the area a proportional family, which would break the column arithmetic.
QFont FixedPitch(const QFont& font) {
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (font.pixelSize() > 0)
        fixed.setPixelSize(font.pixelSize());
    else
        fixed.setPointSizeF(font.pointSizeF());
    return fixed;
}

} // namespace

void TTextArea::updateMetrics() {
    fTextFont = FixedPitch(font());
    fTextFont.setKerning(false);
    const QFontMetricsF metrics(fTextFont);
    fAdvance = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('0')));
    fLineHeight = std::max(1, qCeil(metrics.lineSpacing()));
    fAscent = qRound(metrics.ascent());
}

// The horizontal bar counts columns: 70 million columns fit an int, their pixels would not.
// One column more than the longest line leaves room for the caret after its last character.
void TTextArea::updateScrollBars() {
    QScrollBar* horizontal = horizontalScrollBar();
    const std::size_t columns = visibleColumns();
    horizontal->setRange(0, ToInt(fLongestLine + 1 > columns ? fLongestLine + 1 - columns : 0));
    horizontal->setPageStep(ToInt(columns));
    horizontal->setSingleStep(kColumnStep);
    QScrollBar* vertical = verticalScrollBar();
    const std::size_t lines = visibleLines();
    vertical->setRange(0, ToInt(fNav.lineCount() > lines ? fNav.lineCount() - lines : 0));
    vertical->setPageStep(ToInt(lines));
}

// Scrolls as little as possible to show `p`, but a quarter of the view at a time sideways, so
// that typing at the right edge does not shift the text on every key.
void TTextArea::ensureVisible(Position p) {
    const std::size_t columns = visibleColumns();
    const std::size_t first = firstColumn();
    const std::size_t lead = columns / 4;
    if (p.column < first)
        horizontalScrollBar()->setValue(ToInt(p.column - std::min(p.column, lead)));
    else if (p.column >= first + columns)
        horizontalScrollBar()->setValue(ToInt(p.column + 1 + lead - columns));
    const std::size_t lines = visibleLines();
    if (p.line < firstLine())
        verticalScrollBar()->setValue(ToInt(p.line));
    else if (p.line >= firstLine() + lines)
        verticalScrollBar()->setValue(ToInt(p.line + 1 - lines));
}

std::size_t TTextArea::visibleColumns() const noexcept {
    const qreal width = viewport()->width() - 2 * kMargin;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::max<qreal>(0, width / fAdvance)));
}

std::size_t TTextArea::visibleLines() const noexcept {
    const int height = viewport()->height() - kMargin;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, height / fLineHeight)));
}

std::size_t TTextArea::firstLine() const noexcept {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TTextArea::firstColumn() const noexcept {
    return static_cast<std::size_t>(horizontalScrollBar()->value());
}

TTextArea::Position TTextArea::firstVisible() const {
    return {firstLine(), firstColumn()};
}

QString TTextArea::visibleText(std::size_t line) const {
    if (line < firstLine() || line >= firstLine() + visibleLines())
        return {};
    const auto text = fNav.lineText(line);
    const std::size_t first = std::min(firstColumn(), text.size());
    return ToQString(text.substr(first, visibleColumns()));
}

// Points above or left of the text reach before the first line or column in view, so that a
// selection dragged outside the view scrolls it.
TTextArea::Position TTextArea::positionAt(QPoint point) const {
    const qreal row = std::floor(qreal(point.y() - kMargin) / fLineHeight);
    const qreal column = std::round(qreal(point.x() - kMargin) / fAdvance);
    const qreal line = std::max<qreal>(0, qreal(firstLine()) + row);
    const qreal col = std::max<qreal>(0, qreal(firstColumn()) + column);
    const std::size_t lineIndex = std::min(static_cast<std::size_t>(line), fNav.lineCount() - 1);
    return fNav.clamped({lineIndex, static_cast<std::size_t>(std::min(col, qreal(INT_MAX)))});
}

QRect TTextArea::characterRect(Position p) const {
    const qreal column = qreal(p.column) - qreal(firstColumn());
    const qreal row = qreal(p.line) - qreal(firstLine());
    return QRectF(kMargin + column * fAdvance, kMargin + row * fLineHeight, fAdvance, fLineHeight)
        .toAlignedRect();
}

QRect TTextArea::caretRect() const {
    QRect rect = characterRect(fCaret);
    rect.setWidth(1);
    return rect;
}

void TTextArea::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void TTextArea::scrollContentsBy(int, int) {
    viewport()->update();
}

void TTextArea::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    painter.setFont(fTextFont);
    const QRect area = e->rect();
    const int firstRow = std::max(0, (area.top() - kMargin) / fLineHeight);
    const int lastRow = std::max(0, (area.bottom() - kMargin) / fLineHeight);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::size_t line = firstLine() + static_cast<std::size_t>(row);
        if (line >= fNav.lineCount())
            break;
        const int y = kMargin + row * fLineHeight;
        paintSelection(painter, line, y);
        paintLine(painter, line, y);
    }
    if (hasFocus() && fCaretShown)
        painter.fillRect(caretRect(), palette().color(QPalette::Text));
}

void TTextArea::paintSelection(QPainter& painter, std::size_t line, int y) const {
    const Position start = selectionStart();
    const Position end = selectionEnd();
    if (start == end || line < start.line || line > end.line)
        return;
    // A selected line break shows as one selected column after the line.
    const std::size_t from = line == start.line ? start.column : 0;
    const std::size_t to = line == end.line ? end.column : fNav.lineLength(line) + 1;
    const std::size_t first = firstColumn();
    const std::size_t left = std::max(from, first);
    const std::size_t right = std::min(to, first + visibleColumns() + 1);
    if (left >= right)
        return;
    const QRectF rect(kMargin + qreal(left - first) * fAdvance, y, qreal(right - left) * fAdvance,
                      fLineHeight);
    painter.fillRect(rect, palette().color(QPalette::Highlight));
}

// Only the characters in view are drawn. Runs of Latin-1 characters are drawn in one call;
// any other character is placed at its own column, so that a glyph of another width or a
// right-to-left run cannot shift the columns after it.
void TTextArea::paintLine(QPainter& painter, std::size_t line, int y) const {
    const auto text = fNav.lineText(line);
    std::size_t first = firstColumn();
    if (first >= text.size())
        return;
    const std::size_t visibleEnd = std::min(text.size(), first + visibleColumns() + 1);
    if (IsInsidePair(text, first))
        --first;
    painter.setPen(palette().color(QPalette::Text));
    const qreal left = kMargin - qreal(firstColumn() - first) * fAdvance;
    const qreal baseline = y + fAscent;
    std::size_t i = first;
    while (i < visibleEnd) {
        std::size_t end = i;
        while (end < visibleEnd && text[end] < 0x100)
            ++end;
        if (end == i)
            end = i + (IsPairStart(text, i) ? 2 : 1);
        QString chars = ToQString(text.substr(i, end - i));
        for (QChar& c : chars)
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char(' ');
        painter.drawText(QPointF(left + qreal(i - first) * fAdvance, baseline), chars);
        i = end;
    }
}

// The light coral glow of the focused area; a style sheet that styles the area draws its own
// border instead (`TTextArea:focus { border: ... }`).
void TTextArea::paintFocusGlow() {
    if (!hasFocus() || testAttribute(Qt::WA_StyleSheetTarget))
        return;
    QPainter painter(this);
    painter.setPen(kFocusColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QColor inner = kFocusColour;
    inner.setAlpha(128);
    painter.setPen(inner);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void TTextArea::restartBlink() {
    fCaretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        fBlinkTimer.start(flash / 2, this);
    else
        fBlinkTimer.stop();
}

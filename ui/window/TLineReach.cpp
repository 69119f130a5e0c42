#include "TLineReach.h"

#include "TLineLayout.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <type_traits>

void TLineReach::SetFont(const QFont& font, qreal advance) {
    FFont = font;
    FAdvance = advance;
    const QFontMetricsF metrics(font);
    FWideAdvances.clear();
    for (std::size_t unit = 0; unit < FOneAdvance.size(); ++unit) {
        QChar shown{char16_t(unit)};
        if (shown.category() == QChar::Other_Control)
            shown = QLatin1Char(' ');
        FOneAdvance[unit] = unit != u'\t' && std::abs(metrics.horizontalAdvance(QString(shown)) -
                                                      FAdvance) < 1.0 / 64;
    }
}

// Lines whose end the count cannot place are laid out from their end: wide characters take
// more than an advance, combining marks none, and shaping may join or reorder them.
std::size_t TLineReach::LastFirstColumn(const TTextNavigation& nav, std::size_t line,
                                        qreal width) const {
    const std::size_t length = nav.LineLength(line);
    if (const std::optional<std::size_t> counted = Counted(nav.Content(), line, length, width))
        return *counted;
    const TLineLayout end(nav, line, length, width, FFont, FAdvance);
    const std::size_t guess = end.FirstColumnFrom(FAdvance - width);
    return TLineLayout::FirstColumnShowing(nav, line, length, guess, width - FAdvance, width, FFont,
                                           FAdvance);
}

namespace {

// Characters that stand alone as drawn: no shaping joins, reorders or marks them.
bool StandsAlone(char16_t unit) {
    const QChar c(unit);
    if (c.isSurrogate() || c.isMark() || c.direction() != QChar::DirL ||
        c.category() == QChar::Other_Format)
        return false;
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        return true;
    case QChar::Script_Hangul: // syllables, not the letters that shaping joins into them
        return unit >= 0xAC00 && unit <= 0xD7A3;
    default:
        return false;
    }
}

} // namespace

// Letters must be the font's own, one advance wide: another font's may kern. Every counted
// character takes an advance at least.
std::optional<qreal> TLineReach::CountedAdvance(char16_t unit) const {
    if (unit < FOneAdvance.size())
        return FOneAdvance[unit] ? std::optional<qreal>(FAdvance) : std::nullopt;
    if (FWideAdvances.empty())
        FWideAdvances.resize(std::size_t{1} << 16);
    float& known = FWideAdvances[unit];
    if (known == 0)
        known = float(WideAdvance(unit).value_or(-1));
    return known > 0 ? std::optional<qreal>(known) : std::nullopt;
}

std::optional<qreal> TLineReach::WideAdvance(char16_t unit) const {
    if (!StandsAlone(unit))
        return std::nullopt;
    const qreal advance = QFontMetricsF(FFont).horizontalAdvance(QString(QChar(unit)));
    const QChar::Script script = QChar(unit).script();
    const bool letter = script == QChar::Script_Latin || script == QChar::Script_Greek ||
                        script == QChar::Script_Cyrillic;
    if (advance < FAdvance || (letter && std::abs(advance - FAdvance) >= 1.0 / 64))
        return std::nullopt;
    return advance;
}

// Nothing for a line whose end holds a character that does not stand alone, or whose last tabs
// follow a stretch that does.
std::optional<std::size_t> TLineReach::Counted(const TLines& lines, std::size_t line,
                                               std::size_t length, qreal width) const {
    // Every character counted takes an advance at least, so the end that fits lies within
    // `room` units, and the tabs there depend on no more than TabReach units before.
    const std::size_t columns =
        std::max<std::size_t>(1, static_cast<std::size_t>(width / FAdvance));
    const std::size_t room = columns - 1;
    const std::size_t first = length - std::min(length, room);
    const std::size_t from = first - std::min(first, TLineLayout::TabReach + 1);
    if (from == 0)
        if (const std::optional<std::size_t> indented = Indented(lines, line, length, room))
            return indented;
    if (EndsInOneAdvanceEach(lines, line, from, first, length))
        return first;
    struct TCount {
        const TLineReach& Reach;
        std::size_t Column;
        std::size_t First;
        std::vector<qreal>& Widths;
        std::optional<std::size_t> PreviousTab;
        std::optional<qreal> Stretch = 0; // the width since the tab before, when counted
        bool Failed = false;

        // As the layout places tabs: to the stop after the stretch since the tab before, or
        // since the line's start, within reach; else as if every unit were a column.
        std::optional<qreal> TabWidth() const {
            constexpr std::size_t Stop = TLineLayout::TabColumns;
            const bool measured = PreviousTab && *PreviousTab + TLineLayout::TabReach >= Column;
            if (!measured && (PreviousTab || Column > TLineLayout::TabReach))
                return qreal(Stop - Column % Stop) * Reach.FAdvance;
            if (!Stretch)
                return std::nullopt;
            const qreal step = qreal(Stop) * Reach.FAdvance;
            return step - std::fmod(*Stretch, step);
        }
        void Take(char16_t unit) {
            std::optional<qreal> width;
            if (unit == u'\t') {
                width = TabWidth();
                PreviousTab = Column;
                Stretch = 0;
            } else {
                width = Reach.CountedAdvance(unit);
                Stretch = width && Stretch ? std::optional<qreal>(*Stretch + *width) : std::nullopt;
            }
            if (Column++ < First)
                return;
            Failed = Failed || !width;
            if (!Failed)
                Widths.push_back(*width);
        }
    } count{*this, from, first, FEndWidths, {}};
    FEndWidths.clear();
    lines.ForEachPiece(line, from, length, [&count](TNarrowOrWideUnits piece) {
        for (std::size_t i = 0; i < piece.Size() && !count.Failed; ++i)
            count.Take(piece.At(i));
    });
    if (count.Failed)
        return std::nullopt;
    const qreal fits = width - FAdvance;
    std::size_t column = length;
    for (qreal taken = 0; column > first && taken + FEndWidths[column - 1 - first] <= fits;
         --column)
        taken += FEndWidths[column - 1 - first];
    return column;
}

// The common case, told in one quick pass: no tab within reach of the end, and one advance for
// every unit of it.
bool TLineReach::EndsInOneAdvanceEach(const TLines& lines, std::size_t line, std::size_t from,
                                      std::size_t first, std::size_t length) const {
    struct TScan {
        const std::array<bool, 256>& OneAdvance;
        std::size_t Column;
        std::size_t First;
        bool Holds = true;
    } scan{FOneAdvance, from, first};
    lines.ForEachPiece(line, from, length, [&scan](TNarrowOrWideUnits piece) {
        if (!scan.Holds)
            return;
        const std::size_t skip =
            std::min(piece.Size(), scan.First - std::min(scan.First, scan.Column));
        scan.Column += piece.Size();
        scan.Holds = piece.Visit([&scan, skip](auto units) {
            using TUnit = typename decltype(units)::value_type;
            const auto oneAdvance = [&scan](TUnit unit) {
                const auto value = static_cast<std::make_unsigned_t<TUnit>>(unit);
                return value < scan.OneAdvance.size() && scan.OneAdvance[value];
            };
            return units.substr(0, skip).find(TUnit('\t')) == decltype(units)::npos &&
                   std::all_of(units.begin() + std::ptrdiff_t(skip), units.end(), oneAdvance);
        });
    });
    return scan.Holds;
}

// A line short enough for its every tab to count, made of tabs and then units one advance
// wide, as text indented by tabs is: each tab then reaches a whole stop, and the end that fits
// follows from the counts, without the units' widths one by one.
std::optional<std::size_t> TLineReach::Indented(const TLines& lines, std::size_t line,
                                                std::size_t length, std::size_t room) const {
    struct TScan {
        const std::array<bool, 256>& OneAdvance;
        std::size_t Tabs = 0;
        bool InText = false;
        bool Holds = true;
    } scan{FOneAdvance};
    lines.ForEachPiece(line, 0, length, [&scan](TNarrowOrWideUnits piece) {
        if (!scan.Holds)
            return;
        scan.Holds = piece.Visit([&scan](auto units) {
            using TUnit = typename decltype(units)::value_type;
            std::size_t i = 0;
            if (!scan.InText) {
                while (i < units.size() && units[i] == TUnit('\t'))
                    ++i;
                scan.Tabs += i;
                scan.InText = i < units.size();
            }
            return std::all_of(units.begin() + std::ptrdiff_t(i), units.end(), [&scan](TUnit unit) {
                const auto value = static_cast<std::make_unsigned_t<TUnit>>(unit);
                return value < scan.OneAdvance.size() && scan.OneAdvance[value];
            });
        });
    });
    if (!scan.Holds)
        return std::nullopt;
    const std::size_t text = length - scan.Tabs;
    if (text >= room)
        return length - room;
    const qreal stop = qreal(TLineLayout::TabColumns) * FAdvance;
    const qreal left = FAdvance * qreal(room - text);
    auto tabs = std::min(scan.Tabs, static_cast<std::size_t>(std::max<qreal>(0, left / stop)));
    while (tabs > 0 && qreal(tabs) * stop > left)
        --tabs;
    return scan.Tabs - tabs;
}

#pragma once

#include "TTextNavigation.h"

#include <QFont>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// How far a line reaches as the text area draws it: the first column from which its end shows
// in a view of a given width, with room for the caret after it. Tabs, wide characters and
// combining marks make that differ from its units. Most lines end in characters that stand
// alone as drawn, and tabs: their reach is counted from the characters' advances, as the
// layout would place them, so that a text of a million lines is measured in a blink; other
// lines' ends are laid out.
class TLineReach {
public:
    // The area's font, whose every character of Latin-1 has the same advance but a few.
    void SetFont(const QFont& font, qreal advance);

    std::size_t LastFirstColumn(const TTextNavigation& nav, std::size_t line, qreal width) const;

private:
    std::optional<std::size_t> Counted(const TLines& lines, std::size_t line, std::size_t length,
                                       qreal width) const;
    std::optional<std::size_t> Indented(const TLines& lines, std::size_t line, std::size_t length,
                                        std::size_t room) const;
    bool EndsInOneAdvanceEach(const TLines& lines, std::size_t line, std::size_t from,
                              std::size_t first, std::size_t length) const;
    std::optional<qreal> CountedAdvance(char16_t unit) const;
    std::optional<qreal> WideAdvance(char16_t unit) const;

    QFont FFont;
    qreal FAdvance = 8;
    // The units below U+0100 drawn one advance wide (tabs are not).
    std::array<bool, 256> FOneAdvance{};
    // The advances of the other units that a reach is counted from, found as they are met: 0
    // for not yet found, below 0 for a unit that only a layout places.
    mutable std::vector<float> FWideAdvances;
    mutable std::vector<qreal> FEndWidths; // the widths of a line's end, as counted
};

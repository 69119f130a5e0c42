#include "QtTextBoundaries.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Far longer than any cluster met in real text; a longer one (a letter under hundreds of
// combining marks) is cut into pieces of about this size, still never inside a surrogate pair.
constexpr std::size_t ClusterReach = 128;

struct TWindow {
    std::size_t Start = 0;
    QTextBoundaryFinder Finder;
};

// A finder of `type` over the piece of `line` within `reach` of `column`, standing at
// `column`. The piece does not cut a surrogate pair; its ends count as boundaries.
TWindow At(QTextBoundaryFinder::BoundaryType type, std::size_t reach, std::u16string_view line,
           std::size_t column) {
    std::size_t from = column - std::min(column, reach);
    std::size_t to = std::min(line.size(), column + reach);
    if (IsInsidePair(line, from))
        --from;
    if (IsInsidePair(line, to))
        ++to;
    TWindow window{from,
                   QTextBoundaryFinder(type, reinterpret_cast<const QChar*>(line.data() + from),
                                       static_cast<qsizetype>(to - from))};
    window.Finder.setPosition(static_cast<qsizetype>(column - from));
    return window;
}

// Should the finder find nothing, the next code point is the next boundary.
template <QTextBoundaryFinder::BoundaryType Type, std::size_t Reach>
std::size_t Next(std::u16string_view line, std::size_t column) {
    TWindow window = At(Type, Reach, line, column);
    const qsizetype next = window.Finder.toNextBoundary();
    if (next < 0)
        return std::min(line.size(), column + (IsSurrogatePairAt(line, column) ? 2 : 1));
    return window.Start + static_cast<std::size_t>(next);
}

template <QTextBoundaryFinder::BoundaryType Type, std::size_t Reach>
std::size_t Previous(std::u16string_view line, std::size_t column) {
    TWindow window = At(Type, Reach, line, column);
    const qsizetype previous = window.Finder.toPreviousBoundary();
    if (previous < 0)
        return column - (IsInsidePair(line, column - 1) ? 2 : 1);
    return window.Start + static_cast<std::size_t>(previous);
}

TCharKind KindOf(char16_t c) {
    const QChar ch(c);
    if (ch.isSpace())
        return TCharKind::Space;
    if (ch.isLetterOrNumber() || ch.isMark() || ch.isSurrogate() || c == u'_')
        return TCharKind::Word;
    return TCharKind::Punctuation;
}

} // namespace

TTextBoundaries QtTextBoundaries() {
    constexpr auto ClusterFinder = QTextBoundaryFinder::Grapheme;
    constexpr auto WordFinder = QTextBoundaryFinder::Word;
    return {&Next<ClusterFinder, ClusterReach>, &Previous<ClusterFinder, ClusterReach>,
            &Next<WordFinder, TTextBoundaries::WordReach>,
            &Previous<WordFinder, TTextBoundaries::WordReach>, &KindOf};
}

#include "TQtTextBoundaries.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Far longer than any cluster met in real text; a longer one (a letter under hundreds of
// combining marks) is cut into pieces of about this size, still never inside a surrogate pair.
constexpr std::size_t kWindow = 128;

struct Window {
    std::size_t start = 0;
    QTextBoundaryFinder finder;
};

// A finder over the piece of `line` around `column`, standing at `column`. The piece does not
// cut a surrogate pair.
Window At(std::u16string_view line, std::size_t column) {
    std::size_t from = column - std::min(column, kWindow);
    std::size_t to = std::min(line.size(), column + kWindow);
    if (IsInsidePair(line, from))
        --from;
    if (IsInsidePair(line, to))
        ++to;
    Window window{from, QTextBoundaryFinder(QTextBoundaryFinder::Grapheme,
                                            reinterpret_cast<const QChar*>(line.data() + from),
                                            static_cast<qsizetype>(to - from))};
    window.finder.setPosition(static_cast<qsizetype>(column - from));
    return window;
}

std::size_t NextCluster(std::u16string_view line, std::size_t column) {
    Window window = At(line, column);
    const qsizetype next = window.finder.toNextBoundary();
    if (next < 0)
        return std::min(line.size(), column + (IsPairStart(line, column) ? 2 : 1));
    return window.start + static_cast<std::size_t>(next);
}

std::size_t PreviousCluster(std::u16string_view line, std::size_t column) {
    Window window = At(line, column);
    const qsizetype previous = window.finder.toPreviousBoundary();
    if (previous < 0)
        return column - (IsInsidePair(line, column - 1) ? 2 : 1);
    return window.start + static_cast<std::size_t>(previous);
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
    return {&NextCluster, &PreviousCluster, &KindOf};
}

/*
 * Keeps an editable text as a list of non-empty blocks, each a window onto a shared run, beside
 * FStarts, the units and line ends before each block plus a last entry for the whole text. Loading
 * and setting rebuild the list through SetRun or SetRuns. Replace cuts blocks at both ends of a
 * range, swaps what lies between and merges small neighbours. Lookups are binary searches in
 * FStarts, so a change to the blocks must be followed by Recount before the next lookup.
 * ForEachBetween walks the blocks to copy text out or save it.
 */
#include "TLines.h"

#include "DecodeIntoLineRuns.h"
#include "LargeString.h"
#include "TTextOutput.h"
#include "TextCodec.h"
#include "TextFile.h"

#include <algorithm>
#include <utility>

namespace {

using TBreakRule = TLineRun::TBreakRule;

// Blocks that together hold at most this many units and line ends are copied into one: typing at
// one place then edits a block of a few KiB instead of adding one per key, and a long line's blocks
// stay few. Small enough that the copy costs microseconds.
constexpr std::size_t MergedSize = std::size_t{16} << 10;

std::size_t UnitsOf(const TLineBlock& block) {
    return block.End - block.Begin;
}

std::size_t EndsOf(const TLineBlock& block) {
    return block.LastEnd - block.FirstEnd;
}

// What copying the block costs: its units and its line ends.
std::size_t SizeOf(const TLineBlock& block) {
    return UnitsOf(block) + EndsOf(block);
}

// Line ends count too: a block of blank lines has no units, yet must stay.
bool IsEmpty(const TLineBlock& block) {
    return SizeOf(block) == 0;
}

// The run must not be null, and is moved into the block last because its sizes are read first.
TLineBlock WholeRun(std::shared_ptr<const TLineRun> run) {
    TLineBlock block;
    block.End = run->Size();
    block.LastEnd = run->Ends().size();
    block.HasWideUnits = run->HasWideUnits(0, run->Size());
    block.Run = std::move(run);
    return block;
}

// Units [begin, end) and line ends [firstEnd, lastEnd) of the block's run.
TLineBlock Part(const TLineBlock& block, std::size_t begin, std::size_t end, std::size_t firstEnd,
                std::size_t lastEnd) {
    TLineBlock part{block.Run, begin, end, firstEnd, lastEnd, false};
    // The run is asked again only when the whole block had wide units; a part of a narrow block
    // cannot gain any.
    part.HasWideUnits = block.HasWideUnits && block.Run->HasWideUnits(begin, end);
    return part;
}

void AppendUnits(std::u16string& text, TNarrowOrWideUnits units) {
    units.AppendTo(text);
}

// Units that are all below U+0100.
void AppendUnits(std::string& text, TNarrowOrWideUnits units) {
    if (!units.IsWide()) {
        text += units.Narrow();
        return;
    }
    // The cast loses nothing below U+0100: U+00E9 becomes the byte E9. A wide run can supply such
    // units when its wide ones lie outside the block.
    for (const char16_t unit : units.Wide())
        text += static_cast<char>(unit);
}

// The two blocks as one new run, narrow unless a unit needs two bytes.
template <class TString> TLineBlock MergedAs(const TLineBlock& first, const TLineBlock& second) {
    TString units;
    units.reserve(UnitsOf(first) + UnitsOf(second));
    TLineRun::TEnds ends;
    ends.reserve(EndsOf(first) + EndsOf(second));
    for (const TLineBlock* block : {&first, &second}) {
        // Read before this block's units are appended, since its line ends are rebased on it. With
        // 5 units already copied, a block that begins at 100 and has an end at 103 gives 5 + 103 -
        // 100 = 8.
        const std::size_t base = units.size();
        for (std::size_t k = block->FirstEnd; k < block->LastEnd; ++k)
            ends.push_back(static_cast<std::uint32_t>(base + block->Run->Ends()[k] - block->Begin));
        AppendUnits(units, block->Run->Units(block->Begin, block->End));
    }
    return WholeRun(std::make_shared<const TLineRun>(std::move(units), std::move(ends)));
}

TLineBlock Merged(const TLineBlock& first, const TLineBlock& second) {
    // Goes by what the blocks contain, not by how their runs are stored, so a merge can turn part
    // of a wide run narrow.
    if (first.HasWideUnits || second.HasWideUnits)
        return MergedAs<std::u16string>(first, second);
    return MergedAs<std::string>(first, second);
}

} // namespace

void TLines::Clear() {
    SetRun({});
    Changed();
}

// Room can be had only from a text of one block. The run is taken out of the block before Clear
// destroys it, because TakeRoom needs to be its sole holder; otherwise the answer is an empty
// string.
std::string TLines::ClearKeepingRoom() {
    std::shared_ptr<const TLineRun> run;
    if (FBlocks.size() == 1)
        run = std::exchange(FBlocks.front().Run, nullptr);
    Clear();
    return TLineRun::TakeRoom(std::move(run));
}

std::u16string TLines::Text() const {
    return WideBetween(TTextPlace(), FStarts.back());
}

// Copied narrow when every unit allows it.
void TLines::SetText(std::u16string_view text) {
    SetRun(TLineRun::FromUnits(TNarrowOrWideUnits(text), TBreakRule::Document));
    Changed();
}

// Unlike SetText, keeps the string given and so stays wide even if each unit would fit a byte.
void TLines::TakeText(std::u16string text) {
    SetRun(TLineRun::FromWide(std::move(text), TBreakRule::Document));
    Changed();
}

void TLines::TakeNarrowText(std::string text) {
    TakeNarrowUnits(std::move(text), 0);
}

void TLines::TakeNarrowUnits(std::string units, std::size_t offset) {
    SetRun(TLineRun::FromNarrow(std::move(units), offset, TBreakRule::Document));
    Changed();
}

void TLines::SetRun(TLineRun::TRunOfText made) {
    FBlocks.clear();
    // Kept apart from the blocks: a document that is one lone LF loses its line end and leaves no
    // block, yet still counts as one empty line.
    FHasLines = made.HasLines;
    AddRun(std::move(made.Run));
    Recount(0);
}

// Leaves an empty run out: no block is empty.
void TLines::AddRun(std::shared_ptr<const TLineRun> run) {
    if (run && run->Size() + run->Ends().size() > 0)
        FBlocks.push_back(WholeRun(std::move(run)));
}

// Runs of inserted text that together make a document: its last break ends no line unless it
// is a CR LF.
void TLines::SetRuns(std::vector<TLineRun::TRunOfText> runs) {
    // Empties the list and resets FHasLines, which the loop then sets again.
    SetRun({});
    bool endsLoneBreak = false;
    for (TLineRun::TRunOfText& made : runs) {
        // A run of nothing but NULs adds no text, so it must not hide a lone break that ended the
        // run before it.
        if (made.HasLines) {
            FHasLines = true;
            endsLoneBreak = made.EndsLoneBreak;
        }
        AddRun(std::move(made.Run));
    }
    if (endsLoneBreak) {
        // The last block is the one that ends in the lone break, since later runs held only NULs
        // and were left out. Its window shrinks by one line end while the run stays as it is; a
        // block that was only that break goes away.
        --FBlocks.back().LastEnd;
        if (IsEmpty(FBlocks.back()))
            FBlocks.pop_back();
    }
    Recount(0);
}

void TLines::SaveToFile(const std::string& fileName) const {
    const TEncoding encoding = FEncoding.value_or(DefaultEncoding);
    TextFile::Write(fileName, ByteOrderMark(encoding), [&](const TextFile::TPieceSink& put) {
        TTextOutput output(encoding, put);
        ForEachBetween(
            TTextPlace(), FStarts.back(),
            [&output](TNarrowOrWideUnits units) { output.Write(units); },
            [&output] { output.Break(); });
        output.Finish();
    });
}

// Writes what `content` supplies instead of the blocks, in this text's encoding. Pieces go to
// Write alone, never to Break.
void TLines::SaveNarrowToFile(const std::string& fileName,
                              const TextFile::TContent& content) const {
    const TEncoding encoding = FEncoding.value_or(DefaultEncoding);
    TextFile::Write(fileName, ByteOrderMark(encoding), [&](const TextFile::TPieceSink& put) {
        TTextOutput output(encoding, put);
        content([&output](std::string_view piece) { output.Write(TNarrowOrWideUnits(piece)); });
        output.Finish();
    });
}

void TLines::LoadFromFile(const std::string& fileName) {
    LoadFromBytes(TextFile::Read(fileName));
}

// Bytes that are their units one for one stay where they are, the byte-order mark left before
// them: a document of tens of megabytes is neither widened nor moved.
void TLines::LoadFromBytes(std::string bytes) {
    const TEncoding encoding = DetectEncoding(bytes);
    // The encoding is remembered even when the bytes then fail to decode.
    FEncoding = encoding;
    const std::size_t offset = ByteOrderMark(encoding).size();
    if (DecodeNarrowInPlace(bytes, offset, encoding)) {
        TakeNarrowUnits(std::move(bytes), offset);
        return;
    }
    // If this throws, the blocks still hold the earlier text and the listener is not called.
    std::vector<TLineRun::TRunOfText> runs = DecodeIntoLineRuns(bytes, offset, encoding);
    // Swapping with a temporary frees the allocation before the blocks are built; clear() could
    // keep its capacity.
    std::string().swap(bytes);
    SetRuns(std::move(runs));
    Changed();
}

TLines::TPosition TLines::Clamp(TPosition position) const {
    // Without lines, Count() - 1 would wrap round to a huge number.
    if (!FHasLines)
        return {};
    position.Line = std::min(position.Line, Count() - 1);
    position.Column = std::min(position.Column, LineLength(position.Line));
    return position;
}

TTextPlace TLines::PlaceOf(TPosition position) const {
    return {LineStart(position.Line) + position.Column, position.Line};
}

// `end` must be below the total of line ends, or the block found is past the last. Blocks without
// line ends share their count with the next start, and the search passes over them: for starts 0,
// 0, 3, end 0 is found in block 1.
std::size_t TLines::EndUnits(std::size_t end) const noexcept {
    const auto after = std::upper_bound(
        FStarts.begin(), FStarts.end(), end,
        [](std::size_t wanted, const TTextPlace& start) { return wanted < start.Ends; });
    const auto block = static_cast<std::size_t>(after - FStarts.begin()) - 1;
    const TLineBlock& found = FBlocks[block];
    return FStarts[block].Units +
           (found.Run->Ends()[found.FirstEnd + end - FStarts[block].Ends] - found.Begin);
}

std::size_t TLines::LineStart(std::size_t line) const noexcept {
    return line == 0 ? 0 : EndUnits(line - 1);
}

// A rank on a border gives the block that starts there, and the rank of the text's end gives
// FBlocks.size().
std::size_t TLines::BlockAt(std::size_t rank) const noexcept {
    const auto after = std::upper_bound(
        FStarts.begin(), FStarts.end(), rank,
        [](std::size_t wanted, const TTextPlace& start) { return wanted < start.Rank(); });
    return std::min(static_cast<std::size_t>(after - FStarts.begin()) - 1, FBlocks.size());
}

// Answers the index of the block that starts at `place`, cutting one in two only when the place
// falls inside it. Neither half is empty.
std::size_t TLines::SplitAt(TTextPlace place) {
    const std::size_t index = BlockAt(place.Rank());
    if (index == FBlocks.size() || FStarts[index].Rank() == place.Rank())
        return index;
    // A copy, because its slot is overwritten before the second half is made from it. For a block
    // starting at text unit 50 with Begin 100, place 80 gives a middle of 130.
    const TLineBlock block = FBlocks[index];
    const std::size_t middle = block.Begin + (place.Units - FStarts[index].Units);
    const std::size_t middleEnd = block.FirstEnd + (place.Ends - FStarts[index].Ends);
    FBlocks[index] = Part(block, block.Begin, middle, block.FirstEnd, middleEnd);
    FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                   Part(block, middle, block.End, middleEnd, block.LastEnd));
    Recount(index);
    return index + 1;
}

TLines::TPosition TLines::Replace(TPosition from, TPosition to, TNarrowOrWideUnits text) {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from)
        std::swap(from, to);
    // The text is copied here, before any block changes, so it may be a view of this object's own
    // units.
    TLineRun::TRunOfText inserted = TLineRun::FromUnits(text, TBreakRule::Inserted);
    const TLineBlock block = WholeRun(std::move(inserted.Run));
    // Text of NULs alone counts as nothing inserted, and the listener is not called.
    if (from == to && IsEmpty(block))
        return from;
    FHasLines = true;
    const std::size_t first = SplitAt(PlaceOf(from));
    // Split second: this adds blocks only after `first`, whose index therefore stays right.
    // Splitting moves no text, so the place of `to` is unaffected.
    const std::size_t last = SplitAt(PlaceOf(to));
    const auto begin = FBlocks.begin() + static_cast<std::ptrdiff_t>(first);
    FBlocks.erase(begin, FBlocks.begin() + static_cast<std::ptrdiff_t>(last));
    if (!IsEmpty(block))
        FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(first), block);
    // FStarts is out of date from the erase until this call recounts it, even if nothing merges.
    MergeSmall(first == 0 ? 0 : first - 1, first + 1);
    const TPosition end = EndsOf(block) == 0 ? TPosition{from.Line, from.Column + UnitsOf(block)}
                                             : TPosition{from.Line + EndsOf(block),
                                                         UnitsOf(block) - block.Run->Ends().back()};
    Changed();
    return end;
}

TLines::TPosition TLines::Replace(TPosition from, TPosition to, std::u16string_view text) {
    return Replace(from, to, TNarrowOrWideUnits(text));
}

// Blocks first to last (and the one after) that are small together become one.
void TLines::MergeSmall(std::size_t first, std::size_t last) {
    // Goes downwards so that an erase never shifts an index still to be visited. With first 4 and
    // last 6, blocks 5 and 6 are tried, then 4 with the result.
    for (std::size_t i = std::min(last, FBlocks.size()); i-- > first;) {
        if (i + 1 < FBlocks.size() && SizeOf(FBlocks[i]) + SizeOf(FBlocks[i + 1]) <= MergedSize) {
            FBlocks[i] = Merged(FBlocks[i], FBlocks[i + 1]);
            FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    Recount(first);
}

// Entries up to `first` must already be right, as each later one is built on the one before it.
void TLines::Recount(std::size_t first) {
    FStarts.resize(FBlocks.size() + 1);
    for (std::size_t i = std::min(first, FBlocks.size()); i < FBlocks.size(); ++i)
        FStarts[i + 1] = {FStarts[i].Units + UnitsOf(FBlocks[i]),
                          FStarts[i].Ends + EndsOf(FBlocks[i])};
}

// Hands the units between the two places to `units`, a piece of one width at a time, and calls
// `brk` for every line end among them.
template <class TOnUnits, class TOnBreak>
void TLines::ForEachBetween(TTextPlace from, TTextPlace to, TOnUnits units, TOnBreak brk) const {
    // `at`, `stop` and the line ends are places in the run, cut to the range asked for. From 1
    // unit, 0 ends to 3 units, 1 end in "abcd" with a line end at 2, it hands out "b", a break,
    // then "c".
    for (std::size_t i = BlockAt(from.Rank()); i < FBlocks.size() && FStarts[i].Rank() < to.Rank();
         ++i) {
        const TLineBlock& block = FBlocks[i];
        const TTextPlace start = FStarts[i];
        std::size_t at = block.Begin + (std::max(from.Units, start.Units) - start.Units);
        const std::size_t stop =
            block.Begin + (std::min(to.Units, FStarts[i + 1].Units) - start.Units);
        const std::size_t lastEnd =
            block.FirstEnd + (std::min(to.Ends, FStarts[i + 1].Ends) - start.Ends);
        for (std::size_t k = block.FirstEnd + (std::max(from.Ends, start.Ends) - start.Ends);
             k < lastEnd; ++k) {
            const std::size_t end = block.Run->Ends()[k];
            // Equal for an empty line, which gives a break but no empty piece.
            if (end > at)
                units(block.Run->Units(at, end));
            brk();
            at = end;
        }
        if (stop > at)
            units(block.Run->Units(at, stop));
    }
}

std::u16string TLines::TextBetween(TPosition from, TPosition to) const {
    return WideBetween(PlaceOf(std::min(Clamp(from), Clamp(to))),
                       PlaceOf(std::max(Clamp(from), Clamp(to))));
}

// `first` must not come after `last`, or the size reserved would wrap.
std::u16string TLines::WideBetween(TTextPlace first, TTextPlace last) const {
    auto text = ReservedString<std::u16string>(SizeBetween(first, last));
    ForEachBetween(
        first, last, [&text](TNarrowOrWideUnits units) { units.AppendTo(text); },
        [&text] { text += LineBreak; });
    return text;
}

TCompactText TLines::CompactBetween(TPosition from, TPosition to) const {
    const TTextPlace first = PlaceOf(std::min(Clamp(from), Clamp(to)));
    const TTextPlace last = PlaceOf(std::max(Clamp(from), Clamp(to)));
    bool wide = false;
    // Asks how pieces are stored, not what they contain, since Narrow() is read from them below; a
    // piece of a wide run makes the whole copy wide.
    ForEachBetween(
        first, last, [&wide](TNarrowOrWideUnits units) { wide = wide || units.IsWide(); }, [] {});
    if (wide)
        return TCompactText(WideBetween(first, last));
    auto text = ReservedString<std::string>(SizeBetween(first, last));
    ForEachBetween(
        first, last, [&text](TNarrowOrWideUnits units) { text += units.Narrow(); },
        [&text] { text += "\r\n"; });
    return TCompactText(std::move(text));
}

// The code units between two places, each line end counted as its CR LF.
std::size_t TLines::SizeBetween(TTextPlace first, TTextPlace last) noexcept {
    // From 3 units, 1 end to 10 units, 3 ends comes to 7 + 2 * 2 = 11.
    return (last.Units - first.Units) + LineBreak.size() * (last.Ends - first.Ends);
}

void TLines::Changed() const {
    if (FOnChange)
        FOnChange();
}

std::u16string WithoutNuls(std::u16string_view text) {
    std::u16string kept(text);
    std::erase(kept, u'\0');
    return kept;
}

std::size_t TLines::Count() const noexcept {
    // The last line has no line end of its own, hence the one added.
    return FHasLines ? FStarts.back().Ends + 1 : 0;
}

std::size_t TLines::LineLength(std::size_t line) const noexcept {
    if (line >= Count())
        return 0;
    // The last line runs to the end of the text; EndUnits has no entry for it.
    const std::size_t end = line == FStarts.back().Ends ? FStarts.back().Units : EndUnits(line);
    return end - LineStart(line);
}

void TLines::ForEachPiece(std::size_t line, std::size_t from, std::size_t to,
                          const std::function<void(TNarrowOrWideUnits piece)>& each) const {
    if (line >= Count())
        return;
    const std::size_t length = LineLength(line);
    from = std::min(from, length);
    // `from` is limited first because clamp needs its lower bound not to exceed the upper; a `to`
    // before `from` then yields nothing.
    to = std::clamp(to, from, length);
    if (to > from)
        ForEachBetween(PlaceOf({line, from}), PlaceOf({line, to}), each, [] {});
}

std::u16string TLines::LinePart(std::size_t line, std::size_t from, std::size_t to) const {
    std::u16string part;
    ForEachPiece(line, from, to, [&part](TNarrowOrWideUnits piece) { piece.AppendTo(part); });
    return part;
}

bool TLines::HasWideUnits() const noexcept {
    return std::any_of(FBlocks.begin(), FBlocks.end(),
                       [](const TLineBlock& block) { return block.HasWideUnits; });
}

// Copies only when it must: a single block without line ends is viewed in its run, which has to
// outlive the view. Otherwise the blocks are joined with CR LF, narrow unless some block has wide
// units.
TLines::TJoined TLines::Joined() const {
    TJoined joined;
    if (FBlocks.size() == 1 && EndsOf(FBlocks.front()) == 0) {
        joined.FView = FBlocks.front().Run->Units(FBlocks.front().Begin, FBlocks.front().End);
    } else if (HasWideUnits()) {
        joined.FWideCopy = Text();
        joined.FView = TNarrowOrWideUnits(std::u16string_view(joined.FWideCopy));
    } else {
        joined.FNarrowCopy = ReservedString<std::string>(FStarts.back().Units +
                                                         FStarts.back().Ends * LineBreak.size());
        ForEachBetween(
            TTextPlace(), FStarts.back(),
            [&joined](TNarrowOrWideUnits units) { AppendUnits(joined.FNarrowCopy, units); },
            [&joined] { joined.FNarrowCopy += "\r\n"; });
        joined.FView = TNarrowOrWideUnits(std::string_view(joined.FNarrowCopy));
    }
    return joined;
}

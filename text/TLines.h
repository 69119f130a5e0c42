#pragma once

#include "TCompactText.h"
#include "TEncoding.h"
#include "TLineBlock.h"
#include "TLineRun.h"
#include "TNarrowOrWideUnits.h"
#include "TTextPlace.h"
#include "TextFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text area's content: its lines, the line break CR LF, and the encoding remembered from
// the last file read. It is the one bridge between the document text and "demo.json".
//
// The lines are held as blocks, views of shared runs of code units of one width (TLineRun), one
// byte a unit wherever every unit of a run is below U+0100: a document of tens of megabytes is
// held at its size, and an edit costs the same wherever it lands in a line of any length.
class TLines {
public:
    // A place in the text: a line and a column, both counted in UTF-16 code units from 0.
    struct TPosition {
        std::size_t Line = 0;
        std::size_t Column = 0;
        friend bool operator==(const TPosition&, const TPosition&) = default;
        friend auto operator<=>(const TPosition&, const TPosition&) = default;
    };

    static constexpr TEncoding DefaultEncoding = TEncoding::Ansi;
    static constexpr std::u16string_view LineBreak = u"\r\n";
    // A line of tens of megabytes is encoded and written a piece of this many code units at a
    // time, so that its bytes are never all in memory at once and each piece is written while
    // it is still in the cache; a piece's bytes stay below the size of a large buffer
    // (SystemPages.h), so plain strings hold them.
    static constexpr std::size_t OutputPiece = std::size_t{1} << 16;

    // Empties the lines; the remembered encoding stays.
    void Clear();
    // Empties the lines as Clear does, and hands over the room of the text they held, emptied,
    // where it was one narrow run that nothing else holds (as a document written or loaded is):
    // the next document, written into it, lands on pages the process already has. An empty
    // string otherwise.
    std::string ClearKeepingRoom();

    // The lines joined with CR LF, with no line break after the last.
    std::u16string Text() const;
    // Replaces the lines: NULs dropped, CR LF, CR and LF each end a line, and a final CR LF
    // keeps an empty last line.
    void SetText(std::u16string_view text);
    // The same, taking the string itself: a document without line breaks becomes the one
    // line as it is, with its spare capacity, and is never copied; one with line breaks is
    // split in the string itself.
    void TakeText(std::u16string text);

    // Writes the text to the file in the remembered encoding (or the default), with its
    // byte-order mark. Throws EFCreateError or EWriteError; the file is never left half
    // written: the new bytes go to a temporary file that then takes the file's place.
    void SaveToFile(const std::string& fileName) const;
    // Writes, as SaveToFile would write it were it the lines' one line, a text of one byte a
    // code unit (U+0000 to U+00FF) without line breaks or NULs, that `content` hands over a
    // piece at a time: a document made as it is saved is never held whole. The content may be
    // asked more than once, and must give the same text each time.
    void SaveNarrowToFile(const std::string& fileName, const TextFile::TContent& content) const;
    // Replaces the lines by the file's text and remembers its encoding, found from its
    // byte-order mark. Throws EFOpenError or EEncodingError.
    void LoadFromFile(const std::string& fileName);
    // The same for bytes read elsewhere (a pipe, standard input): decoded as a file's are.
    // Bytes that are their code units one for one (ASCII after UTF-8's mark, the ANSI code page
    // without the bytes 80 to 9F that stand for other characters, Latin-1 in UTF-8 or UTF-16)
    // become the lines in the very string read; other bytes are decoded a stretch at a time,
    // and let go of as they are.
    void LoadFromBytes(std::string bytes);

    std::optional<TEncoding> Encoding() const noexcept { return FEncoding; }

    std::size_t Count() const noexcept;
    std::size_t LineLength(std::size_t line) const noexcept;
    // Columns [from, to) of a line, cut at its end: in pieces of one width each, in order,
    // handed to `each` (at least one piece unless the part is empty). Nothing is copied or
    // widened; the views are valid during the call only.
    void ForEachPiece(std::size_t line, std::size_t from, std::size_t to,
                      const std::function<void(TNarrowOrWideUnits piece)>& each) const;
    // The same columns widened into one string: for the short parts that a view lays out or a
    // move looks at.
    std::u16string LinePart(std::size_t line, std::size_t from, std::size_t to) const;
    std::u16string Line(std::size_t line) const {
        return LinePart(line, 0, TNarrowOrWideUnits::Npos);
    }
    // True when some line holds a unit of U+0100 or above (two bytes a unit somewhere).
    bool HasWideUnits() const noexcept;

    // The whole text, lines joined with CR LF, as one run: the stored text itself when it is
    // held in one piece (a document of one line, as written or loaded), else a joined copy of
    // the narrowest width that holds it. For the reader, which wants one run of code units.
    class TJoined {
    public:
        TNarrowOrWideUnits View() const noexcept { return FView; }

    private:
        friend class TLines;
        TNarrowOrWideUnits FView;
        std::string FNarrowCopy;
        std::u16string FWideCopy;
    };
    TJoined Joined() const;

    // Replaces the lines by text whose every code unit is one byte (U+0000 to U+00FF), held so;
    // without line breaks or NULs it becomes the one line as it is, never copied. The writer's
    // document is such a text.
    void TakeNarrowText(std::string text);

    // Editing, for the text area: replaces the text between two positions (from <= to) by
    // `text`, whose line breaks (CR LF, CR, LF) split lines. Answers the position right after
    // the inserted text. An empty text area edits as a single empty line. A unit of U+0100 or
    // above landing in a narrow part widens only the block that it lands in.
    TPosition Replace(TPosition from, TPosition to, TNarrowOrWideUnits text);
    TPosition Replace(TPosition from, TPosition to, std::u16string_view text);
    // The text between two positions, lines joined with CR LF.
    std::u16string TextBetween(TPosition from, TPosition to) const;
    // The same, held compactly (for the undo history).
    TCompactText CompactBetween(TPosition from, TPosition to) const;

    // Called after every change of the lines, whoever made it.
    void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

private:
    void SetRun(TLineRun::TRunOfText made);
    void SetRuns(std::vector<TLineRun::TRunOfText> runs);
    void AddRun(std::shared_ptr<const TLineRun> run);
    void TakeNarrowUnits(std::string units, std::size_t offset);
    // The nearest place that exists; the start when there are no lines.
    TPosition Clamp(TPosition position) const;
    // The place of a position that exists.
    TTextPlace PlaceOf(TPosition position) const;
    // Where a line starts, in units from the text's start; the end-th line end's place.
    std::size_t LineStart(std::size_t line) const noexcept;
    std::size_t EndUnits(std::size_t end) const noexcept;
    // The block whose stretch holds the place of this rank (the last one at a boundary before
    // it): FBlocks.size() past the end.
    std::size_t BlockAt(std::size_t rank) const noexcept;
    // Makes the place a boundary between blocks; answers the index of the block after it.
    std::size_t SplitAt(TTextPlace place);
    void MergeSmall(std::size_t first, std::size_t last);
    // Counts the places where blocks start again, from block `first` on.
    void Recount(std::size_t first);
    template <class TOnUnits, class TOnBreak>
    void ForEachBetween(TTextPlace from, TTextPlace to, TOnUnits units, TOnBreak brk) const;
    static std::size_t SizeBetween(TTextPlace first, TTextPlace last) noexcept;
    // The text between two places, lines joined with CR LF, two bytes a unit.
    std::u16string WideBetween(TTextPlace first, TTextPlace last) const;
    void Changed() const;

    // The text as blocks in order; FStarts[i] is where block i starts, and one more entry
    // holds the totals.
    std::vector<TLineBlock> FBlocks;
    std::vector<TTextPlace> FStarts = {TTextPlace()};
    // False for no lines at all, as opposed to one empty line.
    bool FHasLines = false;
    std::optional<TEncoding> FEncoding;
    std::function<void()> FOnChange;
};

// The text without its NULs, which neither the lines nor the text area hold.
std::u16string WithoutNuls(std::u16string_view text);

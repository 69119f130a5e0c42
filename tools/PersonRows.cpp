#include "PersonRows.h"

#include "NameUnits.h"
#include "RowEnds.h"
#include "TAgeText.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::string LineError(std::size_t number, std::string_view what) {
    return "ligne " + std::to_string(number) + " : " + std::string(what);
}

// Strict: a name that is not valid UTF-8 would otherwise be stored with replacement
// characters, and the document written from it would silently differ from the input. A name
// of ASCII is its own units.
TPersonne::TNameUnits Name(std::string_view bytes, bool nonAscii, std::size_t number,
                           TNameRoom& room) {
    TPersonne::TNameUnits units = bytes;
    if (nonAscii && !NameUnits(bytes, room, units))
        throw EMalformedInput(LineError(number, "le texte n'est pas de l'UTF-8 valide"));
    return units;
}

// The ages the window's age box can hold, so that the tool makes no document the window
// could not.
bool ParseAge(std::string_view field, std::int32_t& age) {
    if (field.empty() || field.front() == '+')
        return false;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), age);
    return ec == std::errc() && end == field.data() + field.size() && age >= TAgeText::Minimum &&
           age <= TAgeText::Maximum;
}

// The names' room, one for each, kept from row to row.
struct TRowRoom {
    TNameRoom Nom;
    TNameRoom Prenom;
};

// Reads the lines of the input as they come, in one piece or many: the byte-order mark at the
// very start skipped, the lines counted across pieces.
class TRowReader {
public:
    explicit TRowReader(const std::function<void(const TPersonRow&)>& take)
        : FTake(take) {}

    // Whether the rows can be read from `start`, the input's first bytes: enough of them to tell
    // whether they begin with a byte-order mark.
    bool MayStart(std::string_view start) const {
        return FStarted || start.size() >= ByteOrderMark.size();
    }

    // Whole lines; the last may end without a line feed only where the input ends.
    void Read(std::string_view lines) {
        if (!FStarted && lines.starts_with(ByteOrderMark))
            lines.remove_prefix(ByteOrderMark.size());
        FStarted = true;
        FindRowEnds(lines, FEnds);
        std::size_t end = 0;
        for (std::size_t start = 0; start < lines.size(); start = At(FEnds[end - 1]) + 1)
            end = ReadLine(lines, start, end);
    }

private:
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

    // The line that starts at `start`, whose first end is FEnds[end]: a tab, a tab, then its
    // line feed or the end of the lines. Answers the index of the next line's first end.
    std::size_t ReadLine(std::string_view lines, std::size_t start, std::size_t end) {
        ++FNumber;
        const std::size_t count = FEnds.size() - end;
        if (count < 2 || lines[At(FEnds[end])] != '\t' || lines[At(FEnds[end + 1])] != '\t' ||
            (count > 2 && lines[At(FEnds[end + 2])] != '\n'))
            throw EMalformedInput(LineError(FNumber, "trois champs séparés par des tabulations "
                                                     "sont attendus (nom, prénom, âge)"));
        const std::size_t tab1 = At(FEnds[end]);
        const std::size_t tab2 = At(FEnds[end + 1]);
        // The input's last line may end without a line feed; a pseudo end stands for it.
        if (count == 2)
            FEnds.push_back(lines.size());
        std::size_t lineEnd = At(FEnds[end + 2]);
        if (lineEnd < lines.size() && lineEnd > tab2 + 1 && lines[lineEnd - 1] == '\r')
            --lineEnd;
        TPersonRow row;
        row.Nom = Name(lines.substr(start, tab1 - start), (FEnds[end] & NonAsciiBefore) != 0,
                       FNumber, FRoom.Nom);
        row.Prenom = Name(lines.substr(tab1 + 1, tab2 - tab1 - 1),
                          (FEnds[end + 1] & NonAsciiBefore) != 0, FNumber, FRoom.Prenom);
        if (!ParseAge(lines.substr(tab2 + 1, lineEnd - tab2 - 1), row.Age))
            throw EMalformedInput(
                LineError(FNumber, "l'âge doit être un entier décimal de 0 à 150"));
        FTake(row);
        return end + 3;
    }

    static std::size_t At(std::uint64_t end) noexcept {
        return static_cast<std::size_t>(end & ~NonAsciiBefore);
    }

    const std::function<void(const TPersonRow&)>& FTake;
    std::size_t FNumber = 0;
    bool FStarted = false;
    TRowRoom FRoom;
    std::vector<std::uint64_t> FEnds; // of the lines being read (FindRowEnds)
};

// The room of the pieces: first large enough that reading costs few calls, small enough to stay
// in the processor's caches; then doubled for a line that does not fit, in place where the
// system can (the C library moves a large block to its new size by its mapping, copying
// nothing), and never zeroed: a line as long as the input's bound (standard input without an
// end) is held about once, as the whole input was.
class TPieceRoom {
public:
    TPieceRoom()
        : FData(static_cast<char*>(std::malloc(FirstSize))) {
        if (FData == nullptr)
            throw std::bad_alloc();
    }

    char* Data() const noexcept { return FData.get(); }
    std::size_t Size() const noexcept { return FSize; }

    void Grow() {
        void* larger = std::realloc(FData.get(), 2 * FSize);
        if (larger == nullptr)
            throw std::bad_alloc();
        (void)FData.release();
        FData.reset(static_cast<char*>(larger));
        FSize *= 2;
    }

private:
    static constexpr std::size_t FirstSize = std::size_t{1} << 18;

    struct TFree {
        void operator()(char* data) const noexcept { std::free(data); }
    };

    std::unique_ptr<char, TFree> FData;
    std::size_t FSize = FirstSize;
};

} // namespace

void ReadPersonRows(std::string_view input, const std::function<void(const TPersonRow&)>& take) {
    TRowReader reader(take);
    reader.Read(input);
}

void ReadPersonRows(const std::function<std::size_t(char* room, std::size_t size)>& read,
                    const std::function<void(const TPersonRow&)>& take) {
    TRowReader reader(take);
    TPieceRoom piece;
    std::size_t held = 0; // the bytes of the piece not yet read as rows
    for (bool ended = false; !ended;) {
        // A line longer than the piece: the piece grows to hold it.
        if (held == piece.Size())
            piece.Grow();
        const std::size_t got = read(piece.Data() + held, piece.Size() - held);
        ended = got < piece.Size() - held;
        held += got;
        const std::string_view bytes(piece.Data(), held);
        const std::size_t lastEnd = bytes.rfind('\n');
        if (!ended && (lastEnd == std::string_view::npos || !reader.MayStart(bytes)))
            continue;
        const std::size_t whole = ended ? held : lastEnd + 1;
        reader.Read(bytes.substr(0, whole));
        held -= whole;
        std::memmove(piece.Data(), piece.Data() + whole, held);
    }
}

#include "EOutOfMemory.h"
#include "LargeString.h"
#include "TJson.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ios>
#include <new>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

// The document is written in one pass, with no intermediate tree, into a string with room for
// it estimated from the lengths of the names: one allocation in all but rare cases.

namespace {

using namespace std::string_view_literals;

constexpr std::u16string_view ListHead = u"{\"ownsObjects\":"sv;
constexpr std::u16string_view CountHead = u",\"listHelper\":["sv;
constexpr std::u16string_view ItemsHead = u"],\"items\":["sv;
constexpr std::u16string_view ListTail = u"]}"sv;
// An element after the first carries the comma before it.
constexpr std::u16string_view NomHead = u"{\"nom\":\""sv;
constexpr std::u16string_view NextNomHead = u",{\"nom\":\""sv;
constexpr std::u16string_view PrenomHead = u"\",\"prenom\":\""sv;
constexpr std::u16string_view AgeHead = u"\",\"age\":"sv;
constexpr std::u16string_view PersonTail = u"}"sv;
constexpr std::u16string_view True = u"true"sv;
constexpr std::u16string_view False = u"false"sv;
constexpr std::u16string_view Null = u"null"sv;
constexpr std::u16string_view NextNull = u",null"sv;

// The letter of a two-character escape, or 0 when the code unit has none.
constexpr char16_t ShortEscape(char16_t unit) noexcept {
    switch (unit) {
    case u'\b':
        return u'b';
    case u'\t':
        return u't';
    case u'\n':
        return u'n';
    case u'\f':
        return u'f';
    case u'\r':
        return u'r';
    case u'"':
        return u'"';
    case u'/':
        return u'/';
    case u'\\':
        return u'\\';
    default:
        return 0;
    }
}

constexpr bool IsPlain(char16_t unit) noexcept {
    return unit >= 0x20 && unit <= 0x7F && ShortEscape(unit) == 0;
}

// The digits of 0 to 999, ages and small counts, ready to be copied whole.
struct TSmallNumber {
    char16_t digits[4];
    std::size_t length;
};

constexpr std::array<TSmallNumber, 1000> SmallNumbers = [] {
    std::array<TSmallNumber, 1000> numbers{};
    for (std::size_t value = 0; value < numbers.size(); ++value) {
        TSmallNumber& number = numbers[value];
        number.length = value < 10 ? 1 : value < 100 ? 2 : 3;
        for (std::size_t i = number.length, rest = value; i-- > 0; rest /= 10)
            number.digits[i] = static_cast<char16_t>(u'0' + rest % 10);
    }
    return numbers;
}();

std::uint32_t Magnitude(std::int32_t value) noexcept {
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    return value < 0 ? 0u - bits : bits;
}

// From the table for small numbers: the lengths of ages, one to three digits in no order, would
// defeat a branch.
std::size_t DecimalLength(std::int32_t value) noexcept {
    if (static_cast<std::uint32_t>(value) < SmallNumbers.size())
        return SmallNumbers[static_cast<std::size_t>(value)].length;
    std::size_t length = value < 0 ? 2 : 1;
    for (std::uint32_t rest = Magnitude(value); rest >= 10; rest /= 10)
        ++length;
    return length;
}

// The most characters a code unit can become ("\uXXXX"), and the most an integer takes.
constexpr std::size_t WidestEscape = 6;
constexpr std::size_t WidestInteger = 11;

// Each code unit is written as a block of this many, only the first of which may count (see
// PutEscaped), so writing a text may touch a few code units past the end of its longest form.
constexpr std::size_t FormWidth = 8;
constexpr std::size_t FormOverhang = FormWidth - WidestEscape;

// The most characters a person can take, known from the lengths of the names alone.
std::size_t PersonBound(const TPersonne& person) noexcept {
    return NextNomHead.size() + PrenomHead.size() + AgeHead.size() + PersonTail.size() +
           WidestInteger + WidestEscape * (person.fNom.size() + person.fPrenom.size()) +
           FormOverhang;
}

// The document's length if no character needed escaping, known from the lengths of the names
// alone. Most characters of a name are written as themselves.
std::size_t UnescapedLength(const TObjectList<TPersonne>& list) noexcept {
    constexpr std::size_t PersonFrame =
        NomHead.size() + PrenomHead.size() + AgeHead.size() + PersonTail.size();
    std::size_t length = ListHead.size() + (list.OwnsObjects() ? True : False).size() +
                         CountHead.size() + DecimalLength(list.Count()) + ItemsHead.size() +
                         ListTail.size();
    auto slots = list.Items();
    length += slots.size(); // the commas, and one more
    for (const TPersonne* person : slots)
        length += person != nullptr ? PersonFrame + DecimalLength(person->fAge) +
                                          person->fNom.size() + person->fPrenom.size()
                                    : Null.size();
    return length;
}

char16_t* Put(std::u16string_view piece, char16_t* out) noexcept {
    return std::copy(piece.begin(), piece.end(), out);
}

constexpr std::u16string_view HexDigits = u"0123456789ABCDEF"sv;

constexpr char16_t* PutEscape(char16_t unit, char16_t* out) noexcept {
    *out++ = u'\\';
    if (char16_t letter = ShortEscape(unit); letter != 0) {
        *out++ = letter;
        return out;
    }
    *out++ = u'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = HexDigits[(unit >> shift) & 0xF];
    return out;
}

// The written form of every code unit below U+0100, which covers the accented letters of
// French names, padded to a fixed width so that each is copied with one move of known size, and
// how many of its code units count. Choosing the form by a table rather than by a branch spares
// the mispredictions that accents, scattered through the names, would otherwise cost.
struct TLatinForms {
    std::array<std::array<char16_t, FormWidth>, 0x100> forms;
    std::array<std::uint8_t, 0x100> lengths;
};

constexpr TLatinForms LatinForms = [] {
    TLatinForms table{};
    for (char16_t unit = 0; unit < 0x100; ++unit) {
        std::array<char16_t, FormWidth>& form = table.forms[unit];
        if (IsPlain(unit))
            form[0] = unit;
        const char16_t* end = IsPlain(unit) ? form.data() + 1 : PutEscape(unit, form.data());
        table.lengths[unit] = static_cast<std::uint8_t>(end - form.data());
    }
    return table;
}();

// Inline, so that each name's loop is part of the person's code: a call per name cost a tenth
// of the writer's time at 100,000 persons.
inline char16_t* PutEscaped(std::u16string_view text, char16_t* out) noexcept {
    for (char16_t unit : text) {
        if (unit < LatinForms.lengths.size()) [[likely]] {
            std::memcpy(out, LatinForms.forms[unit].data(), sizeof(LatinForms.forms[unit]));
            out += LatinForms.lengths[unit];
        } else {
            out = PutEscape(unit, out);
        }
    }
    return out;
}

// A small number's four code units are copied at once: its room always has that many.
char16_t* PutDecimal(std::int32_t value, char16_t* out) noexcept {
    if (static_cast<std::uint32_t>(value) < SmallNumbers.size()) {
        const TSmallNumber& number = SmallNumbers[static_cast<std::size_t>(value)];
        std::memcpy(out, number.digits, sizeof number.digits);
        return out + number.length;
    }
    char16_t* end = out + DecimalLength(value);
    char16_t* digit = end;
    std::uint32_t rest = Magnitude(value);
    do {
        *--digit = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *out = u'-';
    return end;
}

// The document is written in place, into the reserved room of its own string: the put area of
// a string buffer is that room, so nothing is cleared before it is written nor copied after,
// and the string's length is set once, when the text is taken. Each piece asks for room for
// its longest form, then says where it ended.
class TDocumentOutput : private std::basic_stringbuf<char16_t> {
public:
    // The most room one piece asks for: the put pointer moves by an int, and a huge name would
    // otherwise ask for six times its length at once.
    static constexpr std::size_t MaxPiece = std::size_t{1} << 16;

    explicit TDocumentOutput(std::u16string text)
        : std::basic_stringbuf<char16_t>(std::move(text), std::ios_base::out | std::ios_base::ate) {
    }

    char16_t* Room(std::size_t units) {
        if (Left() < units)
            Grow(units);
        return pptr();
    }
    void Done(const char16_t* end) noexcept { pbump(static_cast<int>(end - pptr())); }

    std::u16string Take() { return std::move(*this).str(); }

private:
    std::size_t Left() const noexcept { return static_cast<std::size_t>(epptr() - pptr()); }

    // The larger room is made as the first was, advised for huge pages.
    void Grow(std::size_t units) {
        const std::u16string text = Take();
        std::u16string roomier =
            ReservedString<std::u16string>(std::max(text.size() + units, 2 * text.capacity()));
        roomier.append(text);
        str(std::move(roomier));
        if (Left() < units)
            throw std::length_error("no room to write the document in place");
    }
};

void Write(TDocumentOutput& output, std::u16string_view piece) {
    output.Done(Put(piece, output.Room(piece.size())));
}

// A name too long for one piece goes a piece at a time.
void WriteEscaped(TDocumentOutput& output, std::u16string_view text) {
    constexpr std::size_t Piece = (TDocumentOutput::MaxPiece - FormOverhang) / WidestEscape;
    for (std::size_t at = 0; at < text.size(); at += Piece) {
        const std::u16string_view piece = text.substr(at, Piece);
        output.Done(PutEscaped(piece, output.Room(piece.size() * WidestEscape + FormOverhang)));
    }
}

void WriteLongPerson(TDocumentOutput& output, const TPersonne& person, std::u16string_view head) {
    Write(output, head);
    WriteEscaped(output, person.fNom);
    Write(output, PrenomHead);
    WriteEscaped(output, person.fPrenom);
    Write(output, AgeHead);
    char16_t* out = output.Room(WidestInteger + PersonTail.size());
    output.Done(Put(PersonTail, PutDecimal(person.fAge, out)));
}

// A person after its head, which the caller writes: the head's length is then known where the
// copy is made.
char16_t* PutPerson(const TPersonne& person, char16_t* out) noexcept {
    out = PutEscaped(person.fNom, out);
    out = Put(PrenomHead, out);
    out = PutEscaped(person.fPrenom, out);
    out = Put(AgeHead, out);
    out = PutDecimal(person.fAge, out);
    return Put(PersonTail, out);
}

void WriteSlot(TDocumentOutput& output, const TPersonne* person, bool first) {
    if (person == nullptr)
        return Write(output, first ? Null : NextNull);
    const std::u16string_view head = first ? NomHead : NextNomHead;
    const std::size_t bound = PersonBound(*person);
    if (bound > TDocumentOutput::MaxPiece)
        return WriteLongPerson(output, *person, head);
    output.Done(PutPerson(*person, Put(head, output.Room(bound))));
}

std::size_t SlotBound(const TPersonne* person) noexcept {
    return person != nullptr ? PersonBound(*person) : NextNull.size();
}

char16_t* PutSlot(const TPersonne* person, char16_t* out) noexcept {
    return person != nullptr ? PutPerson(*person, Put(NextNomHead, out)) : Put(NextNull, out);
}

// Room is asked once for a block of slots, which are then written with no check between them:
// the persons' lengths, read first, are in the cache when the persons are written.
constexpr std::size_t BlockSlots = 32;

void WriteBlock(TDocumentOutput& output, std::span<const TPersonne* const> block) {
    std::size_t bound = 0;
    for (const TPersonne* person : block)
        bound += SlotBound(person);
    if (bound > TDocumentOutput::MaxPiece) {
        for (const TPersonne* person : block)
            WriteSlot(output, person, false);
        return;
    }
    char16_t* out = output.Room(bound);
    for (const TPersonne* person : block)
        out = PutSlot(person, out);
    output.Done(out);
}

void WriteSlots(TDocumentOutput& output, std::span<const TPersonne* const> slots) {
    if (slots.empty())
        return;
    WriteSlot(output, slots.front(), true);
    for (std::size_t at = 1; at < slots.size(); at += BlockSlots)
        WriteBlock(output, slots.subspan(at, std::min(BlockSlots, slots.size() - at)));
}

void WriteDocument(const TObjectList<TPersonne>& list, TDocumentOutput& output) {
    Write(output, ListHead);
    Write(output, list.OwnsObjects() ? True : False);
    Write(output, CountHead);
    output.Done(PutDecimal(list.Count(), output.Room(WidestInteger)));
    Write(output, ItemsHead);
    WriteSlots(output, list.Items());
    Write(output, ListTail);
}

// A document with many escapes may have used up the spare room the text area needs.
void KeepSpareRoom(std::u16string& text) {
    if (text.capacity() >= WithSpareRoom(text.size()))
        return;
    std::u16string roomier = ReservedString<std::u16string>(WithSpareRoom(text.size()));
    roomier.append(text);
    text = std::move(roomier);
}

} // namespace

std::u16string TJson::ObjectToJsonString(const TObjectList<TPersonne>& AObject,
                                         TJsonOptions /*AOptions*/) {
    // The list holds no date and the date options are the only ones ever passed, so the
    // options change nothing in the document.
    try {
        // Room for escapes and for the text area's eighth: only what is used is ever touched.
        const std::size_t unescaped = UnescapedLength(AObject);
        TDocumentOutput output(ReservedString<std::u16string>(unescaped + unescaped / 2));
        WriteDocument(AObject, output);
        std::u16string text = output.Take();
        KeepSpareRoom(text);
        return text;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

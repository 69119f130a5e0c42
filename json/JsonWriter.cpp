#include "JsonWriter.h"

#include "EOutOfMemory.h"
#include "JsonLiterals.h"
#include "ListPieces.h"
#include "PersonFields.h"
#include "TDocumentBuffer.h"
#include "TFixedText.h"
#include "UnicodeEscape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

// The document is written in one pass, with no intermediate tree, slot after slot into room
// asked for each slot's longest form: one allocation in all but rare cases. It is ASCII, every
// code unit above U+007F being escaped, so each code unit is written as its byte.

namespace {

using namespace std::string_view_literals;

// The fixed pieces between the values. The names need no escaping: they come from names of
// fields.
using ListPieces::CountHead;
using ListPieces::ItemsHead;
using ListPieces::OwnsHead;
constexpr std::string_view CountTail = "]"sv;
constexpr std::string_view ListTail = "]}"sv;
constexpr std::string_view True = JsonLiterals::True.Narrow();
constexpr std::string_view False = JsonLiterals::False.Narrow();
constexpr std::string_view Null = JsonLiterals::Null.Narrow();
constexpr char Comma = ',';

// The room a code unit asks for: its longest form is six code units ("\uXXXX"), but every
// form is copied as eight (see PutString). And the most code units an integer takes.
constexpr std::size_t FormRoom = 8;
constexpr std::size_t WidestInteger = 11;

// The code units written as a backslash and a letter, and their letters.
constexpr std::u16string_view ShortEscaped = u"\b\t\n\f\r\"/\\"sv;
constexpr std::string_view ShortLetters = "btnfr\"/\\"sv;

// A code unit as the document writes it: a backslash and a letter, "\u" and four digits, or
// the character itself.
constexpr char* PutForm(char16_t unit, char* out) noexcept {
    if (const std::size_t at = ShortEscaped.find(unit); at != ShortEscaped.npos) {
        *out++ = '\\';
        *out++ = ShortLetters[at];
        return out;
    }
    if (unit < 0x20 || unit > 0x7F)
        return PutUnicodeEscape(unit, out);
    *out++ = static_cast<char>(unit);
    return out;
}

// The forms of the code units below U+0100, which cover the accented letters of French names,
// each padded to eight code units, and how many of them count.
struct TEscapes {
    std::array<std::array<char, FormRoom>, 0x100> Forms;
    std::array<std::uint8_t, 0x100> Lengths;
};

constexpr TEscapes Escapes = [] {
    TEscapes table{};
    for (char16_t unit = 0; unit < table.Forms.size(); ++unit) {
        char* form = table.Forms[unit].data();
        table.Lengths[unit] = static_cast<std::uint8_t>(PutForm(unit, form) - form);
    }
    return table;
}();

char* Put(std::string_view piece, char* out) noexcept {
    return std::copy(piece.begin(), piece.end(), out);
}

template <std::size_t N> char* Put(const TFixedText<N>& piece, char* out) noexcept {
    return Put(piece.Narrow(), out);
}

// Each form below U+0100 is copied whole, as one move of 8 bytes, and the text goes on after
// the code units that count: choosing the form by the table rather than by a branch spares
// the mispredictions that accents, scattered through the names, would cost (the writer at
// 100,000 persons: 6.6 -> 5.0-5.4 ms). Inline, so that each name's loop is part of the
// person's code (3.5-3.8 ms where a call per name took 4.1-4.2). A name held one byte a unit
// is read so, each byte its unit, without widening.
template <class TChar>
inline char* PutString(std::basic_string_view<TChar> text, char* out) noexcept {
    for (const TChar c : text) {
        const auto unit = static_cast<char16_t>(static_cast<std::make_unsigned_t<TChar>>(c));
        if (unit < Escapes.Lengths.size()) [[likely]] {
            std::memcpy(out, Escapes.Forms[unit].data(), sizeof Escapes.Forms[unit]);
            out += Escapes.Lengths[unit];
        } else {
            out = PutForm(unit, out);
        }
    }
    return out;
}

constexpr std::size_t DigitCount(std::uint32_t value) noexcept {
    std::size_t count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

constexpr char* PutDigits(std::uint32_t value, char* out) noexcept {
    char* const end = out + DigitCount(value);
    for (char* digit = end; digit != out; value /= 10)
        *--digit = static_cast<char>('0' + value % 10);
    return end;
}

// The digits of 0 to 999, which take in every age of the window, padded to four code units,
// and how many of them count.
struct TSmallNumbers {
    std::array<std::array<char, 4>, 1000> Digits;
    std::array<std::uint8_t, 1000> Lengths;
};

constexpr TSmallNumbers SmallNumbers = [] {
    TSmallNumbers table{};
    for (std::uint32_t value = 0; value < table.Digits.size(); ++value) {
        char* digits = table.Digits[value].data();
        table.Lengths[value] = static_cast<std::uint8_t>(PutDigits(value, digits) - digits);
    }
    return table;
}();

// A number below 1000 is copied whole from its table, as one move of 4 bytes: the loop over
// the digits of an age mispredicts on one, two or three of them (the writer at 100,000
// persons: 4.9 -> 4.1 ms).
char* PutInteger(std::int32_t value, char* out) noexcept {
    if (static_cast<std::uint32_t>(value) < SmallNumbers.Digits.size()) {
        std::memcpy(out, SmallNumbers.Digits[value].data(), sizeof SmallNumbers.Digits[value]);
        return out + SmallNumbers.Lengths[value];
    }
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    return PutDigits(magnitude, out);
}

// The fields in the order the description gives, each after its piece. Each field's reading is
// a constant here, so that it is inlined (called through the table, the writer at 100,000
// persons took 3.3 ms rather than 2.5).
template <std::size_t At> char* PutField(const TPersonne& person, char* out) noexcept {
    using namespace PersonFields;
    out = Put(WrittenHead<At>, out);
    if constexpr (IsText(At)) {
        constexpr auto Text = Fields[At].Text;
        return Text(person).Visit([out](auto text) { return PutString(text, out); });
    } else {
        constexpr auto Integer = Fields[At].Integer;
        return PutInteger(Integer(person), out);
    }
}

char* PutPerson(const TPersonne& person, char* out) noexcept {
    PersonFields::WithFields(
        [&](auto... at) { ((out = PutField<decltype(at)::value>(person, out)), ...); });
    return Put(PersonFields::WrittenTail, out);
}

// The code units of the pieces between a person's values.
constexpr std::size_t PersonFrame = PersonFields::WithFields([](auto... at) {
    return (PersonFields::WrittenHead<decltype(at)::value>.Length + ...) +
           PersonFields::WrittenTail.Length;
});

template <std::size_t At> std::size_t TextUnitsOf(const TPersonne& person) noexcept {
    if constexpr (PersonFields::IsText(At)) {
        constexpr auto Text = PersonFields::Fields[At].Text;
        return Text(person).Size;
    } else {
        return 0;
    }
}

// The code units of a person's texts.
std::size_t TextUnits(const TPersonne& person) noexcept {
    return PersonFields::WithFields(
        [&](auto... at) { return (TextUnitsOf<decltype(at)::value>(person) + ...); });
}

constexpr std::size_t IntegersRoom = PersonFields::IntegerCount * WidestInteger;

// The most code units a slot can take, its comma included, known from the lengths of the
// names alone.
std::size_t SlotBound(const TPersonne* person) noexcept {
    if (person == nullptr)
        return 1 + Null.size();
    return 1 + PersonFrame + IntegersRoom + FormRoom * TextUnits(*person);
}

// A slot after the first carries the comma before it.
void WriteSlots(TDocumentBuffer& buffer, std::span<const TPersonne* const> slots) {
    for (std::size_t at = 0; at < slots.size(); ++at) {
        char* out = buffer.Room(SlotBound(slots[at]));
        if (at > 0)
            *out++ = Comma;
        buffer.Done(slots[at] != nullptr ? PutPerson(*slots[at], out) : Put(Null, out));
    }
}

void Write(TDocumentBuffer& buffer, std::string_view piece) {
    buffer.Done(Put(piece, buffer.Room(piece.size())));
}

void WriteDocument(const TObjectList<TPersonne>& list, TDocumentBuffer& buffer) {
    Write(buffer, OwnsHead.Narrow());
    Write(buffer, list.OwnsObjects() ? True : False);
    Write(buffer, CountHead.Narrow());
    buffer.Done(PutInteger(list.Count(), buffer.Room(WidestInteger)));
    Write(buffer, CountTail);
    Write(buffer, ItemsHead.Narrow());
    WriteSlots(buffer, list.Items());
    Write(buffer, ListTail);
}

// The document's length if no character needed escaping and every integer had three digits, as
// the window's ages do: most characters of a name are written as themselves. A longer form
// only makes the room grow.
std::size_t UnescapedLength(const TObjectList<TPersonne>& list) noexcept {
    constexpr std::size_t IntegerDigits = 3 * PersonFields::IntegerCount;
    std::size_t length = OwnsHead.Length + False.size() + CountHead.Length + WidestInteger +
                         CountTail.size() + ItemsHead.Length + ListTail.size();
    for (const TPersonne* person : list.Items())
        length += 1 + (person != nullptr ? PersonFrame + IntegerDigits + TextUnits(*person)
                                         : Null.size());
    return length;
}

// Runs `write`, turning the standard library's failures to find memory, or room in a string,
// into the list's own error.
template <class TWrite> auto WithMemoryErrors(TWrite write) {
    try {
        return write();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

// A streamed document's pieces: large enough that the sink is called rarely, small enough to
// stay in the cache between the writer and the sink.
constexpr std::size_t StreamPiece = std::size_t{1} << 18;

} // namespace

void JsonWriter::Write(const TObjectList<TPersonne>& AObject,
                       const std::function<void(std::string_view piece)>& put) {
    WithMemoryErrors([&] {
        TDocumentBuffer buffer(StreamPiece, put);
        WriteDocument(AObject, buffer);
        buffer.Flush();
    });
}

std::string JsonWriter::Document(const TObjectList<TPersonne>& AObject) {
    return WithMemoryErrors([&] {
        // Half as much again: an eighth for the text area's spare room (WithSpareRoom), and
        // three eighths for escapes, which hold one accented letter (five code units more) in
        // about thirteen characters of the document before the buffer grows by a copy of what
        // it holds. Room that is not written is never touched, and costs no memory.
        const std::size_t unescaped = UnescapedLength(AObject);
        TDocumentBuffer buffer(unescaped + unescaped / 2);
        WriteDocument(AObject, buffer);
        return buffer.Take();
    });
}

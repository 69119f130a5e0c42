// The tool's two jobs done by a small program built on simdjson, one of the peers that the
// process benchmark (bench/cli_run) runs side by side with demo-json-cli:
//   simdjson-cli serialiser FILE   reads "nom TAB prénom TAB âge" lines of UTF-8 on standard
//                                  input and writes their document to FILE;
//   simdjson-cli charger FILE      reads the document in FILE with simdjson and writes it
//                                  again on standard output, as demo-json-cli charger does.
// simdjson reads JSON but writes none: both jobs write with the loop below, into one buffer
// sized ahead for the longest document the input can give, and in one write. The documents
// are byte for byte the tool's: a list that grows from one slot by doubling, its empty slots
// written as null, every character outside ASCII escaped as the \u escapes of its UTF-16 code
// units, the slash escaped.
//
// The document is read through simdjson's On Demand front end rather than its DOM: the
// writer takes every value once, in document order, which is the one walk On Demand allows,
// and it then converts each value straight from the structural index as the walk reaches it,
// where the DOM first copies every value onto its tape and the walk then reads the tape: a
// second pass over all the values and a second store as large as the document's values.
#include "PeerCli.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <simdjson.h>
#include <stdexcept>
#include <unistd.h>

namespace {

static_assert(PeerPadding >= simdjson::SIMDJSON_PADDING);

using namespace std::string_view_literals;

constexpr std::string_view ListHead = R"({"ownsObjects":)"sv;
constexpr std::string_view CountHead = R"(,"listHelper":[)"sv;
constexpr std::string_view ItemsHead = R"(],"items":[)"sv;
constexpr std::string_view ListTail = "]}"sv;
constexpr std::string_view NomHead = R"({"nom":")"sv;
constexpr std::string_view PrenomHead = R"(","prenom":")"sv;
constexpr std::string_view AgeHead = R"(","age":)"sv;
constexpr std::string_view PersonTail = "}"sv;
constexpr std::string_view Null = "null"sv;

// The longest forms: an integer, and the escapes that a byte of UTF-8 can give (a control
// character, and a two-byte character, each give six bytes). Every ASCII form is copied as
// eight bytes, so the room ends with seven more.
constexpr std::size_t WidestInteger = 20;
constexpr std::size_t WidestPerByte = 6;
constexpr std::size_t CopySlack = 7;

constexpr std::string_view HexDigits = "0123456789ABCDEF"sv;

constexpr char* PutUnicodeEscape(std::uint32_t unit, char* out) {
    *out++ = '\\';
    *out++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = HexDigits[(unit >> shift) & 0xF];
    return out;
}

// The document's form of each ASCII character, its length in the last of its eight bytes: a
// backslash and a letter, "\u" and four digits, or the character itself.
constexpr auto AsciiForms = [] {
    constexpr std::string_view ShortEscaped = "\b\t\n\f\r\"/\\"sv;
    constexpr std::string_view ShortLetters = "btnfr\"/\\"sv;
    std::array<std::array<char, 8>, 0x80> forms{};
    for (std::uint32_t character = 0; character < forms.size(); ++character) {
        char* const form = forms[character].data();
        char* end = form;
        if (const std::size_t at = ShortEscaped.find(static_cast<char>(character));
            at != ShortEscaped.npos) {
            *end++ = '\\';
            *end++ = ShortLetters[at];
        } else if (character < 0x20) {
            end = PutUnicodeEscape(character, end);
        } else {
            *end++ = static_cast<char>(character);
        }
        form[7] = static_cast<char>(end - form);
    }
    return forms;
}();

char* Put(std::string_view piece, char* out) {
    std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

char* PutInteger(std::int64_t value, char* out) {
    return std::to_chars(out, out + WidestInteger, value).ptr;
}

// The character of valid UTF-8 that starts at `at`, which is left after it, as the escapes
// of its one or two UTF-16 code units.
char* PutEscapedCharacter(const unsigned char*& at, char* out) {
    const std::uint32_t lead = *at;
    std::uint32_t character = 0;
    if (lead < 0xE0) {
        character = (lead & 0x1F) << 6 | (at[1] & 0x3F);
        at += 2;
    } else if (lead < 0xF0) {
        character = (lead & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F);
        at += 3;
    } else {
        character =
            (lead & 0x07) << 18 | (at[1] & 0x3F) << 12 | (at[2] & 0x3F) << 6 | (at[3] & 0x3F);
        at += 4;
    }
    if (character < 0x10000)
        return PutUnicodeEscape(character, out);
    character -= 0x10000;
    out = PutUnicodeEscape(0xD800 + (character >> 10), out);
    return PutUnicodeEscape(0xDC00 + (character & 0x3FF), out);
}

// The text, valid UTF-8, as the document's string.
char* PutString(std::string_view text, char* out) {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at != end) {
        if (*at < 0x80) {
            std::memcpy(out, AsciiForms[*at].data(), sizeof AsciiForms[*at]);
            out += AsciiForms[*at][7];
            ++at;
        } else {
            out = PutEscapedCharacter(at, out);
        }
    }
    return out;
}

char* PutHead(bool ownsObjects, std::int64_t count, char* out) {
    out = Put(ListHead, out);
    out = Put(ownsObjects ? "true"sv : "false"sv, out);
    out = Put(CountHead, out);
    out = PutInteger(count, out);
    return Put(ItemsHead, out);
}

char* PutPerson(std::string_view nom, std::string_view prenom, std::int64_t age, char* out) {
    out = Put(NomHead, out);
    out = PutString(nom, out);
    out = Put(PrenomHead, out);
    out = PutString(prenom, out);
    out = Put(AgeHead, out);
    out = PutInteger(age, out);
    return Put(PersonTail, out);
}

constexpr std::size_t HeadRoom = ListHead.size() + 5 + CountHead.size() + WidestInteger +
                                 ItemsHead.size() + ListTail.size() + CopySlack;
constexpr std::size_t PersonRoom =
    1 + NomHead.size() + PrenomHead.size() + AgeHead.size() + WidestInteger + PersonTail.size();

// The longest document that the rows can give.
std::size_t DocumentRoom(const std::vector<TPeerRow>& rows, std::size_t capacity) {
    std::size_t room = HeadRoom + (capacity - rows.size()) * (1 + Null.size());
    for (const TPeerRow& row : rows)
        room += PersonRoom + WidestPerByte * (row.Nom.size() + row.Prenom.size());
    return room;
}

void Serialiser(const char* fileName) {
    const TPeerBytes input = ReadWhole(STDIN_FILENO);
    // Tabs and line ends are ASCII, which no multi-byte character holds: the whole input is
    // UTF-8 when each name is.
    if (!simdjson::validate_utf8(input.Data.get(), input.Size))
        throw std::runtime_error("l'entrée n'est pas de l'UTF-8 valide");
    const std::vector<TPeerRow> rows = ReadPeerRows(input.View());
    const std::size_t capacity = SlotCapacity(rows.size());
    const auto document = std::make_unique_for_overwrite<char[]>(DocumentRoom(rows, capacity));
    char* out = PutHead(true, static_cast<std::int64_t>(rows.size()), document.get());
    for (std::size_t slot = 0; slot < capacity; ++slot) {
        if (slot > 0)
            *out++ = ',';
        out = slot < rows.size() ? PutPerson(rows[slot].Nom, rows[slot].Prenom, rows[slot].Age, out)
                                 : Put(Null, out);
    }
    out = Put(ListTail, out);
    WriteWholeFile(fileName, {document.get(), static_cast<std::size_t>(out - document.get())});
}

// The count, from "listHelper": an array of exactly one integer.
std::int64_t Count(simdjson::ondemand::array helper) {
    std::int64_t count = 0;
    std::size_t elements = 0;
    for (simdjson::ondemand::value element : helper) {
        count = element.get_int64();
        ++elements;
    }
    if (elements != 1)
        throw std::runtime_error("\"listHelper\" doit tenir un seul entier");
    return count;
}

// A slot of "items": null, or a person whose members stand in the written order.
char* PutSlot(simdjson::ondemand::value slot, char* out) {
    if (slot.is_null())
        return Put(Null, out);
    simdjson::ondemand::object person = slot.get_object();
    const std::string_view nom = person.find_field("nom").get_string();
    const std::string_view prenom = person.find_field("prenom").get_string();
    return PutPerson(nom, prenom, person.find_field("age").get_int64(), out);
}

// Reads the tool's own documents: the list's members in the written order. A name is at most
// three times as long written as read (a two-byte character becomes a six-byte escape);
// everything else no longer.
void Charger(const char* fileName) {
    const TPeerBytes bytes = ReadWholeFile(fileName);
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document =
        parser.iterate(bytes.Data.get(), bytes.Size, bytes.Size + PeerPadding);
    simdjson::ondemand::object list = document.get_object();
    const auto text = std::make_unique_for_overwrite<char[]>(3 * bytes.Size + HeadRoom);
    const bool ownsObjects = list.find_field("ownsObjects").get_bool();
    char* out = PutHead(ownsObjects, Count(list.find_field("listHelper").get_array()), text.get());
    bool first = true;
    for (simdjson::ondemand::value slot : list.find_field("items").get_array()) {
        if (!first)
            *out++ = ',';
        first = false;
        out = PutSlot(slot, out);
    }
    out = Put(ListTail, out);
    WriteWhole(STDOUT_FILENO, {text.get(), static_cast<std::size_t>(out - text.get())});
}

} // namespace

int main(int argc, char** argv) {
    return RunPeerCli(argc, argv, "simdjson-cli", Serialiser, Charger);
}

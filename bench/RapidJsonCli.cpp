// The tool's two jobs done by a small program built on RapidJSON, one of the peers that the
// process benchmark (bench/cli_run) runs side by side with demo-json-cli:
//   rapidjson-cli serialiser FILE   reads "nom TAB prénom TAB âge" lines of UTF-8 on standard
//                                   input and writes their document to FILE;
//   rapidjson-cli charger FILE      reads the document in FILE and writes it again on standard
//                                   output, as demo-json-cli charger does.
// The documents are byte for byte the tool's: a list that grows from one slot by doubling,
// its empty slots written as null, every character outside ASCII and the slash escaped.
// Written for speed as a user of RapidJSON would: each input read in one piece, the rows
// kept as views of it, the document parsed in place and handed value by value to the writer,
// each output in one buffer sized ahead and written in one piece.
#include "PeerCli.h"

#include <algorithm>
#include <cstring>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdexcept>
#include <unistd.h>

namespace {

using TBuffer = rapidjson::StringBuffer;
using TAsciiWriter = rapidjson::Writer<TBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>>;

// RapidJSON's writer leaves the slash as it is; the document escapes it. Outside its strings
// the document holds no slash, so every slash of the written text is one to escape: the text
// is looked through once, and widened in place from its end only where it holds slashes.
std::string_view EscapeSlashes(TBuffer& buffer) {
    const std::size_t size = buffer.GetSize();
    const char* const text = buffer.GetString();
    const auto slashes = static_cast<std::size_t>(std::count(text, text + size, '/'));
    if (slashes == 0)
        return {text, size};
    char* const begin = buffer.Push(slashes) - size;
    char* readEnd = begin + size;
    char* writeEnd = readEnd + slashes;
    while (readEnd != writeEnd) {
        const auto* slash =
            static_cast<char*>(::memrchr(begin, '/', static_cast<std::size_t>(readEnd - begin)));
        const std::size_t tail = static_cast<std::size_t>(readEnd - slash) - 1;
        writeEnd -= tail;
        std::memmove(writeEnd, slash + 1, tail);
        *--writeEnd = '/';
        *--writeEnd = '\\';
        readEnd -= tail + 1;
    }
    return {begin, size + slashes};
}

// RapidJSON's writer refuses a name that is not UTF-8.
void WriteName(TAsciiWriter& writer, std::string_view name) {
    if (!writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size())))
        throw std::runtime_error("un nom n'est pas de l'UTF-8 valide");
}

void WritePerson(TAsciiWriter& writer, const TPeerRow& row) {
    writer.StartObject();
    writer.Key("nom");
    WriteName(writer, row.Nom);
    writer.Key("prenom");
    WriteName(writer, row.Prenom);
    writer.Key("age");
    writer.Int(row.Age);
    writer.EndObject();
}

void Serialiser(const char* fileName) {
    const TPeerBytes input = ReadWhole(STDIN_FILENO);
    const std::vector<TPeerRow> rows = ReadPeerRows(input.View());
    // Room for the document if every name byte took two bytes and a person's members thirty
    // more: more than French names need, so that the buffer is not grown and copied.
    TBuffer buffer(nullptr, 2 * input.Size + 32 * rows.size() + 64);
    TAsciiWriter writer(buffer);
    writer.StartObject();
    writer.Key("ownsObjects");
    writer.Bool(true);
    writer.Key("listHelper");
    writer.StartArray();
    writer.Int(static_cast<int>(rows.size()));
    writer.EndArray();
    writer.Key("items");
    writer.StartArray();
    for (const TPeerRow& row : rows)
        WritePerson(writer, row);
    const std::size_t capacity = SlotCapacity(rows.size());
    for (std::size_t slot = rows.size(); slot < capacity; ++slot)
        writer.Null();
    writer.EndArray();
    writer.EndObject();
    WriteWholeFile(fileName, EscapeSlashes(buffer));
}

// The document is written again as it is read, RapidJSON's reader handing each value straight
// to its writer: the tree of the whole document that its DOM would build first is never needed.
void Charger(const char* fileName) {
    TPeerBytes bytes = ReadWholeFile(fileName);
    // The strings are decoded where they stand, in the file's own bytes, which the padding
    // ends with a zero.
    rapidjson::InsituStringStream stream(bytes.Data.get());
    TBuffer buffer(nullptr, bytes.Size + 64);
    TAsciiWriter writer(buffer);
    const std::size_t first = bytes.View().find_first_not_of(" \t\r\n");
    rapidjson::Reader reader;
    if (first == std::string_view::npos || bytes.Data[first] != '{' ||
        reader.Parse<rapidjson::kParseInsituFlag>(stream, writer).IsError())
        throw std::runtime_error("le fichier ne tient pas un objet JSON");
    WriteWhole(STDOUT_FILENO, EscapeSlashes(buffer));
}

} // namespace

int main(int argc, char** argv) {
    return RunPeerCli(argc, argv, "rapidjson-cli", Serialiser, Charger);
}

// The tool's two jobs done by a small program built on RapidJSON, the peer that the process
// benchmark (bench/cli_run) runs side by side with demo-json-cli:
//   rapidjson-cli serialiser FILE   reads "nom TAB prénom TAB âge" lines of UTF-8 on standard
//                                   input and writes their document to FILE;
//   rapidjson-cli charger FILE      reads the document in FILE and writes it again on standard
//                                   output, as demo-json-cli charger does.
// The documents are byte for byte the tool's: a list that grows from one slot by doubling,
// its empty slots written as null, every character outside ASCII and the slash escaped.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Buffer = rapidjson::StringBuffer;
using AsciiWriter = rapidjson::Writer<Buffer, rapidjson::UTF8<>, rapidjson::ASCII<>>;

// RapidJSON's writer leaves the slash as it is; the document escapes it.
class DocumentWriter : public AsciiWriter {
public:
    using AsciiWriter::AsciiWriter;

    bool String(const char* text, rapidjson::SizeType length, bool copy = false) {
        if (std::memchr(text, '/', length) == nullptr)
            return AsciiWriter::String(text, length, copy);
        Buffer scratch;
        AsciiWriter(scratch).String(text, length);
        std::string escaped;
        for (const char* c = scratch.GetString(); *c != '\0'; ++c)
            escaped += *c == '/' ? std::string("\\/") : std::string(1, *c);
        return RawValue(escaped.data(), escaped.size(), rapidjson::kStringType);
    }
};

struct Person {
    std::string_view nom;
    std::string_view prenom;
    std::int32_t age;
};

bool ReadFile(const char* name, std::string& bytes) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return false;
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    return whole;
}

bool WriteFile(std::FILE* file, const Buffer& buffer) {
    return std::fwrite(buffer.GetString(), 1, buffer.GetSize(), file) == buffer.GetSize();
}

bool ParsePerson(std::string_view line, Person& person) {
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == line.npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == line.npos)
        return false;
    person.nom = line.substr(0, tab1);
    person.prenom = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string_view age = line.substr(tab2 + 1);
    auto [end, error] = std::from_chars(age.data(), age.data() + age.size(), person.age);
    return error == std::errc() && end == age.data() + age.size();
}

bool ReadPersons(std::string_view input, std::vector<Person>& persons) {
    if (input.starts_with("\xEF\xBB\xBF"))
        input.remove_prefix(3);
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == input.npos ? input.size() : end + 1);
        if (end != input.npos && line.ends_with('\r'))
            line.remove_suffix(1);
        if (!ParsePerson(line, persons.emplace_back()))
            return false;
    }
    return true;
}

// The slot count of a list grown by appending `count` persons one at a time.
std::size_t Capacity(std::size_t count) {
    std::size_t capacity = count == 0 ? 0 : 1;
    while (capacity < count)
        capacity *= 2;
    return capacity;
}

int Serialiser(const char* fileName) {
    const std::string input(std::istreambuf_iterator<char>(std::cin), {});
    std::vector<Person> persons;
    if (!ReadPersons(input, persons))
        return 2;
    Buffer buffer;
    DocumentWriter writer(buffer);
    writer.StartObject();
    writer.Key("ownsObjects");
    writer.Bool(true);
    writer.Key("listHelper");
    writer.StartArray();
    writer.Int(static_cast<int>(persons.size()));
    writer.EndArray();
    writer.Key("items");
    writer.StartArray();
    for (const Person& person : persons) {
        writer.StartObject();
        writer.Key("nom");
        writer.String(person.nom.data(), static_cast<rapidjson::SizeType>(person.nom.size()));
        writer.Key("prenom");
        writer.String(person.prenom.data(), static_cast<rapidjson::SizeType>(person.prenom.size()));
        writer.Key("age");
        writer.Int(person.age);
        writer.EndObject();
    }
    for (std::size_t slot = persons.size(); slot < Capacity(persons.size()); ++slot)
        writer.Null();
    writer.EndArray();
    writer.EndObject();
    std::FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr)
        return 1;
    const bool written = WriteFile(file, buffer);
    return std::fclose(file) == 0 && written ? 0 : 1;
}

int Charger(const char* fileName) {
    std::string bytes;
    if (!ReadFile(fileName, bytes))
        return 3;
    rapidjson::Document document;
    if (document.Parse(bytes.data(), bytes.size()).HasParseError() || !document.IsObject())
        return 1;
    Buffer buffer;
    DocumentWriter writer(buffer);
    document.Accept(writer);
    return WriteFile(stdout, buffer) && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc == 3 && std::string_view(argv[1]) == "serialiser")
        return Serialiser(argv[2]);
    if (argc == 3 && std::string_view(argv[1]) == "charger")
        return Charger(argv[2]);
    std::fputs("Utilisation : rapidjson-cli serialiser|charger FICHIER\n", stderr);
    return 2;
}

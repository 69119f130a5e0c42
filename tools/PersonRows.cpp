#include "PersonRows.h"

#include "EEncodingError.h"
#include "TAgeText.h"
#include "TextCodec.h"

#include <algorithm>
#include <charconv>

namespace {

std::string LineError(std::size_t number, std::string_view what) {
    return "ligne " + std::to_string(number) + " : " + std::string(what);
}

// Strict: a name that is not valid UTF-8 would otherwise be stored with replacement
// characters, and the document written from it would silently differ from the input.
std::u16string Name(std::string_view bytes, std::size_t number) {
    // Most names are ASCII, each byte its own code unit: no need of the decoder's machinery,
    // made for documents of megabytes.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return std::u16string(bytes.begin(), bytes.end());
    try {
        return DecodeText(bytes, TEncoding::UTF8);
    } catch (const EEncodingError&) {
        throw EMalformedInput(LineError(number, "le texte n'est pas de l'UTF-8 valide"));
    }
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

TPersonRow ParseLine(std::string_view line, std::size_t number) {
    std::size_t tab1 = line.find('\t');
    std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos)
        throw EMalformedInput(LineError(number, "trois champs séparés par des tabulations sont "
                                                "attendus (nom, prénom, âge)"));
    TPersonRow row;
    row.Nom = Name(line.substr(0, tab1), number);
    row.Prenom = Name(line.substr(tab1 + 1, tab2 - tab1 - 1), number);
    if (!ParseAge(line.substr(tab2 + 1), row.Age))
        throw EMalformedInput(LineError(number, "l'âge doit être un entier décimal de 0 à 150"));
    return row;
}

} // namespace

void ReadPersonRows(std::string_view input, const std::function<void(TPersonRow&)>& take) {
    if (input.starts_with("\xEF\xBB\xBF"))
        input.remove_prefix(3);
    std::size_t number = 0;
    while (!input.empty()) {
        ++number;
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        TPersonRow row = ParseLine(line, number);
        take(row);
    }
}

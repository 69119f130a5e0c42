#include "PersonRows.h"

#include "NameUnits.h"
#include "TAgeText.h"

#include <charconv>
#include <string>

namespace {

std::string LineError(std::size_t number, std::string_view what) {
    return "ligne " + std::to_string(number) + " : " + std::string(what);
}

// Strict: a name that is not valid UTF-8 would otherwise be stored with replacement
// characters, and the document written from it would silently differ from the input.
TPersonne::TNameUnits Name(std::string_view bytes, std::size_t number, TNameRoom& room) {
    TPersonne::TNameUnits units;
    if (!NameUnits(bytes, room, units))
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

TPersonRow ParseLine(std::string_view line, std::size_t number, TRowRoom& room) {
    std::size_t tab1 = line.find('\t');
    std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos)
        throw EMalformedInput(LineError(number, "trois champs séparés par des tabulations sont "
                                                "attendus (nom, prénom, âge)"));
    TPersonRow row;
    row.Nom = Name(line.substr(0, tab1), number, room.Nom);
    row.Prenom = Name(line.substr(tab1 + 1, tab2 - tab1 - 1), number, room.Prenom);
    if (!ParseAge(line.substr(tab2 + 1), row.Age))
        throw EMalformedInput(LineError(number, "l'âge doit être un entier décimal de 0 à 150"));
    return row;
}

} // namespace

void ReadPersonRows(std::string_view input, const std::function<void(const TPersonRow&)>& take) {
    if (input.starts_with("\xEF\xBB\xBF"))
        input.remove_prefix(3);
    std::size_t number = 0;
    TRowRoom room;
    while (!input.empty()) {
        ++number;
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        take(ParseLine(line, number, room));
    }
}

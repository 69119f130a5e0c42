#include "DisplayLine.h"

#include <charconv>
#include <string_view>
#include <type_traits>

namespace {

// The name's units appended at the line's width: a narrow name to a narrow line as it stands.
template <class TString> void Append(TString& line, const TPersonne::TNameUnits& name) {
    name.Visit([&line](auto units) {
        // Unsigned, so that a byte above 0x7F widens to its own value.
        using TUnit = std::make_unsigned_t<typename decltype(units)::value_type>;
        const auto* begin = reinterpret_cast<const TUnit*>(units.data());
        line.append(begin, begin + units.size());
    });
}

template <class TString> TString Line(const TPersonne& person) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, person.fAge);
    const TPersonne::TNameUnits nom = person.NomUnits();
    const TPersonne::TNameUnits prenom = person.PrenomUnits();
    TString line;
    line.reserve(nom.Size + prenom.Size + 16);
    Append(line, nom);
    line += ' ';
    Append(line, prenom);
    line.append({' ', '('});
    line.append(digits, end);
    line += ')';
    return line;
}

} // namespace

std::u16string DisplayLine(const TPersonne& person) {
    return Line<std::u16string>(person);
}

TCompactText DisplayText(const TPersonne& person) {
    if (person.NomUnits().IsWide || person.PrenomUnits().IsWide)
        return TCompactText(Line<std::u16string>(person));
    return TCompactText(Line<std::string>(person));
}

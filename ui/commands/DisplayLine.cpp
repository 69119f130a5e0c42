/*
 * Joins both names and the decimal age in one string reserved beforehand; an empty name still
 * leaves the separating space.
 */
#include "DisplayLine.h"

#include <charconv>

std::u16string DisplayLine(const TPersonne& person) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, person.fAge);
    std::u16string line;
    line.reserve(person.fNom.size() + person.fPrenom.size() + 16);
    line += person.fNom;
    line += u' ';
    line += person.fPrenom;
    line += u" (";
    line.append(digits, end);
    line += u')';
    return line;
}

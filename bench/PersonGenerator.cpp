/*
 * Builds a repeatable list of persons by drawing names and ages from one pseudo-random sequence
 * with a fixed seed. Every draw advances the same state, so each person depends on all the draws
 * before it. Changing the tables, the percentages or the order of the draws therefore changes the
 * data that follows, and benchmark figures taken before and after no longer compare.
 */
#include "PersonGenerator.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// The size is part of the type: with fewer names than stated, the remaining entries would be empty
// views that could still be drawn.
constexpr std::array<std::u16string_view, 52> LastNames = {
    u"Martin",     u"Bernard",     u"Dubois",     u"Thomas",      u"Robert",       u"Richard",
    u"Petit",      u"Durand",      u"Leroy",      u"Moreau",      u"Simon",        u"Laurent",
    u"Lefèvre",    u"Michel",      u"Garcia",     u"David",       u"Bertrand",     u"Roux",
    u"Vincent",    u"Fournier",    u"Morel",      u"Girard",      u"André",        u"Mercier",
    u"Dupont",     u"Lambert",     u"Bonnet",     u"François",    u"Martinez",     u"Légaré",
    u"Fontaine",   u"Chevalier",   u"Rousseau",   u"Blanchet",    u"Guérin",       u"Boyer",
    u"Gauthier",   u"Perrin",      u"Deschênes",  u"Brunet",      u"Beaumarchais", u"Courtemanche",
    u"Desrochers", u"Montmorency", u"Villeneuve", u"Lévêque",     u"Bélanger",     u"Pelletier",
    u"Théberge",   u"Beauregard",  u"Létourneau", u"Champollion",
};

constexpr std::array<std::u16string_view, 48> FirstNames = {
    u"Jean",       u"Marie",     u"Pierre",     u"Anne",      u"Louis",      u"Camille",
    u"Lucas",      u"Léa",       u"Hugo",       u"Chloé",     u"Gabriel",    u"Zoé",
    u"Arthur",     u"Inès",      u"Jules",      u"Manon",     u"Raphaël",    u"Emma",
    u"Noël",       u"Hélène",    u"Adrien",     u"Juliette",  u"Thérèse",    u"Mathilde",
    u"François",   u"Céline",    u"Étienne",    u"Joséphine", u"Benoît",     u"Geneviève",
    u"Antoine",    u"Capucine",  u"Maxime",     u"Amélie",    u"Baptiste",   u"Éloïse",
    u"Nicolas",    u"Margaux",   u"Jérôme",     u"Élisabeth", u"Maximilien", u"Apolline",
    u"Christophe", u"Guillaume", u"Marguerite", u"Françoise", u"Sébastien",  u"Bérénice",
};

// A small, fast generator whose sequence is fixed by its seed on every platform.
class TSplitMix {
public:
    explicit TSplitMix(std::uint64_t seed)
        : FState(seed) {}
    // Steps the state, then scrambles a copy of it, so the result never feeds back into the
    // sequence. The arithmetic wraps modulo 2^64, as unsigned types guarantee.
    std::uint64_t Next() {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1; bound must not be zero. The remainder favours low values slightly,
    // which is negligible for bounds this small beside 2^64.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

private:
    std::uint64_t FState;
};

// Takes two draws for a single name and three for a compound one. The generator is passed by
// reference because a copy would leave the caller's state behind and repeat the same draws.
template <std::size_t N>
std::u16string Name(TSplitMix& random, const std::array<std::u16string_view, N>& names,
                    std::size_t compoundPercent) {
    std::u16string name(names[random.Below(N)]);
    // Below(100) gives 0 to 99, so a percentage of 85 accepts the 85 values 0 to 84. The second
    // part is drawn from the full table and may equal the first.
    if (random.Below(100) < compoundPercent)
        name.append(u"-").append(names[random.Below(N)]);
    return name;
}

} // namespace

TPlainList GeneratePersons(std::size_t count) {
    // The generator starts afresh on each call, so a shorter list is the beginning of a longer
    // one: the persons for a count of 10 are the first 10 of those for 1000.
    TSplitMix random(20);
    TPlainList list;
    list.Persons.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        TPlainPerson person;
        person.Nom = Name(random, LastNames, 85);
        person.Prenom = Name(random, FirstNames, 90);
        person.Age = static_cast<std::int32_t>(random.Below(151));
        list.Persons.push_back(std::move(person));
    }
    return list;
}

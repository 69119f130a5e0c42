#pragma once

#include <cstdint>
#include <string>

// A person: the system's only business record. Any value is valid; what a user may enter
// is limited by the window, and a loaded document may carry anything.
class TPersonne {
public:
    std::u16string fNom;
    std::u16string fPrenom;
    std::int32_t fAge = 0;

    TPersonne() = default;
    TPersonne(std::u16string nom, std::u16string prenom, std::int32_t age)
        : fNom(std::move(nom))
        , fPrenom(std::move(prenom))
        , fAge(age) {}

    const std::u16string& Nom() const noexcept { return fNom; }
    void SetNom(std::u16string value) { fNom = std::move(value); }
    const std::u16string& Prenom() const noexcept { return fPrenom; }
    void SetPrenom(std::u16string value) { fPrenom = std::move(value); }
    std::int32_t Age() const noexcept { return fAge; }
    void SetAge(std::int32_t value) noexcept { fAge = value; }
};

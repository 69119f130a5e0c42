#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>

// A person: the system's only business record. Any value is valid; what a user may enter
// is limited by the window, and a loaded document may carry anything.
//
// The names are allocator-aware standard strings, so that the list that makes a person can
// give it the list's memory for them; a person made on its own, and every copy, uses the
// ordinary heap.
class TPersonne {
public:
    using allocator_type = std::pmr::polymorphic_allocator<char16_t>;

    std::pmr::u16string fNom;
    std::pmr::u16string fPrenom;
    std::int32_t fAge = 0;

    TPersonne() = default;
    explicit TPersonne(const allocator_type& allocator)
        : fNom(allocator)
        , fPrenom(allocator) {}
    TPersonne(std::u16string_view nom, std::u16string_view prenom, std::int32_t age)
        : fNom(nom)
        , fPrenom(prenom)
        , fAge(age) {}
    TPersonne(std::u16string_view nom, std::u16string_view prenom, std::int32_t age,
              const allocator_type& allocator)
        : fNom(nom, allocator)
        , fPrenom(prenom, allocator)
        , fAge(age) {}

    std::u16string_view Nom() const noexcept { return fNom; }
    void SetNom(std::u16string_view value) { fNom = value; }
    std::u16string_view Prenom() const noexcept { return fPrenom; }
    void SetPrenom(std::u16string_view value) { fPrenom = value; }
    std::int32_t Age() const noexcept { return fAge; }
    void SetAge(std::int32_t value) noexcept { fAge = value; }
};

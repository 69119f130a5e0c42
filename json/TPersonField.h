#pragma once

#include "TPersonne.h"

#include <cstdint>
#include <string_view>

// One field of a person as the document holds it: its member's name, its kind, and how its
// value is read from a person. See PersonFields.h, where every piece that reads or writes a
// person takes its fields from.
struct TPersonField {
    enum class TKind : std::uint8_t { Text, Integer };

    std::u16string_view Name; // formed from the field's own, as MemberNames.h says
    TKind Kind;
    TPersonne::TNameUnits (*Text)(const TPersonne& person) = nullptr; // a text's value
    std::int32_t (*Integer)(const TPersonne& person) = nullptr;       // an integer's value
};

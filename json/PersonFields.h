#pragma once

#include "TFixedText.h"
#include "TNarrowOrWideUnits.h"
#include "TObjectList.h"
#include "TPersonField.h"
#include "TPersonne.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

// A person's fields, described once: the writer's pieces, the fast reader's compares and the
// loader's table of rules are all derived from this description. A new field takes a row here,
// its place in NewPerson, and its member in the person.
namespace PersonFields {

using TKind = TPersonField::TKind;

// In the order in which the document holds them.
// clang-format off
inline constexpr std::array Fields{
    TPersonField{u"nom",    TKind::Text,    [](const TPersonne& p) { return p.NomUnits(); }},
    TPersonField{u"prenom", TKind::Text,    [](const TPersonne& p) { return p.PrenomUnits(); }},
    TPersonField{u"age",    TKind::Integer, nullptr, [](const TPersonne& p) { return p.fAge; }},
};
// clang-format on

inline constexpr std::size_t Count = Fields.size();

// How many fields of the kind stand before the field `at`: where its value is kept among the
// values of its kind while a person is read.
constexpr std::size_t KindIndex(std::size_t at) {
    std::size_t index = 0;
    for (std::size_t before = 0; before < at; ++before)
        index += Fields[before].Kind == Fields[at].Kind ? 1 : 0;
    return index;
}

constexpr std::size_t CountOf(TKind kind) {
    std::size_t count = 0;
    for (const TPersonField& field : Fields)
        count += field.Kind == kind ? 1 : 0;
    return count;
}

inline constexpr std::size_t TextCount = CountOf(TKind::Text);
inline constexpr std::size_t IntegerCount = CountOf(TKind::Integer);

using TTexts = std::array<TPersonne::TNameUnits, TextCount>;
using TIntegers = std::array<std::int32_t, IntegerCount>;

template <class TVisitor, std::size_t... At>
constexpr decltype(auto) WithFields(TVisitor&& f, std::index_sequence<At...> /*places*/) {
    return f(std::integral_constant<std::size_t, At>()...);
}

// Calls `f` once with every field's place, each a std::integral_constant<std::size_t, At>, in
// order, and answers what it answers: a piece that reads or writes a person unrolls its fields.
template <class TVisitor> constexpr decltype(auto) WithFields(TVisitor&& f) {
    return WithFields(f, std::make_index_sequence<Count>());
}

// A person made by the list from the values read, each at its field's KindIndex.
inline TPersonne* NewPerson(TObjectList<TPersonne>& list, const TTexts& texts,
                            const TIntegers& integers) {
    return list.NewItem(texts[0], texts[1], integers[0]);
}

// A text as the person takes it, at the width it was read.
inline TPersonne::TNameUnits NameUnitsOf(TNarrowOrWideUnits units) noexcept {
    return units.Visit([](auto view) { return TPersonne::TNameUnits(view); });
}

// --- The pieces derived from the description ---------------------------------------------------

using namespace std::string_view_literals;

constexpr bool IsText(std::size_t at) {
    return Fields[at].Kind == TKind::Text;
}

// What the writer puts before the value of field `at`: the end of the value before it (a
// string's closing quote and the comma, or only the comma) or the person's opening brace, the
// member's name, and a string's opening quote.
template <std::size_t At>
constexpr auto WrittenHead = JoinedText([] {
    return std::array{At == 0          ? u"{"sv
                      : IsText(At - 1) ? u"\","sv
                                       : u","sv,
                      u"\""sv, Fields[At].Name, u"\":"sv, IsText(At) ? u"\""sv : u""sv};
});
// And after the last value.
constexpr auto WrittenTail =
    JoinedText([] { return std::array{IsText(Count - 1) ? u"\"}"sv : u"}"sv}; });

// What the reader of the written form compares before the value of field `at`. A string is read
// to its closing quote, and an integer with the character after it, the comma or the person's
// closing brace: that comma is not compared again.
template <std::size_t At>
constexpr auto ReadHead = JoinedText([] {
    return std::array{At == 0          ? u"{"sv
                      : IsText(At - 1) ? u","sv
                                       : u""sv,
                      u"\""sv, Fields[At].Name, u"\":"sv};
});
template <std::size_t At> constexpr char16_t AfterInteger = At + 1 == Count ? u'}' : u',';

// A field's name alone, with the static storage that a template argument needs.
template <std::size_t At> constexpr std::u16string_view Name = Fields[At].Name;

} // namespace PersonFields

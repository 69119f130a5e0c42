#pragma once

#include "MemberNames.h"
#include "TFixedText.h"

#include <array>
#include <string_view>

// The fixed pieces of the written form that stand before each of the list's values, made at
// compile time from the member names: the writer writes them and the reader of the written
// form compares them, so that both hold one spelling. The slot array's head starts at its
// comma; the count's closing bracket before it is the writer's and the reader's own.
namespace ListPieces {

using namespace std::string_view_literals;

constexpr auto OwnsHead = JoinedText([] {
    return std::array{u"{\""sv, MemberNames::OwnsObjects, u"\":"sv};
});
constexpr auto CountHead = JoinedText([] {
    return std::array{u",\""sv, MemberNames::ListHelper, u"\":["sv};
});
constexpr auto ItemsHead = JoinedText([] {
    return std::array{u",\""sv, MemberNames::Items, u"\":["sv};
});

} // namespace ListPieces

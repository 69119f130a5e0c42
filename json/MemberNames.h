#pragma once

#include <string_view>

// The names of the document's members, each formed from the name of the field that it carries:
// without its leading F or f, the next letter lowered (FOwnsObjects gives "ownsObjects", fNom
// gives "nom"). The writer, the reader of the written form and the loader's table of fields all
// take the list's from here, and a person's from its description (PersonFields.h).
namespace MemberNames {

// The list's, in the order in which the document holds them.
constexpr std::u16string_view OwnsObjects = u"ownsObjects";
constexpr std::u16string_view ListHelper = u"listHelper";
constexpr std::u16string_view Items = u"items";

// Fields of the list that no document holds, but that a member may name all the same.
constexpr std::u16string_view Comparer = u"comparer";
constexpr std::u16string_view OnNotify = u"onNotify";

} // namespace MemberNames

#include "TWrittenDocumentReader.h"

#include "MemberNames.h"
#include "TFixedText.h"
#include "TextConversion.h"

#include <array>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The pieces that stand before each value in the written form, made at compile time from the
// member names, so that the cursor compares them as it compares literals.
using namespace MemberNames;
constexpr auto OwnsHead = JoinedText([] { return std::array{u"{\""sv, OwnsObjects, u"\":"sv}; });
constexpr auto CountHead = JoinedText([] { return std::array{u",\""sv, ListHelper, u"\":["sv}; });
constexpr auto ItemsHead = JoinedText([] { return std::array{u",\""sv, Items, u"\":["sv}; });
constexpr auto NomHead = JoinedText([] { return std::array{u"{\""sv, Nom, u"\":"sv}; });
constexpr auto PrenomHead = JoinedText([] { return std::array{u",\""sv, Prenom, u"\":"sv}; });
constexpr auto AgeHead = JoinedText([] { return std::array{u",\""sv, Age, u"\":"sv}; });

} // namespace

TWrittenDocumentReader::TWrittenDocumentReader(std::u16string_view text)
    : FCursor(text)
    , FList(std::make_unique<TObjectList<TPersonne>>()) {}

std::unique_ptr<TObjectList<TPersonne>> TWrittenDocumentReader::Read() {
    if (ReadOwnsObjects() && ReadListHelper() && ReadItems() && FCursor.Take(u'}') &&
        FCursor.AtEnd())
        return std::move(FList);
    return nullptr;
}

bool TWrittenDocumentReader::ReadOwnsObjects() {
    if (!FCursor.TakeWord(OwnsHead))
        return false;
    if (FCursor.TakeWord(u"true"))
        FList->RestoreOwnsObjects(true);
    else if (FCursor.TakeWord(u"false"))
        FList->RestoreOwnsObjects(false);
    else
        return false;
    return true;
}

bool TWrittenDocumentReader::ReadListHelper() {
    std::u16string_view count;
    if (!FCursor.TakeWord(CountHead) || !FCursor.ReadDigitsThen(u']', count))
        return false;
    FList->RestoreCount(TextToInteger(count));
    return true;
}

bool TWrittenDocumentReader::ReadItems() {
    if (!FCursor.TakeWord(ItemsHead))
        return false;
    if (!FCursor.Take(u']')) {
        do {
            if (FCursor.TakeWord(u"null"))
                FSlots.Push(nullptr);
            else if (!ReadPerson())
                return false;
        } while (FCursor.Take(u','));
        if (!FCursor.Take(u']'))
            return false;
    }
    FList->RestoreItems(FSlots.Take());
    return true;
}

// A person is made with its names, the ones that its events would have assigned it one by one.
bool TWrittenDocumentReader::ReadPerson() {
    std::u16string_view nom;
    std::u16string_view prenom;
    std::u16string_view age;
    if (!FCursor.TakeWord(NomHead) || !ReadString(nom) || !FCursor.TakeWord(PrenomHead) ||
        !ReadString(prenom) || !FCursor.TakeWord(AgeHead) || !FCursor.ReadDigitsThen(u'}', age))
        return false;
    FSlots.Push(FList->NewItem(nom, prenom, TextToInteger(age)));
    return true;
}

// The name read first stays valid while the second is read (see TJsonCursor::ReadString).
bool TWrittenDocumentReader::ReadString(std::u16string_view& value) {
    return FCursor.Peek() == u'"' && FCursor.ReadString(value);
}

/*
 * Matches the text against one fixed layout in a single forward pass, filling a list along the
 * way. Each step takes its piece from the shared cursor and answers false at the first mismatch,
 * which ends the chain in Read with no list. Slots gather in their own array and reach the list
 * only when the items array has closed. Read moves the list out on success and leaves the cursor
 * advanced on failure, so a reader serves for one call.
 */
#include "TWrittenDocumentReader.h"

#include "JsonLiterals.h"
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
// Each head carries the punctuation around its name, so matching it also checks the order of the
// members. The bracket or brace that a head opens is closed by the method that reads the value.
constexpr auto OwnsHead = JoinedText([] { return std::array{u"{\""sv, OwnsObjects, u"\":"sv}; });
constexpr auto CountHead = JoinedText([] { return std::array{u",\""sv, ListHelper, u"\":["sv}; });
constexpr auto ItemsHead = JoinedText([] { return std::array{u",\""sv, Items, u"\":["sv}; });
constexpr auto NomHead = JoinedText([] { return std::array{u"{\""sv, Nom, u"\":"sv}; });
constexpr auto PrenomHead = JoinedText([] { return std::array{u",\""sv, Prenom, u"\":"sv}; });
constexpr auto AgeHead = JoinedText([] { return std::array{u",\""sv, Age, u"\":"sv}; });

} // namespace

template <class TChar>
TWrittenDocumentReader<TChar>::TWrittenDocumentReader(std::basic_string_view<TChar> text)
    : FCursor(text)
    , FList(std::make_unique<TObjectList<TPersonne>>()) {}

template <class TChar>
std::unique_ptr<TObjectList<TPersonne>> TWrittenDocumentReader<TChar>::Read() {
    // The end check makes anything after the closing brace, even a line break, a departure from
    // the form.
    if (ReadOwnsObjects() && ReadListHelper() && ReadItems() && FCursor.Take(u'}') &&
        FCursor.AtEnd())
        return std::move(FList);
    return nullptr;
}

template <class TChar> bool TWrittenDocumentReader<TChar>::ReadOwnsObjects() {
    if (!FCursor.TakeWord(OwnsHead))
        return false;
    if (FCursor.TakeWord(JsonLiterals::True))
        FList->RestoreOwnsObjects(true);
    else if (FCursor.TakeWord(JsonLiterals::False))
        FList->RestoreOwnsObjects(false);
    else
        return false;
    return true;
}

template <class TChar> bool TWrittenDocumentReader<TChar>::ReadListHelper() {
    typename TJsonCursor<TChar>::TView count;
    if (!FCursor.TakeWord(CountHead) || !FCursor.ReadDigitsThen(u']', count))
        return false;
    FList->RestoreCount(TextToInteger(count));
    return true;
}

template <class TChar> bool TWrittenDocumentReader<TChar>::ReadItems() {
    if (!FCursor.TakeWord(ItemsHead))
        return false;
    // An empty array closes at once and restores no slots. Otherwise each comma demands another
    // slot, so "[null,]" fails in ReadPerson.
    if (!FCursor.Take(u']')) {
        do {
            if (FCursor.TakeWord(JsonLiterals::Null))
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
template <class TChar> bool TWrittenDocumentReader<TChar>::ReadPerson() {
    TUnits nom;
    TUnits prenom;
    typename TJsonCursor<TChar>::TView age;
    if (!FCursor.TakeWord(NomHead) || !ReadString(nom) || !FCursor.TakeWord(PrenomHead) ||
        !ReadString(prenom) || !FCursor.TakeWord(AgeHead) || !FCursor.ReadDigitsThen(u'}', age))
        return false;
    // The person is created only once its three members and closing brace have matched, so a
    // departure inside it adds none.
    TPersonne* person = FList->NewItem();
    AssignUnits(person->fNom, nom);
    AssignUnits(person->fPrenom, prenom);
    person->fAge = TextToInteger(age);
    FSlots.Push(person);
    return true;
}

// The name read first stays valid while the second is read (see TJsonCursor::ReadString).
template <class TChar> bool TWrittenDocumentReader<TChar>::ReadString(TUnits& value) {
    // The quote is checked first, so a name given as null or a number counts as a departure.
    return FCursor.Peek() == u'"' && FCursor.ReadString(value);
}

// The member templates are defined in this source file, so both character types are instantiated
// here for other sources to link to.
template class TWrittenDocumentReader<char>;
template class TWrittenDocumentReader<char16_t>;

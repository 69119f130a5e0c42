/*
 * Reads the text front to back through one cursor, and each step gives up at the first mismatch.
 * The ownership flag and the count go straight into the list, while persons and nulls gather in
 * the slot array and enter the list together once the array closes. Persons are made against that
 * list, so it exists from construction on. A reader serves one call of Read: nothing here rewinds
 * the cursor, and success moves the list out.
 */
#include "TWrittenDocumentReader.h"

#include "JsonLiterals.h"
#include "ListPieces.h"
#include "PersonFields.h"
#include "TFixedText.h"
#include "TextConversion.h"

#include <array>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The cursor compares the pieces as it compares literals.
using ListPieces::CountHead;
using ListPieces::ItemsHead;
using ListPieces::OwnsHead;

} // namespace

template <class TChar>
TWrittenDocumentReader<TChar>::TWrittenDocumentReader(std::basic_string_view<TChar> text)
    : FCursor(text)
    , FTextUnits(text.size())
    , FList(std::make_unique<TObjectList<TPersonne>>()) {}

template <class TChar>
std::unique_ptr<TObjectList<TPersonne>> TWrittenDocumentReader<TChar>::Read() {
    // The order of the tests is the order of the text. The end is tested last, so that anything
    // after the closing brace refuses the whole document.
    if (ReadOwnsObjects() && ReadListHelper() && ReadItems() && FCursor.Take(u'}') &&
        FCursor.AtEnd())
        return std::move(FList);
    // The list, perhaps partly filled, stays with the reader and goes when it does.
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
    // Digits past 2147483647 do not fail here: 2147483648 converts to 0.
    FList->RestoreCount(TextToInteger(count));
    FSlots.Expect(FList->Count(), FTextUnits);
    return true;
}

template <class TChar> bool TWrittenDocumentReader<TChar>::ReadItems() {
    if (!FCursor.TakeWord(ItemsHead))
        return false;
    // An empty array closes at once. Otherwise a comma must be followed by another item, so a
    // comma just before the bracket is refused.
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

// A person is made with all its values, the ones that its events would have assigned it one by
// one; each text read stays valid while the others are, in its own scratch.
template <class TChar> bool TWrittenDocumentReader<TChar>::ReadPerson() {
    PersonFields::TTexts texts;
    PersonFields::TIntegers integers;
    // The fold stops at the first field that fails, leaving the later ones unread.
    const bool read = PersonFields::WithFields(
        [&](auto... at) { return (ReadField<decltype(at)::value>(texts, integers) && ...); });
    // A text in last place leaves the closing brace to be taken here; an integer's digits are read
    // together with what follows them.
    if (!read || (PersonFields::IsText(PersonFields::Count - 1) && !FCursor.Take(u'}')))
        return false;
    FSlots.Push(PersonFields::NewPerson(*FList, texts, integers));
    return true;
}

template <class TChar>
template <std::size_t At>
bool TWrittenDocumentReader<TChar>::ReadField(PersonFields::TTexts& texts,
                                              PersonFields::TIntegers& integers) {
    using namespace PersonFields;
    if (!FCursor.TakeWord(ReadHead<At>))
        return false;
    if constexpr (IsText(At)) {
        TNarrowOrWideUnits text;
        // Anything but a quote is refused before the string is read. The scratch is chosen by the
        // same index as the text's place.
        if (FCursor.Peek() != u'"' || !FCursor.ReadString(text, FScratch[KindIndex(At)]))
            return false;
        texts[KindIndex(At)] = NameUnitsOf(text);
    } else {
        typename TJsonCursor<TChar>::TView digits;
        if (!FCursor.ReadDigitsThen(AfterInteger<At>, digits))
            return false;
        integers[KindIndex(At)] = TextToInteger(digits);
    }
    return true;
}

// The members are defined in this file alone, so another character type needs its own line here.
template class TWrittenDocumentReader<char>;
template class TWrittenDocumentReader<char16_t>;

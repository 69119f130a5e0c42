#pragma once

#include "PersonFields.h"
#include "TJsonCursor.h"
#include "TNarrowOrWideUnits.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "TSlotArray.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Reads a document in exactly the form that this program writes: the three members named and
// ordered so, a count of bare digits, each slot a person with its three members or null, and
// no whitespace. Any departure from that form gives no list, and the loader then reads the
// text the general way, from the start; what is read here is exactly what the general way
// would give, with no name matched in any letter case, no value's kind looked up and no
// event between the tokens.
//
// It is there for speed alone: through the reader's events the loader took nearly twice as
// long at 100,000 persons (18 to 21 ms against 10.5; docs/performance.md).
//
// The text is UTF-16 (TChar char16_t) or 8-bit (TChar char), as TJsonCursor reads it.
template <class TChar> class TWrittenDocumentReader {
public:
    explicit TWrittenDocumentReader(std::basic_string_view<TChar> text);

    // The list that the text states, or nullptr when the text departs from the written form.
    std::unique_ptr<TObjectList<TPersonne>> Read();

private:
    bool ReadOwnsObjects();
    bool ReadListHelper();
    bool ReadItems();
    bool ReadPerson();
    template <std::size_t At>
    bool ReadField(PersonFields::TTexts& texts, PersonFields::TIntegers& integers);

    TJsonCursor<TChar> FCursor;
    std::size_t FTextUnits; // bounds the slots that the count makes room for
    std::unique_ptr<TObjectList<TPersonne>> FList;
    TSlotArray FSlots;
    // One for each text of a person, so that every text read stays valid until the person is
    // made.
    std::array<std::u16string, PersonFields::TextCount> FScratch;
};

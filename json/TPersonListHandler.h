#pragma once

#include "PersonFields.h"
#include "TNarrowOrWideUnits.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "TSlotArray.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Builds a person list straight from the JSON reader's events, with no value tree between
// them: each member is applied to the list, or to the person being filled, as soon as its
// value is read. What a value does is one row of a table for each field, and one for each
// place that takes values without a name (the root, the count, a slot); see the source file.
//
// Refusals come in the order in which members are applied, but only for a text that the
// reader accepts whole: the first refusal is kept while the reader goes on, and a text that
// the reader refuses anywhere is simply not an object. Persons are made by the list itself,
// so those of a refused text, of a replaced slot array or beyond the count are never lost.
class TPersonListHandler {
public:
    TPersonListHandler();

    void StartObject();
    void EndObject();
    void StartArray();
    void EndArray();
    void Key(TNarrowOrWideUnits name);
    void String(TNarrowOrWideUnits value);
    void Number(TNarrowOrWideUnits written);
    void True();
    void False();
    void Null();

    // The list built from a text that the reader accepted whole, or the first refusal met;
    // a text that the reader refused is not an object.
    std::unique_ptr<TObjectList<TPersonne>> TakeList(bool textAccepted);

private:
    // What a value does where it stands, by its kind; see the table in the source file.
    struct TRule {
        std::u16string_view Name; // the field's, without its F, in lower case
        void (TPersonListHandler::*Text)(TNarrowOrWideUnits); // a string, or a number as written
        void (TPersonListHandler::*Boolean)(bool);
        void (TPersonListHandler::*Null)();
        void (TPersonListHandler::*Object)();
        void (TPersonListHandler::*Array)();
        std::u16string_view Type; // the field's type, as the array refusal names it
        std::size_t Value = 0;    // a person's field: where its value waits among its kind's
    };
    static const TRule ListFields[5];
    // Derived from the person's fields (PersonFields.h): a rule for each.
    static const std::array<TRule, PersonFields::Count> PersonRules;
    template <std::size_t At> static constexpr TRule PersonRule();
    static const TRule Root, Unexamined, FirstCount, Slot;

    // Where the events that are not values fall.
    enum class TPlace : std::uint8_t { Root, List, Count, Slots, Person, Done };
    enum class TRefusal : std::uint8_t { None, Conversion, Cast };

    bool Examines(bool container);
    void EndSlots();

    void OpenList();
    void SetOwns(bool value);
    void SetOwns(TNarrowOrWideUnits text);
    void ClearOwns();
    void ReadCount();
    void ClearCount();
    void SetCount(TNarrowOrWideUnits text);
    void CountZero();
    void CountZeroSkip();
    void ReadSlots();
    void DropSlots();
    void NewPerson();
    void EndPerson();
    void EmptySlot();
    void PutOffCast(bool value);
    void SetText(TNarrowOrWideUnits text);
    void ClearText();
    void SetInteger(TNarrowOrWideUnits text);
    void ClearInteger();
    void RemoveHook();
    void Ignore(TNarrowOrWideUnits text);
    void Ignore(bool value);
    void Ignore();
    void Skip();

    void RefuseRoot(TNarrowOrWideUnits text);
    void RefuseRoot(bool value);
    void RefuseRoot();
    void RefuseText(TNarrowOrWideUnits text);
    void RefuseArray();
    void RefuseElement(TNarrowOrWideUnits text);
    void RefuseElement();
    void RefuseCast(bool value);
    void RefuseCast();
    void Refuse(TRefusal refusal, std::u16string message);

    std::unique_ptr<TObjectList<TPersonne>> FList;
    TSlotArray FSlots; // of the items array being read
    // The values of the person being read, made when its object ends: its texts are copied, as
    // the reader's units last only for their event.
    std::array<std::u16string, PersonFields::TextCount> FTexts;
    PersonFields::TIntegers FIntegers{};
    const TRule* FRule = &Root; // for the next value
    std::u16string FName;       // the member's name as written, for messages
    TPlace FPlace = TPlace::Root;
    std::size_t FSkipDepth = 0; // of the unexamined containers open
    bool FCastPending = false;  // a true or false element in this items array
    TRefusal FRefusal = TRefusal::None;
    std::u16string FMessage;
};

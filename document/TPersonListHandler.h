#pragma once

#include "TJsonCursor.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "TextConversion.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Builds a person list straight from the JSON reader's events, with no value tree between
// them: each member is applied to the list, or to the person being filled, as soon as its
// value is read. Members find their field by name whatever the letter case; unknown members
// and objects given for a field are skipped unexamined.
//
// Refusals come in the order in which members are applied, but only for a text that the
// reader accepts whole: the first refusal is kept while the reader goes on, and a text that
// the reader refuses anywhere is simply not an object. Persons are made by the list itself,
// so those of a refused text, of a replaced slot array or beyond the count are never lost.
//
// The event members run once per token of the document, so they are defined here to inline
// into the reader; building messages is off that path and lives in the source file.
class TPersonListHandler {
public:
    TPersonListHandler();

    void StartObject() { Value(TKind::Object, {}); }
    void StartArray() { Value(TKind::Array, {}); }
    void String(std::u16string_view value) { Value(TKind::Text, value); }
    void Number(std::u16string_view written) { Value(TKind::Text, written); }
    void True() { Value(TKind::True, {}); }
    void False() { Value(TKind::False, {}); }
    void Null() { Value(TKind::Null, {}); }

    void Key(std::u16string_view name) {
        if (fSkipDepth != 0 || fPlace == TPlace::Done)
            return;
        bool inList = fPlace == TPlace::ListMember;
        fField = inList ? FindField(ListFields, name) : FindField(PersonFields, name);
        if (fField != TField::None)
            KeepName(name);
        fPlace = inList ? TPlace::ListValue : TPlace::PersonValue;
    }

    void EndObject() {
        if (fSkipDepth != 0)
            return EndSkipped();
        if (fPlace == TPlace::ListMember)
            fPlace = TPlace::Done;
        else if (fPlace == TPlace::PersonMember)
            fPlace = TPlace::Slots;
    }

    void EndArray() {
        if (fSkipDepth != 0)
            return EndSkipped();
        if (fPlace == TPlace::FirstCount)
            fList->RestoreCount(0);
        if (fPlace == TPlace::FirstCount || fPlace == TPlace::OtherCounts)
            fPlace = TPlace::ListMember;
        else if (fPlace == TPlace::Slots)
            EndSlots();
    }

    // A person as this program writes it (members named and ordered as written, no whitespace)
    // is made at once, with just what its events would do, but without matching each name in
    // any letter case nor stepping through the places between the members. Any other object is
    // left to the events.
    bool ReadObject(TJsonCursor& cursor) {
        if (fPlace != TPlace::Slots || fSkipDepth != 0)
            return false;
        const char16_t* const start = cursor.Position();
        std::u16string_view nom;
        std::u16string_view prenom;
        std::u16string_view age;
        if (cursor.TakeWord(u"{\"nom\":") && cursor.Peek() == u'"' && cursor.ReadString(nom) &&
            cursor.TakeWord(u",\"prenom\":") && cursor.Peek() == u'"' &&
            cursor.ReadString(prenom) && cursor.TakeWord(u",\"age\":") &&
            cursor.ReadDigitsThen(u'}', age)) {
            fPerson = fList->NewItem(nom, prenom, TextToInteger(age));
            PushSlot(fPerson);
            return true;
        }
        cursor.RewindTo(start);
        return false;
    }

    // The list built from a text that the reader accepted whole, or the first refusal met;
    // a text that the reader refused is not an object.
    std::unique_ptr<TObjectList<TPersonne>> TakeList(bool textAccepted);

private:
    // A number and a string convert alike, each by its text (a number's as written).
    enum class TKind : std::uint8_t { Text, True, False, Null, Object, Array };

    // Where the next event falls.
    enum class TPlace : std::uint8_t {
        BeforeRoot,
        ListMember,   // in the root object, before a name or its end
        ListValue,    // after a name of the root object
        FirstCount,   // in the listHelper array, before its first element
        OtherCounts,  // in the listHelper array, after its first element
        Slots,        // in the items array
        PersonMember, // in a person, before a name or its end
        PersonValue,  // after a name of a person
        Done,         // the root is closed, or a refusal is kept
    };

    enum class TField : std::uint8_t {
        None,
        OwnsObjects,
        ListHelper,
        Items,
        Comparer,
        OnNotify,
        Nom,
        Prenom,
        Age,
    };

    enum class TRefusal : std::uint8_t { None, Conversion, Cast };

    // A member reaches the field named F followed by the member's name, in any letter case.
    struct TFieldName {
        std::u16string_view lowered; // without the F
        TField field;
    };
    static constexpr TFieldName ListFields[] = {
        {u"ownsobjects", TField::OwnsObjects},
        {u"listhelper", TField::ListHelper},
        {u"items", TField::Items},
        {u"comparer", TField::Comparer},
        {u"onnotify", TField::OnNotify},
    };
    static constexpr TFieldName PersonFields[] = {
        {u"nom", TField::Nom}, {u"prenom", TField::Prenom}, {u"age", TField::Age}};

    // A name that reaches a field is as long as the field's, so it is kept without allocating.
    static constexpr std::size_t LongestName = 11;
    static constexpr bool Fits(std::span<const TFieldName> fields) {
        return std::ranges::all_of(
            fields, [](const TFieldName& f) { return f.lowered.size() <= LongestName; });
    }
    static TField FindField(std::span<const TFieldName> fields, std::u16string_view name) noexcept {
        for (const TFieldName& candidate : fields)
            if (EqualsIgnoringAsciiCase(name, candidate.lowered))
                return candidate.field;
        return TField::None;
    }

    void KeepName(std::u16string_view name) noexcept {
        static_assert(Fits(ListFields) && Fits(PersonFields));
        std::copy(name.begin(), name.end(), fName.begin());
        fNameLength = name.size();
    }
    std::u16string_view Name() const noexcept { return {fName.data(), fNameLength}; }

    static bool IsContainer(TKind kind) noexcept {
        return kind == TKind::Object || kind == TKind::Array;
    }

    void Value(TKind kind, std::u16string_view text) {
        if (fSkipDepth != 0) {
            fSkipDepth += IsContainer(kind) ? 1 : 0;
            return;
        }
        switch (fPlace) {
        case TPlace::BeforeRoot:
            if (kind != TKind::Object)
                return RefuseRoot();
            fPlace = TPlace::ListMember;
            return;
        case TPlace::ListValue:
        case TPlace::PersonValue:
            return ApplyToField(kind, text);
        case TPlace::FirstCount:
            return ApplyCount(kind, text);
        case TPlace::OtherCounts:
            return Skip(kind);
        case TPlace::Slots:
            return ApplySlot(kind, text);
        default:
            return;
        }
    }

    // Leaves a value unexamined: a container is skipped to its end.
    void Skip(TKind kind) {
        if (IsContainer(kind))
            fSkipDepth = 1;
        else
            ValueDone();
    }

    void EndSkipped() {
        if (--fSkipDepth == 0)
            ValueDone();
    }

    void ValueDone() {
        if (fPlace == TPlace::ListValue)
            fPlace = TPlace::ListMember;
        else if (fPlace == TPlace::PersonValue)
            fPlace = TPlace::PersonMember;
        else if (fPlace == TPlace::FirstCount)
            fPlace = TPlace::OtherCounts;
    }

    void ApplyToField(TKind kind, std::u16string_view text) {
        if (fField == TField::None || kind == TKind::Object)
            return Skip(kind);
        switch (kind) {
        case TKind::Text:
            return ApplyText(text);
        case TKind::True:
        case TKind::False:
            return ApplyBoolean(kind == TKind::True);
        case TKind::Null:
            return ApplyNull();
        default:
            return ApplyArray();
        }
    }

    void ApplyText(std::u16string_view text) {
        switch (fField) {
        case TField::Nom:
            fPerson->fNom.assign(text);
            break;
        case TField::Prenom:
            fPerson->fPrenom.assign(text);
            break;
        case TField::Age:
            fPerson->fAge = TextToInteger(text);
            break;
        case TField::OwnsObjects:
            fList->RestoreOwnsObjects(TextToBoolean(text));
            break;
        default:
            return RefuseConversion(text);
        }
        ValueDone();
    }

    void ApplyBoolean(bool value) {
        if (fField != TField::OwnsObjects)
            return RefuseCast();
        fList->RestoreOwnsObjects(value);
        ValueDone();
    }

    void ApplyNull() {
        switch (fField) {
        case TField::Nom:
            fPerson->fNom.clear();
            break;
        case TField::Prenom:
            fPerson->fPrenom.clear();
            break;
        case TField::Age:
            fPerson->fAge = 0;
            break;
        case TField::OwnsObjects:
            fList->RestoreOwnsObjects(false);
            break;
        case TField::ListHelper:
            fList->RestoreCount(0);
            break;
        case TField::Items:
            fList->RestoreItems({});
            break;
        default: // the comparer and the hook: removing them changes nothing visible
            break;
        }
        ValueDone();
    }

    void ApplyArray() {
        if (fField == TField::ListHelper) {
            fPlace = TPlace::FirstCount;
        } else if (fField == TField::Items) {
            fSlots.clear();
            fCastPending = false;
            fPlace = TPlace::Slots;
        } else {
            RefuseArray();
        }
    }

    // The first element of listHelper gives the count; the others are not examined.
    void ApplyCount(TKind kind, std::u16string_view text) {
        switch (kind) {
        case TKind::Text:
            fList->RestoreCount(TextToInteger(text));
            return ValueDone();
        case TKind::Null:
        case TKind::Array:
            fList->RestoreCount(0);
            return Skip(kind);
        default:
            return RefuseCast();
        }
    }

    void ApplySlot(TKind kind, std::u16string_view text) {
        switch (kind) {
        case TKind::Object:
            fPerson = fList->NewItem();
            PushSlot(fPerson);
            fPlace = TPlace::PersonMember;
            return;
        case TKind::Null:
            PushSlot(nullptr);
            return;
        case TKind::Text:
            return RefuseElement(text);
        case TKind::Array:
            return RefuseElement({});
        default: // true or false: refused once every other element has had its say
            fCastPending = true;
            return;
        }
    }

    void PushSlot(TPersonne* slot) {
        if (fSlots.size() == fSlots.capacity())
            GrowSlots();
        fSlots.push_back(slot);
    }
    void GrowSlots();

    void EndSlots() {
        if (fCastPending)
            return RefuseCast();
        fList->RestoreItems(std::move(fSlots));
        fSlots.clear();
        fPlace = TPlace::ListMember;
    }

    static std::u16string_view TypeName(TField field) noexcept;
    void RefuseRoot();
    void RefuseConversion(std::u16string_view value);
    void RefuseArray();
    void RefuseElement(std::u16string_view value);
    void RefuseCast();
    void Refuse(TRefusal refusal, std::u16string message);

    std::unique_ptr<TObjectList<TPersonne>> fList;
    std::vector<TPersonne*> fSlots;            // of the items array being read
    TPersonne* fPerson = nullptr;              // being filled
    std::array<char16_t, LongestName> fName{}; // the member's name as written, for messages
    std::size_t fNameLength = 0;
    TField fField = TField::None; // that the member reaches
    TPlace fPlace = TPlace::BeforeRoot;
    std::size_t fSkipDepth = 0; // of the unexamined containers open
    bool fCastPending = false;  // a true or false element in this items array
    TRefusal fRefusal = TRefusal::None;
    std::u16string fMessage;
};

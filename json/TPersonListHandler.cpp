#include "TPersonListHandler.h"

#include "EConversionError.h"
#include "EInvalidCast.h"
#include "MemberNames.h"
#include "TFixedText.h"
#include "TextConversion.h"

#include <algorithm>
#include <initializer_list>
#include <ranges>
#include <span>
#include <utility>

namespace {

constexpr std::u16string_view NotAnObject = u"La valeur d'entrée n'est pas un objet valide";
constexpr std::u16string_view ConversionRefused =
    u"Interne : Impossible de convertir la valeur %s pour l'affectation au champ %s en type %s";
constexpr std::u16string_view ArrayRefused = u"Impossible de définir la valeur du champ %s car "
                                             u"elle est supposée être un tableau au lieu de %s";
constexpr std::u16string_view ElementRefused =
    u"Impossible de convertir la valeur %s en %s. Vous pouvez utiliser un extrait de code "
    u"défini par l'utilisateur";
constexpr std::u16string_view CastRefused = u"Transtypage de classe incorrect";

constexpr std::u16string_view ListClass = u"TObjectList<uPErsonne.TPersonne>";
constexpr std::u16string_view PersonClass = u"TPersonne";

// The fields' types as the array refusal names them; the count and the slot array take arrays.
constexpr std::u16string_view StringType = u"string";
constexpr std::u16string_view IntegerType = u"Integer";
constexpr std::u16string_view BooleanType = u"Boolean";
constexpr std::u16string_view ComparerType = u"IComparer<uPErsonne.TPersonne>";
constexpr std::u16string_view HookType = u"TCollectionNotifyEvent<uPErsonne.TPersonne>";

// A member's name as the table holds it, lowered for the comparison that ignores letter case.
template <const std::u16string_view& Name>
constexpr auto Lowered = [] {
    TFixedText<Name.size()> lowered;
    for (std::size_t at = 0; at < lowered.Length; ++at) {
        const char16_t unit = Name[at];
        lowered.Units[at] =
            unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    }
    return lowered;
}();

// The pattern with each %s replaced by the next value, in order.
std::u16string Fill(std::u16string_view pattern,
                    std::initializer_list<std::u16string_view> values) {
    std::u16string text;
    const std::u16string_view* value = values.begin();
    for (std::size_t at = pattern.find(u"%s"); at != pattern.npos && value != values.end();
         at = pattern.find(u"%s")) {
        text.append(pattern.substr(0, at)).append(*value++);
        pattern.remove_prefix(at + 2);
    }
    return text.append(pattern);
}

} // namespace

// What each kind of value does, for each field a member can reach (by its name without the F,
// in any letter case) and for the places that take values without a name. A number counts as
// text, by its text as written.
using THandler = TPersonListHandler;

// clang-format off
//   name                               text               true or false   null             object          array              type in messages
const THandler::TRule THandler::ListFields[] = {
    {Lowered<MemberNames::OwnsObjects>, &THandler::SetOwns,       &THandler::SetOwns,    &THandler::ClearOwns,   &THandler::Skip,       &THandler::RefuseArray,   BooleanType},
    {Lowered<MemberNames::ListHelper>,  &THandler::RefuseText,    &THandler::RefuseCast, &THandler::ClearCount,  &THandler::Skip,       &THandler::ReadCount,     {}},
    {Lowered<MemberNames::Items>,       &THandler::RefuseText,    &THandler::RefuseCast, &THandler::DropSlots,   &THandler::Skip,       &THandler::ReadSlots,     {}},
    {Lowered<MemberNames::Comparer>,    &THandler::RefuseText,    &THandler::RefuseCast, &THandler::RemoveHook,  &THandler::Skip,       &THandler::RefuseArray,   ComparerType},
    {Lowered<MemberNames::OnNotify>,    &THandler::RefuseText,    &THandler::RefuseCast, &THandler::RemoveHook,  &THandler::Skip,       &THandler::RefuseArray,   HookType},
};
// clang-format on
// A person's field, by its kind.
template <std::size_t At> constexpr THandler::TRule THandler::PersonRule() {
    constexpr bool Text = PersonFields::IsText(At);
    return {Lowered<PersonFields::Name<At>>,
            Text ? &THandler::SetText : &THandler::SetInteger,
            &THandler::RefuseCast,
            Text ? &THandler::ClearText : &THandler::ClearInteger,
            &THandler::Skip,
            &THandler::RefuseArray,
            Text ? StringType : IntegerType,
            PersonFields::KindIndex(At)};
}
const std::array<THandler::TRule, PersonFields::Count> THandler::PersonRules =
    PersonFields::WithFields([](auto... at) {
        return std::array<TRule, PersonFields::Count>{PersonRule<decltype(at)::value>()...};
    });
// clang-format off
// The whole text's value.
const THandler::TRule THandler::Root =
    {{},                                &THandler::RefuseRoot,    &THandler::RefuseRoot, &THandler::RefuseRoot,  &THandler::OpenList,   &THandler::RefuseRoot,    {}};
// A member that reaches no field, and the elements of listHelper after its first.
const THandler::TRule THandler::Unexamined =
    {{},                                &THandler::Ignore,        &THandler::Ignore,     &THandler::Ignore,      &THandler::Skip,       &THandler::Skip,          {}};
// The first element of listHelper: the count.
const THandler::TRule THandler::FirstCount =
    {{},                                &THandler::SetCount,      &THandler::RefuseCast, &THandler::CountZero,   &THandler::RefuseCast, &THandler::CountZeroSkip, {}};
// An element of items: a slot. True and false are refused only at the array's end, so that
// any other refusal in the array comes first.
const THandler::TRule THandler::Slot =
    {{},                                &THandler::RefuseElement, &THandler::PutOffCast, &THandler::EmptySlot,   &THandler::NewPerson,  &THandler::RefuseElement, {}};
// clang-format on

TPersonListHandler::TPersonListHandler()
    : FList(std::make_unique<TObjectList<TPersonne>>()) {}

// --- The reader's events -----------------------------------------------------------------------

void TPersonListHandler::StartObject() {
    if (Examines(true))
        (this->*FRule->Object)();
}

void TPersonListHandler::StartArray() {
    if (Examines(true))
        (this->*FRule->Array)();
}

void TPersonListHandler::String(TNarrowOrWideUnits value) {
    if (Examines(false))
        (this->*FRule->Text)(value);
}

void TPersonListHandler::Number(TNarrowOrWideUnits written) {
    if (Examines(false))
        (this->*FRule->Text)(written);
}

void TPersonListHandler::True() {
    if (Examines(false))
        (this->*FRule->Boolean)(true);
}

void TPersonListHandler::False() {
    if (Examines(false))
        (this->*FRule->Boolean)(false);
}

void TPersonListHandler::Null() {
    if (Examines(false))
        (this->*FRule->Null)();
}

// A member reaches the field named F followed by its name, in any letter case.
void TPersonListHandler::Key(TNarrowOrWideUnits name) {
    if (FSkipDepth != 0 || FPlace == TPlace::Done)
        return;
    const auto fields = FPlace == TPlace::List ? std::span<const TRule>(ListFields)
                                               : std::span<const TRule>(PersonRules);
    const auto field = std::ranges::find_if(
        fields, [name](const TRule& rule) { return EqualsIgnoringAsciiCase(name, rule.Name); });
    if (field == fields.end()) {
        FRule = &Unexamined;
        return;
    }
    FRule = &*field;
    FName.clear();
    name.AppendTo(FName);
}

void TPersonListHandler::EndObject() {
    if (FSkipDepth != 0) {
        --FSkipDepth;
    } else if (FPlace == TPlace::List) {
        FPlace = TPlace::Done;
    } else if (FPlace == TPlace::Person) {
        EndPerson();
    }
}

void TPersonListHandler::EndArray() {
    if (FSkipDepth != 0)
        --FSkipDepth;
    else if (FPlace == TPlace::Count)
        FPlace = TPlace::List;
    else if (FPlace == TPlace::Slots)
        EndSlots();
}

// Whether a value is examined: one inside an unexamined container only counts the containers
// that open there, and after the root or a refusal nothing is.
bool TPersonListHandler::Examines(bool container) {
    if (FSkipDepth != 0) {
        FSkipDepth += container ? 1 : 0;
        return false;
    }
    return FPlace != TPlace::Done;
}

std::unique_ptr<TObjectList<TPersonne>> TPersonListHandler::TakeList(bool textAccepted) {
    if (!textAccepted || FPlace != TPlace::Done)
        throw EConversionError(std::u16string(NotAnObject));
    if (FRefusal == TRefusal::Conversion)
        throw EConversionError(FMessage);
    if (FRefusal == TRefusal::Cast)
        throw EInvalidCast(FMessage);
    return std::move(FList);
}

// --- What values do ----------------------------------------------------------------------------

void TPersonListHandler::OpenList() {
    FPlace = TPlace::List;
}

void TPersonListHandler::SetOwns(bool value) {
    FList->RestoreOwnsObjects(value);
}

void TPersonListHandler::SetOwns(TNarrowOrWideUnits text) {
    FList->RestoreOwnsObjects(TextToBoolean(text));
}

void TPersonListHandler::ClearOwns() {
    FList->RestoreOwnsObjects(false);
}

void TPersonListHandler::ReadCount() {
    FList->RestoreCount(0); // what an empty array gives
    FPlace = TPlace::Count;
    FRule = &FirstCount;
}

void TPersonListHandler::ClearCount() {
    FList->RestoreCount(0);
}

// The first element gives the count; the others are not examined.
void TPersonListHandler::SetCount(TNarrowOrWideUnits text) {
    FList->RestoreCount(TextToInteger(text));
    FRule = &Unexamined;
}

void TPersonListHandler::CountZero() {
    FList->RestoreCount(0);
    FRule = &Unexamined;
}

void TPersonListHandler::CountZeroSkip() {
    CountZero();
    Skip();
}

void TPersonListHandler::ReadSlots() {
    FCastPending = false;
    FPlace = TPlace::Slots;
    FRule = &Slot;
}

void TPersonListHandler::DropSlots() {
    FList->RestoreItems({});
}

void TPersonListHandler::NewPerson() {
    for (std::u16string& text : FTexts)
        text.clear();
    FIntegers.fill(0);
    FPlace = TPlace::Person;
}

void TPersonListHandler::EndPerson() {
    PersonFields::TTexts texts;
    for (std::size_t at = 0; at < texts.size(); ++at)
        texts[at] = std::u16string_view(FTexts[at]);
    FSlots.Push(PersonFields::NewPerson(*FList, texts, FIntegers));
    FPlace = TPlace::Slots;
    FRule = &Slot;
}

void TPersonListHandler::EmptySlot() {
    FSlots.Push(nullptr);
}

void TPersonListHandler::PutOffCast(bool /*value*/) {
    FCastPending = true;
}

void TPersonListHandler::EndSlots() {
    if (FCastPending)
        return RefuseCast();
    FList->RestoreItems(FSlots.Take());
    FPlace = TPlace::List;
}

void TPersonListHandler::SetText(TNarrowOrWideUnits text) {
    std::u16string& value = FTexts[FRule->Value];
    value.clear();
    text.AppendTo(value);
}

void TPersonListHandler::ClearText() {
    FTexts[FRule->Value].clear();
}

void TPersonListHandler::SetInteger(TNarrowOrWideUnits text) {
    FIntegers[FRule->Value] = TextToInteger(text);
}

void TPersonListHandler::ClearInteger() {
    FIntegers[FRule->Value] = 0;
}

// Removing the comparer or the hook changes nothing visible: the list uses neither.
void TPersonListHandler::RemoveHook() {}

void TPersonListHandler::Ignore(TNarrowOrWideUnits /*text*/) {}

void TPersonListHandler::Ignore(bool /*value*/) {}

void TPersonListHandler::Ignore() {}

// Leaves a container unexamined, to its end.
void TPersonListHandler::Skip() {
    FSkipDepth = 1;
}

// --- Refusals ----------------------------------------------------------------------------------

void TPersonListHandler::RefuseRoot(TNarrowOrWideUnits /*text*/) {
    RefuseRoot();
}

void TPersonListHandler::RefuseRoot(bool /*value*/) {
    RefuseRoot();
}

void TPersonListHandler::RefuseRoot() {
    Refuse(TRefusal::Conversion, std::u16string(NotAnObject));
}

void TPersonListHandler::RefuseText(TNarrowOrWideUnits text) {
    Refuse(TRefusal::Conversion, Fill(ConversionRefused, {text.ToU16String(), FName, ListClass}));
}

void TPersonListHandler::RefuseArray() {
    Refuse(TRefusal::Conversion, Fill(ArrayRefused, {FName, FRule->Type}));
}

void TPersonListHandler::RefuseElement(TNarrowOrWideUnits text) {
    Refuse(TRefusal::Conversion, Fill(ElementRefused, {text.ToU16String(), PersonClass}));
}

void TPersonListHandler::RefuseElement() {
    RefuseElement(TNarrowOrWideUnits());
}

void TPersonListHandler::RefuseCast(bool /*value*/) {
    RefuseCast();
}

void TPersonListHandler::RefuseCast() {
    Refuse(TRefusal::Cast, std::u16string(CastRefused));
}

// The first refusal decides; the rest of the text is only read, for the reader's verdict.
void TPersonListHandler::Refuse(TRefusal refusal, std::u16string message) {
    FRefusal = refusal;
    FMessage = std::move(message);
    FPlace = TPlace::Done;
    FSkipDepth = 0;
}

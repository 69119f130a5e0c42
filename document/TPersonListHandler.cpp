#include "TPersonListHandler.h"

#include "EConversionError.h"
#include "EInvalidCast.h"
#include "HugePages.h"

#include <initializer_list>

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

// The type of a field that takes no array, as messages name it.
std::u16string_view TPersonListHandler::TypeName(TField field) noexcept {
    switch (field) {
    case TField::Nom:
    case TField::Prenom:
        return u"string";
    case TField::Age:
        return u"Integer";
    case TField::OwnsObjects:
        return u"Boolean";
    case TField::Comparer:
        return u"IComparer<uPErsonne.TPersonne>";
    case TField::OnNotify:
        return u"TCollectionNotifyEvent<uPErsonne.TPersonne>";
    default: // the count and the slot array take arrays
        return {};
    }
}

TPersonListHandler::TPersonListHandler()
    : fList(std::make_unique<TObjectList<TPersonne>>()) {}

std::unique_ptr<TObjectList<TPersonne>> TPersonListHandler::TakeList(bool textAccepted) {
    if (!textAccepted || fPlace != TPlace::Done)
        throw EConversionError(std::u16string(NotAnObject));
    if (fRefusal == TRefusal::Conversion)
        throw EConversionError(fMessage);
    if (fRefusal == TRefusal::Cast)
        throw EInvalidCast(fMessage);
    return std::move(fList);
}

void TPersonListHandler::RefuseRoot() {
    Refuse(TRefusal::Conversion, std::u16string(NotAnObject));
}

void TPersonListHandler::RefuseConversion(std::u16string_view value) {
    Refuse(TRefusal::Conversion, Fill(ConversionRefused, {value, Name(), ListClass}));
}

void TPersonListHandler::RefuseArray() {
    Refuse(TRefusal::Conversion, Fill(ArrayRefused, {Name(), TypeName(fField)}));
}

void TPersonListHandler::RefuseElement(std::u16string_view value) {
    Refuse(TRefusal::Conversion, Fill(ElementRefused, {value, PersonClass}));
}

void TPersonListHandler::RefuseCast() {
    Refuse(TRefusal::Cast, std::u16string(CastRefused));
}

// Doubles the room for slots as push_back would, but a large array goes to a buffer advised
// for huge pages before it is touched: a million slots would otherwise take thousands of
// page faults, each dearer than the copy (see HugePages.h).
void TPersonListHandler::GrowSlots() {
    std::vector<TPersonne*> grown;
    grown.reserve(std::max<std::size_t>(16, fSlots.capacity() * 2));
    AdviseHugePages(grown.data(), grown.capacity() * sizeof(TPersonne*));
    grown.assign(fSlots.begin(), fSlots.end());
    fSlots.swap(grown);
}

// The first refusal decides; the rest of the text is only read, for the reader's verdict.
void TPersonListHandler::Refuse(TRefusal refusal, std::u16string message) {
    fRefusal = refusal;
    fMessage = std::move(message);
    fPlace = TPlace::Done;
    fSkipDepth = 0;
}

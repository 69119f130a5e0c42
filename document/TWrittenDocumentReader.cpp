#include "TWrittenDocumentReader.h"

#include "TextConversion.h"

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
    if (!FCursor.TakeWord(u"{\"ownsObjects\":"))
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
    if (!FCursor.TakeWord(u",\"listHelper\":[") || !FCursor.ReadDigitsThen(u']', count))
        return false;
    FList->RestoreCount(TextToInteger(count));
    return true;
}

bool TWrittenDocumentReader::ReadItems() {
    if (!FCursor.TakeWord(u",\"items\":["))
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
    if (!FCursor.TakeWord(u"{\"nom\":") || !ReadString(nom) || !FCursor.TakeWord(u",\"prenom\":") ||
        !ReadString(prenom) || !FCursor.TakeWord(u",\"age\":") ||
        !FCursor.ReadDigitsThen(u'}', age))
        return false;
    FSlots.Push(FList->NewItem(nom, prenom, TextToInteger(age)));
    return true;
}

// The name read first stays valid while the second is read (see TJsonCursor::ReadString).
bool TWrittenDocumentReader::ReadString(std::u16string_view& value) {
    return FCursor.Peek() == u'"' && FCursor.ReadString(value);
}

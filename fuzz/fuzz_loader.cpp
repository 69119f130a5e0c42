// Any text through the loader. A refusal is one of the loader's own errors, with one of its
// messages, and the "not an object" message exactly when the reader gives no object. An
// accepted text gives a list whose document is a fixed point of writing and loading, and
// the list can be enumerated, cleared, grown again and released whatever state it restores.
// A document read whole in its written form gives what the reader's events would have given.
#include "DisplayLine.h"
#include "EConversionError.h"
#include "EInvalidCast.h"
#include "FuzzInput.h"
#include "JsonReader.h"
#include "TJSONObject.h"
#include "TJson.h"
#include "TPersonListHandler.h"
#include "TWrittenDocumentReader.h"
#include "support/RoundTrip.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

using TList = TObjectList<TPersonne>;

constexpr std::u16string_view NotAnObject = u"La valeur d'entrée n'est pas un objet valide";

// The beginnings of the loader's conversion messages, before their first placeholder.
constexpr std::u16string_view ConversionHeads[] = {
    NotAnObject,
    u"Interne : Impossible de convertir la valeur ",
    u"Impossible de définir la valeur du champ ",
    u"Impossible de convertir la valeur ",
};

bool IsConversionMessage(std::u16string_view message) {
    return std::ranges::any_of(
        ConversionHeads, [message](std::u16string_view head) { return message.starts_with(head); });
}

bool IsOneLineAscii(std::u16string_view document) {
    return std::ranges::all_of(document, [](char16_t c) { return c >= 0x20 && c <= 0x7F; });
}

// What the list display does with a list: a line for each person the enumerator visits.
std::size_t ShowPersons(const TList& list) {
    std::size_t shown = 0;
    for (const TPersonne* person : list) {
        Expect(person != nullptr, "the enumerator visits an empty slot");
        shown += DisplayLine(*person).empty() ? 0 : 1;
    }
    const std::int32_t visible = std::max(std::min(list.Count(), list.Capacity()), 0);
    Expect(shown <= static_cast<std::size_t>(visible), "the enumerator visits too many slots");
    return shown;
}

void CheckFixedPoint(const TList& list) {
    Expect(IsOneLineAscii(TJson::ObjectToJsonString(list, DateOptions)),
           "the document is not one line of ASCII");
    if (const char* fault = RoundTripFault(list))
        Finding(fault);
}

// "Effacer cas" then "Créer": whatever state was restored, the list is empty and then
// grows from capacity 1.
void CheckClearAndGrow(TList& list) {
    list.Clear();
    Expect(list.Count() == 0 && list.Capacity() == 0, "Clear leaves persons or slots");
    Expect(ShowPersons(list) == 0, "a cleared list shows persons");
    TPersonne* person = list.NewItem();
    *person = TPersonne(u"Martin", u"Paul", 42);
    Expect(list.Add(person) == 0 && list.Capacity() == 1, "Add after Clear does not start anew");
}

void CheckAccepted(std::unique_ptr<TList> list, bool rootIsObject) {
    Expect(rootIsObject, "a text that is no object is loaded");
    ShowPersons(*list);
    CheckFixedPoint(*list);
    CheckClearAndGrow(*list);
}

// The list's document, or the message of the refusal.
std::u16string Outcome(TPersonListHandler& handler, bool accepted) {
    try {
        return TJson::ObjectToJsonString(*handler.TakeList(accepted), DateOptions);
    } catch (const Exception& error) {
        return u"refused: " + error.Message();
    }
}

void CheckReadWhole(const std::u16string& text) {
    const std::unique_ptr<TList> whole = TWrittenDocumentReader(text).Read();
    if (!whole)
        return;
    TPersonListHandler events;
    const bool eventsAccepted = ReadJson(text, events);
    Expect(eventsAccepted, "reading the written form whole changes what is accepted");
    Expect(TJson::ObjectToJsonString(*whole, DateOptions) == Outcome(events, eventsAccepted),
           "reading the written form whole changes the list or the refusal");
}

void Check(const std::u16string& text) {
    CheckReadWhole(text);
    std::unique_ptr<TJSONValue> tree = TJSONObject::ParseJSONValue(text);
    const bool rootIsObject = tree && tree->Kind() == TJSONValue::TKind::Object;
    tree.reset();
    std::unique_ptr<TList> list;
    try {
        list = TJson::JsonToObject<TList>(text, DateOptions);
    } catch (const EConversionError& error) {
        Expect(IsConversionMessage(error.Message()), "a conversion refusal of unknown wording");
        Expect((error.Message() == NotAnObject) == !rootIsObject,
               "the not-an-object refusal does not match the reader");
        return;
    } catch (const EInvalidCast& error) {
        Expect(error.Message() == u"Transtypage de classe incorrect",
               "a cast refusal of unknown wording");
        Expect(rootIsObject, "a text that is no object is refused by a cast");
        return;
    }
    CheckAccepted(std::move(list), rootIsObject);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckBothReadings(data, size, Check);
    return 0;
}

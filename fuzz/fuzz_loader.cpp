// Any text through the loader. A refusal is one of the loader's own errors, with one of its
// messages, and the "not an object" message exactly when the reader gives no object. An
// accepted text gives a list whose document is a fixed point of writing and loading, and
// the list can be enumerated, cleared, grown again and released whatever state it restores.
// A document read whole in its written form gives what the reader's events would have given.
// The bytes read as 8-bit units give what their units read as UTF-16 give.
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

bool IsOneLineAscii(std::string_view document) {
    return std::ranges::all_of(document, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte <= 0x7F;
    });
}

// The document as UTF-16, to stand beside a refusal's message.
std::u16string Widened(const std::string& document) {
    return TNarrowOrWideUnits(std::string_view(document)).ToU16String();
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
template <class TLoading> std::u16string Outcome(TLoading load) {
    try {
        return Widened(TJson::ObjectToJsonString(*load(), DateOptions));
    } catch (const Exception& error) {
        return u"refused: " + error.Message();
    }
}

template <class TChar> void CheckReadWhole(std::basic_string_view<TChar> text) {
    const std::unique_ptr<TList> whole = TWrittenDocumentReader<TChar>(text).Read();
    if (!whole)
        return;
    TPersonListHandler events;
    const bool eventsAccepted = ReadJson(text, events);
    Expect(eventsAccepted, "reading the written form whole changes what is accepted");
    Expect(Widened(TJson::ObjectToJsonString(*whole, DateOptions)) ==
               Outcome([&] { return events.TakeList(eventsAccepted); }),
           "reading the written form whole changes the list or the refusal");
}

// The same units held one byte each and two bytes each: the same list or the same refusal.
void CheckWidths(std::string_view bytes) {
    CheckReadWhole(bytes);
    const std::u16string units = TNarrowOrWideUnits(bytes).ToU16String();
    Expect(Outcome([bytes] { return TJson::JsonToObject<TList>(bytes, DateOptions); }) ==
               Outcome([&units] {
                   return TJson::JsonToObject<TList>(std::u16string_view(units), DateOptions);
               }),
           "8-bit text and UTF-16 text load differently");
}

void Check(const std::u16string& text) {
    CheckReadWhole(std::u16string_view(text));
    std::unique_ptr<TJSONValue> tree = TJSONObject::ParseJSONValue(text);
    const bool rootIsObject = tree && tree->Kind() == TJSONValue::TKind::Object;
    tree.reset();
    std::unique_ptr<TList> list;
    try {
        list = TJson::JsonToObject<TList>(std::u16string_view(text), DateOptions);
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
    CheckWidths(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

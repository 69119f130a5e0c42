/*
 * Compares a person list with what it becomes once written and loaded, first through TJson alone,
 * then through the window's two commands. The checks run in order and the first difference is the
 * answer.
 */
#include "RoundTrip.h"

#include "TJson.h"
#include "TMemoryWindow.h"

#include <memory>

const char* RoundTripFault(const TObjectList<TPersonne>& list) {
    const std::string document = TJson::ObjectToJsonString(list, DateOptions);
    const std::unique_ptr<TObjectList<TPersonne>> again =
        TJson::JsonToObject<TObjectList<TPersonne>>(std::string_view(document), DateOptions);
    if (again->OwnsObjects() != list.OwnsObjects())
        return "the flag changes on reloading";
    if (again->Count() != list.Count())
        return "the count changes on reloading";
    if (again->Capacity() != list.Capacity())
        return "the capacity changes on reloading";
    // Comparing the two documents covers the persons without visiting them: any written value that
    // loading altered would give a different text.
    if (TJson::ObjectToJsonString(*again, DateOptions) != document)
        return "the written document is not a fixed point";
    return nullptr;
}

const char* SaveAndReloadFault(TMemoryWindow& window) {
    // The list's own round trip goes first, so that the later answers concern the window's
    // commands.
    if (const char* fault = RoundTripFault(*window.Model().listePersonne()))
        return fault;
    // The document and the encoding are taken before the clicks, as the state to compare with
    // afterwards.
    const std::u16string document = window.Document();
    const auto encoding = window.Controls().memJSON.Encoding();
    window.Model().btnSerialiserClick();
    window.Model().btnChargerClick();
    if (window.Controls().memJSON.Encoding() != encoding)
        return "saving and loading change the encoding";
    if (window.Document() != document)
        return "saving and loading change the list";
    return nullptr;
}

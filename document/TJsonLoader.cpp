#include "EOutOfMemory.h"
#include "JsonReader.h"
#include "TJson.h"
#include "TPersonListHandler.h"
#include "TWrittenDocumentReader.h"

#include <new>

template <>
std::unique_ptr<TObjectList<TPersonne>>
TJson::JsonToObject<TObjectList<TPersonne>>(std::u16string_view AJsonObject,
                                            TJsonOptions /*AOptions*/) {
    // The options only govern dates, and neither the list nor a person holds one.
    try {
        // The written form first, for speed; any other text the general way, from its start.
        if (std::unique_ptr<TObjectList<TPersonne>> list =
                TWrittenDocumentReader(AJsonObject).Read())
            return list;
        TPersonListHandler handler;
        bool accepted = ReadJson(AJsonObject, handler);
        return handler.TakeList(accepted);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

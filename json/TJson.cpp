#include "TJson.h"

#include "JsonLoader.h"
#include "JsonWriter.h"

// The options only govern dates, and neither the list nor a person holds one: they change
// nothing in the document, nor in what is read from it.

void TJson::WriteJson(const TObjectList<TPersonne>& AObject, TJsonOptions /*AOptions*/,
                      const std::function<void(std::string_view piece)>& put) {
    JsonWriter::Write(AObject, put);
}

std::string TJson::ObjectToJsonString(const TObjectList<TPersonne>& AObject,
                                      TJsonOptions /*AOptions*/) {
    return JsonWriter::Document(AObject);
}

template <>
std::unique_ptr<TObjectList<TPersonne>>
TJson::JsonToObject<TObjectList<TPersonne>>(TNarrowOrWideUnits AJsonObject,
                                            TJsonOptions /*AOptions*/) {
    return JsonLoader::Load(AJsonObject);
}

#include "JsonLoader.h"

#include "EOutOfMemory.h"
#include "JsonReader.h"
#include "TPersonListHandler.h"
#include "TWrittenDocumentReader.h"

#include <new>
#include <string_view>

namespace {

template <class TChar>
std::unique_ptr<TObjectList<TPersonne>> LoadList(std::basic_string_view<TChar> text) {
    // The written form first, for speed; any other text the general way, from its start.
    if (std::unique_ptr<TObjectList<TPersonne>> list = TWrittenDocumentReader<TChar>(text).Read())
        return list;
    TPersonListHandler handler;
    bool accepted = ReadJson(text, handler);
    return handler.TakeList(accepted);
}

} // namespace

std::unique_ptr<TObjectList<TPersonne>> JsonLoader::Load(TNarrowOrWideUnits AJsonObject) {
    try {
        return AJsonObject.Visit([](auto text) { return LoadList(text); });
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

#pragma once

#include "TJsonOptions.h"
#include "TNarrowOrWideUnits.h"
#include "TObjectList.h"
#include "TPersonne.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The JSON conversion between a person list and its one-line document.
class TJson {
public:
    // The document of the list: every slot of its slot array, empty ones included. Pure
    // ASCII, one line, one byte a code unit.
    static std::string ObjectToJsonString(const TObjectList<TPersonne>& AObject,
                                          TJsonOptions AOptions);
    // The same document handed to `put` a piece at a time, in order: one bound for a stream is
    // never held whole, and its memory is never fresh after the first piece.
    static void WriteJson(const TObjectList<TPersonne>& AObject, TJsonOptions AOptions,
                          const std::function<void(std::string_view piece)>& put);

    // A new list rebuilt from document text, of either width, restoring the ownership flag, the
    // count and the slot array as the text states them. Throws EConversionError or EInvalidCast.
    template <class T>
    static std::unique_ptr<T> JsonToObject(TNarrowOrWideUnits AJsonObject, TJsonOptions AOptions);
};

template <>
std::unique_ptr<TObjectList<TPersonne>>
TJson::JsonToObject<TObjectList<TPersonne>>(TNarrowOrWideUnits AJsonObject, TJsonOptions AOptions);

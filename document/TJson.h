#pragma once

#include "TJsonOption.h"
#include "TObjectList.h"
#include "TPersonne.h"

#include <memory>
#include <string>
#include <string_view>

// The JSON conversion between a person list and its one-line document.
class TJson {
public:
    // The document of the list: every slot of its slot array, empty ones included. Pure
    // ASCII, one line.
    static std::u16string ObjectToJsonString(const TObjectList<TPersonne>& AObject,
                                             TJsonOptions AOptions);

    // A new list rebuilt from document text, restoring the ownership flag, the count and the
    // slot array as the text states them. Throws EConversionError or EInvalidCast.
    template <class T>
    static std::unique_ptr<T> JsonToObject(std::u16string_view AJsonObject, TJsonOptions AOptions);
};

template <>
std::unique_ptr<TObjectList<TPersonne>>
TJson::JsonToObject<TObjectList<TPersonne>>(std::u16string_view AJsonObject, TJsonOptions AOptions);

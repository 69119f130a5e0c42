#pragma once

#include "TObjectList.h"
#include "TPersonne.h"

#include <functional>
#include <string>
#include <string_view>

// The document writer, behind TJson's ObjectToJsonString and WriteJson: a person list as its
// one-line document, every slot of its slot array included, empty ones too. The document is
// pure ASCII, one byte a code unit.
namespace JsonWriter {
// The document, whole.
std::string Document(const TObjectList<TPersonne>& AObject);
// The same document handed to `put` a piece at a time, in order.
void Write(const TObjectList<TPersonne>& AObject,
           const std::function<void(std::string_view piece)>& put);
} // namespace JsonWriter

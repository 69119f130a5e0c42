#pragma once

#include "TNarrowOrWideUnits.h"
#include "TObjectList.h"
#include "TPersonne.h"

#include <memory>

// The loader, behind TJson's JsonToObject: a new list rebuilt from document text of either
// width, the written form read the fast way and any other text the general way. Throws
// EConversionError or EInvalidCast.
namespace JsonLoader {
std::unique_ptr<TObjectList<TPersonne>> Load(TNarrowOrWideUnits AJsonObject);
} // namespace JsonLoader

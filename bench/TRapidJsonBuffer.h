#pragma once

#include <rapidjson/stringbuffer.h>

// The buffer that RapidJSON's Writer fills with the document's ASCII bytes.
using TRapidJsonBuffer = rapidjson::GenericStringBuffer<rapidjson::ASCII<char>>;

#pragma once

#include "TPlainList.h"

#include <string>
#include <string_view>

// The document read back by each peer library from its bytes (UTF-8, as our loader reads them
// one byte a code unit): its own parse, then the persons extracted into a TPlainList, names
// widened to UTF-16 as ours are. Each throws std::runtime_error on a text it refuses.

// RapidJSON's UTF-8 DOM (Document), then extraction.
TPlainList LoadRapidJsonDom(const std::string& bytes);
// RapidJSON's UTF-8 SAX reader, with a handler that fills the list as the events come.
TPlainList LoadRapidJsonSax(const std::string& bytes);
// simdjson's UTF-8 DOM, names widened. The parser is kept from one call to the next, as
// simdjson advises.
TPlainList LoadSimdjson(const std::string& bytes);
// nlohmann/json, names widened from its UTF-8 strings.
TPlainList LoadNlohmann(const std::string& bytes);
// Qt's QJsonDocument: the bytes parsed, names as QString then UTF-16.
TPlainList LoadQtJson(const std::string& bytes);

#pragma once

#include "PlainPerson.h"

#include <string>
#include <string_view>

// The document read back by each peer library: its own parse, then the persons extracted
// into a PlainList, names as UTF-16. Each throws std::runtime_error on a text it refuses.

// RapidJSON's UTF-16 DOM (GenericDocument<UTF16<char16_t>>), then extraction.
PlainList LoadRapidJsonDom(const std::u16string& text);
// RapidJSON's UTF-16 SAX reader, with a handler that fills the list as the events come.
PlainList LoadRapidJsonSax(const std::u16string& text);
// simdjson's UTF-8 DOM: the text narrowed to UTF-8, parsed, and the names widened back. The
// parser is kept from one call to the next, as simdjson advises.
PlainList LoadSimdjson(std::u16string_view text);
// nlohmann/json, parsing the UTF-16 text directly, names widened from its UTF-8 strings.
PlainList LoadNlohmann(std::u16string_view text);
// Qt's QJsonDocument: the text as UTF-8, parsed, names as QString then UTF-16.
PlainList LoadQtJson(std::u16string_view text);

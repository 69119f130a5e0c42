#pragma once

#include <string_view>

// The JSON text reader: one pass over a UTF-16 text that reports each value to a handler as
// it is found, and answers whether the whole text is accepted.
//
// A handler has these members; the views are valid only during the call:
//   void StartObject();  void Key(std::u16string_view name);  void EndObject();
//   void StartArray();   void EndArray();
//   void String(std::u16string_view value);   // escapes replaced by their code units
//   void Number(std::u16string_view written); // the number exactly as written
//   void True();  void False();  void Null();
// On a refused text the handler may already have received the events before the fault; it
// is told nothing more, and the caller discards what it built.
template <class Handler>
bool ReadJson(std::u16string_view text, Handler& handler);

#pragma once

#include "JsonLiterals.h"
#include "TJsonCursor.h"
#include "TNarrowOrWideUnits.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The JSON text reader: one pass over a text of UTF-16 or 8-bit code units (see TJsonCursor)
// that reports each value to a handler as it is found, and answers whether the whole text is
// accepted. Both widths give the same events and the same answer for the same code units.
//
// A handler has these members; the units are valid only during the call:
//   void StartObject();  void Key(TNarrowOrWideUnits name);  void EndObject();
//   void StartArray();   void EndArray();
//   void String(TNarrowOrWideUnits value);   // escapes replaced by their code units
//   void Number(TNarrowOrWideUnits written); // the number exactly as written
//   void True();  void False();  void Null();
// A name or a string comes as the text's own units where it needs no decoding (8-bit units
// from 8-bit text), and as UTF-16 units where it does; a number always as the text's units.
// On a refused text the handler may already have received the events before the fault; it
// is told nothing more, and the caller discards what it built.
template <class THandler> bool ReadJson(std::u16string_view text, THandler& handler);
template <class THandler> bool ReadJson(std::string_view text, THandler& handler);
template <class THandler> bool ReadJson(TNarrowOrWideUnits text, THandler& handler);

namespace JsonReading {

// Where the reader stands after a step.
enum class TStep { Refused, AtValue, ValueRead, TextRead };

// The open objects (true) and arrays (false), innermost last. Nesting lives here rather than on
// the call stack, so any depth the memory allows is read. A byte each rather than a bit: the
// reader looks at the innermost one after every value.
using TOpenContainers = std::vector<std::uint8_t>;

// Reads a member's name and its colon, leaving the cursor at the member's value.
template <class TChar, class THandler>
TStep ReadName(TJsonCursor<TChar>& cursor, THandler& handler) {
    TNarrowOrWideUnits name;
    if (cursor.Peek() != u'"' || !cursor.ReadString(name))
        return TStep::Refused;
    handler.Key(name);
    cursor.SkipWhitespace();
    if (!cursor.Take(u':'))
        return TStep::Refused;
    cursor.SkipWhitespace();
    return TStep::AtValue;
}

template <class TChar, class THandler>
TStep OpenObject(TJsonCursor<TChar>& cursor, THandler& handler, TOpenContainers& open) {
    cursor.Advance();
    cursor.SkipWhitespace();
    handler.StartObject();
    if (cursor.Take(u'}')) {
        handler.EndObject();
        return TStep::ValueRead;
    }
    open.push_back(true);
    return ReadName(cursor, handler);
}

template <class TChar, class THandler>
TStep OpenArray(TJsonCursor<TChar>& cursor, THandler& handler, TOpenContainers& open) {
    cursor.Advance();
    cursor.SkipWhitespace();
    handler.StartArray();
    if (cursor.Take(u']')) {
        handler.EndArray();
        return TStep::ValueRead;
    }
    open.push_back(false);
    return TStep::AtValue;
}

// Reads a literal; event tells the handler.
template <class TChar, std::size_t N, class TEvent>
TStep ReadWord(TJsonCursor<TChar>& cursor, const TFixedText<N>& word, TEvent event) {
    if (!cursor.TakeWord(word))
        return TStep::Refused;
    event();
    return TStep::ValueRead;
}

// Reads the value at the cursor: a scalar or an empty container whole, or the opening of a
// container, leaving the cursor at its first value.
template <class TChar, class THandler>
TStep ReadValue(TJsonCursor<TChar>& cursor, THandler& handler, TOpenContainers& open) {
    TNarrowOrWideUnits string;
    typename TJsonCursor<TChar>::TView number;
    switch (cursor.Peek()) {
    case u'{':
        return OpenObject(cursor, handler, open);
    case u'[':
        return OpenArray(cursor, handler, open);
    case u'"':
        if (!cursor.ReadString(string))
            return TStep::Refused;
        handler.String(string);
        return TStep::ValueRead;
    case u'-':
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
        if (!cursor.ReadNumber(number))
            return TStep::Refused;
        handler.Number(TNarrowOrWideUnits(number));
        return TStep::ValueRead;
    case u't':
        return ReadWord(cursor, JsonLiterals::True, [&handler] { handler.True(); });
    case u'f':
        return ReadWord(cursor, JsonLiterals::False, [&handler] { handler.False(); });
    case u'n':
        return ReadWord(cursor, JsonLiterals::Null, [&handler] { handler.Null(); });
    default:
        return TStep::Refused;
    }
}

// After a value: closes the containers that end there, then reaches the next value or the
// end of the text.
template <class TChar, class THandler>
TStep ReadAfterValue(TJsonCursor<TChar>& cursor, THandler& handler, TOpenContainers& open) {
    for (;;) {
        cursor.SkipWhitespace();
        if (open.empty())
            return cursor.AtEnd() ? TStep::TextRead : TStep::Refused;
        const bool inObject = open.back() != 0;
        if (cursor.Take(u',')) {
            cursor.SkipWhitespace();
            return inObject ? ReadName(cursor, handler) : TStep::AtValue;
        }
        if (!cursor.Take(inObject ? u'}' : u']'))
            return TStep::Refused;
        open.pop_back();
        if (inObject)
            handler.EndObject();
        else
            handler.EndArray();
    }
}

template <class TChar, class THandler>
bool Read(std::basic_string_view<TChar> text, THandler& handler) {
    TJsonCursor<TChar> cursor(text);
    TOpenContainers open;
    cursor.SkipWhitespace();
    for (;;) {
        TStep step = ReadValue(cursor, handler, open);
        if (step == TStep::ValueRead)
            step = ReadAfterValue(cursor, handler, open);
        if (step == TStep::Refused)
            return false;
        if (step == TStep::TextRead)
            return true;
    }
}

} // namespace JsonReading

template <class THandler> bool ReadJson(std::u16string_view text, THandler& handler) {
    return JsonReading::Read(text, handler);
}

template <class THandler> bool ReadJson(std::string_view text, THandler& handler) {
    return JsonReading::Read(text, handler);
}

template <class THandler> bool ReadJson(TNarrowOrWideUnits text, THandler& handler) {
    return text.Visit([&handler](auto units) { return JsonReading::Read(units, handler); });
}

#pragma once

#include "TJsonCursor.h"

#include <cstdint>
#include <string_view>
#include <vector>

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
template <class Handler> bool ReadJson(std::u16string_view text, Handler& handler);

namespace JsonReading {

// Where the reader stands after a step.
enum class TStep { Refused, AtValue, ValueRead, TextRead };

// The open objects (true) and arrays (false), innermost last. Nesting lives here rather than on
// the call stack, so any depth the memory allows is read. A byte each rather than a bit: the
// reader looks at the innermost one after every value.
using TOpenContainers = std::vector<std::uint8_t>;

// Reads a member's name and its colon, leaving the cursor at the member's value.
template <class Handler> TStep ReadName(TJsonCursor& cursor, Handler& handler) {
    std::u16string_view name;
    if (cursor.Peek() != u'"' || !cursor.ReadString(name))
        return TStep::Refused;
    handler.Key(name);
    cursor.SkipWhitespace();
    if (!cursor.Take(u':'))
        return TStep::Refused;
    cursor.SkipWhitespace();
    return TStep::AtValue;
}

template <class Handler>
TStep OpenObject(TJsonCursor& cursor, Handler& handler, TOpenContainers& open) {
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

template <class Handler>
TStep OpenArray(TJsonCursor& cursor, Handler& handler, TOpenContainers& open) {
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
template <std::size_t N, class Event>
TStep ReadWord(TJsonCursor& cursor, const char16_t (&word)[N], Event event) {
    if (!cursor.TakeWord(word))
        return TStep::Refused;
    event();
    return TStep::ValueRead;
}

// Reads the value at the cursor: a scalar or an empty container whole, or the opening of a
// container, leaving the cursor at its first value.
template <class Handler>
TStep ReadValue(TJsonCursor& cursor, Handler& handler, TOpenContainers& open) {
    std::u16string_view text;
    switch (cursor.Peek()) {
    case u'{':
        return OpenObject(cursor, handler, open);
    case u'[':
        return OpenArray(cursor, handler, open);
    case u'"':
        if (!cursor.ReadString(text))
            return TStep::Refused;
        handler.String(text);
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
        if (!cursor.ReadNumber(text))
            return TStep::Refused;
        handler.Number(text);
        return TStep::ValueRead;
    case u't':
        return ReadWord(cursor, u"true", [&handler] { handler.True(); });
    case u'f':
        return ReadWord(cursor, u"false", [&handler] { handler.False(); });
    case u'n':
        return ReadWord(cursor, u"null", [&handler] { handler.Null(); });
    default:
        return TStep::Refused;
    }
}

// After a value: closes the containers that end there, then reaches the next value or the
// end of the text.
template <class Handler>
TStep ReadAfterValue(TJsonCursor& cursor, Handler& handler, TOpenContainers& open) {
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

} // namespace JsonReading

template <class Handler> bool ReadJson(std::u16string_view text, Handler& handler) {
    using JsonReading::TStep;
    TJsonCursor cursor(text);
    JsonReading::TOpenContainers open;
    cursor.SkipWhitespace();
    for (;;) {
        TStep step = JsonReading::ReadValue(cursor, handler, open);
        if (step == TStep::ValueRead)
            step = JsonReading::ReadAfterValue(cursor, handler, open);
        if (step == TStep::Refused)
            return false;
        if (step == TStep::TextRead)
            return true;
    }
}

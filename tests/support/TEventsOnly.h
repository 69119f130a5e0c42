#pragma once

#include "TPersonListHandler.h"

#include <string_view>

// A person list handler's events alone, without its shortcut for whole persons: every person
// then goes through the events, the way to check that the shortcut changes nothing.
class TEventsOnly {
public:
    explicit TEventsOnly(TPersonListHandler& handler)
        : FHandler(handler) {}
    void StartObject() { FHandler.StartObject(); }
    void EndObject() { FHandler.EndObject(); }
    void StartArray() { FHandler.StartArray(); }
    void EndArray() { FHandler.EndArray(); }
    void Key(std::u16string_view name) { FHandler.Key(name); }
    void String(std::u16string_view value) { FHandler.String(value); }
    void Number(std::u16string_view written) { FHandler.Number(written); }
    void True() { FHandler.True(); }
    void False() { FHandler.False(); }
    void Null() { FHandler.Null(); }

private:
    TPersonListHandler& FHandler;
};

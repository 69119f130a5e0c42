#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

// The string a document is written into, written in place: each piece asks for room for its
// longest form, writes there through a pointer, then says where it ended. The room is the
// string's own reserved capacity, reached as the put area of a string buffer, so nothing is
// zeroed before it is written nor copied after, and the string's length is set once, when it
// is taken. Staging each piece and appending it instead made the writer at 100,000 persons
// 4.5-4.9 ms where this takes 4.2-4.3 (docs/performance.md).
// The document is ASCII, so each code unit is written as its byte.
class TDocumentBuffer : private std::stringbuf {
public:
    // Receives the written text a piece at a time, in order.
    using TSink = std::function<void(std::string_view piece)>;

    // Room for `units` code units, reserved and left untouched until it is written.
    explicit TDocumentBuffer(std::size_t units);
    // Room for `units` code units, handed to `sink` each time it is full and then written
    // again from its start: a document bound for a stream is never held whole.
    TDocumentBuffer(std::size_t units, TSink sink);

    // Where the next `units` code units may be written.
    char* Room(std::size_t units) {
        if (static_cast<std::size_t>(epptr() - pptr()) < units)
            Grow(units);
        return pptr();
    }

    // What was written up to `end` belongs to the text. The put pointer moves by an int at a
    // time.
    void Done(const char* end) noexcept {
        std::ptrdiff_t written = end - pptr();
        for (; written > INT_MAX; written -= INT_MAX)
            pbump(INT_MAX);
        pbump(static_cast<int>(written));
    }

    // The text written, with the spare room that the text area needs.
    std::string Take();
    // Hands what was written since the last time to the sink.
    void Flush();

private:
    void Grow(std::size_t units);
    void Replace(std::size_t room);

    TSink FSink;
};

/*
 * Holds the text in a string buffer's put area, makes room on demand and gives up the finished
 * string. When room runs out, a buffer with a sink is emptied into it first, and grows only if the
 * request still does not fit.
 */
#include "TDocumentBuffer.h"

#include "LargeString.h"

#include <algorithm>
#include <ios>
#include <stdexcept>
#include <utility>

TDocumentBuffer::TDocumentBuffer(std::size_t units)
    : std::stringbuf(ReservedString<std::string>(units), std::ios_base::out | std::ios_base::ate) {}

TDocumentBuffer::TDocumentBuffer(std::size_t units, TSink sink)
    : TDocumentBuffer(units) {
    FSink = std::move(sink);
}

void TDocumentBuffer::Flush() {
    FSink(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    // The next text overwrites this room, so the sink must use or copy its piece before it
    // returns.
    setp(pbase(), epptr());
}

// A larger room is made as the first was.
void TDocumentBuffer::Grow(std::size_t units) {
    if (FSink) {
        Flush();
        if (static_cast<std::size_t>(epptr() - pptr()) >= units)
            return;
    }
    const std::size_t written = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t reserved = static_cast<std::size_t>(epptr() - pbase());
    // With 90 of 100 units written and 30 more asked for, this requests 200, not 120, so that
    // growing copies the text less often.
    Replace(std::max(written + units, 2 * reserved));
    if (static_cast<std::size_t>(epptr() - pptr()) < units)
        throw std::length_error("no room to write the document in place");
}

void TDocumentBuffer::Replace(std::size_t room) {
    const std::string text = std::move(*this).str();
    std::string roomier = ReservedString<std::string>(room);
    roomier.append(text);
    // The ate mode set at construction puts the put pointer after the kept text, where writing
    // resumes.
    str(std::move(roomier));
}

// A document with many escapes may have used up the room set aside for the text area.
std::string TDocumentBuffer::Take() {
    const std::size_t written = static_cast<std::size_t>(pptr() - pbase());
    if (static_cast<std::size_t>(epptr() - pbase()) < WithSpareRoom(written))
        Replace(WithSpareRoom(written));
    return std::move(*this).str();
}

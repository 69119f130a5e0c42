#include "ShownMessage.h"

#include "EOutOfMemory.h"
#include "Exception.h"
#include "Utf.h"

#include <new>

namespace {

// E's message, or the innermost inner error's when E carries one and that one says something.
// Only the innermost counts: a chain whose last error is silent shows E's own message, not
// the message of an error between the two.
std::u16string InnermostMessage(const Exception& error) {
    const Exception* innermost = &error;
    while (innermost->InnerException() != nullptr)
        innermost = innermost->InnerException();
    return innermost->Message().empty() ? error.Message() : innermost->Message();
}

std::u16string MessageOf(const std::exception& error) {
    if (auto* own = dynamic_cast<const Exception*>(&error))
        return InnermostMessage(*own);
    // Errors of the standard library mean the same to the user as our own.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return EOutOfMemory().Message();
    return FromUtf8(error.what());
}

} // namespace

std::u16string ShownMessage(const std::exception& error) {
    std::u16string message = MessageOf(error);
    if (!message.empty() && message.back() > u'.')
        message += u'.';
    return message;
}

#include "ShownMessage.h"

#include "EOutOfMemory.h"
#include "Exception.h"
#include "Utf.h"

#include <new>

namespace {

std::u16string InnermostMessage(const Exception& error) {
    std::u16string message = error.Message();
    for (const Exception* inner = error.InnerException(); inner != nullptr;
         inner = inner->InnerException())
        if (!inner->Message().empty())
            message = inner->Message();
    return message;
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

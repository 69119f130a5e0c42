/*
 * Converts an error's message to UTF-8 once, at construction.
 */
#include "Exception.h"

#include "Utf.h"

// FWhat reads FMessage, initialised before it, as message is already moved from.
Exception::Exception(std::u16string message, std::shared_ptr<const Exception> inner)
    : FMessage(std::move(message))
    , FWhat(ToUtf8(FMessage))
    , FInner(std::move(inner)) {}

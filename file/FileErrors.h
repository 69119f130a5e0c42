#pragma once

#include <string>

// The errors of the document file. The two file messages name the file by its full path (the
// current directory joined with a relative name) and end with the system's description of
// `error`, without trailing spaces, line breaks and full stops.

[[noreturn]] void ThrowCreateError(const std::string& fileName, int error);
[[noreturn]] void ThrowOpenError(const std::string& fileName, int error);
[[noreturn]] void ThrowWriteError();

// The system's description of `error`, in the user's language, trimmed as the messages
// above end it.
std::u16string SystemText(int error);

#pragma once

#include <string>
#include <string_view>

// The document file on disk, as whole byte strings. A relative name is taken from the current
// directory; error messages name the file by its full path.
namespace TextFile {

// Every byte of the file. Throws EFOpenError when it cannot be opened or read.
std::string Read(const std::string& fileName);

// Gives the file the content `mark` followed by `bytes`, following a symbolic link to its
// target. The new content goes to a temporary file beside the target, which then takes the
// target's place with the target's permission bits, so the file is never left half written:
// on failure it is exactly as it was. Throws EFCreateError when the file cannot be created or
// replaced (a read-only file, a folder, a folder that cannot be written), and EWriteError when
// the system accepts fewer bytes than asked.
void Write(const std::string& fileName, std::string_view mark, std::string_view bytes);

// True for an existing file that is not a folder; a link counts by its target, which must be
// a file that can be opened for reading.
bool Exists(const std::string& fileName);

} // namespace TextFile

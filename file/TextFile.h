#pragma once

#include <functional>
#include <string>
#include <string_view>

// The document file on disk, as whole byte strings. A relative name is taken from the current
// directory; error messages name the file by its full path.
namespace TextFile {

// Every byte of the file as it was when opened, read under a shared lock so that no instance
// writes it meanwhile. Throws EFOpenError when it cannot be opened, locked or read, or is not
// a regular file.
std::string Read(const std::string& fileName);

// Receives the new content of a file, a piece at a time, in order.
using TPieceSink = std::function<void(std::string_view piece)>;
// Hands every piece of the new content to `put`, in order. It may be asked more than once,
// and must give the same bytes each time.
using TContent = std::function<void(const TPieceSink& put)>;

// Gives the file the content `mark` followed by the pieces of `content`, following a symbolic
// link to its target where the system would follow it for this process, and nowhere else. The
// pieces are written as they come, so a large document is never held whole as bytes. The target is
// held under an exclusive lock for the whole save. The new content goes to a temporary file beside
// the target, which then takes the target's place with its owner, permission bits and extended
// attributes, so the file is never left half written: on failure it is exactly as it was. A file
// that no new file can replace that way (a folder that refuses new files, other hard links, an
// owner the saver cannot keep) is written where it stands, after its room is reserved. A pipe, a
// terminal, a device or one of the process's own descriptors (/dev/stdout) is written directly,
// waiting for a slow reader. Throws EFCreateError when the file cannot be created, locked or
// replaced (a read-only file, a folder, a folder that cannot be written), and EWriteError when the
// system accepts fewer bytes than asked.
void Write(const std::string& fileName, std::string_view mark, const TContent& content);

// The file-existence test: true for a regular file; a link counts by its target, which must be
// a regular file that can be opened for reading. A folder, a pipe, a device and a dangling link
// are false. A name whose attributes cannot be read (in a folder that may be listed but not
// searched) counts when its folder lists it as a file.
bool Exists(const std::string& fileName);

} // namespace TextFile

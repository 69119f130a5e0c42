#pragma once

#include "TFileHandle.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Where a file stands: the folder that holds it, held open, and its name in that folder. Every
// step of a save or a load works from the folder's descriptor, so that no part of the path is
// looked up again: a folder or a link swapped in by another user meanwhile leads nowhere.
class TFilePlace {
public:
    TFilePlace() = default;
    TFilePlace(TFileHandle folder, std::string name) noexcept;

    // Finds the file that `path` names, following its symbolic links to the one they end at,
    // so that a link stays a link and its target receives the content; a dangling link gives
    // the place of the file it names. Each link is followed only where the system would follow
    // it for this process (not another user's link in a sticky folder that all may write, where
    // the system forbids it): a refusal is the system's own. A link of /proc, whose text names
    // no path, is where the search stops. Answers 0, or the system's error.
    int Follow(const std::string& path);

    int Folder() const noexcept { return FFolder.Get(); }
    const std::string& Name() const noexcept { return FName; }
    // The folder is of /proc, whose links only the system may follow.
    bool OnProc() const noexcept { return FOnProc; }
    // The name is one of this process's own descriptors (/dev/stdout, /dev/fd/N).
    bool IsOwnDescriptor() const;

    // Another name in the same folder, never followed if it is a link.
    TFilePlace Beside(const std::string& name) const;

    // What stands at the place, opened with `flags`: a link is not followed, but on /proc.
    TFileHandle Open(int flags, mode_t mode = 0) const;
    // Answers 0 with the attributes of what stands at the place, read as Open would reach it,
    // or the system's error.
    int Status(struct stat& status) const;
    // The folder open for reading, so that it can be listed or synchronized; not open when it
    // may not be read.
    TFileHandle OpenFolder() const;

private:
    TFileHandle FFolder;
    std::string FName;
    bool FOnProc = false;
};

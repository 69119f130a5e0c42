#pragma once

#include "TFileHandle.h"

#include <string>

// The new content of a file, written beside it and then put in its place. Where the file system
// offers unnamed files, it has no name until just before it takes the target's place, so a
// writer that dies leaves nothing behind. Elsewhere it is a hidden file named after the target,
// removed again unless it took the target's place, also when a catchable signal ends the
// process; one left by a writer that is gone (killed outright) is removed by the next save in
// its folder. The writer holds an exclusive lock on it for its whole life: that is what tells a
// live writer's file from a stale one.
class TTemporaryFile {
public:
    enum class TNaming { UnnamedWherePossible, Named };

    explicit TTemporaryFile(TNaming naming = TNaming::UnnamedWherePossible)
        : FNaming(naming) {}
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile();

    // Answers 0, or the error that kept it from being created. New files get the usual
    // permission bits, those the system gives under the process's file mode mask.
    int Create(const std::string& target);

    TFileHandle& Handle() noexcept { return FHandle; }
    // The name it has now; empty while it has none.
    const std::string& Path() const noexcept { return FPath; }

    // Answers 0 once it has taken the target's place, or the error that kept it from it.
    int Rename(const std::string& target);

private:
    int CreateUnnamed(const std::string& target);
    int CreateNamed(const std::string& target);
    int GiveName(const std::string& target);
    void Forget() noexcept;

    TNaming FNaming;
    std::string FPath;
    TFileHandle FHandle;
    // True while the handlers that remove a named file on a signal are in place.
    bool FArmed = false;
};

// Removes the temporary files of `target`'s name whose writer is gone: hidden files named as
// this program names them, regular, owned by this user and locked by nobody. Nothing else in
// the folder is touched.
void RemoveStaleTemporaries(const std::string& target);

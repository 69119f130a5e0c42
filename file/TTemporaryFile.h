#pragma once

#include "TFileHandle.h"
#include "TFilePlace.h"

#include <string>

// The new content of a file, written beside it and then put in its place. Where the file system
// offers unnamed files, it has no name until just before it takes the target's place, so a
// writer that dies leaves nothing behind. Elsewhere it is a hidden file named after the target,
// removed again unless it took the target's place, also when a catchable signal ends the
// process; one left by a writer that is gone (killed outright) is removed by the next save in
// its folder. The writer holds an exclusive lock on it for its whole life: that is what tells a
// live writer's file from a stale one. It is for the writer alone (mode 0600) from its first
// instant, and never made through a link.
class TTemporaryFile {
public:
    enum class TNaming { UnnamedWherePossible, Named };

    explicit TTemporaryFile(TNaming naming = TNaming::UnnamedWherePossible)
        : FNaming(naming) {}
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile();

    // Answers 0, or the error that kept it from being created in the target's folder.
    int Create(const TFilePlace& target);

    TFileHandle& Handle() noexcept { return FHandle; }
    // The name it has now in the target's folder; empty while it has none.
    const std::string& Name() const noexcept { return FName; }

    // The permission bits a new file gets, those the system gives under the process's file
    // mode mask: for a file that replaces none, once its content is whole. Answers 0 or the
    // system's error.
    int GiveUsualMode();

    // Answers 0 once it has taken the target's place, or the error that kept it from it.
    int Rename(const TFilePlace& target);

private:
    int CreateUnnamed();
    int CreateNamed(const TFilePlace& target);
    int GiveName(const TFilePlace& target);
    void Forget() noexcept;

    TNaming FNaming;
    TFileHandle FFolder;
    std::string FName;
    TFileHandle FHandle;
    // True while the handlers that remove a named file on a signal are in place.
    bool FArmed = false;
};

// Removes the temporary files of `target`'s name whose writer is gone: hidden files named as
// this program names them, regular, owned by this user and locked by nobody. Nothing else in
// the folder is touched.
void RemoveStaleTemporaries(const TFilePlace& target);

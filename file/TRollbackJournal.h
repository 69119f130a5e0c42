#pragma once

#include "TFileHandle.h"
#include "TFilePlace.h"

#include <string>
#include <sys/stat.h>

// What makes the overwrite of a file where it stands all or nothing. Before the first byte of
// the file changes, its whole old content and its old size go to a journal, which is synced;
// once the new content is synced, the journal goes. A writer killed in between leaves the
// journal behind, and the next load or save of the file puts the old content back from it.
//
// The journal is ".NAME.-journal" beside the file, or "DEVICE-INODE.journal" in the user's
// state folder ($XDG_STATE_HOME/demo-json, by default ~/.local/state/demo-json) where the
// folder takes no new file or the name beside is taken. A file with other hard links has its
// journal in the state folder first, so that a load through any of its names finds it. A
// journal is made for its writer alone, never through a link, and then shows the old content
// to the file's group only where the writer may give it that group. It names the file it
// protects by device and inode, and carries a checksum: one cut short is never applied. Its
// writer holds an exclusive lock on it for its whole life, which tells a live writer's journal
// from one to apply. Only a regular file with no other name, that belongs to the user or to
// the file's owner, found at one of the two places without following a link, is ever applied,
// emptied or removed.
class TRollbackJournal {
public:
    TRollbackJournal() = default;
    TRollbackJournal(const TRollbackJournal&) = delete;
    TRollbackJournal& operator=(const TRollbackJournal&) = delete;
    // A journal not committed puts the old content back, so that a save that fails half-way
    // leaves the file as it was; where even that fails, the journal stays for the next load.
    ~TRollbackJournal();

    // Copies the old content of `file`, open for reading and writing under the exclusive lock
    // at `target`, to a synced journal. Answers false, with nothing written, when no journal
    // can be had: no place takes a new file. Throws EWriteError when a journal was created but
    // could not be written whole (a full disk, a size limit); the file is untouched.
    bool Begin(const TFilePlace& target, int file);

    // The new content is on the disk: the journal goes. Throws EWriteError when it cannot go
    // (nor be emptied); the old content then comes back as the journal is destroyed.
    void Commit();

private:
    TFilePlace FPlace;
    TFileHandle FJournal;
    int FFile = -1;
};

// Whether a journal stands for `target`, whose locked file has `status`, that
// RollBackJournals would act on: one that names it, or one cut short, whose writer is gone.
bool HasJournalToApply(const TFilePlace& target, const struct stat& status);

// Under the exclusive lock on `target`, whose locked file has `status`: puts back the old
// content from each journal that names the file and whose writer is gone, then removes the
// journal; removes a journal cut short, which was never applied. A live writer's journal, and
// one that names another file, are left alone. Answers 0, or the error that kept the file from
// being rolled back; `status` then holds the file's size as the journal left it.
int RollBackJournals(const TFilePlace& target, struct stat& status);

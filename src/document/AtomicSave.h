// Writing a file so that a failed write leaves the old one whole: the new
// text goes to a temporary file, flushed, then renamed over the target; or,
// where that would lose the target's links or owner, the target is written
// in place after a copy of its old text is on disk. The seams below let a
// test make each step fail.
#pragma once

#include "document/Document.h"
#include "document/FileStamp.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace velkard {

// Writes bytes as the whole text of the file fileName, through symbolic
// links, keeping an existing file's mode, owner, group and links. Throws
// "Cannot create file <name>" when nothing could be written (the name is
// not a writable regular file, or no file can be made there), "Error
// writing file <name>" when writing failed (the old text stays), and
// OldTextKeptAside when a write in place could not put the old text back.
// Returns what was written (see Saved).
Saved saveAtomically(const std::string& fileName, const std::string& bytes);

// The name a save in place gives the whole copy of a file's old text
// beside it: "." NAME ".velkard-backup". While the save runs it is there;
// found afterwards, that save was stopped before it ended (killed, a power
// cut), and the file may hold the new text over part of the old. Empty
// where NAME is too long for that name to fit.
std::string backupNameOf(const std::string& base);
// That copy beside fileName (through links), when there is one: its path.
std::optional<std::string> interruptedSaveBackup(const std::string& fileName);
// Writes the copy's text back into fileName, then removes the copy; or
// removes it alone, keeping the file as it is. Throws as a save or a load
// does, or "Cannot remove file <name>".
void restoreFromBackup(const std::string& fileName, const std::string& backup);
void removeBackup(const std::string& backup);

// The system calls of a save that replaces its file, in the order a save
// makes them: the new text goes to a nameless file (O_TMPFILE) where the
// file system has them, flushed, linked to a temporary name and renamed
// over the target, then the directory is flushed. Where the nameless file
// cannot be made or linked, a named temporary file takes its place.
// A save in place truncates the file to the new text's size after writing
// it (Truncate).
enum class SaveCall { OpenNameless, Link, OpenNamed, SyncFile, Rename, SyncDirectory, Truncate };

// Called before each of those calls, so that a test can watch them and make
// one fail as the system would: a non-zero result is the errno the call
// fails with, without being made. An empty function makes every call.
using SaveCallSeam = std::function<int(SaveCall)>;
void setSaveCallSeam(SaveCallSeam seam);

// How a save writes over an existing file. Normally a new file is renamed
// over it, so the old text stays whole until the new one is on disk. Where
// the new file would lose something of the old one, its other hard links
// (links > 1) or its owner or group (ownerKept false: the new file could
// not be given them), the old file is written in place instead, after a
// copy of its old text is on disk beside it.
enum class SaveMethod { Replace, InPlace };
SaveMethod saveMethodFor(nlink_t links, bool ownerKept);

// A save in place that could not write the new text whole nor put the old
// one back: the file may be incomplete, and its old text is kept in the
// backup beside it, whose path this names.
class OldTextKeptAside : public Error
{
public:
    OldTextKeptAside(const std::string& what, std::string backup, std::string reason)
        : Error(what, std::move(reason))
        , backup_(std::move(backup))
    { }
    const std::string& backup() const { return backup_; }

private:
    std::string backup_;
};

// The steps of a save in place that a test can make fail, as a disk error
// would: the copy of the old text; the new text written over the file; or
// that and the old text written back after it.
enum class InPlaceStep { None, Backup, Write, Restore };
void failInPlaceStep(InPlaceStep step);

} // namespace velkard

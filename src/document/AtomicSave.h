// Writing a file so that a failed write leaves the old one whole: the new
// text goes to a temporary file, flushed, then renamed over the target
// (AtomicSave.cpp); or, where a new file would lose the target's other
// links, its owner or its attributes, the target is written in place after
// a copy of its old text is on disk (InPlaceSave.cpp). One seam lets a
// test watch each system call of either and make any one fail.
#pragma once

#include "document/Document.h"
#include "document/FileStamp.h"

#include <functional>
#include <optional>
#include <string>

namespace velkard {

// Writes bytes as the whole text of the file fileName, through symbolic
// links, keeping an existing file's mode, owner, group, links and extended
// attributes. It is written in place where it has other hard links, where
// its directory is append-only (no temporary name could be removed there),
// and where a new file cannot be given its owner, group or attributes. Throws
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

// The system calls of a save, each made through one seam so that a test
// can watch them and fail any one (the tests hold both ways' call order).
// Only the looks that change nothing are made directly: a stat, an access
// check, the old file held open over the rename, a close.
enum class SaveCall {
    Open, // the file itself, to be written in place
    OpenNameless, // the new file, without a name (O_TMPFILE)
    OpenNamed, // a named temporary file: the new file, or the backup of a save in place
    Read, // the old text, copied to the backup, or back from it
    Write, // the new text, or the old one copied
    Truncate, // a file written in place cut to its text's size
    SyncFile, // a file's text flushed
    Link, // the nameless file given a name
    Rename, // the new file over the target; the backup to the name backupNameOf gives
    Unlink, // a temporary name, or the backup, removed
    SyncDirectory, // the directory's names flushed
    Chown, // the new file given the old one's owner and group; the backup its group
    Chmod, // the new file's or the backup's permissions
    ListAttributes, // extended attributes (the ACL among them): the old file's and the new one's
    GetAttribute,
    SetAttribute,
    RemoveAttribute,
};

// Called before each of those calls, so that a test can watch them and make
// one fail as the system would: a non-zero result is the errno the call
// fails with, without being made. An empty function makes every call.
using SaveCallSeam = std::function<int(SaveCall)>;
void setSaveCallSeam(SaveCallSeam seam);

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

} // namespace velkard

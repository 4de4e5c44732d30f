// How the document's file form is written, for the tests of its paths.
#pragma once

#include "document/Document.h"

#include <string>
#include <sys/types.h>

namespace velkard {

// A save writes its new text to a nameless file (O_TMPFILE) where the file
// system has them, and to a named temporary file where it has not. Forcing
// the named one lets a test check that path on any file system.
void forceNamedTemporary(bool force);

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
    OldTextKeptAside(const std::string& what, std::string backup)
        : Error(what)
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

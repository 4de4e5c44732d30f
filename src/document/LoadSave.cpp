// The document's load and save: a load reads at most one byte past the
// limit, never blocking on what is not a regular file; a save is atomic.
#include "document/AtomicSave.h"
#include "document/Document.h"
#include "document/FileBytes.h"
#include "document/FileStamp.h"

namespace velkard {

void Document::load(const std::string& fileName, FileStamp* stamp)
{
    // One byte past the limit at most: that is enough to know the file is
    // too large, even if it grows while it is read.
    FileStamp read;
    loadBytes(readFileBytes(fileName, kMaxTextSize + 1, &read));
    if (stamp)
        *stamp = read;
}

Saved Document::save(const std::string& fileName) const
{
    return saveAtomically(fileName, text());
}

} // namespace velkard

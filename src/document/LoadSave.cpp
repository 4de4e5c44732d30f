// The document's load and save: a load reads at most one byte past the
// limit, never blocking on what is not a regular file; a save is atomic.
#include "document/AtomicSave.h"
#include "document/Document.h"
#include "document/FileBytes.h"

namespace velkard {

void Document::load(const std::string& fileName)
{
    // One byte past the limit at most: that is enough to know the file is
    // too large, even if it grows while it is read.
    loadBytes(readFileBytes(fileName, kMaxTextSize + 1));
}

void Document::save(const std::string& fileName) const
{
    saveAtomically(fileName, text());
}

} // namespace velkard

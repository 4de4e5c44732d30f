// What a file was when the program last read or wrote it, so that a write
// by another program since (a text editor, a second window) is noticed.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace velkard {

struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch
    std::int64_t changed = 0; // the inode's change time, which no program sets
    std::uint64_t hash = 0; // of the whole text

    bool operator==(const FileStamp&) const = default;
};

// The hash a stamp keeps of a file's text.
std::uint64_t textHash(std::string_view bytes);

// The stamp of the file open on fd whose whole text is bytes.
FileStamp stampOf(const struct stat& st, std::string_view bytes);

// Whether the file at path is no longer what known says: another file is
// there, or its text differs. A file that only looks changed (a new
// modification time, another inode: a program that rewrote it as it was)
// is read, and counts as changed only when its text differs. A file that
// is gone or cannot be read counts as unchanged: there is nothing there a
// save would write over.
bool changedSince(const FileStamp& known, const std::string& path);

} // namespace velkard

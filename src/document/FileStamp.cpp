/*
 * Tells whether a file's text has changed by comparing stat fields first, and reads and hashes the
 * text only when they differ but the size does not.
 */
#include "document/FileStamp.h"

#include "document/Document.h"
#include "document/FileBytes.h"

namespace velkard {

std::uint64_t textHash(std::string_view bytes)
{
    // FNV-1a, 64 bits: a different text is told apart, not guarded against.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        // Without the cast, a negative char would sign-extend and flip the hash's upper 56 bits
        // too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

FileStamp stampOf(const struct stat& st, std::string_view bytes)
{
    const auto nanoseconds = [](const struct timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    return { st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim),
        textHash(bytes) };
}

bool changedSince(const FileStamp& known, const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // The hash here is that of no bytes, so the test below leaves it out.
    const FileStamp looks = stampOf(st, {});
    if (looks.device == known.device && looks.inode == known.inode && looks.size == known.size
        && looks.modified == known.modified && looks.changed == known.changed)
        return false;
    if (looks.size != known.size)
        return true;
    try {
        FileStamp now;
        // One byte past the known size bounds the read yet catches growth: with 10 known, an 11th
        // byte enters the hash.
        readFileBytes(path, static_cast<std::size_t>(known.size) + 1, &now);
        return now.size != known.size || now.hash != known.hash;
    } catch (const Error&) {
        return false;
    }
}

} // namespace velkard

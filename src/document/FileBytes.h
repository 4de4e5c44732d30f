// How a file's bytes are read and cut into lines: one set of rules for the
// document's load and for the game check, which reads files of any size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace velkard {

class Error;

// The error for a file that is there but not a regular one: its reason
// "Is a directory" or "Not a regular file".
Error notRegular(const std::string& what, mode_t mode);

struct FileStamp;

// The first limit bytes of a regular file (all of it when shorter). A FIFO
// with no writer, a device or a directory is refused at once. Throws
// "Cannot open file <name>" or "Error reading file <name>". A stamp, when
// asked for, is the file's as read (its hash that of the bytes read).
std::string readFileBytes(const std::string& fileName, std::size_t limit, FileStamp* stamp = nullptr);

// The text a load keeps, read from the file: its bytes up to the first NUL
// or the first limit bytes, whichever comes first; nothing past a NUL is
// read. Throws as readFileBytes does.
std::string readFileText(const std::string& fileName, std::size_t limit);

// The text a load keeps: the bytes before the first NUL.
constexpr std::string_view textBeforeNul(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

// The length of the line end at bytes[i]: 2 for CR LF, 1 for a lone CR or a
// lone LF, 0 where no line end starts.
constexpr std::size_t lineEndAt(std::string_view bytes, std::size_t i)
{
    if (bytes[i] == '\n')
        return 1;
    if (bytes[i] != '\r')
        return 0;
    return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
}

// Calls lineEnd(offset, length) for each line end of bytes, in order.
template <typename LineEnd> constexpr void forEachLineEnd(std::string_view bytes, LineEnd lineEnd)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = lineEndAt(bytes, i);
        if (length == 0) {
            ++i;
            continue;
        }
        lineEnd(i, length);
        i += length;
    }
}

} // namespace velkard

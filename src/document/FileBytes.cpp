#include "document/FileBytes.h"

#include "document/Document.h"
#include "document/FileStamp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkard {

Error notRegular(const std::string& what, mode_t mode)
{
    return S_ISDIR(mode) ? systemError(what, EISDIR) : Error(what, "Not a regular file");
}

namespace {

std::string readFile(const std::string& fileName, std::size_t limit, FileStamp* stamp, bool toNul)
{
    const auto cannotOpen = [&](int error) { return systemError("Cannot open file " + fileName, error); };

    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting; the
    // fstat then turns away everything that is not a regular file.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw cannotOpen(errno);
    struct stat st
    {
    };
    const bool statted = ::fstat(fd, &st) == 0;
    const int error = errno;
    if (!statted || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (!statted)
            throw cannotOpen(error);
        throw notRegular("Cannot open file " + fileName, st.st_mode);
    }

    // Sized from the file, and grown should it grow while it is read; read
    // to a NUL, it starts small, as the NUL may come first (a sparse file).
    std::size_t size = std::min(limit, static_cast<std::size_t>(st.st_size) + 1);
    if (toNul)
        size = std::min<std::size_t>(size, 65536);
    std::string bytes(size, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got >= limit)
                break;
            bytes.resize(std::min(limit, std::max<std::size_t>(got * 2, 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw systemError("Error reading file " + fileName, error);
        }
        if (n == 0)
            break;
        const char* nul
            = toNul ? static_cast<const char*>(std::memchr(bytes.data() + got, '\0', n)) : nullptr;
        got += static_cast<std::size_t>(n);
        if (nul) {
            got = static_cast<std::size_t>(nul - bytes.data());
            break;
        }
    }
    bytes.resize(got);
    if (stamp) {
        // As it was once read: a write meanwhile shows in the size or time.
        ::fstat(fd, &st);
        *stamp = stampOf(st, bytes);
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::string readFileBytes(const std::string& fileName, std::size_t limit, FileStamp* stamp)
{
    return readFile(fileName, limit, stamp, false);
}

std::string readFileText(const std::string& fileName, std::size_t limit)
{
    return readFile(fileName, limit, nullptr, true);
}

} // namespace velkard

// Loading and saving the document's file form, with POSIX calls so that a
// load never blocks on something that is not a file and a save replaces the
// target only once the new text is safely on disk.
#include "document/Document.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velkard {

namespace {

// Closes a descriptor on every way out of a scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    { }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports whether close succeeded.
    bool close()
    {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the save got as far as renaming it.
class TemporaryFile
{
public:
    explicit TemporaryFile(std::string path)
        : path_(std::move(path))
    { }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void release() { path_.clear(); }

private:
    std::string path_;
};

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symbolic links to the name that is really written, so
// that saving through a link updates its target and keeps the link. A
// dangling link yields the name it points to, which the save creates.
bool resolveLinks(std::string& path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return false;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : parentOf(path) + "/" + target;
    }
    return false; // a loop of links
}

mode_t currentUmask()
{
    // Reading the mask means setting it; the program has a single thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool writeAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void Document::load(const std::string& fileName)
{
    const auto cannotOpen = [&] { return Error("Cannot open file " + fileName); };

    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting; the
    // fstat then turns away everything that is not a regular file.
    FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        throw cannotOpen();
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw cannotOpen();

    // Read one byte past the limit at most: that is enough to know the file
    // is too large, even if it grows while it is read.
    std::string bytes(kMaxTextSize + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error("Error reading file " + fileName);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    loadBytes(bytes);
}

void Document::save(const std::string& fileName) const
{
    const auto cannotCreate = [&] { return Error("Cannot create file " + fileName); };
    const auto writeError = [&] { return Error("Error writing file " + fileName); };

    std::string target = fileName;
    if (target.empty() || target.back() == '/' || !resolveLinks(target))
        throw cannotCreate();
    const std::string dir = parentOf(target);
    const std::string base = baseNameOf(target);
    if (base.empty() || base == "." || base == "..")
        throw cannotCreate();

    // Only a regular file the user may write is replaced; it keeps its
    // permission bits (and owner, where we may).
    struct stat old
    {
    };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        throw cannotCreate(); // a file the user may not write stays as it is
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());

    // The temporary file is named after the target, shortened so that a
    // target name of up to the system's limit still leaves room for ".",
    // the suffix and its dot.
    constexpr std::size_t kNameMax = 255;
    constexpr std::size_t kExtra = std::string_view("..XXXXXX").size();
    std::string pattern = dir + "/." + base.substr(0, kNameMax - kExtra) + ".XXXXXX";
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw cannotCreate();
    TemporaryFile temp(pattern);

    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        (void)!::fchown(fd.get(), old.st_uid, old.st_gid);
    if (::fchmod(fd.get(), mode) != 0)
        throw writeError();

    if (!writeAll(fd.get(), text()) || ::fsync(fd.get()) != 0 || !fd.close())
        throw writeError();
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        throw writeError();
    // The directory is not flushed: after a power cut the rename may be
    // lost, which brings back the old file, whole; a flush would cost a
    // third more time on every save.
    temp.release();
}

} // namespace velkard

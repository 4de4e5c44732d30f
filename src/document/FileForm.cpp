// Loading and saving the document's file form, with POSIX calls so that a
// load never blocks on something that is not a file and a save replaces the
// target only once the new text is safely on disk.
#include "document/Document.h"

#include "document/Directory.h"
#include "document/FileBytes.h"
#include "document/FileForm.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/random.h>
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

// Removes a named temporary file, by its name in the target's directory,
// unless the save got as far as renaming it.
class TemporaryName
{
public:
    TemporaryName(int dirFd, std::string name)
        : dirFd_(dirFd)
        , name_(std::move(name))
    { }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName()
    {
        if (!name_.empty())
            ::unlinkat(dirFd_, name_.c_str(), 0);
    }
    const std::string& name() const { return name_; }
    void adopt(std::string name) { name_ = std::move(name); }
    void release() { name_.clear(); }

private:
    int dirFd_;
    std::string name_;
};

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
        path = target.front() == '/' ? target : joinPath(parentPath(path), target);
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

// A name for a temporary file beside base: ".", base shortened so that
// the whole fits the system's 255-byte limit on a name, ".", six random
// letters. It is used relative to the directory's descriptor, so the
// target's path may be as long as the system allows.
std::string temporaryName(const std::string& base)
{
    constexpr std::size_t kNameMax = 255;
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t kRandom = 6;
    unsigned char random[kRandom] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        static unsigned counter = 0;
        const auto seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter
            + static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (std::size_t i = 0; i < kRandom; ++i)
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string name = "." + base.substr(0, kNameMax - kRandom - 2) + ".";
    for (const unsigned char r : random)
        name += kLetters[r % kLetters.size()];
    return name;
}

constexpr int kNameAttempts = 100;

// Gives the nameless file open on fd a temporary name in the directory,
// through its /proc link (or, where /proc is missing, AT_EMPTY_PATH, which
// needs privilege). Returns the name, or nothing when it cannot be linked.
std::optional<std::string> linkNameless(int fd, int dirFd, const std::string& base)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temporaryName(base);
        if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0)
            return name;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// Creates a named temporary file in the directory; -1 when none can be.
int createNamed(int dirFd, const std::string& base, std::string& name)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(base);
        const int fd = ::openat(
            dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

struct NewFile
{
    int dirFd;
    const std::string& base;
    const struct stat* old; // the file replaced, if any
    mode_t mode;
};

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

// Writes bytes to a new temporary file in the target's directory, with the
// old file's owner and the mode, flushed to disk; returns its name. A
// nameless file is named only once written; nothing when the file system
// cannot make or link one. Throws the save's errors.
std::optional<std::string> writeTemporary(
    const NewFile& file, const std::string& bytes, bool nameless, const std::string& fileName)
{
    std::string name;
    FileDescriptor fd(nameless ? ::openat(file.dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)
                               : createNamed(file.dirFd, file.base, name));
    if (fd.get() < 0) {
        if (nameless)
            return std::nullopt;
        throw Error("Cannot create file " + fileName);
    }
    TemporaryName temp(file.dirFd, name);
    const auto writeError = [&] { return Error("Error writing file " + fileName); };

    if (file.old && (file.old->st_uid != ::geteuid() || file.old->st_gid != ::getegid()))
        (void)!::fchown(fd.get(), file.old->st_uid, file.old->st_gid);
    if (::fchmod(fd.get(), file.mode) != 0)
        throw writeError();
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        throw writeError();
    if (nameless) {
        auto linked = linkNameless(fd.get(), file.dirFd, file.base);
        if (!linked)
            return std::nullopt;
        temp.adopt(std::move(*linked));
    }
    if (!fd.close())
        throw writeError();
    name = temp.name();
    temp.release();
    return name;
}

bool& namedTemporaryForced()
{
    static bool forced = false;
    return forced;
}

} // namespace

void Document::load(const std::string& fileName)
{
    // One byte past the limit at most: that is enough to know the file is
    // too large, even if it grows while it is read.
    loadBytes(readFileBytes(fileName, kMaxTextSize + 1));
}

void forceNamedTemporary(bool force)
{
    namedTemporaryForced() = force;
}

void Document::save(const std::string& fileName) const
{
    const auto cannotCreate = [&] { return Error("Cannot create file " + fileName); };
    const auto writeError = [&] { return Error("Error writing file " + fileName); };

    // A path longer than the system's limit is refused, as a load refuses
    // it, although the directory alone could still be opened.
    std::string target = fileName;
    if (target.empty() || target.back() == '/' || !resolveLinks(target) || target.size() >= PATH_MAX)
        throw cannotCreate();
    const std::string base = fileNameOf(target);
    if (base.empty() || base == "." || base == "..")
        throw cannotCreate();
    // Everything below is done relative to the directory: the temporary
    // file's name then never makes a path longer than the target's.
    FileDescriptor dir(::open(parentPath(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        throw cannotCreate();

    // Only a regular file the user may write is replaced; it keeps its
    // permission bits (and owner, where we may).
    struct stat old
    {
    };
    const bool exists = ::fstatat(dir.get(), base.c_str(), &old, 0) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::faccessat(dir.get(), base.c_str(), W_OK, 0) != 0))
        throw cannotCreate(); // a file the user may not write stays as it is
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());

    // The new text is written to a file with no name (O_TMPFILE) where the
    // file system has them, so a save killed while writing leaves nothing;
    // it gets a temporary name only once it is on disk, for the rename.
    // Elsewhere a named temporary file takes its place.
    const NewFile file { dir.get(), base, exists ? &old : nullptr, mode };
    const std::string bytes = text();
    std::optional<std::string> written;
    if (!namedTemporaryForced())
        written = writeTemporary(file, bytes, true, fileName);
    if (!written)
        written = writeTemporary(file, bytes, false, fileName);
    TemporaryName temp(dir.get(), *written);
    if (::renameat(dir.get(), temp.name().c_str(), dir.get(), base.c_str()) != 0)
        throw writeError();
    temp.release();
    // The new name is flushed too, so that a power cut cannot bring the old
    // file back. A file system that cannot flush a directory says EINVAL.
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        throw writeError();
}

} // namespace velkard

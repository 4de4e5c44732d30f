// The atomic save, with POSIX calls, so that the target is replaced only
// once the new text is safely on disk; and what it shares with the save in
// place.
#include "document/AtomicSave.h"

#include "document/FileAttributes.h"
#include "document/FileBytes.h"
#include "document/SaveFiles.h"
#include "platform/Directory.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velkard {

namespace saving {

SaveCallSeam& saveCallSeam()
{
    static SaveCallSeam seam;
    return seam;
}

bool resolveLinks(std::string& path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        errno = ENAMETOOLONG;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return false;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : joinPath(parentPath(path), target);
    }
    errno = ELOOP;
    return false; // a loop of links
}

// Used relative to the directory's descriptor, so that the target's path
// may be as long as the system allows.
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
    std::string name = ".";
    name.append(base, 0, kNameMax - kRandom - 2).append(".");
    for (const unsigned char r : random)
        name += kLetters[r % kLetters.size()];
    return name;
}

int createNamed(int dirFd, const std::string& base, std::string& name, int access)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(base);
        const int fd = systemCall(SaveCall::OpenNamed, [&] {
            return ::openat(
                dirFd, name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        });
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

FileStamp writtenStamp(int fd, const std::string& bytes)
{
    struct stat st
    {
    };
    ::fstat(fd, &st);
    return stampOf(st, bytes);
}

} // namespace saving

namespace {

using saving::FileDescriptor;
using saving::systemCall;
using saving::TemporaryName;

// The mask new files are made with. Read where the system shows it:
// setting it to read it would, for that moment, give the files other
// threads make (the toolkit's caches) another mode. A kernel without the
// field (before 4.7) leaves only that way.
mode_t currentUmask()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char status[1024];
        const ssize_t n = ::read(fd, status, sizeof status - 1);
        ::close(fd);
        status[n > 0 ? n : 0] = '\0';
        if (const char* at = std::strstr(status, "\nUmask:"))
            return static_cast<mode_t>(std::strtoul(at + 7, nullptr, 8)) & 0777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Gives the nameless file open on fd a temporary name in the directory,
// through its /proc link (or, where /proc is missing, AT_EMPTY_PATH, which
// needs privilege). Returns the name, or nothing when it cannot be linked.
std::optional<std::string> linkNameless(int fd, int dirFd, const std::string& base)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < saving::kNameAttempts; ++attempt) {
        std::string name = saving::temporaryName(base);
        const auto link = [&](int from, const char* path, int flags) {
            return systemCall(
                SaveCall::Link, [&] { return ::linkat(from, path, dirFd, name.c_str(), flags); });
        };
        if (link(AT_FDCWD, self.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (link(fd, "", AT_EMPTY_PATH) == 0)
            return name;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

bool writeAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = systemCall(SaveCall::Write, [&] { return ::write(fd, p, left); });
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

// Gives the new file the old one's owner and group where they differ from
// those it was created with. Only a privileged saver may give a file away,
// and a group only to a member of it; false when the system refuses.
bool takeOwner(int fd, const struct stat& old)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return false;
    const uid_t uid = st.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid;
    const gid_t gid = st.st_gid == old.st_gid ? static_cast<gid_t>(-1) : old.st_gid;
    if (uid == static_cast<uid_t>(-1) && gid == static_cast<gid_t>(-1))
        return true;
    return systemCall(SaveCall::Chown, [&] { return ::fchown(fd, uid, gid); }) == 0;
}

// The new file that is renamed over the target: a nameless one, named
// only for the rename, or a named temporary file beside the target.
class Replacement
{
public:
    Replacement(int dirFd, const std::string& base)
        : dirFd_(dirFd)
        , base_(base)
        , name_(dirFd, {})
    { }

    // Creates the file; false when it cannot be nameless here. A named one
    // that cannot be created throws.
    bool create(bool nameless, const std::string& fileName)
    {
        std::string name;
        const int fd = nameless ? systemCall(SaveCall::OpenNameless,
                           [&] { return ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); })
                                : saving::createNamed(dirFd_, base_, name, O_WRONLY);
        if (fd < 0) {
            if (nameless)
                return false;
            throw systemError("Cannot create file " + fileName, errno);
        }
        fd_.emplace(fd);
        name_.adopt(std::move(name));
        return true;
    }

    int fd() const { return fd_->get(); }

    // The text, flushed to disk.
    bool write(const std::string& bytes)
    {
        return writeAll(fd(), bytes) && systemCall(SaveCall::SyncFile, [&] { return ::fsync(fd()); }) == 0;
    }

    // Gives a nameless file the name itself, where there is none yet.
    bool linkAs(const std::string& name)
    {
        const std::string self = "/proc/self/fd/" + std::to_string(fd());
        const auto link = [&](int from, const char* path, int flags) {
            return systemCall(
                SaveCall::Link, [&] { return ::linkat(from, path, dirFd_, name.c_str(), flags); });
        };
        return link(AT_FDCWD, self.c_str(), AT_SYMLINK_FOLLOW) == 0 || link(fd(), "", AT_EMPTY_PATH) == 0;
    }

    // Renames the file over base. A nameless file gets its name just
    // before, and nothing else is done between the two, so that a save
    // killed there leaves a name for the shortest time. Returns NotLinked
    // when a nameless file cannot be linked, and NotRenamed where the
    // target cannot be renamed over but can be written (a file mounted on
    // its own, EBUSY; another file system under the name, EXDEV): nothing
    // was renamed, and the temporary name goes with the object. Throws
    // when the rename fails otherwise. The text was flushed before, so
    // closing the file afterwards has nothing left to report.
    enum Outcome { Renamed, NotLinked, NotRenamed };
    Outcome replace(const std::string& fileName)
    {
        if (name_.name().empty()) {
            auto linked = linkNameless(fd(), dirFd_, base_);
            if (!linked)
                return NotLinked;
            name_.adopt(std::move(*linked));
        }
        if (systemCall(SaveCall::Rename,
                [&] { return ::renameat(dirFd_, name_.name().c_str(), dirFd_, base_.c_str()); })
            != 0) {
            if (errno == EBUSY || errno == EXDEV)
                return NotRenamed;
            throw systemError("Error writing file " + fileName, errno);
        }
        name_.release();
        return Renamed;
    }

private:
    int dirFd_;
    const std::string& base_;
    TemporaryName name_; // declared before fd_: the file is closed first
    std::optional<FileDescriptor> fd_;
};

// Whether the directory open on dirFd is append-only: names can be added
// to it but none removed or renamed over, so the only save that leaves no
// stray name there is one in place.
bool appendOnly(int dirFd)
{
    int flags = 0;
    return ::ioctl(dirFd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
}

} // namespace

void setSaveCallSeam(SaveCallSeam seam)
{
    saving::saveCallSeam() = std::move(seam);
}

Saved saveAtomically(const std::string& fileName, const std::string& bytes)
{
    const auto cannotCreate
        = [&](int error = errno) { return systemError("Cannot create file " + fileName, error); };
    const auto writeError
        = [&](int error = errno) { return systemError("Error writing file " + fileName, error); };

    // A path longer than the system's limit is refused, as a load refuses
    // it, although the directory alone could still be opened.
    std::string target = fileName;
    if (target.empty() || target.back() == '/')
        throw cannotCreate(EISDIR);
    if (!saving::resolveLinks(target))
        throw cannotCreate();
    if (target.size() >= PATH_MAX)
        throw cannotCreate(ENAMETOOLONG);
    const std::string base = fileNameOf(target);
    if (base.empty() || base == "." || base == "..")
        throw cannotCreate(EISDIR);
    // Everything below is done relative to the directory: the temporary
    // file's name then never makes a path longer than the target's.
    FileDescriptor dir(::open(parentPath(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        throw cannotCreate();

    // A name longer than the directory's file system takes is refused
    // before anything is written.
    const long nameMax = ::fpathconf(dir.get(), _PC_NAME_MAX);
    if (base.size() > static_cast<std::size_t>(nameMax > 0 ? nameMax : NAME_MAX))
        throw cannotCreate(ENAMETOOLONG);

    // Only a regular file the user may write is replaced; it keeps its
    // permission bits, owner, group, links and extended attributes (its
    // ACL among them).
    struct stat old
    {
    };
    const bool exists = ::fstatat(dir.get(), base.c_str(), &old, 0) == 0;
    if (!exists && errno != ENOENT)
        throw cannotCreate();
    if (exists && !S_ISREG(old.st_mode))
        throw notRegular("Cannot create file " + fileName, old.st_mode);
    if (exists && ::faccessat(dir.get(), base.c_str(), W_OK, 0) != 0)
        throw cannotCreate(); // a file the user may not write stays as it is
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());

    // The new text is written to a file with no name (O_TMPFILE) where the
    // file system has them, so a save killed while writing leaves nothing;
    // it gets a temporary name only for the rename. Elsewhere a named
    // temporary file takes its place.
    // The old file is written in place where a new one would lose what it
    // has: its other hard links (which a rename would leave on the old
    // text), and, once the new file is made, the owner, group or extended
    // attributes it cannot be given. In an append-only directory no
    // temporary name could be removed: an existing file is written in
    // place, a new one made nameless and given its name once written.
    const std::string directory = parentPath(target);
    const bool keepsNames = appendOnly(dir.get());
    if (exists && (keepsNames || old.st_nlink > 1))
        return saving::writeInPlace(dir.get(), directory, base, bytes, fileName);
    for (const bool nameless : { true, false }) {
        Replacement file(dir.get(), base);
        if (keepsNames && !nameless)
            throw cannotCreate(EPERM);
        if (!file.create(nameless, fileName))
            continue;
        if (exists && (!takeOwner(file.fd(), old) || !takeAttributes(target, file.fd(), mode)))
            break;
        if ((!exists && systemCall(SaveCall::Chmod, [&] { return ::fchmod(file.fd(), mode); }) != 0)
            || !file.write(bytes))
            throw writeError();
        if (keepsNames) {
            if (!file.linkAs(base))
                throw cannotCreate();
            systemCall(SaveCall::SyncDirectory, [&] { return ::fsync(dir.get()); });
            return { saving::writtenStamp(file.fd(), bytes), {}, {} };
        }
        // Held open over the rename, the old file is freed only when it is
        // closed after it, not within the rename: the temporary name then
        // exists for a shorter time.
        const FileDescriptor replaced(exists
                ? ::openat(dir.get(), base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)
                : -1);
        const auto outcome = file.replace(fileName);
        if (outcome == Replacement::NotLinked)
            continue;
        if (outcome == Replacement::NotRenamed)
            break;
        // The new name is flushed too, so that a power cut cannot bring the
        // old file back. A file system that cannot flush a directory says
        // EINVAL.
        if (systemCall(SaveCall::SyncDirectory, [&] { return ::fsync(dir.get()); }) != 0 && errno != EINVAL)
            throw writeError();
        // Taken after the rename, which sets the file's change time.
        return { saving::writtenStamp(file.fd(), bytes), {}, {} };
    }
    return saving::writeInPlace(dir.get(), directory, base, bytes, fileName);
}

} // namespace velkard

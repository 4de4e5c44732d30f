// The atomic save, with POSIX calls, so that the target is replaced only
// once the new text is safely on disk.
#include "document/AtomicSave.h"

#include "document/FileAttributes.h"
#include "document/FileBytes.h"
#include "platform/Directory.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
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
    // Removes it now; false when the directory keeps it (append-only).
    bool remove()
    {
        if (name_.empty() || ::unlinkat(dirFd_, name_.c_str(), 0) == 0 || errno == ENOENT) {
            name_.clear();
            return true;
        }
        return false;
    }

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
    std::string name = ".";
    name.append(base, 0, kNameMax - kRandom - 2).append(".");
    for (const unsigned char r : random)
        name += kLetters[r % kLetters.size()];
    return name;
}

SaveCallSeam& saveCallSeam()
{
    static SaveCallSeam seam;
    return seam;
}

// Makes one of the save's system calls, unless a test fails it first.
template <typename Call> int systemCall(SaveCall which, Call&& call)
{
    if (const SaveCallSeam& seam = saveCallSeam()) {
        if (const int error = seam(which)) {
            errno = error;
            return -1;
        }
    }
    return call();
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

// Creates a named temporary file in the directory, open for writing (and
// reading, with O_RDWR as access); -1 when none can be.
int createNamed(int dirFd, const std::string& base, std::string& name, int access = O_WRONLY)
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

InPlaceStep& failingStep()
{
    static InPlaceStep step = InPlaceStep::None;
    return step;
}

// Whether a test has made this step fail. Failing the restore means
// failing the write before it too.
bool failsAt(InPlaceStep step)
{
    const InPlaceStep failing = failingStep();
    const bool fails = failing == step || (step == InPlaceStep::Write && failing == InPlaceStep::Restore);
    if (fails)
        errno = EIO;
    return fails;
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
    return ::fchown(fd, uid, gid) == 0;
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
                                : createNamed(dirFd_, base_, name);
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

    // Renames the file over base. A nameless file gets its name just
    // before, and nothing else is done between the two, so that a save
    // killed there leaves a name for the shortest time. Returns NotLinked
    // when a nameless file cannot be linked, and NotRenamed where the
    // target cannot be renamed over but can be written (a file mounted on
    // its own, EBUSY; another file system under the name, EXDEV): nothing
    // was renamed, and the temporary name goes with the object. Throws
    // when the rename fails otherwise. The text was flushed before, so
    // closing the file afterwards has nothing left to report.
    // Gives a nameless file the name itself, where there is none yet.
    bool linkAs(const std::string& name)
    {
        const std::string self = "/proc/self/fd/" + std::to_string(fd());
        return ::linkat(AT_FDCWD, self.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0
            || ::linkat(fd(), "", dirFd_, name.c_str(), AT_EMPTY_PATH) == 0;
    }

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

// Reads from one descriptor from offset 0 and writes what it reads to the
// other from offset 0; the number of bytes copied, or nothing on an error.
std::optional<off_t> copyFromStart(int from, int to)
{
    char buffer[65536];
    off_t offset = 0;
    while (true) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            return offset;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(to, buffer + done, static_cast<std::size_t>(n - done), offset + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return std::nullopt;
            done += w;
        }
        offset += n;
    }
}

bool writeAllAt(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the directory open on dirFd is append-only: names can be added
// to it but none removed or renamed over, so the only save that leaves no
// stray name there is one in place.
bool appendOnly(int dirFd)
{
    int flags = 0;
    return ::ioctl(dirFd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
}

// The stamp of the file open on fd once bytes are its text, flushed.
FileStamp writtenStamp(int fd, const std::string& bytes)
{
    struct stat st
    {
    };
    ::fstat(fd, &st);
    return stampOf(st, bytes);
}

// Writes bytes over base in place, so that the file keeps its inode: its
// owner, group, mode and hard links. Its old text is first copied to a
// backup beside it and flushed, so it is on disk whatever happens next;
// once whole, the backup is given the name interruptedSaveBackup looks
// for. If the new text cannot be written whole, the old text is written
// back; only if that fails too does the backup stay, and the error names
// it. A backup the directory will not let go (append-only) is named too.
Saved writeInPlace(int dirFd, const std::string& directory, const std::string& base, const std::string& bytes,
    const std::string& fileName)
{
    const auto cannotCreate
        = [&](int error = errno) { return systemError("Cannot create file " + fileName, error); };
    const auto writeError
        = [&](int error = errno) { return systemError("Error writing file " + fileName, error); };

    FileDescriptor fd(::openat(dirFd, base.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st
    {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        throw cannotCreate();
    if (!S_ISREG(st.st_mode))
        throw notRegular("Cannot create file " + fileName, st.st_mode);

    std::string backupName;
    FileDescriptor backup(createNamed(dirFd, base, backupName, O_RDWR));
    if (backup.get() < 0)
        throw cannotCreate();
    TemporaryName backupTemp(dirFd, backupName);
    // The backup may be read by whoever may read the file: its group too,
    // where the saver can give the backup that group.
    struct stat made
    {
    };
    const bool group = ::fstat(backup.get(), &made) == 0
        && (made.st_gid == st.st_gid || ::fchown(backup.get(), static_cast<uid_t>(-1), st.st_gid) == 0);
    const mode_t backupMode = permissionsOf(joinPath(directory, base), st.st_mode) & (group ? 0777 : 0707);
    const std::optional<off_t> oldSize = copyFromStart(fd.get(), backup.get());
    if (!dropInheritedAcl(backup.get()) || ::fchmod(backup.get(), backupMode) != 0 || !oldSize
        || ::fsync(backup.get()) != 0 || (::fsync(dirFd) != 0 && errno != EINVAL)
        || failsAt(InPlaceStep::Backup))
        throw writeError();
    // Named for what it is only now that it is whole, and never over an
    // earlier save's backup, which no one has looked at yet.
    const std::string recognised = backupNameOf(base);
    if (!recognised.empty()
        && ::renameat2(dirFd, backupName.c_str(), dirFd, recognised.c_str(), RENAME_NOREPLACE) == 0) {
        backupTemp.adopt(recognised);
        backupName = recognised;
        ::fsync(dirFd);
    }
    const auto keptCopy = [&] {
        const int error = backupTemp.remove() ? 0 : errno;
        return error ? std::pair(joinPath(directory, backupName), std::string(std::strerror(error)))
                     : std::pair(std::string(), std::string());
    };

    if (!failsAt(InPlaceStep::Write) && writeAllAt(fd.get(), bytes)
        && systemCall(
               SaveCall::Truncate, [&] { return ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())); })
            == 0
        && ::fsync(fd.get()) == 0) {
        Saved saved { writtenStamp(fd.get(), bytes), {}, {} };
        std::tie(saved.keptCopy, saved.keptBecause) = keptCopy();
        return saved;
    }
    const int writeFailure = errno;
    if (!failsAt(InPlaceStep::Restore) && copyFromStart(backup.get(), fd.get()) == oldSize
        && ::ftruncate(fd.get(), *oldSize) == 0 && ::fsync(fd.get()) == 0) {
        const auto [kept, because] = keptCopy();
        if (kept.empty())
            throw writeError(writeFailure);
        throw systemError(writeError().what()
                + ("; the copy of its old text " + kept + " cannot be removed (") + because + ")",
            writeFailure);
    }
    backupTemp.release();
    const std::string backupPath = joinPath(directory, backupName);
    throw OldTextKeptAside(
        writeError(writeFailure).what() + std::string("; its old text is kept in ") + backupPath, backupPath,
        std::strerror(writeFailure));
}

} // namespace

std::string backupNameOf(const std::string& base)
{
    const std::string name = "." + base + ".velkard-backup";
    return name.size() <= NAME_MAX ? name : std::string();
}

std::optional<std::string> interruptedSaveBackup(const std::string& fileName)
{
    std::string target = fileName;
    if (!resolveLinks(target))
        return std::nullopt;
    const std::string name = backupNameOf(fileNameOf(target));
    if (name.empty() || fileNameOf(target).empty())
        return std::nullopt;
    const std::string backup = joinPath(parentPath(target), name);
    struct stat st
    {
    };
    if (::lstat(backup.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return backup;
}

void restoreFromBackup(const std::string& fileName, const std::string& backup)
{
    saveAtomically(fileName, readFileBytes(backup, std::numeric_limits<std::size_t>::max()));
    removeBackup(backup);
}

void removeBackup(const std::string& backup)
{
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
        throw systemError("Cannot remove file " + backup, errno);
}

SaveMethod saveMethodFor(nlink_t links, bool ownerKept)
{
    return links > 1 || !ownerKept ? SaveMethod::InPlace : SaveMethod::Replace;
}

void failInPlaceStep(InPlaceStep step)
{
    failingStep() = step;
}

void setSaveCallSeam(SaveCallSeam seam)
{
    saveCallSeam() = std::move(seam);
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
    if (!resolveLinks(target))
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
    // temporary file takes its place. Where the new file cannot keep the old
    // one's owner, group, links or extended attributes, the old file is
    // written in place.
    // In an append-only directory no temporary name could be removed: an
    // existing file is written in place, a new one made nameless and given
    // its name once written.
    const std::string directory = parentPath(target);
    const bool keepsNames = appendOnly(dir.get());
    if (exists && (keepsNames || saveMethodFor(old.st_nlink, true) == SaveMethod::InPlace))
        return writeInPlace(dir.get(), directory, base, bytes, fileName);
    for (const bool nameless : { true, false }) {
        Replacement file(dir.get(), base);
        if (keepsNames && !nameless)
            throw cannotCreate(EPERM);
        if (!file.create(nameless, fileName))
            continue;
        if (exists
            && (saveMethodFor(old.st_nlink, takeOwner(file.fd(), old)) == SaveMethod::InPlace
                || !takeAttributes(target, file.fd(), mode)))
            break;
        if ((!exists && ::fchmod(file.fd(), mode) != 0) || !file.write(bytes))
            throw writeError();
        if (keepsNames) {
            if (!file.linkAs(base))
                throw cannotCreate();
            ::fsync(dir.get());
            return { writtenStamp(file.fd(), bytes), {}, {} };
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
        return { writtenStamp(file.fd(), bytes), {}, {} };
    }
    return writeInPlace(dir.get(), directory, base, bytes, fileName);
}

} // namespace velkard

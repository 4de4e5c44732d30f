// The save in place, for a file a new one cannot stand in for: its old text
// is first copied beside it and flushed, so that it is on disk whatever
// happens to the file while the new text is written over it.
#include "document/AtomicSave.h"

#include "document/FileAttributes.h"
#include "document/FileBytes.h"
#include "document/SaveFiles.h"
#include "platform/Directory.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace velkard {

namespace {

using saving::FileDescriptor;
using saving::systemCall;
using saving::TemporaryName;

// Reads from one descriptor from offset 0 and writes what it reads to the
// other from offset 0; the number of bytes copied, or nothing on an error.
std::optional<off_t> copyFromStart(int from, int to)
{
    char buffer[65536];
    off_t offset = 0;
    while (true) {
        const ssize_t n
            = systemCall(SaveCall::Read, [&] { return ::pread(from, buffer, sizeof buffer, offset); });
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            return offset;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = systemCall(SaveCall::Write, [&] {
                return ::pwrite(to, buffer + done, static_cast<std::size_t>(n - done), offset + done);
            });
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
        const ssize_t n = systemCall(SaveCall::Write,
            [&] { return ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done)); });
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The mode of the copy of a file's old text: the file's own permissions,
// never more (with an ACL's mask, the owning group's own bits). The group
// may read it only where the copy could be given the file's group: else
// the saver's own group would read what the file never let it read.
mode_t backupMode(int backupFd, const std::string& path, const struct stat& file)
{
    const auto giveGroup = [&] {
        return systemCall(SaveCall::Chown, [&] {
            return ::fchown(backupFd, static_cast<uid_t>(-1), file.st_gid);
        }) == 0;
    };
    struct stat made
    {
    };
    const bool group = ::fstat(backupFd, &made) == 0 && (made.st_gid == file.st_gid || giveGroup());
    return permissionsOf(path, file.st_mode) & (group ? 0777 : 0707);
}

} // namespace

namespace saving {

// Once whole, the backup is given the name interruptedSaveBackup looks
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

    FileDescriptor fd(systemCall(SaveCall::Open, [&] {
        return ::openat(dirFd, base.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }));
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
    const mode_t mode = backupMode(backup.get(), joinPath(directory, base), st);
    const std::optional<off_t> oldSize = copyFromStart(fd.get(), backup.get());
    if (!oldSize || !dropInheritedAcl(backup.get())
        || systemCall(SaveCall::Chmod, [&] { return ::fchmod(backup.get(), mode); }) != 0
        || systemCall(SaveCall::SyncFile, [&] { return ::fsync(backup.get()); }) != 0
        || (systemCall(SaveCall::SyncDirectory, [&] { return ::fsync(dirFd); }) != 0 && errno != EINVAL))
        throw writeError();
    // Named for what it is only now that it is whole, and never over an
    // earlier save's backup, which no one has looked at yet.
    const std::string recognised = backupNameOf(base);
    if (!recognised.empty() && systemCall(SaveCall::Rename, [&] {
            return ::renameat2(dirFd, backupName.c_str(), dirFd, recognised.c_str(), RENAME_NOREPLACE);
        }) == 0) {
        backupTemp.adopt(recognised);
        backupName = recognised;
        systemCall(SaveCall::SyncDirectory, [&] { return ::fsync(dirFd); });
    }
    // The backup removed; or its path and why it stays, kept then as said.
    const auto keptCopy = [&] {
        if (backupTemp.remove())
            return std::pair(std::string(), std::string());
        const int error = errno;
        backupTemp.release();
        return std::pair(joinPath(directory, backupName), std::string(std::strerror(error)));
    };

    if (writeAllAt(fd.get(), bytes)
        && systemCall(
               SaveCall::Truncate, [&] { return ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())); })
            == 0
        && systemCall(SaveCall::SyncFile, [&] { return ::fsync(fd.get()); }) == 0) {
        Saved saved { writtenStamp(fd.get(), bytes), {}, {} };
        std::tie(saved.keptCopy, saved.keptBecause) = keptCopy();
        return saved;
    }
    const int writeFailure = errno;
    if (copyFromStart(backup.get(), fd.get()) == oldSize
        && systemCall(SaveCall::Truncate, [&] { return ::ftruncate(fd.get(), *oldSize); }) == 0
        && systemCall(SaveCall::SyncFile, [&] { return ::fsync(fd.get()); }) == 0) {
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

} // namespace saving

std::string backupNameOf(const std::string& base)
{
    const std::string name = "." + base + ".velkard-backup";
    return name.size() <= NAME_MAX ? name : std::string();
}

std::optional<std::string> interruptedSaveBackup(const std::string& fileName)
{
    std::string target = fileName;
    if (!saving::resolveLinks(target))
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

} // namespace velkard

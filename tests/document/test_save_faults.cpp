// Save under faults: each system call of the save failing, a full disk, a
// read-only file system, and a saving process killed at random moments.
// The old file must survive each intact.
#include "DocumentTestSupport.h"
#include "document/Document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using velkard::Document;

namespace {

using filetest::FailingCalls;
using filetest::namesIn;
using SaveFaults = filetest::EachSaveMethod;
using filetest::readFile;
using velkard::SaveCall;

ino_t inodeOf(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

Document documentOf(std::size_t lines, char fill)
{
    Document doc;
    for (std::size_t i = 0; i < lines; ++i)
        doc.append(std::string(100, fill) + std::to_string(i));
    return doc;
}

TEST(SaveCalls, EachFailureKeepsTheOldFileOrFallsBack)
{
    using enum SaveCall;
    struct Case
    {
        const char* what;
        std::map<SaveCall, int> failing;
        std::vector<SaveCall> calls;
        const char* error; // empty: the save succeeds
        bool newText; // what the file holds afterwards
        bool sameFile; // the file keeps its inode: the old one stands, or was written in place
    };
    const Case cases[] = {
        // The new file takes the old one's attributes and mode; its text is
        // flushed before the rename, the directory after it.
        { "nothing fails", {},
            { OpenNameless, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile, Link,
                Rename, SyncDirectory },
            "", true, false },
        { "no nameless files here", { { OpenNameless, EOPNOTSUPP } },
            { OpenNameless, OpenNamed, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile,
                Rename, SyncDirectory },
            "", true, false },
        // Through /proc, then by the descriptor itself; then a named file.
        { "the nameless file cannot be linked", { { Link, EPERM } },
            { OpenNameless, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile, Link, Link,
                OpenNamed, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile, Rename,
                SyncDirectory },
            "", true, false },
        { "no temporary file at all", { { OpenNameless, EOPNOTSUPP }, { OpenNamed, EROFS } },
            { OpenNameless, OpenNamed }, "Cannot create file ", false, true },
        { "the text cannot be written", { { Write, ENOSPC } },
            { OpenNameless, ListAttributes, ListAttributes, GetAttribute, Chmod, Write },
            "Error writing file ", false, true },
        { "the file cannot be flushed", { { SyncFile, EIO } },
            { OpenNameless, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile },
            "Error writing file ", false, true },
        // A named file's name is removed again.
        { "the named file cannot be flushed", { { OpenNameless, EOPNOTSUPP }, { SyncFile, EIO } },
            { OpenNameless, OpenNamed, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile,
                Unlink },
            "Error writing file ", false, true },
        { "the rename fails", { { Rename, EIO } },
            { OpenNameless, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile, Link,
                Rename, Unlink },
            "Error writing file ", false, true },
        { "the named file's rename fails", { { OpenNameless, EOPNOTSUPP }, { Rename, EIO } },
            { OpenNameless, OpenNamed, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile,
                Rename, Unlink },
            "Error writing file ", false, true },
        // Renamed already: the new text stands, but it may not be on disk.
        { "the directory cannot be flushed", { { SyncDirectory, EIO } },
            { OpenNameless, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile, Link,
                Rename, SyncDirectory },
            "Error writing file ", true, false },
        { "the directory cannot be flushed on this file system", { { SyncDirectory, EINVAL } },
            { OpenNameless, ListAttributes, ListAttributes, GetAttribute, Chmod, Write, SyncFile, Link,
                Rename, SyncDirectory },
            "", true, false },
        // A new file that could not carry the old one's attributes: the old
        // one is written in place instead (see the in-place save's calls).
        { "the attributes cannot be read", { { ListAttributes, EIO } },
            { OpenNameless, ListAttributes, ListAttributes, Open, OpenNamed, GetAttribute, Read, Write, Read,
                RemoveAttribute, Chmod, SyncFile, SyncDirectory, Rename, SyncDirectory, Write, Truncate,
                SyncFile, Unlink },
            "", true, true },
    };
    const Document old = documentOf(3, 'o');
    const Document fresh = documentOf(5, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        filetest::TempDir dir;
        const std::string target = dir / "game.cfg";
        old.save(target);
        const ino_t inode = inodeOf(target);
        FailingCalls seam(c.failing);
        if (*c.error)
            filetest::expectErrorText([&] { fresh.save(target); }, c.error + target);
        else
            EXPECT_NO_THROW(fresh.save(target));
        EXPECT_EQ(seam.calls(), c.calls);
        EXPECT_EQ(readFile(target), (c.newText ? fresh : old).text());
        EXPECT_EQ(inodeOf(target) == inode, c.sameFile);
        EXPECT_EQ(dir.names(), std::vector<std::string> { "game.cfg" });
    }
}

// A small tmpfs of its own, so a test can fill it or make it read-only.
// Mounting needs root; without it the test is skipped.
class Tmpfs
{
public:
    explicit Tmpfs(const char* size)
    {
        std::string pattern = (fs::temp_directory_path() / "velkard-mnt-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        path_ = pattern;
        options_ = std::string("size=") + size;
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
    }
    ~Tmpfs()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty())
            ::rmdir(path_.c_str());
    }
    bool mounted() const { return mounted_; }
    const fs::path& path() const { return path_; }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
    }

private:
    fs::path path_;
    std::string options_;
    bool mounted_ = false;
};

#define SKIP_UNLESS_MOUNTED(fs)                                                                              \
    if (!(fs).mounted())                                                                                     \
    GTEST_SKIP() << "needs root (or CAP_SYS_ADMIN) to mount a tmpfs; run the tests as root"

// Fills the file system until only about `leave` bytes stay free.
void fillLeaving(const fs::path& dir, std::size_t leave)
{
    const fs::path filler = dir / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(1024, 'f');
    while (true) {
        struct statvfs st
        {
        };
        ASSERT_EQ(::fstatvfs(fd, &st), 0);
        const std::size_t free = st.f_bavail * st.f_frsize;
        if (free <= leave)
            break;
        const std::size_t chunk = std::min(block.size(), free - leave);
        if (::write(fd, block.data(), chunk) <= 0)
            break;
    }
    ::close(fd);
}

TEST_P(SaveFaults, FullDiskLeavesTheOldFileIntact)
{
    // A file with a second hard link is written in place, after a copy of
    // its old text: with 8 KiB free the copy fits but the new text does not.
    const Document old = documentOf(3, 'o');
    const Document large = documentOf(300, 'n'); // about 32 KB
    const std::pair<bool, std::size_t> cases[]
        = { { false, 0 }, { false, 8192 }, { true, 0 }, { true, 8192 } };
    for (const auto& [linked, leave] : cases) {
        SCOPED_TRACE("bytes left free: " + std::to_string(leave) + (linked ? ", hard-linked" : ""));
        Tmpfs disk("64k");
        SKIP_UNLESS_MOUNTED(disk);
        const std::string target = (disk.path() / "game.cfg").string();
        old.save(target);
        if (linked)
            fs::create_hard_link(target, disk.path() / "link.cfg");
        fillLeaving(disk.path(), leave);
        try {
            large.save(target);
            ADD_FAILURE() << "the save did not fail";
        } catch (const velkard::Error& e) {
            EXPECT_EQ(e.what(), "Error writing file " + target);
        }
        EXPECT_EQ(readFile(target), old.text());
        std::vector<std::string> names { "filler", "game.cfg" };
        if (linked) {
            EXPECT_EQ(readFile(disk.path() / "link.cfg"), old.text());
            names.push_back("link.cfg");
        }
        EXPECT_EQ(namesIn(disk.path()), names);
    }
}

TEST_P(SaveFaults, ReadOnlyMountRefusesTheSave)
{
    Tmpfs disk("64k");
    SKIP_UNLESS_MOUNTED(disk);
    const Document old = documentOf(3, 'o');
    const std::string existing = (disk.path() / "game.cfg").string();
    old.save(existing);
    ASSERT_TRUE(disk.makeReadOnly());
    for (const std::string& target : { existing, (disk.path() / "new.cfg").string() }) {
        SCOPED_TRACE(target);
        try {
            documentOf(5, 'n').save(target);
            ADD_FAILURE() << "the save did not fail";
        } catch (const velkard::Error& e) {
            EXPECT_EQ(e.what(), "Cannot create file " + target);
        }
    }
    EXPECT_EQ(readFile(existing), old.text());
    EXPECT_EQ(namesIn(disk.path()), std::vector<std::string> { "game.cfg" });
}

// Each failure carries the system's reason, which the window shows under
// its own message: a save and a load that fail, as root and as a user.
TEST(FileErrors, SayTheSystemsReason)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a read-only tmpfs, make a file immutable and act as a user";
    Tmpfs disk("64k");
    SKIP_UNLESS_MOUNTED(disk);
    const fs::path dir = disk.path();
    const Document doc = documentOf(3, 'o');
    doc.save((dir / "immutable.cfg").string());
    doc.save((dir / "private.cfg").string());
    ::chmod((dir / "private.cfg").c_str(), 0600);
    fs::create_directory(dir / "folder.cfg");
    ::chmod(dir.c_str(), 0777);
    const bool immutable
        = std::system(("chattr +i " + (dir / "immutable.cfg").string() + " 2>/dev/null").c_str()) == 0;

    struct Case
    {
        const char* what;
        std::function<void()> action;
        std::string reason;
        bool asUser = false;
    };
    const auto save = [&](const char* name) { return [&, name] { doc.save((dir / name).string()); }; };
    const auto load = [&](const char* name) { return [&, name] { Document().load((dir / name).string()); }; };
    std::vector<Case> cases = {
        { "save onto a directory", save("folder.cfg"), "Is a directory" },
        { "save into a missing directory", save("missing/x.cfg"), "No such file or directory" },
        { "open a directory", load("folder.cfg"), "Is a directory" },
        { "open a missing file", load("absent.cfg"), "No such file or directory" },
        { "open another's private file", load("private.cfg"), "Permission denied", true },
        { "save over another's file", save("private.cfg"), "Permission denied", true },
    };
    if (immutable)
        cases.push_back({ "save over an immutable file", save("immutable.cfg"), "Operation not permitted" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        const auto run = [&] {
            try {
                c.action();
            } catch (const velkard::Error& e) {
                reason = e.reason();
            }
        };
        if (c.asUser)
            EXPECT_EQ(filetest::runAs(1236, 1236, {},
                          [&] {
                              run();
                              throw velkard::Error(reason);
                          }),
                c.reason);
        else {
            run();
            EXPECT_EQ(reason, c.reason);
        }
    }
    if (immutable) {
        EXPECT_EQ(std::system(("chattr -i " + (dir / "immutable.cfg").string()).c_str()), 0);
    }
    ASSERT_TRUE(disk.makeReadOnly());
    std::string reason;
    try {
        doc.save((dir / "new.cfg").string());
    } catch (const velkard::Error& e) {
        reason = e.reason();
    }
    EXPECT_EQ(reason, "Read-only file system");
}

// A child saves two documents in turn, without end, and reports each save
// that finished through a pipe; the parent kills it at a random moment,
// until 500 saves have finished and 200 kills have fallen.
// Whenever it dies the file must be exactly one of the two documents. A
// killed save may leave its temporary file behind; that is allowed (with
// a nameless temporary file only between its naming and the rename).
TEST_P(SaveFaults, KilledSaveNeverLeavesAMix)
{
    // On tmpfs fsync costs nothing, so many saves fit in a short test; the
    // rename that makes a save atomic is the same on every file system.
    Tmpfs disk("4m");
    const fs::path dir = disk.mounted() ? disk.path() : fs::temp_directory_path();
    const std::string target = (dir / ("velkard-kill-" + std::to_string(::getpid()) + ".cfg")).string();
    const Document docs[2] = { documentOf(200, 'a'), documentOf(90, 'b') };
    const std::string texts[2] = { docs[0].text(), docs[1].text() };
    docs[0].save(target);

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicroseconds(0, 1500);
    int saves = 0;
    int kills = 0;
    for (int round = 0; (saves < 500 || kills < 200) && round < 1000; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            if (::write(pipeFds[1], "r", 1) != 1)
                ::_exit(1);
            for (unsigned i = round;; ++i) {
                docs[i % 2].save(target);
                if (::write(pipeFds[1], "s", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        // Time the kill from the moment the child starts saving, so the
        // cost of starting it does not use up the delay.
        char ready = 0;
        ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        char buffer[256];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            saves += static_cast<int>(n);
        ::close(pipeFds[0]);
        ++kills;

        const std::string now = readFile(target);
        ASSERT_TRUE(now == texts[0] || now == texts[1])
            << "after kill " << kills << " the file holds " << now.size() << " bytes of neither document";
    }
    EXPECT_GE(saves, 100) << "too few saves finished to exercise the kills";
    RecordProperty("saves", saves);
    RecordProperty("kills", kills);

    // Clear away what killed saves left behind.
    const std::string prefix = "." + fs::path(target).filename().string() + ".";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix))
            fs::remove(e.path());
    fs::remove(target);
}

INSTANTIATE_TEST_SUITE_P(, SaveFaults, ::testing::Bool(), filetest::saveMethodName);

} // namespace

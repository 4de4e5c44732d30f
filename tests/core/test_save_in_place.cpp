// Saves that must keep what the old file was: its other hard links, and
// its owner and group where the saver cannot give a new file away. These
// are written in place, after a copy of the old text is on disk.
#include "FileTestSupport.h"
#include "document/AtomicSave.h"
#include "document/Document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using velkard::Document;
using velkard::InPlaceStep;
using velkard::SaveMethod;

namespace {

using filetest::readFile;
using filetest::TempDir;
using filetest::writeFile;
using SaveInPlace = filetest::EachSaveMethod;

// Both the text each save writes and the expected content, through text(), come from this
// function, so the checks need no second literal. The two lines with their CRLF ends take 10 + 17
// = 27 bytes.
Document newText()
{
    Document doc;
    doc.loadBytes("name Ann\r\nbind w +forward\r\n");
    return doc;
}

// stat follows symbolic links, so a path through one reports the file it leads to. The function
// returns a value, which rules out an ASSERT here: a failed stat is recorded, and the caller goes
// on with a zeroed struct.
struct stat statOf(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Either reason alone is enough to rule out the rename: a link count above 1, or an owner that
// would not be kept. Only the row with one link and a kept owner expects Replace.
TEST(SaveMethod, RenamesUnlessTheNewFileWouldLoseSomething)
{
    struct Case
    {
        nlink_t links;
        bool ownerKept;
        SaveMethod method;
    };
    const Case cases[] = {
        { 1, true, SaveMethod::Replace },
        { 1, false, SaveMethod::InPlace },
        { 2, true, SaveMethod::InPlace },
        { 3, false, SaveMethod::InPlace },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.links) + " links, owner kept " + std::to_string(c.ownerKept));
        EXPECT_EQ(velkard::saveMethodFor(c.links, c.ownerKept), c.method);
    }
}

TEST_P(SaveInPlace, EveryHardLinkSeesTheNewText)
{
    TempDir dir;
    fs::create_directory(dir.path() / "other");
    const std::string file = dir / "game.cfg";
    writeFile(file, std::string(3000, 'o') + "\r\n"); // longer than the new text
    ::chmod(file.c_str(), 0640);
    fs::create_hard_link(file, dir / "other/linked.cfg");
    fs::create_symlink(dir / "other/linked.cfg", dir / "through-a-symlink.cfg");
    const ino_t inode = statOf(file).st_ino;

    for (const std::string& saved : { file, std::string(dir / "through-a-symlink.cfg") }) {
        SCOPED_TRACE(saved);
        newText().save(saved);
        for (const std::string& name : { file, std::string(dir / "other/linked.cfg") }) {
            EXPECT_EQ(readFile(name), newText().text()) << name;
            EXPECT_EQ(statOf(name).st_ino, inode);
            EXPECT_EQ(statOf(name).st_mode & 07777, 0640u);
        }
        EXPECT_EQ(statOf(file).st_nlink, 2u);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string> { "game.cfg", "other", "through-a-symlink.cfg" }));
    EXPECT_EQ(filetest::namesIn(dir.path() / "other"), std::vector<std::string> { "linked.cfg" });
}

TEST(SaveInPlaceFailure, AFailedStepLeavesTheOldTextReadable)
{
    // A hard link sends the save in place; a test seam fails one step.
    struct Case
    {
        InPlaceStep step;
        // With Restore failing, the content of the file itself is not checked; the old text must
        // be in the file the error names.
        bool inFile; // the old text is still in the file, else in the backup
    };
    const Case cases[] = {
        { InPlaceStep::Backup, true },
        { InPlaceStep::Write, true },
        { InPlaceStep::Restore, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        TempDir dir;
        const std::string file = dir / "game.cfg";
        const std::string oldText = "name Old\r\n";
        writeFile(file, oldText);
        fs::create_hard_link(file, dir / "linked.cfg");
        velkard::failInPlaceStep(c.step);
        // Stays empty unless the error carries a backup path, so the checks below can tell from it
        // which of the two errors arrived.
        std::string backup;
        try {
            newText().save(file);
            ADD_FAILURE() << "the save did not fail";
        } catch (const velkard::OldTextKeptAside& e) {
            backup = e.backup();
            EXPECT_EQ(e.what(), "Error writing file " + file + "; its old text is kept in " + backup);
        } catch (const velkard::Error& e) {
            EXPECT_EQ(e.what(), "Error writing file " + file);
        }
        // The seam is a setting outside this test's objects. Clearing it after the handlers keeps
        // the chosen failure from reaching the next case or a later test.
        velkard::failInPlaceStep(InPlaceStep::None);
        if (c.inFile) {
            EXPECT_EQ(backup, "");
            EXPECT_EQ(readFile(file), oldText);
            EXPECT_EQ(dir.names(), (std::vector<std::string> { "game.cfg", "linked.cfg" }));
        } else {
            // An ASSERT, because the next line reads the file at this path. The backup has to lie
            // beside the original, which makes three names with the two hard links.
            ASSERT_EQ(fs::path(backup).parent_path(), dir.path());
            EXPECT_EQ(readFile(backup), oldText);
            EXPECT_EQ(dir.names().size(), 3u);
        }
        // Holds in each case: even a save that fails must leave both names on one inode.
        EXPECT_EQ(statOf(file).st_ino, statOf(dir / "linked.cfg").st_ino);
    }
}

// A save in place killed after writing the new text over the old but
// before cutting the old text's tail (through the Truncate hook): the file
// is a mix, and the whole old text waits under the name the next open
// looks for; restoring it brings the old text back into the same file.
TEST(SaveInPlaceKilled, LeavesTheOldTextWhereTheNextOpenFindsIt)
{
    TempDir dir;
    const std::string file = dir / "game.cfg";
    const std::string oldText = std::string(200, 'o') + "\r\n";
    writeFile(file, oldText);
    fs::create_hard_link(file, dir / "linked.cfg");
    EXPECT_EQ(velkard::interruptedSaveBackup(file), std::nullopt);

    const pid_t child = ::fork();
    if (child == 0) {
        velkard::setSaveCallSeam([](velkard::SaveCall call) {
            if (call == velkard::SaveCall::Truncate)
                ::raise(SIGKILL);
            return 0;
        });
        newText().save(file);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::string mixed = newText().text() + oldText.substr(newText().text().size());
    EXPECT_EQ(readFile(file), mixed);
    const std::string backup = dir / ".game.cfg.velkard-backup";
    EXPECT_EQ(velkard::interruptedSaveBackup(file), backup);
    EXPECT_EQ(velkard::interruptedSaveBackup(dir / "through-nothing.cfg"), std::nullopt);
    EXPECT_EQ(readFile(backup), oldText);

    // A later save in place leaves that backup alone and none of its own.
    newText().save(dir / "linked.cfg");
    EXPECT_EQ(readFile(backup), oldText);
    EXPECT_EQ(
        dir.names(), (std::vector<std::string> { ".game.cfg.velkard-backup", "game.cfg", "linked.cfg" }));

    velkard::restoreFromBackup(file, backup);
    EXPECT_EQ(readFile(file), oldText);
    EXPECT_EQ(readFile(dir / "linked.cfg"), oldText);
    EXPECT_EQ(dir.names(), (std::vector<std::string> { "game.cfg", "linked.cfg" }));
}

TEST_P(SaveInPlace, AFileThatCannotBeRenamedOverIsWrittenInPlace)
{
    // A file mounted on its own (EBUSY), another file system under the
    // name (EXDEV).
    for (const int error : { EBUSY, EXDEV }) {
        SCOPED_TRACE(std::strerror(error));
        TempDir dir;
        const std::string file = dir / "game.cfg";
        writeFile(file, "name Old\r\n");
        const ino_t inode = statOf(file).st_ino;
        velkard::setSaveCallSeam([&](velkard::SaveCall call) {
            return call == velkard::SaveCall::Rename                    ? error
                : call == velkard::SaveCall::OpenNameless && GetParam() ? EOPNOTSUPP
                                                                        : 0;
        });
        newText().save(file);
        velkard::setSaveCallSeam({});
        EXPECT_EQ(readFile(file), newText().text());
        EXPECT_EQ(statOf(file).st_ino, inode);
        EXPECT_EQ(dir.names(), std::vector<std::string> { "game.cfg" });
    }
}

TEST(SaveInAppendOnlyDirectory, LeavesNoStrayNameOrSaysWhereItIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a directory append-only";
    TempDir dir;
    const std::string file = dir / "game.cfg";
    writeFile(file, "name Old\r\n");
    if (std::system(("chattr +a " + dir.path().string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system has no append-only directories";
    const ino_t inode = statOf(file).st_ino;

    // A new file is made whole before it gets its name.
    const velkard::Saved made = newText().save(dir / "new.cfg");
    EXPECT_EQ(made.keptCopy, "");
    EXPECT_EQ(readFile(dir / "new.cfg"), newText().text());
    // An existing one is written in place; its backup cannot be removed,
    // and the save says where it is.
    const velkard::Saved saved = newText().save(file);
    EXPECT_EQ(readFile(file), newText().text());
    EXPECT_EQ(statOf(file).st_ino, inode);
    ASSERT_NE(saved.keptCopy, "");
    EXPECT_EQ(readFile(saved.keptCopy), "name Old\r\n");
    EXPECT_EQ(saved.keptBecause, "Operation not permitted");
    std::vector<std::string> names { fs::path(saved.keptCopy).filename().string(), "game.cfg", "new.cfg" };
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.names(), names);
    EXPECT_EQ(std::system(("chattr -a " + dir.path().string()).c_str()), 0);
}

// Ids of users and groups that exist only in these tests.
constexpr uid_t kOwner = 1234;
constexpr gid_t kShared = 1235;
// Also passed as the saver's primary group, so the number serves as a uid and as a gid.
constexpr uid_t kSaver = 1236;
constexpr gid_t kOtherGroup = 1237;

// Saves newText() to path as user uid with primary group gid and the
// supplementary groups; returns the error text, or "" for a save that
// succeeded.
std::string saveAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::string& path)
{
    return filetest::runAs(uid, gid, groups, [&] { newText().save(path); });
}

TEST_P(SaveInPlace, KeepsTheOwnerAndGroupTheSaverCannotGive)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of other users and to save as one";
    struct Case
    {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        std::vector<gid_t> saverGroups;
        bool inPlace;
    };
    // An ordinary user cannot give a file to another owner, and can set its group only to one they
    // belong to. So rows one and three go in place, while rows two and four can be replaced by a
    // new file with the same owner and group.
    const Case cases[] = {
        { "another user's file, through a shared group", kOwner, kShared, 0660, { kShared }, true },
        { "the saver's file, in a group the saver is in", kSaver, kShared, 0640, { kShared }, false },
        { "the saver's file, in a group the saver is not in", kSaver, kOtherGroup, 0664, {}, true },
        { "the saver's file, in the saver's group", kSaver, kSaver, 0600, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The directory is made by root, and the chmod after it lets the saver's uid create and
        // rename files there, which the replacing cases need.
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string file = dir / "shared.cfg";
        writeFile(file, "name Old\r\n");
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const ino_t inode = statOf(file).st_ino;

        EXPECT_EQ(saveAs(kSaver, kSaver, c.saverGroups, file), "");
        const struct stat st = statOf(file);
        EXPECT_EQ(readFile(file), newText().text());
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        // An equal inode number means the file was rewritten, a different one that a new file took
        // its name. Old and new exist side by side until the rename, so their numbers cannot
        // coincide.
        EXPECT_EQ(st.st_ino == inode, c.inPlace) << "the atomic rename is the normal way";
        EXPECT_EQ(dir.names(), std::vector<std::string> { "shared.cfg" });
    }
}

// Runs each TEST_P of this suite once with false and once with true. The plain TEST cases above
// are not repeated.
INSTANTIATE_TEST_SUITE_P(, SaveInPlace, ::testing::Bool(), filetest::saveMethodName);

} // namespace

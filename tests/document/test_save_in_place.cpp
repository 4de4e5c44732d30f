// Saves that must keep what the old file was: its other hard links, and
// its owner and group where the saver cannot give a new file away. These
// are written in place, after a copy of the old text is on disk.
#include "DocumentTestSupport.h"
#include "document/AtomicSave.h"
#include "document/Document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using velkard::Document;
using velkard::SaveCall;

namespace {

using filetest::FailingCalls;
using filetest::readFile;
using filetest::TempDir;
using filetest::writeFile;
using SaveInPlace = filetest::EachSaveMethod;

Document newText()
{
    Document doc;
    doc.loadBytes("name Ann\r\nbind w +forward\r\n");
    return doc;
}

struct stat statOf(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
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

// What becomes of a save in place when one of its calls fails.
enum class Outcome {
    Refused, // "Cannot create file": nothing was written
    OldText, // "Error writing file": the old text is in the file, and no copy is left
    Saved, // the new text, and no copy left
    SavedCopyKept, // the new text; the copy of the old one stays, and the save says where
    KeptAside, // the old text could not be written back: it stays in the copy, which the error names
    OldTextCopyKept, // the old text written back; its copy stays, and the error says where
};

struct Step
{
    SaveCall call;
    Outcome failed; // what that call failing alone leads to
};

// The calls of a save in place, in the order it makes them.
constexpr Step kInPlaceCalls[] = {
    { SaveCall::Open, Outcome::Refused }, // the file, to be written
    { SaveCall::OpenNamed, Outcome::Refused }, // its backup, under a temporary name
    { SaveCall::GetAttribute, Outcome::Saved }, // the file's ACL: unread, the backup's group gets nothing
    { SaveCall::Read, Outcome::OldText }, // the old text read,
    { SaveCall::Write, Outcome::OldText }, // written into the backup,
    { SaveCall::Read, Outcome::OldText }, // to its end
    { SaveCall::RemoveAttribute, Outcome::OldText }, // an ACL the backup inherited
    { SaveCall::Chmod, Outcome::OldText }, // the backup's permissions
    { SaveCall::SyncFile, Outcome::OldText }, // the backup flushed,
    { SaveCall::SyncDirectory, Outcome::OldText }, // and its name
    { SaveCall::Rename, Outcome::Saved }, // named for what it is, or left under its temporary name
    { SaveCall::SyncDirectory, Outcome::Saved }, // that name flushed
    { SaveCall::Write, Outcome::OldText }, // the new text over the old
    { SaveCall::Truncate, Outcome::OldText }, // the file cut to its size
    { SaveCall::SyncFile, Outcome::OldText }, // and flushed
    { SaveCall::Unlink, Outcome::SavedCopyKept }, // the backup removed
};
constexpr std::size_t kNewTextWritten = 12; // the place of the new text's write

// Where the new text fails, what follows it: the old text written back
// from the backup, then the backup removed.
constexpr Step kRestoreCalls[] = {
    { SaveCall::Read, Outcome::KeptAside }, // the old text read from the backup,
    { SaveCall::Write, Outcome::KeptAside }, // written into the file,
    { SaveCall::Read, Outcome::KeptAside }, // to its end
    { SaveCall::Truncate, Outcome::KeptAside }, // the file cut to its size
    { SaveCall::SyncFile, Outcome::KeptAside }, // and flushed
    { SaveCall::Unlink, Outcome::OldTextCopyKept }, // the backup removed
};

// newText() saved over a file with a second hard link, which sends the
// save in place, the calls at the places given (from 0) failing with
// their errno.
struct InPlaceSave
{
    InPlaceSave(const std::string& oldText, std::map<std::size_t, int> failing)
    {
        writeFile(file, oldText);
        fs::create_hard_link(file, dir / "linked.cfg");
        FailingCalls seam({}, std::move(failing));
        try {
            saved = newText().save(file);
        } catch (const velkard::OldTextKeptAside& e) {
            error = e.what();
            reason = e.reason();
            keptAside = e.backup();
        } catch (const velkard::Error& e) {
            error = e.what();
            reason = e.reason();
        }
        calls = seam.calls();
    }

    TempDir dir;
    const std::string file = dir / "game.cfg";
    const std::string backup = dir / ".game.cfg.velkard-backup";
    std::vector<SaveCall> calls;
    velkard::Saved saved;
    std::string error; // what the save threw, "" for none
    std::string reason;
    std::string keptAside; // an OldTextKeptAside's backup
};

// Whatever call fails, the old text can be read, in the file or in the
// copy the error names, and no other name is left; each hard link still
// names the one file.
void expectOutcome(const InPlaceSave& save, Outcome outcome, const std::string& oldText, const char* reason)
{
    const std::vector<std::string> names { "game.cfg", "linked.cfg" };
    const std::vector<std::string> withBackup { ".game.cfg.velkard-backup", "game.cfg", "linked.cfg" };
    const std::string writeError = "Error writing file " + save.file;
    EXPECT_EQ(statOf(save.file).st_ino, statOf(save.dir / "linked.cfg").st_ino);
    EXPECT_EQ(save.keptAside, outcome == Outcome::KeptAside ? save.backup : "");
    EXPECT_EQ(save.reason, outcome == Outcome::Saved || outcome == Outcome::SavedCopyKept ? "" : reason);
    switch (outcome) {
    case Outcome::Refused:
        EXPECT_EQ(save.error, "Cannot create file " + save.file);
        EXPECT_EQ(readFile(save.file), oldText);
        EXPECT_EQ(save.dir.names(), names);
        break;
    case Outcome::OldText:
        EXPECT_EQ(save.error, writeError);
        EXPECT_EQ(readFile(save.file), oldText);
        EXPECT_EQ(save.dir.names(), names);
        break;
    case Outcome::Saved:
        EXPECT_EQ(save.error, "");
        EXPECT_EQ(readFile(save.file), newText().text());
        EXPECT_EQ(save.saved.keptCopy, "");
        EXPECT_EQ(save.dir.names(), names);
        break;
    case Outcome::SavedCopyKept:
        EXPECT_EQ(save.error, "");
        EXPECT_EQ(readFile(save.file), newText().text());
        EXPECT_EQ(save.saved.keptCopy, save.backup);
        EXPECT_EQ(save.saved.keptBecause, reason);
        EXPECT_EQ(readFile(save.backup), oldText);
        EXPECT_EQ(save.dir.names(), withBackup);
        break;
    case Outcome::KeptAside:
        EXPECT_EQ(save.error, writeError + "; its old text is kept in " + save.backup);
        EXPECT_EQ(readFile(save.backup), oldText);
        EXPECT_EQ(save.dir.names(), withBackup);
        break;
    case Outcome::OldTextCopyKept:
        EXPECT_EQ(save.error,
            writeError + "; the copy of its old text " + save.backup
                + " cannot be removed (Input/output error)");
        EXPECT_EQ(readFile(save.file), oldText);
        EXPECT_EQ(readFile(save.backup), oldText);
        EXPECT_EQ(save.dir.names(), withBackup);
        break;
    }
}

std::vector<SaveCall> callsOf(std::span<const Step> steps)
{
    std::vector<SaveCall> calls;
    for (const Step& step : steps)
        calls.push_back(step.call);
    return calls;
}

// The copy of the old text is on disk (flushed, and its name) before the
// new text is written over it, and each call failing alone leaves the old
// text readable.
TEST(SaveInPlaceCalls, EachFailureLeavesTheOldTextReadable)
{
    const std::string oldText = "name Old\r\n"; // shorter than the new text
    EXPECT_EQ(InPlaceSave(oldText, {}).calls, callsOf(kInPlaceCalls));
    for (std::size_t i = 0; i < std::size(kInPlaceCalls); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + " fails");
        const InPlaceSave save(oldText, { { i, EIO } });
        ASSERT_GT(save.calls.size(), i);
        EXPECT_EQ(save.calls[i], kInPlaceCalls[i].call);
        expectOutcome(save, kInPlaceCalls[i].failed, oldText, "Input/output error");
    }
}

// Where the new text cannot be written, the old one is written back from
// the copy; where that fails too, the copy stays and the error names it.
// The error's reason is the new text's.
TEST(SaveInPlaceCalls, EachFailedRestoreKeepsTheOldTextAside)
{
    const std::string oldText = std::string(300, 'o') + "\r\n"; // longer than the new text
    ASSERT_EQ(kInPlaceCalls[kNewTextWritten].call, SaveCall::Write);
    std::vector<SaveCall> calls = callsOf(std::span(kInPlaceCalls).first(kNewTextWritten + 1));
    for (const SaveCall call : callsOf(kRestoreCalls))
        calls.push_back(call);
    const InPlaceSave restored(oldText, { { kNewTextWritten, ENOSPC } });
    EXPECT_EQ(restored.calls, calls);
    expectOutcome(restored, Outcome::OldText, oldText, "No space left on device");
    for (std::size_t i = 0; i < std::size(kRestoreCalls); ++i) {
        SCOPED_TRACE("restore call " + std::to_string(i) + " fails");
        const std::size_t at = kNewTextWritten + 1 + i;
        const InPlaceSave save(oldText, { { kNewTextWritten, ENOSPC }, { at, EIO } });
        ASSERT_GT(save.calls.size(), at);
        EXPECT_EQ(save.calls[at], kRestoreCalls[i].call);
        expectOutcome(save, kRestoreCalls[i].failed, oldText, "No space left on device");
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
constexpr uid_t kSaver = 1236;
constexpr gid_t kOtherGroup = 1237;

// Saves newText() to path as user uid with primary group gid and the
// supplementary groups; returns the error text, or "" for a save that
// succeeded.
std::string saveAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::string& path)
{
    return filetest::runAs(uid, gid, groups, [&] { newText().save(path); });
}

// The file keeps its owner, group and mode. So does the copy of its old
// text that a save in place makes, as far as it may: the copy is the
// saver's, with the file's permissions, never more; its group may read it
// only where the copy could be given the file's group, else the saver's
// own group would read what the file never let it read.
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
        gid_t backupGroup;
        mode_t backupMode;
        nlink_t links = 1;
    };
    const Case cases[] = {
        { "another user's file, through a shared group", kOwner, kShared, 0660, { kShared }, true, kShared,
            0660 },
        { "the same, with two other hard links", kOwner, kShared, 0660, { kShared }, true, kShared, 0660, 3 },
        { "the saver's file, in a group the saver is in", kSaver, kShared, 0640, { kShared }, false, kShared,
            0640 },
        { "the saver's file, in a group the saver is not in", kSaver, kOtherGroup, 0664, {}, true, kSaver,
            0604 },
        { "the saver's file, in the saver's group", kSaver, kSaver, 0600, {}, false, kSaver, 0600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string file = dir / "shared.cfg";
        writeFile(file, "name Old\r\n");
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        std::vector<std::string> names { "shared.cfg" };
        for (nlink_t link = 1; link < c.links; ++link) {
            names.push_back("link" + std::to_string(link) + ".cfg");
            fs::create_hard_link(file, dir / names.back());
        }
        const ino_t inode = statOf(file).st_ino;

        EXPECT_EQ(saveAs(kSaver, kSaver, c.saverGroups, file), "");
        const struct stat st = statOf(file);
        for (const std::string& name : names)
            EXPECT_EQ(readFile(dir / name), newText().text()) << name;
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_nlink, c.links);
        EXPECT_EQ(st.st_ino == inode, c.inPlace) << "the atomic rename is the normal way";
        std::sort(names.begin(), names.end());
        EXPECT_EQ(dir.names(), names);

        // Saved again in place (another hard link sends it there), the
        // copy's removal failing, so that it stays to be looked at.
        fs::create_hard_link(file, dir / "linked.cfg");
        {
            const FailingCalls keepTheCopy({ { SaveCall::Unlink, EPERM } });
            EXPECT_EQ(saveAs(kSaver, kSaver, c.saverGroups, file), "");
        }
        const std::string backup = dir / ".shared.cfg.velkard-backup";
        const struct stat copy = statOf(backup);
        EXPECT_EQ(readFile(backup), newText().text());
        EXPECT_EQ(copy.st_uid, kSaver);
        EXPECT_EQ(copy.st_gid, c.backupGroup);
        EXPECT_EQ(copy.st_mode & 07777, c.backupMode);
    }
}

INSTANTIATE_TEST_SUITE_P(, SaveInPlace, ::testing::Bool(), filetest::saveMethodName);

} // namespace

// Reading directories by the names' own bytes, and the path helpers of the
// file dialogs.
#include "FileTestSupport.h"
#include "platform/Directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using velkard::readDirectory;

namespace {

using filetest::TempDir;

// Lets the tests compare listings without relying on the order in which a directory is read. A
// name listed twice or left out still shows.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Names a directory may hold that are not plain UTF-8 words.
const std::string kOddNames[] = {
    "caf\xe9.cfg", // Latin-1, not UTF-8
    "d\xff\xfe", "two\nlines.cfg", "-rf.cfg", std::string(255, 'n'), std::string(254, '\xe9'),
    "caf\xc3\xa9.cfg", // the UTF-8 form of the first one
};

TEST(Directory, ListsEveryNameByItsBytes)
{
    TempDir dir;
    std::vector<std::string> files;
    std::vector<std::string> directories;
    for (const std::string& name : kOddNames) {
        filetest::writeFile(dir / name, "x");
        // A Linux file name holds at most 255 bytes, so the name is cut to 250 before ".d" is
        // added: the 255-byte name gives a directory name of 252 bytes. The suffix also keeps it
        // apart from the file of the same name.
        ASSERT_EQ(::mkdir((dir / (name.substr(0, 250) + ".d")).c_str(), 0700), 0);
        files.push_back(name);
        directories.push_back(name.substr(0, 250) + ".d");
    }
    const velkard::DirectoryEntries entries = readDirectory(dir.path().string());
    EXPECT_EQ(sorted(entries.files), sorted(files));
    EXPECT_EQ(sorted(entries.directories), sorted(directories));
    // Passes the names back through joinPath, which must keep every byte for the directory to be
    // found.
    for (const std::string& name : directories)
        EXPECT_TRUE(velkard::isDirectory(velkard::joinPath(dir.path().string(), name))) << name;
}

TEST(Directory, ListsWhatEachEntryResolvesTo)
{
    TempDir dir;
    filetest::writeFile(dir / "file.cfg", "x");
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir / ".hidden").c_str(), 0700), 0);
    filetest::writeFile(dir / ".hidden.cfg", "x");
    // Neither a regular file nor a directory, so it must appear in neither list.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Link
    {
        const char* name;
        std::string target;
    };
    // The links cover each kind of target: a directory, a regular file, a pipe, a device, a
    // missing name and a link to itself. The last has no end to resolve to and must be left out,
    // not fail the listing.
    const Link links[] = {
        { "to-dir", "sub" },
        { "to-file.cfg", "file.cfg" },
        { "to-root", "/" },
        { "to-fifo", "pipe" },
        { "to-zero", "/dev/zero" },
        { "dangling", "absent" },
        { "loop", "loop" },
    };
    for (const Link& link : links)
        ASSERT_EQ(::symlink(link.target.c_str(), (dir / link.name).c_str()), 0) << link.name;

    const velkard::DirectoryEntries entries = readDirectory(dir.path().string());
    // Links are listed under their own names but sorted by what they point to; names with a
    // leading dot are listed too.
    EXPECT_EQ(
        sorted(entries.directories), (std::vector<std::string> { ".hidden", "sub", "to-dir", "to-root" }));
    EXPECT_EQ(sorted(entries.files), (std::vector<std::string> { ".hidden.cfg", "file.cfg", "to-file.cfg" }));

    EXPECT_TRUE(velkard::isDirectory(dir / "to-dir"));
    // isDirectory must agree with the listing: pipes, devices, broken links and regular files are
    // all refused.
    for (const char* name : { "to-fifo", "to-zero", "pipe", "dangling", "file.cfg" })
        EXPECT_FALSE(velkard::isDirectory(dir / name)) << name;
}

TEST(Directory, UnreadableDirectoryListsNothing)
{
    TempDir dir;
    filetest::writeFile(dir / "file", "x");
    // A missing path, a regular file and an empty path all give two empty lists instead of an
    // error.
    for (const std::string& path : { dir / "absent", dir / "file", std::string() }) {
        const velkard::DirectoryEntries entries = readDirectory(path);
        EXPECT_TRUE(entries.directories.empty() && entries.files.empty()) << path;
    }
}

TEST(Directory, CurrentDirectoryKeepsItsBytes)
{
    TempDir dir;
    const std::string odd = dir / "d\xe9r";
    ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
    // The current directory belongs to the whole process, so it is saved here and put back before
    // the results are checked.
    const std::string before = velkard::currentDirectory();
    ASSERT_EQ(::chdir(odd.c_str()), 0);
    const std::string inside = velkard::currentDirectory();
    // Must be called while still inside, since a relative name is completed from the current
    // directory.
    const std::string made = velkard::absolutePath("x.cfg");
    ASSERT_EQ(::chdir(before.c_str()), 0);
    // Compared with the canonical path because the temporary directory may itself be reached
    // through a link.
    EXPECT_EQ(inside, fs::canonical(odd).string());
    EXPECT_EQ(made, inside + "/x.cfg");
}

TEST(Directory, PathHelpers)
{
    struct Case
    {
        std::string path, absolute, parent, name;
    };
    // In "/a/./b/../c" the dot drops out and b is cancelled by "..", which leaves /a/c. At the
    // root ".." has nowhere to go, so "/../.." stays "/". Bytes that are not UTF-8 and the case of
    // letters are kept.
    const Case cases[] = {
        { "/", "/", "/", "" },
        { "/a", "/a", "/", "a" },
        { "/a/b/", "/a/b", "/a", "b" },
        { "//a//b", "/a/b", "/a", "b" },
        { "/a/./b/../c", "/a/c", "/a", "c" },
        { "/../..", "/", "/", "" },
        { "/T/Foo", "/T/Foo", "/T", "Foo" },
        { "/d\xe9r/\xff", "/d\xe9r/\xff", "/d\xe9r", "\xff" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(velkard::absolutePath(c.path), c.absolute);
        // Parent and name are taken from the expected absolute form, so a fault in absolutePath
        // does not spread to these two checks.
        EXPECT_EQ(velkard::parentPath(c.absolute), c.parent);
        EXPECT_EQ(velkard::fileNameOf(c.absolute), c.name);
    }
    // A name with no directory in it lies in the current one.
    EXPECT_EQ(velkard::parentPath("x.cfg"), ".");
    EXPECT_EQ(velkard::fileNameOf("x.cfg"), "x.cfg");
    EXPECT_EQ(velkard::fileNameOf("/a/"), "");
    // A slash is added only where the directory does not already end in one.
    EXPECT_EQ(velkard::joinPath("/", "a"), "/a");
    EXPECT_EQ(velkard::joinPath("/a", "-b"), "/a/-b");
    EXPECT_EQ(velkard::joinPath("/a/", "b"), "/a/b");

    // A path counts as under itself. The match is by whole names and by case: /T/Foobar starts
    // with the text /T/Foo but is a different directory.
    EXPECT_TRUE(velkard::isUnder("/T/Foo", "/T/Foo"));
    EXPECT_TRUE(velkard::isUnder("/T/Foo/x", "/T/Foo"));
    EXPECT_TRUE(velkard::isUnder("/T", "/"));
    EXPECT_FALSE(velkard::isUnder("/T/foo", "/T/Foo"));
    EXPECT_FALSE(velkard::isUnder("/T/Foobar", "/T/Foo"));
}

} // namespace

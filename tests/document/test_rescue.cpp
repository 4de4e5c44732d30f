// Rescue copies: written as a copy of a named file or of none, found by the
// next start only once no running program holds them, and removed whole.
#include "FileTestSupport.h"
#include "document/Rescue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using filetest::readFile;
using filetest::TempDir;

TEST(Rescue, ALeftCopyIsFoundOnlyOnceItsProgramIsGone)
{
    TempDir dir;
    const std::string folder = dir / "state/velkard";
    const velkard::FileStamp stamp { 1, 2, 3, 4, 5, 6 };
    {
        velkard::RescueCopy copy(folder);
        EXPECT_FALSE(copy.written());
        copy.write("name Ann\r\n", "/home/ann/my file\n.cfg", stamp);
        EXPECT_EQ(readFile(copy.path()), "name Ann\r\n");
        // Held by this program: not left behind.
        EXPECT_TRUE(velkard::leftRescues(folder).empty());
        copy.remove();
        EXPECT_FALSE(copy.written());
        copy.write("name Bob\r\n", "", std::nullopt);
    }
    // Ended without removing it, as a program killed or ended from outside.
    auto left = velkard::leftRescues(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(readFile(left[0].path), "name Bob\r\n");
    EXPECT_EQ(left[0].of, "");
    EXPECT_EQ(left[0].stamp, std::nullopt);
    EXPECT_GT(left[0].written, 0);

    // A copy of a named file, left by a process that died by SIGKILL while
    // holding it.
    const pid_t child = ::fork();
    if (child == 0) {
        velkard::RescueCopy copy(folder);
        copy.write("name Eve\r\n", "/home/ann/my file\n.cfg", stamp);
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    left = velkard::leftRescues(folder);
    ASSERT_EQ(left.size(), 2u);
    const auto eve = std::find_if(left.begin(), left.end(), [](const auto& l) { return !l.of.empty(); });
    ASSERT_NE(eve, left.end());
    EXPECT_EQ(eve->of, "/home/ann/my file\n.cfg");
    EXPECT_EQ(eve->stamp, stamp);
    EXPECT_EQ(readFile(eve->path), "name Eve\r\n");

    for (const auto& l : left)
        velkard::discardRescue(l);
    EXPECT_TRUE(velkard::leftRescues(folder).empty());
    EXPECT_EQ(filetest::namesIn(folder), std::vector<std::string> {});
}

TEST(Rescue, TheFolderFollowsXdgStateHome)
{
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string before = saved ? saved : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    ::setenv("XDG_STATE_HOME", "/var/tmp/state", 1);
    EXPECT_EQ(velkard::rescueDirectory(), "/var/tmp/state/velkard");
    ::setenv("XDG_STATE_HOME", "relative", 1); // not absolute: ignored
    ::setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(velkard::rescueDirectory(), "/home/ann/.local/state/velkard");
    ::setenv("HOME", home.c_str(), 1);
    if (saved)
        ::setenv("XDG_STATE_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

} // namespace

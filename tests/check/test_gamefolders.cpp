// Where the game reads its start files: the game folder a new
// configuration's first save starts in, the start files saved where the
// game never looks, and the check's note on them, in the README's words.
#include "FileTestSupport.h"
#include "check/GameCheck.h"
#include "check/GameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using velkard::check::gameFolderOf;
using velkard::check::isUnreadStartFile;

namespace {

struct FolderCase
{
    const char* name;
    std::vector<const char*> folders; // made under the home directory
    const char* found; // below home; empty: none
};

void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class GameFolder : public ::testing::TestWithParam<FolderCase>
{
};

} // namespace

TEST_P(GameFolder, IsTheFirstThatCanBeRead)
{
    const FolderCase& c = GetParam();
    const filetest::TempDir home;
    for (const char* folder : c.folders)
        fs::create_directories(home.path() / folder);
    // What the first one is instead, where it cannot be read.
    const fs::path first = home.path() / ".quakespasm/id1";
    if (c.name == std::string("a link loop")) {
        fs::create_directories(first.parent_path());
        fs::create_symlink("id1", first);
    } else if (c.name == std::string("a drive that is gone")) {
        fs::create_directories(first.parent_path());
        fs::create_symlink("/media/velkard-test-gone/id1", first);
    } else if (c.name == std::string("a file of that name")) {
        fs::create_directories(first.parent_path());
        filetest::writeFile(first, "");
    }
    EXPECT_EQ(gameFolderOf(home.path().string()), *c.found ? (home.path() / c.found).string() : "");
}

INSTANTIATE_TEST_SUITE_P(Home, GameFolder,
    ::testing::Values(FolderCase { "none", {}, "" },
        FolderCase { "only the user folder", { ".quakespasm" }, "" },
        FolderCase { "quakespasm's", { ".quakespasm/id1" }, ".quakespasm/id1" },
        FolderCase { "vkquake's alone", { ".vkquake/id1" }, ".vkquake/id1" },
        FolderCase {
            "quakespasm's first", { ".vkquake/id1", ".ironwail/id1", ".quakespasm/id1" }, ".quakespasm/id1" },
        FolderCase { "ironwail's before vkquake's", { ".vkquake/id1", ".ironwail/id1" }, ".ironwail/id1" },
        FolderCase { "a link loop", { ".ironwail/id1" }, ".ironwail/id1" },
        FolderCase { "a drive that is gone", {}, "" },
        FolderCase { "a file of that name", { ".vkquake/id1" }, ".vkquake/id1" }),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST(GameFolder, NoneWithoutAHome)
{
    EXPECT_EQ(gameFolderOf(""), "");
}

// Root lists any folder: the lookup runs as nobody, for whom the first
// folder is not readable (searchable only).
TEST(GameFolder, SkipsAFolderThatCannotBeRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as another user";
    const filetest::TempDir home;
    fs::create_directories(home.path() / ".quakespasm/id1");
    fs::create_directories(home.path() / ".vkquake/id1");
    for (const char* folder : { "", ".quakespasm", ".vkquake", ".vkquake/id1" })
        ::chmod((home.path() / folder).c_str(), 0755);
    ::chmod((home.path() / ".quakespasm/id1").c_str(), 0311);
    const std::string expected = (home.path() / ".vkquake/id1").string();
    EXPECT_EQ(filetest::runAs(65534, 65534, { 65534 },
                  [&] {
                      const std::string found = gameFolderOf(home.path().string());
                      if (found != expected)
                          throw std::runtime_error("found \"" + found + "\"");
                  }),
        "");
}

TEST(StartFile, IsUnreadOutsideAnId1OrAModFolder)
{
    const filetest::TempDir home;
    const fs::path h = home.path();
    for (const char* folder : { ".quakespasm/id1", ".quakespasm/mymod", "games/quake/id1",
             "games/quake/ezquake/configs", "games/loose", ".ezquake/qw", "elsewhere/id1" })
        fs::create_directories(h / folder);
    fs::create_directory_symlink(h / "elsewhere/id1", h / "linked");
    struct Case
    {
        const char* path;
        bool unread;
    } cases[] = {
        { ".quakespasm/id1/autoexec.cfg", false }, { ".quakespasm/autoexec.cfg", true }, // one level too high
        { ".quakespasm/config.cfg", true }, { ".quakespasm/mymod/autoexec.cfg", false },
        { "games/quake/id1/config.cfg", false },
        { "games/loose/autoexec.cfg", true }, // a folder with no id1 beside it
        { "autoexec.cfg", true }, // the home directory itself
        { ".quakespasm/mine.cfg", false }, // not a start file
        { ".quakespasm/Autoexec.cfg", false },
        { "games/quake/ezquake/configs/config.cfg", false }, // ezQuake's
        { ".ezquake/config.cfg", false }, { ".ezquake/qw/autoexec.cfg", false },
        { "linked/autoexec.cfg", false }, // an id1 reached through a link
        { "gone/autoexec.cfg", false }, // no folder to tell of
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isUnreadStartFile((h / c.path).string(), h.string()), c.unread);
    }
    // Without the home directory ezQuake's own folder is not known.
    EXPECT_TRUE(isUnreadStartFile((h / ".ezquake/config.cfg").string(), ""));
}

TEST(StartFile, TheCheckNotesOneTheGameNeverReads)
{
    const filetest::TempDir game;
    fs::create_directories(game.path() / "id1");
    const std::string note = std::string("the game never reads autoexec.cfg in this folder: it ")
        + std::string(velkard::check::kWhereTheGameReads);
    for (const fs::path& file : { game.path() / "autoexec.cfg", game.path() / "id1/autoexec.cfg" }) {
        SCOPED_TRACE(file.string());
        filetest::writeFile(file, "name Ann\n");
        const auto findings = velkard::check::checkFile(file, std::nullopt).findings;
        const bool noted = std::any_of(findings.begin(), findings.end(), [&](const auto& f) {
            return f.text == note && f.severity == velkard::check::Severity::note && f.line == 1;
        });
        EXPECT_EQ(noted, file.parent_path() == game.path());
    }
    // The check of text alone, as the window's of a new document, knows
    // no folder.
    for (const auto& f :
        velkard::check::checkText("name Ann\n", velkard::game::Engine::current, "autoexec.cfg"))
        EXPECT_NE(f.text, note);
}

// The window, the check and the README say it in the same words.
TEST(StartFile, TheReadmeSaysWhereTheGameReads)
{
    std::string readme = filetest::readFile(fs::path(VELKARD_SOURCE_DIR) / "README.md");
    ASSERT_FALSE(readme.empty());
    std::replace(readme.begin(), readme.end(), '\n', ' ');
    std::erase(readme, '`');
    const std::size_t section = readme.find("## Where the file belongs");
    ASSERT_NE(section, std::string::npos);
    const std::size_t words
        = readme.find("The game " + std::string(velkard::check::kWhereTheGameReads) + ".", section);
    EXPECT_LT(words, readme.find("## ", section + 1));
}

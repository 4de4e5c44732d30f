// Where the data files are looked for, and that the build puts them there.
#include "FileTestSupport.h"
#include "platform/DataFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using filetest::readFile;

// Sets environment variables for one test and puts the old values back.
class Environment
{
public:
    // A value of none removes the variable, which differs from setting it to an empty text.
    Environment(std::map<std::string, std::optional<std::string>> values)
    {
        for (const auto& [name, value] : values) {
            // The old value is copied before the variable is set, since setenv may invalidate the
            // pointer that getenv returned.
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            set(name, value);
        }
    }
    // Variables that did not exist before are removed again, so later tests see the environment as
    // it was.
    ~Environment()
    {
        for (const auto& [name, value] : saved_)
            set(name, value);
    }

private:
    static void set(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // None marks a variable that was not set.
    std::map<std::string, std::optional<std::string>> saved_;
};

struct CandidateCase
{
    const char* what;
    std::optional<std::string> dataHome, dataDirs, home;
    std::vector<std::string> expected; // after the two beside the executable
};

// An unset and an empty variable must both give the defaults. In "rel2:/d1::" the relative entry
// and the empty ones drop out, which leaves only /d1. Without XDG_DATA_HOME and HOME there is no
// user directory to expect.
const CandidateCase kCandidateCases[] = {
    { "both set", "/xh", "/d1:/d2", "/home/u", { "/xh/velkard", "/d1/velkard", "/d2/velkard" } },
    { "unset: the defaults", std::nullopt, std::nullopt, "/home/u",
        { "/home/u/.local/share/velkard", "/usr/local/share/velkard", "/usr/share/velkard" } },
    { "empty: the defaults", "", "", "/home/u",
        { "/home/u/.local/share/velkard", "/usr/local/share/velkard", "/usr/share/velkard" } },
    { "relative entries are ignored", "rel", "rel2:/d1::", "/home/u",
        { "/home/u/.local/share/velkard", "/d1/velkard" } },
    { "no home", std::nullopt, "/d1", std::nullopt, { "/d1/velkard" } },
};

TEST(DataFiles, CandidatesInOrder)
{
    for (const auto& c : kCandidateCases) {
        SCOPED_TRACE(c.what);
        // Lives for one round of the loop, so each case starts from the restored environment.
        Environment env(
            { { "XDG_DATA_HOME", c.dataHome }, { "XDG_DATA_DIRS", c.dataDirs }, { "HOME", c.home } });
        // These two depend only on the program's directory and come first: the directory itself,
        // then share/velkard beside it.
        std::vector<std::string> expected = { "/opt/v/bin", "/opt/v/share/velkard" };
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(velkard::dataDirCandidates("/opt/v/bin"), expected);
    }
    // Beside a program in the root directory, ../share/velkard is /share/velkard.
    EXPECT_EQ(velkard::dataDirCandidates("/").at(1), "/share/velkard");
}

TEST(DataFiles, FirstDirectoryWithTheTemplateWins)
{
    // Must be a writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/velkard-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path bin = root / "bin", share = root / "share/velkard", home = root / "home/velkard",
                   dirs = root / "dirs/velkard";
    // All three variables point into the temporary root, so data installed on the machine through
    // them cannot be found, above all in the case that expects nothing.
    Environment env({ { "XDG_DATA_HOME", (root / "home").string() },
        { "XDG_DATA_DIRS", (root / "dirs").string() }, { "HOME", root.string() } });

    struct Case
    {
        const char* what;
        std::vector<fs::path> files; // created; a final slash makes a directory
        std::optional<fs::path> found;
    };
    const auto asText = [](const std::optional<fs::path>& dir) {
        return dir ? std::optional<std::string>(dir->string()) : std::nullopt;
    };
    // Most cases put the template in two places to show that the earlier one wins; the others show
    // that another file, or a directory with the template's name, does not end the search.
    const Case cases[] = {
        { "beside the executable", { bin / "default.fil", share / "default.fil" }, bin },
        { "installed share", { share / "default.fil", home / "default.fil" }, share },
        { "data home", { home / "default.fil", dirs / "default.fil" }, home },
        { "data dirs", { dirs / "default.fil" }, dirs },
        { "descriptions alone do not count", { bin / "dscrptn.txt", dirs / "default.fil" }, dirs },
        { "a directory of that name does not count", { bin / "default.fil/", home / "default.fil" }, home },
        { "nowhere", {}, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each case, so that a template left by the one before cannot be found.
        for (const auto& d : { bin, share, home, dirs }) {
            fs::remove_all(d);
            fs::create_directories(d);
        }
        for (const auto& f : c.files) {
            // A path that ends in a slash has an empty filename(), which is how a case asks for a
            // directory.
            if (f.filename().empty())
                fs::create_directories(f);
            else
                std::ofstream(f) << "x\r\n";
        }
        EXPECT_EQ(velkard::findDataDir(bin), asText(c.found));
    }
    fs::remove_all(root);
}

// Goes up from tests/platform/test_datafiles.cpp through platform and tests to the top of the
// source tree. If __FILE__ is a relative path, this holds only from the directory it is relative
// to.
const fs::path kSourceData = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";

TEST(DataFiles, BuildPutsThemBesideTheProgram)
{
    // The test program is built into the same directory as the executable.
    const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    // The program's own directory is the first candidate, so this does not depend on the
    // environment.
    ASSERT_EQ(velkard::findDataDir(exeDir), exeDir.string());
    for (const char* name : { velkard::kTemplateFile, velkard::kDescriptionFile }) {
        SCOPED_TRACE(name);
        // Comparing the contents also catches a copy that is older than its source.
        EXPECT_EQ(readFile(exeDir / name), readFile(kSourceData / name));
    }
}

} // namespace

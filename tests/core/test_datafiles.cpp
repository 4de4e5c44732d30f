// Where the data files are looked for, and the shipped files themselves.
#include "FileTestSupport.h"
#include "document/Document.h"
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
    // Takes nullopt for a variable that must be absent during the test. The old value of each
    // variable is saved before that variable is changed, so the destructor can undo the change.
    Environment(std::map<std::string, std::optional<std::string>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The text is copied at once, because the pointer from getenv may no longer be valid
            // after the setenv or unsetenv that follows.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            set(name, value);
        }
    }
    // Runs at the end of the scope, so the values are also put back when a failed ASSERT returns
    // early. A variable that was unset before is removed again, not left empty.
    ~Environment()
    {
        for (const auto& [name, value] : saved_)
            set(name, value);
    }

private:
    static void set(const std::string& name, const std::optional<std::string>& value)
    {
        // Unset and empty are kept apart here, since the candidate cases test both.
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

struct CandidateCase
{
    const char* what;
    // nullopt runs the case with the variable unset.
    std::optional<std::string> dataHome, dataDirs, home;
    std::vector<std::string> expected; // after the two beside the executable
};

// In the relative case "rel2:/d1::" holds four entries, one relative, one absolute and two empty,
// and just /d1 gives a directory. The relative data home "rel" gives way to the default below
// HOME. With neither a data home nor HOME, the list has no entry for the user at all.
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
        // Lives for one pass of the loop, so the old values are back before the next case sets its
        // own.
        Environment env(
            { { "XDG_DATA_HOME", c.dataHome }, { "XDG_DATA_DIRS", c.dataDirs }, { "HOME", c.home } });
        // The share directory is a sibling of the executable's: /opt/v/bin gives
        // /opt/v/share/velkard.
        std::vector<std::string> expected = { "/opt/v/bin", "/opt/v/share/velkard" };
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(velkard::dataDirCandidates("/opt/v/bin"), expected);
    }
    // Beside a program in the root directory, ../share/velkard is /share/velkard.
    EXPECT_EQ(velkard::dataDirCandidates("/").at(1), "/share/velkard");
}

TEST(DataFiles, FirstDirectoryWithTheTemplateWins)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/velkard-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    // Declared in the order of the search. share lies below root because root is the parent of
    // bin.
    const fs::path bin = root / "bin", share = root / "share/velkard", home = root / "home/velkard",
                   dirs = root / "dirs/velkard";
    // All three variables point into the temporary tree, so data installed for the user running
    // the test cannot turn up in the "nowhere" case.
    Environment env({ { "XDG_DATA_HOME", (root / "home").string() },
        { "XDG_DATA_DIRS", (root / "dirs").string() }, { "HOME", root.string() } });

    struct Case
    {
        const char* what;
        std::vector<fs::path> files; // created; a final slash makes a directory
        std::optional<fs::path> found;
    };
    // The search result is compared as optional text, so the expected path is converted while an
    // absent one stays absent.
    const auto asText = [](const std::optional<fs::path>& dir) {
        return dir ? std::optional<std::string>(dir->string()) : std::nullopt;
    };
    // Where a case creates the template in two places, the second comes later in the search order,
    // so the expected result shows which one takes precedence.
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
        // All four directories exist and are empty before each case, so the outcome depends on the
        // files in them and not on which directories are there.
        for (const auto& d : { bin, share, home, dirs }) {
            fs::remove_all(d);
            fs::create_directories(d);
        }
        for (const auto& f : c.files) {
            // A path that ends in a slash has an empty filename(), which marks bin /
            // "default.fil/" as a directory to create.
            if (f.filename().empty())
                fs::create_directories(f);
            else
                std::ofstream(f) << "x\r\n";
        }
        EXPECT_EQ(velkard::findDataDir(bin), asText(c.found));
    }
    fs::remove_all(root);
}

// The first parent_path() drops the file name, the next two drop core and tests, which leaves the
// source root. Moving this file to another depth changes the number of steps needed.
const fs::path kSourceData = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";

// Every line end is CR LF, and the file ends in one.
void expectCrLfThroughout(const std::string& bytes)
{
    // Must come before the loop: once the last byte is known to be LF, each CR has a byte after it
    // and bytes[i + 1] stays in range. Empty content fails here too.
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            ASSERT_EQ(bytes[i + 1], '\n') << "lone CR at byte " << i;
        } else if (bytes[i] == '\n') {
            // The test for i > 0 keeps an LF in the first byte from reading before the start.
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
        }
    }
}

TEST(DataFiles, ShippedTemplate)
{
    const std::string bytes = readFile(kSourceData / velkard::kTemplateFile);
    // A failed ASSERT in the helper returns from the helper alone, so the checks below still run.
    expectCrLfThroughout(bytes);
    velkard::Document doc;
    doc.loadBytes(bytes);
    ASSERT_EQ(doc.count(), 50);
    // Bare console names: no blank may follow, or the value would be
    // written after two blanks.
    for (int i = 0; i < velkard::kVariableCount; ++i) {
        SCOPED_TRACE(i);
        // The search also gives npos for an empty line, which is why emptiness is checked
        // separately.
        EXPECT_EQ(doc.line(i).find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos);
        EXPECT_FALSE(doc.line(i).empty());
    }
    // Samples from the start, the middle and the end pin the order of the names, so a line
    // inserted or moved between them is noticed.
    EXPECT_EQ(doc.line(0), "cl_anglespeedkey");
    EXPECT_EQ(doc.line(4), "cl_bobup");
    EXPECT_EQ(doc.line(36), "sv_nostep");
    EXPECT_EQ(doc.line(46), "vid_wait");
    EXPECT_EQ(doc.line(velkard::kNameSlot), "name player");
    EXPECT_EQ(doc.line(velkard::kHostnameSlot), "hostname UNNAMED");
    EXPECT_EQ(doc.line(velkard::kColorSlot), "color 0 0");
}

TEST(DataFiles, ShippedDescriptions)
{
    const std::string bytes = readFile(kSourceData / velkard::kDescriptionFile);
    expectCrLfThroughout(bytes);
    velkard::Document doc;
    doc.loadBytes(bytes);
    // One description for each variable: a missing or extra line would change the count.
    ASSERT_EQ(doc.count(), velkard::kVariableCount);
    for (int i = 0; i < doc.count(); ++i) {
        SCOPED_TRACE(doc.line(i));
        // Two lines of a 160-pixel label hold about this much.
        EXPECT_LE(doc.line(i).size(), 50u);
        EXPECT_FALSE(doc.line(i).empty());
        // Tabs, bytes above 127 and some printable characters, such as brackets, the underscore
        // and the tilde, are outside the accepted set.
        EXPECT_EQ(doc.line(i).find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@"
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
            std::string::npos);
    }
}

TEST(DataFiles, BuildPutsThemBesideTheProgram)
{
    // The test program is built into the same directory as the executable.
    const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    // The program's own directory is the first candidate, so its template is found before one from
    // an installed copy.
    ASSERT_EQ(velkard::findDataDir(exeDir), exeDir.string());
    for (const char* name : { velkard::kTemplateFile, velkard::kDescriptionFile }) {
        SCOPED_TRACE(name);
        // Compares the bytes with the source files, so an outdated copy or one with converted line
        // ends fails.
        EXPECT_EQ(readFile(exeDir / name), readFile(kSourceData / name));
    }
}

} // namespace

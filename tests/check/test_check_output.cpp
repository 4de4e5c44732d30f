// What --check prints of a file's name and lines: nothing that a terminal
// takes for a control; and how much of a file it reads.
#include "FileTestSupport.h"
#include "check/GameCheck.h"
#include "document/FileBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CheckOutput, NamesKeepTheirBytesButNoControl)
{
    struct Case
    {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        { "autoexec.cfg", "autoexec.cfg" }, { "caf\xc3\xa9.cfg", "caf\xc3\xa9.cfg" }, // UTF-8 as it stands
        { "caf\xe9.cfg", "caf\xe9.cfg" }, // a Latin-1 name's own byte
        { "\x1b]0;title\x07.cfg", "\\x1b]0;title\\x07.cfg" }, { "a\rb\nc\td\x7f", "a\\rb\\nc\\td\\x7f" },
        { "\xc2\x9b"
          "2J",
            "\\xc2\\x9b2J" }, // C1 CSI in UTF-8
        { "\x9b"
          "2J",
            "\\x9b2J" }, // and as an 8-bit terminal reads it
        { "\xc2\xa0nbsp", "\xc2\xa0nbsp" }, { "\xe2\x82\xac", "\xe2\x82\xac" },
        { "cut\xe2\x82", "cut\xe2\\x82" }, // a sequence cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(velkard::check::shownFileName(c.name), c.shown);
    }
}

TEST(CheckOutput, FindingsEscapeTheLinesControls)
{
    const velkard::check::Finding finding { 2, 8, velkard::check::Severity::warning,
        "\"a\x1b[2J\tb\r\x9b\"" };
    // The text is Windows-1252: 0x9B is a printable character there.
    EXPECT_EQ(velkard::check::formatFinding("x\r.cfg", finding),
        "x\\r.cfg:2:8: warning: \"a\\x1b[2J\\tb\\r\xe2\x80\xba\"");
}

TEST(CheckOutput, ReadsUpToTheFirstNulOrTheBound)
{
    filetest::TempDir dir;
    const std::string file = dir / "x.cfg";
    filetest::writeFile(file, std::string("name Ann\r\n\0rest", 15));
    EXPECT_EQ(velkard::readFileText(file, 1000), "name Ann\r\n");
    EXPECT_EQ(velkard::readFileText(file, 4), "name");
    filetest::writeFile(file, std::string(100000, 'x') + '\0' + "y");
    EXPECT_EQ(velkard::readFileText(file, 1 << 20).size(), 100000u);
}

} // namespace

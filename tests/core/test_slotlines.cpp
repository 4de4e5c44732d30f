/*
 * Pins the console lines built by the rules in two ways. A parameterized table compares finished
 * lines with their exact text, covering kept blanks, quoting and the 255-character cut. Other
 * tests pass built lines to parseConsole and compare the tokens that come back, which shows that
 * the quotes hold a value together. That evidence rests on the parser, so the last test checks
 * parseConsole by itself.
 */
#include "ConsoleParser.h"
#include "rules/SlotLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

using namespace velkard::rules;
using velkard::test::parseConsole;
using velkard::test::Tokens;

namespace {

struct LineCase
{
    const char* what;
    // Already holds the finished line: the table calls the builder, so the test body only
    // compares.
    std::string built;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label instead of the
// raw bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.what;
}

class SlotLineTest : public testing::TestWithParam<LineCase>
{
};

TEST_P(SlotLineTest, BuildsTheLine)
{
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

// With the 5 characters of "name " this makes a line of exactly 255, so any further character has
// to be cut.
const std::string a250(250, 'a');

// Quotes count towards the 255 characters, and the value gives way to them: "name " and two quotes
// take 7, leaving 248 of the 250 letters. The semicolon that called for the quotes is cut off too,
// yet they stay. Command arguments are never quoted, even with a semicolon or slashes in them.
INSTANTIATE_TEST_SUITE_P(Lines, SlotLineTest,
    testing::Values(
        // Typing 'Ann' rewrites the slot at each keystroke.
        LineCase { "name A", nameLine("A"), "name A" }, LineCase { "name An", nameLine("An"), "name An" },
        LineCase { "name Ann", nameLine("Ann"), "name Ann" },
        LineCase { "empty name keeps its blank", nameLine(""), "name " },
        LineCase { "empty hostname keeps its blank", hostnameLine(""), "hostname " },
        LineCase { "blanks as typed, no quotes", nameLine(" Big  Ann "), "name  Big  Ann " },
        LineCase { "one slash is plain", hostnameLine("a/b"), "hostname a/b" },
        LineCase { "a lone quote stays", nameLine("a\"b"), "name a\"b" },
        LineCase { "semicolon quoted", nameLine("Ann;quit"), "name \"Ann;quit\"" },
        LineCase { "comment quoted", hostnameLine("a//b"), "hostname \"a//b\"" },
        LineCase { "quote inside becomes apostrophe", nameLine("say \"hi\";quit"), "name \"say 'hi';quit\"" },
        LineCase { "variable with semicolon", variableLine("sv_gravity", "800;x"), "sv_gravity \"800;x\"" },
        LineCase { "variable", variableLine("cl_forwardspeed", "400"), "cl_forwardspeed 400" },
        LineCase { "empty variable value", variableLine("cl_forwardspeed", ""), "cl_forwardspeed " },
        LineCase { "variable blanks as typed", variableLine("sv_gravity", "8 00 "), "sv_gravity 8 00 " },
        LineCase { "color", colorLine(4, 6), "color 4 6" },
        LineCase { "color two digits", colorLine(12, 0), "color 12 0" },
        LineCase { "command", commandLine("MAP", "e1m1"), "MAP e1m1" },
        LineCase { "empty argument keeps blank", commandLine("QUIT", ""), "QUIT " },
        LineCase { "item's own blank stays", commandLine("NET_SPEEDS ", "x"), "NET_SPEEDS  x" },
        LineCase {
            "command argument as typed", commandLine("SAY", "a;quit // \"x\""), "SAY a;quit // \"x\"" },
        // 255-character cuts.
        LineCase { "name of exactly 255", nameLine(a250), "name " + a250 },
        LineCase { "name cut at 255", nameLine(a250 + "bcd"), "name " + a250 },
        LineCase { "command cut at 255", commandLine("ECHO", std::string(300, 'x')),
            "ECHO " + std::string(250, 'x') },
        LineCase { "variable cut at 255", variableLine("sv_gravity", std::string(300, '9')),
            "sv_gravity " + std::string(244, '9') },
        LineCase { "color item cut", colorLine(1, 2), "color 1 2" },
        LineCase { "quoted cut keeps closing quote", nameLine(a250 + ";"),
            "name \"" + std::string(248, 'a') + "\"" },
        LineCase { "quoted cut on apostrophes", hostnameLine(std::string(300, '"') + ";"),
            "hostname \"" + std::string(244, '\'') + "\"" },
        LineCase { "cut leaves 255", cut(std::string(255, 'z')), std::string(255, 'z') },
        LineCase { "cut at 256", cut(std::string(256, 'z')), std::string(255, 'z') },
        LineCase { "cut empty", cut(""), "" }),
    [](const auto& info) {
        // Names within a suite must be unique, and labels that differ only in punctuation would
        // become equal; the index keeps them apart, as in "0_name_A".
        std::string name = std::to_string(info.index) + "_";
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Whatever the length, a value the game would split is read back by the
// game's console as one argument, and the line stays within 255 characters.
TEST(ValueLine, QuotedValueReadsBackAsOneArgument)
{
    // The last head has 201 characters, which leaves 52 for the value between its quotes.
    const std::string heads[] = { "name ", "hostname ", "sv_gravity ", std::string(200, 'h') + ' ' };
    for (const std::string& head : heads) {
        // The growing run of letters pushes the special characters across the cut. After "name "
        // there is room for 248, so from length 247 on the semicolon itself is lost and the line
        // must still be quoted.
        for (std::size_t length = 0; length <= 300; ++length) {
            const std::string value = std::string(length, 'v') + "a;quit//x\"y";
            SCOPED_TRACE(head + " + value of length " + std::to_string(value.size()));
            const std::string line = valueLine(head, value);
            ASSERT_LE(line.size(), 255u);
            ASSERT_EQ(line.back(), '"');
            const auto commands = parseConsole(line);
            // Fatal, like the next check, because the lines below index into the result.
            ASSERT_EQ(commands.size(), 1u);
            ASSERT_EQ(commands[0].size(), 2u);
            EXPECT_EQ(commands[0][0], head.substr(0, head.size() - 1));
            EXPECT_EQ(commands[0][1].find('"'), std::string::npos);
            // Skips the head and opening quote, and leaves out both quotes from the length: for
            // "name " and length 0 the line has 18 characters, so 11 are taken from position 6.
            EXPECT_EQ(commands[0][1], line.substr(head.size() + 1, line.size() - head.size() - 2));
        }
    }
}

// A template head too long to leave room for the value still gives a line
// whose quotes are both there.
TEST(ValueLine, OverlongHeadKeepsBothQuotes)
{
    // At 252 one character of the value still fits and at 253 none does; at 254 and 255 the head
    // itself must lose characters to make room for both quotes.
    for (std::size_t length : { 252u, 253u, 254u, 255u }) {
        SCOPED_TRACE(length);
        const std::string line = valueLine(std::string(length, 'h'), "a;b");
        EXPECT_LE(line.size(), 255u);
        EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 2);
        EXPECT_EQ(line.back(), '"');
    }
}

TEST(ValueLine, ReadsBackAsTheGameSplitsIt)
{
    struct Case
    {
        std::string line;
        // One entry per command, with the command's name as its first token.
        std::vector<Tokens> commands;
    } cases[] = {
        { nameLine("Ann;quit"), { { "name", "Ann;quit" } } },
        { hostnameLine("a//b"), { { "hostname", "a//b" } } },
        { variableLine("sv_gravity", "800;x"), { { "sv_gravity", "800;x" } } },
        { nameLine("say \"hi\";quit"), { { "name", "say 'hi';quit" } } },
        // Without the quotes the game would run "quit" or drop the rest.
        { "name Ann;quit", { { "name", "Ann" }, { "quit" } } },
        { "hostname a //b", { { "hostname", "a" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseConsole(c.line), c.commands);
    }
}

// The test helper itself, on the rules it stands for.
TEST(ConsoleParser, SplitsAndTokenizesLikeTheConsole)
{
    // A line end closes a command even inside an open quote, while a semicolon there does not. A
    // comment stops at the next semicolon, so z still runs. Slashes or a quote inside a word are
    // ordinary characters. Empty quotes give an empty token, but a command without tokens is
    // dropped.
    struct Case
    {
        std::string text;
        std::vector<Tokens> commands;
    } cases[] = {
        { "BIND j \"+jump;-forward; quit;\"", { { "BIND", "j", "+jump;-forward; quit;" } } },
        { "a;b\nc\r\nd e", { { "a" }, { "b" }, { "c" }, { "d", "e" } } },
        { "x // y;z", { { "x" }, { "z" } } },
        { "a:b{c}(d)'e'", { { "a", ":", "b", "{", "c", "}", "(", "d", ")", "'", "e", "'" } } },
        { "say \"open;end\ntail\"", { { "say", "open;end" }, { "tail\"" } } },
        { "x a//b c\"d //e", { { "x", "a//b", "c\"d" } } },
        { "\"\" ;;  \t", { { "" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseConsole(c.text), c.commands);
    }
}

} // namespace

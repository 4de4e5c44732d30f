/*
 * Checks how a typed value becomes a console line of at most 255 characters, and what the game
 * makes of that line. A table compares built lines with their expected text. The later tests send
 * lines through parseConsole, which splits text into commands and their words, or through
 * GameConsole, which runs a line and keeps the variables set, the other commands executed and the
 * complaints. The last two tests check these two models on their own, because the tests before
 * them rely on both. Each line is run in a new GameConsole, so no value carries over from one case
 * to the next.
 */
#include "ConsoleParser.h"
#include "GameConsole.h"
#include "rules/SlotLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

using namespace velkard::rules;
using velkard::test::Engine;
using velkard::test::GameConsole;
using velkard::test::parseConsole;
using velkard::test::Tokens;

namespace {

// One built line beside its expected text. The builder is called while the table is put together,
// so the row already holds its result.
struct LineCase
{
    // Shown in failures and also turned into the test's name, so it may hold blanks and
    // punctuation.
    const char* what;
    std::string built;
    std::string expected;
};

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

// 250 characters and the five of "name " make exactly 255, the longest line that is left whole.
const std::string a250(250, 'a');

// The cut rows count from 255. "sv_gravity " takes 11 characters and leaves 244 for a plain value.
// Quotes cost two more: "name " leaves 255 - 5 - 2 = 248, "hostname " 255 - 9 - 2 = 244. Whether
// to quote is decided on the whole value before the cut, so 250 letters and a semicolon stay
// quoted although the semicolon itself is cut off.
INSTANTIATE_TEST_SUITE_P(Lines, SlotLineTest,
    testing::Values(
        // Typing 'Ann' rewrites the slot at each keystroke.
        LineCase { "name A", nameLine("A"), "name A" }, LineCase { "name An", nameLine("An"), "name An" },
        LineCase { "name Ann", nameLine("Ann"), "name Ann" },
        LineCase { "empty name keeps its blank", nameLine(""), "name " },
        LineCase { "empty hostname keeps its blank", hostnameLine(""), "hostname " },
        LineCase { "one word as typed", nameLine("Ann"), "name Ann" },
        LineCase { "two words quoted", nameLine("Big Ann"), "name \"Big Ann\"" },
        LineCase { "host name of two words", hostnameLine("My Server"), "hostname \"My Server\"" },
        LineCase { "outer blanks kept inside", nameLine(" Big  Ann "), "name \" Big  Ann \"" },
        LineCase { "a tab quoted", nameLine("a\tb"), "name \"a\tb\"" },
        LineCase { "byte past 127 quoted", nameLine("Zo\xeb"), "name \"Zo\xeb\"" },
        LineCase { "apostrophe quoted", nameLine("Ann's"), "name \"Ann's\"" },
        LineCase { "colon quoted", hostnameLine("a:b"), "hostname \"a:b\"" },
        LineCase { "braces and parentheses quoted", nameLine("{x}"), "name \"{x}\"" },
        LineCase { "parenthesis quoted", hostnameLine("x)"), "hostname \"x)\"" },
        LineCase { "leading quote quoted", nameLine("\"Ann"), "name \"'Ann\"" },
        LineCase { "one slash is plain", hostnameLine("a/b"), "hostname a/b" },
        LineCase { "a lone quote stays", nameLine("a\"b"), "name a\"b" },
        LineCase { "semicolon quoted", nameLine("Ann;quit"), "name \"Ann;quit\"" },
        LineCase { "comment quoted", hostnameLine("a//b"), "hostname \"a//b\"" },
        LineCase { "quote inside becomes apostrophe", nameLine("say \"hi\";quit"), "name \"say 'hi';quit\"" },
        LineCase { "variable with semicolon", variableLine("sv_gravity", "800;x"), "sv_gravity \"800;x\"" },
        LineCase { "variable", variableLine("cl_forwardspeed", "400"), "cl_forwardspeed 400" },
        LineCase { "empty variable value", variableLine("cl_forwardspeed", ""), "cl_forwardspeed " },
        LineCase {
            "variable of two words", variableLine("cl_forwardspeed", "1 2"), "cl_forwardspeed \"1 2\"" },
        LineCase { "variable decimal as typed", variableLine("sv_aim", "0.93"), "sv_aim 0.93" },
        LineCase { "variable negative as typed", variableLine("scr_ofsx", "-5"), "scr_ofsx -5" },
        LineCase { "color", colorLine(4, 6), "color 4 6" },
        LineCase { "color two digits", colorLine(12, 0), "color 12 0" },
        LineCase { "block comment quoted", variableLine("sv_gravity", "/*x"), "sv_gravity \"/*x\"" },
        LineCase { "star slash inside is plain", hostnameLine("a/*b"), "hostname a/*b" },
        // 255-character cuts.
        LineCase { "name of exactly 255", nameLine(a250), "name " + a250 },
        LineCase { "name cut at 255", nameLine(a250 + "bcd"), "name " + a250 },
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
        // Test names must be unique and may not hold blanks or punctuation. The index keeps apart
        // descriptions that become equal once their other characters are replaced: the first row
        // becomes "0_name_A".
        std::string name = std::to_string(info.index) + "_";
        // The cast to unsigned char is needed because isalnum is undefined for negative values
        // other than EOF.
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Whatever the length, a value the game would split is read back by the
// game's console as one argument, and the line stays within 255 characters.
TEST(ValueLine, QuotedValueReadsBackAsOneArgument)
{
    // Heads of 5, 9, 11 and 201 characters. The last leaves 255 - 201 - 2 = 52 for the value, so
    // the cut comes at very different lengths.
    const std::string heads[] = { "name ", "hostname ", "sv_gravity ", std::string(200, 'h') + ' ' };
    for (const std::string& head : heads) {
        // The growing run of letters pushes the 13-character tail through the cut, so the line
        // ends once at each place in the tail and later before it.
        for (std::size_t length = 0; length <= 300; ++length) {
            // The tail holds a blank, a semicolon, a comment mark and a double quote, so the value
            // has to be quoted at every length.
            const std::string value = std::string(length, 'v') + "a b;quit//x\"y";
            SCOPED_TRACE(head + " + value of length " + std::to_string(value.size()));
            const std::string line = valueLine(head, value);
            ASSERT_LE(line.size(), 255u);
            // The closing quote has to survive the cut. Without it the argument would run on to
            // the end of the line.
            ASSERT_EQ(line.back(), '"');
            const auto commands = parseConsole(line);
            ASSERT_EQ(commands.size(), 1u);
            ASSERT_EQ(commands[0].size(), 2u);
            // The first word is the head without its closing blank.
            EXPECT_EQ(commands[0][0], head.substr(0, head.size() - 1));
            EXPECT_EQ(commands[0][1].find('"'), std::string::npos);
            // Takes the text between the quotes. For "name " and the shortest value the line has 5
            // + 1 + 13 + 1 = 20 characters, and the 13 from index 6 are the argument.
            EXPECT_EQ(commands[0][1], line.substr(head.size() + 1, line.size() - head.size() - 2));
        }
    }
}

// A template head too long to leave room for the value still gives a line
// whose quotes are both there.
TEST(ValueLine, OverlongHeadKeepsBothQuotes)
{
    // Lengths around the point where the two quotes stop fitting: 252 leaves one character for the
    // value, 253 leaves none, and at 254 and 255 the head itself has to be shortened to make room.
    for (std::size_t length : { 252u, 253u, 254u, 255u }) {
        SCOPED_TRACE(length);
        const std::string line = valueLine(std::string(length, 'h'), "a;b");
        EXPECT_LE(line.size(), 255u);
        // Neither the head nor the value holds a double quote, so the two counted are the
        // enclosing ones.
        EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 2);
        EXPECT_EQ(line.back(), '"');
    }
}

// What the game sets from the line: the text as typed (a double quote read
// as an apostrophe), and nothing else runs.
TEST(ValueLine, TheGameSetsTheValueAsTyped)
{
    const std::string values[]
        = { "Ann", "Big Ann", "My Server", "1 2", " lead", "tab\tin", "Zo\xeb", "Ann;quit", "a//b", "a:b",
              "it's", "(x)", "{x}", "say \"hi\";quit", "\"Ann", "a\"b", "400", "0.93", "/*x", "/* a */" };
    // A variable and the function that builds its line. The lambda captures nothing and so
    // converts to the plain function pointer.
    struct Field
    {
        const char* variable;
        std::string (*line)(std::string_view);
    } fields[] = {
        { "name", nameLine },
        { "hostname", hostnameLine },
        { "cl_forwardspeed", [](std::string_view v) { return variableLine("cl_forwardspeed", v); } },
    };
    for (const Field& field : fields) {
        for (const std::string& value : values) {
            for (const Engine engine : { Engine::Release1999, Engine::Current }) {
                const std::string line = field.line(value);
                SCOPED_TRACE(line);
                // New for each line, so a value left by an earlier line cannot hide one that sets
                // nothing.
                GameConsole game(engine);
                game.exec(line + "\r\n");
                std::string expected = value;
                // A double quote at the end shows that the line was quoted, since no plain value
                // in the list ends with one. Quoting turns inner double quotes into apostrophes;
                // the plain a"b keeps its own.
                if (line.back() == '"')
                    std::replace(expected.begin(), expected.end(), '"', '\'');
                EXPECT_EQ(game.value(field.variable), expected);
                // Text after a semicolon in the value must not have run as a command.
                EXPECT_TRUE(game.executed().empty());
                EXPECT_TRUE(game.complaints().empty());
            }
        }
    }
    // An empty value sets nothing.
    GameConsole game;
    game.exec(nameLine("") + "\r\n" + hostnameLine("") + "\r\n");
    EXPECT_EQ(game.value("name"), std::nullopt);
    EXPECT_EQ(game.value("hostname"), std::nullopt);
}

// The model on what the game makes of such values written as they stand.
TEST(GameConsole, ReadsUnquotedValuesAsTheGameDoes)
{
    // The cases show what quoting prevents. A blank, a colon or a byte past 127 ends the word, so
    // hostname keeps the first piece. A semicolon starts a new command. For name, two words or an
    // unclosed quote take in the rest of the line with its carriage return.
    struct Case
    {
        const char* line;
        const char* variable;
        std::string value;
        // Commands that ran besides the assignment itself.
        std::vector<Tokens> executed;
    } cases[] = {
        { "hostname My Server", "hostname", "My", {} },
        { "cl_forwardspeed 1 2", "cl_forwardspeed", "1", {} },
        { "name Big Ann", "name", "Big Ann\r", {} },
        { "name Ann;quit", "name", "Ann", { { "quit" } } },
        { "hostname a //b", "hostname", "a", {} },
        { "hostname a:b", "hostname", "a", {} },
        { "hostname Caf\xe9 Bar", "hostname", "Caf", {} },
        { "name \"Ann", "name", "Ann\r", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameConsole game;
        // The line ending is part of the check: its carriage return is the one that shows up in
        // two of the expected values.
        game.exec(std::string(c.line) + "\r\n");
        EXPECT_EQ(game.value(c.variable), c.value);
        EXPECT_EQ(game.executed(), c.executed);
    }
}

// The test helper itself, on the rules it stands for.
TEST(ConsoleParser, SplitsAndTokenizesLikeTheConsole)
{
    // Commands are split before comments are dropped, so in "x // y;z" the comment ends at the
    // semicolon and z still runs. A semicolon inside quotes does not split, but a newline does
    // even there. Commands with nothing in them vanish, while "" counts as one empty word.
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
    // Where a current engine reads otherwise: ":" stays in a word, "/*"
    // starts a comment up to "*/".
    const Case current[] = {
        { "connect host:26000", { { "connect", "host:26000" } } },
        { "fov /*x*/ 90 /* y", { { "fov", "90" } } },
        { "echo a/*b", { { "echo", "a/*b" } } },
        { "say \"/* hi */\"", { { "say", "/* hi */" } } },
    };
    // The engine has to be named here: without it ":" would be a word of its own, as in the first
    // table.
    for (const Case& c : current) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseConsole(c.text, Engine::Current), c.commands);
    }
}

} // namespace

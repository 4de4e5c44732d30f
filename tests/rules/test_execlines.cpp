// The Execution Commands dialog's lines as the game reads them: every item
// of the list under the game's name, and each kind of argument reaching
// its command whole, through a model of the game's console in both engines.
#include "GameConsole.h"
#include "document/Document.h"
#include "rules/ExecLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace velkard::rules;
using velkard::test::Engine;
using velkard::test::engineName;
using velkard::test::GameConsole;
using velkard::test::kEngines;
using velkard::test::Tokens;

namespace {

// Items the game has no command or variable for, in either engine, and
// those only the 1999 release has.
const std::set<std::string> kMissing = { "COM1", "COM2", "DECIMATE_SFX", "DECIMATE_SFX_SPEED",
    "DECIMATE_SFX_WIDTH", "GRABNEXTSND", "KILLSERVER", "MOUSE1", "MOUSE2", "MOUSE3", "NO", "NUMCHANNELS",
    "PROGRESTART", "RMSR", "SAVESND", "SOUND", "YES", "D_ADRAWFLAT", "NET_SPEEDS ", "R_ALIASSTATS",
    "R_CSHIFT", "R_DMABUF", "R_EDGECOUNT", "R_SHOWPOLYS", "R_SHOWVERTS", "R_WAVE", "SCR_SHOWCACHETHRASH" };
const std::set<std::string> kOnlyIn1999
    = { "R_DRAWORDER", "R_DSPEEDS", "R_GRAPHHEIGHT", "R_TIMEGRAPH", "SBINFO", "VID_DESCRIBEMODE" };

// An argument each kind of command takes.
std::string sampleArgument(Arguments arguments)
{
    switch (arguments) {
    case Arguments::Word:
        return "1";
    case Arguments::Text:
        return "Big Ann";
    case Arguments::Chat:
        return "hi";
    case Arguments::AliasText:
        return "go +forward";
    case Arguments::Several:
    case Arguments::None:
        break;
    }
    return "";
}

// Every item, given an argument of its kind: the game knows its name
// (unless it has none for it) and does with it what the item says: a
// variable takes the value, a command runs, an alias is defined; nothing
// else runs and nothing is refused.
TEST(ExecLinesInTheGame, EveryItemRunsUnderTheGamesName)
{
    for (const Command& command : kCommands) {
        const std::string item(command.item);
        const std::string argument = sampleArgument(command.arguments);
        const std::string line = commandLine(command, argument);
        for (const Engine engine : kEngines) {
            SCOPED_TRACE(testing::Message()
                << item << ": " << line << (engine == Engine::Current ? " (current engine)" : " (1999)"));
            GameConsole game(engine);
            game.exec(line + "\r\n");
            const std::string name = line.substr(0, line.find(' '));
            if (kMissing.contains(item) || (engine == Engine::Current && kOnlyIn1999.contains(item))) {
                EXPECT_EQ(game.complaints(), std::vector<std::string> { "Unknown command \"" + name + '"' });
                continue;
            }
            EXPECT_EQ(game.complaints(), std::vector<std::string> {});
            const bool ran = game.executed().size() == 1 && game.executed()[0][0] == name;
            const bool set = game.value(name) == argument;
            const bool defined = game.alias("go") == "+forward\n";
            EXPECT_TRUE(ran || set || defined) << testing::PrintToString(game.executed());
            EXPECT_LE(game.executed().size(), 1u);
        }
    }
}

// How each kind of argument is written, and what the command then reads.
struct Case
{
    const char* item;
    std::string typed;
    std::string line;
    std::vector<Tokens> executed;
    std::optional<std::pair<std::string, std::string>> value = std::nullopt; // variable, value
    std::optional<std::vector<Tokens>> executed1999 = std::nullopt; // where the 1999 release reads otherwise
};

TEST(ExecLinesInTheGame, ArgumentsReachTheirCommandsWhole)
{
    const std::string x250(250, 'x');
    const Case cases[] = {
        // A text command: quoted, so blanks and apostrophes stay in.
        { "NAME", "Big Ann", "name \"Big Ann\"", {}, { { "name", "Big Ann" } } },
        { "NAME", "Ann", "name \"Ann\"", {}, { { "name", "Ann" } } },
        { "NAME", "Ann;quit", "name \"Ann;quit\"", {}, { { "name", "Ann;quit" } } },
        { "ECHO", "it's", "echo \"it's\"", { { "echo", "it's" } } },
        { "ECHO", "a // b", "echo \"a // b\"", { { "echo", "a // b" } } },
        { "HOSTNAME", "My Server (EU)", "hostname \"My Server (EU)\"", {},
            { { "hostname", "My Server (EU)" } } },
        { "ECHO", x250 + "yy", "echo \"" + std::string(248, 'x') + '"',
            { { "echo", std::string(248, 'x') } } },
        // One word: quoted when the console would split or misread it.
        { "EXEC", "my file.cfg", "exec \"my file.cfg\"", { { "exec", "my file.cfg" } } },
        { "CONNECT", "host:26000", "connect \"host:26000\"", { { "connect", "host:26000" } } },
        { "MAP", "e1m1", "map e1m1", { { "map", "e1m1" } } },
        { "MAP", " e1m1 ", "map  e1m1 ", { { "map", "e1m1" } } },
        { "FOV", "110", "fov 110", {}, { { "fov", "110" } } },
        { "SENSITIVITY", "/*5", "sensitivity \"/*5\"", {}, { { "sensitivity", "/*5" } } },
        { "TIMELIMIT", "1 0", "timelimit \"1 0\"", {}, { { "timelimit", "1 0" } } },
        { "FRAGLIMIT", "Caf\xe9", "fraglimit \"Caf\xe9\"", {}, { { "fraglimit", "Caf\xe9" } } },
        // A ";" chains commands on purpose.
        { "MAP", "e1m1; god", "map e1m1; god", { { "map", "e1m1" }, { "god" } } },
        // A double quote cannot be quoted: as typed.
        { "EXEC", "a\"b", "exec a\"b", { { "exec", "a\"b" } } },
        { "NAME", "a\"b", "name a\"b", {}, { { "name", "a\"b" } } },
        // say reads the raw rest of the line.
        { "SAY", "hi there", "say hi there", { { "say", "hi there" } }, {}, { { { "say", "hi there\r" } } } },
        { "SAY", "a;b", "say \"a;b\"", { { "say", "a;b" } }, {}, { { { "say", "a;b\"" } } } },
        { "SAY", "x // y", "say \"x // y\"", { { "say", "x // y" } }, {}, { { { "say", "x // y\"" } } } },
        { "SAY", "/* hi */", "say \"/* hi */\"", { { "say", "/* hi */" } }, {},
            { { { "say", "/* hi */\"" } } } },
        // alias NAME TEXT: TEXT quoted when it has two words or a ";".
        { "ALIAS", "go +forward;+jump", "alias go \"+forward;+jump\"", {},
            { { "alias go", "+forward;+jump\n" } } },
        { "ALIAS", "go echo hi there", "alias go \"echo hi there\"", {},
            { { "alias go", "echo hi there\n" } } },
        { "ALIAS", "go +forward", "alias go +forward", {}, { { "alias go", "+forward\n" } } },
        // Commands of several words, and none, as typed.
        { "PLAYVOL", "misc/talk.wav 0.5", "playvol misc/talk.wav 0.5",
            { { "playvol", "misc/talk.wav", "0.5" } } },
        { "QUIT", "", "quit ", { { "quit" } } },
        { "IMPULSE1", "", "impulse 1", { { "impulse", "1" } } },
        { "IMPULSE0", "  ", "impulse 0", { { "impulse", "0" } } },
    };
    // Each item is found as the list spells it: in capitals, a trailing
    // blank and all.
    EXPECT_EQ(findCommand("NET_SPEEDS "), &kCommands[83]);
    EXPECT_EQ(findCommand("map"), nullptr);
    for (const Case& c : cases) {
        const Command* command = findCommand(c.item);
        ASSERT_TRUE(command) << c.item;
        const std::string line = commandLine(*command, c.typed);
        SCOPED_TRACE(line);
        EXPECT_EQ(line, c.line);
        EXPECT_LE(line.size(), velkard::kMaxLineLength);
        for (const Engine engine : kEngines) {
            SCOPED_TRACE(engineName(engine));
            GameConsole game(engine);
            game.exec(line + "\r\n");
            EXPECT_EQ(game.complaints(), std::vector<std::string> {});
            EXPECT_EQ(game.executed(),
                engine == Engine::Release1999 && c.executed1999 ? *c.executed1999 : c.executed);
            if (c.value && c.value->first.starts_with("alias ")) {
                EXPECT_EQ(game.alias(c.value->first.substr(6)), c.value->second);
            } else if (c.value) {
                EXPECT_EQ(game.value(c.value->first), c.value->second);
            }
        }
    }
}

// An impulse item is the whole command: an argument is refused.
TEST(ExecLines, ImpulseTakesNoArgument)
{
    for (const char* typed : { "5", "1;quit", " x " }) {
        SCOPED_TRACE(typed);
        try {
            commandLine(*findCommand("IMPULSE3"), typed);
            FAIL() << "accepted";
        } catch (const velkard::Error& error) {
            EXPECT_STREQ(error.what(), "IMPULSE3 takes no argument");
        }
    }
}

// The model on what the game makes of such arguments written as typed.
TEST(GameConsole, ReadsArgumentsAsEachCommandDoes)
{
    struct ModelCase
    {
        const char* line;
        std::vector<Tokens> executed;
        std::vector<std::string> complaints;
        Engine engine = Engine::Release1999;
    } cases[] = {
        { "echo it's", { { "echo", "it ' s" } }, {} },
        { "exec my file.cfg", {}, { "exec <filename> : execute a script file" } },
        { "connect host:26000", { { "connect", "host" } }, {} },
        { "connect host:26000", { { "connect", "host:26000" } }, {}, Engine::Current },
        { "alias go +forward;+jump", { { "+jump" } }, {} }, // runs +jump at once
        { "FOV 110", {}, { "Unknown command \"FOV\"" } },
        { "IMPULSE1", {}, { "Unknown command \"IMPULSE1\"" } },
        { "say \"hi there\"", { { "say", "hi there\"" } }, {} },
        { "say \"hi there\"", { { "say", "hi there" } }, {}, Engine::Current },
        { "r_draworder 1", {}, { "Unknown command \"r_draworder\"" }, Engine::Current },
        { "alias x quit\nX", { { "quit" } }, {} },
        { "alias loop loop\nloop", {}, { "alias loop" } },
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.line);
        GameConsole game(c.engine);
        game.exec(std::string(c.line) + "\r\n");
        EXPECT_EQ(game.executed(), c.executed);
        EXPECT_EQ(game.complaints(), c.complaints);
    }
    GameConsole game;
    game.exec("name Big Ann\r\n");
    EXPECT_EQ(game.value("name"), "Big Ann\r");
    game.exec("fov 110\r\nFOV 90\r\n");
    EXPECT_EQ(game.value("fov"), "110");
    EXPECT_EQ(game.value("FOV"), std::nullopt);
}

} // namespace

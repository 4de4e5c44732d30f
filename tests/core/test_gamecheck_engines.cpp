// The check by each engine's profile: the names and keys each engine knows,
// the engine chosen for a file, the whole start of a game folder, and what
// each engine does otherwise than Quakespasm. The Quakespasm rows were
// confirmed in the real engine (realgame.sh) first.
#include "FileTestSupport.h"
#include "check/GameCheck.h"
#include "check/Profile.h"
#include "rules/KeyBinding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace velkard::check;
using namespace velkard::game;

namespace {

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;
constexpr Severity N = Severity::note;

std::string listed(const std::vector<Finding>& found)
{
    std::string all;
    for (const Finding& f : found)
        all += formatFinding("", f) + '\n';
    return all;
}

// Each engine's list holds names of its own, its keys, and lacks those of
// others: one row an engine, each name as its source registers it.
struct NamesCase
{
    Engine engine;
    const char* command;
    const char* variable;
    const char* key;
    const char* notAName; // a name another engine has
};

void PrintTo(const NamesCase& c, std::ostream* os)
{
    *os << profile(c.engine).name;
}

class EngineNames : public testing::TestWithParam<NamesCase>
{
};

TEST_P(EngineNames, HoldEachEnginesOwn)
{
    const NamesCase& c = GetParam();
    const GameNames& names = gameNames(c.engine);
    EXPECT_TRUE(names.isCommand(c.command));
    EXPECT_TRUE(names.isVariable(c.variable));
    EXPECT_TRUE(names.isKey(c.key));
    EXPECT_FALSE(names.isCommand(c.notAName) || names.isVariable(c.notAName));
    // Every engine has the commands the check reads.
    for (const char* command : { "bind", "unbind", "alias", "exec" })
        EXPECT_TRUE(names.isCommand(command)) << command;
}

INSTANTIATE_TEST_SUITE_P(Profiles, EngineNames,
    testing::Values(NamesCase { Engine::original, "changelevel2", "gl_keeptjunctions", "AUX32", "cvarlist" },
        NamesCase { Engine::current, "cvarlist", "r_lightmapwide", "KP_5", "cl_gun_x" },
        NamesCase { Engine::ironwail, "+altmodifier", "cl_gun_x", "CAPSLOCK", "autofastload" },
        NamesCase { Engine::vkquake, "fastload", "host_phys_max_ticrate", "MOUSE5", "joy_deadzone" },
        NamesCase { Engine::spiked, "enablecsqc", "joy_deadzone", "KP_5", "cl_gun_x" },
        NamesCase { Engine::joequake, "billiards_save", "cl_demospeed", "MOUSE6", "+fire" },
        NamesCase { Engine::ezquake, "+fire", "cl_warncmd", "RALT", "+weaponwheel" },
        NamesCase { Engine::fte, "+weaponwheel", "cmd_maxbuffersize", "APOSTROPHE", "+button9" },
        NamesCase { Engine::darkplaces, "+button9", "cl_movement", "JOY5", "+weaponwheel" }));

// Names made at run time, listed by hand; defaults as the source sets them,
// the game data's default.cfg beside the 1999 release's names.
TEST(EngineNames, HoldRunTimeNamesDefaultsAndDefaultCfg)
{
    EXPECT_TRUE(gameNames(Engine::original).isCommand("com1"));
    EXPECT_TRUE(gameNames(Engine::ezquake).isVariable("hud_clock_show"));
    EXPECT_TRUE(gameNames(Engine::ezquake).isVariable("hud_group1_show"));
    EXPECT_EQ(gameNames(Engine::current).defaultOf("host_maxfps"), "72");
    EXPECT_EQ(gameNames(Engine::current).defaultOf("cl_nosuchvariable"), std::nullopt);
    for (const Engine engine : { Engine::current, Engine::original }) {
        const auto& aliases = gameNames(engine).defaultAliases();
        EXPECT_NE(std::find(aliases.begin(), aliases.end(), "zoom_in"), aliases.end());
    }
    EXPECT_TRUE(gameNames(Engine::fte).defaultAliases().empty());
}

TEST(EngineNames, NamedForTheCommandLine)
{
    for (const Engine engine : engines())
        EXPECT_EQ(engineNamed(profile(engine).name), engine);
    EXPECT_EQ(engineNamed("current"), Engine::current);
    EXPECT_EQ(engineNamed("quake2"), std::nullopt);
    EXPECT_TRUE(engineNameList().starts_with("quakespasm (or current), ironwail, ")) << engineNameList();
    EXPECT_TRUE(engineNameList().ends_with(", darkplaces, original")) << engineNameList();
}

// The engine chosen for a file: by the names it knows, or the banner the
// engine writes; a mixed or small file stays with Quakespasm.
struct ChoiceCase
{
    const char* what;
    std::string text;
    Engine chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.what;
}

class EngineChoice : public testing::TestWithParam<ChoiceCase>
{
};

TEST_P(EngineChoice, TakesTheEngineThatKnowsTheFile)
{
    const ChoiceCase& c = GetParam();
    const CheckResult result = checkStartFile(c.text, std::nullopt, "", "choose another with --engine=NAME");
    EXPECT_EQ(result.engine, c.chosen) << listed(result.findings);
    ASSERT_FALSE(result.findings.empty());
    const Finding& note = result.findings.front();
    EXPECT_EQ(note.line, 1);
    EXPECT_EQ(note.severity, N);
    EXPECT_EQ(note.text, result.choice);
    EXPECT_TRUE(note.text.starts_with("checked as " + std::string(profile(c.chosen).title) + " reads it"))
        << note.text;
    EXPECT_TRUE(note.text.ends_with("choose another with --engine=NAME")) << note.text;
}

const std::string kCommon = "bind w +forward\nbind MOUSE1 +attack\nsensitivity 5\nvolume 0.5\n";

INSTANTIATE_TEST_SUITE_P(Files, EngineChoice,
    testing::Values(
        ChoiceCase { "Quakespasm", kCommon + "r_lightmapwide 1\nexternal_textures 1\n", Engine::current },
        ChoiceCase { "Ironwail", kCommon + "cl_gun_x 0\ncl_gun_y 0\ncl_gun_z 0\n", Engine::ironwail },
        ChoiceCase { "vkQuake", kCommon + "host_phys_max_ticrate 72\nautofastload 1\n", Engine::vkquake },
        ChoiceCase {
            "QuakeSpasm-Spiked", kCommon + "cl_voip_codecs 0\njoy_deadzone 0.2\nmuteall\n", Engine::spiked },
        ChoiceCase { "JoeQuake by its banner", "// Generated by JoeQuake\n" + kCommon, Engine::joequake },
        ChoiceCase {
            "ezQuake by its banner", "////\n// ezQuake 3.6 r1 Feb 16 2025\n" + kCommon, Engine::ezquake },
        ChoiceCase { "ezQuake by its names", kCommon + "bind CTRL +fire\nbind RALT +attack2\ncl_wp_stats 1\n",
            Engine::ezquake },
        ChoiceCase {
            "FTE", kCommon + "bind q +weaponwheel\nbind z +rollleft\nbind x +rollright\n", Engine::fte },
        ChoiceCase { "DarkPlaces", kCommon + "bind q +button9\nbind z +button10\nbind x +button11\n",
            Engine::darkplaces },
        ChoiceCase { "the 1999 release", kCommon + "gl_keeptjunctions 1\ngl_doubleeys 1\nchangelevel2 e1m2\n",
            Engine::original },
        // The 1999 release's own config: JoeQuake knows its names too, and
        // many more.
        ChoiceCase { "the 1999 release's config",
            kCommon + "_config_modem_hangup \"AT H\"\n_config_com_baud 57600\nvid_mode 6\n",
            Engine::original },
        // Quakespasm keeps a tie; the engine that knows one name more is taken.
        ChoiceCase { "a mixed file", kCommon + "r_lightmapwide 1\ncl_gun_x 0\n+fire\n", Engine::current },
        ChoiceCase { "one name more", kCommon + "cl_gun_x 0\n", Engine::ironwail },
        ChoiceCase { "a file of no engine's names", "fvo 90\n", Engine::current }));

// A name only other engines know is one note, not a warning; a name none
// knows is told once, with the count of its other lines.
TEST(EngineChoice, TellsANameOfAnotherEngineOnce)
{
    const auto found = checkText("host_phys_max_ticrate 1\nfvo 1\nfvo 2\nfvo 3\n", Engine::current);
    ASSERT_EQ(found.size(), 2u) << listed(found);
    EXPECT_EQ(found[0].severity, N);
    EXPECT_EQ(
        found[0].text, "only vkQuake knows host_phys_max_ticrate: Quakespasm answers it \"Unknown command\"");
    EXPECT_EQ(found[1].severity, W);
    EXPECT_TRUE(found[1].text.ends_with("(and 2 other lines)")) << found[1].text;
}

// Rows: what an engine does otherwise than Quakespasm with the same line.
struct EngineCase
{
    const char* what;
    Engine engine;
    std::string text;
    std::vector<std::pair<Severity, const char*>> findings;
};

void PrintTo(const EngineCase& c, std::ostream* os)
{
    *os << c.what;
}

class EngineReadings : public testing::TestWithParam<EngineCase>
{
};

TEST_P(EngineReadings, ReadAsTheEngineDoes)
{
    const EngineCase& c = GetParam();
    const auto found = checkText(c.text, c.engine);
    ASSERT_EQ(found.size(), c.findings.size()) << listed(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].severity, c.findings[i].first) << listed(found);
        EXPECT_NE(found[i].text.find(c.findings[i].second), std::string::npos) << listed(found);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineReadings,
    testing::Values(
        // Keys Quakespasm lacks.
        EngineCase { "ezQuake's keys", Engine::ezquake, "bind CAPSLOCK +jump\nbind RALT +attack\n", {} },
        EngineCase { "DarkPlaces' keys", Engine::darkplaces,
            "bind MOUSE6 +jump\nbind JOY5 +attack\nbind APOSTROPHE +use\n", {} },
        EngineCase { "a key only other engines know", Engine::current, "bind MOUSE6 +jump\n",
            { { E, "isn't a valid key: the game binds nothing (only " } } },
        // How their consoles cut a line.
        EngineCase { "ezQuake: \"//\" hides a \";\"", Engine::ezquake, "echo a // b; fvo\n", {} },
        EngineCase { "ezQuake: but not in quotes", Engine::ezquake, "echo \"a // b\"; fvo\n",
            { { N, "unknown command \"fvo\"" } } },
        EngineCase { "ezQuake: bind joins its words", Engine::ezquake, "bind w impulse 1\n", {} },
        EngineCase { "DarkPlaces: bind takes one text", Engine::darkplaces, "bind w impulse 1\n",
            { { E, "prints its usage" } } },
        EngineCase { "ezQuake: \":\" and \"'\" stay in a word", Engine::ezquake, "hostname a'b\n", {} },
        EngineCase { "ezQuake: a capital letter names its key", Engine::ezquake, "bind W +forward\n", {} },
        // What they do with a name they do not know.
        EngineCase { "ezQuake keeps quiet while it starts", Engine::ezquake, "fvo 90\n",
            { { N, "while it starts it says nothing of it" } } },
        EngineCase { "ezQuake: a key's unknown name may be the server mod's", Engine::ezquake,
            "bind F1 ready\n", { { N, "a server's mod may define it" } } },
        EngineCase {
            "FTE hands it to the mod", Engine::fte, "fvo 90\n", { { N, "the mod's QuakeC may know it" } } },
        EngineCase { "JoeQuake says nothing", Engine::joequake, "fvo 90\n", { { N, "says nothing of it" } } },
        EngineCase { "ezQuake finds a variable in any case", Engine::ezquake, "SENSITIVITY 5\n", {} },
        EngineCase { "set makes a variable", Engine::fte, "seta mine 1\nmine 2\n", {} },
        EngineCase { "FTE reloads the level with changelevel . .", Engine::fte, "changelevel . .\n", {} },
        // Value warnings, from each engine's source.
        EngineCase { "Quakespasm warns of host_maxfps above 72", Engine::current,
            "host_maxfps 144\nhost_maxfps 72\n",
            { { W, "Quakespasm warns of this value: host_maxfps above 72 breaks physics." } } },
        EngineCase { "Ironwail keeps its physics at 72", Engine::ironwail, "host_maxfps 144\n", {} },
        EngineCase { "nomonsters", Engine::vkquake, "nomonsters 1\nnomonsters 0\n",
            { { W, "vkQuake warns of this value: \"nomonsters\" can break gameplay." } } },
        // The buffer of each engine.
        EngineCase { "FTE's buffer holds 64 KiB", Engine::fte, std::string(65536, '\n'),
            { { E, "FTE's command buffer 65535 at most" } } },
        EngineCase { "DarkPlaces' holds 640 KiB", Engine::darkplaces, std::string(65536, '\n'), {} }));

// Each mended Quakespasm result, as the real engine gave it.
struct MendedCase
{
    const char* what;
    std::string text;
    std::vector<std::pair<int, const char*>> findings; // line, a piece of the text
};

void PrintTo(const MendedCase& c, std::ostream* os)
{
    *os << c.what;
}

class MendedResults : public testing::TestWithParam<MendedCase>
{
};

TEST_P(MendedResults, AsQuakespasmDoes)
{
    const MendedCase& c = GetParam();
    const auto found = checkText(c.text, Engine::current);
    ASSERT_EQ(found.size(), c.findings.size()) << listed(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].line, c.findings[i].first) << listed(found);
        EXPECT_NE(found[i].text.find(c.findings[i].second), std::string::npos) << listed(found);
    }
}

INSTANTIATE_TEST_SUITE_P(Quakespasm, MendedResults,
    testing::Values(MendedCase { "a toggle that rebinds its own key",
                        "alias speed1 \"cl_forwardspeed 400; +speed; bind n speed0\"\n"
                        "alias speed0 \"cl_forwardspeed 200; -speed; bind n speed1\"\nbind n speed1\n",
                        {} },
        MendedCase { "a key text that rebinds its key",
            "bind n \"cl_forwardspeed 400; +speed; bind n speed0\"\nalias speed0 \"-speed\"\n", {} },
        MendedCase { "unquoted aliases nested in an alias",
            "alias zoomin \"alias zoom zoomout; fov 30\"\nalias zoomout \"alias zoom zoomin; fov 90\"\n"
            "alias zoom zoomin\nbind z zoom\n",
            {} },
        MendedCase { "changelevel with two words", "changelevel . .\nchangelevel\n",
            { { 1, "changelevel takes one level name: with 2 arguments it prints its usage" },
                { 2, "with 0 arguments" } } },
        MendedCase { "unbind with two keys", "unbind a b\n", { { 1, "unbind takes one key" } } },
        MendedCase { "an alias without a text, and one of too long a name",
            "alias xx\nxx\nalias abcdefghijklmnopqrstuvwxyz012345 \"echo long\"\n"
            "alias abcdefghijklmnopqrstuvwxyz01234 \"echo ok\"\nabcdefghijklmnopqrstuvwxyz01234\n",
            { { 2, "unknown command \"xx\"" }, { 3, "Alias name is too long" } } },
        MendedCase { "a name run before this file defines it",
            "foo\nalias foo \"echo hi\"\nfoo\nbind x foo\n",
            { { 1, "unknown command \"foo\" when this line runs: a later line of this file defines" } } },
        MendedCase { "a repeated + action is let go once", "bind j \"+jump;+attack;+jump\"\n",
            { { 1, "will not let go" },
                { 1, "alias +vk_j \"+jump;+attack;+jump\"; alias -vk_j \"-jump;-attack\"; BIND j +vk_j" } } },
        MendedCase { "line numbers as grep -n counts them", "fov 90\rfvo\r\nfvo\n",
            { { 1, "carriage return without a line feed" }, { 1, "keeps \"90\"" },
                { 2, "unknown command \"fvo\"" } } }));

// The key page's sequence and the check's advice are one alias pair.
TEST(MendedResults, OneAliasPairForTheKeyPageAndTheCheck)
{
    EXPECT_EQ(velkard::rules::aliasPairLine("j", { "+jump", "impulse 1", "+JUMP", "+attack" }),
        "alias +vk_j \"+jump;impulse 1;+JUMP;+attack\"; alias -vk_j \"-jump;-attack\"; BIND j +vk_j");
    EXPECT_EQ(velkard::rules::aliasPairLine("/", { "+jump" }),
        "alias +vk_47 \"+jump\"; alias -vk_47 \"-jump\"; BIND / +vk_47");
}

// A file the engine refuses whole: the error, and no finding of a line it
// never runs; a start file that leaves no room for the rest of the start.
TEST(MendedResults, TellsOnlyTheFileWideErrorOfAFileTheGameDoesNotRun)
{
    std::string file;
    while (file.size() < 300000)
        file += "fvo 90\n";
    auto found = checkText(file, Engine::current);
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_NE(found[0].text.find("runs none of the file"), std::string::npos);

    // The rest of quake.rc and 15 bytes of the engine's own wait behind a
    // start file (the real engine: Host_Error "SZ_GetSpace: overflow without
    // allowoverflow set" once the file and what waits pass 262,144 bytes).
    const filetest::TempDir game;
    const std::filesystem::path dir = game.path() / "id1"; // where the game reads it
    std::filesystem::create_directory(dir);
    filetest::writeFile(dir / "autoexec.cfg", std::string(262130, '\n'));
    found = checkFile(dir / "autoexec.cfg", Engine::current).findings;
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_NE(found[0].text.find("SZ_GetSpace: overflow without allowoverflow set"), std::string::npos);
    filetest::writeFile(dir / "other.cfg", std::string(262130, '\n'));
    EXPECT_TRUE(checkFile(dir / "other.cfg", Engine::current).findings.empty());
}

// The start files of one folder: default.cfg, config.cfg, then
// autoexec.cfg. A key's text runs after the whole start; a line runs when
// its file does.
TEST(StartFiles, KnowWhatTheOtherStartFilesDefine)
{
    const filetest::TempDir game;
    const std::filesystem::path dir = game.path() / "id1";
    std::filesystem::create_directory(dir);
    filetest::writeFile(dir / "config.cfg",
        "bind F11 zoom_in\nbind q quake_mine\nbind e early\nearly\nquake_mine\nalias mine_cfg \"fov 90\"\n");
    filetest::writeFile(dir / "autoexec.cfg",
        "alias quake_mine \"impulse 7\"\nmine_cfg\nzoom_out\nalias early \"impulse 1\"\n");
    const auto config = checkFile(dir / "config.cfg", Engine::current).findings;
    ASSERT_EQ(config.size(), 3u) << listed(config);
    EXPECT_NE(config[0].text.find("rewrites config.cfg"), std::string::npos);
    EXPECT_EQ(config[1].line, 4);
    EXPECT_NE(
        config[1].text.find("unknown command \"early\" when this line runs: autoexec.cfg defines the alias"),
        std::string::npos);
    EXPECT_EQ(config[2].line, 5);
    EXPECT_TRUE(checkFile(dir / "autoexec.cfg", Engine::current).findings.empty());
    // A file run after the start knows it all.
    filetest::writeFile(dir / "mine.cfg", "quake_mine\nmine_cfg\nzoom_in\n");
    EXPECT_TRUE(checkFile(dir / "mine.cfg", Engine::current).findings.empty());
    // Alone, the file knows only the engine's default.cfg.
    EXPECT_EQ(checkText("bind F11 zoom_in\nbind q quake_mine\n", Engine::current).size(), 1u);
    // ezQuake runs no default.cfg.
    EXPECT_EQ(checkText("bind F11 zoom_in\n", Engine::ezquake).size(), 1u);
}

TEST(Summary, CountsErrorsAndWarningsAndNamesTheEngine)
{
    CheckResult result;
    result.engine = Engine::vkquake;
    EXPECT_EQ(summaryOf(result), "");
    result.findings = { { 1, 1, N, "n" }, { 2, 1, E, "e" }, { 3, 1, W, "w" }, { 4, 1, W, "w" } };
    EXPECT_EQ(summaryOf(result), "1 error, 2 warnings (vkQuake)");
}

} // namespace

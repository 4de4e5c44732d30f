// Every line the pages can write checks clean: the key page's bindings and
// sequences, the value fields, and the Execution Commands list.
#include "FileTestSupport.h"
#include "check/GameCheck.h"
#include "check/GameSettings.h"
#include "document/Document.h"
#include "rules/ExecLines.h"
#include "rules/KeyBinding.h"
#include "rules/SlotLines.h"
#include "rules/Tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

using namespace velkard::rules;
using namespace velkard::check;
using namespace velkard::game;

namespace {

// The findings of each line, checked alone, under both rule sets (or the
// one given).
void expectClean(const std::vector<std::string>& lines,
    std::initializer_list<Engine> engines = { Engine::current, Engine::original })
{
    for (const Engine engine : engines)
        for (const std::string& line : lines) {
            const auto found = checkText(line + "\r\n", engine);
            for (const Finding& f : found)
                ADD_FAILURE() << (engine == Engine::current ? "current: " : "original: ") << line << "\n  "
                              << formatFinding("line", f);
        }
}

const char* const kTypedKeys[] = { "w", "W", "1", "/", ";", " ", "[" };

std::vector<CommitInput> everyKey()
{
    std::vector<CommitInput> keys;
    for (const char* typed : kTypedKeys) {
        CommitInput input;
        input.key = typed;
        keys.push_back(input);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.item.empty())
            continue;
        CommitInput input;
        input.othrkey = std::string(named.item);
        keys.push_back(input);
    }
    return keys;
}

TEST(PagesCheckClean, SingleBindings)
{
    std::vector<std::string> lines;
    for (CommitInput input : everyKey())
        for (int movement = 0; movement < static_cast<int>(kMovementCount); ++movement)
            for (const bool off : { false, true }) {
                input.movement = movement;
                input.off = off;
                const auto result = commitPress(KeyPageState(), input);
                ASSERT_TRUE(result.append);
                lines.push_back(*result.append);
            }
    expectClean(lines);
}

// The line a sequence of these movements on key j flushes to.
std::string flushedSequence(const std::vector<int>& movements, bool off = false)
{
    CommitInput input;
    input.key = "j";
    input.off = off;
    KeyPageState state = enterSequence(KeyPageState());
    for (const int movement : movements) {
        input.movement = movement;
        state = commitPress(state, input).state;
    }
    state = stopSequence(state);
    return commitPress(state, CommitInput()).append.value_or("");
}

int movementIndex(std::string_view item)
{
    for (std::size_t i = 0; i < kMovementCount; ++i)
        if (kMovements[i].item == item)
            return static_cast<int>(i);
    return -1;
}

TEST(PagesCheckClean, PlainSequences)
{
    std::vector<std::string> lines;
    std::vector<int> plain;
    for (std::size_t i = 0; i < kMovementCount; ++i)
        if (!kMovements[i].isSigned) {
            plain.push_back(static_cast<int>(i));
            lines.push_back(flushedSequence({ static_cast<int>(i) }));
        }
    lines.push_back(flushedSequence(plain));
    // Off writes "-" actions, which run on press only, as meant.
    lines.push_back(flushedSequence({ movementIndex("Jump"), movementIndex("Attack") }, true));
    expectClean(lines);
}

// A sequence that holds a "+" action is written as an alias pair, whose
// release lets go of every action.
TEST(PagesCheckClean, SequencesHoldingActions)
{
    const std::vector<std::vector<int>> sequences = {
        { movementIndex("Jump"), movementIndex("Attack") },
        { movementIndex("Weapon 1"), movementIndex("Attack") },
        { movementIndex("Jump"), movementIndex("Move Forwards"), movementIndex("Weapon 1"),
            movementIndex("Attack") },
        { movementIndex("Attack") },
    };
    std::vector<std::string> lines;
    for (const auto& sequence : sequences)
        lines.push_back(flushedSequence(sequence));
    expectClean(lines);
}

std::vector<std::string> templateHeads()
{
    velkard::Document tmpl;
    tmpl.load(filetest::templatePath().string());
    std::vector<std::string> heads;
    for (int i = 0; i < velkard::kVariableCount; ++i)
        heads.push_back(tmpl.line(i));
    return heads;
}

const char* const kValues[] = { "", "player", "0.02", "Big Ann", "8 00", "it's", "a;b", "x//y", "/*x", "a:b",
    "{x}", "\"q\"", "Zo\xEB", "tab\there", "15 characters.." };

TEST(PagesCheckClean, ValueFields)
{
    std::vector<std::string> lines;
    for (const char* value : kValues) {
        lines.push_back(nameLine(value));
        lines.push_back(hostnameLine(value));
    }
    for (int shirt = 0; shirt < static_cast<int>(kColourCount); ++shirt)
        for (int pants = 0; pants < static_cast<int>(kColourCount); ++pants)
            lines.push_back(colorLine(shirt, pants));
    expectClean(lines);
}

// Whether a finding says the game does not know name: unknown to every
// engine, or known only to others.
bool saysUnknown(const Finding& finding, const std::string& name)
{
    return finding.text.starts_with("unknown command \"" + name + '"')
        || (finding.severity == Severity::note && finding.text.starts_with("only ")
            && finding.text.find(" " + name + ": ") != std::string::npos
            && finding.text.find("\"Unknown command\"") != std::string::npos);
}

// The template's variables the engines' sources do not register: their
// lines are answered "Unknown command", and the check says so.
const std::set<std::string> kNotInTheEngines
    = { "cl_pitchcenterspeed", "cl_pitchdriftspeed", "cl_ticrate", "host_linerefresh", "net_nakgracetime",
          "net_packettimeout", "scr_colorcon", "scr_xparcon", "sfx_asynch", "snd_timing", "sys_nostdout" };
const std::set<std::string> kOnlyInTheOriginal = { "vid_mode", "vid_wait", "vid_nummodes", "vid_testmode" };

TEST(PagesCheckClean, VariableFields)
{
    for (const std::string& head : templateHeads())
        for (const char* value : kValues) {
            const std::string line = variableLine(head, value);
            for (const Engine engine : { Engine::current, Engine::original }) {
                SCOPED_TRACE(line);
                const auto found = checkText(line + "\r\n", engine);
                const bool unknown = kNotInTheEngines.count(head)
                    || (engine == Engine::current && kOnlyInTheOriginal.count(head));
                if (!unknown) {
                    for (const Finding& f : found)
                        ADD_FAILURE() << formatFinding("line", f);
                    continue;
                }
                ASSERT_EQ(found.size(), 1u);
                EXPECT_TRUE(saysUnknown(found[0], head)) << found[0].text;
                // Advice, not a fault of the file: the template has the line.
                EXPECT_EQ(found[0].severity, Severity::note) << found[0].text;
            }
        }
}

// Every line the Game Settings page writes, by each engine whose settings
// it reads: the lowest, the highest and a middle value of each setting.
TEST(PagesCheckClean, GameSettings)
{
    const FileSettings none = readSettings("", Engine::current);
    for (const Engine engine : { Engine::current, Engine::spiked, Engine::ironwail, Engine::vkquake }) {
        std::vector<std::string> lines;
        for (std::size_t s = 0; s < kGameSettingCount; ++s) {
            const auto setting = static_cast<GameSetting>(s);
            for (const int step : { 0, sliderSteps(setting) / 2, sliderSteps(setting) }) {
                const double value = stepValue(setting, step);
                if (!valueWarning(setting, engine, value).empty())
                    continue; // the engine's own warning, which the page shows too
                for (const SettingLine& line : settingLines(none, setting, engine, value))
                    lines.push_back(line.line);
            }
        }
        SCOPED_TRACE(std::string(profile(engine).title));
        expectClean(lines, { engine });
    }
}

// The list's items that a current engine's source does not register (some
// only the 1999 release has: its DOS serial ports, the software renderer's
// variables): the game answers them "Unknown command", and the check says so.
const std::set<std::string> kNotInCurrentEngines = { "com1", "com2", "d_adrawflat", "decimate_sfx",
    "decimate_sfx_speed", "decimate_sfx_width", "grabnextsnd", "killserver", "mouse1", "mouse2", "mouse3",
    "net_speeds", "no", "numchannels", "progrestart", "r_aliasstats", "r_cshift", "r_dmabuf", "r_draworder",
    "r_dspeeds", "r_edgecount", "r_graphheight", "r_showpolys", "r_showverts", "r_timegraph", "r_wave",
    "rmsr", "savesnd", "sbinfo", "scr_showcachethrash", "sound", "vid_describemode", "yes" };

// Every item of the list, with no argument, a word and two words (an alias
// with a sequence), by a current engine's rules.
TEST(PagesCheckClean, ExecutionCommands)
{
    std::vector<std::string> lines;
    for (const Command& command : kCommands) {
        std::vector<std::string> arguments = { "", "1", "Big Ann" };
        if (command.arguments == Arguments::None)
            arguments = { "" };
        if (command.arguments == Arguments::AliasText)
            arguments = { "go", "go +forward", "go +forward;+jump" };
        for (const std::string& argument : arguments) {
            const std::string line = commandLine(command, argument);
            if (!kNotInCurrentEngines.count(std::string(command.name))) {
                lines.push_back(line);
                continue;
            }
            SCOPED_TRACE(line);
            const auto found = checkText(line + "\r\n", Engine::current);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_TRUE(saysUnknown(found[0], std::string(command.name))) << found[0].text;
        }
    }
    expectClean(lines, { Engine::current });
}

} // namespace

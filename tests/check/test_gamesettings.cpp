// The settings players tune first: what a file gives each one, what a
// change writes and where, read back by a model of the game's console;
// typed numbers and their limits; the template's variables no current
// engine reads.
#include "FileTestSupport.h"
#include "GameConsole.h"
#include "check/GameSettings.h"
#include "document/Document.h"
#include "game/GameNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace velkard::check;
using namespace velkard::game;

namespace {

// Splits text as getline does: the newline is dropped, and a closing newline makes no extra empty
// line. "a\nb\n" gives two lines and an empty text gives none, so a line's place in the vector is
// its zero-based number in the file.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Ends every line with a newline, the last one too. The cases' files are empty or end in a
// newline, so going through linesOf and back leaves their untouched lines exact, and the whole
// text can be compared.
std::string textOf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// Writes each line where the game takes it, as the window writes a setting
// that has no slot of the template's.
std::string written(const std::string& file, const std::vector<SettingLine>& lines)
{
    std::vector<std::string> document = linesOf(file);
    for (const SettingLine& line : lines) {
        const FileSettings settings = readSettings(textOf(document), Engine::current);
        // An action such as -mlook is not a variable, so its line is looked for through held() and
        // not by a variable's name.
        const auto target
            = line.action ? lineToWrite(settings.held(line.name), -1) : lineToWrite(settings, line.name, -1);
        // No target means that no line may be replaced, so the new one goes last, where it runs
        // after all the others and wins. "sensitivity 7; fov 110" is such a line: putting
        // "sensitivity 4" in its place would lose the fov.
        if (target)
            document[std::size_t(*target)] = line.line;
        else
            document.push_back(line.line);
    }
    return textOf(document);
}

// One row of the table: the first fields say what the control shows for the file, the later ones
// what a change writes and what the game then holds.
struct SettingCase
{
    const char* what;
    GameSetting setting;
    // Decides start values and which lines are needed. The file itself is read as
    // Engine::current's in every row.
    Engine engine;
    std::string file;
    double shown; // the control's value
    // Empty for the settings that are switched or chosen, such as invert mouse and always run.
    const char* shownText; // a slider's field
    // False where the shown value is the engine's start value. A variable set only in an alias's
    // body counts as not set, since defining the alias does not run it.
    bool fromFile;
    // In the control's own terms, not the variable's: for always run 0 is off, 1 is "vanilla" and
    // 2 is "quakespasm"; for invert mouse 1 means a negative m_pitch.
    double change;
    // In the order they are written. One change may need several, as always run does with its
    // switch and two speeds.
    std::vector<std::string> lines; // what the change writes
    std::string after; // the file after it
    // What the game holds once it has run its default.cfg's "+mlook" and
    // the file: a variable's value, or "mlook" held ("on", "off").
    std::vector<std::pair<std::string, std::string>> game;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's own
// namespace. The suite has no name generator and numbers its tests, which leaves this text to tell
// which row failed.
void PrintTo(const SettingCase& c, std::ostream* os)
{
    *os << c.what;
}

class SettingsTest : public testing::TestWithParam<SettingCase>
{
};

// Follows one row the whole way round: show the file, make the change, write it, run the result in
// the console model, then read it back into the control.
TEST_P(SettingsTest, ShowsTheFileAndWritesWhatTheGameTakes)
{
    const SettingCase& c = GetParam();
    const SettingValue shown = settingValue(readSettings(c.file, Engine::current), c.setting, c.engine);
    // An exact comparison. The values are floats widened to double, which is why the table has
    // 0.8f and not 0.8: the two differ once widened, while 0.5 is the same in both.
    EXPECT_EQ(shown.number, c.shown);
    EXPECT_EQ(shown.text, c.shownText);
    EXPECT_EQ(shown.fromFile, c.fromFile);

    const auto lines = settingLines(readSettings(c.file, Engine::current), c.setting, c.engine, c.change);
    std::vector<std::string> texts;
    for (const SettingLine& line : lines)
        texts.push_back(line.line);
    EXPECT_EQ(texts, c.lines);
    const std::string after = written(c.file, lines);
    EXPECT_EQ(after, c.after);

    // The same model serves every row, the Ironwail and vkQuake ones included.
    velkard::test::GameConsole game(velkard::test::Engine::Current);
    // The leading +mlook takes the place of default.cfg, which runs before the file. With it held
    // from the start, an "off" at the end can only come from a -mlook that the file runs.
    game.exec("+mlook\n" + after);
    EXPECT_EQ(game.complaints(), std::vector<std::string> {});
    for (const auto& [name, value] : c.game) {
        // Mouse look is a held action with no value to ask for, so it is looked up among the held
        // ones. A variable that has no value reads "unset", which fails with a readable message.
        if (name == "mlook")
            EXPECT_EQ(game.held().contains("mlook") ? "on" : "off", value) << name;
        else
            EXPECT_EQ(game.value(name).value_or("unset"), value) << name;
    }
    // Read again, the control shows the change.
    const SettingValue again = settingValue(readSettings(after, Engine::current), c.setting, c.engine);
    EXPECT_EQ(again.number, c.change);
    // Holds even for rows that began from a start value, since the change has put a line into the
    // file.
    EXPECT_TRUE(again.fromFile);
}

constexpr auto qs = Engine::current;
constexpr auto iw = Engine::ironwail;
constexpr auto vk = Engine::vkquake;
using S = GameSetting;

// Some rows rest on rules that span variables. Inverting keeps the pitch's size and turns its
// sign, 0.03 to -0.03; a pitch of 0 has no size to keep, so 0.022 is used. In Ironwail either
// freelook or a held +mlook turns mouse look on: turning it off takes both "freelook 0" and
// "-mlook", while "freelook 1" alone turns it on and may leave a -mlook line standing. A crosshair
// of 2 shows as 1, because the control knows only on and off.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsTest,
    testing::Values(
        SettingCase { "sensitivity alone on its line", S::sensitivity, qs, "sensitivity 7\n", 7, "7", true,
            5.5, { "sensitivity 5.5" }, "sensitivity 5.5\n", { { "sensitivity", "5.5" } } },
        SettingCase { "sensitivity set nowhere: the start value, a line added", S::sensitivity, qs,
            "fov 110\n", 3, "3", false, 0.8f, { "sensitivity 0.8" }, "fov 110\nsensitivity 0.8\n",
            { { "sensitivity", "0.8" }, { "fov", "110" } } },
        SettingCase { "sensitivity chained with fov: a line after it", S::sensitivity, qs,
            "sensitivity 7; fov 110\n", 7, "7", true, 4, { "sensitivity 4" },
            "sensitivity 7; fov 110\nsensitivity 4\n", { { "sensitivity", "4" }, { "fov", "110" } } },
        SettingCase { "fov past the slider's end, as the file has it", S::fov, qs, "fov 200 // wide\n", 200,
            "200", true, 110, { "fov 110" }, "fov 200 // wide\nfov 110\n", { { "fov", "110" } } },
        SettingCase { "a value the game reads as a number", S::volume, qs, "volume .50\n", 0.5, "0.5", true,
            0.3f, { "volume 0.3" }, "volume 0.3\n", { { "volume", "0.3" } } },
        SettingCase { "music volume set only inside an alias", S::musicVolume, qs,
            "alias quiet \"bgmvolume 0\"\n", 1, "1", false, 0.2f, { "bgmvolume 0.2" },
            "alias quiet \"bgmvolume 0\"\nbgmvolume 0.2\n", { { "bgmvolume", "0.2" } } },
        SettingCase { "brightness by gamma's steps", S::gamma, qs, "gamma 0.8\n", 0.8f, "0.8", true,
            static_cast<float>(0.65), { "gamma 0.65" }, "gamma 0.65\n", { { "gamma", "0.65" } } },
        SettingCase { "contrast's start in vkQuake", S::contrast, vk, "", 1.4f, "1.4", false, 1,
            { "contrast 1" }, "contrast 1\n", { { "contrast", "1" } } },
        SettingCase { "frame-rate cap's start in Quakespasm", S::maxFps, qs, "", 72, "72", false, 144,
            { "host_maxfps 144" }, "host_maxfps 144\n", { { "host_maxfps", "144" } } },
        SettingCase { "in Ironwail", S::maxFps, iw, "", 250, "250", false, 0, { "host_maxfps 0" },
            "host_maxfps 0\n", { { "host_maxfps", "0" } } },
        SettingCase { "in vkQuake", S::maxFps, vk, "", 200, "200", false, 60, { "host_maxfps 60" },
            "host_maxfps 60\n", { { "host_maxfps", "60" } } },
        SettingCase { "screen size's start is default.cfg's", S::viewSize, qs, "", 110, "110", false, 100,
            { "viewsize 100" }, "viewsize 100\n", { { "viewsize", "100" } } },
        SettingCase { "invert mouse: the sign of the file's pitch", S::invertMouse, qs, "m_pitch 0.03\n", 0,
            "", true, 1, { "m_pitch -0.03" }, "m_pitch -0.03\n", { { "m_pitch", "-0.03" } } },
        SettingCase { "inverted, turned back", S::invertMouse, qs, "m_pitch -0.022\n", 1, "", true, 0,
            { "m_pitch 0.022" }, "m_pitch 0.022\n", { { "m_pitch", "0.022" } } },
        SettingCase { "invert mouse from the start value", S::invertMouse, qs, "", 0, "", false, 1,
            { "m_pitch -0.022" }, "m_pitch -0.022\n", { { "m_pitch", "-0.022" } } },
        SettingCase { "a pitch of 0 has no sign to turn: the engine's is taken", S::invertMouse, qs,
            "m_pitch 0\n", 0, "", true, 1, { "m_pitch -0.022" }, "m_pitch -0.022\n",
            { { "m_pitch", "-0.022" } } },
        SettingCase { "mouse look on from default.cfg, turned off", S::mouseLook, qs, "fov 90\n", 1, "",
            false, 0, { "-mlook" }, "fov 90\n-mlook\n", { { "mlook", "off" } } },
        SettingCase { "config.cfg's +mlook line rewritten", S::mouseLook, qs, "bind w +forward\n+mlook\n", 1,
            "", true, 0, { "-mlook" }, "bind w +forward\n-mlook\n", { { "mlook", "off" } } },
        SettingCase { "-mlook turned on", S::mouseLook, qs, "-mlook\n", 0, "", true, 1, { "+mlook" },
            "+mlook\n", { { "mlook", "on" } } },
        SettingCase { "mouse look off in Ironwail: freelook and default.cfg's +mlook", S::mouseLook, iw, "",
            1, "", false, 0, { "freelook 0", "-mlook" }, "freelook 0\n-mlook\n",
            { { "freelook", "0" }, { "mlook", "off" } } },
        SettingCase { "freelook 0 alone leaves default.cfg's +mlook on", S::mouseLook, iw, "freelook 0\n", 1,
            "", true, 0, { "freelook 0", "-mlook" }, "freelook 0\n-mlook\n", { { "mlook", "off" } } },
        SettingCase { "Ironwail's on", S::mouseLook, iw, "freelook 0\n-mlook\n", 0, "", true, 1,
            { "freelook 1" }, "freelook 1\n-mlook\n", { { "freelook", "1" } } },
        SettingCase { "always run \"quakespasm\" writes the three variables", S::alwaysRun, qs, "", 0, "",
            false, 2, { "cl_alwaysrun 1", "cl_forwardspeed 200", "cl_backspeed 200" },
            "cl_alwaysrun 1\ncl_forwardspeed 200\ncl_backspeed 200\n",
            { { "cl_alwaysrun", "1" }, { "cl_forwardspeed", "200" }, { "cl_backspeed", "200" } } },
        SettingCase { "\"vanilla\" from the speeds, turned off", S::alwaysRun, qs,
            "cl_forwardspeed 400\ncl_backspeed 400\n", 1, "", true, 0,
            { "cl_alwaysrun 0", "cl_forwardspeed 200", "cl_backspeed 200" },
            "cl_forwardspeed 200\ncl_backspeed 200\ncl_alwaysrun 0\n",
            { { "cl_alwaysrun", "0" }, { "cl_forwardspeed", "200" } } },
        SettingCase { "\"vanilla\" written", S::alwaysRun, qs, "cl_alwaysrun 1\n", 2, "", true, 1,
            { "cl_alwaysrun 0", "cl_forwardspeed 400", "cl_backspeed 400" },
            "cl_alwaysrun 0\ncl_forwardspeed 400\ncl_backspeed 400\n",
            { { "cl_alwaysrun", "0" }, { "cl_forwardspeed", "400" }, { "cl_backspeed", "400" } } },
        SettingCase { "Ironwail starts \"quakespasm\"", S::alwaysRun, iw, "", 2, "", false, 0,
            { "cl_alwaysrun 0", "cl_forwardspeed 200", "cl_backspeed 200" },
            "cl_alwaysrun 0\ncl_forwardspeed 200\ncl_backspeed 200\n", { { "cl_alwaysrun", "0" } } },
        SettingCase { "a crosshair of another shape is on", S::crosshair, qs, "crosshair 2\n", 1, "", true, 0,
            { "crosshair 0" }, "crosshair 0\n", { { "crosshair", "0" } } },
        SettingCase { "vkQuake starts with the crosshair", S::crosshair, vk, "", 1, "", false, 0,
            { "crosshair 0" }, "crosshair 0\n", { { "crosshair", "0" } } }));

// Start values are compared as text. An action is asked for by its name with the plus sign and
// answers "1" when it starts held; a variable the engine has no start value for, such as freelook
// in Quakespasm, answers with an empty text.
TEST(StartValue, IsTheEnginesDefaultCfgsElseItsSources)
{
    const struct
    {
        Engine engine;
        const char* variable;
        const char* value;
    } cases[] = {
        { qs, "sensitivity", "3" },
        { qs, "viewsize", "110" },
        { qs, "+mlook", "1" },
        { qs, "gamma", "1" },
        { qs, "freelook", "" },
        { qs, "host_maxfps", "72" },
        { qs, "cl_alwaysrun", "0" },
        { Engine::spiked, "host_maxfps", "72" },
        { iw, "gamma", "0.95" },
        { iw, "contrast", "1.2" },
        { iw, "freelook", "1" },
        { iw, "host_maxfps", "250" },
        { iw, "cl_alwaysrun", "1" },
        { vk, "gamma", "0.9" },
        { vk, "contrast", "1.4" },
        { vk, "crosshair", "1" },
        { vk, "host_maxfps", "200" },
        { vk, "+mlook", "1" },
        // An engine of another line: Quakespasm's.
        { Engine::ezquake, "host_maxfps", "72" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(startValue(c.engine, c.variable), c.value) << c.variable;
    // This mapping agrees with the ezQuake row above: an engine outside the Quakespasm line gets
    // Engine::current's settings, while Spiked stays itself.
    EXPECT_EQ(settingsEngine(Engine::fte), Engine::current);
    EXPECT_EQ(settingsEngine(Engine::spiked), Engine::spiked);
}

struct TypedCase
{
    GameSetting setting;
    Engine engine;
    const char* typed;
    // Not looked at when error is set; such rows put 0 here.
    double number; // or the refusal in error
    // Empty means the text is taken, so accepted rows leave it out.
    const char* error = "";
};

// Spaces around a number are dropped, but those inside it refuse it, as do an exponent, hex, a
// plus sign or a semicolon, which would end the console command. Limits include their ends, so fov
// takes 10 and refuses 9. They depend on the engine as well: a viewsize of 130 is refused in
// Quakespasm and taken in Ironwail.
TEST(TypedNumber, TakesWhatTheEngineTakes)
{
    const char* fov = "fov takes a number from 10 to 170";
    // Names no range, because sensitivity has none here: both -2 and 15 are taken.
    const char* any = "sensitivity takes a decimal number, such as 2.5";
    // Digits only, so its form is right, but about 1e60 is past the largest float (about 3.4e38).
    // It is a named string because the table keeps its c_str() pointer until the loop ends.
    const std::string huge(60, '9');
    const TypedCase cases[] = {
        { S::fov, qs, "110", 110 },
        { S::fov, qs, " 110 ", 110 },
        { S::fov, qs, "10", 10 },
        { S::fov, qs, "170.5", 0, fov },
        { S::fov, qs, "9", 0, fov },
        { S::sensitivity, qs, "0.8", 0.8f },
        { S::sensitivity, qs, ".5", 0.5 },
        { S::sensitivity, qs, "-2", -2 },
        { S::sensitivity, qs, "15", 15 },
        { S::sensitivity, qs, "", 0, any },
        { S::sensitivity, qs, "abc", 0, any },
        { S::sensitivity, qs, "-", 0, any },
        { S::sensitivity, qs, "1.2.3", 0, any },
        { S::sensitivity, qs, "1e3", 0, any },
        { S::sensitivity, qs, "0x10", 0, any },
        { S::sensitivity, qs, "+5", 0, any },
        { S::sensitivity, qs, "5;quit", 0, any },
        { S::sensitivity, qs, "5 6", 0, any },
        { S::sensitivity, qs, huge.c_str(), 0, any },
        { S::viewSize, qs, "130", 0, "viewsize takes a number from 30 to 120" },
        { S::viewSize, iw, "130", 130 },
        { S::maxFps, qs, "0", 0, "host_maxfps takes a number from 10 to 1000" },
        { S::maxFps, iw, "0", 0 },
        { S::maxFps, vk, "5", 0, "host_maxfps takes 0 or a number from 10 to 1000" },
        { S::musicVolume, qs, "1.5", 0, "bgmvolume takes a number from 0 to 1" },
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        if (*c.error == '\0') {
            EXPECT_EQ(typedNumber(c.setting, c.engine, c.typed), c.number);
            continue;
        }
        try {
            typedNumber(c.setting, c.engine, c.typed);
            // Reached only when nothing was thrown. It does not stop the test, so the remaining
            // rows still run.
            ADD_FAILURE() << "taken";
        } catch (const velkard::Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(Slider, SpansTheMenusRangeByItsSteps)
{
    EXPECT_EQ(sliderSteps(S::sensitivity), 20);
    EXPECT_EQ(sliderStep(S::sensitivity, qs, 15), 20); // past the end: at the end
    EXPECT_EQ(sliderStep(S::sensitivity, qs, 0.8), 0);
    // Step 5 is 3.5, as checked below, so a value between steps may go up to the nearer one and is
    // not just cut down.
    EXPECT_EQ(sliderStep(S::sensitivity, qs, 3.3), 5);
    // The same 0 sits at opposite ends: Quakespasm takes it as a number below the range, Ironwail
    // as no cap at all.
    EXPECT_EQ(sliderStep(S::maxFps, qs, 0), 0);
    EXPECT_EQ(sliderStep(S::maxFps, iw, 0), sliderSteps(S::maxFps)); // no cap: at the top
    EXPECT_EQ(numberText(stepValue(S::sensitivity, 5)), "3.5");
    EXPECT_EQ(numberText(stepValue(S::gamma, 7)), "0.85");
    EXPECT_EQ(numberText(stepValue(S::fov, 20)), "110");
    EXPECT_EQ(numberText(stepValue(S::maxFps, sliderSteps(S::maxFps))), "1000");
    // The limit itself is allowed: 73 warns and 72 gives an empty text.
    EXPECT_EQ(valueWarning(S::maxFps, qs, 73), "host_maxfps above 72 breaks physics.");
    EXPECT_EQ(valueWarning(S::maxFps, qs, 72), "");
    // Isolated from the network's rate, it never warns (Ironwail's host.c:120-134).
    EXPECT_EQ(valueWarning(S::maxFps, iw, 250), "");
}

TEST(NumberText, IsTheShortestTheEngineReadsBack)
{
    // The digits are those a float needs, so 0.1 + 0.2, which as a double is slightly more than
    // 0.3, is written "0.3". Minus zero loses its sign, and 1e-7 is written out in full, in
    // keeping with typedNumber, which refuses exponents.
    const std::pair<double, const char*> cases[] = { { 0.8, "0.8" }, { 110, "110" }, { -0.0, "0" },
        { 0.022, "0.022" }, { -0.03, "-0.03" }, { 0.1 + 0.2, "0.3" }, { 1e-7, "0.0000001" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(numberText(value), text) << value;
}

// Every line the settings write, read by the engine's names: none unknown.
TEST(Settings, LinesAreTheEnginesNames)
{
    // Nothing is set in an empty file, so the lines are built from start values alone.
    const FileSettings none = readSettings("", Engine::current);
    // Runs to the count, so a setting added to the enum is covered without a change here. The
    // values 0, 1 and 2 reach each choice of always run, the setting with the most of them.
    for (std::size_t s = 0; s < kGameSettingCount; ++s)
        for (const double value : { 0.0, 1.0, 2.0 })
            for (const SettingLine& line : settingLines(none, static_cast<GameSetting>(s), qs, value)) {
                // A new console for each line, so that a complaint belongs to the line named in
                // the failure.
                velkard::test::GameConsole game(velkard::test::Engine::Current);
                game.exec(line.line);
                EXPECT_EQ(game.complaints(), std::vector<std::string> {}) << line.line;
            }
}

// The template's variables that neither Quakespasm, QuakeSpasm-Spiked,
// Ironwail nor vkQuake registers: those Quakespasm's names lack, the same
// in the others' sources.
TEST(ReadByNoCurrentEngine, IsTheTemplatesFifteen)
{
    velkard::Document tmpl;
    tmpl.load(filetest::templatePath().string());
    const GameNames& names = gameNames(Engine::current);
    int unread = 0;
    for (int i = 0; i < velkard::kVariableCount; ++i) {
        const std::string head = tmpl.line(i);
        // Checked both ways: a variable Quakespasm knows must not be reported, and one it lacks
        // must be.
        EXPECT_EQ(readByNoCurrentEngine(head), !names.isVariable(head)) << head;
        unread += readByNoCurrentEngine(head);
    }
    // The loop only shows that the two sources agree. The fixed count also catches a template or a
    // list of names that changes under both.
    EXPECT_EQ(unread, 15);
    EXPECT_FALSE(readByNoCurrentEngine("head3"));
}

} // namespace

// The settings players tune first, as the engines' Options menus offer them:
// mouse, movement, view, sound and frame rate. Each is read from what a file
// sets, the engine's own start value where it sets none, and a change is
// written as the lines the engine's menu sets for it.
//
//   FileSettings --(settingValue)--> a control's value
//   a control's value --(settingLines)--> lines, each with what it sets
//   line --(lineToWrite)--> where in the document
//
// Names, ranges, limits and start values are read from the engines' public
// sources: the variables' defaults from the name lists (GameNames), the
// rest from the tables in GameSettings.cpp, which name each file and line.
#pragma once

#include "check/FileSettings.h"
#include "game/GameNames.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::check {

enum class GameSetting {
    sensitivity,
    invertMouse,
    mouseLook,
    alwaysRun,
    fov,
    viewSize,
    gamma,
    contrast,
    crosshair,
    volume,
    musicVolume,
    maxFps,
};
inline constexpr std::size_t kGameSettingCount = 12;

// The engines whose Options menus these are: Quakespasm and those built on
// it (QuakeSpasm-Spiked, Ironwail, vkQuake). Their start values and limits
// differ here and there.
inline constexpr std::size_t kSettingsEngineCount = 4;
// The engine whose settings a file chosen as engine's is read by: itself,
// or Quakespasm for an engine of another line.
game::Engine settingsEngine(game::Engine engine);

enum class SettingControl {
    slider, // a number in a range, with a field for any number the engine takes
    checkBox, // off or on
    choice, // one of a few states
};

// What an engine takes for a number: from least to most, and 0 too where
// 0 is a state of its own (no frame-rate cap).
struct NumberLimit
{
    double least = -std::numeric_limits<double>::infinity();
    double most = std::numeric_limits<double>::infinity();
    bool zero = false;
};

struct GameSettingInfo
{
    GameSetting setting;
    // What the control reads: a variable, or for mouse look the action
    // "mlook"; always run reads cl_forwardspeed too.
    std::string_view variable;
    SettingControl control;
    // The slider: the engine menu's range and step.
    double low = 0;
    double high = 1;
    double step = 1;
    std::array<NumberLimit, kSettingsEngineCount> limits {};
};

const GameSettingInfo& settingInfo(GameSetting setting);

// The three states of always run, as the menu names them.
inline constexpr std::array<std::string_view, 3> kAlwaysRunStates = { "off", "vanilla", "quakespasm" };

// The value the engine has before a player's files run: its own
// default.cfg's, else the variable's default in its source (GameNames);
// "1" or "0" for "+mlook". Empty for a variable the engine does not have.
std::string_view startValue(game::Engine engine, std::string_view variable);

struct SettingValue
{
    double number = 0; // a slider's value; 0 or 1 for a check box; a choice's state
    std::string text; // a slider's value as its field shows it
    bool fromFile = false; // else the engine's start value
};

// What the game has for setting after running the file.
SettingValue settingValue(const FileSettings& file, GameSetting setting, game::Engine engine);

// The number a slider's field holds, when the engine takes it. Throws
// velkard::Error naming the limit for a text that is not a plain decimal
// number ("0.8", "-2", "110") or a number outside the engine's limit.
double typedNumber(GameSetting setting, game::Engine engine, std::string_view typed);

// The slider's steps and a value's step, the value outside the range at
// the nearer end and no cap (0, where the engine takes it) at the top, as
// vkQuake's menu shows it; and the value of a step.
int sliderSteps(GameSetting setting);
int sliderStep(GameSetting setting, game::Engine engine, double value);
double stepValue(GameSetting setting, int step);

// The engine's warning of the value ("host_maxfps above 72 breaks
// physics."), empty when it gives none.
std::string_view valueWarning(GameSetting setting, game::Engine engine, double value);

struct SettingLine
{
    std::string_view name; // what the line sets: a variable, or an action without its sign
    bool action = false; // read by FileSettings::held
    std::string line;
};

// The lines that give setting the value, in the order the engine's menu
// sets them: one per variable it spans.
std::vector<SettingLine> settingLines(
    const FileSettings& file, GameSetting setting, game::Engine engine, double value);

// A number as it is written: the shortest text the engine reads back as
// the same value (it keeps a float), never in exponent form.
std::string numberText(double value);

// Whether the variable is one of the template's that no engine of the
// family reads: the game answers its line "Unknown command".
bool readByNoCurrentEngine(std::string_view variable);

} // namespace velkard::check

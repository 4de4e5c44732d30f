#include "check/GameSettings.h"

#include "check/Profile.h"
#include "document/Document.h"
#include "game/ConsoleWords.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velkard::check {

namespace {

constexpr std::size_t kEngines = kSettingsEngineCount;

// What each engine's default.cfg (Misc/qs_pak/, Misc/pak/, Misc/vq_pak/
// default.cfg; QuakeSpasm-Spiked's under quakespasm/), which runs before a
// player's files, sets over a variable's own default, in the columns'
// order: Quakespasm, QuakeSpasm-Spiked, Ironwail, vkQuake. Empty: it sets
// nothing else.
struct Start
{
    std::string_view variable;
    std::array<std::string_view, kEngines> values;
};
constexpr Start kDefaultCfg[] = {
    // default.cfg:118 / 118 / 119 / 111 run "+mlook"; nothing holds it before
    { "+mlook", { "1", "1", "1", "1" } },
    // default.cfg:112 / 112 / 115 / 108
    { "viewsize", { "110", "110", "110", "110" } },
    // Ironwail's default.cfg:109 and 110
    { "gamma", { "", "", "0.95", "" } },
    { "contrast", { "", "", "1.2", "" } },
};

constexpr NumberLimit kAny {};
constexpr std::array<NumberLimit, kEngines> anyNumber()
{
    return { kAny, kAny, kAny, kAny };
}
constexpr std::array<NumberLimit, kEngines> everywhere(NumberLimit limit)
{
    return { limit, limit, limit, limit };
}

// The sliders span Quakespasm's Options menu (Quake/menu.c, M_AdjustSliders)
// where it has the setting; the limits are where the engine clamps the value
// it uses.
constexpr GameSettingInfo kInfo[] = {
    // menu.c:1061-1063, steps of 0.5; any number is a factor of the mouse's motion (in_sdl.c:707)
    { GameSetting::sensitivity, "sensitivity", SettingControl::slider, 1, 11, 0.5, anyNumber() },
    // menu.c:1119, the sign of m_pitch; "m_pitch.value < 0" shows it (menu.c:1245)
    { GameSetting::invertMouse, "m_pitch", SettingControl::checkBox },
    // menu.c:1123-1126, "+mlook" and "-mlook"; Ironwail's freelook (its menu.c:3753-3761)
    { GameSetting::mouseLook, "mlook", SettingControl::checkBox },
    // menu.c:1088-1116, the three states (menu.c:1236-1241)
    { GameSetting::alwaysRun, "cl_alwaysrun", SettingControl::choice, 0, 2, 1 },
    // clamped by gl_screen.c:300-303 (Ironwail: 506-509, vkQuake: 387-390); steps of 5 as Ironwail's
    // menu moves it (menu.c:3741)
    { GameSetting::fov, "fov", SettingControl::slider, 10, 170, 5, everywhere({ 10, 170 }) },
    // menu.c:1043-1045; clamped by gl_screen.c:294-297, to 130 by Ironwail's (500-503) and vkQuake's
    // (381-384)
    { GameSetting::viewSize, "viewsize", SettingControl::slider, 30, 120, 10,
        { NumberLimit { 30, 120 }, NumberLimit { 30, 120 }, NumberLimit { 30, 130 },
            NumberLimit { 30, 130 } } },
    // menu.c:1049-1051, "Brightness": a lower gamma is brighter
    { GameSetting::gamma, "gamma", SettingControl::slider, 0.5, 1, 0.05, anyNumber() },
    // menu.c:1055-1057
    { GameSetting::contrast, "contrast", SettingControl::slider, 1, 2, 0.1, anyNumber() },
    // view.c:60, drawn when not 0 (gl_screen.c:650)
    { GameSetting::crosshair, "crosshair", SettingControl::checkBox },
    // menu.c:1082-1084
    { GameSetting::volume, "volume", SettingControl::slider, 0, 1, 0.1, anyNumber() },
    // menu.c:1073-1075; clamped by bgmusic.c:469-472
    { GameSetting::musicVolume, "bgmvolume", SettingControl::slider, 0, 1, 0.1, everywhere({ 0, 1 }) },
    // clamped by host.c:583 (QuakeSpasm-Spiked: 644-645, Ironwail: 782-794, vkQuake: 718-721, where 0
    // is no cap); steps of 2 as vkQuake's menu moves it (menu.h:101-103)
    { GameSetting::maxFps, "host_maxfps", SettingControl::slider, 10, 1000, 2,
        { NumberLimit { 10, 1000 }, NumberLimit { 10, 1000, true }, NumberLimit { 10, 1000, true },
            NumberLimit { 10, 1000, true } } },
};
static_assert(std::size(kInfo) == kGameSettingCount);

constexpr game::Engine kFamily[]
    = { game::Engine::current, game::Engine::spiked, game::Engine::ironwail, game::Engine::vkquake };
static_assert(std::size(kFamily) == kEngines);

std::size_t column(game::Engine engine)
{
    const auto found = std::find(std::begin(kFamily), std::end(kFamily), engine);
    return found == std::end(kFamily) ? 0 : static_cast<std::size_t>(found - std::begin(kFamily));
}

// What the game holds for variable after the file: the file's value, else
// the engine's start value; a float, as the engine keeps it.
struct Read
{
    double number;
    bool fromFile;
};
Read readVariable(const FileSettings& file, game::Engine engine, std::string_view variable)
{
    if (const Setting* set = file.variable(variable))
        return { static_cast<float>(variableNumber(set->value)), true };
    return { static_cast<float>(variableNumber(startValue(engine, variable))), false };
}

Read readHeld(const FileSettings& file, game::Engine engine, std::string_view action)
{
    if (const Setting* set = file.held(action))
        return { set->value == "1" ? 1.0 : 0.0, true };
    // Appended, not "+" + string: GCC 12 warns of that at -O3 (a false
    // -Wrestrict), which fails the Release build with warnings as errors.
    std::string pressed = "+";
    pressed += action;
    return { startValue(engine, pressed) == "1" ? 1.0 : 0.0, false };
}

SettingLine variableLine(std::string_view variable, double value)
{
    return { variable, false, std::string(variable) + ' ' + numberText(value) };
}

} // namespace

game::Engine settingsEngine(game::Engine engine)
{
    return kFamily[column(engine)];
}

const GameSettingInfo& settingInfo(GameSetting setting)
{
    return kInfo[static_cast<std::size_t>(setting)];
}

std::string_view startValue(game::Engine engine, std::string_view variable)
{
    engine = settingsEngine(engine);
    for (const Start& start : kDefaultCfg)
        if (start.variable == variable && !start.values[column(engine)].empty())
            return start.values[column(engine)];
    return game::gameNames(engine).defaultOf(variable).value_or(std::string_view());
}

SettingValue settingValue(const FileSettings& file, GameSetting setting, game::Engine engine)
{
    const GameSettingInfo& info = settingInfo(setting);
    SettingValue value;
    switch (setting) {
    case GameSetting::invertMouse: {
        const Read pitch = readVariable(file, engine, info.variable);
        value.number = pitch.number < 0 ? 1 : 0;
        value.fromFile = pitch.fromFile;
        break;
    }
    case GameSetting::mouseLook: {
        const Read held = readHeld(file, engine, info.variable);
        value.number = held.number;
        value.fromFile = held.fromFile;
        if (!startValue(engine, "freelook").empty()) {
            // Either one turns it on (Ironwail's in_sdl.c:1284).
            const Read freelook = readVariable(file, engine, "freelook");
            value.number = held.number != 0 || freelook.number != 0 ? 1 : 0;
            value.fromFile = held.fromFile || freelook.fromFile;
        }
        break;
    }
    case GameSetting::alwaysRun: {
        // As the menu tells them apart (menu.c:1089-1094).
        const Read alwaysRun = readVariable(file, engine, info.variable);
        const Read forward = readVariable(file, engine, "cl_forwardspeed");
        value.number = alwaysRun.number != 0 ? 2 : forward.number > 200 ? 1 : 0;
        value.fromFile = alwaysRun.fromFile || forward.fromFile;
        break;
    }
    case GameSetting::crosshair: {
        const Read crosshair = readVariable(file, engine, info.variable);
        value.number = crosshair.number != 0 ? 1 : 0;
        value.fromFile = crosshair.fromFile;
        break;
    }
    default: {
        const Read read = readVariable(file, engine, info.variable);
        value.number = read.number;
        value.text = numberText(read.number);
        value.fromFile = read.fromFile;
        break;
    }
    }
    return value;
}

double typedNumber(GameSetting setting, game::Engine engine, std::string_view typed)
{
    const GameSettingInfo& info = settingInfo(setting);
    const NumberLimit& limit = info.limits[column(engine)];
    std::string takes = std::string(info.variable) + " takes ";
    if (limit.zero)
        takes += "0 or ";
    if (std::isfinite(limit.least))
        takes += "a number from " + numberText(limit.least) + " to " + numberText(limit.most);
    else
        takes += "a decimal number, such as 2.5";

    // A decimal number, read whole: no sign but a minus, no exponent, no
    // hex (which the engine reads otherwise or not at all).
    std::string_view text = typed;
    while (!text.empty() && game::isConsoleBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && game::isConsoleBlank(text.back()))
        text.remove_suffix(1);
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    const bool decimal = std::count(digits.begin(), digits.end(), '.') <= 1
        && std::any_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })
        && std::all_of(
            digits.begin(), digits.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    if (!decimal)
        throw Error(takes);
    const double read = variableNumber(text);
    if (!(std::fabs(read) <= std::numeric_limits<float>::max()))
        throw Error(takes);
    const double number = static_cast<float>(read);
    if ((limit.zero && number == 0) || (number >= limit.least && number <= limit.most))
        return number;
    throw Error(takes);
}

int sliderSteps(GameSetting setting)
{
    const GameSettingInfo& info = settingInfo(setting);
    return static_cast<int>(std::lround((info.high - info.low) / info.step));
}

int sliderStep(GameSetting setting, game::Engine engine, double value)
{
    const GameSettingInfo& info = settingInfo(setting);
    if (value == 0 && info.limits[column(engine)].zero)
        return sliderSteps(setting); // vkQuake's menu.c:1970
    const double steps = std::round((value - info.low) / info.step);
    return static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(sliderSteps(setting))));
}

double stepValue(GameSetting setting, int step)
{
    const GameSettingInfo& info = settingInfo(setting);
    // Through a float, so that 0.05 steps read as the engine holds them.
    return static_cast<float>(info.low + step * info.step);
}

std::string_view valueWarning(GameSetting setting, game::Engine engine, double value)
{
    for (const Profile::ValueWarning& warning : profile(settingsEngine(engine)).valueWarnings)
        if (warning.variable == settingInfo(setting).variable && value > warning.above)
            return warning.text;
    return {};
}

std::vector<SettingLine> settingLines(
    const FileSettings& file, GameSetting setting, game::Engine engine, double value)
{
    const GameSettingInfo& info = settingInfo(setting);
    switch (setting) {
    case GameSetting::invertMouse: {
        // The menu turns the sign; a pitch of 0 has none to turn, so the
        // engine's own is taken.
        double pitch = std::fabs(readVariable(file, engine, info.variable).number);
        if (pitch == 0)
            pitch = variableNumber(startValue(engine, info.variable));
        return { variableLine(info.variable, value != 0 ? -pitch : pitch) };
    }
    case GameSetting::mouseLook:
        if (startValue(engine, "freelook").empty())
            return { { info.variable, true, value != 0 ? "+mlook" : "-mlook" } };
        // Ironwail's menu.c:3753-3761: off lets go of the default.cfg's
        // "+mlook" too.
        if (value != 0)
            return { variableLine("freelook", 1) };
        return { variableLine("freelook", 0), { info.variable, true, "-mlook" } };
    case GameSetting::alwaysRun: {
        // menu.c:1096-1115.
        const double speed = value == 1 ? 400 : 200;
        return { variableLine(info.variable, value == 2 ? 1 : 0), variableLine("cl_forwardspeed", speed),
            variableLine("cl_backspeed", speed) };
    }
    case GameSetting::crosshair:
        return { variableLine(info.variable, value != 0 ? 1 : 0) };
    default:
        return { variableLine(info.variable, value) };
    }
}

std::string numberText(double value)
{
    const float held = value == 0 ? 0.0f : static_cast<float>(value);
    char text[64];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), held, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

bool readByNoCurrentEngine(std::string_view variable)
{
    // The template's variables that none of Quakespasm, QuakeSpasm-Spiked,
    // Ironwail and vkQuake registers (no cvar_t of the name in their
    // Quake/*.c); the 1999 release has the vid_ ones and sys_nostdout.
    static constexpr std::string_view kUnread[] = { "cl_pitchcenterspeed", "cl_pitchdriftspeed", "cl_ticrate",
        "host_linerefresh", "net_nakgracetime", "net_packettimeout", "scr_colorcon", "scr_xparcon",
        "sfx_asynch", "snd_timing", "sys_nostdout", "vid_mode", "vid_nummodes", "vid_testmode", "vid_wait" };
    return std::find(std::begin(kUnread), std::end(kUnread), variable) != std::end(kUnread);
}

} // namespace velkard::check

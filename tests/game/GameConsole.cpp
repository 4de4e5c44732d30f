/*
 * Runs configuration text against an in-memory console and records the effects for tests to
 * inspect. Both exec and press cut their text into commands and hand each to run, which tokenizes
 * it and tries bind, name, the variables and the game's commands in that order. They differ in
 * where the game commands go: exec adds them to a member list, press returns a fresh one.
 * Bindings, values and complaints are shared, so a pressed key can rebind keys or set values just
 * as a file can.
 */
#include "GameConsole.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velkard::test {

namespace {

std::string upper(std::string_view text)
{
    std::string result(text);
    // The cast keeps bytes from 128 up from reaching toupper as negative values, which would be
    // undefined behaviour.
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The match is exact, so callers fold the name to the case of the list first.
template <std::size_t N> bool holds(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr auto kKeyNames = std::to_array<std::string_view>(
    { "TAB", "ENTER", "ESCAPE", "SPACE", "BACKSPACE", "UPARROW", "DOWNARROW", "LEFTARROW", "RIGHTARROW",
        "ALT", "CTRL", "SHIFT", "INS", "DEL", "PGDN", "PGUP", "HOME", "END", "PAUSE", "MOUSE1", "MOUSE2",
        "MOUSE3", "JOY1", "JOY2", "JOY3", "JOY4", "MWHEELUP", "MWHEELDOWN", "SEMICOLON" });

// The key a BIND names, in one spelling per key: a single character as it
// stands (SPACE and SEMICOLON are the blank's and the semicolon's keys), any
// other name in upper case; none when the game knows no such key.
std::optional<std::string> keyOf(std::string_view name)
{
    // Returned before any folding, so "w" and "W" stay two different keys.
    if (name.size() == 1)
        return std::string(name);
    const std::string key = upper(name);
    // These two must come before the table lookup: both words are in kKeyNames and would come back
    // as themselves, giving one key two entries in bindings_.
    if (key == "SPACE")
        return " ";
    if (key == "SEMICOLON")
        return ";";
    if (holds(kKeyNames, key))
        return key;
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        const int n = std::atoi(key.c_str() + 1);
        // Turning the number back into text rejects loose spellings: "F01" reads as 1, but "1" is
        // not "01"; "F1X" fails the same way.
        if (n >= 1 && n <= 12 && std::to_string(n) == key.substr(1))
            return key;
    }
    if (key.starts_with("AUX")) {
        const int n = std::atoi(key.c_str() + 3);
        if (n >= 1 && n <= 32 && std::to_string(n) == key.substr(3))
            return key;
    }
    return std::nullopt;
}

// The actions a key can hold down (each with its "-" pair) and the plain
// commands, as the game names them.
constexpr auto kActions = std::to_array<std::string_view>(
    { "forward", "back", "left", "right", "moveleft", "moveright", "strafe", "lookup", "lookdown", "mlook",
        "klook", "speed", "jump", "moveup", "movedown", "attack", "use", "showscores" });
constexpr auto kCommands = std::to_array<std::string_view>({ "impulse", "messagemode", "messagemode2",
    "toggleconsole", "quit", "pause", "sizeup", "sizedown", "screenshot", "noclip", "god" });

bool isGameCommand(std::string_view name)
{
    const std::string command = lower(name);
    // The sign is dropped before the lookup, so "+forward" and "-forward" both match "forward",
    // while a bare "forward" is no command.
    if (!command.empty() && (command[0] == '+' || command[0] == '-'))
        return holds(kActions, std::string_view(command).substr(1));
    return holds(kCommands, command);
}

// The console variables of that release, and the two player settings.
constexpr auto kVariables = std::to_array<std::string_view>(
    { "cl_anglespeedkey", "cl_backspeed", "cl_bob", "cl_bobcycle", "cl_bobup", "cl_forwardspeed",
        "cl_movespeedkey", "cl_nolerp", "cl_pitchspeed", "cl_rollangle", "cl_rollspeed", "cl_sidespeed",
        "cl_upspeed", "cl_yawspeed", "host_framerate", "net_messagetimeout", "scr_conspeed", "scr_ofsx",
        "scr_ofsy", "scr_ofsz", "sv_accelerate", "sv_aim", "sv_friction", "sv_gravity", "sv_idealpitchscale",
        "sv_maxspeed", "sv_nostep", "sv_stopspeed", "sys_nostdout", "sys_ticrate", "v_kickpitch",
        "v_kickroll", "v_kicktime", "vid_mode", "vid_wait", "hostname", "color" });

// The text after a command's name and the blanks that follow it.
std::string_view argumentsOf(std::string_view command)
{
    std::size_t i = 0;
    while (i < command.size() && isBlank(command[i]))
        ++i;
    while (i < command.size() && !isBlank(command[i]))
        ++i;
    while (i < command.size() && isBlank(command[i]))
        ++i;
    // The rest is returned raw, with its quotes and trailing blanks.
    return command.substr(i);
}

} // namespace

void GameConsole::exec(std::string_view text)
{
    for (std::string_view command : splitCommands(text))
        run(command, executed_);
}

std::vector<Tokens> GameConsole::press(std::string_view key)
{
    std::vector<Tokens> ran;
    const std::optional<std::string> pressed = keyOf(key);
    if (!pressed)
        return ran;
    // Both bind and press go through keyOf, so press("shift") finds what "bind SHIFT" stored.
    const auto bound = bindings_.find(*pressed);
    if (bound == bindings_.end())
        return ran;
    // The command views point into this copy, so it has to outlive the loop.
    const std::string text = bound->second; // run may rebind the key
    for (std::string_view command : splitCommands(text))
        run(command, ran);
    return ran;
}

std::optional<std::string> GameConsole::value(std::string_view variable) const
{
    const auto found = values_.find(lower(variable));
    // A variable set to "" is found and gives an empty string, unlike one never set.
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void GameConsole::run(std::string_view command, std::vector<Tokens>& ran)
{
    const Tokens tokens = tokenize(command);
    if (tokens.empty())
        return;
    const std::string name = lower(tokens[0]);
    if (name == "bind") {
        // The count includes "bind" itself: an unquoted "bind w impulse 1" has four tokens and is
        // refused, leaving the binding alone.
        if (tokens.size() != 2 && tokens.size() != 3) {
            complaints_.push_back("bind <key> [command] : attach a command to a key");
            return;
        }
        const std::optional<std::string> key = keyOf(tokens[1]);
        // A valid key with no text takes neither branch, so its binding stays.
        if (!key)
            complaints_.push_back('"' + tokens[1] + "\" isn't a valid key");
        else if (tokens.size() == 3)
            bindings_[*key] = tokens[2];
        return;
    }
    if (name == "name") {
        // With more than one argument the name is the rest of the command.
        if (tokens.size() == 2)
            values_[name] = tokens[1];
        else if (tokens.size() > 2)
            values_[name] = std::string(argumentsOf(command));
        return;
    }
    if (holds(kVariables, name)) {
        // "color 4 13" stores "4 13", but "sv_gravity 100 200" stores "100"; a bare variable name
        // changes nothing.
        if (tokens.size() > 1)
            values_[name] = name == "color" && tokens.size() > 2 ? tokens[1] + ' ' + tokens[2] : tokens[1];
        return;
    }
    if (isGameCommand(name)) {
        // The tokens keep the letter case they were written in; only the lookup folds it.
        ran.push_back(tokens);
        return;
    }
    complaints_.push_back("Unknown command \"" + tokens[0] + '"');
}

} // namespace velkard::test

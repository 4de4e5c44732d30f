/*
 * Turns console text into recorded commands and changed state. exec, press and release all reach
 * runText, which splits a text into commands and passes them one by one to run. An alias sends its
 * body back through runText one level deeper, so commands in it act on the same bindings, aliases,
 * values and buttons as the text that called it. exec gathers what ran in executed_, while press
 * and release return a list of their own; refusals from either path end up in complaints_.
 */
#include "GameConsole.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace velkard::test {

namespace {

std::string upper(std::string_view text)
{
    std::string result(text);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, and a byte above 127 is negative where char is signed.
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

// Compares exactly, so the caller chooses the case rule: run passes the lowered name for commands
// and the token as typed for variables.
template <std::size_t N> bool holds(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Puts one blank between tokens whatever stood there before, so quotes and wider spacing are lost.
// With from at or past the end the result is empty.
std::string joined(const Tokens& tokens, std::size_t from)
{
    std::string text;
    for (std::size_t i = from; i < tokens.size(); ++i)
        text += (i > from ? " " : "") + tokens[i];
    return text;
}

struct KeyName
{
    // Only a view, so the characters must outlive the table: string literals do, and the F and AUX
    // names are kept in a static vector for this reason.
    std::string_view name;
    int number;
    bool current; // known to current engines only
};

// The key names and their numbers, as the games' key tables hold them.
const std::vector<KeyName>& keyNames()
{
    static const std::vector<KeyName> names = [] {
        std::vector<KeyName> n = { { "TAB", 9, false }, { "ENTER", 13, false }, { "ESCAPE", 27, false },
            { "SPACE", 32, false }, { "BACKSPACE", 127, false }, { "UPARROW", 128, false },
            { "DOWNARROW", 129, false }, { "LEFTARROW", 130, false }, { "RIGHTARROW", 131, false },
            { "ALT", 132, false }, { "CTRL", 133, false }, { "SHIFT", 134, false }, { "INS", 147, false },
            { "DEL", 148, false }, { "PGDN", 149, false }, { "PGUP", 150, false }, { "HOME", 151, false },
            { "END", 152, false }, { "MOUSE1", 200, false }, { "MOUSE2", 201, false },
            { "MOUSE3", 202, false }, { "JOY1", 203, false }, { "JOY2", 204, false }, { "JOY3", 205, false },
            { "JOY4", 206, false }, { "MWHEELUP", 239, false }, { "MWHEELDOWN", 240, false },
            { "PAUSE", 255, false }, { "SEMICOLON", ';', false }, { "KP_SLASH", 154, true },
            { "KP_STAR", 155, true }, { "KP_MINUS", 156, true }, { "KP_HOME", 157, true },
            { "KP_UPARROW", 158, true }, { "KP_PGUP", 159, true }, { "KP_PLUS", 160, true },
            { "KP_LEFTARROW", 161, true }, { "KP_5", 162, true }, { "KP_RIGHTARROW", 163, true },
            { "KP_END", 164, true }, { "KP_DOWNARROW", 165, true }, { "KP_PGDN", 166, true },
            { "KP_ENTER", 167, true }, { "KP_INS", 168, true }, { "KP_DEL", 169, true },
            { "COMMAND", 170, true }, { "MOUSE4", 241, true }, { "MOUSE5", 242, true },
            { "LTHUMB", 243, true }, { "RTHUMB", 244, true }, { "LSHOULDER", 245, true },
            { "RSHOULDER", 246, true }, { "ABUTTON", 247, true }, { "BBUTTON", 248, true },
            { "XBUTTON", 249, true }, { "YBUTTON", 250, true }, { "LTRIGGER", 251, true },
            { "RTRIGGER", 252, true }, { "BACKQUOTE", '`', true }, { "TILDE", '~', true } };
        // Static because the table's views point into these strings. All of them are made before
        // the first view is taken, since growth of the vector could move their characters.
        static const std::vector<std::string> numbered = [] {
            std::vector<std::string> s;
            for (int i = 1; i <= 12; ++i)
                s.push_back("F" + std::to_string(i));
            for (int i = 1; i <= 32; ++i)
                s.push_back("AUX" + std::to_string(i));
            return s;
        }();
        // F1 gets 135 and F12 gets 146, which ends just below INS at 147.
        for (int i = 0; i < 12; ++i)
            n.push_back({ numbered[std::size_t(i)], 135 + i, false });
        // The AUX names start at index 12, after the F names: AUX1 gets 207 and AUX32 gets 238,
        // just below MWHEELUP at 239.
        for (int i = 0; i < 32; ++i)
            n.push_back({ numbered[std::size_t(12 + i)], 207 + i, false });
        return n;
    }();
    return names;
}

// A key's number: a single character's own byte, else its name's.
int keyNumber(std::string_view key)
{
    // "w" gives 119 and " " gives 32. The cast keeps bytes above 127 positive.
    if (key.size() == 1)
        return static_cast<unsigned char>(key[0]);
    // The comparison is exact, so key must be in the upper case that keyOf returns.
    for (const KeyName& k : keyNames())
        if (k.name == key)
            return k.number;
    return -1;
}

// The actions a key can hold down (each with its "-" pair) and the
// commands, as the game names them. One-word commands read their first
// argument only.
constexpr auto kActions = std::to_array<std::string_view>(
    { "forward", "back", "left", "right", "moveleft", "moveright", "strafe", "lookup", "lookdown", "mlook",
        "klook", "speed", "jump", "moveup", "movedown", "attack", "use", "showscores" });
constexpr auto kOneWordCommands = std::to_array<std::string_view>({ "impulse", "map", "connect", "edict" });
constexpr auto kCommands = std::to_array<std::string_view>({ "messagemode", "messagemode2", "toggleconsole",
    "quit", "pause", "sizeup", "sizedown", "screenshot", "noclip", "god", "bf", "clear", "cmd", "disconnect",
    "edictcount", "edicts", "fly", "kill", "notarget", "play", "playvol", "pointfile", "profile", "record",
    "restart", "slist", "soundinfo", "soundlist", "spawn", "status", "stopsound", "stuffcmds", "timerefresh",
    "version", "net_stats", "vid_describecurrentmode", "vid_describemodes" });
// Commands of the 1999 release that current engines lack.
constexpr auto kCommands1999 = std::to_array<std::string_view>({ "sbinfo", "vid_describemode" });

// The console variables of both, by their exact names, and those only the
// 1999 release has.
constexpr auto kVariables
    = std::to_array<std::string_view>({ "cl_anglespeedkey", "cl_backspeed", "cl_bob", "cl_bobcycle",
        "cl_bobup", "cl_forwardspeed", "cl_movespeedkey", "cl_nolerp", "cl_pitchspeed", "cl_rollangle",
        "cl_rollspeed", "cl_sidespeed", "cl_upspeed", "cl_yawspeed", "host_framerate", "net_messagetimeout",
        "scr_conspeed", "scr_ofsx", "scr_ofsy", "scr_ofsz", "sv_accelerate", "sv_aim", "sv_friction",
        "sv_gravity", "sv_idealpitchscale", "sv_maxspeed", "sv_nostep", "sv_stopspeed", "sys_nostdout",
        "sys_ticrate", "v_kickpitch", "v_kickroll", "v_kicktime", "vid_mode", "vid_wait", "hostname", "fov",
        "fraglimit", "sensitivity", "timelimit", "teamplay", "pausable", "lookspring", "viewsize", "nosound",
        "temp1", "host_speeds", "r_clearcolor", "r_drawentities", "r_drawflat", "r_fullbright", "r_speeds" });
constexpr auto kVariables1999
    = std::to_array<std::string_view>({ "r_draworder", "r_dspeeds", "r_graphheight", "r_timegraph" });
// The Options menu's, of both and of current engines only (freelook:
// Ironwail's).
constexpr auto kMenuVariables
    = std::to_array<std::string_view>({ "m_pitch", "crosshair", "gamma", "volume", "bgmvolume" });
constexpr auto kMenuVariablesCurrent
    = std::to_array<std::string_view>({ "contrast", "cl_alwaysrun", "host_maxfps", "freelook" });

// Stops an alias that calls itself. Top-level text runs at depth 0, so sixteen bodies can nest, at
// depths 1 to 16; an alias called from depth 16 is refused.
constexpr int kMaxAliasDepth = 16;

} // namespace

// Gives the one spelling under which a key is stored in bindings_, so that bind and keyEvent meet
// at the same entry. A single character keeps its case, while longer names are raised to upper
// case; an empty or unknown name gives none.
std::optional<std::string> GameConsole::keyOf(std::string_view name) const
{
    if (name.size() == 1)
        return std::string(name);
    const std::string key = upper(name);
    // SPACE and SEMICOLON become their characters, so a line that binds SPACE is found by press("
    // ").
    if (key == "SPACE")
        return " ";
    if (key == "SEMICOLON")
        return ";";
    // A name known to current engines only is no key in the 1999 release: bind then complains and
    // a press runs nothing.
    for (const KeyName& k : keyNames())
        if (k.name == key && (!k.current || engine_ == Engine::Current))
            return key;
    return std::nullopt;
}

// Appends to executed_, so the results of several calls add up in order.
void GameConsole::exec(std::string_view text)
{
    runText(text, executed_, 0);
}

std::vector<Tokens> GameConsole::press(std::string_view key)
{
    return keyEvent(key, true);
}

std::vector<Tokens> GameConsole::release(std::string_view key)
{
    return keyEvent(key, false);
}

std::vector<Tokens> GameConsole::keyEvent(std::string_view key, bool down)
{
    std::vector<Tokens> ran;
    const std::optional<std::string> pressed = keyOf(key);
    // The game opens its menu on ESCAPE before it looks at bindings.
    if (!pressed || *pressed == "ESCAPE")
        return ran;
    // Uses find because operator[] would add an empty binding that bindings() then shows.
    const auto bound = bindings_.find(*pressed);
    if (bound == bindings_.end())
        return ran;
    const std::string text = bound->second; // running it may rebind the key
    const std::string number = std::to_string(keyNumber(*pressed));
    // With w bound to "+forward", a press runs "+forward 119" and a release "-forward 119". The
    // number is put at the very end, so in a text of several commands only the last one gets it,
    // and on release only the leading "+" is changed. A text without that "+" does nothing on
    // release.
    if (down)
        runText(text.starts_with('+') ? text + ' ' + number + '\n' : text + '\n', ran, 0);
    else if (text.starts_with('+'))
        runText('-' + text.substr(1) + ' ' + number + '\n', ran, 0);
    return ran;
}

std::set<std::string> GameConsole::held() const
{
    std::set<std::string> on;
    // Buttons stay in the map after they are let go, so presence alone does not mean held.
    for (const auto& [action, button] : buttons_)
        if (button.on)
            on.insert(action);
    return on;
}

std::optional<std::string> GameConsole::value(std::string_view variable) const
{
    // A variable set to an empty text gives that empty text, not none.
    const auto found = values_.find(std::string(variable));
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> GameConsole::alias(std::string_view name) const
{
    // The list runs from newest to oldest, so of two names that differ only in case the one first
    // defined later wins. The text returned includes the line feed added by the alias command.
    for (const auto& [aliasName, text] : aliases_)
        if (lower(aliasName) == lower(name))
            return text;
    return std::nullopt;
}

// The commands are views into text, which must stay unchanged until the loop ends. Callers
// therefore pass a copy when a command could replace the stored binding or alias.
void GameConsole::runText(std::string_view text, std::vector<Tokens>& ran, int depth)
{
    for (std::string_view command : splitCommands(text))
        run(command, ran, depth);
}

// A "+action" with a key number holds the action for that key (two keys at
// most); without one, typed at the console, for good.
void GameConsole::buttonDown(const std::string& action, const Tokens& tokens)
{
    Button& b = buttons_[action];
    // A hold typed without a number is stored as -1, which fills a slot like a key does but
    // matches no key's number.
    const int k = tokens.size() > 1 && !tokens[1].empty() ? std::atoi(tokens[1].c_str()) : -1;
    // A key that already holds the action must not take the second slot too, or one release would
    // leave it held.
    if (k == b.down[0] || k == b.down[1])
        return;
    // Zero marks a free slot. With 119 and 200 stored, a third key finds none and is ignored.
    if (!b.down[0])
        b.down[0] = k;
    else if (!b.down[1])
        b.down[1] = k;
    else
        return;
    b.on = true;
}

// "-action" with a number lets go of that key's hold; without one, of all.
void GameConsole::buttonUp(const std::string& action, const Tokens& tokens)
{
    Button& b = buttons_[action];
    // Clearing the whole button also removes a typed hold, which no key's release can.
    if (tokens.size() < 2 || tokens[1].empty()) {
        b = {};
        return;
    }
    const int k = std::atoi(tokens[1].c_str());
    // A key that holds no slot, such as a third one ignored on its press, returns early and leaves
    // the others' hold alone.
    if (b.down[0] == k)
        b.down[0] = 0;
    else if (b.down[1] == k)
        b.down[1] = 0;
    else
        return;
    // The action stays on while either slot is filled: with 119 and 200 down, letting go of 119
    // changes nothing in held().
    if (!b.down[0] && !b.down[1])
        b.on = false;
}

// The order of the branches decides which meaning a name has. Built-in commands come before
// aliases, so an alias called "bind" never runs; aliases come before variables, so one called
// "fov" hides the variable.
void GameConsole::run(std::string_view command, std::vector<Tokens>& ran, int depth)
{
    const Tokens tokens = tokenize(command, engine_);
    if (tokens.empty())
        return;
    // Commands and aliases are matched by this lowered name; variables and the final complaint use
    // the token as typed.
    const std::string name = lower(tokens[0]);
    const std::size_t argc = tokens.size();

    if (name == "bind") {
        // An unquoted command of several words, as in bind w say hi, makes four tokens and binds
        // nothing.
        if (argc != 2 && argc != 3) {
            complaints_.push_back("bind <key> [command] : attach a command to a key");
            return;
        }
        // The key is checked even when no command follows, so a bad name is reported in both
        // forms. An empty quoted command is stored as an empty binding.
        const std::optional<std::string> key = keyOf(tokens[1]);
        if (!key)
            complaints_.push_back('"' + tokens[1] + "\" isn't a valid key");
        else if (argc == 3)
            bindings_[*key] = tokens[2];
        return;
    }
    if (name == "alias") {
        if (argc < 3)
            return; // lists or prints
        // The longest name accepted has 31 bytes.
        if (tokens[1].size() >= 32) {
            complaints_.push_back("Alias name is too long");
            return;
        }
        const std::string text = joined(tokens, 2) + '\n';
        // A redefinition must match the case exactly and keeps its place in the list; any other
        // spelling becomes a new entry at the front.
        for (auto& [aliasName, aliasText] : aliases_)
            if (aliasName == tokens[1]) {
                aliasText = text;
                return;
            }
        aliases_.insert(aliases_.begin(), { tokens[1], text });
        return;
    }
    if (name == "name") {
        if (argc == 1)
            return;
        // With more than one argument the name is the rest of the command.
        const std::string newName = argc == 2 ? tokens[1] : std::string(restOf(command, engine_));
        // Keeps the first 15 bytes. A quoted name is one token and loses its quotes; several words
        // come raw, with any quotes among them.
        values_["name"] = newName.substr(0, 15);
        return;
    }
    if (name == "color") {
        // A single colour is stored alone, and words after the second are ignored.
        if (argc > 1)
            values_["color"] = argc > 2 ? tokens[1] + ' ' + tokens[2] : tokens[1];
        return;
    }
    if (name == "say" || name == "say_team") {
        if (argc < 2)
            return;
        std::string said(restOf(command, engine_));
        bool quoted = said.starts_with('"');
        if (quoted)
            said.erase(0, 1);
        // Here the last character goes, whatever it is. From "hi" in quotes the closing quote is
        // dropped, but if a CR follows, only the CR goes and the quote stays.
        if (engine_ == Engine::Release1999) {
            if (quoted && !said.empty())
                said.pop_back();
        } else {
            while (!said.empty()
                && (said.back() == '\r' || said.back() == '\n' || (said.back() == '"' && quoted))) {
                // Clearing quoted lets the loop take one closing quote at most, while it goes on
                // removing line ends before it.
                if (said.back() == '"')
                    quoted = false;
                said.pop_back();
            }
        }
        ran.push_back({ name, said });
        return;
    }
    if (name == "echo") {
        // A bare echo is still recorded, with an empty text.
        ran.push_back({ name, joined(tokens, 1) });
        return;
    }
    if (name == "exec") {
        // The request is only recorded; no file is opened, so the script changes nothing in the
        // model.
        if (argc != 2)
            complaints_.push_back("exec <filename> : execute a script file");
        else
            ran.push_back(tokens);
        return;
    }
    // A "+" or "-" name that is no known action falls through, so an alias such as "+zoom" can
    // still be found below. A lone sign leaves an empty name, which matches no action.
    if ((name.starts_with('+') || name.starts_with('-'))
        && holds(kActions, std::string_view(name).substr(1))) {
        if (name[0] == '+')
            buttonDown(name.substr(1), tokens);
        else
            buttonUp(name.substr(1), tokens);
        // Recorded without the key number, and even when the button did not change.
        ran.push_back({ name });
        return;
    }
    if (holds(kOneWordCommands, name)) {
        ran.push_back(argc > 1 ? Tokens { name, tokens[1] } : Tokens { name });
        return;
    }
    if (holds(kCommands, name) || (engine_ == Engine::Release1999 && holds(kCommands1999, name))) {
        // This local hides the method run inside the block. Arguments keep their case; only the
        // name is lowered.
        Tokens run = tokens;
        run[0] = name;
        ran.push_back(run);
        return;
    }
    for (const auto& [aliasName, text] : aliases_) {
        if (lower(aliasName) != name)
            continue;
        // Only this command is given up; the texts that led here go on with their next one.
        if (depth >= kMaxAliasDepth) {
            complaints_.push_back("alias loop");
            return;
        }
        const std::string body = text; // running it may redefine the alias
        runText(body, ran, depth + 1);
        return;
    }
    // Case counts here: "fov 110" sets the variable, while "FOV 110" ends as an unknown command.
    if (holds(kVariables, tokens[0]) || holds(kMenuVariables, tokens[0])
        || (engine_ == Engine::Release1999 && holds(kVariables1999, tokens[0]))
        || (engine_ == Engine::Current && holds(kMenuVariablesCurrent, tokens[0]))) {
        // A variable named alone changes nothing and is not reported.
        if (argc > 1)
            values_[tokens[0]] = tokens[1];
        return;
    }
    complaints_.push_back("Unknown command \"" + tokens[0] + '"');
}

} // namespace velkard::test

// A small model of what the game does with the lines of a configuration
// file and with key presses, so that tests can check that a line binds the
// key the user picked to the commands the user meant, or sets the value
// that was typed. Written from the game's 1999 source and a current
// engine; where they differ, the engine is chosen at construction.
//   - `exec` runs every command of the text (see ConsoleParser.h); a
//     command's name is looked up among the game's commands (without
//     regard to case), then among the aliases (without regard to case),
//     then among the variables (by exact name); anything else is reported
//     as "Unknown command";
//   - BIND takes a key and at most one command argument; the key is one of
//     the game's key names (any case) or a single character, which names
//     the key sending that character (the keyboard sends letters in lower
//     case, so "W" names a key never pressed);
//   - alias NAME TEXT... defines NAME (with its case) as its words joined
//     by blanks; running it runs that text as commands, its arguments
//     ignored;
//   - each command reads its arguments as the game's does: a variable,
//     map, connect, exec, impulse the first word (exec refuses more);
//     name its word, or given more, the raw rest of the command with its
//     CR; say and say_team the raw rest, a leading quote dropped and then
//     the last character (1999) or the CR and the closing quote (current);
//     echo its words joined by blanks; other commands all their words;
//   - a press of a bound key runs its text; a text starting with "+" gets
//     the key number after it, and on release runs "-" and the rest of the
//     text with the number again. A "+action" with a number holds the
//     action for that key, one without a number for good; "-action" with
//     the number lets go of that key's hold, one without a number of every
//     hold. ESCAPE opens the menu and runs nothing.
#pragma once

#include "ConsoleParser.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::test {

class GameConsole
{
public:
    explicit GameConsole(Engine engine = Engine::Release1999)
        : engine_(engine)
    { }

    // Runs text as `exec` runs a file.
    void exec(std::string_view text);

    // The commands that pressing and releasing key run; key as the
    // keyboard names it: "w", ";", " ", or a key name such as "SHIFT" or
    // "MOUSE1". An action is given as "+jump", without the key number;
    // another command as its lower-case name and what it read.
    std::vector<Tokens> press(std::string_view key);
    std::vector<Tokens> release(std::string_view key);

    // The actions held on ("attack", "jump").
    std::set<std::string> held() const;

    // The bound text of every bound key.
    const std::map<std::string, std::string>& bindings() const { return bindings_; }

    // What a variable (by its exact name), the name or the colours hold;
    // none when never set.
    std::optional<std::string> value(std::string_view variable) const;

    // The text an alias runs, found as the game finds it (any case).
    std::optional<std::string> alias(std::string_view name) const;

    // The game's commands (not BIND, not the settings, not an alias's own
    // name) that exec ran, as press gives them.
    const std::vector<Tokens>& executed() const { return executed_; }

    // What the console printed for commands it refused or does not know.
    const std::vector<std::string>& complaints() const { return complaints_; }

private:
    struct Button
    {
        int down[2] = { 0, 0 };
        bool on = false;
    };

    void runText(std::string_view text, std::vector<Tokens>& ran, int depth);
    void run(std::string_view command, std::vector<Tokens>& ran, int depth);
    std::optional<std::string> keyOf(std::string_view name) const;
    std::vector<Tokens> keyEvent(std::string_view key, bool down);
    void buttonDown(const std::string& action, const Tokens& tokens);
    void buttonUp(const std::string& action, const Tokens& tokens);

    Engine engine_;
    std::map<std::string, std::string> bindings_; // bound text by key
    std::vector<std::pair<std::string, std::string>> aliases_; // newest first
    std::map<std::string, std::string> values_; // by exact name
    std::map<std::string, Button> buttons_; // by action
    std::vector<Tokens> executed_;
    std::vector<std::string> complaints_;
};

} // namespace velkard::test

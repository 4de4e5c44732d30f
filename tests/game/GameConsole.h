// A small model of what the game does with the lines of a configuration
// file, so that tests can check that a line binds the key the user picked
// to the commands the user meant, or sets the value that was typed:
//   - `exec` runs every command of the text (see ConsoleParser.h);
//   - BIND takes a key and at most one command argument; the key is one of
//     the game's key names (any case) or a single character, which names
//     the key sending that character (the keyboard sends letters in lower
//     case, so "W" names a key never pressed);
//   - name, color and the console variables take their first argument;
//     name, given more than one, takes the rest of the command, its CR too;
//   - a press of a bound key runs its text as commands; only the game's
//     own commands run, others are reported. (The key number the game adds
//     after a text starting with "+" is left out.)
#pragma once

#include "ConsoleParser.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::test {

class GameConsole
{
public:
    // Runs text as `exec` runs a file.
    void exec(std::string_view text);

    // The commands that pressing key runs; key as the keyboard names it:
    // "w", ";", " ", or a key name such as "SHIFT" or "MOUSE1".
    std::vector<Tokens> press(std::string_view key);

    // The bound text of every bound key.
    const std::map<std::string, std::string>& bindings() const { return bindings_; }

    // What a variable, the name or the colours hold; none when never set.
    std::optional<std::string> value(std::string_view variable) const;

    // The game's commands (not BIND, not the settings) that exec ran.
    const std::vector<Tokens>& executed() const { return executed_; }

    // What the console printed for commands it refused or does not know.
    const std::vector<std::string>& complaints() const { return complaints_; }

private:
    void run(std::string_view command, std::vector<Tokens>& ran);

    std::map<std::string, std::string> bindings_; // bound text by key
    std::map<std::string, std::string> values_; // by lower-case name
    std::vector<Tokens> executed_;
    std::vector<std::string> complaints_;
};

} // namespace velkard::test

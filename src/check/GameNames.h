// The names an engine knows: its commands, its variables and its key names,
// read from the name lists of data/ (compiled in, so a check needs no
// installed file).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace velkard::check {

// The rule sets a file can be checked against: the 1999 source release, or
// a current engine.
enum class Engine { original, current };

class GameNames
{
public:
    // Parses a name list: "command NAME", "variable NAME" and "key NAME"
    // lines; "#" starts a comment line.
    explicit GameNames(std::string_view list);

    // Commands and key names are matched in any case, variables as spelt.
    bool isCommand(std::string_view name) const;
    bool isVariable(std::string_view name) const { return variables_.count(std::string(name)) > 0; }
    bool isKey(std::string_view name) const;
    // The variable spelt like name in another case, if there is one.
    std::optional<std::string> variableInOtherCase(std::string_view name) const;

private:
    std::unordered_set<std::string> commands_; // lower case
    std::unordered_set<std::string> variables_;
    std::unordered_map<std::string, std::string> variablesByLowerCase_;
    std::unordered_set<std::string> keys_; // upper case
};

// The names of each engine, parsed on first use.
const GameNames& gameNames(Engine engine);

std::string lowerCase(std::string_view text);

} // namespace velkard::check

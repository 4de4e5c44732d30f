// The names an engine knows: its commands, its variables and its key names,
// read from the name lists of data/ (compiled in, so a check needs no
// installed file).
#pragma once

#include "check/NameSet.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
    bool isCommand(std::string_view name) const { return commands_.contains(name); }
    // The command's name as the list spells it, in lower case, or nullptr.
    const std::string* command(std::string_view name) const { return commands_.find(name); }
    bool isVariable(std::string_view name) const { return variables_.contains(name); }
    bool isKey(std::string_view name) const { return keys_.contains(name); }
    // The length of the longest key name; a longer text names no key.
    std::size_t longestKey() const { return longestKey_; }
    // The variable spelt like name in another case, if there is one.
    std::optional<std::string> variableInOtherCase(std::string_view name) const;

private:
    FoldedNames commands_; // lower case
    NameSet<ExactName> variables_;
    std::unordered_map<std::string, std::string> variablesByLowerCase_;
    FoldedNames keys_; // lower case
    std::size_t longestKey_ = 0;
};

// The names of each engine, parsed on first use.
const GameNames& gameNames(Engine engine);

std::string lowerCase(std::string_view text);

} // namespace velkard::check

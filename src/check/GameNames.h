// The names an engine knows: its commands, its variables and its key names,
// read from the name lists of data/ (compiled in, so a check needs no
// installed file).
#pragma once

#include <cstddef>
#include <functional>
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
    bool isVariable(std::string_view name) const { return variables_.find(name) != variables_.end(); }
    bool isKey(std::string_view name) const;
    // The length of the longest key name; a longer text names no key.
    std::size_t longestKey() const { return longestKey_; }
    // The variable spelt like name in another case, if there is one.
    std::optional<std::string> variableInOtherCase(std::string_view name) const;

private:
    // Looked up by string_view, without making a string.
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Names = std::unordered_set<std::string, Hash, std::equal_to<>>;
    Names commands_; // lower case
    Names variables_;
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> variablesByLowerCase_;
    Names keys_; // lower case
    std::size_t longestKey_ = 0;
};

// The names of each engine, parsed on first use.
const GameNames& gameNames(Engine engine);

std::string lowerCase(std::string_view text);

} // namespace velkard::check

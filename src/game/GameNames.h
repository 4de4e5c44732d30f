// The names an engine knows: its commands, its variables (with their
// defaults) and its key names, and what its own default.cfg defines, read
// from the name lists of data/ (compiled in, so a check needs no installed
// file).
#pragma once

#include "game/NameSet.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velkard::game {

// The engines a file can be checked against: the 1999 source release,
// Quakespasm (the current engine, as it has always been named here), the
// engines built on it, and those players of the other lines use.
enum class Engine { original, current, ironwail, vkquake, spiked, joequake, ezquake, fte, darkplaces };

inline constexpr std::size_t kEngineCount = 9;

class GameNames
{
public:
    // Parses a name list: "command NAME", "variable NAME [DEFAULT]", "key
    // NAME", and what the engine's default.cfg makes, "alias NAME" and
    // "bind KEY TEXT"; "#" starts a comment line.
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
    // A variable's default as the engine's source sets it, when it is a
    // plain text there.
    std::optional<std::string_view> defaultOf(std::string_view variable) const;

    // What the engine's own default.cfg defines, which runs before a
    // player's files: its aliases (in lower case) and bindings (key, text).
    const std::vector<std::string>& defaultAliases() const { return defaultAliases_; }
    const std::vector<std::pair<std::string, std::string>>& defaultBindings() const
    {
        return defaultBindings_;
    }

    std::size_t size() const { return size_; }

private:
    FoldedNames commands_; // lower case
    NameSet<ExactName> variables_;
    std::unordered_map<std::string, std::string> variablesByLowerCase_;
    std::unordered_map<std::string, std::string> defaults_;
    FoldedNames keys_; // lower case
    std::size_t longestKey_ = 0;
    std::size_t size_ = 0;
    std::vector<std::string> defaultAliases_;
    std::vector<std::pair<std::string, std::string>> defaultBindings_;
};

// The names of each engine, parsed on first use.
const GameNames& gameNames(Engine engine);

std::string lowerCase(std::string_view text);

} // namespace velkard::game

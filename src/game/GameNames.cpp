/*
 * Turns a plain text list of names into lookup tables, one GameNames for each engine. The
 * constructor does all the parsing, and the lookups afterwards only read. Variables are kept as
 * spelt, with a second table keyed by lower case to find a name written in the wrong case.
 * gameNames builds an engine's tables at the first request and hands out the same object from then
 * on.
 */
#include "game/GameNames.h"

#include "game/ConsoleWords.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace velkard::game {

// Generated at build time from data/game-names-*.txt, in the order of Engine.
extern const char* const kNameLists[kEngineCount];

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

namespace {

// The first word of text and the rest after one blank.
std::pair<std::string_view, std::string_view> cut(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return { text, {} };
    return { text.substr(0, blank), text.substr(blank + 1) };
}

} // namespace

GameNames::GameNames(std::string_view list)
{
    while (!list.empty()) {
        // A last line without a newline ends at the list's end; the min below keeps remove_prefix
        // within the list in that case.
        const std::size_t end = std::min(list.find('\n'), list.size());
        std::string_view line = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // "variable foo 1 2" gives the kind "variable", the name "foo" and the value "1 2", as
        // only the first two blanks cut.
        const auto [kind, rest] = cut(line);
        const auto [name, value] = cut(rest);
        if (name.empty())
            continue;
        if (kind == "command") {
            commands_.insert(name);
            ++size_;
        } else if (kind == "variable") {
            variables_.insert(name);
            // Of two variables that differ only in case, emplace keeps the first.
            variablesByLowerCase_.emplace(lowerCase(name), std::string(name));
            // A blank after the name means a default, even an empty one: "variable foo " has the
            // default "", "variable foo" has none.
            if (rest.size() > name.size())
                defaults_.emplace(std::string(name), std::string(value));
            ++size_;
        } else if (kind == "key") {
            keys_.insert(name);
            longestKey_ = std::max(longestKey_, name.size());
        } else if (kind == "alias") {
            defaultAliases_.push_back(lowerCase(name));
        } else if (kind == "bind") {
            defaultBindings_.emplace_back(std::string(name), std::string(value));
        }
    }
}

std::optional<std::string> GameNames::variableInOtherCase(std::string_view name) const
{
    const auto found = variablesByLowerCase_.find(lowerCase(name));
    // An unknown name and one already spelt right both give nothing.
    if (found == variablesByLowerCase_.end() || found->second == name)
        return std::nullopt;
    return found->second;
}

std::optional<std::string_view> GameNames::defaultOf(std::string_view variable) const
{
    const auto found = defaults_.find(std::string(variable));
    if (found == defaults_.end())
        return std::nullopt;
    // The view points into defaults_, so it must not outlive this object.
    return found->second;
}

const GameNames& gameNames(Engine engine)
{
    // Each list is parsed the first time a check asks for it: most checks
    // need one or two of them.
    static std::array<std::unique_ptr<GameNames>, kEngineCount> lists;
    // One flag for each engine lets threads parse different lists at once, while those asking for
    // the same one wait until it is complete.
    static std::array<std::once_flag, kEngineCount> parsed;
    const auto i = static_cast<std::size_t>(engine);
    std::call_once(parsed[i], [i] { lists[i] = std::make_unique<GameNames>(kNameLists[i]); });
    return *lists[i];
}

} // namespace velkard::game

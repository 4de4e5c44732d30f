/*
 * Splits a compiled-in name list into lines and sorts the names by kind into the sets that the
 * lookups read. The constructor does all the filling in one pass; gameNames then hands out one
 * shared, constant object per engine.
 */
#include "check/GameNames.h"

#include "rules/ConsoleWords.h"

#include <algorithm>

namespace velkard::check {

// Generated at build time from data/game-names-*.txt.
extern const char kOriginalNames[];
extern const char kCurrentNames[];

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), rules::lowerAscii);
    return out;
}

GameNames::GameNames(std::string_view list)
{
    while (!list.empty()) {
        // Without a further line feed, find gives npos and min takes the whole rest; the cap on
        // end + 1 keeps remove_prefix within the list.
        const std::size_t end = std::min(list.find('\n'), list.size());
        std::string_view line = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t blank = line.find(' ');
        if (line.empty() || line.front() == '#' || blank == std::string_view::npos)
            continue;
        const std::string_view kind = line.substr(0, blank);
        const std::string_view name = line.substr(blank + 1);
        if (kind == "command") {
            commands_.insert(name);
        } else if (kind == "variable") {
            variables_.insert(name);
            // emplace keeps the first spelling: after "Foo", a later "foo" leaves the entry at
            // "Foo".
            variablesByLowerCase_.emplace(lowerCase(name), std::string(name));
        } else if (kind == "key") {
            keys_.insert(name);
            longestKey_ = std::max(longestKey_, name.size());
        }
    }
}

std::optional<std::string> GameNames::variableInOtherCase(std::string_view name) const
{
    const auto found = variablesByLowerCase_.find(lowerCase(name));
    if (found == variablesByLowerCase_.end() || found->second == name)
        return std::nullopt;
    return found->second;
}

const GameNames& gameNames(Engine engine)
{
    // The first call parses both lists, whichever engine it asks for; being static, they outlive
    // the returned reference's users.
    static const GameNames original(kOriginalNames);
    static const GameNames current(kCurrentNames);
    return engine == Engine::original ? original : current;
}

} // namespace velkard::check

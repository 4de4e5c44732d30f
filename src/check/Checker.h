// The check's walk of one file, shared by Checker.cpp (the walk and the
// names told once the file is read), Readings.cpp (what each command the
// check reads makes of its words) and GameCheck.cpp (the choice of the
// engine).
//
// One walk serves every engine whose console cuts a file alike: each name
// the file uses is looked up once in every engine's lists, and a finding
// that only some of them give carries the set of those engines, so that the
// engine can be chosen once the whole file is read.
#pragma once

#include "check/Console.h"
#include "check/GameCheck.h"
#include "check/Profile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velkard::check::detail {

// Texts run from a key or an alias are read again; deeper than this the
// check stops following them (an alias may name itself).
inline constexpr int kMaxDepth = 3;

// A set of engines, one bit each.
using Engines = std::uint16_t;
constexpr Engines kEveryEngine = (1u << game::kEngineCount) - 1;
constexpr Engines bit(game::Engine engine)
{
    return static_cast<Engines>(1u << static_cast<unsigned>(engine));
}

// The commands whose words the check reads, each in its own way.
enum class Reading { bind, unbind, alias, set, nickname, exec, changelevel, oneWord, none };

// What every engine makes of one name, as the file spells it.
struct NameInfo
{
    Engines commands = 0;
    Engines variables = 0;
    Engines spelt = 0; // variables of this very spelling
    Engines keys = 0;
    Engines valueWarnings = 0; // engines that warn of some value of it
    Reading reading = Reading::none;
};

// The engines of set, by their titles: "vkQuake", "Ironwail and vkQuake".
std::string titlesOf(Engines set);

bool held(const Part& part);

// Whether a later "-" of the same text lets the "+" action of part i go
// ("+jump; wait; -jump").
bool letGoLater(const std::vector<Part>& parts, std::size_t i);

// What the rest of the start defines, for a file that is one of its files
// or runs after it.
struct StartContext
{
    // Aliases defined before the file runs: the engine's default.cfg, the
    // start files before it (lower case).
    std::vector<std::string> before;
    // Aliases the start files after it define, and the file of each.
    std::vector<std::pair<std::string, std::string>> after;
    // This file's place in the start ("config.cfg"), or empty for a file
    // run after it.
    std::string role;
};

class Checker
{
public:
    // Reads text by the console of profile `rules`; candidates are the
    // engines whose console reads alike, among which the findings are kept
    // apart.
    Checker(std::string_view text, const Profile& rules, Engines candidates, const StartContext& start);

    // Walks the whole file.
    void walk();

    // The names the file uses at the head of a command, with what each
    // engine makes of them, for the choice.
    const std::vector<NameInfo>& nameInfos() const { return infos_; }
    bool definesAlias(std::string_view name) const { return aliases_.contains(name); }
    // The aliases the file defines, in lower case.
    std::vector<std::string> aliasNames() const;
    std::size_t nameCount() const { return names_.size(); }
    const std::string& nameAt(std::size_t i) const { return names_.at(i); }

    // The findings for one engine of the candidates, in the order of their
    // places.
    std::vector<Finding> findings(game::Engine engine, std::string_view fileName);

private:
    friend struct Readings;

    struct Pending
    {
        Finding finding;
        Engines engines;
    };

    void carriageReturn(std::size_t at);
    void add(std::size_t offset, Severity severity, std::string text, Engines engines = kEveryEngine);
    void script(std::size_t begin, std::size_t end, int depth);
    void tokenize(std::size_t begin, std::size_t end, Words& out);
    void command(std::size_t begin, std::size_t end, char ender, int depth);
    const NameInfo& info(std::string_view name);

    // Readings.cpp: each command's own reading of its words.
    void knownCommand(
        Reading reading, Engines engines, const Words& words, std::size_t end, char ender, int depth);
    void oneWord(std::string_view name, const Words& words, std::size_t end, Engines engines);
    void nickname(const Words& words, std::size_t end, Engines engines);
    void valueWarning(std::string_view name, const Words& words, Engines engines);
    bool key(const Word& word, bool binds, Engines engines);
    void boundText(const Word& key, const Word& bound, int depth, Engines engines);

    // What is told once the whole file is read.
    void reportUnknown(game::Engine engine);
    void reportHeld(game::Engine engine);

    std::string_view text_;
    const Profile& rules_;
    Engines candidates_;
    const StartContext& start_;
    Tokenizer tokenizer_;
    std::vector<std::size_t> lineStarts_; // after each line feed, as grep -n counts lines
    std::size_t loneCRs_ = 0;
    std::size_t firstLoneCR_ = 0;
    std::array<Words, kMaxDepth + 1> words_; // one command's words at each depth, kept for their room
    std::array<std::vector<Part>, kMaxDepth + 1> parts_; // a bound text's commands at each depth, the same
    std::vector<Pending> findings_;
    game::NameSet<game::KeyedExactName> names_; // every name at the head of a command or named as a key
    std::vector<NameInfo> infos_; // beside names_
    game::KeyedFoldedNames aliases_; // lower case, hashed with a key: the file chooses these names
    struct Use
    {
        std::size_t offset;
        std::size_t name; // in names_
        bool now; // run as the file is read, not from a key or an alias
    };
    std::vector<Use> unknown_;
    std::vector<std::size_t> aliasesAt_; // where the file first defines each of aliases_
    std::size_t defineAlias(const Word& name); // its index in aliases_
    std::vector<std::pair<std::size_t, std::string_view>> releases_; // "+" words bound to keys
    std::vector<std::pair<std::size_t, std::string_view>> plainUses_; // other words of bound texts
    struct AliasText
    {
        std::size_t alias; // in aliases_
        std::string_view text;
    };
    std::vector<AliasText> aliasTexts_; // each plain alias's quoted text
};

} // namespace velkard::check::detail

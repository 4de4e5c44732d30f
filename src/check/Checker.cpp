// The check's walk of one file: the command buffer, the tokenizer, each
// name looked up once in every engine's lists, and what is told once the
// whole file is read (the names no engine or alias knows, the keys that do
// not let go). Each command's own reading is in Readings.cpp.
#include "check/Checker.h"

#include "check/GameSettings.h"
#include "game/ConsoleWords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace velkard::check {

namespace detail {

namespace {

using game::lowerAscii;
using game::sameWithoutCase;

// Whether name is word: a memcmp of a known length, which the compiler does
// in place (the check tells apart every command it reads).
template <std::size_t N> bool is(std::string_view name, const char (&word)[N])
{
    return name.size() == N - 1 && std::memcmp(name.data(), word, N - 1) == 0;
}

// name: a command's name in lower case.
Reading readingOf(std::string_view name)
{
    if (is(name, "bind"))
        return Reading::bind;
    if (is(name, "unbind"))
        return Reading::unbind;
    if (is(name, "alias"))
        return Reading::alias;
    if (is(name, "set") || is(name, "seta"))
        return Reading::set;
    if (is(name, "name"))
        return Reading::nickname;
    if (is(name, "exec"))
        return Reading::exec;
    if (is(name, "changelevel"))
        return Reading::changelevel;
    if (is(name, "map") || is(name, "connect"))
        return Reading::oneWord;
    return Reading::none;
}

} // namespace

// The engines of set, by their titles: "vkQuake", "Ironwail and vkQuake".
std::string titlesOf(Engines set)
{
    std::vector<std::string_view> titles;
    for (const game::Engine engine : engines())
        if (set & bit(engine))
            titles.push_back(profile(engine).title);
    std::string text;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (i > 0)
            text += i + 1 == titles.size() ? " and " : ", ";
        text += titles[i];
    }
    return text;
}

Checker::Checker(std::string_view text, const Profile& rules, Engines candidates, const StartContext& start)
    : text_(text)
    , rules_(rules)
    , candidates_(candidates)
    , start_(start)
    , tokenizer_(rules.engine)
{ }

void Checker::walk()
{
    lineStarts_.push_back(0);
    script(0, text_.size(), 0);
}

const NameInfo& Checker::info(std::string_view name)
{
    const std::size_t index = names_.add(name);
    if (index < infos_.size())
        return infos_[index];
    NameInfo info;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    info.reading = readingOf(lower);
    for (const game::Engine engine : engines()) {
        const Profile& p = profile(engine);
        const game::GameNames& names = p.names();
        const Engines b = bit(engine);
        if (names.isCommand(name))
            info.commands |= b;
        if (names.isVariable(name))
            info.spelt |= b;
        if (names.isVariable(name) || (p.variablesFoldCase && names.variableInOtherCase(name)))
            info.variables |= b;
        if (names.isKey(name))
            info.keys |= b;
        for (const Profile::ValueWarning& warning : p.valueWarnings)
            if (warning.variable == name)
                info.valueWarnings |= b;
    }
    infos_.push_back(info);
    return infos_.back();
}

// A line ends at a line feed, as grep -n counts lines; a carriage return
// ends none, for the game either: one without a line feed after it is told.
void Checker::carriageReturn(std::size_t at)
{
    if (at + 1 < text_.size() && text_[at + 1] == '\n')
        return;
    if (loneCRs_++ == 0)
        firstLoneCR_ = at;
}

void Checker::add(std::size_t offset, Severity severity, std::string text, Engines engines)
{
    if ((engines & candidates_) == 0)
        return;
    // Most findings fall on the line the walk is in, the last indexed.
    const auto next = offset >= lineStarts_.back()
        ? lineStarts_.end()
        : std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t start = *(next - 1);
    findings_.push_back({ { static_cast<int>(next - lineStarts_.begin()),
                              static_cast<int>(offset - start + 1), severity, std::move(text), offset },
        engines });
}

// The command buffer. The walk of the whole file (depth 0) notes where the
// lines start as it goes, so that the file is read once, and the findings
// of a command see the lines up to its end.
void Checker::script(std::size_t begin, std::size_t end, int depth)
{
    const auto lineEnds = [&](std::size_t at) {
        if (depth != 0)
            return;
        if (text_[at] == '\n')
            lineStarts_.push_back(at + 1);
        else
            carriageReturn(at);
    };
    const auto commands
        = [&](std::size_t start, std::size_t stop, char ender) { command(start, stop, ender, depth); };
    if (rules_.commentHidesSemicolon)
        splitCommands<true>(text_, begin, end, lineEnds, commands);
    else
        splitCommands(text_, begin, end, lineEnds, commands);
}

// The tokenizer, with what its comments hide.
void Checker::tokenize(std::size_t begin, std::size_t end, Words& out)
{
    tokenizer_.tokenize(text_, begin, end, out);
    for (const CommentStart& comment : out.blockComments) {
        if (rules_.words == WordRules::original)
            add(comment.at, Severity::note,
                "\"/*\" is text to the 1999 release, but Quakespasm and the engines of its line skip from it "
                "to \"*/\" as a comment: quote a value that starts so");
        // Before the command's first word it is a comment as meant; after
        // it, it hides the rest of a value.
        else if (comment.afterWord
            && (rules_.words == WordRules::netQuake || rules_.engine == game::Engine::fte))
            add(comment.at, Severity::warning,
                "the game skips from \"/*\" to \"*/\" as a comment: quote a value that starts so");
    }
}

void Checker::command(std::size_t begin, std::size_t end, char ender, int depth)
{
    if (depth == 0 && rules_.longestCommand != 0 && end - begin > rules_.longestCommand) {
        const std::string longest = std::to_string(rules_.longestCommand);
        if (rules_.overruns)
            add(begin + rules_.longestCommand, Severity::error,
                "this command is longer than " + longest
                    + " characters: the 1999 release overruns its buffer");
        else {
            add(begin + rules_.longestCommand, Severity::warning,
                "this command is longer than " + longest + " characters: the game drops the rest, from here");
            end = begin + rules_.longestCommand;
            ender = '\0';
        }
    }
    Words& words = words_[static_cast<std::size_t>(depth)];
    tokenize(begin, end, words);
    if (ender == ';' && words.commentOpen)
        add(end, Severity::warning,
            "a comment does not hide this \";\": the game ends the command here and runs what follows");
    if (words.words.empty())
        return;

    const std::string_view name = words.words.front().text;
    const NameInfo& known = info(name);
    const std::size_t index = static_cast<std::size_t>(&known - infos_.data());
    const Engines commands = known.commands;
    // A command first, then (without the file's alias of that name) a
    // variable.
    const Engines variables = known.variables & ~commands;
    const Reading reading = known.reading;
    const Engines warns = known.valueWarnings;
    if (commands & candidates_)
        knownCommand(reading, commands, words, end, ender, depth);
    if (variables & candidates_) {
        oneWord(name, words, end, variables);
        if (warns & variables)
            valueWarning(name, words, warns & variables);
    }
    if ((~(commands | variables) & candidates_) && !aliases_.contains(name))
        unknown_.push_back({ words.words.front().begin, index, depth == 0 });
}

// Names neither the engine nor this file's aliases know, told once the
// whole file is read: a key's or an alias's text may use an alias defined
// later, since it runs later. Each name is told once, at its first use,
// with the count of its other lines.
void Checker::reportUnknown(game::Engine engine)
{
    if (unknown_.empty())
        return;
    const Profile& p = profile(engine);
    const Engines self = bit(engine);
    game::KeyedFoldedNames before;
    if (p.defaultCfg)
        for (const std::string& alias : profile(*p.defaultCfg).names().defaultAliases())
            before.insert(alias);
    for (const std::string& alias : start_.before)
        before.insert(alias);
    game::KeyedFoldedNames later;
    for (const auto& [alias, file] : start_.after)
        later.insert(alias);
    const std::vector<std::size_t>& definedAt = aliasesAt_; // beside aliases_

    // What each name's uses come to, worked out at its first.
    enum class Verdict { unseen, known, maybeBefore, caseError, elsewhere, unknown };
    struct Name
    {
        Verdict verdict = Verdict::unseen;
        std::size_t definedAt = 0; // where this file defines it, for maybeBefore
        std::string_view laterFile; // a start file after this one that does
        std::size_t finding = 0; // the finding told, and its other uses
        int others = -1;
    };
    std::vector<Name> verdicts(names_.size());
    std::vector<std::pair<std::size_t, int>> counts; // a finding, its other uses
    const auto tell = [&](Name& name, std::size_t offset, Severity severity, std::string text) {
        if (name.others >= 0) {
            ++name.others;
            return;
        }
        add(offset, severity, std::move(text), self);
        name.finding = findings_.size() - 1;
        name.others = 0;
    };
    for (const Use& use : unknown_) {
        Name& name = verdicts[use.name];
        const std::string& spelt = names_.at(use.name);
        if (name.verdict == Verdict::unseen) {
            const NameInfo& known = infos_[use.name];
            const std::size_t here = std::min(aliases_.indexOf(spelt), definedAt.size());
            if (((known.commands | known.variables) & self) || before.contains(spelt))
                name.verdict = Verdict::known;
            else if (here < definedAt.size() || later.contains(spelt)) {
                name.verdict = Verdict::maybeBefore;
                name.definedAt = here < definedAt.size() ? definedAt[here] : text_.size();
                if (here >= definedAt.size())
                    for (const auto& [alias, file] : start_.after)
                        if (game::sameWithoutCase(alias, spelt)) {
                            name.laterFile = file;
                            break;
                        }
            } else if (!p.variablesFoldCase && p.names().variableInOtherCase(spelt))
                name.verdict = Verdict::caseError;
            else if ((known.commands | known.variables) & ~self)
                name.verdict = Verdict::elsewhere;
            else
                name.verdict = Verdict::unknown;
        }
        switch (name.verdict) {
        case Verdict::unseen:
        case Verdict::known:
            break;
        case Verdict::maybeBefore:
            // Run as the file is read, before the alias exists.
            if (use.now && use.offset < name.definedAt)
                tell(name, use.offset, Severity::warning,
                    "unknown command " + quoted(spelt) + " when this line runs: "
                        + (name.laterFile.empty() ? std::string("a later line of this file")
                                                  : std::string(name.laterFile))
                        + " defines the alias after it");
            break;
        case Verdict::caseError:
            tell(name, use.offset, Severity::error,
                "unknown command " + quoted(spelt)
                    + ": the game matches a variable's name only as spelt; did you mean "
                    + quoted(*p.names().variableInOtherCase(spelt)) + "?");
            break;
        case Verdict::elsewhere: {
            const NameInfo& known = infos_[use.name];
            const Engines others = (known.commands | known.variables) & ~self;
            std::string text = "only "
                + (std::popcount(others) <= 3
                        ? titlesOf(others) + (std::popcount(others) == 1 ? " knows " : " know ")
                        : "other engines know ")
                + spelt + ": " + std::string(p.title);
            text += p.unknown == Unknown::prints ? " answers it \"Unknown command\""
                : p.unknown == Unknown::quiet    ? " passes it over"
                                                 : " hands it to the mod's QuakeC, which may know it";
            tell(name, use.offset, Severity::note, std::move(text));
            break;
        }
        case Verdict::unknown: {
            std::string text = "unknown command " + quoted(spelt) + ": ";
            Severity severity = Severity::warning;
            switch (p.unknown) {
            case Unknown::prints:
                if (readByNoCurrentEngine(spelt)) {
                    // The template's own line, kept as it has it.
                    severity = Severity::note;
                    text += "a variable of the template that no current engine reads; the game answers it "
                            "\"Unknown command\"";
                    break;
                }
                text += "the game has no command or variable of that name, and this file no alias";
                break;
            case Unknown::quiet:
                severity = Severity::note;
                text += std::string(p.title) + " has no command or variable of that name";
                if (engine != game::Engine::ezquake)
                    text += ", and says nothing of it";
                else if (use.now)
                    text += "; while it starts it says nothing of it, and keeps \"NAME VALUE\" as a variable";
                else
                    text += ": a server's mod may define it as an alias when you connect";
                break;
            case Unknown::toTheMod:
                severity = Severity::note;
                text += std::string(p.title)
                    + " has no command or variable of that name: the mod's QuakeC may know it";
                break;
            }
            tell(name, use.offset, severity, std::move(text));
            break;
        }
        }
    }
    for (const Name& name : verdicts)
        if (name.others > 0)
            findings_[name.finding].finding.text += " (and " + std::to_string(name.others)
                + (name.others == 1 ? " other line)" : " other lines)");
}

// Keys whose text presses an action through an alias and does not let it
// go, and "+" aliases without their "-" alias.
void Checker::reportHeld(game::Engine engine)
{
    const Engines self = bit(engine);
    const game::GameNames& names = profile(engine).names();
    std::string lower;
    // An alias defined more than once (a toggle) is left alone, since which
    // text runs depends on what ran before; so is one that binds a key or
    // defines an alias (a toggle that rebinds its own key).
    struct Definition
    {
        std::string_view text;
        int count = 0;
    };
    std::vector<Definition> definitions(aliases_.size()); // beside aliases_
    for (const AliasText& alias : aliasTexts_) {
        definitions[alias.alias].text = alias.text;
        ++definitions[alias.alias].count;
    }
    std::vector<std::string_view> holding(aliases_.size()); // the action each alias holds
    bool holds = false;
    std::vector<Part> parts;
    for (std::size_t alias = 0; alias < definitions.size(); ++alias) {
        if (definitions[alias].count != 1)
            continue;
        commandsOf(definitions[alias].text, parts);
        const bool toggles = std::any_of(parts.begin(), parts.end(), [](const Part& part) {
            return sameWithoutCase(part.word, "bind") || sameWithoutCase(part.word, "alias");
        });
        if (toggles)
            continue;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (held(parts[i]) && !letGoLater(parts, i)) {
                holding[alias] = parts[i].word;
                holds = true;
                break;
            }
    }
    if (holds)
        for (const auto& [offset, word] : plainUses_) {
            const std::size_t alias = aliases_.indexOf(word);
            if (alias < holding.size() && !holding[alias].empty())
                add(offset, Severity::warning,
                    quoted(word) + " runs " + quoted(holding[alias])
                        + ", which is never let go: a text that does not start with \"+\" runs on press only",
                    self);
        }
    for (const auto& [offset, press] : releases_) {
        lower.assign(press);
        std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
        if (names.isCommand(lower) || !aliases_.contains(lower))
            continue;
        lower[0] = '-';
        if (aliases_.contains(lower) || names.isCommand(lower))
            continue;
        const std::string release = '-' + std::string(press.substr(1));
        add(offset, Severity::warning,
            "releasing this key runs " + quoted(release)
                + ", which neither the game nor this file defines (Unknown command): define alias " + release
                + " \"...\"",
            self);
    }
}

std::vector<Finding> Checker::findings(game::Engine engine, std::string_view fileName)
{
    reportUnknown(engine);
    reportHeld(engine);
    const Engines self = bit(engine);
    std::vector<Finding> out;
    const std::size_t slash = fileName.rfind('/');
    if (fileName.substr(slash == std::string_view::npos ? 0 : slash + 1) == "config.cfg"
        && engine != game::Engine::ezquake && engine != game::Engine::fte)
        out.push_back({ 1, 1, Severity::note,
            "the game rewrites config.cfg when it quits, from its own bindings and saved variables: keep "
            "your "
            "own lines in autoexec.cfg",
            0 });
    // How the engine's start differs, for one of its start files.
    if (!start_.role.empty() && !profile(engine).startNote.empty())
        out.push_back({ 1, 1, Severity::note, std::string(profile(engine).startNote), 0 });
    if (loneCRs_ > 0) {
        const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), firstLoneCR_);
        out.push_back({ static_cast<int>(line - lineStarts_.begin()),
            static_cast<int>(firstLoneCR_ - *(line - 1) + 1), Severity::warning,
            "a carriage return without a line feed does not end a line for the game: it reads what follows "
            "as "
            "part of this command"
                + (loneCRs_ > 1 ? " (" + std::to_string(loneCRs_) + " such line ends in the file)"
                                : std::string()),
            firstLoneCR_ });
    }
    for (Pending& pending : findings_)
        if (pending.engines & self)
            out.push_back(std::move(pending.finding));
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return out;
}

} // namespace detail

} // namespace velkard::check

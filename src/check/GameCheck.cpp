#include "check/GameCheck.h"

#include "check/Checker.h"
#include "check/GameFolders.h"
#include "check/GameSettings.h"
#include "document/Document.h"
#include "document/FileBytes.h"
#include "game/ConsoleWords.h"
#include "platform/Directory.h"
#include "rules/KeyBinding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <sys/stat.h>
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

namespace {

using detail::bit;
using detail::Checker;
using detail::Engines;
using detail::StartContext;

// The engines whose console reads a file as engine's does, so that one walk
// serves them all.
Engines readAlike(game::Engine engine)
{
    const Profile& p = profile(engine);
    Engines set = 0;
    for (const game::Engine other : engines()) {
        const Profile& o = profile(other);
        if (o.words == p.words && o.commentHidesSemicolon == p.commentHidesSemicolon
            && o.longestCommand == p.longestCommand && o.overruns == p.overruns
            && o.bindJoinsWords == p.bindJoinsWords && o.keysAsOriginal == p.keysAsOriginal
            && (o.words != WordRules::plain || other == engine))
            set |= bit(other);
    }
    return set;
}

// The engine whose banner heads one of the file's first lines (ezQuake
// writes a box of comment lines above its own).
std::optional<game::Engine> bannerOf(std::string_view text)
{
    for (int line = 0; line < 16 && !text.empty(); ++line) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view first = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        for (const game::Engine engine : engines()) {
            const std::string_view banner = profile(engine).banner;
            if (!banner.empty() && first.starts_with(banner))
                return engine;
        }
        if (first.starts_with("// ") && first.find(" config file (") != std::string_view::npos
            && first.find("FTE") != std::string_view::npos)
            return game::Engine::fte;
    }
    return std::nullopt;
}

struct Choice
{
    game::Engine engine = game::Engine::current;
    std::size_t known = 0; // of the file's names, how many the engine knows
    std::size_t names = 0;
    std::optional<game::Engine> next; // the engine that knows the most after it
    std::size_t nextKnown = 0;
};

// The engine that knows most of the names the file uses at the head of a
// command (its own aliases aside; a variable as spelt). Of the engines that
// know as many, Quakespasm, as the check has always read a file; else the
// one of the fewest names, the file's own engine rather than one that knows
// every other's names too; then the order of engines().
Choice chooseByNames(const Checker& checker)
{
    std::array<std::size_t, game::kEngineCount> known {};
    std::size_t names = 0;
    for (std::size_t i = 0; i < checker.nameCount(); ++i) {
        const auto& info = checker.nameInfos()[i];
        const Engines knownBy = info.commands | info.spelt;
        if (knownBy == 0 && (info.keys != 0 || checker.definesAlias(checker.nameAt(i))))
            continue; // a key name, or this file's alias
        ++names;
        for (const game::Engine engine : engines())
            if (knownBy & bit(engine))
                ++known[static_cast<std::size_t>(engine)];
    }
    const auto knownBy = [&](game::Engine engine) { return known[static_cast<std::size_t>(engine)]; };
    std::size_t most = 0;
    for (const game::Engine engine : engines())
        most = std::max(most, knownBy(engine));
    Choice choice;
    choice.names = names;
    choice.engine = game::Engine::current;
    if (knownBy(game::Engine::current) < most) {
        bool found = false;
        for (const game::Engine engine : engines())
            if (knownBy(engine) == most
                && (!found || profile(engine).names().size() < profile(choice.engine).names().size())) {
                choice.engine = engine;
                found = true;
            }
    }
    choice.known = knownBy(choice.engine);
    for (const game::Engine engine : engines())
        if (engine != choice.engine && (!choice.next || knownBy(engine) > choice.nextKnown)) {
            choice.next = engine;
            choice.nextKnown = knownBy(engine);
        }
    return choice;
}

// The note on line 1 that names the engine chosen for the file.
Finding choiceNote(const Choice& choice, bool byBanner, std::string_view howToChoose)
{
    const Profile& p = profile(choice.engine);
    std::string text = "checked as " + std::string(p.title) + " reads it";
    if (byBanner) {
        // Sure: the engine writes this line itself.
        text
            += ": the file's first line is what " + std::string(p.title) + " writes at the top of its config";
    } else if (choice.names == 0) {
        text += ", a guess: the file uses no name of any engine";
    } else {
        // Likely when the engine knows nine names of ten of a file that
        // uses a few.
        const bool sure = choice.names >= 5 && choice.known * 10 >= choice.names * 9;
        text += sure ? ", which is likely" : ", a guess";
        text += ": it knows " + std::to_string(choice.known) + " of the " + std::to_string(choice.names)
            + " names the file uses";
        if (choice.next)
            text += ", " + std::string(profile(*choice.next).title) + " " + std::to_string(choice.nextKnown);
    }
    if (!howToChoose.empty())
        text += "; " + std::string(howToChoose);
    return { 1, 1, Severity::note, std::move(text), 0 };
}

// The file-wide finding of a file too big for the engine's command buffer,
// and whether the game runs none of it.
std::optional<Finding> bufferFinding(std::size_t size, const Profile& p, const StartContext& start)
{
    const std::size_t buffer = p.buffer;
    if (size >= buffer)
        return Finding { 1, 1, Severity::error,
            "the file holds " + std::to_string(size) + " bytes, and " + std::string(p.title)
                + "'s command buffer " + std::to_string(buffer - 1)
                + " at most: it prints \"Cbuf_AddText: overflow\" and runs none of the file",
            0 };
    // At start the rest of quake.rc and the engine's own "\n" and
    // "\n\nvid_unlock\n" wait behind the file in the same buffer
    // (host.c Host_Init, cmd.c Cbuf_InsertText): when they do not fit
    // beside it, the game stops its start at once.
    if (p.words == WordRules::netQuake && !start.role.empty() && start.role != "default.cfg") {
        constexpr std::size_t kWaiting = 15;
        if (size + 1 + kWaiting > buffer)
            return Finding { 1, 1, Severity::error,
                "the file holds " + std::to_string(size) + " bytes: alone it fits " + std::string(p.title)
                    + "'s command buffer of " + std::to_string(buffer - 1)
                    + ", but at start the rest of quake.rc waits behind it (at least "
                    + std::to_string(kWaiting)
                    + " bytes), so the game reads it and stops its start with \"SZ_GetSpace: overflow "
                      "without "
                      "allowoverflow set\": what should follow it never runs",
                0 };
    }
    return std::nullopt;
}

// What the other start files of fileName's folder define: they are read by
// the same walk, their findings set aside.
StartContext startOf(const std::string& fileName, game::Engine engine)
{
    StartContext context;
    const std::size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    const std::string name = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
    const Profile& p = profile(engine);
    const auto role = std::find(p.start.begin(), p.start.end(), name);
    if (role != p.start.end())
        context.role = name;
    bool after = false;
    for (const std::string_view file : p.start) {
        if (file.empty())
            continue;
        if (file == name) {
            after = true;
            continue;
        }
        // The engine's own default.cfg is data; a folder's own is game data
        // that the engine's pak files usually hide, so it is not read.
        if (file == "default.cfg")
            continue;
        const std::string path = folder + std::string(file);
        struct stat st
        {
        };
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        std::string bytes;
        try {
            bytes = readFileBytes(path, p.buffer);
        } catch (const Error&) {
            continue; // unreadable: it defines nothing the game could run
        }
        StartContext none;
        Checker other(textBeforeNul(bytes), p, bit(engine), none);
        other.walk();
        for (std::string& alias : other.aliasNames()) {
            if (after && role != p.start.end())
                context.after.emplace_back(std::move(alias), std::string(file));
            else
                context.before.push_back(std::move(alias));
        }
    }
    return context;
}

CheckResult run(std::string_view bytes, std::optional<game::Engine> given, const std::string& fileName,
    bool readFolder, std::string_view howToChoose)
{
    const std::string_view text = textBeforeNul(bytes);
    CheckResult result;
    const std::optional<game::Engine> banner = given ? std::nullopt : bannerOf(text);
    game::Engine engine = given.value_or(banner.value_or(game::Engine::current));
    const bool chosen = !given && !banner;

    std::size_t largest = 0;
    for (const game::Engine e : engines())
        largest = std::max(largest, profile(e).buffer);
    StartContext start = readFolder ? startOf(fileName, engine) : StartContext {};
    std::vector<Finding> notes;
    Choice choice;
    choice.engine = engine;
    std::vector<Finding> findings;
    if (chosen ? text.size() >= largest : text.size() >= profile(engine).buffer) {
        // The engine runs none of it (nor, without one given, does any):
        // no walk, to choose by or to find what its lines do.
        if (banner)
            notes.push_back(choiceNote(choice, true, howToChoose));
        else if (chosen)
            notes.push_back({ 1, 1, Severity::note,
                "checked as " + std::string(profile(engine).title) + " reads it, a guess"
                    + (howToChoose.empty() ? std::string() : "; " + std::string(howToChoose)),
                0 });
    } else {
        auto walk = [&](game::Engine rules, Engines candidates) {
            auto checker = std::make_unique<Checker>(text, profile(rules), candidates, start);
            checker->walk();
            return checker;
        };
        std::unique_ptr<Checker> checker = walk(engine, chosen ? readAlike(engine) : bit(engine));
        if (chosen) {
            choice = chooseByNames(*checker);
            notes.push_back(choiceNote(choice, false, howToChoose));
            if (choice.engine != engine) {
                // The walk kept the findings of every engine that reads
                // alike; what the start files define is told at the end.
                const bool alike = readAlike(engine) & bit(choice.engine);
                engine = choice.engine;
                if (readFolder)
                    start = startOf(fileName, engine);
                if (!alike)
                    checker = walk(engine, bit(engine));
            }
        } else if (banner) {
            choice.engine = engine;
            notes.push_back(choiceNote(choice, true, howToChoose));
        }
        findings = checker->findings(engine, fileName);
    }
    if (const auto overflow = bufferFinding(text.size(), profile(engine), start)) {
        // The game never runs the lines of a file it refuses whole.
        if (overflow->text.find("runs none of the file") != std::string::npos)
            findings.erase(
                std::remove_if(findings.begin(), findings.end(),
                    [](const Finding& f) { return f.offset != 0 || f.severity != Severity::note; }),
                findings.end());
        findings.insert(findings.begin(), *overflow);
    }
    // A start file where the game never looks for it: the last of line
    // 1's notes, as the window says it after a save.
    if (readFolder && isUnreadStartFile(fileName, homeDirectory()))
        findings.push_back({ 1, 1, Severity::note,
            "the game never reads " + fileNameOf(fileName) + " in this folder: it "
                + std::string(kWhereTheGameReads),
            0 });
    findings.insert(findings.begin(), notes.begin(), notes.end());
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    result.engine = engine;
    if (!notes.empty())
        result.choice = notes.front().text;
    result.findings = std::move(findings);
    return result;
}

} // namespace

std::vector<Finding> checkText(std::string_view bytes, game::Engine engine, std::string_view fileName)
{
    return run(bytes, engine, std::string(fileName), false, {}).findings;
}

CheckResult checkStartFile(std::string_view bytes, std::optional<game::Engine> engine,
    const std::string& fileName, std::string_view howToChoose)
{
    return run(bytes, engine, fileName, !fileName.empty(), howToChoose);
}

CheckResult checkFile(
    const std::string& fileName, std::optional<game::Engine> engine, std::string_view howToChoose)
{
    return checkStartFile(readFileText(fileName, kCheckedBytes), engine, fileName, howToChoose);
}

} // namespace velkard::check

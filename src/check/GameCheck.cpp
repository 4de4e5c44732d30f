// The check of a file: the engine chosen for it (its banner, or the names
// it uses), the other start files of its folder, the command buffer's
// room, and the walk by the engines that read it alike (Checker.cpp).
#include "check/GameCheck.h"

#include "check/Checker.h"
#include "check/GameFolders.h"
#include "document/Document.h"
#include "document/FileBytes.h"
#include "platform/Directory.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace velkard::check {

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

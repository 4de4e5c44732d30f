#include "check/GameCheck.h"

#include "check/Console.h"
#include "document/Document.h"
#include "document/FileBytes.h"
#include "rules/ConsoleWords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace velkard::check {

namespace {

using rules::lowerAscii;
using rules::sameWithoutCase;

// Texts run from a key or an alias are read again; deeper than this the
// check stops following them (an alias may name itself).
constexpr int kMaxDepth = 3;

// text in lower case, in a buffer kept for the next lookup.
const std::string& lowerInto(std::string& buffer, std::string_view text)
{
    buffer.assign(text);
    std::transform(buffer.begin(), buffer.end(), buffer.begin(), lowerAscii);
    return buffer;
}

bool held(const Part& part)
{
    return part.word.starts_with('+');
}

// Whether a later "-" of the same text lets the "+" action of part i go
// ("+jump; wait; -jump").
bool letGoLater(const std::vector<Part>& parts, std::size_t i)
{
    const std::string_view action = parts[i].word.substr(1);
    return std::any_of(
        parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end(), [action](const Part& p) {
            const std::string_view word = p.word;
            return word.starts_with('-') && sameWithoutCase(word.substr(1), action);
        });
}

// The commands whose words the check reads, each in its own way.
enum class Reading { bind, unbind, alias, nickname, exec, oneWord, none };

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
    if (is(name, "name"))
        return Reading::nickname;
    if (is(name, "exec"))
        return Reading::exec;
    if (is(name, "map") || is(name, "connect") || is(name, "changelevel"))
        return Reading::oneWord;
    return Reading::none;
}

class Checker
{
public:
    Checker(std::string_view text, Engine engine)
        : text_(text)
        , engine_(engine)
        , tokenizer_(engine)
        , names_(gameNames(engine))
        , other_(gameNames(engine == Engine::original ? Engine::current : Engine::original))
    { }

    std::vector<Finding> run(std::string_view fileName)
    {
        lineStarts_.push_back(0);
        const std::size_t buffer = commandBufferSize(engine_);
        if (text_.size() >= buffer)
            add(0, Severity::error,
                "the file holds " + std::to_string(text_.size()) + " bytes, and the game's command buffer "
                    + std::to_string(buffer - 1)
                    + " at most: it prints \"Cbuf_AddText: overflow\" and runs none of the file");
        const std::size_t slash = fileName.rfind('/');
        if (fileName.substr(slash == std::string_view::npos ? 0 : slash + 1) == "config.cfg")
            add(0, Severity::note,
                "the game rewrites config.cfg when it quits, from its own bindings and saved variables: keep "
                "your own "
                "lines in autoexec.cfg");
        script(0, text_.size(), 0);
        if (loneCRs_ > 0) {
            add(firstLoneCR_, Severity::warning,
                "a carriage return without a line feed does not end a line for the game: it reads the next "
                "line as "
                "part of this command"
                    + (loneCRs_ > 1 ? " (" + std::to_string(loneCRs_) + " such line ends in the file)"
                                    : std::string()));
            // First of the findings at its place.
            std::rotate(findings_.begin(), findings_.end() - 1, findings_.end());
        }
        reportUnknown();
        std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        return std::move(findings_);
    }

private:
    // A line of the document ends at the line feed or carriage return at
    // offset at: a CR LF is one line end, told at its LF; a lone CR ends a
    // line for the document but not for the game.
    void lineEnd(std::size_t at)
    {
        if (lineEndAt(text_, at) == 2)
            return;
        if (text_[at] == '\r' && loneCRs_++ == 0)
            firstLoneCR_ = at;
        lineStarts_.push_back(at + 1);
    }

    void add(std::size_t offset, Severity severity, std::string text)
    {
        // Most findings fall on the line the walk is in, the last indexed.
        const auto next = offset >= lineStarts_.back()
            ? lineStarts_.end()
            : std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        const std::size_t start = *(next - 1);
        findings_.push_back({ static_cast<int>(next - lineStarts_.begin()),
            static_cast<int>(offset - start + 1), severity, std::move(text) });
    }

    // The command buffer. The walk of the whole file (depth 0) notes where
    // the document's lines start as it goes, so that the file is read once,
    // and the findings of a command see the lines up to its end.
    void script(std::size_t begin, std::size_t end, int depth)
    {
        splitCommands(
            text_, begin, end,
            [&](std::size_t at) {
                if (depth == 0)
                    lineEnd(at);
            },
            [&](std::size_t start, std::size_t stop, char ender) { command(start, stop, ender, depth); });
    }

    // The tokenizer, with what its comments hide.
    void tokenize(std::size_t begin, std::size_t end, Words& out)
    {
        tokenizer_.tokenize(text_, begin, end, out);
        for (const CommentStart& comment : out.blockComments) {
            if (engine_ == Engine::original)
                add(comment.at, Severity::note,
                    "\"/*\" is text to the 1999 release, but current engines skip from it to \"*/\" as a "
                    "comment: quote a value that starts so");
            // Before the command's first word it is a comment as meant;
            // after it, it hides the rest of a value.
            else if (comment.afterWord)
                add(comment.at, Severity::warning,
                    "the game skips from \"/*\" to \"*/\" as a comment: quote a value that starts so");
        }
    }

    void command(std::size_t begin, std::size_t end, char ender, int depth)
    {
        if (depth == 0 && end - begin > kMaxCommand) {
            if (engine_ == Engine::original)
                add(begin + kMaxCommand, Severity::error,
                    "this command is longer than 1023 characters: the 1999 release overruns its buffer");
            else {
                add(begin + kMaxCommand, Severity::warning,
                    "this command is longer than 1023 characters: the game drops the rest, from here");
                end = begin + kMaxCommand;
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
        if (const auto command = names_.command(name))
            knownCommand(*command, words, end, ender, depth);
        else if (names_.isVariable(name))
            oneWord(name, words, end);
        else if (!aliases_.contains(name))
            unknown_.push_back({ words.words.front().begin, std::string(name) });
    }

    void knownCommand(std::string_view name, const Words& words, std::size_t end, char ender, int depth)
    {
        const std::vector<Word>& w = words.words;
        const Reading reading = readingOf(name);
        if (reading == Reading::bind) {
            if (w.size() != 2 && w.size() != 3) {
                add(w.front().begin, Severity::error,
                    "bind takes a key and one command text: with " + std::to_string(w.size() - 1)
                        + (w.size() == 2 ? " argument" : " arguments")
                        + " it prints its usage and binds nothing (quote a text of several words)");
                return;
            }
            // ESCAPE bound to togglemenu (as the game's own config.cfg has
            // it) asks for what the key does anyway.
            if (!key(w[1], w.size() == 3 && !sameWithoutCase(trimmed(w[2].text), "togglemenu")))
                return;
            if (w.size() == 3)
                boundText(w[1], w[2], depth);
        } else if (reading == Reading::unbind) {
            if (w.size() == 2)
                key(w[1], false);
        } else if (reading == Reading::alias) {
            if (w.size() < 2)
                return;
            aliases_.insert(w[1].text);
            if (w.size() < 3)
                return;
            // Only a plain name can be what a plain bound text runs.
            if (w.size() == 3 && !w[1].text.starts_with('+') && !w[1].text.starts_with('-'))
                aliasTexts_.push_back({ w[1].text, w[2].text });
            if (!w[2].quoted && ender == ';')
                add(w[2].begin, Severity::warning,
                    "the alias text is not quoted: " + quoted(w[1].text)
                        + " holds only what comes before the \";\", and what follows it runs at once; write "
                          "alias "
                        + std::string(w[1].text) + " \"...\"");
            if (w.size() == 3 && depth < kMaxDepth)
                script(w[2].contentBegin, w[2].contentBegin + w[2].text.size(), depth + 1);
        } else if (reading == Reading::nickname) {
            nickname(words, end);
        } else if (reading == Reading::exec) {
            if (w.size() > 2)
                add(w[2].begin, Severity::error,
                    "exec takes one file name: with " + std::to_string(w.size() - 1)
                        + " arguments it prints its usage and runs nothing; quote the name");
        } else if (reading == Reading::oneWord) {
            oneWord(w.front().text, words, end);
        }
    }

    // A variable, or a command that reads only its first argument.
    void oneWord(std::string_view name, const Words& words, std::size_t end)
    {
        const std::vector<Word>& w = words.words;
        if (w.size() <= 2)
            return;
        const std::string_view rest = trimmed(text_.substr(words.restBegin, end - words.restBegin));
        std::string text = std::string(name) + " takes one word: the game keeps " + quoted(w[1].text);
        if (rest.find('"') == std::string_view::npos)
            text += "; quote the value: " + std::string(name) + ' ' + quoted(rest);
        add(w[2].begin, Severity::warning, std::move(text));
    }

    void nickname(const Words& words, std::size_t end)
    {
        const std::vector<Word>& w = words.words;
        if (w.size() < 2)
            return;
        std::string_view value = w[1].text;
        std::size_t start = w[1].contentBegin;
        if (w.size() > 2) {
            // More than one word: the name is the rest of the command as it
            // stands, its carriage return included.
            value = text_.substr(words.restBegin, end - words.restBegin);
            start = words.restBegin;
            // A quoted name cannot hold a double quote: no such advice then.
            if (value.ends_with('\r'))
                add(w[2].begin, Severity::warning,
                    "the game takes the rest of the line as the name, its carriage return too"
                        + (value.find('"') == std::string_view::npos
                                ? ": quote it (name " + quoted(trimmed(value)) + ")"
                                : std::string()));
        }
        if (trimmed(value).size() > kMaxName)
            add(start + kMaxName, Severity::warning,
                "the game keeps 15 characters of a name: " + quoted(value.substr(0, kMaxName)));
    }

    // Whether the game finds the key; a finding when it does not, or when
    // the binding this line stores will never run.
    bool key(const Word& word, bool binds)
    {
        const std::string_view name = word.text;
        if (name.size() == 1) {
            if (name[0] >= 'A' && name[0] <= 'Z')
                add(word.begin, Severity::warning,
                    quoted(name)
                        + " names a key the keyboard never sends: it sends letters in lower case; write "
                        + quoted(lowerCase(name)));
            return true;
        }
        if (names_.isKey(name)) {
            if (binds && lowerCase(name) == "escape")
                add(word.begin, Severity::warning,
                    "a binding of ESCAPE is stored but never runs: the game opens its menu on that key "
                    "first");
            return true;
        }
        std::string text = quoted(name) + " isn't a valid key: the game binds nothing";
        if (engine_ == Engine::original && other_.isKey(name))
            text += " (only current engines know this key)";
        add(word.begin, Severity::error, std::move(text));
        return false;
    }

    // What a key runs: the text on press and, for a text starting with "+",
    // "-" with the rest of it on release, the key number after both.
    void boundText(const Word& key, const Word& bound, int depth)
    {
        const std::string_view text = bound.text;
        const std::size_t start = bound.contentBegin;
        if (depth < kMaxDepth)
            script(start, start + text.size(), depth + 1);

        std::vector<Part>& parts = parts_[static_cast<std::size_t>(depth)];
        commandsOf(text, parts);
        const std::size_t commands = static_cast<std::size_t>(std::count_if(
            parts.begin(), parts.end(), [](const Part& p) { return !trimmed(p.text).empty(); }));
        const std::string number = key.text.size() == 1
            ? std::to_string(static_cast<unsigned char>(key.text[0]))
            : std::string("its key number");

        bool staysOn = false;
        if (text.starts_with('+')) {
            // On release the game runs "-" and the rest: a "+" alias needs
            // its "-" alias, told once the whole file is read.
            const std::string_view press = parts.front().word;
            if (!names_.isCommand(press))
                releases_.push_back({ bound.begin, press });
            // On release the game runs "-" and the rest of the text: the
            // rest's "+" actions are pressed again and stay on, its other
            // commands run again; its "-" actions and waits do no harm.
            bool pressedAgain = false;
            bool runAgain = false;
            for (std::size_t i = 1; i < parts.size(); ++i) {
                const std::string_view word = parts[i].word;
                if (held(parts[i]))
                    (letGoLater(parts, i) ? runAgain : pressedAgain) = true; // a tap, or held
                else if (!word.empty() && !word.starts_with('-') && !sameWithoutCase(word, "wait"))
                    runAgain = true;
            }
            const auto release = [&] { return quoted("-" + std::string(text.substr(1)) + ' ' + number); };
            if (commands > 1 && pressedAgain) {
                staysOn = true;
                add(bound.begin, Severity::warning,
                    "this key will not let go on release: the game runs \"-\" with the whole rest of the "
                    "text ("
                        + release() + "), so only " + quoted(parts.front().word) + " lets go");
            } else if (commands > 1 && runAgain) {
                staysOn = true;
                add(bound.begin, Severity::warning,
                    "releasing this key runs the rest of the text again: the game runs \"-\" with the whole "
                    "rest of it ("
                        + release() + ")");
            }
            if (parts.size() > 1 && trimmed(parts.back().text).empty())
                add(start + parts.back().offset - 1, Severity::warning,
                    "the key number the game adds after this text becomes a command of its own (Unknown "
                    "command "
                        + quoted(number) + " at each press and release): drop the last \";\"");
        } else {
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // A word that may name an alias of this file: what the alias
                // holds is told once the whole file is read.
                const std::string_view word = parts[i].word;
                if (!word.empty() && !held(parts[i]))
                    plainUses_.push_back({ start + parts[i].offset
                            + static_cast<std::size_t>(word.data() - parts[i].text.data()),
                        word });
            }
            for (std::size_t i = 0; i < parts.size(); ++i)
                if (held(parts[i]) && !letGoLater(parts, i)) {
                    const Part& part = parts[i];
                    staysOn = true;
                    const std::string_view action = part.word;
                    add(start + part.offset + static_cast<std::size_t>(action.data() - part.text.data()),
                        Severity::warning,
                        quoted(action)
                            + " is never let go: a text that does not start with \"+\" runs on press only");
                }
        }
        if (staysOn)
            add(bound.begin, Severity::note,
                "hold several actions on one key with an alias pair: " + aliasPair(key.text, parts));
    }

    // alias +vk_j "+jump;+attack"; alias -vk_j "-jump;-attack"; BIND j +vk_j
    template <typename Parts> static std::string aliasPair(std::string_view key, const Parts& parts)
    {
        std::string base = "vk_";
        const std::string lower = lowerCase(key);
        if (std::all_of(lower.begin(), lower.end(),
                [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }))
            base += lower.substr(0, 27);
        else
            base += std::to_string(static_cast<unsigned char>(key[0]));
        std::string press;
        std::string release;
        for (const auto& part : parts) {
            const std::string_view command = trimmed(part.text);
            if (command.empty())
                continue;
            press += (press.empty() ? "" : ";") + std::string(command);
            const std::string_view action = firstWord(command);
            if (action.starts_with('+'))
                release += (release.empty() ? "-" : ";-") + std::string(action.substr(1));
        }
        return "alias +" + base + ' ' + quoted(press) + "; alias -" + base + ' ' + quoted(release) + "; BIND "
            + std::string(key) + " +" + base;
    }

    // Names neither the game nor this file's aliases know, told once the
    // whole file is read: an alias may be defined after its first use.
    void reportUnknown()
    {
        std::string lower; // one buffer for the lookups
        // A key whose text runs an alias that presses an action and does
        // not let it go; an alias defined more than once (a toggle) is
        // left alone, since which text runs depends on what ran before.
        std::unordered_map<std::string, std::pair<std::string_view, int>> definitions; // text, how many
        for (const auto& [name, text] : aliasTexts_) {
            auto& alias = definitions[lowerCase(name)];
            alias.first = text;
            ++alias.second;
        }
        // The action each alias defined once presses and does not let go.
        std::unordered_map<std::string, std::string_view> holding;
        std::vector<Part> parts;
        for (const auto& [name, alias] : definitions) {
            if (alias.second != 1)
                continue;
            commandsOf(alias.first, parts);
            for (std::size_t i = 0; i < parts.size(); ++i)
                if (held(parts[i]) && !letGoLater(parts, i)) {
                    holding.emplace(name, parts[i].word);
                    break;
                }
        }
        if (!holding.empty())
            for (const auto& [offset, word] : plainUses_)
                if (const auto alias = holding.find(lowerInto(lower, word)); alias != holding.end())
                    add(offset, Severity::warning,
                        quoted(word) + " runs " + quoted(alias->second)
                            + ", which is never let go: a text that does not start with \"+\" runs on press "
                              "only");
        for (const auto& [offset, press] : releases_) {
            lowerInto(lower, press);
            if (!aliases_.contains(lower))
                continue;
            lower[0] = '-';
            if (aliases_.contains(lower) || names_.isCommand(lower))
                continue;
            const std::string release = '-' + std::string(press.substr(1));
            add(offset, Severity::warning,
                "releasing this key runs " + quoted(release)
                    + ", which neither the game nor this file defines (Unknown command): define alias "
                    + release + " \"...\"");
        }
        for (const auto& [offset, name] : unknown_) {
            if (aliases_.contains(name))
                continue;
            if (const auto variable = names_.variableInOtherCase(name)) {
                add(offset, Severity::error,
                    "unknown command " + quoted(name)
                        + ": the game matches a variable's name only as spelt; did you mean "
                        + quoted(*variable) + "?");
                continue;
            }
            std::string text = "unknown command " + quoted(name);
            if (other_.isCommand(name) || other_.isVariable(name))
                text += engine_ == Engine::original ? ": only current engines know it"
                                                    : ": only the 1999 release knows it";
            else
                text += ": the game has no command or variable of that name, and this file no alias";
            add(offset, Severity::warning, std::move(text));
        }
    }

    std::string_view text_;
    Engine engine_;
    Tokenizer tokenizer_;
    const GameNames& names_;
    const GameNames& other_;
    std::vector<std::size_t> lineStarts_;
    std::size_t loneCRs_ = 0;
    std::size_t firstLoneCR_ = 0;
    std::array<Words, kMaxDepth + 1> words_; // one command's words at each depth, kept for their room
    std::array<std::vector<Part>, kMaxDepth + 1> parts_; // a bound text's commands at each depth, the same
    std::vector<Finding> findings_;
    KeyedFoldedNames aliases_; // lower case, hashed with a key: the file chooses these names
    std::vector<std::pair<std::size_t, std::string>> unknown_;
    std::vector<std::pair<std::size_t, std::string_view>> releases_; // "+" words bound to keys
    std::vector<std::pair<std::size_t, std::string_view>> plainUses_; // other words of bound texts
    std::vector<std::pair<std::string_view, std::string_view>> aliasTexts_; // name, quoted text
};

} // namespace

std::vector<Finding> checkText(std::string_view bytes, Engine engine, std::string_view fileName)
{
    return Checker(textBeforeNul(bytes), engine).run(fileName);
}

std::vector<Finding> checkFile(const std::string& fileName, Engine engine)
{
    return checkText(readFileBytes(fileName, static_cast<std::size_t>(-1)), engine, fileName);
}

std::optional<Engine> engineNamed(std::string_view name)
{
    if (name == "original")
        return Engine::original;
    if (name == "current")
        return Engine::current;
    return std::nullopt;
}

} // namespace velkard::check

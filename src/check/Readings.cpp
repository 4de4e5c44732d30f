// What each command the check reads makes of its words: bind and its key,
// unbind, alias, name, exec, changelevel and the commands and variables
// that keep one word; and what a key runs on press and on release.
#include "check/Checker.h"

#include "game/ConsoleWords.h"
#include "rules/KeyBinding.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace velkard::check::detail {

using game::sameWithoutCase;

bool held(const Part& part)
{
    return part.word.starts_with('+');
}

bool letGoLater(const std::vector<Part>& parts, std::size_t i)
{
    const std::string_view action = parts[i].word.substr(1);
    return std::any_of(
        parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end(), [action](const Part& p) {
            const std::string_view word = p.word;
            return word.starts_with('-') && sameWithoutCase(word.substr(1), action);
        });
}

std::vector<std::string> Checker::aliasNames() const
{
    std::vector<std::string> names;
    names.reserve(aliases_.size());
    for (std::size_t i = 0; i < aliases_.size(); ++i)
        names.push_back(aliases_.at(i));
    return names;
}

std::size_t Checker::defineAlias(const Word& name)
{
    const std::size_t index = aliases_.add(name.text);
    if (index == aliasesAt_.size())
        aliasesAt_.push_back(name.begin);
    return index;
}

namespace {

// "with 3 arguments"
std::string arguments(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// The engines whose profile says so.
template <typename Has> Engines enginesWhere(Has has)
{
    Engines set = 0;
    for (const game::Engine engine : check::engines())
        if (has(profile(engine)))
            set |= bit(engine);
    return set;
}

const Engines kBindJoinsWords = enginesWhere([](const Profile& p) { return p.bindJoinsWords; });
const Engines kKeysAsOriginal = enginesWhere([](const Profile& p) { return p.keysAsOriginal; });
// The 1999 release and the engines of Quakespasm's line (MAX_ALIAS_NAME 32).
const Engines kNetQuakeLine = enginesWhere([](const Profile& p) { return p.words != WordRules::plain; });

} // namespace

void Checker::knownCommand(
    Reading reading, Engines engines, const Words& words, std::size_t end, char ender, int depth)
{
    const std::vector<Word>& w = words.words;
    if (reading == Reading::bind) {
        const Engines joins = engines & kBindJoinsWords;
        const Engines oneText = engines & ~joins;
        if (w.size() < 2 || (w.size() > 3 && !(joins & candidates_))) {
            add(w.front().begin, Severity::error,
                "bind takes a key and one command text: with " + arguments(w.size() - 1)
                    + " it prints its usage and binds nothing (quote a text of several words)",
                w.size() < 2 ? engines : oneText);
            return;
        }
        if (w.size() > 3)
            add(w.front().begin, Severity::error,
                "bind takes a key and one command text: with " + arguments(w.size() - 1)
                    + " it prints its usage and binds nothing (quote a text of several words)",
                oneText);
        // ESCAPE bound to togglemenu (as the game's own config.cfg has
        // it) asks for what the key does anyway.
        if (!key(w[1], w.size() >= 3 && !sameWithoutCase(trimmed(w[2].text), "togglemenu"), engines))
            return;
        if (w.size() == 3)
            boundText(w[1], w[2], depth, engines);
    } else if (reading == Reading::unbind) {
        if (w.size() == 2)
            key(w[1], false, engines);
        else if (w.size() > 2)
            add(w.front().begin, Severity::error,
                "unbind takes one key: with " + arguments(w.size() - 1)
                    + " it prints its usage and unbinds nothing",
                engines);
    } else if (reading == Reading::alias) {
        // cmd.c Cmd_Alias_f: with no text it shows the alias (the 1999
        // release defines it empty); a name of 32 characters or more is
        // "too long".
        if (w.size() < (rules_.engine == game::Engine::original ? 2u : 3u))
            return;
        if (w[1].text.size() >= kMaxAliasName) {
            add(w[1].begin, Severity::error,
                "the alias name is 32 characters or more: the game prints \"Alias name is too long\" and "
                "defines "
                "nothing",
                engines & kNetQuakeLine);
            return;
        }
        const std::size_t alias = defineAlias(w[1]);
        if (w.size() < 3)
            return;
        // Only a plain name can be what a plain bound text runs.
        if (w.size() == 3 && !w[1].text.starts_with('+') && !w[1].text.starts_with('-'))
            aliasTexts_.push_back({ alias, w[2].text });
        // Inside an alias's or a key's text, an alias ends at the ";" as
        // meant: quotes cannot nest, and a toggle is written so.
        if (!w[2].quoted && ender == ';' && depth == 0)
            add(w[2].begin, Severity::warning,
                "the alias text is not quoted: " + quoted(w[1].text)
                    + " holds only what comes before the \";\", and what follows it runs at once; write "
                      "alias "
                    + std::string(w[1].text) + " \"...\"",
                engines);
        if (w.size() == 3 && depth < kMaxDepth)
            script(w[2].contentBegin, w[2].contentBegin + w[2].text.size(), depth + 1);
    } else if (reading == Reading::set) {
        // set NAME VALUE makes a variable of a name the engine has none
        // of: the file's own, as an alias is.
        if (w.size() >= 3) {
            defineAlias(w[1]);
        }
    } else if (reading == Reading::nickname) {
        nickname(words, end, engines);
    } else if (reading == Reading::exec) {
        if (w.size() > 2)
            add(w[2].begin, Severity::error,
                "exec takes one file name: with " + arguments(w.size() - 1)
                    + " it prints its usage and runs nothing; quote the name",
                engines);
    } else if (reading == Reading::changelevel) {
        // host_cmd.c Host_Changelevel_f: exactly one level name (FTE and
        // DarkPlaces take more: "changelevel . ." reloads the level).
        if (w.size() != 2)
            add(w.front().begin, Severity::error,
                "changelevel takes one level name: with " + arguments(w.size() - 1)
                    + " it prints its usage and changes nothing"
                    + (w.size() > 2
                                && trimmed(text_.substr(words.restBegin, end - words.restBegin)).find('"')
                                    == std::string_view::npos
                            ? "; quote a name of several words"
                            : ""),
                engines & kNetQuakeLine);
    } else if (reading == Reading::oneWord) {
        oneWord(w.front().text, words, end, engines);
    }
}

void Checker::oneWord(std::string_view name, const Words& words, std::size_t end, Engines engines)
{
    const std::vector<Word>& w = words.words;
    if (w.size() <= 2)
        return;
    const std::string_view rest = trimmed(text_.substr(words.restBegin, end - words.restBegin));
    std::string text = std::string(name) + " takes one word: the game keeps " + quoted(w[1].text);
    if (rest.find('"') == std::string_view::npos)
        text += "; quote the value: " + std::string(name) + ' ' + quoted(rest);
    add(w[2].begin, Severity::warning, std::move(text), engines);
}

// A value the engine warns of when it is set (its variable's callback).
void Checker::valueWarning(std::string_view name, const Words& words, Engines engines)
{
    const std::vector<Word>& w = words.words;
    if (w.size() < 2)
        return;
    const std::string value(w[1].text);
    const double number = std::atof(value.c_str());
    for (const game::Engine engine : check::engines()) {
        if (!(engines & bit(engine)))
            continue;
        for (const Profile::ValueWarning& warning : profile(engine).valueWarnings)
            if (warning.variable == name && (warning.above == 0 ? number != 0 : number > warning.above))
                add(w[1].begin, Severity::warning,
                    std::string(profile(engine).title) + " warns of this value: " + std::string(warning.text),
                    bit(engine));
    }
}

void Checker::nickname(const Words& words, std::size_t end, Engines engines)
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
                            : std::string()),
                engines);
    }
    if (trimmed(value).size() > kMaxName)
        add(start + kMaxName, Severity::warning,
            "the game keeps 15 characters of a name: " + quoted(value.substr(0, kMaxName)), engines);
}

// Whether the game finds the key; a finding when it does not, or when the
// binding this line stores will never run.
bool Checker::key(const Word& word, bool binds, Engines engines)
{
    const std::string_view name = word.text;
    if (name.size() == 1) {
        if (name[0] >= 'A' && name[0] <= 'Z')
            add(word.begin, Severity::warning,
                quoted(name) + " names a key the keyboard never sends: it sends letters in lower case; write "
                    + quoted(game::lowerCase(name)),
                engines & kKeysAsOriginal);
        return true;
    }
    const Engines known = info(name).keys;
    if (binds && game::sameWithoutCase(name, "escape"))
        add(word.begin, Severity::warning,
            "a binding of ESCAPE is stored but never runs: the game opens its menu on that key first",
            engines & known & kKeysAsOriginal);
    // Each engine that knows no such key says so; the text names those
    // that do.
    for (const game::Engine engine : check::engines()) {
        if (!(engines & candidates_ & bit(engine)) || (known & bit(engine)))
            continue;
        std::string text = quoted(name) + " isn't a valid key: the game binds nothing";
        if (known != 0)
            text += engine == game::Engine::original
                ? " (only current engines know this key)"
                : " (only " + (std::popcount(known) <= 3 ? titlesOf(known) : std::string("other engines"))
                    + " know" + (std::popcount(known) == 1 ? "s" : "") + " it)";
        add(word.begin, Severity::error, std::move(text), bit(engine));
    }
    return (known & engines & candidates_) != 0;
}

// What a key runs: the text on press and, for a text starting with "+",
// "-" with the rest of it on release, the key number after both.
void Checker::boundText(const Word& key, const Word& bound, int depth, Engines engines)
{
    const std::string_view text = bound.text;
    const std::size_t start = bound.contentBegin;
    if (depth < kMaxDepth)
        script(start, start + text.size(), depth + 1);

    std::vector<Part>& parts = parts_[static_cast<std::size_t>(depth)];
    commandsOf(text, parts);
    const std::size_t commands = static_cast<std::size_t>(
        std::count_if(parts.begin(), parts.end(), [](const Part& p) { return !trimmed(p.text).empty(); }));
    const std::string number = key.text.size() == 1 ? std::to_string(static_cast<unsigned char>(key.text[0]))
                                                    : std::string("its key number");

    bool staysOn = false;
    if (text.starts_with('+')) {
        // On release the game runs "-" and the rest: a "+" alias needs its
        // "-" alias, told once the whole file is read.
        releases_.push_back({ bound.begin, parts.front().word });
        // On release the game runs "-" and the rest of the text: the rest's
        // "+" actions are pressed again and stay on, its other commands run
        // again; its "-" actions and waits do no harm.
        bool pressedAgain = false;
        bool runAgain = false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::string_view word = parts[i].word;
            if (held(parts[i]))
                (letGoLater(parts, i) ? runAgain : pressedAgain) = true; // a tap, or held
            else if (!word.empty() && !word.starts_with('-') && !sameWithoutCase(word, "wait"))
                runAgain = true;
        }
        const auto release = [&] {
            std::string run = "-";
            run.append(text.substr(1)).append(1, ' ').append(number);
            return quoted(run);
        };
        if (commands > 1 && pressedAgain) {
            staysOn = true;
            add(bound.begin, Severity::warning,
                "this key will not let go on release: the game runs \"-\" with the whole rest of the text ("
                    + release() + "), so only " + quoted(parts.front().word) + " lets go",
                engines);
        } else if (commands > 1 && runAgain) {
            staysOn = true;
            add(bound.begin, Severity::warning,
                "releasing this key runs the rest of the text again: the game runs \"-\" with the whole rest "
                "of "
                "it ("
                    + release() + ")",
                engines);
        }
        if (parts.size() > 1 && trimmed(parts.back().text).empty())
            add(start + parts.back().offset - 1, Severity::warning,
                "the key number the game adds after this text becomes a command of its own (Unknown command "
                    + quoted(number) + " at each press and release): drop the last \";\"",
                engines);
    } else {
        // A text that binds this key again or defines an alias is a toggle:
        // what it presses, a later press lets go.
        const bool toggles = std::any_of(parts.begin(), parts.end(), [](const Part& part) {
            return sameWithoutCase(part.word, "bind") || sameWithoutCase(part.word, "alias");
        });
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // A word that may name an alias of this file: what the alias
            // holds is told once the whole file is read.
            const std::string_view word = parts[i].word;
            if (!word.empty() && !held(parts[i]))
                plainUses_.push_back(
                    { start + parts[i].offset + static_cast<std::size_t>(word.data() - parts[i].text.data()),
                        word });
        }
        if (!toggles)
            for (std::size_t i = 0; i < parts.size(); ++i)
                if (held(parts[i]) && !letGoLater(parts, i)) {
                    const Part& part = parts[i];
                    staysOn = true;
                    const std::string_view action = part.word;
                    add(start + part.offset + static_cast<std::size_t>(action.data() - part.text.data()),
                        Severity::warning,
                        quoted(action)
                            + " is never let go: a text that does not start with \"+\" runs on press only",
                        engines);
                }
    }
    if (staysOn) {
        std::vector<std::string_view> pressed;
        for (const Part& part : parts)
            pressed.push_back(trimmed(part.text));
        add(bound.begin, Severity::note,
            "hold several actions on one key with an alias pair: " + rules::aliasPairLine(key.text, pressed),
            engines);
    }
}

} // namespace velkard::check::detail

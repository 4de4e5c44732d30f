#include "check/FileSettings.h"

#include "check/Console.h"
#include "document/FileBytes.h"
#include "game/ConsoleWords.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace velkard::check {

namespace {

// How far the reading follows aliases that run aliases, and how many of
// their commands it runs in all: enough for any player's scripts, and a
// bound on a file whose aliases run each other for ever.
constexpr int kMaxAliasDepth = 64;
constexpr std::size_t kMaxAliasCommands = 100000;

// The key names whose number is a character's code: "SEMICOLON" and ";"
// name one key.
constexpr std::pair<std::string_view, char> kCharacterKeys[] = {
    { "tab", '\t' },
    { "enter", '\r' },
    { "escape", '\x1b' },
    { "space", ' ' },
    { "backspace", '\x7f' },
    { "semicolon", ';' },
    { "backquote", '`' },
    { "tilde", '~' },
};

// atoi, which reads a colour: blanks, a sign, digits.
int atoiOf(std::string_view text)
{
    const std::string held(text);
    // The C library's, as the game calls it: a long, then cut to an int.
    return static_cast<int>(std::strtol(held.c_str(), nullptr, 10));
}

} // namespace

double variableNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    double sign = 1;
    if (i < text.size() && text[i] == '-') {
        sign = -1;
        ++i;
    }
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    double value = 0;
    if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
        for (i += 2;; ++i) {
            const char c = at(i);
            if (c >= '0' && c <= '9')
                value = value * 16 + (c - '0');
            else if (c >= 'a' && c <= 'f')
                value = value * 16 + (c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value = value * 16 + (c - 'A' + 10);
            else
                return value * sign;
        }
    }
    if (at(i) == '\'')
        return sign * static_cast<signed char>(at(i + 1));
    int decimal = -1;
    int total = 0;
    for (;; ++i) {
        const char c = at(i);
        if (c == '.') {
            decimal = total;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        ++total;
    }
    for (; decimal >= 0 && total > decimal; --total)
        value /= 10;
    return value * sign;
}

namespace {

// A variable's number as the game turns it into an int: through a float,
// and INT_MIN where it does not fit, as the processor gives it.
int intOf(std::string_view text)
{
    const float value = static_cast<float>(variableNumber(text));
    if (!(value > static_cast<float>(INT_MIN) && value < static_cast<float>(INT_MAX)))
        return INT_MIN;
    return static_cast<int>(value);
}

// One colour as the color command takes it.
int colourOf(int number)
{
    return std::min(number & 15, 13);
}

} // namespace

// Walks the text once, command by command, and keeps what each sets.
class SettingsReader
{
public:
    SettingsReader(std::string_view text, game::Engine engine)
        : text_(text)
        , engine_(engine)
        , tokenizer_(engine)
        , names_(game::gameNames(engine))
        , settings_(engine)
    { }

    FileSettings run()
    {
        if (text_.size() >= commandBufferSize(engine_))
            return std::move(settings_);
        splitCommands(
            text_, 0, text_.size(), [&](std::size_t at) { lineEnd(at); },
            [&](std::size_t start, std::size_t end, char ender) { command(start, end, ender); });
        return std::move(settings_);
    }

private:
    // A CR LF is one line end, told at its LF; a lone CR ends a line for
    // the document, not for the game.
    void lineEnd(std::size_t at)
    {
        if (lineEndAt(text_, at) != 2)
            lineStarts_.push_back(at + 1);
    }

    int lineOf(std::size_t offset) const
    {
        return static_cast<int>(
                   std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin())
            - 1;
    }

    void command(std::size_t begin, std::size_t end, char ender)
    {
        const bool startsLine = startsLine_;
        startsLine_ = ender == '\n';
        // The game keeps the first 1023 characters of a command.
        const bool cut = end - begin > kMaxCommand;
        if (cut)
            end = begin + kMaxCommand;
        tokenizer_.tokenize(text_, begin, end, words_);
        if (words_.words.empty())
            return;
        const int line = lineOf(words_.words.front().begin);
        // Only then can the line be written over with the setting alone.
        const std::string_view body = text_.substr(begin, end - begin);
        const bool alone = startsLine && ender != ';' && !cut && !words_.commentOpen
            && words_.blockComments.empty() && body.find('\r') >= trimmedEnd(body);
        run(text_, end, line, alone, 0);
    }

    // Runs the command words_ holds, read from text up to end: the file's
    // own, or an alias's text run from line (depth aliases deep).
    void run(std::string_view text, std::size_t end, int line, bool alone, int depth)
    {
        const std::vector<Word>& w = words_.words;
        const std::string_view name = w.front().text;
        const std::string* known = names_.command(name);
        if (!known) {
            // A command first, then an alias, then a variable.
            if (const std::size_t alias = aliases_.indexOf(name); alias != std::string_view::npos)
                runAlias(alias, line, depth);
            else if (w.size() >= 2)
                settings_.set(name, { std::string(w[1].text), line, alone });
            return;
        }
        const std::string_view command = *known;
        if (command == "alias") {
            // A name short enough, with a text (the 1999 release: with
            // none too, an empty one): defined from here on, its words
            // joined with single blanks.
            const std::size_t words = engine_ == game::Engine::original ? 2 : 3;
            if (w.size() >= words && w[1].text.size() < kMaxAliasName) {
                std::string joined;
                for (std::size_t i = 2; i < w.size(); ++i)
                    joined.append(i > 2 ? " " : "").append(w[i].text);
                const std::size_t alias = aliases_.add(w[1].text);
                if (alias == aliasTexts_.size())
                    aliasTexts_.push_back(std::move(joined));
                else
                    aliasTexts_[alias] = std::move(joined);
            }
        } else if (command == "name") {
            if (w.size() < 2)
                return;
            // One word as it reads, or the raw rest of the command.
            const std::string_view value
                = w.size() == 2 ? w[1].text : text.substr(words_.restBegin, end - words_.restBegin);
            settings_.set(kNameVariable, { std::string(value.substr(0, kMaxName)), line, alone });
        } else if (command == "color") {
            if (w.size() < 2)
                return;
            const int shirt = colourOf(atoiOf(w[1].text));
            const int pants = w.size() == 2 ? shirt : colourOf(atoiOf(w[2].text));
            settings_.set(kColorVariable, { std::to_string(shirt * 16 + pants), line, alone });
        } else if (command == "bind") {
            // A key and at most one text; a key alone only prints.
            if (w.size() == 3)
                settings_.bind(w[1].text, std::string(w[2].text), line);
        } else if (command == "unbind") {
            if (w.size() == 2)
                settings_.bind(w[1].text, std::nullopt, line);
        } else if (command == "unbindall") {
            settings_.unbindAll(line);
        } else if (command.size() > 1 && (command[0] == '+' || command[0] == '-')) {
            // Typed at the console, as a file runs it: "+mlook" holds the
            // action until a "-mlook".
            settings_.hold(command.substr(1), command[0] == '+', line, alone);
        }
    }

    // The game runs an alias named as a command: its text goes into the
    // command buffer ahead of the rest, so its commands run there and then.
    // What they set comes from the line that ran the alias, and is not that
    // line alone. An alias that runs itself, as a loop with "wait" does, is
    // followed only so far: the game would run it for ever.
    void runAlias(std::size_t alias, int line, int depth)
    {
        if (depth >= kMaxAliasDepth)
            return;
        // A copy: the text may define its alias again.
        const std::string text = aliasTexts_[alias];
        splitCommands(
            text, 0, text.size(), [](std::size_t) {},
            [&](std::size_t begin, std::size_t end, char) {
                if (aliasCommands_ >= kMaxAliasCommands)
                    return;
                ++aliasCommands_;
                end = std::min(end, begin + kMaxCommand);
                tokenizer_.tokenize(text, begin, end, words_);
                if (!words_.words.empty())
                    run(text, end, line, false, depth + 1);
            });
    }

    // Where text's trailing blanks start.
    static std::size_t trimmedEnd(std::string_view text)
    {
        std::size_t end = text.size();
        while (end > 0 && game::isConsoleBlank(text[end - 1]))
            --end;
        return end;
    }

    std::string_view text_;
    game::Engine engine_;
    Tokenizer tokenizer_;
    const game::GameNames& names_;
    FileSettings settings_;
    Words words_; // kept for its room
    std::vector<std::size_t> lineStarts_ { 0 };
    bool startsLine_ = true;
    game::KeyedFoldedNames aliases_;
    std::vector<std::string> aliasTexts_; // by the alias's index in aliases_
    std::size_t aliasCommands_ = 0; // the commands run from aliases' texts
};

FileSettings::FileSettings(game::Engine engine)
    : names_(game::gameNames(engine))
{ }

const Setting* FileSettings::variable(std::string_view name) const
{
    const auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : &found->second;
}

std::optional<Setting> FileSettings::nickname() const
{
    const Setting* held = variable(kNameVariable);
    if (!held)
        return std::nullopt;
    // The name command cuts it; a name set directly is cut when sent.
    Setting name = *held;
    name.value.resize(std::min(name.value.size(), kMaxName));
    return name;
}

std::optional<Colours> FileSettings::colours() const
{
    const Setting* held = variable(kColorVariable);
    if (!held)
        return std::nullopt;
    // The game sends "color TOP BOTTOM" from the variable's number.
    const int number = intOf(held->value);
    return Colours { colourOf(number >> 4), colourOf(number), held->line };
}

std::optional<std::string> FileSettings::keyNumber(std::string_view key) const
{
    // A character above 127 is a negative number to the game: no key.
    if (key.size() == 1)
        return static_cast<unsigned char>(key[0]) < 0x80 ? std::optional(std::string(key)) : std::nullopt;
    if (!names_.isKey(key))
        return std::nullopt;
    for (const auto& [name, character] : kCharacterKeys)
        if (game::sameWithoutCase(key, name))
            return std::string(1, character);
    std::string upper(key);
    std::transform(upper.begin(), upper.end(), upper.begin(),
        [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper;
}

Binding FileSettings::binding(std::string_view key) const
{
    if (const auto number = keyNumber(key)) {
        const auto found = bindings_.find(*number);
        if (found != bindings_.end())
            return found->second;
    }
    return { std::nullopt, unboundAll_ };
}

void FileSettings::set(std::string_view variable, Setting setting)
{
    variables_.insert_or_assign(std::string(variable), std::move(setting));
}

void FileSettings::bind(std::string_view key, std::optional<std::string> text, int line)
{
    if (const auto number = keyNumber(key))
        bindings_.insert_or_assign(*number, Binding { std::move(text), line });
}

const Setting* FileSettings::held(std::string_view action) const
{
    const auto found = held_.find(game::lowerCase(action));
    return found == held_.end() ? nullptr : &found->second;
}

void FileSettings::hold(std::string_view action, bool on, int line, bool alone)
{
    held_.insert_or_assign(std::string(action), Setting { on ? "1" : "0", line, alone });
}

void FileSettings::unbindAll(int line)
{
    bindings_.clear();
    unboundAll_ = line;
}

FileSettings readSettings(std::string_view text, game::Engine engine)
{
    return SettingsReader(textBeforeNul(text), engine).run();
}

std::optional<int> lineToWrite(const FileSettings& settings, std::string_view variable, int slotLine)
{
    return lineToWrite(settings.variable(variable), slotLine);
}

std::optional<int> lineToWrite(const Setting* last, int slotLine)
{
    if (!last || last->line <= slotLine)
        return slotLine >= 0 ? std::optional(slotLine) : std::nullopt;
    return last->alone ? std::optional(last->line) : std::nullopt;
}

std::string describeBinding(std::string_view key, const Binding& binding, const Binding* replaced)
{
    const auto describe = [](const Binding& b) {
        if (b.text)
            return (b.text->empty() ? std::string("\"\"") : *b.text) + " (line " + std::to_string(b.line + 1)
                + ')';
        if (b.line >= 0)
            return "not bound (unbound at line " + std::to_string(b.line + 1) + ')';
        return std::string("not bound");
    };
    std::string text = std::string(key) + ": " + describe(binding);
    if (replaced && replaced->text)
        text += ", replacing " + describe(*replaced);
    return text;
}

} // namespace velkard::check

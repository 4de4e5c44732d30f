#include "rules/KeyBinding.h"

#include "document/Document.h"
#include "game/ConsoleWords.h"
#include "game/GameNames.h"

#include <algorithm>

namespace velkard::rules {

using game::isConsoleBlank;
using game::lowerAscii;
using game::sameWithoutCase;

namespace {

const Movement* movementAt(int index)
{
    if (index < 0 || index >= static_cast<int>(kMovementCount))
        return nullptr;
    return &kMovements[static_cast<std::size_t>(index)];
}

// A letter, digit or "_": what console words such as key and alias names
// are made of.
bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The key as the line names it. The typed character wins; else the
// drop-down's own item (in any case) under the game's name for it; else
// the drop-down's text, which must be a key the game knows. A bare ";" or
// blank would split the line, so those two keys get the names the game
// knows them by; a letter is written in lower case, the case the keyboard
// sends.
std::string keyName(const CommitInput& input)
{
    std::string key = input.key;
    if (key.empty()) {
        key = input.othrkey;
        for (const NamedKey& named : kNamedKeys) {
            if (!named.item.empty() && sameWithoutCase(key, named.item)) {
                key = named.name;
                break;
            }
        }
    }
    if (key == ";")
        return "SEMICOLON";
    if (key == " ")
        return "SPACE";
    if (key.size() == 1) {
        // A blank or control character, DEL (the game's Backspace), a byte
        // 128-255 (a blank to the console) and a double quote name no key.
        const auto byte = static_cast<unsigned char>(key[0]);
        if (isConsoleBlank(key[0]) || byte == 0x7f || key[0] == '"')
            throw Error("This key cannot be bound");
        return std::string(1, lowerAscii(key[0]));
    }
    if (sameWithoutCase(key, "ESCAPE"))
        throw Error("The game opens its menu on ESCAPE and never runs a binding of it");
    // The current engine knows every key name the 1999 release knows, and
    // more (keypad, more mouse buttons, game pads).
    const game::GameNames& names = game::gameNames(game::Engine::current);
    if (names.isKey(key))
        return key;
    // A text that could be a key name, but is none, is named in the message.
    if (!key.empty() && key.size() <= names.longestKey()
        && std::all_of(key.begin(), key.end(), isNameCharacter))
        throw Error("The game knows no key named " + key);
    throw Error("This key cannot be bound");
}

// What a single binding runs: the signed action or the plain command. BIND
// takes one command argument, so a command of two words is quoted.
std::string boundText(const Movement& movement, char sign)
{
    if (movement.isSigned)
        return sign + std::string(movement.word);
    if (movement.word.find(' ') != std::string_view::npos)
        return '"' + std::string(movement.word) + '"';
    return std::string(movement.word);
}

// One word of the sequence label, ended by its semicolon: "+forward;", or
// a plain command after a blank, " impulse 1;".
std::string sequenceWord(const Movement& movement, char sign)
{
    return (movement.isSigned ? sign : ' ') + std::string(movement.word) + ';';
}

// The command a word of a sequence runs: "+forward", "impulse 1".
std::string sequenceCommand(const Movement& movement, char sign)
{
    return movement.isSigned ? sign + std::string(movement.word) : std::string(movement.word);
}

// The alias name for a key: one console word of lower-case letters, digits
// and "_" (an alias is defined with its case), from the key's name, or from
// its code for a key named by a character such as "/" or "[". With its
// "+" it is at most 31 characters, the longest name the game keeps.
std::string aliasName(std::string_view key)
{
    std::string name = "vk_";
    if (key.empty() || !std::all_of(key.begin(), key.end(), isNameCharacter))
        return name + std::to_string(key.empty() ? 0 : static_cast<unsigned char>(key[0]));
    for (char c : key.substr(0, 27))
        name += lowerAscii(c);
    return name;
}

// The first word of a command, without the blanks around it.
std::string_view firstWordOf(std::string_view command)
{
    const auto blank = [](char c) { return isConsoleBlank(c); };
    const auto begin = std::find_if_not(command.begin(), command.end(), blank);
    return { begin, std::find_if(begin, command.end(), blank) };
}

} // namespace

std::string aliasPairLine(std::string_view key, const std::vector<std::string_view>& commands)
{
    std::string press;
    std::string release;
    std::vector<std::string_view> held;
    for (const std::string_view command : commands) {
        if (command.empty())
            continue;
        press.append(press.empty() ? "" : ";").append(command);
        // Each "+" action is let go once, however often the key presses it.
        const std::string_view action = firstWordOf(command);
        if (action.starts_with('+') && std::none_of(held.begin(), held.end(), [action](std::string_view h) {
                return sameWithoutCase(h, action);
            })) {
            held.push_back(action);
            release.append(release.empty() ? "-" : ";-").append(action.substr(1));
        }
    }
    const std::string alias = aliasName(key);
    return "alias +" + alias + " \"" + press + "\"; alias -" + alias + " \"" + release + "\"; BIND "
        + std::string(key) + " +" + alias;
}

std::string sequenceLine(const KeyPageState& state)
{
    const bool holds = std::any_of(state.commands.begin(), state.commands.end(),
        [](const std::string& command) { return command.starts_with('+'); });
    // Without a held action the game runs the text once on press and
    // nothing on release, as the label shows it.
    if (!holds)
        return state.sequence + '"';
    return aliasPairLine(state.key, { state.commands.begin(), state.commands.end() });
}

CommitResult commitPress(const KeyPageState& state, const CommitInput& input)
{
    CommitResult result;
    result.state = state;
    KeyPageState& next = result.state;

    const char sign = input.off ? '-' : '+';
    const Movement* movement = movementAt(input.movement);

    // Flush: a stopped sequence becomes one line.
    const bool flushed = !state.stopShown && !state.sequence.empty();
    if (flushed) {
        result.append = sequenceLine(state);
        next.promptShown = false;
        next.sequence.clear();
        next.key.clear();
        next.commands.clear();
    }

    if (state.seqmode && !flushed) {
        // Collecting: the first press writes the head from the key fields.
        if (next.sequence.empty()) {
            next.key = keyName(input);
            next.sequence = "BIND " + next.key + " \"";
            next.commands.clear();
        }
        if (movement) {
            next.sequence += sequenceWord(*movement, sign);
            next.commands.push_back(sequenceCommand(*movement, sign));
        }
        // The line the sequence will be written as must fit whole.
        if (next.sequence != state.sequence && sequenceLine(next).size() > kMaxLineLength)
            throw Error("Sequence is full");
    } else if (!flushed && movement) {
        result.append = "BIND " + keyName(input) + ' ' + boundText(*movement, sign);
    }

    return result;
}

std::string boundKey(const KeyPageState& state, const CommitInput& input)
{
    return state.sequence.empty() ? keyName(input) : state.key;
}

std::optional<std::string> pendingLine(const KeyPageState& state, const CommitInput& input)
{
    if (!state.sequence.empty())
        return sequenceLine(state);
    if (state.seqmode)
        return std::nullopt;
    return commitPress(state, input).append;
}

KeyPageState enterSequence(KeyPageState state)
{
    state.stopShown = true;
    state.seqmode = true;
    return state;
}

KeyPageState stopSequence(KeyPageState state)
{
    state.stopShown = false;
    state.seqmode = false;
    state.promptShown = true;
    return state;
}

KeyPageState cancelSequence(KeyPageState state)
{
    state.seqmode = false;
    state.sequence.clear();
    state.key.clear();
    state.commands.clear();
    state.promptShown = false;
    return state;
}

} // namespace velkard::rules

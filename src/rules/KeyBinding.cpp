#include "rules/KeyBinding.h"

#include "document/Document.h"
#include "rules/ConsoleWords.h"
#include "rules/SlotLines.h"

namespace velkard::rules {

namespace {

const Movement* movementAt(int index)
{
    if (index < 0 || index >= static_cast<int>(kMovementCount))
        return nullptr;
    return &kMovements[static_cast<std::size_t>(index)];
}

// Whether the console reads text as one word: it splits at any byte up to
// the blank and at bytes 128 to 255, ends the command at ";", starts a
// quoted string at a double quote and a comment at "//"; and each of
// { } ( ) ' : is a word of its own, so it names a key only alone.
bool isOneWord(std::string_view text)
{
    if (holdsConsoleBlank(text) || text.find_first_of("\";") != std::string_view::npos)
        return false;
    if (text.size() > 1 && text.find_first_of(kSingleCharacterWords) != std::string_view::npos)
        return false;
    return text.find("//") == std::string_view::npos;
}

// The key as the user picked it: the typed character, a letter in lower
// case (the keyboard sends letters so, and "W" would name a key no keyboard
// sends); else the drop-down's item under the game's name for it, or its
// text as typed.
std::string pickedKey(const CommitInput& input)
{
    if (!input.key.empty()) {
        std::string key = input.key;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return key;
    }
    for (const NamedKey& named : kNamedKeys)
        if (input.othrkey == named.item)
            return std::string(named.name);
    return input.othrkey;
}

// The key as the line names it. A bare ";" or blank would split the line,
// so those two keys get the names the game knows them by; a text the
// console would not read as one word (or no text at all) binds nothing,
// and is refused.
std::string keyName(const CommitInput& input)
{
    const std::string key = pickedKey(input);
    if (key == ";")
        return "SEMICOLON";
    if (key == " ")
        return "SPACE";
    if (key.empty() || !isOneWord(key))
        throw Error("This key cannot be bound");
    return key;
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

// One word of a sequence, ended by its semicolon: "+forward;", or a plain
// command after a blank, " impulse 1;".
std::string sequenceWord(const Movement& movement, char sign)
{
    return (movement.isSigned ? sign : ' ') + std::string(movement.word) + ';';
}

// A line past 255 characters (only a key typed far longer than any key
// name makes one) is cut there; a quote it opened is closed within the 255.
std::string cutBinding(std::string line)
{
    if (line.size() <= kMaxLineLength)
        return line;
    const std::size_t open = line.find('"');
    if (open == std::string::npos)
        return cut(std::move(line));
    if (open + 1 >= kMaxLineLength) {
        line.resize(open); // no room for a quoted text: leave the quote out
        return cut(std::move(line));
    }
    line.resize(kMaxLineLength - 1);
    line += '"';
    return line;
}

} // namespace

CommitResult commitPress(const KeyPageState& state, const CommitInput& input)
{
    CommitResult result;
    result.state = state;
    KeyPageState& next = result.state;

    const char sign = input.off ? '-' : '+';
    const Movement* movement = movementAt(input.movement);

    // Flush: a stopped sequence becomes one line with its closing quote.
    const bool flushed = !state.stopShown && !state.sequence.empty();
    if (flushed) {
        result.append = cut(state.sequence + '"');
        next.promptShown = false;
        next.sequence.clear();
    }

    if (state.seqmode && !flushed) {
        // Collecting: the first press writes the head from the key fields.
        std::string collected = state.sequence;
        if (collected.empty())
            collected = "BIND " + keyName(input) + " \"";
        if (movement)
            collected += sequenceWord(*movement, sign);
        // Keep room for the closing quote, so the flushed line is whole.
        if (collected != state.sequence && collected.size() + 1 > kMaxLineLength)
            throw Error("Sequence is full");
        next.sequence = std::move(collected);
    } else if (!flushed && movement) {
        result.append = cutBinding("BIND " + keyName(input) + ' ' + boundText(*movement, sign));
    }

    result.keyEmptied = true;
    return result;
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
    state.promptShown = false;
    return state;
}

} // namespace velkard::rules

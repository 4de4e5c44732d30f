#include "rules/KeyBinding.h"

#include "document/Document.h"
#include "rules/SlotLines.h"

namespace velkard::rules {

namespace {

const Movement* movementAt(int index)
{
    if (index < 0 || index >= static_cast<int>(kMovementCount))
        return nullptr;
    return &kMovements[static_cast<std::size_t>(index)];
}

// The key text as it goes into a line. The console would split the line at
// a bare ";" and drop a bare blank, so those two keys get the names the game
// knows them by; any other text with a quote or a semicolon would change what
// the line runs, and is refused.
std::string keyName(const std::string& text)
{
    if (text == ";")
        return "SEMICOLON";
    if (text == " ")
        return "SPACE";
    if (text.find_first_of("\";") != std::string::npos)
        throw Error("This key cannot be bound");
    return text;
}

// The start of a line or sequence: "BIND <key> ", or, for the two mouse
// variables named in othrkey, "<mouse> " with no BIND.
std::string head(const CommitInput& input)
{
    if (!input.key.empty())
        return "BIND " + keyName(input.key) + ' ';
    if (input.othrkey == "mouse1" || input.othrkey == "mouse2")
        return input.othrkey + ' ';
    return "BIND " + keyName(input.othrkey) + ' ';
}

// The word for one movement: sign and word for a signed action, the word
// alone (with its leading blank) for a plain command.
std::string word(const Movement& movement, char sign, bool inSequence)
{
    const std::string_view text = inSequence ? movement.sequence : movement.single;
    std::string result;
    if (movement.isSigned)
        result += sign;
    result += text;
    return result;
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
            collected = head(input) + '"';
        if (movement)
            collected += word(*movement, sign, true);
        // Keep room for the closing quote, so the flushed line is whole.
        if (collected != state.sequence && collected.size() + 1 > kMaxLineLength)
            throw Error("Sequence is full");
        next.sequence = std::move(collected);
    } else if (!flushed && movement) {
        std::string line = head(input);
        if (!movement->isSigned)
            line.pop_back(); // the plain word brings its own blank
        line += word(*movement, sign, false);
        result.append = cut(std::move(line));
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

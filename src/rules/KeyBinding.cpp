#include "rules/KeyBinding.h"

#include "document/Document.h"
#include "rules/SlotLines.h"

namespace velkard::rules {

// Signed actions carry "+" or "-" before the word; the plain commands' words
// begin with a blank of their own, kept inside the line and the sequence.
const std::array<Movement, kMovementCount> kMovements = { {
    { "Move Forwards", "forward", "forward;", true },
    { "Move Backwards", "backward", "backward;", true },
    { "Move Left", "left", "left;", true },
    { "Move Right", "right", "right;", true },
    { "Strafe", "strafe", "strafe;", true },
    { "Strafe Right", "moveright", "moveright;", true },
    { "Strafe Left", "moveleft", "moveleft;", true },
    { "Look Down", "lookdown", "lookdown;", true },
    { "Look Up", "lookup", "lookup;", true },
    { "Freelook Mode", "look", "look;", true },
    { "Run", "speed", "speed;", true },
    { "Jump", "jump", "jump;", true },
    { "Bounce", "moveup", "moveup;", true },
    { "Attack", "attack", "attack;", true },
    { "Weapon 0", "impulse0", "impulse0;", true },
    { "Weapon 1", "impulse1", "impulse1;", true },
    { "Weapon 2", "impulse2", "impulse2;", true },
    { "Weapon 3", "impulse3", "impulse3;", true },
    { "Weapon 4", "impulse4", "impulse4;", true },
    { "Weapon 5", "impulse5", "impulse5;", true },
    { "Weapon 6", "impulse6", "impulse6;", true },
    { "Weapon 7", "impulse7", "impulse7;", true },
    { "Weapon 8", "impulse8", "impulse8;", true },
    { "Weapon 9", "impulse9", "impulse9;", true },
    { "Show Scores", "showscores", "showscores;", true },
    { "Message Mode", "messagemode", "messagemode;", true },
    { "Toggle Console", "toggleconsole", "toggleconsole;", true },
    { "Quit", " quit", " quit;", false },
    { "Pause", " pause", " pause;", false },
    { "Screen Up", " sizeup", " sizeup;", false },
    { "Screen Down", " sizedown", " sizedown;", false },
    { "Screenshot", " screenshot", " screenshot;", false },
    { "Clipping Mode", " noclip", " noclip;", false },
    { "God Mode", " god", " god;", false },
} };

const std::array<std::string_view, kNamedKeyCount> kNamedKeys = {
    "k_shift",
    "k_ctrl",
    "k_alt",
    "k_space",
    "k_enter",
    "k_pgdn",
    "k_pgup",
    "k_end",
    "k_insert",
    "k_home",
    "k_del",
    "mouse1",
    "mouse2",
    "",
};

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

// The key binding builder of the Key Configurations page: one key and one
// movement make a binding line; in sequence mode several movements are
// gathered into one quoted command string bound to one key.
#pragma once

#include "rules/Tables.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::rules {

// State of the page that lives between presses.
struct KeyPageState
{
    bool seqmode = false; // collecting a sequence
    bool stopShown = false; // "Stop Sequence Collecting" visible
    bool promptShown = false; // clk and cancel visible
    std::string sequence; // the sequence label's text
    std::string key; // the collected sequence's key, as its line names it
    std::vector<std::string> commands; // collected, as each runs: "+jump", "-forward", "impulse 1"
};

// What one Commit press reads besides the state.
struct CommitInput
{
    bool off = false; // "Off ->" checked
    std::string key; // the one-character field
    std::string othrkey; // the drop-down's text
    int movement = -1; // selected index of mvmnt, -1 for none
};

// What one Commit press changes. off is unchecked on every press, before
// anything else happens, and key is emptied after every press that is not
// refused; neither is repeated here.
struct CommitResult
{
    std::optional<std::string> append; // line to append to the document
    KeyPageState state; // the page's state afterwards
};

// One Commit press. Throws velkard::Error ("Sequence is full", "This key
// cannot be bound", or a message naming an unknown key or ESCAPE) when the
// press is refused; nothing is changed then apart from off, which the
// caller has already unchecked.
// The key is the typed character, else the drop-down's text: one of its own
// items, in any case, is written under the game's name for it ("K_Shift" as
// SHIFT); any other text must be one of the game's key names (any case,
// written as typed) or one character. A letter is written in lower case,
// ";" and " " as SEMICOLON and SPACE. Refused: no key at all, a character
// the console does not read as a key (a blank or control character, DEL, a
// byte 128-255, a double quote), a text of more than one character that is
// no key name, and ESCAPE, whose binding the game never runs.
// A single binding is "BIND <key> <action>". A stopped sequence is written
// as the label shows it with its closing quote when it holds no On action
// ("+"); otherwise as an alias pair and the binding, so that releasing the
// key lets go of every held action:
//   alias +vk_j "+jump;impulse 1"; alias -vk_j "-jump"; BIND j +vk_j
// A collecting press is refused when the line it would lead to passes 255
// characters.
CommitResult commitPress(const KeyPageState& state, const CommitInput& input);

// The alias pair that holds several actions on one key, so that releasing
// the key lets go of each "+" action of commands (once, however often it is
// pressed), the key number going to the alias:
//   alias +vk_j "+jump;+attack"; alias -vk_j "-jump;-attack"; BIND j +vk_j
// commands are what the key runs on press, in order; empty ones are left
// out.
std::string aliasPairLine(std::string_view key, const std::vector<std::string_view>& commands);

// The line a stopped sequence is written as.
std::string sequenceLine(const KeyPageState& state);

// The key the next line binds: a held sequence's, else the fields' as
// commitPress names it. Throws as commitPress does for a key it refuses.
std::string boundKey(const KeyPageState& state, const CommitInput& input);

// The line the next Commit appends, or for a held sequence the line it
// will be written as; none while collecting has not begun or the press
// would append nothing. Throws as commitPress does.
std::optional<std::string> pendingLine(const KeyPageState& state, const CommitInput& input);

// "Enter Sequence Mode", "Stop Sequence Collecting" and "Or Cancel".
KeyPageState enterSequence(KeyPageState state);
KeyPageState stopSequence(KeyPageState state);
KeyPageState cancelSequence(KeyPageState state);

} // namespace velkard::rules

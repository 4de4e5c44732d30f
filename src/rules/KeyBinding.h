// The key binding builder of the Key Configurations page: one key and one
// movement make a binding line; in sequence mode several movements are
// gathered into one quoted command string bound to one key.
#pragma once

#include "rules/Tables.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkard::rules {

// State of the page that lives between presses.
struct KeyPageState
{
    bool seqmode = false; // collecting a sequence
    bool stopShown = false; // "Stop Sequence Collecting" visible
    bool promptShown = false; // clk and cancel visible
    std::string sequence; // the sequence label's text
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
// anything else happens, and is not repeated here.
struct CommitResult
{
    std::optional<std::string> append; // line to append to the document
    KeyPageState state; // the page's state afterwards
    bool keyEmptied = true; // key is emptied
};

// One Commit press. Throws velkard::Error ("Sequence is full", "This key
// cannot be bound") when the press is refused; nothing is changed then
// apart from off, which the caller has already unchecked.
// Every line starts "BIND <key> ". The key is the typed character (a
// capital letter written in lower case), else the drop-down's text: one of
// its own items is written under the game's name for it ("k_shift" as
// SHIFT), any other text as typed. Exactly ";" and exactly " " are written
// SEMICOLON and SPACE; an empty key, or one the console would not read as
// one word (a blank, a byte 128-255, a double quote, ";" or "//" in it, or
// one of { } ( ) ' : in a longer text), is refused. A collecting press is refused when the sequence and its
// closing quote would pass 255 characters.
CommitResult commitPress(const KeyPageState& state, const CommitInput& input);

// "Enter Sequence Mode", "Stop Sequence Collecting" and "Or Cancel".
KeyPageState enterSequence(KeyPageState state);
KeyPageState stopSequence(KeyPageState state);
KeyPageState cancelSequence(KeyPageState state);

} // namespace velkard::rules

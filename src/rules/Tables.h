// The fixed lists the forms offer, each in the order the form shows it and
// held here once: the forms are filled from these tables, and the rules read
// what each item writes.
#pragma once

#include "document/Document.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velkard::rules {

// How a command of the Execution Commands list reads what follows its name,
// and so how the typed argument is written for it.
enum class Arguments {
    Several, // any words or none: written as typed
    Word, // one word: quoted when the console would split or misread it
    Text, // a text of its own (a name, a message to print): quoted
    Chat, // the raw rest of the line: as typed, quoted when it holds ";", "//" or "/*"
    AliasText, // a name, then a command text: the text quoted when it has two words or a ";"
    None, // the item holds the whole command ("impulse 1"): no argument is taken
};

// One item of the Execution Commands list: the text it shows and the name
// the game knows it by, which the line is written under.
struct Command
{
    std::string_view item; // as the list shows it ("NET_SPEEDS " with its trailing blank)
    std::string_view name; // as written: lower case, "impulse 1" for "IMPULSE1"
    Arguments arguments;
};
inline constexpr std::size_t kCommandCount = 104;
extern const std::array<Command, kCommandCount> kCommands;

// The item that shows text; none for a text the list does not show.
const Command* findCommand(std::string_view item);

// The Variable Speeds list; the index is the slot. Display text only: the
// line's head comes from the template.
extern const std::array<std::string_view, kVariableCount> kVariables;

// The shirt and pants colours; the index is the colour number written.
struct Colour
{
    std::string_view name;
    std::uint32_t swatch; // 0xRRGGBB, shown beside the name
};
inline constexpr std::size_t kColourCount = 13;
extern const std::array<Colour, kColourCount> kColours;

// One item of mvmnt and the game's command it binds. A signed action is
// written after "+" (on while the key is held) or "-" (off); a plain command
// is written as it stands and runs once per press.
struct Movement
{
    std::string_view item; // text of the mvmnt list item
    std::string_view word; // the action or command: "forward", "impulse 1", "quit"
    bool isSigned;
};
inline constexpr std::size_t kMovementCount = 34;
extern const std::array<Movement, kMovementCount> kMovements;

// One item of othrkey and the name the game knows that key by. The last
// item is empty and names no key.
struct NamedKey
{
    std::string_view item; // text of the othrkey item
    std::string_view name; // written in the line
};
inline constexpr std::size_t kNamedKeyCount = 14;
extern const std::array<NamedKey, kNamedKeyCount> kNamedKeys;

} // namespace velkard::rules

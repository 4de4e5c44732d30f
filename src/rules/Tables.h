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

// The Execution Commands list. Each item is written to the document as it
// stands ("NET_SPEEDS " with its trailing blank).
inline constexpr std::size_t kCommandCount = 104;
extern const std::array<std::string_view, kCommandCount> kCommands;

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

struct Movement
{
    std::string_view item; // text of the mvmnt list item
    std::string_view single; // word in a single binding
    std::string_view sequence; // word in a sequence
    bool isSigned; // takes "+" or "-" before the word
};
inline constexpr std::size_t kMovementCount = 34;
extern const std::array<Movement, kMovementCount> kMovements;

// The keys offered by othrkey, in order; the last one is empty.
inline constexpr std::size_t kNamedKeyCount = 14;
extern const std::array<std::string_view, kNamedKeyCount> kNamedKeys;

} // namespace velkard::rules

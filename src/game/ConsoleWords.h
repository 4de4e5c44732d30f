// How the game's console cuts a line into words outside double quotes and
// compares names, as far as the document's slots, the rules that write keys
// and values, and the check need it.
#pragma once

#include <algorithm>
#include <string_view>

namespace velkard::game {

// Whether the console takes c for a blank: every byte up to the blank, and
// bytes 128 to 255.
constexpr bool isConsoleBlank(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte >= 0x80;
}

constexpr bool holdsConsoleBlank(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), isConsoleBlank);
}

// The characters that are words of their own, wherever they stand.
inline constexpr std::string_view kSingleCharacterWords = "{}()':";

// c with an ASCII capital made small; the game folds no other byte.
constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a and b are the same name to the game, which compares command,
// alias and key names in ASCII without regard to case.
constexpr bool sameWithoutCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

} // namespace velkard::game

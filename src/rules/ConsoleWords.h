// How the game's console cuts a line into words outside double quotes, as
// far as the rules that write keys and values need it.
#pragma once

#include <algorithm>
#include <string_view>

namespace velkard::rules {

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

} // namespace velkard::rules

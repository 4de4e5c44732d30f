#include "rules/SlotLines.h"

#include "document/Document.h"
#include "game/ConsoleWords.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace velkard::rules {

using game::holdsConsoleBlank;
using game::isConsoleBlank;
using game::kSingleCharacterWords;

namespace {

// Whether the game would read value, written as it stands, as anything
// but itself: it splits a command at ";" and drops the rest of the line
// after "//"; a variable takes only its first word, and words end at any
// byte up to the blank, at bytes 128 to 255 and at each of { } ( ) ' :;
// a leading double quote opens a string that takes in the line's CR, and
// a leading "/*" a comment to current engines.
// Inside double quotes all of these are plain text.
bool needsQuotes(std::string_view value)
{
    return holdsConsoleBlank(value) || value.find(';') != std::string_view::npos
        || value.find_first_of(kSingleCharacterWords) != std::string_view::npos
        || value.find("//") != std::string_view::npos || value.starts_with('"') || value.starts_with("/*");
}

} // namespace

std::string cut(std::string text)
{
    if (text.size() > kMaxLineLength)
        text.resize(kMaxLineLength);
    return text;
}

std::string valueLine(std::string_view head, std::string_view value)
{
    if (!needsQuotes(value))
        return cut(std::string(head).append(value));

    // The two quotes always fit: the text gives way first, then (for a head
    // of 254 characters or more, which no template holds) the head.
    const std::size_t quotes = 2;
    const std::size_t headRoom = std::min(head.size(), kMaxLineLength - quotes);
    const std::size_t textRoom = std::min(value.size(), kMaxLineLength - quotes - headRoom);

    std::string line(head.substr(0, headRoom));
    line += '"';
    // A quoted value cannot hold a double quote; an apostrophe reads alike.
    std::replace_copy(value.begin(), value.begin() + textRoom, std::back_inserter(line), '"', '\'');
    line += '"';
    return line;
}

std::string slotValue(std::string_view head, std::string_view line)
{
    if (!line.starts_with(head))
        return {};
    std::string_view value = line.substr(head.size());
    // A plain value never starts with a double quote: one that does is
    // quoted.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::vector<SlotKind> slotKinds(const Document& templateList)
{
    std::vector<SlotKind> kinds;
    for (int i = 0; i < kVariableCount; ++i) {
        const std::string_view head = templateList.lineView(i);
        const auto blank = std::find_if(head.begin(), head.end(), isConsoleBlank);
        kinds.push_back({ std::string(head.begin(), blank), false });
    }
    kinds.push_back({ "name", true });
    kinds.push_back({ "hostname", false });
    kinds.push_back({ "color", true });
    return kinds;
}

std::optional<std::pair<int, int>> colorsOf(std::string_view line)
{
    constexpr std::string_view kHead = "color ";
    if (!line.starts_with(kHead))
        return std::nullopt;
    const char* const end = line.data() + line.size();
    int shirt = 0;
    int pants = 0;
    const auto first = std::from_chars(line.data() + kHead.size(), end, shirt);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != ' ')
        return std::nullopt;
    const auto second = std::from_chars(first.ptr + 1, end, pants);
    // Only the form colorLine writes: not "color 01 2" nor "color 1 2 3".
    if (second.ec != std::errc() || second.ptr != end || colorLine(shirt, pants) != line)
        return std::nullopt;
    return std::pair { shirt, pants };
}

std::string nameLine(std::string_view nickname)
{
    return valueLine("name ", nickname);
}

std::string hostnameLine(std::string_view hostname)
{
    return valueLine("hostname ", hostname);
}

std::string colorLine(int shirt, int pants)
{
    return cut("color " + std::to_string(shirt) + ' ' + std::to_string(pants));
}

std::string variableLine(std::string_view head, std::string_view value)
{
    return valueLine(std::string(head) + ' ', value);
}

} // namespace velkard::rules

#include "rules/ExecLines.h"

#include "document/Document.h"
#include "game/ConsoleWords.h"
#include "rules/SlotLines.h"

namespace velkard::rules {

using game::holdsConsoleBlank;
using game::isConsoleBlank;
using game::kSingleCharacterWords;

namespace {

bool holds(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The text without the blanks and control characters around it (bytes 128
// to 255 are the user's characters and stay).
std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Whether the console would read text as more than one word, or as less
// than all of it: it splits at blanks and bytes 128 to 255 and at each of
// { } ( ) ' :, and skips a comment from "//" (and, in current engines,
// from "/*").
bool splitsOrMisreads(std::string_view text)
{
    return holdsConsoleBlank(text) || text.find_first_of(kSingleCharacterWords) != std::string_view::npos
        || holds(text, "//") || holds(text, "/*");
}

// head and text in double quotes, the cut at 255 falling on the text.
std::string quotedLine(std::string_view head, std::string_view text)
{
    std::string line(head);
    const std::size_t room = kMaxLineLength > line.size() + 2 ? kMaxLineLength - line.size() - 2 : 0;
    line += '"';
    line += text.substr(0, room);
    line += '"';
    return cut(std::move(line));
}

} // namespace

std::string commandLine(const Command& command, std::string_view argument)
{
    if (command.arguments == Arguments::None) {
        if (!trimmed(argument).empty())
            throw Error(std::string(command.item) + " takes no argument");
        return std::string(command.name);
    }
    const std::string head = std::string(command.name) + ' ';
    const std::string asTyped = cut(head + std::string(argument));
    // A quoted text cannot hold a double quote: such an argument goes in as
    // typed, for the user to mean what it does.
    if (holds(argument, "\""))
        return asTyped;

    switch (command.arguments) {
    case Arguments::None: // handled above
    case Arguments::Several:
        break;
    case Arguments::Word: {
        const std::string_view word = trimmed(argument);
        if (!holds(word, ";") && splitsOrMisreads(word))
            return quotedLine(head, word);
        break;
    }
    case Arguments::Text:
        if (!argument.empty())
            return quotedLine(head, argument);
        break;
    case Arguments::Chat:
        if (holds(argument, ";") || holds(argument, "//") || holds(argument, "/*"))
            return quotedLine(head, argument);
        break;
    case Arguments::AliasText: {
        // alias NAME TEXT: TEXT is one command text only when quoted.
        const std::string_view text = trimmed(argument);
        std::size_t end = 0;
        while (end < text.size() && !isConsoleBlank(text[end]))
            ++end;
        const std::string_view rest = trimmed(text.substr(end));
        if (holds(rest, ";") || splitsOrMisreads(rest))
            return quotedLine(head + std::string(text.substr(0, end)) + ' ', rest);
        break;
    }
    }
    return asTyped;
}

} // namespace velkard::rules

#include "ConsoleParser.h"

namespace velkard::test {

namespace {

bool isSingle(char c)
{
    return c == '{' || c == '}' || c == '(' || c == ')' || c == '\'' || c == ':';
}

} // namespace

// The bytes 128 to 255 count as blanks as well.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x80;
}

// The buffer is cut into commands before any token is read, so only quotes
// matter here: a "//" does not hide a ";" that follows it.
std::vector<std::string_view> splitCommands(std::string_view text)
{
    std::vector<std::string_view> commands;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        if (c == '\n' || (c == ';' && !quoted)) {
            commands.push_back(text.substr(start, i - start));
            start = i + 1;
            quoted = false;
        }
    }
    commands.push_back(text.substr(start));
    return commands;
}

Tokens tokenize(std::string_view command)
{
    Tokens tokens;
    std::size_t i = 0;
    const std::size_t n = command.size();
    while (i < n) {
        if (isBlank(command[i])) {
            ++i;
        } else if (command.substr(i, 2) == "//") {
            break;
        } else if (command[i] == '"') {
            const std::size_t close = command.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            tokens.emplace_back(command.substr(i + 1, end - i - 1));
            i = end == n ? n : end + 1;
        } else if (isSingle(command[i])) {
            tokens.emplace_back(1, command[i]);
            ++i;
        } else {
            const std::size_t start = i;
            // As in the game, a quote or "//" inside a word is part of it.
            while (i < n && !isBlank(command[i]) && !isSingle(command[i]))
                ++i;
            tokens.emplace_back(command.substr(start, i - start));
        }
    }
    return tokens;
}

std::vector<Tokens> parseConsole(std::string_view text)
{
    std::vector<Tokens> result;
    for (std::string_view command : splitCommands(text)) {
        Tokens tokens = tokenize(command);
        if (!tokens.empty())
            result.push_back(std::move(tokens));
    }
    return result;
}

} // namespace velkard::test

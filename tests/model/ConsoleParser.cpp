#include "ConsoleParser.h"

namespace velkard::test {

namespace {

bool isSingle(char c)
{
    return c == '{' || c == '}' || c == '(' || c == ')' || c == '\'' || c == ':';
}

// Whether c ends a word: current engines keep ":" inside one ("host:26000").
bool endsWord(char c, Engine engine)
{
    return isBlank(c) || (isSingle(c) && (c != ':' || engine == Engine::Release1999));
}

// The tokens of a command, and where each starts in it.
Tokens tokenizeAt(std::string_view command, Engine engine, std::vector<std::size_t>* starts)
{
    Tokens tokens;
    std::size_t i = 0;
    const std::size_t n = command.size();
    while (i < n) {
        if (isBlank(command[i])) {
            ++i;
            continue;
        }
        if (command.substr(i, 2) == "//")
            break;
        if (engine == Engine::Current && command.substr(i, 2) == "/*") {
            const std::size_t close = command.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
            continue;
        }
        if (starts)
            starts->push_back(i);
        if (command[i] == '"') {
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
            do
                ++i;
            while (i < n && !endsWord(command[i], engine));
            tokens.emplace_back(command.substr(start, i - start));
        }
    }
    return tokens;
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

Tokens tokenize(std::string_view command, Engine engine)
{
    return tokenizeAt(command, engine, nullptr);
}

std::string_view restOf(std::string_view command, Engine engine)
{
    std::vector<std::size_t> starts;
    tokenizeAt(command, engine, &starts);
    return starts.size() < 2 ? std::string_view() : command.substr(starts[1]);
}

std::vector<Tokens> parseConsole(std::string_view text, Engine engine)
{
    std::vector<Tokens> result;
    for (std::string_view command : splitCommands(text)) {
        Tokens tokens = tokenize(command, engine);
        if (!tokens.empty())
            result.push_back(std::move(tokens));
    }
    return result;
}

} // namespace velkard::test

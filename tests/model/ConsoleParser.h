// Reads text the way the game's console reads a configuration file, so that
// tests can check what a built line will do in the game:
//   - commands end at a line feed, or at a ";" outside double quotes;
//   - tokens are separated by whitespace (any byte up to the blank, CR
//     included, and the bytes 128 to 255); where a token would start, "//" starts a comment to the
//     end of the command, "/*" (in current engines) a comment to the next
//     "*/", and a double quote starts a string that is one
//     token without its quotes (an unclosed one runs to the end of the
//     command); each of { } ( ) ' : is a token of its own (current engines
//     keep ":" inside a word that it does not start); anything else is a word up to the next blank
//     or one of those characters, so a quote or "//" inside a word is part
//     of it.
// Commands that hold no token are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkard::test {

using Tokens = std::vector<std::string>;

// The two engines whose reading differs: the 1999 source release, and a
// current engine built from its public source.
enum class Engine {
    Release1999,
    Current,
};

// Both engines, for a case run in each, and each one's name in a trace.
inline constexpr Engine kEngines[] = { Engine::Release1999, Engine::Current };
inline const char* engineName(Engine engine)
{
    return engine == Engine::Current ? "current engine" : "1999 release";
}

std::vector<Tokens> parseConsole(std::string_view text, Engine engine = Engine::Release1999);

// The two steps of parseConsole: the commands of a text, each without its
// ending ";" or line feed, and the tokens of one command.
std::vector<std::string_view> splitCommands(std::string_view text);
Tokens tokenize(std::string_view command, Engine engine = Engine::Release1999);

// The raw text of a command from its second token on, as a command that
// reads "the rest of the line" gets it (its CR too); empty when the
// command has fewer than two tokens.
std::string_view restOf(std::string_view command, Engine engine = Engine::Release1999);

// Whether the tokenizer reads c as whitespace.
bool isBlank(char c);

} // namespace velkard::test

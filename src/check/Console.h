// How the game's console reads a text, as far as the check and the reading
// of what a file sets need it:
//
//   text --(command buffer: LF, ";" outside quotes)--> commands
//   command --(tokenizer: blanks, quotes, comments)--> words
//   bound or alias text --(cut at each ";" when it runs)--> parts
//
// One set of rules, so that what the check reports and what the pages show
// are read alike.
#pragma once

#include "game/ConsoleWords.h"
#include "game/GameNames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::check {

// What one command holds: the longest the game's buffer keeps.
inline constexpr std::size_t kMaxCommand = 1023;
// The longest name the game keeps.
inline constexpr std::size_t kMaxName = 15;
// An alias name the game takes is shorter than this (MAX_ALIAS_NAME, its
// terminating NUL counted).
inline constexpr std::size_t kMaxAliasName = 32;

// The room of the command buffer a file is read into (a file of this size
// or more is not run at all).
std::size_t commandBufferSize(game::Engine engine);

// A yes or no for each byte value, for the loops that walk a text byte by
// byte: one lookup in place of a row of comparisons.
using ByteSet = std::array<bool, 256>;

// The bytes the command buffer looks at: a double quote, a ";", a line feed;
// and a carriage return, which may end a line of the document.
inline constexpr ByteSet kScriptStops = [] {
    ByteSet stops {};
    stops['"'] = stops[';'] = stops['\n'] = stops['\r'] = true;
    return stops;
}();

// The same, and "/", for an engine where "//" hides the rest of the line
// from the buffer too.
inline constexpr ByteSet kScriptStopsWithComments = [] {
    ByteSet stops = kScriptStops;
    stops['/'] = true;
    return stops;
}();

// Cuts text[begin, end) into commands as the command buffer does: a command
// ends at a line feed, or at a ";" outside double quotes (and, for an
// engine where CommentHidesSemicolon, not after a "//" outside them).
// lineEnd(i) sees each LF and CR on the way, in order; command(start, end,
// ender) each command, ender being '\n', ';', or '\0' for the end of the
// text.
template <bool CommentHidesSemicolon = false, typename LineEnd, typename Command>
void splitCommands(
    std::string_view text, std::size_t begin, std::size_t end, LineEnd&& lineEnd, Command&& command)
{
    constexpr const ByteSet& stops = CommentHidesSemicolon ? kScriptStopsWithComments : kScriptStops;
    std::size_t start = begin;
    bool inQuotes = false;
    [[maybe_unused]] bool inComment = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (!stops[static_cast<unsigned char>(c)])
            continue;
        if (c == '\n' || c == '\r')
            lineEnd(i);
        if constexpr (CommentHidesSemicolon) {
            if (c == '/') {
                inComment = inComment || (!inQuotes && i + 1 < end && text[i + 1] == '/');
                continue;
            }
            // Quotes still count inside the comment.
            if (c == ';' && inComment)
                continue;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\n' || (c == ';' && !inQuotes)) {
            command(start, i, c);
            start = i + 1;
            inQuotes = false;
            if constexpr (CommentHidesSemicolon)
                inComment = false;
        }
    }
    if (start < end)
        command(start, end, '\0');
}

struct Word
{
    std::string_view text; // as the game reads it, without quotes
    std::size_t begin; // offset of its first byte, a quote included
    std::size_t contentBegin; // offset of its text
    bool quoted;
};

// A "/*" the tokenizer met: Quakespasm and the engines of its line skip
// from it to "*/" as a comment, the 1999 release reads it as text.
struct CommentStart
{
    std::size_t at;
    bool afterWord; // a word of the command came before it
};

// One command cut into words, as the console's tokenizer cuts it.
struct Words
{
    std::vector<Word> words;
    std::size_t restBegin = 0; // where the text after the first word starts
    bool commentOpen = false; // a comment runs to the end of the command
    std::vector<CommentStart> blockComments;
};

// The console's tokenizer of one engine.
class Tokenizer
{
public:
    explicit Tokenizer(game::Engine engine);

    // Cuts text[begin, end) into words; the words' views point into text.
    void tokenize(std::string_view text, std::size_t begin, std::size_t end, Words& out) const;

private:
    bool endsWord(char c) const { return wordEnds_[static_cast<unsigned char>(c)]; }

    bool blockComments_;
    bool singleCharacterWords_;
    const ByteSet& wordEnds_;
};

std::string quoted(std::string_view text);

// text without the console's blanks around it.
std::string_view trimmed(std::string_view text);

std::string_view firstWord(std::string_view text);

// One command of a bound or alias text, and where it starts in the text.
struct Part
{
    std::string_view text;
    std::size_t offset;
    std::string_view word; // its first word, read once
};

// A bound or alias text cut at each ";", as the game cuts it when it runs,
// into parts (a vector kept for its room).
void commandsOf(std::string_view text, std::vector<Part>& parts);

} // namespace velkard::check

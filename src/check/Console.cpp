#include "check/Console.h"

#include "check/Profile.h"

namespace velkard::check {

namespace {

using game::isConsoleBlank;

// The bytes that end a word outside quotes: blanks, and the characters that
// are words of their own (":" only to the 1999 release, none to the
// QuakeWorld line, FTE and DarkPlaces).
constexpr ByteSet wordEnds(WordRules rules)
{
    ByteSet ends {};
    for (int c = 0; c < 256; ++c)
        ends[static_cast<std::size_t>(c)] = isConsoleBlank(static_cast<char>(c));
    // For netQuake ":" is stored as false, so "a:b" stays whole there, yet a ":" where a word
    // starts is still cut off alone by tokenize.
    if (rules != WordRules::plain)
        for (const char c : game::kSingleCharacterWords)
            ends[static_cast<unsigned char>(c)] = c != ':' || rules == WordRules::original;
    return ends;
}

constexpr ByteSet kWordEndsOriginal = wordEnds(WordRules::original);
constexpr ByteSet kWordEndsNetQuake = wordEnds(WordRules::netQuake);
constexpr ByteSet kWordEndsPlain = wordEnds(WordRules::plain);

const ByteSet& wordEndsOf(WordRules rules)
{
    return rules == WordRules::original ? kWordEndsOriginal
        : rules == WordRules::netQuake  ? kWordEndsNetQuake
                                        : kWordEndsPlain;
}

} // namespace

std::size_t commandBufferSize(game::Engine engine)
{
    return profile(engine).buffer;
}

Tokenizer::Tokenizer(game::Engine engine)
    : blockComments_(profile(engine).words == WordRules::netQuake || engine == game::Engine::fte)
    , singleCharacterWords_(profile(engine).words != WordRules::plain)
    , wordEnds_(wordEndsOf(profile(engine).words))
{ }

void Tokenizer::tokenize(std::string_view text, std::size_t begin, std::size_t end, Words& out) const
{
    // The caller reuses out from command to command; clearing keeps its room.
    out.words.clear();
    out.restBegin = 0;
    out.commentOpen = false;
    out.blockComments.clear();
    std::size_t i = begin;
    for (;;) {
        while (i < end && isConsoleBlank(text[i]))
            ++i;
        if (i >= end)
            break;
        // Set again on each pass while there is one word, so a skipped block comment after that
        // word moves it on to what follows.
        if (out.words.size() == 1)
            out.restBegin = i;
        const char c = text[i];
        const bool comment = c == '/' && i + 1 < end;
        if (comment && text[i + 1] == '/') {
            out.commentOpen = true;
            break;
        }
        if (comment && text[i + 1] == '*') {
            out.blockComments.push_back({ i, !out.words.empty() });
            if (blockComments_) {
                const std::size_t close = text.substr(0, end).find("*/", i + 2);
                if (close == std::string_view::npos) {
                    out.commentOpen = true;
                    break;
                }
                i = close + 2;
                continue;
            }
        }
        if (c == '"') {
            // The cut at end keeps offsets absolute. Without a closing quote the word runs to end.
            const std::size_t close = std::min(text.substr(0, end).find('"', i + 1), end);
            out.words.push_back({ text.substr(i + 1, close - i - 1), i, i + 1, true });
            i = std::min(close + 1, end);
        } else if (singleCharacterWords_
            && (c == '{' || c == '}' || c == '(' || c == ')' || c == '\'' || c == ':')) {
            out.words.push_back({ text.substr(i, 1), i, i, false });
            ++i;
        } else {
            // The first byte is taken untested, so each pass moves on.
            std::size_t j = i + 1;
            while (j < end && !endsWord(text[j]))
                ++j;
            out.words.push_back({ text.substr(i, j - i), i, i, false });
            i = j;
        }
    }
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isConsoleBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isConsoleBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view firstWord(std::string_view text)
{
    text = trimmed(text);
    return text.substr(
        0, static_cast<std::size_t>(std::find_if(text.begin(), text.end(), isConsoleBlank) - text.begin()));
}

void commandsOf(std::string_view text, std::vector<Part>& parts)
{
    // Quotes do not protect a ";" here. "+jump; wait" gives parts at 0 and 6, the second " wait"
    // with the word "wait"; an empty text gives one empty part.
    parts.clear();
    for (std::size_t from = 0;;) {
        const std::size_t semicolon = std::min(text.find(';', from), text.size());
        const std::string_view part = text.substr(from, semicolon - from);
        parts.push_back({ part, from, firstWord(part) });
        if (semicolon == text.size())
            break;
        from = semicolon + 1;
    }
}

} // namespace velkard::check

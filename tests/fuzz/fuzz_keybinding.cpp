// Random presses of Commit, Enter, Stop and Cancel on the key binding page,
// with random key texts and movement indexes. Every appended line must fit
// in 255 characters, a flushed sequence must end in its closing quote, no
// line may hold a semicolon outside quotes (the console would split it),
// and the game must read it as one BIND of one key, or of a typed text it
// knows no key by, whose every command is one of the game's.
// Refused presses (velkard::Error) are expected and change nothing.
#include "GameConsole.h"
#include "document/Document.h"
#include "rules/KeyBinding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace velkard::rules;

namespace {

class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    { }

    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::string bytes(std::size_t count)
    {
        std::string text;
        while (count-- > 0 && !empty())
            text += static_cast<char>(byte());
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void check(bool condition, const char* what, const std::string& line)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s: [%s] (%zu characters)\n", what, line.c_str(), line.size());
    std::abort();
}

// Texts the page meets often, so that short inputs reach the rules' branches.
std::string keyText(Input& in)
{
    static const char* const common[]
        = { "", "w", ";", " ", "\"", "mouse1", "mouse2", "Mouse1", "a;b", "k\"" };
    const std::uint8_t choice = in.byte();
    if (choice < 160)
        return common[choice % std::size(common)];
    if (choice < 200)
        return std::string(kNamedKeys[choice % kNamedKeyCount].item);
    // A raw text; the high lengths pass the line's limit.
    const std::size_t length = choice < 250 ? in.byte() % 8 : in.byte() * 2u;
    return in.bytes(length);
}

int movementIndex(Input& in)
{
    const std::uint8_t b = in.byte();
    if (b == 255)
        return static_cast<int>(in.byte()) * 1000 - 128000; // far out of range either way
    return static_cast<int>(b % 40) - 3; // -3 to 36
}

// What the game makes of the line: it runs nothing at once, binds at most
// one key and complains of nothing but a typed key it does not know; the
// bound key's commands are all the game's own.
void checkInTheGame(const std::string& line)
{
    velkard::test::GameConsole game;
    game.exec(line + "\r\n");
    check(game.executed().empty(), "line runs a command of its own", line);
    check(game.bindings().size() <= 1, "line binds more than one key", line);
    for (const std::string& complaint : game.complaints())
        check(complaint.ends_with("isn't a valid key"), complaint.c_str(), line);
    if (game.bindings().empty())
        return;
    // A sequence stopped with no word in it binds the key to nothing.
    const auto [key, text] = *game.bindings().begin(); // a copy: press may rebind
    check(!game.press(key).empty() || text.empty(), "bound key runs nothing", line);
    check(game.complaints().empty(), "bound key runs a command the game does not know", line);
}

bool noBareSemicolon(const std::string& line)
{
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            return false;
    }
    return !quoted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    KeyPageState state;
    while (!in.empty()) {
        switch (in.byte() % 4) {
        case 0:
            state = enterSequence(state);
            break;
        case 1:
            state = stopSequence(state);
            break;
        case 2:
            state = cancelSequence(state);
            break;
        default: {
            CommitInput input;
            input.off = in.byte() & 1;
            input.key = keyText(in);
            input.othrkey = keyText(in);
            input.movement = movementIndex(in);
            const bool flushes = !state.stopShown && !state.sequence.empty();
            try {
                const CommitResult result = commitPress(state, input);
                if (result.append) {
                    const std::string& line = *result.append;
                    check(line.size() <= velkard::kMaxLineLength, "line longer than 255", line);
                    if (flushes)
                        check(!line.empty() && line.back() == '"', "sequence without closing quote", line);
                    // A cut single line may end inside a long key, never inside quotes.
                    check(noBareSemicolon(line), "semicolon outside quotes", line);
                    checkInTheGame(line);
                }
                check(result.keyEmptied, "key kept after an accepted press", input.key);
                state = result.state;
            } catch (const velkard::Error&) {
                // Refused: the page keeps its state.
            }
            check(state.sequence.size() < velkard::kMaxLineLength, "sequence leaves no room for its quote",
                state.sequence);
            break;
        }
        }
    }
    return 0;
}

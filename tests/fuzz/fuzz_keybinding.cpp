// Random presses of Commit, Enter, Stop and Cancel on the key binding page,
// with random key texts and movement indexes. Every appended line must fit
// in 255 characters, and the game must read it as one binding of one key
// (after the alias pair of a sequence with held actions), in both engines,
// refusing nothing: pressing the key runs only the game's own commands,
// and releasing it leaves no action held.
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
    static const char* const common[] = { "", "w", ";", " ", "\"", "mouse1", "mouse2", "Mouse1", "a;b", "k\"",
        "K_SHIFT", "escape", "kp_5", "/", "\x7f", "F1" };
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

// What the game makes of the line: it runs nothing at once, binds one key
// (a stopped sequence with no word binds it to nothing) and complains of
// nothing; the bound key's commands are all the game's own, and releasing
// it lets go of everything it held.
void checkInTheGame(const std::string& line)
{
    for (const auto engine : { velkard::test::Engine::Current, velkard::test::Engine::Release1999 }) {
        velkard::test::GameConsole game(engine);
        game.exec(line + "\r\n");
        // A key name current engines added is one the 1999 release refuses.
        if (engine == velkard::test::Engine::Release1999 && game.bindings().empty()
            && game.complaints().size() == 1 && game.complaints()[0].ends_with("isn't a valid key"))
            continue;
        check(game.complaints().empty(), "line refused", line);
        check(game.executed().empty(), "line runs a command of its own", line);
        check(game.bindings().size() == 1, "line binds no key or more than one", line);
        const auto [key, text] = *game.bindings().begin(); // a copy: press may rebind
        check(!game.press(key).empty() || text.empty(), "bound key runs nothing", line);
        game.release(key);
        check(game.complaints().empty(), "bound key runs a command the game does not know", line);
        check(game.held().empty(), "released key leaves an action held", line);
    }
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
            try {
                const CommitResult result = commitPress(state, input);
                if (result.append) {
                    const std::string& line = *result.append;
                    check(line.size() <= velkard::kMaxLineLength, "line longer than 255", line);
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

// The key page's lines as the game reads them: every movement, with either
// sign, bound to every key of the drop-down and to a few typed keys, then
// sequences, each run through a model of the game's console.
#include "GameConsole.h"
#include "document/Document.h"
#include "rules/KeyBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkard::rules;
using velkard::test::GameConsole;
using velkard::test::Tokens;

namespace {

// What each movement means in the game: an action held while the key is
// down ("+"; "-" when Off is checked), or a command run once per press.
struct Meant
{
    const char* item;
    const char* command;
};
const Meant kMeant[] = {
    { "Move Forwards", "+forward" },
    { "Move Backwards", "+back" },
    { "Move Left", "+left" },
    { "Move Right", "+right" },
    { "Strafe", "+strafe" },
    { "Strafe Right", "+moveright" },
    { "Strafe Left", "+moveleft" },
    { "Look Down", "+lookdown" },
    { "Look Up", "+lookup" },
    { "Freelook Mode", "+mlook" },
    { "Run", "+speed" },
    { "Jump", "+jump" },
    { "Bounce", "+moveup" },
    { "Attack", "+attack" },
    { "Weapon 0", "impulse 0" },
    { "Weapon 1", "impulse 1" },
    { "Weapon 2", "impulse 2" },
    { "Weapon 3", "impulse 3" },
    { "Weapon 4", "impulse 4" },
    { "Weapon 5", "impulse 5" },
    { "Weapon 6", "impulse 6" },
    { "Weapon 7", "impulse 7" },
    { "Weapon 8", "impulse 8" },
    { "Weapon 9", "impulse 9" },
    { "Show Scores", "+showscores" },
    { "Message Mode", "messagemode" },
    { "Toggle Console", "toggleconsole" },
    { "Quit", "quit" },
    { "Pause", "pause" },
    { "Screen Up", "sizeup" },
    { "Screen Down", "sizedown" },
    { "Screenshot", "screenshot" },
    { "Clipping Mode", "noclip" },
    { "God Mode", "god" },
};
static_assert(std::size(kMeant) == kMovementCount);

// The command movement i runs, its words split as the console splits them.
Tokens meant(std::size_t i, bool off)
{
    std::string command = kMeant[i].command;
    if (off && command[0] == '+')
        command[0] = '-';
    return velkard::test::tokenize(command);
}

// The key fields, and the key of the keyboard that the user meant.
struct Key
{
    const char* key;
    const char* othrkey;
    const char* pressed;
};
const Key kKeys[] = {
    // Every item of the drop-down.
    { "", "k_shift", "SHIFT" },
    { "", "k_ctrl", "CTRL" },
    { "", "k_alt", "ALT" },
    { "", "k_space", " " },
    { "", "k_enter", "ENTER" },
    { "", "k_pgdn", "PGDN" },
    { "", "k_pgup", "PGUP" },
    { "", "k_end", "END" },
    { "", "k_insert", "INS" },
    { "", "k_home", "HOME" },
    { "", "k_del", "DEL" },
    { "", "mouse1", "MOUSE1" },
    { "", "mouse2", "MOUSE2" },
    // Typed into key, which wins over the drop-down.
    { "w", "k_shift", "w" },
    { "W", "mouse1", "w" },
    { "1", "k_shift", "1" },
    { "/", "k_shift", "/" },
    { ";", "k_shift", ";" },
    { " ", "k_shift", " " },
    { "'", "k_shift", "'" },
    // Typed into the drop-down: game key names pass as typed.
    { "", "x", "x" },
    { "", "F1", "F1" },
    { "", "mwheelup", "MWHEELUP" },
    { "", " ", " " },
};

TEST(KeyBindingInTheGame, EveryMovementOnEveryKeyRunsWhatWasMeant)
{
    for (std::size_t i = 0; i + 1 < kNamedKeyCount; ++i) // every item but the empty one
        ASSERT_EQ(kKeys[i].othrkey, kNamedKeys[i].item);
    for (const Key& k : kKeys) {
        for (std::size_t i = 0; i < kMovementCount; ++i) {
            for (const bool off : { false, true }) {
                SCOPED_TRACE(testing::Message() << "key '" << k.key << "', othrkey '" << k.othrkey << "', "
                                                << kMeant[i].item << (off ? ", off" : ""));
                ASSERT_EQ(kMovements[i].item, kMeant[i].item);
                const CommitResult result = commitPress({}, { off, k.key, k.othrkey, int(i) });
                ASSERT_TRUE(result.append);
                GameConsole game;
                game.exec(*result.append + "\r\n");
                EXPECT_EQ(game.complaints(), std::vector<std::string> {}) << *result.append;
                EXPECT_EQ(game.press(k.pressed), std::vector<Tokens> { meant(i, off) }) << *result.append;
            }
        }
    }
}

// The empty item of the drop-down names no key: the press is refused
// rather than written as a line that binds nothing.
TEST(KeyBindingInTheGame, EmptyKeyIsRefused)
{
    for (std::size_t i = 0; i < kMovementCount; ++i)
        EXPECT_THROW(
            commitPress({}, { false, "", std::string(kNamedKeys.back().item), int(i) }), velkard::Error);
}

// One sequence of every movement in turn, on one key, collected press by
// press: the key runs them all, in order.
TEST(KeyBindingInTheGame, SequencesRunEveryWordInOrder)
{
    struct Case
    {
        const char* key;
        const char* othrkey;
        std::vector<std::pair<int, bool>> words; // movement, off
        const char* pressed;
    } cases[] = {
        { "", "k_shift", { { 11, false }, { 15, false }, { 25, false }, { 27, false } }, "SHIFT" },
        { "J", "k_shift", { { 11, false }, { 0, true }, { 27, false } }, "j" },
        { "", "mouse2", { { 13, false }, { 23, false }, { 14, true } }, "MOUSE2" },
        { "", "k_space", { { 26, false }, { 9, true }, { 33, false }, { 1, false } }, " " },
    };
    for (const Case& c : cases) {
        KeyPageState state = enterSequence({});
        std::vector<Tokens> expected;
        std::string key = c.key;
        for (const auto& [movement, off] : c.words) {
            state = commitPress(state, { off, key, c.othrkey, movement }).state;
            key.clear(); // emptied after every press
            expected.push_back(meant(std::size_t(movement), off));
        }
        const CommitResult flushed = commitPress(stopSequence(state), { false, "", "", -1 });
        ASSERT_TRUE(flushed.append);
        SCOPED_TRACE(*flushed.append);
        GameConsole game;
        game.exec(*flushed.append + "\r\n");
        EXPECT_EQ(game.complaints(), std::vector<std::string> {});
        EXPECT_EQ(game.press(c.pressed), expected);
    }
}

// A sequence as long as the line allows still binds every word.
TEST(KeyBindingInTheGame, FullSequenceRunsEveryWord)
{
    KeyPageState state = enterSequence({});
    std::vector<Tokens> expected;
    for (int i = 0;; i = (i + 1) % int(kMovementCount)) {
        try {
            state = commitPress(state, { false, "q", "", i }).state;
        } catch (const velkard::Error&) {
            break;
        }
        expected.push_back(meant(std::size_t(i), false));
    }
    const CommitResult flushed = commitPress(stopSequence(state), { false, "", "", -1 });
    ASSERT_TRUE(flushed.append);
    EXPECT_GE(flushed.append->size(), velkard::kMaxLineLength - 15);
    GameConsole game;
    game.exec(*flushed.append + "\r\n");
    EXPECT_EQ(game.complaints(), std::vector<std::string> {});
    EXPECT_EQ(game.press("q"), expected);
}

// The model itself, on what the game is known to do with such lines.
TEST(GameConsole, ReadsLinesAsTheGameDoes)
{
    struct Case
    {
        const char* line;
        const char* pressed;
        std::vector<Tokens> runs;
        std::vector<std::string> complaints;
    } cases[] = {
        { "BIND w +forward", "w", { { "+forward" } }, {} },
        { "bind SHIFT \"+jump; impulse 1; quit;\"", "shift", { { "+jump" }, { "impulse", "1" }, { "quit" } },
            {} },
        { "BIND W +forward", "w", {}, {} },
        { "BIND k_shift +speed", "SHIFT", {}, { "\"k_shift\" isn't a valid key" } },
        { "BIND  +forward", "w", {}, { "\"+forward\" isn't a valid key" } },
        { "BIND w impulse 1", "w", {}, { "bind <key> [command] : attach a command to a key" } },
        { "BIND a b +forward", "a", {}, { "bind <key> [command] : attach a command to a key" } },
        { "BIND w +backward", "w", {}, { "Unknown command \"+backward\"" } },
        { "BIND w +impulse1", "w", {}, { "Unknown command \"+impulse1\"" } },
        { "mouse1 +attack", "MOUSE1", {}, { "Unknown command \"mouse1\"" } },
        { "BIND SEMICOLON \"+jump;\"", ";", { { "+jump" } }, {} },
        { "BIND \xe9 +forward", "w", {}, { "\"+forward\" isn't a valid key" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameConsole game;
        game.exec(std::string(c.line) + "\r\n");
        EXPECT_EQ(game.press(c.pressed), c.runs);
        EXPECT_EQ(game.complaints(), c.complaints);
    }
}

} // namespace

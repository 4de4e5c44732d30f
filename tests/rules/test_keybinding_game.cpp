// The key page's lines as the game reads them: every movement, with either
// sign, bound to every key of the drop-down and to a few typed keys, then
// every movement in sequences, each run through a model of the game's
// console, in both engines: what a press runs, what a release runs and
// what stays held.
#include "GameConsole.h"
#include "document/Document.h"
#include "rules/KeyBinding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace velkard::rules;
using velkard::test::Engine;
using velkard::test::engineName;
using velkard::test::GameConsole;
using velkard::test::kEngines;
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

// The key fields, the name the line gives the key, and the key of the
// keyboard that the user meant.
struct Key
{
    const char* key;
    const char* othrkey;
    const char* name;
    const char* pressed;
    bool currentOnly = false; // a name only current engines know
};
// Every item of the drop-down but its last, empty one, in order.
constexpr std::size_t kDropDownKeys = 13;
const Key kKeys[] = {
    { "", "k_shift", "SHIFT", "SHIFT" },
    { "", "k_ctrl", "CTRL", "CTRL" },
    { "", "k_alt", "ALT", "ALT" },
    { "", "k_space", "SPACE", " " },
    { "", "k_enter", "ENTER", "ENTER" },
    { "", "k_pgdn", "PGDN", "PGDN" },
    { "", "k_pgup", "PGUP", "PGUP" },
    { "", "k_end", "END", "END" },
    { "", "k_insert", "INS", "INS" },
    { "", "k_home", "HOME", "HOME" },
    { "", "k_del", "DEL", "DEL" },
    { "", "mouse1", "mouse1", "MOUSE1" },
    { "", "mouse2", "mouse2", "MOUSE2" },
    // Typed into key, which wins over the drop-down.
    { "w", "k_shift", "w", "w" },
    { "W", "mouse1", "w", "w" },
    { "1", "k_shift", "1", "1" },
    { "/", "k_shift", "/", "/" },
    { ";", "k_shift", "SEMICOLON", ";" },
    { " ", "k_shift", "SPACE", " " },
    { "'", "k_shift", "'", "'" },
    // Typed into the drop-down: its own items in any case, game key names.
    { "", "K_SHIFT", "SHIFT", "SHIFT" },
    { "", "Mouse2", "mouse2", "MOUSE2" },
    { "", "X", "x", "x" },
    { "", "F1", "F1", "F1" },
    { "", "mwheelup", "mwheelup", "MWHEELUP" },
    { "", " ", "SPACE", " " },
    { "", "kp_5", "kp_5", "KP_5", true },
    { "", "MOUSE4", "MOUSE4", "MOUSE4", true },
};

TEST(KeyBindingInTheGame, EveryMovementOnEveryKeyRunsWhatWasMeant)
{
    ASSERT_EQ(kNamedKeyCount, kDropDownKeys + 1);
    for (std::size_t i = 0; i < kDropDownKeys; ++i)
        ASSERT_EQ(kKeys[i].othrkey, kNamedKeys[i].item);
    ASSERT_EQ(kNamedKeys.back().item, ""); // see EmptyKeyIsRefused
    ASSERT_EQ(kNamedKeys.back().name, "");
    for (const Engine engine : kEngines) {
        for (const Key& k : kKeys) {
            if (k.currentOnly && engine != Engine::Current)
                continue;
            for (std::size_t i = 0; i < kMovementCount; ++i) {
                for (const bool off : { false, true }) {
                    SCOPED_TRACE(testing::Message()
                        << engineName(engine) << ", key '" << k.key << "', othrkey '" << k.othrkey << "', "
                        << kMeant[i].item << (off ? ", off" : ""));
                    ASSERT_EQ(kMovements[i].item, kMeant[i].item);
                    const CommitResult result = commitPress({}, { off, k.key, k.othrkey, int(i) });
                    ASSERT_TRUE(result.append);
                    EXPECT_TRUE(result.append->starts_with("BIND " + std::string(k.name) + ' '))
                        << *result.append;
                    GameConsole game(engine);
                    game.exec(*result.append + "\r\n");
                    const Tokens command = meant(i, off);
                    EXPECT_EQ(game.press(k.pressed), std::vector<Tokens> { command }) << *result.append;
                    // A held action is on until the key is let go, which
                    // runs its "-" pair and nothing else.
                    const bool holds = command[0][0] == '+';
                    EXPECT_EQ(game.held(),
                        holds ? std::set<std::string> { command[0].substr(1) } : std::set<std::string> {});
                    const std::vector<Tokens> released = game.release(k.pressed);
                    EXPECT_EQ(released,
                        holds ? std::vector<Tokens> { { '-' + command[0].substr(1) } }
                              : std::vector<Tokens> {});
                    EXPECT_EQ(game.held(), std::set<std::string> {});
                    EXPECT_EQ(game.complaints(), std::vector<std::string> {}) << *result.append;
                    EXPECT_EQ(game.executed(), std::vector<Tokens> {}) << *result.append;
                }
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

// Collects words (movement, off) on a key, stops and flushes: the line.
std::string sequenceOf(const Key& k, const std::vector<std::pair<int, bool>>& words)
{
    KeyPageState state = enterSequence({});
    std::string key = k.key;
    for (const auto& [movement, off] : words) {
        state = commitPress(state, { off, key, k.othrkey, movement }).state;
        key.clear(); // emptied after every press
    }
    return commitPress(stopSequence(state), { false, "", "", -1 }).append.value();
}

// Pressing the key runs every word in order; releasing it lets go of every
// action the press left held and runs nothing else, in both engines.
void expectSequenceInTheGame(
    const Key& k, const std::vector<std::pair<int, bool>>& words, const std::string& line)
{
    std::vector<Tokens> pressed;
    std::vector<Tokens> releases;
    std::set<std::string> held;
    for (const auto& [movement, off] : words) {
        const Tokens command = meant(std::size_t(movement), off);
        pressed.push_back(command);
        if (command[0][0] == '+') {
            held.insert(command[0].substr(1));
            const Tokens release { '-' + command[0].substr(1) };
            if (std::find(releases.begin(), releases.end(), release) == releases.end())
                releases.push_back(release);
        } else if (command[0][0] == '-') {
            held.erase(command[0].substr(1));
        }
    }
    for (const Engine engine : kEngines) {
        SCOPED_TRACE(engineName(engine));
        GameConsole game(engine);
        game.exec(line + "\r\n");
        EXPECT_EQ(game.press(k.pressed), pressed);
        EXPECT_EQ(game.held(), held);
        const std::vector<Tokens> released = game.release(k.pressed);
        EXPECT_EQ(std::set(released.begin(), released.end()), std::set(releases.begin(), releases.end()));
        EXPECT_EQ(released.size(), releases.size());
        EXPECT_EQ(game.held(), std::set<std::string> {});
        EXPECT_EQ(game.complaints(), std::vector<std::string> {});
        EXPECT_EQ(game.executed(), std::vector<Tokens> {});
    }
}

// Every movement, with either sign and after a held action or not, in a
// sequence on one of the keys in turn.
TEST(KeyBindingInTheGame, EverySequenceWordRunsAndLetsGo)
{
    const Key keys[] = { { "J", "k_shift", "j", "j" }, { "", "k_shift", "SHIFT", "SHIFT" },
        { "/", "", "/", "/" }, { "", "k_space", "SPACE", " " }, { "", "mouse2", "mouse2", "MOUSE2" },
        { ";", "", "SEMICOLON", ";" }, { "", "F1", "F1", "F1" } };
    std::size_t turn = 0;
    for (const bool off : { false, true }) {
        for (const bool afterHeld : { false, true }) {
            for (int first = 0; first < int(kMovementCount); first += 6) {
                std::vector<std::pair<int, bool>> words;
                if (afterHeld)
                    words.push_back({ 13, false }); // attack
                for (int i = first; i < std::min(first + 6, int(kMovementCount)); ++i)
                    words.push_back({ i, off });
                const Key& k = keys[turn++ % std::size(keys)];
                const std::string line = sequenceOf(k, words);
                SCOPED_TRACE(line);
                ASSERT_LE(line.size(), velkard::kMaxLineLength);
                expectSequenceInTheGame(k, words, line);
            }
        }
    }
}

// A sequence as long as the line allows still runs every word and lets go.
TEST(KeyBindingInTheGame, FullSequenceRunsEveryWord)
{
    for (const bool held : { false, true }) {
        // Every movement in turn, or the plain commands only.
        std::vector<int> order;
        for (int i = 0; i < int(kMovementCount); ++i)
            if (held || !kMovements[std::size_t(i)].isSigned)
                order.push_back(i);
        KeyPageState state = enterSequence({});
        std::vector<std::pair<int, bool>> words;
        for (std::size_t n = 0;; ++n) {
            const int i = order[n % order.size()];
            try {
                state = commitPress(state, { false, "q", "", i }).state;
            } catch (const velkard::Error&) {
                break;
            }
            words.push_back({ i, false });
        }
        const std::string line = commitPress(stopSequence(state), { false, "", "", -1 }).append.value();
        SCOPED_TRACE(line);
        EXPECT_LE(line.size(), velkard::kMaxLineLength);
        EXPECT_GE(line.size(), velkard::kMaxLineLength - 20);
        expectSequenceInTheGame({ "q", "", "q", "q" }, words, line);
    }
}

// The model itself, on what the game is known to do with such lines.
TEST(GameConsole, ReadsBindingsAsTheGameDoes)
{
    struct Case
    {
        const char* line;
        const char* pressed;
        std::vector<Tokens> press;
        std::vector<Tokens> release;
        std::set<std::string> held; // after the release
        std::vector<std::string> complaints;
    } cases[] = {
        { "BIND w +forward", "w", { { "+forward" } }, { { "-forward" } }, {}, {} },
        { "bind SHIFT \"+jump; impulse 1; quit;\"", "shift", { { "+jump" }, { "impulse", "1" }, { "quit" } },
            { { "-jump" }, { "impulse", "1" }, { "quit" } }, {},
            { "Unknown command \"134\"", "Unknown command \"134\"" } },
        // The key number goes to the last command; the release's "+attack"
        // finds the attack on already, and nothing lets it go.
        { "BIND j \"+jump;+attack;\"", "j", { { "+jump" }, { "+attack" } }, { { "-jump" }, { "+attack" } },
            { "attack" }, { "Unknown command \"106\"", "Unknown command \"106\"" } },
        { "BIND k \"impulse 1;+attack;\"", "k", { { "impulse", "1" }, { "+attack" } }, {}, { "attack" }, {} },
        { "alias +vk_j \"+jump;+attack\"; alias -vk_j \"-jump;-attack\"; BIND j +vk_j", "j",
            { { "+jump" }, { "+attack" } }, { { "-jump" }, { "-attack" } }, {}, {} },
        // Aliases are found without case, defined with it.
        { "alias +VK_J \"+jump\"; alias -vk_j \"-jump\"; BIND j +vk_j", "j", { { "+jump" } }, { { "-jump" } },
            {}, {} },
        { "alias +vk_j \"+jump\"; BIND j +vk_j", "j", { { "+jump" } }, {}, { "jump" },
            { "Unknown command \"-vk_j\"" } },
        { "BIND ESCAPE +attack", "ESCAPE", {}, {}, {}, {} },
        { "BIND W +forward", "w", {}, {}, {}, {} },
        { "BIND k_shift +speed", "SHIFT", {}, {}, {}, { "\"k_shift\" isn't a valid key" } },
        { "BIND  +forward", "w", {}, {}, {}, { "\"+forward\" isn't a valid key" } },
        { "BIND w impulse 1", "w", {}, {}, {}, { "bind <key> [command] : attach a command to a key" } },
        { "BIND a b +forward", "a", {}, {}, {}, { "bind <key> [command] : attach a command to a key" } },
        { "BIND w +backward", "w", {}, {}, {},
            { "Unknown command \"+backward\"", "Unknown command \"-backward\"" } },
        { "BIND w +impulse1", "w", {}, {}, {},
            { "Unknown command \"+impulse1\"", "Unknown command \"-impulse1\"" } },
        { "mouse1 +attack", "MOUSE1", {}, {}, {}, { "Unknown command \"mouse1\"" } },
        { "BIND SEMICOLON \"+jump;\"", ";", { { "+jump" } }, { { "-jump" } }, {},
            { "Unknown command \"59\"", "Unknown command \"59\"" } },
        { "BIND \xe9 +forward", "w", {}, {}, {}, { "\"+forward\" isn't a valid key" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameConsole game;
        game.exec(std::string(c.line) + "\r\n");
        EXPECT_EQ(game.press(c.pressed), c.press);
        EXPECT_EQ(game.release(c.pressed), c.release);
        EXPECT_EQ(game.held(), c.held);
        EXPECT_EQ(game.complaints(), c.complaints);
    }
    // A name only current engines know.
    for (const Engine engine : kEngines) {
        GameConsole game(engine);
        game.exec("BIND KP_5 +jump\r\n");
        EXPECT_EQ(game.bindings().size(), engine == Engine::Current ? 1u : 0u);
    }
}

} // namespace

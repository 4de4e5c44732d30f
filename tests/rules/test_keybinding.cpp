/*
 * Plays scripted presses through the key binding rules and checks the lines they append, the state
 * they leave and the errors they throw. Each Step goes into Page::run, which hands the page's
 * state and fields to the rules and stores the state that comes back, so a press builds on the
 * ones before it. A sequence takes a fixed order: Enter, commits that collect words, Stop, and one
 * more Commit that writes the line. Tables of scenarios and refusals feed the parameterized tests,
 * and parseConsole splits finished lines into the commands they hold.
 */
#include "ConsoleParser.h"
#include "document/Document.h"
#include "rules/KeyBinding.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace velkard::rules;
using velkard::test::parseConsole;
using velkard::test::Tokens;

namespace {

// One user action on the Key Configurations page. A Commit carries what the
// user set in the fields just before pressing it.
struct Step
{
    enum Kind { Commit, Enter, Stop, Cancel } kind;
    std::string key;
    // Index into kMovements, with -1 for no selection: 0 is +forward, 11 is +jump, 27 is quit.
    int movement = -1;
    // Turns the sign of a held action around, so +forward is written as -forward. A command
    // without a sign, such as quit, is written the same either way.
    bool off = false;
    // Used when key is empty. With this default a commit with an empty key binds SHIFT.
    std::string othrkey = "k_shift";
};

Step commit(std::string key, int movement, bool off = false, std::string othrkey = "k_shift")
{
    return { Step::Commit, std::move(key), movement, off, std::move(othrkey) };
}
const Step enter { Step::Enter, "" };
const Step stop { Step::Stop, "" };
const Step cancel { Step::Cancel, "" };

// The page as the window keeps it, driven the way its handlers drive it.
struct Page
{
    KeyPageState state;
    std::string key;
    bool off = false;
    std::vector<std::string> lines;
    // Called before each Commit press, with what the press reads.
    std::function<void(const KeyPageState&, const CommitInput&)> beforeCommit;

    // Throws velkard::Error when a Commit is refused. By then key and off have already been
    // changed, while state and lines have not.
    void run(const Step& step)
    {
        switch (step.kind) {
        case Step::Enter:
            state = enterSequence(state);
            return;
        case Step::Stop:
            state = stopSequence(state);
            return;
        case Step::Cancel:
            state = cancelSequence(state);
            return;
        case Step::Commit:
            break;
        }
        key = step.key;
        off = step.off;
        // Built while off still holds the user's choice. Moved below the clearing of off, it would
        // say false every time and no press would write a minus.
        CommitInput input { off, key, step.othrkey, step.movement };
        if (beforeCommit)
            beforeCommit(state, input);
        off = false; // unchecked before anything else, even when refused
        CommitResult result = commitPress(state, input);
        // A press while collecting, or one without a valid movement, returns no line.
        if (result.append)
            lines.push_back(*result.append);
        state = result.state;
        // Reached only when commitPress did not throw; moved up, it would lose the text of a
        // refused key.
        key.clear();
    }
};

struct Scenario
{
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> lines; // appended, in order
    KeyPageState end; // state after the last step
};

// GoogleTest finds this by argument-dependent lookup and prints the scenario's name instead of the
// object's raw bytes.
void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.what;
}

class KeyBindingScenario : public testing::TestWithParam<Scenario>
{
};

TEST_P(KeyBindingScenario, AppendsLinesAndEndsInState)
{
    const Scenario& s = GetParam();
    Page page;
    for (const Step& step : s.steps)
        page.run(step);
    EXPECT_EQ(page.lines, s.lines);
    EXPECT_EQ(page.state.seqmode, s.end.seqmode);
    EXPECT_EQ(page.state.stopShown, s.end.stopShown);
    EXPECT_EQ(page.state.promptShown, s.end.promptShown);
    EXPECT_EQ(page.state.sequence, s.end.sequence);
    EXPECT_TRUE(page.key.empty());
    EXPECT_FALSE(page.off);
}

// What the page tells before each press: the line it appends, or while
// collecting the line the sequence so far will be written as; and the key
// that line binds.
TEST_P(KeyBindingScenario, TellsTheLineEachCommitWrites)
{
    Page page;
    std::vector<std::string> told;
    // Runs inside Page::run just before the real press, with the same state and fields that press
    // will read.
    page.beforeCommit = [&](const KeyPageState& state, const CommitInput& input) {
        try {
            const auto line = pendingLine(state, input);
            // A trial run: commitPress hands back the new state in its result and leaves the
            // page's own alone, so run can make the same press right after.
            const CommitResult result = commitPress(state, input);
            // While collecting, a press appends nothing, so pendingLine is compared with the line
            // the words collected so far would give; the word of this press is not in it yet. With
            // an empty sequence, as at the first press after Enter, there is no line to tell.
            if (state.seqmode)
                EXPECT_EQ(line, state.sequence.empty() ? std::nullopt : std::optional(sequenceLine(state)));
            else
                EXPECT_EQ(line, result.append);
            if (line && !state.seqmode) {
                told.push_back(*line);
                const std::string key = boundKey(state, input);
                // The blank after the key keeps a short key from matching the start of a longer
                // one: "BIND j " is not found in "BIND jx +jump". The whole line is searched
                // because in a flushed sequence the BIND may stand after two aliases.
                EXPECT_NE(line->find("BIND " + key + ' '), std::string::npos) << *line;
            }
        } catch (const velkard::Error&) {
            // pendingLine and boundKey may throw only where the press itself would; a preview that
            // fails on an acceptable press fails the test.
            EXPECT_THROW(commitPress(state, input), velkard::Error);
        }
    };
    for (const Step& step : GetParam().steps)
        page.run(step);
    EXPECT_EQ(told, page.lines);
}

// The state a scenario ends in: what it compares, the rest left empty.
KeyPageState endState(bool seqmode, bool stopShown, bool promptShown, std::string sequence = {})
{
    KeyPageState state;
    state.seqmode = seqmode;
    state.stopShown = stopShown;
    state.promptShown = promptShown;
    state.sequence = std::move(sequence);
    return state;
}
const KeyPageState single {};
const KeyPageState collecting = endState(true, true, false);
KeyPageState collectingWith(std::string sequence)
{
    return endState(true, true, false, std::move(sequence));
}
// Left by Stop with nothing collected: the prompt stays up, and the next Commit writes an ordinary
// binding instead of a sequence.
const KeyPageState prompted = endState(false, false, true);

// In "whole sequence", j with 11 opens 'BIND j "+jump;', the next two presses add '-forward;' and
// ' quit;', Stop ends collecting and the last Commit writes the line whatever its fields say.
// Because +jump is held, the line becomes two aliases and a binding, and the minus alias releases
// only what was pressed, here -jump. Without a held action, as with k, the collected text is just
// closed with a quote. The first press after Enter settles the key; later keys are ignored.
INSTANTIATE_TEST_SUITE_P(Presses, KeyBindingScenario,
    testing::Values(Scenario { "single", { commit("w", 0) }, { "BIND w +forward" }, single },
        Scenario { "off gives minus", { commit("w", 0, true) }, { "BIND w -forward" }, single },
        Scenario {
            "mouse1 like any key", { commit("", 13, false, "mouse1") }, { "BIND mouse1 +attack" }, single },
        Scenario {
            "mouse2 plain command", { commit("", 27, false, "mouse2") }, { "BIND mouse2 quit" }, single },
        Scenario { "own items in any case",
            { commit("", 13, false, "Mouse1"), commit("", 0, false, "K_SHIFT") },
            { "BIND mouse1 +attack", "BIND SHIFT +forward" }, single },
        Scenario { "named key", { commit("", 10) }, { "BIND SHIFT +speed" }, single },
        Scenario {
            "named key plain command", { commit("", 27, false, "k_end") }, { "BIND END quit" }, single },
        Scenario {
            "named key weapon", { commit("", 15, false, "k_insert") }, { "BIND INS \"impulse 1\"" }, single },
        Scenario { "game key names as typed",
            { commit("", 0, false, "F1"), commit("", 0, false, "kp_5"), commit("", 0, false, "MOUSE4") },
            { "BIND F1 +forward", "BIND kp_5 +forward", "BIND MOUSE4 +forward" }, single },
        Scenario { "typed letter in the drop-down in lower case", { commit("", 0, false, "X") },
            { "BIND x +forward" }, single },
        Scenario { "plain command ignores sign", { commit("q", 27, true) }, { "BIND q quit" }, single },
        Scenario { "last movement", { commit("g", 33) }, { "BIND g god" }, single },
        Scenario {
            "key wins over othrkey", { commit("w", 0, false, "mouse1") }, { "BIND w +forward" }, single },
        Scenario { "capital letter in lower case",
            { commit("W", 0, false, "mouse1"), commit("Z", 27), commit("A", 0) },
            { "BIND w +forward", "BIND z quit", "BIND a +forward" }, single },
        Scenario { "no selection", { commit("w", -1, true) }, {}, single },
        Scenario {
            "index past the table", { commit("w", int(kMovementCount)), commit("w", -7) }, {}, single },
        Scenario { "semicolon key named", { commit(";", 0), commit("", 11, false, ";") },
            { "BIND SEMICOLON +forward", "BIND SEMICOLON +jump" }, single },
        Scenario { "blank key named", { commit(" ", 11), commit("", 27, false, " ") },
            { "BIND SPACE +jump", "BIND SPACE quit" }, single },
        Scenario { "other punctuation as typed, the capitals' neighbours too",
            { commit("/", 0), commit("'", 0), commit("@", 0), commit("[", 0) },
            { "BIND / +forward", "BIND ' +forward", "BIND @ +forward", "BIND [ +forward" }, single },
        Scenario { "whole sequence",
            { enter, commit("j", 11), commit("", 0, true), commit("", 27), stop, commit("", 0) },
            { "alias +vk_j \"+jump;-forward;quit\"; alias -vk_j \"-jump\"; BIND j +vk_j" }, single },
        Scenario { "sequence headed by mouse2",
            { enter, commit("", 11, false, "mouse2"), commit("", 28), stop, commit("", 0) },
            { "alias +vk_mouse2 \"+jump;pause\"; alias -vk_mouse2 \"-jump\"; BIND mouse2 +vk_mouse2" },
            single },
        Scenario { "key named by its code",
            { enter, commit("/", 13), commit("", 0), commit("", 13), stop, commit("", 0) },
            { "alias +vk_47 \"+attack;+forward;+attack\"; alias -vk_47 \"-attack;-forward\"; BIND / +vk_47" },
            single },
        Scenario { "sequence without held actions as the label shows it",
            { enter, commit("k", 15), commit("", 0, true), commit("", 27), stop, commit("", 0) },
            { "BIND k \" impulse 1;-forward; quit;\"" }, single },
        Scenario { "sequence head read once", { enter, commit("j", 11), commit("z", 0, false, "mouse1") }, {},
            collectingWith("BIND j \"+jump;+forward;") },
        Scenario { "head without a word", { enter, commit("j", -1), commit("", 11) }, {},
            collectingWith("BIND j \"+jump;") },
        Scenario { "semicolon key heads sequence", { enter, commit(";", 0), stop, commit("", 0) },
            { "alias +vk_semicolon \"+forward\"; alias -vk_semicolon \"-forward\"; BIND SEMICOLON "
              "+vk_semicolon" },
            single },
        Scenario { "plain commands in a sequence",
            { enter, commit("", 11), commit("", 15), commit("", 25), commit("", 27, true), stop,
                commit("", 0) },
            { "alias +vk_shift \"+jump;impulse 1;messagemode;quit\"; alias -vk_shift \"-jump\"; BIND SHIFT "
              "+vk_shift" },
            single },
        Scenario { "flush ignores the fields",
            { enter, commit("j", 11), stop, commit("z", 0), commit("z", 0) },
            { "alias +vk_j \"+jump\"; alias -vk_j \"-jump\"; BIND j +vk_j", "BIND z +forward" }, single },
        Scenario {
            "stop with nothing collected", { enter, stop, commit("x", 10) }, { "BIND x +speed" }, prompted },
        Scenario {
            "cancel after stop", { enter, commit("j", 11), stop, cancel, commit("", -1) }, {}, single },
        Scenario { "enter again resumes",
            { enter, commit("j", 11), stop, enter, commit("", 0), stop, commit("", 0) },
            { "alias +vk_j \"+jump;+forward\"; alias -vk_j \"-jump;-forward\"; BIND j +vk_j" }, single },
        Scenario { "prompt stays while resuming", { enter, commit("j", 11), stop, enter }, {},
            endState(true, true, true, "BIND j \"+jump;") },
        Scenario { "cancel while collecting keeps Stop",
            { enter, commit("j", 11), stop, enter, cancel, commit("w", 0) }, { "BIND w +forward" },
            endState(false, true, false) },
        Scenario { "collecting until stopped appends nothing", { enter, commit("j", 11), commit("", 0) }, {},
            collectingWith("BIND j \"+jump;+forward;") }),
    [](const auto& info) {
        // GoogleTest needs unique names without blanks or punctuation. The index makes them unique
        // and the loop replaces the rest: the second scenario becomes 1_off_gives_minus.
        std::string name = std::to_string(info.index) + "_";
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// What the game's console makes of the lines: a binding is one command of
// its name, the key and the bound text; a sequence with a held action
// three, the two aliases and the binding.
TEST(KeyBinding, LinesReadBackAsTheConsoleSplitsThem)
{
    struct Case
    {
        std::vector<Step> steps;
        // One Tokens for each command, with the quotes gone but the blanks inside them kept: the
        // sequence ' god;' comes back with its leading blank and its semicolon.
        std::vector<Tokens> commands;
    } cases[] = {
        { { commit("w", 0) }, { { "BIND", "w", "+forward" } } },
        { { commit("q", 27, true) }, { { "BIND", "q", "quit" } } },
        { { commit("", 13, false, "mouse1") }, { { "BIND", "mouse1", "+attack" } } },
        { { commit("", 19, false, "k_alt") }, { { "BIND", "ALT", "impulse 5" } } },
        { { commit(";", 0) }, { { "BIND", "SEMICOLON", "+forward" } } },
        { { commit(" ", 0) }, { { "BIND", "SPACE", "+forward" } } },
        { { enter, commit("j", 11), commit("", 0, true), commit("", 27), stop, commit("", 0) },
            { { "alias", "+vk_j", "+jump;-forward;quit" }, { "alias", "-vk_j", "-jump" },
                { "BIND", "j", "+vk_j" } } },
        { { enter, commit("", 11, false, "mouse2"), stop, commit("", 0) },
            { { "alias", "+vk_mouse2", "+jump" }, { "alias", "-vk_mouse2", "-jump" },
                { "BIND", "mouse2", "+vk_mouse2" } } },
        { { enter, commit("", 33, false, " "), stop, commit("", 0) }, { { "BIND", "SPACE", " god;" } } },
    };
    for (const Case& c : cases) {
        Page page;
        for (const Step& step : c.steps)
            page.run(step);
        // An ASSERT, since page.lines[0] is read next and would be out of range on an empty
        // vector. It also holds a sequence to a single line, its three commands joined by
        // semicolons.
        ASSERT_EQ(page.lines.size(), 1u);
        SCOPED_TRACE(page.lines[0]);
        // A semicolon inside quotes does not split, so '+jump;-forward;quit' stays one token of
        // the first alias, while the semicolons between the aliases and BIND end commands.
        EXPECT_EQ(parseConsole(page.lines[0]), c.commands);
    }
}

// A refused press changes nothing but off: the state stays, no line is
// appended and key keeps its text.
struct Refusal
{
    const char* what;
    std::vector<Step> before;
    Step press;
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.what;
}

class KeyBindingRefusal : public testing::TestWithParam<Refusal>
{
};

TEST_P(KeyBindingRefusal, ChangesNothing)
{
    const Refusal& r = GetParam();
    Page page;
    for (const Step& step : r.before)
        page.run(step);
    // Taken after the setup steps and before the press, so the comparisons show the effect of the
    // refused press alone.
    const Page before = page;
    try {
        page.run(r.press);
        FAIL() << "the press was accepted";
    } catch (const velkard::Error& error) {
        EXPECT_STREQ(error.what(), r.message);
    }
    // Compared with the press and not with before, because run puts the typed text into the field
    // ahead of the refusal. For "quote key" the field still holds the quote.
    EXPECT_EQ(page.key, r.press.key);
    EXPECT_FALSE(page.off);
    EXPECT_EQ(page.lines, before.lines);
    EXPECT_EQ(page.state.sequence, before.state.sequence);
    EXPECT_EQ(page.state.seqmode, before.state.seqmode);
    EXPECT_EQ(page.state.stopShown, before.state.stopShown);
    EXPECT_EQ(page.state.promptShown, before.state.promptShown);
}

// Covers text the console would split or misread as well as empty, overlong and non-ASCII keys. A
// well-formed name the game lacks, such as k_foo, gets a message of its own.
const char* const kBadKey = "This key cannot be bound";
const char* const kFull = "Sequence is full";
const char* const kEscape = "The game opens its menu on ESCAPE and never runs a binding of it";

// 8 characters of head and 16 words of 15 leave 'BIND j "' + 240 characters;
// a 17th word would leave no room for the closing quote.
std::vector<Step> fullSequence()
{
    std::vector<Step> steps { enter, commit("j", 26) };
    for (int i = 1; i < 16; ++i)
        steps.push_back(commit("", 26));
    return steps;
}

// A sequence of held actions whose alias pair fills the line to within a
// word: each "+moveright" adds 11 characters to the press alias (the
// release alias holds "-moveright" once), so 18 of them make 251.
std::vector<Step> heldSequence()
{
    // The quoted form would be only 8 + 18 * 11 + 1 = 207 characters, so it is the alias form that
    // refuses the next press: 251 + 11 = 262 is past the limit of 255.
    std::vector<Step> steps { enter, commit("j", 5) };
    for (int i = 1; i < 18; ++i)
        steps.push_back(commit("", 5));
    return steps;
}

// A lone ";" has a key name and is accepted, but ";;" and "a;quit" are refused. For "full
// sequence" the length decides and not the key x: 248 characters, 15 of ' toggleconsole;' and the
// closing quote make 264, over 255. ' screenshot;' has 12 and still makes 261.
INSTANTIATE_TEST_SUITE_P(Presses, KeyBindingRefusal,
    testing::Values(Refusal { "quote key", {}, commit("\"", 0), kBadKey },
        Refusal { "quote in othrkey", {}, commit("", 0, true, "k\"x"), kBadKey },
        Refusal { "semicolon in othrkey", {}, commit("", 27, false, "a;quit"), kBadKey },
        Refusal { "double semicolon", {}, commit("", 0, false, ";;"), kBadKey },
        Refusal { "bad key heads a sequence", { enter }, commit("", 11, false, "a;b"), kBadKey },
        Refusal { "bad quote key heads a sequence", { enter }, commit("\"", 11), kBadKey },
        Refusal { "both key fields empty", {}, commit("", 0, false, ""), kBadKey },
        Refusal { "empty item, plain command", {}, commit("", 27, false, ""), kBadKey },
        Refusal { "empty key heads a sequence", { enter }, commit("", -1, false, ""), kBadKey },
        Refusal { "byte past 127 in key", {}, commit("\xe9", 0), kBadKey },
        Refusal { "byte past 127 in othrkey", {}, commit("", 0, false, "caf\xe9"), kBadKey },
        Refusal { "blank inside othrkey", {}, commit("", 0, false, "a b"), kBadKey },
        Refusal { "two blanks", {}, commit("", 0, false, "  "), kBadKey },
        Refusal { "tab key", {}, commit("\t", 0), kBadKey },
        Refusal { "comment key", {}, commit("", 0, false, "//"), kBadKey },
        Refusal { "comment inside othrkey", {}, commit("", 27, false, "k//x"), kBadKey },
        Refusal { "colon inside othrkey", {}, commit("", 15, false, "a:b"), kBadKey },
        Refusal { "parenthesis after a name", {}, commit("", 0, false, "F1)"), kBadKey },
        Refusal { "full sequence", fullSequence(), commit("x", 26, true), kFull },
        Refusal { "plain word past the end", fullSequence(), commit("", 31), kFull },
        Refusal { "DEL byte", {}, commit("\x7f", 0), kBadKey },
        Refusal { "DEL byte in othrkey", {}, commit("", 0, false, "\x7f"), kBadKey },
        Refusal { "substitute for a character without a byte", {}, commit("\x1a", 0), kBadKey },
        Refusal { "unknown name", {}, commit("", 0, false, "k_foo"), "The game knows no key named k_foo" },
        Refusal { "unknown name heads a sequence", { enter }, commit("", 11, false, "KP5"),
            "The game knows no key named KP5" },
        Refusal { "escape", {}, commit("", 0, false, "ESCAPE"), kEscape },
        Refusal { "escape in any case", { enter }, commit("", 0, false, "escape"), kEscape },
        Refusal { "242 characters", {}, commit("", 0, false, std::string(242, 'a')), kBadKey },
        Refusal { "10000 characters", {}, commit("", 27, false, std::string(10000, 'a')), kBadKey },
        Refusal { "250 characters head a sequence", { enter }, commit("", 11, false, std::string(250, 'k')),
            kBadKey },
        Refusal { "held actions past the end", heldSequence(), commit("", 5), kFull }),
    [](const auto& info) {
        std::string name = std::to_string(info.index) + "_";
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(KeyBinding, FullSequenceFlushesWithItsClosingQuote)
{
    Page page;
    for (const Step& step : fullSequence())
        page.run(step);
    // The seventeenth word. Its refusal leaves the sequence as it was, so the presses after it can
    // still flush the sixteen.
    EXPECT_THROW(page.run(commit("", 26)), velkard::Error);
    page.run(stop);
    page.run(commit("", 0));
    ASSERT_EQ(page.lines.size(), 1u);
    const std::string& line = page.lines[0];
    EXPECT_EQ(line.size(), 249u);
    EXPECT_EQ(line.back(), '"');
    // The blank before each word and the semicolon after the last belong to the bound text: with
    // no held action among them, the words are written as collected.
    std::string bound;
    for (int i = 0; i < 16; ++i)
        bound += " toggleconsole;";
    EXPECT_EQ(parseConsole(line), (std::vector<Tokens> { { "BIND", "j", bound } }));
}

// The last word that fits makes a flushed line of exactly 255 characters,
// in either form.
TEST(KeyBinding, SequenceMayFillTheLineExactly)
{
    const struct
    {
        // Decides the form as well: toggleconsole (26) keeps the quoted binding, while +jump (11)
        // is held and leads to the alias pair.
        int first; // movement of the first word, then toggleconsole
        // Presses between the first and the closing quit. The first row comes to 8 + 16 * 15 + 6 +
        // 1 = 255 characters, the second to 54 + 14 * 14 + 5 = 255.
        int toggles;
        const char* ending;
    } cases[] = {
        // 'BIND q "' + 16 " toggleconsole;" + " quit;" + '"'.
        { 26, 15, " quit;\"" },
        // 'alias +vk_q "' 13, '"; alias -vk_q "' 16, "-jump" 5, '"; BIND q
        // +vk_q' 15 and "+jump" 5 leave 201: 14 ";toggleconsole", ";quit".
        { 11, 14, "; BIND q +vk_q" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        Page page;
        page.run(enter);
        page.run(commit("q", c.first));
        for (int i = 0; i < c.toggles; ++i)
            page.run(commit("", 26));
        page.run(commit("", 27));
        // The table has no shorter word than god, so once this one is refused none fits.
        EXPECT_THROW(page.run(commit("", 33)), velkard::Error);
        page.run(stop);
        page.run(commit("", 0));
        ASSERT_EQ(page.lines.size(), 1u);
        EXPECT_EQ(page.lines[0].size(), 255u) << page.lines[0];
        EXPECT_TRUE(page.lines[0].ends_with(c.ending)) << page.lines[0];
    }
}

// A press that builds no line reads no key, so nothing is refused.
TEST(KeyBinding, NoSelectionReadsNoKey)
{
    // Both key fields hold text that would be refused, so reading either would throw and fail the
    // test. This holds outside collecting; the first press after Enter reads its key even with
    // nothing selected.
    const CommitResult result = commitPress({}, { true, "\"", ";x", -1 });
    EXPECT_FALSE(result.append);
}

// Each movement as it is written: bound alone to the key w, and as one
// word of a sequence.
TEST(KeyBinding, WritesEachMovementAsTheGameNamesIt)
{
    struct Row
    {
        std::string item, single, sequence;
        bool operator==(const Row&) const = default;
    };
    // Order matters as much as text: a row's position is the movement number the other tests pass,
    // so moving "Quit" away from 27 would change what they press. A lone binding quotes only
    // commands holding a blank, such as impulse 0; in a sequence a command without a sign gets a
    // blank before it and a held action none.
    const std::vector<Row> expected = {
        { "Move Forwards", "BIND w +forward", "+forward;" },
        { "Move Backwards", "BIND w +back", "+back;" },
        { "Move Left", "BIND w +left", "+left;" },
        { "Move Right", "BIND w +right", "+right;" },
        { "Strafe", "BIND w +strafe", "+strafe;" },
        { "Strafe Right", "BIND w +moveright", "+moveright;" },
        { "Strafe Left", "BIND w +moveleft", "+moveleft;" },
        { "Look Down", "BIND w +lookdown", "+lookdown;" },
        { "Look Up", "BIND w +lookup", "+lookup;" },
        { "Freelook Mode", "BIND w +mlook", "+mlook;" },
        { "Run", "BIND w +speed", "+speed;" },
        { "Jump", "BIND w +jump", "+jump;" },
        { "Bounce", "BIND w +moveup", "+moveup;" },
        { "Attack", "BIND w +attack", "+attack;" },
        { "Weapon 0", "BIND w \"impulse 0\"", " impulse 0;" },
        { "Weapon 1", "BIND w \"impulse 1\"", " impulse 1;" },
        { "Weapon 2", "BIND w \"impulse 2\"", " impulse 2;" },
        { "Weapon 3", "BIND w \"impulse 3\"", " impulse 3;" },
        { "Weapon 4", "BIND w \"impulse 4\"", " impulse 4;" },
        { "Weapon 5", "BIND w \"impulse 5\"", " impulse 5;" },
        { "Weapon 6", "BIND w \"impulse 6\"", " impulse 6;" },
        { "Weapon 7", "BIND w \"impulse 7\"", " impulse 7;" },
        { "Weapon 8", "BIND w \"impulse 8\"", " impulse 8;" },
        { "Weapon 9", "BIND w \"impulse 9\"", " impulse 9;" },
        { "Show Scores", "BIND w +showscores", "+showscores;" },
        { "Message Mode", "BIND w messagemode", " messagemode;" },
        { "Toggle Console", "BIND w toggleconsole", " toggleconsole;" },
        { "Quit", "BIND w quit", " quit;" },
        { "Pause", "BIND w pause", " pause;" },
        { "Screen Up", "BIND w sizeup", " sizeup;" },
        { "Screen Down", "BIND w sizedown", " sizedown;" },
        { "Screenshot", "BIND w screenshot", " screenshot;" },
        { "Clipping Mode", "BIND w noclip", " noclip;" },
        { "God Mode", "BIND w god", " god;" },
    };
    // Never assigned to, so each movement starts from an empty sequence and yields one word.
    const KeyPageState collecting = enterSequence({});
    const std::string head = "BIND w \"";
    std::vector<Row> rows;
    for (int i = 0; i < int(kMovementCount); ++i) {
        const CommitInput input { false, "w", "k_shift", i };
        const std::string sequence = commitPress(collecting, input).state.sequence;
        // value() throws when a movement appends nothing, so a missing line cannot pass as empty
        // text. A sequence without the expected head is kept whole, which makes it differ from the
        // expected word.
        rows.push_back({ std::string(kMovements[std::size_t(i)].item), commitPress({}, input).append.value(),
            sequence.starts_with(head) ? sequence.substr(head.size()) : sequence });
    }
    // Stops the test on a mismatch, because the loop below indexes expected by the positions of
    // rows.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "index " << i << ": " << rows[i].item;
}

} // namespace

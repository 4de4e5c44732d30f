// The game check: each finding from a small text, and lines that must give
// none, under both rule sets; the file-level findings; reading files.
#include "FileTestSupport.h"
#include "check/GameCheck.h"
#include "document/Document.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace velkard::check;
using namespace velkard::game;

namespace {

// One expected finding: its place, its kind and a piece of its text.
struct Expected
{
    // Line and column count from 1, unlike the lines in FileSettings, because they are compared
    // with what formatFinding prints.
    int line;
    int column;
    Severity severity;
    // A piece is enough, searched for within the finding's text, so the wording around it may
    // change without breaking the row. It should be the part that tells this finding from others.
    const char* says;
};

// A small text and the complete list of its findings. An empty list is a test too: it demands that
// the text gives none.
struct CheckCase
{
    const char* what;
    std::string text;
    // Compared by index, so the order counts: by place in the text first, and for two at the same
    // place the warning comes before the note with the advice, as in the "+jump;+attack" row.
    std::vector<Expected> findings;
    // Left out in rows for current engines; rows on the 1999 release end with kOriginal.
    Engine engine = Engine::current;
};

// Makes GoogleTest print the row's label for a failing case; it has to stand in the same namespace
// as CheckCase to be found.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.what;
}

// One-letter names keep a table row short enough to read the place, severity and text side by
// side.
constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;
constexpr Severity N = Severity::note;
constexpr Engine kOriginal = Engine::original;

class GameCheckTest : public testing::TestWithParam<CheckCase>
{
};

// Both directions are tested at once: an expected finding that is absent and an extra one each
// change the count and fail the case.
TEST_P(GameCheckTest, FindsWhatTheGameDoes)
{
    const CheckCase& c = GetParam();
    const std::vector<Finding> found = checkText(c.text, c.engine);
    // Collected before the first check, so that a wrong count shows the findings themselves and
    // not just two numbers.
    std::string all;
    for (const Finding& f : found)
        all += formatFinding("", f) + '\n';
    // This must be an ASSERT: the loop below reads both vectors with the same index, and with
    // fewer expected findings than found ones it would run past the end of c.findings.
    ASSERT_EQ(found.size(), c.findings.size()) << all;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The trace is set anew in each round, since its scope ends with the loop body; it adds
        // the whole list of findings to a failure of any single field.
        SCOPED_TRACE(all);
        EXPECT_EQ(found[i].line, c.findings[i].line);
        EXPECT_EQ(found[i].column, c.findings[i].column);
        EXPECT_EQ(found[i].severity, c.findings[i].severity);
        EXPECT_NE(found[i].text.find(c.findings[i].says), std::string::npos);
    }
}

// The column points at the first character concerned, not at the command. In "hostname My Server"
// it is 13, the "S" of the word that is dropped; in the long nickname the opening quote is at 6
// and the 15 characters kept fill 7 to 21, so 22 is the first one lost. In "impulse 1; +attack;"
// the note stands at the quote, 8, and so comes before the warning at the "+", 20. Within a bound
// text, columns still count from the start of the line.
INSTANTIATE_TEST_SUITE_P(Findings, GameCheckTest,
    testing::Values(
        // Names.
        CheckCase { "unknown command", "fvo 110\r\n", { { 1, 1, W, "unknown command \"fvo\"" } } },
        CheckCase { "variable in another case", "FOV 110\r\nFRAGLIMIT 10\r\n",
            { { 1, 1, E, "did you mean \"fov\"" }, { 2, 1, E, "did you mean \"fraglimit\"" } } },
        CheckCase { "a current engine's name in the 1999 release", "cvarlist\r\n",
            { { 1, 1, N, "know cvarlist: the 1999 release answers it \"Unknown command\"" } }, kOriginal },
        CheckCase { "an alias defined after its first use", "bind k go\r\nalias GO \"impulse 1\"\r\n", {} },
        // bind and its key.
        CheckCase { "bind with two words unquoted", "BIND w impulse 1\r\n", { { 1, 1, E, "3 arguments" } } },
        CheckCase { "bind alone", "bind\r\n", { { 1, 1, E, "prints its usage" } } },
        CheckCase {
            "key the game does not know", "BIND k_shift +speed\r\n", { { 1, 6, E, "isn't a valid key" } } },
        CheckCase { "key only current engines know", "BIND KP_5 +jump\r\n",
            { { 1, 6, E, "only current engines" } }, kOriginal },
        CheckCase { "ESCAPE is stored, never run", "bind escape +attack\r\n", { { 1, 6, W, "never runs" } } },
        CheckCase { "ESCAPE unbound, asked for, or bound to what it does",
            "unbind ESCAPE\r\nbind escape\r\n"
            "bind \"ESCAPE\" \"togglemenu\"\r\n",
            {} },
        CheckCase { "a capital letter never fires", "BIND W +forward\r\nBIND A +jump\r\nBIND Z +attack\r\n",
            { { 1, 6, W, "write \"w\"" }, { 2, 6, W, "write \"a\"" }, { 3, 6, W, "write \"z\"" } } },
        CheckCase {
            "the characters beside the capitals are keys", "BIND @ +forward\r\nBIND [ +jump\r\n", {} },
        CheckCase { "unbind of an unknown key", "unbind k_ctrl\r\n", { { 1, 8, E, "isn't a valid key" } } },
        // Press and release.
        CheckCase { "+ text holding more commands", "BIND j \"+jump;+attack\"\r\n",
            { { 1, 8, W, "\"-jump;+attack 106\"" },
                { 1, 8, N, "alias +vk_j \"+jump;+attack\"; alias -vk_j \"-jump;-attack\"; BIND j +vk_j" } } },
        CheckCase { "+ text whose other commands run again on release",
            "BIND x \"+attack; impulse 7\"\r\nBIND f \"+forward; +jump; -jump\"\r\n",
            { { 1, 8, W, "runs the rest of the text again" }, { 1, 8, N, "alias -vk_x \"-attack\"" },
                { 2, 8, W, "runs the rest of the text again" },
                { 2, 8, N, "alias -vk_f \"-forward;-jump\"" } } },
        CheckCase { "actions let go within the text",
            "bind SPACE \"+jump; wait; -jump\"\r\n"
            "bind k \"impulse 1; +jump; wait; -JUMP\"\r\n",
            {} },
        CheckCase { "+ text with a trailing ;", "BIND j \"+jump;\"\r\n",
            { { 1, 14, W, "Unknown command \"106\"" } } },
        CheckCase { "plain text holding a + action", "BIND k \"impulse 1; +attack;\"\r\n",
            { { 1, 8, N, "alias -vk_k \"-attack\"" }, { 1, 20, W, "\"+attack\" is never let go" } } },
        CheckCase { "+ alias without its - alias",
            "alias +zoom \"fov 30\"\r\nbind z +zoom\r\nBIND x +ZOOM\r\n",
            { { 2, 8, W, "runs \"-zoom\", which neither" }, { 3, 8, W, "runs \"-ZOOM\"" } } },
        CheckCase { "+ alias with its - alias, defined after the binding",
            "bind z +zoom\r\nalias +zoom \"fov 30\"\r\nalias -ZOOM \"fov 90\"\r\n", {} },
        CheckCase { "key bound to an alias that holds a + action",
            "alias d \"echo x; +jump\"\r\nbind l d\r\nbind k \"impulse 1; D\"\r\n",
            { { 2, 8, W, "\"d\" runs \"+jump\", which is never let go" },
                { 3, 20, W, "\"D\" runs \"+jump\"" } } },
        CheckCase { "aliases that let go, or toggle",
            "alias hop \"+jump; wait; -jump\"\r\nbind h hop\r\n"
            "alias t \"+attack; alias t u\"\r\nalias u \"-attack; alias t t\"\r\nbind f t\r\n",
            {} },
        CheckCase { "unknown command inside a bound text", "BIND k \"impulse 1;fowrard\"\r\n",
            { { 1, 19, W, "unknown command \"fowrard\"" } } },
        // Values.
        CheckCase { "variable value cut at a blank", "hostname My Server\r\n",
            { { 1, 13, W, "keeps \"My\"; quote the value: hostname \"My Server\"" } } },
        CheckCase { "number cut at a blank", "sv_gravity 8 00\r\n", { { 1, 14, W, "keeps \"8\"" } } },
        CheckCase { "':' ends a word in the 1999 release", "hostname a:b\r\n",
            { { 1, 11, W, "keeps \"a\"" } }, kOriginal },
        CheckCase { "one-word command", "map e1m1 x\r\n", { { 1, 10, W, "keeps \"e1m1\"" } } },
        CheckCase { "exec of a name with a blank", "exec my file.cfg\r\n", { { 1, 9, E, "runs nothing" } } },
        CheckCase { "nickname keeps the CR", "name Big Ann\r\n", { { 1, 10, W, "carriage return" } } },
        CheckCase { "nickname over 15 characters", "name \"Abcdefghijklmnopq\"\r\n",
            { { 1, 22, W, "\"Abcdefghijklmno\"" } } },
        CheckCase { "alias text not quoted", "alias go +forward;+jump\r\n", { { 1, 10, W, "not quoted" } } },
        // Comments.
        CheckCase { "/* in a current engine", "hostname /*x\r\n", { { 1, 10, W, "skips from \"/*\"" } } },
        CheckCase { "/* as a comment before a command", "/* my keys */ bind w +forward\r\n/* end\r\n", {} },
        CheckCase { "/* in the 1999 release", "hostname /*x\r\n",
            { { 1, 10, N, "engines of its line skip" } }, kOriginal },
        CheckCase { "; after //", "echo a // b; echo c\r\n", { { 1, 12, W, "does not hide this \";\"" } } },
        CheckCase { "; inside an open /*", "echo a /* b; c */\r\n",
            { { 1, 8, W, "skips from" }, { 1, 12, W, "does not hide" },
                { 1, 14, W, "unknown command \"c\"" } } },
        CheckCase { "lone CR joins lines for the game", "fov 90\rfov 100\r\n",
            { { 1, 7, W, "carriage return without a line feed" }, { 1, 8, W, "keeps \"90\"" } } },
        // Lines the game reads as they look.
        CheckCase { "clean lines",
            "// comment \"quoted ; inside\"\r\n"
            "bind w +forward\r\nBIND mouse1 +attack\r\nBIND INS \"impulse 3\"\r\nBIND SEMICOLON +jump\r\n"
            "bind k\r\nBIND k \"impulse 1; messagemode; quit;\"\r\nBIND j -forward\r\n"
            "alias +vk_j \"+jump;-forward;impulse 1;+attack\"; alias -vk_j \"-jump;-attack\"; BIND j "
            "+vk_j\r\n"
            "name \"Big Ann\"\r\nname Ann;quit\r\nname \r\nhostname \"My Server (EU)\"\r\ncolor 2 0\r\n"
            "cl_bob 0.02\r\nfov 110\r\nimpulse 1\r\necho \"it's\"\r\nexec \"my file.cfg\"\r\nsay hi there\r\n"
            "connect host:26000\r\necho a//b\r\n\r\n   \r\n",
            {} },
        CheckCase { "clean in the 1999 release",
            "bind w +forward\r\nBIND JOY4 \"impulse 2\"\r\nsensitivity 5\r\n", {}, kOriginal }));

// A command the game's buffer cannot hold, and files its buffer cannot.
TEST(GameCheck, FindsWhatTheBuffersCannotHold)
{
    // The game holds 1023 characters of a command, a CR before the line
    // feed among them; from the 1024th on, a current engine drops the rest
    // and the 1999 release overruns.
    const std::pair<std::string, bool> commands[] = {
        { "echo " + std::string(1018, 'x') + "\n", false },
        { "echo " + std::string(1019, 'x') + "\n", true },
        { "echo " + std::string(1017, 'x') + "\r\n", false },
        { "echo " + std::string(1018, 'x') + "\r\n", true },
        { "echo " + std::string(1100, 'x') + "\r\n", true },
    };
    // The size in the trace includes the LF, which is not part of the command: the first row has
    // 1024 characters with it and 1023 without, the longest that fits. In the third row 5 + 1017
    // and the CR make the same 1023.
    for (const auto& [command, tooLong] : commands) {
        SCOPED_TRACE(std::to_string(command.size()) + " characters with the line end");
        auto found = checkText(command, Engine::current);
        ASSERT_EQ(found.size(), tooLong ? 1u : 0u);
        if (tooLong) {
            // The place is the first character that no longer fits, however long the command is:
            // the last row has 1106 characters before its LF and is still reported at 1024. In the
            // fourth row that character is the CR.
            EXPECT_EQ(found[0].column, 1024);
            EXPECT_EQ(found[0].severity, Severity::warning);
        }
        // The same text by the other rule set: the limit is equal, but the severity rises from
        // warning to error, as an overrun does more harm than a cut.
        found = checkText(command, Engine::original);
        ASSERT_EQ(found.size(), tooLong ? 1u : 0u);
        if (tooLong) {
            EXPECT_EQ(found[0].severity, Severity::error);
        }
    }

    // The 1999 release holds 8191 bytes; the bytes after a NUL are not read.
    std::string file;
    // Whole lines of 7 bytes while they fit: 1170 of them make 8190, and one more would pass 8191.
    while (file.size() + 7 <= 8191)
        file += "fov 90\n";
    // One LF fills the last byte, so the file is exactly as long as the 1999 release can hold and
    // still has nothing wrong in its commands.
    file.resize(8191, '\n');
    EXPECT_TRUE(checkText(file, Engine::original).empty());
    // One byte more, 8192, tips it over. The added LF is an empty line, so the single finding can
    // come from the size alone.
    auto found = checkText(file + "\n", Engine::original);
    ASSERT_EQ(found.size(), 1u);
    // The finding concerns the file as a whole and is placed on its first line, not where the
    // limit is passed.
    EXPECT_EQ(found[0].line, 1);
    EXPECT_EQ(found[0].severity, Severity::error);
    EXPECT_NE(found[0].text.find("Cbuf_AddText: overflow"), std::string::npos);
    // This file is 8193 bytes long, but just the 8191 before the NUL count against the limit.
    EXPECT_TRUE(checkText(file + '\0' + "x", Engine::original).empty());
    // The length that fails above is fine for a current engine, so the limit has to depend on the
    // rule set.
    EXPECT_TRUE(checkText(file + "\n", Engine::current).empty());
    // Current engines have a bound as well, reached here with 256 * 1024 = 262144 line feeds.
    // Empty lines give no findings of their own, so the one counted is about the size.
    EXPECT_EQ(checkText(std::string(256 * 1024, '\n'), Engine::current).size(), 1u);
}

// A quoted text cannot hold a double quote, so a value that holds one gets
// no advice to quote it.
TEST(GameCheck, AdvisesNoQuotesAroundAQuote)
{
    for (const char* line : { "name Big \"Ann\"\r\n", "hostname My \"Server\"\r\n" }) {
        const auto found = checkText(line, Engine::current);
        // Still exactly one finding: the loss in the value is reported as before, and just the
        // advice is left out. The ASSERT also guards found[0] below.
        ASSERT_EQ(found.size(), 1u) << line;
        // The search is for the bare word, so a message for such a value must not contain "quote"
        // in any sense, not even inside a longer word.
        EXPECT_EQ(found[0].text.find("quote"), std::string::npos) << found[0].text;
    }
}

TEST(GameCheck, NotesThatTheGameRewritesConfigCfg)
{
    // A bare name and a full path must both be recognised, so the test of the name has to look at
    // its last part.
    for (const char* name : { "config.cfg", "/home/ann/.quakespasm/id1/config.cfg" }) {
        // The line itself is clean, which leaves the file's name as the sole source of the
        // finding.
        const auto found = checkText("bind w +forward\r\n", Engine::current, name);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(found[0].severity, Severity::note);
        EXPECT_NE(found[0].text.find("autoexec.cfg"), std::string::npos);
    }
    // The same text under another name gives nothing: the note depends on the name and not on the
    // bindings in the file.
    EXPECT_TRUE(checkText("bind w +forward\r\n", Engine::current, "autoexec.cfg").empty());
}

// Line and column count the document's line ends: CR LF, lone CR, lone LF.
TEST(GameCheck, PlacesFindingsOnTheDocumentsLines)
{
    const auto found = checkText("fov 1\nfov 2\r\n\r\n  fvo 3", Engine::current);
    ASSERT_EQ(found.size(), 1u);
    // The first 20 characters are the name, the place and the severity up to the blank after the
    // colon; the wording behind them is left open.
    EXPECT_EQ(formatFinding("a.cfg", found[0]).substr(0, 20), "a.cfg:4:3: warning: ");
}

TEST(GameCheck, WritesFindingsInUtf8)
{
    // Finding texts hold the file's own bytes, read as Windows-1252: 0xEB and 0x80 must come out
    // as the two-byte and three-byte UTF-8 forms of their characters.
    const Finding finding { 2, 7, Severity::warning, "keeps \"Zo\xEB\x80\"" };
    EXPECT_EQ(formatFinding("f.cfg", finding), "f.cfg:2:7: warning: keeps \"Zo\xC3\xAB\xE2\x82\xAC\"");
    // An unassigned byte is no C1 control on the terminal.
    const Finding unassigned { 1, 1, Severity::note, "a\x81z" };
    // 0x81 has no character in Windows-1252, so it is shown as U+FFFD, whose UTF-8 bytes are EF BF
    // BD.
    EXPECT_EQ(formatFinding("f.cfg", unassigned), "f.cfg:1:1: note: a\xEF\xBF\xBDz");
}

// A file over the document's 32758 bytes is checked whole.
TEST(GameCheck, ReadsFilesOfAnySize)
{
    const filetest::TempDir dir;
    const std::string path = dir / "big.cfg";
    std::string text;
    // Lines of 8 bytes, so the loop ends at exactly 100000 bytes with 12500 lines.
    while (text.size() < 100000)
        text += "fov 90\r\n";
    // The one faulty line is the last, number 12501, so it is found just when the check reads to
    // the very end.
    text += "fvo 90\r\n";
    filetest::writeFile(path, text);
    const auto found = checkFile(path, Engine::current).findings;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 12501);
    // A file that cannot be read must throw: an empty list of findings would look the same as a
    // file with nothing to report.
    EXPECT_THROW(checkFile(dir / "missing.cfg", Engine::current), velkard::Error);
    // On Linux a directory can be opened for reading and fails at the read, so a test of the open
    // alone would not catch this case.
    EXPECT_THROW(checkFile(dir.path().string(), Engine::current), velkard::Error);
}

} // namespace

// What a file sets, read as the game reads it: a table of small files and
// what each leaves set; where an edit of a setting goes; a key's binding in
// words.
#include "check/FileSettings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace velkard::check;
using namespace velkard::game;

namespace {

// What one query reads, as "VALUE @LINE" (lines from 0), or "none":
// "name", "hostname", "color" ("SHIRT PANTS"), "var:NAME", "key:KEY",
// "held:ACTION".
std::string reading(const FileSettings& settings, const std::string& query)
{
    // Value and line are joined into one string, so a single comparison in the test covers both:
    // fov set to 110 on the eighth line reads "110 @7".
    const auto at = [](int line) { return " @" + std::to_string(line); };
    if (query == "name") {
        // The nickname is held as a local because the two uses of name-> below must read the same
        // result; a file that sets no name gives "none" rather than an empty value.
        const auto name = settings.nickname();
        return name ? name->value + at(name->line) : "none";
    }
    if (query == "hostname") {
        const Setting* host = settings.hostname();
        return host ? host->value + at(host->line) : "none";
    }
    if (query == "color") {
        // Shirt comes first, then pants, with one blank between, whichever command set them: both
        // "color 3 4" and "_cl_color 52" read "3 4".
        const auto colours = settings.colours();
        return colours
            ? std::to_string(colours->shirt) + ' ' + std::to_string(colours->pants) + at(colours->line)
            : "none";
    }
    // "held:" is five characters long, so substr(5) leaves the action's bare name without its
    // sign. The value read is "1" after a "+" command and "0" after a "-" command, while an action
    // the file does not touch gives "none".
    if (query.starts_with("held:")) {
        const Setting* held = settings.held(query.substr(5));
        return held ? held->value + at(held->line) : "none";
    }
    // The name goes on in the spelling of the query, because variables are told apart by case:
    // "var:fov" and "var:FOV" may give different values from one file.
    if (query.starts_with("var:")) {
        const Setting* variable = settings.variable(query.substr(4));
        return variable ? variable->value + at(variable->line) : "none";
    }
    // Whatever matched none of the tests above is taken as "key:KEY", and its first four
    // characters are dropped unchecked. A new kind of query therefore has to be tested before this
    // line, or it would be looked up as a key.
    const Binding binding = settings.binding(query.substr(4));
    // The test is whether a text exists, not whether it has characters: bind f "" is a binding to
    // an empty text and reads " @0".
    if (binding.text)
        return *binding.text + at(binding.line);
    // Without a text, the line separates two states: from 0 on it is the line that unbound the
    // key, and a negative one means that the file leaves the key alone.
    return binding.line >= 0 ? "unbound" + at(binding.line) : "none";
}

// A row of the table: a whole file's text, the rule set to run it by, and the readings expected
// afterwards.
struct FileCase
{
    // Shown by PrintTo when a case fails, so it should say which rule of the game the row is
    // about.
    const char* what;
    // A std::string rather than a char pointer, since one row holds a NUL inside its text and
    // passes the length, 20, explicitly; a pointer would end at the NUL and lose the part under
    // test.
    std::string text;
    // Pairs of a query, in the form reading() takes, and the string it must return. What a row
    // does not ask about is not checked.
    std::vector<std::pair<std::string, std::string>> reads;
    // Comes last and has a default, so that a row names an engine just where the 1999 release
    // differs.
    Engine engine = Engine::current;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FileCase. Without it a failing case would be printed as the raw bytes of the struct instead of
// its label.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.what;
}

// Holds no state: the parameter carries the whole case, and the class exists to give TEST_P its
// parameter type.
class FileSettingsTest : public testing::TestWithParam<FileCase>
{
};

TEST_P(FileSettingsTest, ReadsWhatTheGameHasAfterRunningIt)
{
    const FileCase& c = GetParam();
    // The text is run once and the queries then read that one result, so they show the state after
    // the last line and not a state in between.
    const FileSettings settings = readSettings(c.text, c.engine);
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows each wrong reading of the
    // file, named by its query.
    for (const auto& [query, expected] : c.reads)
        EXPECT_EQ(reading(settings, query), expected) << query;
}

// A player's autoexec, with LF line ends.
const std::string kAutoexec = "// Ann's autoexec\n"
                              "name Ann; color 4 6; sensitivity 5\n"
                              "hostname \"Ann's LAN (EU)\"\n"
                              "fov 100\n"
                              "alias zoom \"fov 50; name Zoomer\"\n"
                              "bind z zoom\n"
                              "bind f \"toggle r_fullbright\"\n"
                              "fov 110 // wide\n"
                              "bind MOUSE2 \"fov 90\"\n";

// The file the engine writes when it quits.
const std::string kConfigCfg = "bind \"TAB\" \"+showscores\"\r\n"
                               "unbindall\r\n"
                               "bind \"w\" \"+forward\"\r\n"
                               "bind \"SEMICOLON\" \"+jump\"\r\n"
                               "_cl_color \"52\"\r\n"
                               "_cl_name \"A very long player name\"\r\n"
                               "sensitivity \"3\"\r\n";

// Puts a CR before each LF, to give the same file with the other line ends. The text passed in
// must not hold CR LF already, or those lines would end in two CRs.
std::string crlf(std::string text)
{
    // After the insert the LF stands at at + 1, so the search goes on from at + 2. With "a\nb", at
    // is 1, the text becomes "a\r\nb" and the next search starts at "b"; starting one earlier
    // would find the same LF again without end.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    return text;
}

// The shipped template's shape: variable heads alone, then the three
// player slots.
std::string templateText()
{
    std::string text;
    // A variable's name alone sets nothing, which is why the template row expects "none" for
    // cl_bob although the file has a line for it.
    for (const char* head : { "cl_anglespeedkey", "cl_backspeed", "cl_bob" })
        text += std::string(head) + "\r\n";
    return text + "name player\r\nhostname UNNAMED\r\ncolor 0 0\r\n";
}

const std::vector<std::pair<std::string, std::string>> kAutoexecReads = {
    { "name", "Ann @1" },
    { "color", "4 6 @1" },
    { "var:sensitivity", "5 @1" },
    { "hostname", "Ann's LAN (EU) @2" },
    // The last setting wins; the one inside the alias is not run.
    { "var:fov", "110 @7" },
    { "key:z", "zoom @5" },
    { "key:f", "toggle r_fullbright @6" },
    { "key:mouse2", "fov 90 @8" },
    { "key:F", "none" },
    { "key:g", "none" },
};

// A colour is the number & 15, then at most 13: "color 30 14" gives 14 and 14, both lowered to 13,
// while "color 16 17" gives 0 and 1. _cl_color packs the pair as shirt * 16 + pants, so 52 is 3 *
// 16 + 4. In the row on 1023 characters, "hostname " takes 9 and leaves 1014 for the value. The
// row on the 1999 buffer has 7 + 8192 bytes, which is over 8191, so not even its first line
// counts.
INSTANTIATE_TEST_SUITE_P(Files, FileSettingsTest,
    testing::Values(FileCase { "a player's autoexec, LF", kAutoexec, kAutoexecReads },
        FileCase { "the same, CR LF", crlf(kAutoexec), kAutoexecReads },
        FileCase { "an engine-written config.cfg", kConfigCfg,
            { { "name", "A very long pla @5" }, { "color", "3 4 @4" }, { "var:sensitivity", "3 @6" },
                { "key:tab", "unbound @1" }, { "key:W", "unbound @1" }, { "key:w", "+forward @2" },
                { "key:;", "+jump @3" }, { "key:semicolon", "+jump @3" }, { "hostname", "none" } } },
        FileCase { "the template", templateText(),
            { { "name", "player @3" }, { "hostname", "UNNAMED @4" }, { "color", "0 0 @5" },
                { "var:cl_bob", "none" } } },
        FileCase { "the name command keeps 15 characters; several words are the raw rest",
            "name \"Anna-Maria Karenina\"\nname Big  Ann\r\n", { { "name", "Big  Ann\r @1" } } },
        FileCase { "a name cut before its last word", "name Anna-Maria Karenina",
            { { "name", "Anna-Maria Kare @0" } } },
        FileCase { "a name or colour alone prints it", "name Ann\nname\ncolor 2 3\ncolor\n",
            { { "name", "Ann @0" }, { "color", "2 3 @2" } } },
        FileCase { "one colour sets both", "color 5", { { "color", "5 5 @0" } } },
        FileCase { "each colour & 15, then at most 13", "color 30 14", { { "color", "13 13 @0" } } },
        FileCase { "colours read by atoi", "color -1 4x", { { "color", "13 4 @0" } } },
        FileCase { "a colour of 16 is 0", "color 16 17", { { "color", "0 1 @0" } } },
        FileCase { "_cl_color above 13", "_cl_color 255", { { "color", "13 13 @0" } } },
        FileCase { "_cl_color in hex", "_cl_color 0x34", { { "color", "3 4 @0" } } },
        FileCase { "_cl_color with a fraction", "_cl_color 52.9", { { "color", "3 4 @0" } } },
        FileCase { "_cl_color not a number", "_cl_color blue", { { "color", "0 0 @0" } } },
        FileCase { "_cl_color, then color", "_cl_color 52\ncolor 1 2", { { "color", "1 2 @1" } } },
        FileCase { "commands without regard to case, variables as spelt",
            "NAME Ann\nFOV 110\nBind f +jump\nfov 90\nHostName x\n",
            { { "name", "Ann @0" }, { "var:fov", "90 @3" }, { "var:FOV", "110 @1" }, { "key:f", "+jump @2" },
                { "hostname", "none" } } },
        FileCase { "a single character is its own key", "bind F +jump\nbind f +attack\nbind ; +use\n",
            { { "key:F", "+jump @0" }, { "key:f", "+attack @1" }, { "key:SEMICOLON", "none" } } },
        FileCase { "key names in any case", "bind shift +speed\nbind Mouse1 +attack\n",
            { { "key:SHIFT", "+speed @0" }, { "key:mouse1", "+attack @1" } } },
        FileCase { "a bind the game refuses binds nothing",
            "bind f +jump\nbind f impulse 1\nbind k_shift +speed\nbind f\n",
            { { "key:f", "+jump @0" }, { "key:k_shift", "none" } } },
        FileCase { "unbind and unbindall", "bind f +jump\nbind g +use\nunbind f\nunbindall\nbind h +back\n",
            { { "key:f", "unbound @3" }, { "key:h", "+back @4" } } },
        FileCase { "unbind of one key", "bind f +jump\nunbind f\n", { { "key:f", "unbound @1" } } },
        FileCase { "a bound text may be empty", "bind f \"\"", { { "key:f", " @0" } } },
        FileCase { "an alias runs in place of a variable of its name",
            "sensitivity 3\nalias sensitivity \"echo no\"\nSENSITIVITY 9\nsensitivity 7\n",
            { { "var:sensitivity", "3 @0" } } },
        FileCase {
            "an alias without a text only prints it", "alias fov\nfov 90", { { "var:fov", "90 @1" } } },
        FileCase { "the 1999 release defines it empty", "alias fov\nfov 90", { { "var:fov", "none" } },
            Engine::original },
        FileCase { "a variable takes its first word", "hostname My Server\nsv_gravity 8 00\n",
            { { "hostname", "My @0" }, { "var:sv_gravity", "8 @1" } } },
        FileCase { "\":\" ends a word in the 1999 release", "hostname a:b", { { "hostname", "a @0" } },
            Engine::original },
        FileCase { "current engines keep \":\" inside a word", "hostname a:b", { { "hostname", "a:b @0" } } },
        FileCase { "a \";\" in quotes is text", "hostname \"a;b\"; fov 90",
            { { "hostname", "a;b @0" }, { "var:fov", "90 @0" } } },
        FileCase { "a comment hides its words, not a later \";\"", "fov 90 // fov 10; fov 80\n// fov 70\n",
            { { "var:fov", "80 @0" } } },
        FileCase { "a lone CR ends a line for the document only", "fov 90\rfov 80\nfov 70",
            { { "var:fov", "70 @2" } } },
        FileCase { "a file the 1999 release's buffer cannot hold runs none of it",
            "fov 90\n" + std::string(8192, '\n'), { { "var:fov", "none" } }, Engine::original },
        FileCase { "the game keeps 1023 characters of a command",
            "hostname " + std::string(1020, 'a') + "bcd",
            { { "hostname", std::string(1014, 'a') + " @0" } } },
        FileCase { "an action held at the console, let go, held again",
            "+mlook\nbind \\ +mlook\n-mlook; fov 90\n+MLOOK\n-speed\n",
            { { "held:mlook", "1 @3" }, { "held:MLook", "1 @3" }, { "held:speed", "0 @4" },
                { "held:jump", "none" } } },
        FileCase { "an action in an alias's or a key's text is not run",
            "-mlook\nalias ml \"+mlook\"\nbind m +mlook\n", { { "held:mlook", "0 @0" } } },
        FileCase { "the text before a NUL", std::string("fov 90\nfov 80\0fov 70", 20),
            { { "var:fov", "80 @1" } } },
        // As the game runs a look alias at the end of an autoexec: its text
        // and the aliases it names, there and then, in any case.
        FileCase { "an alias the file runs",
            "alias wide_common \"fov 95; crosshair 2; +mlook\"\n"
            "alias wide \"WIDE_COMMON; bind F10 narrow\"\n"
            "fov 90\n"
            "wide\n"
            "name Ann; fov 100\n",
            { { "var:fov", "100 @4" }, { "var:crosshair", "2 @3" }, { "held:mlook", "1 @3" },
                { "key:F10", "narrow @3" } } },
        FileCase { "an alias's words joined, run after it is defined again",
            "alias go echo\nalias go fov   80\ngo\nalias go \"fov 70\"\n",
            { { "var:fov", "80 @2" } } },
        FileCase { "an alias that runs itself ends",
            "alias loop \"fov 75; wait; loop\"\nloop\ncrosshair 1\n",
            { { "var:fov", "75 @1" }, { "var:crosshair", "1 @2" } } }));

// A row for the question which existing line an edit of fov may overwrite so that the new value is
// the one in force at the end.
struct WriteCase
{
    const char* what;
    std::string text;
    // Counted from 0, like the lines in FileSettings; -1 stands for a file without a slot for the
    // setting.
    int slotLine;
    // Empty when no existing line can be overwritten, so the edit needs a line of its own.
    std::optional<int> written;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.what;
}

// A separate fixture from FileSettingsTest because a TEST_P suite has one parameter type.
class LineToWriteTest : public testing::TestWithParam<WriteCase>
{
};

TEST_P(LineToWriteTest, IsTheLineTheGameTakes)
{
    const WriteCase& c = GetParam();
    // The slot alone is not enough to decide: the text is run first, as a later line that sets fov
    // would override whatever is written to the slot.
    EXPECT_EQ(lineToWrite(readSettings(c.text, Engine::current), "fov", c.slotLine), c.written);
}

INSTANTIATE_TEST_SUITE_P(Edits, LineToWriteTest,
    testing::Values(WriteCase { "set nowhere: the slot", "echo\nfov\n", 1, 1 },
        WriteCase { "set nowhere, no slot: a line added", "echo\n", -1, std::nullopt },
        WriteCase { "set by the slot", "echo\nfov 90\n", 1, 1 },
        WriteCase { "set before the slot", "fov 80\nfov 90\n", 1, 1 },
        WriteCase { "set after the slot, alone", "fov 90\necho\n  fov 80\r\n", 0, 2 },
        // The game reads 1023 characters of a command: one longer is not the
        // setting alone.
        WriteCase { "set after the slot, alone, 1023 characters",
            "fov 90\nfov " + std::string(1019, '9') + "\n", 0, 1 },
        WriteCase { "set after the slot, 1024 characters", "fov 90\nfov " + std::string(1020, '9') + "\n", 0,
            std::nullopt },
        WriteCase { "set after the slot with another command", "fov 90\nfov 80; echo\n", 0, std::nullopt },
        WriteCase { "set after the slot, with a ; after it", "fov 90\nfov 80;\n", 0, std::nullopt },
        WriteCase { "set after the slot after another command", "fov 90\necho; fov 80\n", 0, std::nullopt },
        WriteCase { "set after the slot with a comment", "fov 90\nfov 80 // wide\n", 0, std::nullopt },
        WriteCase { "no slot, set alone", "echo\nfov 80\n", -1, 1 },
        WriteCase { "no slot, set inside an alias only", "alias z \"fov 80\"\n", -1, std::nullopt },
        // The line that runs the alias stays: the edit goes after it.
        WriteCase { "set after the slot by an alias the file runs", "fov 90\nalias z \"fov 80\"\nz\n", 0,
            std::nullopt }));

TEST(DescribeBinding, SaysWhatTheKeyRunsAndWhere)
{
    EXPECT_EQ(describeBinding("f", { "toggle r_fullbright", 36 }), "f: toggle r_fullbright (line 37)");
    EXPECT_EQ(describeBinding("f", {}), "f: not bound");
    // No text but a line: the key was unbound there, which the words tell apart from a key that
    // the file does not mention, as in the check before.
    EXPECT_EQ(describeBinding("f", { std::nullopt, 0 }), "f: not bound (unbound at line 1)");
    // The binding before an edit, passed by pointer; calls that leave it out describe the present
    // binding alone.
    const Binding old { "toggle r_fullbright", 36 };
    EXPECT_EQ(describeBinding("f", { "+jump", 60 }, &old),
        "f: +jump (line 61), replacing toggle r_fullbright (line 37)");
    // An old binding is given here but has no text, so there is nothing to replace and the words
    // must be the same as without one.
    const Binding none;
    EXPECT_EQ(describeBinding("f", { "+jump", 60 }, &none), "f: +jump (line 61)");
}

} // namespace

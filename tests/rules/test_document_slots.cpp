// The slots of a document opened from a file: a slot is where its line is
// of its kind, and a slot that is not there is written as a new last line,
// so that no line a player wrote is lost and the game takes what was typed.
#include "DocumentTestSupport.h"
#include "GameConsole.h"
#include "document/Document.h"
#include "rules/SlotLines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rules = velkard::rules;
using filetest::allLines;
using velkard::Document;
using velkard::kColorSlot;
using velkard::kHostnameSlot;
using velkard::kNameSlot;

namespace {

using namespace std::string_literals;

Document shippedTemplate()
{
    Document list;
    list.load(filetest::templatePath().string());
    return list;
}

const Document& templateList()
{
    static const Document list = shippedTemplate();
    return list;
}

// A document as the program holds one: slots worked out from the shipped
// template, then the file's bytes loaded.
Document opened(const std::string& bytes)
{
    Document doc;
    doc.setSlotKinds(rules::slotKinds(templateList()));
    doc.loadBytes(bytes);
    return doc;
}

// What a player types, in the order the pages write it: the nickname
// keystroke by keystroke with a binding committed in between, a variable,
// the colours, the host name.
constexpr int kSpeedSlot = 5; // cl_forwardspeed
void typeAsAPlayer(Document& doc)
{
    doc.setSlot(kNameSlot, rules::nameLine("A"));
    doc.append("BIND w +forward");
    doc.setSlot(kNameSlot, rules::nameLine("An"));
    doc.setSlot(kNameSlot, rules::nameLine("Ann"));
    doc.setSlot(kSpeedSlot, rules::variableLine(templateList().line(kSpeedSlot), "400"));
    doc.setSlot(kColorSlot, rules::colorLine(4, 3));
    doc.setSlot(kColorSlot, rules::colorLine(4, 6));
    doc.setSlot(kHostnameSlot, rules::hostnameLine("My Server"));
}

const std::string kName = "name Ann";
const std::string kBind = "BIND w +forward";
const std::string kSpeed = "cl_forwardspeed 400";
const std::string kColour = "color 4 6";
const std::string kHost = "hostname \"My Server\"";
// Every slot absent: each is appended at its first write.
const std::vector<std::string> kAllAppended = { kName, kBind, kSpeed, kColour, kHost };

std::string numberedLines(int n, const char* lineEnd = "\r\n")
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? lineEnd : "") + "echo line "s + std::to_string(i);
    return text;
}

// The config.cfg a current engine writes when it quits: LF line ends, its
// bindings, then its archived variables (the name and colours live in
// _cl_name and _cl_color there).
const std::string kEngineConfig = R"(unbindall
bind "TAB" "+showscores"
bind "ENTER" "+jump"
bind "ESCAPE" "togglemenu"
bind "SPACE" "+jump"
bind "+" "sizeup"
bind "," "+moveleft"
bind "-" "sizedown"
bind "." "+moveright"
bind "/" "impulse 10"
bind "0" "impulse 0"
bind "1" "impulse 1"
bind "2" "impulse 2"
bind "3" "impulse 3"
bind "4" "impulse 4"
bind "5" "impulse 5"
bind "6" "impulse 6"
bind "7" "impulse 7"
bind "8" "impulse 8"
bind "=" "sizeup"
bind "\" "+mlook"
bind "`" "toggleconsole"
bind "a" "+moveleft"
bind "d" "+moveright"
bind "s" "+back"
bind "t" "messagemode"
bind "w" "+forward"
bind "~" "toggleconsole"
bind "UPARROW" "+forward"
bind "DOWNARROW" "+back"
bind "LEFTARROW" "+left"
bind "RIGHTARROW" "+right"
bind "ALT" "+strafe"
bind "CTRL" "+attack"
bind "SHIFT" "+speed"
bind "F1" "help"
bind "F2" "menu_save"
bind "F3" "menu_load"
bind "F4" "menu_options"
bind "F5" "menu_multiplayer"
bind "F6" "echo Quicksaving...; wait; save quick"
bind "F9" "echo Quickloading...; wait; load quick"
bind "F10" "quit"
bind "F11" "zoom_in"
bind "F12" "screenshot"
bind "INS" "+klook"
bind "DEL" "+lookdown"
bind "PGDN" "+lookup"
bind "END" "centerview"
bind "MOUSE1" "+attack"
bind "MOUSE2" "+jump"
bind "MWHEELUP" "impulse 10"
bind "MWHEELDOWN" "impulse 12"
_cl_color "0"
_cl_name "player"
_snd_mixahead "0.1"
cl_alwaysrun "1"
cl_backspeed "200"
cl_forwardspeed "200"
cl_sidespeed "350"
crosshair "1"
fov "90"
gamma "0.9"
m_pitch "0.022"
sensitivity "6"
vid_fullscreen "0"
vid_height "768"
vid_width "1024"
viewsize "100"
volume "0.7"
vid_restart
+mlook
)";

// An autoexec.cfg as a player writes one: comments, aliases, bindings and
// settings. Line 5 is an alias, line 47 a comment, line 48 a host name
// with a comment after it, line 49 a colour line.
const std::string kAutoexec = "// autoexec.cfg: Ann's settings\r\n" // 0
                              "// runs after config.cfg at every start\r\n"
                              "\r\n"
                              "// movement\r\n"
                              "cl_bob 0\r\n"
                              "alias +fastrun \"+speed; +forward\"\r\n" // 5
                              "alias -fastrun \"-speed; -forward\"\r\n"
                              "bind SHIFT +fastrun\r\n"
                              "sensitivity 7 // a little faster\r\n"
                              "name \"Old Nick\"\r\n"
                              "\r\n" // 10
                              "// weapons\r\n"
                              "bind 1 \"impulse 1\"\r\n"
                              "bind 2 \"impulse 2\"\r\n"
                              "bind 3 \"impulse 3\"\r\n"
                              "bind 4 \"impulse 4\"\r\n" // 15
                              "bind 5 \"impulse 5\"\r\n"
                              "bind 6 \"impulse 6\"\r\n"
                              "bind 7 \"impulse 7\"\r\n"
                              "bind 8 \"impulse 8\"\r\n"
                              "alias +rl \"impulse 7; +attack\"\r\n" // 20
                              "alias -rl \"-attack\"\r\n"
                              "bind MOUSE2 +rl\r\n"
                              "\r\n"
                              "// chat\r\n"
                              "bind t messagemode\r\n" // 25
                              "bind y messagemode2\r\n"
                              "alias gg \"say good game\"\r\n"
                              "bind F5 gg\r\n"
                              "\r\n"
                              "// view\r\n" // 30
                              "fov 100\r\n"
                              "viewsize 110\r\n"
                              "crosshair 1\r\n"
                              "gamma 0.8\r\n"
                              "\r\n" // 35
                              "// zoom on z\r\n"
                              "alias zoom_in \"fov 50; alias zoom zoom_out\"\r\n"
                              "alias zoom_out \"fov 100; alias zoom zoom_in\"\r\n"
                              "alias zoom zoom_in\r\n"
                              "bind z zoom\r\n" // 40
                              "\r\n"
                              "// sound\r\n"
                              "volume 0.5\r\n"
                              "bgmvolume 0\r\n"
                              "\r\n" // 45
                              "// player\r\n"
                              "// my nickname, colours and server name\r\n" // 47
                              "hostname \"Box\" // LAN party\r\n" // 48
                              "color 13 13\r\n" // 49
                              "\r\n"
                              "echo autoexec done\r\n";

// The shipped template with line 47 in capitals and line 5 a variable in
// capitals: the game runs NAME as name, but knows no CL_FORWARDSPEED nor
// HOSTNAME.
std::string capitals()
{
    std::string text = templateList().text();
    const auto replace = [&](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    replace("name player", "NAME x");
    replace("hostname UNNAMED", "HOSTNAME Box");
    replace("cl_forwardspeed\r\n", "CL_FORWARDSPEED 100\r\n");
    return text;
}

struct FileCase
{
    const char* name;
    std::string bytes;
    std::map<int, std::string> replaced; // the lines the writes rewrote
    std::vector<std::string> appended; // the lines added after the file's
    bool finalLineEnd;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<FileCase> fileCases()
{
    return {
        { "template", templateList().text(),
            { { kSpeedSlot, kSpeed }, { kNameSlot, kName }, { kHostnameSlot, kHost },
                { kColorSlot, kColour } },
            { kBind }, true },
        { "engine config", kEngineConfig, {}, kAllAppended, true },
        { "hand written autoexec", kAutoexec, { { kColorSlot, kColour } }, { kName, kBind, kSpeed, kHost },
            true },
        { "30 lines", numberedLines(30) + "\r\n", {}, kAllAppended, true },
        { "47 lines with a final line end", numberedLines(47) + "\r\n", {}, kAllAppended, true },
        { "47 lines without a final line end", numberedLines(47), {}, kAllAppended, false },
        { "47 lines with lone LF ends", numberedLines(47, "\n") + "\n", {}, kAllAppended, true },
        { "name in capitals", capitals(), { { kNameSlot, kName }, { kColorSlot, kColour } },
            { kBind, kSpeed, kHost }, true },
        { "empty file", "", {}, kAllAppended, true },
    };
}

class PlayersFile : public testing::TestWithParam<FileCase>
{
};

TEST_P(PlayersFile, KeepsEveryLineAndTheGameTakesWhatWasTyped)
{
    const FileCase& c = GetParam();
    const Document before = opened(c.bytes);
    Document doc = opened(c.bytes);

    typeAsAPlayer(doc);

    std::vector<std::string> expected = allLines(before);
    for (const auto& [index, line] : c.replaced)
        expected[static_cast<std::size_t>(index)] = line;
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(allLines(doc), expected);
    EXPECT_EQ(doc.endsWithLineEnd(), c.finalLineEnd);
    EXPECT_EQ(doc.size(), doc.text().size());

    velkard::test::GameConsole game;
    game.exec(doc.text());
    EXPECT_EQ(game.value("name"), "Ann");
    EXPECT_EQ(game.value("hostname"), "My Server");
    EXPECT_EQ(game.value("color"), "4 6");
    EXPECT_EQ(game.value("cl_forwardspeed"), "400");
    EXPECT_EQ(game.bindings().at("w"), "+forward");

    // Each slot reads its own line; saved and opened again, every line stays.
    EXPECT_EQ(doc.slotView(kNameSlot), kName);
    EXPECT_EQ(doc.slotView(kColorSlot), kColour);
    EXPECT_EQ(allLines(opened(doc.text())), expected);
}

INSTANTIATE_TEST_SUITE_P(Slots, PlayersFile, testing::ValuesIn(fileCases()), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST(Slots, TemplateRoundTripsByteForByte)
{
    const std::string bytes = templateList().text();
    Document doc = opened(bytes);
    for (int slot = 0; slot < velkard::kSlotCount; ++slot)
        EXPECT_EQ(doc.slotLine(slot), slot) << slot;
    // Writing back what each slot holds changes nothing.
    for (int slot = 0; slot < velkard::kVariableCount; ++slot)
        doc.setSlot(slot, templateList().line(slot));
    doc.setSlot(kNameSlot, rules::nameLine("player"));
    doc.setSlot(kHostnameSlot, rules::hostnameLine("UNNAMED"));
    doc.setSlot(kColorSlot, rules::colorLine(0, 0));
    EXPECT_EQ(doc.text(), bytes);
}

// Which line at a slot's index is that slot's: the head word as the game
// looks it up, followed by a blank or nothing, one command and no comment.
TEST(Slots, PresentOnlyWhereTheLineIsTheSlotsKind)
{
    struct Case
    {
        int slot;
        std::string line;
        bool present;
    };
    const Case cases[] = {
        { kNameSlot, "name Ann", true },
        { kNameSlot, "name", true },
        { kNameSlot, "NAME x", true },
        { kNameSlot, "Name\tx", true },
        { kNameSlot, "name \"a;b // c\"", true },
        { kNameSlot, "names x", false },
        { kNameSlot, " name x", false },
        { kNameSlot, "// name x", false },
        { kNameSlot, "_cl_name \"player\"", false },
        { kNameSlot, "name Ann; exec more.cfg", false },
        { kNameSlot, "name Ann // me", false },
        { kNameSlot, "alias n \"name Ann\"", false },
        { kNameSlot, "", false },
        { kHostnameSlot, "hostname Box", true },
        { kHostnameSlot, "HOSTNAME Box", false },
        { kColorSlot, "color 4 6", true },
        { kColorSlot, "COLOR 4 6", true },
        { kColorSlot, "colour 4 6", false },
        { kSpeedSlot, "cl_forwardspeed", true },
        { kSpeedSlot, "cl_forwardspeed \"400\"", true },
        { kSpeedSlot, "CL_FORWARDSPEED 400", false },
        { kSpeedSlot, "cl_backspeed 400", false },
        { 0, "cl_anglespeedkey 2", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text;
        for (int i = 0; i < velkard::kSlotCount; ++i)
            text += (i == c.slot ? c.line : "echo") + "\r\n"s;
        const Document doc = opened(text);
        EXPECT_EQ(doc.slotLine(c.slot), c.present ? c.slot : -1);
        EXPECT_EQ(doc.slotView(c.slot), c.present ? c.line : "");
    }
}

TEST(Slots, AbsentSlotWritesObeyTheCutAndTheCap)
{
    // The cut at 255, as for any other line.
    Document doc = opened(numberedLines(3));
    doc.setSlot(kNameSlot, "name " + std::string(300, 'n'));
    EXPECT_EQ(doc.line(3), "name " + std::string(250, 'n'));
    EXPECT_EQ(doc.slotLine(kNameSlot), 3);

    // A write that would pass the cap is refused and changes nothing; the
    // slot stays absent.
    const std::size_t room = 10;
    std::string full;
    while (full.size() + 200 <= velkard::kMaxTextSize - room)
        full += "// " + std::string(195, 'z') + "\r\n";
    full += "// " + std::string(velkard::kMaxTextSize - room - full.size() - 5, 'z') + "\r\n";
    ASSERT_EQ(full.size(), velkard::kMaxTextSize - room);
    Document nearCap = opened(full);
    filetest::expectErrorText(
        [&] { nearCap.setSlot(kNameSlot, "name Annabelle"); }, "Unable to insert a line");
    EXPECT_EQ(nearCap.text(), full);
    EXPECT_EQ(nearCap.slotLine(kNameSlot), -1);
    nearCap.setSlot(kNameSlot, "name A");
    EXPECT_EQ(nearCap.slotView(kNameSlot), "name A");
    EXPECT_EQ(nearCap.size(), nearCap.text().size());
}

TEST(Slots, AnAppendedSlotLineStaysTheSlotsUntilItGoes)
{
    Document doc = opened("echo a");
    doc.setSlot(kNameSlot, "name A");
    doc.append("BIND w +forward");
    doc.setSlot(kNameSlot, "name B");
    EXPECT_EQ(doc.text(), "echo a\r\nname B\r\nBIND w +forward");

    // Emptied as the last line it goes, and the slot with it.
    Document last = opened("echo a");
    last.setSlot(kNameSlot, "name A");
    last.setLine(1, "");
    EXPECT_EQ(last.slotLine(kNameSlot), -1);
    last.setSlot(kNameSlot, "name B");
    EXPECT_EQ(last.text(), "echo a\r\nname B\r\n");

    // A new load works the slots out from its own lines.
    doc.loadBytes(templateList().text());
    EXPECT_EQ(doc.slotLine(kNameSlot), kNameSlot);
    doc.loadBytes("echo a\r\n");
    EXPECT_EQ(doc.slotLine(kNameSlot), -1);
}

} // namespace

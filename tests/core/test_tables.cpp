// Every fixed list the forms offer, item by item and in order, against the
// lists the program is meant to show.
#include "rules/KeyBinding.h"
#include "rules/Tables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace velkard::rules;

namespace {

// Copies one text from each row into a vector, in table order, so that tables with different row
// types can be compared with a plain list and a mismatch prints as strings. The field argument is
// a callable that picks the text; emplace_back builds the string from whatever text type it
// returns.
template <typename Table, typename Field> std::vector<std::string> column(const Table& table, Field field)
{
    std::vector<std::string> texts;
    for (const auto& row : table)
        texts.emplace_back(field(row));
    return texts;
}

// The position of an item counts as much as its spelling, so an inserted or moved row fails here
// even if the set of names is right.
TEST(Tables, CommandsInTheirOrder)
{
    const std::vector<std::string> expected = { "ALIAS", "BF", "CLEAR", "CMD", "COM1", "COM2", "CONNECT",
        "DECIMATE_SFX", "DECIMATE_SFX_SPEED", "DECIMATE_SFX_WIDTH", "DISCONNECT", "ECHO", "EDICT",
        "EDICTCOUNT", "EDICTS", "EXEC", "FLY", "FOV", "FRAGLIMIT", "GOD", "GRABNEXTSND", "HOSTNAME",
        "IMPULSE0", "IMPULSE1", "IMPULSE2", "IMPULSE3", "IMPULSE4", "IMPULSE5", "IMPULSE6", "IMPULSE7",
        "IMPULSE8", "IMPULSE9", "KILL", "KILLSERVER", "LOOKSPRING", "MAP", "MESSAGEMODE", "MOUSE1", "MOUSE2",
        "MOUSE3", "NAME", "NO", "NOCLIP", "NOSOUND", "NOTARGET", "NUMCHANNELS", "PAUSABLE", "PAUSE", "PLAY",
        "PLAYVOL", "POINTFILE", "PROFILE", "PROGRESTART", "QUIT", "RECORD", "RESTART", "RMSR", "SAVESND",
        "SAY", "SBINFO", "SCREENSHOT", "SENSITIVITY", "SIZEDOWN", "SIZEUP", "SLIST", "SOUND", "SOUNDINFO",
        "SOUNDLIST", "SPAWN", "STATUS", "STOPSOUND", "STUFFCMDS", "TEAMPLAY", "TEMP1", "TIMELIMIT",
        "TIMEREFRESH", "TOGGLECONSOLE", "VERSION", "VIEWSIZE", "YES", "D_ADRAWFLAT", "HOST_SPEEDS",
        "NET_STATS", "NET_SPEEDS ", "R_ALIASSTATS", "R_CLEARCOLOR", "R_CSHIFT", "R_DMABUF", "R_DRAWENTITIES",
        "R_DRAWFLAT", "R_DRAWORDER", "R_DSPEEDS", "R_EDGECOUNT", "R_FULLBRIGHT", "R_GRAPHHEIGHT",
        "R_SHOWPOLYS", "R_SHOWVERTS", "R_SPEEDS", "R_TIMEGRAPH", "R_WAVE", "SCR_SHOWCACHETHRASH",
        "VID_DESCRIBECURRENTMODE", "VID_DESCRIBEMODE", "VID_DESCRIBEMODES" };
    EXPECT_EQ(column(kCommands, [](const Command& c) { return c.item; }), expected);
    // The blank at the end of "NET_SPEEDS " is part of the item, and the lookup needs it. Counting
    // from 0 it is entry 83, so adding a command before it means changing this index too.
    EXPECT_EQ(findCommand("NET_SPEEDS "), &kCommands[83]);
    // The table does hold "MAP", so this shows that the lookup distinguishes upper and lower case.
    EXPECT_EQ(findCommand("map"), nullptr);
}

TEST(Tables, VariablesInTheirOrder)
{
    // "cl_bobup " and "sv_nostep " end in a blank, as the table has them; trimming either side
    // alone breaks the comparison.
    const std::vector<std::string> expected = { "cl_angelspeedkey", "cl_backspeed", "cl_bob", "cl_bobcycle",
        "cl_bobup ", "cl_forwardspeed", "cl_movespeedkey", "cl_nolerp", "cl_pitchcenterspeed",
        "cl_pitchdriftspeed", "cl_pitchspeed", "cl_rollangle", "cl_rollspeed", "cl_sidespeed", "cl_ticrate",
        "cl_upspeed", "cl_yawspeed", "host_framerate", "host_linerefresh", "net_messagetimeout",
        "net_nakgracetime", "net_packettimeout", "scr_colorcon", "scr_conspeed", "scr_ofsx", "scr_ofsy",
        "scr_ofsz", "scr_xparcon", "sfx_asynch", "snd_timing", "sv_accelerate", "sv_aim", "sv_friction",
        "sv_gravity", "sv_idealpitchscale", "sv_maxspeed", "sv_nostep ", "sv_stopspeed", "sys_nostdout",
        "sys_ticrate", "v_kickpitch", "v_kickroll", "v_kicktime", "vid_mode", "vid_nummodes", "vid_testmode",
        "vid_wait" };
    // The rows are the texts themselves, so the field function just hands each one back.
    EXPECT_EQ(column(kVariables, [](std::string_view v) { return v; }), expected);
}

TEST(Tables, ColoursByNumber)
{
    const std::vector<std::string> expected
        = { "White", "Brown", "Light Blue Green", "Green/Brown", "Maroon", "Light Brown", "Pink",
              "Light Brown", "Purple", "Purple", "Gray Brown", "Hunter Green", "Yellow/Brown" };
    // The position is the colour's number, from 0 to 12. Light Brown stands at 5 and 7 and Purple
    // at 8 and 9, so a name does not identify one number. The loops below check each pair both
    // ways: equal names need equal swatches, and different names need different ones.
    EXPECT_EQ(column(kColours, [](const Colour& c) { return c.name; }), expected);
    // A name shown twice shows the same swatch; different names differ.
    for (std::size_t i = 0; i < kColourCount; ++i)
        for (std::size_t j = 0; j < kColourCount; ++j)
            EXPECT_EQ(kColours[i].swatch == kColours[j].swatch, kColours[i].name == kColours[j].name)
                << i << ' ' << j;
}

// Each movement as it is written: bound alone to the key w, and as one
// word of a sequence.
TEST(Tables, MovementsWithTheirWrittenWords)
{
    // Holds one movement in both written forms: single is the whole line for a lone binding,
    // sequence only the piece that the movement adds to a line being collected.
    struct Row
    {
        std::string item, single, sequence;
        // Lets the rows be compared as wholes. The failure message adds the index and item, since
        // GoogleTest has no readable way to print this type.
        bool operator==(const Row&) const = default;
    };
    // The rows follow three patterns. A word starting with "+" is bound bare and joins a sequence
    // without a blank. Other single words are bound bare too, but get a blank before them in a
    // sequence. The impulse commands contain a blank, so a lone binding puts them in quotes:
    // "impulse 0" alone, but " impulse 0;" as part of a sequence.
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
    // The starting point for each movement below. It is const and commitPress returns its new
    // state, so one movement's text does not run into the next.
    const KeyPageState collecting = enterSequence({});
    const std::string head = "BIND w \"";
    std::vector<Row> rows;
    // The expected rows are not compared with stored text but with what commitPress makes of each
    // table entry, so the test covers the table and the writing rules together.
    for (int i = 0; i < int(kMovementCount); ++i) {
        // The input offers both a typed key and a named one. With false as the first value it is
        // the typed w that appears in the lines, not SHIFT.
        const CommitInput input { false, "w", "k_shift", i };
        const std::string sequence = commitPress(collecting, input).state.sequence;
        // The same input is committed twice, once while collecting and once from a default state,
        // where value() throws if there is no line to append. The opening "BIND w" with its quote
        // is cut from the sequence; text that starts otherwise is kept whole, so the mismatch
        // shows in full.
        rows.push_back({ std::string(kMovements[std::size_t(i)].item), commitPress({}, input).append.value(),
            sequence.starts_with(head) ? sequence.substr(head.size()) : sequence });
    }
    // An ASSERT, because the loop below indexes both lists with the same number.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "index " << i << ": " << rows[i].item;
}

TEST(Tables, NamedKeysWithTheGamesNames)
{
    // The game's name is not always the item in capitals without its prefix: k_insert becomes INS,
    // and the mouse buttons keep their lower case. The last row is an entry with neither item nor
    // name, and it counts as part of the table.
    const std::vector<std::pair<std::string, std::string>> expected
        = { { "k_shift", "SHIFT" }, { "k_ctrl", "CTRL" }, { "k_alt", "ALT" }, { "k_space", "SPACE" },
              { "k_enter", "ENTER" }, { "k_pgdn", "PGDN" }, { "k_pgup", "PGUP" }, { "k_end", "END" },
              { "k_insert", "INS" }, { "k_home", "HOME" }, { "k_del", "DEL" }, { "mouse1", "mouse1" },
              { "mouse2", "mouse2" }, { "", "" } };
    std::vector<std::pair<std::string, std::string>> rows;
    for (const NamedKey& key : kNamedKeys)
        rows.emplace_back(key.item, key.name);
    EXPECT_EQ(rows, expected);
}

} // namespace

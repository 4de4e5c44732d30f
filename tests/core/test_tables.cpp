// Every fixed list the forms offer, item by item and in order, against the
// lists the program is meant to show.
#include "rules/Tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkard::rules;

namespace {

template <typename Table, typename Field> std::vector<std::string> column(const Table& table, Field field)
{
    std::vector<std::string> texts;
    for (const auto& row : table)
        texts.emplace_back(field(row));
    return texts;
}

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
    EXPECT_EQ(column(kCommands, [](std::string_view c) { return c; }), expected);
}

TEST(Tables, VariablesInTheirOrder)
{
    const std::vector<std::string> expected = { "cl_angelspeedkey", "cl_backspeed", "cl_bob", "cl_bobcycle",
        "cl_bobup ", "cl_forwardspeed", "cl_movespeedkey", "cl_nolerp", "cl_pitchcenterspeed",
        "cl_pitchdriftspeed", "cl_pitchspeed", "cl_rollangle", "cl_rollspeed", "cl_sidespeed", "cl_ticrate",
        "cl_upspeed", "cl_yawspeed", "host_framerate", "host_linerefresh", "net_messagetimeout",
        "net_nakgracetime", "net_packettimeout", "scr_colorcon", "scr_conspeed", "scr_ofsx", "scr_ofsy",
        "scr_ofsz", "scr_xparcon", "sfx_asynch", "snd_timing", "sv_accelerate", "sv_aim", "sv_friction",
        "sv_gravity", "sv_idealpitchscale", "sv_maxspeed", "sv_nostep ", "sv_stopspeed", "sys_nostdout",
        "sys_ticrate", "v_kickpitch", "v_kickroll", "v_kicktime", "vid_mode", "vid_nummodes", "vid_testmode",
        "vid_wait" };
    EXPECT_EQ(column(kVariables, [](std::string_view v) { return v; }), expected);
}

TEST(Tables, ColoursByNumber)
{
    const std::vector<std::string> expected
        = { "White", "Brown", "Light Blue Green", "Green/Brown", "Maroon", "Light Brown", "Pink",
              "Light Brown", "Purple", "Purple", "Gray Brown", "Hunter Green", "Yellow/Brown" };
    EXPECT_EQ(column(kColours, [](const Colour& c) { return c.name; }), expected);
    // A name shown twice shows the same swatch; different names differ.
    for (std::size_t i = 0; i < kColourCount; ++i)
        for (std::size_t j = 0; j < kColourCount; ++j)
            EXPECT_EQ(kColours[i].swatch == kColours[j].swatch, kColours[i].name == kColours[j].name)
                << i << ' ' << j;
}

TEST(Tables, MovementsWithTheirWords)
{
    struct Row
    {
        std::string item, single, sequence;
        bool isSigned;
        bool operator==(const Row&) const = default;
    };
    const std::vector<Row> expected = {
        { "Move Forwards", "forward", "forward;", true },
        { "Move Backwards", "backward", "backward;", true },
        { "Move Left", "left", "left;", true },
        { "Move Right", "right", "right;", true },
        { "Strafe", "strafe", "strafe;", true },
        { "Strafe Right", "moveright", "moveright;", true },
        { "Strafe Left", "moveleft", "moveleft;", true },
        { "Look Down", "lookdown", "lookdown;", true },
        { "Look Up", "lookup", "lookup;", true },
        { "Freelook Mode", "look", "look;", true },
        { "Run", "speed", "speed;", true },
        { "Jump", "jump", "jump;", true },
        { "Bounce", "moveup", "moveup;", true },
        { "Attack", "attack", "attack;", true },
        { "Weapon 0", "impulse0", "impulse0;", true },
        { "Weapon 1", "impulse1", "impulse1;", true },
        { "Weapon 2", "impulse2", "impulse2;", true },
        { "Weapon 3", "impulse3", "impulse3;", true },
        { "Weapon 4", "impulse4", "impulse4;", true },
        { "Weapon 5", "impulse5", "impulse5;", true },
        { "Weapon 6", "impulse6", "impulse6;", true },
        { "Weapon 7", "impulse7", "impulse7;", true },
        { "Weapon 8", "impulse8", "impulse8;", true },
        { "Weapon 9", "impulse9", "impulse9;", true },
        { "Show Scores", "showscores", "showscores;", true },
        { "Message Mode", "messagemode", "messagemode;", true },
        { "Toggle Console", "toggleconsole", "toggleconsole;", true },
        { "Quit", " quit", " quit;", false },
        { "Pause", " pause", " pause;", false },
        { "Screen Up", " sizeup", " sizeup;", false },
        { "Screen Down", " sizedown", " sizedown;", false },
        { "Screenshot", " screenshot", " screenshot;", false },
        { "Clipping Mode", " noclip", " noclip;", false },
        { "God Mode", " god", " god;", false },
    };
    std::vector<Row> rows;
    for (const Movement& m : kMovements)
        rows.push_back({ std::string(m.item), std::string(m.single), std::string(m.sequence), m.isSigned });
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "index " << i << ": " << rows[i].item;
}

TEST(Tables, NamedKeysInTheirOrder)
{
    const std::vector<std::string> expected = { "k_shift", "k_ctrl", "k_alt", "k_space", "k_enter", "k_pgdn",
        "k_pgup", "k_end", "k_insert", "k_home", "k_del", "mouse1", "mouse2", "" };
    EXPECT_EQ(column(kNamedKeys, [](std::string_view k) { return k; }), expected);
}

} // namespace

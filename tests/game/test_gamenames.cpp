// The names each engine knows, as its compiled list gives them, and the
// sets that hold names.
#include "game/GameNames.h"
#include "game/NameSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace velkard::game;

namespace {

// Each engine's list holds names of its own, its keys, and lacks those of
// others: one row an engine, each name as its source registers it.
struct NamesCase
{
    Engine engine;
    const char* command;
    const char* variable;
    const char* key;
    const char* notAName; // a name another engine has
};

// Each row is named after its engine, as --engine names it.
void PrintTo(const NamesCase& c, std::ostream* os)
{
    static const char* const names[kEngineCount] = { "original", "quakespasm", "ironwail", "vkquake",
        "quakespasm-spiked", "joequake", "ezquake", "fte", "darkplaces" };
    *os << names[static_cast<std::size_t>(c.engine)];
}

class EngineNames : public testing::TestWithParam<NamesCase>
{
};

TEST_P(EngineNames, HoldEachEnginesOwn)
{
    const NamesCase& c = GetParam();
    const GameNames& names = gameNames(c.engine);
    EXPECT_TRUE(names.isCommand(c.command));
    EXPECT_TRUE(names.isVariable(c.variable));
    EXPECT_TRUE(names.isKey(c.key));
    EXPECT_FALSE(names.isCommand(c.notAName) || names.isVariable(c.notAName));
    // Every engine has the commands the check reads.
    for (const char* command : { "bind", "unbind", "alias", "exec" })
        EXPECT_TRUE(names.isCommand(command)) << command;
}

INSTANTIATE_TEST_SUITE_P(Profiles, EngineNames,
    testing::Values(NamesCase { Engine::original, "changelevel2", "gl_keeptjunctions", "AUX32", "cvarlist" },
        NamesCase { Engine::current, "cvarlist", "r_lightmapwide", "KP_5", "cl_gun_x" },
        NamesCase { Engine::ironwail, "+altmodifier", "cl_gun_x", "CAPSLOCK", "autofastload" },
        NamesCase { Engine::vkquake, "fastload", "host_phys_max_ticrate", "MOUSE5", "joy_deadzone" },
        NamesCase { Engine::spiked, "enablecsqc", "joy_deadzone", "KP_5", "cl_gun_x" },
        NamesCase { Engine::joequake, "billiards_save", "cl_demospeed", "MOUSE6", "+fire" },
        NamesCase { Engine::ezquake, "+fire", "cl_warncmd", "RALT", "+weaponwheel" },
        NamesCase { Engine::fte, "+weaponwheel", "cmd_maxbuffersize", "APOSTROPHE", "+button9" },
        NamesCase { Engine::darkplaces, "+button9", "cl_movement", "JOY5", "+weaponwheel" }));

// Names made at run time, listed by hand; defaults as the source sets them,
// the game data's default.cfg beside the 1999 release's names.
TEST(EngineNames, HoldRunTimeNamesDefaultsAndDefaultCfg)
{
    EXPECT_TRUE(gameNames(Engine::original).isCommand("com1"));
    EXPECT_TRUE(gameNames(Engine::ezquake).isVariable("hud_clock_show"));
    EXPECT_TRUE(gameNames(Engine::ezquake).isVariable("hud_group1_show"));
    EXPECT_EQ(gameNames(Engine::current).defaultOf("host_maxfps"), "72");
    EXPECT_EQ(gameNames(Engine::current).defaultOf("cl_nosuchvariable"), std::nullopt);
    for (const Engine engine : { Engine::current, Engine::original }) {
        const auto& aliases = gameNames(engine).defaultAliases();
        EXPECT_NE(std::find(aliases.begin(), aliases.end(), "zoom_in"), aliases.end());
    }
    EXPECT_TRUE(gameNames(Engine::fte).defaultAliases().empty());
}

// Names a file defines are hashed with a key. Every name made of the
// pieces "10" and "0\x10" shares one hash of the unkeyed kind (each piece
// adds the same to it); the keyed hash tells the 1,024 of them apart, and
// the set finds each again, letter case ignored.
TEST(NameSet, SpreadsNamesWrittenToCollide)
{
    std::vector<std::string> names = { "" };
    for (int piece = 0; piece < 10; ++piece) {
        std::vector<std::string> longer;
        for (const std::string& name : names) {
            longer.push_back(name + "10");
            longer.push_back(name + std::string("0\x10", 2));
        }
        names = std::move(longer);
    }
    names.push_back("Attack2");
    std::set<std::size_t> unkeyed;
    std::set<std::size_t> keyed;
    KeyedFoldedNames set;
    for (const std::string& name : names) {
        if (name != "Attack2")
            unkeyed.insert(FoldedName::hash(name));
        keyed.insert(KeyedFoldedName::hash(name));
        set.insert(name);
    }
    EXPECT_EQ(unkeyed.size(), 1u);
    EXPECT_EQ(keyed.size(), names.size());
    for (const std::string& name : names)
        EXPECT_TRUE(set.contains(name)) << name;
    EXPECT_TRUE(set.contains("aTTACK2"));
    EXPECT_FALSE(set.contains("1010"));

    // The names as spelt, hashed a word at a time: every length of tail.
    NameSet<KeyedExactName> spelt;
    std::set<std::size_t> exact;
    for (const std::string& name : names) {
        spelt.insert(name);
        exact.insert(KeyedExactName::hash(name));
    }
    EXPECT_EQ(exact.size(), names.size());
    for (const std::string& name : names)
        EXPECT_TRUE(spelt.contains(name)) << name;
    EXPECT_FALSE(spelt.contains("attack2"));
    const std::string word = "abcdefghijklmnopq";
    for (std::size_t n = 0; n <= word.size(); ++n) {
        std::string other = word.substr(0, n);
        EXPECT_EQ(spelt.indexOf(other), std::string_view::npos) << other;
        spelt.insert(other);
        EXPECT_TRUE(spelt.contains(other)) << other;
        if (n > 0) {
            other.back() = '_'; // the last byte alone tells them apart
            EXPECT_NE(KeyedExactName::hash(other), KeyedExactName::hash(word.substr(0, n)));
            EXPECT_FALSE(spelt.contains(other)) << other;
        }
    }
}

} // namespace

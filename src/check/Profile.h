// How each engine's console reads a file, beyond the names it knows: its
// limits, its start, and what it does with a name it does not know. Read
// from each engine's public source; the names themselves are GameNames.
#pragma once

#include "game/GameNames.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkard::check {

// How the console cuts a command into words.
enum class WordRules {
    original, // { } ( ) ' : are words of their own; "/*" is text
    netQuake, // { } ( ) ' are words of their own, ":" stays in a word; "/*" starts a comment
    plain // only blanks end a word, outside quotes (the QuakeWorld line, FTE, DarkPlaces)
};

// What the engine does with a command whose name it does not know.
enum class Unknown {
    prints, // prints "Unknown command"
    quiet, // prints nothing while it starts (and its warning is off by default)
    toTheMod // hands it to the mod's QuakeC first, which may know it
};

struct Profile
{
    game::Engine engine;
    std::string_view name; // as --engine takes it
    std::string_view title; // as the findings name it
    WordRules words;
    // "//" hides a ";" after it, to the end of the line.
    bool commentHidesSemicolon;
    // The command buffer: a file of this many bytes or more is not run.
    std::size_t buffer;
    // The longest command the buffer hands on (0: no limit), and whether
    // a longer one overruns the engine's memory rather than being cut.
    std::size_t longestCommand;
    bool overruns;
    // Variables are found in any case (else only as spelt).
    bool variablesFoldCase;
    // bind joins the words after the key (else it takes one text).
    bool bindJoinsWords;
    // Keys as the 1999 release reads them: a capital letter names a key the
    // keyboard never sends, and ESCAPE's binding never runs.
    bool keysAsOriginal;
    Unknown unknown;
    // The start files, in the order the engine runs them.
    std::array<std::string_view, 3> start;
    // How its start differs from Quakespasm's, told on a start file.
    std::string_view startNote = {};
    // Its own default.cfg is part of its public source (kept as data).
    bool defaultCfgInSource = false;
    // The engine whose list holds what the default.cfg it runs defines:
    // its own, or the game data's (kept with the 1999 release's names);
    // none for one that runs no default.cfg.
    std::optional<game::Engine> defaultCfg = game::Engine::original;
    // The text it writes on the first line of its config.cfg, if any.
    std::string_view banner = {};
    // The engine warns of a value of this variable: the name, the lowest
    // value that gets the warning (0: any value but 0), and the text.
    struct ValueWarning
    {
        std::string_view variable;
        double above;
        std::string_view text;
    };
    std::span<const ValueWarning> valueWarnings = {};

    const game::GameNames& names() const { return game::gameNames(engine); }
};

const Profile& profile(game::Engine engine);

// Every engine, in the order the check prefers one to another when both
// know as many of a file's names.
std::span<const game::Engine> engines();

// "original", "current" (also "quakespasm"), "ironwail", ...
std::optional<game::Engine> engineNamed(std::string_view name);

// The names --engine takes, for its help and its error.
std::string engineNameList();

} // namespace velkard::check

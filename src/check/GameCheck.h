// What the game will make of a configuration file, found without running
// any of it:
//
//   file bytes --(the document's byte rules)--> text --(command buffer: LF, ";")--> commands
//   commands --(the console's tokenizer)--> words --(each command's own reading)--> findings
//
// A bound or alias text is read again the same way, as the game reads it
// when the key is pressed or the alias runs. Each engine reads by its
// Profile, with its lists of names from GameNames; without an engine given,
// the one that knows most of the file's names. Findings are in the file's
// Windows-1252.
#pragma once

#include "check/Profile.h"
#include "game/GameNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::check {

enum class Severity {
    error, // the game refuses the line or the file
    warning, // the game reads it otherwise than it looks
    note // advice
};

struct Finding
{
    int line; // from 1, counting line feeds as grep -n does
    int column; // from 1, in bytes
    Severity severity;
    std::string text;
    std::size_t offset = 0; // of its place in the text
};

// The findings for a file's bytes alone, by one engine, in the order of
// their places. fileName (the name alone, or a path) gives the note on
// config.cfg.
std::vector<Finding> checkText(std::string_view bytes, game::Engine engine, std::string_view fileName = {});

struct CheckResult
{
    game::Engine engine = game::Engine::current; // the engine checked by
    // The text of the note that names the engine chosen for the file, one
    // of the findings; empty when the engine was given.
    std::string choice;
    std::vector<Finding> findings;
};

// A file as the game's start runs it: what the other start files of its
// folder and the engine's own default.cfg define is known (a name used as
// the file runs must be defined before it; a key's text runs after the
// whole start). Without an engine, the one its first line names, or the one
// that knows most of its names, said in a note on line 1 that ends with
// howToChoose ("choose another with --engine=NAME").
CheckResult checkStartFile(std::string_view bytes, std::optional<game::Engine> engine,
    const std::string& fileName, std::string_view howToChoose);

// How much of a file checkFile reads: 16 times what a current engine's
// command buffer holds, whose game runs none of a file past 256 KiB.
inline constexpr std::size_t kCheckedBytes = 4 << 20;

// Reads a file, as the document's load reads it (up to its first NUL), but
// of any size up to kCheckedBytes, and checks it so. Throws velkard::Error
// when it cannot be read.
CheckResult checkFile(const std::string& fileName, std::optional<game::Engine> engine,
    std::string_view howToChoose = "choose another with --engine=NAME");

std::string_view severityName(Severity severity);

// "2 errors, 1 warning (Quakespasm)" for a result with errors or warnings;
// empty for one without.
std::string summaryOf(const CheckResult& result);

// "FILE:LINE:COLUMN: warning: TEXT", in UTF-8, the file name shown as
// shownFileName shows it and the text's control characters escaped the
// same way, so that no line or name of a file sends a control to the
// terminal.
std::string formatFinding(std::string_view fileName, const Finding& finding);

// A file name to print: its own bytes, so that an editor finds the file,
// but control characters escaped as a compiler escapes them: C0 and DEL
// as "\t", "\n", "\r", else "\x" and two hex digits ("\x1b"); a C1
// character by its two UTF-8 bytes ("\xc2\x9b"), and a byte 0x80 to
// 0x9F outside UTF-8, which an 8-bit terminal reads as one, as itself.
std::string shownFileName(std::string_view name);

} // namespace velkard::check

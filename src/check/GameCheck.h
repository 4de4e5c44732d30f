// What the game will make of a configuration file, found without running
// any of it:
//
//   file bytes --(the document's byte rules)--> text --(command buffer: LF, ";")--> commands
//   commands --(the console's tokenizer)--> words --(each command's own reading)--> findings
//
// A bound or alias text is read again the same way, as the game reads it
// when the key is pressed or the alias runs. Findings are in the file's
// Windows-1252; the lists of names come from GameNames.
#pragma once

#include "check/GameNames.h"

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
    int line; // from 1, counting line ends as the document does
    int column; // from 1, in bytes
    Severity severity;
    std::string text;
};

// The findings for a file's bytes, in the order of their places. fileName
// (the name alone, or a path) gives the note on config.cfg.
std::vector<Finding> checkText(std::string_view bytes, Engine engine, std::string_view fileName = {});

// Reads a file of any size, as the document's load reads it, and checks
// it. Throws velkard::Error when it cannot be read.
std::vector<Finding> checkFile(const std::string& fileName, Engine engine);

std::string_view severityName(Severity severity);

// "FILE:LINE:COLUMN: warning: TEXT", in UTF-8 apart from the file name's
// own bytes.
std::string formatFinding(std::string_view fileName, const Finding& finding);

// "original" or "current".
std::optional<Engine> engineNamed(std::string_view name);

} // namespace velkard::check

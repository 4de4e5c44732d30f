// velkard --check: the game check's findings for files named on the command
// line, printed as compilers print theirs.
#pragma once

#include "check/GameCheck.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace velkard {

// Prints every file's findings to out, then a line that counts them when a
// file has errors or warnings, and why a file cannot be read to err. Each
// file is checked by engine, or by the engine chosen for it. Returns 0
// when there is no error or warning (notes do not count), 1 when there
// are, 2 when a file could not be read.
int runCheck(const std::vector<std::string>& files, std::optional<game::Engine> engine, std::FILE* out,
    std::FILE* err);

} // namespace velkard

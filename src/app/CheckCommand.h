// velkard --check: the game check's findings for files named on the command
// line, printed as compilers print theirs.
#pragma once

#include "check/GameCheck.h"

#include <cstdio>
#include <string>
#include <vector>

namespace velkard {

// Prints every file's findings to out, and why a file cannot be read to
// err. Returns 0 when there is no finding, 1 when there are, 2 when a file
// could not be read.
int runCheck(const std::vector<std::string>& files, check::Engine engine, std::FILE* out, std::FILE* err);

} // namespace velkard

// The command line: velkard [--help] [--version] [FILE], or velkard --check
// [--engine=NAME] FILE... It is read before the application
// connects to the display, so --help, --version and --check work where
// there is none (a terminal, ssh). The toolkit's own options
// (-platform, -display, -style, ...) are let through for it to take.
#pragma once

#include "check/GameCheck.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace velkard {

struct CommandLine
{
    // The file to open at start, as the bytes it was given in.
    std::optional<std::string> file;
    // --check: the files to check, as given, and the engine to check them
    // by (none: the one that fits each file); no window is opened.
    bool check = false;
    std::vector<std::string> checkFiles;
    std::optional<game::Engine> engine;
    // Set when the program is to end at once with this status, after
    // printing out (to standard output) and errors (to standard error).
    std::optional<int> exitStatus;
    QString out;
    QString errors;
};

// arguments are the program's argv, bytes as given, the program's name
// first. The usage names the program "velkard".
CommandLine readCommandLine(const std::vector<std::string>& arguments);

} // namespace velkard

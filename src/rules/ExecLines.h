// Lines built by the Execution Commands dialog: an item of the command list
// under the game's name for it, and the typed argument written so that the
// command reads all of it.
#pragma once

#include "rules/Tables.h"

#include <string>
#include <string_view>

namespace velkard::rules {

// The command's name, one blank, the argument, to append, cut after the
// 255th character (a quote it opened is closed within them). How the
// argument is written depends on how the command reads it:
//   Several    as typed;
//   Word       in double quotes when the console would split or misread it
//              (a blank or a byte 128-255 inside, one of { } ( ) ' :, "//" or
//              "/*"), without the blanks around it;
//   Text       in double quotes, unless empty;
//   Chat       as typed, in double quotes when it holds ";", "//" or "/*";
//   AliasText  the first word as typed, the rest in double quotes when it
//              has more than one word or a ";";
//   None       the item is the whole command ("impulse 1"): an argument is
//              refused with velkard::Error.
// For Several and Word a ";" is kept as typed (it may chain commands
// on purpose: "map e1m1; god"), and for every kind an argument holding a
// double quote is written as typed, since a quoted text cannot hold one.
std::string commandLine(const Command& command, std::string_view argument);

} // namespace velkard::rules

// Lines built from the Player Data, Uniform Colors and Variable Speeds
// pages and the Execution Commands dialog. Each is a pure function of the
// control values it reads, cut after the 255th character.
#pragma once

#include "document/Document.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkard::rules {

// Cuts a built text after its 255th character.
std::string cut(std::string text);

// "name " + nickname, for slot 47.
std::string nameLine(std::string_view nickname);
// "hostname " + host name, for slot 48.
std::string hostnameLine(std::string_view hostname);
// "color S P", for slot 49, from the two groups' selected indexes.
std::string colorLine(int shirt, int pants);
// Template head, one blank, the value, for slot i (0 to 46).
std::string variableLine(std::string_view head, std::string_view value);

// A user's text after "name ", "hostname " or a variable head. A text the
// game would split, cut or misread (one holding whitespace, a byte 128-255,
// ";", "//" or one of { } ( ) ' :, or starting with a double quote or "/*")
// is put in double quotes, a double quote inside becoming an apostrophe,
// the cut at 255 falling on the text and not on the closing quote. A single
// plain word, or an empty text, is written as it stands.
std::string valueLine(std::string_view head, std::string_view value);

// The value a slot line holds, as a field shows it, for a line valueLine
// built after head: the text after head, without the double quotes put
// around it. Empty when the line does not start with head.
std::string slotValue(std::string_view head, std::string_view line);

// The kinds of the fifty slots: for slot i up to 46 the first word of
// template line i, a variable's name, looked up exactly; then the name
// command, the hostname variable and the color command, as nameLine,
// hostnameLine and colorLine write them.
std::vector<SlotKind> slotKinds(const Document& templateList);

// The shirt and pants numbers of a "color S P" line; nothing for any
// other line.
std::optional<std::pair<int, int>> colorsOf(std::string_view line);

} // namespace velkard::rules

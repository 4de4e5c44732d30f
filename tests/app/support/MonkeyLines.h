// The shapes of the lines the program's rules build, for tests that drive
// the windows at random and then look at what the document holds.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::test {

class LineShapes
{
public:
    // templateLines: the lines of default.fil (0 to 46 are the variable
    // heads); commands: the names the Execution Commands list writes.
    LineShapes(std::vector<std::string> templateLines, std::vector<std::string> commands);

    // Whether line is a template line, or one that the name, host name,
    // colour, variable, key binding, console command or game settings
    // rules could build.
    bool accepts(std::string_view line) const;

private:
    bool isColorLine(std::string_view line) const;
    bool isBindingLine(std::string_view line) const;
    bool isSequenceLine(std::string_view line) const;
    bool isAliasSequenceLine(std::string_view line) const;
    bool isSettingLine(std::string_view line) const;

    std::set<std::string, std::less<>> templateLines_;
    std::vector<std::string> valueHeads_; // "name ", "hostname ", "<variable> "
    std::vector<std::string> commandHeads_; // "<command> "
    std::vector<std::string> singleEndings_; // " +forward", ..., " quit", ...
    std::set<std::string, std::less<>> settingHeads_; // "sensitivity", "cl_alwaysrun", ...; "+mlook"
};

} // namespace velkard::test

// Where the two data files, default.fil and dscrptn.txt, are found.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velkard {

inline constexpr const char* kTemplateFile = "default.fil";
inline constexpr const char* kDescriptionFile = "dscrptn.txt";

// The directories searched, in order: the executable's own directory (an
// absolute path), then ../share/velkard beside it, then velkard/ under
// $XDG_DATA_HOME (default ~/.local/share) and each entry of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share). Paths are the file system's bytes,
// joined as text: the program reads them at every start, where the
// standard library's path type would add its code to what is loaded.
std::vector<std::string> dataDirCandidates(const std::string& executableDir);

// The first candidate that holds default.fil, or nullopt.
std::optional<std::string> findDataDir(const std::string& executableDir);

} // namespace velkard

// Where the two data files, default.fil and dscrptn.txt, are found.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkard {

inline constexpr const char* kTemplateFile = "default.fil";
inline constexpr const char* kDescriptionFile = "dscrptn.txt";

// The directories searched, in order: the executable's own directory, then
// ../share/velkard beside it, then velkard/ under $XDG_DATA_HOME (default
// ~/.local/share) and each entry of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share).
std::vector<std::filesystem::path> dataDirCandidates(const std::filesystem::path& executableDir);

// The first candidate that holds default.fil, or nullopt.
std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& executableDir);

} // namespace velkard

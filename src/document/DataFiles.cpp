#include "document/DataFiles.h"
// Placeholder: replaced by the real implementation.
namespace velkard {
std::vector<std::filesystem::path> dataDirCandidates(const std::filesystem::path& d) { return {d}; }
std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& d) { return d; }
}

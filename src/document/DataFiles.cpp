/*
 * Lists the places the data files may be, then picks the first that holds the template. The list
 * is built from the environment on every call; the disk is looked at only in the search.
 */
#include "document/DataFiles.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace velkard {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::vector<std::filesystem::path> dataDirCandidates(const std::filesystem::path& executableDir)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> dirs;
    dirs.push_back(executableDir);
    dirs.push_back((executableDir / ".." / "share" / "velkard").lexically_normal());

    // Relative entries in the XDG variables are ignored, as the base
    // directory convention asks.
    fs::path dataHome = environment("XDG_DATA_HOME");
    // Unset, empty or relative, it gives way to HOME; if that is not absolute either, the path
    // stays empty and is skipped.
    if (!dataHome.is_absolute()) {
        const fs::path home = environment("HOME");
        dataHome = home.is_absolute() ? home / ".local" / "share" : fs::path();
    }
    if (!dataHome.empty())
        dirs.push_back(dataHome / "velkard");

    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::string_view rest = dataDirs;
    while (true) {
        const auto colon = rest.find(':');
        // With no colon left, substr takes the rest. "/a::b:/c" adds /a/velkard and /c/velkard;
        // the empty and relative entries drop out.
        const fs::path entry(std::string(rest.substr(0, colon)));
        if (entry.is_absolute())
            dirs.push_back(entry / "velkard");
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return dirs;
}

std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& executableDir)
{
    for (const auto& dir : dataDirCandidates(executableDir)) {
        // Given an error code, a candidate that cannot be examined counts as lacking the file
        // instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / kTemplateFile, ec))
            return dir;
    }
    return std::nullopt;
}

} // namespace velkard

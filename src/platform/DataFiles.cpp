/*
 * Builds a list of directories in search order and picks the first that holds the template as a
 * regular file. The order of the push_back calls is the priority. Nothing is cached, so each call
 * reads the environment and the file system again.
 */
#include "platform/DataFiles.h"

#include "platform/Directory.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace velkard {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, which std::string must not be built from; callers
    // see unset and empty alike.
    return value ? value : "";
}

bool isAbsolute(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

bool isRegularFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::vector<std::string> dataDirCandidates(const std::string& executableDir)
{
    std::vector<std::string> dirs;
    dirs.push_back(executableDir);
    // Folds the ".." as text: "/opt/app/bin" gives "/opt/app/share/velkard".
    dirs.push_back(absolutePath(joinPath(executableDir, "../share/velkard")));

    // Relative entries in the XDG variables are ignored, as the base
    // directory convention asks.
    std::string dataHome = environment("XDG_DATA_HOME");
    if (!isAbsolute(dataHome)) {
        const std::string home = environment("HOME");
        // Without an absolute HOME this stays empty and the per-user directory is left out.
        dataHome = isAbsolute(home) ? joinPath(home, ".local/share") : std::string();
    }
    if (!dataHome.empty())
        dirs.push_back(joinPath(dataHome, "velkard"));

    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::string_view rest = dataDirs;
    while (true) {
        const auto colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (isAbsolute(entry))
            dirs.push_back(joinPath(entry, "velkard"));
        // Tested before the step forward, since npos + 1 wraps to 0 and the loop would never end.
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return dirs;
}

std::optional<std::string> findDataDir(const std::string& executableDir)
{
    for (const std::string& dir : dataDirCandidates(executableDir))
        if (isRegularFile(joinPath(dir, kTemplateFile)))
            return dir;
    return std::nullopt;
}

} // namespace velkard

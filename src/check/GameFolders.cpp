#include "check/GameFolders.h"

#include "platform/Directory.h"

#include <dirent.h>

namespace velkard::check {

std::vector<std::string> userGameFolders(const std::string& home)
{
    if (home.empty())
        return {};
    // Debian's quakespasm (and QuakeSpasm-Spiked) first: the build a
    // player on Debian has.
    std::vector<std::string> folders;
    for (const char* user : { ".quakespasm", ".ironwail", ".vkquake" })
        folders.push_back(joinPath(joinPath(home, user), "id1"));
    return folders;
}

std::string gameFolderOf(const std::string& home)
{
    for (const std::string& folder : userGameFolders(home)) {
        // Listed, not only found: the dialog is to show its files.
        if (DIR* dir = ::opendir(folder.c_str())) {
            ::closedir(dir);
            return folder;
        }
    }
    return {};
}

bool isUnreadStartFile(const std::string& path, const std::string& home)
{
    const std::string name = fileNameOf(path);
    if (name != "autoexec.cfg" && name != "config.cfg")
        return false;
    const std::string folder = resolvedDirectory(parentPath(path));
    if (folder.empty())
        return false;
    const std::string parent = parentPath(folder);
    const auto holdsGameData = [](const std::string& dir) { return isDirectory(joinPath(dir, "id1")); };
    if (fileNameOf(folder) == "id1" || holdsGameData(parent))
        return false;
    // ezQuake reads its config from a mod folder's configs/ (config_manager.c
    // LoadConfig_f), and from its home folder ~/.ezquake and the mod
    // folders in it (fs.c).
    if (fileNameOf(folder) == "configs" && holdsGameData(parentPath(parent)))
        return false;
    if (!home.empty()) {
        const std::string ezquake = resolvedDirectory(joinPath(home, ".ezquake"));
        if (!ezquake.empty() && (folder == ezquake || parent == ezquake))
            return false;
    }
    return true;
}

} // namespace velkard::check

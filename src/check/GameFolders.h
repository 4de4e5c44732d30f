// Where the game looks for its start files, autoexec.cfg and config.cfg:
// in the game data's folder id1/ or a mod's folder beside it, inside the
// game folder (the engine's -basedir, or its user folder under the home
// directory: common.c COM_AddGameDirectory, sys_sdl_unix.c
// Sys_GetUserdir). A new configuration's first save starts in the user
// folder of the engine found on this machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkard::check {

// Where the game reads its start files, in the words the README uses;
// after "The game " or "it ".
inline constexpr std::string_view kWhereTheGameReads
    = "reads autoexec.cfg and config.cfg only in id1/ or a mod's folder beside it, in the game folder: "
      "~/.quakespasm/id1/ (Debian's build, and any with user folders; QuakeSpasm-Spiked too), "
      "~/.ironwail/id1/ or ~/.vkquake/id1/ (builds with user folders), or id1/ beside the game for a "
      "build without them";

// The id1/ folders of the builds with user folders under home, in the
// order they are looked for.
std::vector<std::string> userGameFolders(const std::string& home);

// The first of userGameFolders that is a directory that can be read;
// empty when none is (none there, unreadable, a link loop, a drive that
// is gone) or home is empty.
std::string gameFolderOf(const std::string& home);

// Whether path names a start file (autoexec.cfg or config.cfg) in a folder
// the game never reads it from: not an id1/, nor a mod's folder beside an
// id1/, nor where ezQuake keeps its config (a mod folder's configs/, or
// its own ~/.ezquake). False for any other name, and for a folder that
// cannot be found.
bool isUnreadStartFile(const std::string& path, const std::string& home);

} // namespace velkard::check

// Directories for the file dialogs, by the names' own bytes. A Linux file
// name is any run of bytes without "/" or NUL, not necessarily UTF-8, so
// paths are kept and joined as bytes and only decoded for display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkard {

struct DirectoryEntries
{
    // Entries that resolve to a directory (a link to one included), "."
    // and ".." left out.
    std::vector<std::string> directories;
    // Entries that resolve to a regular file (a link to one included).
    // FIFOs, sockets, devices and dangling links are in neither list.
    std::vector<std::string> files;
};

// The entries of a directory, unsorted; empty lists when it cannot be read.
DirectoryEntries readDirectory(const std::string& path);

// Whether path resolves to a directory.
bool isDirectory(const std::string& path);

// Whether nothing is at path: no such name, a link to nothing, or a
// directory on the way that is gone.
bool isMissing(const std::string& path);

// The process's current directory; "/" when it has none (removed).
std::string currentDirectory();

// The user's home directory, $HOME as the desktop's programs take it;
// empty when it is not set.
std::string homeDirectory();

// path made absolute against the current directory, with ".", "..", and
// repeated or final "/" resolved as text (links are not followed).
std::string absolutePath(std::string_view path);

// The directory path names, resolved as the system resolves it: each link
// followed before a ".." after it is taken. Empty when it names no
// directory (or the current directory has been removed and path is
// relative).
std::string resolvedDirectory(const std::string& path);

// Whether the process's current directory is gone (removed since it was
// entered).
bool currentDirectoryRemoved();

// The path of name inside directory: one "/" between them, none added
// when the directory already ends in one (the root "/").
std::string joinPath(std::string_view directory, std::string_view name);

// The directory that holds path ("/" for "/" and for entries of "/", "."
// for a name with no directory in it).
std::string parentPath(std::string_view path);

// The last part of path, after its last "/" (empty for "/" or a path that
// ends in "/").
std::string fileNameOf(std::string_view path);

// Whether path is base or lies below it, compared byte for byte.
bool isUnder(std::string_view path, std::string_view base);

} // namespace velkard

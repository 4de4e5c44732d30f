// The directories a user would pick as "drives", chosen from the volumes
// the system has mounted: the root file system, the home directory and
// removable media, without the system's own pseudo file systems.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkard {

// A mounted volume: where it is mounted, as the file system's bytes, and
// its file system's type as the system names it ("ext4", "vfat").
struct MountedVolume
{
    std::string root;
    std::string type;
};

// Whether volumes of this type belong to the system (proc, tmpfs,
// overlay...): not what a user means by a drive, even under /mnt.
bool isPseudoFileSystem(std::string_view type);

// "/" first; then home, unless it is empty or "/"; then each of the
// mounted volumes under /media, /run/media or /mnt that is no pseudo file
// system, once each, in the order of their bytes.
std::vector<std::string> userVolumes(const std::vector<MountedVolume>& mounted, const std::string& home);

} // namespace velkard

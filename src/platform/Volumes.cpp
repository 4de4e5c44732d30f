/*
 * Builds the list in one pass: the fixed entries first, then each accepted mount point inserted at
 * its sorted place, so no sort follows. The type filter applies to mounts only, not to "/" or
 * home.
 */
#include "platform/Volumes.h"

#include "platform/Directory.h"

#include <algorithm>
#include <array>

namespace velkard {

bool isPseudoFileSystem(std::string_view type)
{
    // Whole names are compared: "fuse.portal" is found here, "fuse.sshfs" is not.
    static constexpr std::array<std::string_view, 28> kTypes = {
        "proc",
        "sysfs",
        "tmpfs",
        "devtmpfs",
        "devpts",
        "cgroup",
        "cgroup2",
        "overlay",
        "squashfs",
        "securityfs",
        "pstore",
        "debugfs",
        "tracefs",
        "mqueue",
        "hugetlbfs",
        "fusectl",
        "configfs",
        "binfmt_misc",
        "autofs",
        "bpf",
        "efivarfs",
        "nsfs",
        "ramfs",
        "rpc_pipefs",
        "nfsd",
        "selinuxfs",
        "fuse.gvfsd-fuse",
        "fuse.portal",
    };
    return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

std::vector<std::string> userVolumes(const std::vector<MountedVolume>& mounted, const std::string& home)
{
    std::vector<std::string> volumes { "/" };
    if (!home.empty() && home != "/")
        volumes.push_back(home);
    // The sorted part starts at 1 or 2, after the fixed entries. An index outlives the
    // reallocation an insert may cause; an iterator would not.
    const std::ptrdiff_t media = std::ssize(volumes);
    for (const MountedVolume& volume : mounted) {
        const std::string& root = volume.root;
        if (!isUnder(root, "/media") && !isUnder(root, "/run/media") && !isUnder(root, "/mnt"))
            continue;
        // The search covers the fixed entries too, so a home that is itself a mount under /mnt is
        // not listed twice.
        if (isPseudoFileSystem(volume.type)
            || std::find(volumes.begin(), volumes.end(), root) != volumes.end())
            continue;
        // Each in its place in the order of their bytes: there are few.
        volumes.insert(std::upper_bound(volumes.begin() + media, volumes.end(), root), root);
    }
    return volumes;
}

} // namespace velkard

// The drive list's volumes, chosen from a table of mounted volumes.
#include "platform/Volumes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velkard::MountedVolume;

// The root leads even when the mount table is empty, then the home directory, then media sorted by
// bytes: "/mnt/Backup" comes before "/mnt/usb" because 'B' (0x42) is below 'u' (0x75). No path
// appears twice, so a home of "/mnt/home" that is also a mount keeps its place after the root and
// is not repeated among the media.
TEST(Volumes, RootHomeThenRemovableMediaInOrder)
{
    using Volumes = std::vector<std::string>;
    struct Case
    {
        const char* what;
        std::vector<MountedVolume> mounted;
        // Empty when there is no home; neither that nor "/" adds an entry of its own.
        std::string home;
        // Compared as a whole vector, so order and duplicates count as well as content.
        Volumes volumes;
    };
    const Case cases[] = {
        { "nothing mounted to choose", { { "/", "ext4" }, { "/boot", "ext4" } }, "/home/ann",
            { "/", "/home/ann" } },
        { "no home apart from the root", {}, "/", { "/" } },
        { "no home at all", {}, "", { "/" } },
        { "media in the order of their bytes",
            { { "/mnt/usb", "vfat" }, { "/run/media/ann/DISK", "exfat" }, { "/media/cd", "iso9660" },
                { "/mnt/Backup", "ext4" } },
            "/root", { "/", "/root", "/media/cd", "/mnt/Backup", "/mnt/usb", "/run/media/ann/DISK" } },
        { "the directories themselves", { { "/mnt", "ext4" }, { "/media", "ext4" } }, "",
            { "/", "/media", "/mnt" } },
        // Only below the directories media are mounted in, byte for byte.
        { "not media", { { "/mntx", "ext4" }, { "/srv/media", "ext4" }, { "/MNT/usb", "vfat" } }, "",
            { "/" } },
        { "the system's own file systems",
            { { "/mnt/ram", "tmpfs" }, { "/mnt/snap", "squashfs" }, { "/media/gvfs", "fuse.gvfsd-fuse" },
                { "/mnt/disk", "ext4" }, { "/mnt/merged", "overlay" } },
            "", { "/", "/mnt/disk" } },
        { "mounted twice, listed once", { { "/mnt/usb", "vfat" }, { "/mnt/usb", "vfat" } }, "",
            { "/", "/mnt/usb" } },
        { "home under the media directories", { { "/mnt/home", "ext4" } }, "/mnt/home",
            { "/", "/mnt/home" } },
    };
    for (const Case& c : cases) {
        // EXPECT_EQ carries on after a failure, so the trace tells which row failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(velkard::userVolumes(c.mounted, c.home), c.volumes);
    }
}

} // namespace

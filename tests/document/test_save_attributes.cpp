// A save keeps a file's ACL and extended attributes, never gives anyone
// more than the file did, and writes in place where the new file could not
// carry them.
#include "DocumentTestSupport.h"
#include "document/AtomicSave.h"
#include "document/Document.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using filetest::readFile;
using filetest::TempDir;
using filetest::writeFile;
using SaveAttributes = filetest::EachSaveMethod;

velkard::Document newText()
{
    velkard::Document doc;
    doc.loadBytes("name Ann\r\n");
    return doc;
}

// An ACL as the system stores it: version 2, then each entry's tag,
// permissions and id, in order.
struct AclEntry
{
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id = 0xffffffff;
};
std::string acl(const std::vector<AclEntry>& entries)
{
    std::string bytes("\x02\0\0\0", 4);
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i));
    };
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return bytes;
}
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr uid_t kGuest = 1111;

// setfacl -m u:1111:rw on a file of mode 0640: the mode's group bits
// become the mask's, rw.
const std::string kGuestAcl
    = acl({ { kUserObj, 6 }, { kUser, 6, kGuest }, { kGroupObj, 4 }, { kMask, 6 }, { kOther, 0 } });

std::optional<std::string> attribute(const std::string& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(n));
    return value;
}

bool setAttribute(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

struct stat statOf(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

constexpr uid_t kSaver = 1236;

TEST_P(SaveAttributes, KeepsAclsAndAttributesOrWritesInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set ACLs and security attributes, and to save as another user";
    struct Case
    {
        const char* what;
        const char* name; // the attribute on the file, or null
        std::string value;
        uid_t saver;
        bool inPlace;
    };
    const Case cases[] = {
        { "an ACL that lets another user write", "system.posix_acl_access", kGuestAcl, 0, false },
        { "the same, saved by its owner", "system.posix_acl_access", kGuestAcl, kSaver, false },
        { "a user attribute", "user.velkard.note", "kept", kSaver, false },
        // Only a privileged user may set a security attribute.
        { "an attribute the saver may not set", "security.velkard", "label", kSaver, true },
    };
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir / "game.cfg";
        writeFile(file, "name Old\r\n");
        ASSERT_EQ(::chown(file.c_str(), c.saver, c.saver), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        if (!setAttribute(file, c.name, c.value))
            GTEST_SKIP() << "this file system keeps no " << c.name << ": " << std::strerror(errno);
        const struct stat before = statOf(file);

        if (c.saver == 0)
            newText().save(file);
        else
            EXPECT_EQ(filetest::runAs(c.saver, c.saver, {}, [&] { newText().save(file); }), "");
        const struct stat after = statOf(file);
        EXPECT_EQ(readFile(file), newText().text());
        EXPECT_EQ(attribute(file, c.name), c.value);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
        EXPECT_EQ(dir.names(), std::vector<std::string> { "game.cfg" });
        fs::remove(file);
    }
}

TEST_P(SaveAttributes, NeverWidensAPermission)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set ACLs";
    TempDir dir;
    const std::string file = dir / "game.cfg";
    writeFile(file, "name Old\r\n");
    ::chmod(file.c_str(), 0640);

    // A directory whose default ACL lets another user in: the new file
    // would inherit it, but the old file had no ACL.
    const std::string inherited
        = acl({ { kUserObj, 7 }, { kUser, 7, kGuest }, { kGroupObj, 5 }, { kMask, 7 }, { kOther, 5 } });
    if (!setAttribute(dir.path(), "system.posix_acl_default", inherited))
        GTEST_SKIP() << "this file system keeps no ACLs";
    newText().save(file);
    EXPECT_EQ(attribute(file, "system.posix_acl_access"), std::nullopt);
    EXPECT_EQ(statOf(file).st_mode & 07777, 0640u);

    // The copy of the old text beside a file written in place (kept, its
    // removal failing): readable by the owning group only as far as the
    // ACL's group entry (r), not as far as its mask (rw), which is all the
    // mode shows; and not at all where the ACL cannot be read.
    ASSERT_TRUE(setAttribute(file, "system.posix_acl_access", kGuestAcl));
    fs::create_hard_link(file, dir / "linked.cfg");
    using velkard::SaveCall;
    struct Kept
    {
        const char* what;
        std::map<SaveCall, int> failing;
        mode_t groupBits;
    };
    const Kept cases[] = {
        { "the ACL read", { { SaveCall::Unlink, EPERM } }, 0040 },
        { "the ACL unread", { { SaveCall::Unlink, EPERM }, { SaveCall::GetAttribute, EIO } }, 0 },
    };
    for (const Kept& c : cases) {
        SCOPED_TRACE(c.what);
        velkard::Saved saved;
        {
            const filetest::FailingCalls keepTheCopy(c.failing);
            saved = newText().save(file);
        }
        ASSERT_NE(saved.keptCopy, "");
        EXPECT_EQ(statOf(saved.keptCopy).st_mode & 0070, c.groupBits);
        EXPECT_EQ(attribute(saved.keptCopy, "system.posix_acl_access"), std::nullopt);
        fs::remove(saved.keptCopy);
    }
}

INSTANTIATE_TEST_SUITE_P(, SaveAttributes, ::testing::Bool(), filetest::saveMethodName);

} // namespace

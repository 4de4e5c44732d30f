// Extended attributes through the system calls, read by name from the old
// file (which needs no read permission) and written through the new file's
// descriptor; each call through the save's seam.
#include "document/FileAttributes.h"

#include "document/SaveFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace velkard {
namespace {

using saving::systemCall;

constexpr const char* kAccessAcl = "system.posix_acl_access";

// One attribute call's bytes, sized by asking first; grown and asked again
// should the attribute grow in between. Nothing on an error, empty where
// the file system keeps no attributes or the attribute is not there. The
// seam sees each asking as the call which.
template <typename Call> std::optional<std::string> sizedCall(SaveCall which, Call call)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = systemCall(which, [&] { return call(nullptr, 0); });
        if (size < 0)
            return errno == ENOTSUP || errno == ENODATA ? std::optional<std::string>(std::string())
                                                        : std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = call(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> splitNames(const std::string& list)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\0', start);
        names.emplace_back(list.substr(start, end - start));
        start = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

std::optional<std::vector<std::string>> namesAt(const std::string& path)
{
    const auto list = sizedCall(SaveCall::ListAttributes,
        [&](char* to, std::size_t size) { return ::llistxattr(path.c_str(), to, size); });
    return list ? std::optional(splitNames(*list)) : std::nullopt;
}

std::optional<std::vector<std::string>> namesOf(int fd)
{
    const auto list = sizedCall(
        SaveCall::ListAttributes, [&](char* to, std::size_t size) { return ::flistxattr(fd, to, size); });
    return list ? std::optional(splitNames(*list)) : std::nullopt;
}

std::optional<std::string> valueAt(const std::string& path, const std::string& name)
{
    return sizedCall(SaveCall::GetAttribute,
        [&](char* to, std::size_t size) { return ::lgetxattr(path.c_str(), name.c_str(), to, size); });
}

std::optional<std::string> valueOf(int fd, const std::string& name)
{
    return sizedCall(SaveCall::GetAttribute,
        [&](char* to, std::size_t size) { return ::fgetxattr(fd, name.c_str(), to, size); });
}

// The owning group's bits of an access ACL that holds a mask; nothing for
// an ACL without one, whose group entry the mode's group bits are.
std::optional<mode_t> owningGroupBits(std::string_view acl)
{
    // A 4-byte version, then entries of a 16-bit tag, 16-bit permissions
    // and a 32-bit id, little-endian.
    constexpr std::uint16_t kGroupObj = 0x04;
    constexpr std::uint16_t kMask = 0x10;
    constexpr std::size_t kHeader = 4;
    constexpr std::size_t kEntry = 8;
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(
            static_cast<unsigned char>(acl[at]) | static_cast<unsigned char>(acl[at + 1]) << 8);
    };
    std::optional<mode_t> group;
    bool masked = false;
    for (std::size_t at = kHeader; at + kEntry <= acl.size(); at += kEntry) {
        if (u16(at) == kGroupObj)
            group = u16(at + 2) & 07;
        else if (u16(at) == kMask)
            masked = true;
    }
    return masked ? group : std::nullopt;
}

bool removeAttribute(int fd, const char* name)
{
    return systemCall(SaveCall::RemoveAttribute, [&] { return ::fremovexattr(fd, name); }) == 0;
}

} // namespace

mode_t permissionsOf(const std::string& path, mode_t mode)
{
    // An ACL that cannot be read may hold a mask: the group gets nothing.
    const auto acl = valueAt(path, kAccessAcl);
    const auto group = acl ? owningGroupBits(*acl) : std::optional<mode_t>(0);
    return group ? (mode & ~static_cast<mode_t>(070)) | (*group << 3) : mode;
}

bool takeAttributes(const std::string& path, int fd, mode_t mode)
{
    const auto old = namesAt(path);
    const auto made = namesOf(fd);
    if (!old || !made)
        return false;
    for (const std::string& name : *made)
        if (std::find(old->begin(), old->end(), name) == old->end() && !removeAttribute(fd, name.c_str()))
            return false;
    const mode_t permissions = permissionsOf(path, mode);
    if (systemCall(SaveCall::Chmod, [&] { return ::fchmod(fd, permissions); }) != 0)
        return false;
    // The ACL last, so that nothing after it moves the mask.
    std::vector<std::string> names = *old;
    std::stable_partition(
        names.begin(), names.end(), [](const std::string& name) { return name != kAccessAcl; });
    for (const std::string& name : names) {
        const auto value = valueAt(path, name);
        if (!value)
            return false;
        const bool there = std::find(made->begin(), made->end(), name) != made->end();
        if (there && valueOf(fd, name) == value)
            continue;
        if (systemCall(SaveCall::SetAttribute,
                [&] { return ::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0); })
            != 0)
            return false;
    }
    return true;
}

bool dropInheritedAcl(int fd)
{
    return removeAttribute(fd, kAccessAcl) || errno == ENODATA || errno == ENOTSUP;
}

} // namespace velkard

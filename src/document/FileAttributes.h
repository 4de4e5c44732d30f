// What a file keeps beside its text and mode: its extended attributes, the
// access ACL among them (system.posix_acl_access). A save that replaces a
// file gives the new one the same, or writes the old one in place.
#pragma once

#include <string>
#include <sys/types.h>

namespace velkard {

// The permission bits a copy of the file at path may carry without giving
// anyone more than the file does: its mode, but where an ACL holds a mask
// (which the mode shows as the group's bits), the owning group's own bits
// from the ACL instead; none where the ACL cannot be read.
mode_t permissionsOf(const std::string& path, mode_t mode);

// Makes the file open on fd carry the file at path's permissions and
// extended attributes, and only those: attributes it has that path's
// lacks (an ACL inherited from the directory) are removed, then its mode
// is set to permissionsOf(path, mode) and path's attributes are copied,
// the ACL last setting the group's bits to its mask. False when any of it
// is refused (an attribute only a privileged user may set), so that the
// caller writes the old file in place instead.
bool takeAttributes(const std::string& path, int fd, mode_t mode);

// Removes the ACL that a file just made inherited from its directory's
// default ACL, so that only its mode says who may read it; false when it
// has one that cannot be removed.
bool dropInheritedAcl(int fd);

} // namespace velkard

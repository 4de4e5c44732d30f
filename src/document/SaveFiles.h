// What the two ways of saving share (AtomicSave.cpp, InPlaceSave.cpp, and
// the attributes they copy): each system call made through the one seam a
// test can watch, and the descriptors and temporary names that clean up
// after themselves. Not for use outside src/document.
#pragma once

#include "document/AtomicSave.h"
#include "document/Document.h"

#include <cerrno>
#include <string>
#include <unistd.h>
#include <utility>

namespace velkard::saving {

SaveCallSeam& saveCallSeam();

// Makes one of a save's system calls, unless a test fails it first: then it
// returns -1 with errno set, as the system would.
template <typename Call> auto systemCall(SaveCall which, Call&& call) -> decltype(call())
{
    if (const SaveCallSeam& seam = saveCallSeam()) {
        if (const int error = seam(which)) {
            errno = error;
            return -1;
        }
    }
    return call();
}

// Closes a descriptor on every way out of a scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    { }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Removes a temporary file, by its name in the target's directory, unless
// the save got as far as renaming it or keeping it on purpose.
class TemporaryName
{
public:
    TemporaryName(int dirFd, std::string name)
        : dirFd_(dirFd)
        , name_(std::move(name))
    { }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() { remove(); }
    const std::string& name() const { return name_; }
    void adopt(std::string name) { name_ = std::move(name); }
    void release() { name_.clear(); }
    // Removes it now; false, with errno set, when the directory keeps it
    // (append-only).
    bool remove()
    {
        if (name_.empty()
            || systemCall(SaveCall::Unlink, [&] { return ::unlinkat(dirFd_, name_.c_str(), 0); }) == 0
            || errno == ENOENT) {
            name_.clear();
            return true;
        }
        return false;
    }

private:
    int dirFd_;
    std::string name_;
};

// Follows a chain of symbolic links to the name that is really written, so
// that saving through a link updates its target and keeps the link. A
// dangling link yields the name it points to, which the save creates.
bool resolveLinks(std::string& path);

// Tries a new random name this many times before giving up.
inline constexpr int kNameAttempts = 100;

// A name for a temporary file beside base: ".", base shortened so that
// the whole fits the system's 255-byte limit on a name, ".", six random
// letters.
std::string temporaryName(const std::string& base);

// Creates a named temporary file in the directory, for this user alone,
// open for writing (and reading, with O_RDWR as access); -1 when none can
// be.
int createNamed(int dirFd, const std::string& base, std::string& name, int access);

// The stamp of the file open on fd once bytes are its text, flushed.
FileStamp writtenStamp(int fd, const std::string& bytes);

// Writes bytes over the regular file base in the directory open on dirFd
// (whose path is directory) in place, keeping its inode; fileName names it
// in errors. Throws and returns as saveAtomically does.
Saved writeInPlace(int dirFd, const std::string& directory, const std::string& base, const std::string& bytes,
    const std::string& fileName);

} // namespace velkard::saving

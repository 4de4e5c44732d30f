/*
 * Lists directories and handles paths as plain byte strings. The functions that ask the system
 * report failure through their return value, such as an empty list, false or "/", and do not
 * throw. The others work on the text alone, so their answers say nothing about what exists on
 * disk. absolutePath joins the two kinds: it puts the current directory before a relative path,
 * then tidies the result as text.
 */
#include "platform/Directory.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace velkard {

namespace {

struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

// A directory that cannot be opened gives the same empty lists as an empty one. Names come in the
// order the system returns them, unsorted.
DirectoryEntries readDirectory(const std::string& path)
{
    DirectoryEntries entries;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return entries;
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    // On success the stream owns fd and closes it; only when fdopendir fails is it still ours to
    // close.
    if (!dir) {
        ::close(fd);
        return entries;
    }
    // Room for as many entries as the directory's size suggests (no file
    // system takes fewer than about 20 bytes for one), so that a big
    // folder's lists are not copied as they grow: the room not used is
    // never touched, so it takes no memory.
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        // A size of 4096 reserves 204 names in each list; the cap is 1048576.
        const auto expected = std::min<std::size_t>(std::size_t(st.st_size) / 20, std::size_t(1) << 20);
        entries.directories.reserve(expected);
        entries.files.reserve(expected);
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        // Some file systems leave the type unknown, so it is asked for here as for a link.
        if (type == DT_LNK || type == DT_UNKNOWN) {
            // A link is what it points to; fstatat follows it.
            struct stat st
            {
            };
            // A link whose target is gone fails here and is left out.
            if (::fstatat(fd, entry->d_name, &st, 0) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR)
            entries.directories.emplace_back(name);
        else if (type == DT_REG)
            entries.files.emplace_back(name);
    }
    return entries;
}

bool isDirectory(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Other failures, such as a folder that may not be searched, give false: the file may still be
// there.
bool isMissing(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::string currentDirectory()
{
    std::string buffer(256, '\0');
    while (true) {
        if (::getcwd(buffer.data(), buffer.size()))
            return buffer.substr(0, buffer.find('\0'));
        // Only a buffer too small is worth another try, with twice the room.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return "/";
        buffer.resize(buffer.size() * 2);
    }
}

std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// Resolves "." and ".." without following links: "/a/./b/../c/" gives "/a/c". A ".." at the root
// is dropped.
std::string absolutePath(std::string_view path)
{
    const std::string whole
        = !path.empty() && path.front() == '/' ? std::string(path) : joinPath(currentDirectory(), path);
    // These views point into whole, which must outlive them.
    std::vector<std::string_view> parts;
    const std::string_view text = whole;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view part = text.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string_view part : parts)
        out.append("/").append(part);
    return out.empty() ? "/" : out;
}

std::string resolvedDirectory(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved || !isDirectory(resolved.get()))
        return {};
    return resolved.get();
}

bool currentDirectoryRemoved()
{
    char buffer[PATH_MAX];
    return !::getcwd(buffer, sizeof buffer) && errno == ENOENT;
}

std::string joinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    if (path.empty() || path.back() != '/')
        path += '/';
    return path.append(name);
}

std::string parentPath(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string fileNameOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A base other than "/" must have no trailing slash. "/a/b" holds itself and "/a/b/c", but not
// "/a/bc", where the next character is no slash.
bool isUnder(std::string_view path, std::string_view base)
{
    if (base == "/")
        return !path.empty() && path.front() == '/';
    return path == base || (path.starts_with(base) && path.size() > base.size() && path[base.size()] == '/');
}

} // namespace velkard

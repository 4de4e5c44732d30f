// Small file helpers shared by the core's tests: files, temporary
// directories, the shipped template's path, another user's process.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace filetest {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Names in a directory, sorted, to catch temporary files left behind.
inline std::vector<std::string> namesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The shipped template, built beside the test program.
inline std::filesystem::path templatePath()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "default.fil";
}

// A temporary directory of its own, removed with what it holds.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkard-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Names in the directory, to catch temporary files left behind.
    std::vector<std::string> names() const { return namesIn(path_); }

private:
    std::filesystem::path path_;
};

// Runs action in a child process as user uid with primary group gid and
// the supplementary groups; returns the text of what it threw, or "" when
// it threw nothing. Needs root.
inline std::string runAs(
    uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<void()>& action)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result;
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0
            || ::setresuid(uid, uid, uid) != 0)
            result = "cannot become the saver";
        else
            try {
                action();
            } catch (const std::exception& e) {
                result = e.what();
            }
        (void)!::write(pipeFds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? result : "the saver died";
}

} // namespace filetest

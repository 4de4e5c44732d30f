/*
 * Guesses a directory's entry count from its stat size and, from 512 up, lists it on a second
 * thread; otherwise take() does the listing itself. No lock guards entries_: it belongs to the
 * thread until join() returns.
 */
#include "platform/DirectoryReading.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace velkard {

DirectoryReading::DirectoryReading(std::string path)
    : path_(std::move(path))
{
    struct stat st
    {
    };
    // At 32 bytes an entry, a size of 16384 gives 512, just enough for a thread; a failed stat
    // leaves 0.
    if (::stat(path_.c_str(), &st) == 0 && st.st_size > 0)
        likelyEntries_ = std::min<std::size_t>(std::size_t(st.st_size) / 32, std::size_t(1) << 20);
    // Below this a thread costs more than it saves.
    constexpr std::size_t kThreadFrom = 512;
    if (likelyEntries_ < kThreadFrom)
        return;
    try {
        thread_ = std::thread([this] { entries_ = readDirectory(path_); });
    } catch (const std::system_error&) {
        return; // read in take()
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = ::sched_getcpu();
    if (here < 0 || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(here, &allowed)
        || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(here, &allowed);
    ::pthread_setaffinity_np(thread_.native_handle(), sizeof allowed, &allowed);
}

DirectoryReading::~DirectoryReading()
{
    // Destroying a std::thread that is still joinable ends the program, so a read never taken is
    // waited for.
    if (thread_.joinable())
        thread_.join();
}

DirectoryEntries DirectoryReading::take()
{
    if (thread_.joinable())
        thread_.join();
    else
        entries_ = readDirectory(path_);
    return std::move(entries_);
}

} // namespace velkard

// A directory read beside other work: a dialog's form is built and its
// window made while the kernel lists a big folder.
#pragma once

#include "platform/Directory.h"

#include <cstddef>
#include <string>
#include <thread>

namespace velkard {

class DirectoryReading
{
public:
    // Starts reading path on a thread of its own, on another processor
    // where the process may use one (the system would otherwise keep a new
    // thread waiting on this one's processor for some milliseconds). A
    // small directory, or one where no thread can be started, is read by
    // take() itself.
    explicit DirectoryReading(std::string path);
    ~DirectoryReading();
    DirectoryReading(const DirectoryReading&) = delete;
    DirectoryReading& operator=(const DirectoryReading&) = delete;

    const std::string& path() const { return path_; }
    // How many entries the directory holds, guessed from its size before
    // it is read (most file systems take some 20 to 40 bytes for one).
    std::size_t likelyEntries() const { return likelyEntries_; }
    // Whether the read runs beside the caller, on a thread of its own.
    bool besideCaller() const { return thread_.joinable(); }
    // The entries, as readDirectory gives them, once the read is done;
    // asked once.
    DirectoryEntries take();

private:
    std::string path_;
    std::size_t likelyEntries_ = 0;
    DirectoryEntries entries_;
    std::thread thread_;
};

} // namespace velkard

// Rescue copies: while a document holds changes not saved, a copy of it is
// kept in the rescue folder, so that however the program ends (a signal, a
// lost display, a crash, SIGKILL) the changes can be had back at the next
// start, as editors keep swap files. Each running program holds a lock on
// its own copy's name; a copy no running program holds was left behind.
//
//   edit --(a short pause)--> write: rescue-ID.about (the file it is of), rescue-ID.cfg (the text)
//   save, discard, replace --> remove
//   next start --> leftRescues --> open it, discard it, or leave it for later
#pragma once

#include "document/FileStamp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkard {

// The rescue folder: velkard/ under $XDG_STATE_HOME (when absolute), else
// under ~/.local/state.
std::string rescueDirectory();

// The copy one running program keeps.
class RescueCopy
{
public:
    // A name of its own in directory (made, with its parents, when
    // missing), held by a lock until this is destroyed. Nothing is written
    // yet. Throws when the folder cannot be made or locked in.
    explicit RescueCopy(std::string directory);
    ~RescueCopy();
    RescueCopy(const RescueCopy&) = delete;
    RescueCopy& operator=(const RescueCopy&) = delete;

    // Writes text as the copy, atomically, as a copy of the file of (empty
    // for a document saved nowhere yet), which was as stamp says when it
    // was read. Throws as a save does.
    void write(const std::string& text, const std::string& of, const std::optional<FileStamp>& stamp);
    // Removes the copy, if written.
    void remove();
    bool written() const { return written_; }
    // The copy's text file.
    std::string path() const;

private:
    std::string directory_;
    std::string id_;
    int lock_ = -1;
    bool written_ = false;
};

// A copy that no running program holds.
struct LeftRescue
{
    std::string path; // the text
    std::string of; // the file it is a copy of; empty for none
    std::optional<FileStamp> stamp; // that file's, as it was read
    std::int64_t written = 0; // seconds since the epoch
};

// The copies left behind in directory, newest first. Also takes in the
// copies an earlier version kept at the end of a session
// (unsaved-*.cfg), of no file.
std::vector<LeftRescue> leftRescues(const std::string& directory);
// Removes a left copy and what belongs to it.
void discardRescue(const LeftRescue& rescue);

} // namespace velkard

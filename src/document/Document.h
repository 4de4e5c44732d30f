// The configuration document: the ordered lines of one Quake .cfg file.
//
//   control value --(rules/)--> line --(setSlot/append)--> Document --(save)--> .cfg file
//   .cfg file / default.fil --(load)--> Document --(line)--> window, printer
//
// Text is single-byte Windows-1252, held as std::string; lines are joined by
// CR LF. Fifty slots (0-46 variables, 47 name, 48 host name, 49 colours)
// sit at the first fifty lines where those lines are of the slot's kind, as
// in a file made from the template; a slot missing there is appended.
#pragma once

#include "document/FileStamp.h"

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkard {

// Every failure of the core is one of these; what() is the text the user
// sees (UTF-8, the file names as passed), without a final full stop, and
// reason() the system's reason for it ("Permission denied"), empty where
// there is none.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string& what, std::string reason = {})
        : std::runtime_error(what)
        , reason_(std::move(reason))
    { }
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// An Error whose reason is the system's text for the error number.
Error systemError(const std::string& what, int error);

// A line read from the document is at most this long, and so is every
// line the program builds.
inline constexpr std::size_t kMaxLineLength = 255;
// The largest text a load accepts, and the most the document ever holds, so
// that every saved file can be opened again.
inline constexpr std::size_t kMaxTextSize = 32758;

// What a save wrote: the file's stamp, and the path of a copy of its old
// text that a save in place made and the directory would not let it
// remove (append-only), with the system's reason; empty when none.
struct Saved
{
    FileStamp stamp;
    std::string keptCopy;
    std::string keptBecause;
};

inline constexpr int kNameSlot = 47;
inline constexpr int kHostnameSlot = 48;
inline constexpr int kColorSlot = 49;
inline constexpr int kVariableCount = 47;
inline constexpr int kSlotCount = 50;

// What makes a line a slot's: it starts with head, followed by a blank or
// its end, compared the way the game looks the word up (a command without
// regard to case, a variable exactly), and holds that one command alone.
struct SlotKind
{
    std::string head;
    bool anyCase = false;

    bool holds(std::string_view line) const;
};

class Document
{
public:
    // Replaces the whole text with the file's. Only regular files are read.
    // Throws "Cannot open file <name>" or "Text greater than 32K"; on any
    // failure the text is unchanged. The file's stamp as read goes to
    // stamp when given.
    void load(const std::string& fileName, FileStamp* stamp = nullptr);
    // The same rules applied to bytes already in memory (the file form).
    void loadBytes(std::string_view bytes);

    // Writes the whole text atomically: the target is replaced only once
    // every byte is written and flushed, so a failed save leaves the old
    // file intact. Throws "Cannot create file <name>" or a write error.
    // Returns the stamp of the file written, and a copy of the old text
    // that a save in place could not remove (see saveAtomically).
    Saved save(const std::string& fileName) const;

    // The first 255 characters of line index; empty for an index that
    // names no line.
    std::string line(int index) const;
    // The same characters without a copy; valid until the document next
    // changes.
    std::string_view lineView(int index) const;

    // Replaces line index (CR, LF and NUL become blanks; cut at 255). An
    // index that names no line changes nothing, except index == count() on
    // an empty text or one ending in a line end, which adds the text as the
    // last line with no line end after it. Throws "Unable to insert a line"
    // and changes nothing when the text would pass kMaxTextSize.
    void setLine(int index, std::string_view text);

    // Adds a last line, with the same cleaning, cut and size limit.
    void append(std::string_view text);

    // Whether the text holds changes not saved yet: set by every setLine
    // or append that changes the text, cleared by a successful load. The
    // callers clear it after a successful save.
    bool modified() const { return modified_; }
    void setModified(bool modified)
    {
        modified_ = modified;
        watcher_.changed();
    }
    // Called after every change of the text or of modified(): each edit,
    // load and setModified. A copy of the document is not watched.
    void watch(std::function<void()> changed) { watcher_.call = std::move(changed); }
    // The kinds of slots 0 to kSlotCount - 1. Slot i is present when line i
    // is of its kind; this is worked out again at each load, and from the
    // current lines here. Until kinds are given, every slot is absent.
    void setSlotKinds(std::vector<SlotKind> kinds);
    // Writes a slot: a present slot's line is replaced as setLine does.
    // An absent slot's text is appended as append does, the line at its
    // index left alone, and that new line is the slot's from then on.
    void setSlot(int slot, std::string_view text);
    // The index of the slot's line, or -1 while the slot is absent.
    int slotLine(int slot) const;
    // The first 255 characters of the slot's line; empty while absent.
    std::string_view slotView(int slot) const;

    int count() const { return static_cast<int>(lines_.size()); }
    // Bytes of the text as held, which is the size of the file save writes.
    std::size_t size() const { return size_; }
    bool endsWithLineEnd() const { return finalLineEnd_; }
    // The whole text, lines joined by CR LF, exactly as save writes it.
    std::string text() const;

private:
    std::vector<std::string> lines_;
    bool finalLineEnd_ = false;
    std::size_t size_ = 0;
    bool modified_ = false;
    struct Watcher
    {
        std::function<void()> call;
        Watcher() = default;
        Watcher(const Watcher&) { }
        Watcher& operator=(const Watcher&) { return *this; }
        void changed() const
        {
            if (call)
                call();
        }
    } watcher_;

    void findSlots();
    std::vector<SlotKind> slotKinds_;
    std::array<int, kSlotCount> slotLines_ = absentSlots();
    static constexpr std::array<int, kSlotCount> absentSlots()
    {
        std::array<int, kSlotCount> lines {};
        lines.fill(-1);
        return lines;
    }
};

} // namespace velkard

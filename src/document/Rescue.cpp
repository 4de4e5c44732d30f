/*
 * Keeps a document's unsaved text on disk and finds the copies whose program is gone. A lock, a
 * note and a text file share one id, and the lock tells a live copy from a left one. RescueCopy
 * takes the lock when it is constructed, and its write saves the note and then the text.
 * leftRescues goes by the text files in the folder, passes over those whose lock is held and reads
 * the notes of the rest. discardRescue deletes one of its results.
 */
#include "document/Rescue.h"

#include "document/AtomicSave.h"
#include "document/FileBytes.h"
#include "platform/Directory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkard {
namespace {

// leftRescues and discardRescue cut the id out of a name by this prefix's length and the four
// characters of ".cfg", so the names built below must keep that shape.
constexpr const char* kPrefix = "rescue-";
// A note that does not start with exactly these bytes is ignored, and its copy is then listed as
// of no file.
constexpr const char* kHeader = "velkard rescue 1\n";

std::string textName(const std::string& id)
{
    return kPrefix + id + ".cfg";
}
std::string aboutName(const std::string& id)
{
    return kPrefix + id + ".about";
}
std::string lockName(const std::string& id)
{
    return kPrefix + id + ".lock";
}

// Makes directory and its parents, the last ones for this user alone.
bool makeDirectories(const std::string& directory)
{
    if (isDirectory(directory))
        return true;
    const std::string parent = parentPath(directory);
    if (parent != directory && !makeDirectories(parent))
        return false;
    // Another process may make the directory between the check above and this call, so EEXIST
    // counts as success.
    return ::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

// The process id, a dash and eight hex digits: process 4242 with the bytes 0a f3 00 1c gives
// "4242-0af3001c". That no two programs share a name rests on O_EXCL in the constructor, not on
// these bytes.
std::string randomId()
{
    unsigned char random[4] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        random[0] = static_cast<unsigned char>(::getpid());
    std::string id = std::to_string(::getpid()) + "-";
    for (const unsigned char r : random)
        id += "0123456789abcdef"[r >> 4], id += "0123456789abcdef"[r & 15];
    return id;
}

// Whether some process (this one included, through another descriptor)
// holds the lock file at path.
bool heldByAProgram(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // Any failure to lock counts as held, so a doubtful copy is left alone. The lock taken here
    // for a moment ends with the close; a RescueCopy starting meanwhile may fail its own flock and
    // goes on to another id.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// readStamp extracts the fields in this same order, so the two must change together.
std::string stampLine(const std::optional<FileStamp>& stamp)
{
    if (!stamp)
        return "-\n";
    std::ostringstream out;
    out << stamp->device << ' ' << stamp->inode << ' ' << stamp->size << ' ' << stamp->modified << ' '
        << stamp->changed << ' ' << stamp->hash << '\n';
    return out.str();
}

std::optional<FileStamp> readStamp(const std::string& line)
{
    std::istringstream in(line);
    FileStamp stamp;
    if (in >> stamp.device >> stamp.inode >> stamp.size >> stamp.modified >> stamp.changed >> stamp.hash)
        return stamp;
    return std::nullopt;
}

} // namespace

std::string rescueDirectory()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return joinPath(state, "velkard");
    // With HOME unset or empty the path starts at the root directory.
    const char* home = std::getenv("HOME");
    return joinPath(joinPath(home && *home ? home : "/", ".local/state"), "velkard");
}

RescueCopy::RescueCopy(std::string directory)
    : directory_(std::move(directory))
{
    if (!makeDirectories(directory_))
        throw systemError("Cannot create directory " + directory_, errno);
    for (int attempt = 0; attempt < 100 && lock_ < 0; ++attempt) {
        id_ = randomId();
        const std::string path = joinPath(directory_, lockName(id_));
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            // Only a name already taken is worth another id; any other error would meet the next
            // attempt too.
            if (errno == EEXIST)
                continue;
            throw systemError("Cannot create file " + path, errno);
        }
        // Another start may have taken the unheld lock for a stale one and
        // removed it in between: the lock counts only if its name is still
        // there.
        struct stat held
        {
        }, named {};
        // flock works on the open file and succeeds even when its name is already gone. Equal
        // inode and device show that whoever opens the name meets this very lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
            && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino
            && held.st_dev == named.st_dev)
            lock_ = fd;
        else
            ::close(fd);
    }
    if (lock_ < 0)
        throw Error("Cannot create file " + joinPath(directory_, lockName(id_)));
}

// The lock's name goes while the lock is still held; closing the descriptor then drops the lock
// itself.
RescueCopy::~RescueCopy()
{
    // The copy itself stays unless removed: it is what a program ended
    // before its changes were saved leaves.
    ::unlink(joinPath(directory_, lockName(id_)).c_str());
    ::close(lock_);
}

std::string RescueCopy::path() const
{
    return joinPath(directory_, textName(id_));
}

void RescueCopy::write(const std::string& text, const std::string& of, const std::optional<FileStamp>& stamp)
{
    // The note goes first because leftRescues looks for text files: a program ended between the
    // two first saves leaves a lone note, which is not listed, rather than a text without its
    // origin.
    saveAtomically(joinPath(directory_, aboutName(id_)), kHeader + stampLine(stamp) + of);
    saveAtomically(path(), text);
    written_ = true;
}

// The text goes before the note, so an end in between cannot leave a copy that has lost its
// origin.
void RescueCopy::remove()
{
    if (!written_)
        return;
    ::unlink(path().c_str());
    ::unlink(joinPath(directory_, aboutName(id_)).c_str());
    written_ = false;
}

std::vector<LeftRescue> leftRescues(const std::string& directory)
{
    std::vector<LeftRescue> left;
    for (const std::string& name : readDirectory(directory).files) {
        const bool ours = name.starts_with(kPrefix) && name.ends_with(".cfg");
        if (!ours && !(name.starts_with("unsaved-") && name.ends_with(".cfg")))
            continue;
        LeftRescue rescue;
        rescue.path = joinPath(directory, name);
        if (ours) {
            // "rescue-12-ab.cfg" has 16 characters; less 4 and 7 that leaves 5, the id "12-ab".
            const std::string id
                = name.substr(std::string(kPrefix).size(), name.size() - 4 - std::string(kPrefix).size());
            if (heldByAProgram(joinPath(directory, lockName(id))))
                continue;
            try {
                const std::string about = readFileBytes(joinPath(directory, aboutName(id)), 1 << 16);
                // The header is 17 bytes. In a note with "-" as its stamp line the newline is
                // found at 18, and the file's name is all that follows from 19, newlines included.
                // For a note shorter than the header find gives npos, so no substr runs out of
                // range.
                const std::size_t stampEnd = about.find('\n', std::string(kHeader).size());
                if (about.starts_with(kHeader) && stampEnd != std::string::npos) {
                    rescue.stamp = readStamp(about.substr(
                        std::string(kHeader).size(), stampEnd - std::string(kHeader).size()));
                    rescue.of = about.substr(stampEnd + 1);
                }
            } catch (const Error&) {
                // A copy without its note is of no file.
            }
        }
        struct stat st
        {
        };
        // The text may have been removed since the folder was read; such an entry is dropped.
        if (::stat(rescue.path.c_str(), &st) != 0)
            continue;
        rescue.written = st.st_mtim.tv_sec;
        left.push_back(std::move(rescue));
    }
    std::sort(left.begin(), left.end(),
        [](const LeftRescue& a, const LeftRescue& b) { return a.written > b.written; });
    return left;
}

void discardRescue(const LeftRescue& rescue)
{
    // A text already gone is no error. Any other failure throws before the note and lock are
    // touched, so the copy stays whole.
    if (::unlink(rescue.path.c_str()) != 0 && errno != ENOENT)
        throw systemError("Cannot remove file " + rescue.path, errno);
    const std::string name = fileNameOf(rescue.path);
    if (name.starts_with(kPrefix)) {
        const std::string id
            = name.substr(std::string(kPrefix).size(), name.size() - 4 - std::string(kPrefix).size());
        const std::string directory = parentPath(rescue.path);
        ::unlink(joinPath(directory, aboutName(id)).c_str());
        // Unlinking a held lock would make its owner's copy look left behind to other programs.
        if (!heldByAProgram(joinPath(directory, lockName(id))))
            ::unlink(joinPath(directory, lockName(id)).c_str());
    }
}

} // namespace velkard

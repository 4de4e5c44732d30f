#include "gui/FolderListing.h"

#include "platform/Directory.h"
#include "text/NameMask.h"
#include "text/NameOrder.h"

#include <algorithm>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace velkard::gui {
namespace {

bool isHidden(const std::string& name)
{
    return !name.empty() && name.front() == '.';
}

std::vector<std::string> ordered(std::vector<std::string> names, const NameMask* mask = nullptr)
{
    return inListOrder(std::move(names), mask).bytes;
}

// Whether path's size suggests so many entries that a thread pays for
// itself (most file systems take some 20 to 40 bytes for an entry; below
// this a thread costs more than it saves).
bool isBig(const std::string& path)
{
    constexpr off_t kThreadFrom = 512 * 32;
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && st.st_size >= kThreadFrom;
}

} // namespace

FolderNames listFolder(const std::string& path, const std::optional<QString>& mask)
{
    DirectoryEntries entries = readDirectory(path);
    FolderNames names;
    // Hidden directories come after the others: the games keep their
    // folders there (~/.quakespasm), but they would crowd the list's top.
    auto& directories = entries.directories;
    const auto hidden = std::stable_partition(
        directories.begin(), directories.end(), [](const std::string& name) { return !isHidden(name); });
    std::vector<std::string> hiddenNames(
        std::make_move_iterator(hidden), std::make_move_iterator(directories.end()));
    directories.erase(hidden, directories.end());
    names.directories = ordered(std::move(directories));
    std::vector<std::string> hiddenOrdered = ordered(std::move(hiddenNames));
    names.directories.insert(names.directories.end(), std::make_move_iterator(hiddenOrdered.begin()),
        std::make_move_iterator(hiddenOrdered.end()));
    if (mask) {
        std::erase_if(entries.files, isHidden);
        const NameMask matcher(*mask);
        names.files = ordered(std::move(entries.files), &matcher);
    }
    return names;
}

FolderListing::FolderListing(std::string path, std::optional<QString> mask, std::function<void()> ready)
    : path_(std::move(path))
    , mask_(std::move(mask))
{
    if (!isBig(path_))
        return;
    try {
        thread_ = std::thread([this, ready = std::move(ready)] {
            names_ = listFolder(path_, mask_);
            ready();
        });
    } catch (const std::system_error&) {
        // No thread to be had (the process's or the user's limit): listed
        // in take().
    }
}

FolderListing::~FolderListing()
{
    if (thread_.joinable())
        thread_.join();
}

FolderNames FolderListing::take()
{
    if (thread_.joinable())
        thread_.join();
    else
        names_ = listFolder(path_, mask_);
    return std::move(names_);
}

} // namespace velkard::gui

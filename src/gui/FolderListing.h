// A folder's names as the file dialogs' lists show them, from one read of
// it: its subdirectories, hidden ones last, and its files that the mask
// matches, each in list order (NameOrder.h). A big folder is listed on a
// thread of its own, so that a dialog is drawn and answers meanwhile.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velkard::gui {

struct FolderNames
{
    std::vector<std::string> directories;
    std::vector<std::string> files; // none where no mask was given
};

// Lists path in place; its files only where a mask is given.
FolderNames listFolder(const std::string& path, const std::optional<QString>& mask);

class FolderListing
{
public:
    // Lists path on a thread of its own where the folder is big enough for
    // that to pay (its size suggests some 500 entries or more) and a
    // thread can be started; ready is then called on that thread once the
    // names are there. Otherwise take() lists it in place.
    FolderListing(std::string path, std::optional<QString> mask, std::function<void()> ready);
    // Waits for the thread: a listing does not outlive its owner.
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    const std::string& path() const { return path_; }
    bool besideCaller() const { return thread_.joinable(); }
    // The names, once listed (waiting for the thread if need be); asked
    // once.
    FolderNames take();

private:
    std::string path_;
    std::optional<QString> mask_;
    FolderNames names_;
    std::thread thread_;
};

} // namespace velkard::gui

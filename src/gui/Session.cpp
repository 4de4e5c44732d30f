/*
 * Keeps the document together with the current file's path and stamp, and announces changes by
 * signals. Opening, restoring and saving record a stamp; the checks for a change on disk compare
 * the file with it later. The change last told is forgotten whenever a new stamp is recorded.
 */
#include "gui/Session.h"

#include "document/FileBytes.h"

namespace velkard {

Session::Session(const std::string& startDirectory, QObject* parent)
    : QObject(parent)
{
    openStart_.directory = startDirectory;
    saveStart_.directory = startDirectory;
    document_.watch([this] { emit documentChanged(); });
}

void Session::loadDocument(const std::string& path)
{
    document_.load(path);
    emit documentReplaced();
}

void Session::openDocument(const std::string& path)
{
    // Filled apart from stamp_, so a load that throws leaves the current file and its stamp as
    // they were.
    FileStamp stamp;
    document_.load(path, &stamp);
    emit documentReplaced();
    currentFile_ = path;
    stamp_ = stamp;
    reported_.reset();
    emit documentOpened();
}

void Session::restoreDocument(
    std::string_view text, const std::string& of, const std::optional<FileStamp>& stamp)
{
    document_.loadBytes(text);
    currentFile_ = of;
    stamp_ = of.empty() ? std::nullopt : stamp;
    reported_.reset();
    emit documentReplaced();
    // The pages show what it sets, as for a file opened; its changes are
    // still to be saved.
    emit documentOpened();
    document_.setModified(true);
}

void Session::setCurrentFile(const std::string& path)
{
    currentFile_ = path;
    if (path.empty())
        stamp_.reset();
}

void Session::noteSaved(const std::string& path, const FileStamp& stamp)
{
    currentFile_ = path;
    stamp_ = stamp;
    reported_.reset();
    emit documentSaved(path);
}

std::optional<FileStamp> Session::changedStamp() const
{
    // Without a path or a stamp there is nothing to compare, which counts as unchanged.
    if (currentFile_.empty() || !stamp_ || !changedSince(*stamp_, currentFile_))
        return std::nullopt;
    FileStamp now;
    try {
        readFileBytes(currentFile_, kMaxTextSize + 1, &now);
    } catch (const Error&) {
        // A file that cannot be read, such as one removed, is not reported as changed.
        return std::nullopt;
    }
    return now;
}

bool Session::changedOnDisk()
{
    const auto now = changedStamp();
    if (now)
        reported_ = now;
    return now.has_value();
}

bool Session::changeToReport()
{
    // Told once for each text found there.
    const auto now = changedStamp();
    // Hash and size are compared, so a rewrite with the same text stays silent, as does a change
    // changedOnDisk has already found.
    if (!now || (reported_ && reported_->hash == now->hash && reported_->size == now->size))
        return false;
    reported_ = now;
    return true;
}

void Session::setFileName(const QString& name)
{
    // A field echoing the name setSavedFileName announced stops here, which keeps the saved bytes.
    if (name == openStart_.fileName)
        return;
    openStart_.fileName = name;
    openStart_.fileNameBytes.clear();
    emit fileNameChanged(name);
}

void Session::setSavedFileName(const QString& name, const std::string& bytes)
{
    openStart_.fileName = name;
    openStart_.fileNameBytes = bytes;
    emit fileNameChanged(name);
}

void Session::setSaveStart(const std::string& directory, const QString& name, const std::string& nameBytes)
{
    saveStart_.directory = directory;
    saveStart_.fileName = name;
    saveStart_.fileNameBytes = nameBytes;
    saveStartNamed_ = true;
}

} // namespace velkard

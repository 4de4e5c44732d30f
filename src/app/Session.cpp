/*
 * Holds the state the windows share and announces changes by signals, each sent after the state it
 * reports is set.
 */
#include "app/Session.h"

namespace velkard {

Session::Session(const std::string& startDirectory, QObject* parent)
    : QObject(parent)
{
    openStart_.directory = startDirectory;
    saveStart_.directory = startDirectory;
}

void Session::loadDocument(const std::string& path)
{
    document_.load(path);
    emit documentReplaced();
}

void Session::openDocument(const std::string& path)
{
    loadDocument(path);
    // Reached only if the load did not throw, so a failed open keeps the old path; listeners to
    // documentReplaced still see that old path.
    currentFile_ = path;
    emit documentOpened();
}

void Session::setFileName(const QString& name)
{
    // An unchanged name returns here with its bytes kept, so echoing a saved name back does not
    // lose them.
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
}

} // namespace velkard

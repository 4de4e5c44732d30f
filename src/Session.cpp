/*
 * Tells listeners by signal when a document has loaded or the open file name changes.
 */
#include "Session.h"

namespace velkard {

Session::Session(const QString& startDirectory, QObject* parent)
    : QObject(parent)
    , openStart_ { startDirectory }
    , saveStart_ { startDirectory }
{ }

void Session::loadDocument(const std::string& path)
{
    document_.load(path);
    // Skipped when load throws, so listeners hear only of completed loads.
    emit documentReplaced();
}

void Session::setFileName(const QString& name)
{
    if (name == openStart_.fileName)
        return;
    openStart_.fileName = name;
    emit fileNameChanged(name);
}

} // namespace velkard

// What the windows share: the configuration document and the current file
// name. The one session is handed to each window when it is created; no
// window reaches into another's controls for them.
//
//   Open dialog ----loadDocument----> document <---- pages, Execution Commands
//   Save dialog --setFileName--> fileName <--> the Open dialog's fnam
//                                    \--FormActivate--> main window caption
#pragma once

#include "document/Document.h"

#include <QObject>
#include <QString>
#include <string>

namespace velkard {

// What a file dialog shows when it is created: the directory its lists
// start in and the text of its file-name field.
struct FileDialogStart
{
    std::string directory; // the file system's bytes
    QString fileName = QStringLiteral("*.cfg");
    // The bytes of the file that fileName names after a save or a file
    // given at start, so that Open reads that very file even where fileName
    // shows it otherwise (not UTF-8, or a control character); empty once
    // fileName is typed or picked anew.
    std::string fileNameBytes;
};

// Whether an action that would drop the document's unsaved changes goes
// on: now, once the user has saved them, or not at all.
enum class Proceed { Now, AfterSave, No };

class Session : public QObject
{
    Q_OBJECT
public:
    // Both file dialogs start in startDirectory.
    explicit Session(const std::string& startDirectory, QObject* parent = nullptr);

    Document& document() { return document_; }
    const Document& document() const { return document_; }

    // Replaces the document with the file's text. A load that fails throws
    // and leaves the document as it was.
    void loadDocument(const std::string& path);
    // The same for a file the user opens: it becomes the current file.
    void openDocument(const std::string& path);

    // The path of the file the document was last opened from or saved to;
    // empty after New. Saving over it asks nothing.
    const std::string& currentFile() const { return currentFile_; }
    void setCurrentFile(const std::string& path) { currentFile_ = path; }

    // The Open dialog's file-name field: the program's only record of the
    // current file name, shown in the main window's caption. Until the
    // dialog exists it is the text the field starts with.
    QString fileName() const { return openStart_.fileName; }
    void setFileName(const QString& name);
    // The same for the file just saved, whose name on disk is bytes.
    void setSavedFileName(const QString& name, const std::string& bytes);

    // Read by each file dialog when it is created.
    const FileDialogStart& openStart() const { return openStart_; }
    const FileDialogStart& saveStart() const { return saveStart_; }
    // Where the Open dialog's lists start, before the dialog exists.
    void setOpenDirectory(const std::string& directory) { openStart_.directory = directory; }
    // Where the Save dialog starts, and its file name, whose bytes are
    // nameBytes; once it exists it keeps its own.
    void setSaveStart(const std::string& directory, const QString& name, const std::string& nameBytes);

signals:
    void documentReplaced();
    // After documentReplaced, for a file the user opened.
    void documentOpened();
    void fileNameChanged(const QString& name);

private:
    Document document_;
    std::string currentFile_;
    FileDialogStart openStart_;
    FileDialogStart saveStart_;
};

} // namespace velkard

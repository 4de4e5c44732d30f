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
#include <optional>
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
    // The same for a file the user opens: it becomes the current file, and
    // what it is on disk is remembered.
    void openDocument(const std::string& path);

    // The path of the file the document was last opened from or saved to;
    // empty after New. Saving over it asks nothing, unless it has changed.
    const std::string& currentFile() const { return currentFile_; }
    // Names the current file otherwise (the same file), or none.
    void setCurrentFile(const std::string& path);
    // The document takes text as changes not saved to the file of (none
    // when empty), which was as stamp says when they were made: a rescue
    // copy opened again.
    void restoreDocument(std::string_view text, const std::string& of, const std::optional<FileStamp>& stamp);
    // The current file as it was last read or written here.
    const std::optional<FileStamp>& stamp() const { return stamp_; }
    // The document was just saved to path, which is now what stamp says.
    void noteSaved(const std::string& path, const FileStamp& stamp);

    // Whether another program (or another window) has written the current
    // file since it was opened or saved here: a save over it should ask
    // first (gui::askToOverwriteChanged). Every save of the current file
    // asks this, whatever started it; a change found so counts as told.
    bool changedOnDisk();
    // The same, true only once for each change not yet told: the main
    // window says so when it is activated.
    bool changeToReport();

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
    // Whether that was set for a file (opened, or given at start): where
    // the Save dialog starts is then the file's, not the game folder.
    bool saveStartNamed() const { return saveStartNamed_; }

signals:
    // After every change of the document's text or of its changes flag:
    // each edit, load, and save.
    void documentChanged();
    void documentReplaced();
    // After documentReplaced, for a file the user opened (or a rescue copy
    // of one).
    void documentOpened();
    void fileNameChanged(const QString& name);
    // After noteSaved: the document is written to path.
    void documentSaved(const std::string& path);

private:
    Document document_;
    std::string currentFile_;
    std::optional<FileStamp> stamp_; // the current file's, as read or written
    std::optional<FileStamp> reported_; // the change last told
    // The current file's stamp as it is now, when it has changed.
    std::optional<FileStamp> changedStamp() const;
    FileDialogStart openStart_;
    FileDialogStart saveStart_;
    bool saveStartNamed_ = false;
};

} // namespace velkard

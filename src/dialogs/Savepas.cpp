#include "dialogs/Savepas.h"

#include "document/AtomicSave.h"
#include "gui/FileControls.h"
#include "gui/Fonts.h"
#include "gui/MessageBoxes.h"
#include "gui/Session.h"
#include "ui_Savepas.h"

#include <QFile>
#include <sys/stat.h>

Tsave::Tsave(velkard::Session& session, QWidget* parent)
    : DialogBase(parent)
    , session_(session)
    , ui(std::make_unique<Ui::Tsave>())
{
    ui->setupUi(this);
    velkard::gui::keepOwnFonts(this);
    const velkard::FileDialogStart& start = session_.saveStart();
    controls_ = new velkard::gui::FileControls(ui->DriveComboBox1, ui->DirectoryListBox1, ui->dir,
        ui->FileListBox1, ui->FilterComboBox1, ui->fnam, this, start.directory);
    // A name given with its bytes is saved under them, as a picked one.
    controls_->showFileName(start.fileName, start.fileNameBytes);
    connect(ui->Save, &QPushButton::clicked, this, &Tsave::SaveClick);
    connect(ui->Cancel, &QPushButton::clicked, this, &Tsave::CancelClick);
    answerKeys(ui->fnam, ui->Save, ui->Cancel);
    finishSetup();
}

Tsave::~Tsave() = default;

namespace velkard {
namespace {

// Writes the document; throws when it cannot be written, after an error box
// of its own where the file may be left incomplete.
void saveFile(Session& session, const std::string& path, const std::string& bytes, const QString& name)
{
    try {
        // The document's save is atomic: a failed save leaves the file that
        // was there as it was.
        const Saved saved = session.document().save(path);
        session.noteSaved(path, saved.stamp);
        // Saved, but a copy of the old text stays where the directory keeps
        // every name: the user is told where it is.
        if (!saved.keptCopy.empty())
            gui::showError(QStringLiteral("%1 was saved; the copy of its old text %2 cannot be removed")
                               .arg(name, QFile::decodeName(QByteArray::fromStdString(saved.keptCopy))),
                QString::fromLocal8Bit(saved.keptBecause));
    } catch (const OldTextKeptAside& e) {
        // The file may be incomplete: the user is told where its old text
        // is.
        gui::showError(QString::fromUtf8(e.what()), gui::reasonOf(e));
        throw;
    }
    session.document().setModified(false);
    // The open dialog's field records the current file name; it changes
    // only once the file is written.
    session.setSavedFileName(name, bytes);
}

} // namespace

SaveOutcome saveDocument(Session& session, QWidget* parent, const std::string& path,
    const std::string& nameBytes, const QString& name)
{
    // The file open here, written since by another program, is written
    // over only when the user says so.
    if (path == session.currentFile() && session.changedOnDisk() && !gui::askToOverwriteChanged(parent, name))
        return SaveOutcome::Kept;
    try {
        saveFile(session, path, nameBytes, name);
    } catch (const std::exception& e) {
        gui::showInformation(QStringLiteral("Save Unsuccesful"), parent, gui::failureOf(e));
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

} // namespace velkard

void Tsave::SaveClick()
{
    velkard::gui::guarded([&] {
        // As in the open dialog: no wildcard and no directory of its own.
        const auto file = controls_->chosenFile();
        // Another file of that name is replaced only when the user says
        // so; the dialog then stays for another name.
        if (file && replacesAnotherFile(file->path) && !velkard::gui::askToReplace(this, ui->fnam->text()))
            return;
        auto outcome = velkard::SaveOutcome::Failed;
        if (file)
            outcome = velkard::saveDocument(session_, this, file->path, file->name, ui->fnam->text());
        else
            velkard::gui::showInformation(QStringLiteral("Save Unsuccesful"), this,
                velkard::gui::failureOf(velkard::gui::notAFileName(ui->fnam->text(), "Cannot create file ")));
        // Kept, the dialog stays for another name.
        if (outcome == velkard::SaveOutcome::Kept)
            return;
        closeDialog();
        emit saveEnded(outcome == velkard::SaveOutcome::Saved);
    });
}

bool Tsave::replacesAnotherFile(const std::string& path) const
{
    if (path == session_.currentFile())
        return false;
    // What a save can replace: anything there but a directory, onto which
    // the save fails anyway.
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void Tsave::CancelClick()
{
    velkard::gui::guarded([&] {
        closeDialog();
        emit saveEnded(false);
    });
}

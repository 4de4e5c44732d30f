#include "dialogs/Savepas.h"

#include "Session.h"
#include "document/AtomicSave.h"
#include "gui/FileControls.h"
#include "gui/Fonts.h"
#include "gui/MessageBoxes.h"
#include "ui_Savepas.h"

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
    if (!start.fileNameBytes.empty())
        controls_->showFileName(start.fileName, start.fileNameBytes);
    else if (ui->fnam->text() != start.fileName)
        ui->fnam->setText(start.fileName);
    connect(ui->Save, &QPushButton::clicked, this, &Tsave::SaveClick);
    connect(ui->Cancel, &QPushButton::clicked, this, &Tsave::CancelClick);
    finishSetup();
}

Tsave::~Tsave() = default;

void Tsave::SaveClick()
{
    velkard::gui::guarded([&] {
        bool saved = false;
        try {
            // As in the open dialog: no wildcard and no directory of its own.
            if (const auto file = controls_->chosenFile()) {
                // The document's save is atomic: a failed save leaves the
                // file that was there as it was.
                session_.document().save(file->path);
                // The open dialog's field records the current file name;
                // it changes only once the file is written.
                session_.setSavedFileName(ui->fnam->text(), file->name);
                saved = true;
            }
        } catch (const velkard::OldTextKeptAside& e) {
            // The file may be incomplete: the user is told where its old
            // text is.
            velkard::gui::showError(QString::fromUtf8(e.what()));
        } catch (const std::exception&) { }
        if (!saved)
            velkard::gui::showInformation(QStringLiteral("Save Unsuccesful"));
        closeDialog();
    });
}

void Tsave::CancelClick()
{
    velkard::gui::guarded([&] { closeDialog(); });
}

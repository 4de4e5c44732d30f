#include "dialogs/Openpas.h"

#include "gui/FileControls.h"
#include "gui/Fonts.h"
#include "gui/MessageBoxes.h"
#include "gui/Session.h"
#include "ui_Openpas.h"

Topen::Topen(velkard::Session& session, QWidget* parent)
    : DialogBase(parent)
    , session_(session)
    , ui(std::make_unique<Ui::Topen>())
{
    ui->setupUi(this);
    velkard::gui::keepOwnFonts(this);
    const velkard::FileDialogStart& start = session_.openStart();
    controls_ = new velkard::gui::FileControls(ui->DriveComboBox1, ui->Directory, ui->Label2,
        ui->FileListBox1, ui->FilterComboBox1, ui->fnam, this, start.directory);
    // What the field would hold had the dialog been there from the start:
    // the mask of the first fill, or a name written since.
    showFileName(start.fileName);
    connect(ui->fnam, &QLineEdit::textChanged, &session_, &velkard::Session::setFileName);
    connect(&session_, &velkard::Session::fileNameChanged, this, &Topen::showFileName);
    connect(ui->Open, &QPushButton::clicked, this, &Topen::OpenClick);
    connect(ui->Cancel, &QPushButton::clicked, this, &Topen::CancelClick);
    answerKeys(ui->fnam, ui->Open, ui->Cancel);
    finishSetup();
}

Topen::~Topen() = default;

void Topen::showFileName(const QString& name)
{
    // A saved file's name keeps its own bytes, so Open reads that file.
    controls_->showFileName(name, session_.openStart().fileNameBytes);
}

void Topen::OpenClick()
{
    velkard::gui::guarded([&] {
        // A wildcard or a directory in the typed name is refused before
        // any file is touched, so the name never reaches outside the
        // chosen directory.
        const auto file = controls_->chosenFile();
        auto load = [this, file, name = ui->fnam->text()] {
            try {
                if (!file)
                    throw velkard::gui::notAFileName(name, "Cannot open file ");
                openFile(file->path, file->name, name);
            } catch (const std::exception& e) {
                velkard::gui::showInformation(
                    QStringLiteral("Open Unsuccesful"), this, velkard::gui::failureOf(e));
            }
        };
        if (file && replaceCheck_ && replaceCheck_(this, load) != velkard::Proceed::Now)
            return; // kept, or opened once the changes are saved
        load();
        closeDialog();
    });
}

void Topen::openFile(const std::string& path, const std::string& bytes, const QString& name)
{
    session_.openDocument(path);
    // A Save dialog not yet shown starts at the file opened.
    session_.setSaveStart(controls_->directoryPath(), name, bytes);
    if (session_.fileName() != name)
        session_.setSavedFileName(name, bytes);
}

void Topen::CancelClick()
{
    velkard::gui::guarded([&] { closeDialog(); });
}

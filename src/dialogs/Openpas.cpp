#include "dialogs/Openpas.h"

#include "Application.h"
#include "Mainpas.h"
#include "gui/FileControls.h"
#include "gui/MessageBoxes.h"
#include "ui_Openpas.h"

Topen::Topen(velkard::Application& app, QWidget* parent)
    : DialogBase(parent)
    , app_(app)
    , ui(std::make_unique<Ui::Topen>())
{
    ui->setupUi(this);
    controls_ = new velkard::gui::FileControls(
        ui->DriveComboBox1, ui->Directory, ui->Label2, ui->FileListBox1, ui->FilterComboBox1, ui->fnam, this);
    connect(ui->Open, &QPushButton::clicked, this, &Topen::OpenClick);
    connect(ui->Cancel, &QPushButton::clicked, this, &Topen::CancelClick);
    finishSetup();
}

Topen::~Topen() = default;

QString Topen::fileName() const
{
    return ui->fnam->text();
}
void Topen::setFileName(const QString& name)
{
    ui->fnam->setText(name);
}

void Topen::OpenClick()
{
    velkard::gui::guarded([&] {
        bool loaded = false;
        try {
            // A wildcard or a directory in the typed name is refused before
            // any file is touched, so the name never reaches outside the
            // chosen directory.
            if (const auto path = controls_->chosenFile()) {
                app_.main->temp.load(*path);
                loaded = true;
            }
        } catch (const std::exception&) { }
        if (!loaded)
            velkard::gui::showInformation(QStringLiteral("Open Unsuccesful"));
        closeDialog();
    });
}

void Topen::CancelClick()
{
    velkard::gui::guarded([&] { closeDialog(); });
}

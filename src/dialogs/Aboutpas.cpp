#include "dialogs/Aboutpas.h"

#include "Application.h"
#include "dialogs/Licnspas.h"
#include "gui/MessageBoxes.h"
#include "ui_Aboutpas.h"

#include <QIcon>

TAbout::TAbout(velkard::Application& app, QWidget* parent)
    : DialogBase(parent)
    , app_(app)
    , ui(std::make_unique<Ui::TAbout>())
{
    ui->setupUi(this);
    // Labels size themselves to their text; the form's widths are only where
    // they start.
    for (QLabel* label : { ui->Label1, ui->Label3, ui->Label4 })
        label->adjustSize();
    // The form's plain pixmap would be blown up on a screen scaled by two;
    // through QIcon the @2x picture is used there.
    const QIcon icon(QStringLiteral(":/icons/velkard.png"));
    for (QLabel* image : { ui->Image1, ui->Image2 })
        image->setPixmap(icon.pixmap(QSize(32, 32), devicePixelRatioF()));

    connect(ui->Ok, &QPushButton::clicked, this, &TAbout::OkClick);
    connect(ui->licens, &QPushButton::clicked, this, &TAbout::licensClick);
    finishSetup();
}

TAbout::~TAbout() = default;

void TAbout::OkClick()
{
    velkard::gui::guarded([&] { closeDialog(); });
}

void TAbout::licensClick()
{
    velkard::gui::guarded([&] {
        closeDialog();
        app_.license->showDialog();
    });
}

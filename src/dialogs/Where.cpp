#include "dialogs/Where.h"

#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "gui/TextColours.h"
#include "ui_Where.h"

Tfind::Tfind(QWidget* parent)
    : DialogBase(parent)
    , ui(std::make_unique<Ui::Tfind>())
{
    ui->setupUi(this);
    velkard::gui::keepOwnFonts(this);
    velkard::gui::keepReadable(ui->Label1, QColor(0xff, 0x00, 0x00));
    ui->Label1->adjustSize();
    // The run of blanks in the text is shown as it stands, not read out.
    ui->Label2->setAccessibleName(ui->Label2->text().simplified());
    // The label wraps at its width and grows downwards to hold its text.
    ui->Label2->resize(ui->Label2->width(), ui->Label2->heightForWidth(ui->Label2->width()));
    ui->ok->setIcon(velkard::gui::icon("ok"));
    ui->ok->setIconSize(QSize(20, 20));
    connect(ui->ok, &QPushButton::clicked, this, &Tfind::okClick);
    finishSetup(false);
    // Placed with its frame's top left corner at 254, 231, not centred.
    move(254, 231);
}

Tfind::~Tfind() = default;

void Tfind::showMissing(const QString& fileName)
{
    ui->Label1->setText(QStringLiteral("Missing Critical file: ") + fileName);
    ui->Label1->adjustSize();
    showDialog();
}

void Tfind::okClick()
{
    closeDialog();
}

#include "dialogs/Aboutpas.h"

#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "gui/TextColours.h"
#include "ui_Aboutpas.h"

TAbout::TAbout(std::function<void()> showLicense, QWidget* parent)
    : DialogBase(parent)
    , showLicense_(std::move(showLicense))
    , ui(std::make_unique<Ui::TAbout>())
{
    ui->setupUi(this);
    velkard::gui::keepOwnFonts(this);
    // Labels size themselves to their text; the form's widths are only where
    // they start.
    for (QLabel* label : { ui->Label1, ui->Label3, ui->Label4 })
        label->adjustSize();
    // The name in red and the version in blue, in shades that read on the
    // window's colour, light or dark.
    velkard::gui::keepReadable(ui->Label1, QColor(0xff, 0x00, 0x00));
    velkard::gui::keepReadable(ui->Label3, QColor(0x00, 0x00, 0xff));
    // A plain pixmap would be blown up on a screen scaled by two; through
    // the icon the @2x picture is used there.
    const QIcon picture = velkard::gui::icon("velkard");
    for (QLabel* image : { ui->Image1, ui->Image2 }) {
        image->setPixmap(picture.pixmap(QSize(32, 32), devicePixelRatioF()));
        image->setAccessibleName(QStringLiteral("Velkard's icon"));
    }
    ui->Ok->setIcon(velkard::gui::icon("ok"));
    ui->licens->setIcon(velkard::gui::icon("licence"));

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
        giveWay();
        showLicense_();
    });
}

#include "dialogs/Execpas.h"

#include "Application.h"
#include "Mainpas.h"
#include "document/Document.h"
#include "gui/Cp1252.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "rules/SlotLines.h"
#include "ui_Execpas.h"

#include <iterator>

namespace {

// The console commands offered, in this order (not sorted: the renderer and
// network names follow "YES"). They are written to the document as they
// stand, "NET_SPEEDS " with its trailing blank.
constexpr const char* kCommands[] = {
    "ALIAS",
    "BF",
    "CLEAR",
    "CMD",
    "COM1",
    "COM2",
    "CONNECT",
    "DECIMATE_SFX",
    "DECIMATE_SFX_SPEED",
    "DECIMATE_SFX_WIDTH",
    "DISCONNECT",
    "ECHO",
    "EDICT",
    "EDICTCOUNT",
    "EDICTS",
    "EXEC",
    "FLY",
    "FOV",
    "FRAGLIMIT",
    "GOD",
    "GRABNEXTSND",
    "HOSTNAME",
    "IMPULSE0",
    "IMPULSE1",
    "IMPULSE2",
    "IMPULSE3",
    "IMPULSE4",
    "IMPULSE5",
    "IMPULSE6",
    "IMPULSE7",
    "IMPULSE8",
    "IMPULSE9",
    "KILL",
    "KILLSERVER",
    "LOOKSPRING",
    "MAP",
    "MESSAGEMODE",
    "MOUSE1",
    "MOUSE2",
    "MOUSE3",
    "NAME",
    "NO",
    "NOCLIP",
    "NOSOUND",
    "NOTARGET",
    "NUMCHANNELS",
    "PAUSABLE",
    "PAUSE",
    "PLAY",
    "PLAYVOL",
    "POINTFILE",
    "PROFILE",
    "PROGRESTART",
    "QUIT",
    "RECORD",
    "RESTART",
    "RMSR",
    "SAVESND",
    "SAY",
    "SBINFO",
    "SCREENSHOT",
    "SENSITIVITY",
    "SIZEDOWN",
    "SIZEUP",
    "SLIST",
    "SOUND",
    "SOUNDINFO",
    "SOUNDLIST",
    "SPAWN",
    "STATUS",
    "STOPSOUND",
    "STUFFCMDS",
    "TEAMPLAY",
    "TEMP1",
    "TIMELIMIT",
    "TIMEREFRESH",
    "TOGGLECONSOLE",
    "VERSION",
    "VIEWSIZE",
    "YES",
    "D_ADRAWFLAT",
    "HOST_SPEEDS",
    "NET_STATS",
    "NET_SPEEDS ",
    "R_ALIASSTATS",
    "R_CLEARCOLOR",
    "R_CSHIFT",
    "R_DMABUF",
    "R_DRAWENTITIES",
    "R_DRAWFLAT",
    "R_DRAWORDER",
    "R_DSPEEDS",
    "R_EDGECOUNT",
    "R_FULLBRIGHT",
    "R_GRAPHHEIGHT",
    "R_SHOWPOLYS",
    "R_SHOWVERTS",
    "R_SPEEDS",
    "R_TIMEGRAPH",
    "R_WAVE",
    "SCR_SHOWCACHETHRASH",
    "VID_DESCRIBECURRENTMODE",
    "VID_DESCRIBEMODE",
    "VID_DESCRIBEMODES",
};
static_assert(std::size(kCommands) == 104);

} // namespace

Texec::Texec(velkard::Application& app, QWidget* parent)
    : DialogBase(parent)
    , app_(app)
    , ui(std::make_unique<Ui::Texec>())
{
    ui->setupUi(this);
    // Where Times New Roman is not installed, its metric-compatible faces
    // stand in before any other serif face (a style hint would pick a wider
    // one first). The face is loaded only when the dialog is first shown.
    QFont serif = ui->Label1->font();
    serif.setFamilies({ QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
        QStringLiteral("Nimbus Roman"), QStringLiteral("Tinos"), QStringLiteral("serif") });
    ui->Label1->setFont(serif);
    ui->exeyes->setIcon(velkard::gui::icon("execute"));
    ui->done->setIcon(velkard::gui::icon("done"));

    for (const char* command : kCommands)
        ui->commands->addItem(QString::fromLatin1(command));
    ui->commands->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(ui->exeyes, &QPushButton::clicked, this, &Texec::exeyesClick);
    connect(ui->done, &QPushButton::clicked, this, &Texec::doneClick);
    finishSetup();
}

Texec::~Texec() = default;

void Texec::showEvent(QShowEvent* event)
{
    velkard::gui::guarded([&] {
        if (!labelsFitted_) {
            labelsFitted_ = true;
            fitLabels();
        }
    });
    DialogBase::showEvent(event);
}

void Texec::fitLabels()
{
    // The labels size to their text; should the serif text not fit the
    // window, it is made smaller.
    QFont serif = ui->Label1->font();
    ui->Label1->adjustSize();
    while (ui->Label1->geometry().right() >= width() && serif.pointSizeF() > 6) {
        serif.setPointSizeF(serif.pointSizeF() - 0.5);
        ui->Label1->setFont(serif);
        ui->Label1->adjustSize();
    }
    ui->Label2->adjustSize();
}

void Texec::exeyesClick()
{
    velkard::gui::guarded([&] {
        const QList<QListWidgetItem*> selected = ui->commands->selectedItems();
        if (selected.isEmpty())
            throw velkard::Error("List index out of bounds");
        const std::string item = velkard::gui::toCp1252(selected.first()->text());
        const std::string argument = velkard::gui::toCp1252(ui->fol->text());
        // A refused append throws, and fol keeps what the user typed.
        app_.main->temp.append(velkard::rules::commandLine(item, argument));
        ui->fol->clear();
    });
}

void Texec::doneClick()
{
    velkard::gui::guarded([&] {
        closeDialog();
        ui->fol->clear();
    });
}

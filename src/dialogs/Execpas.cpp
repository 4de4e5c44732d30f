#include "dialogs/Execpas.h"

#include "document/Document.h"
#include "gui/Announcer.h"
#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "gui/Session.h"
#include "rules/ExecLines.h"
#include "rules/Tables.h"
#include "text/Cp1252.h"
#include "ui_Execpas.h"

Texec::Texec(velkard::Session& session, QWidget* parent)
    : DialogBase(parent)
    , session_(session)
    , ui(std::make_unique<Ui::Texec>())
{
    ui->setupUi(this);
    velkard::gui::keepOwnFonts(this);
    // Where Times New Roman is not installed, its metric-compatible faces
    // stand in before any other serif face (a style hint would pick a wider
    // one first). The face is loaded only when the dialog is first shown.
    QFont serif = ui->Label1->font();
    serif.setFamilies({ QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
        QStringLiteral("Nimbus Roman"), QStringLiteral("Tinos"), QStringLiteral("serif") });
    ui->Label1->setFont(serif);
    ui->exeyes->setIcon(velkard::gui::icon("execute"));
    ui->done->setIcon(velkard::gui::icon("done"));

    for (const velkard::rules::Command& command : velkard::rules::kCommands)
        ui->commands->addItem(velkard::gui::fromCp1252(command.item));
    ui->commands->setSelectionMode(QAbstractItemView::SingleSelection);
    // No item is current until the user picks one. Otherwise the list's
    // first focus would make ALIAS current, drawn as if chosen, while
    // Execute finds nothing chosen.
    ui->commands->setCurrentIndex(QModelIndex());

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
        // The rows are the command table's, in its order.
        const auto row = static_cast<std::size_t>(ui->commands->row(selected.first()));
        const std::string argument = velkard::gui::toCp1252(ui->fol->text());
        // A refused argument or append throws, and fol keeps what the user typed.
        const std::string line = velkard::rules::commandLine(velkard::rules::kCommands.at(row), argument);
        session_.document().append(line);
        ui->fol->clear();
        velkard::gui::announce(this, QStringLiteral("Added: ") + velkard::gui::fromCp1252(line));
    });
}

void Texec::doneClick()
{
    velkard::gui::guarded([&] {
        closeDialog();
        ui->fol->clear();
    });
}

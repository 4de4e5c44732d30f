// The main window's four pages: Player Data, Uniform Colors, Variable
// Speeds and Key Configurations. Each handler reads its controls, calls one
// rule from rules/ and writes the line into the document.
#include "Application.h"
#include "Mainpas.h"
#include "dialogs/Execpas.h"
#include "gui/Cp1252.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "rules/SlotLines.h"
#include "rules/Tables.h"
#include "ui_Mainpas.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using velkard::gui::fromCp1252;
using velkard::gui::guarded;
using velkard::gui::toCp1252;
namespace rules = velkard::rules;

namespace {

QPixmap swatch(std::uint32_t rgb)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(QColor(QRgb(rgb)));
    QPainter painter(&pixmap);
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(0, 0, 11, 11);
    return pixmap;
}

// Writes the slot line built from a field's text. When the document
// refuses it (the text would pass its size cap), the field is put back to
// the value the slot still holds, without running its change handler, so
// that what the field shows is what will be saved; the error goes on to
// the error box.
void writeFieldSlot(velkard::Document& document, QLineEdit* field, int slot, std::string_view head)
{
    try {
        document.setLine(slot, rules::valueLine(head, toCp1252(field->text())));
    } catch (const velkard::Error&) {
        const QSignalBlocker blocker(field);
        field->setText(fromCp1252(rules::slotValue(head, document.lineView(slot))));
        throw;
    }
}

// The same for the colour slot and the two colour groups.
void writeColourSlot(velkard::Document& document, QButtonGroup* shirt, QButtonGroup* pants)
{
    try {
        document.setLine(velkard::kColorSlot, rules::colorLine(shirt->checkedId(), pants->checkedId()));
    } catch (const velkard::Error&) {
        if (const auto held = rules::colorsOf(document.lineView(velkard::kColorSlot))) {
            const QSignalBlocker shirtBlocker(shirt);
            const QSignalBlocker pantsBlocker(pants);
            for (const auto& [group, id] : { std::pair { shirt, held->first }, { pants, held->second } })
                if (QAbstractButton* button = group->button(id))
                    button->setChecked(true);
        }
        throw;
    }
}

// The selected row of a single-selection list, -1 when none is selected.
int selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

void selectRow(QListWidget* list, int row)
{
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// A radio item that, like a row of a radio group, takes a click anywhere on
// its row, not only on its dot and name.
class RowRadioButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

void fillColourGroup(QWidget* box, QButtonGroup* group)
{
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 4, 6, 4);
    layout->setSpacing(0);
    for (int i = 0; i < int(rules::kColours.size()); ++i) {
        const rules::Colour& colour = rules::kColours[std::size_t(i)];
        auto* button = new RowRadioButton(fromCp1252(colour.name), box);
        button->setObjectName(QStringLiteral("%1%2").arg(box->objectName()).arg(i));
        button->setIcon(swatch(colour.swatch));
        button->setIconSize(QSize(12, 12));
        layout->addWidget(button);
        group->addButton(button, i);
    }
    group->button(0)->setChecked(true);
}

} // namespace

void Tmain::setupPages()
{
    shirtGroup_ = new QButtonGroup(this);
    pantGroup_ = new QButtonGroup(this);
    fillColourGroup(ui->Shirt, shirtGroup_);
    fillColourGroup(ui->Pant, pantGroup_);

    for (std::string_view item : rules::kVariables)
        ui->variable->addItem(fromCp1252(item));

    QFont arial = ui->mvmnt->font();
    arial.setStyleHint(QFont::SansSerif);
    ui->mvmnt->setFont(arial);
    ui->mvmnt->setUniformItemSizes(true);
    for (const rules::Movement& movement : rules::kMovements) {
        auto* item = new QListWidgetItem(fromCp1252(movement.item), ui->mvmnt);
        item->setSizeHint(QSize(0, 14));
    }
    for (const rules::NamedKey& key : rules::kNamedKeys)
        ui->othrkey->addItem(fromCp1252(key.item));
    ui->othrkey->setCurrentIndex(0);
    ui->othrkey->setInsertPolicy(QComboBox::NoInsert);
    // A typed key is taken as typed: no completion from the list ("m" must
    // not become "mouse1").
    ui->othrkey->setCompleter(nullptr);
    // The field typed into is named like the drop-down it belongs to.
    ui->othrkey->lineEdit()->setAccessibleName(ui->othrkey->accessibleName());
    // Descriptions are data, shown as they stand, never as markup.
    ui->arg->setTextFormat(Qt::PlainText);

    QFont comic = ui->execcmmands->font();
    comic.setStyleHint(QFont::SansSerif);
    ui->execcmmands->setFont(comic);

    const struct
    {
        QPushButton* button;
        const char* icon;
        QSize size;
    } pictures[] = {
        { ui->commit, "commit-changes", { 20, 20 } },
        { ui->execcmmands, "exec-commands", { 20, 20 } },
        { ui->Ok, "commit", { 40, 80 } },
        { ui->enterin, "sequence-start", { 20, 20 } },
        { ui->Stop, "sequence-stop", { 20, 20 } },
    };
    for (const auto& [button, icon, size] : pictures) {
        button->setIcon(velkard::gui::icon(icon));
        button->setIconSize(size);
    }
    ui->Ok->setToolTip(QString());
    ui->Ok->setAccessibleName(QStringLiteral("Commit"));

    ui->Stop->hide();
    ui->clk->hide();
    ui->cancel->hide();
    ui->sequence->setText(QString());

    // The check box sizes to its caption and keeps clear of the list.
    ui->off->adjustSize();
    const int room = ui->mvmnt->x() - 4;
    if (ui->off->geometry().right() > room)
        ui->off->move(room - ui->off->width(), ui->off->y());

    // Labels size themselves to their text; arg wraps at its width.
    for (QLabel* label : { ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6, ui->Label7,
             ui->Label8, ui->Label9, ui->clk })
        label->adjustSize();
}

void Tmain::connectPages()
{
    connect(ui->name, &QLineEdit::textChanged, this, &Tmain::nameChange);
    connect(ui->hostname, &QLineEdit::textChanged, this, &Tmain::hostnameChange);
    // A change of either group's selection, by the user or by a reset,
    // runs the handler once; selecting the item already selected does not.
    for (QButtonGroup* group : { shirtGroup_, pantGroup_ })
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked)
                ShirtClick();
        });
    connect(ui->variable, &QListWidget::itemSelectionChanged, this, &Tmain::variableChange);
    connect(ui->variable, &QListWidget::itemClicked, this, &Tmain::variableChange);
    connect(ui->commit, &QPushButton::clicked, this, &Tmain::commitClick);
    connect(ui->execcmmands, &QPushButton::clicked, this, &Tmain::execcmmandsClick);
    connect(ui->Ok, &QPushButton::clicked, this, &Tmain::OkClick);
    connect(ui->enterin, &QPushButton::clicked, this, &Tmain::enterinClick);
    connect(ui->Stop, &QPushButton::clicked, this, &Tmain::StopClick);
    connect(ui->cancel, &QPushButton::clicked, this, &Tmain::cancelClick);
}

void Tmain::resetFields()
{
    ui->val->clear();
    {
        // Selecting variable 0 does not run the list's handler.
        const QSignalBlocker blocker(ui->variable);
        selectRow(ui->variable, 0);
    }
    ui->name->clear();
    ui->hostname->clear();
    shirtGroup_->button(0)->setChecked(true);
    pantGroup_->button(0)->setChecked(true);
}

void Tmain::resetKeyPage()
{
    ui->key->clear();
    keyPage_ = {};
    showKeyPage();
    selectRow(ui->mvmnt, 0);
}

void Tmain::showDescription(const QString& text)
{
    ui->arg->setText(text);
    ui->arg->resize(160, ui->arg->heightForWidth(160));
}

// Player Data and Uniform Colors

void Tmain::nameChange()
{
    guarded([&] { writeFieldSlot(temp, ui->name, velkard::kNameSlot, "name "); });
}

void Tmain::hostnameChange()
{
    guarded([&] { writeFieldSlot(temp, ui->hostname, velkard::kHostnameSlot, "hostname "); });
}

void Tmain::ShirtClick()
{
    guarded([&] { writeColourSlot(temp, shirtGroup_, pantGroup_); });
}

// Variable Speeds

void Tmain::variableChange()
{
    guarded([&] {
        const int i = selectedRow(ui->variable);
        QString text = fromCp1252(dscrptn.line(i));
        if (text == QLatin1String("?"))
            text = QStringLiteral("Unknown Purpose");
        showDescription(text);
        // The old value is selected, so what is typed next replaces it.
        ui->val->setFocus();
        ui->val->selectAll();
    });
}

void Tmain::commitClick()
{
    guarded([&] {
        const int i = selectedRow(ui->variable);
        if (i < 0)
            return; // no variable selected: no slot to write
        temp.setLine(i, rules::variableLine(complist.line(i), toCp1252(ui->val->text())));
    });
}

void Tmain::execcmmandsClick()
{
    guarded([&] { app_.exec->showDialog(); });
}

// Key Configurations

void Tmain::showKeyPage()
{
    ui->Stop->setVisible(keyPage_.stopShown);
    ui->clk->setVisible(keyPage_.promptShown);
    ui->cancel->setVisible(keyPage_.promptShown);
    ui->sequence->setText(fromCp1252(keyPage_.sequence));
}

void Tmain::OkClick()
{
    guarded([&] {
        rules::CommitInput input;
        input.off = ui->off->isChecked();
        input.key = toCp1252(ui->key->text());
        input.othrkey = toCp1252(ui->othrkey->currentText());
        input.movement = selectedRow(ui->mvmnt);
        ui->off->setChecked(false);

        // A refused press or a refused append skips the rest: the page and
        // key keep what they showed.
        rules::CommitResult result = rules::commitPress(keyPage_, input);
        if (result.append)
            temp.append(*result.append);
        keyPage_ = std::move(result.state);
        showKeyPage();
        if (result.keyEmptied)
            ui->key->clear();
    });
}

void Tmain::enterinClick()
{
    guarded([&] {
        keyPage_ = rules::enterSequence(std::move(keyPage_));
        showKeyPage();
        ui->sequence->resize(425, ui->sequence->height());
    });
}

void Tmain::StopClick()
{
    guarded([&] {
        keyPage_ = rules::stopSequence(std::move(keyPage_));
        showKeyPage();
    });
}

void Tmain::cancelClick()
{
    guarded([&] {
        keyPage_ = rules::cancelSequence(std::move(keyPage_));
        showKeyPage();
    });
}

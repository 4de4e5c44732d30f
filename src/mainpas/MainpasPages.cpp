// The main window's four pages: Player Data, Uniform Colors, Variable
// Speeds and Key Configurations. Each handler reads its controls, calls one
// rule from rules/ and writes the line into the document. The last three
// pages are built from their own forms when first needed: the first choice
// of their tab, or a handler of theirs.
#include "app/Application.h"
#include "dialogs/Execpas.h"
#include "gui/DialogBase.h"
#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "mainpas/Mainpas.h"
#include "rules/SlotLines.h"
#include "rules/Tables.h"
#include "text/Cp1252.h"
#include "ui_Mainpas.h"
#include "ui_MainpasKeyConfigurations.h"
#include "ui_MainpasUniformColors.h"
#include "ui_MainpasVariableSpeeds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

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
        document.setSlot(slot, rules::valueLine(head, toCp1252(field->text())));
    } catch (const velkard::Error&) {
        const QSignalBlocker blocker(field);
        field->setText(fromCp1252(rules::slotValue(head, document.slotView(slot))));
        throw;
    }
}

// The same for the colour slot and the two colour groups.
void writeColourSlot(velkard::Document& document, QButtonGroup* shirt, QButtonGroup* pants)
{
    try {
        document.setSlot(velkard::kColorSlot, rules::colorLine(shirt->checkedId(), pants->checkedId()));
    } catch (const velkard::Error&) {
        if (const auto held = rules::colorsOf(document.slotView(velkard::kColorSlot))) {
            const QSignalBlocker shirtBlocker(shirt);
            const QSignalBlocker pantsBlocker(pants);
            for (const auto& [group, id] : { std::pair { shirt, held->first }, { pants, held->second } })
                if (QAbstractButton* button = group->button(id))
                    button->setChecked(true);
        }
        throw;
    }
}

// A key field's text for the binding rules. A character Windows-1252
// cannot hold would become "?" and bind the "?" key: it goes to the rules
// as a control character (SUB, the substitute) instead, which names no key
// and is refused like any other.
std::string keyText(const QString& text)
{
    std::string bytes = toCp1252(text);
    if (fromCp1252(bytes) != text)
        return std::string(1, '\x1a');
    return bytes;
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

void setPicture(QPushButton* button, const char* icon, QSize size)
{
    button->setIcon(velkard::gui::icon(icon));
    button->setIconSize(size);
}

// A page built after the window has its controls made last, so they would
// follow the tab strip in the focus chain. They go ahead of it instead,
// where a form of all the pages at once puts them: Tab reaches them before
// the tabs. An editable drop-down's field moves with it.
void chainBeforeTabs(QWidget* page, QWidget* tabs)
{
    QList<QWidget*> controls;
    for (QWidget* w = tabs->nextInFocusChain(); w != tabs->window(); w = w->nextInFocusChain()) {
        if (w->focusPolicy() == Qt::NoFocus || !page->isAncestorOf(w))
            continue;
        if (std::none_of(controls.cbegin(), controls.cend(), [w](QWidget* c) { return c->isAncestorOf(w); }))
            controls << w;
    }
    QWidget* previous = tabs->previousInFocusChain();
    while (previous->focusPolicy() == Qt::NoFocus)
        previous = previous->previousInFocusChain();
    for (QWidget* control : controls) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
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

// Tab and Shift+Tab enter a colour group at its checked colour, from which
// the arrow keys move the check; the other items take the focus by click.
void tabToChecked(QButtonGroup* group)
{
    for (QAbstractButton* button : group->buttons())
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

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
        // Two names stand twice ("Light Brown", "Purple"); the number
        // written to the file tells them apart for a screen reader.
        button->setAccessibleDescription(QStringLiteral("Color number %1").arg(i));
        layout->addWidget(button);
        group->addButton(button, i);
        // Also when the check is put back with the group's signals blocked.
        QObject::connect(button, &QAbstractButton::toggled, group, [group](bool checked) {
            if (checked)
                tabToChecked(group);
        });
    }
    group->button(0)->setChecked(true);
}

} // namespace

void Tmain::buildPage(int index)
{
    if (index == 1 && !colours_)
        buildUniformColors();
    else if (index == 2 && !speeds_)
        buildVariableSpeeds();
    else if (index == 3 && !keys_)
        buildKeyConfigurations();
}

Ui::UniformColors& Tmain::colours()
{
    buildPage(1);
    return *colours_;
}

Ui::VariableSpeeds& Tmain::speeds()
{
    buildPage(2);
    return *speeds_;
}

Ui::KeyConfigurations& Tmain::keys()
{
    buildPage(3);
    return *keys_;
}

void Tmain::buildUniformColors()
{
    colours_ = std::make_unique<Ui::UniformColors>();
    colours_->setupUi(ui->UniformColors);
    shirtGroup_ = new QButtonGroup(this);
    pantGroup_ = new QButtonGroup(this);
    fillColourGroup(colours_->Shirt, shirtGroup_);
    fillColourGroup(colours_->Pant, pantGroup_);
    chainBeforeTabs(ui->UniformColors, ui->TabSet);

    // A change of either group's selection, by the user or by a reset,
    // runs the handler once; selecting the item already selected does not.
    for (QButtonGroup* group : { shirtGroup_, pantGroup_ })
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked)
                ShirtClick();
        });
}

void Tmain::buildVariableSpeeds()
{
    speeds_ = std::make_unique<Ui::VariableSpeeds>();
    Ui::VariableSpeeds& page = *speeds_;
    page.setupUi(ui->VariableSpeeds);
    for (std::string_view item : rules::kVariables)
        page.variable->addItem(fromCp1252(item));
    // Descriptions are data, shown as they stand, never as markup.
    page.arg->setTextFormat(Qt::PlainText);
    velkard::gui::setFallback(page.execcmmands, QFont::SansSerif);
    setPicture(page.commit, "commit-changes", { 20, 20 });
    setPicture(page.execcmmands, "exec-commands", { 20, 20 });
    for (QLabel* label : { page.Label3, page.Label4, page.Label5 })
        label->adjustSize();
    velkard::gui::clearDefaultButtons(ui->VariableSpeeds);
    chainBeforeTabs(ui->VariableSpeeds, ui->TabSet);

    if (description_)
        showDescription(*description_);
    if (variableRow_ >= 0) {
        const QSignalBlocker blocker(page.variable);
        selectRow(page.variable, variableRow_);
    }

    // Browsing the list with the keys shows each description and leaves
    // the focus in the list; a click also moves it to the value.
    connect(page.variable, &QListWidget::itemSelectionChanged, this, &Tmain::describeVariable);
    connect(page.variable, &QListWidget::itemClicked, this, &Tmain::variableChange);
    connect(page.commit, &QPushButton::clicked, this, &Tmain::commitClick);
    connect(page.execcmmands, &QPushButton::clicked, this, &Tmain::execcmmandsClick);
}

void Tmain::buildKeyConfigurations()
{
    keys_ = std::make_unique<Ui::KeyConfigurations>();
    Ui::KeyConfigurations& page = *keys_;
    page.setupUi(ui->KeyConfigurations);
    velkard::gui::setFallback(page.mvmnt, QFont::SansSerif);
    page.mvmnt->setUniformItemSizes(true);
    for (const rules::Movement& movement : rules::kMovements) {
        auto* item = new QListWidgetItem(fromCp1252(movement.item), page.mvmnt);
        item->setSizeHint(QSize(0, 14));
    }
    for (const rules::NamedKey& key : rules::kNamedKeys)
        page.othrkey->addItem(fromCp1252(key.item));
    page.othrkey->setCurrentIndex(0);
    page.othrkey->setInsertPolicy(QComboBox::NoInsert);
    // A typed key is taken as typed: no completion from the list ("m" must
    // not become "mouse1").
    page.othrkey->setCompleter(nullptr);
    // The field typed into is named like the drop-down it belongs to.
    page.othrkey->lineEdit()->setAccessibleName(page.othrkey->accessibleName());

    setPicture(page.Ok, "commit", { 40, 80 });
    setPicture(page.enterin, "sequence-start", { 20, 20 });
    setPicture(page.Stop, "sequence-stop", { 20, 20 });
    page.Ok->setToolTip(QString());
    page.Ok->setAccessibleName(QStringLiteral("Commit"));

    // The check box sizes to its caption and keeps clear of the list.
    page.off->adjustSize();
    const int room = page.mvmnt->x() - 4;
    if (page.off->geometry().right() > room)
        page.off->move(room - page.off->width(), page.off->y());
    for (QLabel* label : { page.Label6, page.Label7, page.Label8, page.Label9, page.clk })
        label->adjustSize();
    velkard::gui::clearDefaultButtons(ui->KeyConfigurations);
    chainBeforeTabs(ui->KeyConfigurations, ui->TabSet);

    showKeyPage();
    if (movementRow_ >= 0)
        selectRow(page.mvmnt, movementRow_);

    connect(page.Ok, &QPushButton::clicked, this, &Tmain::OkClick);
    connect(page.enterin, &QPushButton::clicked, this, &Tmain::enterinClick);
    connect(page.Stop, &QPushButton::clicked, this, &Tmain::StopClick);
    connect(page.cancel, &QPushButton::clicked, this, &Tmain::cancelClick);
}

void Tmain::resetFields()
{
    if (speeds_) {
        speeds_->val->clear();
        // Selecting variable 0 does not run the list's handler.
        const QSignalBlocker blocker(speeds_->variable);
        selectRow(speeds_->variable, 0);
    } else {
        variableRow_ = 0; // val is still empty
    }
    ui->name->clear();
    ui->hostname->clear();
    // Both groups of a colour page not built still hold colour 0, so
    // nothing moves and no slot is written.
    if (colours_) {
        shirtGroup_->button(0)->setChecked(true);
        pantGroup_->button(0)->setChecked(true);
    }
}

void Tmain::resetKeyPage()
{
    keyPage_ = {};
    if (!keys_) {
        movementRow_ = 0; // key is still empty
        return;
    }
    keys_->key->clear();
    showKeyPage();
    selectRow(keys_->mvmnt, 0);
}

void Tmain::showDescription(const QString& text)
{
    if (!speeds_) {
        description_ = text;
        return;
    }
    speeds_->arg->setText(text);
    speeds_->arg->resize(160, speeds_->arg->heightForWidth(160));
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
    guarded([&] {
        colours(); // the groups are the page's
        writeColourSlot(temp, shirtGroup_, pantGroup_);
    });
}

// Variable Speeds

void Tmain::describeVariable()
{
    guarded([&] {
        const int i = selectedRow(speeds().variable);
        QString text = fromCp1252(dscrptn.line(i));
        if (text == QLatin1String("?"))
            text = QStringLiteral("Unknown Purpose");
        showDescription(text);
    });
}

void Tmain::variableChange()
{
    describeVariable();
    guarded([&] {
        // The old value is selected, so what is typed next replaces it.
        speeds_->val->setFocus();
        speeds_->val->selectAll();
    });
}

void Tmain::commitClick()
{
    guarded([&] {
        const Ui::VariableSpeeds& page = speeds();
        const int i = selectedRow(page.variable);
        if (i < 0)
            return; // no variable selected: no slot to write
        temp.setSlot(i, rules::variableLine(complist.line(i), toCp1252(page.val->text())));
    });
}

void Tmain::execcmmandsClick()
{
    guarded([&] { app_.exec->showDialog(); });
}

// Key Configurations

void Tmain::showKeyPage()
{
    Ui::KeyConfigurations& page = keys();
    page.Stop->setVisible(keyPage_.stopShown);
    page.clk->setVisible(keyPage_.promptShown);
    page.cancel->setVisible(keyPage_.promptShown);
    page.sequence->setText(fromCp1252(keyPage_.sequence));
}

void Tmain::OkClick()
{
    guarded([&] {
        Ui::KeyConfigurations& page = keys();
        rules::CommitInput input;
        input.off = page.off->isChecked();
        input.key = keyText(page.key->text());
        input.othrkey = keyText(page.othrkey->currentText());
        input.movement = selectedRow(page.mvmnt);
        page.off->setChecked(false);

        // A refused press or a refused append skips the rest: the page and
        // key keep what they showed.
        rules::CommitResult result = rules::commitPress(keyPage_, input);
        if (result.append)
            temp.append(*result.append);
        keyPage_ = std::move(result.state);
        showKeyPage();
        page.key->clear();
    });
}

void Tmain::enterinClick()
{
    guarded([&] {
        keyPage_ = rules::enterSequence(std::move(keyPage_));
        showKeyPage();
        keys_->sequence->resize(425, keys_->sequence->height());
    });
}

void Tmain::StopClick()
{
    guarded([&] {
        keyPage_ = rules::stopSequence(std::move(keyPage_));
        // Stop hides itself; Commit is the next step.
        keys().Ok->setFocus();
        showKeyPage();
    });
}

void Tmain::cancelClick()
{
    guarded([&] {
        keyPage_ = rules::cancelSequence(std::move(keyPage_));
        // Or Cancel hides itself; Commit is the next step.
        keys().Ok->setFocus();
        showKeyPage();
    });
}

// The Variable Speeds page: a variable picked from the list, its
// description and the value the document sets for it, and a value written
// where the game takes it. Built on first use.
#include "check/Console.h"
#include "check/GameSettings.h"
#include "dialogs/Execpas.h"
#include "gui/Announcer.h"
#include "gui/DialogBase.h"
#include "gui/Fonts.h"
#include "gui/MessageBoxes.h"
#include "mainpas/Mainpas.h"
#include "mainpas/MainpasHost.h"
#include "mainpas/PageHelpers.h"
#include "rules/SlotLines.h"
#include "rules/Tables.h"
#include "text/Cp1252.h"
#include "ui_Mainpas.h"
#include "ui_MainpasVariableSpeeds.h"

#include <QSignalBlocker>

using velkard::gui::chainBeforeTabs;
using velkard::gui::fromCp1252;
using velkard::gui::guarded;
using velkard::gui::selectedRow;
using velkard::gui::selectRow;
using velkard::gui::setPicture;
using velkard::gui::toCp1252;
namespace rules = velkard::rules;

void Tmain::setupVariableSpeeds(Ui::VariableSpeeds& page)
{
    page.setupUi(ui->VariableSpeeds);
    // Each item's description, which the label shows for the selected one,
    // is its description for a screen reader too.
    for (std::size_t i = 0; i < rules::kVariables.size(); ++i) {
        auto* item = new QListWidgetItem(fromCp1252(rules::kVariables[i]), page.variable);
        item->setData(Qt::AccessibleDescriptionRole, description(int(i)));
    }
    // Descriptions are data, shown as they stand, never as markup.
    page.arg->setTextFormat(Qt::PlainText);
    velkard::gui::setFallback(page.execcmmands, QFont::SansSerif);
    setPicture(page.commit, "commit-changes", { 20, 20 });
    setPicture(page.execcmmands, "exec-commands", { 20, 20 });
    for (QLabel* label : { page.Label3, page.Label4, page.Label5 })
        label->adjustSize();
    velkard::gui::clearDefaultButtons(ui->VariableSpeeds);
    chainBeforeTabs(ui->VariableSpeeds, ui->TabSet);

    // Browsing the list with the keys shows each description and value and
    // leaves the focus in the list; a click also moves it to the value.
    connect(page.variable, &QListWidget::itemSelectionChanged, this, &Tmain::describeVariable);
    connect(page.variable, &QListWidget::itemClicked, this, &Tmain::variableChange);
    connect(page.commit, &QPushButton::clicked, this, &Tmain::commitClick);
    connect(page.execcmmands, &QPushButton::clicked, this, &Tmain::execcmmandsClick);
}

void Tmain::showVariableSpeeds(Ui::VariableSpeeds& page, const SpeedsValues& values)
{
    if (values.value)
        page.val->setText(*values.value);
    if (values.variableRow) {
        const QSignalBlocker blocker(page.variable);
        selectRow(page.variable, *values.variableRow);
    }
    if (values.description) {
        // The caption at its width of 160.
        page.arg->setText(*values.description);
        page.arg->resize(160, page.arg->heightForWidth(160));
    }
    if (values.valueFromFile)
        showValue(page);
}

void Tmain::showValue(Ui::VariableSpeeds& page)
{
    const int i = selectedRow(page.variable);
    // Kept while its setting is read: the setting lives in it.
    const velkard::check::FileSettings settings = fileSettings();
    const velkard::check::Setting* setting
        = i < 0 ? nullptr : settings.variable(velkard::check::firstWord(complist.lineView(i)));
    // Never a text left from another variable; a value the field cannot
    // show as it stands is not shown.
    page.val->setText(setting ? velkard::gui::fieldText(setting->value).value_or(QString()) : QString());
}

void Tmain::showDescription(const QString& text)
{
    speeds_.set([&](SpeedsValues& page) { page.description = text; });
}

QString Tmain::description(int i) const
{
    QString text = fromCp1252(dscrptn.line(i));
    if (text == QLatin1String("?"))
        text = QStringLiteral("Unknown Purpose");
    // Still listed and written as the template has it, but the game
    // answers its line "Unknown command".
    if (velkard::check::readByNoCurrentEngine(velkard::check::firstWord(complist.lineView(i))))
        text += QStringLiteral(". Not read by current engines");
    return text;
}

void Tmain::describeVariable()
{
    guarded([&] {
        showDescription(description(selectedRow(speeds_.form().variable)));
        showValue(speeds_.form());
    });
}

void Tmain::variableChange()
{
    describeVariable();
    guarded([&] {
        // The old value is selected, so what is typed next replaces it.
        speeds_.form().val->setFocus();
        speeds_.form().val->selectAll();
    });
}

void Tmain::commitClick()
{
    guarded([&] {
        const Ui::VariableSpeeds& page = speeds_.form();
        const int i = selectedRow(page.variable);
        if (i < 0)
            return; // no variable selected: no slot to write
        const std::string head = complist.line(i);
        const std::string line = rules::variableLine(head, toCp1252(page.val->text()));
        writeSetting(i, velkard::check::firstWord(head), line);
        velkard::gui::announce(page.commit, QStringLiteral("Set: ") + fromCp1252(line));
    });
}

void Tmain::execcmmandsClick()
{
    guarded([&] { host_.execDialog().showDialog(); });
}

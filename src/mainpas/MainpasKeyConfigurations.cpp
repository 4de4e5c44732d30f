// The Key Configurations page: a key bound to one action, or a sequence
// of actions collected press by press; what the document binds the key to,
// and the line Commit writes. Built on first use.
#include "gui/Announcer.h"
#include "gui/DialogBase.h"
#include "gui/Fonts.h"
#include "gui/MessageBoxes.h"
#include "mainpas/Mainpas.h"
#include "mainpas/PageHelpers.h"
#include "rules/Tables.h"
#include "text/Cp1252.h"
#include "text/DisplayText.h"
#include "ui_Mainpas.h"
#include "ui_MainpasKeyConfigurations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

using velkard::gui::announce;
using velkard::gui::chainBeforeTabs;
using velkard::gui::fromCp1252;
using velkard::gui::guarded;
using velkard::gui::selectedRow;
using velkard::gui::selectRow;
using velkard::gui::setPicture;
using velkard::gui::toCp1252;
namespace rules = velkard::rules;

namespace {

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

// A text of the document shown in a label: a control character as U+FFFD.
QString labelText(std::string_view bytes)
{
    return velkard::gui::withoutControls(fromCp1252(bytes), QChar::ReplacementCharacter);
}

// What the page's controls give a Commit press.
rules::CommitInput commitInput(const Ui::KeyConfigurations& page)
{
    rules::CommitInput input;
    input.off = page.off->isChecked();
    input.key = keyText(page.key->text());
    input.othrkey = keyText(page.othrkey->currentText());
    input.movement = selectedRow(page.mvmnt);
    return input;
}

} // namespace

void Tmain::setupKeyConfigurations(Ui::KeyConfigurations& page)
{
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

    // A key's text gives way at its end, a line to write in its middle,
    // keeping the alias pair's binding in view.
    page.bound->setElideMode(Qt::ElideRight);
    page.towrite->setElideMode(Qt::ElideMiddle);
    showKeyConfigurations(page, { std::nullopt, std::nullopt, keyPage_ });

    // A key chosen anew is told afresh; a change of the action or its sign
    // changes the line to write.
    const auto keyChosen = [this] {
        lastCommit_.reset();
        guarded([&] { showKeyLabels(); });
    };
    const auto lineChanged = [this] { guarded([&] { showKeyLabels(); }); };
    connect(page.key, &QLineEdit::textChanged, this, keyChosen);
    connect(page.othrkey, &QComboBox::editTextChanged, this, keyChosen);
    connect(page.mvmnt, &QListWidget::currentRowChanged, this, lineChanged);
    connect(page.off, &QCheckBox::toggled, this, lineChanged);
    connect(page.Ok, &QPushButton::clicked, this, &Tmain::OkClick);
    connect(page.enterin, &QPushButton::clicked, this, &Tmain::enterinClick);
    connect(page.Stop, &QPushButton::clicked, this, &Tmain::StopClick);
    connect(page.cancel, &QPushButton::clicked, this, &Tmain::cancelClick);
}

void Tmain::showKeyConfigurations(Ui::KeyConfigurations& page, const KeyValues& values)
{
    if (values.key)
        page.key->setText(*values.key);
    if (values.state) {
        page.Stop->setVisible(values.state->stopShown);
        page.clk->setVisible(values.state->promptShown);
        page.cancel->setVisible(values.state->promptShown);
        page.sequence->setText(fromCp1252(values.state->sequence));
    }
    if (values.movementRow)
        selectRow(page.mvmnt, *values.movementRow);
    showKeyLabels();
}

void Tmain::resetKeyPage()
{
    keyPage_ = {};
    keys_.set([&](KeyValues& page) {
        page.key = QString(); // still empty on a page not built
        page.state = keyPage_;
        page.movementRow = 0;
    });
}

void Tmain::showKeyPage()
{
    keys_.set([&](KeyValues& page) { page.state = keyPage_; });
}

void Tmain::showKeyLabels()
{
    if (!keys_.built())
        return; // shown when it is
    Ui::KeyConfigurations& page = keys_.form();
    const rules::CommitInput input = commitInput(page);
    QString bound;
    QString towrite;
    try {
        // After a Commit that bound a key, that key, with what it replaced,
        // until another key is chosen.
        const std::string key = lastCommit_ ? lastCommit_->key : rules::boundKey(keyPage_, input);
        const velkard::check::Binding now = fileSettings().binding(key);
        bound = labelText(
            velkard::check::describeBinding(key, now, lastCommit_ ? &lastCommit_->before : nullptr));
        if (const auto line = rules::pendingLine(keyPage_, input))
            towrite = (keyPage_.sequence.empty() ? QStringLiteral("Commit writes: ")
                                                 : QStringLiteral("The sequence writes: "))
                + labelText(*line);
    } catch (const velkard::Error& error) {
        // A key Commit would refuse, in the words of its refusal.
        bound = QString::fromUtf8(error.what()) + u'.';
    }
    page.bound->setText(bound);
    page.towrite->setText(towrite);
}

void Tmain::OkClick()
{
    guarded([&] {
        Ui::KeyConfigurations& page = keys_.form();
        const rules::CommitInput input = commitInput(page);
        page.off->setChecked(false);

        // A refused press or a refused append skips the rest: the page and
        // key keep what they showed.
        rules::CommitResult result = rules::commitPress(keyPage_, input);
        lastCommit_.reset();
        if (result.append) {
            // The key the line binds, told with what it replaced.
            const std::string key = rules::boundKey(keyPage_, input);
            const velkard::check::Binding before = fileSettings().binding(key);
            temp.append(*result.append);
            lastCommit_ = CommitNote { key, before };
        }
        const bool grew = result.state.sequence != keyPage_.sequence && !result.state.sequence.empty();
        keyPage_ = std::move(result.state);
        {
            // Emptied by the Commit, not chosen anew.
            const QSignalBlocker blocker(page.key);
            page.key->clear();
        }
        showKeyPage();
        // What the press did, for a screen reader: the line written, or the
        // sequence as it grows.
        if (result.append)
            announce(page.Ok, QStringLiteral("Added: ") + fromCp1252(*result.append));
        else if (grew)
            announce(page.Ok, QStringLiteral("Sequence: ") + page.sequence->text());
    });
}

void Tmain::enterinClick()
{
    guarded([&] {
        keyPage_ = rules::enterSequence(std::move(keyPage_));
        showKeyPage();
        QLabel* sequence = keys_.form().sequence;
        sequence->resize(425, sequence->height());
    });
}

void Tmain::StopClick()
{
    guarded([&] {
        keyPage_ = rules::stopSequence(std::move(keyPage_));
        // Stop hides itself; Commit is the next step, which the prompt
        // names.
        Ui::KeyConfigurations& page = keys_.form();
        page.Ok->setFocus();
        showKeyPage();
        announce(page.Ok, page.clk->text());
    });
}

void Tmain::cancelClick()
{
    guarded([&] {
        keyPage_ = rules::cancelSequence(std::move(keyPage_));
        // Or Cancel hides itself; Commit is the next step.
        keys_.form().Ok->setFocus();
        showKeyPage();
    });
}

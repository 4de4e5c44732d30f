/*
 * Turns check findings into rows of a tree, or shows a notice in the tree's place when there are
 * none. The form is built once, and each showFindings call replaces the rows of the call before,
 * so one window serves repeated checks.
 */
#include "dialogs/Checkpas.h"

#include "gui/Cp1252.h"
#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "ui_Checkpas.h"

#include <QHeaderView>

Tcheck::Tcheck(QWidget* parent)
    : DialogBase(parent)
    , ui(std::make_unique<Ui::Tcheck>())
{
    ui->setupUi(this);
    velkard::gui::keepOwnFonts(this);
    // Columns follow their contents and the last is not stretched, so a long text widens its
    // column and the list scrolls sideways.
    ui->findings->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->findings->header()->setStretchLastSection(false);
    ui->ok->setIcon(velkard::gui::icon("ok"));
    ui->ok->setIconSize(QSize(20, 20));
    connect(ui->ok, &QPushButton::clicked, this, &Tcheck::okClick);
    finishSetup();
}

Tcheck::~Tcheck() = default;

void Tcheck::showFindings(const std::vector<velkard::check::Finding>& findings)
{
    ui->findings->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(findings.size()));
    for (const auto& finding : findings) {
        const QString kind = QString::fromLatin1(velkard::check::severityName(finding.severity));
        const QString text = velkard::gui::fromCp1252(finding.text);
        auto* row = new QTreeWidgetItem({ QString::number(finding.line), kind, text });
        row->setToolTip(2, text);
        rows << row;
    }
    ui->findings->addTopLevelItems(rows);
    ui->findings->setVisible(!findings.empty());
    ui->none->setVisible(findings.empty());
    // front() needs a non-empty list.
    if (!findings.empty())
        ui->findings->setCurrentItem(rows.front());
    showDialog();
}

void Tcheck::okClick()
{
    closeDialog();
}

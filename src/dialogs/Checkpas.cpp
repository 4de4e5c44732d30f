#include "dialogs/Checkpas.h"

#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "text/Cp1252.h"
#include "ui_Checkpas.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

using velkard::game::Engine;

namespace {

// Rows as high as their text wrapped at the column's width: the view gives
// the delegate no width to wrap at when it asks a row's height.
class WrappingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem wrapped(option);
        if (const auto* view = qobject_cast<const QTreeView*>(option.widget))
            wrapped.rect = QRect(0, 0, view->columnWidth(index.column()), 1);
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }
};

} // namespace

Tcheck::Tcheck(QWidget* parent)
    : DialogBase(parent)
    , ui(std::make_unique<Ui::Tcheck>())
{
    ui->setupUi(this);
    velkard::gui::keepOwnFonts(this);
    // The line and the kind as wide as they need, the text the rest, each
    // row as high as its text wrapped.
    ui->findings->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->findings->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui->findings->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    ui->findings->header()->setStretchLastSection(true);
    ui->split->setStretchFactor(0, 3);
    ui->split->setStretchFactor(1, 1);
    ui->engine->addItem(QString());
    for (const Engine engine : velkard::check::engines())
        ui->engine->addItem(QString::fromUtf8(velkard::check::profile(engine).title.data(),
                                static_cast<qsizetype>(velkard::check::profile(engine).title.size())),
            static_cast<int>(engine));
    ui->ok->setIcon(velkard::gui::icon("ok"));
    ui->ok->setIconSize(QSize(20, 20));
    connect(ui->ok, &QPushButton::clicked, this, &Tcheck::okClick);
    connect(ui->engine, &QComboBox::activated, this, &Tcheck::engineChange);
    connect(ui->findings, &QTreeWidget::currentItemChanged, this, &Tcheck::findingsChange);
    // The rows' heights follow the text column's width, as its texts wrap.
    ui->findings->setItemDelegate(new WrappingDelegate(ui->findings));
    connect(ui->findings->header(), &QHeaderView::sectionResized, ui->findings, &QTreeWidget::doItemsLayout);
    finishSetup();
    // The form's size is the least; the window grows as the player likes.
    setMinimumSize(size());
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
}

Tcheck::~Tcheck() = default;

std::optional<Engine> Tcheck::pickedEngine() const
{
    if (ui->engine->currentIndex() <= 0)
        return std::nullopt;
    return static_cast<Engine>(ui->engine->currentData().toInt());
}

void Tcheck::showFindings(const velkard::check::CheckResult& result, const velkard::Document& document)
{
    const QString title = QString::fromUtf8(velkard::check::profile(result.engine).title.data(),
        static_cast<qsizetype>(velkard::check::profile(result.engine).title.size()));
    ui->engine->setItemText(0,
        tr("the engine that fits the file")
            + (result.choice.empty() ? QString() : QStringLiteral(": ") + title));
    ui->choice->setText(velkard::gui::fromCp1252(result.choice));
    ui->choice->setVisible(!result.choice.empty());

    findings_.clear();
    lines_.clear();
    ui->findings->clear();
    QList<QTreeWidgetItem*> rows;
    for (const auto& finding : result.findings) {
        // The note that names the engine is shown above the list.
        if (!result.choice.empty() && finding.text == result.choice)
            continue;
        const QString kind = QString::fromLatin1(velkard::check::severityName(finding.severity));
        const QString text = velkard::gui::fromCp1252(finding.text);
        auto* row = new QTreeWidgetItem({ QString::number(finding.line), kind, text });
        row->setToolTip(2, text);
        rows << row;
        findings_.push_back(finding);
        lines_.push_back(finding.line >= 1 && finding.line <= document.count()
                ? document.line(finding.line - 1)
                : std::string());
    }
    ui->findings->addTopLevelItems(rows);
    ui->split->setVisible(!rows.empty());
    ui->none->setVisible(rows.empty());
    if (!rows.empty())
        ui->findings->setCurrentItem(rows.front());
    findingsChange();
    showDialog();
}

void Tcheck::findingsChange()
{
    const int row = ui->findings->indexOfTopLevelItem(ui->findings->currentItem());
    if (row < 0 || row >= static_cast<int>(findings_.size())) {
        ui->detail->clear();
        return;
    }
    const velkard::check::Finding& finding = findings_[static_cast<std::size_t>(row)];
    // The line first: the finding's text may run to several lines.
    ui->detail->setPlainText(tr("Line %1, column %2: %3\n\n%4: %5")
                                 .arg(finding.line)
                                 .arg(finding.column)
                                 .arg(velkard::gui::fromCp1252(lines_[static_cast<std::size_t>(row)]),
                                     QString::fromLatin1(velkard::check::severityName(finding.severity)),
                                     velkard::gui::fromCp1252(finding.text)));
}

void Tcheck::engineChange(int)
{
    emit engineChanged();
}

void Tcheck::okClick()
{
    closeDialog();
}

// The Uniform Colors page: the shirt's and the pants' colour groups, which
// write the colour slot together. Built on first use.
#include "mainpas/Mainpas.h"

#include "gui/MessageBoxes.h"
#include "gui/TextColours.h"
#include "mainpas/PageHelpers.h"
#include "rules/SlotLines.h"
#include "rules/Tables.h"
#include "text/Cp1252.h"
#include "ui_Mainpas.h"
#include "ui_MainpasUniformColors.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstdint>

using velkard::gui::chainBeforeTabs;
using velkard::gui::fromCp1252;
using velkard::gui::guarded;
namespace rules = velkard::rules;

namespace {

// A colour's swatch, framed in a dark grey that stands out from the
// group's background, made lighter on a dark one as far as needed.
QPixmap swatch(std::uint32_t rgb, const QColor& background)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(QColor(QRgb(rgb)));
    QPainter painter(&pixmap);
    painter.setPen(
        velkard::gui::readableShade(QColor(64, 64, 64), background, velkard::gui::kGraphicContrast));
    painter.drawRect(0, 0, 11, 11);
    return pixmap;
}

void frameSwatches(QWidget* box)
{
    const QColor background = box->palette().color(QPalette::Window);
    for (int i = 0; i < int(rules::kColours.size()); ++i)
        if (auto* button
            = box->findChild<QRadioButton*>(QStringLiteral("%1%2").arg(box->objectName()).arg(i)))
            button->setIcon(swatch(rules::kColours[std::size_t(i)].swatch, background));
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
    // Framed anew when the theme changes.
    velkard::gui::followPalette(box, [box] { frameSwatches(box); });
}

} // namespace

void Tmain::setupUniformColors(Ui::UniformColors& page)
{
    page.setupUi(ui->UniformColors);
    shirtGroup_ = new QButtonGroup(this);
    pantGroup_ = new QButtonGroup(this);
    fillColourGroup(page.Shirt, shirtGroup_);
    fillColourGroup(page.Pant, pantGroup_);
    chainBeforeTabs(ui->UniformColors, ui->TabSet);

    // A change of either group's selection, by the user or by a reset,
    // runs the handler once; selecting the item already selected does not.
    for (QButtonGroup* group : { shirtGroup_, pantGroup_ })
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked)
                ShirtClick();
        });
}

void Tmain::showUniformColors(Ui::UniformColors&, const ColourValues& values)
{
    // Checking the colour already checked changes nothing and writes
    // nothing.
    if (values.shirt)
        shirtGroup_->button(*values.shirt)->setChecked(true);
    if (values.pants)
        pantGroup_->button(*values.pants)->setChecked(true);
}

void Tmain::ShirtClick()
{
    guarded([&] {
        colours_.form(); // the groups are the page's
        writeColourSlot(temp, shirtGroup_, pantGroup_);
    });
}

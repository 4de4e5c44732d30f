// The Uniform Colors page: the shirt's and the pants' colour groups, which
// write the colour line together. Built on first use; the colours are held
// by the window, so a click on one group keeps the other's colour, even
// one the groups do not list.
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

// The group's checked colour; colour when it checks none.
int checkedOr(const QButtonGroup* group, int colour)
{
    return group && group->checkedId() >= 0 ? group->checkedId() : colour;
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

// Tab and Shift+Tab enter a colour group at its checked colour (its first
// when it checks none), from which the arrow keys move the check; the other
// items take the focus by click.
void tabToChecked(QButtonGroup* group)
{
    const QAbstractButton* entry = group->checkedButton() ? group->checkedButton() : group->buttons().first();
    for (QAbstractButton* button : group->buttons())
        button->setFocusPolicy(button == entry ? Qt::StrongFocus : Qt::ClickFocus);
}

// Checks colour in group, or no item for a colour it does not list,
// without running its handler.
void showChecked(QButtonGroup* group, int colour)
{
    const QSignalBlocker blocker(group);
    if (QAbstractButton* button = group->button(colour)) {
        button->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
    tabToChecked(group);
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
    if (values.shirt)
        showChecked(shirtGroup_, *values.shirt);
    if (values.pants)
        showChecked(pantGroup_, *values.pants);
}

void Tmain::showColours()
{
    colours_.set([this](ColourValues& page) {
        page.shirt = shirt_;
        page.pants = pants_;
    });
}

void Tmain::ShirtClick()
{
    guarded([&] { writeColours(checkedOr(shirtGroup_, shirt_), checkedOr(pantGroup_, pants_)); });
}

void Tmain::writeColours(int shirt, int pants)
{
    try {
        writeSetting(velkard::kColorSlot, velkard::check::kColorVariable, rules::colorLine(shirt, pants));
    } catch (const velkard::Error&) {
        // Refused (the document is full): the groups show again the
        // colours the line still holds.
        showColours();
        throw;
    }
    shirt_ = shirt;
    pants_ = pants;
    showColours(); // also on a page built later
}

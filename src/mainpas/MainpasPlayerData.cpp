// The Player Data page, built with the window: the player's name and the
// server's. Each change writes the line the game takes for it.
#include "mainpas/Mainpas.h"

#include "gui/MessageBoxes.h"
#include "rules/SlotLines.h"
#include "text/Cp1252.h"
#include "ui_MainpasPlayerData.h"

#include <QLineEdit>
#include <QSignalBlocker>

using velkard::gui::guarded;
using velkard::gui::toCp1252;
namespace check = velkard::check;
namespace rules = velkard::rules;

void Tmain::showSetting(QLineEdit* field, const check::FileSettings& settings, std::string_view variable)
{
    // The name as the game keeps it, cut to 15 characters.
    std::optional<check::Setting> setting;
    if (variable == check::kNameVariable)
        setting = settings.nickname();
    else if (const check::Setting* held = settings.variable(variable))
        setting = *held;
    // A value the field cannot show as it stands is not shown: the field
    // then holds nothing that could be written back unasked.
    const QSignalBlocker blocker(field);
    field->setText(setting ? velkard::gui::fieldText(setting->value).value_or(QString()) : QString());
}

void Tmain::writeField(QLineEdit* field, int slot, std::string_view head, std::string_view variable)
{
    // When the document refuses the line (the text would pass its size
    // cap), the field shows again what the document sets, without running
    // its change handler, so that what it shows is what will be saved; the
    // error goes on to the error box.
    try {
        writeSetting(slot, variable, rules::valueLine(head, toCp1252(field->text())));
    } catch (const velkard::Error&) {
        showSetting(field, fileSettings(), variable);
        throw;
    }
}

void Tmain::nameChange()
{
    guarded([&] { writeField(player_->name, velkard::kNameSlot, "name ", check::kNameVariable); });
}

void Tmain::hostnameChange()
{
    guarded([&] {
        writeField(player_->hostname, velkard::kHostnameSlot, "hostname ", check::kHostnameVariable);
    });
}

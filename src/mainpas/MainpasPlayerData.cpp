// The Player Data page, built with the window: the player's name and the
// server's. Each change writes its slot.
#include "mainpas/Mainpas.h"

#include "gui/MessageBoxes.h"
#include "rules/SlotLines.h"
#include "text/Cp1252.h"
#include "ui_MainpasPlayerData.h"

#include <QLineEdit>
#include <QSignalBlocker>

using velkard::gui::fromCp1252;
using velkard::gui::guarded;
using velkard::gui::toCp1252;
namespace rules = velkard::rules;

namespace {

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

} // namespace

void Tmain::nameChange()
{
    guarded([&] { writeFieldSlot(temp, player_->name, velkard::kNameSlot, "name "); });
}

void Tmain::hostnameChange()
{
    guarded([&] { writeFieldSlot(temp, player_->hostname, velkard::kHostnameSlot, "hostname "); });
}

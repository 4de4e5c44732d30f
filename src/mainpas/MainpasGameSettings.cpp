// The window's side of the Game Settings page (GameSettingsPage): what it
// reads and where its lines go, by the rule the other pages write by, so
// that Variable Speeds and this page each show what the other wrote.
#include "check/Console.h"
#include "check/GameCheck.h"
#include "mainpas/GameSettingsPage.h"
#include "mainpas/Mainpas.h"
#include "mainpas/PageHelpers.h"
#include "ui_Mainpas.h"
#include "ui_MainpasVariableSpeeds.h"

namespace {

// The engine that knows most of the document's names, as the check
// chooses it; Quakespasm on a tie.
velkard::game::Engine chosenEngine(const velkard::Document& document)
{
    return velkard::check::checkStartFile(document.text(), std::nullopt, std::string(), {}).engine;
}

} // namespace

void Tmain::setupGameSettings()
{
    settings_ = std::make_unique<GameSettingsPage>(ui->GameSettings,
        GameSettingsPage::Window { [this] { return fileSettings(); },
            [this](const velkard::check::SettingLine& line) { writeGameSetting(line); } });
    velkard::gui::chainBeforeTabs(ui->GameSettings, ui->TabSet);
    showGameSettings();
}

void Tmain::showGameSettings()
{
    if (settings_)
        settings_->setEngine(chosenEngine(temp));
}

void Tmain::writeGameSetting(const velkard::check::SettingLine& line)
{
    if (line.action) {
        const auto target = velkard::check::lineToWrite(fileSettings().held(line.name), -1);
        if (target)
            temp.setLine(*target, line.line);
        else
            temp.append(line.line);
        return;
    }
    int slot = -1;
    for (int i = 0; i < velkard::kVariableCount && slot < 0; ++i)
        if (velkard::check::firstWord(complist.lineView(i)) == line.name)
            slot = i;
    writeSetting(slot, line.name, line.line);
    // Variable Speeds shows what was written for the variable it has selected.
    if (slot >= 0 && speeds_.built() && velkard::gui::selectedRow(speeds_.form().variable) == slot)
        showValue(speeds_.form());
}

void Tmain::flushSettings()
{
    if (settings_)
        settings_->flush();
}

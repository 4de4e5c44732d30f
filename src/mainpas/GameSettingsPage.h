// The Game Settings page: a control for each setting players tune first
// (check/GameSettings), showing what the document sets, or the engine's
// start value marked "default", and writing a change as the lines the
// engine's menu sets. Nothing is written until the player changes a
// control; a slider writes once it is let go, or a short pause after the
// last key or wheel step.
#pragma once

#include "check/GameSettings.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

namespace Ui {
class GameSettings;
}

class GameSettingsPage : public QObject
{
    Q_OBJECT
public:
    // How long a slider moved by keys or the wheel waits before it writes.
    static constexpr int kSettleMilliseconds = 500;

    // What the page needs of the window: what the document sets, read as
    // the game reads it, and the writing of a line where the game takes it.
    struct Window
    {
        std::function<velkard::check::FileSettings()> read;
        std::function<void(const velkard::check::SettingLine&)> write;
    };

    // Builds the form on page.
    GameSettingsPage(QWidget* page, Window window);
    ~GameSettingsPage() override;

    // Reads the settings as the engine chosen for the document reads them
    // (an engine of another line: as Quakespasm does), then shows them.
    void setEngine(velkard::game::Engine chosen);
    // Shows what the document sets; a slider's pending value is dropped.
    void showValues();
    // Writes a slider's pending value now, before the document is read
    // or replaced.
    void flush();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        velkard::check::GameSetting setting;
        QSlider* slider = nullptr;
        QLineEdit* field = nullptr;
        QCheckBox* box = nullptr;
        QComboBox* choice = nullptr;
        QLabel* mark = nullptr; // "default" while the file sets none
        QString shown; // the field's text as last shown
    };

    void connectRow(Row& row);
    void sliderMoved(Row& row, int step);
    void fieldEdited(Row& row);
    // Writes the lines that give the setting value, then shows the page
    // again, as the document now holds it.
    void write(velkard::check::GameSetting setting, double value);
    void showWarning(double maxFps);

    std::unique_ptr<Ui::GameSettings> form_;
    Window window_;
    velkard::game::Engine engine_ = velkard::game::Engine::current;
    std::array<Row, velkard::check::kGameSettingCount> rows_;
    QTimer settle_;
    Row* pending_ = nullptr; // the slider moved by keys, not written yet
};

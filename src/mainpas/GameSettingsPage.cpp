/*
 * Binds the controls of one settings form to a table of rows and moves values between them and the
 * document. Reading goes one way: showValues takes a single snapshot through window_.read and
 * fills every row from it. Writing goes the other way: slider steps, typed text, clicks and
 * choices all end in write, which sends lines through window_.write and then shows the document
 * again. Slider steps made by key or wheel wait in pending_ until settle_ fires, focus leaves or
 * flush is called. The text in Row::shown tells a real edit from a mere showing.
 */
#include "mainpas/GameSettingsPage.h"

#include "check/Profile.h"
#include "gui/Announcer.h"
#include "gui/DialogBase.h"
#include "gui/Fonts.h"
#include "gui/MessageBoxes.h"
#include "text/Cp1252.h"
#include "ui_MainpasGameSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace check = velkard::check;
using check::GameSetting;
using velkard::gui::guarded;

// The last step, setEngine, already reads the document through window_.read, so both callbacks
// must work before the page is constructed.
GameSettingsPage::GameSettingsPage(QWidget* page, Window window)
    : form_(std::make_unique<Ui::GameSettings>())
    , window_(std::move(window))
{
    form_->setupUi(page);
    Ui::GameSettings& f = *form_;
    const auto slider = [](GameSetting setting, QSlider* control, QLineEdit* field, QLabel* mark) {
        return Row { setting, control, field, nullptr, nullptr, mark, {} };
    };
    const auto box = [](GameSetting setting, QCheckBox* control, QLabel* mark) {
        return Row { setting, nullptr, nullptr, control, nullptr, mark, {} };
    };
    // Needs the controls setupUi made. Each row sets just one of slider, box and choice, and the
    // other methods tell the kind of row by which pointer is not null.
    rows_ = {
        slider(GameSetting::sensitivity, f.sensitivity, f.sensitivityValue, f.sensitivityDefault),
        box(GameSetting::invertMouse, f.invertMouse, f.invertMouseDefault),
        box(GameSetting::mouseLook, f.mouseLook, f.mouseLookDefault),
        Row { GameSetting::alwaysRun, nullptr, nullptr, nullptr, f.alwaysRun, f.alwaysRunDefault, {} },
        slider(GameSetting::fov, f.fov, f.fovValue, f.fovDefault),
        slider(GameSetting::viewSize, f.viewSize, f.viewSizeValue, f.viewSizeDefault),
        slider(GameSetting::gamma, f.gamma, f.gammaValue, f.gammaDefault),
        slider(GameSetting::contrast, f.contrast, f.contrastValue, f.contrastDefault),
        box(GameSetting::crosshair, f.crosshair, f.crosshairDefault),
        slider(GameSetting::volume, f.volume, f.volumeValue, f.volumeDefault),
        slider(GameSetting::musicVolume, f.musicVolume, f.musicVolumeValue, f.musicVolumeDefault),
        slider(GameSetting::maxFps, f.maxFps, f.maxFpsValue, f.maxFpsDefault),
    };
    // The items stand in the order of kAlwaysRunStates, since an item's index is itself the number
    // read and written for the setting.
    for (std::string_view state : check::kAlwaysRunStates)
        f.alwaysRun->addItem(velkard::gui::fromCp1252(state));
    // connectRow's handlers keep a reference to their row, so rows_ must be filled before this and
    // not rearranged later.
    for (Row& row : rows_) {
        velkard::gui::setFallback(row.mark, QFont::SansSerif);
        connectRow(row);
    }
    velkard::gui::clearDefaultButtons(page);

    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &GameSettingsPage::flush);
    setEngine(engine_);
}

// Defined here, where Ui::GameSettings is a complete type, as the unique_ptr holding it needs for
// deletion.
GameSettingsPage::~GameSettingsPage() = default;

void GameSettingsPage::setEngine(velkard::game::Engine chosen)
{
    engine_ = check::settingsEngine(chosen);
    Ui::GameSettings& f = *form_;
    f.mouseLook->setToolTip(check::startValue(engine_, "freelook").empty()
            ? QStringLiteral("+mlook: the mouse turns the view up and down too")
            : QStringLiteral("freelook, or +mlook: the mouse turns the view up and down too"));
    const QString engine = velkard::gui::fromCp1252(check::profile(engine_).title);
    QString note = QStringLiteral("Read as %1 reads the file").arg(engine);
    if (engine_ != chosen)
        note += QStringLiteral(" (its names are %1's)")
                    .arg(velkard::gui::fromCp1252(check::profile(chosen).title));
    f.engineNote->setText(note
        + QStringLiteral("; \"default\": %1's own value, the file setting none. A slider writes when let "
                         "go, or half a second after its last key or wheel step.")
              .arg(engine));
    // This drops a slider's pending value; a caller that wants it kept calls flush first.
    showValues();
}

void GameSettingsPage::connectRow(Row& row)
{
    if (row.slider) {
        const int steps = check::sliderSteps(row.setting);
        row.slider->setRange(0, steps);
        // Whole-number division: 45 steps give a page of 4, and fewer than 10 would give 0, so the
        // page is at least 1.
        row.slider->setPageStep(std::max(1, steps / 10));
        row.slider->installEventFilter(this);
        connect(row.slider, &QSlider::valueChanged, this, [this, &row](int step) { sliderMoved(row, step); });
        // A drag leaves pending_ unset, so the release names the row itself before flushing. A
        // press without a move writes nothing, as the text still equals shown.
        connect(row.slider, &QSlider::sliderReleased, this, [this, &row] {
            pending_ = &row;
            flush();
        });
        connect(row.field, &QLineEdit::editingFinished, this, [this, &row] { fieldEdited(row); });
    } else if (row.box) {
        // A click or Space: a change the player made, never a showing.
        connect(
            row.box, &QCheckBox::clicked, this, [this, &row](bool on) { write(row.setting, on ? 1 : 0); });
    } else {
        // Chosen again, the state shown writes nothing: it would set the
        // speeds a file gives another way over.
        connect(row.choice, &QComboBox::activated, this, [this, &row](int state) {
            if (state != check::settingValue(window_.read(), row.setting, engine_).number)
                write(row.setting, state);
        });
    }
}

bool GameSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a slider, to another control or window, writes what it moved to.
    if (event->type() == QEvent::FocusOut && pending_ && pending_->slider == watched)
        flush();
    return QObject::eventFilter(watched, event);
}

void GameSettingsPage::sliderMoved(Row& row, int step)
{
    const double value = check::stepValue(row.setting, step);
    // Only the field's text changes here; row.shown keeps the old text for flush to compare with.
    // Setting text from code does not emit editingFinished, so fieldEdited stays out of it.
    row.field->setText(QString::fromStdString(check::numberText(value)));
    if (row.setting == GameSetting::maxFps)
        showWarning(value);
    // Dragged, it writes when let go; by keys or the wheel, after a pause.
    if (!row.slider->isSliderDown()) {
        // Each step starts the wait anew: steps at 0 and 300 ms give one write at about 800 ms,
        // not two.
        pending_ = &row;
        settle_.start();
    }
}

void GameSettingsPage::flush()
{
    settle_.stop();
    // Taken and cleared in one go, so a second flush, by focus loss after the timer for example,
    // finds nothing to do.
    Row* row = std::exchange(pending_, nullptr);
    if (!row)
        return;
    // Back where it was shown: nothing changed.
    if (row->field->text() == row->shown)
        return;
    write(row->setting, check::stepValue(row->setting, row->slider->value()));
}

void GameSettingsPage::fieldEdited(Row& row)
{
    // editingFinished also comes when focus merely leaves the field. Without this test, tabbing
    // through the page would write lines for settings the file leaves at their defaults.
    if (row.field->text() == row.shown)
        return;
    guarded([&] {
        double value = 0;
        try {
            value = check::typedNumber(row.setting, engine_, velkard::gui::toCp1252(row.field->text()));
        } catch (...) {
            // Refused: the field shows again what the file holds.
            showValues();
            throw;
        }
        write(row.setting, value);
    });
}

void GameSettingsPage::write(GameSetting setting, double value)
{
    // Cleared before the callbacks run, so a flush called from within them cannot start a second
    // write.
    settle_.stop();
    pending_ = nullptr;
    guarded([&] {
        QStringList written;
        try {
            const check::FileSettings file = window_.read();
            // One setting can take several lines; all are worked out from the file as it was
            // before the first is written.
            for (const check::SettingLine& line : check::settingLines(file, setting, engine_, value)) {
                window_.write(line);
                written << velkard::gui::fromCp1252(line.line);
            }
        } catch (...) {
            // Lines written before the failure stay in the document, so the controls are read
            // afresh rather than put back to their former values.
            showValues();
            throw;
        }
        showValues();
        velkard::gui::announce(
            form_->engineNote, QStringLiteral("Set: ") + written.join(QStringLiteral("; ")));
    });
}

void GameSettingsPage::showValues()
{
    settle_.stop();
    pending_ = nullptr;
    const check::FileSettings file = window_.read();
    for (Row& row : rows_) {
        const check::SettingValue value = check::settingValue(file, row.setting, engine_);
        QWidget* control = row.slider ? static_cast<QWidget*>(row.slider)
            : row.box                 ? static_cast<QWidget*>(row.box)
                                      : static_cast<QWidget*>(row.choice);
        // Without this, setValue would reach sliderMoved and queue a write of a value that was
        // only being shown. Boxes and the choice list listen to clicked and activated, which
        // changes from code do not emit.
        const QSignalBlocker blocker(control);
        if (row.slider) {
            row.slider->setValue(check::sliderStep(row.setting, engine_, value.number));
            // The field takes the setting's own text, not that of the slider's step, so a value
            // between two steps is not shown rounded to one.
            row.shown = QString::fromStdString(value.text);
            row.field->setText(row.shown);
            row.field->setCursorPosition(0);
        } else if (row.box) {
            row.box->setChecked(value.number != 0);
        } else {
            row.choice->setCurrentIndex(static_cast<int>(value.number));
        }
        // The blocked slider signal did not reach sliderMoved, so the warning is brought up to
        // date here.
        if (row.setting == GameSetting::maxFps)
            showWarning(value.number);
        // A screen reader hears it as the control's description.
        const QString mark = value.fromFile ? QString() : QStringLiteral("default");
        row.mark->setText(mark);
        control->setAccessibleDescription(mark);
        if (row.field)
            row.field->setAccessibleDescription(mark);
    }
}

// Called for each slider step too, so the warning follows a drag before anything is written; the
// next showValues sets it back to the document's value.
void GameSettingsPage::showWarning(double maxFps)
{
    form_->maxFpsWarning->setText(
        velkard::gui::fromCp1252(check::valueWarning(GameSetting::maxFps, engine_, maxFps)));
}

// The main window: the toolbar, the pop-up menu, the tab strip and the five
// pages. Each handler reads its controls, calls one rule from rules/ and
// writes the result into the document. Only the first page is built with
// the window; each other page is built the first time its tab is chosen.
// After a file is opened the pages show what it sets (check/FileSettings),
// and each edit writes the line the game takes.
#pragma once

#include "check/FileSettings.h"
#include "check/GameSettings.h"
#include "document/Document.h"
#include "mainpas/LazyPage.h"
#include "rules/KeyBinding.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class GameSettingsPage;
class QButtonGroup;
class QLineEdit;
class QMenu;
class Tcheck;

namespace Ui {
class Tmain;
class PlayerData;
class UniformColors;
class VariableSpeeds;
class KeyConfigurations;
} // namespace Ui
namespace velkard {
class MainpasHost;
class Session;
} // namespace velkard

// What the start, the resets and an opened file set on the pages built
// later; see LazyPage.
struct ColourValues
{
    std::optional<int> shirt; // checked without a handler run; 13 checks no item
    std::optional<int> pants;
};
struct SpeedsValues
{
    std::optional<QString> value; // val's text
    std::optional<int> variableRow; // selected without running its handler
    std::optional<QString> description; // the label's caption
    bool valueFromFile = false; // val shows what the document sets for the selected variable
};
struct KeyValues
{
    std::optional<QString> key;
    std::optional<int> movementRow;
    std::optional<velkard::rules::KeyPageState> state; // Stop, clk, cancel and the sequence
};

class Tmain : public QWidget
{
    Q_OBJECT
public:
    // Builds the form and runs FormCreate, which loads the data files from
    // dataDir (the executable's directory when empty). The dialogs are
    // reached through host.
    Tmain(velkard::Session& session, velkard::MainpasHost& host, std::string dataDir,
        QWidget* parent = nullptr);
    ~Tmain() override;

    velkard::Document& temp; // the configuration document, the session's
    velkard::Document complist; // the template list, loaded once at start
    velkard::Document dscrptn; // the description list
    // The pop-up menu, made the first time it is needed.
    QMenu* popupMenu();
    // The key page's state: seqmode, the sequence so far, which of Stop,
    // clk and cancel show.
    const velkard::rules::KeyPageState& keyPage() const { return keyPage_; }

    // The end of the desktop session with unsaved changes: asks as Exit
    // does where allowsInteraction() says the session manager lets it
    // (Save then waits for the save dialog), and otherwise keeps a copy of
    // the document in the state directory. Returns whether the session may
    // end; either way nothing unsaved is lost once it does.
    bool commitData(const std::function<bool()>& allowsInteraction);
    // The Game Settings page's slider writes what it was moved to, before
    // the document is read, kept or replaced.
    void flushSettings();

public slots:
    void FormActivate();

    void NewClick();
    void Load1Click();
    void openClick();
    void OPen1Click();
    void SaveClick();
    void Save1Click();
    // Ctrl+S: writes the open file in place, as the Save dialog's save
    // does; the dialog shows for a document with no file.
    void saveOpenFile();
    void PrintClick();
    void aboutClick();
    void About1Click();
    void ExitClick();
    void Exit1Click();
    // "Check for the game": the findings for the document, in a window.
    void Check1Click();
    void TabSetClick();

    void nameChange();
    void hostnameChange();
    void ShirtClick();
    void variableChange();
    void commitClick();
    void execcmmandsClick();

    void OkClick();
    void enterinClick();
    void StopClick();
    void cancelClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    // The caption, marked while the document holds changes not saved.
    void showCaption(const QString& caption);
    // After a save: once for each file the game never reads where it was
    // saved, a notice of where the game reads it.
    void tellWhereTheGameReads(const std::string& path);
    void setupForm();
    void createPopupMenu();
    void createShortcuts();
    // Writes the document to a new file in the state directory; returns
    // whether it did.
    bool keepRecoveryCopy();
    void connectHandlers();
    // Builds notebook page index unless it is built; the page then shows
    // what the start and the resets have set on it so far.
    void buildPage(int index);
    // Each page's setup, once, and the showing of its values.
    void setupUniformColors(Ui::UniformColors& page);
    void showUniformColors(Ui::UniformColors& page, const ColourValues& values);
    void setupVariableSpeeds(Ui::VariableSpeeds& page);
    void showVariableSpeeds(Ui::VariableSpeeds& page, const SpeedsValues& values);
    void setupGameSettings();
    // The Game Settings page, once built, reads the document just opened or
    // made new as the engine chosen for it does.
    void showGameSettings();
    void setupKeyConfigurations(Ui::KeyConfigurations& page);
    void showKeyConfigurations(Ui::KeyConfigurations& page, const KeyValues& values);
    // The resets of New, through the fields' own change handling.
    void resetFields();
    void resetKeyPage();
    // Shows keyPage_ in the key page's controls.
    void showKeyPage();
    // What the document sets, read as the game the pages write for reads it.
    velkard::check::FileSettings fileSettings() const;
    // The pages show what the file just opened sets; nothing is written.
    void showFile();
    // Writes line where the game takes it as the setting held in variable,
    // slot being the setting's slot (see check::lineToWrite).
    // A slot of -1: the setting has none.
    void writeSetting(int slot, std::string_view variable, const std::string& line);
    // A line of the Game Settings page, in its variable's slot where the
    // template has one.
    void writeGameSetting(const velkard::check::SettingLine& line);
    // nameChange and hostnameChange: the field's text after head.
    void writeField(QLineEdit* field, int slot, std::string_view head, std::string_view variable);
    // Shows what the document sets for variable in field, writing nothing.
    void showSetting(
        QLineEdit* field, const velkard::check::FileSettings& settings, std::string_view variable);
    // The colour groups show shirt_ and pants_.
    void showColours();
    // Writes the colour line and holds the colours it was written from.
    void writeColours(int shirt, int pants);
    // val shows the value the document sets for the selected variable.
    void showValue(Ui::VariableSpeeds& page);
    // The key page's two labels: what the key chosen is bound to, and the
    // line Commit writes.
    void showKeyLabels();
    std::string dataFile(const char* name) const;
    // Sets the description label's caption at its width of 160.
    void showDescription(const QString& text);
    // Shows the selected variable's description and the value the
    // document sets for it; the list's keys run it alone, a click runs it
    // as part of variableChange.
    void describeVariable();
    // Variable i's description as shown: "?" is "Unknown Purpose".
    QString description(int i) const;

    velkard::Session& session_;
    velkard::MainpasHost& host_;
    std::string dataDir_;
    std::unique_ptr<Ui::Tmain> ui;
    std::unique_ptr<Ui::PlayerData> player_; // the first page, built with the window
    velkard::gui::LazyPage<Ui::UniformColors, ColourValues> colours_;
    velkard::gui::LazyPage<Ui::VariableSpeeds, SpeedsValues> speeds_;
    velkard::gui::LazyPage<Ui::KeyConfigurations, KeyValues> keys_;
    std::unique_ptr<GameSettingsPage> settings_; // the fifth page, built on first use
    QButtonGroup* shirtGroup_ = nullptr;
    QButtonGroup* pantGroup_ = nullptr;
    QMenu* PopupMenu1 = nullptr;
    Tcheck* check_ = nullptr; // made on first use
    velkard::rules::KeyPageState keyPage_; // the page only renders it
    // The colours slot 49 is written from: the groups' checked items, or
    // the file's colour where they list none. The groups only render them.
    int shirt_ = 0;
    int pants_ = 0;
    // The key the last Commit bound and what it was bound to before, told
    // on the page until the player chooses another key.
    struct CommitNote
    {
        std::string key;
        velkard::check::Binding before;
    };
    std::optional<CommitNote> lastCommit_;
    QString caption_ = QStringLiteral("Velkard"); // without the mark
    bool marked_ = false;
    std::set<std::string> toldUnread_;
};

// The main window: the toolbar, the pop-up menu, the tab strip and the four
// pages. Each handler reads its controls, calls one rule from rules/ and
// writes the result into the document.
#pragma once

#include "document/Document.h"
#include "rules/KeyBinding.h"

#include <QWidget>
#include <filesystem>
#include <memory>

class QButtonGroup;
class QMenu;

namespace Ui {
class Tmain;
}
namespace velkard {
struct Application;
class Session;
} // namespace velkard

class Tmain : public QWidget
{
    Q_OBJECT
public:
    // Builds the form and runs FormCreate, which loads the data files from
    // dataDir (the executable's directory when empty). The dialogs are
    // reached through app.
    Tmain(velkard::Session& session, velkard::Application& app, std::filesystem::path dataDir,
        QWidget* parent = nullptr);
    ~Tmain() override;

    velkard::Document& temp; // the configuration document, the session's
    velkard::Document complist; // the template list, loaded once at start
    velkard::Document dscrptn; // the description list
    QMenu* popupMenu() const { return PopupMenu1; }
    // The key page's state: seqmode, the sequence so far, which of Stop,
    // clk and cancel show.
    const velkard::rules::KeyPageState& keyPage() const { return keyPage_; }

public slots:
    void FormActivate();

    void NewClick();
    void Load1Click();
    void openClick();
    void OPen1Click();
    void SaveClick();
    void Save1Click();
    void PrintClick();
    void aboutClick();
    void About1Click();
    void ExitClick();
    void Exit1Click();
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
    void setupForm();
    void setupPages();
    void setupPopupMenu();
    void connectHandlers();
    void connectPages();
    // The resets of New and the toolbar's Open, through the fields' own
    // change handling.
    void resetFields();
    void resetKeyPage();
    // Shows keyPage_ in the key page's controls.
    void showKeyPage();
    std::string dataFile(const char* name) const;
    // Sets the description label's caption at its width of 160.
    void showDescription(const QString& text);

    velkard::Session& session_;
    velkard::Application& app_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Ui::Tmain> ui;
    QButtonGroup* shirtGroup_ = nullptr;
    QButtonGroup* pantGroup_ = nullptr;
    QMenu* PopupMenu1 = nullptr;
    velkard::rules::KeyPageState keyPage_; // the page only renders it
};

// The program's windows and the session they share. The main window is
// created at start; each dialog the first time it is used, then kept until
// exit, so there is one instance of each. The members carry the windows'
// instance names; as members they cannot collide with the C library's
// open() and exec().
#pragma once

#include "app/RescueKeeper.h"
#include "gui/MessageBoxes.h"
#include "gui/Session.h"
#include "mainpas/MainpasHost.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class Tmain;
class Tsave;
class Topen;
class Texec;
class TAbout;
class Tlicense;
class Tfind;
class QWidget;

namespace velkard {

// A window made by its factory the first time it is used.
template <class T> class OnFirstUse
{
public:
    using Factory = std::function<std::unique_ptr<T>()>;
    explicit OnFirstUse(Factory factory)
        : factory_(std::move(factory))
    { }

    // The window, made now if it is not yet. Only asked for, it is made:
    // created() says whether it exists without making it.
    T* get()
    {
        if (!window_)
            window_ = factory_();
        return window_.get();
    }
    T* operator->() { return get(); }

    bool created() const { return window_ != nullptr; }
    void reset() { window_.reset(); }

private:
    Factory factory_;
    std::unique_ptr<T> window_;
};

// The main window asks this for its dialogs (MainpasHost).
struct Application final : MainpasHost
{
    Session session;
    OnFirstUse<Tfind> find;
    Tmain* main = nullptr;
    OnFirstUse<Tsave> save;
    OnFirstUse<TAbout> About;
    OnFirstUse<Topen> open;
    OnFirstUse<Texec> exec;
    OnFirstUse<Tlicense> license;
    // The rescue copy of the document's unsaved changes.
    std::unique_ptr<RescueKeeper> rescue;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Creates the main window, whose creation loads the data files from
    // dataDir (an empty path when none was found). The file dialogs start
    // in the current directory.
    // Fixes the program's System font, the desktop's sans face at 10
    // points, first.
    static std::unique_ptr<Application> create(const std::string& dataDir);

    // Opens the file named on the command line as if it had been picked in
    // the Open dialog: its directory and name become the dialog's, and the
    // document is replaced. Returns why it was not (the error's text and
    // reason), empty when it was; call before showWindows, and on failure
    // show the Open dialog's message after it.
    QString openAtStart(const std::string& path);

    // The main window's creation could not load the data file fileName:
    // showWindows shows the missing-file notice naming it. Only the first
    // counts.
    void noteMissingFile(const QString& fileName) override;

    // Shows the main window, then in front of it the missing-file notice
    // if a data file is missing.
    void showWindows();

    // Offers each rescue copy that an ended program left behind, newest
    // first, until one is opened: call once the windows show.
    void offerRescues();

    // Asked before New, Open or the end of the program drops the document.
    // Without unsaved changes: Now. Otherwise the user is asked, in a box
    // over parent, whether to save the changes before doing what `before`
    // names ("closing"): Discard gives Now and Cancel No; Save shows the
    // save dialog and gives AfterSave, and then runs once that save
    // succeeds, never when it fails or is cancelled.
    Proceed mayDropChanges(QWidget* parent, const QString& before, std::function<void()> then) override;
    // The question alone: "Save changes to NAME before BEFORE?", NAME the
    // current file's name or "the configuration".
    gui::SaveAnswer askToSave(QWidget* parent, const QString& before);

    Topen& openDialog() override;
    Tsave& saveDialog() override;
    Texec& execDialog() override;
    TAbout& aboutDialog() override;
    std::string keepRescueNow() override;

private:
    Application();

    // Offers to restore the old text of the current file when a save of it
    // was stopped before it ended; once the main window shows.
    void offerInterruptedSave();
    // The file dialogs start in the directory of path, named by its last
    // part, and the caption names it; returns that name.
    std::string nameFile(const std::string& path);
    bool offerPending_ = false;
    bool restoring_ = false; // a rescue copy is being opened

    std::function<void()> afterSave_; // what waits for the save dialog

    std::unique_ptr<Tmain> mainOwner_; // the parent of the dialogs
    std::optional<QString> missingAtStart_;
};

} // namespace velkard

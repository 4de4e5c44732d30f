#include "app/Application.h"

#include "check/GameFolders.h"
#include "dialogs/Aboutpas.h"
#include "dialogs/Execpas.h"
#include "dialogs/Licnspas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"
#include "document/AtomicSave.h"
#include "document/FileBytes.h"
#include "document/Rescue.h"
#include "gui/DialogBase.h"
#include "gui/Fonts.h"
#include "mainpas/Mainpas.h"
#include "platform/Directory.h"
#include "text/DisplayText.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QTimer>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace velkard {

Application::Application()
    : session(currentDirectory())
    , find([this] { return std::make_unique<Tfind>(main); })
    , save([this] {
        // A new configuration's first save starts where the game reads it,
        // unless a file named another place.
        if (!session.saveStartNamed())
            if (const std::string folder = check::gameFolderOf(homeDirectory()); !folder.empty())
                session.setSaveStart(folder, QStringLiteral("autoexec.cfg"), {});
        auto dialog = std::make_unique<Tsave>(session, main);
        // Every use of the dialog ends what waited for it: a successful
        // save lets it go on, a failed or cancelled one drops it.
        QObject::connect(dialog.get(), &Tsave::saveEnded, dialog.get(), [this](bool saved) {
            std::function<void()> then = std::exchange(afterSave_, {});
            if (saved && then)
                then();
        });
        return dialog;
    })
    , About([this] { return std::make_unique<TAbout>([this] { license->showDialog(); }, main); })
    , open([this] {
        auto dialog = std::make_unique<Topen>(session, main);
        dialog->setReplaceCheck([this](QWidget* parent, std::function<void()> load) {
            return mayDropChanges(parent, QStringLiteral("opening another file"), std::move(load));
        });
        return dialog;
    })
    , exec([this] { return std::make_unique<Texec>(session, main); })
    , license([this] { return std::make_unique<Tlicense>(main); })
    , rescue(std::make_unique<RescueKeeper>(session, rescueDirectory()))
{
    QObject::connect(&session, &Session::documentOpened, &session, [this] {
        if (restoring_)
            return; // a rescue copy's changes, not the file's text
        if (main && main->isVisible())
            gui::guarded([this] { offerInterruptedSave(); });
        else
            offerPending_ = true;
    });
}

void Application::offerInterruptedSave()
{
    const std::string file = session.currentFile();
    const auto backup = interruptedSaveBackup(file);
    if (!backup)
        return;
    struct stat st
    {
    };
    const QString time = ::stat(backup->c_str(), &st) == 0
        ? QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        : QString();
    const QString name = gui::displayName(fileNameOf(file));
    switch (gui::askAboutInterruptedSave(
        gui::messageParent(), name, gui::displayName(fileNameOf(*backup)), time)) {
    case gui::BackupAnswer::Restore:
        restoreFromBackup(file, *backup);
        session.openDocument(file);
        break;
    case gui::BackupAnswer::Keep:
        removeBackup(*backup);
        break;
    case gui::BackupAnswer::Later:
        break;
    }
}

Application::~Application()
{
    // The dialogs before the main window, their parent; the session last.
    rescue.reset();
    license.reset();
    exec.reset();
    open.reset();
    About.reset();
    save.reset();
    find.reset();
    mainOwner_.reset();
}

std::unique_ptr<Application> Application::create(const std::string& dataDir)
{
    // Message boxes, menus and tooltips start with it too, but follow the
    // desktop's font from then on; the windows keep theirs.
    QApplication::setFont(gui::systemFont());

    std::unique_ptr<Application> app(new Application);
    app->mainOwner_ = std::make_unique<Tmain>(app->session, *app, dataDir);
    app->main = app->mainOwner_.get();
    return app;
}

Topen& Application::openDialog()
{
    return *open.get();
}

Tsave& Application::saveDialog()
{
    return *save.get();
}

Texec& Application::execDialog()
{
    return *exec.get();
}

TAbout& Application::aboutDialog()
{
    return *About.get();
}

std::string Application::keepRescueNow()
{
    return rescue->keepNow();
}

void Application::noteMissingFile(const QString& fileName)
{
    if (!missingAtStart_)
        missingAtStart_ = fileName;
}

std::string Application::nameFile(const std::string& path)
{
    // The directory as the system finds it, each link followed before a
    // ".." after it, as it finds the file; where there is none, the path's
    // text made absolute.
    std::string directory = resolvedDirectory(parentPath(path));
    if (directory.empty())
        directory = absolutePath(parentPath(path));
    const std::string name = fileNameOf(path);
    // Both file dialogs start there, with the name given with its own
    // bytes, as a name picked from the dialog's list.
    const QString shown = gui::displayName(name);
    session.setOpenDirectory(directory);
    session.setSaveStart(directory, shown, name);
    session.setSavedFileName(shown, name);
    return joinPath(directory, name);
}

void Application::offerRescues()
{
    for (const LeftRescue& left : leftRescues(rescue->directory())) {
        const QString time
            = QDateTime::fromSecsSinceEpoch(left.written).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString name = left.of.empty() ? QString() : gui::displayName(fileNameOf(left.of));
        switch (gui::askAboutRescue(gui::messageParent(), name, time, gui::displayName(left.path))) {
        case gui::RescueAnswer::Open:
            restoring_ = true;
            session.restoreDocument(readFileBytes(left.path, kMaxTextSize + 1), left.of, left.stamp);
            restoring_ = false;
            if (!left.of.empty())
                nameFile(left.of);
            // Kept by this program before the old copy goes.
            rescue->update();
            discardRescue(left);
            return;
        case gui::RescueAnswer::Discard:
            discardRescue(left);
            break;
        case gui::RescueAnswer::Later:
            break;
        }
    }
}

QString Application::openAtStart(const std::string& path)
{
    const std::string name = fileNameOf(path);
    const std::string named = nameFile(path);
    try {
        if (name.empty())
            throw systemError("Cannot open file " + path, EISDIR);
        session.openDocument(path);
        // Named as the file dialogs name it, so that saving over it asks
        // nothing.
        session.setCurrentFile(named);
    } catch (const std::exception& e) {
        return gui::failureOf(e);
    }
    return {};
}

void Application::showWindows()
{
    // Asked to be active, so the caption is set even where no window
    // manager activates new windows.
    main->show();
    main->raise();
    main->activateWindow();
    // Made and shown only now, as a child of the shown main window: the
    // window manager then keeps it in front of the main window.
    if (missingAtStart_)
        find->showMissing(*std::exchange(missingAtStart_, std::nullopt));
    // Asked from the event loop, so that an end signal's exit ends the
    // box's loop too.
    if (std::exchange(offerPending_, false))
        QTimer::singleShot(0, main, [this] { gui::guarded([this] { offerInterruptedSave(); }); });
}

gui::SaveAnswer Application::askToSave(QWidget* parent, const QString& before)
{
    const std::string& file = session.currentFile();
    const QString name = file.empty() ? QStringLiteral("the configuration")
                                      : QStringLiteral("\"%1\"").arg(gui::displayName(fileNameOf(file)));
    return gui::askToSave(parent, QStringLiteral("Save changes to %1 before %2?").arg(name, before));
}

Proceed Application::mayDropChanges(QWidget* parent, const QString& before, std::function<void()> then)
{
    if (!session.document().modified())
        return Proceed::Now;
    switch (askToSave(parent, before)) {
    case gui::SaveAnswer::Discard:
        return Proceed::Now;
    case gui::SaveAnswer::Cancel:
        return Proceed::No;
    case gui::SaveAnswer::Save:
        break;
    }
    afterSave_ = std::move(then);
    // A dialog that asked (Open) gives way to the save dialog, without
    // bringing the main window over it.
    if (auto* dialog = qobject_cast<gui::DialogBase*>(parent))
        dialog->giveWay();
    save->showDialog();
    return Proceed::AfterSave;
}

} // namespace velkard

#include "app/Application.h"

#include "dialogs/Aboutpas.h"
#include "dialogs/Execpas.h"
#include "dialogs/Licnspas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"
#include "gui/DialogBase.h"
#include "gui/Fonts.h"
#include "mainpas/Mainpas.h"
#include "platform/Directory.h"
#include "text/DisplayText.h"

#include <QApplication>
#include <QDir>
#include <utility>

namespace velkard {

Application::Application()
    : session(currentDirectory())
    , find([this] { return std::make_unique<Tfind>(main); })
    , save([this] {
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
{ }

Application::~Application()
{
    // The dialogs before the main window, their parent; the session last.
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

void Application::noteMissingFile(const QString& fileName)
{
    if (!missingAtStart_)
        missingAtStart_ = fileName;
}

bool Application::openAtStart(const std::string& path)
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
    if (name.empty())
        return false;
    try {
        session.openDocument(path);
        // Named as the file dialogs name it, so that saving over it asks
        // nothing.
        session.setCurrentFile(joinPath(directory, name));
    } catch (const std::exception&) {
        return false;
    }
    return true;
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

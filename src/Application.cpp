#include "Application.h"

#include "Mainpas.h"
#include "dialogs/Aboutpas.h"
#include "dialogs/Execpas.h"
#include "dialogs/Licnspas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"

#include <QApplication>
#include <QFont>

namespace velkard {

Application::~Application()
{
    mainOwner_.reset();
    findOwner_.reset();
}

std::unique_ptr<Application> Application::create(const std::filesystem::path& dataDir)
{
    QFont system = QApplication::font();
    system.setStyleHint(QFont::SansSerif);
    system.setPointSize(10);
    QApplication::setFont(system);

    auto app = std::make_unique<Application>();
    // The missing-file dialog must exist before the main window's creation
    // handler, which may show it.
    app->findOwner_ = std::make_unique<Tfind>();
    app->find = app->findOwner_.get();
    app->mainOwner_ = std::make_unique<Tmain>(*app, dataDir);
    app->main = app->mainOwner_.get();
    app->save = new Tsave(*app, app->main);
    app->About = new TAbout(*app, app->main);
    app->open = new Topen(*app, app->main);
    app->exec = new Texec(*app, app->main);
    app->license = new Tlicense(*app, app->main);
    app->find->setReturnWindow(app->main);
    return app;
}

void Application::showWindows()
{
    // Asked to be active, so the caption is set even where no window
    // manager activates new windows.
    main->show();
    main->raise();
    main->activateWindow();
    if (find->isVisible())
        find->showDialog();
}

} // namespace velkard

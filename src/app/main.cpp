// Program entry: the command line, the application title, the windows, the
// event loop.
#include "app/Application.h"
#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/EndSignals.h"
#include "check/GameCheck.h"
#include "gui/DisplayGuard.h"
#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "mainpas/Mainpas.h"
#include "platform/DataFiles.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    // The application title is "Velkard"; it is the standard error box's
    // caption. No display name is set, as Qt would append it to every
    // window caption.
    QCoreApplication::setApplicationName(QStringLiteral("velkard"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0a"));

    // Read before the application connects to the display.
    const velkard::CommandLine line = velkard::readCommandLine(std::vector<std::string>(argv, argv + argc));
    if (line.exitStatus) {
        std::fputs(line.out.toLocal8Bit().constData(), stdout);
        std::fputs(line.errors.toLocal8Bit().constData(), stderr);
        return *line.exitStatus;
    }
    if (line.check)
        return velkard::runCheck(line.checkFiles, line.engine, stdout, stderr);

    // The font configuration is read while the display is opened.
    velkard::gui::FontConfigWarmup fonts;
    // Without a display the program says so and ends with status 2.
    velkard::gui::DisplayGuard display;
    QApplication application(argc, argv);
    display.opened();
    velkard::gui::leaveActivationToCompositor();
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.velkard.Velkard"));
    QApplication::setWindowIcon(velkard::gui::icon("velkard"));

    fonts.ready();
    const auto dataDir = velkard::findDataDir(QCoreApplication::applicationDirPath().toStdString());
    auto app = velkard::Application::create(dataDir.value_or(std::string()));
    // Asked to end from outside, the program keeps a rescue copy of any
    // changes not saved, then ends as the signal would have ended it.
    velkard::EndSignals endSignals;
    int endedBy = 0;
    QObject::connect(&endSignals, &velkard::EndSignals::received, app->main, [&](int signal) {
        if (endedBy)
            return;
        endedBy = signal;
        app->main->flushSettings();
        if (const std::string kept = app->rescue->keepNow(); !kept.empty())
            std::fprintf(stderr, "velkard: unsaved changes kept in %s\n", kept.c_str());
        QCoreApplication::exit(128 + signal);
    });
    const QString failure = line.file ? app->openAtStart(*line.file) : QString();
    app->showWindows();
    velkard::gui::setWindowIconAfterFirstPaint(app->main);
    // The boxes of the start wait inside the event loop, where an end
    // signal's exit also ends the loop that waits for them.
    QTimer::singleShot(0, app->main, [&] {
        if (!failure.isEmpty())
            velkard::gui::showInformation(QStringLiteral("Open Unsuccesful"), app->main, failure);
        if (!endedBy)
            app->offerRescues();
    });
    const int status = QApplication::exec();
    app.reset();
    if (endedBy)
        velkard::EndSignals::endAs(endedBy);
    return status;
}

// Program entry: the application title, the windows, the event loop.
#include "Application.h"
#include "Mainpas.h"
#include "document/DataFiles.h"
#include "gui/Icons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The application title is "Velkard"; it is the standard error box's
    // caption. No display name is set, as Qt would append it to every
    // window caption.
    QApplication::setApplicationName(QStringLiteral("velkard"));
    QApplication::setApplicationVersion(QStringLiteral("1.0a"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.velkard.Velkard"));
    QApplication::setWindowIcon(velkard::gui::windowIcon());

    const auto dataDir = velkard::findDataDir(QCoreApplication::applicationDirPath().toStdString());
    auto app = velkard::Application::create(dataDir.value_or(std::filesystem::path()));
    app->showWindows();
    return QApplication::exec();
}

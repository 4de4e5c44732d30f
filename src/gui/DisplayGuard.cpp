#include "gui/DisplayGuard.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace velkard::gui {
namespace {

// Owns its strings, since the context's pointers need not outlive the handler call.
struct HeldMessage
{
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
// One slot for the process: a second guard created while one is active would save holdOrEnd here.
QtMessageHandler previousHandler = nullptr;

// Names the display variables that are set, for the message.
std::string displaysTried()
{
    std::string tried;
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        if (!tried.empty())
            tried += ", ";
        tried += name + std::string("=") + value.toStdString();
    }
    return tried;
}

bool isWaylandPlugin(const QString& plugin)
{
    return plugin.startsWith(QLatin1String("wayland"));
}

// The platform plugins that the toolkit said it could not find, but for the
// Wayland ones where no Wayland display is set: the toolkit tries those
// first in an X session too.
QStringList missingPlugins()
{
    static const QString said = QStringLiteral("Could not find the Qt platform plugin \"");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    QStringList missing;
    for (const HeldMessage& message : held) {
        const qsizetype start = message.text.indexOf(said);
        if (start < 0)
            continue;
        const qsizetype from = start + said.size();
        const qsizetype end = message.text.indexOf(QLatin1Char('"'), from);
        const QString plugin = message.text.mid(from, end - from);
        if (end > from && (wayland || !isWaylandPlugin(plugin)))
            missing << plugin;
    }
    return missing;
}

// The toolkit's own lines, as it would have printed them.
void passOn(const HeldMessage& message)
{
    const QMessageLogContext context(message.file.empty() ? nullptr : message.file.c_str(), message.line,
        message.function.empty() ? nullptr : message.function.c_str(),
        message.category.empty() ? nullptr : message.category.c_str());
    previousHandler(message.type, context, message.text);
}

// No platform plugin could be loaded because one is not installed: the
// toolkit's lines say which were tried and which there are; the last one
// says which package brings the one that is missing.
[[noreturn]] void endForMissingPlugin(const QStringList& missing, const QString& fatal)
{
    for (const HeldMessage& message : held)
        passOn(message);
    std::fprintf(stderr, "%s\n", fatal.toLocal8Bit().constData());
    const QString plugin = missing.first();
    const QString package = isWaylandPlugin(plugin)
        ? QStringLiteral(" (Debian's package qt6-wayland brings it: sudo apt-get install qt6-wayland)")
        : QString();
    std::fprintf(stderr, "velkard: cannot open a window: the Qt platform plugin \"%s\" is not installed%s.\n",
        plugin.toLocal8Bit().constData(), package.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(2);
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        {
            const std::lock_guard lock(heldMutex);
            if (const QStringList missing = missingPlugins(); !missing.isEmpty())
                endForMissingPlugin(missing, text);
        }
        const std::string tried = displaysTried();
        const std::string reason = tried.empty() ? "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"
                                                 : "the display could not be opened (" + tried + ")";
        std::fprintf(stderr,
            "velkard: cannot open a window: %s.\n"
            "Velkard needs a graphical session; --help, --version and --check work without one.\n",
            reason.c_str());
        std::fflush(stderr);
        // Nothing of the half-made application is left to tidy up.
        std::_Exit(2);
    }
    const std::lock_guard lock(heldMutex);
    held.push_back({ type, context.file ? context.file : "", context.line,
        context.function ? context.function : "", context.category ? context.category : "", text });
}

} // namespace

DisplayGuard::DisplayGuard()
{
    previousHandler = qInstallMessageHandler(holdOrEnd);
}

DisplayGuard::~DisplayGuard()
{
    opened();
}

void DisplayGuard::opened()
{
    if (!active_)
        return;
    active_ = false;
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages)
        passOn(message);
}

void leaveActivationToCompositor()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        || QLibraryInfo::version() >= QVersionNumber(6, 5))
        return;
    // The plugin's is the only connection of this signal to the
    // application object itself.
    QObject::disconnect(qApp, &QGuiApplication::focusObjectChanged, qApp, nullptr);
}

} // namespace velkard::gui

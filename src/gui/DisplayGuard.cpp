/*
 * Swaps the process's Qt message handler for the stretch between the guard's constructor and
 * opened(). Meanwhile a fatal message ends the process with an explanation, and other messages are
 * copied into a file-wide list. opened(), which the destructor also calls, restores the earlier
 * handler first and then replays the list through it in order of arrival.
 */
#include "gui/DisplayGuard.h"

#include <QByteArray>
#include <QString>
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

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const std::string tried = displaysTried();
        // With only DISPLAY=:0 set, the reason ends in "(DISPLAY=:0)".
        const std::string reason = tried.empty() ? "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"
                                                 : "the display could not be opened (" + tried + ")";
        std::fprintf(stderr,
            "velkard: cannot open a window: %s.\n"
            "Velkard needs a graphical session; --help, --version and --check work without one.\n",
            reason.c_str());
        // _Exit need not flush stdio buffers.
        std::fflush(stderr);
        // Nothing of the half-made application is left to tidy up.
        std::_Exit(2);
    }
    // Qt calls the handler on whichever thread logs.
    const std::lock_guard lock(heldMutex);
    // A std::string cannot be built from null, so null is kept as empty and opened() turns it
    // back.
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
    // Makes the destructor's later call do nothing.
    active_ = false;
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.file.empty() ? nullptr : message.file.c_str(), message.line,
            message.function.empty() ? nullptr : message.function.c_str(),
            message.category.empty() ? nullptr : message.category.c_str());
        previousHandler(message.type, context, message.text);
    }
}

} // namespace velkard::gui

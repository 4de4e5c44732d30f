/*
 * Carries signals into the event loop through a pipe: writeSignal puts one byte per signal in it,
 * the notifier wakes readSignals, and that emits received for each byte. The pipe belongs to the
 * whole process and outlives the object.
 */
#include "app/EndSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace velkard {
namespace {

constexpr int kSignals[] = { SIGTERM, SIGHUP, SIGINT, SIGQUIT };
int pipeFds[2] = { -1, -1 };

extern "C" void writeSignal(int signal)
{
    // Only async-signal-safe calls here; errno is the interrupted code's.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &number, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject* parent)
    : QObject(parent)
{
    // Non-blocking at both ends: a full pipe cannot hang the handler, and the loop in readSignals
    // stops once the pipe is empty.
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        pipeFds[0] = pipeFds[1] = -1;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readSignals);
    struct sigaction action
    {
    };
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals()
{
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

void EndSignals::readSignals()
{
    unsigned char number = 0;
    while (::read(pipeFds[0], &number, 1) == 1)
        emit received(number);
}

void EndSignals::endAs(int signal)
{
    // With writeSignal still installed, raise would only queue another byte and the process would
    // live on.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace velkard

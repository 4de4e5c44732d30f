// The signals that ask a program to end (SIGTERM at shutdown, SIGHUP when
// its terminal goes, SIGINT and SIGQUIT from the keyboard), taken from the
// event loop: the handler only writes the signal's number to a pipe, which
// the loop reads, so nothing but that runs inside the handler.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace velkard {

class EndSignals : public QObject
{
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    // Gives the signals their default handling back.
    ~EndSignals() override;

    // Ends the process as the signal would have, after the program has
    // ended cleanly: the default handling restored, the signal raised.
    static void endAs(int signal);

signals:
    // From the event loop, once for each signal that came.
    void received(int signal);

private:
    void readSignals();
    QSocketNotifier* notifier_;
};

} // namespace velkard

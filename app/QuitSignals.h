#pragma once
// SIGTERM and SIGHUP (the session ending at logout, a kill) end the program
// the orderly way: the handler only writes a byte into a pipe, and the event
// loop, reading it, asks the program to quit, so the Close work still runs.

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // Installs the handlers. A signal that arrives before enable() waits in
    // the pipe. False when the pipe or a handler cannot be set up.
    bool install();
    // From now on, a received signal asks the program to quit.
    void enable();

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};

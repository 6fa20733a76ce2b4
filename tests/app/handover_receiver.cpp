// Stand-in for a running instance in the hand-over tests: takes the
// single-instance lock, listens, and reports the first request it receives:
// "open <path>" for each path it would open, "ignored <path>" for the rest,
// then "end". Prints "ready" once it listens. Ends by itself after two minutes.

#include "app/InstanceHandOver.h"
#include "services/modGeneral.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ::alarm(120);
    if (modGeneral::funCheckForMutex() != 0) {
        std::puts("locked");
        return 3;
    }
    InstanceHandOver::Receiver receiver;
    if (!receiver.listen()) {
        std::puts("not listening");
        return 4;
    }
    QObject::connect(&receiver, &InstanceHandOver::Receiver::documentsRequested, [](const QStringList &paths) {
        for (const QString &path : paths) {
            const QString accepted = InstanceHandOver::acceptedDocument(path);
            std::printf("%s %s\n", accepted.isEmpty() ? "ignored" : "open",
                        qPrintable(accepted.isEmpty() ? path : accepted));
        }
        std::puts("end");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

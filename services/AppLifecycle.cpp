#include "services/AppLifecycle.h"

#include "services/UiServices.h"

#include <QCoreApplication>

namespace AppLifecycle {
namespace {
bool quitting = false;

std::function<void()> &closeHook()
{
    // Local, so that the data layer may install its hook during static
    // initialisation whatever the order of the files.
    static std::function<void()> hook;
    return hook;
}
} // namespace

bool isQuitting()
{
    return quitting;
}

void requestQuit()
{
    quitting = true;
    QCoreApplication::exit(0);
}

void setCloseDatabasesHook(std::function<void()> hook)
{
    closeHook() = std::move(hook);
}

void closeDatabases()
{
    if (const auto &hook = closeHook())
        hook();
}

void fatalQuit(const QString &message)
{
    closeDatabases();
    if (hasUiServices())
        ui().messageBox(message);
    requestQuit();
}

void resetForTests()
{
    quitting = false;
}

} // namespace AppLifecycle

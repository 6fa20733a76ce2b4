#include "data/MainWindowOps.h"

#include <cstdio>
#include <cstdlib>

namespace {
MainWindowOps *installed = nullptr;
MainWindowOps *(*factory)() = nullptr;
} // namespace

MainWindowOps &mainWindow()
{
    if (!installed && factory)
        installed = factory();
    if (!installed) {
        std::fputs("rerododod: no main window installed\n", stderr);
        std::abort();
    }
    return *installed;
}

bool hasMainWindowOps()
{
    return installed != nullptr;
}

void installMainWindowOps(MainWindowOps *window)
{
    installed = window;
}

void setMainWindowFactory(MainWindowOps *(*newFactory)())
{
    factory = newFactory;
}

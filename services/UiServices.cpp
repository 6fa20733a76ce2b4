#include "services/UiServices.h"

#include <cstdio>
#include <cstdlib>

namespace {
UiServices *installed = nullptr;
}

UiServices &ui()
{
    if (!installed) {
        std::fputs("rerododod: no UiServices installed\n", stderr);
        std::abort();
    }
    return *installed;
}

void installUiServices(UiServices *services)
{
    installed = services;
}

bool hasUiServices()
{
    return installed != nullptr;
}

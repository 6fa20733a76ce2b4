#pragma once
// No exception may leave a Qt event handler or slot. Handlers run through
// noThrow: one that escapes is written to the system log and the handler
// gives its result type's empty value (false, nothing).

#include "services/modGeneral.h"

#include <QString>
#include <utility>

template <typename Handler>
auto noThrow(const char *name, Handler &&handler) -> decltype(handler())
{
    try {
        return std::forward<Handler>(handler)();
    } catch (...) {
        modGeneral::funWriteToConsole(QStringLiteral("Error: an unexpected error occurred in ") + QLatin1String(name)
                                      + QLatin1Char('.'));
        return decltype(handler())();
    }
}

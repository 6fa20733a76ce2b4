#pragma once
// Orderly quitting. A fatal failure closes the databases, shows its message
// and ends the event loop with QCoreApplication::exit(0), never quit(), which
// a window may veto. Code after a modal dialog that exit() ended checks
// isQuitting() before going on.

#include <QString>
#include <functional>

namespace AppLifecycle {

bool isQuitting();
// Sets the quitting flag and ends the event loop.
void requestQuit();
// Closes every database connection (through the installed hook), shows the
// plain message box with `message`, then requestQuit().
void fatalQuit(const QString &message);
// The data layer installs how its connections are closed.
void setCloseDatabasesHook(std::function<void()> hook);
void closeDatabases();
void resetForTests();

} // namespace AppLifecycle

#pragma once
// Starting the update check; the main window's socket reports its outcome.

namespace modAppSpecific {

// Makes a new temporary file (fUpdateTxtFile) and starts the download of
// "pqvcaver.txt" from the update server's root into it; returns at once.
void funCheckForUpdates();

} // namespace modAppSpecific

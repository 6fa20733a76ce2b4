#pragma once
// Opening a checklist file into the main window: version 1 (".pql") is read
// here, straight into the master listing; version 2 (".pqf") is read by a
// checklist document and shown by the main window.

#include <QString>

namespace modAppSpecific {

// True whenever it ends by its own logic, also after a refusal or failure it
// has reported and after the user cancelled; false only when the file could
// not be opened or read, and then it has shown nothing and left the cursor.
bool funOpenCheckList(const QString &file);

} // namespace modAppSpecific

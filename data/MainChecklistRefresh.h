#pragma once
// After a custom list shown in the main window was saved, the main checklist
// follows the list's new membership and keeps the user's entries.

#include <QString>

namespace modAppSpecific {

// True when the main checklist shows the new membership, when another zone
// is shown, or when the user chose to keep the checklist; false on failure.
bool funUpdMainWinChcklst(const QString &code);

} // namespace modAppSpecific

#pragma once
// The ticked species of the main checklist as plain text for mail,
// word-processing (normal form) or spreadsheet programs.

#include "data/modAppSpecific.h"

#include <QLocale>
#include <QString>

namespace modAppSpecific {

enum CopyMode : int { CopyNormal = 0, CopySpreadsheet = 1 };

// Puts the text on the clipboard, pressing the copy button's picture for
// 250 ms; with nothing ticked it only says so.
void funCopyChecklist(int mode);

// The text itself: one line per ticked row from `firstTicked` on, each ended
// by `lineEnd`, and with `withCount` the species count line (its digits
// grouped as `locale` groups them).
QString funChecklistText(const MasterListing &listing, std::size_t firstTicked, int mode, bool withCount,
                         const QString &lineEnd, const QLocale &locale = QLocale());

} // namespace modAppSpecific

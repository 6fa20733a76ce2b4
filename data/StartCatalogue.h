#pragma once
// What the start-up reads of the species catalogue before the main window
// can show: the species tables, then the first zone's listing, sorted.
// It reads the databases, the zone tables and the species tables and writes
// only the species tables; it shows nothing and touches no preference, so
// the start-up can run it on a thread of its own while the window is built.

#include "data/modAppSpecific.h"

#include <QString>

namespace modAppSpecific {

struct StartCatalogue {
    enum class Failure { None, SpeciesTables, Listing, Sort };
    Failure failure = Failure::None;
    // The zone listed: the one asked for, or the fallback zone when the one
    // asked for could not be listed.
    QString zone;
    MasterListing listing;
};

// funLoadSpeciesTables, then the listing of `zone` (readZoneListing), or of
// FallbackZoneCode when that fails, sorted as a "SortOrder" of `sortOrder`
// asks. Stops at the first failure.
StartCatalogue readStartCatalogue(const QString &zone, const QString &sortOrder);

} // namespace modAppSpecific

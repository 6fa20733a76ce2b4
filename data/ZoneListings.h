#pragma once
// Listings of a zone's species and the sorting of the master listing.

#include "data/modAppSpecific.h"

#include <QStringList>

namespace modAppSpecific {

// The zone's species as fresh master-listing rows (columns 0, 3, 4 filled,
// 5 "N", the others empty); no rows for a blank, short or unknown code, a
// custom code without the custom database, an empty zone or a failed query.
MasterListing funGetListingForZone(const QString &zoneCode);
// The listing a window shows for the zone, into `listing`: false (and
// `listing` as it was) when it cannot be read, and for a built-in zone
// without species. A custom list without species is a list like any other:
// true with no rows.
bool readZoneListing(const QString &zoneCode, MasterListing &listing);
// The species numbers of the zone's members in the order the select gives
// them; none when they cannot be read.
QStringList funGetSpeciesForZone(const QString &zoneCode);
// The same into `numbers`, with the rule of readZoneListing: false when they
// cannot be read and for a built-in zone without species; a custom list of
// the zone tables without species gives true with none.
bool readZoneMembers(const QString &zoneCode, QStringList &numbers);
// Sorts arryMasterListing ascending by the text of `column`, rows moving whole.
bool funSortMainArray(int column);
// The same for any listing.
bool sortListing(MasterListing &rows, int column);
// Sorts arryMasterListing as the preference "SortOrder" asks ("1" by
// description, "2" by sort id); false when the sort fails.
bool sortByStoredOrder();
// Sorts `rows` as a "SortOrder" of `sortOrder` asks.
bool sortListingByOrder(MasterListing &rows, const QString &sortOrder);

} // namespace modAppSpecific

#include "data/StartCatalogue.h"

#include "data/ZoneListings.h"
#include "data/ZoneTables.h"

namespace modAppSpecific {

StartCatalogue readStartCatalogue(const QString &zone, const QString &sortOrder)
{
    StartCatalogue read;
    read.failure = StartCatalogue::Failure::SpeciesTables;
    try {
        if (!funLoadSpeciesTables())
            return read;
        read.failure = StartCatalogue::Failure::None;
        read.zone = zone;
        if (!readZoneListing(read.zone, read.listing)) {
            read.zone = FallbackZoneCode;
            if (zone == FallbackZoneCode || !readZoneListing(read.zone, read.listing)) {
                read.failure = StartCatalogue::Failure::Listing;
                return read;
            }
        }
        if (!sortListingByOrder(read.listing, sortOrder))
            read.failure = StartCatalogue::Failure::Sort;
    } catch (...) {
        if (read.failure == StartCatalogue::Failure::None)
            read.failure = StartCatalogue::Failure::Listing;
        read.listing.clear();
    }
    return read;
}

} // namespace modAppSpecific

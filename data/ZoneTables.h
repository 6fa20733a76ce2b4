#pragma once
// Filling the zone and species tables of modAppSpecific from the databases.

namespace modAppSpecific {

// Built-in zones from dbDatabase, by long description. False on a query error
// or no zones (tables kept); on a runtime failure the tables are emptied.
bool funLoadMainZones();
// Custom zones from dbCustomDB, by long description; true with no zones.
// Without a connection, or on a runtime failure, the tables are emptied.
bool funLoadCustomZones();
// The whole species catalogue from dbDatabase, in the order it is returned.
bool funLoadSpeciesTables();

} // namespace modAppSpecific

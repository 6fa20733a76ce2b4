#pragma once
// In-memory catalogues and listings for checklist tests and benchmarks.

#include "data/modAppSpecific.h"

#include <QString>

namespace ChecklistFixtures {

// The species number of catalogue row i ("000001" for 1).
QString speciesNumber(int i);

// A catalogue of `species` species numbered 1.. with sort ids "S00001"..
// and descriptions "Species 1"..; built-in zone "00001" "Test Zone" and
// custom zone "C0001" "My Patch" (identity and modification keys given).
void installCatalogue(int species);

// A master listing of the catalogue's first `rows` species in catalogue
// order; every `tickEvery`-th row (0: none) ticked with a note and quantity.
modAppSpecific::MasterListing listing(int rows, int tickEvery);

} // namespace ChecklistFixtures

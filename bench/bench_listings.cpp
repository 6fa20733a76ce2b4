// Reading the species tables of a generated catalogue of 11,000 species,
// listing its built-in zone and sorting the master listing by name
// (column 0) and by sort id (column 3).
// Targets: the listing and each sort under 30 ms.

#include "bench/GeneratedCatalogue.h"
#include "data/ZoneListings.h"
#include "data/ZoneTables.h"
#include "data/modAppSpecific.h"
#include "services/Numbers.h"
#include "services/SqlDatabase.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

namespace {

constexpr int SpeciesCount = 11000;
const QString ZoneCode = QStringLiteral("00001");

bool writeCatalogue(const QString &path)
{
    return writeGeneratedCatalogue(path, SpeciesCount);
}

modAppSpecific::MasterListing &unsortedListing()
{
    static modAppSpecific::MasterListing listing = modAppSpecific::funGetListingForZone(ZoneCode);
    return listing;
}

void BM_ListingOfZone(benchmark::State &state)
{
    std::size_t rows = 0;
    for (auto _ : state) {
        const modAppSpecific::MasterListing listing = modAppSpecific::funGetListingForZone(ZoneCode);
        rows = listing.size();
        benchmark::DoNotOptimize(listing.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Sorts a fresh copy of `listing` by `column` once per iteration; only the
// sort is timed.
void timeSorts(benchmark::State &state, const modAppSpecific::MasterListing &listing, int column)
{
    for (auto _ : state) {
        state.PauseTiming();
        modAppSpecific::arryMasterListing = listing;
        state.ResumeTiming();
        if (!modAppSpecific::funSortMainArray(column))
            state.SkipWithError("sort failed");
    }
    state.counters["rows"] = static_cast<double>(modAppSpecific::arryMasterListing.size());
}

void BM_SortMainArray(benchmark::State &state)
{
    timeSorts(state, unsortedListing(), static_cast<int>(state.range(0)));
}

// Sorting by the ticks of a listing with every third species ticked: many
// equal keys.
void BM_SortByTicks(benchmark::State &state)
{
    modAppSpecific::MasterListing ticked = unsortedListing();
    for (std::size_t row = 0; row < ticked.size(); ++row)
        ticked[row][modAppSpecific::colTicked] = QLatin1String(row % 3 == 0 ? "Y" : "N");
    timeSorts(state, ticked, modAppSpecific::colTicked);
}

// Sorting a listing that is in order already.
void BM_SortSorted(benchmark::State &state)
{
    modAppSpecific::MasterListing sorted = unsortedListing();
    if (!modAppSpecific::sortListing(sorted, modAppSpecific::colDescription))
        state.SkipWithError("sort failed");
    timeSorts(state, sorted, modAppSpecific::colDescription);
}

// The species tables of the whole catalogue, as the start-up reads them.
void BM_SpeciesTables(benchmark::State &state)
{
    for (auto _ : state) {
        if (!modAppSpecific::funLoadSpeciesTables())
            state.SkipWithError("loading failed");
    }
    state.counters["rows"] = static_cast<double>(modAppSpecific::arrySpeciesNo.size());
}

BENCHMARK(BM_SpeciesTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingOfZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortMainArray)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSorted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kvdDataFile.vdb"));
    if (!folder.isValid() || !writeCatalogue(path)) {
        std::fprintf(stderr, "could not write the catalogue\n");
        return 1;
    }
    modAppSpecific::dbDatabase = std::make_unique<SqlDatabase>();
    if (!modAppSpecific::dbDatabase->open(path, SqlDatabase::OpenMode::ReadOnly)
        || !modAppSpecific::funLoadMainZones() || unsortedListing().size() != SpeciesCount) {
        std::fprintf(stderr, "could not list the generated zone\n");
        return 1;
    }
    std::printf("Targets: listing < 30 ms, each sort < 30 ms (%d species)\n", SpeciesCount);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modAppSpecific::closeDatabases();
    return 0;
}

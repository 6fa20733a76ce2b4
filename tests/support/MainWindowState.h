#pragma once
// What start-up leaves before the main window is built, on the small species
// database: zones, species, preferences and the sorted listing of the stored
// zone (North America: Canada Goose, Mallard, Common Loon, Blue Jay).

#include "data/ZoneListings.h"
#include "data/ZoneTables.h"
#include "data/modAppSpecific.h"
#include "services/modNVPrefs.h"
#include "tests/support/DbFixtures.h"
#include "tests/support/TestEnvironment.h"

#include <QStringList>
#include <QTest>

namespace MainWindowState {

inline bool prepare(const TestEnvironment &env, const CatalogueData &rows = DbFixtures::smallCatalogue())
{
    using namespace modAppSpecific;
    const QString path = env.tempPath(QStringLiteral("species.vdb"));
    if (!DbFixtures::writeSpeciesDatabase(path, rows))
        return false;
    dbDatabase = std::make_unique<SqlDatabase>();
    if (!dbDatabase->open(path, SqlDatabase::OpenMode::ReadOnly) || !funLoadMainZones() || !funLoadSpeciesTables()
        || !modNVPrefs::modNVPrefsEngine::funPrefsConstructor())
        return false;
    strCurrentZone = modNVPrefs::funAccessPref(QStringLiteral("SelectedZone"));
    arryMasterListing = funGetListingForZone(strCurrentZone);
    strDefFont = QStringLiteral("Geneva");
    strDBEdition = QStringLiteral("00014");
    return arryMasterListing.size() == 4 && funSortMainArray(colSortId);
}

inline QStringList masterColumn(int column)
{
    QStringList texts;
    for (const modAppSpecific::MasterRow &row : modAppSpecific::arryMasterListing)
        texts << row[static_cast<size_t>(column)];
    return texts;
}

} // namespace MainWindowState

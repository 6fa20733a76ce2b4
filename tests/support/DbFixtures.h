#pragma once
// Species database files for tests, built from rows in memory with the same
// writer the build uses for the packaged file.
//
//   CatalogueData rows = DbFixtures::smallCatalogue();
//   rows.editions = {QStringLiteral("00013")};   // or {} for a table without rows,
//   rows.hasEditionTable = false;                // or no dbEdition table at all
//   ASSERT_TRUE(DbFixtures::writeSpeciesDatabase(path, rows));

#include "tools/catalogue/CatalogueData.h"

#include <QString>

namespace DbFixtures {

// Edition "00014"; zones "00001" "North America" (four species) and
// "00002" "Britain and Ireland" (three); five species in all, numbers
// 000001-000005, sort ids 000010-000050.
CatalogueData smallCatalogue();

// Writes the rows as a species database at `path` (replacing any file
// there). False, with the reason in `error` when given, on failure.
bool writeSpeciesDatabase(const QString &path, const CatalogueData &rows, QString *error = nullptr);

// Writes `size` bytes that are no SQLite database to `path`.
bool writeGarbage(const QString &path, int size = 4096);

} // namespace DbFixtures

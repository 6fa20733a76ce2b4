#include "data/ZoneTables.h"

#include "data/modAppSpecific.h"

#include <initializer_list>

namespace modAppSpecific {

namespace {

void clearTables(std::initializer_list<QStringList *> tables)
{
    for (QStringList *table : tables)
        table->clear();
}

// Column positions by name; false when one is missing (a broken table).
bool findColumns(const SqlResult &result, std::initializer_list<const char *> names,
                 std::vector<int> &indexes)
{
    indexes.clear();
    for (const char *name : names) {
        const int index = result.columnIndex(QString::fromLatin1(name));
        if (index < 0)
            return false;
        indexes.push_back(index);
    }
    return true;
}

// Runs `query` and appends the named columns of every row to `tables`
// (emptied first). -1: query error, tables untouched; 0: no rows, tables
// untouched unless `clearOnEmpty`; 1: filled; -2: a column is missing, which
// counts as a runtime failure.
int fillTables(SqlDatabase &db, const QString &query, std::initializer_list<const char *> columns,
               std::initializer_list<QStringList *> tables, bool clearOnEmpty)
{
    bool ok = false;
    SqlResult result = db.select(query, {}, &ok);
    if (!ok || db.error())
        return -1;
    if (result.rowCount() == 0) {
        if (clearOnEmpty)
            clearTables(tables);
        return 0;
    }
    std::vector<int> indexes;
    if (!findColumns(result, columns, indexes))
        return -2;
    clearTables(tables);
    const int rows = result.rowCount();
    for (QStringList *table : tables)
        table->reserve(rows);
    for (int row = 0; row < rows; ++row) {
        auto index = indexes.cbegin();
        for (QStringList *table : tables)
            table->append(result.takeField(row, *index++));
    }
    return 1;
}

} // namespace

bool funLoadMainZones()
{
    const auto tables = {&arryZonesMainKey, &arryZonesMainDescr};
    try {
        if (!dbDatabase || !dbDatabase->isOpen()) {
            clearTables(tables);
            return false;
        }
        const int filled = fillTables(*dbDatabase, QStringLiteral("select * from zones order by zone_long_desc"),
                                      {"zone_code", "zone_long_desc"}, tables, false);
        if (filled == -2)
            clearTables(tables);
        return filled == 1;
    } catch (...) {
        clearTables(tables);
        return false;
    }
}

bool funLoadCustomZones()
{
    const auto tables = {&arryZonesCustKey, &arryZonesCustDescr, &arryZonesCustIDKey, &arryZonesCustModKey};
    try {
        if (!dbCustomDB || !dbCustomDB->isOpen()) {
            clearTables(tables);
            return false;
        }
        const int filled = fillTables(*dbCustomDB, QStringLiteral("select * from localzones order by zone_long_desc"),
                                      {"zone_code", "zone_long_desc", "zone_idkey", "zone_lastmoddate"}, tables,
                                      true);
        if (filled == -2)
            clearTables(tables);
        return filled >= 0;
    } catch (...) {
        clearTables(tables);
        return false;
    }
}

bool funLoadSpeciesTables()
{
    const auto tables = {&arrySpeciesNo, &arrySpeciesSortID, &arrySpeciesDescription, &arrySpeciesLatinName};
    try {
        if (!dbDatabase || !dbDatabase->isOpen())
            return false;
        const int filled = fillTables(
            *dbDatabase, QStringLiteral("select species_no, sort_id, description, latin_name, species_source from species "),
            {"species_no", "sort_id", "description", "latin_name"}, tables, false);
        if (filled == -2)
            clearTables(tables);
        return filled == 1;
    } catch (...) {
        clearTables(tables);
        return false;
    }
}

} // namespace modAppSpecific

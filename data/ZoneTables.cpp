#include "data/ZoneTables.h"

#include "data/modAppSpecific.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace modAppSpecific {

namespace {

void clearTables(std::initializer_list<QStringList *> tables)
{
    for (QStringList *table : tables)
        table->clear();
}

// Column positions by name; false when one is missing (a broken table).
bool findColumns(const SqlRow &row, std::initializer_list<const char *> names, std::vector<int> &indexes)
{
    indexes.clear();
    for (const char *name : names) {
        const int index = row.columnIndex(QString::fromLatin1(name));
        if (index < 0)
            return false;
        indexes.push_back(index);
    }
    return true;
}

// The species catalogue's texts, kept for the rest of the run in a few large
// blocks instead of one allocation each (44,000 of them for 11,000
// species): the species tables' strings are views of them
// (QString::fromRawData). A copy of such a string is a view of the block as
// well, wherever it went, so no block is ever freed; a catalogue is read
// once a run.
// A view of a kept copy of `utf8` when it is plain ASCII and not empty; a
// null text otherwise (the caller makes a text of its own).
QString keptText(QByteArrayView utf8)
{
    constexpr qsizetype BlockUnits = 32768;
    struct Blocks {
        std::vector<std::unique_ptr<char16_t[]>> blocks;
        qsizetype usedInLast = 0;
    };
    static Blocks *const kept = new Blocks; // never freed, see above

    const qsizetype size = utf8.size();
    if (size == 0 || size > BlockUnits)
        return {};
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    unsigned char high = 0;
    for (qsizetype i = 0; i < size; ++i)
        high |= bytes[i];
    if (high >= 0x80)
        return {};
    if (kept->blocks.empty() || kept->usedInLast + size > BlockUnits) {
        kept->blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(BlockUnits));
        kept->usedInLast = 0;
    }
    char16_t *const text = kept->blocks.back().get() + kept->usedInLast;
    for (qsizetype i = 0; i < size; ++i)
        text[i] = bytes[i];
    kept->usedInLast += size;
    return QString::fromRawData(reinterpret_cast<const QChar *>(text), size);
}

enum class Texts { Own, Kept };

// Runs `query` and puts the named columns of every row into `tables`. The
// rows are read as SQLite steps them, into new lists that replace the tables
// only at the end; `expectedRows` sizes the lists up front, so that they do
// not grow (and copy) row by row. -1: query error, tables untouched; 0: no
// rows, tables untouched unless `clearOnEmpty`; 1: filled; -2: a column is
// missing, which counts as a runtime failure.
int fillTables(SqlDatabase &db, const QString &query, std::initializer_list<const char *> columns,
               std::initializer_list<QStringList *> tables, bool clearOnEmpty, Texts texts = Texts::Own,
               qsizetype expectedRows = 0)
{
    std::vector<QStringList> filled(tables.size());
    for (QStringList &table : filled)
        table.reserve(expectedRows);
    std::vector<int> indexes;
    int rows = 0;
    bool missing = false;
    SqlCursor cursor(db, query);
    while (cursor.next()) {
        const SqlRow &row = cursor.row();
        if (rows++ == 0)
            missing = !findColumns(row, columns, indexes);
        if (missing)
            continue;
        for (std::size_t table = 0; table < filled.size(); ++table) {
            QString text;
            if (texts == Texts::Kept)
                text = keptText(row.textBytes(indexes[table]));
            filled[table].append(text.isNull() ? row.field(indexes[table]) : std::move(text));
        }
    }
    if (!cursor.ok() || db.error())
        return -1;
    if (rows == 0) {
        if (clearOnEmpty)
            clearTables(tables);
        return 0;
    }
    if (missing)
        return -2;
    auto from = filled.begin();
    for (QStringList *table : tables)
        *table = std::move(*from++);
    return 1;
}

// The rows `table` holds now, to size lists before reading them; 0 when
// they cannot be counted. Counted on the table itself, not on a smaller
// index of it: the table's pages are the ones the reading needs next.
qsizetype rowsIn(SqlDatabase &db, const QString &table)
{
    SqlCursor cursor(db, QStringLiteral("select count(*) from ") + table + QStringLiteral(" not indexed"));
    qsizetype rows = 0;
    if (cursor.next())
        rows = cursor.row().field(0).toLongLong();
    return rows;
}

// What funLoadSpeciesTables last read, and from where. The lists share the
// tables' data, so any later change of a table (which detaches it) shows.
struct LoadedSpecies {
    const SqlDatabase *db = nullptr;
    QString path;
    QStringList numbers, sortIds, descriptions;
    SpeciesNumberIndex rows;
    bool usable = false;
};

LoadedSpecies &loadedSpecies()
{
    static LoadedSpecies loaded;
    return loaded;
}

void rememberSpeciesTables(const SqlDatabase &db)
{
    LoadedSpecies &loaded = loadedSpecies();
    loaded = LoadedSpecies();
    loaded.db = &db;
    loaded.path = db.path();
    loaded.numbers = arrySpeciesNo;
    loaded.sortIds = arrySpeciesSortID;
    loaded.descriptions = arrySpeciesDescription;
    if (arrySpeciesSortID.size() != arrySpeciesNo.size() || arrySpeciesDescription.size() != arrySpeciesNo.size())
        return;
    loaded.usable = loaded.rows.build(arrySpeciesNo);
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
    loadedSpecies() = LoadedSpecies();
    try {
        if (!dbDatabase || !dbDatabase->isOpen())
            return false;
        const qsizetype species = rowsIn(*dbDatabase, QStringLiteral("species"));
        const int filled = fillTables(
            *dbDatabase, QStringLiteral("select species_no, sort_id, description, latin_name, species_source from species "),
            {"species_no", "sort_id", "description", "latin_name"}, tables, false, Texts::Kept, species);
        if (filled == -2)
            clearTables(tables);
        if (filled == 1)
            rememberSpeciesTables(*dbDatabase);
        return filled == 1;
    } catch (...) {
        clearTables(tables);
        return false;
    }
}

namespace {

// QString's order of texts, unit by unit, compared in line: the numbers are
// short, and a look-up of the comparison for each pair costs more than the
// comparison does.
std::u16string_view unitsOf(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), static_cast<std::size_t>(text.size())};
}

bool before(const QString &a, const QString &b)
{
    return unitsOf(a) < unitsOf(b);
}

} // namespace

bool SpeciesNumberIndex::build(const QStringList &numbers)
{
    m_numbers = numbers;
    m_rows.clear();
    m_ascending = true;
    for (qsizetype row = 0; row < m_numbers.size() && m_ascending; ++row)
        m_ascending = !m_numbers.at(row).isEmpty() && (row == 0 || before(m_numbers.at(row - 1), m_numbers.at(row)));
    if (m_ascending)
        return true; // each number once, none empty
    m_rows.reserve(m_numbers.size());
    for (qsizetype row = 0; row < m_numbers.size(); ++row) {
        const QString &number = m_numbers.at(row);
        if (number.isEmpty() || m_rows.contains(number)) {
            m_numbers.clear();
            m_rows.clear();
            return false;
        }
        m_rows.insert(number, static_cast<int>(row));
    }
    return true;
}

int SpeciesNumberIndex::find(const QString &number) const
{
    if (!m_ascending)
        return m_rows.value(number, -1);
    const auto found = std::lower_bound(m_numbers.cbegin(), m_numbers.cend(), number, before);
    return found != m_numbers.cend() && *found == number ? static_cast<int>(found - m_numbers.cbegin()) : -1;
}

const SpeciesNumberIndex *speciesRowsLoadedFrom(const SqlDatabase &db)
{
    const LoadedSpecies &loaded = loadedSpecies();
    const auto same = [](const QStringList &table, const QStringList &read) {
        return table.size() == read.size() && table.constData() == read.constData();
    };
    if (!loaded.usable || loaded.db != &db || !db.isOpen() || db.path() != loaded.path
        || !same(arrySpeciesNo, loaded.numbers) || !same(arrySpeciesSortID, loaded.sortIds)
        || !same(arrySpeciesDescription, loaded.descriptions))
        return nullptr;
    return &loaded.rows;
}

} // namespace modAppSpecific

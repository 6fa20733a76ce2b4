#include "data/ZoneListings.h"

#include "data/CaseInsensitiveKey.h"
#include "data/ZoneTables.h"
#include "services/modNVPrefs.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace modAppSpecific {

namespace {

// Species of a zone joined with their catalogue rows; the membership table
// comes from a code constant, the zone code is bound.
QString listingQuery(const char *membershipTable)
{
    const QString table = QString::fromLatin1(membershipTable);
    return QStringLiteral("select species.species_no, species.description, species.sort_id from species "
                          "inner join %1 on species.species_no = %1.species_no where %1.zone_code = ?")
        .arg(table);
}

// The species tables already hold the catalogue's texts; a listing row
// takes their copy of a text that is the same, so that the listing adds no
// second copy of 11,000 names.
class CatalogueTexts {
public:
    // `text` itself, or the equal text of column `table` at `species`.
    static QString shared(QString &&text, const QStringList &table, int species)
    {
        if (species >= 0 && species < table.size()) {
            const QString &known = table.at(species);
            if (known == text && known.isNull() == text.isNull())
                return known;
        }
        return std::move(text);
    }

    // Row of the species tables holding `number`; -1 when none does. Zones
    // list their species mostly in catalogue order, so the row after the
    // last one found is tried first.
    int find(const QString &number)
    {
        if (m_next >= 0 && m_next < arrySpeciesNo.size() && arrySpeciesNo.at(m_next) == number)
            return m_next++;
        if (m_rows.isEmpty() && !arrySpeciesNo.isEmpty()) {
            m_rows.reserve(arrySpeciesNo.size());
            for (int i = arrySpeciesNo.size() - 1; i >= 0; --i)
                m_rows.insert(arrySpeciesNo.at(i), i); // the first of equal numbers wins
        }
        const int found = m_rows.value(number, -1);
        m_next = found < 0 ? -1 : found + 1;
        return found;
    }

private:
    int m_next = 0;
    QHash<QString, int> m_rows;
};

// A built-in zone's listing from its membership alone: the species tables
// hold the catalogue's rows, read from the same database. Members missing
// from the catalogue are left out, as the join leaves them out.
MasterListing listingFromSpeciesTables(SqlDatabase &db, const QString &code, const SpeciesNumberIndex &catalogue,
                                       bool *ok)
{
    MasterListing listing;
    const qsizetype species = arrySpeciesNo.size();
    listing.reserve(static_cast<std::size_t>(species));
    const QString notBold = QStringLiteral("N");
    qsizetype next = 0; // zones list their species mostly in catalogue order
    SqlCursor members(db, QStringLiteral("select zone_data.species_no from zone_data where zone_data.zone_code = ?"),
                      {code});
    while (members.next()) {
        const SqlRow &row = members.row();
        qsizetype found = -1;
        if (next < species && row.fieldEquals(0, arrySpeciesNo.at(next)))
            found = next;
        else if (!row.isNull(0))
            found = catalogue.find(row.field(0));
        if (found < 0)
            continue;
        next = found + 1;
        // Built whole in its place: each cell written once.
        static_assert(colDescription == 0 && colSortId == 3 && colSpeciesNo == 4 && colBold == 5
                      && MasterColumnCount == 7);
        listing.push_back(MasterRow{arrySpeciesDescription.at(found), QString(), QString(),
                                    arrySpeciesSortID.at(found), arrySpeciesNo.at(found), notBold, QString()});
    }
    *ok = members.ok() && !db.error();
    listing.shrink_to_fit();
    return listing;
}

// Reads the zone's rows into `listing` (left empty on failure); true when
// the rows could be read, however many there are.
bool readListing(const QString &zoneCode, MasterListing &listing)
{
    listing.clear();
    try {
        const QString code = zoneCode.trimmed();
        if (code.size() < 5)
            return false;

        SqlDatabase *db = nullptr;
        const char *membershipTable = nullptr;
        if (isCustomZoneCode(code)) {
            if (!dbCustomDB || indexOfCode(arryZonesCustKey, code) < 0)
                return false;
            db = dbCustomDB.get();
            membershipTable = "localzonedata";
        } else {
            if (!dbDatabase || indexOfCode(arryZonesMainKey, code) < 0)
                return false;
            db = dbDatabase.get();
            membershipTable = "zone_data";
            if (const SpeciesNumberIndex *catalogue = speciesRowsLoadedFrom(*db)) {
                bool ok = false;
                listing = listingFromSpeciesTables(*db, code, *catalogue, &ok);
                if (!ok)
                    listing.clear();
                return ok;
            }
        }

        const QString notBold = QStringLiteral("N");
        CatalogueTexts catalogue;
        int number = -1, description = -1, sortId = -1;
        bool columnsFound = true;
        const bool ok = db->selectEach(listingQuery(membershipTable), {code}, [&](const SqlRow &row) {
            if (listing.empty() && number < 0) {
                number = row.columnIndex(QStringLiteral("species_no"));
                description = row.columnIndex(QStringLiteral("description"));
                sortId = row.columnIndex(QStringLiteral("sort_id"));
                columnsFound = number >= 0 && description >= 0 && sortId >= 0;
            }
            if (!columnsFound)
                return;
            MasterRow &entry = listing.emplace_back();
            QString speciesNo = row.field(number);
            const int species = catalogue.find(speciesNo);
            entry[colDescription] = CatalogueTexts::shared(row.field(description), arrySpeciesDescription, species);
            entry[colSortId] = CatalogueTexts::shared(row.field(sortId), arrySpeciesSortID, species);
            entry[colSpeciesNo] = CatalogueTexts::shared(std::move(speciesNo), arrySpeciesNo, species);
            entry[colBold] = notBold;
        });
        if (!ok || db->error() || !columnsFound) {
            listing.clear();
            return false;
        }
        return true;
    } catch (...) {
        listing.clear();
        return false;
    }
}

} // namespace

MasterListing funGetListingForZone(const QString &zoneCode)
{
    MasterListing listing;
    readListing(zoneCode, listing);
    return listing;
}

bool readZoneListing(const QString &zoneCode, MasterListing &listing)
{
    MasterListing read;
    if (!readListing(zoneCode, read) || (read.empty() && !isCustomZoneCode(zoneCode.trimmed())))
        return false;
    listing = std::move(read);
    return true;
}

namespace {
// The members as the select gives them; false when they cannot be read.
bool selectMembers(const QString &zoneCode, QStringList &numbers)
{
    numbers.clear();
    try {
        const bool custom = isCustomZoneCode(zoneCode);
        SqlDatabase *db = custom ? dbCustomDB.get() : dbDatabase.get();
        if (!db)
            return false;
        const QString query = custom
                                  ? QStringLiteral("select species_no from localzonedata where zone_code = ?")
                                  : QStringLiteral("select species_no from zone_data where zone_code = ?");
        bool ok = false;
        const SqlResult result = db->select(query, {zoneCode}, &ok);
        if (!ok)
            return false;
        const int number = result.columnIndex(QStringLiteral("species_no"));
        if (number < 0)
            return false;
        numbers.reserve(result.rowCount());
        for (int row = 0; row < result.rowCount(); ++row)
            numbers.append(result.field(row, number));
        return true;
    } catch (...) {
        numbers.clear();
        return false;
    }
}
} // namespace

QStringList funGetSpeciesForZone(const QString &zoneCode)
{
    QStringList numbers;
    selectMembers(zoneCode, numbers);
    return numbers;
}

bool readZoneMembers(const QString &zoneCode, QStringList &numbers)
{
    if (!selectMembers(zoneCode, numbers))
        return false;
    // Only a custom list that exists may have no members.
    return !numbers.isEmpty() || (isCustomZoneCode(zoneCode) && indexOfCode(arryZonesCustKey, zoneCode) >= 0);
}

bool funSortMainArray(int column)
{
    return sortListing(arryMasterListing, column);
}

bool sortListing(MasterListing &rows, int column)
{
    if (column < 0 || column >= MasterColumnCount)
        return false;
    if (rows.size() < 2)
        return true;
    const std::size_t last = rows.size() - 1;
    const auto key = static_cast<std::size_t>(column);

    // Each row's key is made once, tagged with the row's number, and sorted;
    // the rows move once, to their places, at the end. Nothing moves before
    // all the memory needed is there. The keys read the rows' texts, which
    // stay where they are until then.
    const auto textOf = [&rows, key](const CaseInsensitiveKey &k) -> QStringView { return rows[k.tag()][key]; };
    const auto compare = [&textOf](const CaseInsensitiveKey &a, const CaseInsensitiveKey &b) {
        return CaseInsensitiveKey::compare(a, b, textOf);
    };
    std::vector<CaseInsensitiveKey> order;
    std::vector<bool> placed;
    bool distinct = true;
    try {
        order.reserve(rows.size());
        bool ordered = true;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            order.emplace_back(rows[row][key], static_cast<std::uint32_t>(row));
            ordered = ordered && (row == 0 || compare(order[row - 1], order[row]) <= 0);
        }
        // Rows already in order stay as they are, equal keys too: the gap
        // sequence below moves no row of an ordered listing either.
        if (ordered)
            return true;
        placed.assign(rows.size(), false);

        // When no two keys are equal, every correct sort gives the same
        // order, so a quick one stands in for the gaps below.
        distinct = CaseInsensitiveKey::sort(order, textOf);
    } catch (...) {
        return false;
    }

    // Gaps 1, 4, 13, 40 ..., starting from the largest that does not exceed
    // the last index. The order of equal keys this gives is what the
    // descending view shows, so with equal keys the algorithm stays exactly
    // this one, on the rows' own order.
    if (!distinct) {
        for (std::size_t place = 0; place < order.size(); ++place) {
            while (order[place].tag() != place)
                std::swap(order[place], order[order[place].tag()]);
        }
        std::size_t gap = 1;
        while (gap * 3 + 1 <= last)
            gap = gap * 3 + 1;

        for (; gap >= 1; gap /= 3) {
            for (std::size_t i = gap; i <= last; ++i) {
                const CaseInsensitiveKey aside = order[i];
                std::size_t j = i;
                while (j >= gap && compare(order[j - gap], aside) > 0) {
                    order[j] = order[j - gap];
                    j -= gap;
                }
                order[j] = aside;
            }
        }
    }

    // Place k takes row order[k].tag(). Follow each cycle of that
    // permutation once. The rows are read in no order, each from memory the
    // caches no longer hold, so rows some steps further along the cycle are
    // fetched ahead.
    const auto fetch = [&rows](std::size_t place) {
        const char *const row = reinterpret_cast<const char *>(&rows[place]);
        for (std::size_t offset = 0; offset < sizeof(MasterRow); offset += 64)
            __builtin_prefetch(row + offset);
        __builtin_prefetch(row + sizeof(MasterRow) - 1);
    };
    constexpr int FetchAhead = 8;
    for (std::size_t start = 0; start < rows.size(); ++start) {
        if (placed[start] || order[start].tag() == start)
            continue;
        std::size_t ahead = start;
        for (int step = 0; step < FetchAhead; ++step)
            fetch(ahead = order[ahead].tag());
        MasterRow first = std::move(rows[start]);
        std::size_t at = start;
        while (order[at].tag() != start) {
            const std::size_t from = order[at].tag();
            fetch(ahead = order[ahead].tag());
            rows[at] = std::move(rows[from]);
            placed[at] = true;
            at = from;
        }
        rows[at] = std::move(first);
        placed[at] = true;
    }
    return true;
}

bool sortByStoredOrder()
{
    return sortListingByOrder(arryMasterListing, modNVPrefs::funAccessPref(QStringLiteral("SortOrder")));
}

bool sortListingByOrder(MasterListing &rows, const QString &sortOrder)
{
    if (sortOrder == QLatin1String("1"))
        return sortListing(rows, colDescription);
    if (sortOrder == QLatin1String("2"))
        return sortListing(rows, colSortId);
    return true;
}

} // namespace modAppSpecific

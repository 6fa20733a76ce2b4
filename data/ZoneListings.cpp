#include "data/ZoneListings.h"

#include "services/modNVPrefs.h"

#include <utility>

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

} // namespace

MasterListing funGetListingForZone(const QString &zoneCode)
{
    try {
        const QString code = zoneCode.trimmed();
        if (code.size() < 5)
            return {};

        SqlDatabase *db = nullptr;
        const char *membershipTable = nullptr;
        if (isCustomZoneCode(code)) {
            if (!dbCustomDB || indexOfCode(arryZonesCustKey, code) < 0)
                return {};
            db = dbCustomDB.get();
            membershipTable = "localzonedata";
        } else {
            if (!dbDatabase || indexOfCode(arryZonesMainKey, code) < 0)
                return {};
            db = dbDatabase.get();
            membershipTable = "zone_data";
        }

        bool ok = false;
        const SqlResult result = db->select(listingQuery(membershipTable), {code}, &ok);
        if (!ok || db->error())
            return {};
        const int number = result.columnIndex(QStringLiteral("species_no"));
        const int description = result.columnIndex(QStringLiteral("description"));
        const int sortId = result.columnIndex(QStringLiteral("sort_id"));
        if (number < 0 || description < 0 || sortId < 0)
            return {};

        const int rows = result.rowCount();
        MasterListing listing(static_cast<std::size_t>(rows));
        const QString notBold = QStringLiteral("N");
        for (int row = 0; row < rows; ++row) {
            MasterRow &entry = listing[static_cast<std::size_t>(row)];
            entry[colDescription] = result.field(row, description);
            entry[colSortId] = result.field(row, sortId);
            entry[colSpeciesNo] = result.field(row, number);
            entry[colBold] = notBold;
        }
        return listing;
    } catch (...) {
        return {};
    }
}

QStringList funGetSpeciesForZone(const QString &zoneCode)
{
    try {
        const bool custom = isCustomZoneCode(zoneCode);
        SqlDatabase *db = custom ? dbCustomDB.get() : dbDatabase.get();
        if (!db)
            return {};
        const QString query = custom
                                  ? QStringLiteral("select species_no from localzonedata where zone_code = ?")
                                  : QStringLiteral("select species_no from zone_data where zone_code = ?");
        bool ok = false;
        const SqlResult result = db->select(query, {zoneCode}, &ok);
        if (!ok)
            return {};
        const int number = result.columnIndex(QStringLiteral("species_no"));
        if (number < 0)
            return {};
        QStringList numbers;
        numbers.reserve(result.rowCount());
        for (int row = 0; row < result.rowCount(); ++row)
            numbers.append(result.field(row, number));
        return numbers;
    } catch (...) {
        return {};
    }
}

bool funSortMainArray(int column)
{
    if (column < 0 || column >= MasterColumnCount)
        return false;
    MasterListing &rows = arryMasterListing;
    if (rows.size() < 2)
        return true;
    const std::size_t last = rows.size() - 1;
    const auto key = static_cast<std::size_t>(column);

    // Gaps 1, 4, 13, 40 ..., starting from the largest that does not exceed
    // the last index. The order of equal keys this gives is what the
    // descending view shows, so the algorithm stays exactly this one.
    std::size_t gap = 1;
    while (gap * 3 + 1 <= last)
        gap = gap * 3 + 1;

    for (; gap >= 1; gap /= 3) {
        for (std::size_t i = gap; i <= last; ++i) {
            MasterRow aside = std::move(rows[i]);
            std::size_t j = i;
            while (j >= gap && QString::compare(rows[j - gap][key], aside[key], Qt::CaseInsensitive) > 0) {
                rows[j] = std::move(rows[j - gap]);
                j -= gap;
            }
            rows[j] = std::move(aside);
        }
    }
    return true;
}

bool sortByStoredOrder()
{
    const QString sortOrder = modNVPrefs::funAccessPref(QStringLiteral("SortOrder"));
    if (sortOrder == QLatin1String("1"))
        return funSortMainArray(colDescription);
    if (sortOrder == QLatin1String("2"))
        return funSortMainArray(colSortId);
    return true;
}

} // namespace modAppSpecific

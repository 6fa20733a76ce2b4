#pragma once
// Small species and custom databases for the zone tests, written as real
// SQLite files and connected the way the program connects them.

#include "data/CustomDatabase.h"
#include "data/modAppSpecific.h"
#include "services/SqlDatabase.h"
#include "tests/support/DbFixtures.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace zonefixtures {

struct Species {
    QString number;
    QString sortId;
    QString description;
};

struct Zone {
    QString code;
    QString longDescription;
    QStringList members;
};

inline void run(SqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    ASSERT_TRUE(db.execute(sql, params)) << qPrintable(sql) << ": " << qPrintable(db.errorMessage());
}

// A species database file; connected read-only as dbDatabase.
inline void connectSpeciesDatabase(const QString &path, const std::vector<Species> &species,
                                   const std::vector<Zone> &zones)
{
    CatalogueData rows;
    rows.editions = {QStringLiteral("00014")};
    for (const Species &s : species)
        rows.species.push_back({s.number, s.sortId, s.description, QStringLiteral("Latin ") + s.number, 0});
    for (const Zone &z : zones) {
        rows.zones.push_back({z.code, z.longDescription, z.longDescription});
        for (const QString &member : z.members)
            rows.members.push_back({z.code, member});
    }
    QString error;
    ASSERT_TRUE(DbFixtures::writeSpeciesDatabase(path, rows, &error)) << qPrintable(error);
    modAppSpecific::dbDatabase = std::make_unique<SqlDatabase>();
    ASSERT_TRUE(modAppSpecific::dbDatabase->open(path, SqlDatabase::OpenMode::ReadOnly));
}

// A custom database file with the program's schema; connected read-write as
// dbCustomDB. Its species copy holds `species`.
inline void connectCustomDatabase(const QString &path, const std::vector<Species> &species,
                                  const std::vector<Zone> &zones)
{
    modAppSpecific::dbCustomDB = std::make_unique<SqlDatabase>();
    SqlDatabase &db = *modAppSpecific::dbCustomDB;
    ASSERT_TRUE(db.open(path, SqlDatabase::OpenMode::Create));
    for (const QString &statement : modAppSpecific::funGetSQLCommands())
        run(db, statement);
    for (const Species &s : species)
        run(db, QStringLiteral("insert into species values (?, ?, ?, ?, 1)"),
            {s.number, s.sortId, s.description,
             QString()});
    for (const Zone &z : zones) {
        run(db, QStringLiteral("insert into localzones values (?, ?, ?, 2, ?, ?)"),
            {z.code, z.longDescription, z.longDescription,
             QStringLiteral("2024010112000000000") + z.code.right(1),
             QStringLiteral("20240101120000000001")});
        for (const QString &member : z.members)
            run(db, QStringLiteral("insert into localzonedata values (?, ?)"), {z.code, member});
    }
}

// Rows of localzonedata for one zone, in rowid order.
inline QStringList customMembers(const QString &code)
{
    QStringList numbers;
    const SqlResult result = modAppSpecific::dbCustomDB->select(
        QStringLiteral("select species_no from localzonedata where zone_code = ? order by rowid"), {code});
    for (int row = 0; row < result.rowCount(); ++row)
        numbers.append(result.field(row, 0));
    return numbers;
}

} // namespace zonefixtures

// The catalogue the program ships: checks over the built species database
// that a birdwatcher relies on, and that it satisfies every start-up
// requirement of the program.

#include "data/SpeciesDatabase.h"
#include "data/ZoneListings.h"
#include "data/ZoneTables.h"
#include "data/modAppSpecific.h"
#include "services/Numbers.h"
#include "services/SqlDatabase.h"
#include "tests/support/ScriptedUiServices.h"
#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString packagedFile = QStringLiteral(RERODODOD_PACKAGE_DIR "/Support/kvdDataFile.vdb");

class PackagedCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.open(packagedFile, SqlDatabase::OpenMode::ReadOnly)) << db.errorMessage().toStdString();
    }
    SqlResult all(const char *sql)
    {
        bool ok = false;
        SqlResult result = db.select(QString::fromLatin1(sql), {}, &ok);
        EXPECT_TRUE(ok) << sql << ": " << db.errorMessage().toStdString();
        return result;
    }
    SqlDatabase db;
};

bool trimmedNonEmpty(const QString &text)
{
    return !text.isEmpty() && text == text.trimmed() && !text.contains(QLatin1String("  "));
}

TEST_F(PackagedCatalogue, SpeciesAreWellFormedAndUnique)
{
    const SqlResult species = all("select species_no, sort_id, description, latin_name from species");
    ASSERT_GE(species.rowCount(), 1500);
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    static const QRegularExpression binomial(QStringLiteral("^[A-Z][a-z]+ [a-z]+(-[a-z]+)?$"));
    QSet<QString> numbers, sortIds, latinNames, names;
    const int width = species.field(0, QStringLiteral("sort_id")).size();
    for (int row = 0; row < species.rowCount(); ++row) {
        const QString number = species.field(row, QStringLiteral("species_no"));
        const QString sortId = species.field(row, QStringLiteral("sort_id"));
        const QString name = species.field(row, QStringLiteral("description"));
        const QString latin = species.field(row, QStringLiteral("latin_name"));
        SCOPED_TRACE(number.toStdString() + " " + latin.toStdString());
        EXPECT_TRUE(sixDigits.match(number).hasMatch());
        EXPECT_EQ(sortId.size(), width);
        EXPECT_TRUE(trimmedNonEmpty(name));
        EXPECT_TRUE(binomial.match(latin).hasMatch());
        EXPECT_FALSE(numbers.contains(number));
        EXPECT_FALSE(sortIds.contains(sortId));
        EXPECT_FALSE(latinNames.contains(latin));
        EXPECT_FALSE(names.contains(name));
        numbers.insert(number);
        sortIds.insert(sortId);
        latinNames.insert(latin);
        names.insert(name);
    }
}

TEST_F(PackagedCatalogue, ZonesAreRealChecklists)
{
    const SqlResult zones = all("select zone_code, zone_long_desc from zones");
    EXPECT_GE(zones.rowCount(), 6);
    QSet<QString> codes, names;
    for (int row = 0; row < zones.rowCount(); ++row) {
        const QString code = zones.field(row, 0);
        const QString name = zones.field(row, 1);
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(code.size(), 5);
        EXPECT_FALSE(modAppSpecific::isCustomZoneCode(code));
        EXPECT_NE(code, modAppSpecific::NoListCode);
        EXPECT_TRUE(trimmedNonEmpty(name));
        EXPECT_FALSE(names.contains(name));
        codes.insert(code);
        names.insert(name);
    }
    EXPECT_TRUE(codes.contains(QStringLiteral("00001")));
    EXPECT_TRUE(codes.contains(QStringLiteral("00027")));

    // Every member is a catalogued species, listed once, and no zone is empty.
    EXPECT_EQ(all("select count(*) from zone_data d left join species s on s.species_no = d.species_no"
                  " where s.species_no is null").field(0, 0), QStringLiteral("0"));
    EXPECT_EQ(all("select count(*) from (select zone_code, species_no from zone_data"
                  " group by 1, 2 having count(*) > 1)").field(0, 0), QStringLiteral("0"));
    EXPECT_EQ(all("select count(*) from zones z where not exists"
                  " (select 1 from zone_data d where d.zone_code = z.zone_code)").field(0, 0),
              QStringLiteral("0"));
    EXPECT_EQ(all("select count(*) from zone_data d where not exists"
                  " (select 1 from zones z where z.zone_code = d.zone_code)").field(0, 0),
              QStringLiteral("0"));
    EXPECT_GE(all("select max(n) from (select count(*) as n from zone_data group by zone_code)")
                  .field(0, 0).toInt(), 600);
}

// The program starts on the shipped file: edition, zones, species and the
// fallback zone's listing, through the same operations the start-up uses.
TEST(PackagedCatalogueStartUp, SatisfiesEveryStartUpRequirement)
{
    TestEnvironment env;
    ScriptedUiServices ui;
    ASSERT_EQ(modAppSpecific::funConnectToMainDB(), 0);
    EXPECT_GE(numericValue(modAppSpecific::funGetDBEdition()), 14);
    EXPECT_EQ(modAppSpecific::funGetDBEdition(), QStringLiteral("00014"));
    ASSERT_TRUE(modAppSpecific::funLoadMainZones());
    ASSERT_TRUE(modAppSpecific::funLoadSpeciesTables());
    EXPECT_GE(modAppSpecific::arrySpeciesNo.size(), 1500);
    EXPECT_FALSE(modAppSpecific::funGetListingForZone(modAppSpecific::FallbackZoneCode).empty());
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace

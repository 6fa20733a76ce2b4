// Listings of zones, species numbers of zones and the master-listing sort.

#include "ZoneFixtures.h"
#include "data/ZoneListings.h"
#include "data/ZoneTables.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <random>

using namespace modAppSpecific;
using zonefixtures::Species;

namespace {

const std::vector<Species> Catalogue{
    {"000001", "100", "Wren"},
    {"000002", "20", "Robin"},
    {"000003", "3", "Blackbird"},
    {"000004", "4", "Goldcrest"},
};

class ZoneListings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(zonefixtures::connectSpeciesDatabase(
            env.tempPath("species.vdb"), Catalogue,
            {{"00001", "Garden", {"000001", "000002", "000003"}},
             {"00002", "Wood", {"000004"}},
             {"000010", "Six-letter", {"000002"}},
             {"00003", "Empty", {}}}));
        // The custom copy lacks 000004, which a custom zone still names.
        ASSERT_NO_FATAL_FAILURE(zonefixtures::connectCustomDatabase(
            env.tempPath("custom.vdb"), {Catalogue.begin(), Catalogue.begin() + 3},
            {{"C0001", "Pond", {"000003", "000004"}}, {"C0002", "Deleted", {"000001"}}, {"C0003", "Bare", {}}}));
        ASSERT_TRUE(funLoadMainZones());
        ASSERT_TRUE(funLoadCustomZones());
        // C0002 was deleted from the tables while its rows remain.
        const int deleted = indexOfCode(arryZonesCustKey, QStringLiteral("C0002"));
        for (QStringList *table : {&arryZonesCustKey, &arryZonesCustDescr, &arryZonesCustIDKey, &arryZonesCustModKey})
            table->removeAt(deleted);
    }

    TestEnvironment env;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST_F(ZoneListings, ListingOfAZone)
{
    struct Case {
        const char *name;
        QString code;
        bool withCustomDb;
        QStringList expected; // species numbers, any order
    } const cases[] = {
        {"built-in zone", "00001", true, {"000001", "000002", "000003"}},
        {"blanks around the code", "  00002 ", true, {"000004"}},
        {"four characters", "0000", true, {}},
        {"blank code", "     ", true, {}},
        {"code not in the zone table", "00099", true, {}},
        {"longer code in the zone table", "000010", true, {"000002"}},
        {"zone without species", "00003", true, {}},
        {"custom zone, member missing from its species copy", "C0001", true, {"000003"}},
        {"custom zone no longer in the tables", "C0002", true, {}},
        {"custom zone without the custom database", "C0001", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SqlDatabase> custom;
        if (!c.withCustomDb)
            custom = std::move(dbCustomDB);
        const MasterListing listing = funGetListingForZone(c.code);
        if (custom)
            dbCustomDB = std::move(custom);

        QStringList numbers;
        for (const MasterRow &row : listing) {
            numbers.append(row[colSpeciesNo]);
            const auto species = std::find_if(Catalogue.begin(), Catalogue.end(), [&](const Species &s) {
                return row[colSpeciesNo] == s.number;
            });
            ASSERT_NE(species, Catalogue.end());
            EXPECT_EQ(row[colDescription], species->description);
            EXPECT_EQ(row[colSortId], species->sortId);
            EXPECT_EQ(row[colBold], "N");
            EXPECT_TRUE(row[colTicked].isEmpty() && row[colNote].isEmpty() && row[colQuantity].isEmpty());
        }
        EXPECT_EQ(sorted(numbers), c.expected);
    }
}

// What a window may show: a custom list may be empty, a built-in zone may
// not, and a listing that could not be read is never taken for an empty one.
TEST_F(ZoneListings, ListingToShowTellsAnEmptyListFromAFailure)
{
    struct Case {
        const char *name;
        QString code;
        bool withCustomDb;
        bool listed;
        QStringList expected;
    } const cases[] = {
        {"built-in zone", "00001", true, true, {"000001", "000002", "000003"}},
        {"custom list", "C0001", true, true, {"000003"}},
        {"custom list without species", "C0003", true, true, {}},
        {"built-in zone without species", "00003", true, false, {}},
        {"code not in the zone tables", "00099", true, false, {}},
        {"custom list no longer in the tables", "C0002", true, false, {}},
        {"custom list without the custom database", "C0003", false, false, {}},
    };
    const auto listed = [](const QString &code, QStringList &numbers) {
        MasterListing listing(2); // replaced on success, kept on failure
        const bool result = readZoneListing(code, listing);
        if (!result) {
            EXPECT_EQ(listing.size(), 2u);
            return false;
        }
        for (const MasterRow &row : listing)
            numbers.append(row[colSpeciesNo]);
        numbers.sort();
        return result;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SqlDatabase> custom;
        if (!c.withCustomDb)
            custom = std::move(dbCustomDB);
        QStringList numbers;
        EXPECT_EQ(listed(c.code, numbers), c.listed);
        EXPECT_EQ(numbers, c.expected);
        if (custom)
            dbCustomDB = std::move(custom);
    }

    SCOPED_TRACE("custom list whose members cannot be read");
    ASSERT_TRUE(dbCustomDB->execute(QStringLiteral("drop table localzonedata")));
    QStringList numbers;
    EXPECT_FALSE(listed(QStringLiteral("C0003"), numbers));
    EXPECT_TRUE(numbers.isEmpty());
}

TEST_F(ZoneListings, SpeciesNumbersOfAZone)
{
    struct Case {
        const char *name;
        QString code;
        bool withCustomDb;
        QStringList expected;
    } const cases[] = {
        {"built-in zone", "00001", true, {"000001", "000002", "000003"}},
        {"code is not trimmed", " 00002", true, {}},
        {"custom zone keeps members missing from the species copy", "C0001", true, {"000003", "000004"}},
        {"custom zone no longer in the tables", "C0002", true, {"000001"}},
        {"custom zone without the custom database", "C0001", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SqlDatabase> custom;
        if (!c.withCustomDb)
            custom = std::move(dbCustomDB);
        EXPECT_EQ(sorted(funGetSpeciesForZone(c.code)), c.expected);
        if (custom)
            dbCustomDB = std::move(custom);
    }
}

// Texts come from the database the zone lives in; where the species tables
// hold the same text, the listing shares their copy instead of a second one.
TEST(ListingTexts, EachTextFromItsZonesDatabaseSharedWithTheSpeciesTables)
{
    TestEnvironment env;
    // Members out of catalogue order, and a custom copy that names one
    // species differently and has a sort id the catalogue lacks.
    ASSERT_NO_FATAL_FAILURE(zonefixtures::connectSpeciesDatabase(
        env.tempPath("species.vdb"), Catalogue, {{"00001", "Garden", {"000003", "000001", "000004", "000002"}}}));
    ASSERT_NO_FATAL_FAILURE(zonefixtures::connectCustomDatabase(
        env.tempPath("custom.vdb"),
        {{"000001", "100", "Wren"}, {"000002", "20", "European Robin"}, {"000004", "", "Goldcrest"}},
        {{"C0001", "Pond", {"000004", "000002", "000001"}}}));
    ASSERT_TRUE(funLoadMainZones());
    ASSERT_TRUE(funLoadCustomZones());
    ASSERT_TRUE(funLoadSpeciesTables());

    struct Case {
        const char *name;
        QString code;
        std::vector<Species> expected; // in the select's order
    } const cases[] = {
        {"built-in zone", "00001", {Catalogue[2], Catalogue[0], Catalogue[3], Catalogue[1]}},
        {"custom zone", "C0001", {{"000004", "", "Goldcrest"}, {"000002", "20", "European Robin"}, Catalogue[0]}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MasterListing listing = funGetListingForZone(c.code);
        ASSERT_EQ(listing.size(), c.expected.size());
        for (std::size_t i = 0; i < listing.size(); ++i) {
            const MasterRow &row = listing[i];
            const Species &species = c.expected[i];
            SCOPED_TRACE(qPrintable(species.number));
            EXPECT_EQ(row[colSpeciesNo], species.number);
            EXPECT_EQ(row[colDescription], species.description);
            EXPECT_EQ(row[colSortId], species.sortId);
            const int at = arrySpeciesNo.indexOf(species.number);
            ASSERT_GE(at, 0);
            EXPECT_EQ(row[colSpeciesNo].constData(), arrySpeciesNo.at(at).constData());
            EXPECT_EQ(row[colDescription].constData() == arrySpeciesDescription.at(at).constData(),
                      species.description == arrySpeciesDescription.at(at));
            EXPECT_EQ(row[colSortId].constData() == arrySpeciesSortID.at(at).constData(),
                      species.sortId == arrySpeciesSortID.at(at));
        }
    }
}

// With the species tables loaded, a built-in zone's listing takes its texts
// from them only while they hold what was read from the zone's database: a
// member the catalogue lacks is left out, as the join leaves it out, and
// tables changed since the load give way to the database again.
TEST(ListingTexts, SpeciesTablesStandInForTheCatalogueOnlyWhileUnchanged)
{
    TestEnvironment env;
    ASSERT_NO_FATAL_FAILURE(zonefixtures::connectSpeciesDatabase(
        env.tempPath("species.vdb"), Catalogue, {{"00001", "Garden", {"000002", "000009", "000001", "000003"}}}));
    ASSERT_TRUE(funLoadMainZones());
    ASSERT_TRUE(funLoadSpeciesTables());
    const auto listed = [] {
        QStringList rows;
        for (const MasterRow &row : funGetListingForZone(QStringLiteral("00001")))
            rows.append(row[colSpeciesNo] + QLatin1Char(' ') + row[colSortId] + QLatin1Char(' ') + row[colDescription]);
        return rows;
    };
    const QStringList fromDatabase{"000002 20 Robin", "000001 100 Wren", "000003 3 Blackbird"};
    EXPECT_EQ(listed(), fromDatabase);

    arrySpeciesDescription[0] = QStringLiteral("Changed");
    EXPECT_EQ(listed(), fromDatabase);
    ASSERT_TRUE(funLoadSpeciesTables());
    arrySpeciesSortID.clear();
    EXPECT_EQ(listed(), fromDatabase);

    // Reconnected to another file of the same catalogue: the tables were not
    // read from this one.
    ASSERT_TRUE(funLoadSpeciesTables());
    ASSERT_NO_FATAL_FAILURE(zonefixtures::connectSpeciesDatabase(
        env.tempPath("other.vdb"), {{"000001", "5", "Winter Wren"}}, {{"00001", "Garden", {"000001"}}}));
    EXPECT_EQ(listed(), QStringList{"000001 5 Winter Wren"});

    // Numbers beyond plain ASCII are found in the tables as well.
    ASSERT_NO_FATAL_FAILURE(zonefixtures::connectSpeciesDatabase(
        env.tempPath("wide.vdb"), {{"000001", "1", "Wren"}, {"00000Ω", "2", "Ωmega bird"}, {"000003", "3", "Owl"}},
        {{"00001", "Garden", {"000003", "00000Ω", "000001"}}}));
    ASSERT_TRUE(funLoadSpeciesTables());
    ASSERT_NE(speciesRowsLoadedFrom(*dbDatabase), nullptr);
    EXPECT_EQ(listed(), (QStringList{"000003 3 Owl", "00000Ω 2 Ωmega bird", "000001 1 Wren"}));
}

namespace {

// A row whose every column names its row, so a separated row shows.
MasterRow wholeRow(const QString &id, int column, const QString &key)
{
    MasterRow row;
    for (int c = 0; c < MasterColumnCount; ++c)
        row[static_cast<std::size_t>(c)] = id + QLatin1Char('/') + QString::number(c);
    row[static_cast<std::size_t>(column)] = key;
    return row;
}

} // namespace

TEST(SortMainArray, OrdersRowsByTheTextOfOneColumn)
{
    struct Case {
        const char *name;
        int column;
        std::vector<std::pair<QString, QString>> rows; // id, key
        bool result;
        QStringList expectedIds;
    } const cases[] = {
        {"sort ids compare as text", 3, {{"a", "9"}, {"b", "100"}, {"c", "10"}}, true, {"c", "b", "a"}},
        {"letter case is ignored", 0, {{"a", "wren"}, {"b", "Robin"}, {"c", "blackbird"}}, true, {"c", "b", "a"}},
        {"empty ticks first, then N, then Y", 1, {{"a", "Y"}, {"b", "N"}, {"c", ""}, {"d", "Y"}}, true,
         {"c", "b", "a", "d"}},
        // Gap 4 moves the last equal key to the front; a stable sort would not.
        {"equal keys, five rows", 2, {{"x", "b"}, {"p", "a"}, {"q", "A"}, {"r", "a"}, {"s", "a"}}, true,
         {"s", "p", "q", "r", "x"}},
        {"equal keys, six rows", 0, {{"1", "a"}, {"2", "b"}, {"3", "a"}, {"4", "A"}, {"5", "a"}, {"6", "a"}}, true,
         {"1", "6", "3", "4", "5", "2"}},
        {"in order but the last two", 3, {{"a", "1"}, {"b", "2"}, {"c", "4"}, {"d", "3"}}, true, {"a", "b", "d", "c"}},
        {"in order already, with equal keys", 0, {{"a", "a"}, {"b", "A"}, {"c", "a"}, {"d", "b"}}, true,
         {"a", "b", "c", "d"}},
        {"equal keys, the last out of order", 0, {{"a", "a"}, {"b", "b"}, {"c", "A"}}, true, {"a", "c", "b"}},
        {"no rows", 0, {}, true, {}},
        {"one row", 0, {{"a", "z"}}, true, {"a"}},
        {"column past the last", 7, {{"a", "2"}, {"b", "1"}}, false, {"a", "b"}},
        {"negative column", -1, {{"a", "2"}, {"b", "1"}}, false, {"a", "b"}},
    };
    TestEnvironment env;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        arryMasterListing.clear();
        const int keyColumn = std::clamp(c.column, 0, MasterColumnCount - 1);
        for (const auto &[id, key] : c.rows)
            arryMasterListing.push_back(wholeRow(id, keyColumn, key));

        EXPECT_EQ(funSortMainArray(c.column), c.result);

        QStringList ids;
        for (const MasterRow &row : arryMasterListing) {
            const QString id = row[keyColumn == 0 ? 1 : 0].section(QLatin1Char('/'), 0, 0);
            ids.append(id);
            const auto original = std::find_if(c.rows.begin(), c.rows.end(), [&](const auto &r) { return r.first == id; });
            ASSERT_NE(original, c.rows.end());
            EXPECT_EQ(row, wholeRow(id, keyColumn, original->second)) << "row " << qPrintable(id) << " came apart";
        }
        EXPECT_EQ(ids, c.expectedIds);
    }
}

// A listing of some thousands of rows, with many equal keys of mixed case
// and accents (or with every key different), ends in the very order the gap
// sequence gives when it compares the texts themselves and moves whole rows.
TEST(SortMainArray, LargeListingEndsInTheOrderOfTheGapSequence)
{
    TestEnvironment env;
    const QString words[] = {QStringLiteral("wren"),  QStringLiteral("Wren"),  QStringLiteral("WREN"),
                             QStringLiteral("Ibis"),  QStringLiteral("ibis à face nue"), QStringLiteral("Ibis À face nue"),
                             QStringLiteral("Éider"), QStringLiteral("eider"), QStringLiteral("Straße"),
                             QStringLiteral("strasse"), QStringLiteral("10"), QStringLiteral("9"),
                             QString(),               QStringLiteral("_"),     QStringLiteral("Owl 2")};
    std::mt19937 random(7);
    MasterListing listing;
    for (int i = 0; i < 3000; ++i) {
        const QString id = QString::number(i);
        QString key = words[random() % std::size(words)];
        if (random() % 3 == 0)
            key += QLatin1Char(' ') + words[random() % std::size(words)];
        listing.push_back(wholeRow(id, 0, key));
        listing.back()[colSortId] = QString::number(random() % 500);
        // Keys that differ even without regard to case.
        listing.back()[colNote] = words[random() % std::size(words)] + QLatin1Char(' ') + id;
    }
    for (int column : {int(colDescription), int(colSortId), int(colNote)}) {
        SCOPED_TRACE(column);
        MasterListing expected = listing;
        const std::size_t last = expected.size() - 1;
        std::size_t gap = 1;
        while (gap * 3 + 1 <= last)
            gap = gap * 3 + 1;
        for (; gap >= 1; gap /= 3) {
            for (std::size_t i = gap; i <= last; ++i) {
                MasterRow aside = expected[i];
                std::size_t j = i;
                while (j >= gap
                       && QString::compare(expected[j - gap][static_cast<std::size_t>(column)],
                                           aside[static_cast<std::size_t>(column)], Qt::CaseInsensitive) > 0) {
                    expected[j] = expected[j - gap];
                    j -= gap;
                }
                expected[j] = aside;
            }
        }
        arryMasterListing = listing;
        ASSERT_TRUE(funSortMainArray(column));
        EXPECT_TRUE(arryMasterListing == expected);
    }
}

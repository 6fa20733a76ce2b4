// What the data layer installs in the services layer as the program starts,
// before anything resets the program-wide state.

#include "data/modAppSpecific.h"
#include "services/AppLifecycle.h"
#include "services/modNVPrefs.h"

#include <gtest/gtest.h>

using namespace modAppSpecific;

// No TestEnvironment here: it resets the state and so installs the hooks
// again, which the program itself never does.
TEST(ProgramStartHooks, FatalQuitClosesTheDatabasesAsInstalledAtStart)
{
    dbDatabase = std::make_unique<SqlDatabase>();
    dbCustomDB = std::make_unique<SqlDatabase>();
    AppLifecycle::closeDatabases();
    EXPECT_FALSE(dbDatabase);
    EXPECT_FALSE(dbCustomDB);
}

TEST(ProgramStartHooks, StoredZoneIsCheckedAgainstTheZoneTablesAsInstalledAtStart)
{
    arryZonesMainKey = {QStringLiteral("00001"), QStringLiteral("00002")};
    EXPECT_TRUE(modNVPrefs::modNVPrefsApp::funValidateSetting(QStringLiteral("SelectedZone"), QStringLiteral("00002")));
    arryZonesMainKey.clear();
}

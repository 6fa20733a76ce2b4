#include "data/modAppSpecific.h"

#include "services/AppLifecycle.h"
#include "services/modNVPrefs.h"

#include <new>

namespace modAppSpecific {

MasterListing arryMasterListing;
QStringList arryZonesMainKey;
QStringList arryZonesMainDescr;
QStringList arryZonesCustKey;
QStringList arryZonesCustDescr;
QStringList arryZonesCustIDKey;
QStringList arryZonesCustModKey;
QStringList arrySpeciesNo;
QStringList arrySpeciesSortID;
QStringList arrySpeciesDescription;
QStringList arrySpeciesLatinName;
QString strCurrentZone;
QString strDBEdition;
std::unique_ptr<SqlDatabase> dbDatabase;
std::unique_ptr<SqlDatabase> dbCustomDB;
QString fCustomDb;
QString fPackageSupportFolder;
QString fUserGuide;
QString fUpdateTxtFile;
QString strDefFont;
QString strLineDelimiter;
QString strNewChecklistName;
bool bFirePMChangeCode = true;
bool bCustomWindowIsOpen = false;
bool bAlternateLBColor = false;
std::array<int, 3> arryAltRowColor{0, 0, 0};

namespace {
// The stored zone is valid when the built-in table is not empty and the code
// is a built-in or custom zone of this moment.
bool zoneCodeIsKnown(const QString &code)
{
    return !arryZonesMainKey.isEmpty() && isKnownZoneCode(code);
}

void installHooks()
{
    modNVPrefs::modNVPrefsApp::setZoneCodeCheck(zoneCodeIsKnown);
    AppLifecycle::setCloseDatabasesHook(closeDatabases);
}

const bool hooksInstalled = (installHooks(), true);
} // namespace

int indexOfCode(const QStringList &keys, const QString &code)
{
    return static_cast<int>(keys.indexOf(code));
}

bool isKnownZoneCode(const QString &code)
{
    return indexOfCode(arryZonesMainKey, code) >= 0 || indexOfCode(arryZonesCustKey, code) >= 0;
}

void dropConnection(std::unique_ptr<SqlDatabase> &connection)
{
    if (connection) {
        connection->close();
        connection.reset();
    }
}

bool newConnection(std::unique_ptr<SqlDatabase> &connection)
{
    dropConnection(connection);
    connection.reset(new (std::nothrow) SqlDatabase);
    return connection != nullptr;
}

void closeDatabases()
{
    dropConnection(dbCustomDB);
    dropConnection(dbDatabase);
}

void resetState()
{
    closeDatabases();
    arryMasterListing.clear();
    for (QStringList *table : {&arryZonesMainKey, &arryZonesMainDescr, &arryZonesCustKey,
                               &arryZonesCustDescr, &arryZonesCustIDKey, &arryZonesCustModKey,
                               &arrySpeciesNo, &arrySpeciesSortID, &arrySpeciesDescription,
                               &arrySpeciesLatinName})
        table->clear();
    for (QString *text : {&strCurrentZone, &strDBEdition, &fCustomDb, &fPackageSupportFolder,
                          &fUserGuide, &fUpdateTxtFile, &strDefFont, &strLineDelimiter,
                          &strNewChecklistName})
        text->clear();
    bFirePMChangeCode = true;
    bCustomWindowIsOpen = false;
    bAlternateLBColor = false;
    arryAltRowColor = {0, 0, 0};
    installHooks();
}

} // namespace modAppSpecific

#pragma once
// The custom database: the user's custom zones, a copy of the species
// catalogue to join them with, and one information row recording the edition
// that copy was filled from. dbCustomDB is present exactly while the custom
// lists are available.

#include <QString>
#include <QStringList>

namespace modAppSpecific {

inline const QString CustomDatabaseFileName = QStringLiteral("kvdLocalDataFile.vdb");
// A new custom database is built under its name plus this suffix, in the
// same folder, and takes its final name only when complete.
inline const QString CustomDatabaseBuildSuffix = QStringLiteral(".creating");

// Results of funCheckForSync.
enum SyncCheck : int {
    SyncUpToDate = 0,
    SyncNeeded = 1,
    SyncFromHigherEdition = 3,
    SyncNoConnection = 720,
    SyncInfoUnreadable = 721,
    SyncInfoNotOneRow = 9901,
    SyncOtherFailure = 877,
};

// The custom database file in the support folder (it may not exist yet);
// empty, after a message, when the support folder cannot be used.
QString funGetCustomDBfile();
// The five schema statements in execution order.
QStringList funGetSQLCommands();
// Creates the file named by fCustomDb and leaves dbCustomDB open on it; false,
// with a message, on failure, and then no file is left behind.
bool funCreateCustomDB();
// Finds, creates or opens the file and re-synchronises its species copy when
// the installed edition is higher; on false dbCustomDB is absent and the
// custom zone tables are empty.
bool funConnectToCustomDB();
int funCheckForSync();
// Replaces the copied species (species_source 1 or none) from the species
// database and records the installed edition, all in one transaction.
bool funSyncSpeciesListing();
// Stamps the information row's modification date and commits.
bool funUpdateLocalDBModDate();

} // namespace modAppSpecific

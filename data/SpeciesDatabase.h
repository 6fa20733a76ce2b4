#pragma once
// The species database: the catalogue that ships in the application package,
// worked on as a copy in the program's support folder, renewed when the
// packaged edition number is higher, and connected read-only as dbDatabase.

#include <QString>

namespace modAppSpecific {

inline const QString SpeciesDatabaseFileName = QStringLiteral("kvdDataFile.vdb");

// Result codes of funConnectToMainDB; 0 is success. No code is 111 or 114.
enum MainDbResult : int {
    MainDbConnected = 0,
    MainDbSupportFolderNotCreated = 100,
    MainDbSupportFolderMissing = 101,
    MainDbNoWorkingCopyReference = 102,
    MainDbFirstCopyFailed = 103,
    MainDbNoPackagedConnection = 104,
    MainDbPackagedNotOpened = 105,
    MainDbNoWorkingConnection = 106,
    MainDbWorkingCopyNotOpened = 107,
    MainDbPackagedEditionBelowOne = 108,
    MainDbOutdatedNotDeleted = 109,
    MainDbRenewingCopyFailed = 110,
    MainDbRenewedCopyMissing = 112,
    MainDbRenewedNotOpened = 113,
    MainDbOtherFailure = 115,
    MainDbNoPackagedReference = 116,
    MainDbPackagedMissing = 117,
};

// Makes or renews the working copy and connects dbDatabase to it (read-only).
// After any non-zero result dbDatabase is absent.
int funConnectToMainDB();
// The edition of the database dbDatabase is connected to; empty on failure.
QString funGetDBEdition();
// The entry `name` in the package support folder, existing or not; empty when
// the folder cannot be found. The folder is cached in fPackageSupportFolder.
QString funGetPackageDBFile(const QString &name);
// The package support folder, looked up afresh; empty, with a system-log line
// naming the failing step, when it cannot be found.
QString funGetPackageSupportFolder();

} // namespace modAppSpecific

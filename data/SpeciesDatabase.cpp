#include "data/SpeciesDatabase.h"

#include "data/modAppSpecific.h"
#include "services/AppInfo.h"
#include "services/Numbers.h"
#include "services/modGeneral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace modAppSpecific {

namespace {

// Opens dbDatabase on `path`, read-only (never creates the file); false, with
// the connection dropped, when it does not open.
bool openMainConnection(const QString &path)
{
    if (!dbDatabase->open(path, SqlDatabase::OpenMode::ReadOnly)) {
        dropConnection(dbDatabase);
        return false;
    }
    return true;
}

// The working copy is only ever a copy of the packaged file, opened
// read-only, so it mostly holds the packaged file's very bytes: comparing
// them costs two reads of the files' cached pages, where checking every page
// costs an 11,000-species catalogue some 24 million instructions at each
// start. Both files are mapped, not read into buffers of our own.
bool sameBytes(const QString &workingCopy, const QString &packagedFile)
{
    QFile working(workingCopy);
    QFile packaged(packagedFile);
    if (!working.open(QIODevice::ReadOnly) || !packaged.open(QIODevice::ReadOnly)
        || working.size() != packaged.size())
        return false;
    const qint64 size = working.size();
    if (size == 0)
        return true;
    const uchar *workingBytes = working.map(0, size);
    const uchar *packagedBytes = packaged.map(0, size);
    return workingBytes && packagedBytes && std::memcmp(workingBytes, packagedBytes, static_cast<std::size_t>(size)) == 0;
}

// The copy is small, so checking every page at each start costs little.
bool passesQuickCheck()
{
    bool ok = false;
    const SqlResult result = dbDatabase->select(QStringLiteral("pragma quick_check"), {}, &ok);
    return ok && result.rowCount() == 1 && result.field(0, 0) == QLatin1String("ok");
}

int copyAndConnect()
{
    const QString packagedFile = funGetPackageDBFile(SpeciesDatabaseFileName);
    if (packagedFile.isEmpty())
        return MainDbNoPackagedReference;
    if (!QFileInfo::exists(packagedFile))
        return MainDbPackagedMissing;

    QString &supportFolder = modGeneral::fApplSuppFolder;
    if (supportFolder.isEmpty() || !QFileInfo::exists(supportFolder)) {
        if (modGeneral::funCreateAppSuppFolder() != 0)
            return MainDbSupportFolderNotCreated;
        if (supportFolder.isEmpty() || !QFileInfo::exists(supportFolder))
            return MainDbSupportFolderMissing;
    }

    const QString workingCopy = QDir(supportFolder).filePath(SpeciesDatabaseFileName);
    if (workingCopy.isEmpty())
        return MainDbNoWorkingCopyReference;

    if (!QFileInfo::exists(workingCopy)) {
        if (!QFile::copy(packagedFile, workingCopy))
            return MainDbFirstCopyFailed;
        if (!newConnection(dbDatabase))
            return MainDbNoWorkingConnection;
        if (!openMainConnection(workingCopy))
            return MainDbWorkingCopyNotOpened;
        return MainDbConnected;
    }

    // A copy of the packaged file's very bytes has the packaged file's
    // edition: the packaged file need not be opened for it.
    if (QFileInfo(workingCopy).isFile() && sameBytes(workingCopy, packagedFile) && newConnection(dbDatabase)) {
        if (openMainConnection(workingCopy)) {
            if (numericValue(funGetDBEdition()) < 1) {
                dropConnection(dbDatabase);
                return MainDbPackagedEditionBelowOne;
            }
            return MainDbConnected;
        }
    }

    if (!newConnection(dbDatabase))
        return MainDbNoPackagedConnection;
    if (!openMainConnection(packagedFile))
        return MainDbPackagedNotOpened;
    const qint64 packagedEdition = numericValue(funGetDBEdition());
    dropConnection(dbDatabase);
    if (packagedEdition < 1)
        return MainDbPackagedEditionBelowOne;

    if (!newConnection(dbDatabase))
        return MainDbNoWorkingConnection;
    // A working copy that does not open, or whose pages are damaged, is as
    // good as one of edition 0: it is only ever a copy of the packaged file,
    // and renewing it keeps a damaged copy from stopping every later start.
    // Something other than a file in its place (a FIFO would block the open)
    // is renewed too.
    if (QFileInfo(workingCopy).isFile() && openMainConnection(workingCopy)) {
        // Any other copy than one of the packaged file's bytes (those are
        // taken above) has its pages checked.
        if (numericValue(funGetDBEdition()) >= packagedEdition && passesQuickCheck())
            return MainDbConnected;
        dropConnection(dbDatabase);
    }

    if (!QFile::remove(workingCopy))
        return MainDbOutdatedNotDeleted;
    if (!QFile::copy(packagedFile, workingCopy))
        return MainDbRenewingCopyFailed;
    if (!QFileInfo::exists(workingCopy))
        return MainDbRenewedCopyMissing;
    if (!newConnection(dbDatabase) || !openMainConnection(workingCopy))
        return MainDbRenewedNotOpened;
    return MainDbConnected;
}

} // namespace

int funConnectToMainDB()
{
    int result = MainDbOtherFailure;
    try {
        result = copyAndConnect();
    } catch (...) {
        result = MainDbOtherFailure;
    }
    if (result != MainDbConnected)
        dropConnection(dbDatabase);
    return result;
}

QString funGetDBEdition()
{
    try {
        if (!dbDatabase || !dbDatabase->isOpen())
            return {};
        bool ok = false;
        const SqlResult result = dbDatabase->select(QStringLiteral("select edition from dbEdition"), {}, &ok);
        if (!ok || dbDatabase->error() || result.rowCount() < 1)
            return {};
        return result.field(0, QStringLiteral("edition"));
    } catch (...) {
        return {};
    }
}

QString funGetPackageDBFile(const QString &name)
{
    try {
        if (fPackageSupportFolder.isEmpty())
            fPackageSupportFolder = funGetPackageSupportFolder();
        if (fPackageSupportFolder.isEmpty() || !QFileInfo::exists(fPackageSupportFolder)) {
            fPackageSupportFolder.clear();
            return {};
        }
        return QDir(fPackageSupportFolder).filePath(name);
    } catch (...) {
        return {};
    }
}

QString funGetPackageSupportFolder()
{
    try {
        const QString executable = AppInfo::executableFile();
        if (executable.isEmpty() || !QFileInfo::exists(executable)) {
            modGeneral::funWriteToConsole(QStringLiteral("Could not get path to executable file."));
            return {};
        }
        const QString enclosingFolder = QFileInfo(executable).absolutePath();
        if (enclosingFolder.isEmpty() || !QFileInfo::exists(enclosingFolder)) {
            modGeneral::funWriteToConsole(QStringLiteral("Could not get app file enclosing folder."));
            return {};
        }
        // The parent of enclosingFolder, or the package a test points at.
        const QString contentsFolder = AppInfo::contentsFolder();
        if (contentsFolder.isEmpty() || !QFileInfo::exists(contentsFolder)) {
            modGeneral::funWriteToConsole(QStringLiteral("Could not get Contents folder."));
            return {};
        }
        const QString supportFolder = QDir(contentsFolder).filePath(QStringLiteral("Support"));
        if (!QFileInfo::exists(supportFolder)) {
            modGeneral::funWriteToConsole(QStringLiteral("Could not get Support folder."));
            return {};
        }
        return supportFolder;
    } catch (...) {
        return {};
    }
}

} // namespace modAppSpecific

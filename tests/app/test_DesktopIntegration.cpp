#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString DesktopFolder = QStringLiteral(RERODODOD_SOURCE_DIR "/resources/desktop");

// The desktop finds the two checklist types by extension, and the desktop
// entry claims exactly those types and takes files as its arguments.
TEST(DesktopIntegration, ChecklistTypesAreKnownAndHandedToTheProgram)
{
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("mime/packages")));
    ASSERT_TRUE(QFile::copy(DesktopFolder + QStringLiteral("/rerododod.xml"),
                            data.filePath(QStringLiteral("mime/packages/rerododod.xml"))));
    // Before the first use of the MIME database in this process.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path()));
    const QMimeDatabase mime;
    struct Row {
        const char *file;
        const char *type;
    };
    const Row rows[] = {
        {"seen.pqf", "application/x-rerododod-checklist"},
        {"SEEN.PQF", "application/x-rerododod-checklist"},
        {"old.pql", "application/x-rerododod-checklist-v1"},
    };
    QStringList types;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(mime.mimeTypeForFile(QLatin1String(row.file), QMimeDatabase::MatchExtension).name(),
                  QLatin1String(row.type));
        if (!types.contains(QLatin1String(row.type)))
            types << QLatin1String(row.type);
    }
    EXPECT_TRUE(mime.mimeTypeForName(QStringLiteral("application/x-rerododod-checklist"))
                    .inherits(QStringLiteral("application/xml")));

    QFile entryFile(DesktopFolder + QStringLiteral("/rerododod.desktop"));
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> entry;
    for (const QByteArray &line : entryFile.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            entry.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("rerododod %F"));
    QStringList claimed = entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    claimed.sort();
    types.sort();
    EXPECT_EQ(claimed, types);
}

} // namespace

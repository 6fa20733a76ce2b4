#include "services/AtomicWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

struct SaveCase {
    const char *name;
    bool storedFileExists;
    std::optional<qint64> failAfter; // device fails after this many bytes
    bool expectSaved;
};

TEST(AtomicWriter, ReplacesWholeOrNotAtAll)
{
    const QByteArray oldData("old contents\n");
    const QByteArray newData(10000, 'n'); // more than one buffer's worth
    const SaveCase cases[] = {
        {"new file", false, std::nullopt, true},
        {"replaces stored file", true, std::nullopt, true},
        {"fails before the first byte", true, 0, false},
        {"fails part way", true, 5, false},
        {"fails at the last byte", true, newData.size() - 1, false},
        {"fails on a new file", false, 100, false},
        {"limit not reached", true, newData.size(), true},
    };
    for (const SaveCase &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stored.txt"));
        if (c.storedFileExists)
            writeFile(path, oldData);
        std::optional<AtomicWriter::FailAfterBytes> failing;
        if (c.failAfter)
            failing.emplace(*c.failAfter);
        QString error;
        EXPECT_EQ(AtomicWriter::saveToFile(path, newData, &error), c.expectSaved) << c.name;
        EXPECT_EQ(error.isEmpty(), c.expectSaved) << c.name << ": " << error.toStdString();
        failing.reset();

        const QStringList expectedEntries =
            (c.expectSaved || c.storedFileExists) ? QStringList{QStringLiteral("stored.txt")} : QStringList{};
        EXPECT_EQ(entriesOf(dir.path()), expectedEntries) << c.name << ": no temporary file left";
        if (c.expectSaved || c.storedFileExists) {
            EXPECT_EQ(contentsOf(path), c.expectSaved ? newData : oldData) << c.name;
        }
    }
}

TEST(AtomicWriter, RefusesWhatCannotBeAFile)
{
    QTemporaryDir dir;
    const QString folderInTheWay = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folderInTheWay));
    QString error;
    EXPECT_FALSE(AtomicWriter::saveToFile(folderInTheWay, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(AtomicWriter::saveToFile(dir.filePath(QStringLiteral("missing/file.txt")), "x"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("folder")});
    EXPECT_TRUE(entriesOf(folderInTheWay).isEmpty());
}

TEST(AtomicWriter, EmptyDataMakesAnEmptyFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stored.txt"));
    writeFile(path, "old");
    EXPECT_TRUE(AtomicWriter::saveToFile(path, QByteArray()));
    EXPECT_EQ(contentsOf(path), QByteArray());
}

} // namespace

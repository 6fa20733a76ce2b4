#include "services/SqlDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {

class SqlDatabaseTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("test.db")) const
    {
        return m_dir.filePath(name);
    }

    // A writable database holding `birds(no TEXT PRIMARY KEY, name TEXT, size INTEGER)`.
    void openBirds()
    {
        ASSERT_TRUE(m_db.open(path(), SqlDatabase::OpenMode::Create)) << m_db.errorMessage().toStdString();
        ASSERT_TRUE(m_db.execute(QStringLiteral(
            "CREATE TABLE birds (no TEXT PRIMARY KEY, name TEXT, size INTEGER)")));
        ASSERT_TRUE(m_db.insert(QStringLiteral("birds"), {{QStringLiteral("no"), QStringLiteral("000001")},
                                                          {QStringLiteral("name"), QStringLiteral("Wren")},
                                                          {QStringLiteral("size"), 10}}));
        ASSERT_TRUE(m_db.insert(QStringLiteral("birds"), {{QStringLiteral("no"), QStringLiteral("000002")},
                                                          {QStringLiteral("name"), QVariant()},
                                                          {QStringLiteral("size"), 25}}));
    }

    int count(const QString &table = QStringLiteral("birds"))
    {
        bool ok = false;
        const SqlResult r = m_db.select(QStringLiteral("SELECT count(*) FROM ") + table, {}, &ok);
        EXPECT_TRUE(ok) << m_db.errorMessage().toStdString();
        return r.field(0, 0).toInt();
    }

    QTemporaryDir m_dir;
    SqlDatabase m_db;
};

TEST_F(SqlDatabaseTest, OpenModes)
{
    struct Case {
        const char *name;
        SqlDatabase::OpenMode mode;
        QByteArray existing; // file content; null: no file
        bool opens;
        bool fileAfter;
    };
    const QByteArray garbage("this is not a database file at all, just some bytes to read", 60);
    const Case cases[] = {
        {"read-only, missing: no file made", SqlDatabase::OpenMode::ReadOnly, QByteArray(), false, false},
        {"read-write, missing: no file made", SqlDatabase::OpenMode::ReadWrite, QByteArray(), false, false},
        {"create, missing: file made", SqlDatabase::OpenMode::Create, QByteArray(), true, true},
        {"read-only, garbage", SqlDatabase::OpenMode::ReadOnly, garbage, false, true},
        {"read-write, garbage", SqlDatabase::OpenMode::ReadWrite, garbage, false, true},
        {"create, garbage", SqlDatabase::OpenMode::Create, garbage, false, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("open%1.db").arg(n++));
        if (!c.existing.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.existing);
        }
        SqlDatabase db;
        EXPECT_EQ(db.open(file, c.mode), c.opens);
        EXPECT_EQ(db.isOpen(), c.opens);
        EXPECT_EQ(db.error(), !c.opens);
        EXPECT_EQ(QFileInfo::exists(file), c.fileAfter);
        if (!c.existing.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.existing) << "a failed open must not touch the file";
        }
    }
}

TEST_F(SqlDatabaseTest, OpenRefusesFolderAndEmptyName)
{
    SqlDatabase db;
    EXPECT_FALSE(db.open(m_dir.path(), SqlDatabase::OpenMode::ReadWrite));
    EXPECT_FALSE(db.open(QString(), SqlDatabase::OpenMode::Create));
    EXPECT_TRUE(db.error());
    EXPECT_FALSE(db.isOpen());
}

TEST_F(SqlDatabaseTest, ReadOnlyRefusesWrites)
{
    openBirds();
    m_db.close();
    const QByteArray before = [&] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    ASSERT_TRUE(m_db.open(path(), SqlDatabase::OpenMode::ReadOnly));
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(m_db.insert(QStringLiteral("birds"), {{QStringLiteral("no"), QStringLiteral("000003")}}));
    EXPECT_EQ(m_db.errorCode(), SQLITE_READONLY);
    EXPECT_FALSE(m_db.execute(QStringLiteral("DELETE FROM birds")));
    EXPECT_EQ(m_db.errorCode(), SQLITE_READONLY);
    SqlEditableRow row = m_db.selectRowForEdit(QStringLiteral("birds"), QStringLiteral("no = ?"),
                                               {QStringLiteral("000001")});
    ASSERT_TRUE(row.isValid());
    row.setField(QStringLiteral("name"), QStringLiteral("Robin"));
    EXPECT_FALSE(m_db.writeBack(row));
    EXPECT_EQ(m_db.errorCode(), SQLITE_READONLY);
    m_db.close();

    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(SqlDatabaseTest, HostileTextStaysData)
{
    openBirds();
    const QString hostile = QStringLiteral("x'); DROP TABLE birds; --\"quoted\" ; drop table birds");
    ASSERT_TRUE(m_db.execute(QStringLiteral("INSERT INTO birds (no, name) VALUES (?, ?)"),
                             {QStringLiteral("000003"), hostile}));
    ASSERT_TRUE(m_db.insert(QStringLiteral("birds"), {{QStringLiteral("no"), hostile}}));
    const SqlResult r = m_db.select(QStringLiteral("SELECT no, name FROM birds WHERE name = ? OR no = ?"),
                                    {hostile, hostile});
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.field(0, QStringLiteral("name")), hostile);
    EXPECT_EQ(r.field(1, QStringLiteral("no")), hostile);
    EXPECT_EQ(count(), 4);
}

TEST_F(SqlDatabaseTest, ParameterTypes)
{
    openBirds();
    struct Case {
        const char *name;
        QVariant value;
        const char *storedType;
        QString text;
    };
    const Case cases[] = {
        {"null", QVariant(), "null", QString()},
        {"int", QVariant(42), "integer", QStringLiteral("42")},
        {"long long", QVariant(qint64(1) << 40), "integer", QStringLiteral("1099511627776")},
        {"double", QVariant(2.5), "real", QStringLiteral("2.5")},
        {"text keeps leading zeros", QVariant(QStringLiteral("00014")), "text", QStringLiteral("00014")},
        {"utf-8 text", QVariant(QStringLiteral("Ibis à face nue")), "text", QStringLiteral("Ibis à face nue")},
        {"bytes as text", QVariant(QByteArray("Kiwi")), "text", QStringLiteral("Kiwi")},
        {"empty text is not null", QVariant(QString()), "text", QString()},
        {"bool true", QVariant(true), "integer", QStringLiteral("1")},
        {"bool false", QVariant(false), "integer", QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        const SqlResult r = m_db.select(QStringLiteral("SELECT typeof(?1) AS t, ?1 AS v"), {c.value}, &ok);
        ASSERT_TRUE(ok) << m_db.errorMessage().toStdString();
        EXPECT_EQ(r.field(0, QStringLiteral("t")), QLatin1String(c.storedType));
        EXPECT_EQ(r.field(0, QStringLiteral("v")), c.text);
    }
}

TEST_F(SqlDatabaseTest, StatementTextAndParameterChecks)
{
    openBirds();
    struct Case {
        const char *name;
        QString sql;
        QVariantList params;
        bool ok;
    };
    const Case cases[] = {
        {"trailing semicolon", QStringLiteral("UPDATE birds SET size = 1;"), {}, true},
        {"trailing blanks and comments", QStringLiteral("UPDATE birds SET size = 1 ; -- done\n /* end */ "), {}, true},
        {"second statement", QStringLiteral("UPDATE birds SET size = 2; DELETE FROM birds"), {}, false},
        {"second statement after comment", QStringLiteral("UPDATE birds SET size = 2; -- x\nDROP TABLE birds"), {}, false},
        {"no statement", QStringLiteral("  -- nothing "), {}, false},
        {"too few parameters", QStringLiteral("UPDATE birds SET size = ? WHERE no = ?"), {1}, false},
        {"too many parameters", QStringLiteral("UPDATE birds SET size = ?"), {1, 2}, false},
        {"unsupported parameter type", QStringLiteral("UPDATE birds SET size = ?"), {QVariant(QStringList())}, false},
        {"syntax error", QStringLiteral("UPDATE birds SETT size = 2"), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_db.execute(c.sql, c.params), c.ok);
        EXPECT_EQ(m_db.error(), !c.ok);
        if (!c.ok) {
            EXPECT_FALSE(m_db.errorMessage().isEmpty());
        }
    }
    // Nothing of a refused text ran.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(m_db.select(QStringLiteral("SELECT DISTINCT size FROM birds")).field(0, 0), QStringLiteral("1"));
}

TEST_F(SqlDatabaseTest, MaterialisedResult)
{
    openBirds();
    bool ok = false;
    const SqlResult r = m_db.select(QStringLiteral("SELECT no AS No, name AS Name, size FROM birds ORDER BY no"), {}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(r.rowCount(), 2);
    ASSERT_EQ(r.columnCount(), 3);
    EXPECT_EQ(r.columns(), (QStringList{QStringLiteral("No"), QStringLiteral("Name"), QStringLiteral("size")}));

    EXPECT_EQ(r.columnIndex(QStringLiteral("NAME")), 1);
    EXPECT_EQ(r.columnIndex(QStringLiteral("missing")), -1);
    EXPECT_EQ(r.field(0, QStringLiteral("nAmE")), QStringLiteral("Wren"));
    EXPECT_EQ(r.field(0, QStringLiteral("SIZE")), QStringLiteral("10"));
    EXPECT_EQ(r.field(1, 0), QStringLiteral("000002"));

    // NULL, an unknown column and out-of-range positions read as empty text.
    EXPECT_TRUE(r.isNull(1, QStringLiteral("name")));
    EXPECT_FALSE(r.isNull(0, QStringLiteral("name")));
    EXPECT_EQ(r.field(1, QStringLiteral("name")), QString());
    EXPECT_EQ(r.field(0, QStringLiteral("missing")), QString());
    EXPECT_EQ(r.field(2, 0), QString());
    EXPECT_EQ(r.field(-1, 0), QString());
    EXPECT_EQ(r.field(0, 3), QString());

    const SqlResult empty = m_db.select(QStringLiteral("SELECT * FROM birds WHERE no = ?"), {QStringLiteral("9")}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.columnCount(), 3);

    const SqlResult failed = m_db.select(QStringLiteral("SELECT * FROM nowhere"), {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(m_db.error());
    EXPECT_EQ(failed.rowCount(), 0);
}

TEST_F(SqlDatabaseTest, ValuesKeepTheirStoredType)
{
    openBirds();
    struct Case {
        const char *name;
        const char *expression;
        QVariant value; // invalid: NULL
        QString text;
    };
    const Case cases[] = {
        {"integer", "12", QVariant(qint64(12)), QStringLiteral("12")},
        {"large integer", "-9223372036854775808", QVariant(std::numeric_limits<qint64>::min()),
         QStringLiteral("-9223372036854775808")},
        {"real", "0.1", QVariant(0.1), QStringLiteral("0.1")},
        {"real, whole", "2.0", QVariant(2.0), QStringLiteral("2")},
        {"text", "'Ibis à face nue'", QVariant(QStringLiteral("Ibis à face nue")), QStringLiteral("Ibis à face nue")},
        {"empty text", "''", QVariant(QString(QLatin1String(""))), QString()},
        {"blob", "x'4b697769'", QVariant(QByteArray("Kiwi")), QStringLiteral("Kiwi")},
        {"empty blob", "x''", QVariant(QByteArray("")), QString()},
        {"null", "NULL", QVariant(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        const SqlResult r = m_db.select(QStringLiteral("SELECT 1 AS a, %1 AS v, 'z' AS b").arg(QString::fromUtf8(c.expression)),
                                        {}, &ok);
        ASSERT_TRUE(ok) << m_db.errorMessage().toStdString();
        const QVariant value = r.value(0, 1);
        EXPECT_EQ(value.isValid(), c.value.isValid());
        EXPECT_EQ(value.typeId(), c.value.typeId());
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(r.field(0, 1), c.text);
        EXPECT_EQ(r.isNull(0, QStringLiteral("v")), !c.value.isValid());
        // The cells around it stay in place.
        EXPECT_EQ(r.field(0, 0), QStringLiteral("1"));
        EXPECT_EQ(r.field(0, 2), QStringLiteral("z"));

        // A row read as it is stepped gives the same texts.
        int rows = 0;
        ASSERT_TRUE(m_db.selectEach(QStringLiteral("SELECT 1 AS a, %1 AS v").arg(QString::fromUtf8(c.expression)), {},
                                    [&](const SqlRow &row) {
                                        ++rows;
                                        EXPECT_EQ(row.field(1), c.text);
                                        EXPECT_EQ(row.isNull(1), !c.value.isValid());
                                        EXPECT_TRUE(row.fieldEquals(1, c.text));
                                        EXPECT_FALSE(row.fieldEquals(1, c.text + QLatin1Char('x')));
                                    }));
        EXPECT_EQ(rows, 1);
    }
    // Rows of several cells each keep their order.
    const SqlResult rows = m_db.select(QStringLiteral("SELECT no, name, size FROM birds ORDER BY no DESC"));
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.field(0, 0), QStringLiteral("000002"));
    EXPECT_TRUE(rows.isNull(0, QStringLiteral("name")));
    EXPECT_EQ(rows.value(0, 2), QVariant(qint64(25)));
    EXPECT_EQ(rows.field(1, 1), QStringLiteral("Wren"));
    EXPECT_EQ(rows.value(1, 2), QVariant(qint64(10)));
    EXPECT_FALSE(rows.value(2, 0).isValid());
    EXPECT_FALSE(rows.value(0, 3).isValid());
}

TEST_F(SqlDatabaseTest, RowsHandedOverAsTheyAreStepped)
{
    openBirds();
    QStringList seen;
    ASSERT_TRUE(m_db.selectEach(QStringLiteral("SELECT no AS No, name, size FROM birds WHERE size > ? ORDER BY no DESC"),
                                {5}, [&](const SqlRow &row) {
                                    EXPECT_EQ(row.columnCount(), 3);
                                    EXPECT_EQ(row.columnIndex(QStringLiteral("NO")), 0);
                                    EXPECT_EQ(row.columnIndex(QStringLiteral("missing")), -1);
                                    EXPECT_EQ(row.field(3), QString());
                                    EXPECT_TRUE(row.isNull(-1));
                                    seen.append(row.field(0) + QLatin1Char(' ') + row.field(1) + QLatin1Char(' ')
                                                + row.field(2));
                                }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("000002  25"), QStringLiteral("000001 Wren 10")}));
    EXPECT_FALSE(m_db.error());

    // Multibyte text compares as the text it is.
    ASSERT_TRUE(m_db.selectEach(QStringLiteral("SELECT ?"), {QStringLiteral("Éider")}, [](const SqlRow &row) {
        EXPECT_TRUE(row.fieldEquals(0, QStringLiteral("Éider")));
        EXPECT_FALSE(row.fieldEquals(0, QStringLiteral("Eider")));
    }));

    int calls = 0;
    EXPECT_FALSE(m_db.selectEach(QStringLiteral("SELECT * FROM nowhere"), {}, [&](const SqlRow &) { ++calls; }));
    EXPECT_TRUE(m_db.error());
    EXPECT_EQ(calls, 0);
}

TEST_F(SqlDatabaseTest, CursorStepsTheRowsItsCallerReads)
{
    openBirds();
    {
        SqlCursor cursor(m_db, QStringLiteral("SELECT no, name, size FROM birds WHERE size > ? ORDER BY no"), {5});
        QStringList seen;
        while (cursor.next()) {
            const SqlRow &row = cursor.row();
            EXPECT_EQ(row.columnIndex(QStringLiteral("SIZE")), 2);
            seen.append(row.field(0) + QLatin1Char(' ') + row.field(1) + QLatin1Char(' ') + row.field(2));
        }
        EXPECT_TRUE(cursor.ok());
        EXPECT_FALSE(m_db.error());
        EXPECT_EQ(seen, (QStringList{QStringLiteral("000001 Wren 10"), QStringLiteral("000002  25")}));
        EXPECT_FALSE(cursor.next());
    }
    {
        // Text as SQLite holds it; none for NULL, a number or no such column.
        SqlCursor cursor(m_db, QStringLiteral("SELECT 'Éider', NULL, 7, ''"));
        ASSERT_TRUE(cursor.next());
        const SqlRow &row = cursor.row();
        EXPECT_EQ(row.textBytes(0), QByteArrayView(QStringLiteral("Éider").toUtf8()));
        EXPECT_TRUE(row.textBytes(1).isNull());
        EXPECT_TRUE(row.textBytes(2).isNull());
        EXPECT_TRUE(row.textBytes(3).isEmpty());
        EXPECT_TRUE(row.textBytes(4).isNull());
        // Left before its end.
    }
    EXPECT_EQ(sqlite3_next_stmt(m_db.handle(), nullptr), nullptr) << "a statement left unfinalized";
    ASSERT_TRUE(m_db.begin());
    ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds WHERE no = '000002'")));
    ASSERT_TRUE(m_db.commit());
    EXPECT_EQ(count(), 1);

    SqlCursor missing(m_db, QStringLiteral("SELECT * FROM nowhere"));
    EXPECT_FALSE(missing.next());
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(m_db.error());
    SqlCursor unbound(m_db, QStringLiteral("SELECT ?"));
    EXPECT_FALSE(unbound.next());
    EXPECT_EQ(m_db.errorCode(), SQLITE_RANGE);
}

TEST_F(SqlDatabaseTest, TakingAFieldLeavesTheOthers)
{
    openBirds();
    SqlResult r = m_db.select(QStringLiteral("SELECT no, name, size FROM birds ORDER BY no"));
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.takeField(0, 1), QStringLiteral("Wren"));
    EXPECT_EQ(r.field(0, 1), QString()); // taken
    EXPECT_EQ(r.takeField(0, 1), QString());
    EXPECT_EQ(r.takeField(0, 2), QStringLiteral("10")); // a number reads as text and stays
    EXPECT_EQ(r.value(0, 2), QVariant(qint64(10)));
    EXPECT_EQ(r.takeField(1, 1), QString()); // NULL
    EXPECT_EQ(r.takeField(2, 0), QString());
    EXPECT_EQ(r.takeField(0, -1), QString());
    EXPECT_EQ(r.field(0, 0), QStringLiteral("000001"));
    EXPECT_EQ(r.field(1, 0), QStringLiteral("000002"));
}

TEST_F(SqlDatabaseTest, ReleasingMemoryKeepsDataAndTransaction)
{
    openBirds();
    auto cacheUsed = [this] {
        int current = 0, highest = 0;
        sqlite3_db_status(m_db.handle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
        return current;
    };
    const SqlResult before = m_db.select(QStringLiteral("SELECT no, name, size FROM birds ORDER BY no"));
    const int used = cacheUsed();
    ASSERT_GT(used, 0);
    m_db.releaseMemory();
    EXPECT_LT(cacheUsed(), used);
    EXPECT_FALSE(m_db.error());

    const SqlResult after = m_db.select(QStringLiteral("SELECT no, name, size FROM birds ORDER BY no"));
    ASSERT_EQ(after.rowCount(), before.rowCount());
    for (int row = 0; row < after.rowCount(); ++row)
        for (int column = 0; column < after.columnCount(); ++column)
            EXPECT_EQ(after.value(row, column), before.value(row, column));

    // Inside a transaction nothing written is lost.
    ASSERT_TRUE(m_db.begin());
    ASSERT_TRUE(m_db.execute(QStringLiteral("UPDATE birds SET size = 11 WHERE no = '000001'")));
    m_db.releaseMemory();
    EXPECT_TRUE(m_db.inTransaction());
    EXPECT_EQ(m_db.select(QStringLiteral("SELECT size FROM birds WHERE no = '000001'")).field(0, 0), QStringLiteral("11"));
    ASSERT_TRUE(m_db.commit());
    EXPECT_EQ(m_db.select(QStringLiteral("SELECT size FROM birds WHERE no = '000001'")).field(0, 0), QStringLiteral("11"));

    SqlDatabase closed;
    closed.releaseMemory(); // no connection: nothing happens
    EXPECT_FALSE(closed.isOpen());
}

TEST_F(SqlDatabaseTest, InsertQuotesIdentifiers)
{
    ASSERT_TRUE(m_db.open(path(), SqlDatabase::OpenMode::Create));
    ASSERT_TRUE(m_db.execute(QStringLiteral("CREATE TABLE \"order\" (\"group\" TEXT, \"odd \"\"name\" TEXT)")));
    ASSERT_TRUE(m_db.insert(QStringLiteral("order"), {{QStringLiteral("group"), QStringLiteral("a'b")},
                                                      {QStringLiteral("odd \"name"), QStringLiteral("c")}}));
    const SqlResult r = m_db.select(QStringLiteral("SELECT * FROM \"order\""));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.field(0, QStringLiteral("GROUP")), QStringLiteral("a'b"));
    EXPECT_EQ(r.field(0, QStringLiteral("odd \"name")), QStringLiteral("c"));
    EXPECT_EQ(m_db.lastInsertRowId(), 1);

    EXPECT_FALSE(m_db.insert(QStringLiteral("order"), {{QStringLiteral("nosuch"), 1}}));
    EXPECT_TRUE(m_db.error());
}

TEST_F(SqlDatabaseTest, EditAndWriteBackOneRow)
{
    openBirds();
    SqlEditableRow row = m_db.selectRowForEdit(QStringLiteral("birds"), QStringLiteral("no = ?"),
                                               {QStringLiteral("000002")});
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.field(QStringLiteral("NO")), QStringLiteral("000002"));
    EXPECT_EQ(row.field(QStringLiteral("name")), QString());
    EXPECT_TRUE(row.setField(QStringLiteral("NAME"), QStringLiteral("Dunnock")));
    EXPECT_TRUE(row.setField(QStringLiteral("Size"), 14));
    EXPECT_FALSE(row.setField(QStringLiteral("colour"), QStringLiteral("brown")));
    EXPECT_EQ(row.field(QStringLiteral("name")), QStringLiteral("Dunnock"));
    ASSERT_TRUE(m_db.writeBack(row)) << m_db.errorMessage().toStdString();

    const SqlResult r = m_db.select(QStringLiteral("SELECT no, name, size FROM birds ORDER BY no"));
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.field(0, 1), QStringLiteral("Wren"));
    EXPECT_EQ(r.field(0, 2), QStringLiteral("10"));
    EXPECT_EQ(r.field(1, 1), QStringLiteral("Dunnock"));
    EXPECT_EQ(r.field(1, 2), QStringLiteral("14"));
    EXPECT_EQ(m_db.select(QStringLiteral("SELECT typeof(size) FROM birds WHERE no = '000002'")).field(0, 0),
              QStringLiteral("integer"));

    // Nothing changed since: a success that writes nothing.
    EXPECT_TRUE(m_db.writeBack(row));
}

TEST_F(SqlDatabaseTest, RowForEditNeedsExactlyOneMatch)
{
    openBirds();
    struct Case {
        const char *name;
        QString where;
        QVariantList params;
        bool valid;
    };
    const Case cases[] = {
        {"one match", QStringLiteral("no = ?"), {QStringLiteral("000001")}, true},
        {"no match", QStringLiteral("no = ?"), {QStringLiteral("000009")}, false},
        {"two matches", QStringLiteral("size > ?"), {0}, false},
        {"whole table of two rows", QString(), {}, false},
        {"bad condition", QStringLiteral("nosuch = 1"), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SqlEditableRow row = m_db.selectRowForEdit(QStringLiteral("birds"), c.where, c.params);
        EXPECT_EQ(row.isValid(), c.valid);
        if (!c.valid) {
            EXPECT_FALSE(m_db.writeBack(row));
        }
    }
}

TEST_F(SqlDatabaseTest, WriteBackOfVanishedRowFails)
{
    openBirds();
    SqlEditableRow row = m_db.selectRowForEdit(QStringLiteral("birds"), QStringLiteral("no = ?"),
                                               {QStringLiteral("000001")});
    ASSERT_TRUE(row.isValid());
    ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds WHERE no = '000001'")));
    row.setField(QStringLiteral("name"), QStringLiteral("Robin"));
    EXPECT_FALSE(m_db.writeBack(row));
    EXPECT_TRUE(m_db.error());
    EXPECT_EQ(count(), 1);
}

TEST_F(SqlDatabaseTest, TransactionCommitAndRollback)
{
    openBirds();
    ASSERT_TRUE(m_db.begin());
    EXPECT_TRUE(m_db.inTransaction());
    ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds")));
    ASSERT_TRUE(m_db.rollback());
    EXPECT_FALSE(m_db.inTransaction());
    EXPECT_EQ(count(), 2);

    ASSERT_TRUE(m_db.begin());
    ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds")));
    ASSERT_TRUE(m_db.commit());
    EXPECT_FALSE(m_db.inTransaction());
    EXPECT_EQ(count(), 0);
}

TEST_F(SqlDatabaseTest, CommitWithoutTransactionIsANoOp)
{
    openBirds();
    ASSERT_FALSE(m_db.inTransaction());
    EXPECT_TRUE(m_db.commit());
    EXPECT_FALSE(m_db.error());
    EXPECT_TRUE(m_db.rollback());
    EXPECT_EQ(count(), 2);
}

TEST_F(SqlDatabaseTest, NestedBeginFails)
{
    openBirds();
    ASSERT_TRUE(m_db.begin());
    EXPECT_FALSE(m_db.begin());
    EXPECT_TRUE(m_db.error());
    // The outer transaction is still the one open.
    EXPECT_TRUE(m_db.inTransaction());
    ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds")));
    ASSERT_TRUE(m_db.rollback());
    EXPECT_EQ(count(), 2);
}

TEST_F(SqlDatabaseTest, FailedCommitIsReported)
{
    ASSERT_TRUE(m_db.open(path(), SqlDatabase::OpenMode::Create));
    ASSERT_TRUE(m_db.execute(QStringLiteral("PRAGMA foreign_keys = ON")));
    ASSERT_TRUE(m_db.execute(QStringLiteral("CREATE TABLE zone (code TEXT PRIMARY KEY)")));
    ASSERT_TRUE(m_db.execute(QStringLiteral(
        "CREATE TABLE member (code TEXT REFERENCES zone(code) DEFERRABLE INITIALLY DEFERRED)")));

    ASSERT_TRUE(m_db.begin());
    ASSERT_TRUE(m_db.insert(QStringLiteral("member"), {{QStringLiteral("code"), QStringLiteral("C0001")}}));
    EXPECT_FALSE(m_db.commit());
    EXPECT_EQ(m_db.errorCode(), SQLITE_CONSTRAINT);
    const QString message = m_db.errorMessage();
    EXPECT_TRUE(message.contains(QLatin1String("FOREIGN KEY"))) << message.toStdString();
    EXPECT_TRUE(m_db.rollback());
    EXPECT_EQ(m_db.errorCode(), SQLITE_CONSTRAINT);
    EXPECT_EQ(m_db.errorMessage(), message);
    EXPECT_EQ(count(QStringLiteral("member")), 0);

    // Through the RAII form: the failed commit ends the transaction.
    {
        SqlTransaction tx(m_db);
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(m_db.insert(QStringLiteral("member"), {{QStringLiteral("code"), QStringLiteral("C0002")}}));
        EXPECT_FALSE(tx.commit());
        EXPECT_FALSE(tx.isActive());
        EXPECT_FALSE(m_db.inTransaction());
        EXPECT_EQ(m_db.errorCode(), SQLITE_CONSTRAINT);
    }
    EXPECT_EQ(count(QStringLiteral("member")), 0);
}

TEST_F(SqlDatabaseTest, TransactionEndedByTriggerIsNotCommitted)
{
    openBirds();
    ASSERT_TRUE(m_db.execute(QStringLiteral(
        "CREATE TRIGGER no_giants BEFORE INSERT ON birds WHEN NEW.size > 100 "
        "BEGIN SELECT RAISE(ROLLBACK, 'too big'); END")));

    ASSERT_TRUE(m_db.begin());
    ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds WHERE no = '000001'")));
    EXPECT_FALSE(m_db.insert(QStringLiteral("birds"), {{QStringLiteral("no"), QStringLiteral("000003")},
                                                       {QStringLiteral("size"), 500}}));
    EXPECT_EQ(m_db.errorCode(), SQLITE_CONSTRAINT);
    EXPECT_EQ(m_db.errorMessage(), QStringLiteral("too big"));

    // SQLite has already rolled back: later statements would no longer belong
    // to the transaction, so they are refused, and the commit is a failure.
    EXPECT_FALSE(m_db.execute(QStringLiteral("DELETE FROM birds")));
    EXPECT_FALSE(m_db.commit());
    EXPECT_TRUE(m_db.rollback());
    EXPECT_EQ(count(), 2);

    // After that the connection works normally again.
    EXPECT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds WHERE no = '000002'")));
    EXPECT_EQ(count(), 1);
}

TEST_F(SqlDatabaseTest, ErrorSurvivesRollback)
{
    openBirds();
    SqlTransaction tx(m_db);
    ASSERT_TRUE(tx.isActive());
    ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds WHERE no = '000002'")));
    EXPECT_FALSE(m_db.insert(QStringLiteral("birds"), {{QStringLiteral("no"), QStringLiteral("000001")}}));
    const int code = m_db.errorCode();
    const QString message = m_db.errorMessage();
    EXPECT_EQ(code, SQLITE_CONSTRAINT);
    EXPECT_TRUE(message.contains(QLatin1String("UNIQUE"))) << message.toStdString();

    tx.rollback();
    EXPECT_FALSE(m_db.inTransaction());
    EXPECT_EQ(m_db.errorCode(), code);
    EXPECT_EQ(m_db.errorMessage(), message);
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(m_db.error()) << "the next success clears it";
}

TEST_F(SqlDatabaseTest, TransactionRollsBackUnlessCommitted)
{
    openBirds();
    {
        SqlTransaction tx(m_db);
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds")));
    }
    EXPECT_FALSE(m_db.inTransaction());
    EXPECT_EQ(count(), 2);
    {
        SqlTransaction tx(m_db);
        ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds")));
        EXPECT_TRUE(tx.commit());
        EXPECT_FALSE(tx.isActive());
    }
    EXPECT_EQ(count(), 0);

    // A transaction whose BEGIN failed is not active and leaves the outer one alone.
    ASSERT_TRUE(m_db.begin());
    {
        SqlTransaction inner(m_db);
        EXPECT_FALSE(inner.isActive());
        EXPECT_FALSE(inner.commit());
    }
    EXPECT_TRUE(m_db.inTransaction());
    EXPECT_TRUE(m_db.commit());
}

TEST_F(SqlDatabaseTest, CloseIsIdempotent)
{
    openBirds();
    ASSERT_TRUE(m_db.begin());
    ASSERT_TRUE(m_db.execute(QStringLiteral("DELETE FROM birds")));
    m_db.close();
    EXPECT_FALSE(m_db.isOpen());
    m_db.close();
    EXPECT_FALSE(m_db.isOpen());
    EXPECT_FALSE(m_db.execute(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(m_db.error());
    EXPECT_FALSE(m_db.commit());

    // Closing with an open transaction discarded its work.
    ASSERT_TRUE(m_db.open(path(), SqlDatabase::OpenMode::ReadWrite));
    EXPECT_EQ(count(), 2);
    // Rollback journal, no side files left behind once closed.
    m_db.close();
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("test.db")});
}

} // namespace

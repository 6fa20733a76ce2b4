#pragma once
// One SQLite connection over the libsqlite3 C API. Values always travel as
// bound parameters; table and column names come from code constants only.
// The connection runs in autocommit; begin()/commit() open and close an
// explicit transaction, and commit() without one is a successful no-op.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstddef>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A fully read (materialised) result. Fields by position or by column name
// (case-insensitive); NULL reads as empty text.
class SqlResult {
public:
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columns.size(); }
    const QStringList &columns() const { return m_columns; }
    // -1 when no column of that name exists.
    int columnIndex(const QString &name) const;
    // Empty text for NULL, an out-of-range row or an unknown column.
    QString field(int row, const QString &column) const;
    QString field(int row, int column) const;
    // field(row, column), moved out of the result: a text cell reads as
    // empty text afterwards. For reading each field once.
    QString takeField(int row, int column);
    bool isNull(int row, const QString &column) const;
    // The stored value (qint64, double, QString, QByteArray; invalid for NULL).
    QVariant value(int row, int column) const;

private:
    friend class SqlDatabase;
    // One cell as SQLite gave it; monostate is NULL. Rows are read by the
    // thousand, so cells sit row-major in blocks of a fixed size, with no
    // QVariant (and its type-erased copies) per field: a growing result is
    // never copied, and the blocks of one result serve the next.
    using Cell = std::variant<std::monostate, qint64, double, QString, QByteArray>;
    static constexpr std::size_t BlockShift = 10;
    static constexpr std::size_t BlockCells = std::size_t(1) << BlockShift;
    const Cell *cell(int row, int column) const;
    Cell *cell(int row, int column);
    void appendCell(sqlite3_stmt *stmt, int column);

    QStringList m_columns;
    std::vector<std::vector<Cell>> m_blocks; // each of BlockCells, the last one filling
    std::size_t m_cellCount = 0;
    int m_rowCount = 0;
};

// The row a query is stepping through, handed to SqlDatabase::selectEach's
// callback; valid only during that call. Fields read as SqlResult reads them.
class SqlRow {
public:
    int columnCount() const { return m_columns->size(); }
    // -1 when no column of that name exists (case-insensitive).
    int columnIndex(const QString &name) const;
    // Empty text for NULL or an unknown column.
    QString field(int column) const;
    bool isNull(int column) const;
    // field(column) == text, without making a text of the field.
    bool fieldEquals(int column, const QString &text) const;
    // A text field's UTF-8 bytes as SQLite holds them, valid until the row
    // moves on; a null view for NULL, other types or an unknown column.
    QByteArrayView textBytes(int column) const;

private:
    friend class SqlDatabase;
    friend class SqlCursor;
    SqlRow(sqlite3_stmt *stmt, const QStringList &columns) : m_stmt(stmt), m_columns(&columns) {}
    sqlite3_stmt *m_stmt;
    const QStringList *m_columns;
};

// One row selected for editing: change fields, then write it back through
// SqlDatabase::writeBack (UPDATE ... WHERE rowid = ?).
class SqlEditableRow {
public:
    bool isValid() const { return m_rowid >= 0; }
    QString field(const QString &column) const;
    // False (and nothing changed) when the row has no such column.
    bool setField(const QString &column, const QVariant &value);

private:
    friend class SqlDatabase;
    QString m_table;
    qint64 m_rowid = -1;
    QStringList m_columns;
    QVector<QVariant> m_values;
    QStringList m_changed;

    int indexOf(const QString &column) const;
};

using SqlValues = std::vector<std::pair<QString, QVariant>>;

// A connection is used by one thread at a time; it takes no locks of its own.
class SqlDatabase {
public:
    enum class OpenMode {
        ReadOnly,  // never creates a file
        ReadWrite, // never creates a file
        Create     // read-write, creates the file when missing
    };

    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase &) = delete;
    SqlDatabase &operator=(const SqlDatabase &) = delete;

    bool open(const QString &path, OpenMode mode);
    void close(); // idempotent
    bool isOpen() const { return m_db != nullptr; }
    // SQLite opens a file it may not write (a write-protected file or disk)
    // read-only even when asked for read-write; every write then fails.
    bool isReadOnly() const;
    QString path() const { return m_path; }

    // Runs exactly one statement (result rows are read and dropped); text
    // holding a second statement is refused. False on failure.
    // Parameters: null QVariant, bool (as 0/1), integers, double, QString or
    // QByteArray (as text), QDateTime (as "yyyy-MM-dd HH:mm:ss" text).
    bool execute(const QString &sql, const QVariantList &params = {});
    // Runs one query and reads every row. `ok` false on failure.
    SqlResult select(const QString &sql, const QVariantList &params = {}, bool *ok = nullptr);
    // Runs one query and hands each row to `row` as SQLite steps it, with no
    // result held in between: for reading many rows once. False on failure
    // (rows already handed over stay handed over).
    bool selectEach(const QString &sql, const QVariantList &params, const std::function<void(const SqlRow &)> &row);
    // INSERT INTO table (columns...) VALUES (?...).
    bool insert(const QString &table, const SqlValues &values);
    // Selects the single row of `table` matching `whereSql` (with params) for
    // editing; an invalid row when none or more than one matches.
    SqlEditableRow selectRowForEdit(const QString &table, const QString &whereSql,
                                    const QVariantList &params = {});
    // Writes the changed fields of an edited row back (nothing changed: a
    // success without a statement). Fails when the row no longer exists.
    bool writeBack(SqlEditableRow &row);

    bool begin();    // BEGIN; checked
    bool commit();   // COMMIT when a transaction is open; else a no-op success
    bool rollback(); // keeps the last error code and message
    bool inTransaction() const;

    // Hands back the memory of SQLite's page cache; the pages are read from
    // the file again when needed. Nothing else changes.
    void releaseMemory();

    qint64 lastInsertRowId() const;
    int changes() const; // rows changed by the last INSERT/UPDATE/DELETE

    // Error state of the last failing operation; cleared by the next success
    // of execute/select/insert/writeBack/begin/commit (not by rollback, nor
    // by a commit() that had no transaction to commit).
    bool error() const { return m_errorCode != 0; }
    int errorCode() const { return m_errorCode; }
    QString errorMessage() const { return m_errorMessage; }

    sqlite3 *handle() const { return m_db; }

private:
    friend class SqlCursor;
    // The statement of `sql` with `params` bound; null on failure (error set).
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params);
    // Finalizes `stmt` after its last step `rc`: false on failure (error
    // set), else follows the transaction the statement began or ended.
    bool finish(sqlite3_stmt *stmt, int rc, bool autocommitBefore);
    bool prepareAndRun(const QString &sql, const QVariantList &params, SqlResult *result);
    void setError(int code, const QString &message);
    void clearError();
    void setErrorFromHandle(int code);

    sqlite3 *m_db = nullptr;
    // A transaction we began (or a BEGIN run through execute) that has not
    // been committed or rolled back by us. SQLite may roll it back on its own
    // (RAISE(ROLLBACK), some I/O errors); then this stays true while the
    // connection is back in autocommit, and we refuse to go on as if the
    // later statements still belonged to the transaction.
    bool m_transactionOpen = false;
    QString m_path;
    int m_errorCode = 0;
    QString m_errorMessage;
};

// A query whose rows the caller steps through itself, for reading many rows
// in a tight loop (selectEach steps one for its callback): prepared and
// bound as every statement is, and finalized at its end, on a failure or
// when the cursor goes. The database's error state follows as after any
// statement; a cursor left before its end changes none.
class SqlCursor {
public:
    SqlCursor(SqlDatabase &db, const QString &sql, const QVariantList &params = {});
    ~SqlCursor();
    SqlCursor(const SqlCursor &) = delete;
    SqlCursor &operator=(const SqlCursor &) = delete;

    // Moves to the next row: false at the end and on a failure.
    bool next();
    // False once preparing or a step failed.
    bool ok() const { return m_ok; }
    // The current row; valid until the next call of next().
    const SqlRow &row() const { return m_row; }

private:
    SqlDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QStringList m_columns;
    SqlRow m_row;
    bool m_autocommitBefore = true;
    bool m_ok = false;
};

// All-or-nothing write: rolls back on destruction unless committed.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlDatabase &db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool isActive() const { return m_active; } // BEGIN succeeded and not yet ended
    bool commit();                             // false when COMMIT fails (then rolled back)
    void rollback();                           // ends it now; the destructor then does nothing

private:
    SqlDatabase &m_db;
    bool m_active = false;
};

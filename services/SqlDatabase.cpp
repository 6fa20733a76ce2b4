#include "SqlDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <limits>
#include <utility>
#include <sqlite3.h>

namespace {

// Long enough to ride out another process holding a brief lock on the file,
// short enough that an operation meeting a lasting one (a statement or two,
// each waiting this long) fails within about a second instead of freezing
// the window.
constexpr int kBusyTimeoutMs = 250;

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int indexIn(const QStringList &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (QString::compare(columns.at(i), name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int bindText(sqlite3_stmt *stmt, int index, const QByteArray &utf8)
{
    return sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                             SQLITE_TRANSIENT);
}

// SQLITE_MISMATCH for a type we have no faithful column form for.
int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return SQLITE_MISMATCH;
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QString:
        return bindText(stmt, index, value.toString().toUtf8());
    case QMetaType::QByteArray:
        return bindText(stmt, index, value.toByteArray());
    case QMetaType::QDateTime:
        return bindText(stmt, index,
                        value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
    case QMetaType::QDate:
        return bindText(stmt, index, value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8());
    default:
        return SQLITE_MISMATCH;
    }
}

} // namespace

// ---- SqlRow -----------------------------------------------------------------

int SqlRow::columnIndex(const QString &name) const
{
    return indexIn(*m_columns, name);
}

QString SqlRow::field(int column) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column))).toString();
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column)).toString();
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data ? data : "", sqlite3_column_bytes(m_stmt, column))).toString();
    }
    default:
        return QString();
    }
}

bool SqlRow::isNull(int column) const
{
    return column < 0 || column >= columnCount() || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QByteArrayView SqlRow::textBytes(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    // One look-up of the column's value instead of three. SQLite calls such
    // a value unprotected: it takes no connection lock, which a connection
    // used by one thread at a time does not need.
    sqlite3_value *const value = sqlite3_column_value(m_stmt, column);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return {};
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return utf8 ? QByteArrayView(utf8, sqlite3_value_bytes(value)) : QByteArrayView();
}

bool SqlRow::fieldEquals(int column, const QString &text) const
{
    const QByteArrayView utf8 = textBytes(column);
    if (utf8.isEmpty())
        return field(column) == text;
    // Plain ASCII (codes, numbers) compares unit by unit, with no text made:
    // an ASCII byte is one unit of the text. Anything else compares through
    // a text of its own.
    const QChar *units = text.constData();
    const qsizetype common = std::min(utf8.size(), text.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80)
            return field(column) == text;
        if (units[i].unicode() != byte)
            return false;
    }
    // One is the other's beginning: whatever the longer has past it makes
    // it longer still.
    return utf8.size() == text.size();
}

// ---- SqlResult --------------------------------------------------------------

int SqlResult::columnIndex(const QString &name) const
{
    return indexIn(m_columns, name);
}

const SqlResult::Cell *SqlResult::cell(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= columnCount())
        return nullptr;
    const auto at = static_cast<size_t>(row) * static_cast<size_t>(columnCount()) + static_cast<size_t>(column);
    if (at >= m_cellCount)
        return nullptr;
    return &m_blocks[at >> BlockShift][at & (BlockCells - 1)];
}

SqlResult::Cell *SqlResult::cell(int row, int column)
{
    return const_cast<Cell *>(std::as_const(*this).cell(row, column));
}

QVariant SqlResult::value(int row, int column) const
{
    const Cell *found = cell(row, column);
    if (!found)
        return QVariant();
    return std::visit(
        [](const auto &stored) -> QVariant {
            if constexpr (std::is_same_v<std::decay_t<decltype(stored)>, std::monostate>)
                return QVariant();
            else
                return QVariant(stored);
        },
        *found);
}

QString SqlResult::field(int row, const QString &column) const
{
    return field(row, columnIndex(column));
}

QString SqlResult::field(int row, int column) const
{
    const Cell *found = cell(row, column);
    if (!found)
        return QString();
    if (const QString *text = std::get_if<QString>(found))
        return *text;
    if (std::holds_alternative<std::monostate>(*found))
        return QString();
    // Numbers and bytes read as QVariant writes them.
    return value(row, column).toString();
}

QString SqlResult::takeField(int row, int column)
{
    Cell *found = cell(row, column);
    if (QString *text = found ? std::get_if<QString>(found) : nullptr)
        return std::exchange(*text, QString());
    return field(row, column);
}

void SqlResult::appendCell(sqlite3_stmt *stmt, int column)
{
    if (m_blocks.empty() || m_blocks.back().size() == BlockCells) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(BlockCells);
    }
    std::vector<Cell> &cells = m_blocks.back();
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        cells.emplace_back(std::in_place_type<qint64>, sqlite3_column_int64(stmt, column));
        break;
    case SQLITE_FLOAT:
        cells.emplace_back(std::in_place_type<double>, sqlite3_column_double(stmt, column));
        break;
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        cells.emplace_back(std::in_place_type<QString>, QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
        break;
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        cells.emplace_back(std::in_place_type<QByteArray>, data ? data : "", sqlite3_column_bytes(stmt, column));
        break;
    }
    default:
        cells.emplace_back();
        break;
    }
    ++m_cellCount;
}

bool SqlResult::isNull(int row, const QString &column) const
{
    const Cell *found = cell(row, columnIndex(column));
    return !found || std::holds_alternative<std::monostate>(*found);
}

// ---- SqlEditableRow ---------------------------------------------------------

int SqlEditableRow::indexOf(const QString &column) const
{
    return indexIn(m_columns, column);
}

QString SqlEditableRow::field(const QString &column) const
{
    const int i = indexOf(column);
    return i < 0 ? QString() : m_values.at(i).toString();
}

bool SqlEditableRow::setField(const QString &column, const QVariant &value)
{
    const int i = indexOf(column);
    if (i < 0)
        return false;
    m_values[i] = value;
    if (!m_changed.contains(m_columns.at(i)))
        m_changed.append(m_columns.at(i));
    return true;
}

// ---- SqlDatabase ------------------------------------------------------------

SqlDatabase::~SqlDatabase()
{
    close();
}

bool SqlDatabase::open(const QString &path, OpenMode mode)
{
    close();
    clearError();
    if (path.isEmpty()) {
        // SQLite would open a private temporary database for an empty name.
        setError(SQLITE_CANTOPEN, QStringLiteral("no database file named"));
        return false;
    }

    int flags = 0;
    switch (mode) {
    case OpenMode::ReadOnly:
        flags = SQLITE_OPEN_READONLY;
        break;
    case OpenMode::ReadWrite:
        flags = SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::Create:
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }

    // The program uses each connection from one thread at a time (the user
    // interface's); SQLite's locking around every column read is pure cost.
    flags |= SQLITE_OPEN_NOMUTEX;

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                   : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        setError(rc, message);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    m_db = db;
    m_path = path;

    // SQLite reads the file lazily; reading the schema now makes a file that
    // is not a database fail here rather than at the first query.
    if (!prepareAndRun(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, nullptr)) {
        const int code = m_errorCode;
        const QString message = m_errorMessage;
        close();
        setError(code, message);
        return false;
    }
    return true;
}

bool SqlDatabase::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void SqlDatabase::close()
{
    if (!m_db)
        return;
    // Statements are finalized after each run; this only catches any that
    // were prepared on the raw handle.
    while (sqlite3_stmt *stmt = sqlite3_next_stmt(m_db, nullptr))
        sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
    m_transactionOpen = false;
}

bool SqlDatabase::execute(const QString &sql, const QVariantList &params)
{
    return prepareAndRun(sql, params, nullptr);
}

SqlResult SqlDatabase::select(const QString &sql, const QVariantList &params, bool *ok)
{
    SqlResult result;
    const bool success = prepareAndRun(sql, params, &result);
    if (ok)
        *ok = success;
    if (!success)
        return SqlResult();
    return result;
}

bool SqlDatabase::selectEach(const QString &sql, const QVariantList &params,
                             const std::function<void(const SqlRow &)> &row)
{
    SqlCursor cursor(*this, sql, params);
    while (cursor.next())
        row(cursor.row());
    return cursor.ok();
}

bool SqlDatabase::insert(const QString &table, const SqlValues &values)
{
    if (table.isEmpty()) {
        setError(SQLITE_MISUSE, QStringLiteral("insert without a table name"));
        return false;
    }
    QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(table);
    QVariantList params;
    if (values.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList columns;
        QStringList marks;
        for (const auto &[column, value] : values) {
            columns.append(quoteIdentifier(column));
            marks.append(QStringLiteral("?"));
            params.append(value);
        }
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
               + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return prepareAndRun(sql, params, nullptr);
}

SqlEditableRow SqlDatabase::selectRowForEdit(const QString &table, const QString &whereSql,
                                             const QVariantList &params)
{
    SqlEditableRow row;
    if (table.isEmpty()) {
        setError(SQLITE_MISUSE, QStringLiteral("row selection without a table name"));
        return row;
    }
    QString sql = QStringLiteral("SELECT _rowid_, * FROM ") + quoteIdentifier(table);
    if (!whereSql.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + whereSql;
    bool ok = false;
    const SqlResult result = select(sql, params, &ok);
    if (!ok || result.rowCount() != 1)
        return row;
    const QVariant rowid = result.value(0, 0);
    if (rowid.typeId() != QMetaType::LongLong)
        return row;

    row.m_table = table;
    row.m_rowid = rowid.toLongLong();
    for (int c = 1; c < result.columnCount(); ++c) {
        row.m_columns.append(result.columns().at(c));
        row.m_values.append(result.value(0, c));
    }
    return row;
}

bool SqlDatabase::writeBack(SqlEditableRow &row)
{
    if (!row.isValid()) {
        setError(SQLITE_MISUSE, QStringLiteral("no selected row to write back"));
        return false;
    }
    if (row.m_changed.isEmpty()) {
        clearError();
        return true;
    }
    QStringList assignments;
    QVariantList params;
    for (const QString &column : std::as_const(row.m_changed)) {
        assignments.append(quoteIdentifier(column) + QStringLiteral(" = ?"));
        params.append(row.m_values.at(row.indexOf(column)));
    }
    params.append(row.m_rowid);
    const QString sql = QStringLiteral("UPDATE ") + quoteIdentifier(row.m_table) + QStringLiteral(" SET ")
                        + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE _rowid_ = ?");
    if (!prepareAndRun(sql, params, nullptr))
        return false;
    if (sqlite3_changes(m_db) != 1) {
        setError(SQLITE_ERROR, QStringLiteral("the row to write back no longer exists"));
        return false;
    }
    row.m_changed.clear();
    return true;
}

bool SqlDatabase::begin()
{
    return prepareAndRun(QStringLiteral("BEGIN"), {}, nullptr);
}

bool SqlDatabase::commit()
{
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("database is not open"));
        return false;
    }
    if (sqlite3_get_autocommit(m_db)) {
        if (!m_transactionOpen)
            return true; // nothing to commit
        // SQLite already rolled our transaction back; its work is gone.
        m_transactionOpen = false;
        if (m_errorCode == 0)
            setError(SQLITE_ABORT, QStringLiteral("the transaction was rolled back before its commit"));
        return false;
    }
    return prepareAndRun(QStringLiteral("COMMIT"), {}, nullptr);
}

bool SqlDatabase::rollback()
{
    m_transactionOpen = false;
    if (!m_db || sqlite3_get_autocommit(m_db))
        return true;
    // Run outside prepareAndRun so that the error that led here is kept.
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "ROLLBACK", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE)
        return true;
    if (m_errorCode == 0)
        setError(rc, message);
    return false;
}

bool SqlDatabase::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void SqlDatabase::releaseMemory()
{
    if (m_db)
        sqlite3_db_release_memory(m_db);
}

qint64 SqlDatabase::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqlDatabase::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

sqlite3_stmt *SqlDatabase::prepare(const QString &sql, const QVariantList &params)
{
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("database is not open"));
        return nullptr;
    }
    if (m_transactionOpen && sqlite3_get_autocommit(m_db) != 0) {
        // Running on would commit each later statement on its own.
        setError(SQLITE_ABORT,
                 QStringLiteral("the transaction was rolled back; roll back before going on"));
        return nullptr;
    }

    const QByteArray utf8 = sql.toUtf8();
    const char *const end = utf8.constData() + utf8.size();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        setErrorFromHandle(rc);
        return nullptr;
    }
    if (!stmt) {
        setError(SQLITE_MISUSE, QStringLiteral("no statement in the SQL text"));
        return nullptr;
    }
    // Whatever follows the statement may only be blanks and comments.
    while (tail && tail < end) {
        sqlite3_stmt *extra = nullptr;
        const char *next = nullptr;
        rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &extra, &next);
        if (rc != SQLITE_OK || extra) {
            sqlite3_finalize(extra);
            sqlite3_finalize(stmt);
            setError(SQLITE_ERROR, QStringLiteral("more than one statement in the SQL text"));
            return nullptr;
        }
        if (next == tail)
            break;
        tail = next;
    }

    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        sqlite3_finalize(stmt);
        setError(SQLITE_RANGE, QStringLiteral("the statement takes %1 parameters, %2 given")
                                   .arg(expected)
                                   .arg(params.size()));
        return nullptr;
    }
    for (int i = 0; i < params.size(); ++i) {
        rc = bindValue(stmt, i + 1, params.at(i));
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            if (rc == SQLITE_MISMATCH)
                setError(rc, QStringLiteral("parameter %1 has a type that cannot be stored (%2)")
                                 .arg(i + 1)
                                 .arg(QString::fromLatin1(params.at(i).typeName())));
            else
                setErrorFromHandle(rc);
            return nullptr;
        }
    }
    return stmt;
}

bool SqlDatabase::finish(sqlite3_stmt *stmt, int rc, bool autocommitBefore)
{
    if (rc != SQLITE_DONE) {
        setErrorFromHandle(rc);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);

    // Follow transactions begun or ended by the statement text itself.
    const bool autocommitAfter = sqlite3_get_autocommit(m_db) != 0;
    if (autocommitBefore && !autocommitAfter)
        m_transactionOpen = true;
    else if (!autocommitBefore && autocommitAfter)
        m_transactionOpen = false;
    clearError();
    return true;
}

bool SqlDatabase::prepareAndRun(const QString &sql, const QVariantList &params, SqlResult *result)
{
    sqlite3_stmt *const stmt = prepare(sql, params);
    if (!stmt)
        return false;
    const bool autocommitBefore = sqlite3_get_autocommit(m_db) != 0;

    if (result) {
        *result = SqlResult();
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c)
            result->m_columns.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!result)
            continue;
        const int columns = result->m_columns.size();
        for (int c = 0; c < columns; ++c)
            result->appendCell(stmt, c);
        ++result->m_rowCount;
    }
    if (!finish(stmt, rc, autocommitBefore)) {
        if (result)
            *result = SqlResult();
        return false;
    }
    return true;
}

void SqlDatabase::setError(int code, const QString &message)
{
    m_errorCode = code != 0 ? code : SQLITE_ERROR;
    m_errorMessage = message;
}

void SqlDatabase::setErrorFromHandle(int code)
{
    setError(code, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqlDatabase::clearError()
{
    m_errorCode = 0;
    m_errorMessage.clear();
}

// ---- SqlCursor --------------------------------------------------------------

SqlCursor::SqlCursor(SqlDatabase &db, const QString &sql, const QVariantList &params)
    : m_db(db), m_row(nullptr, m_columns)
{
    m_stmt = db.prepare(sql, params);
    if (!m_stmt)
        return;
    m_autocommitBefore = sqlite3_get_autocommit(db.m_db) != 0;
    const int columns = sqlite3_column_count(m_stmt);
    m_columns.reserve(columns);
    for (int c = 0; c < columns; ++c)
        m_columns.append(QString::fromUtf8(sqlite3_column_name(m_stmt, c)));
    m_row.m_stmt = m_stmt;
    m_ok = true;
}

SqlCursor::~SqlCursor()
{
    sqlite3_finalize(m_stmt);
}

bool SqlCursor::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_ok = m_db.finish(std::exchange(m_stmt, nullptr), rc, m_autocommitBefore);
    m_row.m_stmt = nullptr;
    return false;
}

// ---- SqlTransaction ---------------------------------------------------------

SqlTransaction::SqlTransaction(SqlDatabase &db)
    : m_db(db)
{
    m_active = m_db.begin();
}

SqlTransaction::~SqlTransaction()
{
    rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_db.commit())
        return true;
    // A failed COMMIT can leave the transaction open (deferred constraints,
    // a busy file); end it so the database is as it was before.
    m_db.rollback();
    return false;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.rollback();
}

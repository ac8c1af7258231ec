/*
 * Runs one prepared SQLite statement for many rows on the raw handle behind the transaction's Qt
 * connection. A constructor prepares it, the setters bind the values of the current row, and
 * insert() executes and resets it, ready for the next row. Trouble is reported to the transaction,
 * and insert() refuses while that is failed; if preparing failed, m_st is null and the setters do
 * nothing.
 */
#include "common/core/rowinserter.h"

#include "common/money.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace db {

namespace {

sqlite3* connectionHandle(const QSqlDatabase& conn)
{
    if (!conn.isValid() || !conn.driver()) return nullptr;
    const QVariant h = conn.driver()->handle();
    // The type name is checked before the cast, since another driver's handle would be read as a
    // pointer of the wrong type. The variant stores the pointer itself, hence the single
    // dereference.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

QString quoted(const QString& name)
{
    QString n = name;
    // Doubling an inner quote keeps it part of the name instead of ending it.
    n.replace('"', QStringLiteral("\"\""));
    return '"' + n + '"';
}

QSqlError engineError(sqlite3* h)
{
    // The low byte of an extended code is the primary one: 2067 becomes 19, the constraint error.
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                     QString::number(sqlite3_extended_errcode(h) & 0xff));
}

// What the driver stores as null: no value, or a null text, bytes, date or time.
bool storedAsNull(const QVariant& v)
{
    // In Qt 6 a QVariant holding a null QString is not itself null, so the contained value is
    // asked too. An empty but non-null text is stored as empty, not as null.
    if (v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    default: return false;
    }
}

void bindText16(sqlite3_stmt* st, int place, const QString& s)
{
    // SQLite takes the length in bytes, two per QChar, and copies the text, so s may be gone
    // before the row is run.
    sqlite3_bind_text16(st, place, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

} // namespace

RowInserter::RowInserter(Transaction& tx, const QString& file, const QString& table, const QStringList& columns,
                         const QVariantMap& fixed)
    : m_tx(&tx), m_file(file), m_operation(QStringLiteral("inclusão em %1").arg(table)), m_columns(int(columns.size()))
{
    if (!tx.ok()) return;
    QStringList names, marks;
    for (const QString& c : columns) names << quoted(c);
    // Fixed columns follow the row columns, in the map's key order both here and when they are
    // bound below: with 3 columns and 2 fixed ones, the fixed values take places 4 and 5.
    for (auto it = fixed.constBegin(); it != fixed.constEnd(); ++it) names << quoted(it.key());
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(tx.table(file, table), names.join(','), marks.join(','))
                               .toUtf8();
    if (!prepare(sql)) return;
    // Bound once: SQLite keeps bindings from row to row.
    int place = m_columns;
    for (auto it = fixed.constBegin(); it != fixed.constEnd(); ++it) bind(++place, it.value());
}

RowInserter RowInserter::forStatement(Transaction& tx, const QString& file, const QString& statement,
                                      const QString& operation)
{
    // Copying is deleted, so the object is built directly in the caller's variable; returning a
    // named local would not compile.
    return RowInserter(Given{}, tx, file, statement, operation);
}

RowInserter::RowInserter(Given, Transaction& tx, const QString& file, const QString& statement, const QString& operation)
    : m_tx(&tx), m_file(file), m_operation(operation)
{
    if (!tx.ok() || !prepare(statement.toUtf8())) return;
    m_columns = sqlite3_bind_parameter_count(m_st);
}

bool RowInserter::prepare(const QByteArray& sql)
{
    sqlite3* h = connectionHandle(m_tx->conn());
    if (!h) {
        m_tx->fail(QString::fromUtf8(kNotDone));
        return false;
    }
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &m_st, nullptr) != SQLITE_OK) {
        m_tx->fail(describeError(engineError(h), m_file, m_operation));
        sqlite3_finalize(m_st);
        m_st = nullptr;
        return false;
    }
    return true;
}

RowInserter::~RowInserter() { sqlite3_finalize(m_st); }

void RowInserter::bind(int place, const QVariant& v)
{
    if (!m_st) return;
    // An amount past the range of money is never stored, as Transaction::exec refuses it.
    if (Money::isOutOfRange(v)) {
        // The place keeps its former value, but the failed transaction stops insert() from storing
        // the row.
        m_tx->fail(QString::fromUtf8(kOutOfRangeMessage));
        return;
    }
    if (storedAsNull(v)) {
        sqlite3_bind_null(m_st, place);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        sqlite3_bind_blob(m_st, place, b->constData(), int(b->size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: bindText16(m_st, place, v.toDateTime().toString(Qt::ISODateWithMs)); break;
    case QMetaType::QTime: bindText16(m_st, place, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))); break;
    case QMetaType::QString: bindText16(m_st, place, *static_cast<const QString*>(v.constData())); break;
    case QMetaType::Double: sqlite3_bind_double(m_st, place, v.toDouble()); break;
    case QMetaType::Int:
    case QMetaType::Bool: sqlite3_bind_int(m_st, place, v.toInt()); break;
    // An unsigned 32-bit value can exceed a signed int (4294967295 does), so it is bound as 64
    // bits.
    case QMetaType::UInt:
    case QMetaType::LongLong: sqlite3_bind_int64(m_st, place, v.toLongLong()); break;
    case QMetaType::ULongLong: sqlite3_bind_int64(m_st, place, sqlite3_int64(v.toULongLong())); break;
    default: bindText16(m_st, place, v.toString()); break;
    }
}

void RowInserter::text(int column, const QString& value)
{
    if (!m_st) return;
    if (value.isNull()) sqlite3_bind_null(m_st, column + 1);
    else bindText16(m_st, column + 1, value);
}

void RowInserter::value(int column, const QVariant& value) { bind(column + 1, value); }

void RowInserter::copy(int column, const RowReader& from, int fromColumn)
{
    if (!m_st || !from.m_st) return;
    sqlite3_value* v = sqlite3_column_value(from.m_st, fromColumn);
    // Only integers are checked for range. The value is then bound in its own storage type,
    // without a detour through text.
    if (sqlite3_value_type(v) == SQLITE_INTEGER && Money::isOutOfRange(QVariant(qlonglong(sqlite3_value_int64(v))))) {
        m_tx->fail(QString::fromUtf8(kOutOfRangeMessage));
        return;
    }
    sqlite3_bind_value(m_st, column + 1, v);
}

void RowInserter::textOf(int column, const RowReader& from, int fromColumn)
{
    if (!m_st || !from.m_st) return;
    switch (sqlite3_column_type(from.m_st, fromColumn)) {
    case SQLITE_NULL: sqlite3_bind_null(m_st, column + 1); break;
    case SQLITE_TEXT: {
        // The text is fetched before its length, because sqlite3_column_bytes gives the size of
        // the form last fetched, here UTF-8.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(from.m_st, fromColumn));
        sqlite3_bind_text(m_st, column + 1, p ? p : "", sqlite3_column_bytes(from.m_st, fromColumn), SQLITE_TRANSIENT);
        break;
    }
    default: text(column, from.value(fromColumn).toString()); break;  // a number as the driver shows it
    }
}

bool RowInserter::insert()
{
    if (!m_st || !m_tx->ok()) return false;
    const int rc = sqlite3_step(m_st);
    // Only SQLITE_DONE counts as success, so a statement that returns rows fails here.
    if (rc != SQLITE_DONE) {
        sqlite3* h = sqlite3_db_handle(m_st);
        const QSqlError e = engineError(h);
        sqlite3_reset(m_st);
        m_tx->fail(describeError(e, m_file, m_operation));
        return false;
    }
    // The reset keeps the bindings: a column not set for the next row repeats this row's value.
    sqlite3_reset(m_st);
    return true;
}

} // namespace db

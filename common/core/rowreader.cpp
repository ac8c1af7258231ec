/*
 * Runs a query through the Qt driver, then reads its rows straight from the SQLite statement
 * underneath. The two static functions execute the query and hand back a reader only when the
 * driver exposes that statement. The caller then alternates next() with the getters, which read
 * the row the statement stands on. The statement pointer is also the end mark: it goes null when
 * the rows run out or a step fails, and a failure is reported through the transaction.
 */
#include "common/core/rowreader.h"

#include "common/dates.h"

#include <QSqlError>
#include <QSqlResult>
#include <sqlite3.h>

namespace db {

RowReader::RowReader(Transaction& tx, Query q, QString operation, QString file)
    : m_tx(&tx), m_query(std::move(q)), m_operation(std::move(operation)), m_file(std::move(file))
{
    const QVariant h = m_query.raw().result() ? m_query.raw().result()->handle() : QVariant();
    // The variant holds the pointer itself, so data() is the address of a pointer and needs one
    // more dereference; the type name is checked first because the cast is unchecked.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) m_st = *static_cast<sqlite3_stmt* const*>(h.data());
    // The driver has stepped to its first row already (or found none): the first next() takes
    // that step from the driver, so the statement runs once (starting over would search, or sort,
    // a second time).
}

std::optional<RowReader> RowReader::select(Transaction& tx, const QString& sql, const QVariantList& params,
                                           const QString& operation, const QString& file)
{
    auto q = tx.select(sql, params, operation, file);
    if (!q) return std::nullopt;
    RowReader r(tx, std::move(*q), operation, file);
    if (!r.m_st) {
        tx.fail(QString::fromUtf8(kNotDone));
        return std::nullopt;
    }
    return r;
}

std::optional<RowReader> RowReader::selectOn(Transaction& tx, const QSqlDatabase& conn, const QString& sql,
                                             const QVariantList& params, const QString& operation, const QString& file)
{
    // Nothing is run for a transaction that has already failed.
    if (!tx.ok()) return std::nullopt;
    Query q(conn, sql, params);
    if (!q.exec()) {
        tx.fail(describeError(q.raw().lastError(), file, operation));
        return std::nullopt;
    }
    RowReader r(tx, std::move(q), operation, file);
    if (!r.m_st) {
        tx.fail(QString::fromUtf8(kNotDone));
        return std::nullopt;
    }
    return r;
}

int RowReader::column(const QString& name) const
{
    if (!m_st) return -1;
    const QByteArray n = name.toUtf8();
    // Case is ignored, and of two columns with the same name the leftmost wins.
    for (int c = 0; c < sqlite3_column_count(m_st); ++c)
        if (qstricmp(sqlite3_column_name(m_st, c), n.constData()) == 0) return c;
    return -1;
}

bool RowReader::next()
{
    if (!m_st) return false;
    if (m_first) {
        m_first = false;
        if (m_query.next()) return true;
        m_st = nullptr;
        return false;
    }
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        sqlite3* h = sqlite3_db_handle(m_st);
        // The low byte of an extended code is its primary code: 2067 (8 * 256 + 19) becomes 19.
        const QSqlError e(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(h) & 0xff));
        m_tx->fail(describeError(e, m_file.isEmpty() ? QString() : m_file, m_operation.isEmpty() ? QStringLiteral("leitura") : m_operation));
    }
    // Stepping again after SQLITE_DONE would restart the statement from its first row; with the
    // pointer null, later calls just return false.
    m_st = nullptr;
    return false;
}

bool RowReader::isNull(int c) const { return sqlite3_column_type(m_st, c) == SQLITE_NULL; }

QString RowReader::text(int c) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, c));
    // The length is asked for after the text, since fetching the text may convert the value and
    // change its byte count.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_st, c)) : QString();
}

// A null reads as 0; only isNull() tells them apart.
qint64 RowReader::integer(int c) const { return sqlite3_column_int64(m_st, c); }

QDate RowReader::date(int c) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, c));
    const int n = sqlite3_column_bytes(m_st, c);
    if (!p || n == 0) return {};
    const auto digit = [p](int i) { return p[i] >= '0' && p[i] <= '9'; };
    // "2024-03-15" is taken digit by digit as 2024, 3, 15; an impossible day such as 2024-02-30
    // gives an invalid date here, without reaching dates::fromVariant.
    if (n == 10 && p[4] == '-' && p[7] == '-' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5) && digit(6)
        && digit(8) && digit(9))
        return QDate((p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0'), (p[5] - '0') * 10 + (p[6] - '0'),
                     (p[8] - '0') * 10 + (p[9] - '0'));
    return dates::fromVariant(QString::fromUtf8(p, n));
}

Money RowReader::money(int c) const
{
    // Amounts are stored as integers: no QVariant on the way.
    if (sqlite3_column_type(m_st, c) == SQLITE_INTEGER) return Money::fromRaw(sqlite3_column_int64(m_st, c));
    return Money::fromVariant(value(c));
}

QVariant RowReader::value(int c) const
{
    switch (sqlite3_column_type(m_st, c)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_st, c));
    case SQLITE_BLOB:
        // The bytes are copied, because SQLite's buffer does not outlive the next step.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_st, c)), sqlite3_column_bytes(m_st, c));
    default: return text(c);
    }
}

} // namespace db

#pragma once
// Reading many rows (a page of a book, a year of accounts) straight from SQLite: the statement is
// prepared, bound, checked and run through the transaction like any other (Transaction::select),
// then its rows are stepped on the engine's own statement, each value read as the engine holds it
// instead of one QVariant per value.

#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <optional>

struct sqlite3_stmt;

namespace db {

class RowReader {
public:
    // nullopt when the statement failed (the transaction is failed with the message).
    static std::optional<RowReader> select(Transaction& tx, const QString& sql, const QVariantList& params = {},
                                           const QString& operation = {}, const QString& file = {});
    // The same over a file's own connection outside the transaction (a report reading its source
    // while it writes its work rows); a failed read still fails `tx` with the message.
    static std::optional<RowReader> selectOn(Transaction& tx, const QSqlDatabase& conn, const QString& sql,
                                             const QVariantList& params, const QString& operation, const QString& file);

    // The next row; false at the end, or when stepping failed (the transaction is then failed:
    // check tx.ok() before trusting what was read).
    bool next();

    bool isNull(int column) const;
    QString text(int column) const;  // a null reads as an empty text
    qint64 integer(int column) const;
    QDate date(int column) const;    // as dates::fromVariant reads a stored date
    Money money(int column) const;   // as Money::fromVariant reads a stored amount
    QVariant value(int column) const;  // as Query would give it (for Money::fromVariant and the like)
    // The place of a column of the statement by its name (-1 when it has none): look it up once.
    int column(const QString& name) const;

private:
    friend class RowInserter;
    RowReader(Transaction& tx, Query q, QString operation, QString file);
    Transaction* m_tx;
    Query m_query;  // owns the statement
    sqlite3_stmt* m_st = nullptr;
    bool m_first = true;  // the driver's own first step is the first next()
    QString m_operation, m_file;
};

} // namespace db

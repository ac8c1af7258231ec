#pragma once
// Writing many rows into one table (a report's work rows): "INSERT INTO t (columns) VALUES (?...)"
// prepared once through the transaction's connection and run for every row with its values bound
// by position, instead of a statement text and a map of values built for each row. Values are
// bound as the driver binds them through Transaction::exec, so the rows are the same ones.
// It lives inside its transaction (declared after it); its statement is reset after each row, so
// it holds no lock between rows.

#include "common/core/rowreader.h"
#include "common/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct sqlite3_stmt;

namespace db {

class RowInserter {
public:
    // `fixed` holds columns whose value is the same in every row (bound once). When the statement
    // cannot be prepared the transaction is failed with the message and insert() refuses.
    RowInserter(Transaction& tx, const QString& file, const QString& table, const QStringList& columns,
                const QVariantMap& fixed = {});
    // Any other statement run for many rows (an UPDATE by rowid), its values bound by place
    // (column 0 is the first "?"); run() runs it.
    static RowInserter forStatement(Transaction& tx, const QString& file, const QString& statement,
                                    const QString& operation);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // Values of the current row, by the column's place in `columns`.
    void text(int column, const QString& value);  // a null text is stored as null, as the driver does
    void value(int column, const QVariant& value);
    // A column of the row being read, stored as the engine holds it (null stays null).
    void copy(int column, const RowReader& from, int fromColumn);
    // The same column as Query::str() reads it (a number as its text, null as null).
    void textOf(int column, const RowReader& from, int fromColumn);

    // Adds the row; false when it was refused (the transaction is failed with the message, the
    // same one a refused insertRow() gives).
    bool insert();
    bool run() { return insert(); }

private:
    struct Given {};
    RowInserter(Given, Transaction& tx, const QString& file, const QString& statement, const QString& operation);
    // The statement on the transaction's connection; false (the transaction failed) when it
    // cannot be prepared.
    bool prepare(const QByteArray& sql);
    void bind(int place, const QVariant& value);

    Transaction* m_tx;
    sqlite3_stmt* m_st = nullptr;
    QString m_file, m_operation;
    int m_columns = 0;
};

} // namespace db

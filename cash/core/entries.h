#pragma once
// The cash book: table Cada of Caixa.Mdb, one row per credit or debit. Every writer of the book
// appends through appendEntry inside its own write transaction, so a posting commits with the
// save that made it or not at all. Balances are summed from the day sums the file keeps beside
// the rows (its triggers keep them in the same transaction as every row written).

#include "common/db.h"
#include "common/snapshot.h"
#include "common/money.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace cash {

inline const QString kCashFile = QStringLiteral("Caixa.Mdb");
inline const QString kCashTable = QStringLiteral("Cada");
inline const QString kCredit = QStringLiteral("Crédito");
inline const QString kDebit = QStringLiteral("Débito");
inline constexpr int kEntryNumberWidth = 7;

// One cash entry. Fields a writer leaves empty are stored empty.
struct Entry {
    QString codigo;     // entry number "0000001"; set by appendEntry
    QDate date;         // A1
    QString operation;  // A2: "Crédito" or "Débito"
    QString document;   // A3
    QString type;       // A4
    Money amount;       // A5
    QString history;    // A6
    QString plano;      // PLANO: sub-account of the account plan, or a fixed text
    QString nome;       // NOME: the company name (cash book screen only)
};

// Appends one entry inside the caller's write transaction, which must include kCashFile. Takes
// the next number (the greatest plus one, "0000001" on an empty book) under the transaction's
// write lock and returns it; an empty text when the statement failed (the transaction is then
// marked failed and the caller's commit reports it).
QString appendEntry(db::Transaction& tx, const Entry& entry);

// Convenience for a writer that posts nothing else: one entry in its own transaction.
db::Result postEntry(Entry& entry);

// Credits and debits of a set of rows (an operation that is neither word counts in neither).
struct Sums {
    Money credits;
    Money debits;
    Money balance() const { return credits - debits; }
};

// Day sums of one date.
std::optional<Sums> daySums(const QDate& day, QString* error = nullptr);
// Sums of every row (the general balance is its balance()).
std::optional<Sums> generalSums(QString* error = nullptr);
// Sums of the rows dated from `from` up to and including `to`; with a sub-account, only the
// rows of that sub-account (compared without regard to case).
std::optional<Sums> periodSums(const QDate& from, const QDate& to, const QString& plano = {},
                               QString* error = nullptr);
// Sums of each date from `from` up to and including `to` that has rows, in one grouped read.
std::optional<QMap<QDate, Sums>> dailySums(const QDate& from, const QDate& to, QString* error = nullptr);
// Balance of the rows from a lower bound up to and including a date.
std::optional<Money> balanceUpTo(const QDate& lowerBound, const QDate& day, QString* error = nullptr);

// The columns of an entry in the order entryOf reads them.
extern const QString kEntryColumns;
// The entry of a query's current row selecting kEntryColumns.
Entry entryOf(const db::Query& q);
// The entries a statement on the cash file selecting kEntryColumns reads, each row read straight
// from the engine (the pages of the book); nullopt with the message in *error when it fails.
std::optional<QList<Entry>> readEntries(const QString& sql, const QVariantList& params, QString* error = nullptr);

// One entry by number, read inside the caller's transaction (which holds kCashFile): outer nullopt
// when the read failed, inner nullopt when no entry has the number.
std::optional<std::optional<Entry>> entryByNumber(db::Transaction& tx, const QString& codigo);

// Every row of one date, in number order.
std::optional<QList<Entry>> dayEntries(const QDate& day, QString* error = nullptr);
// Deletes one entry by number in its own transaction; `found` tells whether it existed.
db::Result deleteEntry(const QString& codigo, bool* found = nullptr);
// The stored values of an entry as a snapshot, the document a screen loaded.
db::Snapshot entrySnapshot(const Entry& e);
// Deletes the entry a screen loaded, only while its number still holds that entry: deleted
// meanwhile, or its number reused by another station since, nothing is deleted (`found` false).
db::Result deleteLoadedEntry(const db::Snapshot& loaded, bool* found);

} // namespace cash

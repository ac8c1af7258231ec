#pragma once
// Storage layer: one SQLite file per old database file, opened through Qt SQL.
//
// Every write runs inside a Transaction (RAII, rolls back unless committed). A transaction can
// span several files: the first file is the connection's main database, the others are ATTACHed
// under their stem, and Transaction::table() gives the name to use in SQL for each of them.
// Every value from outside enters a statement as a bound parameter.

#include "common/result.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QMap>
#include <QSet>
#include <QVariantMap>
#include <initializer_list>
#include <optional>

namespace db {

// Name of the collation that folds letter case and accents alike (common/fold.h); use it in
// schema indexes and in look-ups of names and typed codes.
inline const char* kFold = "FOLD";

// A prepared statement on a connection. Values are always bound, never pasted.
class Query {
public:
    Query(const QSqlDatabase& conn, const QString& sql, const QVariantList& params = {});
    bool exec();                       // runs it; on failure error() holds the message
    bool next() { return m_q.next(); }
    // Field read as text; a null reads as an empty text.
    QString str(const QString& field) const;
    QString str(int index) const;
    QVariant value(const QString& field) const { return m_q.value(field); }
    QVariant value(int index) const { return m_q.value(index); }
    qint64 toInt64(const QString& field) const { return m_q.value(field).toLongLong(); }
    QVariantMap row() const;           // the current row, every field
    QSqlQuery& raw() { return m_q; }
    const QString& error() const { return m_error; }
    bool busy() const { return m_busy; }
    int numRowsAffected() const { return m_q.numRowsAffected(); }

private:
    QSqlQuery m_q;
    QString m_sql;
    QVariantList m_params;
    QString m_error;
    bool m_busy = false;
    bool m_prepared = false;
};

// The cached connection of one database file (name as the old program gives it: "Caixa.Mdb").
// Fails (invalid connection, message in lastError) when the file does not exist: nothing but the
// installation lay-out creates database files; and while datafolder::openRefusal() refuses the
// folder (this station sees it under a path its stations do not use).
QSqlDatabase connection(const QString& file, QString* error = nullptr);

// How long a statement waits for another station's lock before giving up (default 5 s);
// applies to connections opened after the call (call db::closeAll() to reopen them).
void setBusyTimeout(int ms);

// Closes every cached connection of this thread (needed before a file is replaced or removed).
void closeAll();

// Registers the FOLD collation and the folding LIKE (case and accents aside, common/fold.h) on a
// connection (done by connection()).
// Every connection of the program, its own or not, opens through SQLite's default file system,
// which the first call wraps: another station's interrupted save whose undo record is named under
// a path this station does not see is refused (and the folder with it, datafolder::refuseOpens)
// instead of being taken as finished.
bool registerFunctions(QSqlDatabase& conn);
// How a station waits for another's lock, as every connection of the program does: trying again
// every 2 ms for at most `ms`.
void waitForLocks(const QSqlDatabase& conn, int ms);

// Escapes % _ and \ so a typed text is matched literally by "LIKE ? ESCAPE '\'".
QString likeEscape(const QString& typed);
// "%text%" with the typed text escaped: a contains-search pattern.
QString containsPattern(const QString& typed);
QString startsPattern(const QString& typed);

// Substring search through a table's substring index (a trigram index table declared in the
// schema beside the table, keyed by the table's row id): the condition narrowing the rows to those
// whose indexed columns may contain the typed text, with its bound value. Callers still test each
// row, so the index only changes the speed. Not usable for texts shorter than three characters.
struct SubstringFilter {
    bool usable = false;
    QString condition;  // e.g. "ID IN (SELECT rowid FROM CADA_NOMES WHERE CADA_NOMES MATCH ?)"
    QVariant value;
};
SubstringFilter substringFilter(const QString& indexTable, const QString& rowIdField, const QString& typed);
// The engine's hint to read a table through a named index (" INDEXED BY name"), for a query whose
// columns that index covers.
QString indexedBy(const QString& index);

// The condition of a keyset page in the order "key, tie": the rows after (keyValue, tieValue).
// Its leading "key >= ?" lets the engine start from that place in the key's index; with the values
// bound it cannot find the place from the OR alone and walks the index from its start to the page.
// `key` may carry its collation ("E5 COLLATE FOLD") or be an expression an index holds.
struct KeysetAfter {
    QString sql;
    QVariantList params;
};
KeysetAfter keysetAfter(const QString& key, const QString& tie, const QVariant& keyValue, const QVariant& tieValue);

// Turns a driver error into the message shown to the user (Portuguese only, naming the file and
// operation) and writes the engine's own text to the failure log.
QString describeError(const QSqlError& e, const QString& file, const QString& operation);
// Appends one line (time, station, file, operation, engine text) to the failure log of the data
// folder, so the cause behind a Portuguese message is not lost. Never given a typed value.
void logFailure(const QString& file, const QString& operation, const QString& engineText);
// The failure log: "falhas.log" in the data folder.
QString failureLogPath();
bool isBusyError(const QSqlError& e);

// A write transaction over one or more files. BEGIN IMMEDIATE takes the write lock at once,
// so a key taken by nextKey() cannot be taken by another station before commit. The files are
// locked in the order of their names; they stay attached after it ends, for the next transaction
// over the same files, and leave when one over other files begins. Statements run by exec() are
// kept prepared per connection. Queries returned by select() end with the transaction (read them
// before commit()).
class Transaction {
public:
    explicit Transaction(const QStringList& files, bool write = true);
    explicit Transaction(const QString& file, bool write = true) : Transaction(QStringList{file}, write) {}
    Transaction(std::initializer_list<QString> files, bool write = true) : Transaction(QStringList(files), write) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool ok() const { return m_ok; }
    const QString& error() const { return m_error; }
    Result status() const { return m_ok ? Result::success() : Result::failure(m_error); }

    // The SQL name of a table of one of the transaction's files ("Cada" or "contas.CADA").
    QString table(const QString& file, const QString& table) const;
    // Same, for the transaction's first file.
    QString table(const QString& t) const { return table(m_files.value(0), t); }
    QSqlDatabase& conn() { return m_conn; }

    // Runs a statement; on failure marks the transaction failed and keeps the first message.
    bool exec(const QString& sql, const QVariantList& params = {}, const QString& operation = {},
              const QString& file = {});
    // Runs a query and returns it positioned before the first row; nullopt on failure.
    std::optional<Query> select(const QString& sql, const QVariantList& params = {}, const QString& operation = {},
                                const QString& file = {});

    // Marks the transaction failed with a message of the caller (a rule broken mid-way).
    void fail(const QString& message);

    Result commit();
    void rollback();

private:
    void detachAll();
    void finishQueries();

    QStringList m_files;
    QString m_main;  // the file whose connection runs the transaction (the first by name)
    QSqlDatabase m_conn;
    QList<void*> m_statements;
    bool m_ok = false;
    bool m_open = false;
    QString m_error;
};

// Key numbering: the greatest number of the table's keys plus one, padded to width; the table's
// first value ("0001") when it is empty. A key counts by its leading digits ("12A" as 12, "ARM01"
// as 0), and past the width it keeps counting ("9999" -> "10000"). Call inside the write
// Transaction that stores the row, so two stations cannot take the same number.
//
// The greatest number is read from an index, never by scanning the table, so every numbered key
// is declared in its schema file with two indexes, both in the plain collation (a numbered key
// holds digits only and needs no case folding):
//     CREATE UNIQUE INDEX CADA_CODIGO ON CADA (CODIGO);
//     CREATE INDEX CADA_CODIGO_NUM ON CADA (CAST(CODIGO AS INTEGER));
// The second one's expression must be written exactly so: it is what nextKey() asks for.
// Typed codes that may hold letters (a product's code, a barcode) and names are indexed with
// COLLATE FOLD instead, and every statement comparing them says "= ? COLLATE FOLD".
QString nextKey(Transaction& tx, const QString& file, const QString& table, const QString& field, int width);
// The key nextKey() would give now, read outside a write transaction: only to show a proposal,
// never to store (another station may take it first).
QString proposedKey(const QString& file, const QString& table, const QString& field, int width);
// The numbering rule on its own: greatest key text (empty when none) -> next key.
QString keyAfter(const QString& greatest, int width);
// Leading-digits value of a text, like the old Val(): "0099" -> 99, "12AB" -> 12, "AB" -> 0.
qint64 leadingNumber(const QString& text);

// Save by key: edits the rows whose keyField equals key, or adds one when there is none.
bool saveByKey(Transaction& tx, const QString& file, const QString& table, const QString& keyField,
               const QVariant& key, const QVariantMap& fields);
// Adds one row.
bool insertRow(Transaction& tx, const QString& file, const QString& table, const QVariantMap& fields);
// Save by replace: deletes every row of the key, then adds the given rows.
bool replaceRows(Transaction& tx, const QString& file, const QString& table, const QString& keyField,
                 const QVariant& key, const QList<QVariantMap>& rows);
// Deletes the rows whose field equals value.
bool deleteRows(Transaction& tx, const QString& file, const QString& table, const QString& field,
                const QVariant& value);
// Empties a work table.
bool emptyTable(Transaction& tx, const QString& file, const QString& table);

// A screen that loaded a whole record saves it back only after comparing, inside the save's
// transaction, the stored row with the one it loaded: another screen or station may have changed
// it meanwhile. Both sides as the screen's texts; `ignore` lists fields the save settles itself.
// The question asked then is db::kChangedMeanwhile (common/result.h).
bool recordChanged(const QMap<QString, QString>& loaded, const QMap<QString, QString>& stored,
                   const QStringList& ignore = {});
// The first row whose keyField equals key (plain collation), read inside tx: nullopt when the
// read failed (tx failed), an empty optional inside when there is no such row.
std::optional<std::optional<QVariantMap>> rowByKey(Transaction& tx, const QString& file, const QString& table,
                                                   const QString& keyField, const QVariant& key);

// Read helpers outside a write transaction (each is its own read transaction).
// Rows of "SELECT ..." on one file, or nullopt with the message in *error.
std::optional<QList<QVariantMap>> selectRows(const QString& file, const QString& sql,
                                             const QVariantList& params = {}, QString* error = nullptr);
// First field of the first row as text ("" when none or null).
QString selectText(const QString& file, const QString& sql, const QVariantList& params = {},
                   QString* error = nullptr);
// Convenience: the text of a field of a row map ("" for null or missing).
inline QString text(const QVariantMap& row, const QString& field)
{
    auto it = row.constFind(field);
    if (it == row.constEnd() || it->isNull()) return {};
    return it->toString();
}

// Plan check (tests and benchmarks): the plan lines of a statement that read a whole table
// ("SCAN ESTO") or walk a whole index for a min or max the index does not hold in order
// ("SEARCH ESTO USING COVERING INDEX esto_e5"); empty when every table is reached through an index.
QStringList fullScans(const QSqlDatabase& conn, const QString& sql);
// The plan lines of a statement that walks an index in its order from the start, filtering rows by
// its WHERE, until its LIMIT ("SCAN Cada USING INDEX Cada_A1"): fullScans lets it pass, as a first
// page reads only the rows it returns; a page after a given row must start from its place instead.
QStringList orderedWalks(const QSqlDatabase& conn, const QString& sql);
// While one lives, every statement prepared through Query on this thread is checked once with
// fullScans(); take() hands over what was seen since the last call.
class PlanRecorder {
public:
    struct Seen {
        QString sql;
        QStringList scans;  // empty when the statement searched indexes only
        QStringList walks;  // orderedWalks()
    };
    PlanRecorder();
    ~PlanRecorder();
    PlanRecorder(const PlanRecorder&) = delete;
    PlanRecorder& operator=(const PlanRecorder&) = delete;
    QList<Seen> take();
    void add(Seen seen)
    {
        m_texts.insert(seen.sql);
        m_seen.append(std::move(seen));
    }
    // Whether a statement of this text was seen since the last take() (a kept statement run again).
    bool seen(const QString& sql) const { return m_texts.contains(sql); }

private:
    QList<Seen> m_seen;
    QSet<QString> m_texts;
    PlanRecorder* m_previous = nullptr;
};

// Whether a file's table exists (the history screens read tables of files that may not exist).
bool tableExists(const QString& file, const QString& table);
// The same, telling a failed read (nullopt, the message in *error) from a table that is not there.
std::optional<bool> hasTable(const QString& file, const QString& table, QString* error = nullptr);

} // namespace db

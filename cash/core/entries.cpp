/*
 * Stores, reads, sums and deletes the entries of the cash book. A posting runs through
 * appendEntry, which takes a number and inserts the row in the caller's transaction; postEntry
 * wraps that in a transaction of its own. Sums come from the day sums in Cada_Dia, except those of
 * one sub-account, which are added up from the rows in Cada. Lists go through readEntries, and
 * both deletions check the row and remove it within one transaction. Reads return nullopt on
 * failure, so an empty result still means that the read worked.
 */
#include "cash/core/entries.h"

#include "common/core/numbering.h"
#include "common/core/rowreader.h"
#include "common/dates.h"

#include <QSqlError>

namespace cash {

namespace {

// Runs a read on the cash file; nullopt with the message in *error when it fails.
std::optional<db::Query> read(const QString& sql, const QVariantList& params, QString* error)
{
    // Kept apart from `error`, which may be null.
    QString err;
    QSqlDatabase c = db::connection(kCashFile, &err);
    if (!c.isOpen()) {
        if (error) *error = err;
        return std::nullopt;
    }
    db::Query q(c, sql, params);
    if (!q.exec()) {
        if (error) *error = db::describeError(q.raw().lastError(), kCashFile, QStringLiteral("leitura"));
        return std::nullopt;
    }
    // Already executed but still before its first row, so callers begin with next().
    return q;
}

// Sums of a read giving (A2, SUM(A5)) rows, keeping the two words (any other operation counts in
// neither).
std::optional<Sums> sumsOf(const QString& sql, const QVariantList& params, QString* error)
{
    // A range without rows gives default Sums; nullopt is kept for a failed read.
    auto q = read(sql, params, error);
    if (!q) return std::nullopt;
    Sums s;
    while (q->next()) {
        const Money m = Money::fromVariant(q->value(1));
        if (q->str(0) == kCredit) s.credits += m;
        else if (q->str(0) == kDebit) s.debits += m;
    }
    return s;
}

// From the day sums the book keeps beside its rows: a few thousand rows for years of entries.
std::optional<Sums> sums(const QString& where, const QVariantList& params, QString* error)
{
    // `where` comes without the word WHERE, and an empty one sums the whole table.
    return sumsOf(QStringLiteral("SELECT A2, SUM(A5) FROM Cada_Dia%1 GROUP BY A2")
                      .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                  params, error);
}

} // namespace

// The order is a contract: entryOf and readEntries read these by position, 0 to 8, and appendEntry
// binds nine values in the same order. A new column has to be added in all of them.
const QString kEntryColumns = QStringLiteral("codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME");

Entry entryOf(const db::Query& q)
{
    Entry e;
    e.codigo = q.str(0);
    e.date = dates::fromVariant(q.value(1));
    e.operation = q.str(2);
    e.document = q.str(3);
    e.type = q.str(4);
    e.amount = Money::fromVariant(q.value(5));
    e.history = q.str(6);
    e.plano = q.str(7);
    e.nome = q.str(8);
    return e;
}

QString appendEntry(db::Transaction& tx, const Entry& entry)
{
    // The number is taken and the row inserted under the same write lock, so two stations can't
    // get the same one. Whatever entry.codigo holds is ignored, and the new number is only
    // returned, not written back.
    const QString codigo = db::nextNumber(tx, kCashFile, kCashTable, QStringLiteral("codigo"), kEntryNumberWidth);
    if (codigo.isEmpty()) return {};
    const bool ok = tx.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(tx.table(kCashFile, kCashTable), kEntryColumns),
                            {codigo, dates::bind(entry.date), entry.operation, entry.document, entry.type,
                             entry.amount.toVariant(), entry.history, entry.plano, entry.nome},
                            QStringLiteral("lançamento no caixa"), kCashFile);
    return ok ? codigo : QString();
}

std::optional<std::optional<Entry>> entryByNumber(db::Transaction& tx, const QString& codigo)
{
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE codigo = ?").arg(kEntryColumns, tx.table(kCashFile, kCashTable)),
                       {codigo}, QStringLiteral("leitura do caixa"), kCashFile);
    // Only a failed read gives the outer nullopt; a number not in the book returns a filled outer
    // optional with nothing inside.
    if (!q) return std::nullopt;
    if (!q->next()) return std::optional<Entry>();
    return std::optional<Entry>(entryOf(*q));
}

db::Result postEntry(Entry& entry)
{
    db::Transaction tx(kCashFile);
    if (!tx.ok()) return tx.status();
    const QString codigo = appendEntry(tx, entry);
    if (codigo.isEmpty()) return tx.status();
    const db::Result r = tx.commit();
    // Set only after the commit succeeded, so an entry that was not stored doesn't show a number.
    if (r) entry.codigo = codigo;
    return r;
}

std::optional<Sums> daySums(const QDate& day, QString* error)
{
    return sums(QStringLiteral("A1 = ?"), {dates::bind(day)}, error);
}

std::optional<Sums> generalSums(QString* error)
{
    // Every text is >= '' (rows without a date are summed under it): the whole of the sums
    // through their index.
    return sums(QStringLiteral("A1 >= ''"), {}, error);
}

std::optional<Sums> periodSums(const QDate& from, const QDate& to, const QString& plano, QString* error)
{
    // Both ends of BETWEEN are included, so passing the same date twice sums that one day.
    if (plano.isEmpty())
        return sums(QStringLiteral("A1 BETWEEN ? AND ?"), {dates::bind(from), dates::bind(to)}, error);
    // One sub-account's rows of the period, read from its index alone.
    return sumsOf(QStringLiteral("SELECT A2, SUM(A5) FROM Cada WHERE PLANO = ? COLLATE FOLD AND A1 BETWEEN ? AND ? "
                                 "GROUP BY A2"),
                  {plano, dates::bind(from), dates::bind(to)}, error);
}

std::optional<QMap<QDate, Sums>> dailySums(const QDate& from, const QDate& to, QString* error)
{
    auto q = read(QStringLiteral("SELECT A1, A2, A5 FROM Cada_Dia WHERE A1 >= ? AND A1 <= ?"),
                  {dates::bind(from), dates::bind(to)}, error);
    if (!q) return std::nullopt;
    QMap<QDate, Sums> out;
    while (q->next()) {
        const QString op = q->str(1);
        // Skipped before the map is touched, so a date that has only other operations gets no
        // element.
        if (op != kCredit && op != kDebit) continue;
        // The first row of a date creates its element; the row of the other operation on that date
        // is then added to the same one.
        Sums& s = out[dates::fromVariant(q->value(0))];
        (op == kCredit ? s.credits : s.debits) += Money::fromVariant(q->value(2));
    }
    return out;
}

std::optional<Money> balanceUpTo(const QDate& lowerBound, const QDate& day, QString* error)
{
    // No sub-account is given, so this uses the day sums. Credits of 500 and debits of 120 in the
    // range give 380.
    const auto s = periodSums(lowerBound, day, {}, error);
    if (!s) return std::nullopt;
    return s->balance();
}

std::optional<QList<Entry>> readEntries(const QString& sql, const QVariantList& params, QString* error)
{
    db::Transaction tx(kCashFile, false);
    auto q = db::RowReader::select(tx, sql, params, QStringLiteral("leitura"), kCashFile);
    QList<Entry> out;
    // When the select fails `q` is empty and the loop is skipped; the check after it picks up the
    // error.
    while (q && q->next()) {
        Entry e;
        // The same positions as in entryOf, read through RowReader instead of db::Query.
        e.codigo = q->text(0);
        e.date = q->date(1);
        e.operation = q->text(2);
        e.document = q->text(3);
        e.type = q->text(4);
        e.amount = Money::fromVariant(q->value(5));
        e.history = q->text(6);
        e.plano = q->text(7);
        e.nome = q->text(8);
        out << e;
    }
    // Checked after the loop so that an error in the middle of the read counts too. The rows
    // collected so far are then dropped instead of passing for a complete list.
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    return out;
}

std::optional<QList<Entry>> dayEntries(const QDate& day, QString* error)
{
    return readEntries(QStringLiteral("SELECT %1 FROM Cada WHERE A1 = ? ORDER BY codigo").arg(kEntryColumns),
                       {dates::bind(day)}, error);
}

db::Result deleteEntry(const QString& codigo, bool* found)
{
    // Cleared first, so that it stays false on each early return.
    if (found) *found = false;
    db::Transaction tx(kCashFile);
    if (!tx.ok()) return tx.status();
    auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE codigo = ?").arg(tx.table(kCashTable)), {codigo},
                       QStringLiteral("leitura do caixa"), kCashFile);
    if (!q) return tx.status();
    // COUNT gives a row even when nothing matches. An unknown number is no error: the DELETE is
    // skipped, the commit goes ahead and `found` stays false.
    const bool deleted = q->next() && q->value(0).toLongLong() > 0;
    if (deleted && !tx.exec(QStringLiteral("DELETE FROM %1 WHERE codigo = ?").arg(tx.table(kCashTable)), {codigo},
                            QStringLiteral("exclusão de lançamento"), kCashFile))
        return tx.status();
    const db::Result r = tx.commit();
    if (r && found) *found = deleted;
    return r;
}

db::Snapshot entrySnapshot(const Entry& e)
{
    db::Snapshot s;
    s.key = e.codigo;
    // Values are put into one fixed form, the date as ISO text and the amount as its raw integer,
    // so that two snapshots of the same entry compare equal whichever way the entry was read.
    s.row = {{"codigo", e.codigo}, {"A1", dates::toIso(e.date)}, {"A2", e.operation}, {"A3", e.document},
             {"A4", e.type}, {"A5", QString::number(e.amount.raw())}, {"A6", e.history}, {"PLANO", e.plano},
             {"NOME", e.nome}};
    return s;
}

// Reads the row again under its number and compares it with the loaded one before deleting, all in
// one transaction. Suppose a screen loaded 0000010, the last entry, and another station deletes it
// and posts a new one: that gets 0000010 again, but its values differ, so it is kept. Unlike in
// deleteEntry, `found` must not be null.
db::Result deleteLoadedEntry(const db::Snapshot& loaded, bool* found)
{
    *found = false;
    db::Transaction tx(kCashFile);
    if (!tx.ok()) return tx.status();
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE codigo = ?").arg(kEntryColumns, tx.table(kCashTable)),
                       {loaded.key}, QStringLiteral("leitura do caixa"), kCashFile);
    if (!q) return tx.status();
    // Stays empty when no entry has the number any more, which also counts as not the same.
    std::optional<db::Snapshot> now;
    if (q->next()) now = entrySnapshot(entryOf(*q));
    const bool same = db::staleness(&loaded, now, false) == db::Stale::No;
    if (same && !tx.exec(QStringLiteral("DELETE FROM %1 WHERE codigo = ?").arg(tx.table(kCashTable)), {loaded.key},
                         QStringLiteral("exclusão de lançamento"), kCashFile))
        return tx.status();
    const db::Result r = tx.commit();
    // An entry that changed still returns a successful result, so callers must look at `found` to
    // know whether it was deleted.
    if (r) *found = same;
    return r;
}

} // namespace cash

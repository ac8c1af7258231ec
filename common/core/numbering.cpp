/*
 * Gives out document numbers from two sources: the greatest key in the table and a stored mark
 * that outlives deleted rows. markOf() reads the mark, the caller compares it with a number, and
 * store() writes it back when it has to rise. The functions that take a Transaction leave the
 * commit to their caller, so the mark is kept or dropped along with the document.
 */
#include "common/core/numbering.h"

#include <algorithm>

namespace db {

namespace {

// stored tells a missing row from a row holding 0, which decides between INSERT and UPDATE in
// store().
struct Mark {
    bool stored = false;
    qint64 value = 0;
};

// The mark of a table; 0 when none is stored yet.
std::optional<Mark> markOf(Transaction& tx, const QString& file, const QString& table)
{
    auto q = tx.select(QStringLiteral("SELECT ULTIMO FROM %1 WHERE TABELA = ?").arg(tx.table(file, kMarkTable)), {table},
                       QStringLiteral("numeração"), file);
    if (!q) return std::nullopt;
    if (!q->next()) return Mark{};
    return Mark{true, q->value(0).toLongLong()};
}

QString padded(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

bool store(Transaction& tx, const QString& file, const QString& table, const Mark& mark, qint64 n)
{
    // A stored mark never goes down; a missing one is inserted whatever n is.
    if (n <= mark.value && mark.stored) return true;
    const QString marks = tx.table(file, kMarkTable);
    if (mark.stored)
        return tx.exec(QStringLiteral("UPDATE %1 SET ULTIMO = ? WHERE TABELA = ?").arg(marks), {n, table},
                       QStringLiteral("numeração"), file);
    return tx.exec(QStringLiteral("INSERT INTO %1 (TABELA, ULTIMO) VALUES (?, ?)").arg(marks), {table, n},
                   QStringLiteral("numeração"), file);
}

} // namespace

bool raiseMark(Transaction& tx, const QString& file, const QString& table, const QString& number)
{
    const std::optional<Mark> mark = markOf(tx, file, table);
    if (!mark) return false;
    const qint64 n = leadingNumber(number);
    if (n <= mark->value) return true;
    return store(tx, file, table, *mark, n);
}

QString nextNumber(Transaction& tx, const QString& file, const QString& table, const QString& field, int width)
{
    const QString key = nextKey(tx, file, table, field, width);
    if (key.isEmpty()) return {};
    const std::optional<Mark> mark = markOf(tx, file, table);
    if (!mark) return {};
    // With greatest key 7 and mark 10, nextKey() gives 8 and the mark gives 11, so 11 is taken;
    // width 6 returns it as 000011.
    const qint64 n = std::max(leadingNumber(key), mark->value + 1);
    if (!store(tx, file, table, *mark, n)) return {};
    return padded(n, width);
}

QString proposedNumber(const QString& file, const QString& table, const QString& field, int width)
{
    // Nothing is stored here, so two stations can be shown the same number.
    Transaction tx(file, false);
    if (!tx.ok()) return {};
    const QString key = nextKey(tx, file, table, field, width);
    const std::optional<Mark> mark = markOf(tx, file, table);
    if (key.isEmpty() || !mark) return {};
    return padded(std::max(leadingNumber(key), mark->value + 1), width);
}

std::optional<bool> numberGiven(Transaction& tx, const QString& file, const QString& table, const QString& number)
{
    const std::optional<Mark> mark = markOf(tx, file, table);
    if (!mark) return std::nullopt;
    // Without a stored mark the value is 0, so a positive number counts as not given.
    return leadingNumber(number) <= mark->value;
}

} // namespace db

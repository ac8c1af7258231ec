#include "common/core/numbering.h"

#include <algorithm>

namespace db {

namespace {

// The mark of a table; 0 when none is stored yet.
std::optional<qint64> markOf(Transaction& tx, const QString& file, const QString& table)
{
    auto q = tx.select(QStringLiteral("SELECT ULTIMO FROM %1 WHERE TABELA = ?").arg(tx.table(file, kMarkTable)), {table},
                       QStringLiteral("numeração"), file);
    if (!q) return std::nullopt;
    return q->next() ? q->value(0).toLongLong() : 0;
}

QString padded(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

} // namespace

bool raiseMark(Transaction& tx, const QString& file, const QString& table, const QString& number)
{
    const qint64 n = leadingNumber(number);
    const std::optional<qint64> mark = markOf(tx, file, table);
    if (!mark) return false;
    if (n <= *mark) return true;
    const QString marks = tx.table(file, kMarkTable);
    if (!tx.exec(QStringLiteral("DELETE FROM %1 WHERE TABELA = ?").arg(marks), {table}, QStringLiteral("numeração"), file))
        return false;
    return tx.exec(QStringLiteral("INSERT INTO %1 (TABELA, ULTIMO) VALUES (?, ?)").arg(marks), {table, n},
                   QStringLiteral("numeração"), file);
}

QString nextNumber(Transaction& tx, const QString& file, const QString& table, const QString& field, int width)
{
    const QString key = nextKey(tx, file, table, field, width);
    if (key.isEmpty()) return {};
    const std::optional<qint64> mark = markOf(tx, file, table);
    if (!mark) return {};
    const QString number = padded(std::max(leadingNumber(key), *mark + 1), width);
    if (!raiseMark(tx, file, table, number)) return {};
    return number;
}

QString proposedNumber(const QString& file, const QString& table, const QString& field, int width)
{
    Transaction tx(file, false);
    if (!tx.ok()) return {};
    const QString key = nextKey(tx, file, table, field, width);
    const std::optional<qint64> mark = markOf(tx, file, table);
    if (key.isEmpty() || !mark) return {};
    return padded(std::max(leadingNumber(key), *mark + 1), width);
}

std::optional<bool> numberGiven(Transaction& tx, const QString& file, const QString& table, const QString& number)
{
    const std::optional<qint64> mark = markOf(tx, file, table);
    if (!mark) return std::nullopt;
    return leadingNumber(number) <= *mark;
}

} // namespace db

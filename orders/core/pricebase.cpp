/*
 * Reads the supplier price base and its groups for the search, the paged grid, the price table and
 * budget lines, and writes the print flag and new value back. The functions share no state: each
 * read takes a connection or goes through db::selectRows. A failed read comes back with a message,
 * so an empty result means that nothing matched. Budget lines are worked out from the cost given,
 * without a read.
 */
#include "orders/core/pricebase.h"

#include "common/db.h"
#include "common/format.h"

#include <QSqlError>

namespace orders {

namespace {
const QString kRead = QStringLiteral("leitura da base de preços");

// Reads by column name, so a select passed here must give all six names, in whatever order.
PriceBaseItem itemOf(const db::Query& q)
{
    PriceBaseItem it;
    it.code = q.str(QStringLiteral("CODIGO"));
    it.description = q.str(QStringLiteral("DESCRICAO"));
    it.value = Money::fromVariant(q.value(QStringLiteral("VALOR")));
    it.print = q.str(QStringLiteral("ps"));
    it.newValue = Money::fromVariant(q.value(QStringLiteral("NV")));
    it.dollars = Money::fromVariant(q.value(QStringLiteral("VV")));
    return it;
}
} // namespace

// Asks for a list of one code and turns a missing key into an empty optional, so a failed read, an
// unknown code and an item priced at zero stay three different answers.
db::Read<std::optional<Money>> priceBaseDollars(const QString& code)
{
    const auto found = priceBaseDollarsOf({code});
    if (!found) return db::Read<std::optional<Money>>::failure(found.error);
    const auto it = found->constFind(code);
    return db::Read<std::optional<Money>>::of(it == found->constEnd() ? std::nullopt : std::optional<Money>(*it));
}

db::Read<QHash<QString, Money>> priceBaseDollarsOf(const QStringList& codes)
{
    using R = db::Read<QHash<QString, Money>>;
    QString error;
    QSqlDatabase c = db::connection(kPriceBaseFile, &error);
    if (!c.isOpen()) return R::failure(error);
    QHash<QString, Money> out;
    for (const QString& code : codes) {
        if (code.isEmpty() || out.contains(code)) continue;
        db::Query q(c, QStringLiteral("SELECT VV FROM bs WHERE CODIGO = ? LIMIT 1"), {code});
        // One failed query drops the codes already collected, so the caller never totals from part
        // of them.
        if (!q.exec()) return R::failure(db::describeError(q.raw().lastError(), kPriceBaseFile, kRead));
        if (q.next()) out.insert(code, Money::fromVariant(q.value(0)));
    }
    return R::of(out);
}

db::Read<QList<PriceBaseItem>> searchPriceBase(const QString& contains)
{
    using R = db::Read<QList<PriceBaseItem>>;
    QString error;
    QSqlDatabase c = db::connection(kPriceBaseFile, &error);
    if (!c.isOpen()) return R::failure(error);
    QString sql = QStringLiteral("SELECT CODIGO, DESCRICAO, VALOR, ps, NV, VV FROM bs");
    QVariantList params;
    if (!contains.isEmpty()) {
        sql += QStringLiteral(" WHERE DESCRICAO LIKE ? ESCAPE '\\'");
        params << db::containsPattern(contains);
    }
    // The rowid settles the order of rows with equal descriptions; priceBasePage sorts the same
    // way.
    sql += QStringLiteral(" ORDER BY DESCRICAO COLLATE FOLD, rowid");
    db::Query q(c, sql, params);
    q.raw().setForwardOnly(true);
    if (!q.exec()) return R::failure(db::describeError(q.raw().lastError(), kPriceBaseFile, kRead));
    QList<PriceBaseItem> out;
    while (q.next()) out << itemOf(q);
    return R::of(out);
}

db::Read<QStringList> priceBaseGroups()
{
    using R = db::Read<QStringList>;
    QString error;
    const auto rows = db::selectRows(kPriceBaseGroupsFile, QStringLiteral("SELECT a1 FROM a1 ORDER BY a1"), {}, &error);
    if (!rows) return R::failure(error);
    QStringList out;
    for (const QVariantMap& r : *rows) out << db::text(r, QStringLiteral("a1"));
    return R::of(out);
}

// A cost of 3.33 at 12.5% gains about 0.416, makes about 3.746 and is returned as 3.75. With a
// zero margin the cost comes back before any rounding, so decimals past the cents are kept.
Money priceBaseLineValue(Money cost, double marginPercent)
{
    if (marginPercent == 0) return cost;
    return (cost + cost * (marginPercent / 100.0)).roundedCents();
}

std::optional<QList<QStringList>> priceBasePage(const QString& contains, const QStringList* after, int count,
                                                QString* error)
{
    QSqlDatabase c = db::connection(kPriceBaseFile, error);
    if (!c.isOpen()) return std::nullopt;
    QString sql = QStringLiteral("SELECT CODIGO, DESCRICAO, VV, rowid FROM bs");
    QStringList where;
    QVariantList params;
    if (!contains.isEmpty()) {
        where << QStringLiteral("DESCRICAO LIKE ? ESCAPE '\\'");
        params << db::containsPattern(contains);
    }
    // Continues from the last row's description and rowid (cells 1 and 3) rather than from an
    // offset. After "CABO" with rowid 7 come the other "CABO" rows with a higher rowid, then later
    // descriptions. The comparison must use the same collation and order as the ORDER BY, or rows
    // would be repeated or missed between pages.
    if (after) {
        where << QStringLiteral("(DESCRICAO > ? COLLATE FOLD OR (DESCRICAO = ? COLLATE FOLD AND rowid > ?))");
        params << after->value(1) << after->value(1) << after->value(3).toLongLong();
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY DESCRICAO COLLATE FOLD, rowid LIMIT ?");
    // Placeholders are filled by position, so the count goes in after the filter and paging
    // values.
    params << count;
    db::Query q(c, sql, params);
    q.raw().setForwardOnly(true);
    if (!q.exec()) {
        if (error) *error = db::describeError(q.raw().lastError(), kPriceBaseFile, kRead);
        return std::nullopt;
    }
    QList<QStringList> out;
    while (q.next())
        out << QStringList{q.str(0), q.str(1), fmt::money(Money::fromVariant(q.value(2))), q.str(3)};
    return out;
}

db::Read<QList<PriceBaseItem>> priceTableRows()
{
    using R = db::Read<QList<PriceBaseItem>>;
    QString error;
    // Rows that differ only in VV become one row with the lowest: 10.00 and 12.00 give a single
    // row with 10.00.
    const auto rows = db::selectRows(kPriceBaseFile,
                                     QStringLiteral("SELECT CODIGO, DESCRICAO, VALOR, ps, NV, MIN(VV) AS VV FROM bs "
                                                    "GROUP BY CODIGO, DESCRICAO, VALOR, ps, NV ORDER BY DESCRICAO COLLATE FOLD"),
                                     {}, &error);
    if (!rows) return R::failure(error);
    QList<PriceBaseItem> out;
    // Filled by position: the values must follow the declared field order of PriceBaseItem.
    for (const QVariantMap& r : *rows)
        out << PriceBaseItem{db::text(r, "CODIGO"), db::text(r, "DESCRICAO"), Money::fromVariant(r.value("VALOR")),
                             db::text(r, "ps"), Money::fromVariant(r.value("NV")), Money::fromVariant(r.value("VV"))};
    return R::of(out);
}

db::Result storePriceTableItem(const QString& code, Money newValue, const QString& print)
{
    db::Transaction tx(kPriceBaseFile);
    tx.exec(QStringLiteral("UPDATE %1 SET ps = ?, NV = ? WHERE CODIGO = ?").arg(tx.table(QStringLiteral("bs"))),
            {print, newValue.toVariant(), code}, QStringLiteral("gravação da tabela de preços"), kPriceBaseFile);
    return tx.commit();
}

// The difference is taken from the rounded value, so the three amounts agree: cost 100.00 at 15%
// gives 115.00, 100.00 and 15.00.
PriceBaseLine priceBaseBudgetLine(const QString& code, const QString& description, Money cost, double marginPercent)
{
    const Money value = priceBaseLineValue(cost, marginPercent);
    return {description, code, fmt::money(value), fmt::money(cost), fmt::money(value - cost)};
}

} // namespace orders

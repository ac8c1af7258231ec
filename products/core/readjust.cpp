#include "products/core/readjust.h"
#include "common/db.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"

namespace products {

namespace {

Money pct(const QVariant& v) { return v.isNull() ? Money() : Money::fromDouble(v.toDouble()); }

} // namespace

ReadjustResult readjust(ReadjustBy by, const QString& chosen, ReadjustWhat what, const Money& r, const Money& d)
{
    ReadjustResult out;
    if (chosen.isEmpty()) return out;
    db::Transaction tx(kProductFile);
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    const QString esto = tx.table(kProductFile, QStringLiteral("ESTO"));
    const QString field = by == ReadjustBy::Brand ? QStringLiteral("E7") : QStringLiteral("E26");
    auto q = tx.select(QStringLiteral("SELECT CODIGO, E8, E11, E13, E20, E22 FROM %1 WHERE %2 = ? ORDER BY CODIGO")
                           .arg(esto, field),
                       {chosen});
    if (!q) {
        out.result = tx.status();
        return out;
    }
    struct Row { QString code; QVariant e8, e11, e13, e20, e22; };
    QList<Row> rows;
    while (q->next())
        rows << Row{q->str(0), q->value(1), q->value(2), q->value(3), q->value(4), q->value(5)};

    const QString setPrice = QStringLiteral("UPDATE %1 SET E22 = ? WHERE CODIGO = ? COLLATE FOLD").arg(esto);
    if (what == ReadjustWhat::SalePrice) {
        auto pass = [&](const Money& percent, int sign) {
            for (Row& row : rows) {
                // A product without a price keeps it empty.
                if (row.e22.isNull()) continue;
                const Money price = Money::fromVariant(row.e22);
                const Money share = percentOf(price, percent);
                const Money next = sign > 0 ? price + share : price - share;
                row.e22 = next.toVariant();
                tx.exec(setPrice, {row.e22, row.code});
                ++out.changed;
            }
            ++out.passes;
        };
        if (d.isZero()) pass(r, +1);
        if (r.isZero()) pass(d, -1);
    } else {
        const QString setChain =
            QStringLiteral("UPDATE %1 SET E8 = ?, E12 = ?, E14 = ?, E19 = ?, E21 = ?, E22 = ? WHERE CODIGO = ? COLLATE FOLD").arg(esto);
        auto pass = [&](const Money& percent, int sign) {
            for (Row& row : rows) {
                // Without an initial cost there is nothing to readjust.
                if (row.e8.isNull()) continue;
                const Money cost = Money::fromVariant(row.e8);
                const Money share = percentOf(cost, percent);
                const Money e8 = sign > 0 ? cost + share : cost - share;
                const Money e12 = percentOf(e8, pct(row.e11));
                const Money e14 = percentOf(e8, pct(row.e13));
                const Money e19 = e8 + e12 + e14;
                const Money e21 = percentOf(e19, pct(row.e20));
                const Money e22 = e19 + e21;
                row.e8 = e8.toVariant();
                tx.exec(setChain, {row.e8, e12.toVariant(), e14.toVariant(), e19.toVariant(), e21.toVariant(),
                                   e22.toVariant(), row.code});
                ++out.changed;
            }
            ++out.passes;
        };
        if (!r.isZero()) pass(r, +1);
        if (!d.isZero()) pass(d, -1);
    }
    out.result = tx.commit();
    if (!out.result.ok) out.passes = 0;
    return out;
}

db::Result deleteAllProducts()
{
    db::Transaction tx(kProductFile);
    if (!tx.ok()) return tx.status();
    tx.exec(QStringLiteral("DELETE FROM %1").arg(tx.table(kProductFile, QStringLiteral("ESTO"))));
    return tx.commit();
}

} // namespace products

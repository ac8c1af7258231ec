#include "products/core/readjust.h"
#include "common/db.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"

#include <QThread>
#include <algorithm>

namespace products {

namespace {

Money pct(const QVariant& v) { return v.isNull() ? Money() : Money::fromDouble(v.toDouble()); }

} // namespace

ReadjustResult readjust(ReadjustBy by, const QString& chosen, ReadjustWhat what, const Money& r, const Money& d,
                        const ReadjustProgress& progress)
{
    ReadjustResult out;
    if (chosen.isEmpty()) return out;
    const QString field = by == ReadjustBy::Brand ? QStringLiteral("E7") : QStringLiteral("E26");

    // The codes first, in a read that takes no write lock; each step then reads its rows again
    // inside its own transaction, so an edit made meanwhile by another station is built upon,
    // never written over.
    QStringList codes;
    {
        db::Transaction read(kProductFile, false);
        if (!read.ok()) {
            out.result = read.status();
            return out;
        }
        auto q = read.select(QStringLiteral("SELECT CODIGO FROM %1 WHERE %2 = ? ORDER BY CODIGO")
                                 .arg(read.table(kProductFile, QStringLiteral("ESTO")), field),
                             {chosen});
        if (!q) {
            out.result = read.status();
            return out;
        }
        while (q->next()) codes << q->str(0);
    }

    // The passes the old screen ran one after the other, as they apply to one product.
    struct Pass { Money percent; int sign; };
    QList<Pass> passes;
    if (what == ReadjustWhat::SalePrice) {
        if (d.isZero()) passes << Pass{r, +1};
        if (r.isZero()) passes << Pass{d, -1};
    } else {
        if (!r.isZero()) passes << Pass{r, +1};
        if (!d.isZero()) passes << Pass{d, -1};
    }

    // A step holds the file's write lock for a fraction of a second; the pause after it is longer
    // than the longest wait between two tries of a station waiting for the lock.
    constexpr int kStepRows = 500;
    constexpr int kPauseMs = 120;
    int done = 0;
    for (int first = 0; first < codes.size(); first += kStepRows) {
        if (first > 0) QThread::msleep(kPauseMs);
        db::Transaction tx(kProductFile);
        if (tx.ok()) {
            const QString esto = tx.table(kProductFile, QStringLiteral("ESTO"));
            const QString readRow =
                QStringLiteral("SELECT %2, E8, E11, E13, E20, E22 FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(esto, field);
            const QString setPrice = QStringLiteral("UPDATE %1 SET E22 = ? WHERE CODIGO = ? COLLATE FOLD").arg(esto);
            const QString setChain = QStringLiteral(
                "UPDATE %1 SET E8 = ?, E12 = ?, E14 = ?, E19 = ?, E21 = ?, E22 = ? WHERE CODIGO = ? COLLATE FOLD").arg(esto);
            const int last = std::min<int>(first + kStepRows, codes.size());
            int changed = 0;
            for (int i = first; i < last && tx.ok(); ++i) {
                auto q = tx.select(readRow, {codes[i]});
                if (!q) break;
                // Gone, or moved to another brand or group meanwhile: no longer part of the work.
                if (!q->next() || q->str(0) != chosen) continue;
                if (what == ReadjustWhat::SalePrice) {
                    // A product without a price keeps it empty.
                    if (q->value(5).isNull()) continue;
                    Money price = Money::fromVariant(q->value(5));
                    for (const Pass& p : passes) {
                        const Money share = percentOf(price, p.percent);
                        price = p.sign > 0 ? price + share : price - share;
                    }
                    tx.exec(setPrice, {price.toVariant(), codes[i]});
                } else {
                    // Without an initial cost there is nothing to readjust.
                    if (q->value(1).isNull()) continue;
                    Money e8 = Money::fromVariant(q->value(1));
                    Money e12, e14, e19, e21, e22;
                    for (const Pass& p : passes) {
                        const Money share = percentOf(e8, p.percent);
                        e8 = p.sign > 0 ? e8 + share : e8 - share;
                        e12 = percentOf(e8, pct(q->value(2)));
                        e14 = percentOf(e8, pct(q->value(3)));
                        e19 = e8 + e12 + e14;
                        e21 = percentOf(e19, pct(q->value(4)));
                        e22 = e19 + e21;
                    }
                    tx.exec(setChain, {e8.toVariant(), e12.toVariant(), e14.toVariant(), e19.toVariant(),
                                       e21.toVariant(), e22.toVariant(), codes[i]});
                }
                ++changed;
            }
            if (tx.ok()) {
                const db::Result committed = tx.commit();
                if (committed.ok) {
                    done = last;
                    out.changed += changed * int(passes.size());
                    if (progress) progress(done, int(codes.size()));
                    continue;
                }
                out.result = committed;
            }
        }
        if (out.result.ok) out.result = tx.status();
        break;
    }
    if (!out.result.ok) {
        if (done > 0)
            out.result.message = QStringLiteral("Reajuste interrompido: %1 de %2 produtos já reajustados (até o código "
                                                "%3); os demais ficaram como estavam.\n%4")
                                     .arg(done).arg(codes.size()).arg(codes[done - 1], out.result.message);
        return out;
    }
    out.passes = int(passes.size());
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

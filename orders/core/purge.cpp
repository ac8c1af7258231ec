/*
 * Deletes the order headers and lines dated from kPurgeFrom to the given day, through one
 * transaction that takes effect at its commit.
 */
#include "orders/core/purge.h"

#include "common/dates.h"
#include "orders/core/documents.h"

namespace orders {

db::Result purgeOrderDocuments(const QDate& upTo)
{
    // Both deletes bind this pair, lower limit first, and both limits are inside the period.
    const QVariantList period{dates::toIso(kPurgeFrom), dates::toIso(upTo)};
    const QString operation = QStringLiteral("exclusão de pedidos");
    db::Transaction tx({kOrderHeaderFile, kOrderLinesFile});
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE DATA >= ? AND DATA <= ?").arg(tx.table(kOrderHeaderFile, kHeaderTable)),
            period, operation, kOrderHeaderFile);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE A3 >= ? AND A3 <= ?").arg(tx.table(kOrderLinesFile, kLinesTable)),
            period, operation, kOrderLinesFile);
    return tx.commit();
}

} // namespace orders

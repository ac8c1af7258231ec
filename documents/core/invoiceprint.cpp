/*
 * Rebuilds a station's print rows in one transaction: the old rows are emptied, one row per line
 * is added, numbered from 1 in LINHA, and any failed step returns before the commit.
 */
#include "documents/core/invoiceprint.h"

#include "common/core/instance.h"
#include "common/db.h"
#include "documents/core/invoice.h"

namespace documents {

db::Result fillInvoicePrint(const QMap<QString, QString>& header, const QList<QStringList>& lines)
{
    static const QStringList lineColumns = {"P1", "P2", "Pp1", "Pp2", "P3", "P4", "P5", "P6", "Pp3"};
    db::Transaction tx(kInvoicePrintFile);
    if (!tx.ok()) return tx.status();
    if (!workrows::empty(tx, kInvoicePrintFile, kInvoicePrintTable)) return tx.status();
    int place = 0;
    for (const QStringList& cells : lines) {
        QVariantMap row;
        for (auto it = header.cbegin(); it != header.cend(); ++it) row.insert(it.key(), it.value());
        // A line with fewer than nine cells still fills every column, the rest empty; cells win
        // over a header value of the same column.
        for (int c = 0; c < lineColumns.size(); ++c) row.insert(lineColumns[c], cells.value(c));
        row.insert(QStringLiteral("LINHA"), ++place);
        if (!workrows::add(tx, kInvoicePrintFile, kInvoicePrintTable, row)) return tx.status();
    }
    return tx.commit();
}

} // namespace documents

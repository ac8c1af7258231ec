#pragma once
// The purchase history of a customer on the order and budget screens: every stored line of the
// name, newest first, and on the order screen the total of their subtotals.

#include "orders/core/documents.h"

#include <QList>
#include <QStringList>

namespace orders {

inline const QString kHistoryLayout = QStringLiteral("HISto");

struct PurchaseHistory {
    // "Data", "NºPed.", "Qtda.", "Descrição do Produto", "Vl.Unit.", "Forma Pgto." and, for
    // orders, "Vl.Total".
    QList<QStringList> rows;
    QString total;   // orders: the sum of the subtotals, "###,###.00"
};
QStringList historyHeadings(Copy copy);
db::Read<PurchaseHistory> purchaseHistory(Copy copy, const QString& name);

} // namespace orders

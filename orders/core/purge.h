#pragma once
// Deletion of old documents (TELA): the orders and purchase orders up to a date, headers by their
// date and lines by theirs, from 01/01/1800. Budgets are kept in their own files and stay.

#include "common/result.h"

#include <QDate>

namespace orders {

inline const QString kAskPurgeOrders =
    QStringLiteral("Deseja realmente apagar todos Pedidos / Orçamento / Ord. Compra até a data especificada? ");
inline const QString kPurgeDone = QStringLiteral("Operação realizada.");
inline const QDate kPurgeFrom{1800, 1, 1};

// One transaction; a date stored empty or not as a date is outside the period and stays.
db::Result purgeOrderDocuments(const QDate& upTo);

} // namespace orders

#pragma once
// A dollar-priced product written by the supplier price-file import, inside the import's own
// transaction (which must include Esto.Mdb).

#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>

namespace products {

// The tag in E27 of every product the supplier import wrote.
inline const QString kSupplierImportTag = QStringLiteral("Pelmar 10");

struct SupplierProduct {
    QString code;           // CODIGO, the item code
    QString description;    // E5
    QString group;          // E26
    Money price;            // E8, dollars
    double margin = 0;      // E11
    Money cost;             // E19, the price plus the margin
    Money price1, price2, price3;  // E22, E18, E10
    QDate today;            // E4 of a new product
};
enum class SupplierProductWritten { Added, Updated, LeftAlone, Failed };
// A new code is added with the import's fields and stock 0; a product tagged by an earlier import
// gets its description, prices, margin and currency updated, its stock and other fields kept; a
// product of the same code not tagged is LeftAlone. Failed has marked the transaction failed.
SupplierProductWritten writeSupplierProduct(db::Transaction& tx, const SupplierProduct& p);

} // namespace products

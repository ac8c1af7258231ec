#pragma once
// The stock listing of the product screen with its three totals.

#include "common/money.h"

#include <QList>
#include <QString>
#include <QVector>

namespace products {

enum class ListFilter { All, WithStock, NoStock, BelowMinimum, Group };

struct ListingLine {
    QString quantity, code, description, finalCost, price, group, status;
};
struct Listing {
    QVector<ListingLine> lines;
    Money quantity;     // tn1, the quantities in fixed point
    Money costValue;    // tn2, final cost x quantity
    Money saleValue;    // tn3, sale price 1 x quantity
    bool ok = true;
    QString message;
};
// The group filter takes the group text; the others ignore it. Empty quantities, costs and
// prices count as zero.
Listing listProducts(ListFilter filter, const QString& group = {});
// tn1 as shown: the plain text of the sum.
QString quantityText(const Money& quantity);

} // namespace products

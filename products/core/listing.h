#pragma once
// The stock listing of the product screen with its three totals.

#include "common/money.h"

#include <QList>
#include <QString>
#include <QVector>

namespace products {

enum class ListFilter { All, WithStock, NoStock, BelowMinimum, Group };

// One product of the listing; the grid formats its cells when it shows them.
struct ListingLine {
    QString code, description, group, status;
    Money quantity, finalCost, price;
    bool hasQuantity = false, hasFinalCost = false, hasPrice = false;
    // The seven cells: quantity, code, description, final cost and price ("###,###.00"), group, status.
    QString cell(int column) const;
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

#pragma once
// A budget, a computer-assembly budget or a consignment copied onto the order screen, to become
// an order when saved. The sources are only read.

#include "orders/core/items.h"

#include <QMap>
#include <QString>

namespace orders {

struct ConvertedDocument {
    QString number;                  // the number box rewritten "00000"
    bool found = false;              // no source row: the screen is left cleared, nothing said
    QMap<QString, QString> fields;   // order screen fields to fill, as shown
    QList<ItemLine> lines;
    // What the screen runs after the copy: the budget takes its seller's commission and runs the
    // blocked and credit checks; the kit budget and the consignment run the whole name look-up.
    bool budgetChecks = false;
};

// "<<" beside nro: budget lines of orca.Mdb.
db::Read<ConvertedDocument> budgetIntoOrder(const QString& typedNumber);
// "<<" beside Text1: the lines at cost; the order's total is the kit budget's total on
// instalments (else its cash total) and the difference stands as surcharge.
db::Read<ConvertedDocument> kitBudgetIntoOrder(const QString& typedNumber);
// "<<" beside Text2: consignment lines of PEDIDOC.Mdb.
db::Read<ConvertedDocument> consignmentIntoOrder(const QString& typedNumber);

} // namespace orders

#pragma once
// What every document that moves goods asks of the product registry, inside its own write
// transaction: a change of stock, the short product row of an item typed with an unknown code,
// and a supplier quotation row. Each document keeps its own history of what it moved.

#include "common/db.h"
#include "common/money.h"
#include "products/core/quotations.h"

#include <QString>
#include <optional>

namespace products {

enum class StockChange { Changed, UnknownCode, Failed };

// Adds a signed quantity to E30 of the product (code compared without regard to case) in one
// statement, so a quantity stored meanwhile by another station is never overwritten; the sum is
// kept to four places (0,1 + 0,2 is 0,3) and an empty E30 counts as 0. The transaction must
// include Esto.Mdb. UnknownCode changes nothing; Failed has marked the transaction failed.
StockChange changeStock(db::Transaction& tx, const QString& code, double quantity);

// The final cost E19 of a product, read inside the caller's transaction (which must include
// Esto.Mdb): nullopt when no product has the code, when E19 was never filled or when the read
// failed (then the transaction is marked failed).
std::optional<Money> finalCost(db::Transaction& tx, const QString& code);

// The short product row of an order, budget or consignment item whose code is not registered:
// CODIGO, E4 today, E5, E6, E22, E23 "REAL" and E26; every other field empty.
struct ShortProduct {
    QString code;
    QString description;   // E5
    QString unit;          // E6
    Money price;           // E22
    QString group;         // E26
};
enum class ShortProductAdded { Added, AlreadyExists, Failed };
// AlreadyExists when another row carries the code (nothing written); an empty code fails the
// transaction.
ShortProductAdded addShortProduct(db::Transaction& tx, const ShortProduct& p);

// Adds a quotation dated today under the next number (filled into q.number and q.date). The
// transaction must include forne.mdb; false when it failed.
bool addQuotation(db::Transaction& tx, Quotation& q);

} // namespace products

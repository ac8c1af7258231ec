#pragma once
// Cost reads of products for pricing by components (the kit look-up of orders): one product by
// code, and the products of one group in description order, each with its final cost E19, its
// currency E23 and its group E26.

#include "common/money.h"
#include "common/result.h"

#include <QList>
#include <QString>
#include <optional>

namespace products {

struct CostProduct {
    QString code, description, group, currency;
    std::optional<Money> cost;   // E19; nullopt when never filled
};
// The product of that code (letter case not counted); empty when there is none.
db::Read<std::optional<CostProduct>> costProductByCode(const QString& code);
// Every product whose group E26 is the text, by description.
db::Read<QList<CostProduct>> costProductsOfGroup(const QString& group);
// The cost in reais: E19 when the currency is "REAL", E19 times the rate (as shown, rounded to
// centavos) when "DÓLAR", zero otherwise; rounded to centavos, as a price cell shows it.
Money costInReais(const CostProduct& p, const Money& rate);

} // namespace products

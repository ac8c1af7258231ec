/*
 * Reads the cost data of products, one by code or a whole group, and converts a cost to reais.
 * Both reads pass their rows through costOf, so they must select the columns it takes by name.
 */
#include "products/core/costreads.h"

#include "common/db.h"
#include "products/core/product.h"

namespace products {

namespace {
CostProduct costOf(const QVariantMap& r)
{
    CostProduct p;
    p.code = db::text(r, QStringLiteral("CODIGO"));
    p.description = db::text(r, QStringLiteral("E5"));
    p.group = db::text(r, QStringLiteral("E26"));
    p.currency = db::text(r, QStringLiteral("E23"));
    // A cost never filled stays nullopt, distinct from a stored zero; costInReais counts both as
    // zero.
    if (!r.value(QStringLiteral("E19")).isNull()) p.cost = Money::fromVariant(r.value(QStringLiteral("E19")));
    return p;
}
} // namespace

db::Read<std::optional<CostProduct>> costProductByCode(const QString& code)
{
    QString error;
    const auto rows = db::selectRows(kProductFile,
                                     QStringLiteral("SELECT CODIGO, E5, E19, E23, E26 FROM ESTO WHERE CODIGO = ? COLLATE FOLD"),
                                     {code}, &error);
    if (!rows) return db::Read<std::optional<CostProduct>>::failure(error);
    // An unknown code is a successful read with no product, so callers can tell it from a failed
    // one.
    if (rows->isEmpty()) return db::Read<std::optional<CostProduct>>::of(std::nullopt);
    return db::Read<std::optional<CostProduct>>::of(costOf(rows->first()));
}

db::Read<QList<CostProduct>> costProductsOfGroup(const QString& group)
{
    QString error;
    const auto rows = db::selectRows(
        kProductFile, QStringLiteral("SELECT CODIGO, E5, E19, E23, E26 FROM ESTO WHERE E26 = ? ORDER BY E5 COLLATE FOLD, CODIGO"),
        {group}, &error);
    if (!rows) return db::Read<QList<CostProduct>>::failure(error);
    QList<CostProduct> out;
    for (const QVariantMap& r : *rows) out << costOf(r);
    return db::Read<QList<CostProduct>>::of(out);
}

Money costInReais(const CostProduct& p, const Money& rate)
{
    const QString currency = p.currency.trimmed().toUpper();
    const Money cost = p.cost.value_or(Money());
    if (currency == QLatin1String("REAL")) return cost.roundedCents();
    // The rate is rounded before multiplying: a cost of 10,00 at 5,127 uses 5,13 and gives 51,30,
    // where the full rate would give 51,27.
    if (currency == QStringLiteral("DÓLAR")) return (cost * rate.roundedCents().toDouble()).roundedCents();
    return Money();
}

} // namespace products

#include "products/core/listing.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"

#include "common/db.h"
#include "common/format.h"

#include <cmath>

namespace products {

namespace {
// A stored quantity in fixed point. Quantities written through Money carry at most four
// decimals and come back exactly from the scaled double; only others take the slow reading.
Money quantityOf(double v)
{
    const double scaled = v * Money::kScale;
    const double rounded = std::nearbyint(scaled);
    if (std::fabs(scaled - rounded) < 1e-6 && std::fabs(rounded) < 9e15) return Money::fromRaw(qint64(rounded));
    return Money::fromDouble(v);
}
} // namespace

QString quantityText(const Money& quantity) { return plainAmount(quantity); }

QString ListingLine::cell(int column) const
{
    static const QString pattern = QStringLiteral("###,###.00");
    switch (column) {
    case 0: return hasQuantity ? plainAmount(quantity) : QString();
    case 1: return code;
    case 2: return description;
    case 3: return hasFinalCost ? fmt::number(finalCost, pattern) : QString();
    case 4: return hasPrice ? fmt::number(price, pattern) : QString();
    case 5: return group;
    default: return status;
    }
}

Listing listProducts(ListFilter filter, const QString& group)
{
    Listing out;
    QString where;
    // The folded description index gives this order without a sort.
    QString order = QStringLiteral("E5 COLLATE FOLD");
    QVariantList params;
    switch (filter) {
    case ListFilter::All: break;
    case ListFilter::WithStock: where = QStringLiteral("WHERE COALESCE(E30, 0) > 0"); break;
    case ListFilter::NoStock: where = QStringLiteral("WHERE COALESCE(E30, 0) = 0"); break;
    case ListFilter::BelowMinimum: where = QStringLiteral("WHERE COALESCE(E30, 0) < COALESCE(E25, 0)"); break;
    case ListFilter::Group:
        where = QStringLiteral("WHERE E26 = ?");
        params << group;
        order = QStringLiteral("CODIGO COLLATE FOLD");
        break;
    }
    const QSqlDatabase conn = db::connection(kProductFile);
    if (!conn.isValid()) {
        out.ok = false;
        out.message = QString::fromUtf8(db::kNotDone);
        return out;
    }
    db::Query q(conn,
                QStringLiteral("SELECT E30, CODIGO, E5, E19, E22, E26, ST FROM ESTO %1 ORDER BY %2").arg(where, order),
                params);
    if (!q.exec()) {
        out.ok = false;
        out.message = q.error();
        return out;
    }
    {
        db::Query count(conn, QStringLiteral("SELECT COUNT(*) FROM ESTO %1").arg(where), params);
        if (count.exec() && count.next()) out.lines.reserve(count.value(0).toInt());
    }
    while (q.next()) {
        const QVariant e30 = q.value(0), e19 = q.value(3), e22 = q.value(4);
        ListingLine line;
        line.hasQuantity = !e30.isNull();
        line.hasFinalCost = !e19.isNull();
        line.hasPrice = !e22.isNull();
        line.quantity = line.hasQuantity ? quantityOf(e30.toDouble()) : Money();
        line.finalCost = Money::fromVariant(e19);
        line.price = Money::fromVariant(e22);
        line.code = q.str(1);
        line.description = q.str(2);
        line.group = q.str(5);
        line.status = q.str(6);
        const double qd = line.quantity.toDouble();
        out.quantity += line.quantity;
        out.costValue += line.finalCost * qd;
        out.saleValue += line.price * qd;
        out.lines.push_back(std::move(line));
    }
    return out;
}

} // namespace products

#include "products/core/listing.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"

#include "common/db.h"
#include "common/format.h"

namespace products {

QString quantityText(const Money& quantity) { return plainAmount(quantity); }

Listing listProducts(ListFilter filter, const QString& group)
{
    Listing out;
    QString where;
    QString order = QStringLiteral("E5 COLLATE FOLD, CODIGO");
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
    const QString pattern = QStringLiteral("###,###.00");
    while (q.next()) {
        const QVariant e30 = q.value(0), e19 = q.value(3), e22 = q.value(4);
        const Money quantity = e30.isNull() ? Money() : Money::fromDouble(e30.toDouble());
        const Money cost = Money::fromVariant(e19);
        const Money price = Money::fromVariant(e22);
        ListingLine line;
        line.quantity = e30.isNull() ? QString() : plainAmount(quantity);
        line.code = q.str(1);
        line.description = q.str(2);
        line.finalCost = e19.isNull() ? QString() : fmt::number(cost, pattern);
        line.price = e22.isNull() ? QString() : fmt::number(price, pattern);
        line.group = q.str(5);
        line.status = q.str(6);
        out.lines.push_back(std::move(line));
        const double qd = quantity.toDouble();
        out.quantity += quantity;
        out.costValue += cost * qd;
        out.saleValue += price * qd;
    }
    return out;
}

} // namespace products

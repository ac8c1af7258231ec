/*
 * Lists what a customer bought or was quoted, one grid row per stored line. Name and date are read
 * from the lines table itself, so no header is opened. The headings and the rows are built
 * separately and have to keep the same column order.
 */
#include "orders/core/history.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/money.h"
#include "orders/core/items.h"

namespace orders {

// Orders have seven columns and the other copies six, matching the cells purchaseHistory builds.
QStringList historyHeadings(Copy copy)
{
    QStringList h{QStringLiteral("Data"), QStringLiteral("NºPed."), QStringLiteral("Qtda."),
                  QStringLiteral("Descrição do Produto"), QStringLiteral("Vl.Unit."), QStringLiteral("Forma Pgto.")};
    if (copy == Copy::Orders) h << QStringLiteral("Vl.Total");
    return h;
}

db::Read<PurchaseHistory> purchaseHistory(Copy copy, const QString& name)
{
    using R = db::Read<PurchaseHistory>;
    QString error;
    const auto rows = db::selectRows(filesOf(copy).lines,
                                     QStringLiteral("SELECT A3, Codigo, P1, P3, P6, A15, P7 FROM PEDIDO WHERE A1 = ? "
                                                    "ORDER BY A3 DESC, Codigo DESC, LINHA"),
                                     {name}, &error);
    if (!rows) return R::failure(error);
    const QString pattern = QStringLiteral("###,###.00");
    // A null amount shows as an empty cell, so it can be told from a stored zero.
    const auto amount = [&](const QVariant& v) { return v.isNull() ? QString() : fmt::number(Money::fromVariant(v), pattern); };
    PurchaseHistory out;
    Money total;
    for (const QVariantMap& r : *rows) {
        const QVariant q = r.value("P1");
        // The quantity drops its trailing zeros: 1.5 shows as "1,5" and 2 as "2".
        QStringList cells{dates::isoToDisplay(db::text(r, "A3")), db::text(r, "Codigo"),
                          q.isNull() ? QString() : plainAmount(Money::fromDouble(q.toDouble())), db::text(r, "P3"), amount(r.value("P6")),
                          db::text(r, "A15")};
        if (copy == Copy::Orders) {
            cells << amount(r.value("P7"));
            total = total + Money::fromVariant(r.value("P7"));
        }
        out.rows << cells;
    }
    if (copy == Copy::Orders) out.total = fmt::number(total, pattern);
    return R::of(out);
}

} // namespace orders

#pragma once
// A counter sale as the sale screen hands it to its save: ten lines of the products numbered
// 1..`products`, 100,00 paid in cash, the rest in three instalments to the receivables, the stock
// lowered. Shared by the benchmarks that save sales (the sale save, another station's sales).

#include "bench/common/filling.h"
#include "frontdesk/core/salesave.h"

#include <QDate>

namespace bench {

inline frontdesk::SaleSheet saleSheet(int k, int products = 50000)
{
    frontdesk::SaleSheet s;
    s.table = frontdesk::kTable1;
    s.seller = name(3);
    s.customer = name(k);
    s.form = QString::fromUtf8("CARNÊ");
    Money total;
    for (int l = 0; l < 10; ++l) {
        const Money p = Money::fromCents(2500 + 100 * l);
        s.lines << frontdesk::SaleLine{"1", code(int((qint64(k) * 37 + l * 4999) % products + 1)), QString::fromUtf8(kGoods[l % 7]),
                                       p, p, {}, {}};
        total += p;
    }
    s.subtotal = s.total = total.toString();
    s.paid = "100,00";
    s.paidIn = "DINHEIRO";
    s.balance = (total - Money::fromReais(100)).toString();
    s.instalmentCount = "3";
    const Money each = ((total - Money::fromReais(100)) / 3.0).roundedCents();
    for (int n = 0; n < 3; ++n)
        s.instalments << frontdesk::InstalmentCells{QString::number(n + 1),
                                                    QDate::currentDate().addDays(30 * (n + 1)).toString("dd/MM/yyyy"), {},
                                                    (n < 2 ? each : total - Money::fromReais(100) - each - each).toString(),
                                                    s.form};
    s.toCash = "SIM";
    s.toReceivables = "SIM";
    s.costCentre = "VENDAS";
    s.salesLowerStock = "SIM";
    return s;
}

} // namespace bench

#pragma once
// A sales order's lines brought into the goods invoice: its customer and one invoice line per
// order line, with the ICMS and IPI rates the note's totals follow.

#include "common/db.h"
#include "documents/core/invoice.h"

namespace documents {

struct OrderForInvoice {
    QString number;         // as read: "00012"
    QString customer;       // the order's A1
    QList<InvoiceLine> lines;
};
// "12" -> "00012".
QString orderNumberForInvoice(const QString& typed);
// The order of that number (no lines when none is stored). The ICMS rate of a line is
// `natureRate` when it is a rate other than 0, else the product's E15 shown "###,###.00" (empty
// when no product has the code); the IPI rate is the order line's IPI, its value rate x total / 100.
db::Read<OrderForInvoice> orderForInvoice(const QString& typed, const QString& natureRate);
// A rate as typed ("18", "5,5"); nullopt when it is no number.
std::optional<double> invoiceRate(const QString& text);
// What a line adds: the ICMS base and value (nothing without a rate other than 0), the IPI value.
Money invoiceShare(const Money& total, const QString& rate);

} // namespace documents

#include "documents/core/invoiceimport.h"

#include "common/format.h"
#include "orders/core/documents.h"
#include "products/core/documentitem.h"
#include "products/core/movement.h"

namespace documents {

std::optional<double> invoiceRate(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}


Money invoiceShare(const Money& total, const QString& rate)
{
    const auto r = invoiceRate(rate);
    return r && *r != 0 ? total * (*r / 100.0) : Money();
}

namespace {
// The product's rate as the import shows it ("12" -> "12,00", 0,5 -> ",50"); a text that is no
// number stays as it is.
QString importedRate(const QString& stored)
{
    const auto r = invoiceRate(stored);
    return r ? fmt::number(*r, QStringLiteral("###,###.00")) : stored;
}
} // namespace

QString orderNumberForInvoice(const QString& typed)
{
    QString digits;
    for (QChar c : typed)
        if (fmt::isAsciiDigit(c)) digits += c;
    if (digits.isEmpty()) return {};
    return digits.size() >= 5 ? digits : digits.rightJustified(5, QLatin1Char('0'));
}

db::Read<OrderForInvoice> orderForInvoice(const QString& typed, const QString& natureRate)
{
    using R = db::Read<OrderForInvoice>;
    OrderForInvoice out;
    out.number = orderNumberForInvoice(typed);
    if (out.number.isEmpty()) return R::of(out);
    const auto doc = orders::storedDocument(orders::Copy::Orders, out.number);
    if (!doc.ok()) return R::failure(doc.error);
    if (!doc.value) return R::of(out);
    const auto nature = invoiceRate(natureRate);
    const bool byNature = nature && *nature != 0;
    for (const QVariantMap& row : doc.value->lines) {
        if (out.customer.isEmpty()) out.customer = db::text(row, QStringLiteral("A1"));
        InvoiceLine l;
        l.code = db::text(row, QStringLiteral("P2"));
        l.description = db::text(row, QStringLiteral("P3"));
        l.unit = db::text(row, QStringLiteral("P4"));
        l.quantity = row.value(QStringLiteral("P1")).toDouble();
        l.price = Money::fromVariant(row.value(QStringLiteral("P6")));
        l.total = Money::fromVariant(row.value(QStringLiteral("P7")));
        if (byNature) {
            l.icms = natureRate.trimmed();
        } else if (!l.code.trimmed().isEmpty()) {
            QString error;
            const auto p = products::documentProductByCode(l.code, &error);
            if (!error.isEmpty()) return R::failure(error);
            if (p) l.icms = importedRate(p->ipi);
        }
        const QVariant ipi = row.value(QStringLiteral("IPI"));
        if (!ipi.isNull() && ipi.toDouble() != 0) {
            l.ipiRate = products::quantityText(ipi.toDouble());
            l.ipiValue = invoiceShare(l.total, l.ipiRate);
        }
        l.imported = true;
        out.lines << l;
    }
    return R::of(out);
}

} // namespace documents

#include "documents/core/invoiceimport.h"

#include "common/format.h"
#include "orders/core/documents.h"
#include "products/core/documentitem.h"
#include "products/core/movement.h"

#include <cmath>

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

namespace {

// A number of an order line as the note's boxes take a typed one: a number, not below zero,
// within the range of an amount. An empty one is zero.
std::optional<double> lineNumber(const QVariant& v)
{
    if (v.isNull()) return 0.0;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? fmt::parseNumber(v.toString(), &ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < 0 || Money::fromDouble(d).outOfRange()) return std::nullopt;
    return d;
}

// An amount of an order line (stored ten-thousandths, or a text as shown): not below zero.
std::optional<Money> lineAmount(const QVariant& v)
{
    if (v.isNull()) return Money();
    std::optional<Money> m;
    bool whole = false;
    const qlonglong raw = v.toLongLong(&whole);
    if (whole && v.typeId() != QMetaType::Double) m = Money::fromRaw(raw);
    else if (v.typeId() == QMetaType::QString) m = Money::parse(v.toString());
    if (!m || m->outOfRange() || *m < Money()) return std::nullopt;
    return m;
}

} // namespace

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
    int item = 0;
    for (const QVariantMap& row : doc.value->lines) {
        ++item;
        if (out.customer.isEmpty()) out.customer = db::text(row, QStringLiteral("A1"));
        InvoiceLine l;
        l.code = db::text(row, QStringLiteral("P2"));
        l.description = db::text(row, QStringLiteral("P3"));
        l.unit = db::text(row, QStringLiteral("P4"));
        // The order's numbers are checked as typed ones would be: one that is no number, below zero
        // or past the range of an amount brings nothing into the note.
        const auto refuse = [&](const QString& what) {
            return R::failure(QStringLiteral("Pedido %1, item %2: %3. Nada foi importado.").arg(out.number).arg(item).arg(what));
        };
        const std::optional<double> quantity = lineNumber(row.value(QStringLiteral("P1")));
        if (!quantity) return refuse(QStringLiteral("quantidade inválida"));
        const std::optional<Money> price = lineAmount(row.value(QStringLiteral("P6")));
        const std::optional<Money> total = lineAmount(row.value(QStringLiteral("P7")));
        if (!price || !total) return refuse(QStringLiteral("valor inválido"));
        l.quantity = *quantity;
        l.price = *price;
        l.total = *total;
        if (byNature) {
            l.icms = natureRate.trimmed();
        } else if (!l.code.trimmed().isEmpty()) {
            QString error;
            const auto p = products::documentProductByCode(l.code, &error);
            if (!error.isEmpty()) return R::failure(error);
            if (p) l.icms = importedRate(p->ipi);
        }
        const std::optional<double> ipi = lineNumber(row.value(QStringLiteral("IPI")));
        if (!ipi) return refuse(QStringLiteral("IPI inválido"));
        if (*ipi != 0) {
            l.ipiRate = products::quantityText(*ipi);
            l.ipiValue = invoiceShare(l.total, l.ipiRate);
        }
        l.imported = true;
        out.lines << l;
    }
    return R::of(out);
}

} // namespace documents

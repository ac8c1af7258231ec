/*
 * Holds the rules of the counter sale: what the screen opens with, the lookup of products and
 * customers, and the arithmetic from one line to the instalments. lookUpProduct supplies the price
 * and stock texts that a line entry carries; makeLine turns the entry into a rounded subtotal,
 * linesTotal adds those up, saleTotal applies discount and surcharge, splitPaid finds what stays
 * open and buildInstalments spreads it over due dates. The functions share no state, so the caller
 * carries each result to the next step.
 */
#include "frontdesk/core/sale.h"
#include "registries/core/customer_search.h"
#include "frontdesk/core/paymentforms.h"

#include "common/format.h"
#include "products/core/counter.h"
#include "registries/core/customer.h"
#include "registries/core/employees.h"
#include "shell/core/company.h"

namespace frontdesk {

// The reads that can report an error share one text, cleared in between so that an earlier failure
// is not listed twice. A failed read does not stop the later ones, so the result can be partly
// filled with errors beside it.
SaleOpening openSale()
{
    SaleOpening o;
    for (const registries::EmployeeRow& e : registries::listEmployees(registries::EmployeeOrder::ByName))
        o.sellers << e.name;
    QString error;
    o.paidIn = paidInEntries(&error);
    if (!error.isEmpty()) o.errors << error;
    error.clear();
    const QList<PaymentForm> forms = paymentForms(&error);
    if (!error.isEmpty()) o.errors << error;
    for (const PaymentForm& f : forms) o.forms << f.name;
    if (!forms.isEmpty()) {
        o.firstForm = forms.first().name;
        o.firstFormToCash = forms.first().toCash;
    }
    error.clear();
    const QString rate = shell::exchangeRateText(&error);
    if (!error.isEmpty()) o.errors << error;
    if (!rate.trimmed().isEmpty())
        if (auto m = Money::parse(rate)) o.rate = fmt::money(*m);
    error.clear();
    const shell::Company c = shell::company(&error);
    if (!error.isEmpty()) o.errors << error;
    o.companyName = c.nome;
    o.companyPhone = c.fone;
    o.companyAddress = c.endereco;
    o.companyCity = c.cidade + QStringLiteral(" - ") + c.uf;
    o.salesLowerStock = c.x2;
    o.stockRule = c.x3;
    return o;
}

// Writes a decimal comma and no trailing zeros: 12.5 has whole 12 and fraction 5000, giving
// "12,5", and 12 gives "12". Between -1 and 0 the whole part is 0 and loses the sign, so it is put
// in front by hand. The padding to 4 digits must match Money::kScale.
QString plainNumber(const Money& m)
{
    const int64_t raw = m.raw();
    const int64_t whole = raw / Money::kScale;
    int64_t frac = std::abs(raw % Money::kScale);
    QString s = (raw < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (frac == 0) return s;
    QString f = QString::number(frac).rightJustified(4, '0');
    while (f.endsWith('0')) f.chop(1);
    return s + ',' + f;
}

// The text is empty when the table is unknown, its price is missing, the currency is neither REAL
// nor DÓLAR, or the rate cannot be parsed. A dollar price of 10 at a rate of 5,4321 becomes 10
// times 5,43, shown as "54,3".
QString priceFor(const QString& table, const QString& currency, const std::optional<Money>& e22,
                 const std::optional<Money>& e18, const std::optional<Money>& e10, const QString& rate,
                 bool byBarcode)
{
    const std::optional<Money>* price = nullptr;
    if (table == kTable1) price = &e22;
    else if (table == kTable2) price = &e18;
    else if (table == kTable3) price = &e10;
    if (!price || !price->has_value()) return {};
    const QString cur = currency.trimmed().toUpper();
    if (cur == QStringLiteral("REAL")) {
        if (table == kTable1 && !byBarcode) return fmt::money(**price);
        return plainNumber(**price);
    }
    if (cur == QStringLiteral("DÓLAR")) {
        // The rate as the screen shows it: rounded to centavos.
        const std::optional<Money> r = Money::parse(rate);
        if (!r) return {};
        return plainNumber(**price * r->roundedCents().toDouble());
    }
    return {};
}

// Only whole units count, because the integer division truncates: 0,9 is no stock, 1,5 is one
// unit. Empty or unreadable text is no stock either.
bool withoutStock(const QString& stock)
{
    if (stock.trimmed().isEmpty()) return true;
    const std::optional<Money> q = Money::parse(stock);
    if (!q) return true;
    return q->raw() / Money::kScale <= 0;
}

ProductHit lookUpProduct(const QString& typed, const QString& table, const QString& rate, bool refuseWithoutStock)
{
    ProductHit h;
    if (typed.isEmpty()) return h;
    const std::optional<products::CounterProduct> p = products::counterProduct(typed, &h.error);
    if (!p) return h;
    h.found = true;
    h.byBarcode = p->byBarcode;
    h.code = p->code;
    h.description = p->description;
    h.price = priceFor(table, p->currency, p->price1, p->price2, p->price3, rate, p->byBarcode);
    h.stock = p->stock;
    h.location = p->location;
    h.photo = p->photo;
    h.icms = p->icms;
    h.taxSituation = p->taxSituation;
    // The product is still returned in full; this is only a flag, and makeLine repeats the check
    // before it accepts the line.
    h.outOfStock = refuseWithoutStock && withoutStock(p->stock);
    return h;
}

// Lines read back show a leading zero (0,50) where lines entered on the screen show ,50.
QString SaleLine::unitPriceText() const
{
    return fmt::number(unitPrice, stored ? QStringLiteral("###,##0.00") : QStringLiteral("###,###.00"));
}
QString SaleLine::subtotalText() const
{
    return fmt::number(subtotal, stored ? QStringLiteral("###,##0.00") : QStringLiteral("###,###.00"));
}

// The order of the checks decides which outcome is reported: a zero quantity comes before a
// missing code, and missing stock before a missing price. The line is filled only when the outcome
// is Added.
LineResult makeLine(const LineEntry& e, bool refuseWithoutStock)
{
    LineResult r;
    const QString qty = e.quantity.trimmed();
    const std::optional<Money> q = qty.isEmpty() ? std::nullopt : Money::parse(qty);
    if (q && q->isZero()) {
        r.outcome = LineOutcome::ZeroQuantity;
        return r;
    }
    if (e.code.isEmpty()) {
        r.outcome = LineOutcome::NoCode;
        return r;
    }
    if (qty.isEmpty() || e.description.isEmpty()) {
        r.outcome = LineOutcome::Incomplete;
        return r;
    }
    if (refuseWithoutStock && withoutStock(e.stock)) {
        r.outcome = LineOutcome::OutOfStock;
        return r;
    }
    const std::optional<Money> price = e.price.trimmed().isEmpty() ? std::nullopt : Money::parse(e.price);
    if (!q || !price) {
        r.outcome = LineOutcome::NoPrice;
        return r;
    }
    r.outcome = LineOutcome::Added;
    // The subtotal is the cents shown and stored, so the total is the sum of what the lines print.
    r.line = SaleLine{qty, e.code, e.description, *price, (*price * q->toDouble()).roundedCents(), e.icms,
                      e.taxSituation};
    return r;
}

// Rounding comes before adding, so three subtotals of 0,004 total 0,00 and not 0,01.
Money linesTotal(const QList<SaleLine>& lines)
{
    Money t;
    for (const SaleLine& l : lines) t += l.subtotal.roundedCents();
    return t;
}

// Both percentages are taken from the subtotal, not one after the other: 200 with 10 off and 5 on
// gives 200 - 20 + 10 = 190, or 195 when they are amounts. No total is given unless both texts
// parse.
std::optional<Money> saleTotal(const Money& subtotal, const QString& discount, const QString& surcharge, bool percent)
{
    const std::optional<Money> d = Money::parse(discount.trimmed());
    const std::optional<Money> s = Money::parse(surcharge.trimmed());
    if (!d || !s) return std::nullopt;
    if (!percent) return subtotal - *d + *s;
    return subtotal - subtotal * (d->toDouble() / 100.0) + subtotal * (s->toDouble() / 100.0);
}

// The first value is what is still owed, the second what was paid in excess, and at least one is
// zero: 100 paid with 80 gives 20 and 0, with 120 gives 0 and 20.
PaidSplit splitPaid(const Money& total, const Money& paid)
{
    if (paid >= total) return {Money(), paid - total};
    return {total - paid, Money()};
}

QList<Instalment> buildInstalments(const Money& balance, int count, const QDate& first, const QString& form)
{
    QList<Instalment> out;
    // Nothing left to pay makes no instalment: a 0,00 row would become a 0,00 receivable.
    if (count <= 0 || balance <= Money()) return out;
    const Money each = (balance / double(count)).roundedCents();
    Money given;
    for (int n = 1; n <= count; ++n) {
        // The last instalment takes what rounding left over, so the sum is exactly the balance:
        // 100 in 3 gives 33,33, 33,33 and 33,34.
        const Money v = n == count ? balance - given : each;
        given += v;
        // Due dates are 30 days apart, not a calendar month, so the day of the month drifts.
        out << Instalment{n, first.addDays(30LL * (n - 1)), QString(), v, form};
    }
    return out;
}

// The text is read as decimal, so "030" means 30 days after today; empty or non-numeric text gives
// no date.
std::optional<QDate> firstDueDate(const QString& days, const QDate& today)
{
    bool ok = false;
    const int n = days.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return today.addDays(n);
}

CustomerHit customerByName(const QString& name)
{
    CustomerHit h;
    if (name.isEmpty()) return h;
    const std::optional<QVariantMap> r = registries::customerByField(QStringLiteral("A1"), name, &h.error);
    if (!r) return h;
    h.found = true;
    h.code = db::text(*r, "CODIGO");
    h.document = db::text(*r, "A23");
    // A24 stands in only when A23 is empty.
    if (h.document.isEmpty()) h.document = db::text(*r, "A24");
    h.phone = db::text(*r, "A4");
    h.blocked = db::text(*r, "A42") == QStringLiteral("S");
    return h;
}

// Pages through the same A1 column that customerByName searches, so a name picked from the list
// can be looked up there.
std::optional<QList<QStringList>> customerNamesPage(const QStringList* after, int count, QString* error)
{
    return registries::customerNamesPage(QStringLiteral("A1"), after, count, error);
}

QString customerNameStartingWith(const QString& prefix)
{
    return registries::customerNameStartingWith(QStringLiteral("A1"), prefix);
}

} // namespace frontdesk

/*
 * Keeps the item grid of an order or budget, its totals and its receipts plan, all held as the
 * texts the screen shows. A look-up fills an entry, launchItem turns the entry into one or more
 * lines, and the totals are then worked out again from those lines; takeBackItem reverses this.
 * Amounts are parsed from text, calculated as Money and written back as text at each step. The
 * product's commission is the exception: it is a running sum, adjusted as lines come and go. Only
 * registering a product writes to the database.
 */
#include "orders/core/items.h"
#include "common/fold.h"

#include "common/db.h"
#include "common/format.h"
#include "products/core/product.h"
#include "products/core/stock.h"

namespace orders {

namespace {

const QString kZero = QStringLiteral("0,00");
const QString kSubtotalPattern = QStringLiteral("###,###.00");

QString money(const Money& m) { return fmt::money(m); }

// A quantity as typed ("1,5"), nullopt when it does not read.
std::optional<double> quantityOf(const QString& text)
{
    bool ok = false;
    const double q = fmt::parseNumber(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return q;
}

// Goes through Money, so a product of quantities keeps at most four decimals.
QString plainNumber(double v)
{
    return plainAmount(Money::fromDouble(v));
}

// The error is copied before the product is tested, so a failed read stays distinguishable from a
// product that does not exist.
ItemLookUp fromProduct(const std::optional<products::DocumentProduct>& p, const QString& error,
                       const QString& table, const QString& type, const QString& rate)
{
    ItemLookUp out;
    out.error = error;
    if (!p) return out;
    out.found = true;
    out.code = p->code;
    out.description = p->description;
    out.unit = p->unit;
    out.stock = p->stock;
    out.ipi = p->ipi;
    out.commissionPct = p->commission;
    out.price = itemPrice(*p, table, type, rate);
    return out;
}

} // namespace

// The order of the pointers is the order of the grid's columns. Missing cells leave their fields
// at the default and extra cells are ignored. The component flag is not a cell, so a caller that
// needs it sets it afterwards.
ItemLine ItemLine::fromCells(const QStringList& c)
{
    ItemLine l;
    QString* fields[] = {&l.quantity, &l.code, &l.description, &l.unit, &l.price, &l.subtotal, &l.commission, &l.ipi};
    for (int i = 0; i < 8 && i < c.size(); ++i) *fields[i] = c.at(i);
    return l;
}

Receipt Receipt::fromCells(const QStringList& c)
{
    Receipt r;
    QString* fields[] = {&r.due, &r.type, &r.document, &r.destination, &r.amount};
    for (int i = 0; i < 5 && i < c.size(); ++i) *fields[i] = c.at(i);
    return r;
}

// For typed boxes: an unreadable text comes back as nullopt so the caller can refuse it, where
// cellAmount takes it as zero.
std::optional<Money> fieldAmount(const QString& text)
{
    return Money::parse(text.trimmed());
}

Money cellAmount(const QString& text)
{
    return Money::parse(text.trimmed()).value_or(Money());
}

QString plainAmount(const Money& m)
{
    // The raw value counts ten-thousandths: 15000 gives "1,5", 100000 gives "10" and -5 gives
    // "-0,0005". The sign is written separately because a whole part of 0 would lose it.
    const qint64 raw = m.raw();
    const qint64 whole = std::abs(raw) / 10000;
    QString frac = QString::number(std::abs(raw) % 10000).rightJustified(4, '0');
    while (frac.endsWith('0')) frac.chop(1);
    QString s = (raw < 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (!frac.isEmpty()) s += ',' + frac;
    return s;
}

// ---- item entry

std::optional<QString> itemPrice(const products::DocumentProduct& p, const QString& table, const QString& type,
                                 const QString& rate)
{
    // The result has three forms: a price, an empty text when the table is not one of the three,
    // and nullopt when the currency is neither of the two known. A purchase order takes the cost
    // whatever the table. A known table without a price gives "0".
    std::optional<Money> price;
    bool priced = true;
    if (type == kPurchaseOrder) price = p.cost;
    else if (table == QLatin1String("TABELA 1")) price = p.price1;
    else if (table == QLatin1String("TABELA 2")) price = p.price2;
    else if (table == QLatin1String("TABELA 3")) price = p.price3;
    else priced = false;
    const QString currency = p.currency.trimmed().toUpper();
    if (currency == QLatin1String("REAL")) return priced ? plainAmount(price.value_or(Money())) : QString();
    if (currency == QStringLiteral("DÓLAR")) {
        if (!priced) return QString();
        // The rate as its label shows it, rounded to centavos; the product keeps four places.
        const Money r = cellAmount(rate).roundedCents();
        // With a price of 10 and a rate of "5,4321", the rate becomes 5,43 and the result is
        // "54,3".
        return plainAmount(price.value_or(Money()) * r.toDouble());
    }
    return std::nullopt;
}

ItemLookUp lookUpItemByCode(const QString& typed, const QString& table, const QString& type, const QString& rate)
{
    if (typed.trimmed().isEmpty()) return {};
    QString error;
    const auto p = products::documentProductByCode(typed, &error);
    return fromProduct(p, error, table, type, rate);
}

ItemLookUp lookUpItemByDescription(const QString& description, const QString& table, const QString& type,
                                   const QString& rate)
{
    if (description.trimmed().isEmpty()) return {};
    QString error;
    const auto p = products::documentProductByDescription(description, &error);
    // Products and kits are both searched, since a description may name either one. If the kit
    // read fails, the product's data is still returned, and an error from the product read takes
    // precedence over the kit's.
    ItemLookUp out = fromProduct(p, error, table, type, rate);
    QString kitError;
    const auto kit = frontdesk::kitRows(description, &kitError);
    if (!kit) {
        if (out.error.isEmpty()) out.error = kitError;
        return out;
    }
    // A kit wins over a product of the same description: code, unit and price are replaced, while
    // stock, IPI and commission keep what the product gave.
    if (!kit->isEmpty()) {
        out.found = true;
        out.kit = true;
        out.code = kKitCode;
        out.unit = QStringLiteral("CONJ");
        out.price = frontdesk::kitPrice(*kit, rate);
    }
    return out;
}

Launched launchItem(DocumentBody& body, const ItemEntry& entry, const QString& rate)
{
    Q_UNUSED(rate);
    // The kit is read only when its rows will be needed. If that read fails, the body is left
    // untouched and the error is returned.
    if (entry.code == kKitCode && !entry.quantity.trimmed().isEmpty()) {
        QString error;
        const auto kit = frontdesk::kitRows(entry.description, &error);
        if (!kit) {
            Launched l;
            l.error = error;
            return l;
        }
        return launchItem(body, entry, *kit);
    }
    return launchItem(body, entry, QList<frontdesk::KitRow>{});
}

// Every check comes before the first change to the body, so a refused entry leaves lines and
// totals as they were. A quantity of "0" or a missing code or description returns the default
// outcome without adding anything.
Launched launchItem(DocumentBody& body, const ItemEntry& entry, const QList<frontdesk::KitRow>& kit)
{
    Launched out;
    const QString qtyText = entry.quantity.trimmed();
    if (qtyText.isEmpty()) {
        out.outcome = Launch::NeedQuantity;
        return out;
    }
    if (qtyText == QLatin1String("0") || entry.code.trimmed().isEmpty() || entry.description.trimmed().isEmpty())
        return out;
    const auto qty = quantityOf(qtyText);
    if (!qty) {
        out.outcome = Launch::BadQuantity;
        return out;
    }
    const auto price = fieldAmount(entry.price);
    if (!price) {
        out.outcome = Launch::BadPrice;
        return out;
    }
    // Kept unrounded for the commission below. Three pieces at 10,00 with 5 percent give a
    // subtotal of 30,00 and a commission of 1,50.
    const Money subtotal = *price * *qty;
    ItemLine l;
    l.quantity = qtyText;
    l.code = entry.code;
    l.description = entry.description;
    l.unit = entry.unit;
    l.price = money(*price);
    l.subtotal = fmt::number(subtotal, kSubtotalPattern);
    Money commission;
    if (entry.code == kKitCode) {
        out.kit = true;
        // The kit's commission comes from its first row; a name that is no kit has none.
        if (!kit.isEmpty()) {
            commission = subtotal * (kit.first().commission.value_or(0) / 100.0);
            l.commission = fmt::number(commission, kSubtotalPattern);
        }
        l.ipi = QStringLiteral("0");
        body.lines << l;
        // Components follow their kit row directly, which takeBackItem relies on. Their quantity
        // is multiplied out, so 2 kits holding 3 of a part give "6", and they are priced at zero
        // because the kit row carries the whole amount.
        for (const frontdesk::KitRow& k : kit) {
            ItemLine c;
            c.quantity = plainNumber(*qty * k.quantity);
            c.code = k.code;
            c.description = QStringLiteral(">") + k.description;
            c.unit = QStringLiteral(" ");
            c.price = kZero;
            c.subtotal = kZero;
            c.commission = QStringLiteral("0");
            c.ipi = QStringLiteral("0");
            c.component = true;
            body.lines << c;
        }
    } else {
        // A line without a commission percentage carries none.
        if (const auto pct = quantityOf(entry.commissionPct); pct && !entry.commissionPct.trimmed().isEmpty())
            commission = subtotal * (*pct / 100.0);
        // An unreadable percentage also ends here as a zero commission; it does not stop the
        // launch.
        l.commission = money(commission);
        l.ipi = entry.ipi.trimmed().isEmpty() ? QStringLiteral("0") : entry.ipi.trimmed();
        body.lines << l;
    }
    // Added to the running figure, because recomputeTotals does not touch the commission.
    body.totals.commission = money(cellAmount(body.totals.commission) + commission.roundedCents());
    recomputeTotals(body);
    out.outcome = Launch::Added;
    return out;
}

std::optional<ItemEntry> takeBackItem(DocumentBody& body, int row)
{
    if (row < 0 || row >= body.lines.size()) return std::nullopt;
    // Taken as a copy, since the row is removed before its values are last used.
    const ItemLine l = body.lines.at(row);
    ItemEntry e{l.quantity, l.code, l.description, l.unit, l.price, {}, {}};
    int end = row + 1;
    // A kit row takes its component rows with it.
    if (!l.component && l.code == kKitCode)
        while (end < body.lines.size() && body.lines.at(end).component) ++end;
    // A kit at row 3 with two components ends at 6, so three rows go.
    body.lines.remove(row, end - row);
    // A component's commission was never added to the total, so nothing is subtracted for it.
    if (!l.component)
        body.totals.commission = money(cellAmount(body.totals.commission) - cellAmount(l.commission));
    recomputeTotals(body);
    return e;
}

// Returns nullopt only when the read failed, so the caller does not take an error for an
// unregistered product.
std::optional<bool> productRegistered(const QString& code, QString* error)
{
    QString err;
    const auto p = products::documentProductByCode(code, &err);
    if (!err.isEmpty()) {
        if (error) *error = err;
        return std::nullopt;
    }
    // A barcode is no code: registering under it is offered only when no CODIGO holds it.
    return p && fold::same(p->code, code);
}

db::Result registerItemProduct(const ItemLine& line, const QString& supplier)
{
    db::Transaction tx(products::kProductFile);
    if (!tx.ok()) return tx.status();
    // A price that does not read is registered as zero.
    products::addShortProduct(tx, products::ShortProduct{line.code, line.description, line.unit,
                                                         cellAmount(line.price), supplier});
    return tx.commit();
}

std::optional<QString> productNotes(const QString& code, QString* error)
{
    if (code.trimmed().isEmpty()) return std::nullopt;
    QString err;
    const auto p = products::documentProductByCode(code, &err);
    if (!err.isEmpty() && error) *error = err;
    // As in productRegistered, a match by barcode alone does not count.
    if (!p || !fold::same(p->code, code)) return std::nullopt;
    return p->notes;
}

// Leaves body.totals alone; a recount is needed before the totals reflect the zeros.
void zeroItemValues(DocumentBody& body)
{
    for (ItemLine& l : body.lines) {
        l.price = kZero;
        l.subtotal = kZero;
    }
}

// ---- totals

namespace {
// Decides whether component rows count. For 2 kits of 3 parts each, the pieces are 2 without
// components and 8 with them. A quantity that does not read adds nothing.
void countLines(DocumentBody& body, bool components)
{
    Money products;
    double pieces = 0;
    for (const ItemLine& l : body.lines) {
        if (l.component && !components) continue;
        products += cellAmount(l.subtotal);
        pieces += quantityOf(l.quantity).value_or(0);
    }
    body.totals.pieces = plainNumber(pieces);
    body.totals.items = money(products);
}
} // namespace

void recountItems(DocumentBody& body) { countLines(body, true); }

// The order matters: the products figure comes from the fresh count, the percentages are taken on
// it, and the total is set last from all of them.
void recomputeTotals(DocumentBody& body)
{
    countLines(body, false);
    Totals& t = body.totals;
    const Money products = cellAmount(t.items);
    t.products = t.items;
    t.ipi = ipiTotal(body.lines);
    // A percentage that does not read leaves the discount or surcharge as it stands. Otherwise 5
    // percent on 200,00 writes "10" over it.
    for (auto [pct, value] : {std::pair{&t.discountPct, &t.discount}, std::pair{&t.surchargePct, &t.surcharge}})
        if (const auto p = quantityOf(*pct)) *value = plainAmount(products * (*p / 100.0));
    setTotal(t);
}

QString ipiTotal(const QList<ItemLine>& lines)
{
    Money sum;
    for (const ItemLine& l : lines) {
        const double pct = quantityOf(l.ipi).value_or(0);
        // Rounded after each line, not once at the end: two lines of 10,04 at 10 percent give
        // 2,00, where the unrounded sum of 2,008 would give 2,01.
        sum = (sum + cellAmount(l.subtotal) * (pct / 100.0)).roundedCents();
    }
    return money(sum);
}

// Works only from the texts in the totals, so those have to be current before it is called.
void setTotal(Totals& t)
{
    t.total = money(cellAmount(t.products) - cellAmount(t.discount) + cellAmount(t.ipi) + cellAmount(t.surcharge));
}

namespace {
// A blank percentage becomes zero and clears the value with it. One that does not read changes
// neither the value nor the total.
void leavePct(Totals& t, QString& pct, QString& value)
{
    if (pct.trimmed().isEmpty()) pct = kZero;
    const auto p = quantityOf(pct);
    if (!p) return;
    value = plainAmount(cellAmount(t.products) * (*p / 100.0));
    setTotal(t);
}
} // namespace

void leaveDiscount(Totals& t) { leavePct(t, t.discountPct, t.discount); }
void leaveSurcharge(Totals& t) { leavePct(t, t.surchargePct, t.surcharge); }

// The typed IPI stands until the next recomputeTotals, which replaces it with the sum from the
// lines.
void leaveIpi(Totals& t)
{
    if (t.ipi.trimmed().isEmpty()) t.ipi = kZero;
    setTotal(t);
}

void leaveCommissionPct(Totals& t)
{
    if (t.commission.trimmed().isEmpty()) t.commission = kZero;
    // Zero means no overall percentage, so the commission gathered from the items stays. Any other
    // readable percentage replaces it: 2 on a total of 195,00 gives 3,90.
    if (t.commissionPct.trimmed() == QLatin1String("0")) return;
    const auto p = quantityOf(t.commissionPct);
    if (!p) return;
    t.commission = money(cellAmount(t.total) * (*p / 100.0));
}

// ---- receipts plan

Receipt receiptRow(const QDate& due, const QString& type, const QString& document, const QString& destination,
                   const Money& amount, const QString& number)
{
    return {due.toString(QStringLiteral("dd/MM/yyyy")), type, document + '/' + number, destination, money(amount)};
}

QString instalmentValue(const QString& total, const QString& count)
{
    const int n = count.trimmed().toInt();
    // Also catches a count that does not read, which toInt returns as 0, and so avoids dividing by
    // zero.
    if (n <= 0) return {};
    return money((cellAmount(total) / double(n)).roundedCents());
}

QList<Receipt> instalments(const QDate& first, int count, const QString& type, const QString& document,
                           const QString& destination, const Money& value, const Money& total,
                           const QString& number)
{
    QList<Receipt> out;
    if (count <= 0) return out;
    // Tells a calculated value from one the user typed. A typed value is repeated as it is, even
    // if the sum then differs from the total.
    const bool computed = (total / double(count)).roundedCents() == value.roundedCents();
    QDate due = first;
    for (int n = 1; n <= count; ++n) {
        // For 100,00 in 3 the value is 33,33, so the last instalment becomes 100,00 less 66,66,
        // which is 33,34.
        Money amount = value;
        // The computed instalments add up to the total: the last takes the centavos left over.
        if (computed && n == count) amount = total - value * double(count - 1);
        // The instalment's number goes before the document and the order's number after it: the
        // second one of document "A" for order "00012" reads "2A/00012".
        out << receiptRow(due, type, QString::number(n) + document, destination, amount, number);
        // Steps by 30 days, not by calendar month: after 31/01 comes 02/03 in a common year.
        due = due.addDays(30);
    }
    return out;
}

QString receiptsTotal(const QList<Receipt>& receipts)
{
    Money sum;
    for (const Receipt& r : receipts) sum += cellAmount(r.amount);
    return money(sum);
}

QList<QStringList> stockEntryRows(const QList<ItemLine>& lines)
{
    QList<QStringList> out;
    for (const ItemLine& l : lines) {
        const auto amount = [](const QString& s) {
            // Parsed only as a test: a readable amount keeps its text unchanged and anything else
            // becomes "0". Component rows are passed on like the others.
            const auto m = Money::parse(s.trimmed());
            return m ? s : QStringLiteral("0");
        };
        out << QStringList{l.quantity, l.code, l.description, amount(l.price), amount(l.subtotal), QStringLiteral("NÃO")};
    }
    return out;
}

} // namespace orders

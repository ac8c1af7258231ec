/*
 * Works out, stores, finds and prepares for print the consignments, which are one header row plus
 * numbered line rows. Values come from the screen as text and are parsed here. An entry becomes
 * one line, or a kit head followed by its components; the totals are computed from those lines,
 * and saving writes header and lines and takes the stock that deleting gives back. A kit's head
 * carries the money and its components carry the stock, a split that the entry, totals, save and
 * delete code must all respect. Each write commits once, as its last step.
 */
#include "frontdesk/core/consignment.h"
#include "frontdesk/core/sale.h"

#include "common/core/numbering.h"
#include "common/core/instance.h"
#include "common/core/listfile.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "products/core/documentitem.h"
#include "products/core/product.h"
#include "products/core/stock.h"
#include "registries/core/customer.h"
#include "registries/core/employees.h"
#include "registries/core/people.h"

namespace frontdesk {

namespace {

const QString kNotDone = QString::fromUtf8(db::kNotDone);

// Text that does not parse counts as zero. A caller that must tell bad input from a zero has to
// call Money::parse itself, as saveConsignment() does before it writes.
Money amount(const QString& text)
{
    return Money::parse(text.trimmed()).value_or(Money());
}

// Also reads percentages. Going through Money makes quantities, percentages and amounts accept the
// same typed forms.
double quantity(const QString& text)
{
    return amount(text).toDouble();
}

// A stored number shown as the screen shows a typed one ("1,5", "3").
QString plainOf(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty()) return {};
    return plainNumber(Money::fromDouble(v.toDouble()));
}

QString moneyOf(const QVariant& v, const QString& pattern = QStringLiteral("###,##0.00"))
{
    // A null column stays blank instead of showing as a zero.
    if (v.isNull()) return {};
    return fmt::number(Money::fromVariant(v), pattern);
}

// Blank text is stored as 0, not as null. The quantity P1 is not written through here, because a
// null there has a meaning of its own.
QVariant numberOrZero(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant(0.0) : QVariant(quantity(text));
}

// Removal, component marking and stock taking depend on this exact match. makeEntryLines() and
// deleteConsignment() compare with the same code directly, so a change to the test has to reach
// them too.
bool isKitHead(const ConsignmentLine& l) { return l.code == kKitCode; }

ConsignmentSaved refused(ConsignmentRefusal why, const QString& message)
{
    ConsignmentSaved s;
    s.refusal = why;
    s.result = db::Result::failure(message);
    return s;
}

ConsignmentProduct fromProduct(const std::optional<products::DocumentProduct>& p, const QString& error,
                               const QString& table, const QString& rate)
{
    // The error text goes out with or without a product, and found is set only with one, so a
    // caller can tell a failed read from an unknown product. The price can still be empty for a
    // product that was found, when its currency or the chosen table is not recognised.
    ConsignmentProduct out;
    out.error = error;
    if (!p) return out;
    out.found = true;
    out.code = p->code;
    out.description = p->description;
    out.unit = p->unit;
    out.stock = p->stock;
    out.ipi = p->ipi;
    out.commission = p->commission;
    out.price = consignmentPrice(table, p->currency, p->price1, p->price2, p->price3, rate);
    return out;
}

} // namespace

// These are the fields whose values saveConsignment() repeats on every line row. It keeps its own
// lists, split by text, money and number, so a field added here must be added there as well.
QStringList consignmentHeaderFields()
{
    return {"A1", "A3", "A4", "A6", "A9", "A11", "A12", "A13", "A19", "A22", "A24", "A25", "A36",
            "A39", "A41", "A42", "A43", "A44", "A45", "IP"};
}

// ---- opening

QString proposedConsignmentNumber(QString* error)
{
    Q_UNUSED(error);
    return db::proposedNumber(kConsignmentHeaderFile, kDocumentHeaderTable, QStringLiteral("CODIGO"),
                           kDocumentNumberWidth);
}

QString consignmentNumberText(const QString& typed)
{
    const QString t = typed.trimmed();
    // Text that does not begin with a digit comes back exactly as typed, outer blanks included.
    // Otherwise the leading number is padded to the document width, so that a number typed short
    // matches the stored key.
    if (t.isEmpty() || !fmt::isAsciiDigit(t.at(0))) return typed;
    return fmt::pad(db::leadingNumber(t), kDocumentNumberWidth);
}

ConsignmentOpening openConsignment()
{
    // A failed read does not stop the opening: its text is added to errors and the remaining parts
    // are still filled. The error variable is shared, so it is cleared before each later step;
    // otherwise an old text would be listed a second time.
    ConsignmentOpening o;
    QString error;
    o.positions = consignmentPositions(&error);
    if (!error.isEmpty()) o.errors << error;
    error.clear();
    o.clauses = consignmentClauses(&error);
    if (!error.isEmpty()) o.errors << error;
    // Must be taken before the next clear. It keeps the failure of the clauses apart from the
    // common list.
    o.clausesError = error;
    o.sellers = registries::sellerNames();
    error.clear();
    const QString rate = shell::exchangeRateText(&error);
    if (!error.isEmpty()) o.errors << error;
    // A blank or unreadable rate leaves o.rate as it was initialised and adds no error.
    if (!rate.trimmed().isEmpty())
        if (auto m = Money::parse(rate)) o.rate = fmt::money(*m);
    o.number = proposedConsignmentNumber();
    return o;
}

// ---- look-ups

QMap<QString, QString> sellerContact(const QString& name)
{
    // Comes back empty for a blank name and for an unknown seller alike.
    QMap<QString, QString> out;
    if (name.trimmed().isEmpty()) return out;
    const std::optional<registries::EmployeeRecord> e = registries::employeeByName(name);
    if (!e) return out;
    // Screen field first, employee column second: A4 on the screen is filled from X20.
    const QList<std::pair<const char*, const char*>> map{{"A4", "X20"}, {"A6", "X21"}, {"A25", "X14"},
                                                         {"A24", "X15"}, {"A9", "X16"}, {"A11", "X17"},
                                                         {"A12", "X18"}, {"A13", "X19"}};
    for (const auto& [field, column] : map) out[field] = e->value(column);
    return out;
}

QMap<QString, QString> customerContact(const QString& field, const QString& text, QString* error)
{
    QMap<QString, QString> out;
    if (text.trimmed().isEmpty()) return out;
    const std::optional<QVariantMap> r = registries::customerByField(field, text, error);
    if (!r) return out;
    // The customer's columns have the same names as the screen fields, so no mapping is needed
    // here, unlike in sellerContact().
    for (const char* f : {"A1", "A4", "A6", "A9", "A11", "A12", "A13", "A24", "A25"})
        out[QString::fromLatin1(f)] = db::text(*r, f);
    return out;
}

std::optional<QString> consignmentPrice(const QString& table, const QString& currency, const std::optional<Money>& e22,
                                        const std::optional<Money>& e18, const std::optional<Money>& e10,
                                        const QString& rate)
{
    // A pointer tells two cases apart: an unknown table gives no price at all, while a known table
    // whose price is missing counts as zero. For example, with kTable2 and no e18, a REAL product
    // costs 0,00. A currency other than REAL or DÓLAR also gives no price.
    const std::optional<Money>* price = nullptr;
    if (table == kTable1) price = &e22;
    else if (table == kTable2) price = &e18;
    else if (table == kTable3) price = &e10;
    if (!price) return std::nullopt;
    const Money p = price->value_or(Money());
    const QString cur = currency.trimmed().toUpper();
    if (cur == QStringLiteral("REAL")) return fmt::money(p);
    if (cur == QStringLiteral("DÓLAR")) {
        // The rate as the label shows it: rounded to centavos.
        const Money r = amount(rate).roundedCents();
        // With a price of 10.00 and a rate of 5.4321, the rate becomes 5.43 first and the result
        // is 54.30, not 54.32.
        return fmt::money((p * r.toDouble()).roundedCents());
    }
    return std::nullopt;
}

ConsignmentProduct consignmentProduct(const QString& typed, const QString& table, const QString& rate)
{
    QString error;
    const auto p = products::documentProductByCode(typed, &error);
    return fromProduct(p, error, table, rate);
}

ConsignmentProduct consignmentProductByDescription(const QString& description, const QString& table,
                                                   const QString& rate)
{
    QString error;
    const auto p = products::documentProductByDescription(description, &error);
    return fromProduct(p, error, table, rate);
}

std::optional<QList<KitRow>> kitRows(const QString& name, QString* error)
{
    // An empty list means a blank or unknown name, while nullopt means the read failed. The rowid
    // order matters: kitPrice() and makeEntryLines() take the kit's price and commission from the
    // first row, so another order could change both.
    QList<KitRow> out;
    if (name.trimmed().isEmpty()) return out;
    const auto rows = db::selectRows(
        kKitFile,
        QStringLiteral("SELECT COD, DESCRICAO, QTDA, K4, COMI FROM KIT WHERE NOME = ? COLLATE FOLD ORDER BY rowid"),
        {name}, error);
    if (!rows) return std::nullopt;
    for (const QVariantMap& r : *rows) {
        KitRow k;
        k.code = db::text(r, "COD");
        k.description = db::text(r, "DESCRICAO");
        k.quantity = r.value("QTDA").toDouble();
        if (!r.value("K4").isNull()) k.value = Money::fromVariant(r.value("K4"));
        if (!r.value("COMI").isNull() && !r.value("COMI").toString().isEmpty()) k.commission = r.value("COMI").toDouble();
        out << k;
    }
    return out;
}

std::optional<QStringList> kitNames(QString* error)
{
    const auto rows = db::selectRows(
        kKitFile, QStringLiteral("SELECT DISTINCT NOME COLLATE FOLD AS NOME FROM KIT WHERE NOME <> '' ORDER BY NOME COLLATE FOLD"),
        {}, error);
    if (!rows) return std::nullopt;
    QStringList out;
    for (const QVariantMap& r : *rows) out << db::text(r, "NOME");
    return out;
}

namespace {
// Kit names after `after` (all from the first when null), at most count, as page rows.
std::optional<QList<QStringList>> kitNamesPage(const QString* after, int count, QString* error)
{
    // DISTINCT, the comparison and the order all use the FOLD collation. If one of them differed,
    // a page could repeat or skip a kit at its edge. The strict > begins right after the last name
    // already shown.
    const QString sql = after ? QStringLiteral("SELECT DISTINCT NOME COLLATE FOLD AS NOME FROM KIT WHERE NOME > ? COLLATE FOLD "
                                               "ORDER BY NOME COLLATE FOLD LIMIT ?")
                              : QStringLiteral("SELECT DISTINCT NOME COLLATE FOLD AS NOME FROM KIT WHERE NOME <> '' "
                                               "ORDER BY NOME COLLATE FOLD LIMIT ?");
    const QVariantList params = after ? QVariantList{*after, count} : QVariantList{count};
    const auto rows = db::selectRows(kKitFile, sql, params, error);
    if (!rows) return std::nullopt;
    QList<QStringList> out;
    // The kit code in the third column marks the row as a kit; descriptionsAndKitsPage() looks at
    // it to know where to go on.
    for (const QVariantMap& r : *rows) out << QStringList{db::text(r, "NOME"), QString(), kKitCode};
    return out;
}
} // namespace

std::optional<QList<QStringList>> descriptionsAndKitsPage(const QStringList* after, int count, QString* error)
{
    // The last row shown tells which of the two lists the paging has reached. Once it is a kit,
    // the products are finished and only kits are read.
    if (after && after->value(2) == kKitCode) {
        const QString name = after->value(0);
        return kitNamesPage(&name, count, error);
    }
    auto page = products::descriptionsPage(after, count, error);
    if (!page || page->size() >= count) return page;
    // The products are all listed: the kits follow.
    auto kits = kitNamesPage(nullptr, count - int(page->size()), error);
    // With a count of 50 and 20 products left, 30 kits fill up the page. If the products fill the
    // page exactly, the kits begin on the next call, when the product page comes back empty. A
    // failed kit read drops the whole page, so the caller does not take a short page for the end.
    if (!kits) return std::nullopt;
    *page << *kits;
    return page;
}

QString descriptionOrKitStartingWith(const QString& prefix)
{
    const QString product = products::descriptionStartingWith(prefix);
    // A product goes before a kit, and an empty prefix does not search the kits.
    if (!product.isEmpty() || prefix.isEmpty()) return product;
    const QString kit = db::selectText(
        kKitFile, QStringLiteral("SELECT NOME FROM KIT WHERE NOME >= ? COLLATE FOLD ORDER BY NOME COLLATE FOLD LIMIT 1"),
        {prefix});
    // The query finds the first name at or after the prefix, which need not begin with it: for
    // "MES" it could return "SOFA". This check rejects such a name.
    return kit.startsWith(prefix, Qt::CaseInsensitive) ? kit : QString();
}

QString kitPrice(const QList<KitRow>& kit, const QString& rate)
{
    // The price sits on the kit's first row and is multiplied by the rate whatever the currency,
    // so 20.00 at a rate of 5.00 gives 100.00. An empty kit, or a first row without a value, gives
    // zero.
    const Money k4 = kit.isEmpty() ? Money() : kit.first().value.value_or(Money());
    const Money r = amount(rate).roundedCents();
    return fmt::money((k4 * r.toDouble()).roundedCents());
}

// ---- the entry line

db::Result registerLineProduct(const ConsignmentLine& line)
{
    // A price that does not parse refuses the product here; amount() would have registered it at
    // zero.
    const std::optional<Money> price = Money::parse(line.price.trimmed());
    if (!price) return db::Result::failure(kNotDone);
    db::Transaction tx(products::kProductFile);
    if (!tx.ok()) return tx.status();
    products::addShortProduct(tx, products::ShortProduct{line.code, line.description, line.unit, *price, QString()});
    return tx.commit();
}

EntryResult makeEntryLines(const ConsignmentEntry& e, const QList<KitRow>& kit)
{
    EntryResult out;
    const QString qtyText = e.quantity.trimmed();
    // A blank quantity has an outcome of its own, so the caller can ask for it. An unreadable or
    // zero quantity, or a missing code or description, returns no lines and leaves the outcome at
    // its default. A blank price is accepted as zero.
    if (qtyText.isEmpty()) {
        out.outcome = EntryOutcome::NeedQuantity;
        return out;
    }
    const std::optional<Money> q = Money::parse(qtyText);
    if (!q || q->isZero() || e.code.trimmed().isEmpty() || e.description.trimmed().isEmpty()) return out;
    const Money price = amount(e.price.trimmed().isEmpty() ? QStringLiteral("0,00") : e.price);
    const double qty = q->toDouble();
    const Money subtotal = price * qty;
    ConsignmentLine l;
    l.quantity = qtyText;
    l.code = e.code;
    l.description = e.description;
    l.unit = e.unit;
    l.price = fmt::money(price);
    l.subtotal = fmt::number(subtotal, QStringLiteral("###,###.00"));
    if (e.code == kKitCode) {
        // The kit's commission comes from its first composition row.
        if (!kit.isEmpty() && kit.first().commission)
            l.commission = fmt::number(subtotal * (*kit.first().commission / 100.0), QStringLiteral("###,###.00"));
        l.ipi = QStringLiteral("0");
        out.lines << l;
        // Components carry no money, so the kit's value counts once, on the head. Their quantity
        // is multiplied out because saving takes stock from them: 2 kits with 3 of a part give a
        // line of 6. The leading ">" is needed after loading, when markComponents() recognises
        // components by it.
        for (const KitRow& k : kit) {
            ConsignmentLine c;
            c.quantity = plainNumber(Money::fromDouble(qty * k.quantity));
            c.code = k.code;
            c.description = QStringLiteral(">") + k.description;
            c.unit = QStringLiteral(" ");
            c.price = QStringLiteral("0,00");
            c.subtotal = QStringLiteral("0,00");
            c.commission = QStringLiteral("0");
            c.ipi = QStringLiteral("0");
            c.component = true;
            out.lines << c;
        }
    } else {
        // A blank percentage means no commission. For example, 2 pieces at 100.00 with 5 percent
        // give a subtotal of 200.00 and a commission of 10.00.
        const QString pct = e.commissionPct.trimmed();
        const Money commission = pct.isEmpty() ? Money() : subtotal * (quantity(pct) / 100.0);
        l.commission = fmt::money(commission);
        l.ipi = e.ipi.trimmed().isEmpty() ? QStringLiteral("0") : e.ipi.trimmed();
        out.lines << l;
    }
    out.outcome = EntryOutcome::Added;
    return out;
}

QList<int> rowsToRemove(const QList<ConsignmentLine>& lines, int row)
{
    QList<int> out;
    // A component cannot be removed by itself, since its kit would then be incomplete; the empty
    // list tells the caller to remove nothing.
    if (row < 0 || row >= lines.size() || lines[row].component) return out;
    out << row;
    // A kit takes its run of components with it: a head at row 2 with components at 3 and 4 gives
    // 2, 3, 4. The rows are ascending, so a caller that deletes one by one has to start from the
    // last, or the later indexes shift.
    if (isKitHead(lines[row]))
        for (int r = row + 1; r < lines.size() && lines[r].component; ++r) out << r;
    return out;
}

void markComponents(QList<ConsignmentLine>& lines)
{
    // The component flag is not stored, so it is rebuilt from the order of the lines. The ">"
    // counts only directly after a kit head or another component: in head, ">A", "B", ">C" only
    // ">A" is marked, because "B" closes the kit.
    bool inKit = false;
    for (ConsignmentLine& l : lines) {
        if (isKitHead(l)) {
            inKit = true;
            l.component = false;
            continue;
        }
        l.component = inKit && l.description.startsWith('>');
        if (!l.component) inKit = false;
    }
}

// ---- totals

ConsignmentTotals consignmentTotals(const QList<ConsignmentLine>& lines, const QString& discountPct,
                                    const QString& surchargePct, const QString& ipi)
{
    Money pieces, products;
    for (const ConsignmentLine& l : lines) {
        // A component is already covered by its head, so a kit counts as the pieces typed for it
        // and not as its parts.
        if (l.component) continue;
        pieces += amount(l.quantity);
        products += amount(l.subtotal);
    }
    // Both percentages apply to the sum of the products, not one to the result of the other.
    // Products of 200.00 with 10 percent discount, 5 percent surcharge and an IPI of 20.00 give
    // 200 - 20 + 20 + 10 = 210.00.
    const Money discount = products * (quantity(discountPct) / 100.0);
    const Money surcharge = products * (quantity(surchargePct) / 100.0);
    ConsignmentTotals t;
    t.pieces = plainNumber(pieces);
    t.products = fmt::money(products);
    t.discount = plainNumber(discount);
    t.surcharge = plainNumber(surcharge);
    t.total = fmt::money(products - discount + amount(ipi) + surcharge);
    return t;
}

QString ipiTotal(const QList<ConsignmentLine>& lines)
{
    Money sum;
    // Components need no skipping here, because makeEntryLines() gives them a zero subtotal and a
    // zero IPI.
    for (const ConsignmentLine& l : lines) sum += amount(l.subtotal) * (quantity(l.ipi) / 100.0);
    return fmt::money(sum);
}

QString totalWithIpi(const QString& products, const QString& ipi)
{
    return fmt::money(amount(products) + amount(ipi));
}

DiscountStep leaveDiscount(const QString& products, const QString& discountPct, const QString& ipi,
                           const QString& surcharge)
{
    // The discount arrives as a percentage but the surcharge as an amount already worked out. The
    // parts are those of consignmentTotals(), so a change to that sum must be made here and in
    // leaveSurcharge() too.
    const Money a39 = amount(products);
    const Money a42 = a39 * (quantity(discountPct) / 100.0);
    return {plainNumber(a42), fmt::money(a39 - a42 + amount(ipi) + amount(surcharge))};
}

std::optional<SurchargeStep> leaveSurcharge(const QString& products, const QString& surchargePct,
                                            const QString& discount, const QString& ipi)
{
    // A zero, or text that does not parse, gives no step, so the caller has nothing to replace on
    // the screen. Here the discount is the amount and the surcharge is the percentage, the reverse
    // of leaveDiscount().
    if (amount(surchargePct).isZero()) return std::nullopt;
    const Money a39 = amount(products);
    const Money a44 = a39 * (quantity(surchargePct) / 100.0);
    return SurchargeStep{plainNumber(a44), fmt::money(a39 - amount(discount) + amount(ipi) + a44)};
}

// ---- stored consignments

std::optional<bool> consignmentStored(const QString& number, QString* error)
{
    // Three answers: nullopt for a failed read, otherwise whether the header exists. The number is
    // compared as given, so it must already have its padded form.
    const auto rows = db::selectRows(kConsignmentHeaderFile,
                                     QStringLiteral("SELECT 1 FROM TLPED WHERE CODIGO = ? LIMIT 1"), {number}, error);
    if (!rows) return std::nullopt;
    return !rows->isEmpty();
}

LoadedConsignment loadConsignment(const QString& number)
{
    LoadedConsignment out;
    out.sheet.number = number;
    const std::optional<bool> stored = consignmentStored(number, &out.error);
    if (!stored) return out;
    out.stored = *stored;
    const auto rows = db::selectRows(kConsignmentLinesFile,
                                     QStringLiteral("SELECT * FROM PEDIDO WHERE Codigo = ? ORDER BY LINHA"),
                                     {number}, &out.error);
    if (!rows) return out;
    // A header without lines ends here: stored is true, but the sheet holds nothing except its
    // number. The screen fields are kept on the line rows, not in the header.
    if (rows->isEmpty()) return out;
    // Each line row repeats the same header fields, so the first one is enough to fill the sheet.
    const QVariantMap& first = rows->first();
    QMap<QString, QString>& f = out.sheet.fields;
    for (const char* t : {"A1", "A2", "A4", "A6", "A7", "A8", "A9", "A10", "A11", "A12", "A13", "A14", "A15",
                          "A18", "A19", "A22", "A23", "A24", "A25", "A36", "A37", "A38", "COMBO2"})
        f[QString::fromLatin1(t)] = db::text(first, t);
    f["A3"] = dates::isoToDisplay(db::text(first, "A3"));
    for (const char* m : {"A39", "A42", "A44", "A45", "A47", "IP"}) f[QString::fromLatin1(m)] = moneyOf(first.value(m));
    for (const char* n : {"A41", "A43", "A46"}) f[QString::fromLatin1(n)] = plainOf(first.value(n));
    for (const QVariantMap& r : *rows) {
        ConsignmentLine l;
        l.quantity = plainOf(r.value("P1"));
        l.code = db::text(r, "P2");
        l.description = db::text(r, "P3");
        l.unit = db::text(r, "P4");
        l.price = moneyOf(r.value("P6"), QStringLiteral("###,###.00"));
        l.subtotal = moneyOf(r.value("P7"), QStringLiteral("###,###.00"));
        l.commission = moneyOf(r.value("P8"), QStringLiteral("###,###.00"));
        l.ipi = plainOf(r.value("IPI"));
        out.sheet.lines << l;
    }
    // Has to run once all lines are in, since the flag depends on the lines before each one.
    markComponents(out.sheet.lines);
    return out;
}

ConsignmentSaved saveConsignment(const ConsignmentSheet& s, bool proposed)
{
    const QMap<QString, QString>& f = s.fields;
    if (f.value("A1").trimmed().isEmpty()) return refused(ConsignmentRefusal::NoConsignee, kConsigneeRequired);
    // Checked before anything is written, because amount() would later turn unreadable text into a
    // stored zero without a word.
    for (const char* m : {"A39", "A41", "A42", "A43", "A44", "A45", "IP"})
        if (!Money::parse(f.value(m).trimmed())) return refused(ConsignmentRefusal::Failed, kNotDone);
    for (const ConsignmentLine& l : s.lines)
        if (!Money::parse(l.quantity.trimmed()) || !Money::parse(l.price.trimmed()) ||
            !Money::parse(l.subtotal.trimmed()) || !Money::parse(l.commission.trimmed()) ||
            !Money::parse(l.ipi.trimmed()))
            return refused(ConsignmentRefusal::Failed, kNotDone);
    QDate date = dates::fromDisplay(f.value("A3").trimmed());
    // A blank or unreadable date is saved as the current date instead of being refused.
    if (!date.isValid()) date = dates::currentDate();

    db::Transaction tx({kConsignmentHeaderFile, kConsignmentLinesFile, products::kProductFile});
    if (!tx.ok()) return refused(ConsignmentRefusal::Failed, tx.error());
    QString number = consignmentNumberText(s.number);
    QString notice;
    // With proposed set, a number that is taken gives way to the next one; a number the user typed
    // is refused instead. A blank number cannot be a choice of the user, so it counts as proposed.
    if (number.trimmed().isEmpty()) proposed = true;
    {
        const QString header = tx.table(kConsignmentHeaderFile, kDocumentHeaderTable);
        auto found = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE CODIGO = ? LIMIT 1").arg(header), {number},
                               QStringLiteral("leitura das consignações"), kConsignmentHeaderFile);
        if (!found) return refused(ConsignmentRefusal::Failed, tx.error());
        bool taken = found->next();
        // A proposed number another document had (deleted since) is not given again.
        if (!taken && proposed && !number.trimmed().isEmpty()) {
            const std::optional<bool> given =
                db::numberGiven(tx, kConsignmentHeaderFile, kDocumentHeaderTable, number);
            if (!given) return refused(ConsignmentRefusal::Failed, tx.error());
            taken = *given;
        }
        // If a proposed 15 is taken and 16 comes next, the document is stored as 16 and the notice
        // names both. With a blank number nothing was replaced on the user's screen, so there is
        // no notice.
        if (taken || number.trimmed().isEmpty()) {
            if (!proposed) return refused(ConsignmentRefusal::AlreadyStored, kDocumentAlreadyStored);
            const QString next = db::nextNumber(tx, kConsignmentHeaderFile, kDocumentHeaderTable, QStringLiteral("CODIGO"),
                                             kDocumentNumberWidth);
            if (next.isEmpty()) return refused(ConsignmentRefusal::Failed, tx.error());
            if (!number.trimmed().isEmpty())
                notice = QStringLiteral("O número %1 já foi usado; a consignação foi gravada com o número %2.")
                             .arg(number, next);
            number = next;
        } else if (!db::raiseMark(tx, kConsignmentHeaderFile, kDocumentHeaderTable, number)) {
            return refused(ConsignmentRefusal::Failed, tx.error());
        }
    }

    QVariantMap head;
    head["CODIGO"] = number;
    head["NOME"] = f.value("A1");
    head["DATA"] = dates::bind(date);
    head["VALOR"] = amount(f.value("A45")).toVariant();
    head["TIPO"] = f.value("A22");
    head["TP"] = f.value("A19");
    // FORNE holds the number of pieces, which searchConsignments() lists. The percentages and the
    // IPI are left blank because they do not affect the pieces.
    head["FORNE"] = consignmentTotals(s.lines, {}, {}, {}).pieces;
    if (!db::insertRow(tx, kConsignmentHeaderFile, kDocumentHeaderTable, head))
        return refused(ConsignmentRefusal::Failed, tx.error());

    // Lines left under a number without header (an old half-done save) are replaced, so only the
    // lines written here take stock.
    if (!db::deleteRows(tx, kConsignmentLinesFile, kDocumentLinesTable, QStringLiteral("Codigo"), number))
        return refused(ConsignmentRefusal::Failed, tx.error());
    // Goes into every line row, which is what lets loadConsignment() rebuild the sheet from the
    // first. It also means that a sheet without lines stores only its header row.
    QVariantMap common;
    common["Codigo"] = number;
    for (const char* t : {"A1", "A4", "A6", "A9", "A11", "A12", "A13", "A19", "A22", "A24", "A25", "A36"})
        common[QString::fromLatin1(t)] = f.value(t);
    for (const char* e : {"A2", "A7", "A8", "A10", "A14", "A15", "A18", "A23", "A37", "A38"})
        common[QString::fromLatin1(e)] = QString();
    common["A3"] = dates::bind(date);
    for (const char* m : {"A39", "A42", "A44", "A45", "IP"}) common[QString::fromLatin1(m)] = amount(f.value(m)).toVariant();
    for (const char* n : {"A41", "A43"}) common[QString::fromLatin1(n)] = numberOrZero(f.value(n));
    for (int r = 0; r < s.lines.size(); ++r) {
        const ConsignmentLine& l = s.lines[r];
        QVariantMap row = common;
        row["LINHA"] = r + 1;
        // A blank quantity becomes null, not zero, and deleteConsignment() passes over such rows
        // just as the stock step below does.
        row["P1"] = l.quantity.trimmed().isEmpty() ? QVariant() : QVariant(quantity(l.quantity));
        row["P2"] = l.code;
        row["P3"] = l.description;
        row["P4"] = l.unit;
        row["P6"] = amount(l.price).toVariant();
        row["P7"] = amount(l.subtotal).toVariant();
        row["P8"] = amount(l.commission).toVariant();
        row["IPI"] = numberOrZero(l.ipi);
        if (!db::insertRow(tx, kConsignmentLinesFile, kDocumentLinesTable, row))
            return refused(ConsignmentRefusal::Failed, tx.error());
        // The line is stored, but stock moves only for lines with a quantity and a code that are
        // not a kit's head. For 2 kits with 3 of a part, the part loses 6 and the head nothing.
        // deleteConsignment() must skip the same lines, or deleting would not give back what
        // saving took.
        if (l.quantity.trimmed().isEmpty() || l.code.trimmed().isEmpty() || isKitHead(l)) continue;
        // Failed is the one result that stops the save; with any other the line stays and the loop
        // goes on.
        if (products::changeStock(tx, l.code, -quantity(l.quantity)) == products::StockChange::Failed)
            return refused(ConsignmentRefusal::Failed, tx.error());
    }
    const db::Result done = tx.commit();
    if (!done) return refused(ConsignmentRefusal::Failed, done.message);
    ConsignmentSaved out;
    out.result = db::Result::success();
    out.number = number;
    out.notice = notice;
    return out;
}

ConsignmentSaved deleteConsignment(const QString& number)
{
    db::Transaction tx({kConsignmentHeaderFile, kConsignmentLinesFile, products::kProductFile});
    if (!tx.ok()) return refused(ConsignmentRefusal::Failed, tx.error());
    const auto header = db::rowByKey(tx, kConsignmentHeaderFile, kDocumentHeaderTable, QStringLiteral("CODIGO"), number);
    if (!header) return refused(ConsignmentRefusal::Failed, tx.error());
    if (!*header) return refused(ConsignmentRefusal::NotFound, kOrderNotFound);
    auto lines = tx.select(QStringLiteral("SELECT P1, P2 FROM %1 WHERE Codigo = ? ORDER BY LINHA")
                               .arg(tx.table(kConsignmentLinesFile, kDocumentLinesTable)),
                           {number}, QStringLiteral("leitura da consignação"), kConsignmentLinesFile);
    if (!lines) return refused(ConsignmentRefusal::Failed, tx.error());
    // The lines are read to the end before the first stock change, so no update runs in the middle
    // of the reading.
    QList<std::pair<QString, double>> back;
    while (lines->next()) {
        const QString code = lines->str("P2");
        // Mirrors the test in saveConsignment(): a kit's stock comes back through its components.
        if (lines->value("P1").isNull() || code.trimmed().isEmpty() || code == kKitCode) continue;
        back << std::pair{code, lines->value("P1").toDouble()};
    }
    for (const auto& [code, qty] : back)
        if (products::changeStock(tx, code, qty) == products::StockChange::Failed)
            return refused(ConsignmentRefusal::Failed, tx.error());
    db::deleteRows(tx, kConsignmentHeaderFile, kDocumentHeaderTable, QStringLiteral("CODIGO"), number);
    db::deleteRows(tx, kConsignmentLinesFile, kDocumentLinesTable, QStringLiteral("Codigo"), number);
    const db::Result done = tx.commit();
    if (!done) return refused(ConsignmentRefusal::Failed, done.message);
    ConsignmentSaved out;
    out.result = db::Result::success();
    out.number = number;
    return out;
}

ConsignmentSaved changeConsignmentPosition(const QString& number, const QString& position)
{
    // The product file is not opened, because a change of position moves no stock.
    db::Transaction tx({kConsignmentHeaderFile, kConsignmentLinesFile});
    if (!tx.ok()) return refused(ConsignmentRefusal::Failed, tx.error());
    const auto header = db::rowByKey(tx, kConsignmentHeaderFile, kDocumentHeaderTable, QStringLiteral("CODIGO"), number);
    if (!header) return refused(ConsignmentRefusal::Failed, tx.error());
    if (!*header) return refused(ConsignmentRefusal::NotFound, kOrderNotFound);
    // The position is kept twice: the search reads TIPO from the header, while loadConsignment()
    // reads A22 from the lines. Both change in one transaction, or the list and the opened sheet
    // would disagree.
    tx.exec(QStringLiteral("UPDATE %1 SET TIPO = ? WHERE CODIGO = ?").arg(tx.table(kConsignmentHeaderFile, kDocumentHeaderTable)),
            {position, number}, QStringLiteral("alteração da posição"), kConsignmentHeaderFile);
    tx.exec(QStringLiteral("UPDATE %1 SET A22 = ? WHERE Codigo = ?").arg(tx.table(kConsignmentLinesFile, kDocumentLinesTable)),
            {position, number}, QStringLiteral("alteração da posição"), kConsignmentLinesFile);
    const db::Result done = tx.commit();
    if (!done) return refused(ConsignmentRefusal::Failed, done.message);
    ConsignmentSaved out;
    out.result = db::Result::success();
    out.number = number;
    return out;
}

// ---- lists

QStringList consignmentPositions(QString* error) { return lists::entries(kConsignmentPositions, error); }

QStringList consignmentClauses(QString* error)
{
    // There are eight entries whatever happens, blank after a failed read or without a row, so
    // callers can index 0 to 7. Entry 0 holds cc1.
    QStringList out(8);
    const auto rows = db::selectRows(kConsignmentClausesFile,
                                     QStringLiteral("SELECT cc1, cc2, cc3, cc4, cc5, cc6, cc7, cc8 FROM A1 LIMIT 1"), {},
                                     error);
    if (rows && !rows->isEmpty())
        for (int i = 0; i < 8; ++i) out[i] = db::text(rows->first(), QStringLiteral("cc%1").arg(i + 1));
    return out;
}

db::Result saveConsignmentClauses(const QStringList& clauses)
{
    db::Transaction tx(kConsignmentClausesFile);
    if (!tx.ok()) return tx.status();
    QVariantList values;
    // value() gives blank text past the end of a shorter list, so there are exactly eight values
    // for the eight placeholders.
    for (int i = 0; i < 8; ++i) values << clauses.value(i);
    auto any = tx.select(QStringLiteral("SELECT COUNT(*) FROM A1"), {}, QStringLiteral("cláusulas"));
    if (!any) return tx.status();
    const bool hasRow = any->next() && any->value(0).toLongLong() > 0;
    // The installation lays the row out; a file without it gets one instead of losing the text.
    if (hasRow)
        tx.exec(QStringLiteral("UPDATE A1 SET cc1 = ?, cc2 = ?, cc3 = ?, cc4 = ?, cc5 = ?, cc6 = ?, cc7 = ?, cc8 = ?"),
                values, QStringLiteral("cláusulas"));
    else
        tx.exec(QStringLiteral("INSERT INTO A1 (cc1, cc2, cc3, cc4, cc5, cc6, cc7, cc8) VALUES (?,?,?,?,?,?,?,?)"),
                values, QStringLiteral("cláusulas"));
    return tx.commit();
}

// ---- search

ConsignmentFound searchConsignments(ConsignmentSearch kind, const QDate& from, const QDate& to, const QString& text)
{
    ConsignmentFound out;
    // Stays "0" when the read fails or no row is listed; otherwise the loop replaces it with the
    // running sum.
    out.total = QStringLiteral("0");
    QString sql = QStringLiteral("SELECT DATA, CODIGO, NOME, TIPO, FORNE, VALOR, TP FROM TLPED ");
    QVariantList params;
    // Only these two fixed names are put into the SQL text; what the user typed is bound as a
    // parameter. The period search does not use the column.
    const QString column = kind == ConsignmentSearch::Seller ? QStringLiteral("NOME") : QStringLiteral("TIPO");
    if (kind == ConsignmentSearch::Period) {
        sql += QStringLiteral("WHERE DATA >= ? AND DATA <= ? ");
    } else if (text.isEmpty()) {
        // An empty box keeps the consignments without a name or position.
        sql += QStringLiteral("WHERE (%1 = '' OR %1 IS NULL) AND DATA >= ? AND DATA <= ? ").arg(column);
    } else {
        // Typed in full: the exact text, letter case included.
        sql += QStringLiteral("WHERE %1 = ? AND DATA >= ? AND DATA <= ? ").arg(column);
        params << text;
    }
    // The dates come after the text because the placeholders stand in that order. Both ends of the
    // period are included.
    params << dates::bind(from) << dates::bind(to);
    sql += QStringLiteral("ORDER BY DATA, CODIGO");
    const auto rows = db::selectRows(kConsignmentHeaderFile, sql, params, &out.error);
    if (!rows) return out;
    Money total;
    for (const QVariantMap& r : *rows) {
        const QString data = db::text(r, "DATA");
        // A row without a date is left out of the list and of the total, so the two agree.
        if (data.isEmpty()) continue;
        const Money value = r.value("VALOR").isNull() ? Money() : Money::fromVariant(r.value("VALOR"));
        out.rows << QStringList{dates::isoToDisplay(data), db::text(r, "CODIGO"), db::text(r, "NOME"),
                                db::text(r, "TIPO"), db::text(r, "FORNE"), fmt::money(value), db::text(r, "TP")};
        total += value;
        out.total = fmt::number(total, QStringLiteral("###,###.00"));
    }
    return out;
}

// ---- print

QString printPhone(const shell::Company& c) { return c.fone + QStringLiteral(" ") + c.fax; }
QString printAddress(const shell::Company& c)
{
    return c.endereco + QStringLiteral("  ") + c.site + QStringLiteral("  ") + c.bairro;
}
QString printCity(const shell::Company& c)
{
    QString city = c.cidade + QStringLiteral("  ") + c.uf;
    if (!c.email.trimmed().isEmpty()) city += QStringLiteral("      E-mail: ") + c.email;
    return city;
}

db::Result fillConsignmentPrint(const ConsignmentPrint& p)
{
    QString error;
    const std::optional<bool> stored = consignmentStored(p.sheet.number, &error);
    // A consignment must be stored before it can be printed, yet the printed values come from the
    // sheet passed in and are not read again.
    if (!stored) return db::Result::failure(error);
    if (!*stored) return db::Result::failure(kDocumentNotFound);
    const QMap<QString, QString>& f = p.sheet.fields;
    db::Transaction tx(kDocumentPrintFile);
    if (!tx.ok()) return tx.status();
    // The work table is emptied and refilled in the same transaction, so it ends up with the lines
    // of this one document. A sheet without lines leaves it empty.
    if (!workrows::empty(tx, kDocumentPrintFile, kDocumentLinesTable)) return tx.status();
    QVariantMap common;
    common["Codigo"] = p.sheet.number;
    for (const char* t : {"A1", "A4", "A6", "A9", "A11", "A12", "A13", "A25", "A22", "A19", "A36", "A39", "A41",
                          "A42", "A43", "A44", "A45"})
        common[QString::fromLatin1(t)] = f.value(t);
    common["A3"] = p.date;
    const QString cpf = fmt::stripChars(QStringLiteral(".,/-"), f.value("A24"));
    // Exactly 11 characters left after the punctuation is stripped are taken as a CPF and
    // formatted, as with 123.456.789-09. Other lengths, such as the 14 digits of a CNPJ, print as
    // they were typed.
    common["A24"] = cpf.size() == 11 ? fmt::formatCpf(cpf) : f.value("A24");
    common["PP"] = p.title;
    for (int i = 0; i < 8; ++i) common[QStringLiteral("CC%1").arg(i + 1)] = p.clauses.value(i);
    common["NOME"] = p.company.nome;
    common["FONE"] = printPhone(p.company);
    common["END"] = printAddress(p.company);
    common["CIDADE"] = printCity(p.company);
    common["CNPJ"] = p.company.cnpj;
    for (int r = 0; r < p.sheet.lines.size(); ++r) {
        const ConsignmentLine& l = p.sheet.lines[r];
        // The header, clause and company values are repeated on each row, so any one row carries
        // the whole heading.
        QVariantMap row = common;
        row["LINHA"] = r + 1;
        // Line values go in as the screen's text, not as numbers as in saveConsignment(), so they
        // print as shown there.
        row["P1"] = l.quantity;
        row["P2"] = l.code;
        row["P3"] = l.description;
        row["P4"] = l.unit;
        row["P6"] = l.price;
        row["P7"] = l.subtotal;
        if (!workrows::add(tx, kDocumentPrintFile, kDocumentLinesTable, row)) return tx.status();
    }
    return tx.commit();
}

} // namespace frontdesk

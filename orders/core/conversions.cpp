/*
 * Turns a stored budget, kit budget or consignment into the fields and lines the order screen
 * shows. Each conversion first rewrites the typed number, then loads the source. A read error
 * comes back as a failure, while a missing source or one without lines comes back as a successful
 * result with found still false. Callers therefore have to test both the read and found before
 * they use the fields.
 */
#include "orders/core/conversions.h"
#include "orders/core/kitbudget.h"
#include "orders/core/save.h"

#include "common/format.h"
#include "frontdesk/core/consignment.h"

namespace orders {

namespace {

// The header fields a budget or consignment brings along, by order screen name (the consignment
// does not carry A23 and A18: the name look-up fills them).
const QStringList kCarriedFields{"A1",  "a2",  "A4",  "A6",  "A7",  "A8",  "A9",  "A11", "A12", "A13",
                                 "A14", "A24", "A25", "A19", "A15", "A37", "A38", "A36", "A46", "A47",
                                 "A39", "A41", "A42", "A43", "A44", "A45", "IP"};

// Copies only the names the source holds: an absent field gets no entry in the target, while one
// present but empty is copied as empty.
void copyFields(const QMap<QString, QString>& from, QMap<QString, QString>& to, const QStringList& names)
{
    for (const QString& n : names)
        if (from.contains(n)) to[n] = from.value(n);
}

} // namespace

db::Read<ConvertedDocument> budgetIntoOrder(const QString& typedNumber)
{
    using R = db::Read<ConvertedDocument>;
    ConvertedDocument out;
    out.number = documentNumberText(typedNumber);
    // Set before the read, so a result that found nothing carries it too.
    out.budgetChecks = true;
    const auto loaded = loadDocument(Copy::Budgets, out.number);
    if (!loaded) return R::failure(loaded.error);
    if (!loaded->found || loaded->sheet.body.lines.isEmpty()) return R::of(out);
    const auto& f = loaded->sheet.fields;
    out.found = true;
    copyFields(f, out.fields, kCarriedFields);
    // The budget path does not run the whole name look-up, so A23 and A18 have to come from the
    // budget itself.
    copyFields(f, out.fields, {"A23", "A18", "A22", "Combo2"});
    out.fields["Combo1"] = f.value("Combo1");
    out.lines = loaded->sheet.body.lines;
    return R::of(out);
}

db::Read<ConvertedDocument> kitBudgetIntoOrder(const QString& typedNumber)
{
    using R = db::Read<ConvertedDocument>;
    ConvertedDocument out;
    out.number = documentNumberText(typedNumber);
    if (out.number.isEmpty()) return R::of(out);
    const auto stored = storedKitBudget(out.number);
    if (!stored) return R::failure(stored.error);
    if (!stored->has_value() || (*stored)->lines.isEmpty()) return R::of(out);
    const KitBudget& kit = **stored;
    out.found = true;
    out.fields["A1"] = kit.customer;
    // Summed from lines already rounded to centavos: two costs of 10,004 give 20,00, not 20,01.
    Money costs;
    for (const KitBudgetLine& l : kit.lines) {
        ItemLine line;
        line.quantity = QStringLiteral("1");
        line.code = l.code;
        line.description = l.description;
        line.unit = QStringLiteral("PC");
        line.price = fmt::money(l.cost);
        line.subtotal = line.price;
        line.commission = QStringLiteral("0");
        line.ipi = QStringLiteral("0");
        out.lines << line;
        costs += l.cost.roundedCents();
    }
    const Money total = kit.instalmentTotal.isZero() ? kit.cashTotal : kit.instalmentTotal;
    // With costs of 1.000,00 and a total of 1.100,00 the surcharge is "100" and A43 becomes "10".
    // A total below the costs gives a negative surcharge.
    const Money surcharge = total.roundedCents() - costs;
    out.fields["A39"] = fmt::money(costs);
    out.fields["A45"] = fmt::money(total);
    out.fields["A44"] = plainAmount(surcharge);
    // The surcharge as a percentage of the products, so a later pass through the totals keeps
    // the kit budget's total.
    out.fields["A43"] = costs.isZero()
                            ? QStringLiteral("0,00")
                            : plainAmount(Money::fromDouble(surcharge.toDouble() * 100.0 / costs.toDouble()));
    return R::of(out);
}

db::Read<ConvertedDocument> consignmentIntoOrder(const QString& typedNumber)
{
    using R = db::Read<ConvertedDocument>;
    ConvertedDocument out;
    out.number = documentNumberText(typedNumber);
    if (out.number.isEmpty()) return R::of(out);
    const frontdesk::LoadedConsignment c = frontdesk::loadConsignment(out.number);
    if (!c.error.isEmpty()) return R::failure(c.error);
    if (!c.stored || c.sheet.lines.isEmpty()) return R::of(out);
    out.found = true;
    const auto& f = c.sheet.fields;
    copyFields(f, out.fields, kCarriedFields);
    copyFields(f, out.fields, {"A22"});
    // Map keys are case-sensitive and the consignment writes these two in capitals, so the carried
    // list's "a2" does not match them and they are renamed here.
    if (f.contains("A2")) out.fields["a2"] = f.value("A2");
    if (f.contains("COMBO2")) out.fields["Combo2"] = f.value("COMBO2");
    for (const frontdesk::ConsignmentLine& l : c.sheet.lines) {
        ItemLine line = ItemLine::fromCells(l.cells());
        // The text cells do not carry this flag. Without it a component would count in the order's
        // totals and would not leave the grid with its kit.
        line.component = l.component;
        out.lines << line;
    }
    return R::of(out);
}

} // namespace orders

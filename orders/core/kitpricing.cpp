/*
 * Prices the parts of a computer budget at cost or at sale price, totals them, simulates
 * instalments and stores, deletes or writes off the finished budget. Product lists give picks, a
 * pick becomes a budget line, and the lines are saved as rows that each repeat the header. Changes
 * to a stored budget depend on a snapshot taken at load: the save, the delete and the write-off
 * read the rows again inside their own transaction and stop if the comparison reports a
 * difference. The plan and observation functions are small reads and writes on their own tables.
 */
#include "orders/core/kitpricing.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "orders/core/pricebase.h"
#include "products/core/product.h"
#include "registries/core/customer.h"
#include "products/core/stock.h"

#include <cmath>

namespace orders {

namespace {

// Compared with trimmed, upper-cased text, so both must stay in capitals, and DÓLAR with its
// accent.
const QString kDollar = QStringLiteral("DÓLAR");
const QString kReal = QStringLiteral("REAL");

// The stored columns a budget's snapshot compares (every column the save writes).
const QStringList kBudgetColumns{
    QStringLiteral("CODIGO"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A5"),
    QStringLiteral("A6"), QStringLiteral("A7"), QStringLiteral("A8"), QStringLiteral("A9"), QStringLiteral("A10"),
    QStringLiteral("A11"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("O3"), QStringLiteral("O4"),
    QStringLiteral("O5"), QStringLiteral("O6"), QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
    QStringLiteral("P4"), QStringLiteral("P5"), QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
    QStringLiteral("A39"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("V1"), QStringLiteral("V2"),
    QStringLiteral("V3"), QStringLiteral("MODO"), QStringLiteral("XX")};
const QString kLinesName = QStringLiteral("linhas");

// Rounded to four places, as the old currency conversion kept a coefficient or a percentage.
double fourPlaces(double v) { return Money::fromDouble(v).toDouble(); }

// The rows of a budget read inside tx, as the load and every later check see them.
std::optional<std::optional<db::Snapshot>> budgetRows(db::Transaction& tx, const QString& number)
{
    // Selects exactly the columns the snapshot compares, in rowid order. A column written by
    // rowsOf but left out of kBudgetColumns would change without the check noticing.
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO = ? ORDER BY rowid")
                           .arg(kBudgetColumns.join(QStringLiteral(", ")), tx.table(kKitBudgetFile, kKitBudgetTable)),
                       {number}, QStringLiteral("leitura do orçamento"), kKitBudgetFile);
    // Two levels of optional: the outer one empty means the read failed, the inner one empty means
    // no row has that number. Callers must test the outer one before using the inner.
    if (!q) return std::nullopt;
    QList<QVariantMap> rows;
    while (q->next()) rows << q->row();
    if (rows.isEmpty()) return std::optional<db::Snapshot>();
    db::Snapshot s;
    s.key = number;
    s.addLines(kLinesName, rows, kBudgetColumns);
    return std::optional<db::Snapshot>(std::move(s));
}

// One row per line, each with the full header. The number comes from the argument and not from
// b.number, because the save may have picked another. A budget without lines gives no rows, and so
// leaves no header either.
QList<QVariantMap> rowsOf(const KitBudget& b, const QString& number)
{
    QList<QVariantMap> rows;
    for (const KitBudgetLine& l : b.lines) {
        QVariantMap r{{QStringLiteral("CODIGO"), number},
                      {QStringLiteral("A1"), b.position},
                      {QStringLiteral("A2"), b.marginAmount.toVariant()},
                      {QStringLiteral("A3"), b.seller},
                      {QStringLiteral("A5"), dates::toIso(b.date)},
                      {QStringLiteral("A6"), b.customer},
                      {QStringLiteral("A7"), b.phone},
                      {QStringLiteral("A8"), b.fax},
                      {QStringLiteral("A9"), b.seller},
                      {QStringLiteral("A10"), b.email},
                      {QStringLiteral("A11"), b.equipment},
                      {QStringLiteral("P1"), b.instalmentTotal.toVariant()},
                      {QStringLiteral("P2"), b.downPayment.toVariant()},
                      {QStringLiteral("P3"), b.plan},
                      {QStringLiteral("P4"), b.coefficient},
                      {QStringLiteral("P5"), b.instalment.toVariant()},
                      {QStringLiteral("E1"), b.companyName},
                      {QStringLiteral("E2"), b.companyPhones},
                      {QStringLiteral("E3"), b.companyAddress},
                      {QStringLiteral("A39"), b.cashTotal.toVariant()},
                      {QStringLiteral("D1"), l.description},
                      {QStringLiteral("D2"), l.code},
                      {QStringLiteral("V1"), l.value.toVariant()},
                      {QStringLiteral("V2"), l.cost.toVariant()},
                      {QStringLiteral("V3"), l.difference.toVariant()},
                      {QStringLiteral("MODO"), b.pricingMode},
                      {QStringLiteral("XX"), b.marginPercent}};
        // value(i) gives an empty string past the end of the list, so a short list still fills all
        // six columns.
        for (int i = 0; i < 6; ++i) r.insert(QStringLiteral("O%1").arg(i + 1), b.observations.value(i));
        rows << r;
    }
    return rows;
}

// Returns false both when the number is free and when the read failed; look at *failed before
// trusting a false.
bool hasRows(db::Transaction& tx, const QString& number, bool* failed)
{
    auto q = tx.select(QStringLiteral("SELECT CODIGO FROM %1 WHERE CODIGO = ? LIMIT 1")
                           .arg(tx.table(kKitBudgetFile, kKitBudgetTable)),
                       {number}, QStringLiteral("gravação do orçamento"), kKitBudgetFile);
    *failed = !q;
    return q && q->next();
}

} // namespace

// Case and outer spaces in the currency don't matter. US$ 10 at a rate of 5.20 gives 52; an amount
// in REAL is returned unchanged, whatever the rate. Any other currency, an empty one included,
// gives zero, so such a part still appears in a list but without a price.
Money kitCostInReais(Money e19, const QString& currency, double rateShown)
{
    const QString c = currency.trimmed().toUpper();
    if (c == kReal) return e19;
    if (c == kDollar) return e19 * rateShown;
    return Money();
}

// The percentage wins over the fixed amount, and the two are never added together on a line. A
// cost of 200 with 10% gives a value of 220 and a difference of 20, even if an amount of 50 is
// also set; with the percentage at zero that amount gives 250. With neither, the value equals the
// cost.
KitBudgetLine kitLineAtCost(const KitPick& pick, Money marginAmount, double marginPercent)
{
    Money value = pick.price;
    if (marginPercent != 0) value = pick.price + pick.price * (marginPercent / 100.0);
    else if (!marginAmount.isZero()) value = pick.price + marginAmount;
    return {pick.description, pick.code, value, pick.price, value - pick.price};
}

// The sale price is what the customer pays, so no margin is applied. A price of 150 over a cost of
// 110 leaves a difference of 40, and a cost above the price leaves a negative one.
KitBudgetLine kitLineAtSale(const KitPick& pick, Money storedCost)
{
    return {pick.description, pick.code, pick.price, storedCost, pick.price - storedCost};
}

// Picks priced at cost, converted to reais at the rate given. Products whose E11 is null are left
// out. CODIGO breaks ties between equal descriptions, which keeps the order of the list stable.
db::Read<QList<KitPick>> kitSlotProducts(const QString& group, double rateShown)
{
    using R = db::Read<QList<KitPick>>;
    QString error;
    const auto rows = db::selectRows(products::kProductFile,
                                     QStringLiteral("SELECT CODIGO, E5, E19, E23 FROM ESTO WHERE E26 = ? "
                                                    "AND E11 IS NOT NULL ORDER BY E5 COLLATE FOLD, CODIGO"),
                                     {group}, &error);
    if (!rows) return R::failure(error);
    QList<KitPick> out;
    for (const QVariantMap& r : *rows)
        out << KitPick{db::text(r, QStringLiteral("CODIGO")), db::text(r, QStringLiteral("E5")),
                       kitCostInReais(Money::fromVariant(r.value(QStringLiteral("E19"))),
                                      db::text(r, QStringLiteral("E23")), rateShown)};
    return R::of(std::move(out));
}

// Picks priced at E22. An empty group means no filter at all, not products with an empty group.
db::Read<QList<KitPick>> kitSaleProducts(const QString& group)
{
    using R = db::Read<QList<KitPick>>;
    QString error;
    const QString columns = QStringLiteral("SELECT CODIGO, E5, E22 FROM ESTO");
    const auto rows = group.isEmpty()
        ? db::selectRows(products::kProductFile, columns + QStringLiteral(" ORDER BY E5 COLLATE FOLD, CODIGO"), {}, &error)
        : db::selectRows(products::kProductFile,
                         columns + QStringLiteral(" WHERE E26 = ? ORDER BY E5 COLLATE FOLD, CODIGO"), {group}, &error);
    if (!rows) return R::failure(error);
    QList<KitPick> out;
    for (const QVariantMap& r : *rows)
        out << KitPick{db::text(r, QStringLiteral("CODIGO")), db::text(r, QStringLiteral("E5")),
                       Money::fromVariant(r.value(QStringLiteral("E22")))};
    return R::of(std::move(out));
}

// The cost is returned as stored in E19, with no currency conversion. A code that isn't a product
// gives zero rather than a failure, so only a read error stops the caller.
db::Read<Money> kitStoredCost(const QString& code)
{
    QString error;
    const auto rows = db::selectRows(products::kProductFile,
                                     QStringLiteral("SELECT E19 FROM ESTO WHERE CODIGO = ? COLLATE FOLD"), {code}, &error);
    if (!rows) return db::Read<Money>::failure(error);
    return db::Read<Money>::of(rows->isEmpty() ? Money() : Money::fromVariant(rows->first().value(QStringLiteral("E19"))));
}

// Prices the codes afresh from the tables instead of adding up stored lines. A code listed twice
// counts twice, and the first failed read abandons the whole total.
db::Read<Money> kitBudgetTotal(const QStringList& codes, const QString& pricingMode, double rateShown,
                               Money marginAmount, double marginPercent)
{
    Money total;
    const bool sale = pricingMode == kKitSaleMode;
    for (const QString& code : codes) {
        QString error;
        const auto rows = db::selectRows(products::kProductFile,
                                         QStringLiteral("SELECT E19, E22, E23 FROM ESTO WHERE CODIGO = ? COLLATE FOLD"),
                                         {code}, &error);
        if (!rows) return db::Read<Money>::failure(error);
        if (rows->isEmpty()) {
            // Not a product: an item of the supplier price base, in dollars; else no price.
            const auto dollars = priceBaseDollars(code);
            if (!dollars) return db::Read<Money>::failure(dollars.error);
            // The first star opens the read, the second the optional price inside it. A code found
            // in neither place adds nothing.
            if (dollars->has_value()) total += (**dollars * rateShown).roundedCents();
            continue;
        }
        const QVariantMap& r = rows->first();
        const Money price = Money::fromVariant(r.value(sale ? QStringLiteral("E22") : QStringLiteral("E19")));
        // Each part is rounded to centavos before it is added, so the total matches a sum of
        // rounded prices. Two parts of US$ 3.33 at 5.01 are 16.6833 each and add up to 33.36;
        // rounding only at the end would give 33.37.
        total += kitCostInReais(price, db::text(r, QStringLiteral("E23")), rateShown).roundedCents();
    }
    // Unlike a single line, the total takes both margins, amount first, so the percentage also
    // applies to the amount. 100 plus 10, then 5%, gives 115.50; the reverse order would give 115.
    if (!marginAmount.isZero()) total += marginAmount;
    if (marginPercent != 0) total += total * (marginPercent / 100.0);
    return db::Read<Money>::of(total);
}

// Zero has its own text because the pattern has no compulsory digit before the decimals.
QString kitTotalText(Money total)
{
    return total.isZero() ? QStringLiteral("0,00") : total.format(QStringLiteral("###,###.00"));
}

db::Read<QList<InstalmentPlan>> instalmentPlans()
{
    using R = db::Read<QList<InstalmentPlan>>;
    QString error;
    const auto rows = db::selectRows(kInstalmentPlansFile,
                                     QStringLiteral("SELECT A1, A2, A3 FROM CDPAR ORDER BY A1 COLLATE FOLD"), {}, &error);
    if (!rows) return R::failure(error);
    QList<InstalmentPlan> out;
    for (const QVariantMap& r : *rows)
        out << InstalmentPlan{db::text(r, QStringLiteral("A1")), r.value(QStringLiteral("A2")).toDouble(),
                              r.value(QStringLiteral("A3")).toInt()};
    return R::of(std::move(out));
}

// A name that isn't stored gives an empty optional, which the caller can tell from a failed read.
db::Read<std::optional<InstalmentPlan>> instalmentPlan(const QString& name)
{
    using R = db::Read<std::optional<InstalmentPlan>>;
    QString error;
    const auto rows = db::selectRows(kInstalmentPlansFile,
                                     QStringLiteral("SELECT A1, A2, A3 FROM CDPAR WHERE A1 = ? COLLATE FOLD"), {name}, &error);
    if (!rows) return R::failure(error);
    if (rows->isEmpty()) return R::of(std::nullopt);
    const QVariantMap& r = rows->first();
    return R::of(InstalmentPlan{db::text(r, QStringLiteral("A1")), r.value(QStringLiteral("A2")).toDouble(),
                                r.value(QStringLiteral("A3")).toInt()});
}

// Replaces by deleting and inserting in one transaction, so a plan of the same name is never left
// doubled. Names are matched under FOLD, and the new row keeps the spelling given here. A count
// below one is stored as one.
db::Result saveInstalmentPlan(const InstalmentPlan& plan)
{
    db::Transaction tx(kInstalmentPlansFile);
    const QString table = tx.table(kInstalmentPlansFile, QStringLiteral("CDPAR"));
    const int count = std::max(1, plan.count);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE A1 = ? COLLATE FOLD").arg(table), {plan.name});
    tx.exec(QStringLiteral("INSERT INTO %1 (A1, A2, A3) VALUES (?, ?, ?)").arg(table), {plan.name, plan.coefficient, count});
    return tx.commit();
}

db::Result deleteInstalmentPlan(const QString& name)
{
    db::Transaction tx(kInstalmentPlansFile);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE A1 = ? COLLATE FOLD").arg(tx.table(kInstalmentPlansFile, QStringLiteral("CDPAR"))),
            {name});
    return tx.commit();
}

// The coefficient gives one instalment of what remains after the down payment. With 1000 in cash,
// 100 down, coefficient 0.0945 and 12 instalments, each is 900 × 0.0945 = 85.05 and the total
// 1020.60.
PlanSimulation simulateInstalments(Money cashTotal, Money downPayment, const InstalmentPlan& plan)
{
    const Money base = cashTotal - downPayment;
    const int count = std::max(1, plan.count);  // a plan of no instalment pays in one
    PlanSimulation s;
    s.instalment = (base * fourPlaces(plan.coefficient)).roundedCents();
    s.total = s.instalment * double(count);
    // Reached when the coefficient is zero or nothing remains to finance. The remainder is split
    // evenly, 900 over 12 giving 75.00, and the total is the cash price itself, because
    // multiplying a rounded share back could lose centavos: 100 over 3 is 33.33, which makes
    // 99.99.
    if (s.instalment.isZero()) {
        s.instalment = (base / double(count)).roundedCents();
        s.total = cashTotal;
    }
    return s;
}

db::Read<std::optional<KitCustomerContacts>> kitCustomerContacts(const QString& name)
{
    using R = db::Read<std::optional<KitCustomerContacts>>;
    QString error;
    const auto rows = db::selectRows(QString::fromLatin1(registries::kCustomerFile),
                                     QStringLiteral("SELECT A4, A6, A15 FROM CADA WHERE A1 = ? COLLATE FOLD LIMIT 1"),
                                     {name}, &error);
    if (!rows) return R::failure(error);
    if (rows->isEmpty()) return R::of(std::nullopt);
    const QVariantMap& r = rows->first();
    return R::of(KitCustomerContacts{db::text(r, QStringLiteral("A4")), db::text(r, QStringLiteral("A6")),
                                     db::text(r, QStringLiteral("A15"))});
}

// Always gives six texts, blank ones when the table is empty, so callers can index them without
// checking the size.
db::Read<QStringList> kitObservations()
{
    QString error;
    const auto rows = db::selectRows(kKitObservationsFile,
                                     QStringLiteral("SELECT O1, O2, O3, O4, O5, O6 FROM KITOBE ORDER BY O1 LIMIT 1"), {}, &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    QStringList out;
    for (int i = 1; i <= 6; ++i) out << (rows->isEmpty() ? QString() : db::text(rows->first(), QStringLiteral("O%1").arg(i)));
    return db::Read<QStringList>::of(out);
}

// There is no WHERE, so every row receives the same six texts and the read above finds them
// whichever row sorts first. Missing entries are stored as empty strings.
db::Result saveKitObservations(const QStringList& lines)
{
    db::Transaction tx(kKitObservationsFile);
    QVariantList values;
    for (int i = 0; i < 6; ++i) values << lines.value(i);
    tx.exec(QStringLiteral("UPDATE %1 SET O1 = ?, O2 = ?, O3 = ?, O4 = ?, O5 = ?, O6 = ?")
                .arg(tx.table(kKitObservationsFile, QStringLiteral("KITOBE"))),
            values);
    return tx.commit();
}

// Uses the same reader as the save, delete and write-off checks, so both sides of a later
// comparison hold the same columns in the same order. An empty optional means that the budget
// doesn't exist.
db::Read<std::optional<db::Snapshot>> kitBudgetSnapshot(const QString& number)
{
    using R = db::Read<std::optional<db::Snapshot>>;
    db::Transaction tx(kKitBudgetFile, false);
    if (!tx.ok()) return R::failure(tx.error());
    auto s = budgetRows(tx, number);
    if (!s) return R::failure(tx.error());
    return R::of(*s);
}

// A snapshot means that a stored budget is being changed, and its key decides the number; a null
// one means a new budget. Amounts are checked before the transaction opens, so an out-of-range
// value is refused without touching the file.
KitBudgetSave saveKitBudget(const KitBudget& budget, const db::Snapshot* loaded, bool overwrite)
{
    KitBudgetSave out;
    for (const KitBudgetLine& l : budget.lines)
        for (Money m : {l.value, l.cost, l.difference})
            if (m.outOfRange()) return {db::WriteOutcome::failed(db::Result::failure(QString::fromUtf8(kOutOfRangeMessage))), {}};
    for (Money m : {budget.cashTotal, budget.instalmentTotal, budget.downPayment, budget.instalment, budget.marginAmount})
        if (m.outOfRange()) return {db::WriteOutcome::failed(db::Result::failure(QString::fromUtf8(kOutOfRangeMessage))), {}};

    db::Transaction tx(kKitBudgetFile);
    if (!tx.ok()) return {db::WriteOutcome::failed(tx.status()), {}};
    QString number;
    if (loaded) {
        number = loaded->key;
        const auto now = budgetRows(tx, number);
        if (!now) return {db::WriteOutcome::failed(tx.status()), {}};
        // The rows are compared in the transaction that will replace them, so no other save can
        // slip in between. Any answer but No returns before anything is written; overwrite is
        // passed on to let the caller insist.
        const db::Stale s = db::staleness(loaded, *now, overwrite);
        if (s != db::Stale::No) return {db::WriteOutcome::staleAs(s), {}};
    } else {
        // Padding makes the typed number comparable with the stored keys: "42" becomes "00042".
        number = budget.number.isEmpty() ? QString() : fmt::pad(db::leadingNumber(budget.number), kKitBudgetWidth);
        bool failed = false;
        // A number that is empty or zero counts as taken, and hasRows runs only for a real one.
        // The failure test must come before the use of taken, since a failed read looks like a
        // free number.
        const bool taken = number.isEmpty() || db::leadingNumber(number) == 0 || hasRows(tx, number, &failed);
        if (failed) return {db::WriteOutcome::failed(tx.status()), {}};
        if (taken) {
            const QString next = db::nextKey(tx, kKitBudgetFile, kKitBudgetTable, QStringLiteral("CODIGO"), kKitBudgetWidth);
            if (!tx.ok() || next.isEmpty()) return {db::WriteOutcome::failed(tx.status()), {}};
            // The notice appears only when a number was proposed and had to change; a budget that
            // came without one is numbered silently.
            if (!number.isEmpty())
                out.notice = QStringLiteral("O número %1 já foi usado; o orçamento foi gravado com o número %2.").arg(number, next);
            number = next;
        }
    }
    // Replaces all rows under the number together, so lines removed on the screen disappear from
    // the table as well.
    db::replaceRows(tx, kKitBudgetFile, kKitBudgetTable, QStringLiteral("CODIGO"), number, rowsOf(budget, number));
    const db::Result r = tx.commit();
    if (!r) return {db::WriteOutcome::failed(r), {}};
    out.outcome = db::WriteOutcome::written(number);
    return out;
}

// Passes false for overwrite, so a caller can't force the deletion of a budget that changed since
// it was loaded.
db::WriteOutcome deleteKitBudget(const db::Snapshot& loaded)
{
    db::Transaction tx(kKitBudgetFile);
    const auto now = budgetRows(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    const db::Stale s = db::staleness(&loaded, *now, false);
    if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    db::deleteRows(tx, kKitBudgetFile, kKitBudgetTable, QStringLiteral("CODIGO"), loaded.key);
    const db::Result r = tx.commit();
    if (!r) return db::WriteOutcome::failed(r);
    return db::WriteOutcome::written(loaded.key);
}

// Takes one unit from stock for each stored line, so a part on two lines loses two. Both files
// share one transaction, which ties the stock changes to the budget rows that were checked. The
// budget rows are read but not changed.
db::WriteOutcome writeOffKitBudget(const db::Snapshot& loaded, int* lines)
{
    *lines = 0;
    // Budget first: the files are locked in one order whatever the caller lists.
    db::Transaction tx({kKitBudgetFile, products::kProductFile});
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    const auto now = budgetRows(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    const db::Stale s = db::staleness(&loaded, *now, false);
    if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    // Works from the rows just read, not from the caller's copy. Taking them out of the optional
    // relies on the staleness check above having turned away a budget that no longer exists.
    const QList<db::SnapshotRow> stored = (*now)->lines.value(kLinesName);
    // Only Failed ends the loop; other results, whatever the code on the line, let it go on. The
    // outcome is then decided by the commit.
    for (const db::SnapshotRow& line : stored)
        if (products::changeStock(tx, line.value(QStringLiteral("D2")), -1) == products::StockChange::Failed) break;
    const db::Result r = tx.commit();
    if (!r) return db::WriteOutcome::failed(r);
    *lines = int(stored.size());
    // The count handed back is of budget lines, not of products whose stock changed, and it stays
    // zero on every earlier return.
    return db::WriteOutcome::written(loaded.key);
}

} // namespace orders

/*
 * Reads the stored sales of a period and turns them into totals per seller and payment form, item
 * lines, a list of sales and a product ranking, then into screen cells and print rows. Each query
 * runs on a transaction opened by the public function and handed down to the helpers; a failed
 * read copies the transaction's error to the caller and gives nullopt instead of a partial result.
 * The cell functions turn the results into texts in fixed positions, and two of the print fills
 * read rows by those same positions. The three print fills share one work table, so each of them
 * replaces the rows the previous one left.
 */
#include "frontdesk/core/salesmovement.h"

#include "common/core/instance.h"
#include "common/core/printerport.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "frontdesk/core/sale.h"
#include "frontdesk/core/salesave.h"
#include "products/core/product.h"
#include "registries/core/people.h"

#include <algorithm>

namespace frontdesk {

namespace {

const QString kZero = QStringLiteral("0,00");

// The two dates come in the order of the "data >= ? AND data <= ?" markers, so both end days
// count. Where a query also binds a name, the name marker stands first and this list is appended
// after it.
QVariantList period(const QDate& from, const QDate& to) { return {dates::bind(from), dates::bind(to)}; }

// Returns false so that it can end a bool function, but the callers here use it for its effect: in
// "return failed(tx, error), std::nullopt" the error is copied first and nullopt is what gets
// returned. A null error pointer is accepted.
bool failed(db::Transaction& tx, QString* error)
{
    if (error) *error = tx.error();
    return false;
}

// The distinct values of a column over the whole table, as the old engine compared them (letter
// case aside), in that order: one index seek per value, so a year of sales costs no more than a
// day of them.
std::optional<QStringList> distinctValues(db::Transaction& tx, const QString& column, QString* error)
{
    // The column is spliced into the SQL text, not bound, so it must be a fixed column name and
    // not user input.
    const QString t = tx.table(kSaleFile, kSaleTable);
    QStringList out;
    // Each round asks for the smallest value above the last one found. With "ANA", "ana" and "BIA"
    // stored, the first round gives one spelling of ANA, the second skips the other spelling
    // because it is not greater under FOLD, and gives BIA; the third finds no row and ends the
    // loop.
    for (;;) {
        // NULL is left out by the first query explicitly and by the later ones because a
        // comparison with NULL is not true. Sales without a seller or form therefore get no row in
        // those sections, though they still appear among the lines and the sales.
        const QString sql = out.isEmpty()
                                ? QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1 COLLATE FOLD LIMIT 1")
                                : QStringLiteral("SELECT %1 FROM %2 WHERE %1 > ? COLLATE FOLD ORDER BY %1 COLLATE FOLD LIMIT 1");
        auto q = tx.select(sql.arg(column, t), out.isEmpty() ? QVariantList{} : QVariantList{out.last()},
                           QStringLiteral("leitura das vendas"), kSaleFile);
        if (!q) {
            failed(tx, error);
            return std::nullopt;
        }
        if (!q->next()) return out;
        out << q->str(0);
    }
}

// Each sale once (its header is repeated on every line), for one seller or payment form.
std::optional<Money> salesTotal(db::Transaction& tx, const QString& column, const QString& name, const QDate& from,
                                const QDate& to, QString* error)
{
    // The inner DISTINCT reduces a sale to one row before the sum: three lines of a sale with
    // total1 50,00 add 50,00, not 150,00. The number has to stay in that DISTINCT, or two
    // different sales with equal totals would be counted as one.
    auto q = tx.select(QStringLiteral("SELECT SUM(total1) FROM (SELECT DISTINCT numero, total1 FROM %1 "
                                      "WHERE %2 = ? COLLATE FOLD AND data >= ? AND data <= ?)")
                           .arg(tx.table(kSaleFile, kSaleTable), column),
                       QVariantList{name} + period(from, to), QStringLiteral("leitura das vendas"), kSaleFile);
    if (!q) {
        failed(tx, error);
        return std::nullopt;
    }
    return q->next() ? Money::fromVariant(q->value(0)) : Money();
}

// Reads its fields by name, so the query behind it must select the columns of kLineColumns.
MovementLine lineOf(const db::Query& q)
{
    MovementLine l;
    l.number = q.str("numero");
    l.code = q.str("codigo");
    l.description = q.str("descricao");
    l.quantity = q.value("quantidade").toDouble();
    l.unit = Money::fromVariant(q.value("unitario"));
    l.cost = Money::fromVariant(q.value("custo"));
    return l;
}

void addLine(MovementLines& m, MovementLine l)
{
    // Both totals are added before the line is moved into the list, since its contents must not be
    // relied on afterwards.
    m.sale += l.total();
    m.cost += l.totalCost();
    m.lines << std::move(l);
}

// Shared by the queries whose rows go to lineOf; a column dropped or renamed here must change
// there too.
const QString kLineColumns = QStringLiteral("numero, codigo, descricao, quantidade, unitario, custo");

std::optional<QList<RankedProduct>> rankingIn(db::Transaction& tx, const QDate& from, const QDate& to, QString* error)
{
    // Grouping is by code alone, so a product sold under several descriptions is ranked once, with
    // the first of them in text order.
    auto q = tx.select(QStringLiteral("SELECT codigo, MIN(descricao) AS descricao, SUM(quantidade) AS q FROM %1 "
                                      "WHERE data >= ? AND data <= ? GROUP BY codigo")
                           .arg(tx.table(kSaleFile, kSaleTable)),
                       period(from, to), QStringLiteral("leitura das vendas"), kSaleFile);
    if (!q) {
        failed(tx, error);
        return std::nullopt;
    }
    QList<RankedProduct> out;
    while (q->next()) out << RankedProduct{q->value("q").toDouble(), q->str("codigo"), q->str("descricao")};
    // By the quantity as a number (a text order would put 100000 below 99999).
    std::stable_sort(out.begin(), out.end(), [](const RankedProduct& a, const RankedProduct& b) {
        // Equal quantities fall back to the code, which keeps the order the same from one run to
        // the next.
        if (a.quantity != b.quantity) return a.quantity > b.quantity;
        return a.code < b.code;
    });
    return out;
}

// The seller's commission rate: X9 of the first SALA row of that name, when it holds a number.
std::optional<double> commissionRate(db::Transaction& tx, const QString& seller, bool* ok)
{
    auto q = tx.select(QStringLiteral("SELECT X9 FROM %1 WHERE X2 = ? COLLATE FOLD LIMIT 1")
                           .arg(tx.table(registries::kEmployeeFile, QStringLiteral("SALA"))),
                       {seller}, QStringLiteral("leitura dos vendedores"), registries::kEmployeeFile);
    // *ok is only ever set to false here, so the caller must start it at true. It separates a
    // failed read from the ordinary nullopt of a seller with no row, an empty X9 or a text that is
    // not a number.
    if (!q) {
        *ok = false;
        return std::nullopt;
    }
    if (!q->next()) return std::nullopt;
    const QString x9 = q->str(0).trimmed();
    if (x9.isEmpty()) return std::nullopt;
    bool number = false;
    const double rate = fmt::parseNumber(x9, &number);
    if (!number) return std::nullopt;
    return rate;
}

} // namespace

// The line cells, the product sale cells and the product sales print all use this, so a quantity
// is written the same way in each.
QString quantityText(double quantity) { return plainNumber(Money::fromDouble(quantity)); }

std::optional<Movement> salesMovement(const QDate& from, const QDate& to, QString* error)
{
    // Both files are opened together because the commission rates come from the employee file
    // while the sales are being totalled. Nothing is written, so there is no commit.
    db::Transaction tx({kSaleFile, registries::kEmployeeFile}, false);
    if (!tx.ok()) return failed(tx, error), std::nullopt;
    Movement m;
    const QString c50 = tx.table(kSaleFile, kSaleTable);

    const auto sellers = distinctValues(tx, QStringLiteral("vendedor"), error);
    if (!sellers) return std::nullopt;
    // The names come from the whole table and not from the period, so a seller with no sale
    // between the dates still gets a row.
    for (const QString& name : *sellers) {
        const auto value = salesTotal(tx, QStringLiteral("vendedor"), name, from, to, error);
        if (!value) return std::nullopt;
        bool ok = true;
        SellerTotal s{name, *value, {}};
        // This tests whether there is a rate, not its size: a rate of 0 still gives a commission
        // of zero, while no rate leaves the commission unset.
        if (const auto rate = commissionRate(tx, name, &ok)) {
            // The total adds the commission as the grid shows it.
            s.commission = (*value * (*rate / 100.0)).roundedCents();
            // Adding the rounded value keeps the total equal to the sum of the rows. Two sellers
            // with 33,33 at 5% show 1,67 each and total 3,34, where the unrounded 1,6665 twice
            // would come to 3,33.
            m.commissionTotal += *s.commission;
        }
        // Checked after the rate is used because a missing rate and a failed read both arrive as
        // nullopt; only ok tells them apart.
        if (!ok) return failed(tx, error), std::nullopt;
        m.sellersTotal += *value;
        m.sellers << s;
    }

    const auto forms = distinctValues(tx, QStringLiteral("forma"), error);
    if (!forms) return std::nullopt;
    for (const QString& name : *forms) {
        const auto value = salesTotal(tx, QStringLiteral("forma"), name, from, to, error);
        if (!value) return std::nullopt;
        m.formsTotal += *value;
        m.forms << FormTotal{name, *value};
    }

    auto lines = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE data >= ? AND data <= ? "
                                          "ORDER BY descricao COLLATE FOLD, numero, linha")
                               .arg(kLineColumns, c50),
                           period(from, to), QStringLiteral("leitura das vendas"), kSaleFile);
    if (!lines) return failed(tx, error), std::nullopt;
    while (lines->next()) addLine(m.lines, lineOf(*lines));

    // DISTINCT folds the lines of a sale into one row because only header columns are selected.
    // Adding a column that varies by line, such as linha or codigo, would list a sale once per
    // item.
    auto sales = tx.select(QStringLiteral("SELECT DISTINCT data, numero, nominal, vendedor, total1, forma FROM %1 "
                                          "WHERE data >= ? AND data <= ? ORDER BY data, nominal COLLATE FOLD, numero")
                               .arg(c50),
                           period(from, to), QStringLiteral("leitura das vendas"), kSaleFile);
    if (!sales) return failed(tx, error), std::nullopt;
    while (sales->next())
        m.sales << MovementSale{dates::fromVariant(sales->value("data")), sales->str("numero"), sales->str("nominal"),
                                sales->str("vendedor"), Money::fromVariant(sales->value("total1")), sales->str("forma")};

    // Uses the transaction already open here; productRanking serves callers that need the ranking
    // alone and opens its own.
    auto ranking = rankingIn(tx, from, to, error);
    if (!ranking) return std::nullopt;
    m.ranking = std::move(*ranking);
    return m;
}

std::optional<MovementLines> movementLinesOf(LinesBy by, const QString& name, const QDate& from, const QDate& to,
                                             QString* error)
{
    db::Transaction tx(kSaleFile, false);
    if (!tx.ok()) return failed(tx, error), std::nullopt;
    const QString column = by == LinesBy::Seller ? QStringLiteral("vendedor") : QStringLiteral("nominal");
    // The index finds the name letter case aside; the old screen then kept only the exact one.
    auto q = tx.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 = ? COLLATE FOLD AND data >= ? AND data <= ? "
                                      "ORDER BY descricao COLLATE FOLD, numero, linha")
                           .arg(kLineColumns, column, tx.table(kSaleFile, kSaleTable)),
                       QVariantList{name} + period(from, to), QStringLiteral("leitura das vendas"), kSaleFile);
    if (!q) return failed(tx, error), std::nullopt;
    MovementLines m;
    // Rows dropped by the exact comparison never reach addLine, so the sale and cost totals cover
    // just the lines returned. The name column is selected besides kLineColumns for this test.
    while (q->next())
        if (q->str(column) == name) addLine(m, lineOf(*q));
    return m;
}

std::optional<QList<RankedProduct>> productRanking(const QDate& from, const QDate& to, QString* error)
{
    db::Transaction tx(kSaleFile, false);
    if (!tx.ok()) return failed(tx, error), std::nullopt;
    return rankingIn(tx, from, to, error);
}

QStringList sellerCells(const SellerTotal& s)
{
    // A seller without a rate gets an empty commission cell, which stays distinct from a
    // commission of zero.
    return {s.seller, fmt::money(s.value), s.commission ? fmt::money(*s.commission) : QString()};
}

QStringList formCells(const FormTotal& f) { return {f.form, fmt::money(f.value)}; }

QStringList lineCells(const MovementLine& l)
{
    // fillItemsPrint reads nine cells by position in this same order, so moving a cell here would
    // put it under another print column.
    return {l.number,
            l.code,
            l.description,
            quantityText(l.quantity),
            fmt::money(l.unit),
            fmt::money(l.total()),
            fmt::money(l.cost),
            fmt::money(l.totalCost()),
            fmt::money(l.result())};
}

QStringList saleCells(const MovementSale& s)
{
    return {dates::toDisplay(s.date), s.number, s.customer, s.seller, fmt::money(s.total), s.form};
}

// The quantity comes first, then code and description; fillProductsSoldPrint picks them up as
// cells 0, 1 and 2.
QStringList rankCells(const RankedProduct& p) { return {fmt::number(p.quantity, QStringLiteral("00000")), p.code, p.description}; }

db::Result fillItemsPrint(const QString& from, const QString& to, const QList<QStringList>& lineRows)
{
    db::Transaction tx(kMovementPrintFile);
    // Emptying and refilling belong to one transaction, so the new rows replace the old ones
    // together at the commit.
    workrows::empty(tx, kMovementPrintFile, kMovementPrintTable);
    const QString di = dates::formatTypedDate(from), df = dates::formatTypedDate(to);
    int n = 0;
    for (const QStringList& r : lineRows) {
        // Stops adding once the transaction has failed; the commit below then reports the outcome
        // to the caller.
        if (!tx.ok()) break;
        // N numbers the rows from 1 in the order given. value(i) gives an empty text for a cell
        // past the end, so a short row leaves its last columns blank instead of reading out of
        // range.
        workrows::add(tx, kMovementPrintFile, kMovementPrintTable,
                      {{"N", ++n},
                       {"DI", di},
                       {"DF", df},
                       {"CODIGO", r.value(0)},
                       {"NOME", r.value(1)},
                       {"embala", r.value(2)},
                       {"VALOR", r.value(3)},
                       {"A1", r.value(4)},
                       {"A2", r.value(5)},
                       {"A3", r.value(6)},
                       {"A4", r.value(7)},
                       {"A5", r.value(8)}});
    }
    return tx.commit();
}

db::Result fillProductsSoldPrint(const QString& from, const QString& to, const QList<QStringList>& rankRows)
{
    db::Transaction tx(kMovementPrintFile);
    workrows::empty(tx, kMovementPrintFile, kMovementPrintTable);
    const QString di = dates::formatTypedDate(from), df = dates::formatTypedDate(to);
    int n = 0;
    for (const QStringList& r : rankRows) {
        if (!tx.ok()) break;
        // The cells are taken out of order because a ranking row starts with its quantity: cell 0
        // goes to VALOR, 1 to CODIGO and 2 to embala.
        workrows::add(tx, kMovementPrintFile, kMovementPrintTable,
                      {{"N", ++n}, {"DI", di}, {"DF", df}, {"CODIGO", r.value(1)}, {"embala", r.value(2)}, {"VALOR", r.value(0)}});
    }
    return tx.commit();
}

QStringList paymentSummaryLines(const QList<QStringList>& formRows, const QString& total, const QString& user,
                                const QDateTime& now)
{
    using printerport::Line;
    const QString rule(47, QLatin1Char('_'));
    QStringList out{rule, QStringLiteral("RESUMO DE VENDA(S) POR FORMA DE PAGAMENTO"),
                    QStringLiteral("DATA: ") + now.date().toString(QString::fromLatin1(dates::kDisplay)) +
                        QStringLiteral("   HORA: ") + now.time().toString(QStringLiteral("HH:mm:ss")),
                    rule};
    for (const QStringList& r : formRows) {
        // The amount is formatted again only when it reads as money; otherwise the cell is printed
        // as it stands, so no row is lost from the summary.
        const std::optional<Money> value = Money::parse(r.value(1));
        out << Line::page().text(r.value(0)).at(18, value ? fmt::money(*value) : r.value(1)).str();
    }
    out << rule << user << QStringLiteral("TOTAL: ") + total;
    return out;
}

// ---------------------------------------------------------------- Prod

std::optional<ProductSales> productSales(const QDate& from, const QDate& to, QString* error)
{
    db::Transaction tx({kSaleFile, products::kProductFile}, false);
    if (!tx.ok()) return failed(tx, error), std::nullopt;
    const QString esto = tx.table(products::kProductFile, QStringLiteral("ESTO"));
    // The product's cost is read as it stands now; a code no longer registered has no cost row.
    auto q = tx.select(QStringLiteral("SELECT codigo, unitario, descricao, SUM(quantidade) AS q, "
                                      "(SELECT COALESCE(e.E19, 0) FROM %2 e WHERE e.CODIGO = c.codigo COLLATE FOLD) AS e19 "
                                      "FROM %1 c WHERE data >= ? AND data <= ? GROUP BY codigo, unitario, descricao "
                                      "ORDER BY codigo, unitario, descricao")
                           .arg(tx.table(kSaleFile, kSaleTable), esto),
                       period(from, to), QStringLiteral("leitura das vendas"), kSaleFile);
    if (!q) return failed(tx, error), std::nullopt;
    ProductSales out;
    // Rows are grouped by price and description as well as code, so a product sold at 10,00 and
    // later at 9,00 gives two rows, each with its own quantity and result.
    while (q->next()) {
        // COALESCE already turns an empty cost into 0, so NULL here means that no product has this
        // code. Such sales are left out of the rows and of both totals.
        if (q->value("e19").isNull()) continue;
        ProductSale p;
        p.quantity = q->value("q").toDouble();
        p.code = q->str("codigo");
        p.description = q->str("descricao");
        p.cost = Money::fromVariant(q->value("e19"));
        p.price = Money::fromVariant(q->value("unitario"));
        out.cost += p.totalCost();
        out.sale += p.totalSale();
        out.rows << p;
    }
    // The ranking does not look at the product file, so a code skipped above for having no
    // registration can still appear in it.
    auto ranking = rankingIn(tx, from, to, error);
    if (!ranking) return std::nullopt;
    out.ranking = std::move(*ranking);
    return out;
}

QStringList productSaleCells(const ProductSale& p)
{
    return {quantityText(p.quantity), p.code,           p.description,         fmt::money(p.cost),
            fmt::money(p.totalCost()), fmt::money(p.price), fmt::money(p.totalSale()), fmt::money(p.result())};
}

db::Result fillProductSalesPrint(const QDate& from, const QDate& to, int* rows)
{
    QString error;
    // The sales are read before the print transaction is opened, so a failed read returns with the
    // previous print rows untouched.
    const std::optional<ProductSales> sheet = productSales(from, to, &error);
    if (!sheet) return db::Result::failure(error);
    db::Transaction tx(kMovementPrintFile);
    workrows::empty(tx, kMovementPrintFile, kMovementPrintTable);
    const QString di = dates::toDisplay(from), df = dates::toDisplay(to);
    int n = 0;
    for (const ProductSale& p : sheet->rows) {
        if (!tx.ok()) break;
        // Amounts are stored here as Money variants taken from the results, whereas fillItemsPrint
        // stores the cell texts it is handed.
        workrows::add(tx, kMovementPrintFile, kMovementPrintTable,
                      {{"N", ++n},
                       {"CODIGO", p.code},
                       {"NOME", p.description},
                       {"VALOR", quantityText(p.quantity)},
                       {"EMPE", QString()},
                       {"DI", di},
                       {"DF", df},
                       {"A1", p.cost.toVariant()},
                       {"A2", p.totalCost().toVariant()},
                       {"A3", p.price.toVariant()},
                       {"A4", p.totalSale().toVariant()},
                       {"A5", p.result().toVariant()}});
    }
    const db::Result r = tx.commit();
    // The count is reported only when the commit succeeded, and is 0 otherwise. When the sales
    // could not be read the function has already returned and *rows keeps its earlier value, so
    // the result must be checked first.
    if (rows) *rows = r.ok ? n : 0;
    return r;
}

} // namespace frontdesk

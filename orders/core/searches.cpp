/*
 * Turns a ListingQuery into SQL over the order headers or the order lines and gives back cells
 * already formatted for a grid, with their totals. listingOf and openListing sort the kinds into
 * three ways of reading: header rows, lines grouped per product, and lines that need a selection
 * first. searchOrders reads a listing whole, while openListing returns a function that hands out
 * pages, from the database for header rows and from memory for the rest. Pages and grid share one
 * convention: each paged row carries hidden cells after its shown ones, and the last row is passed
 * back to get the next page. fillListingPrint writes a listing to a work table for printing, and
 * the budget and follow-up listings run on queries of their own.
 */
#include "orders/core/searches.h"

#include "common/core/instance.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "orders/core/documents.h"
#include "orders/core/items.h"
#include "orders/core/opening.h"
#include "products/core/product.h"

#include <QHash>

#include <memory>

namespace orders {

namespace {

// The order and the budget header files both hold a table of this name; the file given to the
// transaction decides which one is read.
const QString kHeaders = kHeaderTable;
const QString kLines = kLinesTable;
const QString kFollowUpTable = QStringLiteral("PLA");

// Stored ISO dates shown as dd/MM/yyyy by rearranging the text: a year of rows is read per search.
QString shownDate(const QString& iso)
{
    // Only the shape is tested, ten characters with dashes at places 4 and 7; anything else, an
    // empty date included, goes to the general conversion.
    if (iso.size() != 10 || iso.at(4) != QLatin1Char('-') || iso.at(7) != QLatin1Char('-')) return dates::isoToDisplay(iso);
    QString out(10, QLatin1Char('/'));
    QChar* d = out.data();
    const QChar* s = iso.constData();
    // "2024-03-05" becomes "05/03/2024": the day comes from places 8 and 9, the month from 5 and
    // 6, the year from 0 to 3. Places 2 and 5 are never written and keep the slash the text was
    // filled with.
    d[0] = s[8], d[1] = s[9], d[3] = s[5], d[4] = s[6];
    for (int i = 0; i < 4; ++i) d[6 + i] = s[i];
    return out;
}

QString moneyShort(const Money& m) { return fmt::number(m, QStringLiteral("###,###.00")); }
QString percentShort(double v) { return fmt::number(v, QStringLiteral("###,###.00")); }
// The quantity passes through Money to be written by the same plainAmount as the plain totals, so
// it shows no more decimals than Money keeps.
QString quantityPlain(double q) { return plainAmount(Money::fromDouble(q)); }
QString share(const Money& part, const Money& total)
{
    // A zero total has no share to give: 0,00 rather than a failed search.
    if (total.raw() == 0) return QStringLiteral("0,00");
    // Each share is rounded by itself, so a column need not add up to exactly 100: three equal
    // parts show 33.33 each.
    return fmt::number(part.toDouble() / total.toDouble() * 100.0, QStringLiteral("###.00"));
}

// Extra conditions for a WHERE that already has at least one, as each begins with AND. Text and
// values grow together, so the placeholders and params stay in the same order: adding A18 and then
// A22 gives " AND A18 = ? AND A22 = ?" with the two values in that order. With nothing added the
// statement is unchanged.
struct Conditions {
    QString sql;
    QVariantList params;
    void add(const QString& field, const QVariant& value)
    {
        // The field name goes into the SQL text as it is and must be a column name written in the
        // code; only the value is bound.
        sql += QStringLiteral(" AND %1 = ?").arg(field);
        params << value;
    }
};

// These kinds list one row per stored header and can be paged by the database.
bool isHeaderKind(Listing k)
{
    return k == Listing::General || k == Listing::BySeller || k == Listing::BySupplier;
}

// A kind that is in neither this group nor the header one falls through to readLines, whose last
// branch takes whatever it does not recognise as PositionSupplier.
bool isProductKind(Listing k)
{
    return k == Listing::Products || k == Listing::ProductsBySeller || k == Listing::ProductsBySupplier;
}

// A dollar cost multiplies by the rate as the order screen shows it, rounded to two decimals;
// a rate that cannot be read is a failed read, never a rate of 0.
db::Read<double> shownRate()
{
    QString error;
    const QString shown = exchangeRateShown(&error);
    if (!error.isEmpty()) return db::Read<double>::failure(error);
    bool ok = false;
    const double v = fmt::parseNumber(shown, &ok);
    // Blank text is refused by itself, so the outcome does not hang on how parseNumber treats it.
    if (shown.trimmed().isEmpty() || !ok) return db::Read<double>::failure(kNoExchangeRate);
    return db::Read<double>::of(v);
}

// A cost of 10 stays 10 in REAL and becomes 52 in DÓLAR at a rate of 5.20. Any other currency text
// costs zero, and so does a line whose code matches no product, because its joined currency is
// empty.
Money unitCost(const QString& currency, const QVariant& e19, double rate)
{
    const Money cost = Money::fromVariant(e19);
    if (currency == QStringLiteral("REAL")) return cost;
    if (currency == QStringLiteral("DÓLAR")) return cost * rate;
    return Money();
}

struct HeaderSource {
    QString index = QStringLiteral("TLPED_TP_DATA");
    Conditions c;
};

// The seller and supplier kinds fix the index by themselves; a position decides it only for the
// General kind, and with no position the type and date index stays. Seller and supplier are added
// as conditions even when empty, whereas an empty position means every position.
HeaderSource headerSource(const ListingQuery& q)
{
    HeaderSource h;
    if (q.kind == Listing::BySeller) {
        h.c.add(QStringLiteral("VENDEDOR"), q.seller);
        h.index = QStringLiteral("TLPED_VENDEDOR");
    } else if (q.kind == Listing::BySupplier) {
        h.c.add(QStringLiteral("FORNE"), q.party);
        h.index = QStringLiteral("TLPED_FORNE");
    } else if (!q.position.isEmpty()) {
        h.index = QStringLiteral("TLPED_TIPO");
    }
    if (!q.position.isEmpty()) h.c.add(QStringLiteral("TIPO"), q.position);
    return h;
}

// The order matters: the enum in HeaderRows::row follows it, and the pages of openHeaders take
// their hidden date and number from columns 2 and 0.
const QString kHeaderColumns = QStringLiteral("CODIGO, NOME, DATA, VALOR, VENDEDOR, A46, A47");

// Header rows as the grid shows them and as their print takes them.
class HeaderRows {
public:
    explicit HeaderRows(Listing kind) : m_kind(kind) {}
    // total must not be null, since every row is added to it: the commission when listing by
    // seller, the order's value otherwise. headerTotal and the SUM in openHeaders make the same
    // choice, and the three have to change together.
    ListedRow row(const db::Query& r, bool forPrint, Money* total)
    {
        // Columns by position: a name looked up per row costs more than the row.
        enum { Number, Name, Date, Value, Seller, Percent, Commission };
        const QString date = shownDate(r.str(Date)), number = r.str(Number), name = r.str(Name);
        const Money value = Money::fromVariant(r.value(Value));
        const Money commission = Money::fromVariant(r.value(Commission));
        const double pct = r.value(Percent).toDouble();
        ListedRow row;
        if (m_kind == Listing::BySeller) {
            row.cells = {date, name, number, moneyShort(value), percentText(pct), moneyShort(commission)};
            *total += commission;
        } else {
            row.cells = {date, name, number, moneyShort(value), r.str(Seller)};
            *total += value;
        }
        // The print fields are filled only on request. The supplier kind shows the seller in the
        // grid but prints the commission rate and amount, like the seller kind.
        if (forPrint) {
            row.print = {{"CODIGO", number}, {"DATA", date}, {"NOME", name}, {"VALOR", value.toVariant()}};
            if (m_kind == Listing::General) row.print.insert("VENDEDOR", r.str(Seller));
            else row.print.insert({{"A46", percentText(pct)}, {"A47", commission.toVariant()}});
        }
        return row;
    }

private:
    // A shop uses a handful of commission rates: each is formatted once.
    QString percentText(double pct)
    {
        auto it = m_percents.constFind(pct);
        if (it == m_percents.constEnd()) it = m_percents.insert(pct, percentShort(pct));
        return *it;
    }
    Listing m_kind;
    QHash<double, QString> m_percents;
};

// Used by both the whole reading and the paged one, so the same listing shows its total in the
// same form either way.
QString headerTotal(Listing kind, const Money& total)
{
    return kind == Listing::BySeller ? plainAmount(total) : fmt::money(total);
}

db::Read<OrderListing> readHeaders(const ListingQuery& q, bool forPrint)
{
    OrderListing out;
    const HeaderSource h = headerSource(q);
    db::Transaction tx(kOrderHeaderFile, false);
    if (!tx.ok()) return db::Read<OrderListing>::failure(tx.error());
    // The first three placeholders are type, from and to; the text of the conditions comes after
    // them, so their values are appended last. The four texts are put in by one arg call, which
    // does not look for place markers inside what it has just inserted.
    auto r = tx.select(QStringLiteral("SELECT %1 FROM %2%3 WHERE TP = ? AND DATA >= ? AND DATA <= ?%4 ORDER BY DATA, CODIGO")
                           .arg(kHeaderColumns, tx.table(kHeaders), db::indexedBy(h.index), h.c.sql),
                       QVariantList{q.type, dates::bind(q.from), dates::bind(q.to)} + h.c.params,
                       QStringLiteral("leitura dos pedidos"));
    if (!r) return db::Read<OrderListing>::failure(tx.error());
    Money total;
    HeaderRows rows(q.kind);
    while (r->next()) out.rows << rows.row(*r, forPrint, &total);
    out.total = headerTotal(q.kind, total);
    return db::Read<OrderListing>::of(out);
}

// The header kinds read by pages in date and number order, each page its own short read; the
// count and total are summed by the engine.
db::Read<ListingPages> openHeaders(const ListingQuery& q)
{
    const HeaderSource h = headerSource(q);
    const QVariantList params = QVariantList{q.type, dates::bind(q.from), dates::bind(q.to)} + h.c.params;
    ListingPages out;
    {
        // The block ends this transaction before the function returns, so none stays open while
        // the grid waits to ask for pages.
        db::Transaction tx(kOrderHeaderFile, false);
        if (!tx.ok()) return db::Read<ListingPages>::failure(tx.error());
        auto r = tx.select(QStringLiteral("SELECT COUNT(*), SUM(%1) FROM %2%3 WHERE TP = ? AND DATA >= ? AND DATA <= ?%4")
                               .arg(q.kind == Listing::BySeller ? QStringLiteral("A47") : QStringLiteral("VALOR"),
                                    tx.table(kHeaders), db::indexedBy(h.index), h.c.sql),
                           params, QStringLiteral("leitura dos pedidos"));
        // An aggregate without GROUP BY gives one row even for an empty period, so having no row
        // here means the read failed.
        if (!r || !r->next()) return db::Read<ListingPages>::failure(tx.error());
        out.count = r->value(0).toInt();
        out.total = headerTotal(q.kind, Money::fromVariant(r->value(1)));
    }
    const Listing kind = q.kind;
    // The page function outlives this call and the query it was given, so it captures copies. The
    // dates are kept as their stored text, the same form the hidden cell has.
    const QString type = q.type, to = dates::bind(q.to).toString(), from = dates::bind(q.from).toString();
    // The number of headings is also the place of the first hidden cell: the General kind has 5,
    // so its stored date is at 5 and its number at 6; by seller they are at 6 and 7.
    const int shown = int(listingHeadings(kind).size());
    // last is null for the first page and otherwise the last row handed out, hidden cells
    // included. A failed read fills error and returns nothing, which is not the same as an empty
    // page at the end of the listing.
    out.rows = [h, kind, type, from, to, shown](const QStringList* last, int n, QString* error) -> std::optional<QList<QStringList>> {
        // Hidden after the shown cells: the stored date and the number the next page starts after.
        QString after;
        // The next page starts at the last row's date instead of the period's start. It must be
        // the stored date: the shown dd/MM/yyyy does not sort in date order.
        QVariantList params{type, last ? last->value(shown) : from, to};
        params += h.c.params;
        if (last) {
            // After order 00012 of 2024-03-05 this lets in 00013 of the same day and any number of
            // a later day, and drops what was already shown. It relies on the ORDER BY of date and
            // then number, and on no two rows sharing both, or one could be skipped between pages.
            after = QStringLiteral(" AND (DATA > ? OR CODIGO > ?)");
            params << last->value(shown) << last->value(shown + 1);
        }
        // The values follow the placeholders: type, start, end, the conditions, the two of the
        // page start when there is one, and the limit last.
        params << n;
        db::Transaction tx(kOrderHeaderFile, false);
        auto r = tx.ok() ? tx.select(QStringLiteral("SELECT %1 FROM %2%3 WHERE TP = ? AND DATA >= ? AND DATA <= ?%4%5 "
                                                    "ORDER BY DATA, CODIGO LIMIT ?")
                                         .arg(kHeaderColumns, tx.table(kHeaders), db::indexedBy(h.index), h.c.sql, after),
                                     params, QStringLiteral("leitura dos pedidos"))
                         : std::nullopt;
        // Reached both when the transaction did not open and when the select failed; tx holds the
        // message in either case.
        if (!r) {
            *error = tx.error();
            return std::nullopt;
        }
        QList<QStringList> page;
        HeaderRows rows(kind);
        // The total of the whole period was already summed at the opening; one page's sum is of no
        // use.
        Money ignored;
        while (r->next()) page << (rows.row(*r, false, &ignored).cells << r->str(2) << r->str(0));
        return page;
    };
    return db::Read<ListingPages>::of(out);
}

// A product group of the product kinds, kept as read: the grid formats only the rows it shows.
struct ProductGroup {
    QString code, description, unit, currency;
    double quantity = 0;
    // Both are for the whole group, not per unit: cost is the unit cost times the group's
    // quantity.
    Money sale, cost;
};

// result is summed only for the Products kind and otherwise stays as constructed.
struct ProductGroups {
    QList<ProductGroup> groups;
    double quantity = 0;
    Money sale, result;
};

// One read of the period's lines grouped per product with the product's cost joined: the grouping
// sees the whole period before its first row, so it is read once, not once per page.
db::Read<ProductGroups> readProductGroups(const ListingQuery& q)
{
    Conditions c;
    QString index = QStringLiteral("PEDIDO_A10_A3");
    // The type, seller and supplier are fixed by the conditions: grouping by them too makes the
    // same groups with a longer sort key.
    QString groups = QStringLiteral("P2, P3, P4");
    if (q.kind == Listing::ProductsBySeller) {
        c.add(QStringLiteral("A18"), q.seller);
        index = QStringLiteral("PEDIDO_A18");
    } else if (q.kind == Listing::ProductsBySupplier) {
        c.add(QStringLiteral("COMBO2"), q.party);
        index = QStringLiteral("PEDIDO_COMBO2");
        // Here the seller is not fixed by a condition, so a product sold by two sellers gives two
        // rows, although the seller is not among the columns read.
        groups = QStringLiteral("P2, P3, P4, A18");
    }
    if (q.kind != Listing::Products && !q.position.isEmpty()) c.add(QStringLiteral("A22"), q.position);
    const bool costed = q.kind == Listing::Products;
    // Only the Products kind shows costs. The others take a rate of 0 that is never used, so a
    // missing exchange rate does not stop them; for Products it fails the whole listing.
    const auto rate = costed ? shownRate() : db::Read<double>::of(0);
    if (!rate) return db::Read<ProductGroups>::failure(rate.error);
    db::Transaction tx({kOrderLinesFile, products::kProductFile}, false);
    if (!tx.ok()) return db::Read<ProductGroups>::failure(tx.error());
    // The lines are grouped before the join, so the product is looked up once per group rather
    // than once per line. The LEFT JOIN keeps groups whose code has no product; an inner join
    // would drop their sales from the totals.
    auto r = tx.select(QStringLiteral("SELECT g.P2, g.P3, g.P4, g.q, g.s, e.E23, e.E19 FROM "
                                      "(SELECT P2, P3, P4, SUM(P1) AS q, SUM(P7) AS s FROM %1%2 "
                                      "WHERE A10 = ? AND A3 >= ? AND A3 <= ?%3 GROUP BY %4) g "
                                      "LEFT JOIN %5 e ON e.CODIGO = g.P2 COLLATE FOLD ORDER BY g.P2, g.P3, g.P4")
                           .arg(tx.table(kOrderLinesFile, kLines), db::indexedBy(index), c.sql, groups,
                                tx.table(products::kProductFile, QStringLiteral("ESTO"))),
                       QVariantList{q.type, dates::bind(q.from), dates::bind(q.to)} + c.params,
                       QStringLiteral("leitura dos itens dos pedidos"), kOrderLinesFile);
    if (!r) return db::Read<ProductGroups>::failure(tx.error());
    ProductGroups out;
    // Follows the columns of the outer SELECT: Currency is E23 and Cost is E19, the cost of one
    // unit.
    enum { Code, Description, Unit, Quantity, Sale, Currency, Cost };
    while (r->next()) {
        ProductGroup g{r->str(Code), r->str(Description), r->str(Unit), r->str(Currency), r->value(Quantity).toDouble(),
                       Money::fromVariant(r->value(Sale)), Money()};
        if (costed) {
            // A unit cost of 10 in REAL and a quantity of 3 cost 30; with a sale of 45 the group
            // adds 15 to the result.
            g.cost = unitCost(g.currency, r->value(Cost), *rate) * g.quantity;
            out.result += g.sale - g.cost;
        }
        out.quantity += g.quantity;
        out.sale += g.sale;
        out.groups << g;
    }
    return db::Read<ProductGroups>::of(out);
}

// Gives eight cells for every product kind, the last two blank when there is no cost. The blanks
// are needed: the headings count eight, and pagesOf expects its hidden cell right after them.
QStringList productCells(const ProductGroup& g, bool costed)
{
    QStringList cells{quantityPlain(g.quantity), g.code, g.description, g.currency, g.unit, fmt::money(g.sale)};
    if (costed) cells << fmt::money(g.cost) << fmt::money(g.sale - g.cost);
    else cells << QString() << QString();
    return cells;
}

// result is written only for the Products kind; for the others the caller's value is left as it
// was.
void productTotals(Listing kind, const ProductGroups& p, QString* quantity, QString* total, QString* result)
{
    const bool costed = kind == Listing::Products;
    *quantity = quantityPlain(p.quantity);
    *total = costed ? fmt::money(p.sale) : plainAmount(p.sale);
    if (costed) *result = fmt::money(p.result);
}

db::Read<OrderListing> readProducts(const ListingQuery& q, bool forPrint)
{
    const auto read = readProductGroups(q);
    if (!read) return db::Read<OrderListing>::failure(read.error);
    OrderListing out;
    const bool costed = q.kind == Listing::Products;
    for (const ProductGroup& g : read->groups) {
        ListedRow row;
        row.cells = productCells(g, costed);
        // The print table's fields are reused for other contents here: VALOR takes the quantity
        // text, VENDEDOR the unit, A46 the sale and embala the currency.
        if (forPrint)
            row.print = {{"CODIGO", g.code}, {"NOME", g.description}, {"VALOR", row.cells.at(0)},
                         {"VENDEDOR", g.unit}, {"A46", g.sale.toVariant()}, {"embala", g.currency}};
        out.rows << row;
    }
    productTotals(q.kind, *read, &out.quantity, &out.total, &out.result);
    return db::Read<OrderListing>::of(out);
}

// Rows kept in memory handed out a page at a time, each made into cells only when shown; the
// hidden cell is the row's place.
template <class T, class Cells>
std::function<std::optional<QList<QStringList>>(const QStringList*, int, QString*)> pagesOf(std::shared_ptr<const QList<T>> rows,
                                                                                            int shown, Cells cells)
{
    // The function holds the rows through a shared pointer, so they live as long as any copy of it
    // and no copy duplicates them. Nothing is read again, so error is never set.
    return [rows, shown, cells](const QStringList* last, int n, QString*) -> std::optional<QList<QStringList>> {
        QList<QStringList> page;
        // With pages of 50 the first covers places 0 to 49; its last row carries "49", so the next
        // begins at 50. A start past the end gives an empty page.
        for (qsizetype i = last ? last->value(shown).toLongLong() + 1 : 0; i < rows->size() && page.size() < n; ++i)
            page << (cells(rows->at(i)) << QString::number(i));
        return page;
    };
}

// The kinds listed with a share or per line: each needs its selections first.
db::Read<OrderListing> readLines(const ListingQuery& q)
{
    OrderListing out;
    // A missing selection is not a failure: the read succeeds with no rows, the message to show
    // and the field it concerns. It is returned before any transaction is opened.
    const auto missing = [&](const QString& message, const QString& field) {
        out.missing = message;
        out.missingField = field;
        return db::Read<OrderListing>::of(out);
    };
    Conditions c;
    QString select, groups, index;
    if (q.kind == Listing::ProductsByCustomer) {
        if (q.party.isEmpty()) return missing(kChooseCustomer, QStringLiteral("XX"));
        c.add(QStringLiteral("A1"), q.party);
        if (!q.position.isEmpty()) c.add(QStringLiteral("A22"), q.position);
        // The three select lists share one form that the reading below needs: plain names parted
        // by a comma and one space, the amount column among them, and the summed quantity last.
        // The matching groups text repeats all but the sum.
        select = QStringLiteral("A3, Codigo, P3, P1, P7, SUM(P1) AS q");
        groups = QStringLiteral("A3, Codigo, P3, P1, P7");
        index = QStringLiteral("PEDIDO_A1");
    } else if (q.kind == Listing::SellerSupplier) {
        if (q.seller.isEmpty()) return missing(kChooseSeller, QStringLiteral("A18"));
        if (q.supplier.isEmpty()) return missing(kChooseSupplier, QStringLiteral("XXX"));
        c.add(QStringLiteral("COMBO2"), q.supplier);
        c.add(QStringLiteral("A18"), q.seller);
        if (!q.position.isEmpty()) c.add(QStringLiteral("A22"), q.position);
        select = QStringLiteral("A3, P3, Codigo, P7, A46, A47, SUM(P1) AS q");
        groups = QStringLiteral("A3, P3, Codigo, P7, A46, A47");
        index = QStringLiteral("PEDIDO_COMBO2");
    } else {
        // Unlike in the two kinds above, the position is required here and not an optional
        // narrowing.
        if (q.position.isEmpty()) return missing(kChoosePosition, QStringLiteral("A1"));
        if (q.supplier.isEmpty()) return missing(kChooseSupplier, QStringLiteral("XXX"));
        c.add(QStringLiteral("A22"), q.position);
        c.add(QStringLiteral("COMBO2"), q.supplier);
        select = QStringLiteral("A3, A1, Codigo, A45, A18, SUM(P1) AS q");
        groups = QStringLiteral("A3, A1, Codigo, A45, A18");
        index = QStringLiteral("PEDIDO_COMBO2");
    }
    db::Transaction tx(kOrderLinesFile, false);
    if (!tx.ok()) return db::Read<OrderListing>::failure(tx.error());
    // Grouping and sorting use the same text, put in at both places, and the date comes first in
    // all three lists, so the rows come out in date order.
    auto r = tx.select(QStringLiteral("SELECT %1 FROM %2%3 WHERE A10 = ? AND A3 >= ? AND A3 <= ?%4 GROUP BY %5 ORDER BY %5")
                           .arg(select, tx.table(kLines), db::indexedBy(index), c.sql, groups),
                       QVariantList{q.type, dates::bind(q.from), dates::bind(q.to)} + c.params,
                       QStringLiteral("leitura dos itens dos pedidos"));
    if (!r) return db::Read<OrderListing>::failure(tx.error());
    struct Group {
        QVariantMap v;
        Money amount;
    };
    // The rows are kept until the whole total is known, because the first one already divides by
    // it: amounts of 30 and 90 show shares of 25 and 75.
    QList<Group> groupsRead;
    double quantity = 0;
    Money total;
    const QString amountField = q.kind == Listing::PositionSupplier ? QStringLiteral("A45") : QStringLiteral("P7");
    const QStringList fields = select.split(QStringLiteral(", "));
    // Both places are found from the select text, so another column order works as long as the
    // quantity stays last.
    const int amountAt = int(fields.indexOf(amountField)), quantityAt = int(fields.size()) - 1;
    while (r->next()) {
        Group g;
        // Stored by column name, because the three lists have their columns in different orders;
        // the summed quantity is left out and only goes into the total.
        for (int i = 0; i < quantityAt; ++i) g.v.insert(fields.at(i), r->value(i));
        g.amount = Money::fromVariant(r->value(amountAt));
        quantity += r->value(quantityAt).toDouble();
        total += g.amount;
        groupsRead << g;
    }
    for (const Group& g : groupsRead) {
        const QString date = shownDate(db::text(g.v, "A3"));
        ListedRow row;
        if (q.kind == Listing::ProductsByCustomer)
            row.cells = {date, db::text(g.v, "Codigo"), db::text(g.v, "P3"), quantityPlain(g.v.value("P1").toDouble()),
                         fmt::money(g.amount), share(g.amount, total)};
        else if (q.kind == Listing::SellerSupplier)
            row.cells = {date, db::text(g.v, "P3"), db::text(g.v, "Codigo"), fmt::money(g.amount),
                         percentShort(g.v.value("A46").toDouble()), moneyShort(Money::fromVariant(g.v.value("A47")))};
        else
            row.cells = {date, db::text(g.v, "A1"), db::text(g.v, "Codigo"), fmt::money(g.amount), db::text(g.v, "A18"),
                         share(g.amount, total)};
        out.rows << row;
    }
    out.quantity = quantityPlain(quantity);
    out.total = q.kind == Listing::ProductsByCustomer ? fmt::money(total) : plainAmount(total);
    return db::Read<OrderListing>::of(out);
}

// Takes only as many cells as there are fields, so hidden cells at the end of a paged row are
// ignored, and a row that is too short gives empty texts.
QVariantMap fromGrid(const QStringList& cells, const QStringList& fields)
{
    QVariantMap m;
    for (int i = 0; i < fields.size(); ++i) m.insert(fields.at(i), cells.value(i));
    return m;
}

db::Read<OrderListing> listingOf(const ListingQuery& q, bool forPrint);

} // namespace

// A new kind has to be entered here, in the name and heading switches, in the switch of
// fillListingPrint, and in isHeaderKind or isProductKind unless readLines is to handle it.
const QList<Listing>& listings()
{
    static const QList<Listing> all{Listing::General,          Listing::Products,           Listing::BySeller,
                                    Listing::ProductsBySeller, Listing::BySupplier,         Listing::ProductsBySupplier,
                                    Listing::ProductsByCustomer, Listing::SellerSupplier,   Listing::PositionSupplier};
    return all;
}

QString listingName(Listing l)
{
    switch (l) {
    case Listing::General: return QStringLiteral("GERAL");
    case Listing::Products: return QStringLiteral("PRODUTOS");
    case Listing::BySeller: return QStringLiteral("POR VENDEDOR");
    case Listing::ProductsBySeller: return QStringLiteral("PRODUTOS X VENDEDOR");
    case Listing::BySupplier: return QStringLiteral("POR FORNECEDOR");
    case Listing::ProductsBySupplier: return QStringLiteral("PRODUTOS X FORNECEDOR");
    case Listing::ProductsByCustomer: return QStringLiteral("PRODUTOS X CLIENTE");
    case Listing::SellerSupplier: return QStringLiteral("POR VENDEDOR X FORNECEDOR");
    case Listing::PositionSupplier: return QStringLiteral("POR POSIÇÃO X FORNECEDOR");
    }
    return {};
}

// The number of headings must equal the number of cells each row is built with: the paged readings
// use it as the place of the first hidden cell, so a heading added without its cell breaks the
// step to the next page.
QStringList listingHeadings(Listing l)
{
    switch (l) {
    case Listing::General:
    case Listing::BySupplier:
        return {"Data", "Cliente", "Nr.Ped.", "Valor", "Vendedor"};
    case Listing::Products:
    case Listing::ProductsBySeller:
    case Listing::ProductsBySupplier:
        return {"Qtda.", "Código", "Produto", "Embalagem", "Unidade", "Tl.Venda", "Tl.Custo", "Resultado"};
    case Listing::BySeller: return {"Data", "Cliente", "Nr.Ped.", "Valor", "(%)Comissão", "Comissão"};
    case Listing::ProductsByCustomer: return {"Data", "Nr.Doc.", "Produto", "Quant.", "Tl.Venda", "( % )"};
    case Listing::SellerSupplier: return {"Data", "Produto", "Nr.Ped.", "Valor", "(%)Comissão", "Comissão"};
    case Listing::PositionSupplier: return {"Data", "Cliente", "Nr.Ped.", "Valor", "Vendedor", "( % )"};
    }
    return {};
}

namespace {

// forPrint does not reach readLines, as its kinds are printed from the grid's rows and not read
// again.
db::Read<OrderListing> listingOf(const ListingQuery& q, bool forPrint)
{
    if (isHeaderKind(q.kind)) return readHeaders(q, forPrint);
    if (isProductKind(q.kind)) return readProducts(q, forPrint);
    return readLines(q);
}

} // namespace

db::Read<OrderListing> searchOrders(const ListingQuery& q) { return listingOf(q, false); }

db::Read<ListingPages> openListing(const ListingQuery& q)
{
    if (isHeaderKind(q.kind)) return openHeaders(q);
    const int shown = int(listingHeadings(q.kind).size());
    ListingPages out;
    if (isProductKind(q.kind)) {
        auto read = readProductGroups(q);
        if (!read) return db::Read<ListingPages>::failure(read.error);
        productTotals(q.kind, *read, &out.quantity, &out.total, &out.result);
        out.count = int(read->groups.size());
        const bool costed = q.kind == Listing::Products;
        // The groups are moved out of the reading here, so the totals and the count have to be
        // taken before this line.
        out.rows = pagesOf(std::make_shared<const QList<ProductGroup>>(std::move((*read).groups)), shown,
                           [costed](const ProductGroup& g) { return productCells(g, costed); });
        return db::Read<ListingPages>::of(out);
    }
    // The share kinds need their whole total before their first row; they list one customer's,
    // seller's or supplier's lines.
    const auto read = readLines(q);
    if (!read) return db::Read<ListingPages>::failure(read.error);
    // When a selection is missing these two are set and the count is 0, yet the result is a
    // success: the caller has to look at missing before treating the listing as empty.
    out.missing = read->missing;
    out.missingField = read->missingField;
    out.count = int(read->rows.size());
    out.quantity = read->quantity;
    out.total = read->total;
    out.result = read->result;
    out.rows = pagesOf(std::make_shared<const QList<ListedRow>>(read->rows), shown,
                       [](const ListedRow& r) { return r.cells; });
    return db::Read<ListingPages>::of(out);
}

// gridRows matters only for the customer, seller with supplier, and position with supplier kinds,
// which print what the grid handed over. The other kinds ignore it and are read again with their
// print fields.
db::Read<ListingPrint> fillListingPrint(const ListingQuery& q, const QString& company, const QList<QStringList>& gridRows)
{
    ListingPrint out;
    QString heading;
    QList<QVariantMap> rows;
    const bool fromGridRows = q.kind == Listing::ProductsByCustomer || q.kind == Listing::SellerSupplier ||
                              q.kind == Listing::PositionSupplier;
    switch (q.kind) {
    case Listing::General:
        out.layout = QStringLiteral("R21");
        heading = QStringLiteral("POSIÇÃO: ") + q.position;
        break;
    case Listing::Products:
        out.layout = QStringLiteral("R22");
        heading = QStringLiteral("POSIÇÃO: ") + q.position;
        break;
    case Listing::BySeller:
        out.layout = QStringLiteral("R23");
        heading = QStringLiteral("POSIÇÃO: ") + q.position + QStringLiteral("    VENDEDOR: ") + q.seller;
        break;
    case Listing::ProductsBySeller:
        out.layout = QStringLiteral("R22");
        heading = QStringLiteral("VENDEDOR: ") + q.seller;
        break;
    case Listing::BySupplier:
        out.layout = QStringLiteral("R23X");
        heading = QStringLiteral("POSIÇÃO: ") + q.position + QStringLiteral("    FORNECEDOR: ") + q.party;
        break;
    // This kind has no print: it returns before a layout is set and before the work table is
    // emptied, so the rows of an earlier print stay there.
    case Listing::ProductsBySupplier: return db::Read<ListingPrint>::of(out);
    case Listing::ProductsByCustomer:
        out.layout = QStringLiteral("R22X");
        heading = QStringLiteral("CLIENTE: ") + q.party;
        // The names follow the grid's cells by place, not by meaning: here A46 takes the quantity,
        // A47 the sale and A1 the share.
        for (const QStringList& g : gridRows) rows << fromGrid(g, {"DATA", "CODIGO", "NOME", "A46", "A47", "A1"});
        break;
    case Listing::SellerSupplier:
        out.layout = QStringLiteral("R22Xx");
        heading = QStringLiteral("VENDEDOR / FORNECEDOR: ") + q.seller + QStringLiteral(" - ") + q.supplier;
        // The product comes before the number in this grid, so NOME and CODIGO change places; A46
        // takes the value, A47 the commission rate and A1 its amount.
        for (const QStringList& g : gridRows) rows << fromGrid(g, {"DATA", "NOME", "CODIGO", "A46", "A47", "A1"});
        break;
    case Listing::PositionSupplier:
        out.layout = QStringLiteral("R22XxX");
        heading = QStringLiteral("POSIÇÃO / FORNECEDOR: ") + q.position + QStringLiteral(" - ") + q.supplier;
        // The value goes to A47 here and not to A46 as in the seller and supplier print, because
        // this grid has the seller next, where VENDEDOR takes it.
        for (const QStringList& g : gridRows) rows << fromGrid(g, {"DATA", "NOME", "CODIGO", "A47", "VENDEDOR", "A1"});
        break;
    }
    if (!fromGridRows) {
        // Read before the writing transaction opens, so a listing that fails leaves the work table
        // as it was.
        const auto listed = listingOf(q, true);
        if (!listed) return db::Read<ListingPrint>::failure(listed.error);
        for (const ListedRow& r : listed->rows) rows << r.print;
    }
    db::Transaction tx(kSearchPrintFile);
    // The old rows are removed and the new ones added in one transaction. The single steps are not
    // checked here: the loop stops once the transaction is no longer ok, and commit gives the
    // outcome.
    workrows::empty(tx, kSearchPrintFile, kSearchPrintTable);
    const QString di = dates::toDisplay(q.from), df = dates::toDisplay(q.to);
    int n = 0;
    for (QVariantMap row : rows) {
        if (!tx.ok()) break;
        // Every row repeats the company, period and heading, and these replace a field of the same
        // name already in it. N counts from 1 and keeps the order of the listing; its last value
        // is the number of rows returned.
        row.insert({{"N", ++n}, {"EMPE", company}, {"DI", di}, {"DF", df}, {"TIPO", heading}});
        workrows::add(tx, kSearchPrintFile, kSearchPrintTable, row);
    }
    const db::Result done = tx.commit();
    if (!done.ok) return db::Read<ListingPrint>::failure(done.message);
    out.rows = n;
    return db::Read<ListingPrint>::of(out);
}

db::Read<QList<QStringList>> budgetListing(const QDate& from, const QDate& to, const QString* position)
{
    Conditions c;
    // A null position lists every budget of the period. A pointer to an empty text still filters,
    // for budgets whose position is empty, and the index chosen below follows the same test.
    if (position) c.add(QStringLiteral("TIPO"), *position);
    db::Transaction tx(kBudgetHeaderFile, false);
    if (!tx.ok()) return db::Read<QList<QStringList>>::failure(tx.error());
    auto r = tx.select(QStringLiteral("SELECT CODIGO, NOME, DATA, VALOR FROM %1%2 WHERE DATA >= ? AND DATA <= ?%3 "
                                      "ORDER BY DATA, CODIGO")
                           .arg(tx.table(kHeaders), db::indexedBy(position ? QStringLiteral("TLPED_TIPO") : QStringLiteral("TLPED_DATA")),
                                c.sql),
                       QVariantList{dates::bind(from), dates::bind(to)} + c.params, QStringLiteral("leitura dos orçamentos"));
    if (!r) return db::Read<QList<QStringList>>::failure(tx.error());
    QList<QStringList> rows;
    while (r->next())
        rows << QStringList{shownDate(r->str(2)), r->str(0), r->str(1), moneyShort(Money::fromVariant(r->value(3)))};
    return db::Read<QList<QStringList>>::of(rows);
}

db::Read<FollowUpListing> followUpListing(const QDate& from, const QDate& to, const QString* supplier)
{
    Conditions c;
    // The column carries the header's alias because the query joins a second table; as in
    // budgetListing, only a null pointer means no filter.
    if (supplier) c.add(QStringLiteral("h.FORNE"), *supplier);
    db::Transaction tx({kOrderHeaderFile, kFollowUpFile}, false);
    if (!tx.ok()) return db::Read<FollowUpListing>::failure(tx.error());
    auto r = tx.select(QStringLiteral("SELECT h.CODIGO, h.NOME, h.DATA, h.VALOR, h.A47, p.CODIGO AS PC, p.DATA AS PD, "
                                      "p.V1, p.V2 FROM %1 h%2 LEFT JOIN %3 p ON p.CODIGO = h.CODIGO "
                                      "WHERE h.TP = ? AND h.DATA >= ? AND h.DATA <= ?%4 ORDER BY h.DATA, h.CODIGO")
                           .arg(tx.table(kOrderHeaderFile, kHeaders),
                                db::indexedBy(supplier ? QStringLiteral("TLPED_FORNE") : QStringLiteral("TLPED_TP_DATA")),
                                tx.table(kFollowUpFile, kFollowUpTable), c.sql),
                       QVariantList{QStringLiteral("PEDIDO"), dates::bind(from), dates::bind(to)} + c.params,
                       QStringLiteral("leitura da planilha de pedidos"), kOrderHeaderFile);
    if (!r) return db::Read<FollowUpListing>::failure(tx.error());
    FollowUpListing out;
    Money total, commission, paid, balance;
    // Paid is the joined row's own CODIGO, read only to tell whether the order has a payment row;
    // the amounts are in Amount and Balance.
    enum { Number, Name, Date, Value, Commission, Paid, PaidOn, Amount, Balance };
    while (r->next()) {
        const Money value = Money::fromVariant(r->value(Value));
        const Money comm = Money::fromVariant(r->value(Commission));
        // Added once per joined row, so the totals count on at most one payment row per order.
        total += value;
        commission += comm;
        QStringList row{shownDate(r->str(Date)), r->str(Number), r->str(Name), moneyShort(value), moneyShort(comm)};
        // An order with no payment row keeps three blank cells, so every row has eight, and adds
        // nothing to paid or balance. Orders of 100 and 50 where only the first has 60 paid and 40
        // left give a total of 150, paid 60 and balance 40.
        if (r->value(Paid).isNull()) {
            row << QString() << QString() << QString();
        } else {
            const Money v1 = Money::fromVariant(r->value(Amount)), v2 = Money::fromVariant(r->value(Balance));
            paid += v1;
            balance += v2;
            row << shownDate(r->str(PaidOn)) << moneyShort(v1) << moneyShort(v2);
        }
        out.rows << row;
    }
    out.total = fmt::money(total);
    out.commission = fmt::money(commission);
    out.paid = fmt::money(paid);
    out.balance = fmt::money(balance);
    return db::Read<FollowUpListing>::of(out);
}

// Stored under the order's number, the column followUpListing joins on. The balance is written as
// given, not worked out from the order's value, and an error of the save shows in the result of
// commit.
db::Result saveFollowUp(const FollowUpPayment& p)
{
    db::Transaction tx(kFollowUpFile);
    db::saveByKey(tx, kFollowUpFile, kFollowUpTable, QStringLiteral("CODIGO"), p.order,
                  {{"CODIGO", p.order}, {"DATA", dates::bind(p.date)}, {"V1", p.paid.toVariant()}, {"V2", p.balance.toVariant()}});
    return tx.commit();
}

} // namespace orders

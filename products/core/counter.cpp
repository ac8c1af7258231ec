/*
 * Serves the counter sale with one product for a typed text, and the product search with pages of
 * rows. Both read ESTO directly and keep empty prices apart from zero prices. An empty answer can
 * mean no match or a failed read; the error text tells which.
 */
#include "products/core/counter.h"
#include "products/core/product.h"

#include "common/db.h"

namespace products {

namespace {
std::optional<Money> amount(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return Money::fromVariant(v);
}

// counterProduct reads these columns by position, so a change of order here must be matched by its
// indexes.
const QString kCounterColumns =
    QStringLiteral("CODIGO, E5, E23, E24, E29, CST, E22, E18, E10, E15, E30");
} // namespace

std::optional<CounterProduct> counterProduct(const QString& typed, QString* error)
{
    // Each key column has a folding index; the statement names the collation so it is used.
    static const char* const keys[] = {"CODIGO", "E3", "E2"};
    db::Transaction tx(kProductFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    // The order of the keys is their priority: a text that is one product's code and another's
    // barcode finds the first. The index also sets the flags, 1 for barcode and 2 for supplier
    // code.
    for (int k = 0; k < 3; ++k) {
        auto q = tx.select(QStringLiteral("SELECT %1 FROM ESTO WHERE %2 = ? COLLATE FOLD LIMIT 1")
                               .arg(kCounterColumns, QLatin1String(keys[k])),
                           {typed});
        if (!q) {
            if (error) *error = tx.error();
            return std::nullopt;
        }
        if (!q->next()) continue;
        CounterProduct p;
        p.code = q->str(0);
        p.description = q->str(1);
        p.currency = q->str(2);
        p.location = q->str(3);
        p.photo = q->str(4);
        p.taxSituation = q->str(5);
        p.price1 = amount(q->value(6));
        p.price2 = amount(q->value(7));
        p.price3 = amount(q->value(8));
        p.icms = storedToText(QStringLiteral("E15"), q->value(9));
        p.stock = storedToText(QStringLiteral("E30"), q->value(10));
        p.byBarcode = k == 1;
        p.bySupplierCode = k == 2;
        return p;
    }
    return std::nullopt;
}

QList<BrowseRow> browseProducts(BrowseFilter filter, const QString& text, int offset, int limit, QString* error)
{
    QString where;
    QVariantList params;
    // CODIGO settles the order of equal descriptions; without it a row could appear on two pages
    // or on none.
    QString order = QStringLiteral(" ORDER BY E5 COLLATE FOLD, CODIGO");
    switch (filter) {
    case BrowseFilter::TableOrder: order = QStringLiteral(" ORDER BY rowid"); break;
    case BrowseFilter::All: break;
    case BrowseFilter::NamePrefix:
        // A range on the folded description reads the description index from the first match
        // to the last; no folded text sorts after the prefix followed by U+FFFF.
        where = QStringLiteral(" WHERE E5 >= ? COLLATE FOLD AND E5 < ? COLLATE FOLD");
        // For PAR the range takes in PARAFUSO but not PASTA. An empty text takes in every
        // description that is not null.
        params << text << text + QChar(0xFFFF);
        break;
    case BrowseFilter::Brand:
        where = QStringLiteral(" WHERE E7 = ?");
        params << text;
        break;
    case BrowseFilter::Group:
        where = QStringLiteral(" WHERE E26 = ?");
        params << text;
        break;
    }
    // The placeholders are positional, and LIMIT and OFFSET come last in the statement. A limit of
    // 50 with an offset of 100 gives rows 101 to 150.
    params << limit << offset;
    QList<BrowseRow> out;
    auto rows = db::selectRows(kProductFile,
                               QStringLiteral("SELECT CODIGO, E5, E22, E18, E10, E30 FROM ESTO") + where + order +
                                   QStringLiteral(" LIMIT ? OFFSET ?"),
                               params, error);
    if (!rows) return out;
    out.reserve(rows->size());
    for (const QVariantMap& r : *rows)
        out << BrowseRow{db::text(r, "CODIGO"), db::text(r, "E5"), amount(r.value("E22")), amount(r.value("E18")),
                         amount(r.value("E10")), storedToText(QStringLiteral("E30"), r.value("E30"))};
    return out;
}

} // namespace products

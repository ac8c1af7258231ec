/*
 * Carries out the product-side writes of a document on the transaction its caller opened, and
 * never commits: the caller decides when everything takes effect together. Each function first
 * turns away a transaction that has already failed, so calls can be chained and the outcome
 * checked afterwards. The product statements find their row by CODIGO under the FOLD collation,
 * while quotations go to a file of their own under a running number.
 */
#include "products/core/stock.h"
#include "products/core/product.h"

#include "common/dates.h"

namespace products {

StockChange changeStock(db::Transaction& tx, const QString& code, double quantity)
{
    if (!tx.ok()) return StockChange::Failed;
    // E30 is a REAL: rounding the sum to four places keeps repeated decimal quantities from
    // drifting (0,1 + 0,2 would otherwise store 0,30000000000000004).
    const QString sql = QStringLiteral("UPDATE %1 SET E30 = ROUND(COALESCE(E30, 0) + ?, 4) WHERE CODIGO = ? COLLATE FOLD")
                            .arg(tx.table(kProductFile, QStringLiteral("ESTO")));
    // The sum has no floor: a stock of 5 changed by -2 becomes 3, and an empty stock changed by -2
    // becomes -2.
    auto q = tx.select(sql, {quantity, code}, QStringLiteral("estoque"), kProductFile);
    if (!q) return StockChange::Failed;
    // An UPDATE that matches no row still succeeds, so the count of affected rows is the only sign
    // of an unknown code.
    return q->numRowsAffected() > 0 ? StockChange::Changed : StockChange::UnknownCode;
}

std::optional<Money> finalCost(db::Transaction& tx, const QString& code)
{
    if (!tx.ok()) return std::nullopt;
    auto q = tx.select(QStringLiteral("SELECT E19 FROM %1 WHERE CODIGO = ? COLLATE FOLD LIMIT 1")
                           .arg(tx.table(kProductFile, QStringLiteral("ESTO"))),
                       {code}, QStringLiteral("leitura de ESTO"), kProductFile);
    // A stored cost of 0 comes back as a value; only NULL, a missing product or a failed read
    // gives nullopt.
    if (!q || !q->next() || q->value(0).isNull()) return std::nullopt;
    return Money::fromVariant(q->value(0));
}

ShortProductAdded addShortProduct(db::Transaction& tx, const ShortProduct& p)
{
    if (!tx.ok()) return ShortProductAdded::Failed;
    // Only this test trims; the code itself is looked up and stored exactly as given.
    if (p.code.trimmed().isEmpty()) {
        tx.fail(QStringLiteral("Operação não realizada: produto sem código."));
        return ShortProductAdded::Failed;
    }
    const QString esto = tx.table(kProductFile, QStringLiteral("ESTO"));
    auto found = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE CODIGO = ? COLLATE FOLD LIMIT 1").arg(esto), {p.code},
                           QStringLiteral("leitura de ESTO"), kProductFile);
    if (!found) return ShortProductAdded::Failed;
    // A match leaves the transaction usable, so the caller can carry on with the product already
    // registered.
    if (found->next()) return ShortProductAdded::AlreadyExists;
    const bool ok = db::insertRow(tx, kProductFile, QStringLiteral("ESTO"),
                                  {{"CODIGO", p.code}, {"E4", dates::bind(dates::currentDate())}, {"E5", p.description},
                                   {"E6", p.unit}, {"E22", p.price.toVariant()}, {"E23", QStringLiteral("REAL")},
                                   {"E26", p.group}});
    return ok ? ShortProductAdded::Added : ShortProductAdded::Failed;
}

bool addQuotation(db::Transaction& tx, Quotation& q)
{
    if (!tx.ok()) return false;
    // The unique index on CODIGO gives the greatest number without reading the table.
    auto max = tx.select(QStringLiteral("SELECT MAX(CODIGO) FROM %1").arg(tx.table(kQuoteFile, QStringLiteral("forne"))), {},
                         QStringLiteral("numeração de cotações"), kQuoteFile);
    if (!max) return false;
    // MAX returns one row even from an empty table, so the first quotation takes this path too.
    // The number and date are set before the insert and stay in q if it fails, so the caller must
    // go by the return value.
    q.number = quotationNumberAfter(max->next() ? max->str(0) : QString());
    q.date = dates::currentDate();
    return db::insertRow(tx, kQuoteFile, QStringLiteral("forne"),
                         {{"CODIGO", q.number}, {"DATA", dates::bind(q.date)}, {"COD", q.productCode},
                          {"PRODUTO", q.product}, {"FORNECEDOR", q.supplier}, {"FONE", q.phone},
                          {"CONTATO", q.contact}, {"VALOR", q.value.toVariant()}, {"PE", q.delivery},
                          {"CONDICAO", q.condition}});
}

} // namespace products

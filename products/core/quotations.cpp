/*
 * Builds supplier quotations from rows of forne and back, and finds a supplier's phone in the
 * registry. Writes run in a db::Transaction on kQuoteFile, and their outcome is that of its
 * commit; reads go straight through db::selectRows and hand back plain values.
 */
#include "products/core/quotations.h"
#include "common/db.h"
#include "products/core/product.h"
#include "products/core/stock.h"
#include "registries/core/people.h"

#include "common/dates.h"
#include "common/format.h"

namespace products {

QString quotationNumberAfter(const QString& greatest)
{
    // An empty text counts as no quotation yet and starts at 1, giving "0000001"; after "0000041"
    // comes "0000042".
    return fmt::pad(greatest.isEmpty() ? 1 : db::leadingNumber(greatest) + 1, 7);
}

PostResult postQuotation(Quotation& q)
{
    PostResult out;
    db::Transaction tx(kQuoteFile);
    addQuotation(tx, q);
    out.result = tx.commit();
    // A failed commit of any kind leaves stored false, so the cause has to be read from result.
    out.stored = out.result.ok;
    return out;
}

QList<Quotation> loadQuotations(const QString& productCode, QString* error)
{
    QList<Quotation> out;
    const auto rows = db::selectRows(kQuoteFile,
                                     QStringLiteral("SELECT * FROM forne WHERE COD = ? COLLATE FOLD ORDER BY CODIGO"),
                                     {productCode}, error);
    // The empty list returned here looks like a product without quotations; only *error tells the
    // two apart.
    if (!rows) return out;
    for (const auto& r : *rows) {
        Quotation q;
        q.number = db::text(r, "CODIGO");
        q.date = dates::fromVariant(r.value("DATA"));
        q.productCode = db::text(r, "COD");
        q.product = db::text(r, "PRODUTO");
        q.supplier = db::text(r, "FORNECEDOR");
        q.phone = db::text(r, "FONE");
        q.contact = db::text(r, "CONTATO");
        q.value = Money::fromVariant(r.value("VALOR"));
        q.delivery = db::text(r, "PE");
        q.condition = db::text(r, "CONDICAO");
        out << q;
    }
    return out;
}

db::Result deleteQuotation(const QString& number)
{
    db::Transaction tx(kQuoteFile);
    if (!tx.ok()) return tx.status();
    db::deleteRows(tx, kQuoteFile, QStringLiteral("forne"), QStringLiteral("CODIGO"), number);
    return tx.commit();
}

std::optional<QString> supplierPhone(const QString& name)
{
    if (name.isEmpty() || !db::tableExists(registries::kSupplierFile, QStringLiteral("CLI"))) return std::nullopt;
    const auto rows = db::selectRows(registries::kSupplierFile,
                                     QStringLiteral("SELECT A5 FROM CLI WHERE A2 = ? COLLATE FOLD LIMIT 1"), {name});
    // A failed read and an unknown name both end as nullopt, while a supplier found with a blank
    // phone gives an empty text.
    if (!rows || rows->isEmpty()) return std::nullopt;
    return db::text(rows->first(), QStringLiteral("A5"));
}

} // namespace products

/*
 * Writes one item of a supplier price list into the product table, on a transaction the caller
 * opens and commits. A lookup by code comes first, and the tag in E27 then decides the path: no
 * row means an insert, a tagged row an update of its prices, and an untagged row is left as it is.
 */
#include "products/core/supplierproduct.h"
#include "products/core/product.h"

#include "common/dates.h"

namespace products {

namespace {
const QString kDollar = QStringLiteral("DÓLAR");
}

SupplierProductWritten writeSupplierProduct(db::Transaction& tx, const SupplierProduct& p)
{
    if (!tx.ok()) return SupplierProductWritten::Failed;
    if (p.code.trimmed().isEmpty()) {
        tx.fail(QStringLiteral("Operação não realizada: produto sem código."));
        return SupplierProductWritten::Failed;
    }
    const QString esto = tx.table(kProductFile, QStringLiteral("ESTO"));
    auto found = tx.select(QStringLiteral("SELECT E27 FROM %1 WHERE CODIGO = ? COLLATE FOLD LIMIT 1").arg(esto), {p.code},
                           QStringLiteral("leitura de ESTO"), kProductFile);
    if (!found) return SupplierProductWritten::Failed;
    if (found->next()) {
        // The tag must match exactly, case included. Leaving a product alone does not fail the
        // transaction, so the import can go on to its next item.
        if (found->str(0) != kSupplierImportTag) return SupplierProductWritten::LeftAlone;
        // The stock and the shop's own edits of an imported product outlive a new price file.
        const bool ok = tx.exec(QStringLiteral("UPDATE %1 SET E5 = ?, E8 = ?, E11 = ?, E19 = ?, E22 = ?, E18 = ?, E10 = ?, "
                                               "E23 = ? WHERE CODIGO = ? COLLATE FOLD")
                                    .arg(esto),
                                {p.description, p.price.toVariant(), p.margin, p.cost.toVariant(), p.price1.toVariant(),
                                 p.price2.toVariant(), p.price3.toVariant(), kDollar, p.code},
                                QStringLiteral("gravação de ESTO"), kProductFile);
        return ok ? SupplierProductWritten::Updated : SupplierProductWritten::Failed;
    }
    // The tag in E27 is what lets the next import update this row; without it the product would be
    // left alone from then on.
    const bool ok = db::insertRow(
        tx, kProductFile, QStringLiteral("ESTO"),
        {{"CODIGO", p.code}, {"E4", dates::bind(p.today)}, {"E5", p.description}, {"E6", QStringLiteral("PC")},
         {"E8", p.price.toVariant()}, {"E11", p.margin}, {"E12", Money().toVariant()}, {"E13", 0.0},
         {"E14", Money().toVariant()}, {"E15", 0.0}, {"E17", 0.0}, {"E19", p.cost.toVariant()}, {"E20", 0.0},
         {"E21", Money().toVariant()}, {"E22", p.price1.toVariant()}, {"E18", p.price2.toVariant()},
         {"E10", p.price3.toVariant()}, {"E23", kDollar}, {"E25", 0.0}, {"E26", p.group}, {"E27", kSupplierImportTag},
         {"E28", QStringLiteral("S")}, {"E30", 0.0}});
    return ok ? SupplierProductWritten::Added : SupplierProductWritten::Failed;
}

} // namespace products

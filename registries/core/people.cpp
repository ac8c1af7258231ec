/*
 * Reads single-column name lists for suppliers, carriers and sellers, in folded name order. Every
 * list goes through one reader, in two forms: one carries a failed read to the caller, the other
 * hands back just the list.
 */
#include "registries/core/people.h"

#include "common/db.h"

namespace registries {

namespace {

db::Read<QStringList> readColumn(const QString& file, const QString& sql)
{
    QString error;
    const auto rows = db::selectRows(file, sql, {}, &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    QStringList out;
    // Each query selects one column, so the first key of the row map is that column, whatever its
    // name.
    for (const QVariantMap& r : *rows) out << db::text(r, r.firstKey());
    return db::Read<QStringList>::of(out);
}

QStringList column(const QString& file, const QString& sql) { return readColumn(file, sql).value; }

// The code breaks ties between equal names, and repeated names stay in the list.
const QString kCarrierNames = QStringLiteral("SELECT A2 FROM CLI ORDER BY A2 COLLATE FOLD, A1");
const QString kSellerNames = QStringLiteral("SELECT X2 FROM SALA ORDER BY X2 COLLATE FOLD, X1");

} // namespace

QStringList supplierNames()
{
    return column(kSupplierFile, QStringLiteral("SELECT A2 FROM CLI ORDER BY A2 COLLATE FOLD, A1"));
}

db::Read<QStringList> readSupplierNames()
{
    return readColumn(kSupplierFile, QStringLiteral("SELECT A2 FROM CLI ORDER BY A2 COLLATE FOLD, A1"));
}

QStringList carrierNames()
{
    return column(kCarrierFile, kCarrierNames);
}

QStringList sellerNames()
{
    return column(kEmployeeFile, kSellerNames);
}

db::Read<QStringList> readCarrierNames() { return readColumn(kCarrierFile, kCarrierNames); }
db::Read<QStringList> readSellerNames() { return readColumn(kEmployeeFile, kSellerNames); }

} // namespace registries

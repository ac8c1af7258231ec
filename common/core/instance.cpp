/*
 * Tags work table rows with an id of this process and deletes by that same id, inside the caller's
 * transaction.
 */
#include "common/core/instance.h"
#include "common/db.h"

#include <QUuid>

namespace workrows {

QString instanceId()
{
    // Created on the first call and kept, so filling and emptying use the same id.
    static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return id;
}

bool empty(db::Transaction& tx, const QString& file, const QString& table)
{
    return tx.exec(QStringLiteral("DELETE FROM %1 WHERE \"%2\" = ?").arg(tx.table(file, table), QString::fromLatin1(kColumn)),
                   {instanceId()}, QStringLiteral("limpeza de %1").arg(table));
}

bool add(db::Transaction& tx, const QString& file, const QString& table, QVariantMap fields)
{
    return db::insertRow(tx, file, table, tagged(std::move(fields)));
}

QVariantMap tagged(QVariantMap fixed)
{
    // Replaces an INSTANCE value already in the map.
    fixed.insert(QString::fromLatin1(kColumn), instanceId());
    return fixed;
}

} // namespace workrows

/*
 * Deletes service orders up to a date through purgeOrders, in one transaction it commits itself.
 */
#include "service/core/orderpurge.h"

#include "common/db.h"
#include "service/core/serviceorder.h"

namespace service {

db::Result purgeServiceOrdersUpTo(const QDate& upTo)
{
    db::Transaction tx(purgeFiles());
    if (tx.ok()) purgeOrders(tx, upTo);
    return tx.commit();
}

} // namespace service

#include "service/core/orderpurge.h"

#include "common/db.h"
#include "service/core/serviceorder.h"

namespace service {

db::Result purgeServiceOrdersUpTo(const QDate& upTo)
{
    db::Transaction tx(purgeFiles());
    if (!tx.ok() || !purgeOrders(tx, upTo) || !tx.commit()) return db::Result::failure(QString::fromUtf8(db::kNotDone));
    return db::Result::success();
}

} // namespace service

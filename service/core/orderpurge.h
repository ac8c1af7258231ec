#pragma once
// The service-order half of the deletion of old documents, in its own transaction.

#include "common/result.h"

#include <QDate>

namespace service {

// purgeOrders over the files it needs, committed; "Operação não realizada." when it failed.
db::Result purgeServiceOrdersUpTo(const QDate& upTo);

} // namespace service

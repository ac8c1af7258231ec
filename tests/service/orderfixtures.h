#pragma once
// Rows written by hand, as another station or an older order left them.
#include "common/db.h"

#include <QTest>

namespace servicetests {

inline void exec(const QString& file, const QString& sql, const QVariantList& params = {})
{
    db::Transaction tx(file);
    tx.exec(sql, params);
    QVERIFY2(tx.commit().ok, qPrintable(tx.error()));
}

} // namespace servicetests

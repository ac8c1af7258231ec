#pragma once
// Work tables of reports are shared by every station: each program instance tags the rows it
// fills with its own id (column INSTANCE), empties only its own rows, and the report engine
// reads only its own rows, so two stations printing at once never mix their rows.

#include "common/result.h"
#include <QVariant>
#include <QString>

namespace workrows {

inline const char* kColumn = "INSTANCE";

// This program instance's id (fixed for the life of the process).
QString instanceId();
// Deletes this instance's rows of a work table.
bool empty(db::Transaction& tx, const QString& file, const QString& table);
// Adds a row tagged with this instance.
bool add(db::Transaction& tx, const QString& file, const QString& table, QVariantMap fields);
// The values every row of a fill shares, tagged with this instance (the fixed columns of a
// db::RowInserter adding many rows).
QVariantMap tagged(QVariantMap fixed = {});

} // namespace workrows

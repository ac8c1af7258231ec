#pragma once
// Numbers given once: a numbered document (a sale, an optical order, a consignment, a cash entry)
// keeps its number even after it is deleted or reversed, so another document never takes it and
// inherits its postings. Each numbered table has a high-water mark, the row of its name in the
// table NUMERACAO of its own file (declared in its schema file, seeded there from the greatest
// number stored), read and raised inside the transaction that stores the document.

#include "common/db.h"

#include <QString>
#include <optional>

namespace db {

inline const QString kMarkTable = QStringLiteral("NUMERACAO");

// The next number of the table: one above both its greatest key and its mark, padded to width;
// the mark is raised to it. Empty when the transaction failed.
QString nextNumber(Transaction& tx, const QString& file, const QString& table, const QString& field, int width);
// The number nextNumber would give now, read outside a write transaction: only to show a
// proposal, never to store.
QString proposedNumber(const QString& file, const QString& table, const QString& field, int width);
// Whether a number lies at or below the table's mark (it was given once); nullopt when the read
// failed (the transaction is marked failed).
std::optional<bool> numberGiven(Transaction& tx, const QString& file, const QString& table, const QString& number);
// Raises the mark to a number stored under a number the user typed; false when the write failed.
bool raiseMark(Transaction& tx, const QString& file, const QString& table, const QString& number);

} // namespace db

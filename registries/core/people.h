#pragma once
// Name lists of the people registries, read by the screens of every subsystem that pick a
// supplier, a carrier or a seller. Every list holds all rows ordered by name (blocked employees
// included: no list leaves them out).

#include "common/result.h"

#include <QString>
#include <QStringList>

namespace registries {

// Old database file names of the people registries.
inline const QString kSupplierFile = QStringLiteral("FORNEx.MDB");
inline const QString kContactFile = QStringLiteral("FORNE2.Mdb");
inline const QString kCarrierFile = QStringLiteral("TRAN.mdb");
inline const QString kEmployeeFile = QStringLiteral("SALA.Mdb");
inline const QString kServiceFile = QStringLiteral("SERVI.Mdb");

// A2 of table CLI in FORNEx, ordered by A2.
QStringList supplierNames();
// The same list, or the storage message when it cannot be read (a screen says it).
db::Read<QStringList> readSupplierNames();
// A2 of table CLI in TRAN, ordered by A2.
QStringList carrierNames();
// X2 of table SALA, ordered by X2.
QStringList sellerNames();
// The same two lists for a screen that must say a failed read (never an empty list).
db::Read<QStringList> readCarrierNames();
db::Read<QStringList> readSellerNames();

} // namespace registries

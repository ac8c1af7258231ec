#pragma once
// The goods invoice's print work table (imnf of IMNF.Mdb): one row per line of the note on the
// screen, the header repeated on each, every value the text printed; this station's rows only.

#include "common/result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace documents {

inline const QString kInvoicePrintTable = QStringLiteral("imnf");
inline const QString kInvoiceLayout = QStringLiteral("nF");

// Replaces this station's rows: `header` by imnf column, each line's cells by the grid's columns
// 0 .. 8 (code, description, CL, SIT, unit, quantity, unit price, total, ICMS).
db::Result fillInvoicePrint(const QMap<QString, QString>& header, const QList<QStringList>& lines);

} // namespace documents

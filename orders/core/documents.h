#pragma once
// The order and budget documents: the two copies of the document layout (orders in TLPED/PEDIDO,
// budgets in TLORCA/ORCA; the consignment copy is frontdesk's), their numbering inside the
// saving transaction, a stored document read by its number, and the numbering mode shared with
// the service orders (rd.Mdb). Also the side files an order's save and deletion touch.

#include "common/db.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace orders {

inline const QString kOrderHeaderFile = QStringLiteral("TLPED.Mdb");
inline const QString kOrderLinesFile = QStringLiteral("PEDIDO.Mdb");
inline const QString kBudgetHeaderFile = QStringLiteral("TLORCA.Mdb");
inline const QString kBudgetLinesFile = QStringLiteral("ORCA.Mdb");
inline const QString kHeaderTable = QStringLiteral("TLPED");
inline const QString kLinesTable = QStringLiteral("PEDIDO");
inline const QString kNumberingFile = QStringLiteral("rd.Mdb");
inline const QString kReceiptsFile = QStringLiteral("pedirec.MDB");
inline const QString kStockLogFile = QStringLiteral("indi.Mdb");
inline const QString kFollowUpFile = QStringLiteral("PLA.Mdb");
inline constexpr int kNumberWidth = 5;

inline const QString kLocalMode = QStringLiteral("LOCAL");
inline const QString kNetworkMode = QStringLiteral("REDE");
inline const QString kUnknownOption = QStringLiteral("Opção não cadastrada.");

enum class Copy { Orders, Budgets, Consignments };
struct CopyFiles {
    QString header, lines;
};
CopyFiles filesOf(Copy copy);

// The next number of the copy: the greatest stored plus one, "00001" first, five digits and
// counting on past 99999. Call inside the write transaction that adds the header (it must hold
// the copy's header file), so two stations cannot take the same number; empty when the read failed.
QString nextDocumentNumber(db::Transaction& tx, Copy copy);
// The number a screen shows before a save in "LOCAL" mode (another station may take it first).
db::Read<QString> proposedDocumentNumber(Copy copy);

// A stored document as its rows hold it: dates ISO, amounts INTEGER ten-thousandths (Money).
struct StoredDocument {
    QString number;
    QVariantMap header;          // the TLPED row
    QList<QVariantMap> lines;    // the PEDIDO rows, in the order of the item grid
};
// The document of that number (header and lines, one read); nullopt inside when no header holds it.
db::Read<std::optional<StoredDocument>> storedDocument(Copy copy, const QString& number);

// What a screen keeps of a document it loaded or saved, to tell at a later command whether
// another station changed or deleted it: the header row and the lines, every stored column.
db::Snapshot documentSnapshot(const StoredDocument& doc);
// The same, read inside tx (which holds the copy's header and lines files): outer nullopt when the
// read failed, inner nullopt when no header holds the number.
std::optional<std::optional<db::Snapshot>> documentSnapshot(db::Transaction& tx, Copy copy, const QString& number);

// The numbering mode: the first row of rd ("LOCAL", "REDE" or what the row holds); empty when
// the table has no row.
db::Read<QString> numberingMode();
// Stores the mode in the first row of rd; any text but "LOCAL" and "REDE" is refused with
// kUnknownOption. A table without a row stays without one (nothing stored, not a failure).
db::Result storeNumberingMode(const QString& mode);

} // namespace orders

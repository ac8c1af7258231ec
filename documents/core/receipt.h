#pragma once
// Receipts (reci.Mdb): numbered "00000", stored once (never changed in place), deleted, listed by
// date with their total.

#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace documents {

inline const QString kReceiptFile = QStringLiteral("reci.Mdb");
inline const QString kReceiptTable = QStringLiteral("RECI");
inline const QString kReceiptStored = QStringLiteral("Este recibo já foi incluido, [Verifique].");

// The text columns the screen writes besides the date, the amount and its words.
const QStringList& receiptTextColumns();  // R2, R3, R5..R8, R11..R13

// The number to show: the greatest stored plus one, "00001" for an empty table (only a proposal:
// the save takes the number inside its transaction). Empty when the read failed (*error set).
QString proposedReceiptNumber(QString* error = nullptr);
// A typed number as the screen shows it: digits padded to "00000"; anything else as typed.
QString receiptNumberText(const QString& typed);

struct Receipt {
    QString number;                 // CODIGO
    QDate date;                     // R4 (null: none)
    std::optional<Money> amount;    // R9 (nullopt: none typed)
    QMap<QString, QString> texts;   // receiptTextColumns()
    QMap<QString, QString> issuer;  // R15..R21
};

struct ReceiptDocument {
    QMap<QString, QString> fields;  // R2..R13 as the screen shows them
    db::Snapshot snapshot;
};
db::Read<std::optional<ReceiptDocument>> readReceipt(const QString& number);

struct ReceiptSave {
    db::Result result;              // a failure: "Operação não realizada." or a storage message
    bool alreadyStored = false;     // refused: kReceiptStored, nothing written
    QString number;                 // the number stored under
    QString takenNumber;            // the proposal another station took meanwhile (renumbered)
    QString words;                  // R10 as stored
    db::Snapshot snapshot;          // the row as stored
};
// Adds the receipt. proposal: the number is the screen's own proposal, so when another station
// stored it meanwhile the receipt takes the next free number; otherwise a stored number is refused.
ReceiptSave saveReceipt(const Receipt& receipt, bool proposal);
// Deletes the receipt the screen loaded or stored, when it is still as it was.
db::WriteOutcome deleteReceipt(const db::Snapshot& loaded);

// The payer fields filled from the customer record (R3, R5..R8); nullopt when there is no such
// customer or the read failed (*error set).
std::optional<QMap<QString, QString>> receiptPayerFill(const QString& name, QString* error = nullptr);

struct ReceiptRow {
    QDate date;
    QString payer, number;
    std::optional<Money> amount;  // nullopt: stored without an amount (counts 0 in the total)
    QString receivedBy;
};
struct ReceiptList {
    QList<ReceiptRow> rows;
    Money total;
};
db::Read<ReceiptList> listReceipts(const QDate& from, const QDate& to, const QString& payer = {});

} // namespace documents

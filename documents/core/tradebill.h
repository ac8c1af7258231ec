#pragma once
// Trade bills (duplicatas, DP.Mdb): stored under the number typed, reloaded, deleted, listed by
// due date. The words of the amount are always built from the amount being stored.

#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace documents {

inline const QString kBillFile = QStringLiteral("DP.Mdb");
inline const QString kBillTable = QStringLiteral("DP");
inline const QString kBillAmountInvalid = QStringLiteral("Valor da duplicata inválido.");
inline const QString kBillNoDueDate = QStringLiteral("O campo VENCIMENTO, não pode ficar em branco.");

// The free-text columns the screen writes besides the amounts and the due date.
const QStringList& billTextColumns();  // A3, A6..A15, A17

struct Bill {
    QString number;                 // CODIGO, as typed
    std::optional<Money> invoice;   // A2; nullopt keeps the stored one
    Money amount;                   // A4
    QDate due;                      // A5
    QMap<QString, QString> texts;   // billTextColumns()
    QMap<QString, QString> issuer;  // R15..R20
};

// A stored bill as the screen shows it: A2..A17 as texts (amounts "#,##0.00", the date
// dd/MM/yyyy), and the snapshot a later save or deletion compares.
struct BillDocument {
    QMap<QString, QString> fields;
    db::Snapshot snapshot;
};
db::Read<std::optional<BillDocument>> readBill(const QString& number);

// Stores the bill under its number: over the stored one (without a word, unless loaded is the
// snapshot of that number and it changed meanwhile), or as a new row. Refuses an amount that gives
// no words with kBillAmountInvalid, and a bill without a valid due date with kBillNoDueDate (it
// would fall outside every period).
db::WriteOutcome saveBill(const Bill& bill, const db::Snapshot* loaded, bool overwrite);
// Deletes the bill the screen loaded, when it is still as loaded.
db::WriteOutcome deleteBill(const db::Snapshot& loaded);

// The fields filled from the customer record on leaving the customer name (A10..A15, A17);
// nullopt when there is no such customer or the read failed (*error set).
std::optional<QMap<QString, QString>> billCustomerFill(const QString& name, QString* error = nullptr);
// A14 on leaving it: 14 digits or more become 00.000.000/0000-00.
QString billTaxNumber(const QString& typed);

struct BillRow {
    QDate due;
    QString customer, number;
    Money amount;
};
// Bills due from..to (both included), of one customer named exactly when customer is not empty,
// in order of due date.
db::Read<QList<BillRow>> listBills(const QDate& from, const QDate& to, const QString& customer = {});

} // namespace documents

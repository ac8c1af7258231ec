#pragma once
// The optical order (table OSFE of osfe.mdb): its number, load, save with the deposit posted to
// the cash book and the balance to the receivables in the same transaction, deletion, the
// customer's history, the searches of the order screen and the data of its two prints.

#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace frontdesk {

inline const QString kOpticalFile = QStringLiteral("osfe.mdb");
inline const QString kOpticalTable = QStringLiteral("OSFE");
inline constexpr int kOpticalNumberWidth = 7;
inline const QString kOpticalListFile = QStringLiteral("TMP8.MDB");
inline const QString kOpticalListTable = QStringLiteral("TMP");
inline const QString kOpticalListReport = QStringLiteral("TMP8");
inline const QString kOpticalOrderReport = QStringLiteral("osre");

inline const QString kOpticalDepositQuestion = QStringLiteral("Deseja lançar o valor de sinal no caixa?");
inline const QString kOpticalBalanceQuestion =
    QStringLiteral("Deseja lançar o valor do saldo no contas a receber?");
inline const QString kOpticalDepositPlan = QStringLiteral("Receita sinal atendimento.");
inline const QString kOpticalBalanceHistory = QStringLiteral("Recebimento de saldo atendimento");
inline const QString kOpticalPostedLowered =
    QStringLiteral("O sinal ou o saldo já lançado não pode ser reduzido; faça o estorno pelo caixa ou contas.");
inline const QString kOpticalPrintUnsaved = QStringLiteral("Primeiro grave para depois imprimir.");

// The order as the screen holds it: the text of every field under its column name in lower case
// ("k1" ... "k51", "n1" ... "n3"); k2 "dd/MM/yyyy", k7 to k9 as typed ("1.250,00").
using OpticalSheet = QMap<QString, QString>;

// Every column of the order in the order of writing.
const QStringList& opticalColumns();

// "7" -> "0000007"; non-digits are dropped first; empty stays empty.
QString opticalNumberText(const QString& typed);

// The number a new order is shown with: the highest stored plus one ("0000001" on none).
QString proposedOpticalNumber(QString* error = nullptr);

std::optional<OpticalSheet> loadOpticalOrder(const QString& number, QString* error = nullptr);
// What a later save compares the stored order with: every column it writes, as loaded or saved.
db::Snapshot opticalSnapshot(const QString& number, const OpticalSheet& loaded);
bool opticalOrderExists(const QString& number, QString* error = nullptr);

// The first required field left empty: its message (empty when none), and the field's column.
struct MissingField {
    QString column;
    QString message;
};
std::optional<MissingField> missingOpticalField(const OpticalSheet& s);

// What a save would post that earlier saves of the order have not: the deposit's increase, and
// the whole balance while no receivable of the order holds it (a part at or below zero asks
// nothing); once a receivable holds it, the save sets it to the balance shown without a question.
// A deposit below what was posted, or a balance changed after its receivable was (partly)
// received, is refused with kOpticalPostedLowered. ownNumber: the number the order on the screen
// was loaded or saved under, empty for a new one.
struct PostingParts {
    Money deposit;
    Money balance;
    bool askDeposit() const { return deposit > Money(); }
    bool askBalance() const { return balance > Money(); }
};
// loaded: the order's snapshot as loaded or last saved; the stored order is compared with it so
// that the screen asks before writing over another station's edits, and says a deleted one.
struct PostingPlan {
    db::Result result;          // a failure: an amount that is no number, or the file unreadable
    PostingParts parts;
    db::Stale stale = db::Stale::No;   // Changed: ask first; Deleted: nothing is to be stored
};
PostingPlan opticalPostingPlan(const OpticalSheet& s, const QString& ownNumber, const db::Snapshot* loaded = nullptr);

struct OpticalSaved {
    db::Result result;
    QString number;        // the number stored under
    QString renumbered;    // the notice when the number shown had been taken meanwhile
    db::Snapshot stored;   // the order as stored: the screen's next loaded one
    db::Stale stale = db::Stale::No;   // nothing written or posted when not No
    db::WriteOutcome outcome() const { return {result, stale, number}; }
};
// One transaction: the order row (a new order takes the number shown when still free and never
// given, else the next one; a loaded or saved order is rewritten under its own number), the parts
// answered Yes (approved; zero for No) posted to Cada of Caixa.Mdb and CADA of Contas.Mdb, and the
// order's open balance receivable set to the balance (removed at 0). Nothing is stored unless all
// of it is; parts that changed since they were asked about store nothing.
// A loaded or saved order deleted meanwhile is not stored again; one that differs from loaded
// is written only with overwrite.
OpticalSaved saveOpticalOrder(const OpticalSheet& s, const QString& ownNumber, const PostingParts& approved,
                              const db::Snapshot* loaded = nullptr, bool overwrite = false);

// Deletes the order of a number (postings stay). *deleted says whether there was one.
db::Result deleteOpticalOrder(const QString& number, bool* deleted);

// One row of the history window or the search grid.
struct OpticalListRow {
    QString date;      // k2 dd/MM/yyyy
    QString number;    // k3
    QString name;      // k1
    QString phone;     // k4
    QString position;  // k49
    QString total;     // k7 "###,##0.00", empty when none
};
// The orders of a customer, the name compared exactly.
std::optional<QList<OpticalListRow>> opticalOrdersOf(const QString& name, QString* error = nullptr);

enum class OpticalSearch { Period, Position, Customer, Seller };
// Orders entered in [from, to]; the position, customer and seller searches keep those whose k49,
// k1 or k40 equals value exactly.
std::optional<QList<OpticalListRow>> searchOpticalOrders(OpticalSearch kind, const QDate& from, const QDate& to,
                                                         const QString& value, QString* error = nullptr);

// Refills this station's rows of the list print's work table with the grid's rows.
db::Result fillOpticalList(const QString& from, const QString& to, const QList<QStringList>& gridRows);

// Lists of the screen; a failed read sets *error (the list is then not the registry's).
QStringList doctorNames(QString* error = nullptr);

struct Payer {
    QString document, street, district, city, state, phone;
};
// The registry's row of a payer's name; nullopt when none, or when the read failed (*error set).
std::optional<Payer> payerOf(const QString& name, QString* error = nullptr);

// N1 to N3 from the company record (empty when there is none).
struct ShopLines {
    QString name, phone, address;
};
ShopLines shopLines();

} // namespace frontdesk

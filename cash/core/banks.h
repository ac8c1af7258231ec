#pragma once
// Bank accounts (BANCOS of Bancos.Mdb) and their movements (BAN of Ban.Mdb).
//
// An account is found by its access text, which is a secret: BANCOS keeps only a salted hash of
// the upper-cased text (shell::hashAccessText, at the access texts' own cost) and, beside it in
// BANCOS_CHAVE, a digest of the text under the folder's salt, so a look-up costs one digest.
// A movement belongs to its account by the account's code (BAN.E1 = CODIGO).
//
// Services for other subsystems:
//   bankAccountNumbers()            the account numbers (B4), ascending, for a pick list
//   bankAccountByNumber(number)     the account of a number (first by code), or none
//   appendBankMovement(tx, m)       a movement stored inside the caller's transaction, which must
//                                   include kMovementsFile; takes the next Codigo there

#include "cash/core/entries.h"  // kDebit, kCredit: the same words in the book and at the bank
#include "common/db.h"
#include "common/money.h"
#include "common/snapshot.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace cash {

inline const QString kBanksFile = QStringLiteral("Bancos.Mdb");
inline const QString kMovementsFile = QStringLiteral("Ban.Mdb");
inline const QString kStatementPrintFile = QStringLiteral("Rela5.Mdb");
inline const QString kStatementPrintTable = QStringLiteral("Rela2");

inline const QString kCleared = QStringLiteral("OK");

struct BankAccount {
    QString code;                 // CODIGO, "0001"
    QMap<QString, QString> texts; // B3 to B6 and B8 to B19 as typed
    Money limit;                  // B7
    Money taxRate;                // B21, a percentage
    QDate opened;                 // B20

    QString text(const QString& field) const { return texts.value(field); }
    QString holder() const { return text(QStringLiteral("B3")); }
    QString number() const { return text(QStringLiteral("B4")); }
    QString bank() const { return text(QStringLiteral("B6")); }
};

// The text fields of an account, in the screen's tab order.
const QStringList& accountTextFields();

// ---------------------------------------------------------------- services for other subsystems

// Distinct account numbers, ascending; nullopt with the message when the file cannot be read.
std::optional<QStringList> bankAccountNumbers(QString* error = nullptr);
// The account whose number is the given one (the lowest code when several); nullopt when none
// or on a read failure (then *error holds the message).
std::optional<BankAccount> bankAccountByNumber(const QString& number, QString* error = nullptr);

struct BankMovement {
    QString code;       // Codigo, "0000001" (appendBankMovement sets it)
    QString account;    // E1: the account's CODIGO
    QString number;     // E2
    QString bank;       // E3
    QString holder;     // E4
    QDate operation;    // D1
    QString kind;       // D2: "Débito" or "Crédito"
    QString history;    // D3
    QDate due;          // D4
    Money amount;       // D5
    QString mark;       // D6: "OK" when cleared at the bank
    std::optional<Money> tax;  // D7: tax of a debit, none for movements without one
    QString document;   // D20
};

// Stores the movement with the next Codigo inside tx; returns the code, or an empty text when
// the transaction failed (its message is then the transaction's).
QString appendBankMovement(db::Transaction& tx, BankMovement& movement);

// A payable's scheduled debit becomes its payment (account, operation date, history, due date,
// amount and document of `payment`) instead of a second debit being posted, inside the caller's
// transaction. false when the movement is no longer a debit there; nullopt when the statement
// failed.
std::optional<bool> payScheduledDebit(db::Transaction& tx, const QString& code, const BankMovement& payment);
// The sum of the movements of these codes due up to and including `to` (the cash flow leaves out
// the debits scheduled for payables it counts itself).
std::optional<Money> movementsDueBy(const QStringList& codes, const QDate& to, QString* error = nullptr);

// ---------------------------------------------------------------- accounts

// The code a new account gets: highest plus one, "0001" on an empty table.
std::optional<QString> nextAccountCode(QString* error = nullptr);

struct AccountLookup {
    bool found = false;
    QString error;  // the file could not be read
    BankAccount account;
    db::Snapshot snapshot;  // the stored columns the screen writes, keyed by CODIGO
};
// The account of a typed access text (any letter case): found by its look-up value, then checked
// against its stored hash; an account saved before the look-up existed is checked by its hash and
// learns its value.
AccountLookup findAccountByAccessText(const QString& accessText);
std::optional<BankAccount> bankAccountByCode(const QString& code, QString* error = nullptr);

// The account of a code as the screen holds it (its snapshot): outer failure when the file could
// not be read, an empty value when no account has the code.
db::Read<std::optional<db::Snapshot>> bankAccountSnapshot(const QString& code);

struct AccountSave {
    db::Result result;
    QString field;  // the field to focus when refused
    db::Stale stale = db::Stale::No;  // the screen's save found the account changed or deleted
};
// Saves by code: edits the account of that code, or adds one. Refuses an empty access text,
// holder, bank or number, an access text or a number that another account already has.
AccountSave saveBankAccount(const BankAccount& account, const QString& accessText);
// The screen's save: over the account it loaded (`loaded`, whose key is the code written), or,
// with nothing loaded, a new account under account.code, which another station may have taken
// meanwhile (Changed unless overwrite). A loaded account changed since (Changed unless
// overwrite) or deleted (Deleted, always) writes nothing.
AccountSave saveBankAccount(const BankAccount& account, const QString& accessText, const db::Snapshot* loaded,
                            bool overwrite);

struct AccountDelete {
    db::Result result;
    bool found = false;
};
// Deletes the account and every movement of it, in one transaction.
AccountDelete deleteBankAccount(const QString& code);
// Deletes the account the screen loaded and its movements, only while it is stored as loaded.
db::WriteOutcome deleteBankAccount(const db::Snapshot& loaded);

// ---------------------------------------------------------------- movements and statement

// A debit's tax: amount x rate / 100, exact, rounded to the cent with halves away from zero.
Money debitTax(Money amount, Money ratePercent);

// A movement as typed on the statement screen.
struct MovementInput {
    QString operation;  // D1 dd/MM/yyyy
    QString kind;       // D2
    QString history;    // D3
    QString document;   // D20
    QString due;        // D4 dd/MM/yyyy
    QString amount;     // D5
};
// The message refusing an input before anything is asked or stored, with the field to focus;
// empty when the input may be stored.
struct InputCheck {
    QString message;
    QString field;
};
InputCheck checkMovementInput(const MovementInput& input);

struct MovementSave {
    db::Result result;
    BankMovement movement;  // as stored
    bool found = true;      // false: the movement to alter no longer exists
};
// Posts a new movement of the account: a credit is marked "OK", a debit gets its tax.
MovementSave postMovement(const BankAccount& account, const MovementInput& input);
// Rewrites a movement from the screen: a credit gets the mark "OK", a debit its tax recomputed
// with the account's current rate; a debit keeps its mark and a credit any stored tax.
MovementSave alterMovement(const QString& code, const BankAccount& account, const MovementInput& input);
// Deletes a movement (nothing when it no longer exists).
db::Result deleteMovement(const QString& code);
// Writes a mark ("OK" or empty) on a movement; `found` false when it no longer exists.
db::Result setMovementMark(const QString& code, const QString& mark, bool* found = nullptr);

enum class PeriodBasis { Operation, Due };
// Listing orders: the statement's own two and the six of the order list.
enum class StatementOrder { Due, Operation, Kind, History, Document, Amount };

// The account's movements whose basis date lies from `from` to `to`, sorted.
std::optional<QList<BankMovement>> listMovements(const QString& account, PeriodBasis basis, const QDate& from,
                                                 const QDate& to, StatementOrder order, QString* error = nullptr);

// Sums of the account's movements whose basis date lies from 01/01/1900 to `to`.
struct MovementSums {
    Money debits;
    Money clearedDebits;
    Money credits;
    Money debitTaxes;
};
std::optional<MovementSums> sumMovements(const QString& account, PeriodBasis basis, const QDate& to,
                                         QString* error = nullptr);

struct StatementTotals {
    Money taxes;        // D12: taxes of the listed movements
    Money debits;       // D8
    Money credits;      // D9
    Money bankBalance;  // D10
    Money realBalance;  // D11
    Money withLimit;    // SL
};
StatementTotals statementTotals(const MovementSums& sums, Money listedTaxes, Money limit);
// Taxes of the listed movements.
Money listedTaxes(const QList<BankMovement>& rows);

// The statement print: fills this station's rows of Rela2 for the account's movements whose due
// date lies in the period, with the header values as the screen shows them.
struct StatementPrintHeader {
    QString company;
    Money taxes, limit, withLimit, bankBalance, realBalance;
    QDate from, to;
};
db::Result fillStatementPrint(const BankAccount& account, const StatementPrintHeader& header);

// Every account's movements due from `from` up to and including `to`: credits and debits
// (the cash flow and the results statement).
std::optional<Sums> bankSums(const QDate& from, const QDate& to, QString* error = nullptr);
// Deletes every movement of every account in one transaction (the accounts themselves stay).
db::Result deleteAllMovements();

// Money as a grid cell "###,###.00" (",00" for zero).
QString gridAmount(Money m);

} // namespace cash

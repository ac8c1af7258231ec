#pragma once
// Accounts payable and receivable: table CADA of Contas.Mdb, one row per account. Every writer
// (the accounts screens, sales, orders, contract billing, fleet trips) appends through
// appendAccount inside its own write transaction, so the account commits with the save that made
// it or not at all.

#include "common/money.h"
#include "common/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace accounts {

inline const QString kAccountsFile = QStringLiteral("Contas.Mdb");
inline const QString kAccountsTable = QStringLiteral("CADA");
inline const QString kScheduleTable = QStringLiteral("CADA_BAN");
inline const QString kDateLogFile = QStringLiteral("dt.Mdb");
inline const QString kDateLogTable = QStringLiteral("Dt");
inline const QString kPayable = QStringLiteral("Pagar");
inline const QString kReceivable = QStringLiteral("Receber");
inline const QString kOpen = QStringLiteral("A");
inline const QString kSettled = QStringLiteral("F");
inline constexpr int kCodeWidth = 6;

// One account. Fields a writer leaves empty are stored empty (dates and the paid amount as NULL).
struct Account {
    QString code;          // CODIGO "000001"; set by appendAccount
    QString operation;     // D1: kPayable or kReceivable
    QDate issued;          // D2
    QDate due;             // D3
    QString document;      // D4
    Money amount;          // D5
    QString history;       // D6
    QString type;          // D7
    QString subAccount;    // D8: sub-account of the account plan
    QString name;          // D9: customer or supplier name, the only link to the person
    QString phone;         // D10
    QString nome;          // NOME
    QString group;         // GRUPO: main group of the account plan
    QString mark = kOpen;  // BX
    QDate paidOn;          // PG (settled at entry: the due date)
    std::optional<Money> paid;  // VP (settled at entry: the amount)
};

// Appends one account inside the caller's write transaction, which must include kAccountsFile.
// Takes the next CODIGO (the greatest number plus one, "000001" on an empty table; past "999999"
// it goes on with seven digits) under the transaction's write lock, stores the row, puts the code
// in account.code and returns it; an empty text when the statement failed (the transaction is
// then marked failed and the caller's commit reports it).
QString appendAccount(db::Transaction& tx, Account& account);

// The accounts one document keeps for itself (an optical order's balance: its number and the
// history its save writes), read inside the caller's transaction; nullopt when the read failed.
struct DocumentAccount {
    QString code;
    Money amount;
    QString mark;
};
std::optional<QList<DocumentAccount>> documentAccounts(db::Transaction& tx, const QString& operation,
                                                       const QString& document, const QString& history);
// Whether an account of this document (D4) with this history (D6) is stored, read inside the
// caller's transaction (a monthly billing already made); nullopt when the read failed.
std::optional<bool> hasDocumentHistoryAccount(db::Transaction& tx, const QString& document, const QString& history);
// An account as a row of CADA holds it (every field by its column name).
Account accountOf(const QVariantMap& row);
// One account by code, read inside the caller's transaction: outer nullopt when the read failed,
// inner nullopt when no account has the code.
std::optional<std::optional<Account>> accountByCode(db::Transaction& tx, const QString& code);
// Sets the amount of one open account, or deletes it, inside the caller's transaction (the
// document that made it changed its amount); false when the statement failed.
bool changeOpenAmount(db::Transaction& tx, const QString& code, const Money& amount);
bool removeOpenAccount(db::Transaction& tx, const QString& code);

// A payable's scheduled bank debit (the BAN Codigo posted with it), kept in CADA_BAN inside the
// caller's transaction; the scheduled debit of an account (empty when none, nullopt when the read
// failed); and the scheduled debits of every open payable.
bool scheduleDebit(db::Transaction& tx, const QString& code, const QString& movement);
std::optional<QString> scheduledDebit(db::Transaction& tx, const QString& code);
std::optional<QStringList> openPayablesDebits(QString* error = nullptr);

// Appends one date to the date log (dt.Mdb) inside the caller's transaction, which must include
// kDateLogFile. False when the statement failed (the transaction is marked failed).
bool logDate(db::Transaction& tx, const QDate& day);

// Credit check of orders and budgets: the sum of D5 over the open receivables due from `from` up
// to and including `to` whose name begins with `name` (without regard to case: "Ana" counts
// "ANA PAULA" too). nullopt with *error when the file cannot be read.
std::optional<Money> openReceivables(const QString& name, const QDate& from, const QDate& to,
                                     QString* error = nullptr);

// The sum of D5 over the accounts of one side (kPayable or kReceivable) and one document (D4, a
// vehicle plate, equal without regard to case, never a pattern) due from `from` up to and
// including `to`. nullopt with *error when the file cannot be read.
std::optional<Money> documentTotal(const QString& operation, const QString& document, const QDate& from,
                                   const QDate& to, QString* error = nullptr);

} // namespace accounts

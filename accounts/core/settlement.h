#pragma once
// Settling accounts: the open and settled lists, one account by its code, the settlement with its
// interest, re-launched balance and postings, its alteration and deletion, the reversal, the bulk
// deletion and the settlement receipt. Every write is one transaction: what a failure interrupts
// is not stored.

#include "common/dates.h"
#include "accounts/core/accounts.h"
#include "common/core/printerport.h"
#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace accounts {

// An account as stored, with the settlement fields the other writers leave empty.
struct StoredAccount : Account {
    QString paymentDocument;          // DVP
    std::optional<int> lateDays;      // G1
    std::optional<Money> rate;        // G2: percent per day
    std::optional<Money> interest;    // G3
    db::Snapshot snapshot;            // every stored column as read, for the commands on it
};

// The row of a code; nullopt when there is none, or on a read failure (then *error is set).
std::optional<StoredAccount> accountByCode(const QString& code, QString* error = nullptr);

// The code as the screens write it: a number zero-padded to six digits, other text as typed.
QString paddedCode(const QString& typed);

// ---------------------------------------------------------------- lists

// The orders of the lists: the six of the order boxes, then the issue and settlement dates.
enum class Order { Due, Document, Amount, Type, Name, History };
// The order of an order-box entry ("VENCIMENTO", "Nº DOC", "VALOR", "TIPO", "CLIENTE",
// "HISTÓRICO"); nullopt for any other text.
std::optional<Order> orderOf(const QString& entry);
const QStringList& orderEntries();

// Which date a settled list's period applies to.
enum class DateBasis { Due, Issue, Settlement };
// "PELO VENCIMENTO", "PELA EMISSÃO", "PELA OPERAÇÃO (PAG./REC.)"; nullopt for any other text.
std::optional<DateBasis> basisOf(const QString& entry);
const QStringList& basisEntries();

// Which accounts a list shows and in which order. Made by the functions below, read a page at a
// time by listPage and summed by listTotals.
struct Listing {
    QString where;
    QVariantList params;
    Order order = Order::Due;
    bool none = false;  // a list that holds nothing (an unknown side or date kind)
    // The condition names only the mark, operation and due date: the totals read the sums kept
    // by due date beside the accounts instead of the rows.
    bool byDueSums = false;
};
// Open accounts of one operation ("Pagar"/"Receber") due from `from` to `to`.
Listing openDue(const QString& operation, const QDate& from, const QDate& to, Order order = Order::Due);
// Open accounts of one document (exact text), both operations, in due-date order.
Listing openOfDocument(const QString& document);
// Settled accounts of one operation whose chosen date lies from `from` to `to`, in due-date order
// (or the given order).
Listing settledIn(const QString& operation, DateBasis basis, const QDate& from, const QDate& to,
                  Order order = Order::Due);
// Settled accounts of one operation and one name (exact in case and spacing) due in the period.
Listing settledOfName(const QString& operation, const QString& name, const QDate& from, const QDate& to);

// One listed row and the place the next page starts after.
struct ListedRow {
    StoredAccount account;
    QString orderKey;  // the order column's value as text
    qint64 rowId = 0;  // ties keep the order the table holds them in
};
// The rows after `after` (nullptr: from the start), at most `count`.
std::optional<QList<ListedRow>> listPage(const Listing& listing, const ListedRow* after, int count,
                                         QString* error = nullptr);
struct ListTotals {
    int count = 0;
    Money amount;  // sum of D5
    Money paid;    // sum of VP
};
std::optional<ListTotals> listTotals(const Listing& listing, QString* error = nullptr);
// The first `count` rows and the totals read in one read transaction, so that they agree.
struct FirstPage {
    QList<ListedRow> rows;
    ListTotals totals;
};
std::optional<FirstPage> firstPage(const Listing& listing, int count, QString* error = nullptr);

// Money as a grid cell, "###,###.00".
QString gridAmount(Money m);

// ---------------------------------------------------------------- settlement

// Days from the due date to `today` (negative before it).
int daysLate(const QDate& due, const QDate& today);
// Interest of `days` days at `ratePerDay` percent on `base`: computed exactly and rounded to the
// cent, halves away from zero. Computed from the amount before interest, so it never compounds.
Money interest(Money base, Money ratePerDay, int days);

// The settlement screen's fields as typed.
struct SettlementForm {
    QString code;            // NN
    QString operation;       // D1
    QDate issued;            // D2
    QDate due;               // D3
    QString document;        // D4
    QString type;            // D7
    Money amount;            // D5
    QString history;         // D6
    Money paid;              // VP
    QString subAccount;      // D8
    QString paymentDocument; // DVP
    QString name;            // D9
    QDate paidOn;            // PG
    std::optional<int> lateDays;  // G1
    Money rate;              // G2
    Money interest;          // G3
    QString bankAccount;     // BA: the account number, empty for no bank posting
};

// The form of a stored account paid as it stands on `paidOn`: its fields, the amount paid.
SettlementForm formFor(const StoredAccount& account, const Money& paid, const QDate& paidOn);

// What the user answered before the settlement is written.
struct Postings {
    bool bank = false;        // "Confirma movimento no banco?"
    bool cash = false;        // "Confirma movimento no caixa?"
    bool creditCash = false;  // a receivable: "Deseja creditar o caixa?"
};

// The refusal of an empty operation or history, with the field to focus; empty when none.
struct FormCheck {
    QString message;
    QString field;
};
FormCheck checkForm(const SettlementForm& form);

// NotFound: no row of the code (deleted since it was loaded); Changed: the row differs from the
// one the screen loaded and nothing was written.
enum class Outcome { Done, NotFound, AlreadySettled, NotSettled, Changed, Failed };
struct WriteOutcome {
    Outcome outcome = Outcome::Done;
    db::Result result;           // the message of a failure
    QString relaunchedCode;      // the open balance's code, when one was re-launched
};
inline const char* kAlreadySettled = "Esta conta já foi baixada, [Verifique].";
inline const char* kNotSettled = "Esta conta não está baixada, [Verifique].";

// Marks the account settled, re-launches a receivable's unpaid balance, and posts the amount paid
// to the bank and the cash as answered, all in one transaction; an account that is no longer open
// is refused and nothing is written. Postings are dated `today`.
WriteOutcome settle(const SettlementForm& form, const Postings& postings, const QDate& today = dates::currentDate());
// Writes the descriptive fields of the account the screen loaded (its snapshot; the settlement
// fields stay). Only an account open as loaded: one settled meanwhile is refused
// (AlreadySettled), one deleted gives NotFound, one changed otherwise gives Changed unless
// `overwrite`.
WriteOutcome alter(const SettlementForm& form, const db::Snapshot& loaded, bool overwrite = false);
// Deletes the account the screen loaded, only while it is open as loaded (settled meanwhile:
// AlreadySettled; deleted: NotFound; changed otherwise: Changed); its postings stay.
WriteOutcome deleteAccount(const db::Snapshot& loaded);
// Reopens the settled account the screen loaded (its snapshot) for `paid` (the amount the
// reversal screen shows); its settlement date, days late, rate and interest stay, its postings
// too. Only the account as loaded: one changed meanwhile (reversed and settled again at another
// station) gives Changed, one deleted NotFound, and nothing is written.
WriteOutcome reverse(const db::Snapshot& loaded, Money paid);
// The outcome as the screen toolkit's checked commands take it (ui::actChecked).
db::WriteOutcome checkedOutcome(const WriteOutcome& o);

// The four kinds of the bulk deletion: "CONTAS PAGAS", "CONTAS A PAGAR", "CONTAS RECEBIDAS",
// "CONTAS A RECEBER".
const QStringList& deletionKinds();
// The question asked before deleting that kind; empty for an unknown kind.
QString deletionQuestion(const QString& kind);
// Deletes every account of the kind due from `from` to `to`, in one transaction; *deleted says
// how many.
db::Result deleteAccounts(const QString& kind, const QDate& from, const QDate& to, int* deleted = nullptr);

// ---------------------------------------------------------------- receipt

// The receipt's fields as the settlement screen holds them (dates as shown).
struct ReceiptFields {
    QString code, name, document, due, paidOn;
    Money amount, interest, paid;
};
// The 41-line receipt for a dot-matrix printer.
printerport::Document receipt(const ReceiptFields& f, const QString& company, const QDate& today);

} // namespace accounts

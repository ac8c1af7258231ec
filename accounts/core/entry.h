#pragma once
// The accounts entry screen's logic: saving a typed account with its cash posting, bank debit and
// date log in one transaction, the list of open accounts due today, the re-launch of the last
// account, and the name lists of the customer or supplier box.

#include "common/dates.h"
#include "registries/core/customer_search.h"
#include "accounts/core/accounts.h"
#include "common/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace accounts {

// The fields of the entry screen as typed.
struct TypedAccount {
    QString operation;    // D1
    QString issued;       // D2 "dd/MM/yyyy"
    QString due;          // D3 "dd/MM/yyyy"; not a date: today
    QString document;     // D4
    QString amount;       // D5 "1.234,56"
    QString history;      // D6
    QString type;         // D7
    QString subAccount;   // D8
    QString name;         // D9
    QString phone;        // D10
    QString group;        // Text1: main group of the sub-account
    QString bankNumber;   // Combo1: bank account number to debit (payables only)
    QString pendingCode;  // NN: the code "Relança" proposed
    bool settle = false;  // CN "INCLUIR E BAIXAR"
};

enum class EntryRefusal { None, NoOperation, NoHistory, BadAmount, AlreadyEntered, Failed };

struct EntrySaveOutcome {
    db::Result result;
    EntryRefusal refusal = EntryRefusal::None;
    Account account;      // what was stored (code, due date, amount ...)
    QString cashCode;     // the cash entry's number, when one was posted
    QString bankCode;     // the bank movement's number, when one was posted
};

inline const QString kAlreadyEntered = QStringLiteral("Este lançamento já foi incluido, [Verifique].");
inline const QString kEntryDone = QStringLiteral("Inclusão realizada com sucesso.");

// Saves the typed account: the account row, its date log row, the cash entry of a settled
// account and a payable's bank debit, all in one transaction. Refusals store nothing; an amount
// that does not read is refused (BadAmount), never stored as zero; an empty one is zero.
EntrySaveOutcome saveEntry(const TypedAccount& typed, const QDate& today = dates::currentDate());

// One line of the due-today list.
struct DueLine {
    QString due, document, amount, type, history, name, subAccount, code;  // as shown
    Money value;
};
// Open accounts of one operation due on a day, in code order.
std::optional<QList<DueLine>> dueOn(const QString& operation, const QDate& day, QString* error = nullptr);
// The line of a stored account as the list shows it.
DueLine dueLineOf(const Account& a);

// "Relança": the last account entered (none on an empty table) and the code a save would take.
struct Relaunch {
    std::optional<Account> last;
    QString nextCode;
};
std::optional<Relaunch> relaunch(QString* error = nullptr);

// The names the customer or supplier box offers: customers, then suppliers, then carriers, each
// part in order of name.
std::optional<QStringList> entryNames(QString* error = nullptr);
// The same a page at a time, for a box that reads its list as it shows it: the name, then hidden
// cells that say where the next page starts (pass a page's last row back as `after`).
std::optional<QList<QStringList>> entryNamesPage(const QStringList* after, int count, QString* error = nullptr);
// The first name of that list starting with the prefix (letter case aside); empty when none.
QString entryNameStartingWith(const QString& prefix);
// Telephone of the customer of that name (case folded); nullopt when there is none.
std::optional<QString> customerPhone(const QString& name);
// Customer names containing the typed text (the picker's search).
std::optional<QStringList> customersContaining(const QString& typed, QString* error = nullptr);
// The same a page at a time (see registries::customerNameMatches).
registries::CustomerPageFetch customersContainingPages(const QString& typed);

} // namespace accounts

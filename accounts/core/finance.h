#pragma once
// What the shop reads out of its money across the cash book, the banks and the accounts: the
// cash flow day by day and its detail, the results of a period and their print, and the
// deletion of every account.

#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace accounts {

// Deletes every account, open and settled, in one transaction.
db::Result deleteAllAccounts();

// The lower bound of every balance of the cash flow and the results statement.
inline const QDate kFlowFrom{1900, 1, 1};

struct FlowDay {
    QDate day;
    Money opening, in, out, closing;
};
struct CashFlow {
    QList<FlowDay> days;  // none when the start lies after the end
    Money bank;           // BB: bank movements due up to the end
    Money cash;           // CC: the cash book up to the end
    Money payables;       // PP: open payables due in the period
    Money receivables;    // RR: open receivables due in the period
    Money totalIn, totalOut, closing;  // T1, T2, T3
};
// The first day opens with the cash up to the start plus the banks up to the end, and takes in
// and out every open account due up to it; each later day takes its own open accounts and cash
// entries. The per-day figures come from grouped sums, not from a read per day.
std::optional<CashFlow> cashFlow(const QDate& from, const QDate& to, QString* error = nullptr);

struct FlowDetail {
    QDate day;
    QString text;  // "Crédito em caixa" ...
    Money amount;
};
// The six figures behind the opening of the flow.
std::optional<QList<FlowDetail>> flowDetail(const QDate& from, const QDate& to, QString* error = nullptr);

struct SettledAccount {
    QDate due;
    QString history;
    Money amount;
};
struct Results {
    QList<SettledAccount> paid, received;  // settled accounts due in the period, by due date
    Money totalPaid, totalReceived;        // T1, T2
    Money bank;                            // BB: bank movements due up to the end
    Money cash;                            // CC: the cash book of the period
    Money result() const { return totalReceived + bank + cash - totalPaid; }  // T3
};
std::optional<Results> resultsStatement(const QDate& from, const QDate& to, QString* error = nullptr);
// The statement's figures without its rows (the totals from the sums kept by due date beside the
// accounts): the screen reads the rows a page at a time with settledPage.
std::optional<Results> resultsTotals(const QDate& from, const QDate& to, QString* error = nullptr);
// A page of the settled accounts of one operation due in the period, in due-date and code order
// (as resultsStatement lists them): the rows after `after` (nullptr: from the start), at most `count`.
struct SettledRow {
    SettledAccount account;
    QString dueKey, code;  // D3 as stored and CODIGO: where the next page starts after
};
std::optional<QList<SettledRow>> settledPage(const QString& operation, const QDate& from, const QDate& to,
                                             const SettledRow* after, int count, QString* error = nullptr);

// The results print as the screen shows it: grid rows (date, history, amount as shown) and the
// totals as shown. Fills this station's rows of a1 in TMP12.MDB.
inline const QString kResultsPrintFile = QStringLiteral("TMP12.MDB");
inline const QString kResultsPrintTable = QStringLiteral("a1");
struct ResultsShown {
    QString from, to;                       // DI, DF
    QList<QStringList> paid, received;      // each {date, history, amount}
    QString cash, bank, totalPaid, totalReceived, result;  // X5, X6, X7, X8, A1
};
db::Result fillResultsPrint(const ResultsShown& shown);

} // namespace accounts

// A year of settled accounts is tens of thousands of these: the list grows by moving its block.
Q_DECLARE_TYPEINFO(accounts::SettledAccount, Q_RELOCATABLE_TYPE);

#pragma once
// The posting dialogs' logic: one amount into the accounts or the cash book (FINA), and a total
// split by hand into lines, each a cash entry or an account (CDFOR pays a supplier, CDNF receives
// from a customer). Every confirmation is one transaction: all of it is stored or none.

#include "common/dates.h"
#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QList>
#include <QString>

namespace accounts {

inline const QString kToAccounts = QStringLiteral("LANÇAR EM CONTAS");
inline const QString kToCash = QStringLiteral("LANÇAR EM CAIXA");
inline const QString kLineToCash = QStringLiteral("CAIXA");
inline const QString kLineToAccounts = QStringLiteral("CONTAS");

// FINA: the fields as the dialog holds them when confirmed.
struct FinaPosting {
    QString destination;  // D1
    QDate due;            // D3 (today when none was entered)
    QString document;     // D4
    Money amount;         // D5
    QString history;      // D6
    QString type;         // D7
    QString subAccount;   // D8
    QString name;         // D9
};
enum class FinaPosted { Nothing, Account, Cash };
struct FinaOutcome {
    db::Result result;
    FinaPosted posted = FinaPosted::Nothing;
    QString code;  // the new account's CODIGO or the cash entry's number
};
// Posts once: an open receivable with its date log row, or a cash credit dated on the due date;
// any other destination posts nothing.
FinaOutcome postFina(const FinaPosting& p, const QDate& today = dates::currentDate());

// CDFOR and CDNF.
enum class InstalmentKind { Payment, Receipt };
struct InstalmentLine {
    QString due;          // "dd/MM/yyyy" as the grid shows it; empty or not a date: no due date
    Money value;          // as shown, to the cent
    QString destination;  // "CAIXA", "CONTAS"; anything else posts nothing
};
// Posts every line in one transaction (a cash line also logs today's date).
db::Result postInstalments(InstalmentKind kind, const QList<InstalmentLine>& lines, const QString& name,
                           const QString& document, const QString& subAccount,
                           const QDate& today = dates::currentDate());

// The total a caller handed as text ("1.234,56"; empty or unreadable counts as zero).
Money totalOf(const QString& text);
// The value proposed for each of `count` instalments: the total divided, unrounded (the whole
// total for a count of zero).
Money instalmentValue(const Money& total, int count);
// The due date `days` after the base date; zero days give the base text itself.
QString dueAfter(const QString& baseText, const QDate& base, int days);

} // namespace accounts

#pragma once
// The cash book's prints: the day print of the cash book screen (work table Rela2 of Rela2cx.Mdb,
// layout cximpe) and the period reports (Rela2 of Rela2.Mdb, layouts R5, PLA and PLAX). Each
// print fills this station's rows of its work table right before the report runs.

#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace cash {

inline const QString kDayPrintFile = QStringLiteral("Rela2cx.Mdb");
inline const QString kPeriodPrintFile = QStringLiteral("Rela2.Mdb");
inline const QString kPrintTable = QStringLiteral("Rela2");
inline const QString kDayPrintLayout = QStringLiteral("cximpe");
// The lower bound of the balance the period reports carry.
inline const QDate kReportBalanceFrom{1980, 1, 1};

// The day print: every entry of the day, in number order, with the day balance as the cash book
// screen shows it and the company name of the main window.
db::Result fillDayPrint(const QDate& day, Money dayBalanceShown, const QString& company, const QTime& time);

enum class PeriodOption { Complete, DebitsOnly, CreditsOnly, SubAccount, SubAccountGeneral };
// The option list of the reports screen, in its order.
QStringList periodOptionTexts();
// The option of a text of that list; an empty or unknown text is the complete report.
PeriodOption periodOptionOf(const QString& text);
// The layout that prints an option.
QString periodLayout(PeriodOption option);

// The period report: the entries dated from `from` to `to` that the option selects (the
// sub-account's own only with SubAccount, compared exactly), each carrying `balance`.
db::Result fillPeriodPrint(PeriodOption option, const QDate& from, const QDate& to, const QString& subAccount,
                           Money balance);

} // namespace cash

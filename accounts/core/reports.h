#pragma once
// Views and prints of the accounts: the accounts of one name, the accounts by account plan with
// per-sub-account totals, and the twelve account reports filled into the shared work table
// Rela3. Work tables hold this program instance's rows only; each fill is one transaction.

#include "accounts/core/accounts.h"
#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace accounts {

inline const QString kNamePrintFile = QStringLiteral("rela10.Mdb");
inline const QString kNamePrintTable = QStringLiteral("rela");
inline const QString kPlanPrintFile = QStringLiteral("PP.Mdb");
inline const QString kPlanPrintTable = QStringLiteral("PP");
inline const QString kReportFile = QStringLiteral("Rela3.Mdb");
inline const QString kReportTable = QStringLiteral("Rela3");
inline const char* kPrintFailed = "Operação não realizada. Verifique a impressora.";

// A listed account as the grids show it.
struct ListedAccount {
    QString code;       // CODIGO
    QString operation;  // D1
    QDate due;          // D3
    QString document;   // D4
    Money amount;       // D5
    std::optional<Money> paid;  // VP
    QString history;    // D6
    QString name;       // D9
};

// ---------------------------------------------------------------- one name (CONCLIE)

struct NameAccounts {
    QList<ListedAccount> open, settled;  // in due-date order
    Money toPay, toReceive;              // D5 of the open payables / receivables
    Money paid, received;                // VP of the settled payables / receivables
};
// The accounts of one name (exact in case and spacing) due from `from` to `to`.
std::optional<NameAccounts> accountsOfName(const QString& name, const QDate& from, const QDate& to,
                                           QString* error = nullptr);
// The grid row of an account of CONCLIE: due, document, payable, receivable, code, history (the
// amount of the settled list is VP, empty cells when the operation is neither).
QStringList nameCells(const ListedAccount& a, bool settled);

// Rows of the print of one name's list (the grid's cells as shown; empty amounts become "0,00").
struct NamePrint {
    QString from, to;   // DI, DF as shown
    QString name;       // TIPO
    QList<QStringList> rows;
};
db::Result fillNamePrint(const NamePrint& p);

// ---------------------------------------------------------------- account plan (BUSPLA, PLA)

// "A PAGAR", "A RECEBER", "PAGAS", "RECEBIDAS".
const QStringList& planKinds();
struct KindFilter {
    QString operation, mark;
};
std::optional<KindFilter> kindFilter(const QString& kind);

enum class PlanKey { Group, SubAccount };
struct PlanListing {
    QList<ListedAccount> rows;  // in due-date order
    Money total;                // sum of D5
};
// The accounts of a kind due in the period whose GRUPO (or D8) equals `value` exactly.
std::optional<PlanListing> accountsOfPlan(PlanKey key, const QString& value, const QString& kind, const QDate& from,
                                          const QDate& to, QString* error = nullptr);
// BUSPLA's grid row: due, document, amount, code, history, name.
QStringList planCells(const ListedAccount& a);

struct PlanListPrint {
    QString from, to, kind, group, subAccount;
    QList<QStringList> rows;  // BUSPLA's grid rows
};
db::Result fillPlanListPrint(const PlanListPrint& p);

// The totals of the sub-accounts (exact texts) over the accounts of a kind due in the period,
// from one grouped read; a sub-account without accounts totals zero.
std::optional<QList<Money>> subAccountTotals(const QStringList& subAccounts, const QString& kind, const QDate& from,
                                             const QDate& to, QString* error = nullptr);

struct PlanTotalsPrint {
    QString from, to, group, kind, company;
    QList<QPair<QString, QString>> rows;  // sub-account, its total as shown
};
db::Result fillPlanTotalsPrint(const PlanTotalsPrint& p);

// ---------------------------------------------------------------- account reports (Rela3)

enum class ReportOrder { Due, Issue, Operation };
enum class ReportBy { Date, Plan, Name };

struct ReportVariant {
    QString operation;  // D1
    QString mark;       // BX
    ReportOrder date = ReportOrder::Due;  // the date tested
    QString rela;       // heading
    QString layout;     // report file
};
// The variant of a title and order on the report screen of `by` (the order is ignored by the
// screen by name); nullopt when the pair has none.
std::optional<ReportVariant> reportVariant(ReportBy by, const QString& title, ReportOrder order);

struct ReportRun {
    ReportBy by = ReportBy::Date;
    ReportVariant variant;
    QDate from, to;
    QString shownFrom, shownTo;  // DI, DF
    QString selection;           // D8 (by plan) or D9 (by name), exact
};
// Empties this instance's rows of Rela3 and, given a variant, fills it with the matching
// accounts, in one transaction; *rows says how many were written.
db::Result fillReport(const std::optional<ReportRun>& run, int* rows = nullptr);

// The twelve options of the report menu: caption, title, screen.
struct ReportOption {
    QString caption, title, screen;
};
const QList<ReportOption>& reportOptions();
// The refusal of a title under a restriction ("P", "R", empty); empty when allowed.
QString restrictionRefusal(const QString& title, const QString& restriction);

} // namespace accounts

// Every statement of the account views and reports reaches its rows through an index, on a filled
// table.
#include "accounts/core/reports.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace accounts;
using testing::PlanStep;

// The test fills CADA with open and settled accounts, then passes checkPlans one step for each
// view or report, all asking for March 2026. The views are called directly, while the reports go
// through a local helper that first looks up the variant for a title and order and then fills it.
class TestReportPlans : public QObject {
    Q_OBJECT
private slots:
    void readsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // With i = 7 the row is a payable of SUB 7, GRUPO 3 and CLIENTE 7, issued 9 December 2025,
        // due 8 January 2026 and marked F. Two rows in three are F and carry PG and VP; the others
        // leave both null, as an unpaid account does.
        QVERIFY(testing::fillTable(kAccountsFile, kAccountsTable, 3000, [](int i) {
            const QDate d = QDate(2026, 1, 1).addDays(i % 365);
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"D1", i % 2 ? "Pagar" : "Receber"}, {"D2", d.addDays(-30).toString(Qt::ISODate)},
                               {"D3", d.toString(Qt::ISODate)}, {"D4", QString("DOC%1").arg(i % 100)}, {"D5", 100000},
                               {"D6", "VENDA"}, {"D8", QString("SUB %1").arg(i % 40)}, {"GRUPO", QString("GRUPO %1").arg(i % 4)},
                               {"D9", QString("CLIENTE %1").arg(i % 500)}, {"BX", i % 3 ? "F" : "A"},
                               {"PG", i % 3 ? d.toString(Qt::ISODate) : QVariant()}, {"VP", i % 3 ? 100000 : QVariant()}};
        }));
        // The due dates are spread over 365 days, so this month holds 269 of the 3000 rows, few
        // enough for a range search to matter.
        const QDate from(2026, 3, 1), to(2026, 3, 31);
        const auto report = [&](ReportBy by, const QString& title, ReportOrder order, const QString& selection) {
            const auto v = reportVariant(by, title, order);
            // The variant must exist before it is dereferenced; on failure QVERIFY leaves the
            // helper and no report is filled.
            QVERIFY(v);
            QVERIFY(fillReport(ReportRun{by, *v, from, to, "01/03/2026", "31/03/2026", selection}));
        };
        // The steps capture the dates and the helper by reference, so they must run before this
        // function returns, as they do in checkPlans below.
        const QList<PlanStep> steps{
            {"contas de um nome", PlanStep::Keyed, [&] { QVERIFY(accountsOfName("CLIENTE 7", from, to)); }},
            {"contas de um grupo", PlanStep::Keyed,
             [&] { QVERIFY(accountsOfPlan(PlanKey::Group, "GRUPO 1", "PAGAS", from, to)); }},
            {"contas de uma subconta", PlanStep::Keyed,
             [&] { QVERIFY(accountsOfPlan(PlanKey::SubAccount, "SUB 3", "A RECEBER", from, to)); }},
            {"totais das subcontas", PlanStep::Keyed,
             [&] { QVERIFY(subAccountTotals({"SUB 1", "SUB 2", "SUB 3"}, "RECEBIDAS", from, to)); }},
            {"relatório por vencimento", PlanStep::Keyed,
             [&] { report(ReportBy::Date, "RELATÓRIO DE CONTAS A PAGAR", ReportOrder::Due, {}); }},
            {"relatório por emissão", PlanStep::Keyed,
             [&] { report(ReportBy::Date, "RELATÓRIO DE CONTAS RECEBIDAS", ReportOrder::Issue, {}); }},
            {"relatório por operação", PlanStep::Keyed,
             [&] { report(ReportBy::Date, "RELATÓRIO DE CONTAS PAGAS", ReportOrder::Operation, {}); }},
            {"relatório por plano", PlanStep::Keyed,
             [&] { report(ReportBy::Plan, "RELATÓRIO DE CONTAS A PAGAR POR PLANO DE CONTAS", ReportOrder::Due, "SUB 3"); }},
            {"relatório por cliente", PlanStep::Keyed,
             [&] { report(ReportBy::Name, "RELATÓRIO DE CONTAS RECEBIDAS POR CLIENTE", ReportOrder::Due, "CLIENTE 8"); }},
        };
        // The text names what went wrong; empty means that no step failed.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

// No widget is created here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestReportPlans)
#include "test_report_plans.moc"

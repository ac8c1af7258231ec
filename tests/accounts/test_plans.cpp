// Every keyed statement of the accounts library reaches its rows through an index, on a filled
// table.
#include "accounts/core/accounts.h"
#include "accounts/core/entry.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"
#include "shell/core/backup.h"

#include <QtTest>

using namespace accounts;
using testing::PlanStep;

// The one test fills CADA with 3000 rows, builds a list of named steps that each call into the
// library, and hands that list to checkPlans. A step is marked Keyed and asserts its own result as
// well, so a call that fails or finds the wrong thing is noticed along with a bad plan.
class TestPlans : public QObject {
    Q_OBJECT
private slots:
    void keyedStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // With i = 11 the row is code 000012, "Pagar", due 12 January 2026, DOC11, CLIENTE 11,
        // mark A. The moduli give 30 rows to each document and 6 to each name, so a keyed search
        // has few rows to reach among 3000.
        QVERIFY(testing::fillTable(kAccountsFile, kAccountsTable, 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"D1", i % 2 ? "Pagar" : "Receber"}, {"D3", QDate(2026, 1, 1).addDays(i % 365).toString(Qt::ISODate)},
                               {"D4", QString("DOC%1").arg(i % 100)}, {"D5", 100000}, {"D9", QString("CLIENTE %1").arg(i % 500)},
                               {"BX", i % 3 ? "A" : "F"}};
        }));
        // A QVERIFY inside one of these lambdas records the failure and returns from the lambda,
        // not from the test function.
        const QList<PlanStep> steps{
            {"inclusão de conta", PlanStep::Keyed,
             [] {
                 db::Transaction tx(kAccountsFile);
                 Account a;
                 a.operation = kReceivable;
                 QVERIFY(!appendAccount(tx, a).isEmpty());
                 QVERIFY(tx.commit());
             }},
            {"conta pelo código", PlanStep::Keyed,
             [] {
                 db::Transaction tx(kAccountsFile, false);
                 // The result is tested twice, once for itself and once for what it holds; the row
                 // of i = 11 carries this code, so both must be true.
                 const auto a = accountByCode(tx, "000012");
                 QVERIFY(a && *a);
             }},
            {"crédito do cliente", PlanStep::Keyed,
             [] { QVERIFY(openReceivables("cliente 12", QDate(1800, 1, 1), QDate(2800, 1, 1))); }},
            {"total de um documento", PlanStep::Keyed,
             [] { QVERIFY(documentTotal(kPayable, "DOC12", QDate(2026, 1, 1), QDate(2026, 12, 31))); }},
            {"contas a pagar do dia", PlanStep::Keyed, [] { QVERIFY(shell::payablesDueToday(QDate(2026, 2, 1)) >= 0); }},
            {"contas com vencimento hoje", PlanStep::Keyed, [] { QVERIFY(dueOn(kPayable, QDate(2026, 2, 1))); }},
            {"relançamento", PlanStep::Keyed, [] { QVERIFY(relaunch()); }},
            // The contract billing asks it for every contract each month: the rows of the months
            // billed before must not be visited.
            {"documento já lançado com o histórico", PlanStep::Keyed,
             [] {
                 // Comparing with optional(false) tells "no such account" from an empty result,
                 // which would not be equal. The filled rows leave D6 unset, so DOC12 has 30 rows
                 // and none with this history.
                 db::Transaction tx(kAccountsFile, false);
                 QVERIFY(hasDocumentHistoryAccount(tx, "DOC12", "CONTRATO 03/2026") == std::optional<bool>(false));
             },
             {kAccountsFile, {"CADA"}}},
            {"inclusão com baixa", PlanStep::Keyed,
             [] {
                 // Code 000001 belongs to the row of i = 0. With pendingCode cleared the same
                 // entry goes through, so the step covers both the refusal and the save with
                 // settlement.
                 TypedAccount t;
                 t.operation = kReceivable;
                 t.history = "Venda";
                 t.amount = "10,00";
                 t.settle = true;
                 t.pendingCode = "000001";
                 QVERIFY(saveEntry(t).result.ok == false);  // the code is taken: refused
                 t.pendingCode.clear();
                 QVERIFY(saveEntry(t).result.ok);
             }},
        };
        // checkPlans answers with text; an empty one means success, and anything else is printed
        // as the failure message.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"

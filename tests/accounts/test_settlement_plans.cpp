// Every statement of the settlement searches and writes reaches its rows through an index, on a
// filled table.
#include "accounts/core/settlement.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace accounts;
using testing::PlanStep;

// Fills a temporary accounts table with 3000 rows, then runs the core searches and writes against
// it as named steps, each marked as expected to be keyed. A step is a closure that also checks its
// own result, so a search that lists nothing or a write that is refused fails too. The plan check
// gathers what went wrong into one text, which must end up empty.
class TestSettlementPlans : public QObject {
    Q_OBJECT
private slots:
    void keyedStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(testing::fillTable(kAccountsFile, kAccountsTable, 3000, [](int i) {
            const QDate d = QDate(2026, 1, 1).addDays(i % 365);
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"D1", i % 2 ? "Pagar" : "Receber"}, {"D2", d.addDays(-30).toString(Qt::ISODate)},
                               {"D3", d.toString(Qt::ISODate)}, {"D4", QString("DOC%1").arg(i % 100)}, {"D5", 100000},
                               {"D6", "VENDA"}, {"D9", QString("CLIENTE %1").arg(i % 500)}, {"BX", i % 3 ? "F" : "A"},
                               {"PG", i % 3 ? d.toString(Qt::ISODate) : QVariant()}, {"VP", i % 3 ? 100000 : QVariant()}};
        }));
        const QDate from(2026, 3, 1), to(2026, 3, 31), first(1900, 1, 1), last(2999, 12, 30);
        // Reads the totals, the first page of 50 and the page after its last row, since continuing
        // from a row is a separate read. QVERIFY returns only from this lambda, so the remaining
        // steps can still run. The second page may be empty: CLIENTE 1 has just four settled
        // payables.
        const auto listed = [](const Listing& l) {
            QVERIFY(listTotals(l));
            const auto page = listPage(l, nullptr, 50);
            QVERIFY(page && !page->isEmpty());
            QVERIFY(listPage(l, &page->last(), 50));
        };
        // Paying 4 of 10 leaves 6 owing, which takes settle through its re-launch write as well.
        const auto form = [](const QString& code) {
            SettlementForm f;
            f.code = code;
            f.operation = kReceivable;
            f.history = "VENDA";
            f.amount = Money::fromReais(10);
            f.paid = Money::fromReais(4);
            return f;
        };
        // Codes are i + 1, and rows with i divisible by 3 are open. So 000004, 000007 and 000001
        // (i = 3, 6, 0) can be settled, altered and deleted, while 000002 (i = 1) is settled and
        // can be reversed. Each write has its own account, and the writes follow the searches
        // because they change rows those list.
        const QList<PlanStep> steps{
            {"conta pelo controle", PlanStep::Keyed, [] { QVERIFY(accountByCode("000010")); }},
            {"abertas do período", PlanStep::Keyed, [&] { listed(openDue(kPayable, first, last)); }},
            {"abertas por valor", PlanStep::Keyed, [&] { listed(openDue(kPayable, first, last, Order::Amount)); }},
            {"abertas do documento", PlanStep::Keyed, [&] { listed(openOfDocument("DOC12")); }},
            {"baixadas pelo vencimento", PlanStep::Keyed, [&] { listed(settledIn(kPayable, DateBasis::Due, from, to)); }},
            {"baixadas pela emissão", PlanStep::Keyed, [&] { listed(settledIn(kPayable, DateBasis::Issue, from, to)); }},
            {"baixadas pela operação", PlanStep::Keyed, [&] { listed(settledIn(kPayable, DateBasis::Settlement, from, to)); }},
            {"baixadas por histórico", PlanStep::Keyed,
             [&] { listed(settledIn(kPayable, DateBasis::Due, first, last, Order::History)); }},
            {"baixadas do cliente", PlanStep::Keyed, [&] { listed(settledOfName(kPayable, "CLIENTE 1", first, last)); }},
            {"baixa com relançamento", PlanStep::Keyed,
             [&] { QCOMPARE(int(settle(form("000004"), {}).outcome), int(Outcome::Done)); }},
            {"alteração", PlanStep::Keyed,
             [&] { QCOMPARE(int(alter(form("000007"), accountByCode("000007")->snapshot).outcome), int(Outcome::Done)); }},
            {"estorno", PlanStep::Keyed,
             [] { QCOMPARE(int(reverse(accountByCode("000002")->snapshot, Money()).outcome), int(Outcome::Done)); }},
            {"exclusão", PlanStep::Keyed,
             [] { QCOMPARE(int(deleteAccount(accountByCode("000001")->snapshot).outcome), int(Outcome::Done)); }},
            {"exclusão por período", PlanStep::Keyed, [&] { QVERIFY(deleteAccounts("CONTAS A PAGAR", from, to).ok); }},
        };
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

QTEST_GUILESS_MAIN(TestSettlementPlans)
#include "test_settlement_plans.moc"

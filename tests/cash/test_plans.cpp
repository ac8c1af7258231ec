// Every keyed statement of the cash book and the account plan reaches its rows through an index,
// on a filled book; the steps that read the whole book on purpose are listed as such, by name.
#include "cash/core/banks.h"
#include "cash/core/cashbook.h"
#include "cash/core/cashsearch.h"
#include "cash/core/entries.h"
#include "cash/core/plan.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace cash;
using testing::PlanStep;

// Fills the tables, then hands checkPlans a list of named steps, each with the kind of access its
// statements may use: Keyed, Page or WholeTable. A new statement belongs in this list under the
// kind it is meant to have.
class TestPlans : public QObject {
    Q_OBJECT
private slots:
    void cashStatementsUseTheirIndexes()
    {
        // One folder serves the whole list, so the steps share their data and see what earlier
        // steps changed.
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        const QDate first(2020, 1, 1);
        // Ten entries fall on each date (i / 10), which makes 300 days from 01/01/2020. One in
        // three is a debit. Codes have seven digits, the same form that posting gives, so lookups
        // by number find them. A5 holds ten-thousandths: 10000 is 1,00.
        QVERIFY(testing::fillTable(kCashFile, kCashTable, 3000, [&](int i) {
            return QVariantMap{{"codigo", QString::number(i + 1).rightJustified(7, '0')},
                               {"A1", first.addDays(i / 10).toString(Qt::ISODate)},
                               {"A2", i % 3 ? kCredit : kDebit}, {"A5", 10000 + i},
                               {"A6", "Venda"}, {"PLANO", i % 2 ? "Aluguel" : "Vendas-Balcão."}};
        }));
        // Spreads 300 sub-accounts over seven groups, GRUPO 0 to GRUPO 6, about 43 in each, so
        // reading one group is clearly different from reading the table.
        QVERIFY(testing::fillTable(kSubAccountFile, "A1", 300, [](int i) {
            return QVariantMap{{"A1", QString("GRUPO %1").arg(i % 7)}, {"A2", QString::fromUtf8("Conta nº %1").arg(i)}};
        }));
        QVERIFY(testing::fillTable(kGroupFile, "A1", 50, [](int i) { return QVariantMap{{"A1", QString("GRUPO %1").arg(i)}}; }));
        // Produces codes 0001 to 0050 and numbers 1000-0 to 1049-0. The lookups of "0007" and
        // "1010-0" below rely on both ranges.
        QVERIFY(testing::fillTable(kBanksFile, "BANCOS", 50, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(4, '0')},
                               {"B3", "OTICA"}, {"B4", QString("%1-0").arg(1000 + i)}, {"B6", "BANCO"}};
        }));
        // i % 50 + 1 deals the movements out to the 50 accounts, 60 to each. D4 falls 30 days
        // after D1, so a period taken by one date selects other rows than by the other.
        QVERIFY(testing::fillTable(kMovementsFile, "BAN", 3000, [&](int i) {
            return QVariantMap{{"Codigo", QString::number(i + 1).rightJustified(7, '0')},
                               {"E1", QString::number(i % 50 + 1).rightJustified(4, '0')},
                               {"D1", first.addDays(i / 10).toString(Qt::ISODate)},
                               {"D4", first.addDays(i / 10 + 30).toString(Qt::ISODate)},
                               {"D2", i % 2 ? kCredit : kDebit}, {"D5", 10000 + i}};
        }));
        // 10/04/2020, well inside the filled range: entries 0001001 to 0001010 are on this date.
        const QDate day = first.addDays(100);
        // The steps are only stored here and run inside checkPlans. A QVERIFY in a step leaves
        // just that step, so the later ones still run. Deletions use numbers that no other step
        // looks up, and clearing the plan comes last because it empties the tables the plan steps
        // read.
        const QList<PlanStep> steps{
            {"lançamento no caixa", PlanStep::Keyed, [&] { Entry e; e.date = day; e.operation = kCredit; QVERIFY(postEntry(e)); }},
            {"movimento do dia", PlanStep::Keyed, [&] { QVERIFY(loadDay(day)); }},
            {"totais do dia", PlanStep::Keyed, [&] { QVERIFY(daySums(day)); }},
            {"totais do período", PlanStep::Keyed, [&] { QVERIFY(periodSums(day, day.addDays(30))); }},
            {"totais do período por plano", PlanStep::Keyed, [&] { QVERIFY(periodSums(day, day.addDays(30), "aluguel")); }},
            {"saldo até uma data", PlanStep::Keyed, [&] { QVERIFY(balanceUpTo(first, day)); }},
            {"página seguinte do caixa", PlanStep::Page, [&] {
                 // A page of one row supplies the entry to continue from. The second call is the
                 // one that matters, since it must go on from that entry rather than start over.
                 const auto page = allEntriesPage(nullptr, 1);
                 QVERIFY(page && !page->isEmpty());
                 QVERIFY(allEntriesPage(&page->first(), 100));
             }},
            {"página seguinte da busca do caixa", PlanStep::Page, [&] {
                 // With allDates set and no other condition, the search covers the whole book, so
                 // the next page has to be reached from the last row of the previous one.
                 SearchFilter all;
                 all.allDates = true;
                 const auto page = searchPage(all, nullptr, 100);
                 QVERIFY(page && page->size() == 100);
                 QVERIFY(searchPage(all, &page->last(), 100));
             }},
            {"lançamento pelo número", PlanStep::Keyed, [] {
                 db::Transaction tx(kCashFile, false);
                 const auto e = entryByNumber(tx, "0000012");
                 // Checks both that the lookup worked and that it found an entry: 0000012 is the
                 // filled row with i = 11.
                 QVERIFY(e && *e);
             }},
            {"exclusão de lançamento", PlanStep::Keyed, [] { QVERIFY(deleteEntry("0000010")); }},
            {"grupo do centro de custos", PlanStep::Keyed, [] { groupOf(QString::fromUtf8("CONTA Nº 12")); }},
            {"centros de custos do grupo", PlanStep::Keyed, [] { subAccountsOf("GRUPO 3"); }},
            {"grupo existente", PlanStep::Keyed, [] { groupExists("grupo 3"); }},
            {"inclusão de centro de custos", PlanStep::Keyed, [] { QVERIFY(addSubAccount("GRUPO 1", "Novo").result); }},
            {"exclusão de centro de custos", PlanStep::Keyed, [] { QVERIFY(deleteSubAccount(QString::fromUtf8("Conta nº 5"))); }},
            {"exclusão de grupo", PlanStep::Keyed, [] { QVERIFY(deleteGroup("grupo 4")); }},
            {"conta pelo número", PlanStep::Keyed, [] { QVERIFY(bankAccountByNumber("1010-0")); }},
            {"conta pelo código", PlanStep::Keyed, [] { QVERIFY(bankAccountByCode("0007")); }},
            {"movimento no banco", PlanStep::Keyed, [&] {
                 // appendBankMovement works inside the caller's transaction and gives back an
                 // empty text on failure, so the step checks the text and then commits.
                 db::Transaction tx({kMovementsFile});
                 BankMovement m;
                 m.account = "0003";
                 m.operation = m.due = day;
                 m.kind = kCredit;
                 m.amount = Money::fromReais(5);
                 QVERIFY(!appendBankMovement(tx, m).isEmpty());
                 QVERIFY(tx.commit());
             }},
            {"extrato da conta", PlanStep::Keyed, [&] {
                 // Covers both date bases, each with a different order, because an index that
                 // serves one date does not serve the other.
                 QVERIFY(listMovements("0003", PeriodBasis::Due, day, day.addDays(30), StatementOrder::Due));
                 QVERIFY(listMovements("0003", PeriodBasis::Operation, day, day.addDays(30), StatementOrder::Amount));
             }},
            {"saldos da conta", PlanStep::Keyed, [&] { QVERIFY(sumMovements("0003", PeriodBasis::Due, day)); }},
            {"marca do movimento", PlanStep::Keyed, [] { QVERIFY(setMovementMark("0000012", kCleared)); }},
            {"exclusão de movimento", PlanStep::Keyed, [] { QVERIFY(deleteMovement("0000013")); }},
            // Whole tables on purpose.
            {"números das contas", PlanStep::WholeTable, [] { QVERIFY(bankAccountNumbers()); }},
            {"saldo geral", PlanStep::WholeTable, [] { QVERIFY(generalSums()); }},
            {"listas do plano de contas", PlanStep::WholeTable, [] { subAccounts(); groups(); }},
            {"apaga todo o plano", PlanStep::WholeTable, [] { QVERIFY(clearPlan()); }},
        };
        // An empty text means that no step failed; otherwise it is shown as the failure message.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

// No widgets are used here, so the test runs without a graphical application.
QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"

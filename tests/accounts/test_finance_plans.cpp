// Every keyed statement of the cash search, the cash prints, the cash flow and the results
// statement reaches its rows through an index on filled books; the wipes read whole tables on
// purpose.
#include "accounts/core/accounts.h"
#include "accounts/core/finance.h"
#include "accounts/core/settlement.h"
#include "cash/core/banks.h"
#include "cash/core/cashreports.h"
#include "cash/core/cashsearch.h"
#include "cash/core/entries.h"

#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using testing::PlanStep;

// The single slot fills three books and describes each read or wipe as a step: a label for the
// failure text, the access expected, and a call that runs the statements. checkPlans turns the
// list into one text of failures, so one bad plan doesn't hide the others.
class TestFinancePlans : public QObject {
    Q_OBJECT
private slots:
    void statementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // Ten rows a day from this date make 300 days in each book, the last being 26 October
        // 2020. A period of some weeks is then a small part of the table.
        const QDate first(2020, 1, 1);
        QVERIFY(testing::fillTable(cash::kCashFile, cash::kCashTable, 3000, [&](int i) {
            // Two thirds of the entries are credits, and the two sub-accounts take turns row by
            // row.
            return QVariantMap{{"codigo", QString::number(i + 1).rightJustified(7, '0')},
                               {"A1", first.addDays(i / 10).toString(Qt::ISODate)},
                               {"A2", i % 3 ? cash::kCredit : cash::kDebit}, {"A5", 10000 + i},
                               {"A6", "Venda"}, {"PLANO", i % 2 ? "Aluguel" : "Vendas-Balcão."}};
        }));
        QVERIFY(testing::fillTable(cash::kMovementsFile, "BAN", 3000, [&](int i) {
            return QVariantMap{{"Codigo", QString::number(i + 1).rightJustified(7, '0')},
                               {"E1", "0001"}, {"D4", first.addDays(i / 10).toString(Qt::ISODate)},
                               {"D2", i % 2 ? cash::kCredit : cash::kDebit}, {"D5", 10000 + i}};
        }));
        QVERIFY(testing::fillTable(accounts::kAccountsFile, accounts::kAccountsTable, 3000, [&](int i) {
            // Two thirds of the accounts are settled and every second one is a payable, so each
            // pairing of mark and operation has hundreds of rows.
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"D1", i % 2 ? accounts::kPayable : accounts::kReceivable},
                               {"D3", first.addDays(i / 10).toString(Qt::ISODate)}, {"D5", 10000 + i},
                               {"BX", i % 3 ? accounts::kSettled : accounts::kOpen}};
        }));
        // 10 April 2020, well inside the filled range, with data on both sides of the periods
        // built from it.
        const QDate day = first.addDays(100);
        // Handed to the steps that may read the accounts' index but not their rows, whether the
        // plan lists the table as CADA or as c.
        const PlanStep::IndexOnly kAccountRowsUnread{accounts::kAccountsFile, {"CADA", "c"}};
        // The step lambdas capture this filter, the day and the helper by reference, so these must
        // live until checkPlans returns.
        cash::SearchFilter period;
        period.from = day;
        period.to = day.addDays(30);
        // Reads two pages because they ask differently: the first has no starting point, the
        // second continues after the last row of the first. Both forms have to reach their rows
        // through an index. The first must hold five full rows, so the plan is not checked on an
        // empty answer.
        const auto pages = [](const cash::SearchFilter& f) {
            const auto page = cash::searchPage(f, nullptr, 5);
            QVERIFY(page && page->size() == 5);
            QVERIFY(cash::searchPage(f, &page->last(), 5));
        };
        const QList<PlanStep> steps{
            {"caixa do período", PlanStep::Keyed, [&] { pages(period); }},
            {"caixa do período por plano", PlanStep::Keyed, [&] {
                 // The filter is in lower case while the rows hold "Aluguel". As the helper
                 // demands a full page, the search must match without regard to case and still be
                 // keyed.
                 cash::SearchFilter f = period;
                 f.subAccount = "aluguel";
                 f.order = cash::SearchOrder::Number;
                 pages(f);
             }},
            {"caixa do período ordenado", PlanStep::Keyed, [&] {
                 // Each order is paged separately, since continuing after a given row depends on
                 // the column sorted by.
                 cash::SearchFilter f = period;
                 f.order = cash::SearchOrder::Amount;
                 pages(f);
                 f.order = cash::SearchOrder::History;
                 pages(f);
             }},
            {"caixa inteiro", PlanStep::Keyed, [&] {
                 // No bounds are set, so here it is the order of the listing, not a date range,
                 // that an index has to serve.
                 cash::SearchFilter f;
                 f.allDates = true;
                 pages(f);
             }},
            {"impressão do dia", PlanStep::Keyed, [&] { QVERIFY(cash::fillDayPrint(day, Money(), "OTICA", QTime(10, 0))); }},
            {"relatório do período", PlanStep::Keyed, [&] {
                 QVERIFY(cash::fillPeriodPrint(cash::PeriodOption::SubAccount, day, day.addDays(30), "Aluguel", Money()));
             }},
            {"somas diárias do caixa", PlanStep::Keyed, [&] { QVERIFY(cash::dailySums(day, day.addDays(30))); }},
            // What the cash, cash search and accounts screens read on opening and after a posting.
            {"saldo geral do caixa", PlanStep::Keyed, [&] { QVERIFY(cash::generalSums()); }},
            {"somas do caixa desde 2000", PlanStep::Keyed, [&] {
                 // Summed with and without a sub-account, as the narrower question can't be
                 // assumed to use the same plan.
                 QVERIFY(cash::periodSums(QDate(2000, 1, 1), QDate::currentDate()));
                 QVERIFY(cash::periodSums(QDate(2000, 1, 1), QDate::currentDate(), "aluguel"));
             }},
            {"totais das contas por vencimento", PlanStep::Keyed, [&] {
                 // Bounds this wide take in the whole book, so the totals must stay off the
                 // account rows even when every account qualifies.
                 for (const QString& op : {accounts::kPayable, accounts::kReceivable}) {
                     QVERIFY(accounts::listTotals(accounts::openDue(op, QDate(1900, 1, 1), QDate(2999, 12, 30))));
                     QVERIFY(accounts::listTotals(accounts::settledIn(op, accounts::DateBasis::Due, QDate(1900, 1, 1),
                                                                      QDate::currentDate())));
                 }
             }, kAccountRowsUnread},
            {"saldo dos bancos", PlanStep::Keyed, [&] { QVERIFY(cash::bankSums(accounts::kFlowFrom, day)); }},
            // Over a book of years these read no account's row: the open payables' codes and the
            // settled accounts of the period come from the index alone.
            {"fluxo de caixa", PlanStep::Keyed, [&] { QVERIFY(accounts::cashFlow(day, day.addDays(30))); }, kAccountRowsUnread},
            {"dados do fluxo", PlanStep::Keyed, [&] { QVERIFY(accounts::flowDetail(day, day.addDays(30))); }, kAccountRowsUnread},
            {"resultados", PlanStep::Keyed, [&] { QVERIFY(accounts::resultsStatement(day, day.addDays(365))); },
             kAccountRowsUnread},
            {"resultados na tela", PlanStep::Keyed, [&] {
                 // The end lies beyond the last filled day. From the start on there are still 2000
                 // accounts, about a third of them settled payables, so both pages of five have
                 // rows to find.
                 QVERIFY(accounts::resultsTotals(day, day.addDays(365)));
                 const auto page = accounts::settledPage(accounts::kPayable, day, day.addDays(365), nullptr, 5);
                 QVERIFY(page && page->size() == 5);
                 QVERIFY(accounts::settledPage(accounts::kPayable, day, day.addDays(365), &page->last(), 5));
             }, kAccountRowsUnread},
            {"exclusão do caixa", PlanStep::WholeTable, [] { QVERIFY(cash::deleteAllEntries()); }},
            {"exclusão dos movimentos", PlanStep::WholeTable, [] { QVERIFY(cash::deleteAllMovements()); }},
            {"exclusão das contas", PlanStep::WholeTable, [] { QVERIFY(accounts::deleteAllAccounts()); }},
        };
        // The answer is empty when every step had the access it declared; otherwise the text is
        // shown whole as the failure message.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

// No widget is opened here, so the application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestFinancePlans)
#include "test_finance_plans.moc"

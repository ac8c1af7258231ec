// Every keyed statement of the cartridges reaches its rows through an index, on a filled record;
// the lists that read a whole table on purpose are named as such.
#include "service/core/cartridges.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace service;
using testing::PlanStep;

// Fills the cartridge table, then hands checkPlans a list of named steps, each with the kind of
// access it is expected to make and a function that runs the real calls. A new query on cartridges
// belongs here as a step of its own, marked Keyed or WholeTable.
class TestCartridgePlans : public QObject {
    Q_OBJECT
private slots:
    void cartridgeStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        const QDate first(2020, 1, 1);
        // Three rows share an entry and ten share a day: i = 12 to 14 make entry "000005" with
        // numbers "00000013" to "00000015". Every fourth row, from i = 0, is open; the others are
        // payable.
        QVERIFY(testing::fillTable(kCartridgeFile, kCartridgeTable, 3000, [&](int i) {
            return QVariantMap{{"Codigo", QString::number(i / 3 + 1).rightJustified(6, '0')},
                               {"NR", QString::number(i + 1).rightJustified(8, '0')},
                               {"C1", QString("CLIENTE %1").arg(i % 97)}, {"C3", QString("HP %1").arg(i % 20)}, {"C4", 1.0},
                               {"C5", 50000}, {"CC6", QString("ID%1").arg(i)}, {"DATA", first.addDays(i / 10).toString(Qt::ISODate)},
                               {"PS", i % 4 ? QString("TESTADO - OK - A PAGAR") : kCartridgeOpen}};
        }));
        const QList<PlanStep> steps{
            {"entrada", PlanStep::Keyed, [&] {
                 // With the debit set, the step also runs the statements that post to the cash,
                 // besides those of the entry.
                 Entry e;
                 e.customer = "Ana";
                 e.lines = {{"HP 1", Money::fromCents(500), "X"}};
                 e.debit = true;
                 e.today = first;
                 QVERIFY(saveEntry(e).result);
             }},
            {"busca", PlanStep::Keyed, [&] {
                 // All three keys exist in the filled rows. A failed QVERIFY leaves only this
                 // step's function, but still fails the test.
                 QVERIFY(cartridgeByNr("00000010"));
                 QVERIFY(cartridgeByIdent("ID7"));
                 QVERIFY(entryCartridges("000005"));
             }},
            {"status", PlanStep::Keyed, [&] { QVERIFY(saveCartridgeStatus({"00000011", kCartridgeApproved, {}, {}})); }},
            {"em aberto", PlanStep::Keyed, [&] { QVERIFY(openCartridges(OpenOrder::Number)); }},
            {"período", PlanStep::Keyed, [&] {
                 // With and without a status the search takes different conditions, so both forms
                 // are run.
                 QVERIFY(periodCartridges(first.addDays(10), first.addDays(20), QString(kCartridgeOpen)));
                 QVERIFY(periodCartridges(first.addDays(10), first.addDays(20), std::nullopt));
             }},
            {"pagamento", PlanStep::Keyed, [&] {
                 // Number "00000002" is row i = 1, which was filled as payable; an open one such
                 // as "00000001" would be refused.
                 QVERIFY(payableCartridge("00000002"));
                 QVERIFY(payCartridges({"00000002"}, Money::fromCents(500), "", first).result);
             }},
            {"a pagar, uma página", PlanStep::Keyed, [] {
                 // The page continues after this cartridge, of which only the number is set.
                 Cartridge after;
                 after.nr = "00000005";
                 QVERIFY(cartridgePage(CartridgeList::Payable, &after, 50));
                 QVERIFY(firstPayableNumber("0000001"));
             }},
            {"tabela de estoque", PlanStep::WholeTable, [] { QVERIFY(stockTable()); }},
            {"todos, uma página", PlanStep::Keyed, [] {
                 Cartridge after;
                 after.nr = "00000005";
                 QVERIFY(cartridgePage(CartridgeList::All, &after, 50));
             }},
        };
        // The text gathers the steps that missed their expected access; empty means that they all
        // met it.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

// No widgets are used, so the test runs without a graphical session.
QTEST_GUILESS_MAIN(TestCartridgePlans)
#include "test_cartridge_plans.moc"

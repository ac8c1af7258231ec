// Every keyed statement of the agenda reaches its rows through an index, on a filled agenda; the
// steps that read a whole table on purpose are listed as such, by name.
#include "service/core/agenda.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace service;
using testing::PlanStep;

// Fills the agenda and holiday tables, then runs the agenda's operations as named steps, each
// declaring how its statements may reach their rows: by key, by page or by reading the whole
// table. checkPlans() runs the steps and returns the mismatches as text, so an empty string is a
// pass. The steps share one program folder and some of them write, so they work on rows chosen not
// to disturb one another.
class TestPlans : public QObject {
    Q_OBJECT
private slots:
    void agendaStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        const QDate first(2020, 1, 1);
        const QStringList hours = hourList();
        // Thirty entries a day over 100 days from 2020-01-01, with codes 0000001 to 0003000. The
        // steps below rely on codes 0000010 and 0000020 being there.
        QVERIFY(testing::fillTable(kAgendaFile, kAgendaTable, 3000, [&](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(7, '0')},
                               {"A1", first.addDays(i / 30).toString(Qt::ISODate)}, {"A2", hours[i % 96]},
                               {"A3", "VISITA"}, {"A4", "ABERTA"}, {"A5", "Consulta"}, {"OB", ""}};
        }));
        QVERIFY(testing::fillTable(kHolidaysFile, kListTable, 30, [](int i) {
            // The key is day then month in four digits: i = 0 gives 0101 and i = 29 gives 0206.
            // Days stop at 28, so the 3112 added later cannot collide.
            return QVariantMap{{"A1", QString("%1%2").arg(i % 28 + 1, 2, 10, QChar('0')).arg(i % 12 + 1, 2, 10, QChar('0'))},
                               {"A2", QString("Feriado %1").arg(i)}};
        }));
        // 2020-02-20, halfway through the filled range, so the day and period steps have entries
        // to find.
        const QDate day = first.addDays(50);
        AgendaEntry e;
        e.date = day;
        e.hour = "10:00";
        e.event = "Entrega";
        e.position = kNewPosition;
        // Stands for a place inside the paged list. The page step runs both with and without it,
        // covering the first page and a continued one.
        const PageKey key{"05:00", "0000100"};
        // The lambdas capture the locals above by reference, so the steps must run before this
        // method returns. A QVERIFY failing inside one leaves only that lambda.
        const QList<PlanStep> steps{
            {"nova entrada", PlanStep::Keyed, [&] { QVERIFY(saveEntry(e, nullptr, false).ok()); }},
            {"alteração e exclusão", PlanStep::Keyed, [&] {
                 // The outer dereference opens the read result and the inner one the entry found,
                 // which the filled table supplies for this code.
                 const db::Snapshot s = entrySnapshot(**entryByCode("0000010"));
                 QVERIFY(saveEntry(e, &s, false).ok());
                 // The entry is read again because the save above changed it, and s still
                 // describes it as it was before.
                 QVERIFY(deleteEntry(entrySnapshot(**entryByCode("0000010"))).ok());
             }},
            {"dia", PlanStep::Keyed, [&] { QVERIFY(dayEntries(day)); }},
            {"período por data", PlanStep::Keyed, [&] { QVERIFY(periodEntries(day, day.addDays(27), Order::ByDate)); }},
            {"período por hora", PlanStep::Keyed, [&] { QVERIFY(periodEntries(day, day.addDays(27), Order::ByHour)); }},
            {"navegação", PlanStep::Keyed, [&] {
                 // Code 0000020 has neighbours on both sides, so Previous and Next each have an
                 // entry to reach.
                 for (Step s : {Step::First, Step::Last, Step::Previous, Step::Next}) QVERIFY(entryAt(s, "0000020"));
             }},
            {"todas, por página", PlanStep::Page, [&] { QVERIFY(allEntriesPage(nullptr, 200)); QVERIFY(allEntriesPage(&key, 200)); }},
            {"feriado do dia", PlanStep::Keyed, [&] { QVERIFY(holidayOn(day)); }},
            {"feriados", PlanStep::Keyed, [&] {
                 QString error;
                 QVERIFY(addHoliday({"3112", "Réveillon"}, &error));
                 // Removes the holiday just added, leaving the list as it was filled for the steps
                 // that follow.
                 QVERIFY(deleteHoliday({"3112", "Réveillon"}).ok);
             }},
            {"agendamento automático", PlanStep::Keyed, [&] {
                 QVERIFY(schedule(Schedule{day, 1, 0, 3, "10:00", "G", "E"}).result.ok);
             }},
            {"impressão da pesquisa", PlanStep::Keyed, [&] { QVERIFY(fillAgendaPrint(day, day, "G", {"=> linha"}).ok); }},
            {"número de entradas", PlanStep::WholeTable, [] { QVERIFY(entryCount()); }},
            {"lista de feriados", PlanStep::WholeTable, [] { QVERIFY(holidays()); }},
        };
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"

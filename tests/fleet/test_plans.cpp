// Every keyed statement of the fleet reaches its rows through an index, on filled tables.
#include "fleet_fixture.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"
#include "fleet/core/vehicles.h"

#include <QtTest>

using namespace fleet;
using testing::PlanStep;

// One test fills the fleet's tables in a temporary program folder and hands a list of named steps
// to testing::checkPlans. The filling comes first because the steps look up, change and delete
// particular rows of it.
class TestPlans : public QObject {
    Q_OBJECT
private slots:
    void keyedStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // Codes start one above the index, so i = 0 gives "000001" and i = 2999 gives "003000".
        // The remainders make values repeat: each plate is on 300 trips, each destination on 10
        // and each customer on 6, so a search by any of them has several rows to find.
        QVERIFY(testing::fillTable(kTripFile, kTripTable, 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"c1", QDate(2026, 1, 1).addDays(i % 365).toString(Qt::ISODate)},
                               {"c2", QString("ABC%1").arg(i % 10)}, {"c5", QString("DESTINO %1").arg(i % 300)},
                               {"c15", QString("CLIENTE %1").arg(i % 500)}, {"c11", 100.0}};
        }));
        // The expense and revenue files get one line for each trip code, so a trip loaded, saved
        // or deleted below has lines in both.
        for (const QString& f : {kExpenseFile, kRevenueFile})
            QVERIFY(testing::fillTable(f, kTripTable, 3000, [](int i) {
                return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"ITEM", 1}, {"d4", 100}};
            }));
        QVERIFY(testing::fillTable(kReceivableFile, kReceivableTable, 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"D1", "Receber"},
                               {"D3", QDate(2026, 1, 1).addDays(i % 365).toString(Qt::ISODate)},
                               {"D4", QString("ABC%1").arg(i % 10)}, {"D5", 100}};
        }));
        QVERIFY(testing::fillTable(kVehicleFile, kVehicleTable, 300, [](int i) {
            return QVariantMap{{"x1", QString("PLACA%1").arg(i)}};
        }));
        // A step is a name, the kind of plan expected and the call to run. The proposed code is
        // 003001 because the filled codes end at 003000; saving 000012 and deleting 000013 leave
        // that highest code as it is.
        const QList<PlanStep> steps{
            {"veículo", PlanStep::Keyed, [] { QVERIFY(readVehicle("placa12")); }},
            {"gravação do veículo", PlanStep::Keyed, [] { QVERIFY(saveVehicle(Vehicle{"PLACA1", "X", "", "", "", "", ""})); }},
            {"viagem", PlanStep::Keyed, [] { QVERIFY(loadTrip("001234")); }},
            {"número da viagem", PlanStep::Keyed, [] { QCOMPARE(proposedTripCode(), QString("003001")); }},
            {"gravação da viagem", PlanStep::Keyed,
             [] {
                 auto doc = loadTrip("000012");
                 // The edits go to a copy, so the snapshot handed to saveTrip still describes the
                 // trip as it was loaded.
                 Trip t = doc.value->trip;
                 t.customer = "CLIENTE";
                 t.expenses << fleettest::line(QDate(2026, 2, 1), "Combustível", "VEÍCULOS", 10);
                 t.revenues << fleettest::line(QDate(2026, 2, 1), "Frete", "RECEITAS", 10);
                 QVERIFY(saveTrip(t, Numbering::Given, &doc.value->snapshot, false).outcome.ok());
             }},
            {"exclusão da viagem", PlanStep::Keyed, [] { QVERIFY(deleteTrip(loadTrip("000013").value->snapshot).ok()); }},
            {"busca por destino", PlanStep::Keyed,
             [] {
                 // The second search continues from the last row of the first, so the first must
                 // be checked for rows before last() is called on it.
                 const auto first = searchTrips(SearchField::Destination, "destino 1", nullptr, 20);
                 QVERIFY(first && !first->isEmpty());
                 QVERIFY(searchTrips(SearchField::Destination, "destino 1", &first->last(), 20));
             }},
            {"busca por placa", PlanStep::Keyed, [] { QVERIFY(searchTrips(SearchField::Plate, "abc1", nullptr, 20)); }},
            {"busca por cliente", PlanStep::Keyed, [] { QVERIFY(searchTrips(SearchField::Customer, "cli", nullptr, 20)); }},
            {"resumo do período", PlanStep::Keyed,
             [] { QVERIFY(periodSummary(QDate(2026, 3, 1), QDate(2026, 3, 31))); }},
            // The list of every trip and every customer of the trips read whole, on purpose.
            {"lista das viagens", PlanStep::WholeTable, [] { QVERIFY(searchTrips(SearchField::None, "", nullptr, 20)); }},
            {"clientes das viagens", PlanStep::WholeTable, [] { QVERIFY(tripCustomers()); }},
            {"número de viagens", PlanStep::WholeTable, [] { QVERIFY(tripCount()); }},
        };
        // The result is the text of the failures, and an empty one means that the steps passed.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"

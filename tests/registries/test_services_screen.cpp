// The services price list screen: add, list, delete and add again.
#include "common/db.h"
#include "people_screen_helpers.h"
#include "registries/core/people.h"
#include "registries/core/services.h"
#include "registries/ui/servi.h"

using namespace registries;
using namespace peopletest;

// Drives the SERVI screen against a fresh program folder and checks the grid, the input boxes and
// the stored list after each step. The single test is one chain: each step starts from the rows,
// codes and box contents the step before left, so reordering breaks the later numbers. Questions
// the screen asks are answered through the prompter scope, where the answer is queued before the
// action that asks.
class TestServicesScreen : public QObject {
    Q_OBJECT
private slots:
    void addDeleteAndAddAgain()
    {
        testing::ProgramFolder folder;
        QVERIFY(addService("Solda", "1500").result.ok);
        testing::PrompterScope prompts;
        auto s = open<SERVI>();
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList{"1.500,00"});

        fill(s.get(), "A1", "Montagem de lentes");
        fill(s.get(), "A2", "45");
        click(s.get(), "Command1");
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"Solda", "Montagem de lentes"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"1.500,00", "45,00"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), (QStringList{"000001", "000002"}));
        QVERIFY(textOf(s.get(), "A1").isEmpty());
        QCOMPARE(textOf(s.get(), "A2"), QString("0,00"));
        // The grid keeps the order of adding, but the stored list gives Montagem (000002, 45,00)
        // ahead of Solda (000001), so it is not in code order.
        QCOMPARE(listServices().at(0).price, Money::fromReais(45));

        fill(s.get(), "A2", "");  // left empty: 0,00
        QCOMPARE(textOf(s.get(), "A2"), QString("0,00"));
        click(s.get(), "Command1");  // no description: nothing
        QCOMPARE(listServices().size(), 2);

        auto* grid = child<QTableWidget>(s.get(), "Grid1");
        emit grid->cellDoubleClicked(0, 0);  // unanswered question: No
        QCOMPARE(listServices().size(), 2);
        prompts->answer(ui::Answer::Yes);
        emit grid->cellDoubleClicked(0, 0);
        // Two prompts were shown: the question is last but one, the notice is last.
        QCOMPARE(prompts->shown.at(prompts->shown.size() - 2).title, QString("Cadastro de Serviços"));
        QCOMPARE(prompts->last(), QString("Lançamento excluido."));
        QCOMPARE(textOf(s.get(), "A1"), QString("Solda"));
        QCOMPARE(textOf(s.get(), "A2"), QString("1.500,00"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{"Montagem de lentes"});

        // The double click put the deleted row back in the boxes, so one click stores it again;
        // 000001 is free by now but the code is 000003.
        click(s.get(), "Command1");  // added again under a new code
        const auto list = listServices();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].description, QString("Solda"));
        QCOMPARE(list[1].code, QString("000003"));
        QCOMPARE(servicePriceText(list[1].price), QString("1.500,00"));

        // One answer serves one question. Row 0 is used twice because the remaining row moves up
        // after the first delete.
        prompts->answer(ui::Answer::Yes);
        emit grid->cellDoubleClicked(0, 0);
        prompts->answer(ui::Answer::Yes);
        emit grid->cellDoubleClicked(0, 0);
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(listServices().size(), 0);
    }
};

QTEST_MAIN(TestServicesScreen)
#include "test_services_screen.moc"

// The fleet screens as a user works them: a trip typed with its lines and saved, loaded again,
// changed and saved; the all-or-nothing save under a lock; the numbering taken meanwhile; the
// values shown as fields are left; the line refusals; the search tab; the vehicle registry.
#include "fleet_fixture.h"
#include "cash/core/plan.h"
#include "common/testing/plans.h"
#include "common/testing/screens.h"
#include "fleet/core/vehicles.h"
#include "fleet/ui/frota.h"
#include "fleet/ui/veiculo.h"

#include "common/report/report.h"

#include <QComboBox>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace fleet;
using namespace fleettest;
using namespace testing;

namespace {

// The prefix picks both the fields and the button: D fills D2 to D4 and clicks Command8, anything
// else goes to Command9. The line's date is not typed, so it stays as the screen proposes it.
void addLine(QWidget* s, const char* prefix, const QString& what, const QString& plan, const QString& value)
{
    // As a QByteArray the prefix can be joined to the digit, and the comparison below looks at the
    // text; two const char pointers would be compared by address.
    const QByteArray p(prefix);
    fill(s, p + "2", what);
    fill(s, p + "3", plan);
    fill(s, p + "4", value);
    click(s, p == "D" ? "Command8" : "Command9");
}

// The first tab as a user fills it for a trip of ABC1D23 for a customer.
void typeTrip(QWidget* s)
{
    // The numbers match the fixture's trip: 1480 - 1250 = 230 km over 20 litres, an average of
    // 11,5. The tests expect the screen to work these out by itself.
    fill(s, "C2", "ABC1D23");
    fill(s, "C5", "Campinas");
    fill(s, "C9", "1250");
    fill(s, "C10", "1480");
    fill(s, "C12", "20");
    fill(s, "C15", "Óptica São João");
}

} // namespace

// Each test opens a real screen over a fresh program folder, finds the widgets by object name and
// works them with fill, click and typeText. A PrompterScope stands in for the message boxes: it
// records what is shown and gives the answers queued beforehand. The checks then look at both
// sides, the widgets for what the user sees and the database files for what was stored.
class TestFleetScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function. The group goes in first because the two
    // sub-accounts are added under it; their names are the plans the tests choose in D3 and R3.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(cash::addGroup("DESPESAS"));
        QVERIFY(cash::addSubAccount("DESPESAS", "VEÍCULOS").result);
        QVERIFY(cash::addSubAccount("DESPESAS", "FRETES").result);
    }
    // Runs after the test function has returned, when its local screen is already destroyed, so
    // the folder outlives the widgets that use it.
    void cleanup() { m_folder.reset(); }

    // One screen is carried through the whole life of a trip: typed, saved, loaded, cut by a line,
    // extended and deleted. The steps build on each other; the later counts of 3 and 4 payables
    // include postings made near the start.
    void tripWithLinesSavedLoadedAndChanged()
    {
        PrompterScope prompts;
        auto s = open<FROTA>();
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("000001"));
        QCOMPARE(textOf(s.get(), "TL"), QString("0"));
        typeTrip(s.get());
        QCOMPARE(textOf(s.get(), "C11"), QString("230,000"));
        QCOMPARE(textOf(s.get(), "C13"), QString("11,500"));
        // The button turns to the lines tab and puts the cursor in its first expense field, so
        // typing can go on without the mouse.
        click(s.get(), "Command7");  // AVANÇA >
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("D1"));
        addLine(s.get(), "D", "Combustível", "VEÍCULOS", "150");
        addLine(s.get(), "D", "Pedágio", "VEÍCULOS", "30");
        addLine(s.get(), "D", "Almoço", "VEÍCULOS", "45");
        addLine(s.get(), "R", "Frete", "FRETES", "400");
        QCOMPARE(gridColumn(s.get(), "Grid1", 3), QStringList({"150,00", "30,00", "45,00"}));
        // 150 + 30 + 45 = 225 of expenses; the 400 of freight less that gives the 175,00 below.
        // Both are shown before anything is saved.
        QCOMPARE(textOf(s.get(), "TD"), QString("225,00"));
        QCOMPARE(textOf(s.get(), "SD"), QString("175,00"));
        // 000001 is not stored yet, and entering an unstored number normally clears the lines, as
        // with 77 further down. Leaving the field with its number unchanged must therefore not
        // count as a new number.
        fill(s.get(), "CODIGO", "000001");  // the trip on the screen: not read again, the lines stay
        QCOMPARE(gridColumn(s.get(), "Grid1", 3).size(), 3);
        QVERIFY(triggerMenu(s.get(), ">Grava"));
        QCOMPARE(prompts->last(), kSaved);
        // After a save the screen is ready for the next trip: a new proposed number and empty
        // grids.
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("000002"));
        QCOMPARE(textOf(s.get(), "TL"), QString("1"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList());
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 3);
        QCOMPARE(count(kReceivableFile, "Cada"), 1);
        const auto payable = db::selectRows(accounts::kAccountsFile, "SELECT D1, D3, D4, D7, D8, D9, BX FROM CADA WHERE CODIGO = '000001'");
        QCOMPARE(payable->first().value("D4").toString(), QString("ABC1D23"));
        // addLine leaves the date alone, so the payable falls due on the day the screen proposed,
        // today.
        QCOMPARE(payable->first().value("D3").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(payable->first().value("D7").toString(), QString("000001"));
        QCOMPARE(payable->first().value("D9").toString(), QString("Óptica São João"));

        // Loaded by its number: the fields, the lines, the totals; the same twice.
        for (int i = 0; i < 2; ++i) {
            // Entering the number a second time must not add the lines again, which would turn
            // 225,00 into 450,00. The short "1" is completed to 000001 in the field.
            fill(s.get(), "CODIGO", "1");
            QCOMPARE(textOf(s.get(), "CODIGO"), QString("000001"));
            QCOMPARE(textOf(s.get(), "C5"), QString("Campinas"));
            QCOMPARE(textOf(s.get(), "TD"), QString("225,00"));
            QCOMPARE(textOf(s.get(), "TR"), QString("400,00"));
        }
        // A double click removes the line under it. Row 1 is the second line, the toll of 30, so
        // the total drops from 225 to 195. The signal is emitted directly, without a mouse
        // position in the grid.
        emit child<QTableWidget>(s.get(), "Grid1")->cellDoubleClicked(1, 0);
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList({"Combustível", "Almoço"}));
        QCOMPARE(textOf(s.get(), "TD"), QString("195,00"));
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        QCOMPARE(count(kExpenseFile, "frota"), 2);
        // The removed toll was posted by the first save, so its payable stays: two expense rows,
        // three payables.
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 3);

        // The save before cleared the screen, so the trip has to be loaded again before a line can
        // be added to it.
        fill(s.get(), "CODIGO", "000001");
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        addLine(s.get(), "D", "Estacionamento", "VEÍCULOS", "12");
        click(s.get(), "Command1");
        QCOMPARE(count(kExpenseFile, "frota"), 3);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 4);
        QCOMPARE(count(kReceivableFile, "Cada"), 1);

        // A number not stored: the lines go, the trip fields typed stay.
        fill(s.get(), "CODIGO", "000001");
        // The stored trip was loaded just before so that there are lines and totals to clear; on
        // an empty screen the checks below would prove nothing.
        fill(s.get(), "CODIGO", "77");
        QCOMPARE(textOf(s.get(), "C5"), QString("Campinas"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList());
        QCOMPARE(textOf(s.get(), "TD"), QString("0,00"));

        // Deleted: asked, its lines go, its postings stay.
        fill(s.get(), "CODIGO", "1");
        // The answer is queued before the click because the question is asked, and answered, while
        // the click is still running.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        QCOMPARE(prompts->shown.last().text, QString("Deseja realmente apagar este registro?"));
        QCOMPARE(count(kTripFile, "frota"), 0);
        QCOMPARE(count(kExpenseFile, "frota"), 0);
        QCOMPARE(count(kRevenueFile, "frota"), 0);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 4);
        QCOMPARE(count(kReceivableFile, "Cada"), 1);
    }

    // The customer and driver boxes read the registry as they show it (a registry of years holds a
    // million names): a name beyond the first page is found by typing and saved as chosen; the
    // customers of stored trips the registry lacks are listed after it, each once.
    void customerBoxesReadAsShown()
    {
        // The padding to three digits makes text order equal to number order, so the first name is
        // CLIENTE 001 and "cliente 44" meets CLIENTE 440 first. CLIENTE 044 does not begin that
        // way.
        QVERIFY(fillTable("Cada.Mdb", "CADA", 450, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(4, '0')},
                               {"A1", QStringLiteral("CLIENTE %1").arg(i + 1, 3, 10, QChar('0'))}};
        }));
        PrompterScope prompts;
        auto s = open<FROTA>();
        for (const char* field : {"C7", "C8", "C15"}) {
            auto* box = child<QComboBox>(s.get(), field);
            // More than none but fewer than 450: the box has read only its first part, which is
            // what makes the search for CLIENTE 440 a real test of names not yet listed.
            QVERIFY2(box->count() > 0 && box->count() < 450, field);
            QCOMPARE(box->itemText(0), QString("CLIENTE 001"));
            QVERIFY(box->currentText().isEmpty());
            box->setFocus();
            typeText(box, "cliente 44");
            QCOMPARE(box->currentText(), QString("CLIENTE 440"));
        }
        typeTrip(s.get());
        // Must follow typeTrip, which puts another customer in C15.
        fill(s.get(), "C15", "cliente 44");
        QCOMPARE(textOf(s.get(), "C15"), QString("CLIENTE 440"));
        QVERIFY(triggerMenu(s.get(), ">Grava"));
        QCOMPARE(prompts->last(), kSaved);
        // The stored text is the full name from the registry, not the letters typed.
        QCOMPARE(db::selectText(kTripFile, "SELECT c15 FROM frota WHERE CODIGO = '000001'"), QString("CLIENTE 440"));
        // Two trips for a customer the registry lacks, so that the count below can show the name
        // listed once and not per trip.
        for (int i = 0; i < 2; ++i) {
            typeTrip(s.get());
            QVERIFY(triggerMenu(s.get(), ">Grava"));
            QCOMPARE(prompts->last(), kSaved);
        }
        auto* customer = child<QComboBox>(s.get(), "C15");
        QVERIFY(customer->count() < 450);
        QVERIFY(customer->currentText().isEmpty());
        // Reads the remaining pages by hand, as scrolling to the end of the list would. Until then
        // count() gives only the rows fetched so far.
        QAbstractItemModel* list = customer->model();
        while (list->canFetchMore({})) list->fetchMore({});
        // The 450 registered names plus the one found only on trips, which comes last at index
        // 450.
        QCOMPARE(customer->count(), 451);
        QCOMPARE(customer->itemText(450), QString("Óptica São João"));
        customer->setFocus();
        typeText(customer, "ópt");
        QCOMPARE(customer->currentText(), QString("Óptica São João"));
    }

    // A failed save must cost the user nothing: no file has a new row, no success is announced,
    // and the fields, the line and the number stay so that the same button can be pressed again.
    void aLockKeepsTheScreenAsTyped()
    {
        PrompterScope prompts;
        auto s = open<FROTA>();
        typeTrip(s.get());
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        addLine(s.get(), "D", "Combustível", "VEÍCULOS", "150");
        addLine(s.get(), "R", "Frete", "FRETES", "400");
        {
            // The screen is already open and filled, so the lock meets only the save. It ends with
            // the block, because the counts below have to read the locked file as well.
            Lock lock(accounts::kAccountsFile);
            QVERIFY(lock.ok());
            click(s.get(), "Command1");
        }
        QCOMPARE(prompts->last(), QString(db::kNotDone));
        QVERIFY(!prompts->messages().contains(kSaved));
        for (const auto& [file, table] : QList<std::pair<QString, QString>>{{kTripFile, "frota"}, {kExpenseFile, "frota"},
                                                                            {kRevenueFile, "frota"}, {kReceivableFile, "Cada"},
                                                                            {accounts::kAccountsFile, "CADA"}})
            QCOMPARE(count(file, table), 0);
        QCOMPARE(textOf(s.get(), "C5"), QString("Campinas"));
        QCOMPARE(textOf(s.get(), "C15"), QString("Óptica São João"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList({"Combustível"}));
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("000001"));
        click(s.get(), "Command1");  // the lock gone, the same screen saves
        QCOMPARE(prompts->last(), kSaved);
        // Exactly one payable shows that the failed attempt left nothing behind and that the line
        // was not marked as posted by it.
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 1);
    }

    // The number on an unsaved screen is only a proposal. Another station takes it twice here:
    // first the user deletes, then the user saves, and in neither case may the other station's
    // trip be touched.
    void aProposalTakenMeanwhile()
    {
        PrompterScope prompts;
        auto s = open<FROTA>();
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("000001"));
        QVERIFY(storeElsewhere("000001"));
        // Exclui on the proposal deletes nothing and clears the screen.
        fill(s.get(), "C5", "Campinas");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        // The other station's 000001 is still there, although the screen showed that number when
        // Exclui was confirmed.
        QCOMPARE(count(kTripFile, "frota"), 1);
        QVERIFY(textOf(s.get(), "C5").isEmpty());
        // Clearing the screen works out the proposal again, and 000001 is now seen as taken.
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("000002"));
        QVERIFY(storeElsewhere("000002"));
        typeTrip(s.get());
        click(s.get(), "Command1");
        // Only the last two messages matter, and their order: the new number is announced first,
        // then the save is confirmed.
        QCOMPARE(prompts->messages().mid(prompts->messages().size() - 2),
                 QStringList({"O número 000002 já foi usado; a viagem foi gravada com o número 000003.", kSaved}));
        QCOMPARE(loadTrip("000003").value->trip.plate, QString("ABC1D23"));
        QCOMPARE(loadTrip("000002").value->trip.plate, QString("OUT9X99"));
    }

    // The trip checks run in order, vehicle before customer, each with a message. An incomplete
    // line is refused without one, by moving the cursor to the field concerned; only an unreadable
    // value is reported.
    void refusals()
    {
        PrompterScope prompts;
        auto s = open<FROTA>();
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kNoVehicle);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C2"));
        fill(s.get(), "C2", "ABC1D23");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kNoCustomer);
        QCOMPARE(count(kTripFile, "frota"), 0);

        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        // Forgets the two trip refusals, so that the count at the end covers the line refusals
        // alone.
        prompts->clear();
        fill(s.get(), "D2", "Combustível");
        fill(s.get(), "D3", "VEÍCULOS");
        click(s.get(), "Command8");  // value 0,00
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("D4"));
        fill(s.get(), "D4", "10");
        // Empties the box directly, leaving the description and the value filled so that the plan
        // is the only thing missing.
        child<QComboBox>(s.get(), "D3")->setEditText("");
        click(s.get(), "Command8");
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("D3"));
        fill(s.get(), "D3", "VEÍCULOS");
        child<QLineEdit>(s.get(), "D2")->clear();
        click(s.get(), "Command8");
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList());
        // Pasted rather than typed so that the text arrives whole, with the space inside the
        // number. It must be refused, not read as 1 or as 1250.
        paste(s.get(), "R4", "1 250,00");
        fill(s.get(), "R2", "Frete");
        fill(s.get(), "R3", "FRETES");
        click(s.get(), "Command9");
        QCOMPARE(prompts->last(), ui::invalidValueText("VALOR"));
        QCOMPARE(gridColumn(s.get(), "Grid2", 0), QStringList());
        // One message in all, the invalid value: the three refusals before it were silent.
        QVERIFY(prompts->shown.size() == 1);
    }

    // The trips are stored through the core first, dated today so that they fall within the period
    // the summary tab proposes. The search must then treat the percent sign as typed text.
    void searchAndSummary()
    {
        Trip t = trip("ABC1D23", QDate::currentDate());
        t.code = "000001";
        t.destination = "Santos";
        t.expenses = {line(QDate::currentDate(), "Combustível", "VEÍCULOS", 150)};
        QVERIFY(saveTrip(t, Numbering::Given, nullptr, false).outcome.ok());
        t.code = "000002";
        t.destination = "50% Centro";
        t.expenses.clear();
        QVERIFY(saveTrip(t, Numbering::Given, nullptr, false).outcome.ok());
        PrompterScope prompts;
        auto s = open<FROTA>();
        auto* tabs = child<QTabWidget>(s.get(), "SSTab1");
        tabs->setCurrentIndex(2);
        auto* found = child<QTableView>(s.get(), "DBGrid1");
        // With nothing typed, the search lists every stored trip.
        QCOMPARE(found->model()->rowCount(), 2);
        child(s.get(), "Text1")->setFocus();
        typeText(child(s.get(), "Text1"), "50%");
        QCOMPARE(found->model()->rowCount(), 1);
        QCOMPARE(found->model()->index(0, 0).data().toString(), QString("000002"));
        // Opening a found row loads the trip and goes back to the first tab, where its fields are.
        emit found->doubleClicked(found->model()->index(0, 0));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(textOf(s.get(), "C5"), QString("50% Centro"));

        tabs->setCurrentIndex(2);
        click(s.get(), "Command10");
        QCOMPARE(gridColumn(s.get(), "Grid3", 0), QStringList({"ABC1D23"}));
        // Both trips count, but only the first has an expense, so the row shows 150,00 spent and,
        // without revenue, a balance of -150,00.
        QCOMPARE(gridColumn(s.get(), "Grid3", 2), QStringList({"2"}));
        QCOMPARE(gridColumn(s.get(), "Grid3", 5), QStringList({""}));
        QCOMPARE(gridColumn(s.get(), "Grid3", 6), QStringList({"150,00"}));
        QCOMPARE(gridColumn(s.get(), "Grid3", 8), QStringList({"-150,00"}));
        // Pictures of the two tabs are saved only when the variable names a folder; an ordinary
        // run skips this and no check depends on it.
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            for (int tab : {1, 2}) {
                tabs->setCurrentIndex(tab);
                settle();
                s->grab().save(QStringLiteral("%1/screen-FROTA-%2.png").arg(qEnvironmentVariable("OTICA_SHOT")).arg(tab));
            }
        QVERIFY(prompts->shown.isEmpty());
    }

    // Vehicles are kept by plate: entering a known plate loads the vehicle, and saving it again
    // replaces the row. An unknown plate leaves the other fields alone, so a similar vehicle can
    // be entered from the one shown.
    void vehicleRegistry()
    {
        PrompterScope prompts;
        auto s = open<veiculo>();
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kNoPlate);
        QVERIFY(readVehicles()->isEmpty());
        fill(s.get(), "X1", "ABC1D23");
        fill(s.get(), "X2", "Fiorino");
        fill(s.get(), "X4", "Branco");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Veículo cadastrado"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList({"Fiorino"}));
        fill(s.get(), "X1", "ABC1D23");
        QCOMPARE(textOf(s.get(), "X2"), QString("Fiorino"));
        fill(s.get(), "X4", "Prata");
        click(s.get(), "Command1");
        QCOMPARE(readVehicles()->size(), 1);
        QCOMPARE(readVehicles()->first().colour, QString("Prata"));
        // An unknown plate keeps the fields shown; Grava stores them under it.
        fill(s.get(), "X1", "ABC1D23");
        fill(s.get(), "X1", "XYZ9Z99");
        QCOMPARE(textOf(s.get(), "X2"), QString("Fiorino"));
        // Exclui on an unknown plate asks, deletes nothing, clears.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        // The confirmed deletion was for XYZ9Z99, which is not stored, so ABC1D23 must remain
        // while the screen is cleared.
        QCOMPARE(readVehicles()->size(), 1);
        QVERIFY(textOf(s.get(), "X2").isEmpty());

        // Relatório: the vehicle list in the preview, without a question.
        QList<report::Request> runs;
        // The hook receives the report request instead of a preview window opening. It captures
        // runs by reference, so it must be removed before that list goes out of scope.
        const auto previous = report::setDeviceHook([&](const report::Request& r) {
            runs << r;
            return db::Result::success();
        });
        click(s.get(), "Command4");
        // Restored before report::run below, since the hook would otherwise take the PDF request
        // too and no file would be written.
        report::setDeviceHook(previous);
        QCOMPARE(runs.size(), 1);
        QVERIFY(runs[0].output == report::Output::Preview);
        QCOMPARE(runs[0].layout, QString("vei"));
        // The request the screen made is reused with only the output changed, so the PDF shows the
        // same list that the preview would.
        report::Request pdf = runs[0];
        pdf.output = report::Output::Pdf;
        pdf.pdfPath = m_folder->path() + "/vei.pdf";
        QVERIFY(report::run(pdf));
        QProcess text;
        // Needs the pdftotext program on the machine; if it cannot start, waitForFinished returns
        // false and the test fails. The final dash sends the text to standard output, where the
        // title, the plate and the new colour are looked for.
        text.start("pdftotext", {"-layout", pdf.pdfPath, "-"});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains("RELAÇÃO DE VEÍCULOS") && out.contains("ABC1D23") && out.contains("Prata"), qPrintable(out));
    }

private:
    // Filled by init and emptied by cleanup, so no stored trip, account or vehicle passes from one
    // test to the next.
    std::unique_ptr<ProgramFolder> m_folder;
};

// The screens are widgets and need a full QApplication, unlike the core tests.
QTEST_MAIN(TestFleetScreens)
#include "test_fleet_screens.moc"

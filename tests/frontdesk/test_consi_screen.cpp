// The consignment screen as the shop uses it: a kit typed by its name, the save and the refusals
// that keep a stored consignment whole, Esc closing this screen only, the search handing a number
// back, and the print dialog's preview.
#include "fixtures.h"

#include "common/report/report.h"
#include "common/testing/screens.h"
#include "frontdesk/core/consignment.h"
#include "frontdesk/ui/consi.h"

#include <QMenuBar>
#include <QTabWidget>

using namespace frontdesk;
using namespace testing;

namespace {

double stock(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

// Needs an open ProgramFolder, since it writes to the product and kit files. K4 is stored in
// ten-thousandths: 100000 is 10,00, which at the rate of 5,00 becomes the unit price of 50,00 seen
// in the grid. QVERIFY returns from this helper only, so after a failure here the calling test
// still runs on.
void shop()
{
    fixtures::product("A1", QString::fromUtf8("ARMAÇÃO"), {{"E30", "10"}, {"E22", "100,00"}, {"E6", "UN"}});
    fixtures::product("L1", "LENTE", {{"E30", "50"}});
    fixtures::rate("5,00");
    db::Transaction tx(kKitFile);
    tx.exec("INSERT INTO KIT (NOME, COD, DESCRICAO, QTDA, K4, COMI) VALUES ('KIT LENTE', 'L1', 'LENTE', 2, 100000, 0)");
    QVERIFY(tx.commit().ok);
}

// Drives the item page the way an operator does. The field argument picks the route: P2 takes a
// product code, P3 a description or a kit's name. The page is brought to the front first, because
// a box on a hidden tab can't take the focus.
void entryLine(QWidget* s, const QString& qty, const char* field, const QString& text)
{
    child<QTabWidget>(s, "SSTab1")->setCurrentIndex(1);
    fill(s, "P1", qty);
    fill(s, field, text);
    // Enter through the unit and the price: leaving the price adds the line.
    QWidget* price = child(s, "P6");
    // The price box must really hold the focus before Enter is pressed, since it is leaving the
    // box that adds the line.
    price->setFocus(Qt::TabFocusReason);
    settle();
    pressEnter(price);
}

} // namespace

// Each test declares its ProgramFolder first, then the prompter, then the screen. Locals are
// destroyed in reverse, so the screen goes while its prompter and data folder still exist; keep
// that order in new tests.
class TestConsiScreen : public QObject {
    Q_OBJECT
private slots:
    // Enter walks the seller's page in the form's order: the phone typed after the name lands in
    // the phone box, not in the state.
    void enterFollowsTheSellersPage()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<CONSI>();
        // The step count, 12, must match the length of the expected list. A box added to the page
        // changes both.
        QCOMPARE(fixtures::enterWalk(s.get(), "A1", 12),
                 (QStringList{"A4", "A6", "A3", "A9", "A11", "A12", "A13", "A24", "A25", "A22", "NP", "CC1"}));
        fill(s.get(), "A1", "VENDEDORA NOVA");
        // The text goes to whichever widget holds the focus, not to A4 by name, so a wrong step
        // after the name shows up as a phone in another box.
        typeText(QApplication::focusWidget(), "3333-4444");
        QCOMPARE(textOf(s.get(), "A4"), QString("3333-4444"));
        QVERIFY(textOf(s.get(), "A13").isEmpty());
    }

    void kitSavedThenKeptWhole()
    {
        ProgramFolder folder;
        shop();
        PrompterScope prompts;
        auto s = open<CONSI>();
        // Nothing is stored in the new folder, so the screen proposes the first number; DR shows
        // the rate that shop() stored.
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        QCOMPARE(textOf(s.get(), "DR"), QString("5,00"));
        entryLine(s.get(), "1", "P2", "A1");
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), QStringList{QString::fromUtf8("ARMAÇÃO")});
        entryLine(s.get(), "3", "P3", "KIT LENTE");
        // One entry by kit name gives two rows, the KIT row and its component. Three kits of two
        // lenses make 3 x 2 = 6 pieces of L1, and only the KIT row is priced: 3 x 50,00 = 150,00.
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList({"A1", "KIT", "L1"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList({"1", "3", "6"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 5), QStringList({"100,00", "150,00", "0,00"}));
        // The pieces are 1 + 3 = 4, without the six component lenses, and the total is 100,00 +
        // 150,00 = 250,00.
        QCOMPARE(textOf(s.get(), "PC"), QString("4"));
        QCOMPARE(textOf(s.get(), "A45"), QString("250,00"));

        // A new consignment: nothing to delete or change yet.
        prompts->answer(ui::Answer::Yes);
        // 00001 is only a proposed number at this point, so both the deletion and the position
        // change find no stored consignment.
        click(s.get(), "Command11");
        QCOMPARE(prompts->last(), QString::fromUtf8("Pedido não localizado."));
        click(s.get(), "SSCommand9");
        QCOMPARE(prompts->last(), QString::fromUtf8("Pedido não localizado."));

        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString::fromUtf8("O campo [Nome/Razão Social], não pode ficar em branco."));
        // The name box is on the first page, while entryLine left the second one in front.
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(0);
        fill(s.get(), "A1", "MARIA");
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString::fromUtf8("Inclusão realizada com sucesso."));
        // The save takes 10 - 1 = 9 of A1 and 50 - 6 = 44 of L1: a kit moves stock through its
        // component rows.
        QCOMPARE(stock("A1"), 9.0);
        QCOMPARE(stock("L1"), 44.0);

        // Stored: a line is not taken out, and the save is refused.
        prompts->clear();
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        auto* grid = child<QTableWidget>(s.get(), "Grid1");
        // The signal is emitted directly, so the handler runs without depending on where the cell
        // lies on the screen.
        emit grid->cellDoubleClicked(0, 0);
        settle();
        QCOMPARE(prompts->last(), kConsignmentStoredNoRemoval);
        QCOMPARE(grid->rowCount(), 3);
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString::fromUtf8("Este documento já foi incluido."));
        // Still 44: the refused second save did not take the six lenses again.
        QCOMPARE(stock("L1"), 44.0);

        // Deleted, the kit line removed with its components, saved again: the deleted number is
        // not given again, the consignment takes the next one.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command11");
        QCOMPARE(prompts->last(), QString::fromUtf8("Exclusão realizada com sucesso."));
        QCOMPARE(stock("L1"), 50.0);
        // Row 1 is the KIT row. Its component in row 2 leaves with it, so three rows become one,
        // the code goes back to P2 for a new entry and the pieces fall from 4 to 1.
        emit grid->cellDoubleClicked(1, 0);
        settle();
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(textOf(s.get(), "P2"), QString("KIT"));
        QCOMPARE(textOf(s.get(), "PC"), QString("1"));
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString::fromUtf8("Inclusão realizada com sucesso."));
        // The notice about the new number is shown before the success message, which makes it the
        // last but one.
        QCOMPARE(prompts->shown[prompts->shown.size() - 2].text,
                 QString::fromUtf8("O número 00001 já foi usado; a consignação foi gravada com o número 00002."));
        QCOMPARE(textOf(s.get(), "NP"), QString("00002"));
        // The deletion brought A1 back to 10 and the new save took one again. L1 stays at 50
        // because the kit was no longer in the grid.
        QCOMPARE(stock("A1"), 9.0);
        QCOMPARE(stock("L1"), 50.0);
    }

    void loadByNumberAndSearch()
    {
        ProgramFolder folder;
        shop();
        // Stored through the core before the screen opens, which is why the screen then proposes
        // 00002. It is dated today because the search below sets only the seller's name.
        ConsignmentSheet sheet;
        sheet.number = "00001";
        sheet.fields["A1"] = "MARIA";
        sheet.fields["A3"] = QDate::currentDate().toString("dd/MM/yyyy");
        sheet.fields["A45"] = "100,00";
        sheet.lines = makeEntryLines({"1", "A1", "X", "UN", "100,00", "", ""}).lines;
        QVERIFY(saveConsignment(sheet, true).result.ok);
        PrompterScope prompts;
        auto s = open<CONSI>();
        QCOMPARE(textOf(s.get(), "NP"), QString("00002"));
        pesconsi search(s.get());
        fill(&search, "A1", "MARIA");
        click(&search, "Command2");
        QCOMPARE(gridColumn(&search, "Grid1", 1), QStringList{"00001"});
        QCOMPARE(textOf(&search, "TL"), QString("100,00"));
        // Choosing a row only hands the number to NP; the consignment itself is read when Command5
        // is clicked.
        search.choose(0);
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        click(s.get(), "Command5");
        QCOMPARE(textOf(s.get(), "A1"), QString("MARIA"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList{"A1"});

        // The print dialog fills the table and shows the preview.
        QList<report::Request> runs;
        // The hook stands in for the output device: it records each request and reports success.
        // It holds a reference to runs, so it must not outlive that list.
        const auto previous = report::setDeviceHook([&runs](const report::Request& r) {
            runs << r;
            return db::Result::success();
        });
        IMPEPEDc print(s.get());
        // The dialog gets functions, not copies, and they refer to s; the screen has to live as
        // long as the dialog does.
        print.setSource([&s] { return s->sheet(); }, [&s] { return s->clauses(); });
        QCOMPARE(textOf(&print, "TT"), QString::fromUtf8("CONSIGNAÇÃO"));
        print.imprime();
        // Put back before the checks that follow, because a failed QCOMPARE leaves the test at
        // once.
        report::setDeviceHook(previous);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].layout, QString("CONSI"));
        QCOMPARE(runs[0].output, report::Output::Preview);
    }

    // Consignment 00001 loaded, 00002 typed in NP: "< Altera" and ">Apaga", from the button or the
    // menu, act on 00001 and the question names it; 00002 stays as it was.
    void commandsActOnTheLoadedConsignment_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("button") << false;
        QTest::newRow("menu") << true;
    }
    void commandsActOnTheLoadedConsignment()
    {
        QFETCH(bool, fromMenu);
        ProgramFolder folder;
        shop();
        // Saved without a number, so they are numbered in turn: MARIA gets 00001 and JOANA 00002.
        // Each takes one A1, leaving 10 - 2 = 8.
        for (const QString& name : {QStringLiteral("MARIA"), QStringLiteral("JOANA")}) {
            ConsignmentSheet sheet;
            sheet.fields["A1"] = name;
            sheet.fields["A22"] = "ABERTO";
            sheet.lines = makeEntryLines({"1", "A1", "X", "UN", "100,00", "", ""}).lines;
            QVERIFY(saveConsignment(sheet, true).result.ok);
        }
        PrompterScope prompts;
        auto s = open<CONSI>();
        fill(s.get(), "NP", "1");
        click(s.get(), "Command5");
        QCOMPARE(textOf(s.get(), "A1"), QString("MARIA"));
        // Runs the same command by either route. A menu action is found by its exact caption; if
        // none matches, nothing is triggered and the checks on the prompts fail.
        auto run = [&](const char* button, const QString& menuCaption) {
            if (!fromMenu) return click(s.get(), button);
            for (QAction* a : s->findChild<QMenuBar*>()->actions())
                if (a->text() == menuCaption) a->trigger();
            settle();
        };
        auto* np = child<QLineEdit>(s.get(), "NP");
        np->setFocus(Qt::TabFocusReason);
        // setText changes the number without loading anything, so the box says 2 while 00001 is
        // still the loaded consignment.
        np->setText("2");
        child<QComboBox>(s.get(), "A22")->setEditText("ACERTADO");
        click(s.get(), "SSCommand9");   // the position change is a button of the page only
        QCOMPARE(prompts->last(), kPositionChanged);
        QCOMPARE(db::selectText(kConsignmentHeaderFile, "SELECT group_concat(TIPO, ',') FROM TLPED ORDER BY CODIGO"),
                 QString("ACERTADO,ABERTO"));
        // The mismatch is set up again, so the deletion is tested whatever the position change
        // left in NP.
        np->setFocus(Qt::TabFocusReason);
        np->setText("2");
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        run("Command11", ">Apaga");
        // The whole list is compared: one question, naming the loaded number and seller, then one
        // result, with no other prompt between them.
        QCOMPARE(prompts->messages(),
                 (QStringList{kAskDeleteDocument + QString::fromUtf8("\nConsignação 00001 - MARIA"), kConsignmentDeleted}));
        QCOMPARE(db::selectText(kConsignmentHeaderFile, "SELECT group_concat(CODIGO, ',') FROM TLPED"), QString("00002"));
        // The box shows the number that was acted on, no longer the typed 2. Stock goes from 8 to
        // 9, the one A1 of the deleted consignment.
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        QCOMPARE(stock("A1"), 9.0);
    }

    void escapeClosesOnlyThisScreen()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // A second top-level window, there to show that Esc does not close the rest of the
        // program.
        QWidget other;
        other.show();
        auto s = open<CONSI>();
        QTest::keyClick(s.get(), Qt::Key_Escape);
        settle();
        QVERIFY(!s->isVisible());
        QVERIFY(other.isVisible());
    }
};

QTEST_MAIN(TestConsiScreen)
#include "test_consi_screen.moc"

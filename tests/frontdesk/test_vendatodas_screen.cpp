// The sales movement and the sales ranking screens as a clerk uses them: F7 of the counter sale,
// the period search, "< Ver >", the five prints down to their PDF, and the ranking screen's
// search and print.
#include "salesdata.h"
#include "fixtures.h"

#include "common/core/instance.h"
#include "common/report/report.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "frontdesk/core/salesmovement.h"
#include "frontdesk/screens.h"
#include "frontdesk/ui/prod.h"
#include "frontdesk/ui/vendas.h"
#include "frontdesk/ui/vendatodas.h"
#include "shell/core/session.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>

using namespace frontdesk;
using namespace testing;
using salesdata::sale;

namespace {

// The named grid has to carry a PagedModel: qobject_cast yields null for a model of another class,
// and the callers use the result at once.
ui::PagedModel* model(QWidget* s, const char* grid) { return qobject_cast<ui::PagedModel*>(child<QTableView>(s, grid)->model()); }

// Copies the rows as display texts in the model's own order, so one comparison checks content,
// formatting and sorting together.
QList<QStringList> rows(QWidget* s, const char* grid)
{
    QList<QStringList> out;
    const ui::PagedModel* m = model(s, grid);
    for (int r = 0; r < m->rowCount(); ++r) out << m->row(r);
    return out;
}

// The sale totals (270,00 and 55,00) differ on purpose from the sum of the item lines: the first
// sale's lines make 100,00 + 2 x 50,00 + 100,00 = 300,00. A figure of 325,00 therefore comes from
// the totals and one of 355,00 from the lines.
void someSales()
{
    // Only ANA gets a seller record. Her 5 is a percentage, 13,50 on 270,00, while BETO sells
    // without a record and so has no commission to show.
    salesdata::seller("0001", "ANA", "5");
    sale("000001", QDate(2026, 3, 10), "ANA", "JOSÉ DA SILVA", "DINHEIRO", "270,00",
         {{"000001", "ARMAÇÃO ACETATO", 1, "100,00", "40,00"}, {"000002", "LENTE MULTIFOCAL", 2, "50,00", "20,00"},
          {"000003", "ESTOJO", 1, "100,00"}});
    sale("000002", QDate(2026, 3, 12), "BETO", "MARIA SOUZA", "CARNÊ", "55,00", {{"000003", "ESTOJO", 1, "55,00", "10,00"}});
}

// Returns null when no visible window bears the name. A closed or hidden window of that name does
// not count, so the tests can use this to tell open from not open.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

} // namespace

// Qt Test runs init and cleanup around each test function, so each one works in a program folder
// of its own and no stored sale reaches the next.
class TestVendaTodasScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
private slots:
    void initTestCase() { frontdesk::registerScreens(); }
    // A failed check here makes Qt Test skip the test function, so no test runs without its
    // folder.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        // Setting the session again for each test takes back the movement permission that the F7
        // test grants.
        shell::setSession("ANA", {QString::fromUtf8("Venda balcão")});
    }
    // The screens held in a test's local pointers are already destroyed at this point, so the
    // folder goes after them.
    void cleanup() { m_folder.reset(); }

    // F7 of the counter sale opens the movement only for a user granted it.
    void openedByF7WithItsPermission()
    {
        PrompterScope prompts;
        auto s = open<VENDAS>();
        pressKey(s.get(), Qt::Key_F7);
        QVERIFY(!topLevel(kSalesMovementScreen));
        // The session changes while the counter screen stays open, and the second F7 must already
        // succeed: the permission has to be looked up at the key press, not when the screen opens.
        shell::setSession("ANA", {QString::fromUtf8("Venda balcão"), QString::fromUtf8("Venda balcão-movimento")});
        pressKey(s.get(), Qt::Key_F7);
        QWidget* m = topLevel(kSalesMovementScreen);
        QVERIFY(m);
        QCOMPARE(textOf(m, "A1"), dates::today());
        QCOMPARE(textOf(m, "K1"), QString("0,00"));
        // No pointer in this test owns the window, so it is closed by hand; left visible, topLevel
        // would go on finding it.
        m->close();
        // The refused F7 counts here too: it has to pass without a message.
        QVERIFY(prompts->shown.isEmpty());
    }

    void searchAndLinesOfOneSeller()
    {
        someSales();
        PrompterScope prompts;
        auto s = open<VENDAtodas>();
        // The two dates are typed in different forms, bare digits here and with slashes below, and
        // the search has to take both.
        fill(s.get(), "A1", "01032026");
        fill(s.get(), "A2", "31/03/2026");
        click(s.get(), "Command9");
        // 13,50 is 5% of 270,00. BETO's commission is blank, not 0,00, because he has no seller
        // record.
        QCOMPARE(rows(s.get(), "Grid1"), (QList<QStringList>{{"ANA", "270,00", "13,50"}, {"BETO", "55,00", ""}}));
        QCOMPARE(rows(s.get(), "Grid2"), (QList<QStringList>{{"CARNÊ", "55,00"}, {"DINHEIRO", "270,00"}}));
        QCOMPARE(model(s.get(), "Grid3")->rowCount(), 4);
        QCOMPARE(model(s.get(), "Grid4")->rowCount(), 2);
        // LENTE MULTIFOCAL sold 2 in one line and ESTOJO 1 + 1 over both sales, so first place is
        // a tie that is expected to go to code 000002.
        QCOMPARE(rows(s.get(), "Grid12").first(), (QStringList{"00002", "000002", "LENTE MULTIFOCAL"}));
        // 270,00 + 55,00, from the sale totals and not from the lines.
        QCOMPARE(textOf(s.get(), "t1"), QString("325,00"));
        QCOMPARE(textOf(s.get(), "T3"), QString("13,50"));
        QCOMPARE(textOf(s.get(), "T2"), QString("325,00"));
        // From the item lines: 300,00 of the first sale + 55,00 of the second.
        QCOMPARE(textOf(s.get(), "K1"), QString("355,00"));
        // 40,00 + 2 x 20,00 + 10,00. The ESTOJO of the first sale was given no cost and adds
        // nothing.
        QCOMPARE(textOf(s.get(), "K2"), QString("90,00"));
        // 355,00 - 90,00.
        QCOMPARE(textOf(s.get(), "K3"), QString("265,00"));

        fill(s.get(), "Combo1", "BETO");
        click(s.get(), "Command6");
        // One line is left of the four: 55,00 sold less 10,00 of cost gives the 45,00 at its end.
        QCOMPARE(rows(s.get(), "Grid3"),
                 (QList<QStringList>{{"000002", "000003", "ESTOJO", "1", "55,00", "55,00", "10,00", "10,00", "45,00"}}));
        QCOMPARE(textOf(s.get(), "K1"), QString("55,00"));
        QCOMPARE(textOf(s.get(), "K3"), QString("45,00"));
        // Listing one seller's lines sets the totals of the earlier search to zero, so figures of
        // the whole shop do not stand beside those of BETO.
        for (const char* zeroed : {"t1", "T2", "T3"}) QCOMPARE(textOf(s.get(), zeroed), QString("0,00"));
        QVERIFY(prompts->shown.isEmpty());
    }

    // "< Carrega" of the sellers: a registry that cannot be read is said, and the list shown stays.
    void sellerListReadFailureIsSaid()
    {
        salesdata::seller("0001", "ANA", "5");
        PrompterScope prompts;
        auto s = open<VENDAtodas>();
        click(s.get(), "Command7");
        auto* sellers = child<QComboBox>(s.get(), "Combo1");
        QCOMPARE(sellers->count(), 1);
        {
            // The lock lives only in this block, so the file is free again before the folder is
            // removed.
            testing::FileLock lock("SALA.Mdb");
            QVERIFY(lock.ok());
            click(s.get(), "Command7");
        }
        // Exactly one message also shows that the first load, made before the lock, raised none.
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.last().icon, ui::Icon::Critical);
        // A reload that emptied the list before reading would leave 0 here.
        QCOMPARE(sellers->count(), 1);
    }

    // The two prints over the sale table: the engine narrows it to the period.
    void periodPrints()
    {
        someSales();
        // This sale falls one day after the first period below and years before the second, so
        // neither may include it.
        sale("000003", QDate(2020, 1, 2), "ANA", "FORA DO PERÍODO", "DINHEIRO", "9,00", {{"000003", "ESTOJO", 1, "9,00"}});
        PrompterScope prompts;
        auto s = open<VENDAtodas>();
        fill(s.get(), "A1", "31/12/2019");
        fill(s.get(), "A2", "01/01/2020");
        testing::ReportRuns runs;
        click(s.get(), "Command1");
        click(s.get(), "Command2");
        QCOMPARE(runs.list.size(), 2);
        QCOMPARE(runs.list[0].layout, QString("C50"));
        // The period crosses a year end to fix the form of the dates in the formula: year, month,
        // day, with no leading zeros, so 01/01/2020 becomes 2020,1,1.
        QCOMPARE(runs.list[0].formula, QString("{C50.DATA} >= Date ( 2019,12,31) and  {C50.DATA} <= Date ( 2020,1,1)"));
        QCOMPARE(runs.list[0].output, report::Output::Preview);
        QCOMPARE(runs.list[1].layout, QString("relatoriovendas"));
        QCOMPARE(runs.list[1].output, report::Output::Printer);
        fill(s.get(), "A1", "01/03/2026");
        fill(s.get(), "A2", "31/03/2026");
        click(s.get(), "Command1");
        click(s.get(), "Command2");
        // The first two runs belong to the narrow period of 2019 and 2020, so mid(2) leaves the
        // two made for March 2026.
        for (const report::Request& r : runs.list.mid(2)) {
            const QString text = testing::reportText(r);
            QVERIFY2(text.contains("JOSÉ DA SILVA") && text.contains("MARIA SOUZA"), qPrintable(text));
            QVERIFY2(text.contains("LENTE MULTIFOCAL") && text.contains("355,00"), qPrintable(text));
            QVERIFY2(!text.contains("FORA DO PERÍODO"), qPrintable(text));
        }
        QVERIFY(prompts->shown.isEmpty());
    }

    // The items and the products sold go through Rela14 into their reports.
    void itemsAndProductsSoldReports()
    {
        someSales();
        PrompterScope prompts;
        auto s = open<VENDAtodas>();
        testing::ReportRuns runs;
        // Nothing searched yet: an empty table and an empty report.
        click(s.get(), "Command4");
        QCOMPARE(runs.list.size(), 1);
        // The work table is counted for this running instance only, by its INSTANCE value.
        QCOMPARE(db::selectText(kMovementPrintFile, "SELECT COUNT(*) FROM Rela14 WHERE INSTANCE = ?", {workrows::instanceId()}),
                 QString("0"));
        QVERIFY(!testing::reportText(runs.list[0]).contains("FALHOU"));

        fill(s.get(), "A1", "01/03/2026");
        fill(s.get(), "A2", "31/03/2026");
        click(s.get(), "Command9");
        click(s.get(), "Command4");
        click(s.get(), "Command5");
        QCOMPARE(runs.list.size(), 3);
        // Index 0 is the empty run from before the search, so the searched reports start at 1.
        QCOMPARE(runs.list[1].layout, QString("R22V"));
        QCOMPARE(runs.list[1].output, report::Output::Preview);
        QCOMPARE(runs.list[2].output, report::Output::Printer);
        QString text = testing::reportText(runs.list[1]);
        // The three amounts are those the search test expects on the screen: 355,00 sold, 90,00 of
        // cost and 265,00 between them.
        for (const char* expected : {"MOVIMENTO DE VENDAS - ITENS", "01/03/2026", "31/03/2026", "Vlr. Unitário", "ARMAÇÃO ACETATO",
                                     "000002", "355,00", "90,00", "265,00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(expected + QString(" em ") + text));

        click(s.get(), "Command10");
        QCOMPARE(runs.list.size(), 4);
        QCOMPARE(runs.list[3].layout, QString("R22VV"));
        text = testing::reportText(runs.list[3]);
        for (const char* expected : {"PRODUTOS VENDIDOS", "Produto vendido", "00002", "LENTE MULTIFOCAL", "00002"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(expected + QString(" em ") + text));
        QVERIFY(prompts->shown.isEmpty());
    }

    // The answer is queued before the click because the question comes up during it. The question
    // being the only message shows that the refusal ends the command without a further notice.
    void summaryDeclinedPrintsNothing()
    {
        someSales();
        PrompterScope prompts;
        auto s = open<VENDAtodas>();
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command11");
        QCOMPARE(prompts->messages(), QStringList{"Confirma impressão do resumo de venda por forma de pagamento?"});
    }

    // The ranking screen: an empty first day searches from 01/01/2000, and the print uses the
    // same period; Cancel prints nothing.
    void rankingScreenSearchAndPrint()
    {
        fixtures::product("000001", "ARMAÇÃO ACETATO", {{"E19", "40,00"}});
        // With the first day left empty the period runs from 01/01/2000 to today, so this sale of
        // 2001 has to be found.
        sale("000001", QDate(2001, 5, 2), "ANA", "JOSÉ", "DINHEIRO", "100,00", {{"000001", "ARMAÇÃO ACETATO", 1, "100,00"}});
        sale("000002", QDate::currentDate(), "ANA", "JOSÉ", "DINHEIRO", "80,00",
             {{"000001", "ARMAÇÃO ACETATO", 1, "80,00"}, {"000099", "FORA DO CADASTRO", 4, "1,00"}});
        // Dated tomorrow, just past the period. Its quantity of 9 would lift the product's count
        // from 2 to 11 if it slipped in.
        sale("000003", QDate::currentDate().addDays(1), "ANA", "JOSÉ", "DINHEIRO", "80,00", {{"000001", "ARMAÇÃO ACETATO", 9, "80,00"}});
        PrompterScope prompts;
        auto s = open<Prod>();
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "A2"), QString("01/01/2000"));
        QCOMPARE(textOf(s.get(), "A3"), dates::today());
        // Only the registered product is listed. The last column is price less cost: 80,00 - 40,00
        // = 40,00 and 100,00 - 40,00 = 60,00.
        QCOMPARE(rows(s.get(), "Grid1"),
                 (QList<QStringList>{{"1", "000001", "ARMAÇÃO ACETATO", "40,00", "40,00", "80,00", "80,00", "40,00"},
                                     {"1", "000001", "ARMAÇÃO ACETATO", "40,00", "40,00", "100,00", "100,00", "60,00"}}));
        // Ranked by quantity, the unregistered code does count: 4 of it come before the 1 + 1 of
        // the registered product.
        QCOMPARE(rows(s.get(), "Grid3"),
                 (QList<QStringList>{{"00004", "000099", "FORA DO CADASTRO"}, {"00002", "000001", "ARMAÇÃO ACETATO"}}));
        QCOMPARE(textOf(s.get(), "t1"), QString("80,00"));
        // 100,00 + 80,00. The four unregistered items at 1,00 stay out, or this would read 184,00.
        QCOMPARE(textOf(s.get(), "T2"), QString("180,00"));
        QCOMPARE(textOf(s.get(), "T3"), QString("100,00"));

        testing::ReportRuns runs;
        prompts->answer(ui::Answer::Cancel);
        // Emptied again so that the print, like the search, has to put in the first day itself.
        child<QLineEdit>(s.get(), "A2")->clear();
        click(s.get(), "Command2");
        QVERIFY(runs.list.isEmpty());
        QCOMPARE(textOf(s.get(), "A2"), QString("01/01/2000"));
        // The print rows are written before the question, so both are there even though the print
        // was cancelled.
        QCOMPARE(db::selectText(kMovementPrintFile, "SELECT COUNT(*) FROM Rela14 WHERE INSTANCE = ?", {workrows::instanceId()}),
                 QString("2"));
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("R22V"));
        QCOMPARE(runs.list[0].output, report::Output::Preview);
        const QString text = testing::reportText(runs.list[0]);
        for (const char* expected : {"RANKING DE VENDAS", "Tot. Custo", "01/01/2000", "ARMAÇÃO ACETATO", "180,00", "100,00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(expected + QString(" em ") + text));
        QVERIFY(!text.contains("FORA DO CADASTRO"));
        QCOMPARE(prompts->messages(), (QStringList{"Deseja visualizar a impressão?", "Deseja visualizar a impressão?"}));
    }

    // The cash search opens the ranking screen by name.
    void rankingScreenIsRegistered()
    {
        // Holds because initTestCase has registered the screens by then.
        QVERIFY(ui::hasScreen("Prod"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestVendaTodasScreen)
#include "test_vendatodas_screen.moc"

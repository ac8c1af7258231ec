// The computer-assembly budget screen as the shop uses it: lines picked for the slots with their
// margins, the totals, the instalment simulation, save and load with the pricing mode and
// margin, two stations on one number, deletion, the write-off with its postings, and printing.
#include "common/db.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "orders/core/kitpricing.h"
#include "orders/core/opening.h"
#include "orders/core/kitslots.h"
#include "orders/ui/kitdialogs.h"
#include "orders/core/pricebase.h"
#include "orders/ui/kitorca.h"
#include "orders/ui/kitpe.h"
#include "products/core/product.h"
#include "shell/core/company.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

using namespace orders;
using namespace testing;

namespace {

// The parsed value is dereferenced unchecked, so the text must be a readable amount such as
// "1.000,00".
Money reais(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// Stores a product with cost in E19, sale price in E22 and a stock of 5 in E30, the figure the
// write-off test counts from. The default group is the one the pickers ask for, so a product
// stored without naming a group is listed by pick.
void product(const QString& code, const char* cost, const char* sale, const QString& currency = "REAL",
             const QString& group = "PLACA")
{
    db::Transaction tx(products::kProductFile);
    tx.exec("INSERT INTO ESTO (CODIGO, E5, E11, E19, E22, E23, E26, E30) VALUES (?,?,?,?,?,?,?,?)",
            {code, "PEÇA " + code, 10.0, reais(cost).toVariant(), reais(sale).toVariant(), currency, group, 5.0});
    QVERIFY(tx.commit().ok);
}

// Asks the store itself, so a write-off that changed nothing but the screen would not pass. Text
// that is no number would count as 0.
double stockOf(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

// A saved budget has one row for each line, so this is also its number of stored lines.
int rowsOf(const QString& number)
{
    return db::selectText(kKitBudgetFile, "SELECT COUNT(*) FROM KITORCA WHERE CODIGO = ?", {number}).toInt();
}

// A dialog fits a 1366x768 laptop (a picture of it kept when OTICA_SHOT names a folder).
void fits(QWidget* w, const QString& name)
{
    // The size means something only after the dialog has been shown and its pending events have
    // run.
    w->show();
    settle();
    QVERIFY2(w->width() <= 1360 && w->height() <= 690, qPrintable(name));
    // A failed size check has already returned by now, so a dialog that is too big leaves no
    // picture.
    if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
        w->grab().save(QStringLiteral("%1/screen-%2.png").arg(qEnvironmentVariable("OTICA_SHOT"), name));
}

// Picks the listed product at row of the slot's picker (at sale prices when asked).
void pick(KITORCA* s, int row, bool salePrices = false)
{
    // The picker is never shown. It gets the budget screen as parent, puts the chosen line there,
    // and is destroyed when this helper returns.
    KITITEM picker(s, "PLACA MÃE", "PLACA");
    // The price list has to be switched before a row is chosen, because the choice carries the
    // list's pricing mode into the budget.
    if (salePrices) click(&picker, "Command2");
    auto* grid = child<QTableWidget>(&picker, "Grid2");
    // Stops before a row that does not exist is chosen. Only this helper is left on failure, so
    // the caller goes on with a line missing.
    QVERIFY(row < grid->rowCount());
    emit grid->cellDoubleClicked(row, 0);
}

// A budget ready to save: customer, equipment and the given products picked at cost.
void header(KITORCA* s, const QString& customer = "JOSÉ SILVA")
{
    // Sets just these two fields; the lines come from the callers' own pick calls.
    fill(s, "A1", customer);
    fill(s, "A12", "PC ESCRITÓRIO");
}

// Takes the place of the posting screen. It notes the text of D9 when it is shown and then accepts
// itself, so a test can count the postings and see whom they name without anyone closing a dialog.
class FakeFina : public QDialog {
public:
    // Shared by every instance and kept between tests, so a test must clear it before counting.
    static inline QStringList seen;
    explicit FakeFina(QWidget* parent) : QDialog(parent) { (new QLineEdit(this))->setObjectName("D9"); }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // Read at show time, so the opener has to fill D9 before showing the dialog; a later value
        // would not be seen.
        seen << findChild<QLineEdit*>("D9")->text();
        // The zero timer lets showing finish and closes the dialog from the event loop, so a
        // caller waiting on it goes on.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

} // namespace

// Drives the real screen against a store that each test builds in its own ProgramFolder. Products,
// slots and rates are stored first, then the screen is opened, lines arrive through pick, and
// results are read from the grids, the prompts or the database. PrompterScope takes the messages
// and supplies the answers, so answers must be queued before the click that asks.
class TestKitorcaScreen : public QObject {
    Q_OBJECT
private slots:
    void pickedLinesAndTotals()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QVERIFY(shell::saveExchangeRate("5,25").ok);
        product("A", "100,00", "150,00");
        product("B", "10,00", "20,00", QString::fromUtf8("DÓLAR"));
        QVERIFY(addKitSlot("PLACA MÃE", "PLACA").result.ok);
        auto s = open<KITORCA>();
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        QCOMPARE(gridColumn(s.get(), "Grid2", 0), QStringList{"PLACA MÃE"});
        fill(s.get(), "A46", "10,00");
        pick(s.get(), 0);  // A at 100,00 plus 10,00
        // Column 2 holds the price with its margin, column 3 the bare price and column 4 the
        // margin: 100,00 plus 10,00 gives 110,00.
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), QStringList{"110,00"});
        QCOMPARE(gridColumn(s.get(), "Grid1", 4), QStringList{"10,00"});
        pick(s.get(), 1);  // B: 10 dollars at 5,25
        QCOMPARE(gridColumn(s.get(), "Grid1", 3), (QStringList{"100,00", "52,50"}));
        // 100,00 plus 52,50 plus 10,00. The second line adds no further margin.
        QCOMPARE(textOf(s.get(), "A39"), QString("162,50"));  // the prices plus the margin once
        // Picking from the sale-price list turns the whole budget to sale prices.
        pick(s.get(), 0, true);
        QCOMPARE(s->pricingMode(), QString("v"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 2).last(), QString("150,00"));
        // The lines already picked are priced anew as well: A goes from 100,00 to 150,00, and B
        // becomes 20,00 times 5,25, which is 105,00.
        QCOMPARE(textOf(s.get(), "A39"), QString("415,00"));  // 150 + 105 + 150 + 10
        // Removing a line recomputes.
        emit child<QTableWidget>(s.get(), "Grid1")->cellDoubleClicked(1, 0);
        QCOMPARE(textOf(s.get(), "A39"), QString("310,00"));
        // A margin changed counts from F1 on.
        fill(s.get(), "A46", "20,00");
        QCOMPARE(textOf(s.get(), "A39"), QString("310,00"));
        // The key goes to whichever widget has the focus, as from a keyboard. The margin then
        // counts as 20,00 instead of 10,00, which lifts 310,00 to 320,00.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        settle();
        QCOMPARE(textOf(s.get(), "A39"), QString("320,00"));
    }

    // A rate that cannot be read is said and prices nothing: the picker lists nothing until it
    // reads. The plan box takes digits only; the company line E3 is street, complement, city and
    // state.
    void rateCompanyLineAndPlanKeys()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shell::Company c;
        c.nome = QString::fromUtf8("ÓTICA CENTRAL");
        c.endereco = "RUA A, 10";
        c.site = "SALA 2";
        c.bairro = "CENTRO";
        c.cidade = "CAMPINAS";
        c.uf = "SP";
        QVERIFY(shell::saveCompany(c).ok);
        QVERIFY(shell::saveExchangeRate("5,25").ok);
        product("B", "10,00", "20,00", QString::fromUtf8("DÓLAR"));
        QVERIFY(addKitSlot("PLACA MÃE", "PLACA").result.ok);
        // A short wait makes the reads of the locked file below give up quickly.
        db::setBusyTimeout(100);
        // Declared outside the block so that the screen opened while the rate was locked is the
        // same one used after the lock is gone.
        std::unique_ptr<KITORCA> s;
        {
            FileLock lock(QStringLiteral("DOLAR.Mdb"));
            QVERIFY(lock.ok());
            s = open<KITORCA>();
            // Opening the screen reads the rate once and reports the failure once. The picker
            // tries again for itself, hence the second message below.
            QCOMPARE(prompts->shown.size(), 1);
            QCOMPARE(prompts->shown.first().icon, ui::Icon::Critical);
            KITITEM picker(s.get(), "PLACA MÃE", "PLACA");
            QCOMPARE(child<QTableWidget>(&picker, "Grid2")->rowCount(), 0);
            QCOMPARE(prompts->shown.size(), 2);
        }
        // A rate that reads but is no number prices nothing either.
        QVERIFY(shell::saveExchangeRate("abc").ok);
        {
            KITITEM picker(s.get(), "PLACA MÃE", "PLACA");
            QCOMPARE(child<QTableWidget>(&picker, "Grid2")->rowCount(), 0);
            QCOMPARE(prompts->last(), kNoExchangeRate);
        }
        QVERIFY(shell::saveExchangeRate("5,25").ok);
        // Readable again: read when it is needed, the dollar product at 5,25.
        pick(s.get(), 0);
        // The screen opened without a rate, so DR shows that the value is fetched at pricing time
        // and not fixed at opening.
        QCOMPARE(textOf(s.get(), "DR"), QString("5,25"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 3), QStringList{"52,50"});
        fill(s.get(), "P3", "3x");
        QCOMPARE(textOf(s.get(), "P3"), QString("3"));
        header(s.get());
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Orçamento gravado."));
        // The parts are joined by two spaces, and the district CENTRO is left out.
        QCOMPARE(db::selectText(kKitBudgetFile, "SELECT E3 FROM KITORCA WHERE CODIGO = '00001'"),
                 QString("RUA A, 10  SALA 2  CAMPINAS  SP"));
    }

    // The price base search hands an item over as a line priced with the margin XX.
    void lineFromThePriceBase()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        {
            db::Transaction tx(kPriceBaseFile);
            // VALOR and NV are zero and VV alone has an amount, so the price found below can only
            // derive from VV.
            QVERIFY(db::insertRow(tx, kPriceBaseFile, "bs",
                                  {{"CODIGO", "20"}, {"DESCRICAO", "FONTE ATX 500W"}, {"VALOR", Money().toVariant()},
                                   {"ps", "NÃO"}, {"NV", Money().toVariant()}, {"VV", reais("30,00").toVariant()}}));
            QVERIFY(tx.commit().ok);
        }
        // The menu opens the search by its registered name, so the registration must come before
        // the menu is triggered.
        ui::registerScreen(kPriceBaseSearchScreen, [](QWidget* p) { return new kitpe(p); });
        auto s = open<KITORCA>();
        fill(s.get(), "XX", "10");
        // Queued before the menu is triggered, because the search has to be open when this runs:
        // the event loop picks it up then, finds the search as a child of the screen and presses
        // Enter on its first item.
        QTimer::singleShot(0, s.get(), [&s] {
            auto* search = s->findChild<kitpe*>();
            QVERIFY(search);
            auto* grid = child<QTableView>(search, "DBGrid1");
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            pressKey(grid, Qt::Key_Return);
        });
        QVERIFY(triggerMenu(s.get(), QString::fromUtf8(">Pesquisa na base de preços")));
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList{"20"});
        // 30,00 plus the 10 percent typed in XX is 33,00.
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), QStringList{"33,00"});
    }

    void instalmentSimulation()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        product("A", "1.000,00", "1.200,00");
        QVERIFY(addKitSlot("PLACA MÃE", "PLACA").result.ok);
        // The rate is a factor applied for each instalment, not interest on the whole: 0.1 with a
        // count of 3 means three payments of a tenth of the amount financed.
        QVERIFY(saveInstalmentPlan({"TRES VEZES", 0.1, 3}).ok);
        QVERIFY(saveInstalmentPlan({"SEM JUROS", 0, 3}).ok);
        auto s = open<KITORCA>();
        pick(s.get(), 0);
        QCOMPARE(textOf(s.get(), "A39"), QString("1.000,00"));
        fill(s.get(), "P2", "100,00");
        fill(s.get(), "P3", "TRES VEZES");
        // The 100,00 in P2 comes off first: 900,00 times 0.1 is 90,00, and three of those make the
        // 270,00 in P1.
        QCOMPARE(textOf(s.get(), "P5"), QString("90,00"));
        QCOMPARE(textOf(s.get(), "P1"), QString("270,00"));
        fill(s.get(), "P3", "SEM JUROS");
        // With a rate of zero the financed amount is simply divided: 900,00 over 3 is 300,00. P1
        // then shows the full 1.000,00, the 100,00 included.
        QCOMPARE(textOf(s.get(), "P5"), QString("300,00"));
        QCOMPARE(textOf(s.get(), "P1"), QString("1.000,00"));
    }

    void saveLoadAndStations()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        for (const char* c : {"A", "B", "C"}) product(c, "100,00", "150,00");
        QVERIFY(addKitSlot("PLACA MÃE", "PLACA").result.ok);
        auto first = open<KITORCA>();
        // Opened before the first station saves, so both screens propose 00001 and the clash below
        // can happen.
        auto second = open<KITORCA>();
        // Refusals name what is missing.
        click(first.get(), "Command1");
        // The missing lines are reported before the missing customer, although both are absent
        // here.
        QCOMPARE(prompts->last(), QString("Realize o lançamento do kit antes de gravar."));
        for (int i = 0; i < 3; ++i) pick(first.get(), i);
        click(first.get(), "Command1");
        QCOMPARE(prompts->last(), QString("O campo [Cliente], não pode ficar em branco."));
        header(first.get());
        fill(first.get(), "XX", "10");
        first->soma();
        click(first.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Orçamento gravado."));
        QCOMPARE(rowsOf("00001"), 3);

        // The second station proposed the same number: it saves under the next one and says so.
        pick(second.get(), 0);
        header(second.get(), "MARIA");
        click(second.get(), "Command1");
        QVERIFY(prompts->messages().contains(
            QString("O número 00001 já foi usado; o orçamento foi gravado com o número 00002.")));
        QCOMPARE(textOf(second.get(), "NP"), QString("00002"));
        QCOMPARE(rowsOf("00001"), 3);
        // The second save must leave the first station's budget as it was, not replace it or add
        // rows to it.
        QCOMPARE((*storedKitBudget("00001"))->customer, QString("JOSÉ SILVA"));

        // Saved again without a line: one row fewer.
        emit child<QTableWidget>(first.get(), "Grid1")->cellDoubleClicked(0, 0);
        // A budget this screen has already saved is written again under its own number, its rows
        // replaced and not added to.
        click(first.get(), "Command1");
        QCOMPARE(rowsOf("00001"), 2);

        // Loaded with its pricing mode and margin percentage.
        click(first.get(), "Command2");
        // 00001 and 00002 are taken by now. Starting anew also puts the percentage back to 0, so
        // the 10 found after loading must come from the store.
        QCOMPARE(textOf(first.get(), "NP"), QString("00003"));
        QCOMPARE(textOf(first.get(), "XX"), QString("0"));
        // A number typed short is enough: "1" finds 00001, and the box then shows it in full.
        fill(first.get(), "NP", "1");
        click(first.get(), "Command7");
        QCOMPARE(textOf(first.get(), "NP"), QString("00001"));
        QCOMPARE(gridColumn(first.get(), "Grid1", 1), (QStringList{"B", "C"}));
        QCOMPARE(textOf(first.get(), "XX"), QString("10"));
        QCOMPARE(textOf(first.get(), "A1"), QString("JOSÉ SILVA"));

        // "Apaga" on a new budget whose shown number another station has saved deletes nothing.
        auto third = open<KITORCA>();
        // Just a proposal so far. The second station now starts anew and saves under this same
        // number while the third screen still shows it.
        QCOMPARE(textOf(third.get(), "NP"), QString("00003"));
        pick(second.get(), 1);
        click(second.get(), "Command2");
        pick(second.get(), 0);
        header(second.get(), "ANA");
        click(second.get(), "Command1");
        QCOMPARE(rowsOf("00003"), 1);
        // Deleting depends on the screen holding a stored budget, not on the number it shows;
        // otherwise the other station's row would be lost.
        click(third.get(), "Command3");
        QCOMPARE(prompts->last(), QString("Orçamento não localizado."));
        QCOMPARE(rowsOf("00003"), 1);
        // A loaded one is deleted after the question.
        prompts->answer(ui::Answer::Yes);
        click(first.get(), "Command3");
        QCOMPARE(prompts->last(), QString("Exclusão realizada com sucesso."));
        QCOMPARE(rowsOf("00001"), 0);
    }

    void writeOffAndPostings()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        FakeFina::seen.clear();
        // Registered under the name the write-off opens, so each posting lands in FakeFina.
        ui::registerScreen("FINA", [](QWidget* p) { return new FakeFina(p); });
        for (const char* c : {"A", "B", "C", "D"}) product(c, "10,00", "15,00");
        QVERIFY(addKitSlot("PLACA MÃE", "PLACA").result.ok);
        auto s = open<KITORCA>();
        for (int i = 0; i < 4; ++i) pick(s.get(), i);
        header(s.get());
        // Not saved yet: nothing written off.
        click(s.get(), "Command4");
        QCOMPARE(prompts->last(), QString("Orçamento não localizado."));
        click(s.get(), "Command1");
        // A stock lock: nothing lowered, nothing posted.
        {
            db::setBusyTimeout(50);
            // Drops the program's own open connections before the lock is taken; the second call,
            // after the block, makes the next reads start on new ones.
            db::closeAll();
            FileLock lock(products::kProductFile);
            prompts->answer(ui::Answer::Yes);
            click(s.get(), "Command4");
            // Puts a long wait back, so the later write-off does not run with the short one.
            db::setBusyTimeout(5000);
        }
        db::closeAll();
        QCOMPARE(prompts->shown.last().icon, ui::Icon::Critical);
        QVERIFY(FakeFina::seen.isEmpty());
        // Checked for all four products: a write-off that fails must not leave some of them
        // lowered.
        for (const char* c : {"A", "B", "C", "D"}) QCOMPARE(stockOf(c), 5.0);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command4");
        // Each product is on one line, so each stock goes from 5 to 4.
        for (const char* c : {"A", "B", "C", "D"}) QCOMPARE(stockOf(c), 4.0);
        // One posting opens for each of the four lines, each with the customer already in D9.
        QCOMPARE(FakeFina::seen, QStringList(4, "JOSÉ SILVA"));
    }

    void dialogs()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        product("A", "100,00", "150,00");
        QVERIFY(addKitSlot("PLACA MÃE", "PLACA").result.ok);
        auto s = open<KITORCA>();
        {
            KITITEM picker(s.get(), "PLACA MÃE", "PLACA");
            fits(&picker, "KITITEM");
            QCOMPARE(textOf(&picker, "nnr"), QString("1"));
            QCOMPARE(child<QComboBox>(&picker, "E29")->count(), 1);
        }

        // Plans: an empty count is one instalment; a known name changes its plan.
        {
            kitpar plans(s.get());
            fits(&plans, "kitpar");
            fill(&plans, "D1", "CARTÃO");
            fill(&plans, "D2", "0,35");
            fill(&plans, "A3", "");
            QVERIFY(triggerMenu(&plans, "Grava"));
            QCOMPARE(prompts->last(), QString("Operação confirmada."));
            fill(&plans, "D1", "CARTÃO");
            fill(&plans, "D2", "0,4");
            fill(&plans, "A3", "2");
            QVERIFY(triggerMenu(&plans, "Grava"));
            // Still one row, so saving CARTÃO again changed the stored plan instead of adding a
            // second one.
            QCOMPARE(gridColumn(&plans, "Grid1", 1), QStringList{"0,4000000"});
            QCOMPARE((*instalmentPlan("CARTÃO"))->count, 2);
            fill(&plans, "D1", "BOLETO");
            fill(&plans, "D2", "0,1");
            QVERIFY(triggerMenu(&plans, "Grava"));
            // A3 is not filled for BOLETO, and the count is 1, not the 2 typed for CARTÃO before
            // it.
            QCOMPARE((*instalmentPlan("BOLETO"))->count, 1);
            fill(&plans, "D1", "BOLETO");
            prompts->answer(ui::Answer::Yes);
            QVERIFY(triggerMenu(&plans, "Exclui"));
            QCOMPARE(gridColumn(&plans, "Grid1", 1), QStringList{"0,400"});
            // Looking up a deleted plan succeeds with an empty value; the outer result is for read
            // failures.
            QVERIFY(!instalmentPlan("BOLETO")->has_value());
        }

        // Observations: stored and copied into the budget.
        {
            kitobe obs(s.get());
            fits(&obs, "kitobe");
            fill(&obs, "O1", "GARANTIA DE 1 ANO");
            click(&obs, "Command1");
            QCOMPARE(textOf(s.get(), "O1"), QString("GARANTIA DE 1 ANO"));
            QCOMPARE(kitObservations()->first(), QString("GARANTIA DE 1 ANO"));
        }

        // Search: every line row, or the customer's by exact name; the choice goes to NP.
        pick(s.get(), 0);
        // The same product may be picked twice. It makes two lines and so two rows in the search
        // below.
        pick(s.get(), 0);
        header(s.get());
        click(s.get(), "Command1");
        click(s.get(), "Command2");
        {
            kitbubu search(s.get());
            fits(&search, "kitbubu");
            QCOMPARE(gridColumn(&search, "Grid1", 0), (QStringList{"00001", "00001"}));
            fill(&search, "R2", "MARIA");
            click(&search, "Command1");
            QCOMPARE(child<QTableWidget>(&search, "Grid1")->rowCount(), 0);
            fill(&search, "R2", "JOSÉ SILVA");
            click(&search, "Command1");
            // Both rows show the total of the budget, 100,00 plus 100,00, not the price of their
            // own line.
            QCOMPARE(gridColumn(&search, "Grid1", 4), (QStringList{"200,00", "200,00"}));
            emit child<QTableWidget>(&search, "Grid1")->cellDoubleClicked(0, 0);
        }
        // The choice brings over the number and nothing more; the lines come back when Command7
        // loads the budget.
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        click(s.get(), "Command7");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 2);
    }

    void printsTheSavedBudget()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        ReportRuns runs;
        product("A", "100,00", "150,00");
        QVERIFY(addKitSlot("PLACA MÃE", "PLACA").result.ok);
        auto s = open<KITORCA>();
        pick(s.get(), 0);
        header(s.get());
        // Printing works from the stored budget, so a filled screen that was never saved is
        // refused and no report runs.
        QVERIFY(triggerMenu(s.get(), "Como orçamento"));
        QCOMPARE(prompts->last(), QString("Orçamento não localizado."));
        QVERIFY(runs.list.isEmpty());
        click(s.get(), "Command1");
        for (const char* word : {"Como orçamento", "Como venda"}) {
            // Each print asks a question, so one answer is queued for each pass of the loop.
            prompts->answers.push_back(true);
            QVERIFY(triggerMenu(s.get(), QString::fromUtf8(word)));
        }
        QCOMPARE(runs.list.size(), 2);
        QCOMPARE(runs.list[0].layout, QString("kit"));
        // The two menu entries differ in the layout they run, and the runs are listed in the order
        // they were made.
        QCOMPARE(runs.list[1].layout, QString("kitx"));
        const QString text = reportText(runs.list[0]);
        QVERIFY2(text.contains("JOSÉ SILVA") && text.contains("PEÇA A") && text.contains("100,00"), qPrintable(text));
    }
};

QTEST_MAIN(TestKitorcaScreen)
#include "test_kitorca_screen.moc"

// The counter sale screen as a clerk uses it: products by barcode and code, the stock refusal,
// the closing values with instalments, customers, the "Pago em" list and the product search.
#include "fixtures.h"

#include "common/dates.h"
#include "common/testing/screens.h"
#include "frontdesk/ui/sale_closing.h"
#include "frontdesk/ui/vendapes.h"
#include "common/ui/pagedmodel.h"
#include "frontdesk/ui/vendas.h"
#include "shell/core/session.h"

#include <QRadioButton>
#include <QTableView>

using namespace frontdesk;
using namespace testing;

namespace {
// Gives one entry per column, so positions in the result match those of the grid. A cell that was
// never set has no item in a QTableWidget and is returned as empty text.
QStringList row(QWidget* s, const char* grid, int r)
{
    auto* g = child<QTableWidget>(s, grid);
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c) out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
}
// Enters an item as at the counter. Leaving C2 is what adds the line, so the tests that stop at
// the quantity or the price fill the boxes one by one instead.
void sell(QWidget* s, const QString& code, const QString& quantity)
{
    fill(s, "C1", code);
    fill(s, "C2", quantity);
}
} // namespace

// These tests stay on the screen and check what it shows after each entry, where the focus goes
// and which prompts appear. Storing the sale is not exercised here.
class TestVendasScreen : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function. The user name set here is the one K12 shows at opening.
    void init() { shell::setSession("ANA PAULA", {"Venda balcão"}); }

    // One long entry session: the item count and the totals build up from step to step, so a line
    // added early changes the figures expected after it.
    void openingAndItemEntry()
    {
        ProgramFolder folder;
        // Three decimals on purpose: the screen shows 5,26, and the imported product tells whether
        // prices use the shown rate or the stored one.
        fixtures::rate("5,257");
        // Entered first although it sorts after "CARTÃO 3X", so the form shown at opening proves
        // an order by name.
        fixtures::form("DINHEIRO", "0", "001", "", "SIM", "NÃO");
        fixtures::form("CARTÃO 3X", "0", "003", "030");
        // E3 is the barcode, E22 the price and E24 the shelf text; E15 and CST end up in the last
        // two columns of the sale line.
        fixtures::product("000001", "LENTE ANTIRREFLEXO", {{"E3", "789100"}, {"E22", "10,00"}, {"E15", "18"},
                                                            {"CST", "060"}, {"E24", "GAVETA 3"}});
        fixtures::product("000002", "FLANELA", {{"E22", "0,50"}});
        fixtures::product("000003", "ARMAÇÃO IMPORTADA", {{"E23", "DÓLAR"}, {"E22", "10,00"}});
        PrompterScope prompts;
        auto s = open<VENDAS>();
        QCOMPARE(textOf(s.get(), "K12"), QString("ANA PAULA"));
        QCOMPARE(textOf(s.get(), "R1"), QString("CONSUMIDOR FINAL"));
        QCOMPARE(textOf(s.get(), "Combo3"), QString("TABELA 1"));
        QCOMPARE(textOf(s.get(), "D1"), dates::today());
        QCOMPARE(textOf(s.get(), "K11"), dates::today());
        QCOMPARE(textOf(s.get(), "K1"), QString("CARTÃO 3X"));  // the first form by name
        QCOMPARE(s->context().firstToCash, QString("NÃO"));  // it posts its instalments
        QCOMPARE(textOf(s.get(), "DR"), QString("5,26"));
        QCOMPARE(textOf(s.get(), "C2"), QString("0"));
        // The test has set no stock rule, so "SIM" is what applies by default.
        QCOMPARE(s->context().stockRule, QString("SIM"));

        // A barcode is replaced by the code; the quantity box offers 1.
        fill(s.get(), "C1", "789100");
        QCOMPARE(textOf(s.get(), "C1"), QString("000001"));
        QCOMPARE(textOf(s.get(), "A1"), QString("LENTE ANTIRREFLEXO"));
        // The price box drops closing zeros, 10,00 showing as 10, while the grid below writes both
        // decimals.
        QCOMPARE(textOf(s.get(), "A3"), QString("10"));
        QCOMPARE(textOf(s.get(), "E24"), QString("GAVETA 3"));
        QCOMPARE(textOf(s.get(), "C2"), QString("1"));
        fill(s.get(), "C2", "2");
        // Quantity, code, description, unit price, line total, then E15 with two decimals and CST.
        // 2 x 10,00 gives the 20,00.
        QCOMPARE(row(s.get(), "Grid1", 0),
                 (QStringList{"2", "000001", "LENTE ANTIRREFLEXO", "10,00", "20,00", "18,00", "060"}));
        QCOMPARE(textOf(s.get(), "t1"), QString("20,00"));
        QCOMPARE(textOf(s.get(), "itt"), QString("1"));
        // After a line is added the entry boxes return to their starting state with the focus on
        // the code, ready for the next scan.
        QCOMPARE(textOf(s.get(), "C2"), QString("0"));
        QVERIFY(textOf(s.get(), "C1").isEmpty());
        QVERIFY(textOf(s.get(), "A1").isEmpty());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C1"));

        // Newest first; ,50 in the line and 20,50 in the total.
        sell(s.get(), "000002", "1");
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"000002", "000001"}));
        // Amounts under one real are written without the leading zero in the grid.
        QCOMPARE(row(s.get(), "Grid1", 0).at(3), QString(",50"));
        QCOMPARE(textOf(s.get(), "t1"), QString("20,50"));

        // A dollar price at the rate as shown.
        fill(s.get(), "C1", "000003");
        // 10,00 x 5,26 is 52,60, shown as 52,6. With the stored rate of 5,257 it would have been
        // 52,57.
        QCOMPARE(textOf(s.get(), "A3"), QString("52,6"));
        fill(s.get(), "C2", "1");
        QCOMPARE(row(s.get(), "Grid1", 0).at(4), QString("52,60"));
        // 20,00 + 0,50 + 52,60 = 73,10. No form terms alter it, so the subtotal and the total
        // agree.
        QCOMPARE(textOf(s.get(), "K2"), QString("73,10"));
        QCOMPARE(textOf(s.get(), "K5"), QString("73,10"));

        // An unknown code empties the box; a quantity of 0 adds nothing.
        fill(s.get(), "C1", "NADA");
        QVERIFY(textOf(s.get(), "C1").isEmpty());
        fill(s.get(), "C1", "000002");
        fill(s.get(), "C2", "0");
        QVERIFY(textOf(s.get(), "C1").isEmpty());
        QVERIFY(textOf(s.get(), "A1").isEmpty());
        QCOMPARE(textOf(s.get(), "itt"), QString("3"));

        // "D" in the quantity and F12 go to the price; an empty price becomes 0,00.
        fill(s.get(), "C1", "000002");
        // A single key press and not fill(), because the letter itself has to move the focus; the
        // lower-case form must work too.
        QTest::keyClick(child(s.get(), "C2"), 'd');
        settle();
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A3"));
        QVERIFY(textOf(s.get(), "C2").isEmpty());
        QCOMPARE(textOf(s.get(), "itt"), QString("3"));   // no line on the way to the price
        // The typed price holds for this line alone and brings the focus back to the quantity: 2 x
        // 0,45 gives the ,90, where the registered 0,50 would give 1,00.
        fill(s.get(), "A3", "0,45");
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C2"));
        fill(s.get(), "C2", "2");
        QCOMPARE(row(s.get(), "Grid1", 0).at(4), QString(",90"));
        fill(s.get(), "C1", "000002");
        pressKey(child(s.get(), "C2"), Qt::Key_F12);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A3"));
        QVERIFY(textOf(s.get(), "C2").isEmpty());
        // The line at 0,45 made it four; F12 on the way to the price has not added a fifth.
        QCOMPARE(textOf(s.get(), "itt"), QString("4"));
        child<QLineEdit>(s.get(), "A3")->clear();
        pressEnter(child(s.get(), "A3"));
        QCOMPARE(textOf(s.get(), "A3"), QString("0,00"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C2"));
        // Covers the whole session so far: the unknown code and the zero quantity were turned away
        // without a message.
        QVERIFY(prompts->shown.isEmpty());

        // F3: a new sale.
        pressKey(child(s.get(), "C2"), Qt::Key_F3);
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        QCOMPARE(textOf(s.get(), "C2"), QString("0"));
        // A new sale starts without a form, unlike the opening, which shows the first one by name.
        QVERIFY(textOf(s.get(), "K1").isEmpty());
        QVERIFY(textOf(s.get(), "K5").isEmpty());
        QCOMPARE(textOf(s.get(), "R1"), QString("CONSUMIDOR FINAL"));
        QVERIFY(!textOf(s.get(), "HH").isEmpty());
    }

    // Opening the payment form's own list is not leaving it: the form is applied when the user
    // moves on, not while choosing.
    void openingAListIsNotLeavingTheBox()
    {
        ProgramFolder folder;
        // The two forms differ in their number of instalments, 003 and 001, so K10 shows which of
        // them has been applied.
        fixtures::form("CARTÃO 3X", "0", "003", "030");
        fixtures::form("DINHEIRO", "0", "001", "", "SIM", "NÃO");
        PrompterScope prompts;
        auto s = open<VENDAS>();
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        auto* form = child<QComboBox>(s.get(), "K1");
        form->setFocus(Qt::TabFocusReason);
        settle();
        // Changes the text while the focus stays in the box, as typing would, so nothing is
        // applied yet.
        form->setEditText("DINHEIRO");
        const QString count = textOf(s.get(), "K10");
        // In Qt an open popup can take the focus from its box, and a handler that treats each loss
        // of focus as leaving would apply the form here.
        form->showPopup();
        settle();
        QCOMPARE(textOf(s.get(), "K10"), count);
        form->hidePopup();
        settle();
        // Enter is the real way out of the box, and now the 001 of "DINHEIRO" appears.
        pressEnter(form);
        QCOMPARE(textOf(s.get(), "K10"), QString("001"));
    }

    // The refusal comes as soon as the code is entered, before a quantity is known, and leaves the
    // boxes as if nothing had been typed.
    void stockRefusal()
    {
        ProgramFolder folder;
        fixtures::stockRule("NÃO");
        // The two stocks sit on either side of the limit: 0,5 is less than one piece and refused,
        // exactly 1 is accepted.
        fixtures::product("000001", "ARMAÇÃO SEM ESTOQUE", {{"E22", "100,00"}, {"E30", "0,5"}});
        fixtures::product("000002", "ARMAÇÃO COM ESTOQUE", {{"E22", "100,00"}, {"E30", "1"}});
        PrompterScope prompts;
        auto s = open<VENDAS>();
        fill(s.get(), "C1", "000001");
        QCOMPARE(prompts->last(), QString("Atenção produto sem estoque."));
        QVERIFY(textOf(s.get(), "C1").isEmpty());
        QVERIFY(textOf(s.get(), "A1").isEmpty());
        QVERIFY(textOf(s.get(), "A3").isEmpty());
        settle();
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C1"));
        // With no product on the screen a quantity adds no line, so the refusal cannot be passed
        // by going on to the next box.
        fill(s.get(), "C2", "1");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        sell(s.get(), "000002", "1");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 1);
        // The one message is the refusal; neither the quantity without a product nor the accepted
        // sale added another.
        QCOMPARE(prompts->shown.size(), 1);
    }

    // Follows one 100,00 item through the closing boxes. Each step starts from the values the last
    // one left, so the expected totals are running results.
    void closingValuesAndInstalments()
    {
        ProgramFolder folder;
        // Three instalments, the first due after 30 days; both figures are read again below
        // through K10 and K11.
        fixtures::form("CARTÃO 3X", "0", "003", "030");
        fixtures::product("000001", "ARMAÇÃO", {{"E22", "100,00"}});
        PrompterScope prompts;
        auto s = open<VENDAS>();
        sell(s.get(), "000001", "1");
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("R1"));

        fill(s.get(), "K1", "CARTÃO 3X");
        QCOMPARE(textOf(s.get(), "K10"), QString("003"));
        QCOMPARE(textOf(s.get(), "K11"), dates::toDisplay(QDate::currentDate().addDays(30)));
        QCOMPARE(textOf(s.get(), "K5"), QString("100,00"));
        // 10 per cent of 100,00 comes off, leaving 90,00.
        fill(s.get(), "K3", "10");
        QCOMPARE(textOf(s.get(), "K5"), QString("90,00"));
        // Discount and surcharge are both taken on the 100,00: 100 - 10 + 5 = 95,00. Five per cent
        // of the reduced 90,00 would have given 94,50.
        fill(s.get(), "K4", "5");
        QCOMPARE(textOf(s.get(), "K5"), QString("95,00"));  // both count
        // 95,00 less the 40,00 paid leaves 55,00 to be split; there is no change to give back.
        fill(s.get(), "K6", "40");
        QCOMPARE(textOf(s.get(), "K8"), QString("55,00"));
        QCOMPARE(textOf(s.get(), "K9"), QString("0,00"));

        click(s.get(), "Command6");
        const QDate first = QDate::currentDate().addDays(30);
        QCOMPARE(row(s.get(), "Grid3", 0),
                 (QStringList{"1", dates::toDisplay(first), "", "18,33", "CARTÃO 3X"}));
        // 55,00 in three parts: 18,33 + 18,33 leaves 18,34 for the last, so the schedule adds up
        // to the balance.
        QCOMPARE(gridColumn(s.get(), "Grid3", 3), (QStringList{"18,33", "18,33", "18,34"}));
        QCOMPARE(textOf(s.get(), "K11"), dates::toDisplay(first));  // not advanced
        // Building a second time must give the same dates. Had K11 moved on after the first click,
        // the last row would fall later than 60 days after the first.
        click(s.get(), "Command6");
        QCOMPARE(row(s.get(), "Grid3", 2).at(1), dates::toDisplay(first.addDays(60)));

        // The grid is edited by keystrokes.
        auto* g3 = child<QTableWidget>(s.get(), "Grid3");
        g3->setFocus();
        // Column 2 is the empty text column of the first instalment.
        g3->setCurrentCell(0, 2);
        typeText(g3, "NF12");
        pressKey(g3, Qt::Key_Backspace);
        // Return moves on to the amount in the next column, so the 9 is added at the end of 18,33
        // and gives 18,339.
        pressKey(g3, Qt::Key_Return);
        typeText(g3, "9");
        QCOMPARE(row(s.get(), "Grid3", 0).mid(2, 2), (QStringList{"NF1", "18,339"}));
        // Tab in the last cell of the last row wraps round to the first cell.
        g3->setCurrentCell(2, 4);
        pressKey(g3, Qt::Key_Tab);
        QCOMPARE(g3->currentRow(), 0);
        QCOMPARE(g3->currentColumn(), 0);

        // Paying more leaves no balance: the schedule built for 55,00 goes.
        fill(s.get(), "K6", "100");
        QCOMPARE(textOf(s.get(), "K8"), QString("0,00"));
        // 100,00 paid against 95,00 gives the 5,00 of change.
        QCOMPARE(textOf(s.get(), "K9"), QString("5,00"));
        QCOMPARE(g3->rowCount(), 0);

        // Percent or reais; an unreadable discount leaves the total.
        fill(s.get(), "K6", "0");
        // The balance is open again at 95,00, so a schedule can be built and the next step can
        // show whether it survives.
        click(s.get(), "Command6");
        QCOMPARE(g3->rowCount(), 3);
        child<QRadioButton>(s.get(), "Option2")->setChecked(true);
        fill(s.get(), "K3", "10");
        // On a subtotal of 100,00 ten reais and ten per cent come to the same, so the change of
        // unit leaves the total, and with it the instalments, as they were.
        QCOMPARE(textOf(s.get(), "K5"), QString("95,00"));   // 100 - 10 + 5
        QCOMPARE(g3->rowCount(), 3);                         // the balance did not change

        // Removing the item recomputes and empties the instalments.
        prompts->answer(ui::Answer::No);
        emit child<QTableWidget>(s.get(), "Grid1")->cellDoubleClicked(0, 0);
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 1);
        prompts->answer(ui::Answer::Yes);
        emit child<QTableWidget>(s.get(), "Grid1")->cellDoubleClicked(0, 0);
        QCOMPARE(prompts->shown.last().text, QString("Confirma exclusão do item: ARMAÇÃO"));
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        QCOMPARE(textOf(s.get(), "t1"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "itt"), QString("0"));
        QCOMPARE(textOf(s.get(), "K2"), QString("0,00"));
        // In reais the discount and the surcharge do not depend on the items, so with none left 0
        // - 10 + 5 gives -5,00. As percentages they would come to nothing.
        QCOMPARE(textOf(s.get(), "K5"), QString("-5,00"));
        QCOMPARE(g3->rowCount(), 0);
    }

    // Enter from the surcharge passes the percent-or-reais choice by: digits typed ahead land in
    // the amount paid, not on the "%" option.
    void enterFromTheSurchargeGoesToTheAmountPaid()
    {
        ProgramFolder folder;
        fixtures::product("000001", "ARMAÇÃO", {{"E22", "100,00"}});
        PrompterScope prompts;
        auto s = open<VENDAS>();
        sell(s.get(), "000001", "1");
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        QWidget* surcharge = child(s.get(), "K4");
        surcharge->setFocus(Qt::TabFocusReason);
        settle();
        // A bare key press with the typing right behind it, and no settling in between, imitates a
        // clerk who does not wait for the focus to move.
        QTest::keyClick(surcharge, Qt::Key_Return);
        // Types into whichever widget has the focus by then; the check on K6 is what shows that it
        // was the amount paid.
        typeText(QApplication::focusWidget(), "40");
        settle();
        QCOMPARE(textOf(s.get(), "K6"), QString("40"));
        QVERIFY(child<QRadioButton>(s.get(), "Option1")->isChecked());
    }

    // Three outcomes of one box are checked in turn: a registered customer, a passer-by and a
    // blocked one. The customer code kept in the context has to follow each change of name.
    void customers()
    {
        ProgramFolder folder;
        fixtures::customer("JOSÉ DA SILVA", {{"A24", "12345678909"}, {"A4", "(11) 5555-1234"}});
        // The "S" in A42 is what marks this customer as blocked.
        fixtures::customer("MARIA BLOQUEADA", {{"A42", "S"}});
        PrompterScope prompts;
        auto s = open<VENDAS>();
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        // Fills the list with the registered customers; the blocked one is listed as well, hence
        // 2.
        click(s.get(), "Command5");
        QCOMPARE(child<QComboBox>(s.get(), "R1")->count(), 2);
        fill(s.get(), "R1", "JOSÉ DA SILVA");
        QCOMPARE(textOf(s.get(), "R2"), QString("12345678909"));
        QCOMPARE(textOf(s.get(), "R3"), QString("(11) 5555-1234"));
        // The code is not shown in a box, so it is read from the screen's context.
        QVERIFY(!s->context().customerCode.isEmpty());
        fill(s.get(), "R1", "CLIENTE DE PASSAGEM");  // nobody: the code goes, the rest stays
        QVERIFY(s->context().customerCode.isEmpty());
        QVERIFY(prompts->shown.isEmpty());
        fill(s.get(), "R1", "MARIA BLOQUEADA");
        QCOMPARE(prompts->last(), QString("Atenção este cliente está bloqueado para novas compras, favor verificar."));
        // The blocked name is taken out and the focus returns to the box, so the clerk has to
        // enter another one.
        QVERIFY(textOf(s.get(), "R1").isEmpty());
        QVERIFY(s->context().customerCode.isEmpty());
        settle();
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("R1"));
    }

    // A single button both adds and removes: a text not yet on the list is stored, one already
    // there is offered for deletion.
    void paidInList()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<VENDAS>();
        auto* k7 = child<QComboBox>(s.get(), "K7");
        prompts->answerText("PIX");
        click(s.get(), "Command7");
        QCOMPARE(prompts->shown.last().text, QString("Digite a nova opção e clique no botão OK "));
        QCOMPARE(prompts->shown.last().title, QString("Cadastro"));
        QCOMPARE(k7->count(), 1);
        QCOMPARE(paidInEntries(), QStringList{"PIX"});
        // Cancelling the input leaves the stored list as it was.
        prompts->answerCancel();
        click(s.get(), "Command7");
        QCOMPARE(paidInEntries(), QStringList{"PIX"});
        // Typed again: offered for deletion, not added twice.
        prompts->answerText("pix");
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command7");
        // "pix" is recognised as the stored "PIX", so the comparison ignores case, while the
        // question repeats the text as it was typed.
        QCOMPARE(prompts->shown.last().text, QString("Confirma exclusão: pix?"));
        QCOMPARE(paidInEntries(), QStringList{"PIX"});
        prompts->answerText("PIX");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command7");
        QCOMPARE(prompts->last(), QString("Operação realizada com sucesso."));
        QVERIFY(paidInEntries().isEmpty());
        // Both the stored list and the box on the open screen are empty, so the box is refreshed
        // along with the file.
        QCOMPARE(k7->count(), 0);
    }

    void productSearch()
    {
        ProgramFolder folder;
        // Two different prices on purpose: the search shows the 110,00 of E18 in its fourth
        // column, while the sale takes the 120,00 of E22.
        fixtures::product("000010", "ARMAÇÃO METAL", {{"E22", "120,00"}, {"E18", "110,00"}});
        fixtures::product("000011", "ESTOJO PARA ARMAÇÃO", {{"E22", "15,00"}});
        PrompterScope prompts;
        auto s = open<VENDAS>();
        pressKey(child(s.get(), "C1"), Qt::Key_F2);
        auto* search = s->findChild<VENDAPES*>();
        QVERIFY(search);
        QCOMPARE(search->model()->rowCount(), 2);
        // Lower case finds the upper-case name, accents included. "ESTOJO PARA ARMAÇÃO" also
        // contains the word but is left out: the match is on the beginning of the name.
        fill(search, "Combo1", "armação");
        QCOMPARE(search->model()->rowCount(), 1);
        QCOMPARE(search->model()->index(0, 3).data().toString(), QString("110,00"));
        auto* grid = child<QTableView>(search, "DBGrid1");
        grid->setFocus();
        grid->setCurrentIndex(search->model()->index(0, 0));
        // Return on the selected row picks the product and hands its code to the sale screen.
        pressKey(grid, Qt::Key_Return);
        settle();
        QCOMPARE(textOf(s.get(), "C1"), QString("000010"));
        QCOMPARE(textOf(s.get(), "A1"), QString("ARMAÇÃO METAL"));
        QCOMPARE(textOf(s.get(), "A3"), QString("120,00"));
        // The picked product comes with a quantity of one, and Enter adds it.
        QCOMPARE(textOf(s.get(), "C2"), QString("1"));
        // Waits for the focus to arrive in C2, since it may not be there yet when the picked
        // product is already shown.
        QTRY_VERIFY(child(s.get(), "C2")->hasFocus());
        pressKey(child(s.get(), "C2"), Qt::Key_Return);
        settle();
        // The line carries the offered quantity of 1; nothing was typed into C2.
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{"1"});
        QCOMPARE(textOf(s.get(), "t1"), QString("120,00"));
        QVERIFY(prompts->shown.isEmpty());
    }

    // The search's brand list that cannot be read is said, not offered as no brands.
    void productSearchSaysAListItCannotRead()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<VENDAS>();
        {
            // The lock covers just the opening of the search and is released at the closing brace.
            testing::FileLock lock("C13.Mdb");
            // Without a lock in place the list would be read normally and the test would prove
            // nothing.
            QVERIFY(lock.ok());
            pressKey(child(s.get(), "C1"), Qt::Key_F2);
        }
        // The search window opens in spite of the error, so a product can still be looked for
        // without the brand list.
        QVERIFY(s->findChild<VENDAPES*>());
        // One message for one unreadable list, shown as an error and not as a mere notice.
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.last().icon, ui::Icon::Critical);
    }
};

QTEST_MAIN(TestVendasScreen)
#include "test_vendas_screen.moc"

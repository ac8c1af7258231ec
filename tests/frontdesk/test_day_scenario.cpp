// One day at the shop through its screens, from opening the cash to closing it: a supplier's
// delivery handed to the payment dialog, a cash sale with a discount, a booklet sale, a product
// without stock refused, an optical order saved twice, three settlements, one reversal. At the end
// every book is checked against figures worked out by hand (the table in checkTheBooks()).
#include "fixtures.h"
#include "scenario.h"

#include "accounts/core/accounts.h"
#include "accounts/core/settlement.h"
#include "accounts/screens.h"
#include "accounts/ui/buscon.h"
#include "accounts/ui/conbx.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"
#include "cash/ui/caixa.h"
#include "common/dates.h"
#include "common/testing/screens.h"
#include "frontdesk/core/optical.h"
#include "frontdesk/core/salesave.h"
#include "frontdesk/ui/atendimento.h"
#include "frontdesk/ui/vendas.h"
#include "products/core/movement.h"
#include "products/screens.h"
#include "products/ui/entrada.h"
#include "registries/ui/cadastro.h"
#include "shell/core/session.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <functional>

using namespace testing;
using scenario::accountCode;
using scenario::onModal;
using scenario::settleFromSearch;

namespace {

// This name, like the booklet's and the bank number below, is registered in the set-up and later
// typed or looked up on the screens, so one constant keeps the spelling and accents the same in
// every step that must find it.
const QString kCustomer = QString::fromUtf8("MARIA CONCEIÇÃO SOUZA");
const QString kSupplier = QString::fromUtf8("DISTRIBUIDORA ÓPTICA BRASIL");
const QString kBooklet = QString::fromUtf8("CARNÊ");
const QString kBankNumber = QStringLiteral("12345-6");
const QString kDone = QStringLiteral("Operação realizada com sucesso.");

QString today() { return dates::today(); }
// The date fields are filled with digits alone, so the slashes of the display form are dropped:
// 10/06/2026 is typed as 10062026.
QString typedDate(const QDate& d) { return dates::toDisplay(d).remove('/'); }

// The value comes back as text whatever the column's type, so numbers read from the books are
// compared as strings, such as "8" for a stock.
QString text(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params);
}

// Enters one item of a counter sale. The code goes in before the quantity, and no button is
// clicked: filling the quantity is what puts the line in the grid, which is why a refused code
// followed by a quantity must leave the grid empty.
void sell(QWidget* s, const QString& code, const QString& quantity)
{
    fill(s, "C1", code);
    fill(s, "C2", quantity);
}

// One line of the delivery: quantity, code (the registry's cost comes with it), no labels.
void deliver(QWidget* s, const QString& quantity, const QString& code)
{
    fill(s, "A5", quantity);
    fill(s, "A6", code);
    // The combo takes the focus as if reached by Tab, and settle() runs before the choice is set,
    // so that whatever the focus triggers is over by then and cannot undo it.
    auto* eti = child<QComboBox>(s, "ETI");
    eti->setFocus(Qt::TabFocusReason);
    settle();
    eti->setCurrentText(QString::fromUtf8("NÃO"));
    // Adds the line to the delivery's grid. The cost is not typed, so the line total depends on
    // the product's registration: 10 x 40,00 = 400,00 for the frames.
    click(s, "Command9");
}

// One line of the payment dialog: the proposed value, to the accounts, due `days` after the
// document's date.
void payableLine(QWidget* d, const QString& days)
{
    // The destination is typed into an editable combo and confirmed with Enter. The amount is left
    // untouched, so the dialog's own proposal (350,00 here) is what gets posted.
    auto* c6 = child<QComboBox>(d, "C6");
    c6->setFocus(Qt::TabFocusReason);
    settle();
    c6->setEditText(QStringLiteral("CONTAS"));
    pressEnter(c6);
    fill(d, "C8", days);
    // Adds the line and leaves the dialog ready for the next one, so the helper can be called once
    // per instalment.
    click(d, "Command1");
}

// Counterpart of gridColumn() for a grid that is a view over a model: returns the displayed text
// of one column, top to bottom.
QStringList modelColumn(QWidget* s, const char* grid, int column)
{
    // The model may load its rows in batches, and rowCount() counts just those loaded so far. The
    // loop below fetches until nothing is left; without it a long list would be read short.
    auto* g = child<QTableView>(s, grid);
    while (g->model()->canFetchMore({})) g->model()->fetchMore({});
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, column).data().toString();
    return out;
}

} // namespace

// Qt Test runs the private slots. checkTheBooks() sits under a plain private section so that it is
// not run as a test of its own: it needs the account codes the scenario found.
class TestDayScenario : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the scenario, so the screens of both modules are registered by the time a
    // step opens one or a dialog is reached through another screen.
    void initTestCase()
    {
        accounts::registerScreens();
        products::registerScreens();
    }

    // The steps form one chain: each works on what the earlier ones left in the folder, so they
    // cannot be reordered or run alone, and an amount changed in one alters the totals expected
    // later. A failed QVERIFY or QCOMPARE at this level returns from the function and the
    // remaining steps are skipped. Inside a lambda it marks the test failed but returns from the
    // lambda alone.
    void aDayAtTheShop()
    {
        // Declared first so that it is destroyed last, after the screens and the prompter that
        // work while it exists.
        ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        shell::setSession("ANA PAULA", {QString::fromUtf8("Venda balcão")});

        // ------------------------------------------------ the shop as it stands before the day
        // Sales lower the stock (x2) and a product without stock is refused (x3).
        fixtures::salesLowerStock("SIM");
        // Together with the zero stock of product 000003, this rule is what makes the third sale
        // of step 3 stop at the code.
        fixtures::stockRule(QString::fromUtf8("NÃO"));
        // These prices feed the figures below: the delivery costs 10 x 40,00 + 20 x 15,00 =
        // 700,00, and a frame with two lenses sells for 150,00 + 2 x 80,00 = 310,00. All three
        // products start at zero, so the sales of the first two depend on the delivery coming
        // first.
        fixtures::product("000001", QString::fromUtf8("ARMAÇÃO ACETATO"), {{"E8", "40,00"}, {"E22", "150,00"}, {"E30", "0"}});
        fixtures::product("000002", "LENTE ANTIRREFLEXO", {{"E8", "15,00"}, {"E22", "80,00"}, {"E30", "0"}});
        fixtures::product("000003", "ESTOJO RÍGIDO", {{"E8", "5,00"}, {"E22", "25,00"}, {"E30", "0"}});
        fixtures::form("DINHEIRO", "0", "001", "000", QString::fromUtf8("NÃO"), "SIM");
        // The booklet: its instalments go to the receivables, only what is paid to the cash.
        fixtures::form(kBooklet, "0", "003", "030", "SIM", QString::fromUtf8("NÃO"));
        // The phone is registered here because the booklet sale must bring it up by itself once
        // the name is typed.
        fixtures::customer(kCustomer, {{"A4", "(11) 5555-1234"}});
        cash::BankAccount bank;
        bank.code = "0001";
        bank.texts["B3"] = QString::fromUtf8("ÓTICA VISÃO LTDA");
        // Step 5 finds the account in its list by this number.
        bank.texts["B4"] = kBankNumber;
        bank.texts["B6"] = "BANCO DO BRASIL";
        bank.opened = QDate(2020, 3, 15);
        // The account is saved before its first movement, which is posted against the same record.
        QVERIFY(cash::saveBankAccount(bank, "conta-loja").result.ok);
        // This credit and the supplier's payment in step 5 are the two movements the bank is
        // expected to hold at the end.
        QVERIFY(cash::postMovement(bank, {today(), cash::kCredit, "SALDO INICIAL", "", today(), "1.000,00"}).result.ok);

        // From here on, messages are recorded and questions are answered from a queue instead of
        // waiting for a person. Each step clears the record before the action it checks, then
        // queues its answers in the order the questions will come.
        PrompterScope prompts;

        // ------------------------------------------------ 1. CAIXA: the cash opens with 200,00
        QCOMPARE(scenario::openCash("200"), QString("200,00"));

        // ------------------------------------------------ 2. ENTRADA: 10 frames, 20 lenses; two payables
        {
            // Each step opens its screen in its own block, so the screen is gone before the next
            // step begins and later ones must read what was saved, not what was left on display.
            auto s = open<products::ENTRADA>();
            fill(s.get(), "A3", "NF 1001");
            fill(s.get(), "a2", kSupplier);
            deliver(s.get(), "10", "000001");
            deliver(s.get(), "20", "000002");
            QCOMPARE(gridColumn(s.get(), "Grid1", 4), (QStringList{"400,00", "300,00"}));
            QCOMPARE(textOf(s.get(), "TTLL"), QString("700,00"));
            bool done = false;
            // The handler is armed before the click because a modal dialog holds up the code that
            // opened it: anything written after the click would come too late to fill it. The flag
            // shows afterwards that the dialog really appeared.
            onModal(&done, [](QWidget* d) {
                QCOMPARE(d->objectName(), QString("CDFOR"));
                QCOMPARE(textOf(d, "C3"), QString("700,00"));
                QCOMPARE(textOf(d, "C2"), kSupplier);
                // Two instalments split the 700,00 into 350,00 each, which is the value
                // payableLine() then accepts twice.
                fill(d, "C4", "2");
                QCOMPARE(textOf(d, "C5"), QString("350,00"));
                payableLine(d, "30");
                payableLine(d, "60");
                QCOMPARE(gridColumn(d, "Grid1", 1), (QStringList{"350,00", "350,00"}));
                // F1 confirms the dialog and lets the delivery finish saving.
                QTest::keyClick(d, Qt::Key_F1);
                settle();
            });
            prompts->clear();
            click(s.get(), "Command16");
            QTRY_VERIFY(done);
            // One message for the delivery and its payables together; a second one would mean that
            // some part reported separately.
            QCOMPARE(prompts->messages(), QStringList{kDone});
        }

        // ------------------------------------------------ 3. VENDAS
        // A cash sale: a frame and two lenses, 10 % off, 300,00 handed over.
        {
            auto s = open<frontdesk::VENDAS>();
            sell(s.get(), "000001", "1");
            sell(s.get(), "000002", "2");
            QCOMPARE(textOf(s.get(), "t1"), QString("310,00"));
            // F5 is pressed from the item code once the items are in, before the payment fields
            // are filled.
            pressKey(child(s.get(), "C1"), Qt::Key_F5);
            fill(s.get(), "K1", "DINHEIRO");
            fill(s.get(), "K3", "10");
            // 310,00 less 10 % is 279,00, and the 300,00 handed over leaves 21,00 of change. The
            // cash must receive the 279,00, not the 300,00.
            QCOMPARE(textOf(s.get(), "K5"), QString("279,00"));
            fill(s.get(), "K6", "300");
            QCOMPARE(textOf(s.get(), "K9"), QString("21,00"));
            prompts->clear();
            pressKey(child(s.get(), "K6"), Qt::Key_F1);
            QCOMPARE(prompts->messages(), QStringList{kDone});
            // The number appears with the save. Sales count up from 000001 in the new folder, and
            // step 5 relies on the next one being 000002.
            QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        }
        // A booklet sale to the customer: 40,00 paid at the counter, three instalments, the
        // first due five days ago (so that its settlement today is late).
        const QDate firstDue = QDate::currentDate().addDays(-5);
        {
            auto s = open<frontdesk::VENDAS>();
            sell(s.get(), "000001", "1");
            sell(s.get(), "000002", "2");
            pressKey(child(s.get(), "C1"), Qt::Key_F5);
            fill(s.get(), "R1", kCustomer);
            QCOMPARE(textOf(s.get(), "R3"), QString("(11) 5555-1234"));
            fill(s.get(), "K1", kBooklet);
            fill(s.get(), "K6", "40");
            // 310,00 - 40,00 paid now leaves 270,00, which the plan below divides into three
            // instalments of 90,00.
            QCOMPARE(textOf(s.get(), "K8"), QString("270,00"));
            // This date anchors the plan: the other instalments fall 30 and 60 days after it, so
            // today they are five days late, 25 days ahead and 55 days ahead.
            fill(s.get(), "K11", typedDate(firstDue));
            click(s.get(), "Command6");
            QCOMPARE(gridColumn(s.get(), "Grid3", 3), (QStringList{"90,00", "90,00", "90,00"}));
            QCOMPARE(gridColumn(s.get(), "Grid3", 1),
                     (QStringList{dates::toDisplay(firstDue), dates::toDisplay(firstDue.addDays(30)),
                                  dates::toDisplay(firstDue.addDays(60))}));
            prompts->clear();
            pressKey(child(s.get(), "K6"), Qt::Key_F1);
            QCOMPARE(prompts->messages(), QStringList{kDone});
            QCOMPARE(textOf(s.get(), "NN"), QString("000002"));
        }
        // A case that is out of stock: refused at the code, nothing to save.
        {
            auto s = open<frontdesk::VENDAS>();
            prompts->clear();
            fill(s.get(), "C1", "000003");
            QCOMPARE(prompts->messages(), QStringList{frontdesk::kNoStock});
            // The quantity is filled in all the same, to prove that a refused code leaves nothing
            // behind that could become a line.
            fill(s.get(), "C2", "1");
            QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
            pressKey(child(s.get(), "C1"), Qt::Key_F1);
            // The earlier refusal is still in the record, so the last message is the one compared.
            QCOMPARE(prompts->last(), frontdesk::kNoItems);
            // No number is given to a sale that was not saved.
            QVERIFY(textOf(s.get(), "NN").isEmpty());
        }

        // ------------------------------------------------ 4. Atendimento: an optical order, saved twice
        {
            auto s = open<frontdesk::Atendimento>();
            auto* tabs = child<QTabWidget>(s.get(), "SSTab1");
            // The tab that holds the fields is brought to the front before they are filled, here
            // and again for the amounts.
            tabs->setCurrentIndex(0);
            fill(s.get(), "K1", kCustomer);
            // Distance: right -2,00 -0,75 180; left -1,75 -0,50 175. Near: +0,50 each.
            const QList<std::pair<const char*, QString>> prescription{
                {"k20", "-2,00"}, {"k21", "-0,75"}, {"k22", "180"}, {"k23", "-1,75"}, {"k24", "-0,50"},
                {"k25", "175"},   {"k26", "+0,50"}, {"k29", "+0,50"}, {"k32", "31"},   {"k33", "32"}};
            for (const auto& [field, value] : prescription) fill(s.get(), field, value);
            tabs->setCurrentIndex(1);
            fill(s.get(), "k40", "ANA PAULA");
            fill(s.get(), "k49", QString::fromUtf8("EM PRODUÇÃO"));
            // 600,00 in all, 200,00 as deposit and 400,00 as balance. The two amounts take
            // different routes when saved: the deposit goes to the cash, the balance to the
            // receivables.
            fill(s.get(), "K7", "600,00");
            fill(s.get(), "K8", "200,00");
            fill(s.get(), "K9", "400,00");
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // the deposit to the cash
            prompts->answer(ui::Answer::Yes);   // the balance to the receivables
            click(s.get(), "Command16");
            QCOMPARE(prompts->messages(),
                     (QStringList{frontdesk::kOpticalDepositQuestion, frontdesk::kOpticalBalanceQuestion, kDone}));
            // Saved again: nothing new to post, so nothing asked and nothing posted.
            prompts->clear();
            // No answers are queued this time. A question asked again would show up in the
            // messages, and a repeated posting would also upset the row counts in checkTheBooks().
            click(s.get(), "Command16");
            QCOMPARE(prompts->messages(), QStringList{kDone});
            QCOMPARE(textOf(s.get(), "K3"), QString("0000001"));
        }

        // ------------------------------------------------ 5. bxx: three settlements
        const QVariantList sale2{QStringLiteral("Venda Balcão Nr: 000002")};
        // All three codes are looked up before anything is settled. The partial settlement below
        // launches a new account for the remainder, and a later search could meet that row as
        // well.
        const QString first = accountCode("D6 = ? AND D3 = ?", {sale2[0], dates::toIso(firstDue)});
        const QString second = accountCode("D6 = ? AND D3 = ?", {sale2[0], dates::toIso(firstDue.addDays(30))});
        // The supplier's two payables fall due 30 and 60 days from today, so the date picks the
        // first.
        const QString payable = accountCode("D1 = ? AND D3 = ?", {accounts::kPayable, dates::toIso(QDate::currentDate().addDays(30))});
        // An empty code means that no account matched; stopping here gives a clearer failure than
        // a settlement that finds nothing.
        QVERIFY(!first.isEmpty() && !second.isEmpty() && !payable.isEmpty());

        // The first instalment, five days late at 1 % a day: 90,00 + 4,50, into the cash.
        prompts->clear();
        prompts->answer(ui::Answer::Yes);   // cash movement
        prompts->answer(ui::Answer::Yes);   // credit the cash
        settleFromSearch(first, [](QWidget* w) {
            // The days late are worked out by the screen from the due date. The rate is then
            // typed, and 90,00 x 1 % x 5 = 4,50 is added to the amount to pay.
            QCOMPARE(textOf(w, "G1"), QString("5"));
            fill(w, "G2", "1");
            QCOMPARE(textOf(w, "G3"), QString("4,50"));
            QCOMPARE(textOf(w, "VP"), QString("94,50"));
            click(w, "Command1");
        });
        QCOMPARE(prompts->messages(), (QStringList{"Confirma movimento no caixa?", "Deseja creditar o caixa?",
                                                   "Conta baixada com sucesso."}));

        // The second, 50,00 of its 90,00: the 40,00 left is launched again.
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        prompts->answer(ui::Answer::Yes);
        settleFromSearch(second, [](QWidget* w) {
            // Typing less than the 90,00 due is what makes the settlement partial; the rest,
            // 40,00, becomes an account of its own.
            fill(w, "VP", "50");
            click(w, "Command1");
        });
        // The first two messages are the cash questions, already checked with the first
        // instalment, so they are skipped.
        QCOMPARE(prompts->messages().mid(2),
                 (QStringList{"Conta baixada com sucesso.",
                              "Atenção está conta teve relançamento automático, pois o valor recebido foi menor que o "
                              "valor devido."}));

        // The first supplier payable, paid through the bank account, not from the cash.
        prompts->clear();
        // The bank question comes first because an account is chosen below, and the cash question
        // still follows. Answering No to it keeps the 350,00 out of the cash book.
        prompts->answer(ui::Answer::Yes);   // bank movement
        prompts->answer(ui::Answer::No);    // cash movement
        settleFromSearch(payable, [](QWidget* w) {
            auto* ba = child<QComboBox>(w, "BA");
            ba->setCurrentIndex(ba->findText(kBankNumber));
            // This reference is stored with the settlement and read back in checkTheBooks().
            fill(w, "DVP", "TED 778");
            click(w, "Command1");
        });
        QCOMPARE(prompts->messages(), (QStringList{"Confirma movimento no banco?", "Confirma movimento no caixa?",
                                                   "Conta baixada com sucesso."}));

        // ------------------------------------------------ 6. BX: the partial settlement reversed
        {
            auto s = open<accounts::CONBX>();
            child<QComboBox>(s.get(), "A26")->setCurrentText("CONTAS RECEBIDAS");
            fill(s.get(), "a2", typedDate(QDate::currentDate()));
            fill(s.get(), "A3", typedDate(QDate::currentDate()));
            // The period is matched against the day of settlement, not the due date: the two
            // instalments fell due on different days, yet both are listed because both were
            // settled today.
            fill(s.get(), "OPE", QString::fromUtf8("PELA OPERAÇÃO (PAG./REC.)"));
            // Column 7 holds the account codes, by which the row to reverse is found.
            const QStringList codes = modelColumn(s.get(), "Grid1", 7);
            QCOMPARE(codes.size(), 2);
            // 90,00 + 90,00 due against 94,50 + 50,00 received.
            QCOMPARE(textOf(s.get(), "D11"), QString("180,00"));
            QCOMPARE(textOf(s.get(), "D12"), QString("144,50"));
            // The row is searched for by code, so the test does not depend on the order of the
            // list.
            const int row = int(codes.indexOf(second));
            QVERIFY(row >= 0);
            prompts->clear();
            bool done = false;
            onModal(&done, [](QWidget* w) {
                QCOMPARE(w->objectName(), QString("BX"));
                QCOMPARE(textOf(w, "VP"), QString("50,00"));
                click(w, "Command1");
            });
            auto* grid = child<QTableView>(s.get(), "Grid1");
            // The view's signal is emitted directly, so the row need not be scrolled into sight
            // for a mouse click.
            emit grid->doubleClicked(grid->model()->index(row, 0));
            QTRY_VERIFY(done);
            // The reversal reopens the account but posts nothing in the cash: the 50,00 received
            // stays among the day's credits, as the closing balance below shows.
            QCOMPARE(prompts->messages(), QStringList{"Conta estornada com sucesso."});
        }

        // ------------------------------------------------ 7. CAIXA: the cash closes
        {
            auto s = open<cash::CAIXA>();
            // The supplier's 350,00 is absent because it went through the bank, and the reversed
            // 50,00 is still included.
            QCOMPARE(textOf(s.get(), "A8"), QString("863,50"));
            QCOMPARE(textOf(s.get(), "A9"), QString("863,50"));
            QString proposed;
            bool done = false;
            onModal(&done, [&proposed](QWidget* d) {
                QCOMPARE(d->objectName(), QString("FECHACX"));
                // The proposal is copied out and compared after the dialog has closed, where a
                // mismatch ends the scenario and not just the handler.
                proposed = textOf(d, "A1");
                // The proposed amount is accepted as it stands, so the closing withdraws the whole
                // 863,50 and the balance falls to zero.
                click(d, "Command1");
            });
            click(s.get(), "Command7");
            QTRY_VERIFY(done);
            QCOMPARE(proposed, QString("863,50"));
            QCOMPARE(textOf(s.get(), "A8"), QString("863,50"));
            QCOMPARE(textOf(s.get(), "A7"), QString("863,50"));
            QCOMPARE(textOf(s.get(), "A9"), QString("0,00"));
            QCOMPARE(textOf(s.get(), "AX"), QString("0,00"));
        }

        checkTheBooks(first, second, payable);
    }

private:
    // Reads the books through the cores and by direct queries, apart from the customer's history,
    // which is read from its screen. The three codes identify the accounts settled in step 5.
    void checkTheBooks(const QString& first, const QString& second, const QString& payable)
    {
        const QDate day = QDate::currentDate();
        const auto daySums = cash::daySums(day);
        const auto allSums = cash::generalSums();
        // The sums may come back empty when a book cannot be read, so they are tested before being
        // used.
        QVERIFY(daySums && allSums);
        // The range is wide enough to take in any due date the day produced, past or future, so
        // the totals cover the open accounts as a whole.
        const auto receivables = accounts::listTotals(
            accounts::openDue(accounts::kReceivable, QDate(1900, 1, 1), QDate(2999, 12, 30)));
        const auto payables = accounts::listTotals(
            accounts::openDue(accounts::kPayable, QDate(1900, 1, 1), QDate(2999, 12, 30)));
        QVERIFY(receivables && payables);
        // The end date lies a year ahead, so a cut-off date cannot leave out today's movements.
        const auto bankSums = cash::sumMovements("0001", cash::PeriodBasis::Operation, day.addYears(1));
        QVERIFY(bankSums);
        const cash::StatementTotals bank = cash::statementTotals(*bankSums, Money(), Money());
        const auto stock = [](const QString& code) {
            return text(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code});
        };

        // The screen must stay open until the table below is built, since the history rows are
        // read from its grids.
        registries::Cadastro customer;
        customer.show();
        fill(&customer, "NN", "1");
        // Loads the first customer registered; the name is compared before the history is trusted
        // to be theirs.
        click(&customer, "Command21");
        QCOMPARE(textOf(&customer, "A1"), kCustomer);

        // Each entry gives a label, the value found, the value expected and how it was worked out.
        // Amounts taken from a total read as money, such as 94,50, while those selected straight
        // from a file are whole numbers in ten-thousandths: 94,50 is stored as 945000 and 4,50 as
        // 45000. The sales query divides by 10000 for that reason, turning 2790000 into 279.
        const QList<scenario::Figure> figures{
            // The cash book: every row is today's.
            {"caixa: créditos do dia", daySums->credits.toString(), "863,50",
             "abertura 200,00 + venda à vista 279,00 (310,00 - 10 %) + entrada do carnê 40,00 + sinal 200,00 "
             "+ 1ª parcela 94,50 (90,00 + 5 dias a 1 %) + parte da 2ª 50,00"},
            {"caixa: débitos do dia", daySums->debits.toString(), "863,50",
             "só o fechamento, que retira o saldo proposto; o fornecedor foi pago pelo banco"},
            {"caixa: saldo do dia", daySums->balance().toString(), "0,00", "863,50 - 863,50"},
            {"caixa: saldo geral", allSums->balance().toString(), "0,00", "pasta nova: o geral é o do dia"},
            {"caixa: lançamentos", text(cash::kCashFile, "SELECT COUNT(*) FROM Cada"), "7",
             "abertura, venda, entrada do carnê, sinal, 1ª parcela, 2ª parcela, fechamento"},
            // The receivables.
            {"a receber em aberto: quantidade", QString::number(receivables->count), "4",
             "3ª parcela, saldo relançado da 2ª, a 2ª estornada, saldo do atendimento"},
            {"a receber em aberto: total", receivables->amount.toString(), "580,00",
             "90,00 + 40,00 (90,00 - 50,00) + 50,00 (estorno pelo valor pago) + 400,00 (600,00 - 200,00)"},
            {"1ª parcela: baixada com juros",
             text(accounts::kAccountsFile, "SELECT BX || ' ' || VP || ' ' || G1 || ' ' || G3 FROM CADA WHERE CODIGO = ?",
                  {first}),
             "F 945000 5 45000", "90,00 x 1 % x 5 dias = 4,50; pago 94,50"},
            {"2ª parcela: estornada",
             text(accounts::kAccountsFile, "SELECT BX || ' ' || D5 || ' ' || VP || ' ' || DVP FROM CADA WHERE CODIGO = ?",
                  {second}),
             "A 500000 0 0", "reaberta pelo valor pago, 50,00; VP e DVP \"0\""},
            // The payables.
            {"a pagar em aberto: quantidade", QString::number(payables->count), "1", "2ª duplicata da entrada"},
            {"a pagar em aberto: total", payables->amount.toString(), "350,00", "700,00 em 2 x 350,00; a 1ª foi paga"},
            {"a pagar: 1ª duplicata",
             text(accounts::kAccountsFile, "SELECT BX || ' ' || VP || ' ' || DVP FROM CADA WHERE CODIGO = ?", {payable}),
             "F 3500000 TED 778", "paga inteira pelo banco"},
            {"contas: linhas", text(accounts::kAccountsFile, "SELECT COUNT(*) FROM CADA"), "7",
             "2 duplicatas + 3 parcelas + 1 relançamento + 1 saldo do atendimento"},
            // The bank account.
            {"banco: saldo real", bank.realBalance.toString(), "650,00", "1.000,00 de saldo inicial - 350,00 do fornecedor"},
            {"banco: saldo no banco", bank.bankBalance.toString(), "1.000,00",
             "o débito do fornecedor ainda não foi compensado"},
            {"banco: movimentos", text(cash::kMovementsFile, "SELECT COUNT(*) FROM BAN"), "2", "saldo inicial e pagamento"},
            // The stock.
            {"estoque 000001", stock("000001"), "8", "0 + 10 da entrada - 1 - 1 vendidas"},
            {"estoque 000002", stock("000002"), "16", "0 + 20 da entrada - 2 - 2 vendidas"},
            {"estoque 000003", stock("000003"), "0", "venda recusada por falta de estoque"},
            {"entrada: linhas", text(products::kMovementFile, "SELECT COUNT(*) FROM MOVI"), "2", "armações e lentes"},
            // The sales.
            {"vendas: linhas", text(frontdesk::kSaleFile, "SELECT COUNT(*) FROM c50"), "4", "duas vendas de dois itens"},
            {"vendas: totais", text(frontdesk::kSaleFile, "SELECT GROUP_CONCAT(t, ' ') FROM (SELECT DISTINCT numero, "
                                                          "total1 / 10000 AS t FROM c50 ORDER BY numero)"),
             "279 310", "310,00 com 10 % de desconto; o carnê sem desconto"},
            {"vendas: parcelas", text(frontdesk::kInstalmentFile, "SELECT COUNT(*) FROM C50"), "3", "carnê em 3 x 90,00"},
            {"atendimentos", text(frontdesk::kOpticalFile, "SELECT COUNT(*) FROM OSFE"), "1", "gravado duas vezes, uma linha"},
            // The customer's history tab.
            {"histórico: vendas e serviços", QString::number(gridColumn(&customer, "Grid12", 0).size()), "3",
             "as duas linhas do carnê e o atendimento"},
            {"histórico: tipos", gridColumn(&customer, "Grid12", 0).join(','), "Venda,Venda,Atendimento", ""},
            {"histórico: financeiro", QString::number(gridColumn(&customer, "Grid11", 0).size()), "5",
             "3 parcelas (uma baixada, uma estornada), o relançamento e o saldo do atendimento"},
        };
        scenario::checkFigures(figures);

        // No row written twice: every key once, and no two cash rows or accounts alike.
        const QList<std::pair<QString, QString>> twice{
            {cash::kCashFile, "SELECT COUNT(*) FROM (SELECT codigo FROM Cada GROUP BY codigo HAVING COUNT(*) > 1)"},
            {cash::kCashFile, "SELECT COUNT(*) FROM (SELECT A2, A3, A4, A5, A6 FROM Cada GROUP BY A2, A3, A4, A5, A6 "
                              "HAVING COUNT(*) > 1)"},
            {accounts::kAccountsFile, "SELECT COUNT(*) FROM (SELECT CODIGO FROM CADA GROUP BY CODIGO HAVING COUNT(*) > 1)"},
            {accounts::kAccountsFile, "SELECT COUNT(*) FROM (SELECT D1, D3, D4, D5, D6, D9, BX FROM CADA "
                                      "GROUP BY D1, D3, D4, D5, D6, D9, BX HAVING COUNT(*) > 1)"},
            {cash::kMovementsFile, "SELECT COUNT(*) FROM (SELECT Codigo FROM BAN GROUP BY Codigo HAVING COUNT(*) > 1)"},
            {frontdesk::kSaleFile, "SELECT COUNT(*) FROM (SELECT numero, linha FROM c50 GROUP BY numero, linha "
                                   "HAVING COUNT(*) > 1)"},
        };
        // Each query counts the groups that occur more than once, so "0" means no repeats.
        // Checking the contents as well as the keys matters because a row posted twice would get a
        // new code and pass the key check. The reopened instalment and its relaunched remainder
        // stay distinct through their amounts, 50,00 and 40,00.
        for (const auto& [file, sql] : twice) QVERIFY2(text(file, sql) == "0", qPrintable(sql));
    }
};

// The screens are widgets, so the generated main() must create a full application object. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDayScenario)
#include "test_day_scenario.moc"

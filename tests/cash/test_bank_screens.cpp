// The bank account registry and the statement, driven like a user: the worked example reached by
// posting and toggling, the initial date that leaves the balances alone, the order list, the
// look-up that starts a new account, and the statement print down to the PDF.
#include "cash/core/banks.h"
#include "cash/ui/bancos.h"
#include "cash/ui/extrato.h"

#include "common/core/instance.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "common/ui/document.h"
#include "shell/core/users.h"

#include <QProcess>
#include <QTableView>
#include <QtTest>

using namespace cash;
using testing::child;
using testing::click;
using testing::fill;
using testing::textOf;

namespace {

// Stores an account straight through the core, without a screen, so a test can set up its data or
// play another station. The same code saved again replaces the stored account: later tests change
// the rate or the number of 0001 this way. Holder and bank are fixed, so a test can tell that a
// stored account was left alone when it still reads MARIA DAS GRAÇAS.
void saveAccount(const QString& code, const QString& accessText, const QString& number, const QString& rate = "0",
                 const QString& limit = "500,00")
{
    BankAccount a;
    a.code = code;
    a.texts["B3"] = "MARIA DAS GRAÇAS";
    a.texts["B4"] = number;
    a.texts["B6"] = "BANCO DO BRASIL";
    // The parse results are dereferenced unchecked, so rate and limit must be valid amounts with a
    // decimal comma, such as "2,50".
    a.taxRate = *Money::parse(rate);
    a.limit = *Money::parse(limit);
    // QVERIFY returns from this helper only: on a failed save the test is marked as failed, but
    // the calling slot runs on.
    QVERIFY(saveBankAccount(a, accessText).result.ok);
}

// Reads a grid column as the user sees it, top to bottom, through the model's display text. In the
// statement's grid the tests use column 3 for the history, 5 and 6 for debit and credit, 7 for the
// tax, 8 for the cleared mark and 9 for the movement's code.
QStringList column(QWidget* screen, int c)
{
    auto* g = child<QTableView>(screen, "Grid1");
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, c).data().toString();
    return out;
}

// Digits without separators, the form in which the tests type a date into a date box: 5 March 2024
// gives "05032024".
QString ddmmyyyy(const QDate& d) { return d.toString("ddMMyyyy"); }

// Posts a movement through the entry row, answering the question with Yes.
void post(QWidget* s, testing::ScriptedPrompter& p, const QString& kind, const QString& history, const QString& amount,
          const QDate& date = QDate::currentDate())
{
    child<QComboBox>(s, "D2")->setCurrentText(kind);
    child<QLineEdit>(s, "D1")->setText(dates::toDisplay(date));
    fill(s, "D3", history);
    child<QLineEdit>(s, "D4")->setText(dates::toDisplay(date));
    fill(s, "D5", amount);
    // The answer is queued before the click because the question is asked, and must be answered,
    // while the click is still running. When the screen refuses before asking, the queued Yes is
    // left over and the test has to clear it.
    p.answer(ui::Answer::Yes);
    click(s, "Command1");
}

// Toggles the cleared mark of a row as a user would, with real mouse events on the cell of column
// 8. The row must be laid out in the view, since the click goes to the centre of its visual
// rectangle.
void doubleClickRow(QWidget* s, int row)
{
    auto* g = child<QTableView>(s, "Grid1");
    const QRect r = g->visualRect(g->model()->index(row, 8));
    // A double click on a view follows a press on the same cell.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    testing::settle();
}

// Turns a PDF into text through the external pdftotext program. The -layout option keeps the
// horizontal placement, which lets statementPrint compare column positions, and "-" sends the text
// to standard output. If the program cannot run, the result is empty and the caller's checks fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    // Decoding before any position is taken makes indexes count characters, not bytes, which
    // matters for headings with accents such as "Débito".
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test builds its own program folder and scripted prompter, so no accounts or answers carry
// over from one to the next. The folder is declared first and the screen after it: locals are
// destroyed in reverse, so the screen is gone before its folder.
class TestBankScreens : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every test function, and again for every data row.
    void init() { shell::useMinimalHashCost(); }

    // Credits 1.000,00, debits 300,00 of which 100,00 cleared, taxes 5,00, limit 500,00.
    void workedExampleByPostingAndToggling()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope p;
        saveAccount("0001", "Segredo", "123-4");
        saveAccount("0002", "OUTRA", "999-9");
        auto s = testing::open<EXTRATO>();
        const QDate today = QDate::currentDate();

        // Saved as "Segredo" and typed as "segredo": the look-up ignores case.
        fill(s.get(), "E1", "segredo");
        QCOMPARE(textOf(s.get(), "E2"), QString("123-4"));
        QCOMPARE(textOf(s.get(), "E3"), QString("BANCO DO BRASIL"));

        // Refusals come before the question and store nothing.
        child<QComboBox>(s.get(), "D2")->setCurrentText(kDebit);
        fill(s.get(), "D3", "TARIFA");
        child<QLineEdit>(s.get(), "D5")->setText("12x");  // pasted: the box takes no letter typed
        click(s.get(), "Command1");
        QCOMPARE(p->last(), QString("Valor inválido: VALOR."));
        // The amount is now valid, so the blank history is what gets refused next.
        child<QLineEdit>(s.get(), "D5")->setText("12");
        child<QLineEdit>(s.get(), "D3")->clear();
        click(s.get(), "Command1");
        QCOMPARE(p->last(), QString("O campo [Histórico], não pode ficar em branco."));
        QCOMPARE(column(s.get(), 9).size(), 0);

        // Dated ten days back, so that the deposit sorts first and the later date filter can leave
        // it out.
        post(s.get(), *p, kCredit, "DEPÓSITO", "1000,00", today.addDays(-10));
        QCOMPARE(p->shown.last().text, QString("Confirma a inclusão do lançamento?"));
        post(s.get(), *p, kDebit, "CHEQUE 1", "100,00");
        // A credit is marked as cleared when posted, while a debit starts unmarked.
        QCOMPARE(column(s.get(), 8), QStringList({"OK", ""}));
        QCOMPARE(column(s.get(), 7), QStringList({"", ",00"}));  // a debit at 0 % carries a zero tax
        doubleClickRow(s.get(), 1);
        QCOMPARE(column(s.get(), 8), QStringList({"OK", "OK"}));
        doubleClickRow(s.get(), 0);  // toggling twice clears; thrice marks again
        // Row 0 starts as OK: the first double click clears it and this one sets it again, so the
        // column reads as before.
        doubleClickRow(s.get(), 0);
        QCOMPARE(column(s.get(), 8), QStringList({"OK", "OK"}));
        {
            // A movement deleted at another station: the mark says so and shows nothing new.
            const QString code = column(s.get(), 9).at(1);
            QVERIFY(deleteMovement(code));
            doubleClickRow(s.get(), 1);
            QCOMPARE(p->last(), QString("Este registro foi excluído em outra tela ou estação."));
            QCOMPARE(column(s.get(), 8), QStringList({"OK", "OK"}));
            // Only the deposit is left in the file, although the grid still shows two rows.
            QCOMPARE(db::selectText(kMovementsFile, "SELECT COUNT(*) FROM BAN"), QString("1"));
            // Reloading drops the stale row; the cheque is then posted and marked again to put the
            // worked example back in place.
            click(s.get(), "Command2");
            post(s.get(), *p, kDebit, "CHEQUE 1", "100,00");
            doubleClickRow(s.get(), 1);
        }

        // The account's rate changes in the registry; "Atualizar" reads the account again.
        saveAccount("0001", "SEGREDO", "123-4", "2,50");
        click(s.get(), "Command2");
        // The tax is worked out at the new rate: 2,50 % of 200,00 is 5,00. CHEQUE 1 was posted at
        // 0 % and keeps its zero tax.
        post(s.get(), *p, kDebit, "CHEQUE 2", "200,00", today.addDays(-5));
        // Amounts are stored as whole ten-thousandths, so 5,00 reads as 50000.
        QCOMPARE(db::selectText(kMovementsFile, "SELECT D7 FROM BAN WHERE D3 = 'CHEQUE 2'").toLongLong(), 50000LL);
        QCOMPARE(db::selectText(kMovementsFile, "SELECT COUNT(*) FROM BAN WHERE E1 = '0001'").toInt(), 3);

        // With credits of 1.000,00, debits of 300,00 and taxes of 5,00: D8 is 300 + 5 = 305, D11
        // is 1000 - 305 = 695, and SL adds the limit, 695 + 500 = 1195. D10 counts only the
        // cleared debit but the whole tax: 1000 - 100 - 5 = 895. The tax shown in D12 is the one
        // figure that follows the listing, hence the parameter.
        const auto expectTotals = [&](const QString& taxes) {
            QCOMPARE(textOf(s.get(), "D12"), taxes);
            QCOMPARE(textOf(s.get(), "D8"), QString("305,00"));
            QCOMPARE(textOf(s.get(), "D9"), QString("1.000,00"));
            QCOMPARE(textOf(s.get(), "D11"), QString("695,00"));
            QCOMPARE(textOf(s.get(), "D10"), QString("895,00"));
            QCOMPARE(textOf(s.get(), "SL"), QString("1.195,00"));
        };
        click(s.get(), "Command2");
        expectTotals("5,00");
        // A second reload must give the same figures: totals are computed afresh, not added to
        // those already shown.
        click(s.get(), "Command2");
        expectTotals("5,00");

        // The initial date past the taxed debit: it leaves the listing, not the balances.
        fill(s.get(), "D6", ddmmyyyy(today.addDays(-2)));
        fill(s.get(), "D7", ddmmyyyy(today));
        QCOMPARE(column(s.get(), 3), QStringList({"CHEQUE 1"}));
        expectTotals("0,00");

        // Upper case lists the same movements as lower case.
        fill(s.get(), "D6", ddmmyyyy(today.addDays(-30)));
        fill(s.get(), "E1", "SEGREDO");
        QCOMPARE(column(s.get(), 9).size(), 3);
        fill(s.get(), "E1", "segredo");
        QCOMPARE(column(s.get(), 9).size(), 3);
        QCOMPARE(column(s.get(), 3), QStringList({"DEPÓSITO", "CHEQUE 2", "CHEQUE 1"}));  // by operation date

        // "VALOR" lists from the smallest amount up, by due date whatever the period kind.
        auto* order = child<QComboBox>(s.get(), "Combo1");
        // Setting the index in code does not emit activated, the signal a user's choice sends, so
        // the test emits it itself.
        order->setCurrentIndex(5);
        emit order->activated(5);
        testing::settle();
        // The debit column is followed by the credit column, three rows each. Read row by row the
        // amounts are 100,00, 200,00 and 1.000,00, with the deposit last as the only credit.
        QCOMPARE(column(s.get(), 5) + column(s.get(), 6), QStringList({"100,00", "200,00", "", "", "", "1.000,00"}));

        // An unknown access text empties the box and the listing, so the previous account's
        // movements do not stay on view.
        fill(s.get(), "E1", "nenhuma");
        QCOMPARE(p->last(), QString("Conta não encontrada."));
        QCOMPARE(textOf(s.get(), "E1"), QString());
        QCOMPARE(column(s.get(), 9).size(), 0);
    }

    void selectAlterAndDelete()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope p;
        // A rate of 1 % makes the taxes easy to follow: ,10 on 10,00 and ,30 on 30,00.
        saveAccount("0001", "A", "1", "1,00");
        auto s = testing::open<EXTRATO>();
        fill(s.get(), "E1", "a");
        // With nothing selected the delete command only explains how to select a movement.
        click(s.get(), "Command4");
        QVERIFY(p->last().startsWith("Para apagar um lançamento, de um clique"));

        post(s.get(), *p, kDebit, "BOLETO", "10,00");
        post(s.get(), *p, kDebit, "LUZ", "30,00");
        // Marks BOLETO as cleared, to show further down that altering a movement keeps its mark.
        doubleClickRow(s.get(), 0);
        auto* grid = child<QTableView>(s.get(), "Grid1");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Enter on the current row selects the movement and copies it into the entry row.
        testing::pressEnter(grid);
        QCOMPARE(p->last(), QString("Lançamento selecionado."));
        QCOMPARE(textOf(s.get(), "D3"), QString("BOLETO"));
        QCOMPARE(textOf(s.get(), "D5"), QString("10,00"));

        fill(s.get(), "D5", "50,00");
        fill(s.get(), "D3", "BOLETO ÁGUA");
        click(s.get(), "Command3");
        QCOMPARE(column(s.get(), 3), QStringList({"BOLETO ÁGUA", "LUZ"}));
        // 1 % of the new 50,00 is ,50; with the ,30 of LUZ the total in D12 is 0,80.
        QCOMPARE(column(s.get(), 7), QStringList({",50", ",30"}));  // the tax follows the new amount
        QCOMPARE(column(s.get(), 8), QStringList({"OK", ""}));      // and the mark stays
        QCOMPARE(textOf(s.get(), "D12"), QString("0,80"));

        // No new selection is made after the alteration, and the command still deletes the altered
        // movement.
        click(s.get(), "Command4");
        QCOMPARE(column(s.get(), 3), QStringList({"LUZ"}));
        // After the deletion the screen no longer holds an account: its data are blank and SL is
        // zero until an access text is entered again.
        QCOMPARE(textOf(s.get(), "E2"), QString());
        QCOMPARE(textOf(s.get(), "SL"), QString("0,00"));
        // Counting the messages shows that posting without an account gives one refusal and never
        // reaches the confirmation.
        const int shown = p->shown.size();
        post(s.get(), *p, kDebit, "NOVO", "1,00");
        QCOMPARE(p->shown.size(), shown + 1);
        QCOMPARE(p->last(), QString("Conta não encontrada."));
        // Drops the Yes that post queued, since no question used it up.
        p->answers.clear();
    }

    // The amount shows "#,##0.00" when left; a movement selected in one account is no longer
    // selected once another account is loaded, so "A&ltera" cannot move it there; coming back
    // from another window puts the focus on the access text.
    void amountSelectionAndFocus()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope p;
        saveAccount("0001", "A", "1");
        saveAccount("0002", "B", "2");
        auto s = testing::open<EXTRATO>();
        fill(s.get(), "E1", "a");
        fill(s.get(), "D5", "1234,5");
        QCOMPARE(textOf(s.get(), "D5"), QString("1.234,50"));
        post(s.get(), *p, kDebit, "BOLETO", "10,00");
        auto* grid = child<QTableView>(s.get(), "Grid1");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        testing::pressEnter(grid);
        QVERIFY(!s->selected().isEmpty());

        fill(s.get(), "E1", "b");
        QCOMPARE(textOf(s.get(), "E2"), QString("2"));
        // Loading account B has dropped the selection made in account A.
        QVERIFY(s->selected().isEmpty());
        fill(s.get(), "D3", "OUTRA CONTA");
        fill(s.get(), "D5", "10,00");
        // Nothing is selected, so the alteration typed above must leave BOLETO as it was, in
        // account 0001.
        click(s.get(), "Command3");
        QCOMPARE(db::selectText(kMovementsFile, "SELECT E1 || '|' || D3 FROM BAN"), QString("0001|BOLETO"));

        // The focus starts on another box, so finding it on E1 later proves that the return to the
        // window moved it.
        child(s.get(), "D3")->setFocus();
        QWidget other;
        other.show();
        other.activateWindow();
        // Both activations are waited for, because the window system delivers them asynchronously;
        // without the wait the screen might never lose and regain the active state.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        // Retried instead of checked once, as the focus may move only when later events are
        // processed.
        QTRY_VERIFY(child(s.get(), "E1")->hasFocus());
        // Entering by the window's return keeps the statement of the account shown.
        QCOMPARE(textOf(s.get(), "E2"), QString("2"));
    }

    void registryLookUpSaveAndDelete()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope p;
        saveAccount("0001", "PRIMEIRA", "111");
        auto s = testing::open<BANCOS>();
        // The screen opens ready for a new account, with the code after the highest one stored
        // here: 0001 exists, so 0002.
        QCOMPARE(textOf(s.get(), "B1"), QString("0002"));

        fill(s.get(), "B2", "primeira");
        QCOMPARE(textOf(s.get(), "B1"), QString("0001"));
        QCOMPARE(textOf(s.get(), "B3"), QString("MARIA DAS GRAÇAS"));
        QCOMPARE(textOf(s.get(), "B7"), QString("500,00"));

        // A text of no account proposes a new code: the save leaves the account shown before alone.
        fill(s.get(), "B2", "segunda");
        QCOMPARE(textOf(s.get(), "B1"), QString("0002"));
        // The fields of the account shown before are emptied too, so they cannot be saved under
        // the new code by mistake.
        QCOMPARE(textOf(s.get(), "B3"), QString());
        fill(s.get(), "B3", "JOSÉ");
        // The number already belongs to 0001, so the first save is refused; only the changed
        // number goes through.
        fill(s.get(), "B4", "111");
        fill(s.get(), "B6", "ITAÚ");
        click(s.get(), "Command1");
        QCOMPARE(p->last(), QString("Número de conta já cadastrado, [Verifique]."));
        fill(s.get(), "B4", "222");
        click(s.get(), "Command1");
        QCOMPARE(p->last(), QString("Operação realizada com sucesso."));
        QCOMPARE(bankAccountByCode("0001")->holder(), QString("MARIA DAS GRAÇAS"));
        QCOMPARE(bankAccountByCode("0002")->bank(), QString("ITAÚ"));
        // The access text was typed in lower case and is found in upper case.
        QCOMPARE(findAccountByAccessText("SEGUNDA").account.code, QString("0002"));

        p->answer(ui::Answer::Yes);
        // The account just saved counts as loaded, so it can be deleted without being looked up
        // again.
        click(s.get(), "Command3");
        QCOMPARE(p->last(), QString("Exclusão realizada com sucesso."));
        QVERIFY(!bankAccountByCode("0002"));
        QVERIFY(bankAccountByCode("0001"));
        // With 0002 deleted, the same code is proposed again for the next new account.
        QCOMPARE(textOf(s.get(), "B1"), QString("0002"));
        QCOMPARE(textOf(s.get(), "B2"), QString());
    }

    // Grava and Apaga, by button or menu word, act on the account loaded by its access text: a
    // stored account's code typed in B1 afterwards is not touched.
    void commandsActOnTheLoadedAccount_data()
    {
        // Two commands, each by button and by menu, make four runs of the test, each with its own
        // folder.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Grava button") << "Command1" << false;
        QTest::newRow("Grava menu") << "Command1" << true;
        QTest::newRow("Apaga button") << "Command3" << false;
        QTest::newRow("Apaga menu") << "Command3" << true;
    }
    void commandsActOnTheLoadedAccount()
    {
        QFETCH(QString, command);
        QFETCH(bool, byMenu);
        testing::ProgramFolder folder;
        testing::PrompterScope p;
        saveAccount("0001", "PRIMEIRA", "111");
        saveAccount("0002", "SEGUNDA", "222");
        auto s = testing::open<BANCOS>();
        fill(s.get(), "B2", "primeira");
        // An unsaved change on the loaded account: if it turned up in either stored account, the
        // refused command would have written something.
        fill(s.get(), "B3", "OUTRO TITULAR");
        auto* b1 = child<QLineEdit>(s.get(), "B1");
        b1->setFocus();
        // Selecting the text first makes the typed code replace the old one instead of being added
        // to it.
        b1->selectAll();
        QTest::keyClicks(b1, "0002");
        // Forgets earlier messages, so that the next check sees only what this command says.
        p->clear();
        if (byMenu) QVERIFY(testing::triggerMenu(s.get(), command == "Command1" ? "Grava" : "Apaga"));
        else click(s.get(), qPrintable(command));
        QCOMPARE(p->last(), ui::kNotLoaded);
        // Both accounts keep the holder saveAccount gave them, so OUTRO TITULAR was written to
        // neither, and neither was deleted.
        QCOMPARE(bankAccountByCode("0002")->holder(), QString("MARIA DAS GRAÇAS"));
        QCOMPARE(bankAccountByCode("0001")->holder(), QString("MARIA DAS GRAÇAS"));
        QCOMPARE(findAccountByAccessText("SEGUNDA").account.code, QString("0002"));

        // Back on the loaded code the command acts on the loaded account.
        b1->setFocus();
        b1->selectAll();
        QTest::keyClicks(b1, "0001");
        p->clear();
        // Only the deletion asks before acting; a Yes queued for the save would go unused.
        if (command == "Command3") p->answer(ui::Answer::Yes);
        // The button is used here in the menu rows as well; the two ways differ only in the
        // refused attempt above.
        click(s.get(), qPrintable(command));
        if (command == "Command1") {
            QCOMPARE(p->last(), QString("Operação realizada com sucesso."));
            QCOMPARE(bankAccountByCode("0001")->holder(), QString("OUTRO TITULAR"));
        } else {
            // The question names the holder as stored, not the OUTRO TITULAR typed on the screen
            // and never saved.
            QCOMPARE(p->shown.first().text, QString("Confirma exclusão de 0001 - MARIA DAS GRAÇAS?"));
            QCOMPARE(p->last(), QString("Exclusão realizada com sucesso."));
            QVERIFY(!bankAccountByCode("0001"));
        }
        QVERIFY(bankAccountByCode("0002"));
    }

    // Another station changes or deletes the account after it was loaded: Grava asks before writing
    // over it (No writes nothing), and neither command brings a deleted account back.
    void staleAccount()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope p;
        saveAccount("0001", "PRIMEIRA", "111");
        auto s = testing::open<BANCOS>();
        fill(s.get(), "B2", "primeira");
        // Typed but not saved, so a save would change the bank while the other station changes the
        // number.
        fill(s.get(), "B6", "CAIXA");
        saveAccount("0001", "PRIMEIRA", "111-X");  // the other station

        p->answer(ui::Answer::No);
        click(s.get(), "Command1");
        QCOMPARE(p->last(), db::kChangedMeanwhile);
        // After No the other station's number stands and CAIXA was not written.
        QCOMPARE(bankAccountByCode("0001")->number(), QString("111-X"));
        QCOMPARE(bankAccountByCode("0001")->bank(), QString("BANCO DO BRASIL"));
        // Agreeing to the deletion is not enough: an account changed since it was loaded is kept,
        // and the screen says so.
        p->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        QCOMPARE(p->last(), ui::kChangedBeforeCommand);
        QVERIFY(bankAccountByCode("0001"));

        QVERIFY(deleteBankAccount("0001").found);
        for (const char* command : {"Command1", "Command3"}) {
            // The save reports the missing account without asking, while the deletion asks first
            // and needs its Yes.
            if (QByteArray(command) == "Command3") p->answer(ui::Answer::Yes);
            click(s.get(), command);
            QCOMPARE(p->last(), db::kDeletedMeanwhile);
            QVERIFY(!bankAccountByCode("0001"));
        }
    }

    // A new account whose proposed code another station took meanwhile is not written over it.
    void newAccountCodeTakenMeanwhile()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope p;
        auto s = testing::open<BANCOS>();
        // An empty registry proposes the first code.
        QCOMPARE(textOf(s.get(), "B1"), QString("0001"));
        fill(s.get(), "B2", "nova");
        fill(s.get(), "B3", "JOSÉ");
        fill(s.get(), "B4", "333");
        fill(s.get(), "B6", "ITAÚ");
        // The other station saves under the code this screen is still proposing.
        saveAccount("0001", "DA OUTRA", "111");
        p->answer(ui::Answer::No);
        click(s.get(), "Command1");
        QCOMPARE(p->last(), db::kChangedMeanwhile);
        QCOMPARE(bankAccountByCode("0001")->number(), QString("111"));
        // Answering No stores the new account under no code at all, not even the next free one.
        QVERIFY(!findAccountByAccessText("NOVA").found);
    }

    void statementPrint()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope p;
        saveAccount("0001", "A", "123-4");
        auto s = testing::open<EXTRATO>();
        // Printing needs a loaded account; before that there is only the message.
        click(s.get(), "Command5");
        QCOMPARE(p->last(), QString("Realize a consulta antes da impressão."));

        fill(s.get(), "E1", "A");
        post(s.get(), *p, kDebit, "ALUGUEL", "1234,56");
        post(s.get(), *p, kCredit, "VENDAS", "789,00");
        QList<report::Request> runs;
        // The hook takes the place of the output device: it records each request and reports
        // success, so no preview opens during the test.
        const auto previous = report::setDeviceHook([&](const report::Request& r) {
            runs << r;
            return db::Result::success();
        });
        p->answer(ui::Answer::Yes);
        click(s.get(), "Command5");
        // Put back at once, because the hook refers to the local list of runs and the PDF further
        // down has to be produced for real.
        report::setDeviceHook(previous);
        QCOMPARE(p->shown.last().text, QString("Deseja visualizar a impressão?"));
        QCOMPARE(runs.size(), 1);
        QVERIFY(runs[0].output == report::Output::Preview);

        // The print table is filtered by this instance's id, so rows of another running copy would
        // not be counted.
        const auto rows = *db::selectRows(kStatementPrintFile, "SELECT * FROM Rela2 WHERE INSTANCE = ? ORDER BY CODIGO",
                                          {workrows::instanceId()});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("DD").toLongLong(), 12345600LL);
        // A movement fills only its own side; the other column is null, not zero, and so is told
        // apart from an amount of 0,00.
        QVERIFY(rows[0].value("CC").isNull());
        QCOMPARE(rows[1].value("CC").toLongLong(), 7890000LL);
        QVERIFY(rows[1].value("DD").isNull());
        // Balance plus limit: 789,00 - 1.234,56 + 500,00 = 54,44, the same on paper as on the
        // screen.
        QCOMPARE(Money::fromVariant(rows[0].value("SL")).toString(), textOf(s.get(), "SL"));

        // The recorded request is reused with only its output and path changed, so the PDF is
        // printed from the rows the screen prepared.
        report::Request pdf = runs[0];
        pdf.output = report::Output::Pdf;
        QTemporaryDir out;
        pdf.pdfPath = out.filePath("r8.pdf");
        QVERIFY(report::run(pdf).ok);
        const QStringList lines = pdfText(pdf.pdfPath).split('\n');
        // Gives the first line containing the text, or an empty string, which makes the position
        // checks below fail.
        const auto lineWith = [&](const QString& t) {
            for (const QString& l : lines)
                if (l.contains(t)) return l;
            return QString();
        };
        const QString header = lineWith("Histórico");
        // One past the heading's last letter: 6 is the length of "Débito" and 7 that of "Crédito".
        const int debitEnd = header.indexOf("Débito") + 6;
        const int creditEnd = header.indexOf("Crédito") + 7;
        // A heading not found has index -1, giving 5 for the debit, so the test stops here instead
        // of comparing meaningless positions.
        QVERIFY(debitEnd > 6 && creditEnd > debitEnd);
        const QString debit = lineWith("ALUGUEL");
        const QString credit = lineWith("VENDAS");
        // Right-aligned amounts end under their own column's heading.
        QVERIFY2(qAbs(debit.indexOf("1.234,56") + 8 - debitEnd) <= 2, qPrintable(header + "\n" + debit));
        // Two characters of tolerance, since the text layout only approximates the positions on
        // the page.
        QVERIFY2(qAbs(credit.indexOf("789,00") + 6 - creditEnd) <= 2, qPrintable(header + "\n" + credit));
        QVERIFY(lineWith("Saldo + limite").contains(textOf(s.get(), "SL")));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestBankScreens)
#include "test_bank_screens.moc"

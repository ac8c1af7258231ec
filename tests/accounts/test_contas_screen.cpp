// The accounts entry screen as a user works it: saves with and without settling, a payable's
// bank debit, the due-today list, "Relança" and its race with another station, a locked cash
// book, and the customer picker.
#include "accounts/core/accounts.h"
#include "accounts/core/entry.h"
#include "accounts/ui/contas.h"
#include "accounts/screens.h"
#include "fixtures.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"

#include "common/datafolder.h"
#include "common/dates.h"
#include "common/testing/screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace accounts;
using namespace testing;

namespace {

// Read once at program start, in the text form the screens use for dates.
const QString kToday = dates::today();

// The code and the number are kept different on purpose: the screen lists B4, while a bank
// movement must store the code in E1.
void addBankAccount(const QString& code, const QString& number)
{
    db::Transaction tx(cash::kBanksFile);
    QVERIFY(db::insertRow(tx, cash::kBanksFile, "BANCOS",
                          {{"CODIGO", code}, {"B3", "ÓTICA"}, {"B4", number}, {"B6", "BANCO DO BRASIL"}}));
    QVERIFY(tx.commit());
}

// This CADA is the customer table of Cada.Mdb, with the name in A1 and the phone in A4. The
// accounts table has the same name but is reached through kAccountsFile.
void addCustomer(const QString& code, const QString& name, const QString& phone)
{
    db::Transaction tx(QStringLiteral("Cada.Mdb"));
    QVERIFY(db::insertRow(tx, QStringLiteral("Cada.Mdb"), "CADA", {{"CODIGO", code}, {"A1", name}, {"A4", phone}}));
    QVERIFY(tx.commit());
}

// A1 is the same on each call, which is enough because no test adds more than one supplier.
void addSupplier(const QString& name)
{
    db::Transaction tx(QStringLiteral("FORNEx.MDB"));
    QVERIFY(db::insertRow(tx, QStringLiteral("FORNEx.MDB"), "CLI", {{"A1", "0001"}, {"A2", name}}));
    QVERIFY(tx.commit());
}

// Stores an account without going through the screen, for tests that need rows already present or
// written while the screen is open.
void append(const QString& op, const QDate& due, const char* amount, const QString& history = "Conta")
{
    QVERIFY(!fixtures::account(op, due, *Money::parse(QString::fromUtf8(amount)), history).isEmpty());
}

using fixtures::count;

// A wrong number of rows only logs a warning here. With no row the map is empty, so the caller's
// comparisons fail; with several, the first is returned.
QVariantMap onlyRow(const QString& file, const QString& sql)
{
    const auto rows = db::selectRows(file, sql);
    if (!rows || rows->size() != 1) qWarning("expected one row in %s", qPrintable(file));
    return rows && !rows->isEmpty() ? rows->first() : QVariantMap();
}

// Follows a user's steps: enter the box, pick the text, leave with Enter. Leaving matters, because
// the screen reacts then, for example by opening the bank list. A text that is not in the list
// gives index -1, which selects nothing.
void choose(QWidget* s, const char* combo, const QString& text)
{
    auto* c = child<QComboBox>(s, combo);
    c->setFocus(Qt::TabFocusReason);
    settle();
    c->setCurrentIndex(c->findText(text));
    pressEnter(c);
}

// Types an account: operation, due date, amount, history (the rest as given).
void typeAccount(QWidget* s, const QString& op, const QString& due, const QString& amount, const QString& history)
{
    // The operation goes first, and leaving it with "Pagar" enables the bank list, so a caller can
    // choose a bank after this helper.
    choose(s, "D1", op);
    fill(s, "D3", due);
    fill(s, "D5", amount);
    fill(s, "D6", history);
}

} // namespace

// Tests drive the screen through its widgets and then read the files directly, so they check what
// was stored and not just what is displayed. Each starts on its own folder, and records needed by
// the screen's lists are added before it opens.
class TestContasScreen : public QObject {
    Q_OBJECT
    fixtures::FolderPerTest m_folder;
private slots:
    void init() { m_folder.start(); }
    void cleanup() { m_folder.stop(); }

    void opensWithTodayAndEveryName()
    {
        addCustomer("000001", "Zélia Souza", "3333-1111");
        addSupplier("Atacado Lentes");
        addBankAccount("0001", "1234-5");
        auto s = open<Contas>();
        QCOMPARE(textOf(s.get(), "D1"), kPayable);
        QCOMPARE(textOf(s.get(), "D2"), kToday);
        QCOMPARE(textOf(s.get(), "D3"), kToday);
        QCOMPARE(textOf(s.get(), "D5"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "D11"), QString("0,00"));
        auto* names = child<QComboBox>(s.get(), "D9");
        // One customer and one supplier; the bank account added above must not appear among the
        // names.
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->itemText(0), QString("Zélia Souza"));  // customers first, then suppliers
        QCOMPARE(names->itemText(1), QString("Atacado Lentes"));
        auto* bank = child<QComboBox>(s.get(), "Combo1");
        // "Pagar" is already shown at opening, yet the bank list stays closed until the operation
        // box has been left once.
        QVERIFY(!bank->isEnabled());
        choose(s.get(), "D1", kPayable);  // leaving with "Pagar" opens the bank list
        QVERIFY(bank->isEnabled());
    }

    // "INCLUIR E BAIXAR" of a receivable: settled, a cash credit, and never the bank.
    void settledReceivableWithBankPostsCashOnly()
    {
        addBankAccount("0007", "1234-5");
        PrompterScope prompts;
        auto s = open<Contas>();
        // A bank can be chosen only while the operation is "Pagar". It is picked first and the
        // operation then changed, so the save runs with a bank left over that must be ignored.
        choose(s.get(), "D1", kPayable);
        choose(s.get(), "Combo1", "1234-5");
        typeAccount(s.get(), kReceivable, "20/05/2031", "150,25", "Venda a prazo");
        fill(s.get(), "D4", "NF 77");
        // CN makes the save settle the account at once, which brings the cash book into the same
        // save.
        child<QCheckBox>(s.get(), "CN")->setChecked(true);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        // The first prompt is the question, which names the operation; the last is the result.
        QCOMPARE(prompts->shown.first().text, QString("Confirma inclusão em:Receber"));
        QCOMPARE(prompts->last(), QString("Inclusão realizada com sucesso."));
        const QVariantMap a = onlyRow(kAccountsFile, "SELECT * FROM CADA");
        QCOMPARE(a["BX"].toString(), kSettled);
        // The settlement takes the due date, while the cash entry below is dated today.
        QCOMPARE(a["PG"].toString(), QString("2031-05-20"));
        // Stored in ten-thousandths: 150,25 x 10000 = 1502500.
        QCOMPARE(a["VP"].toLongLong(), 1502500LL);
        QCOMPARE(a["D5"].toLongLong(), 1502500LL);
        const QVariantMap c = onlyRow(cash::kCashFile, "SELECT * FROM Cada");
        QCOMPARE(c["A2"].toString(), cash::kCredit);
        QCOMPARE(c["A1"].toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(c["A3"].toString(), QString("NF 77"));
        QCOMPARE(c["A5"].toLongLong(), 1502500LL);
        QCOMPARE(c["A6"].toString(), QString("Venda a prazo"));
        QCOMPARE(count(cash::kMovementsFile, "SELECT COUNT(*) FROM BAN"), 0);
        QCOMPARE(count(kDateLogFile, "SELECT COUNT(*) FROM Dt"), 1);
        // Cleared, with the operation and the box cleared.
        QCOMPARE(textOf(s.get(), "D6"), QString());
        // The operation still reads "Receber" after the save, while the history is empty and the
        // check box clear.
        QCOMPARE(textOf(s.get(), "D1"), kReceivable);
        QVERIFY(!child<QCheckBox>(s.get(), "CN")->isChecked());
    }

    // A payable with a bank account, box clear: an open row and a scheduled debit.
    void payableWithBankKeepsADebitCarryingTheDueDate()
    {
        addBankAccount("0003", "9876-0");
        PrompterScope prompts;
        auto s = open<Contas>();
        typeAccount(s.get(), kPayable, "10/06/2031", "80,00", "Aluguel");
        fill(s.get(), "D4", "BOLETO 5");
        // Chosen after the operation has been left, since the bank list is disabled before that.
        choose(s.get(), "Combo1", "9876-0");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Inclusão realizada com sucesso."));
        const QVariantMap a = onlyRow(kAccountsFile, "SELECT * FROM CADA");
        QCOMPARE(a["BX"].toString(), kOpen);
        QVERIFY(a["PG"].isNull());
        // The account is still open, so no money has moved and the cash book stays empty; only the
        // bank gets a scheduled row.
        QCOMPARE(count(cash::kCashFile, "SELECT COUNT(*) FROM Cada"), 0);
        const QVariantMap m = onlyRow(cash::kMovementsFile, "SELECT * FROM BAN");
        QCOMPARE(m["E1"].toString(), QString("0003"));  // the account's code, never its access text
        QCOMPARE(m["E2"].toString(), QString("9876-0"));
        // D1 of the movement is the day of entry, and D4 below is the due date.
        QCOMPARE(m["D1"].toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(m["D2"].toString(), cash::kDebit);
        QCOMPARE(m["D3"].toString(), QString("Aluguel"));
        QCOMPARE(m["D4"].toString(), QString("2031-06-10"));
        QCOMPARE(m["D5"].toLongLong(), 800000LL);
        QCOMPARE(m["D20"].toString(), QString("BOLETO 5"));
    }

    // Closing the open accounts search puts the focus on the operation.
    void closingTheSearchFocusesTheOperation()
    {
        PrompterScope prompts;
        auto s = open<Contas>();
        // The focus starts on another box, so the final check proves that closing the search moved
        // it.
        child(s.get(), "D5")->setFocus();
        bool closed = false;
        // The click does not return while the modal search is open. The timer's function runs
        // inside the dialog's own event loop and closes it; otherwise the test would hang.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            settle();
            QCOMPARE(QApplication::activeModalWidget()->objectName(), QString("BUSCON"));
            QApplication::activeModalWidget()->close();
            closed = true;
        });
        click(s.get(), "Command4");
        // Shows that the function ran to its end; a failed check inside it returns from the
        // function alone.
        QVERIFY(closed);
        QWidget* d1 = child(s.get(), "D1");
        // An editable combo box may hand the focus to its inner line edit, so a descendant of D1
        // is accepted too.
        QVERIFY(s->focusWidget() == d1 || d1->isAncestorOf(s->focusWidget()));
    }

    void refusalsStoreNothing()
    {
        PrompterScope prompts;
        auto s = open<Contas>();
        // Two ways to store nothing: answering No, then answering Yes with the history left empty.
        // The single count further down covers both clicks.
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command1");
        fill(s.get(), "D5", "10,00");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("O campo [Histórico], não pode ficar em branco."));
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 0);
        // A refused save keeps what was typed, so the user can complete it.
        QCOMPARE(textOf(s.get(), "D5"), QString("10,00"));
    }

    // An empty due date is today: the account joins the due-today list and its total, which
    // stay on the cleared screen; the list shows only the operation asked for.
    void dueTodayList()
    {
        // These get codes 000001 to 000003. Only the first is both payable and due today; the
        // others differ in operation or in date.
        append(kPayable, QDate::currentDate(), "10,00");
        append(kReceivable, QDate::currentDate(), "0,50");
        append(kPayable, QDate::currentDate().addDays(1), "99,00");
        PrompterScope prompts;
        auto s = open<Contas>();
        click(s.get(), "Command11");
        QCOMPARE(gridColumn(s.get(), "Grid1", 7), QStringList{"000001"});
        QCOMPARE(textOf(s.get(), "D11"), QString("10,00"));
        typeAccount(s.get(), kPayable, "", "1500,00", "Fornecedor");
        // Emptied again just before the save, so that the box holds no date when the button is
        // clicked.
        child<QLineEdit>(s.get(), "D3")->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        // Three accounts exist already, so the one typed here is 000004.
        QCOMPARE(db::selectText(kAccountsFile, "SELECT D3 FROM CADA WHERE CODIGO = '000004'"),
                 QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(gridColumn(s.get(), "Grid1", 7), (QStringList{"000001", "000004"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), (QStringList{"10,00", "1.500,00"}));
        // 10,00 + 1500,00. This box shows no thousands separator, while the grid shows "1.500,00".
        QCOMPARE(textOf(s.get(), "D11"), QString("1510,00"));
        choose(s.get(), "D1", kReceivable);
        click(s.get(), "Command11");
        QCOMPARE(gridColumn(s.get(), "Grid1", 7), QStringList{"000002"});
        // The grid writes amounts below one without the leading zero, so 0,50 appears as ",50".
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), QStringList{",50"});
    }

    void relaunchCopiesTheLastAccount()
    {
        PrompterScope prompts;
        auto s = open<Contas>();
        click(s.get(), "Command3");  // empty table: nothing copied, the first code proposed
        QCOMPARE(prompts->last(), QString("Conta relançada, digite o novo vencimento e inclua."));
        QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        // Added while the screen is open: the next click must read the table again and not reuse
        // what it found the first time.
        append(kReceivable, QDate(2030, 1, 31), "45,00", "Mensalidade");
        click(s.get(), "Command3");
        QCOMPARE(textOf(s.get(), "NN"), QString("000002"));
        QCOMPARE(textOf(s.get(), "D1"), kReceivable);
        // Thirty days after 31 January 2030 is 2 March: 28 days reach the end of February and two
        // more follow. The copied date is not moved by a calendar month.
        QCOMPARE(textOf(s.get(), "D3"), QString("02/03/2030"));
        QCOMPARE(textOf(s.get(), "D5"), QString("45,00"));
        QCOMPARE(textOf(s.get(), "D6"), QString("Mensalidade"));
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Inclusão realizada com sucesso."));
        QCOMPARE(db::selectText(kAccountsFile, "SELECT D3 FROM CADA WHERE CODIGO = '000002'"), QString("2030-03-02"));
    }

    // Station A re-launches; station B saves first and takes the proposed code: A is refused.
    void relaunchRaceWithAnotherStation()
    {
        // Takes 000001, so the relaunch below proposes 000002, the very code the other station
        // then inserts.
        append(kPayable, QDate(2030, 1, 10), "10,00");
        PrompterScope prompts;
        auto s = open<Contas>();
        click(s.get(), "Command3");
        QCOMPARE(textOf(s.get(), "NN"), QString("000002"));
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "stationB");
            other.setDatabaseName(datafolder::dbPath(kAccountsFile));
            QVERIFY(other.open());
            // This connection is opened by hand, so the program's SQL functions are registered on
            // it before it writes.
            QVERIFY(db::registerFunctions(other));
            // The query is a temporary that ends with the statement, so nothing keeps the
            // connection in use when it is removed after the block.
            QVERIFY(QSqlQuery(other).exec("INSERT INTO CADA (CODIGO, D1, D5, BX) VALUES ('000002', 'Pagar', 10000, 'A')"));
            other.close();
        }
        QSqlDatabase::removeDatabase("stationB");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Este lançamento já foi incluido, [Verifique]."));
        // The first account and the other station's row; the refused one is not saved under the
        // next number instead.
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 2);
        // The refusal covers the whole save, so no date is logged either.
        QCOMPARE(count(kDateLogFile, "SELECT COUNT(*) FROM Dt"), 0);
    }

    // Another station holds the cash book: nothing of the save is stored.
    void lockedCashBookStoresNothing()
    {
        PrompterScope prompts;
        auto s = open<Contas>();
        typeAccount(s.get(), kReceivable, "01/02/2031", "30,00", "Venda");
        // Settling on entry is what makes this save need the cash book, the file about to be
        // locked.
        child<QCheckBox>(s.get(), "CN")->setChecked(true);
        // Shortens the wait for the lock. The connections are then closed, so the save opens new
        // ones.
        db::setBusyTimeout(200);
        db::closeAll();
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath(cash::kCashFile));
        QVERIFY(other.open());
        {
            QSqlQuery oq(other);
            // Holds the write lock on the cash file alone; the accounts file and the date log
            // remain free.
            QVERIFY(oq.exec("BEGIN IMMEDIATE"));
            prompts->answer(ui::Answer::Yes);
            click(s.get(), "Command1");
            QVERIFY(oq.exec("ROLLBACK"));
        }
        other.close();
        // The handle must be released before removeDatabase, as Qt expects no user of the
        // connection to be left.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        db::setBusyTimeout(5000);
        db::closeAll();
        QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
        // The accounts file was not locked, so an empty table here shows that the save is all or
        // nothing across its files.
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 0);
        QCOMPARE(count(kDateLogFile, "SELECT COUNT(*) FROM Dt"), 0);
        QCOMPARE(textOf(s.get(), "D6"), QString("Venda"));  // the typed account stays
    }

    // The name box reads its list a page at a time: whatever the page size, customers then
    // suppliers, each once; the type-ahead reaches a supplier when no customer starts so.
    void entryNamesReadInPages()
    {
        addCustomer("000001", "Zélia Souza", "1");
        addCustomer("000002", "ana lima", "2");
        addCustomer("000003", "Bruno Dias", "3");
        addSupplier("Atacado Lentes");
        // The unpaged list is the reference that each page size must reproduce, in order and
        // without gaps or repeats.
        const QStringList whole = *entryNames();
        // There are four names, three customers and one supplier. Size 3 ends a page exactly
        // between the two groups, size 4 fills one page exactly, and size 10 is never filled.
        for (int size : {1, 2, 3, 4, 10}) {
            QList<QStringList> rows;
            // Ten rounds are more than four names need at any size; the limit stops the loop if a
            // page failed to advance.
            for (int i = 0; i < 10; ++i) {
                // A page continues after the last row of the previous one, and a null pointer asks
                // for the first page.
                const auto page = entryNamesPage(rows.isEmpty() ? nullptr : &rows.last(), size);
                QVERIFY(page);
                rows += *page;
                // A page shorter than asked for is the last. When the names fill the last page
                // exactly, as with size 4, one more read returns an empty page.
                if (page->size() < size) break;
            }
            QStringList names;
            for (const QStringList& r : rows) names << r.first();
            QCOMPARE(names, whole);
        }
        QCOMPARE(entryNameStartingWith("AN"), QString("ana lima"));
        // No customer begins with "at", so the search goes on to the suppliers. Case is ignored in
        // both groups.
        QCOMPARE(entryNameStartingWith("at"), QString("Atacado Lentes"));
        QCOMPARE(entryNameStartingWith("x"), QString());
    }

    void customerNameFillsThePhoneAndASupplierDoesNot()
    {
        addCustomer("000001", "Ana Lima", "3333-2222");
        addSupplier("Atacado Lentes");
        auto s = open<Contas>();
        fill(s.get(), "D10", "9999-0000");
        // A supplier leaves the typed phone as it is; the customer chosen next replaces it with
        // the phone on file.
        fill(s.get(), "D9", "Atacado Lentes");
        QCOMPARE(textOf(s.get(), "D10"), QString("9999-0000"));
        fill(s.get(), "D9", "Ana Lima");
        QCOMPARE(textOf(s.get(), "D10"), QString("3333-2222"));
    }

    void pickerPutsTheCustomerIntoTheScreen()
    {
        addCustomer("000001", "Maria José", "3232-0001");
        addCustomer("000002", "José Carlos", "3232-0002");
        addCustomer("000003", "Ana Paula", "3232-0003");
        auto s = open<Contas>();
        // The picker is modal, so its steps are scheduled before the click that opens it and run
        // in its event loop.
        QTimer::singleShot(0, [] {
            auto* p = qobject_cast<PSCONTA*>(QApplication::activeModalWidget());
            QVERIFY(p);
            // The text is found anywhere in the name and in either case: "josé" finds both "José
            // Carlos" and "Maria José".
            fill(p, "NOME", "josé");
            auto* list = child<QListView>(p, "RESU");
            QCOMPARE(list->model()->rowCount(), 2);
            // Results are listed by name and not by code: José Carlos has the later code but comes
            // first, so row 1 is Maria José.
            QCOMPARE(list->model()->index(0, 0).data().toString(), QString("José Carlos"));
            emit list->doubleClicked(list->model()->index(1, 0));
        });
        click(s.get(), "Command9");
        QCOMPARE(textOf(s.get(), "D9"), QString("Maria José"));
        QCOMPARE(textOf(s.get(), "D10"), QString("3232-0001"));
    }
};

// The screens are real widgets, so this test needs the QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestContasScreen)
#include "test_contas_screen.moc"

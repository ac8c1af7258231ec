// The cash search and maintenance screen as a user works it: the list and its sums, the queries,
// the three wipes behind the access word, and the change of that word.
#include "accounts/core/accounts.h"
#include "accounts/ui/buscaixa.h"
#include "cash/core/accessword.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"

#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/testing/screens.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace accounts;
using namespace testing;

namespace {

// Goes through postEntry, as a real posting does. A failed QVERIFY in a helper leaves only the
// helper: the test is marked as failed but continues.
void post(const QString& op, const QString& amount, const QDate& date, const QString& plano = {},
          const QString& history = "Venda")
{
    cash::Entry e;
    e.date = date;
    e.operation = op;
    e.amount = *Money::parse(amount);
    e.plano = plano;
    e.history = history;
    QVERIFY(cash::postEntry(e));
}

int count(const QString& file, const QString& table)
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// The model loads its rows a page at a time, so the pages are fetched until none is left. Without
// that, the size of the result would be the rows loaded so far and not the whole list.
QStringList column(QWidget* s, int c)
{
    auto* view = child<QTableView>(s, "DBGrid1");
    auto* model = view->model();
    while (model->canFetchMore({})) model->fetchMore({});
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
    return out;
}

// Stores one account and one bank movement in a single transaction over both files, so each wipe
// has a row to delete and a row of the other table that it must leave alone.
void fillOthers()
{
    db::Transaction tx({kAccountsFile, cash::kMovementsFile});
    Account a;
    a.operation = kReceivable;
    a.due = QDate::currentDate();
    a.amount = Money::fromReais(10);
    QVERIFY(!appendAccount(tx, a).isEmpty());
    cash::BankMovement m;
    m.account = "0001";
    m.kind = cash::kCredit;
    m.due = QDate::currentDate();
    m.amount = Money::fromReais(5);
    QVERIFY(!cash::appendBankMovement(tx, m).isEmpty());
    QVERIFY(tx.commit());
}

} // namespace

// Answers are queued on the PrompterScope before the action that asks for them, since the prompts
// are answered while the click or focus change is still running. Each test then reads the messages
// shown and counts the rows left in the files.
class TestCashSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup() { m_folder.reset(); }

    // Opening lists every entry ever made, a page at a time, while the sums cover 01/01/2000 to
    // today; the period, sub-account and ordered queries list and sum their own rows.
    void listAndQueries()
    {
        // Dated one day before the sums begin: it must appear in the list but not in the totals.
        post(cash::kCredit, "1.000,00", QDate(1999, 12, 31));
        // i % 20 spreads the 250 entries over 1 to 20 January. Days 1 to 10 get 13 each and days
        // 11 to 20 get 12.
        for (int i = 0; i < 250; ++i) post(cash::kCredit, "1,00", QDate(2024, 1, 1).addDays(i % 20), "Vendas-Balcão.");
        post(cash::kDebit, "30,00", QDate(2024, 1, 5), "Aluguel", "Aluguel janeiro");
        post(cash::kDebit, "2,50", QDate(2024, 3, 1), "aluguel", "Aluguel março");
        PrompterScope p;
        auto s = open<BUSCAIXA>();
        // 1 + 250 + 2 entries, more than the model loads at first.
        QCOMPARE(column(s.get(), 0).size(), 253);
        QCOMPARE(column(s.get(), 0).first(), QString("31/12/1999"));
        // A8 sums the credits, 250 x 1,00, without the 1.000,00 of 1999. A7 sums the debits, 30,00
        // + 2,50, and A9 is the difference, 217,50.
        QCOMPARE(textOf(s.get(), "A8"), QString("250,00"));
        QCOMPARE(textOf(s.get(), "A7"), QString("32,50"));
        QCOMPARE(textOf(s.get(), "A9"), QString("217,50"));
        QCOMPARE(textOf(s.get(), "A2"), QString("01/01/2000"));
        QCOMPARE(textOf(s.get(), "A3"), dates::today());

        // The period query; No keeps the list.
        child<QLineEdit>(s.get(), "A2")->setText("05/01/2024");
        child<QLineEdit>(s.get(), "A3")->setText("31/03/2024");
        p->answer(ui::Answer::No);
        // The question is asked when the focus leaves A3, so the focus is first put there and then
        // moved on to Combo2. Each move is settled before the next.
        child<QLineEdit>(s.get(), "A3")->setFocus(Qt::TabFocusReason);
        settle();
        child<QComboBox>(s.get(), "Combo2")->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(p->last(), QString("Confirma consulta?"));
        QCOMPARE(column(s.get(), 0).size(), 253);
        p->answer(ui::Answer::Yes);
        child<QLineEdit>(s.get(), "A3")->setFocus(Qt::TabFocusReason);
        settle();
        child<QComboBox>(s.get(), "Combo2")->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(column(s.get(), 0).size(), 198 + 2);  // days 5 to 20 of the 250 rows (6 x 13 + 10 x 12), the two debits
        QCOMPARE(textOf(s.get(), "A7"), QString("32,50"));

        // The sub-account query, without regard to case, in number order.
        p->answer(ui::Answer::Yes);
        // The two debits were posted under "Aluguel" and "aluguel", so finding both from "ALUGUEL"
        // shows that case is ignored.
        fill(s.get(), "Combo1", "ALUGUEL");
        QCOMPARE(p->last(), QString("Confirma consulta por plano?"));
        QCOMPARE(column(s.get(), 5), (QStringList{"Aluguel janeiro", "Aluguel março"}));
        QCOMPARE(textOf(s.get(), "A8"), QString("0,00"));
        // This sub-account has no credits, so the balance is 0,00 - 32,50.
        QCOMPARE(textOf(s.get(), "A9"), QString("-32,50"));

        // The ordered query lists every sub-account again and its sums follow.
        auto* order = child<QComboBox>(s.get(), "Combo2");
        order->setCurrentIndex(order->findText("VALOR"));
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the signal is emitted here.
        emit order->activated(order->currentIndex());
        const QStringList amounts = column(s.get(), 4);
        // The sub-account filter is dropped but the period stays: 198 credits and 2 debits, not
        // the 253 of the opening list.
        QCOMPARE(amounts.size(), 200);
        QCOMPARE(amounts.first(), QString("1,00"));
        QCOMPARE(amounts.last(), QString("30,00"));
        QCOMPARE(textOf(s.get(), "A8"), QString("198,00"));
        QCOMPARE(textOf(s.get(), "A7"), QString("32,50"));
        order->setCurrentIndex(order->findText("HISTÓRICO"));
        emit order->activated(order->currentIndex());
        QCOMPARE(column(s.get(), 5).first(), QString("Aluguel janeiro"));
        QVERIFY(!child<QPushButton>(s.get(), "Command6")->isVisible());
    }

    // The access word: lower case is accepted, a wrong word changes nothing and says nothing,
    // and after the wipe the next entry takes the first number.
    void wipeTheCashBook()
    {
        post(cash::kCredit, "10,00", QDate::currentDate());
        post(cash::kCredit, "20,00", QDate::currentDate());
        PrompterScope p;
        auto s = open<BUSCAIXA>();
        // One letter short of the right word. Only the password prompt may appear, with no refusal
        // message after it.
        p->answerText("TIRELUM");
        click(s.get(), "Command1");
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(p->shown[0].title, QString("Zera Caixa"));
        QCOMPARE(p->shown[0].text, QString("Digite a senha e clique no botão OK "));
        QCOMPARE(count(cash::kCashFile, "Cada"), 2);
        // Cancelling the prompt has the same effect as a wrong word: the two entries remain.
        p->answerCancel();
        click(s.get(), "Command1");
        QCOMPARE(count(cash::kCashFile, "Cada"), 2);
        p->clear();
        p->answerText("tireluma");
        click(s.get(), "Command1");
        QCOMPARE(p->last(), QString("Operação realizada."));
        QCOMPARE(count(cash::kCashFile, "Cada"), 0);
        // This wipe closes the screen, unlike the bank and accounts wipes, which leave it open.
        QVERIFY(!s->isVisible());
        // postEntry writes the number into the entry. Two entries had been posted before the wipe,
        // so this one gets 0000003; the number cannot come from the rows, since the table is
        // empty.
        cash::Entry e;
        e.date = QDate::currentDate();
        e.operation = cash::kCredit;
        QVERIFY(cash::postEntry(e));
        // The numbers given before the wipe are not given again.
        QCOMPARE(e.codigo, QString("0000003"));
    }

    // The bank and accounts wipes ask the word, then their question; each empties its own table.
    void wipeBanksAndAccounts()
    {
        fillOthers();
        PrompterScope p;
        auto s = open<BUSCAIXA>();
        p->answerText("nada");
        click(s.get(), "Command2");
        // With a wrong word the confirmation question is never reached; the password prompt is the
        // only thing shown.
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(count(cash::kMovementsFile, "BAN"), 1);
        p->answerText("tireluma");
        // The right word alone is not enough: answering No to the question keeps the row.
        p->answer(ui::Answer::No);
        click(s.get(), "Command2");
        QCOMPARE(p->last(), QString("Confirma exclusão de todas as contas em banco?"));
        QCOMPARE(count(cash::kMovementsFile, "BAN"), 1);
        p->answerText("tireluma");
        p->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        QCOMPARE(p->last(), QString("Operação realizada."));
        QCOMPARE(count(cash::kMovementsFile, "BAN"), 0);
        QCOMPARE(count(kAccountsFile, "CADA"), 1);
        p->answerText("TIRELUMA");
        p->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        // The last text shown is the success message, so the question is the one before it.
        QCOMPARE(p->shown[p->shown.size() - 2].text,
                 QString("Confirma exclusão de todas as contas a pagar, pagas, a receber e recebidas ?"));
        QCOMPARE(p->last(), QString("Operação realizada."));
        QCOMPARE(count(kAccountsFile, "CADA"), 0);
        QVERIFY(s->isVisible());
    }

    // Another station holding Ban.Mdb: nothing is deleted and the storage message is shown.
    void lockedBankWipe()
    {
        fillOthers();
        PrompterScope p;
        auto s = open<BUSCAIXA>();
        // A short wait keeps the locked attempt from holding up the test. Closing the connections
        // afterwards makes the screen open a new one for its next access.
        db::setBusyTimeout(200);
        db::closeAll();
        // A second named connection to the same file plays the other station.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath(cash::kMovementsFile));
        QVERIFY(other.open());
        {
            QSqlQuery oq(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without any change being made, so
            // the wipe finds the file busy.
            QVERIFY(oq.exec("BEGIN IMMEDIATE"));
            p->answerText("tireluma");
            p->answer(ui::Answer::Yes);
            click(s.get(), "Command2");
            QCOMPARE(p->last(), QString::fromUtf8(db::kNotDone));
            QVERIFY(!p->messages().contains("Operação realizada."));
            QVERIFY(oq.exec("ROLLBACK"));
        }
        other.close();
        // Qt requires that no query or handle still uses a connection when it is removed. The
        // query ended with the block above, and this assignment lets go of the handle.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        // Put back so that the tests that follow do not run with the short wait.
        db::setBusyTimeout(5000);
        db::closeAll();
        QCOMPARE(count(cash::kMovementsFile, "BAN"), 1);
    }

    // The word is changed by giving the current one and the new one twice; the old one then
    // opens nothing.
    void changeTheWord()
    {
        PrompterScope p;
        auto s = open<BUSCAIXA>();
        // The three answers are used in order: current word, new word, repetition. Here the new
        // ones agree, so the refusal can only come from the wrong current word.
        p->answerText("errada");
        p->answerText("NOVA");
        p->answerText("NOVA");
        click(s.get(), "Command7");
        QCOMPARE(p->last(), QString("Senha não confere."));
        p->answerText("tireluma");
        p->answerText("nova");
        p->answerText("outra");
        click(s.get(), "Command7");
        QCOMPARE(p->last(), QString("As senhas digitadas não conferem."));
        // A repetition that differs must leave the current word in force.
        QVERIFY(cash::checkAccessWord("tireluma"));
        p->answerText("tireluma");
        p->answerText("Nova Senha");
        // The repetition differs from the new word only in case and is accepted, as the check of
        // the word ignores case too.
        p->answerText("nova senha");
        click(s.get(), "Command7");
        QCOMPARE(p->last(), QString("Senha alterada."));
        QVERIFY(!cash::checkAccessWord("TIRELUMA"));
        QVERIFY(cash::checkAccessWord("NOVA SENHA"));
        // The saved setting must not contain the new word as readable text, in capitals or small
        // letters.
        QVERIFY(!datafolder::setting("caixa/senha").contains("NOVA", Qt::CaseInsensitive));
        // Gives the wipe something to delete, so that the old word's failure and the new word's
        // success show in the count.
        post(cash::kCredit, "1,00", QDate::currentDate());
        p->answerText("tireluma");
        click(s.get(), "Command1");
        QCOMPARE(count(cash::kCashFile, "Cada"), 1);
        p->answerText("nova senha");
        click(s.get(), "Command1");
        QCOMPARE(count(cash::kCashFile, "Cada"), 0);
    }
};

QTEST_MAIN(TestCashSearch)
#include "test_cash_search.moc"

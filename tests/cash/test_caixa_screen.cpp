// The cash book screen as a user works it: typing and saving entries, opening and closing the
// cash, another date, the whole book, selecting and deleting.
#include "cash/core/entries.h"
#include "cash/ui/caixa.h"

#include "common/datafolder.h"
#include "common/testing/screens.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableView>
#include <QDialog>
#include <QTimer>
#include <QtTest>

using namespace cash;
using namespace testing;

namespace {
// Stores an entry past the screen, either before it opens or to play another station while it is
// open. An open screen does not notice until it reloads.
void post(const QString& op, const QString& amount, const QDate& date = QDate::currentDate())
{
    Entry e;
    e.date = date;
    e.operation = op;
    e.amount = *Money::parse(amount);
    e.history = QStringLiteral("Lançamento");
    QVERIFY(postEntry(e));
}

// Reads the rows the model has loaded so far. With a long book that may be only part of them, so
// wholeBook fetches the rest first.
QStringList column(QWidget* s, int c)
{
    auto* model = child<QTableView>(s, "Grid1")->model();
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
    return out;
}

// Counts the entries in the file itself, whatever the grid shows or hides.
int stored()
{
    return db::selectText(kCashFile, QStringLiteral("SELECT COUNT(*) FROM Cada")).toInt();
}

// Runs f on the modal dialog the next command opens.
void onModal(std::function<void(QWidget*)> f)
{
    // The click that opens the dialog does not return until the dialog closes, so f is queued
    // beforehand and runs inside the dialog's own event loop. It is captured by copy, as onModal
    // has returned by then, and it must close the dialog or the click never ends.
    QTimer::singleShot(0, [f] {
        QWidget* w = QApplication::activeModalWidget();
        // Aborts the run at once: without a dialog there is nothing for f to work on.
        if (!w) qFatal("no modal dialog");
        f(w);
    });
}

void chooseOperation(QWidget* s, const QString& op)
{
    auto* c = child<QComboBox>(s, "A2");
    // An operation not in the list gives index -1, which leaves the box with no choice.
    c->setCurrentIndex(c->findText(op));
}
} // namespace

// Every test gets a fresh program folder, held by the class, so entry numbers start again at
// 0000001.
class TestCaixaScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    // Runs after the test's own locals, the screen among them, are destroyed, and also when the
    // test failed.
    void cleanup() { m_folder.reset(); }

    void openAndCloseTheCash()
    {
        post(kCredit, "50,00");
        post(kDebit, "20,00");
        // An entry of an earlier day separates the two balances: A9 covers today alone, 50 - 20 =
        // 30, while AX covers the whole book, 30 + 999 = 1029.
        post(kCredit, "999,00", QDate::currentDate().addDays(-3));
        PrompterScope prompts;
        auto s = open<CAIXA>();
        QCOMPARE(textOf(s.get(), "A9"), QString("30,00"));
        QCOMPARE(textOf(s.get(), "AX"), QString("1.029,00"));

        // Must be set up before the click on Command6, which opens the dialog and waits for it.
        onModal([](QWidget* d) {
            QCOMPARE(d->objectName(), QString("ABRECX"));
            QCOMPARE(textOf(d, "A1"), QString("0,00"));
            fill(d, "A1", "100");
            click(d, "Command1");
        });
        click(s.get(), "Command6");
        // The opening is posted as a credit of 100,00: 50 + 100 = 150 in A8, less the 20,00 of
        // debits gives 130 in A9.
        QCOMPARE(textOf(s.get(), "A8"), QString("150,00"));
        QCOMPARE(textOf(s.get(), "A7"), QString("20,00"));
        QCOMPARE(textOf(s.get(), "A9"), QString("130,00"));
        QCOMPARE(column(s.get(), 5).last(), QString("Abertura de cx - saldo inicial."));

        QString proposed;
        onModal([&proposed](QWidget* d) {
            QCOMPARE(d->objectName(), QString("FECHACX"));
            proposed = textOf(d, "A1");
            click(d, "Command1");
        });
        click(s.get(), "Command7");
        // The closing proposes the whole balance of the day. Confirmed as it is, it posts a debit
        // of 130,00, which takes the day to zero and leaves the general balance at the 999,00 of
        // the earlier day.
        QCOMPARE(proposed, QString("130,00"));
        QCOMPARE(textOf(s.get(), "A9"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "AX"), QString("999,00"));
        QCOMPARE(column(s.get(), 1).last(), kDebit);
        QCOMPARE(column(s.get(), 5).last(), QString("Fechamento de cx - retirada."));
        QVERIFY(prompts->shown.isEmpty());
    }

    // The opening's one box: Enter goes on to "01- CONFIRMA", and Enter there posts the amount.
    void enterInTheOpeningAmountConfirmsIt()
    {
        PrompterScope prompts;
        auto s = open<CAIXA>();
        QString reached;
        bool closedByEnter = false;
        onModal([&](QWidget* d) {
            QWidget* box = child(d, "A1");
            box->setFocus(Qt::TabFocusReason);
            // Lets the pending focus events run before typing, so the keys reach the box in its
            // normal editing state.
            settle();
            typeText(box, "100");
            QTest::keyClick(box, Qt::Key_Return);
            settle();
            // Kept as a name and compared after the dialog has closed; the focus widget may be
            // null, hence the test.
            reached = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            closedByEnter = !d->isVisible();
            // If Enter did not close the dialog, it is rejected here: otherwise the click below
            // would wait forever instead of letting the test fail.
            if (!closedByEnter) qobject_cast<QDialog*>(d)->reject();
        });
        click(s.get(), "Command6");
        QCOMPARE(reached, QString("Command1"));
        QVERIFY(closedByEnter);
        QCOMPARE(column(s.get(), 4).last(), QString("100,00"));
    }

    void entryOfAnotherDay()
    {
        PrompterScope prompts;
        auto s = open<CAIXA>();
        const QString yesterday = QDate::currentDate().addDays(-1).toString("dd/MM/yyyy");
        // The date box is filled with digits alone, so the slashes are taken out first.
        fill(s.get(), "A1", QString(yesterday).remove('/'));
        chooseOperation(s.get(), kCredit);
        fill(s.get(), "A3", "NF 12");
        fill(s.get(), "A5", "12,5");
        fill(s.get(), "A6", "Venda à vista");
        fill(s.get(), "Combo1", "Aluguel");
        click(s.get(), "Command1");
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(stored(), 1);
        // Saved under its own date; the screen is back on today with the fields emptied.
        QCOMPARE(column(s.get(), 0), QStringList());
        QCOMPARE(textOf(s.get(), "A1"), QDate::currentDate().toString("dd/MM/yyyy"));
        // The operation still reads credit after the save, while the amount returns to 0,00 and
        // the texts are emptied.
        QCOMPARE(textOf(s.get(), "A2"), kCredit);
        QCOMPARE(textOf(s.get(), "A5"), QString("0,00"));
        QVERIFY(textOf(s.get(), "A6").isEmpty());
        QVERIFY(textOf(s.get(), "Combo1").isEmpty());
        // NN shows the number given to the entry just saved, the first in the book.
        QCOMPARE(textOf(s.get(), "NN"), QString("0000001"));
        // The general balance includes yesterday's entry, although today's grid is empty.
        QCOMPARE(textOf(s.get(), "AX"), QString("12,50"));

        post(kCredit, "100,00");  // another station: AX stays until the screen reloads
        fill(s.get(), "A1", QString(yesterday).remove('/'));
        // Lists the day typed in A1. A8 and A9 follow that day, but AX keeps the 12,50 it had and
        // does not become 112,50 with the other station's credit.
        click(s.get(), "Command9");
        QCOMPARE(column(s.get(), 0), QStringList{yesterday});
        QCOMPARE(column(s.get(), 2), QStringList{"NF 12"});
        QCOMPARE(column(s.get(), 4), QStringList{"12,50"});
        QCOMPARE(column(s.get(), 7), QStringList{"Aluguel"});
        QCOMPARE(textOf(s.get(), "A8"), QString("12,50"));
        QCOMPARE(textOf(s.get(), "A9"), QString("12,50"));
        QCOMPARE(textOf(s.get(), "AX"), QString("12,50"));
    }

    void emptyFieldsRefused()
    {
        PrompterScope prompts;
        auto s = open<CAIXA>();
        // Leaves the operation without a choice while the history is blank too, which shows the
        // order of the checks: history first, then operation.
        child<QComboBox>(s.get(), "A2")->setCurrentIndex(-1);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("O campo [Histórico], não pode ficar em branco."));
        fill(s.get(), "A6", "Troco");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("O campo [Operação], não pode ficar em branco."));
        QCOMPARE(stored(), 0);
        // A zero amount with nothing but a history and an operation is saved as it is.
        chooseOperation(s.get(), kDebit);
        click(s.get(), "Command1");
        QCOMPARE(stored(), 1);
        // The grid writes zero as ",00", without the leading digit that the total boxes show in
        // "0,00".
        QCOMPARE(column(s.get(), 4), QStringList{",00"});
    }

    // Another station holds the write lock past the busy timeout: nothing stored, the entry stays.
    void lockedBook()
    {
        PrompterScope prompts;
        auto s = open<CAIXA>();
        // A short wait of 200 ms lets the blocked save give up quickly; the usual 5000 ms would
        // hold the test up.
        db::setBusyTimeout(200);
        db::closeAll();
        // A second connection with its own name acts as the other station on the same file.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath(kCashFile));
        QVERIFY(other.open());
        {
            QSqlQuery oq(other);
            // BEGIN IMMEDIATE takes SQLite's write lock straight away, without having to change
            // anything.
            QVERIFY(oq.exec("BEGIN IMMEDIATE"));
            chooseOperation(s.get(), kCredit);
            fill(s.get(), "A5", "35,00");
            fill(s.get(), "A6", "Venda balcão");
            click(s.get(), "Command1");
            QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
            // The fields are emptied only after a successful save, so the user can simply try
            // again.
            QCOMPARE(textOf(s.get(), "A5"), QString("35,00"));
            QCOMPARE(textOf(s.get(), "A6"), QString("Venda balcão"));
            QCOMPARE(textOf(s.get(), "A2"), kCredit);
            QVERIFY(oq.exec("ROLLBACK"));
        }
        other.close();
        // Qt wants no query or handle left on a connection when it is removed: the inner block has
        // ended the query, and this assignment lets go of the handle.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        db::setBusyTimeout(5000);
        db::closeAll();
        // The failed attempt left no partial entry behind.
        QCOMPARE(stored(), 0);
        click(s.get(), "Command1");  // the same entry, once the lock is gone
        QCOMPARE(stored(), 1);
    }

    void selectAndDelete()
    {
        post(kCredit, "0,50");
        post(kDebit, "7,00");
        PrompterScope prompts;
        auto s = open<CAIXA>();
        auto* grid = child<QTableView>(s.get(), "Grid1");
        // Emits the view's signal directly, without mouse events. Row 0 is the first entry posted,
        // number 0000001.
        emit grid->doubleClicked(grid->model()->index(0, 0));
        QCOMPARE(prompts->last(), QString("Conta selecionada."));
        QCOMPARE(textOf(s.get(), "NN"), QString("0000001"));
        QCOMPARE(textOf(s.get(), "A5"), QString(",50"));
        QCOMPARE(textOf(s.get(), "A2"), kCredit);
        // Selecting takes the entry off the grid for editing, but it stays in the file and in the
        // total below.
        QCOMPARE(column(s.get(), 6), QStringList{"0000002"});  // only off the grid
        QCOMPARE(textOf(s.get(), "A8"), QString("0,50"));

        // With no answer queued the prompter replies No, so both entries are still stored.
        click(s.get(), "Command2");  // unanswered: No
        QCOMPARE(prompts->last(), QString("Deseja realmente apagar este lançamento?\nNº 0000001 - Lançamento - 0,50"));
        QCOMPARE(stored(), 2);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), QString("Exclusão realizada com sucesso."));
        QCOMPARE(stored(), 1);
        QCOMPARE(column(s.get(), 6), QStringList{"0000002"});
        QCOMPARE(textOf(s.get(), "A8"), QString("0,00"));
        // Only the debit of 7,00 is left, so the day's balance is negative.
        QCOMPARE(textOf(s.get(), "A9"), QString("-7,00"));
        QCOMPARE(textOf(s.get(), "A2"), kDebit);
        QCOMPARE(textOf(s.get(), "A5"), QString("0,00"));

        // Deleting it again finds nothing and says nothing.
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        // The question now lacks the line with number, history and amount, because no entry is
        // selected any more.
        QCOMPARE(prompts->messages(), QStringList{"Deseja realmente apagar este lançamento?"});
        QCOMPARE(stored(), 1);

        // The last remaining row, selected and deleted: an empty grid and zero totals.
        emit grid->doubleClicked(grid->model()->index(0, 0));
        // The grid is empty already at the selection, before the deletion is confirmed.
        QCOMPARE(column(s.get(), 0), QStringList());
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        QCOMPARE(stored(), 0);
        for (const char* f : {"A7", "A8", "A9", "AX"}) QCOMPARE(textOf(s.get(), f), QString("0,00"));
    }

    // The selected entry deleted at another station and its number taken there again: Apaga
    // leaves that station's entry alone and says so.
    void deleteActsOnTheSelectedEntry()
    {
        post(kCredit, "0,50");
        PrompterScope prompts;
        auto s = open<CAIXA>();
        auto* grid = child<QTableView>(s.get(), "Grid1");
        emit grid->doubleClicked(grid->model()->index(0, 0));
        QCOMPARE(textOf(s.get(), "NN"), QString("0000001"));
        // Deleted past the screen, which still holds entry 0000001 as the selected one.
        QVERIFY(deleteEntry("0000001"));
        post(kDebit, "99,00");  // another entry, then put under the same number (a restored copy)
        {
            db::Transaction tx(kCashFile);
            // The new entry was stored as 0000002; renumbering it makes the selected number point
            // to a different entry.
            QVERIFY(tx.exec("UPDATE Cada SET codigo = '0000001' WHERE codigo = '0000002'"));
            QVERIFY(tx.commit());
        }
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        // The question still describes the entry that was selected, 0,50, and the refusal comes
        // only after the Yes.
        QCOMPARE(prompts->messages(), QStringList({"Deseja realmente apagar este lançamento?\nNº 0000001 - Lançamento - 0,50",
                                                   "Este registro foi excluído em outra tela ou estação."}));
        // The other entry survives with its 99,00, stored as 990000 ten-thousandths, and the grid
        // then lists it.
        QCOMPARE(db::selectText(kCashFile, "SELECT A5 FROM Cada WHERE codigo = '0000001'").toLongLong(), 990000LL);
        QCOMPARE(column(s.get(), 6), QStringList{"0000001"});
    }

    // The whole book, in date order, fetched as it is scrolled; its totals are the general ones.
    void wholeBook()
    {
        const QDate start(2020, 1, 1);
        {
            db::Transaction tx(kCashFile);
            // 37 and 400 have no common factor, so the first 400 entries fall on 400 different
            // days and the last 50 repeat days already used. The days also jump about, 0, 37, 74
            // and so on, so the order of entry is not the date order and the sorting is really
            // tested.
            for (int i = 0; i < 450; ++i) {
                Entry e;
                e.date = start.addDays((i * 37) % 400);
                // Every third entry is a debit, so the total mixes both signs; the amounts run
                // from 0,10 to 4,59.
                e.operation = i % 3 ? kCredit : kDebit;
                e.amount = Money::fromCents(10 + i);
                e.history = QStringLiteral("Histórico");
                QVERIFY(!appendEntry(tx, e).isEmpty());
            }
            QVERIFY(tx.commit());
        }
        PrompterScope prompts;
        auto s = open<CAIXA>();
        const QString general = textOf(s.get(), "AX");
        click(s.get(), "Command10");
        QCOMPARE(textOf(s.get(), "A9"), general);
        auto* model = child<QTableView>(s.get(), "Grid1")->model();
        // Just after the command only part of the book is loaded; the rest comes as more is
        // fetched.
        QVERIFY(model->rowCount() < 450);
        while (model->canFetchMore({})) model->fetchMore({});
        QCOMPARE(model->rowCount(), 450);
        QStringList isoDates;
        // Turned into year-month-day text, which sorts in date order; the displayed day-first form
        // would not.
        for (const QString& d : column(s.get(), 0)) isoDates << QDate::fromString(d, "dd/MM/yyyy").toString(Qt::ISODate);
        QStringList sorted = isoDates;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(isoDates, sorted);
        const QStringList numbers = column(s.get(), 6);
        // 450 different numbers in 450 rows: fetching in parts neither repeats an entry nor skips
        // one, even where several share a day.
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 450);
    }

    void dimesAddUpExactly()
    {
        // 0,10 has no exact binary fraction, so a hundred of them added in floating point would
        // drift; the total must be exactly 10,00.
        for (int i = 0; i < 100; ++i) post(kDebit, "0,10");
        PrompterScope prompts;
        auto s = open<CAIXA>();
        QCOMPARE(textOf(s.get(), "A7"), QString("10,00"));
        QCOMPARE(textOf(s.get(), "A9"), QString("-10,00"));
    }
};

// Builds the QApplication the widgets need and runs the slots in the order they are declared.
QTEST_MAIN(TestCaixaScreen)
#include "test_caixa_screen.moc"

// The posting dialogs as their callers and users work them: FINA posting again on each
// confirmation, and CDFOR/CDNF splitting a total into lines posted together.
#include "accounts/core/accounts.h"
#include "accounts/core/postings.h"
#include "accounts/screens.h"
#include "fixtures.h"
#include "accounts/ui/postings.h"
#include "cash/core/entries.h"

#include "common/datafolder.h"
#include "common/dates.h"
#include "common/testing/screens.h"
#include "common/ui/screens.h"

#include <QSqlQuery>
#include <QtTest>

using namespace accounts;
using namespace testing;

namespace {

using fixtures::count;
using fixtures::screen;

// Writes the text straight into the widget, without moving the focus or sending a key. A widget
// that is none of the three kinds is left as it was, with no failure reported, so a wrong name
// shows up only in later checks.
void set(QWidget* s, const char* name, const QString& text)
{
    QWidget* w = child(s, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(text);
}

// One line: instalment value, days, destination.
void addLine(QWidget* s, const QString& value, const QString& days, const QString& destination)
{
    // An empty value leaves C5 as it stands, which lets a caller use the instalment value worked
    // out from C3 and C4.
    if (!value.isEmpty()) fill(s, "C5", value);
    auto* c6 = child<QComboBox>(s, "C6");
    // The focus arrives as if by Tab and pending events are processed before the text is put in,
    // so that whatever the dialog does on entering C6 cannot come after it.
    c6->setFocus(Qt::TabFocusReason);
    settle();
    c6->setEditText(destination);
    pressEnter(c6);
    // The days come after the destination, the order in which Enter walks the fields; Command1
    // then adds the line to the grid.
    fill(s, "C8", days);
    click(s, "Command1");
}

} // namespace

// Each test opens one dialog through screen(), works its widgets by object name and then checks
// what the widgets show, what was prompted, or which rows reached the accounts and cash files.
// FINA stores on Command1, while in CDFOR and CDNF Command1 adds a line to Grid1 and F1 posts the
// lines together. The folder is started before and stopped after every test function and data row,
// so account codes begin again at 000001.
class TestPostings : public QObject {
    Q_OBJECT
    fixtures::FolderPerTest m_folder;
private slots:
    void init() { m_folder.start(); }
    void cleanup() { m_folder.stop(); }

    // Three clicks are made: the first is refused for want of a history and the next two store one
    // account each, although nothing was retyped between them.
    void finaPostsOnEachConfirmation()
    {
        PrompterScope prompts;
        auto s = screen(kFina);
        QCOMPARE(textOf(s.get(), "D1"), kToAccounts);
        set(s.get(), "D9", "Oficina Silva");
        set(s.get(), "D4", "OS 12");
        set(s.get(), "D5", "1.234,56");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Digite o histórico, antes de confirmar."));
        // The count shows that the refusal came before anything was written, not just that a
        // message appeared.
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 0);
        fill(s.get(), "D6", "Serviço");
        click(s.get(), "Command1");
        click(s.get(), "Command1");
        QVERIFY(s->isVisible());  // stays open to post again
        QCOMPARE(prompts->last(), QString("Conta incluida em contas com sucesso."));
        const auto rows = db::selectRows(kAccountsFile, "SELECT * FROM CADA ORDER BY CODIGO");
        QVERIFY(rows && rows->size() == 2);
        QCOMPARE(rows->at(0)["CODIGO"].toString(), QString("000001"));
        QCOMPARE(rows->at(1)["CODIGO"].toString(), QString("000002"));
        for (const QVariantMap& r : *rows) {
            QCOMPARE(r["D1"].toString(), kReceivable);
            QCOMPARE(r["BX"].toString(), kOpen);
            // Amounts are stored in ten-thousandths: 1.234,56 becomes 1234.56 x 10000 = 12345600.
            QCOMPARE(r["D5"].toLongLong(), 12345600LL);
            QCOMPARE(r["D9"].toString(), QString("Oficina Silva"));
            QCOMPARE(r["D3"].toString(), QDate::currentDate().toString(Qt::ISODate));  // no due date: today
        }
        // Two confirmations leave two rows in Dt; compare the payment test, where one F1 posting
        // several lines leaves one.
        QCOMPARE(count(kDateLogFile, "SELECT COUNT(*) FROM Dt"), 2);
        // The dialog shows the code of the account stored last.
        QCOMPARE(textOf(s.get(), "cd"), QString("000002"));
    }

    // With the cash as destination the entry takes the due date typed in D3, 15 August 2030,
    // instead of today, and no account is created.
    void finaCashCreditIsDatedOnTheDueDate()
    {
        PrompterScope prompts;
        auto s = screen(kFina);
        auto* d1 = child<QComboBox>(s.get(), "D1");
        d1->setCurrentIndex(d1->findText(kToCash));
        fill(s.get(), "D3", "15/08/2030");
        fill(s.get(), "D5", "50,00");
        fill(s.get(), "D6", "Kit");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Conta incluida no caixa com sucesso."));
        const auto rows = db::selectRows(cash::kCashFile, "SELECT * FROM Cada");
        // The size is checked before first() is used, since first() on an empty list is undefined.
        QVERIFY(rows && rows->size() == 1);
        QCOMPARE(rows->first()["A1"].toString(), QString("2030-08-15"));
        QCOMPARE(rows->first()["A2"].toString(), cash::kCredit);
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 0);
    }

    // A blank amount raises no prompt; the focus going back to D5 is the sole sign of the refusal.
    void emptyAmountReturnsToIt()
    {
        PrompterScope prompts;
        auto s = screen(kFina);
        child<QLineEdit>(s.get(), "D5")->clear();
        click(s.get(), "Command1");
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(QApplication::focusWidget(), child(s.get(), "D5"));
    }

    // 100,00 in 3 instalments gives 33,333..., shown as 33,33. A count of zero or an empty one
    // leaves the total undivided, and an empty total gives 0,00.
    void instalmentValueAndDueDate_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("value");
        QTest::newRow("three") << "100,00" << "03" << "33,33";
        QTest::newRow("none") << "100,00" << "00" << "100,00";
        QTest::newRow("empty count") << "1.234,56" << "" << "1.234,56";
        QTest::newRow("empty total") << "" << "2" << "0,00";
    }
    void instalmentValueAndDueDate()
    {
        QFETCH(QString, total);
        // This local text hides the count() helper for the rest of the function.
        QFETCH(QString, count);
        QFETCH(QString, value);
        auto s = screen(kCdFor);
        set(s.get(), "C3", total);
        set(s.get(), "C1", "31/01/2023");
        auto* c4 = child<QLineEdit>(s.get(), "C4");
        c4->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(c4->text(), QString("00"));
        typeText(c4, count);
        // C5 is read after Enter has left the count, when the division has been done.
        pressEnter(c4);
        QCOMPARE(textOf(s.get(), "C5"), value);
        fill(s.get(), "C8", "30");
        QCOMPARE(textOf(s.get(), "C8"), QString("030"));
        // February 2023 has 28 days, so 31 January plus 30 days is 28 February plus 2, that is 2
        // March. Zero days gives the date in C1 itself.
        QCOMPARE(textOf(s.get(), "C7"), QString("02/03/2023"));
        fill(s.get(), "C8", "0");
        QCOMPARE(textOf(s.get(), "C7"), QString("31/01/2023"));
    }

    // Enter from the count walks the line as a person fills it, days and due date included,
    // before "Lança": the line added carries its due date.
    void enterWalksTheLineToLanca()
    {
        auto s = screen(kCdFor);
        set(s.get(), "C3", "100,00");
        set(s.get(), "C1", "31/01/2023");
        QWidget* c4 = child(s.get(), "C4");
        c4->setFocus(Qt::TabFocusReason);
        settle();
        QStringList walked;
        // The fixed number of turns ends the walk even if Enter stops moving the focus; a wrong
        // stop then appears in the list compared below.
        for (int i = 0; i < 6; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f) break;
            // An editable combo passes the focus to an inner line edit that has no object name, so
            // its parent gives the name "C6".
            if (f->objectName().isEmpty() && f->parentWidget()) f = f->parentWidget();  // a combo's line edit
            walked << f->objectName();
            if (f->objectName() == "C8") typeText(f, "30");
            // The key goes to the widget that really holds the focus, because f may have been
            // replaced by the combo around it.
            pressEnter(QApplication::focusWidget());
        }
        QCOMPARE(walked, QStringList({"C4", "C5", "C6", "C8", "C7", "Command1"}));
        QCOMPARE(textOf(s.get(), "C7"), QString("02/03/2023"));
    }

    // C1 is set to an old date on purpose: in CDNF the days are added to the current date, while
    // in CDFOR they are added to C1. ND is visible here and hidden there.
    void receiptCountsDaysFromToday()
    {
        auto s = screen(kCdNf);
        set(s.get(), "C1", "31/01/2023");
        fill(s.get(), "C8", "30");
        QCOMPARE(textOf(s.get(), "C7"), dates::toDisplay(QDate::currentDate().addDays(30)));
        QVERIFY(child(s.get(), "ND")->isVisible());
    }

    // Three instalments of 33,33 posted in one go, with the caller's document from ND.
    void paymentPostsEveryLineWithTheDocument()
    {
        PrompterScope prompts;
        auto s = screen(kCdFor);
        QVERIFY(!child(s.get(), "ND")->isVisible());
        set(s.get(), "C1", "31/01/2023");
        set(s.get(), "C2", "Atacado Lentes");
        set(s.get(), "C3", "100,00");
        set(s.get(), "ND", "NF 4411");
        // The count divides 100,00 by 3 and leaves 33,33 in C5, the value the four lines below
        // take by passing an empty one.
        fill(s.get(), "C4", "03");
        addLine(s.get(), {}, "30", "CONTAS");
        addLine(s.get(), {}, "60", "CONTAS");
        addLine(s.get(), {}, "0", "CAIXA");
        addLine(s.get(), {}, "0", "OUTRO");  // posts nothing
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"33,33", "33,33", "33,33", "33,33"}));
        // 60 days from 31 January 2023: 28 in February and 31 in March reach 31 March, and one
        // more gives 1 April.
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"02/03/2023", "01/04/2023", "31/01/2023", "31/01/2023"}));
        auto* grid = child<QTableWidget>(s.get(), "Grid1");
        // The signal is emitted directly for row 3, the OUTRO line, and a double click takes that
        // line out of the grid.
        emit grid->cellDoubleClicked(3, 0);
        QCOMPARE(grid->rowCount(), 3);
        QTest::keyClick(s.get(), Qt::Key_F1);
        QTest::keyClick(s.get(), Qt::Key_F1);  // a second F1 posts nothing more
        settle();
        QVERIFY(!s->isVisible());
        const auto rows = db::selectRows(kAccountsFile, "SELECT * FROM CADA ORDER BY CODIGO");
        QVERIFY(rows && rows->size() == 2);
        QCOMPARE(rows->at(0)["D3"].toString(), QString("2023-03-02"));
        QCOMPARE(rows->at(1)["D3"].toString(), QString("2023-04-01"));
        for (const QVariantMap& r : *rows) {
            QCOMPARE(r["D1"].toString(), kPayable);
            QCOMPARE(r["D4"].toString(), QString("NF 4411"));
            // 33,33 in ten-thousandths.
            QCOMPARE(r["D5"].toLongLong(), 333300LL);
            QCOMPARE(r["D6"].toString(), QString("Pagto.Fornecedor(*) "));
            QCOMPARE(r["D9"].toString(), QString("Atacado Lentes"));
        }
        // The CAIXA line goes to the cash book as a debit and makes no account, which is why CADA
        // holds two rows for three lines.
        const auto cash = db::selectRows(cash::kCashFile, "SELECT * FROM Cada");
        QVERIFY(cash && cash->size() == 1);
        QCOMPARE(cash->first()["A2"].toString(), cash::kDebit);
        QCOMPARE(cash->first()["A3"].toString(), QString("NF 4411"));
        QCOMPARE(cash->first()["A5"].toLongLong(), 333300LL);
        QCOMPARE(cash->first()["A6"].toString(), QString("Débito-Pagto Fornecedor(*) Atacado Lentes"));
        // The three lines were posted by one F1 and leave a single row in Dt.
        QCOMPARE(count(kDateLogFile, "SELECT COUNT(*) FROM Dt"), 1);
        QVERIFY(prompts->shown.isEmpty());
    }

    // The cash book is held by another station: no line is posted, the dialog stays with them.
    void failingLinePostsNothingAndKeepsTheLines()
    {
        PrompterScope prompts;
        auto s = screen(kCdNf);
        set(s.get(), "C1", "10/02/2023");
        set(s.get(), "C3", "40,00");
        addLine(s.get(), "20,00", "10", "CONTAS");
        addLine(s.get(), "20,00", "0", "CAIXA");
        // The short timeout makes the blocked posting give up soon; the longer one is put back
        // once the lock is released.
        db::setBusyTimeout(200);
        db::closeAll();
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath(cash::kCashFile));
        QVERIFY(other.open());
        {
            QSqlQuery oq(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once without changing a row, so another
            // connection cannot write to the cash book until the ROLLBACK.
            QVERIFY(oq.exec("BEGIN IMMEDIATE"));
            QTest::keyClick(s.get(), Qt::Key_F1);
            settle();
            QVERIFY(oq.exec("ROLLBACK"));
        }
        other.close();
        // Qt wants no query or QSqlDatabase object still using a connection when it is removed:
        // the inner block has ended the query, and this assignment drops the last handle.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        db::setBusyTimeout(5000);
        db::closeAll();
        QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
        QVERIFY(s->isVisible());
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 2);
        // The CONTAS line comes first and its own file was not locked, so a zero here shows that
        // it was not kept without the CAIXA line.
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 0);
        // The same grid lines are posted without being typed again, one to each file.
        QTest::keyClick(s.get(), Qt::Key_F1);  // once the lock is gone
        settle();
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 1);
        QCOMPARE(db::selectText(kAccountsFile, "SELECT D1 FROM CADA"), kReceivable);
        // CDNF posts credits and receivables. C2 was left blank, so nothing follows "(*) ", where
        // the payment test has the supplier's name.
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT A6 FROM Cada"), QString("Crédito-Venda(*) "));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need; the moc include is required because
// the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestPostings)
#include "test_postings.moc"

// The trade bill screen as a user works it: the customer and tax-number fills, the words of the
// amount, save, load and the kept invoice amount, the refusals, deletion of the loaded bill only,
// the order screen's way in, the printed bill and the period search.
#include "common/datafolder.h"
#include "common/ui/document.h"
#include "common/ui/screens.h"
#include "documents/core/tradebill.h"
#include "documents/screens.h"
#include "documents/ui/dupli.h"
#include "papers_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

using namespace documents;
using namespace paperstest;
using testing::fill;
using testing::textOf;
using testing::triggerMenu;

namespace {

int bills() { return db::selectText(kBillFile, "SELECT COUNT(*) FROM DP").toInt(); }
// The column name is pasted into the SQL because a name cannot be bound as a value, so it must
// come from the test's own text; the number is bound. A number without a row reads as empty text,
// which the deletion test relies on.
QString stored(const QString& number, const QString& column)
{
    return db::selectText(kBillFile, QStringLiteral("SELECT %1 FROM DP WHERE CODIGO = ?").arg(column), {number});
}

// Stores a bill past the screen, so a search or a deletion starts from known rows. QVERIFY returns
// from this helper only: after a failed save the test is marked as failed, but the calling test
// goes on to its next line.
void storeBill(const QString& number, const QString& customer, const QDate& due, qint64 reais)
{
    Bill b;
    b.number = number;
    b.amount = Money::fromReais(reais);
    b.due = due;
    b.texts["A9"] = customer;
    QVERIFY(saveBill(b, nullptr, false).ok());
}

// Empties a field the way a user leaves it blank, ending with Enter so that the field's leaving
// code runs. The widget is either a line edit or a combo box, so one of the two casts gives null
// and its branch is skipped.
void emptyAndLeave(QWidget* screen, const char* name)
{
    QWidget* w = testing::child(screen, name);
    w->setFocus();
    testing::settle();
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->clear();
    if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setEditText(QString());
    testing::pressEnter(w);
}

// pdftotext spaces the words of a line as it likes.
QString oneSpaced(const QString& t) { return t.simplified(); }

// The caller owns the screen. The tests declare it after the folder and the prompter, and C++
// destroys locals in reverse order, so the screen goes while both still exist.
std::unique_ptr<DUPLI> openBill() { return shown<DUPLI>(); }

} // namespace

class TestDupli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { documents::registerScreens(); }

    // The first row has a CNPJ with only part of its mask and expects the full mask; the second
    // leaves the CNPJ empty and expects the CPF in its place, masked from its bare digits.
    void taxNumberFromTheCustomer_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("shown");
        QTest::newRow("masked CNPJ") << "11222333/0001-81" << "" << "11.222.333/0001-81";
        QTest::newRow("CPF, no CNPJ") << "" << "52998224725" << "529.982.247-25";
    }
    void taxNumberFromTheCustomer()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, cpf);
        QFETCH(QString, shown);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        // The customer's columns and the screen's fields share names but not contents: the
        // customer's A9 is the street, while the screen's A9 takes the customer's name. The joined
        // texts below hold exactly four spaces, as between "Rua A, 1" and "Centro".
        customer(QStringLiteral("José Araújo"), {{"A23", cnpj}, {"A24", cpf}, {"A9", "Rua A, 1"}, {"A11", "Centro"},
                                                  {"A12", "Campinas"}, {"A13", "SP"}, {"A14", "13000-000"}, {"A4", "3333-0000"}});
        auto s = openBill();
        fill(s.get(), "A9", QStringLiteral("José Araújo"));
        QCOMPARE(textOf(s.get(), "A10"), QStringLiteral("Rua A, 1    Centro"));
        QCOMPARE(textOf(s.get(), "A11"), QStringLiteral("Campinas    SP"));
        QCOMPARE(textOf(s.get(), "A13"), QStringLiteral("Campinas    SP"));
        QCOMPARE(textOf(s.get(), "A12"), QStringLiteral("13000-000"));
        QCOMPARE(textOf(s.get(), "A17"), QStringLiteral("3333-0000"));
        // The tax number is checked after Enter in A14, not right after the name is filled, so the
        // focus must be in that box before the key is sent.
        auto* a14 = testing::child<QLineEdit>(s.get(), "A14");
        a14->setFocus();
        testing::pressEnter(a14);
        QCOMPARE(textOf(s.get(), "A14"), shown);
        QVERIFY(prompts->shown.isEmpty());
    }

    void wordsSaveLoadAndTheKeptInvoiceAmount()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        customer(QStringLiteral("Maria Souza"));
        auto s = openBill();
        fill(s.get(), "A1", QStringLiteral("0100/1"));
        fill(s.get(), "A2", QStringLiteral("300"));
        // Typed without a decimal part, 1500 means whole reais, not cents, and leaving the field
        // writes the words into A16. The comparison is exact, down to the missing space after the
        // comma and the closing marks.
        fill(s.get(), "A4", QStringLiteral("1500"));
        QCOMPARE(textOf(s.get(), "A16"), QStringLiteral("(Hum mil,quinhentos reais.')"));
        // Eight digits are read day first: 10032026 becomes 10 March 2026, stored as 2026-03-10
        // and shown after loading as 10/03/2026.
        fill(s.get(), "A5", QStringLiteral("10032026"));
        fill(s.get(), "A9", QStringLiteral("Maria Souza"));
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Operação realizada com sucesso.")});
        QCOMPARE(stored("0100/1", "A16"), QStringLiteral("(Hum mil,quinhentos reais.')"));
        QCOMPARE(stored("0100/1", "A5"), QStringLiteral("2026-03-10"));

        QVERIFY(triggerMenu(s.get(), QStringLiteral("Novo")));
        QCOMPARE(textOf(s.get(), "A9"), QString());
        QCOMPARE(textOf(s.get(), "A4"), QStringLiteral("0,00"));
        fill(s.get(), "A1", QStringLiteral("0100/1"));
        testing::click(s.get(), "Command7");
        QCOMPARE(textOf(s.get(), "A9"), QStringLiteral("Maria Souza"));
        QCOMPARE(textOf(s.get(), "A4"), QStringLiteral("1.500,00"));
        QCOMPARE(textOf(s.get(), "A2"), QStringLiteral("300,00"));
        QCOMPARE(textOf(s.get(), "A5"), QStringLiteral("10/03/2026"));

        // An empty invoice amount keeps the stored one.
        emptyAndLeave(s.get(), "A2");
        QCOMPARE(textOf(s.get(), "A2"), QString());
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        // The stored text is an integer, turned back through Money before comparing, so the test
        // does not depend on the unit in which the file keeps amounts.
        QCOMPARE(Money::fromVariant(stored("0100/1", "A2").toLongLong()), Money::fromReais(300));
        QCOMPARE(bills(), 1);
    }

    // Enter reads the form as it stands, row by row: the invoice number beside the bill number,
    // then the invoice amount below it, never back and forth between the columns.
    void enterReadsTheRows()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openBill();
        testing::child(s.get(), "A1")->setFocus(Qt::TabFocusReason);
        testing::settle();
        QStringList walked;
        // The walk's first entry is the starting field A1, dropped by mid(1); seven Enters then
        // give the seven names compared. fieldOf leads from the widget that was walked to the
        // field whose object name counts.
        for (QWidget* f : testing::enterWalk(s.get(), 7).mid(1)) walked << testing::fieldOf(f)->objectName();
        QCOMPARE(walked, (QStringList{"A3", "A2", "A4", "A5", "A6", "A7", "A8"}));
    }

    // Each row breaks a single rule and leaves the other values valid, so the message can only
    // come from that rule. Amounts are tried with a minus sign, in parentheses and as 12,3,4,
    // which is no number.
    void refusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no number") << "" << "Ana" << "10,00" << "Duplicata número não pode ficar em branco." << "A1";
        QTest::newRow("no customer") << "7" << "" << "10,00" << "Nome do sacado não pode ficar em branco." << "A9";
        QTest::newRow("negative amount") << "7" << "Ana" << "-150,00" << "Valor da duplicata inválido." << "A4";
        QTest::newRow("no amount") << "7" << "Ana" << "12,3,4" << "Valor da duplicata inválido." << "A4";
        QTest::newRow("negative as shown") << "7" << "Ana" << "(150,00)" << "Valor da duplicata inválido." << "A4";
    }
    void refusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, customer);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openBill();
        // Written by a caller, as the order screen writes its fields: no leaving runs.
        testing::child<QLineEdit>(s.get(), "A1")->setText(number);
        testing::child<QComboBox>(s.get(), "A9")->setEditText(customer);
        testing::child<QLineEdit>(s.get(), "A4")->setText(amount);
        // A3 is a field no row expects to end in, so the focus found after Grava was moved there
        // by the refusal.
        testing::child<QLineEdit>(s.get(), "A3")->setFocus();
        testing::settle();
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        QCOMPARE(prompts->messages(), QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(bills(), 0);
    }

    void loadedNegativeInvoiceInParentheses()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        Bill b;
        b.number = QStringLiteral("9");
        b.amount = Money::fromReais(10);
        // saveBill takes a negative invoice amount, and the screen shows it in parentheses: minus
        // 40 reads (40,00). The bill's own amount stays positive, since refusals expects a
        // negative one to be turned down.
        b.invoice = -Money::fromReais(40);
        b.due = QDate(2026, 5, 10);
        b.texts["A9"] = QStringLiteral("Ana");
        QVERIFY(saveBill(b, nullptr, false).ok());
        auto s = openBill();
        fill(s.get(), "A1", "9");
        testing::click(s.get(), "Command7");
        QCOMPARE(textOf(s.get(), "A2"), QStringLiteral("(40,00)"));
        QCOMPARE(textOf(s.get(), "A4"), QStringLiteral("10,00"));
    }

    void deletesOnlyTheLoadedBill()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        storeBill("1", "Ana", QDate(2026, 3, 1), 10);
        storeBill("2", "Bia", QDate(2026, 3, 2), 20);
        auto s = openBill();
        fill(s.get(), "A1", "1");
        testing::click(s.get(), "Command7");
        QCOMPARE(textOf(s.get(), "A9"), QStringLiteral("Ana"));
        // Only the number box changes here; the bill loaded is still number 1. Apaga must refuse,
        // because deleting by the box would remove bill 2 while Ana's bill is on the screen.
        fill(s.get(), "A1", "2");
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Apaga")));
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Realize a consulta, para depois apagar.")});
        QCOMPARE(bills(), 2);
        QCOMPARE(textOf(s.get(), "A9"), QStringLiteral("Ana"));

        // The loaded one, under its own number, goes after the question.
        prompts->clear();
        fill(s.get(), "A1", "1");
        // The answer is set before the menu is triggered, because the question comes up while
        // Apaga is running.
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Apaga")));
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown[0].text, QStringLiteral("Deseja realmente apagar este registro?"));
        QCOMPARE(stored("1", "CODIGO"), QString());
        QCOMPARE(bills(), 1);
        QCOMPARE(textOf(s.get(), "A1"), QString());
    }

    void theOrderScreensWayIn()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        customer(QStringLiteral("Carlos Lima"));
        QWidget* s = ui::createScreen(kTradeBillScreen);
        QVERIFY(s);
        // These values go in before the screen is shown and have to survive the showing. The
        // amount is never typed or left, yet the save must store its words, Duzentos e cinquenta
        // reais.
        s->findChild<QLineEdit*>("A4")->setText(QStringLiteral("250,00"));
        s->findChild<QComboBox*>("A9")->setEditText(QStringLiteral("Carlos Lima"));
        ui::showScreen(s, false);
        testing::settle();
        fill(s, "A1", QStringLiteral("555"));
        QVERIFY(triggerMenu(s, QStringLiteral("Grava")));
        QCOMPARE(prompts->last(), QStringLiteral("Operação realizada com sucesso."));
        QCOMPARE(stored("555", "A16"), QStringLiteral("(Duzentos e cinquenta reais.')"));
        QCOMPARE(Money::fromVariant(stored("555", "A4").toLongLong()), Money::fromReais(250));
        s->close();
    }

    void thePrintedBill()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        company();
        customer(QStringLiteral("Maria Souza"), {{"A9", "Rua B, 20"}, {"A11", "Vila Nova"}, {"A12", "Campinas"}, {"A13", "SP"}});
        SentReports reports;
        auto s = openBill();
        fill(s.get(), "A1", QStringLiteral("0042"));
        fill(s.get(), "A4", QStringLiteral("1500"));
        fill(s.get(), "A5", QStringLiteral("20042026"));
        fill(s.get(), "A9", QStringLiteral("Maria Souza"));
        // The bill is stored first, because Imprime prints the stored row, picked by the formula
        // on CODIGO, and not the boxes.
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime")));
        QCOMPARE(prompts->shown.last().kind, QStringLiteral("printer"));
        QCOMPARE(reports.sent.size(), 1);
        QCOMPARE(reports.sent[0].formula, QStringLiteral("{DP.CODIGO} = '0042'"));
        QCOMPARE(reports.sent[0].output, report::Output::Preview);
        // Page text and fragments both pass through oneSpaced, so "Rua B, 20" and "Vila Nova"
        // match with a single space between them although the fragment is written with four.
        const QString text = oneSpaced(pdfText(reports.sent[0]));
        for (const QString& fragment : {QStringLiteral("0042"), QStringLiteral("1.500,00"), QStringLiteral("20/04/2026"),
                                     QStringLiteral("Maria Souza"), QStringLiteral("Rua B, 20    Vila Nova"),
                                     QStringLiteral("Campinas    SP"), QStringLiteral("(Hum mil,quinhentos reais.')"),
                                     QStringLiteral("Ótica Visão Clara"), QStringLiteral("Telefone: (11) 3333-4444"),
                                     QStringLiteral("Endereço: Rua das Flores, 10  www.visao.com.br"),
                                     QStringLiteral("CNPJ: 12.345.678/0001-90")})
            QVERIFY2(text.contains(oneSpaced(fragment)), qPrintable(fragment + QStringLiteral(" not in:\n") + text));
    }

    // Imprime prints the bill stored under the number shown and leaves the typing on the screen;
    // a number not stored is said, and nothing printed.
    void thePrintLeavesTheScreen()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        // The stored bill and the typing differ in customer and amount, so the page shows which of
        // the two was printed.
        storeBill("0042", QStringLiteral("Maria Souza"), QDate(2026, 4, 20), 1500);
        SentReports reports;
        auto s = openBill();
        fill(s.get(), "A1", QStringLiteral("0042"));
        fill(s.get(), "A4", QStringLiteral("99"));
        fill(s.get(), "A9", QStringLiteral("Carlos Lima"));
        const QStringList names{"A1", "A4", "A5", "A9", "A16"};
        // Reads the five boxes anew at each call, so a list taken before the print can be compared
        // with one taken after it.
        const auto screen = [&] {
            QStringList t;
            for (const QString& n : names) t << textOf(s.get(), qPrintable(n));
            return t;
        };
        const QStringList typed = screen();
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime")));
        QCOMPARE(screen(), typed);
        QCOMPARE(reports.sent.size(), 1);
        QCOMPARE(reports.sent[0].formula, QStringLiteral("{DP.CODIGO} = '0042'"));
        const QString text = oneSpaced(pdfText(reports.sent[0]));
        QVERIFY2(text.contains(QStringLiteral("Maria Souza")) && !text.contains(QStringLiteral("Carlos Lima")), qPrintable(text));
        // The typing is still there to be saved.
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        // The bill was never loaded, only its number typed, and Grava still writes over the row
        // stored under that number.
        QCOMPARE(stored("0042", "A9"), QStringLiteral("Carlos Lima"));

        prompts->clear();
        fill(s.get(), "A1", QStringLiteral("0099"));
        const QStringList other = screen();
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime")));
        QCOMPARE(prompts->messages(), QStringList{ui::notStoredToPrint(QStringLiteral("0099"))});
        QCOMPARE(reports.sent.size(), 1);
        QCOMPARE(screen(), other);
    }

    // A bill is never stored without a due date: a box never filled (at opening, after Novo) is
    // read as leaving it reads it, today; the store itself refuses a bill without one.
    void neverStoredWithoutADueDate()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        const QDate today = QDate::currentDate();
        auto s = openBill();
        // The first round meets the date box as it is at opening, the second as Novo leaves it.
        for (const QString number : {QStringLiteral("1"), QStringLiteral("2")}) {
            // An empty masked box can still hold its slashes, blanks and underscores; these are
            // stripped so that only typed digits would count as content.
            QCOMPARE(textOf(s.get(), "A5").remove(QRegularExpression("[/ _]")), QString());
            // setText fills the boxes without entering the date box, so it is Grava itself that
            // must supply today's date.
            testing::child<QLineEdit>(s.get(), "A1")->setText(number);
            testing::child<QLineEdit>(s.get(), "A4")->setText(QStringLiteral("10,00"));
            testing::child<QComboBox>(s.get(), "A9")->setEditText(QStringLiteral("Ana"));
            QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
            QCOMPARE(prompts->last(), QStringLiteral("Operação realizada com sucesso."));
            QCOMPARE(stored(number, "A5"), today.toString(Qt::ISODate));
            QCOMPARE(textOf(s.get(), "A5"), today.toString(QStringLiteral("dd/MM/yyyy")));
            QVERIFY(triggerMenu(s.get(), QStringLiteral("Novo")));
        }
        // This bill goes straight to saveBill, past the screen that fills in today, so the store's
        // own refusal is reached. The count of 2 at the end is the two rounds above.
        Bill b;
        b.number = QStringLiteral("3");
        b.amount = Money::fromReais(1);
        b.texts["A9"] = QStringLiteral("Ana");
        const db::WriteOutcome out = saveBill(b, nullptr, false);
        QVERIFY(!out.ok());
        QCOMPARE(out.result.message, kBillNoDueDate);
        QCOMPARE(bills(), 2);
    }

    void theSearch()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        // Bills lie on both edges of March and one day outside each: 1 and 31 March must be found,
        // 28 February and 1 April must not.
        storeBill("10", "Ana", QDate(2026, 2, 28), 1);
        storeBill("11", "Ana", QDate(2026, 3, 1), 2);
        storeBill("12", "Bia", QDate(2026, 3, 15), 3);
        storeBill("13", "Ana", QDate(2026, 3, 31), 4);
        storeBill("14", "Ana", QDate(2026, 4, 1), 5);
        auto s = openBill();
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Pesquisa")));
        auto* b = s->findChild<BUDP*>();
        QVERIFY(b);
        QVERIFY(b->isWindow());
        const QRect frame = b->frameGeometry();
        QVERIFY2(QRect(0, 0, 1366, 768).contains(frame), qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));

        fill(b, "A2", QStringLiteral("01032026"));
        fill(b, "A3", QStringLiteral("31032026"));
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            (b)->grab().save(qEnvironmentVariable("OTICA_SHOT") + QStringLiteral("/screen-BUDP.png"));
        QCOMPARE(testing::gridColumn(b, "Grid1", 3), (QStringList{"11", "12", "13"}));
        QCOMPARE(testing::gridColumn(b, "Grid1", 0), (QStringList{"01/03/2026", "15/03/2026", "31/03/2026"}));
        QCOMPARE(testing::gridColumn(b, "Grid1", 2), (QStringList{"2,00", "3,00", "4,00"}));
        fill(b, "A9", QStringLiteral("Ana"));
        QCOMPARE(testing::gridColumn(b, "Grid1", 3), (QStringList{"11", "13"}));

        // The period report over the same bounds.
        {
            // The name filter still says Ana, but the report follows the dates alone: its total of
            // 9,00 is 2 + 3 + 4, with Bia's bill of 15 March counted. The collector lives in this
            // block and ends with it.
            SentReports reports;
            testing::click(b, "Command1");
            QCOMPARE(reports.sent.size(), 1);
            QCOMPARE(reports.sent[0].formula,
                     QStringLiteral("{DP.A5} >= Date ( 2026,3,1) and  {DP.A5} <= Date ( 2026,3,31)"));
            const QString text = pdfText(reports.sent[0]);
            QVERIFY2(text.contains(QStringLiteral("Total: 9,00")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("15/03/2026")));
            QVERIFY(!text.contains(QStringLiteral("28/02/2026")));
        }

        // The name filter goes first, so that the empty grid can only come from the period, which
        // starts on 1 April and ends on 31 March.
        emptyAndLeave(b, "A9");
        fill(b, "A2", QStringLiteral("01042026"));
        fill(b, "A3", QStringLiteral("31032026"));
        QCOMPARE(testing::child<QTableWidget>(b, "Grid1")->rowCount(), 0);

        fill(b, "A2", QStringLiteral("01032026"));
        fill(b, "A3", QStringLiteral("31032026"));
        auto* grid = testing::child<QTableWidget>(b, "Grid1");
        // Choosing a row may hide the window or delete it. QPointer turns null on deletion, so
        // both are accepted without touching a dead object.
        QPointer<BUDP> alive(b);
        // Rows count from 0, so row 1 is the second bill, number 12, whose number must arrive in
        // A1 together with the focus.
        emit grid->cellClicked(1, 0);
        testing::settle();
        QCOMPARE(textOf(s.get(), "A1"), QStringLiteral("12"));
        QVERIFY(alive.isNull() || !alive->isVisible());
        QCOMPARE(QApplication::focusWidget(), testing::child(s.get(), "A1"));
        QVERIFY(prompts->shown.isEmpty());
    }
};

// Creates the QApplication that the widgets need, then runs the private slots.
QTEST_MAIN(TestDupli)
#include "test_dupli.moc"

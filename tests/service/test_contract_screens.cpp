// The contract screen, the contract search with its monthly billing and the support call log, as
// a user works them.
#include "service/ui/contr.h"

#include "accounts/core/accounts.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "service/core/serviceorder.h"
#include "service/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QtTest>

using namespace service;

namespace {

// Stores a contract through the core, without a screen; the null snapshot says it is new. The end
// date moves with the number, 100 ending on 10/04/2027 and 200 on 19/07/2027, so a listing by end
// date comes out in number order.
void store(const QString& number, const QString& customer, const QString& dueDay, Money monthly, int machines = 1)
{
    Contract c;
    c.customer = customer;
    c.number = number;
    c.start = QDate(2026, 1, 1);
    c.end = QDate(2026, 12, 31).addDays(number.toInt());
    c.dueDay = dueDay;
    c.monthly = monthly;
    // Serials carry the contract number and a position from 1, so the second machine of contract
    // 200 is SN200-2.
    for (int i = 1; i <= machines; ++i) c.machines << ContractMachine{"Impressora", QString("SN%1-%2").arg(number).arg(i)};
    QVERIFY(saveContract(c, nullptr, false).ok());
}

// Counts rows, and a contract has one row per machine: one contract with three machines counts 3.
// Without a number the whole table is counted.
int contractRows(const QString& number = {})
{
    return db::selectText(kContractFile, number.isEmpty() ? "SELECT COUNT(*) FROM CONTRA" : "SELECT COUNT(*) FROM CONTRA WHERE C2 = ?",
                          number.isEmpty() ? QVariantList{} : QVariantList{number})
        .toInt();
}

// Gives the document number of each stored account in code order. Repeated numbers are kept, so a
// contract billed for two months appears twice.
QStringList accountDocuments()
{
    QStringList out;
    const auto rows = db::selectRows(accounts::kAccountsFile, "SELECT D4 FROM CADA ORDER BY CODIGO");
    for (const QVariantMap& r : *rows) out << r["D4"].toString();
    return out;
}

// The index counts from zero, so ABRIL is 3 and MAIO is 4, one less than the month number
// billContracts takes.
void chooseMonth(QWidget* s, int index)
{
    testing::child<QComboBox>(s, "MES")->setCurrentIndex(index);
}

// Clicks the middle of the row's first cell. The events go to the viewport because visualRect
// gives viewport coordinates. For a double click an ordinary click is sent first, as a user's
// mouse would do, so a handler for single clicks runs too.
void clickRow(QTableWidget* g, int row, bool twice)
{
    const QRect r = g->visualRect(g->model()->index(row, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    if (twice) QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    testing::settle();
}

// Finds an open window of type S that the test did not create itself, or nullptr. Hidden windows
// are passed over, so a window that was closed but not yet destroyed counts as gone.
template <class S>
S* topLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<S*>(w); s && s->isVisible()) return s;
    return nullptr;
}

} // namespace

// Works the screens through their widgets' object names, then reads the files to see what was
// really stored. Each test has its own program folder in m_folder, made by init and dropped by
// cleanup. The PrompterScope in a test records the messages and gives the queued answers; a test
// queues Yes just before the click or field that asks, and a question with nothing queued goes
// ahead with nothing stored or deleted.
class TestContractScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void initTestCase() { registerScreens(); }
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    // The order matters: windows close and their pending events run while the files still exist,
    // then the connections close, and the folder goes last, since Windows does not remove a file
    // that is still open. QtTest calls this after a failed test too, so a search window left open
    // does not reach the next one.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        testing::settle();
        db::closeAll();
        m_folder.reset();
    }

    // Three machines typed in give three rows repeating the contract; an empty date is today;
    // changing the number and saving again keeps both contracts.
    void contractWithMachines()
    {
        testing::PrompterScope p;
        auto s = testing::open<contr>();
        QCOMPARE(testing::textOf(s.get(), "C6"), QString("0,00"));
        testing::fill(s.get(), "C1", "Gráfica São João");
        testing::fill(s.get(), "C2", "100");
        testing::fill(s.get(), "C3", "");
        // Typed as digits alone; the field reads them as day, month and year, and the file holds
        // 2027-12-31.
        testing::fill(s.get(), "C4", "31122027");
        testing::fill(s.get(), "C5", "10");
        testing::fill(s.get(), "C6", "350,5");
        testing::fill(s.get(), "C7", "IGPM");
        testing::fill(s.get(), "C9", "SEM-NOME");  // no identification: no machine
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("000"));
        testing::child<QLineEdit>(s.get(), "C9")->clear();
        for (int i = 1; i <= 3; ++i) {
            testing::fill(s.get(), "C8", QString("Impressora %1").arg(i));
            testing::fill(s.get(), "C9", QString("SN%1").arg(i));
            // Leaving the serial adds the machine to the list and returns the focus to the
            // identification, ready for the next one.
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("C8"));
        }
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("003"));
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 1), QStringList({"SN1", "SN2", "SN3"}));
        testing::click(s.get(), "Grava");
        QCOMPARE(p->last(), kContractSaved);
        const auto rows = *db::selectRows(kContractFile, "SELECT * FROM CONTRA ORDER BY rowid");
        QCOMPARE(rows.size(), 3);
        for (const QVariantMap& r : rows) {
            QCOMPARE(r["C1"].toString(), QString("Gráfica São João"));
            QCOMPARE(r["C3"].toString(), QDate::currentDate().toString(Qt::ISODate));
            QCOMPARE(r["C4"].toString(), QString("2027-12-31"));
            // Money is stored in ten-thousandths: 350,50 x 10000 = 3505000.
            QCOMPARE(r["C6"].toLongLong(), 3505000LL);
            QCOMPARE(r["C7"].toString(), QString("IGPM"));
        }
        // A number not stored keeps the contract on screen, to be saved as a copy.
        testing::fill(s.get(), "C2", "200");
        QCOMPARE(testing::textOf(s.get(), "C1"), QString("Gráfica São João"));
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("003"));  // counts the machines still listed
        testing::click(s.get(), "Grava");
        // Three rows under each number: the second save wrote new rows for 200 and left those of
        // 100 alone.
        QCOMPARE(contractRows("100"), 3);
        QCOMPARE(contractRows("200"), 3);
        // The number list takes in the copy at once, without reopening the screen.
        QCOMPARE(testing::child<QComboBox>(s.get(), "C2")->count(), 2);
    }

    // The refusals: no customer, no number, no due day, no machine; nothing stored.
    void refusals()
    {
        testing::PrompterScope p;
        auto s = testing::open<contr>();
        // Each click on Grava stops at the first missing field and puts the focus there, in the
        // order C1, C2, C5, C8. The test fills one field at a time to walk through that order.
        testing::click(s.get(), "Grava");
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C1"));
        testing::fill(s.get(), "C1", "Ana");
        testing::click(s.get(), "Grava");
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C2"));
        testing::fill(s.get(), "C2", "100");
        testing::click(s.get(), "Grava");
        QCOMPARE(p->last(), kDueDayRequired);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C5"));
        // Forgets the due day message, so the empty list checked below proves that a missing
        // machine is signalled by the focus alone.
        p->clear();
        testing::fill(s.get(), "C5", "10");
        testing::click(s.get(), "Grava");
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("C8"));
        QVERIFY(p->shown.isEmpty());
        QCOMPARE(contractRows(), 0);
    }

    // Loading by number, then Apaga: No keeps it, Yes deletes every row and empties the screen.
    void loadAndDelete()
    {
        store("100", "Ana", "5", Money::fromReais(120), 2);
        testing::PrompterScope p;
        auto s = testing::open<contr>();
        // 100 is stored, so leaving the number loads the contract over the screen; an unknown
        // number would leave the fields as they are.
        testing::fill(s.get(), "C2", "100");
        QCOMPARE(testing::textOf(s.get(), "C1"), QString("Ana"));
        QCOMPARE(testing::textOf(s.get(), "C5"), QString("5"));
        QCOMPARE(testing::textOf(s.get(), "C6"), QString("120,00"));
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("002"));
        // No answer is queued for this first click, so the question is shown and both rows stay.
        testing::click(s.get(), "Apaga");
        QCOMPARE(p->last(), kContractDeleteQuestion);
        QCOMPARE(contractRows(), 2);
        p->answer(ui::Answer::Yes);
        testing::click(s.get(), "Apaga");
        QCOMPARE(contractRows(), 0);
        QCOMPARE(testing::textOf(s.get(), "C1"), QString());
        // After a deletion the monthly value is blank, not the 0,00 of a newly opened screen.
        QCOMPARE(testing::textOf(s.get(), "C6"), QString());
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("000"));
        QCOMPARE(testing::child<QComboBox>(s.get(), "C2")->count(), 0);
    }

    // The search lists every contract with its totals; a double click hands the number to the
    // contract screen, which loads it.
    void searchHandsContractBack()
    {
        store("100", "Ana", "10", Money::fromCents(10050));
        store("200", "Bruno", "15", Money::fromReais(200), 3);
        testing::PrompterScope p;
        auto s = testing::open<contr>();
        testing::click(s.get(), "Pesquisa");
        // The search opens as a window of its own, so it is looked up among the top-level windows
        // rather than as a child of the contract screen.
        busc* b = topLevel<busc>();
        QVERIFY(b);
        QCOMPARE(testing::textOf(b, "TL1"), QString("2"));
        // 100,50 + 200,00: contract 200 has three machine rows but its monthly value is added
        // once.
        QCOMPARE(testing::textOf(b, "TL2"), QString("300,50"));
        QCOMPARE(testing::gridColumn(b, "Grid1", 1), QStringList({"100", "200"}));
        QCOMPARE(testing::gridColumn(b, "Grid1", 3), QStringList({"100,50", "200,00"}));
        // The serial belongs to the second of three machines; a match on any machine lists its
        // contract, still as one row.
        testing::fill(b, "C9", "SN200-2");
        QCOMPARE(testing::gridColumn(b, "Grid1", 4), QStringList({"Bruno"}));
        clickRow(testing::child<QTableWidget>(b, "Grid1"), 0, true);
        QCOMPARE(testing::textOf(s.get(), "C1"), QString("Bruno"));
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("003"));
        QVERIFY(!topLevel<busc>());
    }

    // "&Gera": a month first; the question; every listed contract once per month; after a search
    // by customer only that customer's; a due day that does not read refuses it all.
    void generation()
    {
        store("100", "Ana", "10", Money::fromReais(100));
        store("200", "Bruno", "31", Money::fromReais(200));
        testing::PrompterScope p;
        auto b = testing::open<busc>();
        testing::click(b.get(), "Gera");
        QCOMPARE(p->last(), kChooseBaseMonth);
        chooseMonth(b.get(), 3);  // ABRIL
        testing::click(b.get(), "Gera");
        QCOMPARE(p->last(), kBillingQuestion);
        // The question had no Yes, so asking alone must leave the accounts empty.
        QVERIFY(accountDocuments().isEmpty());
        p->answer(ui::Answer::Yes);
        testing::click(b.get(), "Gera");
        QCOMPARE(p->last(), kBilled);
        QCOMPARE(accountDocuments(), QStringList({"100", "200"}));
        const QString year = QString::number(QDate::currentDate().year());
        // Due day 31 falls back to the last day of April, in the current year.
        QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT D3 FROM CADA WHERE D4 = '200'"), year + "-04-30");
        p->answer(ui::Answer::Yes);
        testing::click(b.get(), "Gera");
        // The same month again: both contracts are skipped and counted in the message, and the
        // number of accounts stays at 2.
        QCOMPARE(p->last(), kBilled + "\n2 contrato(s) já gerado(s) neste mês não foram lançados novamente.");
        QCOMPARE(accountDocuments().size(), 2);

        testing::fill(b.get(), "C1", "Bruno");
        QCOMPARE(testing::textOf(b.get(), "TL1"), QString("1"));
        chooseMonth(b.get(), 4);  // MAIO
        p->answer(ui::Answer::Yes);
        testing::click(b.get(), "Gera");
        // Billing follows the list on screen. With only Bruno listed, MAIO adds a single account,
        // the third, for contract 200.
        QCOMPARE(accountDocuments(), QStringList({"100", "200", "200"}));
        QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT D6 FROM CADA WHERE CODIGO = '000003'"),
                 "Manutenção mensal: MAIO / " + year);

        store("300", "Carla", "x", Money::fromReais(300));
        // A new search screen, so that its list includes Carla, stored after the first one was
        // opened.
        b = testing::open<busc>();
        chooseMonth(b.get(), 5);
        p->answer(ui::Answer::Yes);
        testing::click(b.get(), "Gera");
        QCOMPARE(p->last(), QString("Contrato 300: dia de vencimento inválido."));
        // Contracts 100 and 200 have readable due days and were not yet billed for this month, so
        // a partial billing would raise the count above 3.
        QCOMPARE(accountDocuments().size(), 3);
    }

    // Another station holding the accounts during "&Gera": nothing stored, the failure said.
    void generationUnderLock()
    {
        store("100", "Ana", "10", Money::fromReais(100));
        store("200", "Bruno", "12", Money::fromReais(200));
        testing::PrompterScope p;
        auto b = testing::open<busc>();
        chooseMonth(b.get(), 0);
        {
            // Held only around the click: the question is answered Yes, so the billing goes on to
            // the locked file and fails there.
            testing::FileLock lock(accounts::kAccountsFile);
            QVERIFY(lock.ok());
            p->answer(ui::Answer::Yes);
            testing::click(b.get(), "Gera");
        }
        QCOMPARE(p->last(), QString("Operação não realizada."));
        QVERIFY(accountDocuments().isEmpty());
    }

    // Calls: an empty name refused; No keeps the fields; an empty date is today; a click deletes
    // a call at once and the others keep their order.
    void supportCalls()
    {
        testing::PrompterScope p;
        auto s = testing::open<cadaten>();
        // Leaving the solution field is what records a call, and the name is checked before the
        // question is asked.
        testing::fill(s.get(), "A5", "Sem nome");
        QCOMPARE(p->last(), kCallNameRequired);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A1"));
        testing::fill(s.get(), "A1", "João Ninguém");
        testing::fill(s.get(), "A2", "");
        testing::fill(s.get(), "A3", "10:00");
        testing::fill(s.get(), "A4", "Impressora");
        testing::fill(s.get(), "A5", "Primeira");
        QCOMPARE(p->last(), kCallQuestion);
        QCOMPARE(testing::textOf(s.get(), "A5"), QString("Primeira"));
        QCOMPARE(db::selectText(kSupportFile, "SELECT COUNT(*) FROM CADA"), QString("0"));
        for (const QString& solution : {"Primeira", "Segunda", "Terceira"}) {
            p->answer(ui::Answer::Yes);
            // Only the solution is typed again: the name stays on the screen and the empty date
            // becomes today each time.
            testing::fill(s.get(), "A5", solution);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("A2"));
        }
        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 0), QStringList({today, today, today}));
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 4), QStringList({"0000001", "0000002", "0000003"}));
        // The hour belongs to one call and is emptied after recording; the name stays so that the
        // same customer's next call can follow.
        QCOMPARE(testing::textOf(s.get(), "A3"), QString());
        QCOMPARE(testing::textOf(s.get(), "A1"), QString("João Ninguém"));

        // A single click is enough to delete and no answer is queued for it. Row 1 is the second
        // call, so its neighbours must survive on the screen and in the file.
        clickRow(testing::child<QTableWidget>(s.get(), "Grid1"), 1, false);
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 3), QStringList({"Primeira", "Terceira"}));
        QCOMPARE(db::selectText(kSupportFile, "SELECT group_concat(A5) FROM CADA"), QString("Primeira,Terceira"));

        // The log of that name, listed again on leaving the name.
        auto again = testing::open<cadaten>();
        // Typed in lower case, accents included, and still finds the calls recorded as João
        // Ninguém. Their codes keep the gap left by 0000002.
        testing::fill(again.get(), "A1", "joão ninguém");
        QCOMPARE(testing::gridColumn(again.get(), "Grid1", 4), QStringList({"0000001", "0000003"}));
        {
            testing::FileLock lock(kSupportFile);
            clickRow(testing::child<QTableWidget>(again.get(), "Grid1"), 0, false);
        }
        QCOMPARE(p->last(), QString("Operação não realizada."));
        // The row leaves the grid only if the file accepted the deletion; under the lock it did
        // not, so both calls are still listed.
        QCOMPARE(testing::gridColumn(again.get(), "Grid1", 4), QStringList({"0000001", "0000003"}));
    }
};

// Widgets need a full QApplication, which this macro creates; the guiless one makes only a
// QCoreApplication.
QTEST_MAIN(TestContractScreens)
#include "test_contract_screens.moc"

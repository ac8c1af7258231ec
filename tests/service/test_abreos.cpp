// The service-order opening screen as the shop uses it: the number under each mode (another
// station storing the shown number first), the required fields, the customer look-ups and
// "Inclui no Cadastro", the serial look-up with its warranty flash, contract mark and history
// question, loading an order by its number, and the open-orders list.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "orderfixtures.h"
#include "common/ui/pagedmodel.h"
#include "orders/core/documents.h"
#include "registries/core/customer.h"
#include "service/core/serviceorder.h"
#include "service/ui/abreos.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace service;
using namespace testing;

namespace {

using servicetests::exec;

// Returns the number of rows as text, so callers compare it with strings such as "2". The table
// name is spliced into the SQL and not bound, because SQLite takes no parameter in place of a
// table name.
QString count(const QString& file, const QString& table)
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
}

// Registers a customer through the registry's own save instead of a raw INSERT. The entries of
// `more` go in after the name, so an "A1" among them would replace it. A failing QVERIFY here
// returns from this helper only: the test is marked failed but its body runs on.
void customer(const QString& name, const QMap<QString, QString>& more = {})
{
    registries::CustomerForm f;
    f["A1"] = name;
    for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
    QVERIFY(registries::saveCustomer(f, QStringLiteral("Ótica")).result.ok);
}

// Reads the order numbers straight from the model of "Grid2", in the order shown; column 2 holds
// the number. The cast is unchecked, so that grid's model must stay a PagedModel.
QStringList listed(QWidget* screen)
{
    auto* model = static_cast<ui::PagedModel*>(child<QTableView>(screen, "Grid2")->model());
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->cell(r, 2);
    return out;
}

// Fills the two fields a save insists on, as requiredFields() shows, and leaves the rest alone.
// The serial stays empty, which the numbering tests rely on to see the order number copied into
// it.
void typeOrder(QWidget* s, const QString& name = QStringLiteral("MARIA"))
{
    fill(s, "O1", name);
    fill(s, "O11", QString::fromUtf8("BALCÃO"));
}

// Uses the day-first form of the screen's date fields; the files hold dates in ISO form, so this
// text is not for comparing with a stored column.
QString today() { return QDate::currentDate().toString("dd/MM/yyyy"); }

} // namespace

// Drives the real screen against real files. Each test makes its own folder first, then the prompt
// recorder, then the screen, because the screen already reads files and may show messages while
// opening. Locals are destroyed in reverse, so the screen goes before the folder it reads from.
// Starting without orders is what makes numbers such as 00001 predictable.
class TestAbreos : public QObject {
    Q_OBJECT
private slots:
    // Under "LOCAL" the number shows from the start; another station stores it first: the order
    // goes under the next with the notice, its empty serial taking that number; a second "Grava"
    // is refused; "Novo" takes the next number.
    void localNumberTakenMeanwhile()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Abreos>();
        // The number on a new screen is only a proposal: nothing is stored yet, so another station
        // can still take it before the save.
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("00001"));
        QCOMPARE(textOf(s.get(), "RD"), orders::kLocalMode);
        QCOMPARE(textOf(s.get(), "O21"), kOpenPosition);
        QCOMPARE(textOf(s.get(), "O2"), today());
        QVERIFY(!textOf(s.get(), "HH").isEmpty());
        {
            // A separately named connection plays the other station and writes the row past the
            // screen, which therefore cannot know that 00001 is gone until it saves.
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "other-station");
            c.setDatabaseName(datafolder::dbPath(kOrderFile));
            QVERIFY(c.open());
            // SQLite keeps custom functions per connection, so this one needs its own
            // registration.
            QVERIFY(db::registerFunctions(c));
            QSqlQuery q(c);
            QVERIFY(q.exec("INSERT INTO OS (CODIGO, O1, O21) VALUES ('00001', 'OUTRA', 'Aberta')"));
            c.close();
        }
        // Qt wants every handle and query of a connection gone before its name is removed, hence
        // the inner block that ends their lives first.
        QSqlDatabase::removeDatabase("other-station");
        typeOrder(s.get());
        QVERIFY(triggerMenu(s.get(), "Grava"));
        // The order of the two messages counts: the change from 00001 to 00002 is told before the
        // confirmation.
        QCOMPARE(prompts->messages(),
                 (QStringList{QString::fromUtf8("O número 00001 já foi usado; a O.S. foi gravada com o número 00002."), kSaved}));
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("00002"));
        QCOMPARE(textOf(s.get(), "O15"), QString("00002"));
        // The other station's row must come through untouched, which shows that the save added a
        // row under 00002 and did not write over 00001.
        QCOMPARE(db::selectText(kOrderFile, "SELECT O1 FROM OS WHERE CODIGO = '00001'"), QString("OUTRA"));
        QCOMPARE(db::selectText(kOrderFile, "SELECT O15 FROM OS WHERE CODIGO = '00002'"), QString("00002"));
        // The list was filled when no order existed, so seeing both numbers here shows that a save
        // also refreshes it.
        QCOMPARE(listed(s.get()), QStringList({"00001", "00002"}));
        // Cleared so that the next comparison holds only what the second save says.
        prompts->clear();
        QVERIFY(triggerMenu(s.get(), "Grava"));
        // Leaving the serial (which now holds the number) asks for the history, as every leaving does.
        QCOMPARE(prompts->messages(), (QStringList{kHistoryQuestion, kAlreadyStoredLocal}));
        // One row from the other station and one from the first save; the refused save added none.
        QCOMPARE(count(kOrderFile, "OS"), QString("2"));
        QVERIFY(triggerMenu(s.get(), "Novo"));
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("00003"));
        QCOMPARE(textOf(s.get(), "O1"), QString());
        QCOMPARE(QApplication::focusWidget(), child(s.get(), "O1"));
    }

    // In network mode no number is shown until the order is stored: the box is empty, the save
    // fills in 00001 and copies it to the empty serial, and a new order empties the box again. A
    // second save is refused with this mode's own message and adds no row.
    void networkNumberTakenAtTheSave()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The mode is stored before the screen opens, so that the screen starts out in it with an
        // empty number.
        QVERIFY(orders::storeNumberingMode(orders::kNetworkMode).ok);
        auto s = open<Abreos>();
        QCOMPARE(textOf(s.get(), "CODIGO"), QString());
        typeOrder(s.get());
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), QStringList{kSaved});
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("00001"));
        QCOMPARE(textOf(s.get(), "O15"), QString("00001"));
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), kAlreadyStoredNetwork);
        QCOMPARE(count(kOrderFile, "OS"), QString("1"));
        click(s.get(), "Command8");
        QCOMPARE(textOf(s.get(), "CODIGO"), QString());
    }

    // The save checks the name before the type and stops at the first one missing, so each refusal
    // gives one message and puts the focus on the field to fill. The final count shows that
    // neither attempt stored anything.
    void requiredFields()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Abreos>();
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), kNameRequired);
        QCOMPARE(QApplication::focusWidget(), child(s.get(), "O1"));
        fill(s.get(), "O1", "MARIA");
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), kTypeRequired);
        QCOMPARE(QApplication::focusWidget(), child(s.get(), "O11"));
        QCOMPARE(count(kOrderFile, "OS"), QString("0"));
    }

    // The rows sit on both sides of the limit: the warranty must end after the order date to
    // flash. One day later flashes, the same day does not, and ten days earlier does not either.
    void serialLookUp_data()
    {
        QTest::addColumn<int>("warrantyDays");  // GAR after the order date (today)
        QTest::addColumn<bool>("flash");
        QTest::newRow("under warranty") << 1 << true;
        QTest::newRow("ends on the order date") << 0 << false;
        QTest::newRow("ended") << -10 << false;
    }
    void serialLookUp()
    {
        QFETCH(int, warrantyDays);
        QFETCH(bool, flash);
        ProgramFolder folder;
        PrompterScope prompts;
        const QDate gar = QDate::currentDate().addDays(warrantyDays);
        exec(kHistoryFile, "INSERT INTO C19 (CODIGO, EQUI, MARCA, GAR) VALUES ('SN-1', 'IMPRESSORA', 'EPSON', ?)",
             {gar.toString(Qt::ISODate)});
        exec(kContractFile, "INSERT INTO CONTRA (C1, C2, C9) VALUES ('EMPRESA', '7', 'SN-1')");
        auto s = open<Abreos>();
        // Typed beforehand to show that the contract mark replaces what D2 already held.
        fill(s.get(), "D2", "NF 123");
        fill(s.get(), "O15", "SN-1");
        QCOMPARE(prompts->messages(), QStringList{kHistoryQuestion});
        QCOMPARE(textOf(s.get(), "O13"), QString("IMPRESSORA"));
        QCOMPARE(textOf(s.get(), "O14"), QString("EPSON"));
        // GAR is stored as ISO text but shown day first, so this also covers the conversion. It is
        // filled in for an ended warranty too; only the flash depends on the date.
        QCOMPARE(textOf(s.get(), "O12"), gar.toString("dd/MM/yyyy"));
        QCOMPARE(textOf(s.get(), "D2"), kContractMark);
        QCOMPARE(s->flashing(), flash);
        // Emptying the warranty label stops the flash: "Novo", or an order loaded.
        fill(s.get(), "CODIGO", "9");
        // No order is stored under 9, so entering it blanks the fields, the warranty date among
        // them.
        QVERIFY(!s->flashing());
        QCOMPARE(textOf(s.get(), "O12"), QString());
    }

    // The history shows two lists at once: orders under the name on the screen and orders with the
    // serial. ANA has only 00001, while SN-2 appears in both rows, so the second list holds ANA
    // and BIA whatever their position.
    void historyOpensOnYes()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        exec(kOrderFile, "INSERT INTO OS (CODIGO, O1, O2, O15, O21) VALUES ('00001', 'ANA', '2026-01-02', 'SN-2', 'Executado'),"
                         " ('00002', 'BIA', '2026-02-03', 'SN-2', 'Aberta')");
        auto s = open<Abreos>();
        fill(s.get(), "O1", "ANA");
        // The answer has to be waiting before the serial is filled in, because the question comes
        // up inside that call.
        prompts->answer(ui::Answer::Yes);
        QStringList byName, bySerial;
        // The history is modal: read and closed from a timer once it shows.
        QTimer poll;
        poll.setInterval(20);
        // Runs inside the dialog's own event loop, while the fill that opened it is still waiting.
        // Ticks before the dialog shows do nothing. The timer stops before the grids are read and
        // the dialog closed, so the work is done once.
        connect(&poll, &QTimer::timeout, [&] {
            auto* history = qobject_cast<bus2*>(QApplication::activeModalWidget());
            if (!history) return;
            poll.stop();
            byName = gridColumn(history, "Grid1", 0);
            bySerial = gridColumn(history, "Grid2", 2);
            click(history, "Command1");
        });
        // Must start before the serial is filled: that call returns only after the dialog closes,
        // and nothing else here would close it. The two lists can be compared only after it.
        poll.start();
        fill(s.get(), "O15", "SN-2");
        QCOMPARE(byName, QStringList{"00001"});
        QCOMPARE(bySerial, QStringList({"ANA", "BIA"}));
    }

    // Leaving the telephone or the nickname finds the registered customer and copies the data
    // over: A1 to O1, A9 to O6, A10 to O18 and A12 to O19. "Command8" empties the screen between
    // the cases, so no value is left from the one before.
    void customerLookUps()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        customer("ANA LIMA", {{"A4", "3333-0000"}, {"A2", "ANINHA"}, {"A9", "RUA A"}, {"A10", "FUNDOS"}, {"A12", "RECIFE"}});
        auto s = open<Abreos>();
        fill(s.get(), "O4", "3333-0000");
        QCOMPARE(textOf(s.get(), "O1"), QString("ANA LIMA"));
        QCOMPARE(textOf(s.get(), "O6"), QString("RUA A"));
        QCOMPARE(textOf(s.get(), "O18"), QString("FUNDOS"));
        // After a match the focus lands on O8, past the fields just filled.
        QCOMPARE(QApplication::focusWidget(), child(s.get(), "O8"));
        // The nickname is looked up only while no name is on the screen.
        click(s.get(), "Command8");
        fill(s.get(), "O1", "OUTRO");
        fill(s.get(), "O17", "ANINHA");
        QCOMPARE(textOf(s.get(), "O1"), QString("OUTRO"));
        click(s.get(), "Command8");
        fill(s.get(), "O17", "ANINHA");
        QCOMPARE(textOf(s.get(), "O1"), QString("ANA LIMA"));
        QCOMPARE(textOf(s.get(), "O19"), QString("RECIFE"));
    }

    // "SSCommand4" registers a customer from what is typed on the order: the name goes to A1, the
    // order date to A3 and the attendant to A18, with A26 set to "CLIENTE". Pressing it again
    // finds the name registered and adds nothing.
    void customerAdded()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Stored before the screen opens, since the attendants are read at that moment.
        exec("SALA.Mdb", "INSERT INTO SALA (X1, X2) VALUES ('0001', 'CARLOS')");
        auto s = open<Abreos>();
        fill(s.get(), "O1", QString::fromUtf8("JOÃO NOVO"));
        // Day and month differ on purpose: 5 November must be stored as 2026-11-05, and a swap
        // would give 2026-05-11.
        fill(s.get(), "O2", "05/11/2026");
        fill(s.get(), "O10", "CARLOS");
        click(s.get(), "SSCommand4");
        QCOMPARE(prompts->messages(), QStringList{kCustomerAdded});
        const auto row = db::selectRows("Cada.Mdb", "SELECT * FROM CADA")->first();
        QCOMPARE(db::text(row, "A1"), QString::fromUtf8("JOÃO NOVO"));
        QCOMPARE(db::text(row, "A26"), QString("CLIENTE"));
        QCOMPARE(db::text(row, "A18"), QString("CARLOS"));
        QCOMPARE(db::text(row, "A3"), QString("2026-11-05"));
        click(s.get(), "SSCommand4");
        QCOMPARE(prompts->last(), kNameRegistered);
        QCOMPARE(count("Cada.Mdb", "CADA"), QString("1"));
    }

    // "7" loads "00007"; a loaded order is never saved here; a number not stored keeps the box.
    void loadByNumber()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        exec(kOrderFile, "INSERT INTO OS (CODIGO, O1, O2, O11, O15, O21, SERVI, D1, T1) "
                         "VALUES ('00007', 'JOSÉ', '2026-03-04', 'VISITA', 'SN-7', 'Aberta', 'TROCA DE PEÇA', '2025-01-02', 'LX-300')");
        auto s = open<Abreos>();
        // The stored order has no O3, so this text must vanish on loading; otherwise it would pass
        // for part of order 00007.
        fill(s.get(), "O3", "DIGITADO");
        fill(s.get(), "CODIGO", "7");
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("00007"));
        QCOMPARE(textOf(s.get(), "O1"), QString::fromUtf8("JOSÉ"));
        QCOMPARE(textOf(s.get(), "O2"), QString("04/03/2026"));
        QCOMPARE(textOf(s.get(), "O3"), QString());
        QCOMPARE(textOf(s.get(), "SERVI"), QString::fromUtf8("TROCA DE PEÇA"));
        QCOMPARE(textOf(s.get(), "D1"), QString("02/01/2025"));
        // Here the column and the field have different names: T1 is shown in "Text1".
        QCOMPARE(textOf(s.get(), "Text1"), QString("LX-300"));
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), kAlreadyStoredLocal);
        fill(s.get(), "CODIGO", "8");
        // A number without an order is still padded to five digits, and the fields of 00007 are
        // cleared so they cannot be saved under 00008.
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("00008"));
        QCOMPARE(textOf(s.get(), "O1"), QString());
        // A number nobody stored is saved under it.
        typeOrder(s.get());
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), kSaved);
        QCOMPARE(db::selectText(kOrderFile, "SELECT O1 FROM OS WHERE CODIGO = '00008'"), QString("MARIA"));

        // Passing through the number again shows a stored order as stored; a new order being
        // typed stays as typed.
        fill(s.get(), "CODIGO", "7");
        // An edit to a stored order is dropped when its number is entered again, since the fields
        // are read anew from the file.
        fill(s.get(), "O3", "RASCUNHO");
        fill(s.get(), "CODIGO", "00007");
        QCOMPARE(textOf(s.get(), "O3"), QString());
        QCOMPARE(textOf(s.get(), "O1"), QString::fromUtf8("JOSÉ"));
        click(s.get(), "Command8");
        // Read from the screen instead of written out, so the check does not depend on which
        // number comes next.
        const QString proposed = textOf(s.get(), "CODIGO");
        typeOrder(s.get(), "NOVA");
        fill(s.get(), "CODIGO", proposed);
        QCOMPARE(textOf(s.get(), "O1"), QString("NOVA"));
    }

    // The attendants' list that cannot be read is said, not shown empty.
    void attendantListSaysItsFailedRead()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        exec("SALA.Mdb", "INSERT INTO SALA (X1, X2) VALUES ('01', 'JOÃO')");
        std::unique_ptr<Abreos> s;
        {
            // The lock covers only the opening. The screen pointer is declared outside the block
            // so that it outlives the lock, and the lock is checked first so that a lock not
            // obtained is not mistaken for a fault of the screen.
            FileLock lock("SALA.Mdb");
            QVERIFY(lock.ok());
            s = open<Abreos>();
        }
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Operação não realizada.")});
    }

    // A lock while an order loads is said once and the load stops there: the screen keeps what
    // it showed, and the order loads once the file is free.
    void orderLoadStopsAtTheFirstFailedRead()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        exec(kOrderFile, "INSERT INTO OS (CODIGO, O1, O11, O21) VALUES ('00007', 'JOSÉ', 'VISITA', 'Aberta')");
        auto s = open<Abreos>();
        fill(s.get(), "O3", "DIGITADO");
        {
            FileLock lock(kOrderFile);
            QVERIFY(lock.ok());
            fill(s.get(), "CODIGO", "7");
        }
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Operação não realizada.")});
        // The typed text survives because a failed read leaves the fields as they were instead of
        // blanking them first.
        QCOMPARE(textOf(s.get(), "O3"), QString("DIGITADO"));
        QCOMPARE(textOf(s.get(), "O1"), QString());
        // The same number again must trigger a new read: the failed attempt does not count as
        // loaded.
        fill(s.get(), "CODIGO", "7");
        QCOMPARE(textOf(s.get(), "O1"), QString::fromUtf8("JOSÉ"));
    }

    // On opening the list shows only open orders, 00001 and 00003. Changing X1 lists another
    // position, and a double click loads that row's order on the first tab.
    void positionFilterAndDoubleClick()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        exec(kOrderFile, "INSERT INTO OS (CODIGO, O1, O21) VALUES ('00001', 'ANA', 'Aberta'), ('00002', 'BIA', 'Executado'),"
                         " ('00003', 'CAIO', 'Aberta')");
        auto s = open<Abreos>();
        QCOMPARE(listed(s.get()), QStringList({"00001", "00003"}));
        // The tab has to be in front, because Qt gives no focus to widgets on a hidden page.
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        fill(s.get(), "X1", "Executado");
        QCOMPARE(listed(s.get()), QStringList{"00002"});
        // Left empty, it lists the orders without a position.
        exec(kOrderFile, "INSERT INTO OS (CODIGO, O1, O21) VALUES ('00004', 'DAVI', '')");
        auto* position = child<QComboBox>(s.get(), "X1");
        position->setFocus(Qt::TabFocusReason);
        settle();
        position->setEditText(QString());
        // Enter alone makes the list read again, without leaving the box; it finds 00004, which
        // was stored after the screen opened.
        pressEnter(position);
        QCOMPARE(listed(s.get()), QStringList{"00004"});
        fill(s.get(), "X1", "Executado");
        auto* grid = child<QTableView>(s.get(), "Grid2");
        // Row 0 is now 00002, the only executed order. The rectangle is in viewport coordinates,
        // so the clicks go to the viewport and not to the grid itself.
        const QRect cell = grid->visualRect(grid->model()->index(0, 3));
        // A double click on a view follows a press on the same cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 0);
        QCOMPARE(textOf(s.get(), "CODIGO"), QString("00002"));
        QCOMPARE(textOf(s.get(), "O1"), QString("BIA"));
        QCOMPARE(QApplication::focusWidget(), child(s.get(), "CODIGO"));
    }
};

// Creates the full QApplication that widgets need. The .moc is included because the Q_OBJECT class
// lives in this source file.
QTEST_MAIN(TestAbreos)
#include "test_abreos.moc"

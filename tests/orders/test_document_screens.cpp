// The order and budget screens as the shop uses them: the number each numbering mode shows,
// the date rules, the seller on clearing, the customer block's look-ups and credit warning,
// "Inclui no Cadastro", and Esc closing only the screen.
#include "accounts/core/accounts.h"
#include "common/datafolder.h"
#include "common/testing/screens.h"
#include "common/ui/fields.h"
#include "common/testing/testing.h"
#include "orders/core/documents.h"
#include "orders/core/opening.h"
#include "registries/core/people.h"
#include "common/testing/stations.h"
#include "tests/frontdesk/fixtures.h"
#include <QMenu>
#include <QMenuBar>
#include "orders/ui/documentscreen.h"
#include "registries/core/customer.h"
#include "shell/core/session.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>

using namespace orders;
using namespace testing;

namespace {

// Saves through the registry's own saveCustomer, so the customer gets its code the way the program
// gives it. The entries of more are written after A1, so an "A1" key there would replace the name.
void customer(const QString& name, const QMap<QString, QString>& more = {})
{
    registries::CustomerForm f;
    f["A1"] = name;
    for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
    QVERIFY(registries::saveCustomer(f, QStringLiteral("Ótica")).result.ok);
}

// Gives the named customer one receivable account in a transaction of its own, so two calls add
// up: 100,00 and 50,00 read back as 150,00 in the screen's SL box.
void receivable(const QString& name, const QString& amount)
{
    db::Transaction tx(accounts::kAccountsFile);
    accounts::Account a;
    a.operation = accounts::kReceivable;
    a.issued = a.due = QDate(2026, 12, 1);
    // The parsed amount is dereferenced without a test, so callers must pass a well-formed one
    // such as "100,00".
    a.amount = *Money::parse(amount);
    a.name = name;
    QVERIFY(!accounts::appendAccount(tx, a).isEmpty());
    QVERIFY(tx.commit().ok);
}

// The current day written as the date boxes show it, worked out again on each call.
QString today() { return QDate::currentDate().toString("dd/MM/yyyy"); }

} // namespace

// Each test creates its own ProgramFolder first, then the PrompterScope, then the screens. Locals
// are destroyed in reverse, so the screens go while the folder and the prompter still exist, and
// stored rows and recorded messages do not pass from one test to the next.
class TestDocumentScreens : public QObject {
    Q_OBJECT
private slots:
    // Follows one stored mode through three screens: the order that changes it, a budget already
    // open, and an order opened afterwards. An open screen keeps its number until it is cleared,
    // while a new one reads the mode as it opens.
    void numberByMode()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto order = open<Pedido>();
        QCOMPARE(textOf(order.get(), "NP"), QString("00001"));
        QCOMPARE(textOf(order.get(), "RD"), kLocalMode);
        auto budget = open<ORCA>();
        QCOMPARE(textOf(budget.get(), "NP"), QString("00001"));
        // "REDE" chosen on the order screen shows at the budget screen's next clearing.
        order->activateWindow();
        // The budget was opened last and may hold the activation, and a window that is not active
        // gets no keyboard focus, which leaving a field depends on.
        QVERIFY(QTest::qWaitForWindowActive(order.get()));
        child<QTabWidget>(order.get(), "SSTab1")->setCurrentIndex(2);
        fill(order.get(), "RD", "REDE");
        // No save command is clicked: filling the box is enough to store the mode. The typed
        // "REDE" is compared through the constant kNetworkMode.
        QCOMPARE(numberingMode().value, kNetworkMode);
        QCOMPARE(textOf(budget.get(), "NP"), QString("00001"));
        click(budget.get(), "Command4");
        // In network mode the number box stays empty, where local mode proposed "00001".
        QCOMPARE(textOf(budget.get(), "NP"), QString());
        QCOMPARE(textOf(budget.get(), "RD"), kNetworkMode);
        auto again = open<Pedido>();
        QCOMPARE(textOf(again.get(), "NP"), QString());
        // Any other text is refused and nothing is stored.
        order->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(order.get()));
        child<QTabWidget>(order.get(), "SSTab1")->setCurrentIndex(2);
        fill(order.get(), "RD", "OUTRO");
        QCOMPARE(prompts->last(), kUnknownOption);
        QCOMPARE(numberingMode().value, kNetworkMode);
    }

    void datesAndSeller()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The session must exist before the screen opens, because the seller box takes the logged
        // user at that moment.
        shell::setSession("CARLOS", {});
        auto order = open<Pedido>();
        QCOMPARE(textOf(order.get(), "A3"), today());
        QCOMPARE(textOf(order.get(), "A18"), QString("CARLOS"));
        // 31 February does not exist. The same bad date has two outcomes: A3 falls back to today,
        // while VD is left blank.
        fill(order.get(), "A3", "31/02/2026");
        QCOMPARE(textOf(order.get(), "A3"), today());
        fill(order.get(), "VD", "31/02/2026");
        // The separators may remain in a blank date box, so they are removed before the text is
        // compared with an empty one.
        QCOMPARE(textOf(order.get(), "VD").remove('/').trimmed(), QString());
        child<QTabWidget>(order.get(), "SSTab1")->setCurrentIndex(2);
        // The seller is emptied first, so that finding "CARLOS" after Command4 proves that
        // clearing writes the user again and does not merely leave the old text.
        fill(order.get(), "A18", "");
        click(order.get(), "Command4");
        QCOMPARE(textOf(order.get(), "A18"), QString("CARLOS"));
        // The budget opens with the logged user too; Novo leaves the seller empty.
        auto budget = open<ORCA>();
        QCOMPARE(textOf(budget.get(), "A18"), QString("CARLOS"));
        click(budget.get(), "Command4");
        QCOMPARE(textOf(budget.get(), "A18"), QString());
        // The session is set through a free function and not through the folder, so it is ended by
        // hand before the next test.
        shell::logout();
    }

    // Leaving the seller box takes the seller's commission; a seller with none (or not registered)
    // gives "0", which keeps the sum of the lines' commissions.
    void commissionOfTheSeller_data()
    {
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<QString>("commission");
        QTest::newRow("seller without commission") << "SEM COMISSAO" << "0" << "4,00";
        QTest::newRow("seller not registered") << "OUTRO" << "0" << "4,00";
        QTest::newRow("seller of 5 %") << "CINCO" << "5" << "2,00";
    }
    // The line sells 2 at 20,00, a total of 40,00, and the product's 10 % gives 4,00. With "0" for
    // the seller that sum stands; with 5 the commission becomes 5 % of 40,00, which is 2,00. The
    // line has to be in the grid before the seller is left, so that there is a commission to keep
    // or replace.
    void commissionOfTheSeller()
    {
        QFETCH(QString, seller);
        QFETCH(QString, pct);
        QFETCH(QString, commission);
        ProgramFolder folder;
        PrompterScope prompts;
        // The sellers are inserted before the screen opens, since the screen fills its lists on
        // opening. "OUTRO" is left out on purpose, to serve the row for a seller who is not
        // registered.
        QVERIFY(otherStationExec(registries::kEmployeeFile,
                                 "INSERT INTO SALA (X1, X2, X9) VALUES ('001', 'SEM COMISSAO', ''), ('002', 'CINCO', '5')"));
        fixtures::product("B", "ESTOJO", {{"E22", "20,00"}, {"E17", "10"}});
        auto s = open<Pedido>();
        auto* tabs = child<QTabWidget>(s.get(), "SSTab1");
        tabs->setCurrentIndex(1);
        settle();
        fill(s.get(), "P1", "2");
        fill(s.get(), "P2", "B");
        click(s.get(), "Command12");
        // Checked before any seller is filled in, so the later change can come from the seller
        // alone.
        QCOMPARE(textOf(s.get(), "A47"), QString("4,00"));
        tabs->setCurrentIndex(2);
        settle();
        fill(s.get(), "A18", seller);
        QCOMPARE(textOf(s.get(), "A46"), pct);
        QCOMPARE(textOf(s.get(), "A47"), commission);
    }

    // Limpa empties the budget number to convert; the commands stand in the order of the old
    // screens; the budget's number and "< Busca" stand above its tabs.
    void commandsAndClearing()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Flattens the menu bars into the words in the order they stand: an action with a menu
        // gives that menu's entries, one without gives itself. The "&" that marks a shortcut
        // letter is removed, so the expected lists hold plain words.
        const auto words = [](QWidget* s) {
            QStringList out;
            for (QMenuBar* bar : s->findChildren<QMenuBar*>())
                for (QAction* a : bar->actions())
                    for (QAction* w : a->menu() ? a->menu()->actions() : QList<QAction*>{a}) out << w->text().remove('&');
            return out;
        };
        auto order = open<Pedido>();
        QCOMPARE(words(order.get()), (QStringList{"Grava", "Limpa", "Estorno", "Apaga", "Pesquisa", QString::fromUtf8("Impressão"), "Volta"}));
        fill(order.get(), "nro", "12");
        click(order.get(), "Command4");
        QCOMPARE(textOf(order.get(), "nro"), QString());
        auto budget = open<ORCA>();
        QCOMPARE(words(budget.get()), (QStringList{"Grava", "Novo", "Apaga", "Pesquisa", QString::fromUtf8("Impressão"), "Volta"}));
        auto* tabs = child<QTabWidget>(budget.get(), "SSTab1");
        for (const char* name : {"NP", "Command18"}) QVERIFY2(!tabs->isAncestorOf(child(budget.get(), name)), name);
    }

    // A code is shown "0000" whether a customer holds it or not.
    void codeIsPadded()
    {
        // ANA is the first customer of an empty folder and so holds code 0001. Code 12 belongs to
        // nobody: it is padded to "0012" and the name stays empty. Code 1 is padded to "0001" and
        // brings ANA.
        ProgramFolder folder;
        PrompterScope prompts;
        customer("ANA");
        auto s = open<Pedido>();
        fill(s.get(), "A7", "12");
        QCOMPARE(textOf(s.get(), "A7"), QString("0012"));
        QCOMPARE(textOf(s.get(), "A1"), QString());
        fill(s.get(), "A7", "1");
        QCOMPARE(textOf(s.get(), "A7"), QString("0001"));
        QCOMPARE(textOf(s.get(), "A1"), QString("ANA"));
    }

    // The lists the screens fill when they open say a read that failed, never show empty.
    void openingListsSayAFailedRead_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("file");
        for (bool order : {true, false}) {
            const QString screen = order ? "Pedido" : "ORCA";
            QTest::addRow("%s sellers", qPrintable(screen)) << order << registries::kEmployeeFile;
            QTest::addRow("%s carriers", qPrintable(screen)) << order << registries::kCarrierFile;
            QTest::addRow("%s positions", qPrintable(screen)) << order << kPositionsFile;
        }
        // The suppliers and the receipt types have a row for the order screen alone, so they stand
        // outside the loop over both screens.
        QTest::newRow("Pedido suppliers") << true << registries::kSupplierFile;
        QTest::newRow("Pedido receipt types") << true << kReceiptTypesFile;
    }
    void openingListsSayAFailedRead()
    {
        QFETCH(bool, order);
        QFETCH(QString, file);
        ProgramFolder folder;
        PrompterScope prompts;
        // A short wait makes a locked read give up quickly, so the rows do not sit out the usual
        // timeout.
        db::setBusyTimeout(100);
        std::unique_ptr<DocumentScreen> s;
        {
            // The lock lives for this inner block, so the whole opening of the screen runs under
            // it, and it is released before the checks.
            FileLock lock(file);
            QVERIFY(lock.ok());
            // The two branches yield different pointer types, and the conditional operator needs a
            // common one, so both are converted to the base screen.
            s = order ? std::unique_ptr<DocumentScreen>(open<Pedido>()) : std::unique_ptr<DocumentScreen>(open<ORCA>());
        }
        QVERIFY2(!prompts->shown.isEmpty(), "nothing said");
        // The first message has to be an error, not just any prompt that happens to appear while
        // opening.
        QCOMPARE(prompts->shown.first().icon, ui::Icon::Critical);
    }

    // One screen goes through three look-ups in turn: a known name, an unknown one and a phone
    // number. The order matters, since the unknown name must come after a customer with a limit to
    // show that the old limit does not linger.
    void customerBlock()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The limit of 120,00 lies below the 150,00 owed in the two accounts, so the warning must
        // come. A9 and A10 are shown joined by two spaces.
        customer("ANA", {{"A32", "120,00"}, {"A9", "RUA A"}, {"A10", "CASA"}});
        customer("BLOQUEADO", {{"A4", "5555-0000"}, {"A42", "S"}});
        receivable("ANA", "100,00");
        receivable("ANA", "50,00");
        auto s = open<Pedido>();
        fill(s.get(), "A1", "ANA");
        QCOMPARE(textOf(s.get(), "SL"), QString("150,00"));
        QCOMPARE(textOf(s.get(), "A9"), QString("RUA A  CASA"));
        QCOMPARE(prompts->last(), kOverCredit);
        // An unknown name after a customer with a limit is checked against none.
        fill(s.get(), "A1", "DESCONHECIDO");
        QCOMPARE(textOf(s.get(), "A32"), QString("0,00"));
        // A blocked customer reached by phone is refused.
        click(s.get(), "Command4");
        // Counting from here shows that the phone look-up gives exactly one message; checking the
        // last text alone would let an extra one pass.
        const int before = prompts->messages().size();
        fill(s.get(), "A4", "5555-0000");
        QCOMPARE(prompts->messages().size(), before + 1);
        QCOMPARE(prompts->last(), kBlockedCustomer);
        QCOMPARE(textOf(s.get(), "A1"), QString());
    }

    // The boundary of the credit rule: the limit of 150,00 equals the 100,00 + 50,00 owed, and no
    // warning comes. Reaching the limit is allowed; the customer above, who owed 150,00 against
    // 120,00, had gone over it.
    void creditLimitNotReached()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        customer("ANA", {{"A32", "150,00"}});
        receivable("ANA", "100,00");
        receivable("ANA", "50,00");
        auto s = open<ORCA>();
        fill(s.get(), "A1", "ANA");
        QCOMPARE(textOf(s.get(), "SL"), QString("150,00"));
        QVERIFY(!prompts->messages().contains(kOverCredit));
    }

    // Three clicks on the same button: a new name is added, the same name again is refused, and a
    // name added while the file is locked is reported as not done.
    void addCustomer()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        db::setBusyTimeout(100);
        auto s = open<Pedido>();
        fill(s.get(), "A1", "NOVA CLIENTE");
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), kCustomerAdded);
        QCOMPARE(db::text(*registries::customerByField("A1", "NOVA CLIENTE"), "CODIGO"), QString("0001"));
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), kNameRegistered);
        fill(s.get(), "A1", "OUTRA");
        // A second, named connection plays the other station. Its exclusive transaction keeps the
        // screen's own connection from writing the customer file.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-cada");
        other.setDatabaseName(datafolder::dbPath(registries::kCustomerFile));
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        // Qt wants no handle left on a connection when it is removed, so the variable is reset
        // first.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("lock-cada");
        // Read after the lock is gone, so an empty answer means the customer was not stored, not
        // that the file could not be read.
        QVERIFY(!registries::customerByField("A1", "OUTRA"));
    }

    // A budget's customer block has no code box: "Inclui no Cadastro" adds the customer from
    // the boxes it has.
    void addCustomerFromBudget()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<ORCA>();
        fill(s.get(), "A1", "CLIENTE DO ORÇAMENTO");
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), kCustomerAdded);
        QVERIFY(registries::customerByField("A1", "CLIENTE DO ORÇAMENTO"));
    }

    // The budget's customer box reads a whole name, as the order's does, though the right
    // column stands beside it.
    void customerBoxShowsTheName()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The screens are created directly and shown at the size they take by themselves, which is
        // the size the name has to fit.
        for (QWidget* s : {static_cast<QWidget*>(new ORCA), static_cast<QWidget*>(new Pedido)}) {
            std::unique_ptr<QWidget> keep(s);
            s->show();
            settle();
            auto* name = child<QComboBox>(s, "A1");
            // The sample is measured in the box's own font and set against the edit part, leaving
            // out the drop-down arrow, so the rule holds whatever font is in use.
            const int need = name->fontMetrics().horizontalAdvance(ui::kNameSample);
            QVERIFY2(name->lineEdit()->width() >= need,
                     qPrintable(QString("%1: %2 px for %3").arg(s->objectName()).arg(name->lineEdit()->width()).arg(need)));
        }
    }

    // The second window stands for the rest of the program: Esc must hide the screen that receives
    // the key and leave the other visible.
    void escapeClosesOnlyThisScreen()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QWidget other;
        other.show();
        auto s = open<Pedido>();
        QTest::keyClick(s.get(), Qt::Key_Escape);
        settle();
        QVERIFY(!s->isVisible());
        QVERIFY(other.isVisible());
    }
};

// Supplies main, which creates the application object and runs the private slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDocumentScreens)
#include "test_document_screens.moc"

// Saving and loading orders and budgets as the shop does it: what each type stores, the stock
// taken with the components of a composed product, the receipts plan with its postings, the
// refusals, a number taken meanwhile, a lock that stores nothing, a corrected order owing its own
// plan, another order under an old number posting its own, a budget replaced, and a document
// loaded back.
#include "tests/frontdesk/fixtures.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/testing/screens.h"
#include "common/testing/stations.h"
#include "common/testing/testing.h"
#include "orders/core/agenda.h"
#include "orders/core/purge.h"
#include "orders/core/reversal.h"
#include "orders/core/save.h"
#include "orders/ui/documentscreen.h"
#include "products/core/product.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include "common/ui/screens.h"

using namespace orders;
using namespace testing;

namespace {

// The table and the condition are pasted into the SQL, so they come from the tests' own literals;
// values known only at run time go through the ? placeholders and p.
int count(const QString& file, const QString& table, const QString& where = "1=1", const QVariantList& p = {})
{
    return db::selectText(file, QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
}

double stock(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

// The rows of seven tables an order can write to, added up. A test compares this one sum to show
// that a save was refused or undone everywhere. It does not see stock quantities or the budget
// files, which are checked apart.
int rowsStored()
{
    return count(kOrderHeaderFile, "TLPED") + count(kOrderLinesFile, "PEDIDO") + count(kReceiptsFile, "pedirec") +
           count(kStockLogFile, "indi") + count(kAgendaFile, "AGENDA") + count(cash::kCashFile, "Cada") +
           count(accounts::kAccountsFile, "CADA");
}

// P is composed of two X and one Y, while B has no components. The tests expect 10 of a product in
// stock before anything is sold, so selling 3 P with write-off leaves P 7, X 10 - 6 = 4 and Y 10 -
// 3 = 7.
void shop()
{
    fixtures::product("P", "OCULOS MONTADO", {{"E22", "100,00"}});
    fixtures::product("X", "HASTE");
    fixtures::product("Y", "FRENTE");
    fixtures::product("B", "ESTOJO", {{"E22", "20,00"}});
    db::Transaction tx(products::kCompositionFile);
    tx.exec("INSERT INTO PRIMA (CD, Q2, Q1) VALUES ('P', 'X', 2), ('P', 'Y', 1)");
    QVERIFY(tx.commit().ok);
}

// The tests use tab 0 for the customer and position, 1 for the item lines and 3 for the receipts.
void showTab(QWidget* s, int index)
{
    child<QTabWidget>(s, "SSTab1")->setCurrentIndex(index);
    settle();
}

// On a combo box that cannot be edited, Qt ignores a text that is not in its list, so a wrong text
// leaves the old choice standing.
void choose(QWidget* s, const char* combo, const QString& text)
{
    child<QComboBox>(s, combo)->setCurrentText(text);
}

// A customer, a position and lines typed on the order screen.
void typeOrder(QWidget* s, const QList<QPair<QString, QString>>& lines, const QString& customer = "MARIA SILVA")
{
    // Some tests have two screens open, and keystrokes need the active window, so the screen is
    // brought forward before anything is typed.
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    showTab(s, 0);
    child<QComboBox>(s, "A1")->setEditText(customer);
    child<QComboBox>(s, "A22")->setEditText("ABERTO");
    fill(s, "A4", "3333-4444");
    // Each pass selects the lines tab again and adds its line with Command12. Repeated codes stay
    // separate lines.
    for (const auto& [qty, code] : lines) {
        showTab(s, 1);
        fill(s, "P1", qty);
        fill(s, "P2", code);
        click(s, "Command12");
    }
}

// The plan row `row` taken back into the entry fields, its amount changed and launched again.
void correctReceipt(QWidget* s, ScriptedPrompter& prompts, int row, const QString& amount)
{
    // The answer is queued first because the question comes up while the double click is being
    // handled.
    prompts.answer(ui::Answer::Yes);
    // Taking a row back removes it from the grid and the corrected one is added at the end, so the
    // rows below it move up. Callers correcting several rows must count with that.
    emit child<QTableWidget>(s, "Grid10")->cellDoubleClicked(row, 0);
    settle();
    fill(s, "X5", amount);  // Enter in the amount adds the receipt
}

// What the customer still owes: receivables marked 'A', the settled ones left out. The sum is of
// raw Money units, and COALESCE makes it 0 when no row matches.
Money openReceivables(const QString& name)
{
    return Money::fromRaw(db::selectText(accounts::kAccountsFile,
                                         "SELECT COALESCE(SUM(D5), 0) FROM CADA WHERE D9 = ? AND BX = 'A'", {name})
                              .toLongLong());
}

// The due date is typed as bare digits: 10022027 is stored as 2027-02-10. The amount must be
// filled in last, since its Enter launches the row with whatever the other fields hold then.
void receipt(QWidget* s, const QString& due, const QString& destination, const QString& amount, const QString& doc = "NF")
{
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    showTab(s, 3);
    fill(s, "x1", due);
    fill(s, "X3", doc);
    choose(s, "X4", destination);
    fill(s, "X5", amount);  // Enter in the amount adds the receipt
}

// An order of one line with its plan, saved and reversed on the screen.
void savedAndReversed(QWidget* s, ScriptedPrompter& prompts, const QList<QPair<QString, QString>>& plan)
{
    // One B at 20,00 is enough here. After the reversal the plan is still both on the screen and
    // in the receipts file, which is the state the callers start from.
    typeOrder(s, {{"1", "B"}});
    for (const auto& [destination, amount] : plan) receipt(s, "10012027", destination, amount);
    click(s, "Command1");
    click(s, "Command27");
    QCOMPARE(prompts.last(), kReversed);
}

} // namespace

// The tests declare the folder first, the prompter next and the screens last. Locals are destroyed
// in reverse order, so the screens go while the folder and the prompter still exist; keep that
// order in new tests.
class TestSave : public QObject {
    Q_OBJECT
private slots:
    void proposalIsOnlyStored()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        typeOrder(s.get(), {{"2", "B"}, {"3", "B"}});
        showTab(s.get(), 3);
        choose(s.get(), "Combo1", kProposal);
        click(s.get(), "Command1");
        // A proposal without receipts is warned about but still saved: the warning comes first and
        // the confirmation last.
        QCOMPARE(prompts->shown.first().text, kNoReceipts);
        QCOMPARE(prompts->last(), kSaved);
        QCOMPARE(count(kOrderHeaderFile, "TLPED"), 1);
        QCOMPARE(count(kOrderLinesFile, "PEDIDO"), 2);
        // One header and two lines, hence no plan, stock log, agenda, cash or receivable row.
        QCOMPARE(rowsStored(), 3);
        QCOMPARE(stock("B"), 10.0);
    }

    // The two rows are the two answers to the stock question; the postings must be the same for
    // both.
    void salesOrder_data()
    {
        QTest::addColumn<bool>("writeOff");
        QTest::newRow("stock taken") << true;
        QTest::newRow("stock kept") << false;
    }
    void salesOrder()
    {
        QFETCH(bool, writeOff);
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        typeOrder(s.get(), {{"3", "P"}});
        fill(s.get(), "VD", "20012027");
        // Three instalments of 100,00 cover the 3 x 100,00 of the order. One goes to cash and two
        // to receivables, which the posting counts below rely on.
        receipt(s.get(), "10012027", kToCash, "100,00");
        receipt(s.get(), "10022027", kToAccounts, "100,00");
        receipt(s.get(), "10032027", kToAccounts, "100,00");
        // Queued before Command1, since the question is asked during the save.
        prompts->answer(writeOff ? ui::Answer::Yes : ui::Answer::No);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        // Three P take 3 x 2 X and 3 x 1 Y with them: 10 - 3 = 7, 10 - 6 = 4, 10 - 3 = 7. Answered
        // No, all three stay at 10.
        QCOMPARE(stock("P"), writeOff ? 7.0 : 10.0);
        QCOMPARE(stock("X"), writeOff ? 4.0 : 10.0);
        QCOMPARE(stock("Y"), writeOff ? 7.0 : 10.0);
        QCOMPARE(count(kStockLogFile, "indi", "A5 = 3 AND A3 = '00001'"), writeOff ? 1 : 0);
        // The whole log has one row, the product sold: the components lose stock without a log row
        // of their own.
        QCOMPARE(count(kStockLogFile, "indi"), writeOff ? 1 : 0);
        // The line itself remembers how much was written off, 3 or 0, and not merely how much was
        // sold.
        QCOMPARE(db::selectText(kOrderLinesFile, "SELECT BAIXA FROM PEDIDO").toDouble(), writeOff ? 3.0 : 0.0);
        // The plan and its postings are stored either way.
        QCOMPARE(count(kReceiptsFile, "pedirec", "a1 = '00001'"), 3);
        // The cash entry carries today's date although the instalment falls due in January 2027;
        // the receivables keep their due dates. The typed NF has become NF/00001.
        QCOMPARE(count(cash::kCashFile, "Cada", "A1 = ? AND A3 = 'NF/00001'", {dates::bind(QDate::currentDate())}), 1);
        QCOMPARE(count(accounts::kAccountsFile, "CADA", "D3 = '2027-02-10' AND D9 = 'MARIA SILVA'"), 1);
        QCOMPARE(count(accounts::kAccountsFile, "CADA", "D3 = '2027-03-10'"), 1);
        QCOMPARE(count(kAgendaFile, "AGENDA", "A5 = '>00001-MARIA SILVA - 3333-4444' AND A2 = 'COMERCIAL'"), 1);
        // A second Grava is refused with the seller's name and posts nothing.
        const int before = rowsStored();
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kStoredBy + textOf(s.get(), "A18"));
        QCOMPARE(rowsStored(), before);
    }

    void numberTakenMeanwhile()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto first = open<Pedido>();
        auto second = open<Pedido>();
        // Both screens show 00001: opening a screen offers the next number without reserving it.
        // Whoever saves first gets it.
        QCOMPARE(textOf(second.get(), "NP"), QString("00001"));
        typeOrder(first.get(), {{"1", "B"}});
        receipt(first.get(), "10012027", kToAccounts, "20,00");
        typeOrder(second.get(), {{"2", "B"}});
        receipt(second.get(), "10012027", kToAccounts, "40,00");
        click(first.get(), "Command1");
        QCOMPARE(textOf(first.get(), "NP"), QString("00001"));
        click(second.get(), "Command1");
        QStringList said;
        for (const auto& m : prompts->shown) said << m.text;
        // Searched among all the messages because it need not be the last one shown.
        QVERIFY(said.contains(QString::fromUtf8("O número 00001 já foi usado; o pedido foi gravado com o número 00002.")));
        QCOMPARE(textOf(second.get(), "NP"), QString("00002"));
        // The plan was typed while the screen still said 00001. The document text must follow the
        // new number in the stored plan, in the grid and in the receivable alike.
        QCOMPARE(db::selectText(kReceiptsFile, "SELECT x3 FROM pedirec WHERE a1 = '00002'"), QString("NF/00002"));
        QCOMPARE(gridColumn(second.get(), "Grid10", 2), QStringList{"NF/00002"});
        QCOMPARE(db::selectText(kReceiptsFile, "SELECT x3 FROM pedirec WHERE a1 = '00001'"), QString("NF/00001"));
        // The first order's single line still has quantity 1, so the second save neither replaced
        // it nor added its own line under 00001.
        QCOMPARE(count(kOrderLinesFile, "PEDIDO", "Codigo = '00001' AND P1 = 1"), 1);
        QCOMPARE(count(accounts::kAccountsFile, "CADA", "D4 = 'NF/00002'"), 1);
    }

    void purchaseOrderOpensSupplierPayment()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        // Static because the registered screen factory can be called after this function has
        // returned; a static also needs no capture.
        static QStringList got;
        // A minimal screen under the name CDFOR, with just the three fields the order screen
        // fills, so the test can read what was handed over.
        ui::registerScreen("CDFOR", [](QWidget* parent) {
            auto* w = new QWidget(parent);
            for (const char* n : {"C1", "C2"}) (new QLineEdit(w))->setObjectName(n);
            (new QLabel(w))->setObjectName("C3");
            // Read on the next turn of the event loop, when the opener has had time to fill the
            // fields; at construction they are still empty. With w as context, the call is dropped
            // if the widget is gone by then.
            QTimer::singleShot(0, w, [w] {
                got = {w->findChild<QLineEdit*>("C1")->text(), w->findChild<QLineEdit*>("C2")->text(),
                       w->findChild<QLabel*>("C3")->text()};
                w->close();
            });
            return w;
        });
        auto s = open<Pedido>();
        typeOrder(s.get(), {{"2", "B"}});
        receipt(s.get(), "10012027", kToCash, "40,00");
        choose(s.get(), "Combo1", kPurchaseOrder);
        click(s.get(), "Command1");
        // Waits while events are processed, as the values arrive through the timer and not during
        // the click.
        QTRY_COMPARE(got.size(), 3);
        QCOMPARE(got, (QStringList{textOf(s.get(), "A3"), "MARIA SILVA", "40,00"}));
        QCOMPARE(prompts->last(), kSaved);
        // No stock question, no plan, no postings.
        for (const auto& m : prompts->shown) QVERIFY(m.text != kAskWriteOff);
        // One header and one line. The receipt typed above is not stored; its 40,00 went to the
        // supplier payment instead.
        QCOMPARE(rowsStored(), 2);
    }

    void unreadableReceiptRefused()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        typeOrder(s.get(), {{"2", "B"}});
        receipt(s.get(), "10012027", kToCash, "20,00");
        receipt(s.get(), "10022027", kToCash, "20,00");
        auto* grid = child<QTableWidget>(s.get(), "Grid10");
        grid->setFocus();
        // Row 1 counts from 0 and is the second receipt, which the message calls Parcela 2. Typing
        // into the grid goes round the checks of the entry fields, so the save has to find the bad
        // amount itself.
        grid->setCurrentCell(1, 4);
        typeText(grid, "x");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString::fromUtf8("Parcela 2: vencimento ou valor inválido."));
        // The first receipt was readable, yet not even the header is stored: the plan is checked
        // before anything is kept.
        QCOMPARE(rowsStored(), 0);
    }

    void lockStoresNothing()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        // A short wait, so that the save gives up on the lock soon instead of holding up the test.
        db::setBusyTimeout(100);
        auto s = open<Pedido>();
        typeOrder(s.get(), {{"1", "P"}});
        fill(s.get(), "VD", "20012027");
        receipt(s.get(), "10012027", kToCash, "50,00");
        receipt(s.get(), "10022027", kToAccounts, "50,00");
        // A connection name of its own gives a separate SQLite connection, whose lock the
        // program's own connections run into.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-contas");
        other.setDatabaseName(datafolder::dbPath(accounts::kAccountsFile));
        QVERIFY(other.open());
        // Only the receivables file is locked. The header, lines, stock, plan and cash files stay
        // free, so what the test shows is that their writes are not kept when one file fails.
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        // Released before the checks, because rowsStored has to read this very file.
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        // Qt wants no handle left on a connection when it is removed, so the variable is emptied
        // before removeDatabase.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("lock-contas");
        QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
        QCOMPARE(rowsStored(), 0);
        QCOMPARE(stock("P"), 10.0);
        // The number is still the one offered at the start: the failed save has not used it up.
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
    }

    // A corrected order is owed what its own plan says: a row kept as it was keeps its posting
    // (settled meanwhile or not), a changed row's open receivable goes, and cash already received
    // stays and is named.
    void correctedOrderOwesItsOwnPlan()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        typeOrder(s.get(), {{"1", "P"}});
        receipt(s.get(), "10012027", kToAccounts, "50,00");
        receipt(s.get(), "10022027", kToAccounts, "50,00");
        receipt(s.get(), "10032027", kToCash, "10,00");
        click(s.get(), "Command1");
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 2);
        QCOMPARE(count(cash::kCashFile, "Cada"), 1);
        // The first instalment is received at the counter meanwhile.
        QVERIFY(otherStationExec(accounts::kAccountsFile, "UPDATE CADA SET BX = 'F' WHERE D3 = '2027-01-10'"));
        // Reversed from this screen: header and lines go, the plan stays.
        click(s.get(), "Command27");
        QCOMPARE(prompts->last(), kReversed);
        // The plan starts as 50,00, 50,00 and cash 10,00. The first correction leaves 50,00, cash
        // 10,00, 60,00, and the second leaves 50,00, 60,00, cash 12,00; that is why both calls
        // name row 1.
        correctReceipt(s.get(), *prompts, 1, "60,00");   // the second instalment
        correctReceipt(s.get(), *prompts, 1, "12,00");   // the cash row, now second
        // Forgets the earlier messages, so the one about the kept cash must come from this save.
        prompts->clear();
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        QVERIFY2(prompts->messages().contains(kReceivedKept + "CAIXA nº 0000001 de 10,00."),
                 qPrintable(prompts->messages().join('|')));
        // Owed: the new 60,00 only; the settled 50,00 stays the plan's first row.
        QCOMPARE(openReceivables("MARIA SILVA"), Money::fromReais(60));
        // The settled 50,00 and the new 60,00. The open 50,00 of February is deleted, not left
        // beside its replacement.
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 2);
        QCOMPARE(count(accounts::kAccountsFile, "CADA", "BX = 'F' AND D5 = ?", {Money::fromReais(50).toVariant()}), 1);
        // The 10,00 already received stays in the cash book and the 12,00 is added, so the user
        // has to be told of the first one.
        QCOMPARE(count(cash::kCashFile, "Cada"), 2);
        QCOMPARE(count(kReceiptsFile, "pedirec"), 3);
        // Every plan row names a posting that exists.
        QCOMPARE(count(kReceiptsFile, "pedirec", "lanc IS NULL"), 0);
        // Follows the plan's own reference: the cash row must lead to the new 12,00 and not to the
        // old 10,00 entry.
        const QString cashCode = db::selectText(kReceiptsFile, "SELECT lanc FROM pedirec WHERE x4 = 'CAIXA'");
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT A5 FROM Cada WHERE codigo = ?", {cashCode}).toLongLong(),
                 Money::fromReais(12).raw());
    }

    // A save posts the plan of the document it saves: another order under a number whose old plan
    // is still stored (reversed and abandoned, or its document deleted as old) posts every row under
    // its own customer, and the old order's postings are left as they were.
    void newOrderUnderAnOldNumberPostsItsOwnPlan_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("destination");
        QTest::newRow("reversed, then Limpa") << "limpa" << kToAccounts;
        QTest::newRow("reversed, the number offered at another station") << "station" << kToAccounts;
        QTest::newRow("deleted with the old documents") << "purge" << kToCash;
    }
    void newOrderUnderAnOldNumberPostsItsOwnPlan()
    {
        QFETCH(QString, how);
        QFETCH(QString, destination);
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        typeOrder(s.get(), {{"1", "B"}});
        receipt(s.get(), "10012027", destination, "20,00");
        click(s.get(), "Command1");
        // Owns the second screen for the rest of the test, while next points at whichever screen
        // types the new order.
        std::unique_ptr<Pedido> other;
        QWidget* next = s.get();
        if (how == "purge") {
            // Purging up to today already takes the order just saved. Its plan stays behind, so
            // the number comes free with old receipts still under it.
            QVERIFY(purgeOrderDocuments(QDate::currentDate()).ok);
            click(s.get(), "Command4");
        } else {
            click(s.get(), "Command27");
            QCOMPARE(prompts->last(), kReversed);
            if (how == "limpa") {
                click(s.get(), "Command4");
            } else {
                other = open<Pedido>();
                next = other.get();
            }
        }
        QCOMPARE(textOf(next, "NP"), QString("00001"));
        typeOrder(next, {{"2", "B"}}, "JOAO PEREIRA");
        // Same due date, destination and amount as the old plan on purpose: a save that matched
        // rows by these alone would keep MARIA SILVA's posting for JOAO PEREIRA's order.
        receipt(next, "10012027", destination, "20,00");
        click(next, "Command1");
        QCOMPARE(prompts->last(), kSaved);
        // The old plan's row is replaced under the shared number; two rows here would mean both
        // plans were mixed.
        QCOMPARE(count(kReceiptsFile, "pedirec"), 1);
        const QString lanc = db::selectText(kReceiptsFile, "SELECT lanc FROM pedirec WHERE a1 = '00001'");
        if (destination == kToAccounts) {
            QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT D9 FROM CADA WHERE CODIGO = ?", {lanc}),
                     QString("JOAO PEREIRA"));
            QCOMPARE(openReceivables("JOAO PEREIRA"), Money::fromReais(20));
            // Both customers owe 20,00. The old order's receivable is not this order's to remove,
            // unlike in a correction made on the screen that reversed it.
            QCOMPARE(openReceivables("MARIA SILVA"), Money::fromReais(20));
        } else {
            QCOMPARE(db::selectText(cash::kCashFile, "SELECT A6 FROM Cada WHERE codigo = ?", {lanc}), QString("JOAO PEREIRA"));
            QCOMPARE(count(cash::kCashFile, "Cada"), 2);
        }
    }

    // The customer corrected after Estorno: the plan is posted under the corrected customer, the
    // first one's open receivable goes and the cash received from them stays, named.
    void correctedCustomerTakesThePlan()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        savedAndReversed(s.get(), *prompts, {{kToAccounts, "20,00"}, {kToCash, "5,00"}});
        // Nothing but the customer changes; the plan rows stay as they were on the screen. An
        // unchanged row is therefore not enough to keep its posting: the customer counts as well.
        showTab(s.get(), 0);
        child<QComboBox>(s.get(), "A1")->setEditText("JOAO PEREIRA");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        QVERIFY(prompts->messages().contains(kReceivedKept + "CAIXA nº 0000001 de 5,00."));
        QCOMPARE(openReceivables("JOAO PEREIRA"), Money::fromReais(20));
        QCOMPARE(count(accounts::kAccountsFile, "CADA", "D9 = 'MARIA SILVA'"), 0);
        // Each customer has one cash entry: the new one is posted, and the money taken from the
        // first customer is not erased.
        QCOMPARE(count(cash::kCashFile, "Cada", "A6 = 'JOAO PEREIRA'"), 1);
        QCOMPARE(count(cash::kCashFile, "Cada", "A6 = 'MARIA SILVA'"), 1);
    }

    // A posting of the reversed order removed at another station meanwhile is posted again: the
    // plan never names a row that does not exist.
    void keptPostingRemovedMeanwhileIsPostedAgain()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        savedAndReversed(s.get(), *prompts, {{kToAccounts, "20,00"}});
        // The plan in the receipts file still names the deleted row. The next save must look the
        // posting up and not rely on the stored reference.
        QVERIFY(otherStationExec(accounts::kAccountsFile, "DELETE FROM CADA"));
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        const QString lanc = db::selectText(kReceiptsFile, "SELECT lanc FROM pedirec WHERE a1 = '00001'");
        // Found through the plan's reference, which proves that the reference was renewed along
        // with the posting.
        QCOMPARE(count(accounts::kAccountsFile, "CADA", "CODIGO = ? AND D9 = 'MARIA SILVA'", {lanc}), 1);
        QCOMPARE(openReceivables("MARIA SILVA"), Money::fromReais(20));
    }

    void budgetReplacedWhole()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<ORCA>();
        child<QComboBox>(s.get(), "A1")->setEditText("JOSE");
        fill(s.get(), "VD", "20012027");
        for (const QString& code : {"B", "P"}) {
            showTab(s.get(), 1);
            fill(s.get(), "P1", "1");
            fill(s.get(), "P2", code);
            click(s.get(), "Command12");
        }
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        QCOMPARE(prompts->shown.size(), 1);   // no plan warning on a budget
        // Takes the second line, P, out of the grid, leaving B alone. Saving again is allowed
        // here, whereas an order already stored is refused.
        emit child<QTableWidget>(s.get(), "Grid1")->cellDoubleClicked(1, 0);
        settle();
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        QCOMPARE(count(kBudgetHeaderFile, "TLPED"), 1);
        // Still one header and now one line: the lines are replaced as a whole, so the removed P
        // does not linger from the first save.
        QCOMPARE(count(kBudgetLinesFile, "PEDIDO"), 1);
        QCOMPARE(db::selectText(kBudgetLinesFile, "SELECT P2 FROM PEDIDO"), QString("B"));
        QCOMPARE(count(kAgendaFile, "AGENDA", "A3 = ?", {QString::fromUtf8("PÓS ORÇAMENTO")}), 2);
        QCOMPARE(stock("B"), 10.0);
        // Budgets have files of their own, so the order header file stays empty.
        QCOMPARE(count(kOrderHeaderFile, "TLPED"), 0);
    }

    void loadShowsTheStoredDocument()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        DocumentSheet sheet;
        sheet.number = "00007";
        sheet.fields = {{"A1", "ANA"}, {"A22", "ABERTO"}, {"A3", "05/01/2027"}, {"A18", "PAULO"}, {"RD", kLocalMode},
                        {"Combo1", kSalesOrder}, {"A45", "31,00"}, {"A39", "31,00"}, {"A41", "0"}, {"A42", "0"},
                        {"A43", "0"}, {"A44", "0"}, {"A46", "0"}, {"A47", "0"}, {"IP", "0"}};
        // The third subtotal is written ,50 without its zero. The grid must show it exactly as
        // stored, and the total must still read it as 0,50: 10,00 + 20,50 + 0,50 = 31,00.
        for (const auto& [price, sub] : QList<QPair<QString, QString>>{{"10,00", "10,00"}, {"20,50", "20,50"}, {"0,50", ",50"}})
            sheet.body.lines << ItemLine::fromCells({"1", "B", "ESTOJO", "UN", price, sub, "0,00", "0"});
        sheet.body.receipts << Receipt{"10/01/2027", "BOLETO", "NF/00007", kToAccounts, "31,00"};
        // Saved through the core call rather than by typing, so the fields hold exactly these
        // texts when the screen loads them.
        QVERIFY(saveOrder(sheet, true, false).result.ok);
        auto s = open<Pedido>();
        // The short form 7 must be padded to 00007 before the search, and the field shows the
        // padded number afterwards.
        child<QLineEdit>(s.get(), "NP")->setText("7");
        click(s.get(), "Command18");
        QCOMPARE(textOf(s.get(), "NP"), QString("00007"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 5), (QStringList{"10,00", "20,50", ",50"}));
        QCOMPARE(cellAmount(textOf(s.get(), "TL")), Money::fromReais(31));
        QCOMPARE(textOf(s.get(), "A1"), QString("ANA"));
        QCOMPARE(textOf(s.get(), "A3"), QString("05/01/2027"));
        QCOMPARE(textOf(s.get(), "A45"), QString("31,00"));
        QCOMPARE(gridColumn(s.get(), "Grid10", 2), QStringList{"NF/00007"});
        // The receipts' total is set up again on loading, from the single 31,00 instalment, and
        // agrees with the total of the lines.
        QCOMPARE(textOf(s.get(), "TLX2"), QString("31,00"));
        // A loaded order is not saved over.
        click(s.get(), "Command1");
        // The seller named in the refusal is the one stored in A18.
        QCOMPARE(prompts->last(), kStoredBy + "PAULO");
        // An unknown number clears the screen.
        child<QLineEdit>(s.get(), "NP")->setText("8");
        // Number 8 was not stored. The fields and lines of 00007 must not stay on the screen,
        // where they would look like document 8.
        click(s.get(), "Command18");
        QCOMPARE(textOf(s.get(), "A1"), QString());
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
    }
};

QTEST_MAIN(TestSave)
#include "test_save.moc"

// What the shop does with a stored order or budget from its screen: the reversal and deletion
// giving back the stock the save took (components included), the position change, the purchase
// history with its print, the tag registry, and the deletion of old documents.
#include "tests/frontdesk/fixtures.h"

#include "accounts/core/accounts.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/testing/stations.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "orders/core/history.h"
#include "orders/core/reversal.h"
#include "orders/core/save.h"
#include "orders/core/tags.h"
#include "orders/screens.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/pedi.h"
#include "products/core/labels.h"
#include "products/core/product.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

using namespace orders;
using namespace testing;

namespace {

// Only the values in p are bound; the table and the condition go into the SQL as text, so they
// must be literals of the tests. The two-argument arg fills both places in one pass, which leaves
// a percent sign inside the condition alone.
int count(const QString& file, const QString& table, const QString& where = "1=1", const QVariantList& p = {})
{
    return db::selectText(file, QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
}

// Read as text so that a test compares the stored quantity exactly, fractions included.
QString stock(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code});
}

// Stocks four products at 10 each and makes P a composition of two X and one Y. Selling one P with
// write-off therefore takes 1 from P, 2 from X and 1 from Y.
void shop()
{
    fixtures::product("000123", "LENTE");
    fixtures::product("P", "OCULOS MONTADO");
    fixtures::product("X", "HASTE");
    fixtures::product("Y", "FRENTE");
    db::Transaction tx(products::kCompositionFile);
    tx.exec("INSERT INTO PRIMA (CD, Q2, Q1) VALUES ('P', 'X', 2), ('P', 'Y', 1)");
    QVERIFY(tx.commit().ok);
}

// The cells hold texts as typed on the screen, with a decimal comma, as in 1,5.
struct Line {
    QString quantity, code, price;
};

// Builds the sheet of an order or a budget without a screen. The price fills both price cells
// whatever the quantity, so a line of 2 at 10,00 does not carry 20,00.
DocumentSheet sheetOf(const QString& number, const QString& name, const QList<Line>& lines, const QString& type = kSalesOrder)
{
    DocumentSheet s;
    s.number = number;
    s.fields = {{"A1", name}, {"A22", "ABERTO"}, {"A3", "05/01/2027"}, {"A18", "PAULO"}, {"RD", kLocalMode},
                {"Combo1", type}, {"A45", "0"}, {"A39", "0"}, {"A41", "0"}, {"A42", "0"}, {"A43", "0"},
                {"A44", "0"}, {"A46", "0"}, {"A47", "0"}, {"IP", "0"}};
    for (const Line& l : lines) s.body.lines << ItemLine::fromCells({l.quantity, l.code, "ITEM " + l.code, "UN", l.price, l.price, "0,00", "0"});
    return s;
}

// Stores through saveOrder directly, so no prompt is involved, and adds one receipt marked for the
// accounts, which gives the order one row in pedirec. A failed check returns from this helper
// only: the test is marked failed but runs on.
void storeOrder(const QString& number, const QList<Line>& lines, bool writeOff, const QString& name = "MARIA SILVA")
{
    DocumentSheet s = sheetOf(number, name, lines);
    s.body.receipts << Receipt{"10/01/2027", "BOLETO", "NF/" + number, kToAccounts, "10,00"};
    const DocumentSaved r = saveOrder(s, true, writeOff);
    QVERIFY2(r.result.ok, qPrintable(r.result.message));
    // The tests address the order by this number afterwards, so a save under a different one has
    // to be noticed here.
    QCOMPARE(r.number, number);
}

// Opens the screen and loads the document as a clerk would, by number and button. Typing the
// number alone is not enough: the commands act on what was loaded, not on what the field says.
template <class S>
std::unique_ptr<S> loaded(const QString& number)
{
    auto s = open<S>();
    child<QLineEdit>(s.get(), "NP")->setText(number);
    click(s.get(), "Command18");
    return s;
}

// Looks for the whole message among those shown so far; a part of a message does not match.
bool asked(ScriptedPrompter& p, const QString& text) { return p.messages().contains(text); }

// Writes to the file without going through the open screen, which therefore still holds the
// document as it loaded it.
void otherStation(const QString& file, const QString& sql) { QVERIFY(otherStationExec(file, sql)); }

// The other station changes the document's customer, or deletes it as its own "Apaga" would.
void elsewhere(Copy copy, const QString& what, const QString& number)
{
    // Orders and budgets use the same table names in different files, so the copy decides only
    // which files are touched.
    const CopyFiles files = filesOf(copy);
    if (what == "changed") {
        otherStation(files.header, "UPDATE TLPED SET NOME = 'OUTRO' WHERE CODIGO = '" + number + "'");
        otherStation(files.lines, "UPDATE PEDIDO SET A1 = 'OUTRO' WHERE Codigo = '" + number + "'");
    } else if (what == "line changed") {
        // The header stays as it was, so only a check that compares the lines as well can notice
        // this change.
        otherStation(files.lines, "UPDATE PEDIDO SET P1 = 9 WHERE Codigo = '" + number + "'");
    } else {
        // A word other than the two above ends here and deletes the document.
        otherStation(files.header, "DELETE FROM TLPED WHERE CODIGO = '" + number + "'");
        otherStation(files.lines, "DELETE FROM PEDIDO WHERE Codigo = '" + number + "'");
        // Receipts are kept for orders only; a budget has none to delete.
        if (copy == Copy::Orders) otherStation(kReceiptsFile, "DELETE FROM pedirec WHERE a1 = '" + number + "'");
    }
}

} // namespace

// Each test makes its own folder first, then the prompter, then the screens. Locals are destroyed
// in reverse order, so the screens go before the prompter and the folder they use.
class TestAfterSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orders::registerScreens(); }

    // The write-off decides whether there is stock to give back, and with it whether the question
    // about it is asked and the log written.
    void reversalReturnsWhatTheSaveTook_data()
    {
        QTest::addColumn<bool>("writeOff");
        QTest::newRow("stock taken") << true;
        QTest::newRow("stock kept") << false;
    }
    void reversalReturnsWhatTheSaveTook()
    {
        QFETCH(bool, writeOff);
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        storeOrder("00001", {{"2", "000123", "10,00"}}, writeOff);
        // 10 - 2 when the save took the stock.
        QCOMPARE(stock("000123"), writeOff ? QString("8") : QString("10"));
        auto s = loaded<Pedido>("00001");
        // An answer is queued only for the case in which the question is expected.
        if (writeOff) prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command27");
        QCOMPARE(asked(*prompts, kAskStockBack), writeOff);
        QCOMPARE(prompts->last(), kReversed);
        // Both cases end at 10: either the 2 went back or they never left.
        QCOMPARE(stock("000123"), QString("10"));
        QCOMPARE(count(kStockLogFile, "indi", "A6 = ?", {kReversalLogText}), writeOff ? 1 : 0);
        // The log row has to name the product, the quantity, the order and its customer, so one
        // query checks them together.
        if (writeOff)
            QCOMPARE(count(kStockLogFile, "indi", "A6 = ? AND A5 = 2 AND A1 = '000123' AND A3 = '00001' AND A4 = 'MARIA SILVA'",
                           {kReversalLogText}),
                     1);
        // Counts cannot be negative, so a sum of 0 proves that both tables are empty.
        QCOMPARE(count(kOrderHeaderFile, "TLPED") + count(kOrderLinesFile, "PEDIDO"), 0);
        // The plan and its posting stay; the screen keeps the order, saved again under its number.
        QCOMPARE(count(kReceiptsFile, "pedirec", "a1 = '00001'"), 1);
        QCOMPARE(textOf(s.get(), "A1"), QString("MARIA SILVA"));
        // This No declines the stock write-off that saving an order asks about.
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        QCOMPARE(count(kOrderHeaderFile, "TLPED", "CODIGO = '00001'"), 1);
    }

    // Deletes an order with a fractional line and a composed product, and expects each balance
    // back where it began.
    void deletionReturnsComponentsAndFractions()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        // Leaves 8,5 of 000123, 9 of P, 8 of X and 9 of Y.
        storeOrder("00001", {{"1,5", "000123", "10,00"}, {"1", "P", "50,00"}}, true);
        // Checked before the deletion: without the components really taken, the final 10 would
        // prove nothing.
        QCOMPARE(stock("X"), QString("8"));
        {
            // Gives the deletion a follow-up row to remove. The block ends the transaction before
            // the screen opens.
            db::Transaction tx(kFollowUpFile);
            tx.exec("INSERT INTO PLA (CODIGO) VALUES ('00001')");
            QVERIFY(tx.commit().ok);
        }
        // Taken after the save, so the comparison below covers the deletion alone.
        const int logged = count(kStockLogFile, "indi");
        auto s = loaded<Pedido>("00001");
        // Two questions come in this order: the deletion itself, then the stock.
        prompts->answer(ui::Answer::Yes);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command19");
        QCOMPARE(prompts->messages(), (QStringList{kAskDeleteOrder, kAskStockBack, kDeleted}));
        // 8,5 + 1,5, then 9 + 1, 8 + 2 and 9 + 1.
        for (const char* code : {"000123", "P", "X", "Y"}) QCOMPARE(stock(code), QString("10"));
        // Unlike the reversal, the deletion returns the stock without writing to the log.
        QCOMPARE(count(kStockLogFile, "indi"), logged);
        QCOMPARE(count(kOrderHeaderFile, "TLPED") + count(kOrderLinesFile, "PEDIDO") + count(kReceiptsFile, "pedirec") +
                     count(kFollowUpFile, "PLA"),
                 0);
        // The screen is cleared for a new order.
        QCOMPARE(textOf(s.get(), "A1"), QString());
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
    }

    // A reversal removes the order but leaves its receipts and follow-up. Deleting afterwards
    // finds no order, yet still has to clear those two.
    void deletingAReversedOrderTakesItsPlanOnly()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        storeOrder("00001", {{"2", "000123", "10,00"}}, true);
        {
            db::Transaction tx(kFollowUpFile);
            tx.exec("INSERT INTO PLA (CODIGO) VALUES ('00001')");
            QVERIFY(tx.commit().ok);
        }
        auto s = loaded<Pedido>("00001");
        // Declines the return of the stock, which is why the balance is still 8 at the end.
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command27");
        QCOMPARE(prompts->last(), kReversed);
        // Drops the messages of the reversal so that the next comparison sees only those of the
        // deletion.
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command19");
        // The stock question is missing because there is no order left to take the quantities
        // from.
        QCOMPARE(prompts->messages(), (QStringList{kAskDeleteOrder, kOrderNotFound}));
        QCOMPARE(count(kReceiptsFile, "pedirec") + count(kFollowUpFile, "PLA"), 0);
        QCOMPARE(stock("000123"), QString("8"));
    }

    // A number that the screen only proposes, or that was typed without loading, gives the
    // commands no document to act on, even when an order is stored under it.
    void commandsOnANewOrderTouchNothing()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        // Another station saves the number this screen only proposes.
        storeOrder("00001", {{"2", "000123", "10,00"}}, true);
        // A different position gives the position command something it would write if it acted.
        child<QComboBox>(s.get(), "A22")->setEditText("ENTREGUE");
        // The three commands are reversal, deletion and position change. The order does exist by
        // now, but this screen never loaded it.
        for (const char* command : {"Command27", "Command19", "SSCommand9"}) {
            prompts->clear();
            click(s.get(), command);
            QCOMPARE(prompts->messages(), QStringList{kOrderNotFound});
        }
        QCOMPARE(count(kOrderHeaderFile, "TLPED", "TIPO = 'ABERTO'"), 1);
        QCOMPARE(count(kOrderLinesFile, "PEDIDO"), 1);
        QCOMPARE(count(kReceiptsFile, "pedirec"), 1);
        // The 2 missing were taken by the other station's save; these commands returned none.
        QCOMPARE(stock("000123"), QString("8"));
        // A number typed over a loaded one is not acted on either.
        storeOrder("00002", {{"1", "000123", "10,00"}}, false);
        auto t = loaded<Pedido>("00001");
        // The screen still holds 00001, so neither that order nor 00002 may be deleted.
        child<QLineEdit>(t.get(), "NP")->setText("00002");
        prompts->clear();
        click(t.get(), "Command19");
        QCOMPARE(prompts->messages(), QStringList{ui::kNotLoaded});
        QCOMPARE(count(kOrderHeaderFile, "TLPED"), 2);
    }

    // The stock is in another file than the order, so a deletion that cannot write the stock must
    // leave the order, its lines and its receipts in place.
    void lockedStockDeletesNothing()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        storeOrder("00001", {{"2", "000123", "10,00"}}, true);
        // Keeps the wait on the locked file short, so the refusal comes quickly.
        db::setBusyTimeout(100);
        auto s = loaded<Pedido>("00001");
        // A named connection of its own is needed, because SQLite applies the lock between
        // connections.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-esto");
        other.setDatabaseName(datafolder::dbPath(products::kProductFile));
        QVERIFY(other.open());
        // Holds the product file against other writers until the ROLLBACK below.
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
        prompts->answer(ui::Answer::Yes);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command19");
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        // Qt wants no live handle on a connection when it is removed, so this copy is replaced by
        // an empty one first.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("lock-esto");
        QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
        // One header, one line and one receipt: nothing was deleted.
        QCOMPARE(count(kOrderHeaderFile, "TLPED") + count(kOrderLinesFile, "PEDIDO") + count(kReceiptsFile, "pedirec"), 3);
        QCOMPARE(stock("000123"), QString("8"));
        // The screen is cleared only after a deletion that succeeded.
        QCOMPARE(textOf(s.get(), "A1"), QString("MARIA SILVA"));
    }

    void positionChange_data()
    {
        QTest::addColumn<bool>("order");
        QTest::newRow("Pedido") << true;
        QTest::newRow("ORCA") << false;
    }
    // Changes the position of an order and of a budget, which must reach the header and the
    // position copied into each line.
    void positionChange()
    {
        QFETCH(bool, order);
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        // Three lines, so that an update stopping at the first one would show.
        const QList<Line> three{{"1", "000123", "1,00"}, {"1", "X", "2,00"}, {"1", "Y", "3,00"}};
        if (order) storeOrder("00001", three, false);
        else QVERIFY(saveBudget(sheetOf("00001", "MARIA SILVA", three), true).result.ok);
        storeOrder("00002", {{"1", "000123", "1,00"}}, false);
        const CopyFiles files = filesOf(order ? Copy::Orders : Copy::Budgets);
        // Held by the base class because the two rows use different screen classes.
        std::unique_ptr<QWidget> s;
        if (order) s = loaded<Pedido>("00001");
        else s = loaded<ORCA>("00001");
        child<QComboBox>(s.get(), "A22")->setEditText("ENTREGUE");
        // Created right before the click, so the loading of the document is not among the recorded
        // statements.
        db::PlanRecorder plans;
        click(s.get(), "SSCommand9");
        QCOMPARE(prompts->last(), kPositionChanged);
        QCOMPARE(count(files.header, "TLPED", "TIPO = 'ENTREGUE'"), 1);
        QCOMPARE(count(files.lines, "PEDIDO", "A22 = 'ENTREGUE'"), 3);
        // The other document keeps its position.
        QCOMPARE(count(kOrderLinesFile, "PEDIDO", "Codigo = '00002' AND A22 = 'ABERTO'"), 1);
        // A statement that scans a table instead of using an index fails the test, with its SQL as
        // the message.
        for (const auto& seen : plans.take()) QVERIFY2(seen.scans.isEmpty(), qPrintable(seen.sql));
    }

    // A budget takes no stock, so its deletion asks only for confirmation and leaves the balance
    // at 10.
    void budgetDeletion()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        QVERIFY(saveBudget(sheetOf("00001", "MARIA SILVA", {{"1", "000123", "1,00"}}), true).result.ok);
        {
            // A new budget's number is only proposed.
            auto fresh = open<ORCA>();
            click(fresh.get(), "Command19");
            QCOMPARE(prompts->messages(), QStringList{kBudgetNotFound});
            prompts->clear();
        }
        auto s = loaded<ORCA>("00001");
        // The No has to leave the budget stored and loaded, since the second click acts on the
        // same screen.
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command19");
        QCOMPARE(count(kBudgetHeaderFile, "TLPED"), 1);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command19");
        // One question from each click; the declined one adds no message of its own.
        QCOMPARE(prompts->messages(), (QStringList{kAskDeleteBudget, kAskDeleteBudget, kDeleted}));
        QCOMPARE(count(kBudgetHeaderFile, "TLPED") + count(kBudgetLinesFile, "PEDIDO"), 0);
        QCOMPARE(stock("000123"), QString("10"));
        prompts->clear();
        // After the deletion the screen holds no budget, so a second one finds nothing.
        click(s.get(), "Command19");
        QCOMPARE(prompts->messages(), QStringList{kBudgetNotFound});
    }

    // The grid lists the item lines of one customer's orders and closes with a total row.
    void history()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        storeOrder("00001", {{"1", "000123", "10,00"}, {"1", "X", "5,50"}}, false);
        // A second customer, whose lines must stay out of the first one's history. The apostrophe
        // in the name would end an SQL or formula text early if it were not handled.
        storeOrder("00002", {{"1", "Y", "0,50"}}, false, "D'Ávila");
        auto s = open<Pedido>();
        // Without a name the command asks for one instead of listing.
        click(s.get(), "HistoryFill");
        QCOMPARE(prompts->last(), kCustomerRequired);
        child<QComboBox>(s.get(), "A1")->setEditText("MARIA SILVA");
        {
            db::PlanRecorder plans;
            click(s.get(), "HistoryFill");
            for (const auto& seen : plans.take()) QVERIFY2(seen.scans.isEmpty(), qPrintable(seen.sql));
        }
        // Two lines of the same order, then the total row, which has no number.
        QCOMPARE(gridColumn(s.get(), "Grid2", 1), (QStringList{"00001", "00001", ""}));
        QCOMPARE(gridColumn(s.get(), "Grid2", 0).first(), QString("05/01/2027"));
        QCOMPARE(gridColumn(s.get(), "Grid2", 4), (QStringList{"10,00", "5,50", ""}));
        // 10,00 + 5,50 = 15,50 in the last row.
        QCOMPARE(gridColumn(s.get(), "Grid2", 6), (QStringList{"10,00", "5,50", "15,50"}));
        // A double click takes the number to load.
        auto* grid = child<QTableWidget>(s.get(), "Grid2");
        // The signal is emitted directly, with no mouse. The column is 3, so the number must come
        // from the row and not from the clicked cell.
        emit grid->cellDoubleClicked(1, 3);
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        // A name without documents empties the grid.
        child<QComboBox>(s.get(), "A1")->setEditText("JOSÉ");
        click(s.get(), "HistoryFill");
        QCOMPARE(grid->rowCount(), 0);

        // The print selects the name, a quote in it included.
        child<QComboBox>(s.get(), "A1")->setEditText("D'Ávila");
        ReportRuns runs;
        click(s.get(), "Command3");
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list.first().output, report::Output::Preview);
        const QString text = reportText(runs.list.first());
        // ITEM X belongs to MARIA SILVA, so its absence shows that the print was narrowed to the
        // name.
        QVERIFY2(text.contains("D'Ávila") && text.contains("ITEM Y") && !text.contains("ITEM X"), qPrintable(text));
        QVERIFY2(text.contains(",50"), qPrintable(text));
    }

    // For a budget the grid has six columns and ends with the last item line: one line gives
    // exactly one row.
    void budgetHistoryHasNoTotal()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QVERIFY(saveBudget(sheetOf("00001", "ANA", {{"2", "B", "3,00"}}), true).result.ok);
        auto s = open<ORCA>();
        child<QComboBox>(s.get(), "A1")->setEditText("ANA");
        click(s.get(), "HistoryFill");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid2")->columnCount(), 6);
        QCOMPARE(gridColumn(s.get(), "Grid2", 2), QStringList{"2"});
    }

    // Follows tags from a budget's screen into the registry and then checks the rules beneath: one
    // owner for each tag, a number required, and names matched without regard to case.
    void tagRegistry()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QVERIFY(saveBudget(sheetOf("00007", "ANA", {{"1", "B", "3,00"}}), true).result.ok);
        auto s = loaded<ORCA>("00007");
        // F1 opens the registry with the budget's number and customer.
        static QStringList got;
        // Armed before the key press so that it runs from the event loop once the registry is up,
        // even if the press returns only when that window closes. The lambda captures nothing,
        // which is why its result is kept in a static.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "PEDI" && w->isVisible()) {
                    // The number and customer must have been passed on from the budget.
                    got = {textOf(w, "NP"), textOf(w, "A1")};
                    for (const char* tag : {"T1", "T2"}) {
                        fill(w, "A3", tag);
                        click(w, "Command1");
                    }
                    got << gridColumn(w, "Grid1", 0);
                    // Closes the registry so that control can return to the test.
                    w->close();
                }
        });
        pressKey(child(s.get(), "A1"), Qt::Key_F1);
        // Goes on processing events until the list is filled or the time limit of the macro is
        // reached.
        QTRY_COMPARE(got, (QStringList{"00007", "ANA", "T1", "T2"}));
        QCOMPARE(count(kTagsFile, "ETI", "a1 = '00007' AND a2 = 'ANA'"), 2);

        // T1 registered again for another order moves there.
        QVERIFY(registerTag("00009", "BIA", "T1").ok);
        // One row means that the tag was moved, not copied.
        QCOMPARE(count(kTagsFile, "ETI", "a3 = 'T1'"), 1);
        QCOMPARE(tagOwner("T1").value->number, QString("00009"));
        QCOMPARE(registerTag("", "BIA", "T3").message, kIdentifySale);
        // An empty tag is stored and deletes nothing.
        QVERIFY(registerTag("00009", "BIA", "").ok);
        // T2 of ANA, T1 of BIA and the empty tag of BIA.
        QCOMPARE(count(kTagsFile, "ETI"), 3);
        // The name was stored as BIA and is searched as bia.
        QCOMPARE(tagsOf("bia").value, (QStringList{"T1", ""}));

        // The shipping-label print leaves every tag row.
        QVERIFY(products::writeShippingLabel({"A", "B", "C", "D", "E", "F"}, false).ok);
        // An empty tag is not NULL, so it is among the three counted.
        QCOMPARE(count(kTagsFile, "ETI", "a3 IS NOT NULL"), 3);
        QVERIFY(removeTag("T2").ok);
        // ANA has none left: T1 went to BIA before and T2 was just removed.
        QCOMPARE(tagsOf("ANA").value, QStringList{});
    }

    // In the registry screen a search with a tag finds its owner, and one without a tag lists the
    // tags of the customer.
    void tagScreenFindsAndRemoves()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QVERIFY(registerTag("00001", "ANA", "T1").ok);
        QVERIFY(registerTag("00002", "ANA", "T2").ok);
        auto w = open<PEDI>();
        // Nothing is filled in yet, so registering is refused for want of a sale.
        click(w.get(), "Command1");
        QCOMPARE(prompts->last(), kIdentifySale);
        fill(w.get(), "A3", "T2");
        click(w.get(), "Command2");
        QCOMPARE(textOf(w.get(), "NP"), QString("00002"));
        QCOMPARE(textOf(w.get(), "A1"), QString("ANA"));
        // With the tag field empty, the next search goes by the customer that the previous one
        // filled in.
        child<QLineEdit>(w.get(), "A3")->clear();
        db::PlanRecorder plans;
        // Clicked twice because a repeated search must replace the rows and not add to them.
        click(w.get(), "Command2");
        click(w.get(), "Command2");
        for (const auto& seen : plans.take()) QVERIFY2(seen.scans.isEmpty(), qPrintable(seen.sql));
        // The tags belong to two different orders, so the list follows the customer and not the
        // number.
        QCOMPARE(gridColumn(w.get(), "Grid1", 0), (QStringList{"T1", "T2"}));
        // A double click on a row removes that tag from the registry, not just from the grid.
        emit child<QTableWidget>(w.get(), "Grid1")->cellDoubleClicked(0, 0);
        settle();
        QCOMPARE(gridColumn(w.get(), "Grid1", 0), QStringList{"T2"});
        QCOMPARE(count(kTagsFile, "ETI"), 1);
    }

    // Estorno, Apaga and Al&tera on a document another station changed or deleted after this
    // screen loaded it: said, and nothing done.
    void commandsOnADocumentChangedElsewhere_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("what");
        QTest::newRow("Pedido Estorno changed") << true << "Command27" << "changed";
        QTest::newRow("Pedido Estorno deleted") << true << "Command27" << "deleted";
        QTest::newRow("Pedido Apaga line changed") << true << "Command19" << "line changed";
        QTest::newRow("Pedido Apaga deleted") << true << "Command19" << "deleted";
        QTest::newRow("Pedido Altera changed") << true << "SSCommand9" << "changed";
        QTest::newRow("ORCA Apaga changed") << false << "Command19" << "changed";
        QTest::newRow("ORCA Apaga deleted") << false << "Command19" << "deleted";
        QTest::newRow("ORCA Altera deleted") << false << "SSCommand9" << "deleted";
    }
    // Runs each command on a screen whose copy is out of date. The questions may still be asked,
    // but the write must find the difference and stop.
    void commandsOnADocumentChangedElsewhere()
    {
        QFETCH(bool, order);
        QFETCH(QString, command);
        QFETCH(QString, what);
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        const Copy copy = order ? Copy::Orders : Copy::Budgets;
        if (order) storeOrder("00001", {{"2", "000123", "10,00"}}, true);
        else QVERIFY(saveBudget(sheetOf("00001", "MARIA SILVA", {{"2", "000123", "10,00"}}), true).result.ok);
        std::unique_ptr<QWidget> s;
        if (order) s = loaded<Pedido>("00001");
        else s = loaded<ORCA>("00001");
        elsewhere(copy, what, "00001");
        const CopyFiles files = filesOf(copy);
        // Counted after the other station's write, so the expected number is 0 for a deleted
        // document and 2 for a changed one.
        const int rows = count(files.header, "TLPED") + count(files.lines, "PEDIDO");
        child<QComboBox>(s.get(), "A22")->setEditText("ENTREGUE");
        // Only the deletion asks for confirmation first.
        if (command == "Command19") prompts->answer(ui::Answer::Yes);
        if (order && what != "deleted" && command != "SSCommand9") prompts->answer(ui::Answer::Yes);  // stock back
        click(s.get(), command.toLatin1());
        // A document that is gone and one that differs get separate messages.
        QCOMPARE(prompts->last(), what == "deleted" ? db::kDeletedMeanwhile : ui::kChangedBeforeCommand);
        QCOMPARE(count(files.header, "TLPED") + count(files.lines, "PEDIDO"), rows);
        QCOMPARE(count(files.header, "TLPED", "TIPO = 'ENTREGUE'"), 0);
        // The order's save took 2 and nothing may be returned; a budget never took stock.
        QCOMPARE(stock("000123"), order ? QString("8") : QString("10"));
        QCOMPARE(count(kStockLogFile, "indi", "A6 = ?", {kReversalLogText}), 0);
    }

    // The screen's own commands keep what it holds up to date: a position change, then Apaga.
    void positionChangeThenDeletion()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        storeOrder("00001", {{"2", "000123", "10,00"}}, false);
        auto s = loaded<Pedido>("00001");
        child<QComboBox>(s.get(), "A22")->setEditText("ENTREGUE");
        click(s.get(), "SSCommand9");
        QCOMPARE(prompts->last(), kPositionChanged);
        prompts->answer(ui::Answer::Yes);
        // If the screen still compared against the position it first loaded, its own change would
        // look like another station's and this deletion would be refused.
        click(s.get(), "Command19");
        QCOMPARE(prompts->last(), kDeleted);
        QCOMPARE(count(kOrderHeaderFile, "TLPED"), 0);
    }

    // Grava over a document another station changed or deleted after it was loaded: the standing
    // question for a budget (No writes nothing), the deletion said for either (nothing stored again,
    // nothing posted again).
    void saveOverADocumentChangedElsewhere_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("answer");   // to the standing question; -1: not asked
        QTest::newRow("ORCA changed, No") << false << "changed" << int(ui::Answer::No);
        QTest::newRow("ORCA changed, Yes") << false << "changed" << int(ui::Answer::Yes);
        QTest::newRow("ORCA line changed, No") << false << "line changed" << int(ui::Answer::No);
        QTest::newRow("ORCA deleted") << false << "deleted" << -1;
        QTest::newRow("Pedido deleted") << true << "deleted" << -1;
    }
    // The answer column holds -1 where no question is expected; otherwise it is the reply to
    // queue.
    void saveOverADocumentChangedElsewhere()
    {
        QFETCH(bool, order);
        QFETCH(QString, what);
        QFETCH(int, answer);
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        const Copy copy = order ? Copy::Orders : Copy::Budgets;
        const CopyFiles files = filesOf(copy);
        if (order) storeOrder("00001", {{"2", "000123", "10,00"}}, false);
        else QVERIFY(saveBudget(sheetOf("00001", "MARIA SILVA", {{"2", "000123", "10,00"}}), true).result.ok);
        // Taken after the order was stored, so its own posting is in the number and a second one
        // would show.
        const int postings = count(accounts::kAccountsFile, "CADA");
        std::unique_ptr<QWidget> s;
        if (order) s = loaded<Pedido>("00001");
        else s = loaded<ORCA>("00001");
        elsewhere(copy, what, "00001");
        const int rows = count(files.header, "TLPED") + count(files.lines, "PEDIDO");
        if (order) prompts->answer(ui::Answer::No);   // no write-off
        // Queued after the write-off answer, in the order in which the questions come.
        if (answer >= 0) prompts->answer(ui::Answer(answer));
        // Clears only the messages shown so far: the answers queued just above are still used by
        // the click.
        prompts->clear();
        click(s.get(), "Command1");
        QCOMPARE(asked(*prompts, db::kChangedMeanwhile), answer >= 0);
        // Yes puts the document of the screen over the stored one, so the customer and the
        // quantity of 2 are back.
        if (answer == int(ui::Answer::Yes)) {
            QCOMPARE(prompts->last(), kSaved);
            QCOMPARE(count(files.header, "TLPED", "NOME = 'MARIA SILVA'"), 1);
            QCOMPARE(count(files.lines, "PEDIDO", "A1 = 'MARIA SILVA' AND P1 = 2"), 1);
            return;
        }
        if (what == "deleted") QCOMPARE(prompts->last(), db::kDeletedMeanwhile);
        // Past this point the save was declined or refused, so what the other station left must
        // stand.
        QVERIFY(!asked(*prompts, kSaved));
        QCOMPARE(count(files.header, "TLPED") + count(files.lines, "PEDIDO"), rows);
        if (what == "changed") QCOMPARE(count(files.header, "TLPED", "NOME = 'OUTRO'"), 1);
        if (what == "line changed") QCOMPARE(count(files.lines, "PEDIDO", "P1 = 9"), 1);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), postings);
        // A budget has no receipts, and those of the order went with the other station's deletion;
        // the refused save must not write them again.
        QCOMPARE(count(kReceiptsFile, "pedirec"), 0);
    }

    // After the screen's own reversal the number holds no document of its own: one another station
    // stores under it meanwhile is neither deleted nor overwritten from here.
    void ownReversalThenAnotherStationsOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        storeOrder("00001", {{"2", "000123", "10,00"}}, false);
        auto s = loaded<Pedido>("00001");
        // No answer is queued: the order was stored without write-off, so there is no stock to ask
        // about.
        click(s.get(), "Command27");
        QCOMPARE(prompts->last(), kReversed);
        // Only a header with another customer and seller, enough to occupy the number.
        otherStation(kOrderHeaderFile, "INSERT INTO TLPED (CODIGO, NOME, VENDEDOR) VALUES ('00001', 'OUTRO', 'JOANA')");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command19");
        QCOMPARE(prompts->last(), ui::kChangedBeforeCommand);
        QCOMPARE(count(kOrderHeaderFile, "TLPED", "NOME = 'OUTRO'"), 1);
        // The receipt of the reversed order, which the refused deletion must leave as well.
        QCOMPARE(count(kReceiptsFile, "pedirec"), 1);
        click(s.get(), "Command1");
        // The refusal names the seller in the stored header.
        QCOMPARE(prompts->last(), kStoredBy + "JOANA");
        QCOMPARE(count(kOrderHeaderFile, "TLPED"), 1);
        // The refused save must not have added its lines under the other order's header.
        QCOMPARE(count(kOrderLinesFile, "PEDIDO"), 0);
    }

    // Grava after a load stores the document shown, never under a number typed since.
    void saveRefusesATypedNumber()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        QVERIFY(saveBudget(sheetOf("00001", "MARIA SILVA", {{"2", "000123", "10,00"}}), true).result.ok);
        QVERIFY(saveBudget(sheetOf("00002", "JOÃO SOUZA", {{"1", "X", "5,00"}}), true).result.ok);
        auto s = loaded<ORCA>("00001");
        // The number belongs to an existing budget, so a save that trusted the field would
        // overwrite another customer's document.
        child<QLineEdit>(s.get(), "NP")->setText("00002");
        click(s.get(), "Command1");
        QCOMPARE(prompts->messages(), QStringList{ui::kNotLoaded});
        // The second budget still has its own customer.
        QCOMPARE(count(kBudgetHeaderFile, "TLPED", "NOME = 'JOÃO SOUZA'"), 1);
    }
};

// Supplies main with the application object that the screens need; the moc output follows because
// the class is defined in this source file.
QTEST_MAIN(TestAfterSave)
#include "test_after_save.moc"

// The counter sale stored from the screen as a clerk does it: F1 with its messages, a lock held by
// another station, the navigator and "Busca venda", the quick close and the reversal.
#include "fixtures.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/snapshot.h"
#include "common/testing/screens.h"
#include "common/ui/screens.h"
#include "frontdesk/core/salesave.h"
#include "frontdesk/screens.h"
#include "frontdesk/ui/vendas.h"
#include "shell/core/session.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace frontdesk;
using namespace testing;

namespace {

// The table name is put into the text because SQL cannot bind an identifier; callers pass fixed
// names. Text that is not a number counts as 0.
int count(const QString& file, const QString& table)
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}
// Amounts lie in the files as whole ten-thousandths, so a stored 2200000 comes back as "220,00".
// The query must yield a single amount.
QString sum(const QString& file, const QString& sql) { return Money::fromVariant(db::selectText(file, sql)).toString(); }
// Reads E30 from the product file itself, so the checks see what was stored and not what a screen
// shows.
double stock(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}
// The code goes first because the quantity belongs to the product it found; leaving C2 then puts
// the line into the sale.
void sell(QWidget* s, const QString& code, const QString& quantity)
{
    fill(s, "C1", code);
    fill(s, "C2", quantity);
}
// The stock of goods and forms that the screen tests here build on. The two names matter: "CARNÊ"
// sorts before "CARTÃO 2X", which makes the booklet the form shown at opening.
void shop()
{
    // E22 is the selling price and E19 the cost, which a sale copies into its line as custo.
    // Products start with 10 in stock, the figure the later stock checks count from.
    fixtures::product("000001", QString::fromUtf8("ARMAÇÃO"), {{"E22", "100,00"}, {"E19", "40,00"}});
    fixtures::product("000002", "ESTOJO", {{"E22", "20,00"}});
    fixtures::product("000003", "FLANELA", {{"E22", "5,00"}});
    // A booklet: instalments to the receivables, only what is paid to the cash.
    fixtures::form(QString::fromUtf8("CARNÊ"), "0", "003", "030", "SIM", QString::fromUtf8("NÃO"));
    // A card: nothing receivable, the whole total taken as cash at the sale.
    fixtures::form(QString::fromUtf8("CARTÃO 2X"), "0", "002", "030", QString::fromUtf8("NÃO"), "SIM");
}
// Builds an item line without the screen. The line total is price times quantity, so "3" at "5,00"
// gives 15,00. Both texts are dereferenced straight after parsing and therefore must read as
// numbers.
SaleLine line(const QString& qty, const QString& code, const QString& price)
{
    const Money p = *Money::parse(price);
    return SaleLine{qty, code, "ITEM " + code, p, p * Money::parse(qty)->toDouble(), {}, {}};
}
// Stores a sale through saveSale directly, to have sales on file before a screen opens. A failure
// is written to the test log, and the caller's comparison with the expected number then fails.
QString savedSale(const QList<SaleLine>& lines)
{
    SaleSheet s;
    s.form = "DINHEIRO";
    s.lines = lines;
    // Subtotal and total are the same here because the sheet carries neither discount nor
    // surcharge.
    s.subtotal = s.total = fmt::money(linesTotal(lines));
    const SaleSaved r = saveSale(s);
    if (!r.result.ok) qWarning("%s", qPrintable(r.result.message));
    return r.sheet.number;
}

} // namespace

// The tests drive the screen by keys and clicks and then read the sale, instalment, cash and
// accounts files, because one save has to post to them together or not at all.
class TestVendasSaveScreen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function. It grants the sale but not its reversal, and so
    // also takes back the wider permissions that an earlier test may have set.
    void init() { shell::setSession("ANA PAULA", {QString::fromUtf8("Venda balcão")}); }

    // The form shown at opening is the one applied, its box never entered: a 100,00 sale on the
    // booklet (the first form) becomes 33,33 + 33,33 + 33,34 receivable and nothing in the cash.
    void theFormShownIsApplied()
    {
        ProgramFolder folder;
        shop();
        PrompterScope prompts;
        auto s = open<VENDAS>();
        QCOMPARE(textOf(s.get(), "K1"), QString::fromUtf8("CARNÊ"));
        sell(s.get(), "000001", "1");
        // F1 is pressed in the product box, so K1 has neither been entered nor left when the save
        // starts.
        pressKey(child(s.get(), "C1"), Qt::Key_F1);
        QCOMPARE(prompts->messages(), QStringList{"Operação realizada com sucesso."});
        QCOMPARE(count(cash::kCashFile, "Cada"), 0);
        // D5 is in ten-thousandths, so dividing by 100 gives cents: 333300 becomes 3333. The inner
        // query fixes the order of the joined text, and 3333 + 3333 + 3334 makes the 10000 cents
        // of the sale.
        QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT group_concat(D5 / 100, ';') FROM (SELECT D5 FROM CADA ORDER BY CODIGO)"),
                 QString("3333;3333;3334"));
        QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT DISTINCT D8 FROM CADA"), QString("VENDAS"));
    }

    // A booklet sale with nothing paid and no instalments built: F1 builds them, the
    // receivables sum to the total and the cash gets nothing; stock and cost go with x2 "SIM".
    void saveThenSaveAgainThenReverse()
    {
        ProgramFolder folder;
        shop();
        // Without this setting the stock checks below would have nothing to show; it is what makes
        // a sale take its quantities out.
        fixtures::salesLowerStock("SIM");
        PrompterScope prompts;
        auto s = open<VENDAS>();
        // Two at 100,00 and, on the next line, one at 20,00 make the 220,00 expected as the
        // balance.
        sell(s.get(), "000001", "2");
        sell(s.get(), "000002", "1");
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        fill(s.get(), "K1", QString::fromUtf8("CARNÊ"));
        pressKey(child(s.get(), "K1"), Qt::Key_F1);
        QCOMPARE(prompts->messages(), QStringList{"Operação realizada com sucesso."});
        QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        QCOMPARE(textOf(s.get(), "K6"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "K8"), QString("220,00"));
        // 220,00 in three parts is 73,33 each with a cent left over, which the last instalment
        // takes: 73,33 + 73,33 + 73,34.
        QCOMPARE(gridColumn(s.get(), "Grid3", 3), (QStringList{"73,33", "73,33", "73,34"}));
        QCOMPARE(count(cash::kCashFile, "Cada"), 0);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 3);
        QCOMPARE(sum(accounts::kAccountsFile, "SELECT SUM(D5) FROM CADA"), QString("220,00"));
        // 10 less the 2 sold, and for the second product 10 less 1.
        QCOMPARE(stock("000001"), 8.0);
        QCOMPARE(stock("000002"), 9.0);
        // 400000 is 40,00, the cost of one piece: custo holds the unit cost, not the 80,00 for the
        // two sold.
        QCOMPARE(db::selectText(kSaleFile, "SELECT custo FROM c50 WHERE codigo = '000001'"), QString("400000"));

        // Saved already: refused, nothing posted again.
        prompts->clear();
        pressKey(child(s.get(), "K1"), Qt::Key_F1);
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown[0].text, QString("Esta venda já foi registrada."));
        QCOMPARE(prompts->shown[0].title, QString("Verifique"));
        // The file has one c50 row per item line, so the single sale counts as 2. A second posting
        // would show as 4.
        QCOMPARE(count(kSaleFile, "c50"), 2);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 3);
        QCOMPARE(stock("000001"), 8.0);

        // F6 without the permission says nothing; with it the stock comes back, the postings stay.
        prompts->clear();
        pressKey(child(s.get(), "K1"), Qt::Key_F6);
        QVERIFY(prompts->shown.isEmpty());
        // The session changes while the screen stays open, so the reversal permission has to be
        // looked up when F6 is pressed and not when the screen opens.
        shell::setSession("ANA PAULA", {QString::fromUtf8("Venda balcão"), QString::fromUtf8("Venda balcão-estorno")});
        prompts->answer(ui::Answer::Yes);
        pressKey(child(s.get(), "K1"), Qt::Key_F6);
        QCOMPARE(prompts->shown[0].text, QString("Confirma estorno da venda número: 000001"));
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        // Back to 10 from 8: the reversal returns exactly what the sale took.
        QCOMPARE(stock("000001"), 10.0);
        QCOMPARE(stock("000002"), 10.0);
        // The reversal removes the item lines and the instalments of the sale, while its three
        // receivables, checked next, remain in the accounts file.
        QCOMPARE(count(kSaleFile, "c50"), 0);
        QCOMPARE(count(kInstalmentFile, "C50"), 0);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 3);
        // The screen is emptied after the reversal, number included. That is why the F6 at the end
        // finds no sale to work on.
        QVERIFY(textOf(s.get(), "NN").isEmpty());
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        prompts->clear();
        pressKey(child(s.get(), "C1"), Qt::Key_F6);
        QCOMPARE(prompts->messages(), QStringList{"Primeiro faça a busca da venda."});
    }

    // The sale on the screen is reversed at another station: F1, F8 and F6 say so and post nothing.
    void saleReversedElsewhere()
    {
        ProgramFolder folder;
        shop();
        fixtures::salesLowerStock("SIM");
        // The reversal permission is granted so that F6 gets as far as its question; without it
        // the key would end silently.
        shell::setSession("ANA PAULA", {QString::fromUtf8("Venda balcão"), QString::fromUtf8("Venda balcão-estorno")});
        PrompterScope prompts;
        auto s = open<VENDAS>();
        sell(s.get(), "000001", "1");
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        // This name is not among the forms of shop(), and the sale is still stored under it.
        fill(s.get(), "K1", "DINHEIRO");
        pressKey(child(s.get(), "K1"), Qt::Key_F1);
        QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        // A baseline and not a fixed figure: the reversal leaves the cash postings alone, so what
        // matters is that the three keys add nothing to them.
        const int cash = count(cash::kCashFile, "Cada");
        // Called directly, behind the screen's back, to play the other station. The screen still
        // shows the sale as number 000001.
        QVERIFY(reverseSale("000001").ok);
        // The keys run one after the other on the same screen, so a refusal must leave the number
        // in place; otherwise the next key would not meet the same situation.
        for (const int key : {Qt::Key_F1, Qt::Key_F8, Qt::Key_F6}) {
            prompts->clear();
            if (key != Qt::Key_F1) prompts->answer(ui::Answer::Yes);   // F8's and F6's question
            pressKey(child(s.get(), "K1"), key);
            QCOMPARE(prompts->last(), db::kDeletedMeanwhile);
            QCOMPARE(count(kSaleFile, "c50"), 0);
            QCOMPARE(count(cash::kCashFile, "Cada"), cash);
            // The reversal already raised the stock from 9 to 10. A second reversal would show 11
            // and a sale posted again 9.
            QCOMPARE(stock("000001"), 10.0);
        }
    }

    // Another station holds the accounts file: nothing is stored and the sale keeps no number.
    void lockedAccounts()
    {
        ProgramFolder folder;
        shop();
        fixtures::salesLowerStock("SIM");
        // A short wait makes the save give up on the lock after 200 ms. The connections are closed
        // next so that those opened afterwards come after the change.
        db::setBusyTimeout(200);
        db::closeAll();
        PrompterScope prompts;
        auto s = open<VENDAS>();
        sell(s.get(), "000001", "1");
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        fill(s.get(), "K1", QString::fromUtf8("CARTÃO 2X"));
        fill(s.get(), "K6", "30");
        {
            // The braces matter: the connection and its query must be gone before removeDatabase
            // is called, or Qt warns that the connection is still in use.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "outra estação");
            // A connection under its own name, because SQLite sets locks between connections; two
            // queries on a shared one would not block each other.
            other.setDatabaseName(datafolder::dbPath(accounts::kAccountsFile));
            QVERIFY(other.open());
            QSqlQuery q(other);
            // IMMEDIATE takes the write lock at once, without waiting for a first change. Nothing
            // has to be written to hold the file.
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            pressKey(child(s.get(), "K6"), Qt::Key_F1);
            QVERIFY(q.exec("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase("outra estação");
        // The longer wait is put back, and the connections closed again, so that the second
        // attempt and the tests after this one do not run with the short one.
        db::setBusyTimeout(5000);
        db::closeAll();
        QCOMPARE(prompts->messages(), QStringList{"Operação não realizada."});
        QVERIFY(textOf(s.get(), "NN").isEmpty());
        // Just the accounts file was locked, yet the sale, instalment and cash files and the stock
        // must be untouched as well. The card form has no receivables to post, and the lock stops
        // the save all the same.
        QCOMPARE(count(kSaleFile, "c50"), 0);
        QCOMPARE(count(kInstalmentFile, "C50"), 0);
        QCOMPARE(count(cash::kCashFile, "Cada"), 0);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 0);
        QCOMPARE(stock("000001"), 10.0);
        // Once the lock is gone the same sale is stored.
        prompts->clear();
        // Nothing is typed again: the refused save has to leave the items, the form and the amount
        // paid on the screen.
        pressKey(child(s.get(), "K6"), Qt::Key_F1);
        QCOMPARE(prompts->messages(), QStringList{"Operação realizada com sucesso."});
        // The refused attempt used up no number, so this is still the first sale.
        QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        QCOMPARE(count(cash::kCashFile, "Cada"), 2);   // 30,00 paid and 70,00 of the form
    }

    // The three sales have 3, 1 and 2 lines, so the item count in itt tells which of them is
    // loaded, independently of the number shown.
    void navigator()
    {
        ProgramFolder folder;
        shop();
        // 100,00 + 2 x 20,00 + 3 x 5,00 gives the 155,00 expected once this sale is loaded.
        QCOMPARE(savedSale({line("1", "000001", "100,00"), line("2", "000002", "20,00"), line("3", "000003", "5,00")}),
                 QString("000001"));
        QCOMPARE(savedSale({line("1", "000002", "20,00")}), QString("000002"));
        QCOMPARE(savedSale({line("1", "000003", "5,00"), line("1", "000002", "20,00")}), QString("000003"));
        PrompterScope prompts;
        auto s = open<VENDAS>();
        // Without a number the moves between neighbours do nothing.
        click(s.get(), "Proximo");
        click(s.get(), "Anterior");
        QVERIFY(textOf(s.get(), "NN").isEmpty());

        // The answer is queued before the click that asks for it. A bare "1" is enough to find
        // 000001.
        prompts->answerText("1");
        click(s.get(), "BuscaVenda");
        QCOMPARE(prompts->shown[0].text, QString("Digite o número da venda desejada:"));
        QCOMPARE(prompts->shown[0].title, QString("Busca venda"));
        QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        QCOMPARE(textOf(s.get(), "itt"), QString("3"));
        // A loaded sale lists its lines in the order they were stored.
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"000001", "000002", "000003"}));
        QCOMPARE(textOf(s.get(), "t1"), QString("155,00"));
        QCOMPARE(textOf(s.get(), "K1"), QString("DINHEIRO"));
        QCOMPARE(textOf(s.get(), "K5"), QString("155,00"));

        // "Next" on a sale of three lines goes to the next number.
        click(s.get(), "Proximo");
        QCOMPARE(textOf(s.get(), "NN"), QString("000002"));
        QCOMPARE(textOf(s.get(), "itt"), QString("1"));
        click(s.get(), "Proximo");
        QCOMPARE(textOf(s.get(), "NN"), QString("000003"));
        // Already on the last sale: the move stays there and does not wrap round to the first.
        // "Anterior" on 000001 below behaves the same way.
        click(s.get(), "Proximo");
        QCOMPARE(textOf(s.get(), "NN"), QString("000003"));
        click(s.get(), "Anterior");
        QCOMPARE(textOf(s.get(), "NN"), QString("000002"));
        click(s.get(), "Primeiro");
        QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        click(s.get(), "Anterior");
        QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        click(s.get(), "Ultimo");
        QCOMPARE(textOf(s.get(), "NN"), QString("000003"));
        QCOMPARE(textOf(s.get(), "itt"), QString("2"));

        // A number without a sale changes nothing; an empty answer neither.
        prompts->answerText("77");
        click(s.get(), "BuscaVenda");
        prompts->answerText("");
        click(s.get(), "BuscaVenda");
        QCOMPARE(textOf(s.get(), "NN"), QString("000003"));
        QCOMPARE(textOf(s.get(), "itt"), QString("2"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"000003", "000002"}));
        // The prompts were not cleared during this test, so the loop also covers the moves past
        // both ends and the ones made without a number.
        for (const auto& shown : prompts->shown) QCOMPARE(shown.kind, QString("input"));   // no message
    }

    // F8 after "< Carrega >": paid in full at the items' total, no receivable, then the print question.
    void quickCloseAfterInstalments()
    {
        ProgramFolder folder;
        shop();
        // Marks the print screen as not available, so that answering yes to the print question
        // ends in a message the test can check.
        ui::setNotBuilt(QStringList{kSalePrintScreen});
        PrompterScope prompts;
        auto s = open<VENDAS>();
        // Nothing to close: refused, no print question.
        prompts->answer(ui::Answer::Yes);
        // The question comes first and the check for items after it, so even an empty sale is
        // asked about.
        pressKey(child(s.get(), "C1"), Qt::Key_F8);
        QCOMPARE(prompts->messages(), (QStringList{"Confirma fechamento rápido da venda?", "Não foi lançado item na venda."}));

        sell(s.get(), "000001", "1");
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        fill(s.get(), "K1", QString::fromUtf8("CARTÃO 2X"));
        // The 10 per cent discount brings 100,00 down to 90,00, which gives the quick close
        // something to undo.
        fill(s.get(), "K3", "10");
        QCOMPARE(textOf(s.get(), "K5"), QString("90,00"));
        // Builds the two instalments of the card form, so that the empty Grid3 afterwards shows
        // that they were dropped.
        click(s.get(), "Command6");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid3")->rowCount(), 2);
        prompts->clear();
        // Two answers for two questions, in order: the quick close itself, then the printing.
        prompts->answer(ui::Answer::Yes);
        prompts->answer(ui::Answer::Yes);
        pressKey(child(s.get(), "K3"), Qt::Key_F8);
        QCOMPARE(prompts->messages(), (QStringList{"Confirma fechamento rápido da venda?", "Operação realizada com sucesso.",
                                                   "Venda fechada, deseja imprimir?",
                                                   "Esta tela ainda não está disponível."}));
        QCOMPARE(textOf(s.get(), "NN"), QString("000001"));
        // The quick close replaces the chosen form with "AVISTA" and drops the discount, so the
        // total returns from 90,00 to 100,00 and is taken as fully paid, with neither balance nor
        // change.
        QCOMPARE(textOf(s.get(), "K1"), QString("AVISTA"));
        QCOMPARE(textOf(s.get(), "K5"), QString("100,00"));
        QCOMPARE(textOf(s.get(), "K6"), QString("100,00"));
        QCOMPARE(textOf(s.get(), "K8"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "K9"), QString("0,00"));
        QCOMPARE(child<QTableWidget>(s.get(), "Grid3")->rowCount(), 0);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 0);
        QCOMPARE(count(kInstalmentFile, "C50"), 0);
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT A4 FROM Cada"), QString("0"));
        // The cash receives the 100,00 of the items and not the 90,00 that stood on the screen
        // before F8.
        QCOMPARE(sum(cash::kCashFile, "SELECT SUM(A5) FROM Cada"), QString("100,00"));
        QCOMPARE(db::selectText(kSaleFile, "SELECT forma FROM c50"), QString("AVISTA"));
    }

    // A due date typed over so that it no longer reads refuses the save.
    void typedOverDueDate()
    {
        ProgramFolder folder;
        shop();
        PrompterScope prompts;
        auto s = open<VENDAS>();
        sell(s.get(), "000001", "1");
        pressKey(child(s.get(), "C1"), Qt::Key_F5);
        fill(s.get(), "K1", QString::fromUtf8("CARTÃO 2X"));
        // The schedule must exist before F1, so that the save works with the rows as edited here.
        click(s.get(), "Command6");
        auto* g3 = child<QTableWidget>(s.get(), "Grid3");
        g3->setFocus();
        // Row 1, column 1 is the due date of the second instalment. Rows count from 0 and the
        // message from 1, hence "Parcela 2" below.
        g3->setCurrentCell(1, 1);
        // Takes the last character off the date, which is enough for it to stop reading as one.
        pressKey(g3, Qt::Key_Backspace);
        pressKey(g3, Qt::Key_F1);
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Parcela 2: vencimento ou valor inválido.")});
        QVERIFY(textOf(s.get(), "NN").isEmpty());
        // The refusal comes before anything is posted: the readable first instalment is not stored
        // either.
        QCOMPARE(count(kSaleFile, "c50"), 0);
        QCOMPARE(count(cash::kCashFile, "Cada"), 0);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 0);
    }
};

QTEST_MAIN(TestVendasSaveScreen)
#include "test_vendas_save_screen.moc"

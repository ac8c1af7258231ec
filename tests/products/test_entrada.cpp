// The stock movement screen worked as a user: lines typed and entered, the save handed to the
// supplier payment dialog, the label sheet, the screen as the order screens fill it, deletion
// and the history tab.
#include "products/core/movement.h"
#include "products/core/reports.h"
#include "products/core/product.h"
#include "products/screens.h"
#include "products/ui/entrada.h"
#include "registries/core/people.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace products;

namespace {

// The supplier payment dialog as a stand-in: records the four values its caller filled and closes.
struct PaymentSeen {
    // Counts the times the dialog was shown, so a test can tell a refused save (count unchanged)
    // from one handed over to payment.
    int shown = 0;
    QString c1, c2, c3, nd;
};
// Global because the registered factory builds the dialog out of the test's reach; init() resets
// it, so nothing recorded by one test is read by the next.
PaymentSeen g_payment;

// Carries just the four named children that showEvent() reads back. The object names and the
// widget types both matter: findChild looks for C3 as a QLabel and the other three as QLineEdit,
// and gives null on a mismatch.
class FakeCDFOR : public QDialog {
public:
    explicit FakeCDFOR(QWidget* parent) : QDialog(parent)
    {
        for (const char* n : {"C1", "C2", "ND"}) (new QLineEdit(this))->setObjectName(n);
        (new QLabel(this))->setObjectName("C3");
    }

protected:
    // The values are read at the moment of showing, so what a test sees is what the caller had
    // filled in before it opened the dialog; anything set later would be missed.
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++g_payment.shown;
        g_payment.c1 = findChild<QLineEdit*>("C1")->text();
        g_payment.c2 = findChild<QLineEdit*>("C2")->text();
        g_payment.c3 = findChild<QLabel*>("C3")->text();
        g_payment.nd = findChild<QLineEdit*>("ND")->text();
        // Accepting is put off to the next turn of the event loop. Closing inside the show event
        // would come before a modal exec() has started its own loop, which could then wait for a
        // close that has already happened.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// The cost is in ten-thousandths, so 100000 is 10,00, while the stock is a plain number. With the
// fixed 100.0 in E20 a cost of 6,00 gives a sale price of 12,00. A QVERIFY that fails in here
// returns from this helper alone: the test is marked failed but its body goes on.
void addProduct(const QString& code, const QString& description, double stock, qint64 cost)
{
    db::Transaction tx(kProductFile);
    QVERIFY(db::insertRow(tx, kProductFile, "ESTO",
                          {{"CODIGO", code}, {"E5", description}, {"E30", stock}, {"E8", cost}, {"E20", 100.0}}));
    QVERIFY(tx.commit().ok);
}

// Goes through text to a double. The stocks compared in these tests (2.5, 1.5, 13 and the like)
// are exact in binary, so comparing them with == is sound.
double stock(const QString& code)
{
    return db::selectText(kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

int count(const QString& file, const QString& sql)
{
    return db::selectText(file, sql).toInt();
}

// Takes the request by value, so redirecting it to a PDF leaves the caller's copy as it was. A
// report that fails comes back as text starting with "FALHOU", which makes the caller's search for
// expected words fail with the reason in view. Needs the pdftotext program on the path.
QString pdfText(report::Request r)
{
    // Lives until the function returns, which keeps the PDF on disk while pdftotext reads it; the
    // folder is then removed with its contents.
    QTemporaryDir dir;
    r.output = report::Output::Pdf;
    r.pdfPath = dir.filePath("out.pdf");
    const db::Result result = report::run(r);
    if (!result) return QStringLiteral("FALHOU: ") + result.message;
    QProcess p;
    p.start("pdftotext", {"-layout", r.pdfPath, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Owns the open window and closes it when it goes out of scope. Tests declare it after the program
// folder and the prompter, so it is destroyed first and its closing still finds both in place.
struct Screen {
    std::unique_ptr<ENTRADA> w = testing::open<ENTRADA>();
    QString text(const char* name) { return testing::textOf(w.get(), name); }
    void fill(const char* name, const QString& value) { testing::fill(w.get(), name, value); }
    void click(const char* name) { testing::click(w.get(), name); }
    // One line as a user enters it: quantity, code (looked up on leaving), labels, cost.
    void enterLine(const QString& quantity, const QString& code, const QString& labels = "NÃO",
                   const QString& cost = {}, const QString& description = {})
    {
        // Order matters: leaving the code box looks the product up and brings its description and
        // cost, so values typed by the caller have to come afterwards or the look-up would replace
        // them. Empty cost and description mean "keep what the look-up brought".
        fill("A5", quantity);
        fill("A6", code);
        if (!description.isEmpty()) fill("A7", description);
        if (!cost.isEmpty()) fill("A8", cost);
        auto* eti = testing::child<QComboBox>(w.get(), "ETI");
        // Focus is moved to the label box and the pending events are run before its text is set,
        // so whatever leaving the previous box triggers is finished by the time the line is
        // entered.
        eti->setFocus(Qt::TabFocusReason);
        testing::settle();
        eti->setCurrentText(labels);
        click("Command9");
    }
    QTableWidget* grid() { return testing::child<QTableWidget>(w.get(), "Grid1"); }
};

// A stored document of one line.
void storeDocument(const QString& supplier, const QString& number, const QString& quantity)
{
    // Goes straight to the core, past the screen. The product is always 000001, which the test
    // must have added if it is to check the stock, and the amounts stay at 1,00 whatever the
    // quantity, so these documents suit checks of stock and identity, not of sums.
    Movement m;
    m.type = kEntryType;
    m.supplier = supplier;
    m.number = number;
    m.date = "02/01/2024";
    m.freight = m.ipi = m.icms = "0,00";
    m.total = "1,00";
    m.lines = {{quantity, "000001", "LENTE", "1,00", "1,00", "NÃO"}};
    QVERIFY(saveMovement(m).result.ok);
}

// Holds a file locked as another station in the middle of a write would.
struct LockedFile {
    QSqlDatabase other;
    // The short timeout makes the program's blocked access give up after 100 ms instead of holding
    // the test for seconds. The exclusive transaction is what keeps readers out as well as
    // writers; a plain BEGIN would take no lock yet. The connection name is fixed, so only one of
    // these may exist at a time.
    explicit LockedFile(const QString& file)
    {
        db::setBusyTimeout(100);
        other = QSqlDatabase::addDatabase("QSQLITE", "other-station");
        other.setDatabaseName(datafolder::dbPath(file));
        if (!other.open() || !QSqlQuery(other).exec("BEGIN EXCLUSIVE")) qWarning("no lock");
    }
    // The handle is emptied before removeDatabase() because Qt complains of a connection still in
    // use while a QSqlDatabase refers to it. The timeout is then set to 5000 ms for the rest of
    // the tests.
    ~LockedFile()
    {
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other-station");
        db::setBusyTimeout(5000);
    }
};

} // namespace

// Qt Test runs these slots in the order declared, each with a program folder of its own, so none
// depends on the data another has stored. What they do share is the screen registry, the g_payment
// record and the busy timeout.
class TestEntrada : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        products::registerScreens();
        ui::registerScreen("CDFOR", [](QWidget* p) { return new FakeCDFOR(p); });
    }
    // Runs before each test and each data row, which is why a test can expect the count to be
    // exactly 1 after its first save.
    void init() { g_payment = {}; }

    // Follows one document from typing to labels. The sum is 2,5 x 10,00 + 1,5 x 6,00 + 1 x 1,00 =
    // 35,00, and freight of 5 makes it 40,00. The three lines differ on purpose: a fractional
    // quantity with labels, a changed cost without labels, and a code the registry does not know.
    void threeLinesSavedAndHandedToPayment()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000001", "LENTE ÁGUA", 0, 100000);
        addProduct("000002", "ARMAÇÃO AÇO", 0, 50000);
        Screen s;
        s.fill("A3", "NF-10");
        s.fill("a2", "ÓTICA DISTRIBUIDORA");
        s.enterLine("2,5", "000001", "SIM");
        QCOMPARE(s.grid()->rowCount(), 1);
        QCOMPARE(testing::gridColumn(s.w.get(), "Grid1", 2), QStringList({"LENTE ÁGUA"}));
        QVERIFY(prompts->shown.isEmpty());   // the registry cost: no question
        // Queued before the line is entered, because the question comes up while enterLine() is
        // still running.
        prompts->answer(ui::Answer::Yes);
        s.enterLine("1,5", "000002", "NÃO", "6,00");
        QCOMPARE(prompts->last(), QString("O valor de custo é diferente do cadastro, deseja atualizar o mesmo?"));
        // Answering yes updates the registry at once, before the document is saved, and the sale
        // price follows the new cost: 6,00 with 100 % on top is 12,00.
        QCOMPARE(loadProduct("000002")->value("E8"), QString("6,00"));
        QCOMPARE(loadProduct("000002")->value("E22"), QString("12,00"));
        s.enterLine("", "Z-99", "SIM", "1,00", "PARAFUSO AVULSO");   // empty quantity is 1
        QCOMPARE(testing::gridColumn(s.w.get(), "Grid1", 0), QStringList({"2,5", "1,5", "1"}));
        QCOMPARE(s.text("NR2"), QString("3"));
        QCOMPARE(s.text("A9"), QString("35,00"));
        s.fill("V1", "5");
        s.click("Command4");
        QCOMPARE(s.text("TTLL"), QString("40,00"));

        // Cleared so that the next comparison covers the save alone and would show any extra
        // message it raised.
        prompts->clear();
        s.click("Command16");
        QCOMPARE(prompts->messages(), QStringList({"Operação realizada com sucesso."}));
        // One distinct code over three rows: the lines of a document are stored as separate rows
        // that share its code.
        QCOMPARE(count(kMovementFile, "SELECT COUNT(DISTINCT CODIGO) FROM MOVI"), 1);
        QCOMPARE(count(kMovementFile, "SELECT COUNT(*) FROM MOVI"), 3);
        QVERIFY(stock("000001") == 2.5);
        QVERIFY(stock("000002") == 1.5);
        // One row for each line, the unknown code included, although that line has no product
        // whose stock could change.
        QCOMPARE(count(kQuoteFile, "SELECT COUNT(*) FROM forne"), 3);
        // The same labels go to all three files. The quantity 2,5 is cut to two whole labels, and
        // the line marked NÃO adds none.
        for (const QString& f : {kLabelFile, kNumberedLabelFile, kLabelCopyFile})
            QCOMPARE(count(f, "SELECT COUNT(*) FROM BARRA"), 3);   // two for 2,5, one for the unknown code
        QCOMPARE(g_payment.shown, 1);
        QCOMPARE(g_payment.c3, QString("40,00"));
        QCOMPARE(g_payment.c2, QString("ÓTICA DISTRIBUIDORA"));
        QCOMPARE(g_payment.c1, QDate::currentDate().toString("dd/MM/yyyy"));
        QCOMPARE(g_payment.nd, QString("NF-10"));
        // Three labels took the numbers 0000001 to 0000003, so the next one free is 0000004.
        QCOMPARE(testing::textOf(s.w.get(), "ProximaEtiqueta"), QString("0000004"));

        // Saved again: refused, nothing changes, no payment.
        prompts->clear();
        // The screen still shows the saved document, so a second save meets the same supplier and
        // number. The row count and the payment count prove that the refusal comes before anything
        // is written or handed over.
        s.click("Command16");
        QCOMPARE(prompts->messages(), QStringList({kMovementDuplicate}));
        QCOMPARE(count(kMovementFile, "SELECT COUNT(*) FROM MOVI"), 3);
        QCOMPARE(g_payment.shown, 1);

        // The labels of this document on the label sheet.
        report::Request seen;
        // The hook catches the request in place of a device, so the test can run the same request
        // again as a PDF and read its text.
        report::setDeviceHook([&seen](const report::Request& r) {
            seen = r;
            return db::Result::success();
        });
        s.click("Command6");
        // Taken out right after the click: the lambda holds a reference to the local variable, and
        // the hook would otherwise outlive it.
        report::setDeviceHook({});
        QCOMPARE(seen.layout, QString("neti"));
        const QString sheet = pdfText(seen);
        QVERIFY2(sheet.contains("LENTE ÁGUA") && sheet.contains("PARAFUSO AVULSO"), qPrintable(sheet));
        QVERIFY(sheet.contains("0000001") && sheet.contains("0000003"));
        QVERIFY(!sheet.contains("FALHOU"));
    }

    // A cost of four places: the line shows centavos, but what is stored and listed is the cost
    // itself, so the history, the reports and the payment all say 1.111,11.
    void exactCostAgreesEverywhere()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        {
            db::Transaction tx(kProductFile);
            QVERIFY(db::insertRow(tx, kProductFile, "ESTO",
                                  {{"CODIGO", "000001"}, {"E5", "LENTE"}, {"E8", 111111}, {"E26", "LENTES"}}));
            QVERIFY(tx.commit().ok);
        }
        Screen s;
        s.fill("A3", "NF-20");
        s.fill("a2", "FORN A");
        s.enterLine("100", "000001");
        QVERIFY(prompts->shown.isEmpty());   // the registry's own cost
        QCOMPARE(testing::gridColumn(s.w.get(), "Grid1", 3), QStringList({"11,11"}));
        QCOMPARE(s.text("A9"), QString("1.111,11"));
        s.click("Command16");
        QCOMPARE(g_payment.c3, QString("1.111,11"));
        QCOMPARE(db::selectText(kMovementFile, "SELECT A8 FROM MOVI"), QString("111111"));
        QCOMPARE(db::selectText(kQuoteFile, "SELECT VALOR FROM forne"), QString("111111"));

        // The history is on the third tab; its total is worked out from stored rows, so this
        // checks the saved cost and not the figures still on the entry tab.
        s.w->findChild<QTabWidget*>("SSTab2")->setCurrentIndex(2);
        s.click("Command3");
        QCOMPARE(s.text("tt"), QString("1.111,11"));

        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        // The document was given no date, yet a report from today to today finds it: a new
        // document takes the current date.
        QVERIFY(fillGroupReport(GroupReport::EntryAllGroups, today, today, {}).result.ok);
        report::Request r;
        r.layout = groupReportLayout(GroupReport::EntryAllGroups);
        const QString text = pdfText(r);
        QVERIFY2(text.count("1.111,11") >= 2, qPrintable(text));   // the line and the sum
    }

    void lineRulesAndRemovalBeforeSaving()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000001", "LENTE", 0, 10000);
        Screen s;
        // With nothing filled in, the supplier is asked for first and the document number only
        // once there is a supplier, so the two refusals are met in that order.
        s.click("Command9");
        QCOMPARE(prompts->last(), QString("Primeiro informe o nome do fornecedor."));
        s.fill("a2", "FORN");
        s.click("Command9");
        QCOMPARE(prompts->last(), QString("Primeiro informe o número do documento."));
        s.fill("A3", "1");
        // A typed zero is not the same as an empty box: empty counts as 1, zero enters no line.
        s.enterLine("0", "000001");
        QCOMPARE(s.grid()->rowCount(), 0);   // quantity 0 is not entered
        // At a cost of 1,00 the two lines come to 3,00 + 2,00 = 5,00. Only the first carries
        // labels, and it is the one removed below, so any label found after the save would belong
        // to a line that is gone.
        s.enterLine("3", "000001", "SIM");
        s.enterLine("2", "000001");
        QCOMPARE(s.text("TTLL"), QString("5,00"));
        // A double click on the line with labels removes it and its amount.
        s.grid()->cellDoubleClicked(0, 0);
        QCOMPARE(s.grid()->rowCount(), 1);
        QCOMPARE(s.text("NR2"), QString("1"));
        QCOMPARE(s.text("A9"), QString("2,00"));
        QCOMPARE(s.text("TTLL"), QString("2"));
        prompts->clear();
        s.click("Command16");
        QCOMPARE(prompts->messages(), QStringList({"Operação realizada com sucesso."}));
        for (const QString& f : {kLabelFile, kNumberedLabelFile, kLabelCopyFile})
            QCOMPARE(count(f, "SELECT COUNT(*) FROM BARRA"), 0);
        // Only the line left at the time of saving counts: 2, not 5.
        QVERIFY(stock("000001") == 2.0);
        QCOMPARE(g_payment.c3, QString("2"));   // TTLL after a removal is a plain number
    }

    // As the order screens fill it: a2, A9, TTLL and the grid, then the user types the number
    // and leaves the supplier box. No stored document: the total goes to the payment as filled.
    void filledByAnOrder()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000001", "LENTE", 10, 10000);
        // Created through the registry by name and filled before it is shown, so opening the
        // screen and leaving its boxes must both keep what was put in.
        QWidget* w = ui::createScreen("ENTRADA");
        QVERIFY(w);
        // The screen was created without a parent, so the test has to own it.
        std::unique_ptr<QWidget> owner(w);
        qobject_cast<QComboBox*>(w->findChild<QWidget*>("a2"))->setEditText("CLIENTE PEDIDO");
        w->findChild<QLabel*>("A9")->setText("1.234,50");
        w->findChild<QLineEdit*>("TTLL")->setText("1.234,50");
        auto* grid = w->findChild<QTableWidget*>("Grid1");
        grid->insertRow(0);
        // The cells follow the grid's columns: quantity, code, description, unit cost, amount,
        // labels. The figures agree, 3 x 411,50 = 1.234,50, and the grid takes ownership of the
        // items set in it.
        const QStringList cells{"3", "000001", "LENTE", "411,50", "1.234,50", "NÃO"};
        for (int c = 0; c < 6; ++c) grid->setItem(0, c, new QTableWidgetItem(cells[c]));
        w->show();
        w->activateWindow();
        // Focus changes drive the look-ups, and they reach the boxes reliably only once the window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        testing::fill(w, "A3", "PED-5");
        // The same supplier is typed again so that the box is left, which looks for a stored
        // document. Finding none must not clear the grid or the total, as the next two checks
        // show.
        testing::fill(w, "a2", "CLIENTE PEDIDO");
        QCOMPARE(testing::textOf(w, "TTLL"), QString("1.234,50"));
        QCOMPARE(grid->rowCount(), 1);
        testing::click(w, "Command16");
        QCOMPARE(prompts->messages(), QStringList({"Operação realizada com sucesso."}));
        QCOMPARE(g_payment.c3, QString("1.234,50"));
        QCOMPARE(g_payment.nd, QString("PED-5"));
        QVERIFY(stock("000001") == 13.0);
        // Stored in ten-thousandths: 1.234,50 becomes 12345000.
        QCOMPARE(db::selectText(kMovementFile, "SELECT TTLL FROM MOVI").toLongLong(), 12345000LL);
    }

    // Two suppliers share the number 7, so every step must tell documents apart by supplier and
    // number together. The stock tells the story: 7 + 7 = 14, one line of 2 deleted leaves 12, the
    // rest of FORN B deleted leaves 7, and Zera leaves 0.
    void loadDeleteAndHistory()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000001", "LENTE", 0, 10000);
        Movement m;
        m.type = kEntryType;
        m.supplier = "FORN A";
        m.number = "7";
        m.date = "02/01/2024";
        m.freight = m.ipi = m.icms = "0,00";
        m.total = "7,00";
        m.lines = {{"2", "000001", "LENTE", "1,00", "2,00", "NÃO"}, {"5", "000001", "LENTE", "1,00", "5,00", "SIM"}};
        QVERIFY(saveMovement(m).result.ok);
        m.supplier = "FORN B";
        QVERIFY(saveMovement(m).result.ok);
        QVERIFY(stock("000001") == 14.0);

        Screen s;
        // The document list, and a double click opening one.
        s.w->findChild<QTabWidget*>("SSTab2")->setCurrentIndex(1);
        s.click("Command7");
        auto* docs = testing::child<QTableView>(s.w.get(), "Grid10");
        QCOMPARE(docs->model()->rowCount(), 2);
        // Row 1 is the second document stored, FORN B's.
        docs->doubleClicked(docs->model()->index(1, 0));
        QCOMPARE(s.text("a2"), QString("FORN B"));
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(s.text("TTLL"), QString("7,00"));
        QCOMPARE(s.text("A4"), QString("02/01/2024"));

        // History of FORN B; one double click deletes that one line.
        s.click("Command3");
        auto* history = testing::child<QTableView>(s.w.get(), "Grid2");
        QCOMPARE(history->model()->rowCount(), 2);
        // Two lines, seven pieces (2 + 5) and 7,00 in money: pieces and amount agree because the
        // unit cost is 1,00.
        QCOMPARE(s.text("NR"), QString("2"));
        QCOMPARE(s.text("NR5"), QString("7"));
        QCOMPARE(s.text("tt"), QString("7,00"));
        prompts->answer(ui::Answer::Yes);
        // Row 0 is the line of 2, so the stock goes from 14 to 12. FORN A's document of the same
        // number must keep both its lines.
        history->doubleClicked(history->model()->index(0, 0));
        QCOMPARE(prompts->last(), QString("Exclusão realizada com sucesso."));
        QCOMPARE(history->model()->rowCount(), 1);
        QVERIFY(stock("000001") == 12.0);
        QCOMPARE(loadMovement("FORN A", "7")->lines.size(), 2);

        // The label search.
        s.fill("Text1", "0000002");
        s.click("Command10");
        QCOMPARE(prompts->last(), QString("Movimentação: 7-FORN A"));

        // Apaga: stock back, this document's labels gone, the other's kept.
        prompts->answer(ui::Answer::Yes);
        s.click("Command13");
        QCOMPARE(prompts->last(), QString("Movimentação excluida e itens estornados com sucesso."));
        QVERIFY(stock("000001") == 7.0);
        // Ten labels less FORN B's five. The second count shows that the five left are all FORN
        // A's, so the deletion did not go by the number alone.
        QCOMPARE(count(kNumberedLabelFile, "SELECT COUNT(*) FROM BARRA"), 5);
        QCOMPARE(count(kNumberedLabelFile, "SELECT COUNT(*) FROM BARRA WHERE CONTA = '7-FORN A'"), 5);
        s.click("Command13");   // nothing left to delete: not even asked
        QCOMPARE(prompts->last(), kMovementNotFound);

        // Zera asks for the typed word first.
        prompts->answer(ui::Answer::Yes);
        // A yes to the question is not enough: without the word typed in the supplier box the
        // command only explains itself and the stock stays at 7. The lower-case "sim" below is
        // accepted.
        s.click("Command37");
        QVERIFY(prompts->last().startsWith("Para confirmar a operação"));
        QVERIFY(stock("000001") == 7.0);
        s.fill("a2", "sim");
        prompts->answer(ui::Answer::Yes);
        s.click("Command37");
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        QVERIFY(stock("000001") == 0.0);
    }

    void movementCodesAndLabelSearch()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        Screen s;
        auto* codes = testing::child<QComboBox>(s.w.get(), "A15");
        prompts->answerText("devolução");
        s.click("Command11");
        QCOMPARE(codes->count(), 1);
        QCOMPARE(codes->itemText(0), QString("DEVOLUÇÃO"));   // a new code is upper-cased
        // The same command adds a code or removes it, depending on whether it is already listed.
        // The match ignores case, accented letters included, while the question repeats the
        // spelling just typed.
        prompts->answerText("Devolução");
        prompts->answer(ui::Answer::Yes);
        s.click("Command11");
        // The question is the last prompt but one, since the success message follows it.
        QCOMPARE(prompts->shown[prompts->shown.size() - 2].text, QString("Confirma exclusão: Devolução?"));
        QCOMPARE(prompts->last(), QString("Operação realizada com sucesso."));
        QCOMPARE(codes->count(), 0);
        prompts->answerText("");
        s.click("Command11");
        QCOMPARE(codes->count(), 0);
        // A label number that no label carries shows nothing.
        prompts->clear();
        s.fill("Text1", "0000042");
        s.click("Command10");
        QVERIFY(prompts->shown.isEmpty());
    }

    // Apaga acts on the document on screen: a supplier typed after it either loads its own
    // document first (the question names it) or nothing is deleted.
    void deleteActsOnLoadedDocument_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("otherStored");
        QTest::newRow("menu, other document") << true << true;
        QTest::newRow("button, other document") << false << true;
        QTest::newRow("menu, no such document") << true << false;
        QTest::newRow("button, no such document") << false << false;
    }
    void deleteActsOnLoadedDocument()
    {
        QFETCH(bool, fromMenu);
        QFETCH(bool, otherStored);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000001", "LENTE", 0, 10000);
        // Quantities 2 and 3 tell the documents apart both in the grid and in the stock: 2 + 3 = 5
        // with both stored, 2 with A's alone.
        storeDocument("FORN A", "1", "2");
        if (otherStored) storeDocument("FORN B", "1", "3");
        Screen s;
        s.fill("A3", "1");
        s.fill("a2", "FORN A");
        QCOMPARE(s.grid()->rowCount(), 1);
        QCOMPARE(s.grid()->item(0, 0)->text(), QString("2"));
        // "FORN B" typed, the focus still in the supplier box.
        auto* supplier = testing::child<QComboBox>(s.w.get(), "a2");
        // Typed key by key and not through fill(), which would also leave the box and load the
        // document. Here the box says FORN B while the grid still holds FORN A's line, the state
        // in which a deletion could hit the wrong document.
        supplier->setFocus(Qt::TabFocusReason);
        testing::settle();
        supplier->lineEdit()->selectAll();
        testing::typeText(supplier, "FORN B");
        // An answer is queued only where a question is expected. Answering no leaves both
        // documents stored, so the stock can be checked afterwards.
        if (otherStored) prompts->answer(ui::Answer::No);
        if (fromMenu) {
            // The commands are words of the menu bar itself, no menu of their own.
            auto* bar = s.w->findChild<QMenuBar*>();
            QStringList words;
            for (QAction* a : bar->actions()) {
                QVERIFY(!a->menu());
                words << a->text();
            }
            QCOMPARE(words, (QStringList{"Grava", "Limpa", "Apaga", "Zera", QStringLiteral("Relatórios"), "Volta"}));
            QVERIFY(testing::triggerMenu(s.w.get(), "Apaga"));
        } else {
            // A real mouse press moves the focus to the button as a user's click does, so the
            // supplier box is left before the command runs.
            QTest::mouseClick(testing::child<QPushButton>(s.w.get(), "Command13"), Qt::LeftButton);
            testing::settle();
        }
        if (otherStored) {
            QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Deseja realmente apagar a movimentação Nº 1 de FORN B?")});
            QCOMPARE(s.grid()->item(0, 0)->text(), QString("3"));   // B's document is the one shown
        } else {
            QCOMPARE(prompts->messages(), QStringList{kMovementNotFound});
        }
        // Holds for all four rows: the document that was on screen when the other name was typed
        // must survive.
        QVERIFY(loadMovement("FORN A", "1"));
        QCOMPARE(stock("000001"), otherStored ? 5.0 : 2.0);
    }

    // Deleted at another station after it was loaded: said, and its stock not given back twice.
    void deletedMeanwhileIsSaid()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000001", "LENTE", 0, 10000);
        storeDocument("FORN A", "1", "2");
        Screen s;
        s.fill("A3", "1");
        s.fill("a2", "FORN A");
        // Called on the core directly, behind the screen's back, so the screen goes on showing a
        // document that is no longer stored. This deletion already took the stock from 2 to 0;
        // taking it back again would leave -2.
        QVERIFY(deleteMovement("FORN A", "1").ok);
        QCOMPARE(stock("000001"), 0.0);
        prompts->answer(ui::Answer::Yes);
        s.click("Command13");
        QCOMPARE(prompts->last(), kMovementDeletedMeanwhile);
        QCOMPARE(stock("000001"), 0.0);
    }

    // Text pasted into an amount box that does not read as a number is refused, never taken as 0.
    void amountThatDoesNotReadIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("cost at Lança") << "A8" << "Command9" << "Valor inválido: VLR. CUSTO.";
        QTest::newRow("freight at TOTALIZAR") << "V1" << "Command4" << "Valor inválido: VLR. FRETE.";
        QTest::newRow("freight at Grava") << "V1" << "Command16" << "Valor inválido: VLR. FRETE.";
        QTest::newRow("total at Grava") << "TTLL" << "Command16" << "Valor inválido: TOTAL.";
    }
    void amountThatDoesNotReadIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, command);
        QFETCH(QString, message);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000001", "LENTE", 0, 10000);
        Screen s;
        s.fill("A3", "1");
        s.fill("a2", "FORN A");
        // The cost is checked when a line is entered, so that row stops with quantity and code
        // filled in and no line in the grid. The other rows need one good line first, so that the
        // amount is the only thing left to refuse.
        if (box != "A8") s.enterLine("2", "000001");
        else {
            s.fill("A5", "2");
            s.fill("A6", "000001");
        }
        const int lines = s.grid()->rowCount();
        auto* le = testing::child<QLineEdit>(s.w.get(), qPrintable(box));
        // Focus comes before the selection so that the events of leaving the previous box, such as
        // the look-up that fills in the cost, are over and cannot overwrite the pasted text.
        le->setFocus(Qt::TabFocusReason);
        testing::settle();
        le->selectAll();
        le->insert("1 250,00");   // a paste passes no key filter
        prompts->clear();
        s.click(qPrintable(command));
        QCOMPARE(prompts->messages(), QStringList{message});
        QCOMPARE(s.grid()->rowCount(), lines);
        QCOMPARE(count(kMovementFile, "SELECT COUNT(*) FROM MOVI"), 0);
        QCOMPARE(stock("000001"), 0.0);
        // The refusal leaves the user in the box at fault. The cast is there because QCOMPARE
        // needs both sides to be of the same type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(le));
    }

    // A look-up or a listing that cannot read says so; it is not "nothing found".
    void readFailuresAreSaid()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000001", "LENTE", 0, 10000);
        storeDocument("FORN A", "1", "2");
        // Opened before any lock is taken, so its own reading at start-up succeeds and each
        // message counted below comes from the one action tried under a lock.
        Screen s;
        {
            // Each lock lasts for its block alone, so the file is free again by the time the
            // results are checked. Filling in the code also leaves the box, which sets off the
            // look-up while the file is still held.
            LockedFile lock(kProductFile);
            s.fill("A6", "000001");
        }
        QCOMPARE(prompts->messages().size(), 1);
        QVERIFY2(prompts->last().startsWith("Operação não realizada."), qPrintable(prompts->last()));
        QCOMPARE(s.text("A7"), QString());
        prompts->clear();
        {
            LockedFile lock(kMovementFile);
            s.w->findChild<QTabWidget*>("SSTab2")->setCurrentIndex(2);
            s.click("Command1");
        }
        QCOMPARE(prompts->messages().size(), 1);
        QVERIFY2(prompts->last().startsWith("Operação não realizada."), qPrintable(prompts->last()));
        QCOMPARE(s.text("NR"), QString("0"));
        prompts->clear();
        {
            LockedFile lock(kMovementFile);
            s.w->findChild<QTabWidget*>("SSTab2")->setCurrentIndex(1);
            s.click("Command7");
        }
        QCOMPARE(prompts->messages().size(), 1);
        // FORN A's document is stored, so an empty list here comes from the failed read; the
        // message is what keeps the user from taking it for "no documents".
        QCOMPARE(testing::child<QTableView>(s.w.get(), "Grid10")->model()->rowCount(), 0);
        prompts->clear();
        // The supplier list, read as the screen opens.
        {
            LockedFile lock(registries::kSupplierFile);
            // Declared after the lock, so the screen is both opened and closed while the supplier
            // file is held.
            Screen again;
            QCOMPARE(prompts->messages().size(), 1);
            QVERIFY(!prompts->last().isEmpty());
        }
    }

    // Enter walks the document in the order it is filled, past the buttons (Carrega included).
    void enterWalksTheDocument()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        Screen s;
        testing::child(s.w.get(), "A1")->setFocus(Qt::TabFocusReason);
        testing::settle();
        QStringList names;
        // The limit of 30 steps is twice the fifteen boxes expected, so a stop too many would show
        // up in the comparison and not be cut off.
        for (QWidget* w : testing::enterWalk(s.w.get(), 30)) names << w->objectName();
        QCOMPARE(names, QStringList({"A1", "A4", "A3", "a2", "A13", "A15", "A5", "A6", "A7", "A8", "ETI", "V1", "V2", "V3",
                                     "TTLL"}));
    }

    void fitsTheLaptopScreen()
    {
        testing::ProgramFolder folder;
        Screen s;
        // The frame is measured, title bar and borders included, since that is the room the window
        // takes on the desktop.
        const QSize size = s.w->frameGeometry().size();
        QVERIFY2(size.width() <= 1360 && size.height() <= 690, qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
        // Pictures are written only when the variable names a folder for them; an ordinary run
        // leaves no files. Each tab is given time to settle before it is grabbed, so that the
        // picture shows it fully laid out.
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            for (int t = 0; t < 3; ++t) {
                s.w->findChild<QTabWidget*>("SSTab2")->setCurrentIndex(t);
                testing::settle();
                s.w->grab().save(QString("%1/entrada-%2.png").arg(qEnvironmentVariable("OTICA_SHOT")).arg(t));
            }
    }
};

// Gives the tests a full QApplication, which widgets need.
QTEST_MAIN(TestEntrada)
#include "test_entrada.moc"

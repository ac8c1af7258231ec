// The print and e-mail windows as the user works them: the document handed over by its screen,
// the stored check, the preview question, the recipient box and its refusal.
#include "tests/frontdesk/fixtures.h"

#include "common/core/instance.h"
#include "common/core/printerport.h"
#include "common/db.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/helpers.h"
#include "orders/screens.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/impeped.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTimer>

using namespace orders;
using namespace testing;

namespace {

// Builds a document with a single line. Nothing here multiplies: the 3 at 10,00, the subtotal of
// 30,00 and the 30,00 in A45 are written by hand, so change them together. The name in A1 is also
// the one budgetMatrixAndMail registers as a customer.
DocumentSheet sheet(const QString& number)
{
    DocumentSheet s;
    s.number = number;
    s.fields["A1"] = "MARIA SOUZA";
    s.fields["Combo1"] = "PROPOSTA";
    s.fields["A45"] = "30,00";
    ItemLine l;
    l.quantity = "3";
    l.code = "B";
    l.description = "ESTOJO";
    l.price = "10,00";
    l.subtotal = "30,00";
    s.body.lines << l;
    return s;
}

// Writes a header row holding just CODIGO, which is enough for the print window's stored check. A
// failing QVERIFY returns from this helper alone, so the calling test would still run on.
void storeOrder(const QString& number)
{
    db::Transaction tx(kOrderHeaderFile);
    QVERIFY(tx.exec(QStringLiteral("INSERT INTO %1 (CODIGO) VALUES (?)").arg(tx.table(kOrderHeaderFile, "TLPED")), {number}));
    QVERIFY(tx.commit().ok);
}

// A file that cannot be opened reads as empty bytes, so the caller's search for its text fails
// instead of the read itself.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts the whole print table whatever the document number, so a row left by another print is
// counted too.
int printRows() { return db::selectText(kPrintFile, "SELECT COUNT(*) FROM PEDIDO").toInt(); }

} // namespace

class TestImpepedScreen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the registration is in place for each
    // window opened below.
    void initTestCase() { registerScreens(); }

    void orderScreenHandsItsDocument()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Pedido>();
        child<QComboBox>(s.get(), "Combo1")->setCurrentText(kPurchaseOrder);
        QString title, total;
        // The click on Command6 does not return while the modal window is up. The timer therefore
        // has to be set before it: it fires inside the window's own event loop, copies the texts
        // out and closes the window so that the click can end.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            QVERIFY(w && w->objectName() == "IMPEPED");
            title = textOf(w, "TT");
            total = textOf(w, "A45");
            w->close();
        });
        click(s.get(), "Command6");
        QCOMPARE(title, kPurchaseOrder);
        // No item was launched on the order, so the total handed over is zero.
        QCOMPARE(total, QString("0,00"));
    }

    // The row 00009 is put in first as a marker. No order 00001 is stored, so the print is
    // refused, and the one row still counted afterwards shows that the check comes before the
    // table is touched.
    void unsavedOrderLeavesTheTable()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        {
            db::Transaction tx(kPrintFile);
            QVERIFY(workrows::add(tx, kPrintFile, kPrintTable, {{"Codigo", "00009"}}));
            QVERIFY(tx.commit().ok);
        }
        auto w = open<IMPEPED>();
        w->setDocument(sheet("00001"));
        QCOMPARE(textOf(w.get(), "TT"), QString("PROPOSTA"));
        ReportRuns runs;
        click(w.get(), "Command1");
        QCOMPARE(prompts->last(), kOrderNotStored);
        QCOMPARE(printRows(), 1);
        QVERIFY(runs.list.isEmpty());
    }

    // One window goes through several prints in a row, so the indexes into runs.list build on each
    // other: a print added in the middle shifts the later ones.
    void a4AsksAndPrintsTheStoredOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        storeOrder("00001");
        auto w = open<IMPEPED>();
        w->setDocument(sheet("00001"));
        // Typed over the PROPOSTA that came with the sheet; the PP column and the report text
        // checked further down must carry this title.
        fill(w.get(), "TT", "PEDIDO DE VENDA");
        ReportRuns runs;
        // The answer is queued before the click, because the question is asked and answered while
        // the click runs.
        prompts->answer(ui::Answer::Cancel);
        click(w.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Deseja visualizar a impressão?"));
        QVERIFY(runs.list.isEmpty());
        QCOMPARE(printRows(), 1);   // Cancel leaves the table filled
        child<QAbstractButton>(w.get(), "a2")->click();
        // Yes sends the report to the preview; the No given before Command4 sends it straight to
        // the printer.
        prompts->answer(ui::Answer::Yes);
        click(w.get(), "Command1");
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("PEDI2"));
        QCOMPARE(runs.list[0].output, report::Output::Preview);
        QCOMPARE(db::selectText(kPrintFile, "SELECT PP FROM PEDIDO"), QString("PEDIDO DE VENDA"));
        const QString text = reportText(runs.list[0]);
        QVERIFY2(text.contains("ESTOJO") && text.contains("PEDIDO DE VENDA"), qPrintable(text));

        // F1: PEDIW in a window without a question; with IPI: PEDIX asked.
        prompts->clear();
        pressKey(child(w.get(), "TT"), Qt::Key_F1);
        QCOMPARE(runs.list.size(), 2);
        QCOMPARE(runs.list[1].layout, QString("PEDIW"));
        QVERIFY(prompts->shown.isEmpty());
        child<QAbstractButton>(w.get(), "A1")->click();
        prompts->answer(ui::Answer::No);
        click(w.get(), "Command4");
        QCOMPARE(runs.list.size(), 3);
        QCOMPARE(runs.list[2].layout, QString("PEDIX"));
        QCOMPARE(runs.list[2].output, report::Output::Printer);
    }

    void budgetMatrixAndMail()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Registered under the same name as the sheet's A1, which is what leads the mail window to
        // this address.
        fixtures::customer("MARIA SOUZA", {{"A15", "maria@mail.com"}});
        QTemporaryDir dir;
        const QString lp = dir.filePath("lp");
        {
            QFile f(lp);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A small shell script takes the place of the spool program: it copies what it
            // receives on standard input into the file data, where the test can read the bytes.
            f.write(QStringLiteral("#!/bin/sh\ncat > '%1/data'\n").arg(dir.path()).toUtf8());
            f.close();
            // A newly written file is not executable, so the owner's execute right is added before
            // the script is used.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        printerport::setSpoolProgram(lp);
        printerport::setReceiptQueue("matricial");
        auto w = open<IMPEOR>();
        w->setDocument(sheet("00004"));
        QCOMPARE(textOf(w.get(), "TT"), kBudgetPrintTitle);
        prompts->answer(ui::Answer::No);
        click(w.get(), "Command6");
        QCOMPARE(prompts->last(), kAskMatrixOnly);
        QVERIFY(!QFileInfo::exists(dir.filePath("data")));
        prompts->answer(ui::Answer::Yes);
        click(w.get(), "Command6");
        // Polls for the file, since the script runs as a process of its own and may write after
        // the click has returned.
        QTRY_VERIFY(QFileInfo::exists(dir.filePath("data")));
        const QByteArray bytes = readAll(dir.filePath("data"));
        QVERIFY2(bytes.contains("\x1b\x0f ORCAMENTO\r\n") && bytes.contains("|ESTOJO"), bytes.constData());
        // The spool program is set for the whole process, and the script disappears with the
        // temporary folder, so the setting is cleared before the test ends.
        printerport::setSpoolProgram({});

        // "&E-mail" opens ormail with the customer's registered address.
        QString to;
        QTimer::singleShot(0, [&] {
            QWidget* m = QApplication::activeModalWidget();
            QVERIFY(m && m->objectName() == "ormail");
            to = textOf(m, "a2");
            m->close();
        });
        click(w.get(), "Command5");
        QCOMPARE(to, QString("maria@mail.com"));
    }

    void mailWindowRecipient()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QStringList opened;
        // Takes the place of the desktop's opener: the path is noted and reported as opened, and
        // no mail program starts.
        ui::setDesktopOpener([&](const QString& path) { opened << path; return true; });
        auto w = open<lu>();
        DocumentPrint p;
        p.sheet = sheet("00003");
        p.title = "PEDIDO";
        // The empty second argument leaves the recipient box blank, which leads to the refusal
        // below: message shown, focus in a2, no .eml written and nothing opened.
        w->setDocument(p, QString());
        click(w.get(), "Command1");
        QCOMPARE(prompts->last(), kNoRecipient);
        QCOMPARE(QApplication::focusWidget(), child(w.get(), "a2"));
        QVERIFY(!QDir(products::emailFolder()).exists("Documento nº 00003.eml"));
        QVERIFY(opened.isEmpty());

        typeText(child(w.get(), "a2"), "Maria@Mail.COM");
        QCOMPARE(textOf(w.get(), "a2"), QString("maria@mail.com"));
        click(w.get(), "Command1");
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].endsWith("Documento nº 00003.eml"));
        // The opener holds a reference to the local list opened, so it must be removed before that
        // list goes out of scope.
        ui::setDesktopOpener({});
    }
};

// Creates the QApplication that widgets need. The .moc include after it is required because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestImpepedScreen)
#include "test_impeped_screen.moc"

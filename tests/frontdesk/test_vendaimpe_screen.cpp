// The print choices of the counter sale as a clerk uses them: the refusals, the A4 sale with the
// company lines, the dot-matrix coupon to the receipt printer, the booklet; F4 handing the sale
// over and F10 writing the export from the counter sale screen.
#include "fixtures.h"

#include "common/datafolder.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "frontdesk/core/saleprints.h"
#include "frontdesk/screens.h"
#include "frontdesk/ui/vendaimpe.h"
#include "frontdesk/ui/vendas.h"
#include "shell/core/session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace frontdesk;
using namespace testing;

namespace {

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void companyName(const QString& name)
{
    shell::Company c = shell::company();
    c.nome = name;
    c.fone = "(11) 3333-4444";
    c.endereco = "RUA DAS FLORES, 100";
    QVERIFY(shell::saveCompany(c).ok);
}

// A stored sale of two lines, as the screen shows it after F1.
SalePrint storedSale()
{
    SaleSheet s;
    s.form = "DINHEIRO";
    s.seller = "ANA PAULA";
    s.customer = QString::fromUtf8("JOÃO DA SILVA");
    const Money a = *Money::parse("100,00"), b = *Money::parse("20,00");
    s.lines = {SaleLine{"1", "000001", QString::fromUtf8("ARMAÇÃO"), a, a, "17", "T"},
               SaleLine{"2", "000002", "ESTOJO", b, b * 2.0, "17", "T"}};
    s.subtotal = s.total = "140,00";
    const SaleSaved r = saveSale(s);
    if (!r.result.ok) qWarning("%s", qPrintable(r.result.message));
    SalePrint p;
    p.sheet = r.sheet;
    p.sheet.lines = s.lines;
    p.companyName = "OTICA";
    p.itemCount = 2;
    return p;
}

void onModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        settle();
        act(QApplication::activeModalWidget());
    });
}

struct Runs {
    QList<report::Request> requests;
    Runs()
    {
        report::setDeviceHook([this](const report::Request& r) {
            requests << r;
            return db::Result::success();
        });
    }
    ~Runs() { report::setDeviceHook({}); }
};

} // namespace

class TestVendaimpeScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { frontdesk::registerScreens(); }
    void init() { shell::setSession("ANA PAULA", {QString::fromUtf8("Venda balcão")}); }

    // A sale not yet saved prints nothing, and no coupon question is asked.
    void unsavedSaleRefused()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        Runs runs;
        SalePrint sale;
        sale.sheet.paid = "0,00";
        sale.sheet.balance = "10,00";
        VENDAIMPE s(sale);
        s.show();
        QCOMPARE(textOf(&s, "TT"), QString("Venda"));
        for (const char* b : {"Command2", "Command1", "Command3", "Command4"}) click(&s, b);
        QCOMPARE(prompts->messages(), QStringList(4, "Primeiro grave a venda."));
        for (const auto& m : prompts->shown) QCOMPARE(m.icon, ui::Icon::Warning);
        QVERIFY(runs.requests.isEmpty());
    }

    // The A4 sale: the stored sale's rows, the company name with its quote, phone and address.
    void a4Sale()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        companyName(QString::fromUtf8("ÓTICA D'ÁVILA"));
        const SalePrint sale = storedSale();
        storedSale();   // another sale, left out by the selection
        Runs runs;
        VENDAIMPE s(sale);
        s.show();
        click(&s, "Command2");
        QCOMPARE(prompts->messages(), QStringList());
        QCOMPARE(runs.requests.size(), 1);
        report::Request r = runs.requests[0];
        QCOMPARE(r.layout, QString("venda"));
        QCOMPARE(r.formula, QString("{c50.numero} = '000001'"));
        QCOMPARE(r.formulas.value("NOME"), QString::fromUtf8("NOME = 'ÓTICA D''ÁVILA'"));
        QCOMPARE(r.formulas.value("ENDE"), QString("ENDE = 'Tel: (11) 3333-4444    End: RUA DAS FLORES, 100'"));
        QCOMPARE(int(r.output), int(report::Output::Preview));
        r.output = report::Output::Pdf;
        QTemporaryDir out;
        r.pdfPath = out.filePath("venda.pdf");
        const db::Result res = report::run(r);
        QVERIFY2(res.ok, qPrintable(res.message));
        const QString text = pdfText(r.pdfPath);
        QVERIFY2(text.contains(QString::fromUtf8("ÓTICA D'ÁVILA")), qPrintable(text));
        QVERIFY(text.contains("Tel: (11) 3333-4444"));
        QVERIFY(text.contains(QString::fromUtf8("JOÃO DA SILVA")));
        QVERIFY(text.contains(QString::fromUtf8("ARMAÇÃO")) && text.contains("ESTOJO"));
        QVERIFY(text.contains("140,00"));
        QCOMPARE(text.count("ESTOJO"), 1);
    }

    // The question first, then the stored-sale check; the coupon goes raw to the receipt printer.
    void matrixCoupon()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QTemporaryDir spool;
        const QString lp = spool.filePath("lp");
        QFile script(lp);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ncat > '%1/data'\n").arg(spool.path()).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        printerport::setSpoolProgram(lp);
        printerport::setReceiptQueue("matricial");

        SalePrint unsaved = storedSale();
        unsaved.sheet.number = "000099";
        {
            VENDAIMPE s(unsaved);
            s.show();
            click(&s, "Command1");   // No: nothing more
            prompts->answer(ui::Answer::Yes);
            click(&s, "Command1");
        }
        QCOMPARE(prompts->messages(), (QStringList{kMatrixQuestion, kMatrixQuestion, kNotConfirmed}));
        QCOMPARE(prompts->shown.last().title, QString("Verifique"));
        QCOMPARE(prompts->shown.last().icon, ui::Icon::Information);
        QVERIFY(!QFile::exists(spool.filePath("data")));

        prompts->clear();
        VENDAIMPE s(storedSale());
        s.show();
        child<QLineEdit>(&s, "TT")->setText("Pedido");
        prompts->answer(ui::Answer::Yes);
        click(&s, "Command1");
        printerport::setSpoolProgram({});
        printerport::setReceiptQueue({});
        QCOMPARE(prompts->messages(), QStringList{kMatrixQuestion});
        QFile data(spool.filePath("data"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QByteArray bytes = data.readAll();
        QVERIFY(bytes.startsWith("\x1b\x0f \r\n\x1b\x0f  \r\n"));
        QVERIFY(bytes.contains("\x1b\x0f  Pedido   Nr.: 000002  "));
        QVERIFY(bytes.contains("\x1b\x0f  000002-ESTOJO\r\n\x1b\x0f  2       x      20,00     =      40,00\r\n"));
    }

    // The booklet's printer dialog comes with the report, after its rows are written.
    void booklet()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        companyName("OTICA CENTRAL");
        SalePrint sale = storedSale();
        sale.sheet.paid = "40,00";
        sale.sheet.balance = "100,00";
        sale.sheet.instalmentCount = "002";
        Runs runs;
        {
            VENDAIMPE s(sale);
            s.show();
            click(&s, "Command4");
        }
        QCOMPARE(prompts->messages(), QStringList{"Clique no botão carrega da tela de vendas antes da impressão."});
        QVERIFY(runs.requests.isEmpty());

        sale.sheet.instalments = {{"1", "05/04/2026", "", "50,00", "DINHEIRO"}, {"2", "05/05/2026", "", "50,00", "DINHEIRO"}};
        prompts->clear();
        VENDAIMPE s(sale);
        s.show();
        click(&s, "Command4");
        QCOMPARE(prompts->messages(), QStringList());
        QCOMPARE(runs.requests.size(), 1);
        QCOMPARE(runs.requests[0].layout, QString("CARNE"));
        QCOMPARE(int(runs.requests[0].output), int(report::Output::ChoosePrinter));
        QCOMPARE(db::selectText(kBookletFile, "SELECT COUNT(*) FROM Carne WHERE Empresa = 'OTICA CENTRAL'"), QString("4"));
    }

    // F4 hands the sale on the screen to the print choices; F10 writes the export of the sale
    // just saved and refuses one loaded by number.
    void fromTheCounterSale()
    {
        ProgramFolder folder;
        // The tax situation is the product's own column; S5 is its web-shop photo.
        fixtures::product("000001", QString::fromUtf8("ARMAÇÃO"),
                          {{"E22", "100,00"}, {"CST", "060"}, {"S5", "armacao.jpg"}, {"E15", "18"}});
        fixtures::salesLowerStock("SIM");
        PrompterScope prompts;
        auto v = open<VENDAS>();
        fill(v.get(), "C1", "000001");
        fill(v.get(), "C2", "2");

        pressKey(child(v.get(), "C1"), Qt::Key_F10);
        QCOMPARE(prompts->messages(), QStringList{"Grave a venda antes."});
        prompts->clear();

        pressKey(child(v.get(), "C1"), Qt::Key_F5);
        fill(v.get(), "K1", "DINHEIRO");
        pressKey(child(v.get(), "K1"), Qt::Key_F1);
        QCOMPARE(textOf(v.get(), "NN"), QString("000001"));
        prompts->clear();

        bool seen = false;
        onModal([&](QWidget* w) {
            QCOMPARE(w->objectName(), QString("VENDAIMPE"));
            QCOMPARE(textOf(w, "TT"), QString("Venda"));
            auto* print = qobject_cast<VENDAIMPE*>(w);
            QVERIFY(print);
            click(w, "Command6");
            seen = true;
        });
        pressKey(child(v.get(), "K1"), Qt::Key_F4);
        QTRY_VERIFY(seen);

        // The function keys are the active screen's: the desktop gives the screen back its
        // activation when the dialog closes, which the headless platform leaves to the test.
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        pressKey(child(v.get(), "K1"), Qt::Key_F10);
        QCOMPARE(prompts->messages(), QStringList{"Arquivo exportado para a sub pasta ECF. Número: 00000001"});
        QFile djp(QDir(datafolder::path()).filePath("ECF/00000001.djp"));
        QVERIFY(djp.open(QIODevice::ReadOnly));
        const QByteArray bytes = djp.readAll();
        QVERIFY(bytes.startsWith("PRE|000001|"));
        QVERIFY(bytes.contains("\r\nPIT|1|000001|2.000|100.000|0.00|0.00|200.00||ARMA\xc7\xc3O|||060|18.00|N|N|N|N|8||"));
        QVERIFY(QFile::exists(QDir(datafolder::path()).filePath("ECF/vendedor.txt")));

        // Loaded by number: its lines carry no tax situation.
        prompts->clear();
        pressKey(child(v.get(), "K1"), Qt::Key_F3);
        click(v.get(), "Ultimo");
        pressKey(child(v.get(), "C1"), Qt::Key_F10);
        QCOMPARE(prompts->messages(),
                 QStringList{QString::fromUtf8("Exportação de cupom cancelada - produto sem ST. - Nome: ARMAÇÃO")});

        // No seller: the focus goes to it.
        prompts->clear();
        child<QComboBox>(v.get(), "K12")->setEditText(QString());
        pressKey(child(v.get(), "C1"), Qt::Key_F10);
        QCOMPARE(prompts->messages(), QStringList{"Selecione o vendedor."});
        QTRY_COMPARE(v->focusWidget(), child(v.get(), "K12"));
    }

    // A product with a photo but no tax situation: the sale saves, its export is refused by name.
    void exportRefusedWithoutTaxSituation()
    {
        ProgramFolder folder;
        fixtures::product("000002", "FLANELA", {{"E22", "5,00"}, {"S5", "flanela.jpg"}});
        PrompterScope prompts;
        auto v = open<VENDAS>();
        fill(v.get(), "C1", "000002");
        fill(v.get(), "C2", "1");
        pressKey(child(v.get(), "C1"), Qt::Key_F5);
        fill(v.get(), "K1", "DINHEIRO");
        pressKey(child(v.get(), "K1"), Qt::Key_F1);
        QCOMPARE(textOf(v.get(), "NN"), QString("000001"));
        prompts->clear();
        pressKey(child(v.get(), "K1"), Qt::Key_F10);
        QCOMPARE(prompts->messages(),
                 QStringList{QString::fromUtf8("Exportação de cupom cancelada - produto sem ST. - Nome: FLANELA")});
        QVERIFY(!QFileInfo::exists(QDir(datafolder::path()).filePath("ECF/00000001.djp")));
    }
};

QTEST_MAIN(TestVendaimpeScreen)
#include "test_vendaimpe_screen.moc"

// Supplier reports: the four layouts rendered to PDF with the selection the report screen builds
// from the supplier screen, and the report screen's messages.
#include "common/report/report.h"
#include "people_screen_helpers.h"
#include "registries/core/suppliers.h"
#include "registries/ui/forimpe.h"
#include "registries/ui/forne.h"

#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace registries;
using namespace peopletest;

namespace {

// Renders report requests to PDF and checks the text that comes out, or catches the request on its
// way to the printer. The tests store three suppliers, bring one up in FORNE, and let FORIMPE
// build the request from the radio button chosen and from what FORNE shows at that moment. A
// render that fails comes back as text starting with FALHOU, so a test that expects missing names
// can tell an empty report from a failed one. The PDF lives in a temporary folder that goes when
// the helper returns, so its text is read before that.
QString pdfText(const report::Request& request)
{
    QTemporaryDir dir;
    report::Request r = request;
    r.output = report::Output::Pdf;
    r.pdfPath = dir.filePath("out.pdf");
    const db::Result result = report::run(r);
    if (!result) return QStringLiteral("FALHOU: ") + result.message;
    QProcess p;
    p.start("pdftotext", {"-layout", r.pdfPath, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void storeSuppliers()
{
    // Two suppliers share the line LENTES and one has ARMAÇÕES, so a report narrowed by line must
    // print exactly two. Each address is different, which lets a test recognise a supplier by its
    // street alone, and the apostrophe in O'Brien has to come through both storing and printing.
    const QList<CompanyRecord> rows{
        {{"A2", "Lentes Norte"}, {"A20", "LENTES"}, {"A14", "Manaus"}, {"A10", "Rua Um, 1"}},
        {{"A2", "Armações Sul"}, {"A20", "ARMAÇÕES"}, {"A14", "Porto Alegre"}, {"A10", "Rua Dois, 2"}},
        {{"A2", "Lentes O'Brien"}, {"A20", "LENTES"}, {"A14", "Recife"}, {"A10", "Rua Três, 3"}},
    };
    for (const CompanyRecord& r : rows) QVERIFY(saveCompany(supplierTable(), r).result.ok);
}

} // namespace

class TestSupplierReports : public QObject {
    Q_OBJECT
private slots:
    void lineReportNarrowedByTheScreensLine()
    {
        testing::ProgramFolder folder;
        storeSuppliers();
        testing::PrompterScope prompts;
        auto forne = open<FORNE>();
        fill(forne.get(), "a2", "Lentes Norte");  // loads the supplier, line LENTES
        QCOMPARE(textOf(forne.get(), "A20"), QString("LENTES"));
        FORIMPE dialog(forne.get());
        child<QRadioButton>(&dialog, "Option3")->setChecked(true);
        // The choice can be empty, or can carry a text in missing when the supplier screen lacks
        // what the layout needs; both are ruled out before the request is used.
        const auto c = dialog.choice();
        QVERIFY(c && c->missing.isEmpty());
        const QString text = pdfText(c->request);
        QVERIFY2(text.contains("Lentes Norte") && text.contains("Lentes O'Brien"), qPrintable(text));
        QVERIFY2(!text.contains("Armações Sul"), qPrintable(text));

        // The summary list afterwards shows every supplier.
        child<QRadioButton>(&dialog, "Option1")->setChecked(true);
        // The same dialog is asked again after another option is checked, so the line filter of
        // the first request must not carry over: the total goes from two matching suppliers back
        // to 3.
        const QString all = pdfText(dialog.choice()->request);
        QVERIFY2(all.contains("Armações Sul") && all.contains("Lentes Norte") && all.contains("Total de fornecedores: 3"),
                 qPrintable(all));
    }

    void addressAndLabels()
    {
        testing::ProgramFolder folder;
        storeSuppliers();
        auto forne = open<FORNE>();
        fill(forne.get(), "a2", "Armações Sul");
        FORIMPE dialog(forne.get());
        child<QRadioButton>(&dialog, "Option2")->setChecked(true);
        // The address layout takes only the supplier loaded in FORNE, here the second one stored.
        const QString address = pdfText(dialog.choice()->request);
        QVERIFY2(address.contains("Armações Sul") && address.contains("Rua Dois, 2"), qPrintable(address));
        QVERIFY2(!address.contains("Lentes Norte"), qPrintable(address));
        // A supplier typed but never saved has no code: the address selects nothing.
        click(forne.get(), "Command3");
        fill(forne.get(), "a2", "Nunca Gravado");
        // The dialog was built while Armações Sul was loaded. The request must follow the screen
        // as it is now, with a name but no code, and must not fall back on the supplier seen
        // earlier.
        const QString none = pdfText(dialog.choice()->request);
        QVERIFY2(!none.contains("Armações Sul") && !none.contains("FALHOU"), qPrintable(none));
        child<QRadioButton>(&dialog, "Option5")->setChecked(true);
        // Labels are not narrowed by the supplier screen: it holds an unsaved name here and the
        // stored addresses still print.
        const QString labels = pdfText(dialog.choice()->request);
        QVERIFY2(labels.contains("Rua Um, 1") && labels.contains("Rua Três, 3"), qPrintable(labels));
    }

    void missingChoicesCloseAndCancelPrintsNothing()
    {
        testing::ProgramFolder folder;
        storeSuppliers();
        testing::PrompterScope prompts;
        auto forne = open<FORNE>();
        {
            // Each block opens a dialog of its own, because a refused choice closes it. FORNE is
            // still empty here, so there is no product line to narrow by.
            FORIMPE dialog(forne.get());
            dialog.show();
            child<QRadioButton>(&dialog, "Option3")->setChecked(true);
            click(&dialog, "SSCommand7");
            QCOMPARE(prompts->last(), QString("Para está impressão você deve selecionar a linha de produtos antes."));
            QVERIFY(!dialog.isVisible());
        }
        {
            FORIMPE dialog(forne.get());
            dialog.show();
            child<QRadioButton>(&dialog, "Option2")->setChecked(true);
            click(&dialog, "SSCommand7");
            QCOMPARE(prompts->last(), QString("Para está impressão você deve selecionar o fornecedor antes."));
        }
        {
            FORIMPE dialog(forne.get());
            dialog.show();
            prompts->clear();
            // Cancel at the preview question ends the command with no further message and leaves
            // the dialog open, unlike a missing choice.
            prompts->answer(ui::Answer::Cancel);
            click(&dialog, "SSCommand7");  // the summary list is selected on opening
            QCOMPARE(prompts->messages(), QStringList{"Deseja visualizar a impressão?"});
            QVERIFY(dialog.isVisible());
        }
        {
            // No prints the line report on the printer, narrowed to the screen's line.
            forne->activateWindow();
            // The dialogs above were shown in front of the supplier screen, so it is made the
            // active window again before its box is filled and left.
            QVERIFY(QTest::qWaitForWindowActive(forne.get()));
            fill(forne.get(), "a2", "Lentes Norte");
            FORIMPE dialog(forne.get());
            dialog.show();
            QList<report::Request> sent;
            // The hook receives the request and reports success. It holds a reference to the local
            // list, so it has to be taken off before this block ends.
            report::setDeviceHook([&sent](const report::Request& r) { sent << r; return db::Result::success(); });
            child<QRadioButton>(&dialog, "Option3")->setChecked(true);
            prompts->answer(ui::Answer::No);
            click(&dialog, "SSCommand7");
            report::setDeviceHook({});
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent[0].layout, QString("FORNE2"));
            QVERIFY(sent[0].output == report::Output::Printer);
            // The value comes from box A20 of the loaded supplier, Lentes Norte, and is quoted as
            // text in the formula.
            QCOMPARE(sent[0].formula, QString("{CLI.A20} = 'LENTES'"));
            QVERIFY(dialog.isVisible());
        }
    }
};

QTEST_MAIN(TestSupplierReports)
#include "test_supplier_reports.moc"

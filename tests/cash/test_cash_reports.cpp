// The cash book's prints: the day print from the cash book screen and the period reports of
// Impecx, down to their work rows and the PDF.
#include "cash/core/cashreports.h"
#include "cash/core/entries.h"
#include "cash/ui/caixa.h"
#include "cash/ui/impecx.h"

#include "common/core/instance.h"
#include "common/db.h"
#include "common/dates.h"
#include "common/report/report.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace cash;
using namespace testing;

namespace {

// Posts one entry through the real posting service. QVERIFY returns only from this helper when it
// fails, so the test is marked failed but the caller runs on with a book that lacks the entry.
void post(const QString& op, const QString& amount, const QDate& date, const QString& history = "Venda",
          const QString& plano = {}, const QString& type = {}, const QString& doc = {})
{
    Entry e;
    e.date = date;
    e.operation = op;
    // The amount must be text that Money::parse accepts, such as "100,00", because the result is
    // dereferenced without a test.
    e.amount = *Money::parse(amount);
    e.history = history;
    e.plano = plano;
    e.type = type;
    e.document = doc;
    QVERIFY(postEntry(e));
}

// Reads back the rows that a print left for this program instance. ORDER BY N gives them in print
// order, which lets the tests address them by index.
QList<QVariantMap> workRows(const QString& file)
{
    return *db::selectRows(file, "SELECT * FROM Rela2 WHERE INSTANCE = ? ORDER BY N", {workrows::instanceId()});
}

// Turns a PDF into text through the external pdftotext tool: "-" sends the text to standard output
// and "-layout" keeps the columns in place. Without the tool on the machine the result is empty,
// so the checks on the text fail rather than being skipped.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The tests post entries, print from a screen or fill the work rows directly, then read the rows
// back. ReportRuns collects the requests that the screens raise, so a test can check the layout
// and run the same request again as a PDF.
class TestCashReports : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
private slots:
    // Qt Test calls this before each test function and again before each data row, so entries
    // posted for one row cannot show up in the next.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup() { m_folder.reset(); }

    // The balance covers every entry from 01/01/1980 to the end of the period printed, even when
    // the end date was typed without leaving its field; no option prints the complete report.
    void balanceFromThePrintedPeriodAndCompleteByDefault()
    {
        // Lies outside the printed day but inside the balance, which starts in 1980. The entry of
        // 01/05/2024 plays the same part on the debit side.
        post(kCredit, "100,00", QDate(1985, 3, 1));
        post(kDebit, "30,00", QDate(2024, 5, 1));
        post(kCredit, "50,00", QDate(2024, 6, 10), "Venda balcão", "Vendas-Balcão.");
        post(kDebit, "20,00", QDate(2024, 6, 10), "Aluguel");
        // Neither kCredit nor kDebit, so its 7,00 must be listed but leave the balance at 100,00.
        post("Estorno", "7,00", QDate(2024, 6, 10), "Outro");
        // One day after the period: were the end date ignored, the balance would be 1.099,00 and a
        // fourth row would appear.
        post(kCredit, "999,00", QDate(2024, 6, 11));
        PrompterScope p;
        testing::ReportRuns runs;
        auto s = testing::open<Impecx>();
        QCOMPARE(textOf(s.get(), "A2"), dates::today());
        QCOMPARE(textOf(s.get(), "A9"), QString("0,00"));
        // setText changes the field without the focus ever leaving it, so the print has to read
        // the text itself instead of counting on a handler that runs when editing ends.
        child<QLineEdit>(s.get(), "A2")->setText("10/06/2024");
        child<QLineEdit>(s.get(), "A3")->setText("10/06/2024");
        QCOMPARE(child<QComboBox>(s.get(), "Combo1")->currentIndex(), -1);
        child<QPushButton>(s.get(), "Command1")->click();
        QVERIFY2(p->shown.isEmpty(), qPrintable(p->messages().join('|')));
        QCOMPARE(textOf(s.get(), "Combo1"), QString("COMPLETO"));
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("R5"));
        const auto rows = workRows(kPeriodPrintFile);
        // Only the three entries of 10/06/2024 are listed. The two earlier ones reach the print
        // through SALDO alone.
        QCOMPARE(rows.size(), 3);
        for (const auto& r : rows) {
            QCOMPARE(Money::fromVariant(r["SALDO"]).toString(), QString("100,00"));  // 100 - 30 + 50 - 20
            QCOMPARE(r["DI"].toString(), QString("2024-06-10"));
        }
        QCOMPARE(rows[0]["L"].toString(), QString("C"));
        QCOMPARE(Money::fromVariant(rows[0]["CR"]).toString(), QString("50,00"));
        // A credit leaves the debit column null rather than zero.
        QVERIFY(rows[0]["DE"].isNull());
        QCOMPARE(rows[1]["L"].toString(), QString("D"));
        // An operation that is neither word is listed with no side.
        QCOMPARE(rows[2]["A2"].toString(), QString("Estorno"));
        QVERIFY(rows[2]["DE"].isNull() && rows[2]["CR"].isNull() && rows[2]["L"].toString().isEmpty());
        QCOMPARE(textOf(s.get(), "A9"), QString("100,00"));

        // Runs the captured request again with only its output changed, so the PDF is made from
        // the work rows checked above. The temporary folder must live until pdfText has read the
        // file.
        report::Request pdf = runs.list[0];
        pdf.output = report::Output::Pdf;
        QTemporaryDir out;
        pdf.pdfPath = out.filePath("r5.pdf");
        QVERIFY(report::run(pdf).ok);
        const QString text = pdfText(pdf.pdfPath);
        QVERIFY2(text.contains("Venda balcão") && text.contains("Aluguel"),
                 qPrintable(text));
        QVERIFY2(text.contains("Saldo do caixa até 10/06/2024: 100,00"), qPrintable(text));
        QVERIFY2(text.contains("Período: 10/06/2024 a 10/06/2024"), qPrintable(text));
        QVERIFY(text.contains("COMPLETO"));
    }

    // Each row gives an option, the histories it must list in order, and the text expected in L.
    // That column holds the side letter for the debit and credit reports, but the entry's
    // sub-account for the two reports by plan, where an entry without one leaves it empty.
    void optionsSelectTheirRows_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("histories");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("débitos") << int(PeriodOption::DebitsOnly) << QStringList{"Aluguel"} << QStringList{"D"};
        QTest::newRow("créditos") << int(PeriodOption::CreditsOnly) << QStringList{"Venda", "Serviço"} << QStringList{"C", "C"};
        QTest::newRow("plano") << int(PeriodOption::SubAccount) << QStringList{"Venda"} << QStringList{"Vendas-Balcão."};
        QTest::newRow("plano geral") << int(PeriodOption::SubAccountGeneral) << QStringList{"Venda", "Aluguel", "Serviço"}
                                     << QStringList{"Vendas-Balcão.", "Despesas", ""};
    }
    void optionsSelectTheirRows()
    {
        QFETCH(int, option);
        QFETCH(QStringList, histories);
        QFETCH(QStringList, marks);
        const QDate d(2024, 6, 10);
        post(kCredit, "50,00", d, "Venda", "Vendas-Balcão.");
        post(kDebit, "20,00", d, "Aluguel", "Despesas");
        post(kCredit, "5,00", d.addDays(1), "Serviço");
        // Forty days on, this falls inside the first run's 60 days but outside the second run's
        // two, so a row left over from the first run would be noticed.
        post(kCredit, "9,00", d.addDays(40), "Fora do período", "Vendas-Balcão.");
        // A second run replaces the rows of the first.
        QVERIFY(fillPeriodPrint(PeriodOption::Complete, d, d.addDays(60), {}, Money()));
        // The sub-account is passed for all four options, but only SubAccount may filter by it:
        // CreditsOnly still expects "Serviço", which has none.
        QVERIFY(fillPeriodPrint(PeriodOption(option), d, d.addDays(1), "Vendas-Balcão.", Money::fromReais(35)));
        QStringList h, l;
        for (const auto& r : workRows(kPeriodPrintFile)) h << r["A6"].toString(), l << r["L"].toString();
        QCOMPARE(h, histories);
        QCOMPARE(l, marks);
        // The enum's numbers count here: 3 must give PLA, 4 must give PLAX and the others R5, so
        // renumbering PeriodOption breaks this check.
        QCOMPARE(periodLayout(PeriodOption(option)),
                 QString(option == 3 ? "PLA" : option == 4 ? "PLAX" : "R5"));
    }

    // "POR PLANO DE CONTAS" with no sub-account chosen on the cash book prints nothing and sends
    // the user back to that field.
    void subAccountReportNeedsTheCashBooksChoice()
    {
        PrompterScope p;
        testing::ReportRuns runs;
        CAIXA book;
        book.show();
        // The screen deletes itself on closing, and QPointer then turns null, where a plain
        // pointer would be left dangling for the check at the end.
        QPointer<QWidget> s = new Impecx(&book);
        s->setAttribute(Qt::WA_DeleteOnClose);
        QVERIFY(s);
        s->show();
        auto* option = child<QComboBox>(s, "Combo1");
        // findText gives -1 when the text is not in the list, which would leave no option chosen
        // and so ask for the complete report instead.
        option->setCurrentIndex(option->findText("POR PLANO DE CONTAS"));
        child<QPushButton>(s, "Command1")->click();
        QCOMPARE(p->last(), QString("Selecione o plano de contas antes de imprimir"));
        QVERIFY(runs.list.isEmpty());
        settle();
        // Either outcome counts as closed: the widget already deleted, or still there but hidden.
        QVERIFY(!s || !s->isVisible());
    }

    // The day print takes the date and the balance the cash book screen shows.
    void dayPrintFromTheCashBook()
    {
        const QDate today = QDate::currentDate();
        post(kCredit, "80,00", today, "Venda", {}, "DINHEIRO", "123");
        post(kDebit, "30,00", today, "Troco");
        // Yesterday's credit must stay out of both the balance and the rows: 80,00 - 30,00 =
        // 50,00, not 51,00.
        post(kCredit, "1,00", today.addDays(-1));
        PrompterScope p;
        testing::ReportRuns runs;
        CAIXA book;
        book.show();
        QCOMPARE(textOf(&book, "A9"), QString("50,00"));
        click(&book, "Command8");
        QVERIFY2(p->shown.isEmpty(), qPrintable(p->messages().join('|')));
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("cximpe"));
        const auto rows = workRows(kDayPrintFile);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["A4"].toString(), QString("Forma: DINHEIRO"));
        // The printed history is the entry's history followed by its document number, "Venda" and
        // "123".
        QCOMPARE(rows[0]["A6"].toString(), QString("Venda 123"));
        QCOMPARE(rows[0]["L"].toString(), QString("C"));
        QCOMPARE(rows[1]["L"].toString(), QString("D"));
        // The day's balance is expected in both SALDO and limi, on the debit's row as well.
        QCOMPARE(Money::fromVariant(rows[1]["SALDO"]).toString(), QString("50,00"));
        QCOMPARE(Money::fromVariant(rows[1]["limi"]).toString(), QString("50,00"));

        report::Request pdf = runs.list[0];
        pdf.output = report::Output::Pdf;
        QTemporaryDir out;
        pdf.pdfPath = out.filePath("cx.pdf");
        QVERIFY(report::run(pdf).ok);
        const QString text = pdfText(pdf.pdfPath);
        QVERIFY2(text.contains("Forma: DINHEIRO") && text.contains("Saldo do caixa: 50,00"), qPrintable(text));
    }
};

// The screens are widgets, so the test needs the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestCashReports)
#include "test_cash_reports.moc"

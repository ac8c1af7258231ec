// Customer reports: the work rows each option writes, guards, EMAIL.txt, birth-month labels, and
// the record sheet and sender labels rendered to PDF.
#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/testing.h"
#include "registries/core/customer.h"
#include "registries/core/customer_reports.h"
#include "registries/ui/cadastro.h"
#include "registries/ui/impe.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QApplication>

using namespace registries;

namespace {

// Stores through the same saveCustomer the program uses; the company name passed here is what the
// report test later finds in EMPRESA. A name in fields is overwritten by the name argument. A
// failed QVERIFY in a helper ends the helper, not the calling test, though the test is still
// marked as failed.
void addCustomer(const QString& name, const QMap<QString, QString>& fields = {})
{
    CustomerForm f = fields;
    f["A1"] = name;
    QVERIFY(saveCustomer(f, QStringLiteral("ÓTICA VISÃO")).result.ok);
}

// Reads back the work rows of this program instance alone, in insertion order, so that value(0) is
// the oldest row and last() the newest. A failed query yields an empty list, just as no rows do.
QList<QVariantMap> workRows()
{
    return db::selectRows(kReportFile, QStringLiteral("SELECT * FROM Rela WHERE INSTANCE = ? ORDER BY rowid"),
                          {workrows::instanceId()})
        .value_or(QList<QVariantMap>{});
}

// Needs the pdftotext tool on the path. The dash sends its text to standard output, and -layout
// keeps words near their place on the page. A tool that cannot start, or runs past 30 seconds,
// gives an empty string, which fails the text checks of the callers.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each word of a PDF with its box in points (pdftotext -bbox).
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};
QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Groups 1 to 4 are the box in the order of the fields of Word, and group 5 is the word
    // itself. The pattern is static so that it is compiled once.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out << Word{t, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
    }
    return out;
}

// Points per millimetre: an inch is 72 points or 25.4 mm, so a label 25.4 mm high measures 72
// points. The tests use it to compare paper sizes in millimetres with the boxes from pdfWords.
constexpr double kPt = 72.0 / 25.4;

// Catches what the screens send to the preview or the printer.
struct CapturedRuns {
    QList<report::Request> runs;
    // The hook that was in place before, kept so that the destructor can put it back.
    report::DeviceHook previous;
    CapturedRuns()
    {
        // The hook holds a pointer to this object, so the object must stay where it was built for
        // as long as the hook is set. Answering success lets the screen go on as if the device had
        // taken the report.
        previous = report::setDeviceHook([this](const report::Request& r) {
            runs << r;
            return db::Result::success();
        });
    }
    // Without this the report code would keep calling a lambda whose object is gone, and later
    // tests would write into it.
    ~CapturedRuns() { report::setDeviceHook(previous); }
};

// Picks the option and clicks one of the two print buttons, then lets pending events run so that
// the results can be checked at once. The option and the button must exist under impe, because the
// findChild results are used unchecked. An answer the print will ask for has to be queued before
// this call.
void pressPrint(QWidget* impe, int option, bool second = false)
{
    impe->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(option))->setChecked(true);
    impe->findChild<QAbstractButton*>(second ? "SSCommand2" : "SSCommand7")->click();
    testing::settle();
}

} // namespace

// Qt Test runs the private slots as separate tests, and a slot whose name ends in _data supplies
// the rows for its namesake. A test that stores rows makes its own ProgramFolder, so none depends
// on customers left by another.
class TestCustomerReports : public QObject {
    Q_OBJECT
private slots:
    void listsFilterExactlyAndGuardsLeaveNoRows()
    {
        // Declared before anything is stored and therefore destroyed last, after the objects that
        // work with its files.
        testing::ProgramFolder folder;
        addCustomer("Ana", {{"A18", "JOSÉ"}, {"A12", "Santos"}, {"A23", "11222333/0001-81"}, {"A8", "Rui"}});
        addCustomer("Bia", {{"A18", "josé"}, {"A12", "Santos"}});
        ReportContext ctx;
        ctx.seller = QStringLiteral("JOSÉ");
        int rows = 0;
        QVERIFY(fillReport(3, ctx, true, &rows).ok);
        // Both customers live in Santos and differ in the seller's case: "JOSÉ" matches the
        // context, "josé" does not.
        QCOMPARE(rows, 1);
        QVariantMap r = workRows().value(0);
        QCOMPARE(r.value("NOME").toString(), QString("Ana"));
        // In this option the APELIDO column carries the customer's A23 value, not a nickname.
        QCOMPARE(r.value("APELIDO").toString(), QString("11222333/0001-81"));
        QCOMPARE(r.value("T").toString(), QString("VENDEDOR: "));
        QCOMPARE(r.value("EMPRESA").toString(), QStringLiteral("ÓTICA VISÃO"));

        // Seller labels: "A/C.: " only from the first print button.
        QVERIFY(fillReport(14, ctx, true).ok);
        // The prefix is joined to field A8, here "Rui".
        QCOMPARE(workRows().value(0).value("APELIDO").toString(), QString("A/C.: Rui"));
        QVERIFY(fillReport(14, ctx, false).ok);
        // The column is null here, not an empty string. Since value(0) is the oldest row, this
        // also shows that a fill replaces the rows of the fill before it.
        QVERIFY(workRows().value(0).value("APELIDO").isNull());

        // reportGuard returns the refusal to show, or an empty string when the option may print. A
        // seller in the context does not satisfy option 4; it asks for the city.
        QCOMPARE(reportGuard(4, ReportContext{}),
                 QString("Para imprimir por Cidade, digite a cidade no cadastro, antes da impressão."));
        QVERIFY(reportGuard(4, ctx).startsWith("Para imprimir por Cidade"));
        ctx.city = "Santos";
        QVERIFY(reportGuard(4, ctx).isEmpty());
        QVERIFY(clearReport().ok);
        QVERIFY(workRows().isEmpty());
    }

    // The context carries two dates, the one now on the screen and the one it was opened with.
    // Here they are 12/05 and 10/05: Ana, on 10/05, is listed, which proves that the second one
    // filters.
    void returnDateListUsesTheDateOfOpening()
    {
        testing::ProgramFolder folder;
        addCustomer("Ana", {{"DR", "10/05/2026"}});
        addCustomer("Bia", {{"DR", "11/05/2026"}});
        addCustomer("Caio");
        ReportContext ctx;
        ctx.screenReturn = "12/05/2026";
        ctx.openedReturn = "10/05/2026";
        int rows = 0;
        QVERIFY(fillReport(6, ctx, true, &rows).ok);
        QCOMPARE(rows, 1);
        // The form takes dd/MM/yyyy, while the work row holds the ISO form.
        QCOMPARE(workRows().value(0).value("DR").toString(), QString("2026-05-10"));
        QCOMPARE(workRows().value(0).value("TIPO").toString(), QString("POR DATA DE RETORNO"));
        // A blank date of opening is no error but matches nobody, not even Caio, who has no return
        // date.
        ctx.openedReturn = "";
        QVERIFY(fillReport(6, ctx, true, &rows).ok);
        QCOMPARE(rows, 0);
    }

    // The parts are QVariant, not QString, so that a null part (absent) and an empty one can be
    // told apart; the label treats them differently.
    void addressLinesLeaveOutOnlyAbsentParts_data()
    {
        QTest::addColumn<QVariant>("complement");
        QTest::addColumn<QVariant>("district");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all parts") << QVariant("Ap 3") << QVariant("Centro") << "  " << "Rua A, 10  Ap 3  Centro";
        // The separator applies only between street and complement. The district keeps its two
        // spaces even when the separator is one.
        QTest::newRow("individual") << QVariant("Ap 3") << QVariant("Centro") << " " << "Rua A, 10 Ap 3  Centro";
        QTest::newRow("absent parts") << QVariant() << QVariant() << "  " << "Rua A, 10";
        // An empty part still brings its spaces: two before the complement and two before the
        // district leave four at the end. An absent part drops its spaces too.
        QTest::newRow("empty parts") << QVariant("") << QVariant("") << "  " << "Rua A, 10    ";
    }
    void addressLinesLeaveOutOnlyAbsentParts()
    {
        QFETCH(QVariant, complement);
        QFETCH(QVariant, district);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(labelStreet(QVariant("Rua A, 10"), complement, district, separator), expected);
        QCOMPARE(labelCity(QVariant("Santos"), QVariant()), QString("Santos"));
        QCOMPARE(labelCity(QVariant("Santos"), QVariant("SP")), QString("Santos  SP"));
    }

    // The month is compared as the two digits in the middle of the date. Caio, born on 03/04,
    // shows that a day of 03 does not count, and Davi that a customer without a date is left out.
    // A month given as "3" is not padded and finds nobody, with no error.
    void birthMonthMatchesTwoDigits()
    {
        testing::ProgramFolder folder;
        addCustomer("Ana", {{"A34", "05/03/1980"}, {"A9", "Rua B"}});
        addCustomer("Bia", {{"A34", "30/03/2001"}});
        addCustomer("Caio", {{"A34", "03/04/1990"}});
        addCustomer("Davi");
        int rows = 0;
        QVERIFY(fillBirthMonth("03", &rows).ok);
        QCOMPARE(rows, 2);
        QCOMPARE(workRows().value(0).value("NOME").toString(), QString("Ana"));
        QVERIFY(workRows().value(0).value("RUA").toString().startsWith("Rua B"));
        QVERIFY(fillBirthMonth("3", &rows).ok);
        QCOMPARE(rows, 0);
    }

    void emailListFile()
    {
        testing::ProgramFolder folder;
        const QString path = folder.path() + "/EMAIL.txt";
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("velho@x.com\r\n");
        old.close();
        addCustomer("Sem e-mail");
        // Starts at -1 so that the 0 below can only come from the call.
        int lines = -1;
        QVERIFY(writeEmailList(&lines).ok);
        QCOMPARE(lines, 0);
        QVERIFY(!QFile::exists(path));  // no address: the old file is gone, no new one

        addCustomer("Ana", {{"A15", "b@x.com"}});
        addCustomer("Bia", {{"A15", "a@x.com"}});
        addCustomer("Caio", {{"A15", "b@x.com"}});
        QVERIFY(writeEmailList(&lines).ok);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The addresses come out sorted although they were saved as b, a, b. A repeated address is
        // kept, and each line, the last included, ends in CR LF.
        QCOMPARE(f.readAll(), QByteArray("a@x.com\r\nb@x.com\r\nb@x.com\r\n"));
    }

    // Works in two steps: the screen's request is captured instead of shown, then a copy of it is
    // rendered to a PDF whose text is checked. The capturing hook is still set during the second
    // step, so PDF output has to go past it.
    void recordSheetRenderedToPdf()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        CapturedRuns captured;
        addCustomer("Ana Conceição", {{"A24", "12345678909"}, {"A12", "Santos"}, {"A31", "2.500,00"}});
        addCustomer("Bruno Outro");
        Cadastro screen;
        // The print screen takes the customer from the record screen it is given, so the code is
        // set there first.
        screen.findChild<QLineEdit*>("NN")->setText("0001");
        Impe impe(&screen);
        pressPrint(&impe, 11);
        // Checked before first(), which must not be called on an empty list.
        QCOMPARE(captured.runs.size(), 1);
        report::Request r = captured.runs.first();
        QCOMPARE(r.layout, QString("INDI"));
        QCOMPARE(r.formula, QString("{CADA.CODIGO} = '0001'"));
        QTemporaryDir out;
        r.output = report::Output::Pdf;
        r.pdfPath = out.filePath("indi.pdf");
        const db::Result res = report::run(r);
        QVERIFY2(res.ok, qPrintable(res.message));
        const QString text = pdfText(r.pdfPath);
        QVERIFY2(text.contains(QStringLiteral("Ana Conceição")), qPrintable(text));
        // The number was given as bare digits and is printed with its mask.
        QVERIFY(text.contains("123.456.789-09"));
        QVERIFY(text.contains("2.500,00"));
        // Bruno is stored as well, so his absence proves that the formula really selects the
        // record.
        QVERIFY(!text.contains("Bruno Outro"));
    }

    void senderLabelsFillOneSheet()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        CapturedRuns captured;
        // The value returned only tells that the statement ran. END is quoted because it is an SQL
        // keyword.
        QVERIFY(db::selectRows("C15.Mdb", QStringLiteral("UPDATE C15 SET NOME = 'ÓTICA VISÃO', \"END\" = 'Rua das Flores, 5', "
                                                       "COMP = 'Loja 2', CIDADE = 'Santos', UF = 'SP', CEP = '11000-000'")).has_value());
        // No record screen is passed: the sender's address comes from the company row, not from a
        // customer.
        Impe impe;
        prompter->answer(ui::Answer::Yes);  // preview
        pressPrint(&impe, 16);
        QVERIFY(prompter->messages().first().endsWith("para alterar o endereço do Remetente mude no cadastro da empresa."));
        const QList<QVariantMap> rows = workRows();
        // One row for each label of the sheet, all with the same address; the last one is checked
        // to show that the filling reaches the end.
        QCOMPARE(rows.size(), 30);
        QCOMPARE(rows.last().value("RUA").toString(), QString("Rua das Flores, 5  Loja 2"));
        QCOMPARE(rows.last().value("CIDADE").toString(), QString("Santos  SP"));
        QCOMPARE(captured.runs.size(), 1);
        report::Request r = captured.runs.first();
        QCOMPARE(r.layout, QString("R4"));
        QCOMPARE(r.output, report::Output::Preview);
        QTemporaryDir out;
        r.output = report::Output::Pdf;
        r.pdfPath = out.filePath("r4.pdf");
        QVERIFY(report::run(r).ok);
        const QString text = pdfText(r.pdfPath);
        QCOMPARE(text.count(QStringLiteral("ÓTICA VISÃO")), 30);
        // pdftotext ends a page with a form feed, so a single one means a single page.
        QCOMPARE(text.count(QChar('\f')), 1);  // one sheet
    }

    // A long name and address stay whole inside the first label of the sheet: every word is drawn,
    // and none reaches past the label's right edge or into the label below.
    void longNamesStayInsideTheLabel()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        CapturedRuns captured;
        const QString name = "MARIA APARECIDA CONCEIÇÃO DE OLIVEIRA SANTOS FERREIRA DA SILVA";
        addCustomer(name, {{"A26", "CLIENTE"}, {"A9", "Avenida Senador Vergueiro Marcondes de Albuquerque"},
                           {"A10", "1234 apto 56 bloco B"}, {"A11", "Jardim Independência"},
                           {"A12", "São José dos Campos"}, {"A13", "SP"}, {"A14", "12345-678"}});
        Cadastro screen;
        // Option 13 prints by classification and is refused while this box is blank.
        screen.findChild<QComboBox*>("A26")->setEditText("CLIENTE");
        Impe impe(&screen);
        prompter->answer(ui::Answer::Yes);
        pressPrint(&impe, 13);
        QCOMPARE(captured.runs.size(), 1);
        report::Request r = captured.runs.first();
        QCOMPARE(r.layout, QString("R4"));
        QTemporaryDir out;
        r.output = report::Output::Pdf;
        r.pdfPath = out.filePath("r4.pdf");
        QVERIFY(report::run(r).ok);
        // With OTICA_SHOT set to a folder, the PDF is kept there for viewing. QFile::copy does not
        // replace an existing file, and its result does not affect the test.
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT")) QFile::copy(r.pdfPath, qEnvironmentVariable("OTICA_SHOT") + "/r4.pdf");
        const QList<Word> words = pdfWords(r.pdfPath);
        // The first label: page margin 4.8 mm, label 66.7 x 25.4 mm from the top margin 12.7 mm.
        const double right = (4.8 + 66.7) * kPt, bottom = (12.7 + 25.4) * kPt;
        QStringList drawn;
        // One customer is stored, so every word on the page belongs to the first label. Its limits
        // work out as 71.5 mm, about 202.7 pt, to the right and 38.1 mm, 108 pt, down; half a
        // point is allowed for rounding.
        for (const Word& w : words) {
            drawn << w.text;
            QVERIFY2(w.xMax <= right + 0.5, qPrintable(QString("%1 ends at %2 pt, past %3").arg(w.text).arg(w.xMax).arg(right)));
            QVERIFY2(w.yMax <= bottom + 0.5, qPrintable(QString("%1 ends at %2 pt, below %3").arg(w.text).arg(w.yMax).arg(bottom)));
        }
        // Whole words are compared, so one cut short or split between lines counts as missing. The
        // layout may still break lines between words.
        for (const QString& part : (name + " Avenida Senador Vergueiro Marcondes de Albuquerque 1234 apto 56 bloco B "
                                           "Jardim Independência São José dos Campos SP 12345-678")
                                       .split(' '))
            QVERIFY2(drawn.contains(part), qPrintable(part + " missing: " + drawn.join(' ')));
    }

    // The record sheet gives each credit flag a caption of its own with its mark under it.
    void recordSheetShowsBlockedUnderItsCaption()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        CapturedRuns captured;
        addCustomer("Ana", {{"A42", "S"}});
        Cadastro screen;
        screen.findChild<QLineEdit*>("NN")->setText("0001");
        Impe impe(&screen);
        pressPrint(&impe, 11);
        QCOMPARE(captured.runs.size(), 1);
        report::Request r = captured.runs.first();
        QTemporaryDir out;
        r.output = report::Output::Pdf;
        r.pdfPath = out.filePath("indi.pdf");
        QVERIFY(report::run(r).ok);
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT")) QFile::copy(r.pdfPath, qEnvironmentVariable("OTICA_SHOT") + "/indi.pdf");
        const QList<Word> words = pdfWords(r.pdfPath);
        QMap<QString, Word> captions;
        QList<Word> marks;
        for (const Word& w : words) {
            if (QStringList{"SERASA:", "SPC:", "TELE-CHEQUE:", "BLOQUEADO:"}.contains(w.text)) captions[w.text] = w;
            // Only a word that is exactly "S" counts as a mark, so a customer name with a lone S
            // would upset the count below.
            if (w.text == "S") marks << w;
        }
        // All four captions must be found before one is looked up, because operator[] on a missing
        // key would add an empty Word.
        QCOMPARE(captions.size(), 4);
        QCOMPARE(marks.size(), 1);
        const Word& blocked = captions["BLOQUEADO:"];
        // The mark must start at the caption's left edge, within a point, and its top must lie
        // between the caption's bottom and 6 mm, about 17 pt, further down. A mark under a
        // neighbouring caption fails the first check.
        QVERIFY(std::abs(marks.first().xMin - blocked.xMin) < 1);
        QVERIFY(marks.first().yMin > blocked.yMax - 0.5 && marks.first().yMin < blocked.yMax + 6 * kPt);
    }

    void screenShowsNoticeThenGuardAndWritesTheEmailFile()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        CapturedRuns captured;
        addCustomer("Ana", {{"A15", "ana@x.com"}, {"A26", "CLIENTE"}});
        QVERIFY(fillBirthMonth("01").ok);  // rows of an earlier print
        Cadastro screen;
        Impe impe(&screen);
        pressPrint(&impe, 13);
        // The full list is compared, which fixes the order: the label notice first, then the
        // refusal, and no question about preview.
        QCOMPARE(prompter->messages(),
                 (QStringList{"A impressão de etiquetas é para impressora Laser ou Jato de Tinta. Recomenda-se Etiquetas "
                              "Pimaco - Cód.6280 - 30(Etiquetas p/ folha).",
                              "Para imprimir Endereço(s) por Classificação, selecione a Classificação no cadastro, antes "
                              "da impressão."}));
        QVERIFY(workRows().isEmpty());
        // A refused print must not reach the device.
        QVERIFY(captured.runs.isEmpty());

        screen.findChild<QComboBox*>("A26")->setEditText("CLIENTE");
        prompter->clear();
        prompter->answer(ui::Answer::No);  // straight to the printer
        pressPrint(&impe, 13);
        QCOMPARE(workRows().size(), 1);
        QCOMPARE(captured.runs.size(), 1);
        QCOMPARE(captured.runs.first().output, report::Output::Printer);

        // The birth-month option opens its own screen, which gives the notice only when it prints.
        prompter->clear();
        QString opened;
        // The click in pressPrint does not return while a modal screen is open. The timer fires
        // inside that screen's event loop, notes its name and closes it; without it the test would
        // hang.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName();
                w->close();
            }
        });
        pressPrint(&impe, 15);
        QCOMPARE(opened, QString("NAS"));
        QVERIFY(prompter->shown.isEmpty());

        prompter->clear();
        // This option writes a file, so it is judged by its message and the file in the program
        // folder.
        pressPrint(&impe, 10);
        QCOMPARE(prompter->last(), QString("Arquivo EMAIL.TXT gerado dentro da pasta do software com sucesso."));
        QVERIFY(QFile::exists(folder.path() + "/EMAIL.txt"));
    }

    // With no option chosen the first button stays silent and the second one asks for a choice.
    // The silent one is pressed first, while the prompter is still empty.
    void printButtonsWithoutAnOption()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        Impe impe;
        impe.findChild<QAbstractButton*>("SSCommand7")->click();
        QVERIFY(prompter->shown.isEmpty());
        impe.findChild<QAbstractButton*>("SSCommand2")->click();
        QCOMPARE(prompter->last(), QString("Selecione a opção, antes de imprimir."));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCustomerReports)
#include "test_customer_reports.moc"

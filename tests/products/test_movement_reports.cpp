// The movement reports and the entry and exit reports by group: the period, the document as the
// stock movement screen shows it, the summary by document, the report run on MOVI itself, and
// the group reports with their questions, defaults and entry-only totals.
#include "products/core/movement.h"
#include "products/core/product.h"
#include "products/core/reports.h"
#include "products/screens.h"
#include "products/ui/entrada.h"
#include "products/ui/productreports.h"

#include "shell/core/picklists_edit.h"

#include "common/core/instance.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace products;

namespace {

// Puts one row into ESTO and commits it before returning, so the code under test finds the product
// when it opens the file itself. The QVERIFY lines return from this helper only: after a failure
// here the calling test is marked failed but carries on.
void addProduct(const QString& code, const QString& description, const QString& group)
{
    db::Transaction tx(kProductFile);
    // An empty group is written as NULL, not as an empty text. Product 000002 is set up that way
    // in init() and stands for the products that the group reports leave out.
    QVERIFY(db::insertRow(tx, kProductFile, "ESTO",
                          {{"CODIGO", code}, {"E5", description}, {"E30", 0.0}, {"E8", qlonglong(100000)},
                           {"E26", group.isEmpty() ? QVariant() : QVariant(group)}}));
    QVERIFY(tx.commit().ok);
}

// A stored document of one line: quantity of a product at 10,00, total 10,00 x quantity.
void document(const QString& number, const QString& date, const QString& code = "000001", const QString& quantity = "2",
              const QString& type = kEntryType, const QString& supplier = "LENTES ARAÚJO LTDA")
{
    // The document goes through saveMovement(), so the reports read rows that the program itself
    // wrote. The supplier, number and line fields carry the same texts as the movement screen's
    // boxes and grid.
    Movement m;
    m.type = type;
    m.supplier = supplier;
    m.number = number;
    m.date = date;
    // The subtotal is built as text from a whole quantity: "3" gives 10 x 3 and so "30,00". A
    // quantity such as "1,5" would not do here, because toInt() returns 0 for it and the subtotal
    // would be "0,00".
    const QString subtotal = QString::number(10 * quantity.toInt()) + ",00";
    // Code 000001 gets the lens description and any other code the frame description, which has to
    // agree with the two products added in init().
    m.lines = {{quantity, code, code == "000001" ? "LENTE MULTIFOCAL" : "ARMAÇÃO AVIADOR", "10,00", subtotal, "NÃO"}};
    m.freight = m.ipi = m.icms = "0,00";
    m.total = subtotal;
    const MovementSaved s = saveMovement(m);
    QVERIFY2(s.result.ok, qPrintable(s.result.message));
}

QList<QVariantMap> rows(const QString& file, const QString& table)
{
    // The table name goes in through arg() because SQL cannot bind an identifier; the instance is
    // bound, so only this running program's rows come back. The order by rowid gives the rows in
    // the order they were written, and the list comparisons in the tests depend on that.
    return *db::selectRows(file, QStringLiteral("SELECT * FROM %1 WHERE INSTANCE = ? ORDER BY rowid").arg(table),
                           {workrows::instanceId()});
}
// The table is read again at each call, so a result taken before another fill does not show the
// new rows.
QList<QVariantMap> impeos2() { return rows(kMovementReportFile, kMovementReportTable); }

// Takes one field from the rows, keeping their order. A field that is not in the map comes out as
// an empty text and raises no error, so a misspelt name shows up only as a failed comparison.
QStringList column(const QList<QVariantMap>& rows, const char* field)
{
    QStringList out;
    for (const auto& r : rows) out << r[field].toString();
    return out;
}

// Runs a report to a PDF and returns its text. The request is taken by value, so the change of
// output below leaves the caller's recorded request as it was. A failed run returns a text
// starting with "FALHOU: ", which a check can print or look for.
QString pdfText(report::Request r)
{
    // The folder is removed when the function returns, so the text has to be read from the PDF
    // before then.
    QTemporaryDir dir;
    r.output = report::Output::Pdf;
    r.pdfPath = dir.filePath("out.pdf");
    const db::Result result = report::run(r);
    if (!result) return QStringLiteral("FALHOU: ") + result.message;
    QProcess p;
    // The program pdftotext must be installed and on the path. The -layout option keeps text that
    // stands side by side on the page on one line, which checks such as "Total: 90,00" need; the
    // final "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", r.pdfPath, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Arranges for act to run on a dialog that is still to be opened. Call it before the click that
// opens the dialog: that click returns only when the dialog closes, and the timer fires inside the
// dialog's own event loop. Therefore act, or the dialog itself, has to close it, or the test waits
// there.
template <class D>
void whenShown(std::function<void(D*)> act)
{
    QTimer::singleShot(0, [act] {
        D* d = qobject_cast<D*>(QApplication::activeModalWidget());
        // If the active modal widget is not a D, the first top-level widget of that type is taken
        // instead.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!d) d = qobject_cast<D*>(w);
        // Stops the whole test program, since act would otherwise be called with a null pointer.
        if (!d) qFatal("the dialog did not open");
        act(d);
    });
}

// Selects a report by its exact text. For a text that is not in the list findText() gives -1,
// which clears the selection, and the comparison below then fails with both texts shown.
void choose(QWidget* screen, const QString& report)
{
    auto* c = testing::child<QComboBox>(screen, "Combo1");
    c->setCurrentIndex(c->findText(report));
    QCOMPARE(c->currentText(), report);
}

} // namespace

// Checks the reports at two levels. Some tests call the fill functions and compare the rows left
// in the work table; others drive the screens, with PrompterScope giving the queued answers and
// ReportRuns keeping the report requests. A kept request can then go through pdfText(), which
// shows what the layout makes of those rows. Each test starts on a fresh program folder holding
// two products, one in the group LENTES and one with no group.
class TestMovementReports : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    // Registration is done once for the whole run, while the folder and its data are made anew for
    // each test.
    void initTestCase() { products::registerScreens(); }
    void init()
    {
        // The folder has to stand before addProduct() writes to the product file.
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        addProduct("000001", "LENTE MULTIFOCAL", "LENTES");
        addProduct("000002", "ARMAÇÃO AVIADOR", "");
    }
    // Qt Test calls this after a failed test too, so the next test does not start on old data.
    void cleanup() { m_folder.reset(); }

    // The first and last day of the period are in it; an end before the start selects nothing.
    void periodIsInclusive_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("numbers");
        // The test saves documents on both sides of each edge: 31/12/2019 and 01/02/2020 are one
        // day outside January, 01/01/2020 and 31/01/2020 are its first and last day.
        QTest::newRow("janeiro") << "01/01/2020" << "31/01/2020" << QStringList{"NF-2", "NF-3"};
        QTest::newRow("um dia") << "31/01/2020" << "31/01/2020" << QStringList{"NF-3"};
        QTest::newRow("fim antes do início") << "31/01/2020" << "01/01/2020" << QStringList{};
    }
    void periodIsInclusive()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, numbers);
        document("NF-1", "31/12/2019");
        document("NF-2", "01/01/2020");
        document("NF-3", "31/01/2020", "000002", "3", kExitType);
        document("NF-4", "01/02/2020");
        // The screen document is passed empty because the general report needs only the period.
        // The reversed period must also return ok: an empty result is not an error.
        const ReportFill f = fillMovementReport(MovementReport::GeneralByDate, {}, from, to);
        QVERIFY2(f.result.ok, qPrintable(f.result.message));
        const auto r = impeos2();
        QCOMPARE(column(r, "CODIGO"), numbers);
        for (const auto& row : r) {
            QCOMPARE(row["TIPO"].toString(), QString("MOVIMENTAÇÃO GERAL"));
            QCOMPARE(row["DI"].toString(), from);
            QCOMPARE(row["DF"].toString(), to);
        }
        // Only the January case gives two rows, one entry and one exit, so the contents of the
        // columns are checked there. The amounts follow from the price of 10,00: quantities 2 and
        // 3 give 20,00 and 30,00.
        if (numbers.size() == 2) {
            QCOMPARE(column(r, "END"), (QStringList{kEntryType, kExitType}));
            QCOMPARE(column(r, "T6"), (QStringList{"2", "3"}));
            QCOMPARE(column(r, "T11"), (QStringList{"20,00", "30,00"}));
            QCOMPARE(column(r, "NOME"), (QStringList{"LENTES ARAÚJO LTDA", "LENTES ARAÚJO LTDA"}));
        }
    }

    // Two documents alike in supplier, date, type and total are two lines of the summary.
    void summaryHasOneLinePerDocument()
    {
        document("NF-1", "10/03/2021");
        document("NF-2", "10/03/2021");
        // Saved last but dated a day earlier, this document has to come first, which shows that
        // the summary is ordered by date and not by the order of saving.
        document("NF-3", "09/03/2021", "000001", "5");
        QVERIFY(fillMovementReport(MovementReport::SummaryByDate, {}, "01/03/2021", "31/03/2021").result.ok);
        const auto r = impeos2();
        QCOMPARE(column(r, "END"), (QStringList{"09/03/2021", "10/03/2021", "10/03/2021"}));
        QCOMPARE(column(r, "T1"), (QStringList{"50,00", "20,00", "20,00"}));
        QCOMPARE(column(r, "UF"), (QStringList{kEntryType, kEntryType, kEntryType}));
        // Equal in all the columns compared above, the two documents are told apart by CODIGO.
        QVERIFY(r[1]["CODIGO"] != r[2]["CODIGO"]);
        // The printed total adds the three lines: 50,00 + 20,00 + 20,00 = 90,00. Had the two equal
        // documents been merged, it would be 70,00.
        const QString text = pdfText({.layout = "movi1x", .file = kMovementReportFile, .table = kMovementReportTable});
        QVERIFY2(text.contains("Total: 90,00"), qPrintable(text));
    }

    // The supplier and product reports keep to their supplier or description (case aside).
    void supplierAndProductReports()
    {
        document("NF-1", "10/03/2021");
        document("NF-2", "10/03/2021", "000002", "1", kEntryType, "VISÃO SOUZA & FILHOS");
        MovementOnScreen s;
        // Typed in lower case with its accent, while the document was saved in capitals.
        s.supplier = "visão souza & filhos";
        QVERIFY(fillMovementReport(MovementReport::BySupplier, s, "01/03/2021", "31/03/2021").result.ok);
        QCOMPARE(column(impeos2(), "FONE"), QStringList{"NF-2"});
        QCOMPARE(column(impeos2(), "UNI"), QStringList{"10,00"});
        // The supplier from the first report is still set, yet the row expected next belongs to
        // the other supplier: the product report goes by the description alone. Finding just NF-1
        // also shows that the second fill replaced the rows of the first.
        s.history = "LENTE MULTIFOCAL";
        QVERIFY(fillMovementReport(MovementReport::ByProduct, s, "01/03/2021", "31/03/2021").result.ok);
        QCOMPARE(column(impeos2(), "FONE"), QStringList{"NF-1"});
        QCOMPARE(column(impeos2(), "FAX"), QStringList{kEntryType});
        QCOMPARE(column(impeos2(), "TIPO"), QStringList{"MOVIMENTAÇÃO POR PRODUTO"});
    }

    // "MOVIMENTO INDIVIDUAL" prints the lines on the movement screen before they are saved; the
    // screen hands over its document when it opens the reports.
    void individualFromTheUnsavedGrid()
    {
        testing::PrompterScope p;
        // Yes to the question sends the report to the preview, as the output checked below shows;
        // No, used in other tests, sends it to the printer.
        p->answer(ui::Answer::Yes);
        testing::ReportRuns runs;
        auto entrada = testing::open<ENTRADA>();
        testing::fill(entrada.get(), "A3", "NF-77");
        testing::fill(entrada.get(), "a2", "LENTES ARAÚJO LTDA");
        testing::child<QLineEdit>(entrada.get(), "A13")->setText("CAMPINAS");
        testing::child<QLineEdit>(entrada.get(), "A14")->setText("SP");
        auto* grid = testing::child<QTableWidget>(entrada.get(), "Grid1");
        grid->setRowCount(2);
        // The cells stand in the order of the grid's columns: quantity, code, description, unit
        // price, subtotal and the SIM or NÃO mark. The second line has a fractional quantity, 1,5
        // x 4,00 = 6,00, so that the decimal comma is seen to reach the report unchanged.
        const QList<QStringList> lines{{"2", "000001", "LENTE MULTIFOCAL", "10,00", "20,00", "NÃO"},
                                       {"1,5", "000002", "ARMAÇÃO AVIADOR", "4,00", "6,00", "NÃO"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c) grid->setItem(r, c, new QTableWidgetItem(lines[r][c]));
        whenShown<IMPEMOVI>([](IMPEMOVI* d) {
            choose(d, "MOVIMENTO INDIVIDUAL");
            testing::click(d, "SSCommand7");
            // The dialog stays open after printing, so it is closed here to let the click on
            // Command5 return.
            d->reject();
        });
        testing::click(entrada.get(), "Command5");
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("movi"));
        QCOMPARE(runs.list[0].output, report::Output::Preview);
        const auto r = impeos2();
        QCOMPARE(column(r, "T7"), (QStringList{"000001", "000002"}));
        QCOMPARE(column(r, "T6"), (QStringList{"2", "1,5"}));
        QCOMPARE(column(r, "T11"), (QStringList{"20,00", "6,00"}));
        QCOMPARE(r[0]["CODIGO"].toString(), QString("NF-77"));
        QCOMPARE(r[0]["O4"].toString(), QString("NF-77"));
        QCOMPARE(r[0]["FAX"].toString(), kEntryType);
        // City and state share one column, joined by two spaces.
        QCOMPARE(r[0]["CIDADE"].toString(), QString("CAMPINAS  SP"));
        QCOMPARE(r[0]["TIPO"].toString(), QString("MOVIMENTAÇÃO INDIVIDUAL"));
        // The test types no date, so it checks only that the column holds a real date in this
        // form.
        QVERIFY(QDate::fromString(r[0]["O2"].toString(), "dd/MM/yyyy").isValid());
        const QString text = pdfText(runs.list[0]);
        // 20,00 + 6,00 = 26,00, added up from the lines, as no total was typed on the screen.
        QVERIFY2(text.contains("ARMAÇÃO AVIADOR") && text.contains("Total: 26,00"), qPrintable(text));
    }

    // A report that needs the movement screen's supplier refuses without it, closes, and the
    // movement screen puts the focus on its supplier box.
    void supplierReportWithoutSupplier()
    {
        testing::PrompterScope p;
        testing::ReportRuns runs;
        auto entrada = testing::open<ENTRADA>();
        bool closed = false;
        whenShown<IMPEMOVI>([&closed](IMPEMOVI* d) {
            // The callback does not close the dialog itself, so this signal is the proof that the
            // refusal closed it.
            connect(d, &QDialog::finished, [&closed] { closed = true; });
            choose(d, "MOVIMENTO POR FORNECEDOR");
            testing::click(d, "SSCommand7");
        });
        testing::click(entrada.get(), "Command5");
        QVERIFY(closed);
        QCOMPARE(p->messages(), QStringList{"Selecione o fornecedor e o período antes da impressão."});
        QVERIFY(runs.list.isEmpty());
        // The box the window gives the focus back to when it is active again.
        QWidget* box = testing::child(entrada.get(), "a2");
        // The supplier box may hold an inner edit field that takes the focus, so a child of the
        // box counts as well.
        QVERIFY(entrada->focusWidget() == box || box->isAncestorOf(entrada->focusWidget()));
    }

    // "MOVIMENTO POR FORNECEDOR-GERAL" runs on MOVI with the date-range formula: only the period.
    void supplierGeneralOnMoviWithItsFormula()
    {
        // The four dates stand just outside and exactly on the edges of the period from 05/01/2021
        // to 15/01/2021, so a formula with > in place of >= would lose NF-2.
        document("NF-1", "04/01/2021");
        document("NF-2", "05/01/2021");
        document("NF-3", "15/01/2021", "000002", "1", kEntryType, "VISÃO SOUZA & FILHOS");
        document("NF-4", "16/01/2021");
        testing::PrompterScope p;
        p->answer(ui::Answer::No);
        testing::ReportRuns runs;
        IMPEMOVI d;
        // The dates are given as bare digits, as a user would type them, and 05012021 has to
        // become Date ( 2021,1,5) in the formula.
        testing::child<QLineEdit>(&d, "a2")->setText("05012021");
        testing::child<QLineEdit>(&d, "A3")->setText("15012021");
        choose(&d, "MOVIMENTO POR FORNECEDOR-GERAL");
        testing::click(&d, "SSCommand7");
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].output, report::Output::Printer);
        // The formula is compared character by character, including the two spaces after "and" and
        // the month and day without leading zeros.
        QCOMPARE(runs.list[0].formula, QString("{MOVI.A4} >= Date ( 2021,1,5) and  {MOVI.A4} <= Date ( 2021,1,15)"));
        const QString text = pdfText(runs.list[0]);
        QVERIFY2(text.contains("NF-2") && text.contains("NF-3"), qPrintable(text));
        QVERIFY2(!text.contains("NF-1") && !text.contains("NF-4"), qPrintable(text));
        QVERIFY2(text.contains("VISÃO SOUZA & FILHOS") && text.contains("05/01/2021"), qPrintable(text));
    }

    // The summary goes to the preview without the question.
    void summaryPreviewsWithoutAsking()
    {
        testing::PrompterScope p;
        testing::ReportRuns runs;
        IMPEMOVI d;
        choose(&d, "MOVIMENTO RESUMIDO GERAL POR DATA");
        testing::click(&d, "SSCommand7");
        // No answer was queued and no prompt of any kind may have appeared.
        QVERIFY(p->shown.isEmpty());
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].output, report::Output::Preview);
    }

    // ---- Entry and exit reports by group ----

    void byGroupNeedsAGroup()
    {
        // The group is added to the pick list before the screen is created, so the box has one
        // entry to offer; it is left unselected on purpose.
        QVERIFY(shell::addPickEntry("C14.Mdb", "LENTES").change == shell::ListChange::Done);
        testing::PrompterScope p;
        testing::ReportRuns runs;
        ENGRU d(nullptr, "RELATÓRIO DE ENTRADA POR GRUPO.");
        // The screen has to be shown, because a widget in a hidden window cannot have the focus.
        d.show();
        QCOMPARE(testing::child<QComboBox>(&d, "A1")->count(), 1);
        testing::click(&d, "SSCommand7");
        QCOMPARE(p->messages(), QStringList{"Selecione o Grupo."});
        QVERIFY(runs.list.isEmpty());
        // The focus may arrive only after pending window events are handled, so the check is
        // repeated for a while instead of being made once.
        QTRY_VERIFY(testing::child(&d, "A1")->hasFocus());
    }

    // The four items at the end of the movement reports' list open the group screen with their
    // title; with no date typed every line from 30/12/1900 to 30/12/2099 is reported, an exit line
    // of a stock document with its type and out of the totals; lines without a group never.
    void entriesByGroupFromTheMovementReports()
    {
        document("NF-1", "01/01/1901");
        // This date is the last day of the default period, so the test also shows that the upper
        // limit is included.
        document("NF-2", "30/12/2099", "000001", "3", kExitType);
        document("NF-3", "10/05/2024", "000002", "7");   // no group
        testing::PrompterScope p;
        p->answer(ui::Answer::Yes);
        testing::ReportRuns runs;
        IMPEMOVI movement;
        QCOMPARE(testing::child<QComboBox>(&movement, "Combo1")->count(), 10);
        choose(&movement, "RELATÓRIO DE ENTRADA POR GRUPO GERAL.");
        QString from, to;
        whenShown<ENGRU>([&](ENGRU* d) {
            QCOMPARE(testing::textOf(d, "TT"), QString("RELATÓRIO DE ENTRADA POR GRUPO GERAL."));
            testing::click(d, "SSCommand7");
            // The boxes are read after the click and inside the callback, while the dialog still
            // exists; the texts are copied out to be compared later.
            from = testing::textOf(d, "a2");
            to = testing::textOf(d, "A3");
            d->reject();
        });
        testing::click(&movement, "SSCommand7");
        QCOMPARE(from, QString("30/12/1900"));
        QCOMPARE(to, QString("30/12/2099"));
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(p->shown[0].kind, QString("yesNoCancel"));
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("E20X"));
        const auto r = rows(kGroupEntryFile, kGroupEntryTable);
        QCOMPARE(column(r, "TIPO"), (QStringList{kEntryType, kExitType}));
        QCOMPARE(column(r, "a1"), (QStringList{"LENTES", "LENTES"}));
        // The title in the table says GRUPOS where the screen's title says GRUPO; the two texts
        // differ and each is compared exactly.
        QCOMPARE(column(r, "RELA"), (QStringList{"RELATÓRIO DE ENTRADA POR GRUPOS GERAL.", "RELATÓRIO DE ENTRADA POR GRUPOS GERAL."}));
        QCOMPARE(r[1]["QTDA"].toDouble(), 3.0);
        // An exit line keeps its quantity in QTDA but has NULL in the two entry columns, and this
        // is how it is listed without being added to the entry totals.
        QVERIFY(r[1]["ENTQTDA"].isNull() && r[1]["ENTVALOR"].isNull());
        QCOMPARE(Money::fromVariant(r[0]["ENTVALOR"]).toString(), QString("20,00"));
        const QString text = pdfText(runs.list[0]);
        QVERIFY2(text.contains("SAÍDA") && text.contains("Entradas: 2,00") && text.contains("20,00"), qPrintable(text));
        // 5,00 and 50,00 are what the totals would be if the exit were added: 2 + 3 pieces and
        // 20,00 + 30,00.
        QVERIFY2(!text.contains("5,00") && !text.contains("50,00"), qPrintable(text));
    }

    // Cancel on an entry report prints nothing; the exit reports ask Yes/No and read SAIDA.
    void cancelAndExitReports()
    {
        // Gives the entry report a line to print, so the empty list of runs below is due to Cancel
        // and not to a lack of data.
        document("NF-1", "10/05/2024");
        {
            db::Transaction tx(kSalesExitFile);
            // The four sales differ only in code and group. A NULL group and an empty one both
            // count as no group, so just 000010 and 000012 may appear in the report.
            for (const auto& [code, group] : QList<QPair<QString, QVariant>>{
                     {"000010", "LENTES"}, {"000011", QVariant()}, {"000012", "ARMAÇÕES"}, {"000013", ""}})
                QVERIFY(db::insertRow(tx, kSalesExitFile, "SAIDA",
                                      {{"CODIGO", code}, {"DATA", "2024-05-10"}, {"COD", "000001"},
                                       {"PRODUTO", "LENTE MULTIFOCAL"}, {"QTDA", 1.0}, {"VENDA", qlonglong(150000)},
                                       {"CUSTO", qlonglong(100000)}, {"RETORNO", "N"}, {"GRUPO", group}}));
            QVERIFY(tx.commit().ok);
        }
        testing::PrompterScope p;
        // The answers are used in the order they are queued: Cancel for the entry screen, No for
        // the exit screen.
        p->answer(ui::Answer::Cancel);
        p->answer(ui::Answer::No);
        testing::ReportRuns runs;
        ENGRU entry(nullptr, "RELATÓRIO DE ENTRADA POR GRUPO GERAL.");
        testing::click(&entry, "SSCommand7");
        QVERIFY(runs.list.isEmpty());
        ENGRU exits(nullptr, "RELATÓRIO DE SAÍDA POR GRUPO GERAL.");
        testing::click(&exits, "SSCommand7");
        QCOMPARE(p->shown.last().kind, QString("yesNo"));
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("PP1X"));
        QCOMPARE(runs.list[0].output, report::Output::Printer);
        const auto r = rows(kProductReportFile, kProductReportTable);
        QCOMPARE(column(r, "CODIGO"), (QStringList{"000010", "000012"}));
        QCOMPARE(r[0]["DI"].toString(), QString("30/12/1900"));
        const QString text = pdfText(runs.list[0]);
        QVERIFY2(text.contains("ARMAÇÕES") && text.contains("30,00") && text.contains("10/05/2024"), qPrintable(text));
        // An empty exit table prints an empty report.
        QVERIFY(fillGroupReport(GroupReport::ExitByGroup, "01/01/2000", "31/12/2000", "LENTES").result.ok);
        QVERIFY(rows(kProductReportFile, kProductReportTable).isEmpty());
        // The request recorded earlier is run once more. It prints what the table holds at this
        // moment, which is now nothing, and that must not be a failure.
        QVERIFY(!pdfText(runs.list[0]).startsWith("FALHOU"));
    }
};

// The tests create widgets, so they need the full application object that this macro sets up.
QTEST_MAIN(TestMovementReports)
#include "test_movement_reports.moc"

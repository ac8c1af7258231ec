// Report engine: a layout with groups and totals rendered to PDF and its text read back with
// pdftotext; the selection formulas; the per-instance work rows; the print question.
#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/money.h"
#include "common/report/formula.h"
#include "common/report/layout.h"
#include "common/report/engine.h"
#include <QFileInfo>
#include "common/report/report.h"
#include "common/db.h"
#include "common/testing/reports.h"
#include "common/testing/testing.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPdfWriter>
#include <cmath>

using report::Output;
using report::Request;

namespace {

// A database file of the data folder made directly for a test.
void makeDb(const QString& file, const QStringList& statements, const QList<QVariantList>& rows = {},
            const QString& insert = {})
{
    // The connection name is reused by each call, so it has to be removed at the end. The inner
    // block destroys the database and query objects first, because Qt complains about removing a
    // connection that is still in use.
    const QString conn = QStringLiteral("maker");
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        d.setDatabaseName(datafolder::dbPath(file));
        QVERIFY(d.open());
        db::registerFunctions(d);  // the schema's indexes use the FOLD collation
        QSqlQuery q(d);
        for (const QString& s : statements) QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        // One transaction holds all the rows; without it SQLite would commit each insert
        // separately, which is slow for the tests with hundreds of rows.
        d.transaction();
        for (const QVariantList& r : rows) {
            QVERIFY(q.prepare(insert));
            // Values are bound by position, so a row has to list them in the order of the question
            // marks in the insert statement.
            for (int i = 0; i < r.size(); ++i) q.bindValue(i, r[i]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        d.commit();
        d.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

// QVERIFY leaves just the function it stands in. The helper therefore has to return void, and a
// test that calls it goes on after a failure here.
void writeLayout(const QString& name, const QByteArray& json)
{
    QDir().mkpath(datafolder::path() + "/reports");
    QFile f(datafolder::path() + "/reports/" + name + ".json");
    // Truncating lets a test write the same layout twice without remains of a longer earlier text.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json);
}

// The final "-" sends the text to standard output, and -layout keeps columns side by side. A
// program that is missing or does not finish within 30 seconds gives an empty string, so a check
// that some text is absent needs another beside it that finds text.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Collapses runs of blanks so a check does not depend on column positions.
QString squeezed(QString t)
{
    // Line ends and form feeds are left alone, because the tests split the text into pages at the
    // form feeds.
    return t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// Positions and sizes are millimetres inside the margins: A4 less 10 on both sides leaves 190,
// which the right-aligned boxes fill exactly (150 + 40, 100 + 90). The rows are ordered by PRODUTO
// alone, so putting groups together is left to the engine. {page} stands for the page number.
const QByteArray kSalesLayout = R"({
  "title": "Vendas por grupo",
  "page": { "size": "A4", "margins": { "top": 10, "left": 10, "right": 10, "bottom": 10 } },
  "data": { "file": "teste.Mdb", "table": "VENDAS", "orderBy": ["PRODUTO"] },
  "reportHeader": { "height": 10, "items": [
    { "type": "formula", "name": "NOME", "x": 0, "y": 0, "w": 120, "h": 6 },
    { "type": "text", "text": "Vendas por grupo", "x": 120, "y": 0, "w": 70, "h": 6, "align": "right" } ] },
  "groups": [ { "field": "GRUPO",
    "header": { "height": 6, "items": [ { "type": "field", "field": "GRUPO", "prefix": "Grupo ", "x": 0, "y": 0, "w": 100, "h": 6 } ] },
    "footer": { "height": 6, "items": [
      { "type": "count", "prefix": "Itens do grupo: ", "x": 0, "y": 0, "w": 60, "h": 6 },
      { "type": "sum", "field": "QTD", "format": "0.0", "prefix": "Qtd ", "x": 60, "y": 0, "w": 40, "h": 6 },
      { "type": "sum", "field": "VALOR", "money": true, "prefix": "Soma do grupo ", "x": 100, "y": 0, "w": 90, "h": 6, "align": "right" } ] } } ],
  "detail": { "height": 5, "items": [
    { "type": "field", "field": "PRODUTO", "x": 5, "y": 0, "w": 60, "h": 5 },
    { "type": "field", "field": "DATA", "format": "date", "x": 70, "y": 0, "w": 30, "h": 5 },
    { "type": "field", "field": "VALOR", "money": true, "x": 150, "y": 0, "w": 40, "h": 5, "align": "right" } ] },
  "reportFooter": { "height": 6, "items": [
    { "type": "sum", "field": "VALOR", "money": true, "prefix": "Total geral ", "x": 100, "y": 0, "w": 90, "h": 6, "align": "right" },
    { "type": "count", "prefix": "Itens: ", "x": 0, "y": 0, "w": 60, "h": 6 } ] },
  "pageFooter": { "height": 6, "items": [ { "type": "text", "text": "Página {page}", "x": 0, "y": 0, "h": 6, "align": "right" } ] }
})";

void makeSales(int extraRows = 0)
{
    // The two groups alternate on purpose, so a report that trusted the stored order would print
    // four groups instead of two.
    QList<QVariantList> rows = {
        {"LENTES", "Lente multifocal", 2.0, Money::fromCents(45000).toVariant(), "2021-01-05"},
        {"ARMAÇÕES", "Armação D'Ávila", 1.0, Money::fromCents(19990).toVariant(), "2021-01-10"},
        {"LENTES", "Lente simples", 1.5, Money::fromCents(12050).toVariant(), "2021-01-15"},
        {"ARMAÇÕES", "Armação infantil", 3.0, Money::fromCents(8000).toVariant(), "2021-01-20"},
    };
    // The extra rows form groups of 40: row 39 is in G000 and row 40 in G001. Zero padding makes
    // the text order equal the number order, and each row adds exactly 1,00 to the total.
    for (int i = 0; i < extraRows; ++i)
        rows << QVariantList {QStringLiteral("G%1").arg(i / 40, 3, 10, QChar('0')), QStringLiteral("Produto %1").arg(i, 5, 10, QChar('0')),
                              1.0, Money::fromCents(100).toVariant(), "2021-02-01"};
    // The table is created without checking for an older one, so a second call in the same test
    // needs the file removed first.
    makeDb("teste.Mdb",
           {"CREATE TABLE VENDAS (GRUPO TEXT, PRODUTO TEXT, QTD REAL, VALOR INTEGER, DATA TEXT)"}, rows,
           "INSERT INTO VENDAS VALUES (?, ?, ?, ?, ?)");
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;
    // The PDF files go to a folder of their own, apart from the program's data folder, and vanish
    // with it after each test.
    std::unique_ptr<QTemporaryDir> out;
    bool unexpectedPreview = false;

private slots:
    void init()
    {
        folder = std::make_unique<testing::ProgramFolder>();
        // A failure in init() makes Qt Test skip the test slot, so no report runs on a half-built
        // folder.
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
        out = std::make_unique<QTemporaryDir>();
        // A preview reached by mistake is caught here instead of waiting on a window.
        unexpectedPreview = false;
        report::setPreviewHook([this](QPrintPreviewDialog&) { unexpectedPreview = true; });
    }
    void cleanup()
    {
        // The hooks belong to the report module and outlive a test. Some capture local variables
        // by reference, so leaving one set would let a later report write to variables that are
        // gone.
        report::setDeviceHook({});
        report::setPreviewHook({});
        out.reset();
        folder.reset();
        // This check stands last because a failing QVERIFY returns at once, and the hooks and
        // folders have to be released before that.
        QVERIFY2(!unexpectedPreview, "a preview window was opened");
    }

    void groupsAndTotalsToPdf()
    {
        makeSales();
        writeLayout("VENDAS", kSalesLayout);
        Request r;
        r.layout = "VENDAS";
        // The value is a quoted literal: the outer quotes are dropped and each doubled quote
        // inside becomes one, which gives Ótica Sol 'Nascente'.
        r.formulas["NOME"] = "'Ótica Sol ''Nascente'''";
        r.output = Output::Pdf;
        r.pdfPath = out->filePath("v.pdf");
        const auto res = report::run(r);
        QVERIFY2(res.ok, qPrintable(res.message));
        const QString text = squeezed(pdfText(r.pdfPath));
        QVERIFY2(text.contains("Ótica Sol 'Nascente'"), qPrintable(text));
        // Groups in folded order: ARMAÇÕES before LENTES, each with its rows, count and sums.
        const int arm = text.indexOf("Grupo ARMAÇÕES"), len = text.indexOf("Grupo LENTES");
        // A text that is not found gives -1, so the first position has to be tested before the two
        // are compared.
        QVERIFY(arm >= 0 && len > arm);
        QVERIFY(text.indexOf("Armação D'Ávila") > arm && text.indexOf("Armação D'Ávila") < len);
        QVERIFY(text.contains("10/01/2021"));
        // Quantities 1 and 3 make 4,0, and 199,90 plus 80,00 make 279,90.
        QVERIFY(text.contains("Itens do grupo: 2 Qtd 4,0 Soma do grupo 279,90"));
        // Quantities 2 and 1,5 make 3,5, and 450,00 plus 120,50 make 570,50.
        QVERIFY(text.contains("Itens do grupo: 2 Qtd 3,5 Soma do grupo 570,50"));
        // The report footer adds up both groups, 279,90 and 570,50, so the group totals must not
        // reset the overall ones.
        QVERIFY(text.contains("Itens: 4 Total geral 850,40"));
        QVERIFY(text.contains("Página 1"));
        QVERIFY(!text.contains("Página 2"));

        // The whole formula text, as the old screens set it.
        r.formulas["NOME"] = "NOME = 'Ótica D'Ávila'";
        // The quote in D'Ávila is not doubled in this form and still has to be printed, while the
        // name and the equals sign are dropped. The run writes over the earlier PDF.
        QVERIFY(report::run(r).ok);
        const QString again = squeezed(pdfText(r.pdfPath));
        QVERIFY2(again.contains("Ótica D'Ávila") && !again.contains("NOME ="), qPrintable(again));
    }

    void rowsFlowOverPages()
    {
        // 204 rows in all: the four fixed ones worth 850,40 and 200 more at 1,00, which gives the
        // 1.050,40 expected below.
        makeSales(200);
        writeLayout("VENDAS", kSalesLayout);
        Request r {.layout = "VENDAS", .output = Output::Pdf, .pdfPath = out->filePath("p.pdf")};
        QVERIFY(report::run(r).ok);
        const QString text = squeezed(pdfText(r.pdfPath));
        QVERIFY(text.contains("Página 2"));
        QVERIFY(text.contains("Produto 00199"));
        QVERIFY(text.contains("Itens: 204 Total geral 1.050,40"));
        // Pages never draw a row below the page footer: every page ends with its number.
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        // The counter goes up inside the comparison, and just for pages that have text. The
        // numbers must therefore run 1, 2, 3 without a gap, and a blank piece after the last form
        // feed does not disturb them.
        int numbered = 0;
        for (const QString& p : pages)
            if (p.trimmed().isEmpty()) continue;
            else if (p.trimmed().endsWith(QStringLiteral("Página %1").arg(++numbered))) continue;
            else QFAIL(qPrintable("page without its number at the end: " + p.right(200)));
        // The detail rows alone take 204 x 5 = 1020 mm, while a page has 277 mm between its
        // margins, so three pages is a modest lower limit.
        QVERIFY(numbered >= 3);
    }

    void formulaShapes_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("expected");  // field op value, one per condition
        // An empty formula is valid and has no conditions, so it selects all rows.
        QTest::newRow("empty") << "" << true << QStringList {};
        // The expected text leaves out the table, because the comparison below joins just field,
        // operator and value.
        QTest::newRow("equality") << "{CADA.CODIGO} = '0001'" << true << QStringList {"CODIGO = 0001"};
        QTest::newRow("quote doubled") << "{VENDAS.PRODUTO} = 'Armação D''Ávila'" << true
                                       << QStringList {"PRODUTO = Armação D'Ávila"};
        // Dates become year-month-day text, the form in which the test rows store them. In that
        // form the order of the text is also the order of the dates.
        QTest::newRow("date range") << "{DP.A5} >= Date ( 2021,1,5) and  {DP.A5} <= Date ( 2021,1,15)" << true
                                    << QStringList {"A5 >= 2021-01-05", "A5 <= 2021-01-15"};
        // The word "and" may have any case and the blanks around the equals sign may be missing,
        // but the field name is handed on as written.
        QTest::newRow("AND any case") << "{c50.numero} = '7' AND {c50.tipo}='X'" << true
                                      << QStringList {"numero = 7", "tipo = X"};
        // Conditions can be joined with "and" alone. Anything left after a complete condition
        // refuses the whole formula instead of being dropped.
        QTest::newRow("sql injection") << "{CADA.CODIGO} = '1' or 1=1" << false << QStringList {};
        QTest::newRow("unclosed quote") << "{CADA.CODIGO} = '1" << false << QStringList {};
        QTest::newRow("no braces") << "CODIGO = '1'" << false << QStringList {};
        // The date has the right form but names 30 February, so the calendar is checked as well as
        // the shape.
        QTest::newRow("invalid date") << "{DP.A5} >= Date ( 2021,2,30)" << false << QStringList {};
        QTest::newRow("function") << "UpperCase({CADA.A1}) = 'X'" << false << QStringList {};
        QTest::newRow("trailing and") << "{CADA.CODIGO} = '1' and" << false << QStringList {};
        QTest::newRow("semicolon") << "{CADA.CODIGO} = '1'; DROP TABLE CADA" << false << QStringList {};
    }
    void formulaShapes()
    {
        QFETCH(QString, formula);
        QFETCH(bool, accepted);
        QFETCH(QStringList, expected);
        const auto p = report::parseFormula(formula);
        QCOMPARE(p.ok, accepted);
        if (!accepted) {
            QVERIFY(p.error.startsWith("Fórmula de seleção não aceita"));
            // A refused formula has no conditions worth comparing, so the row ends after its
            // message has been checked.
            return;
        }
        QStringList got;
        for (const auto& c : p.conditions) got << c.field + ' ' + c.op + ' ' + c.value.toString();
        QCOMPARE(got, expected);
    }

    void formulaSelectsRows()
    {
        makeSales();
        writeLayout("VENDAS", kSalesLayout);
        // The report and data files as the screens name them.
        Request r {.layout = "\\VENDAS.rpt", .file = "\\teste.Mdb",
                   .formula = report::equalityFormula("VENDAS", "PRODUTO", "Armação D'Ávila"), .output = Output::Pdf,
                   .pdfPath = out->filePath("q.pdf")};
        // The quote is doubled by the function that builds the formula and halved again by the
        // parser, so a name with an apostrophe finds its row.
        QCOMPARE(r.formula, QStringLiteral("{VENDAS.PRODUTO} = 'Armação D''Ávila'"));
        // The leading backslashes and the .rpt ending have to be dropped before VENDAS.json and
        // the data file can be found.
        QVERIFY(report::run(r).ok);
        QString text = squeezed(pdfText(r.pdfPath));
        QVERIFY(text.contains("Armação D'Ávila"));
        // Totals follow the selection: one row is left, so the total is its own 199,90.
        QVERIFY(text.contains("Itens: 1 Total geral 199,90"));

        // The text is compared to the blank: day and month have no leading zero and two blanks
        // follow "and". The parser has to accept this same spacing.
        QCOMPARE(report::dateRangeFormula("DP", "A5", QDate(2021, 1, 5), QDate(2021, 1, 15)),
                 QStringLiteral("{DP.A5} >= Date ( 2021,1,5) and  {DP.A5} <= Date ( 2021,1,15)"));
        // Both ends belong to the range. The two rows found are dated exactly the 10th and the
        // 15th, while those of the 5th and the 20th fall outside.
        r.formula = report::dateRangeFormula("VENDAS", "DATA", QDate(2021, 1, 10), QDate(2021, 1, 15));
        QVERIFY(report::run(r).ok);
        text = squeezed(pdfText(r.pdfPath));
        QVERIFY(text.contains("Armação D'Ávila") && text.contains("Lente simples"));
        QVERIFY(!text.contains("Lente multifocal") && !text.contains("Armação infantil"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad formula") << "VENDAS" << "{VENDAS.GRUPO} = 'X' or 1=1" << "Fórmula de seleção não aceita";
        // The formula is well formed, but its table is not the one the layout reads, so this
        // refusal needs the layout as well as the parser.
        QTest::newRow("other table") << "VENDAS" << "{CADA.CODIGO} = '1'" << "usa a tabela CADA";
        QTest::newRow("unknown field") << "VENDAS" << "{VENDAS.NADA} = '1'" << "campo NADA";
        QTest::newRow("missing layout") << "NENHUM" << "" << "não foi encontrado";
        // A name that climbs out of the reports folder is refused for its form, although a VENDAS
        // layout exists.
        QTest::newRow("path in name") << "../VENDAS" << "" << "Nome de relatório inválido";
    }
    void refusals()
    {
        QFETCH(QString, layout);
        QFETCH(QString, formula);
        QFETCH(QString, message);
        makeSales();
        writeLayout("VENDAS", kSalesLayout);
        Request r {.layout = layout, .formula = formula, .output = Output::Pdf, .pdfPath = out->filePath("x.pdf")};
        const auto res = report::run(r);
        QVERIFY(!res.ok);
        QVERIFY2(res.message.contains(message), qPrintable(res.message));
        // A refused report must not leave an empty or partial PDF behind.
        QVERIFY(!QFile::exists(r.pdfPath));
    }

    void workRowsOfThisInstanceOnly()
    {
        // This table has an INSTANCE column, which the one from makeSales() lacks. Where it is
        // present, rows marked with another instance have to stay out of the report.
        makeDb("trab.Mdb", {"CREATE TABLE VENDAS (INSTANCE TEXT, GRUPO TEXT, PRODUTO TEXT, QTD REAL, VALOR INTEGER, DATA TEXT)"},
               {{workrows::instanceId(), "A", "Nosso", 1.0, 10000, "2021-01-01"},
                {"outra-estacao", "A", "Alheio", 1.0, 20000, "2021-01-01"}},
               "INSERT INTO VENDAS VALUES (?, ?, ?, ?, ?, ?)");
        writeLayout("VENDAS", kSalesLayout);
        // The file named in the request takes the place of teste.Mdb, which the layout itself
        // names. That file does not exist in this test.
        Request r {.layout = "VENDAS", .file = "trab.Mdb", .output = Output::Pdf, .pdfPath = out->filePath("w.pdf")};
        QVERIFY(report::run(r).ok);
        const QString text = pdfText(r.pdfPath);
        QVERIFY(text.contains("Nosso"));
        QVERIFY(!text.contains("Alheio"));
    }

    void usersLayoutNeverPrintsPasswords()
    {
        QVERIFY(QFile::exists(datafolder::file("reports/USUARIOS.json")));
        // The program folder already holds this database with its table a1, so the table is
        // emptied instead of created.
        makeDb("a5us.Mdb", {"DELETE FROM a1"},
               {{"MARIA", "hash-secreto-1", "Venda balcão", "Sim"},
                {"MARIA", "hash-secreto-1", "Atendimento", "Não"},
                {"JOÃO", "hash-secreto-2", "Manutenção na base", "Sim"}},
               "INSERT INTO a1 (a1, a2, a4, a5) VALUES (?, ?, ?, ?)");
        Request r {.layout = "USUARIOS", .output = Output::Pdf, .pdfPath = out->filePath("u.pdf")};
        const auto res = report::run(r);
        QVERIFY2(res.ok, qPrintable(res.message));
        const QString text = squeezed(pdfText(r.pdfPath));
        // JOÃO was inserted last and still has to come first, so the order comes from the layout
        // and not from the table.
        QVERIFY(text.indexOf("Usuário: JOÃO") < text.indexOf("Usuário: MARIA"));
        QVERIFY(text.contains("Venda balcão Sim"));
        QVERIFY(text.contains("Atendimento Não"));
        QVERIFY(text.contains("Total de permissões: 3"));
        // The table holds the secret text in a2 on each row, and all three rows are printed, so
        // its absence means that the layout leaves the column out.
        QVERIFY(!text.contains("hash-secreto"));
    }

    void labelSheetWithBarcodes()
    {
        QList<QVariantList> rows;
        // The codes have twelve digits, one short of a full EAN-13 number, and differ in the last
        // digit, which matches the number on the label.
        for (int i = 0; i < 7; ++i) rows << QVariantList {QStringLiteral("Etiqueta %1").arg(i), QStringLiteral("78912345678%1").arg(i)};
        makeDb("teste.Mdb", {"CREATE TABLE BARRA (B1 TEXT, B2 TEXT)"}, rows, "INSERT INTO BARRA VALUES (?, ?)");
        writeLayout("ETQ", R"({
          "page": { "size": "A4", "margins": { "top": 10, "left": 5, "right": 5, "bottom": 5 } },
          "data": { "file": "teste.Mdb", "table": "BARRA", "orderBy": ["B1"] },
          "labels": { "across": 3, "down": 2, "width": 66, "height": 40, "gapX": 2, "gapY": 0 },
          "detail": { "height": 40, "items": [
            { "type": "field", "field": "B1", "x": 2, "y": 2, "w": 60, "h": 5 },
            { "type": "barcode", "field": "B2", "symbology": "ean13", "x": 2, "y": 10, "w": 50, "h": 20 } ] }
        })");
        Request r {.layout = "ETQ", .output = Output::Pdf, .pdfPath = out->filePath("e.pdf")};
        const auto res = report::run(r);
        QVERIFY2(res.ok, qPrintable(res.message));
        const QString text = pdfText(r.pdfPath);
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.count(), 2);  // six labels on the first sheet, one on the second
        // Three across and two down make six places, so labels 0 to 5 fill the first sheet before
        // label 6 opens another.
        QVERIFY(pages[0].contains("Etiqueta 0") && pages[0].contains("Etiqueta 5") && !pages[0].contains("Etiqueta 6"));
        QVERIFY(pages[1].contains("Etiqueta 6"));
        // Twelve digits: zint adds the check digit to the human-readable text.
        QVERIFY2(text.contains("7891234567800") || text.contains("789123456780"), qPrintable(text));
    }

    // Codes stored between asterisks draw their Code 39 bars; a code Code 39 cannot carry is
    // printed as text in their place. The page is rendered to pixels: the bars must be there.
    void code39LabelsDrawTheirBars()
    {
        // The pixel tool is optional: without it the test is skipped and not failed.
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
        // The barcode item names no symbology, so it depends on Code 39 being the default.
        writeLayout("ETQ39", R"({
          "page": { "size": "A4", "margins": { "top": 10, "left": 10, "right": 10, "bottom": 10 } },
          "data": { "file": "teste.Mdb", "table": "BARRA", "orderBy": ["CODIGO"] },
          "detail": { "height": 40, "items": [
            { "type": "barcode", "field": "CODIGO", "x": 0, "y": 0, "w": 80, "h": 30 } ] }
        })");
        // The most dark/light changes along any pixel row of the rendered first page.
        auto mostChanges = [this](const QString& pdf) {
            QProcess p;
            // With -singlefile the picture is named page.png without a page number, which is the
            // name read below. At 100 dots per inch the 80 mm box is about 315 pixels wide.
            p.start("pdftoppm", {"-r", "100", "-gray", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, out->filePath("page")});
            // -1 lies below any real count, so a run that did not finish fails the case that
            // expects bars.
            if (!p.waitForFinished(30000)) return -1;
            QImage img(out->filePath("page.png"));
            int best = 0;
            for (int y = 0; y < img.height(); ++y) {
                int changes = 0;
                // Each pixel row starts as light, like the paper at its edge, so a bar adds two
                // changes: one into the dark and one out of it.
                bool dark = false;
                for (int x = 0; x < img.width(); ++x) {
                    const bool d = qGray(img.pixel(x, y)) < 128;
                    if (d != dark) ++changes;
                    dark = d;
                }
                // The best row of the page is enough, since bars cross many rows and their exact
                // height does not matter.
                best = std::max(best, changes);
            }
            return best;
        };
        struct Case { QString code; bool bars; };
        for (const Case& c : {Case{"*000123*", true}, Case{"*ÓCULOS ÇÃ*", false}}) {
            // The second case writes the same file again. Connections kept from the first report
            // have to be closed before the file can go, and the file has to go before the table
            // can be created anew.
            db::closeAll();
            QFile::remove(datafolder::dbPath("teste.Mdb"));
            makeDb("teste.Mdb", {"CREATE TABLE BARRA (CODIGO TEXT)"}, {{c.code}}, "INSERT INTO BARRA VALUES (?)");
            Request r {.layout = "ETQ39", .output = Output::Pdf, .pdfPath = out->filePath("b.pdf")};
            const auto res = report::run(r);
            QVERIFY2(res.ok, qPrintable(res.message));
            const int changes = mostChanges(r.pdfPath);
            if (c.bars) {
                // Start, six characters and stop: 8 x 5 bars, each a dark and a light edge.
                QVERIFY2(changes >= 80, qPrintable(QString::number(changes)));
            } else {
                // Letters also change between dark and light along a row, so the limit is well
                // below 80 but not zero.
                QVERIFY2(changes < 60, qPrintable(QString::number(changes)));
                QVERIFY2(pdfText(r.pdfPath).contains("ÓCULOS ÇÃ"), qPrintable(pdfText(r.pdfPath)));
            }
        }
    }

    void printQuestion()
    {
        makeSales();
        writeLayout("VENDAS", kSalesLayout);
        QList<Output> seen;
        // The hook takes the place of the printer and the preview window and notes which of them
        // was asked for. It refers to a local list, so it must not outlive this test.
        report::setDeviceHook([&](const Request& r) { seen << r.output; return db::Result::success(); });
        testing::PrompterScope prompter;
        // The answers are used in this order: Yes means preview, No means straight to the printer,
        // and Cancel means neither.
        prompter->answer(ui::Answer::Yes);
        prompter->answer(ui::Answer::No);
        prompter->answer(ui::Answer::Cancel);
        const Request r {.layout = "VENDAS"};
        QVERIFY(report::runAsking(r).ok);
        QVERIFY(report::runAsking(r).ok);
        // The extra argument adds Cancel to the question. Choosing it still counts as success,
        // because the user wanted nothing printed.
        QVERIFY(report::runAsking(r, true).ok);
        // Two entries for three calls: the cancelled one reached no device.
        QCOMPARE(seen, (QList<Output> {Output::Preview, Output::Printer}));
        QCOMPARE(prompter->shown.count(), 3);
        QCOMPARE(prompter->shown[0].text, QStringLiteral("Deseja visualizar a impressão?"));
        QCOMPARE(prompter->shown[2].kind, QStringLiteral("yesNoCancel"));

        // A failure is shown to the user, not swallowed.
        prompter->clear();
        prompter->answer(ui::Answer::No);
        // The value is a bare number, neither quoted text nor a date, and the report has to fail
        // on it.
        const auto bad = report::runAsking(Request {.layout = "VENDAS", .formula = "{VENDAS.GRUPO} = 1"});
        QVERIFY(!bad.ok);
        QCOMPARE(prompter->messages().last(), bad.message);
    }

    void previewWindowDrawsThePages()
    {
        makeSales(200);
        writeLayout("VENDAS", kSalesLayout);
        // The preview window is handed over instead of shown: nothing here waits on a window.
        int pages = -1;
        // Both start values would fail the checks below, so a hook that is not called cannot pass
        // unnoticed.
        bool shown = true;
        report::setPreviewHook([&](QPrintPreviewDialog& dialog) {
            shown = dialog.isVisible();
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            // This QVERIFY leaves just the lambda. The page count then stays at -1 and the check
            // after the run fails too.
            QVERIFY(preview);
            // A preview that is not shown has not drawn its pages yet, so it is told to do so
            // before they are counted.
            preview->updatePreview();
            pages = preview->pageCount();
        });
        const auto r = report::run(Request {.layout = "VENDAS", .output = Output::Preview});
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(!shown);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // No hourglass left over the preview.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void pageTotalsCountThePageRows()
    {
        // 154 rows of 5 mm are 770 mm, several times the 210 mm height of an A5 page, so the count
        // has to start again more than once.
        makeSales(150);
        writeLayout("PAGINAS", R"({
          "page": { "size": "A5" },
          "data": { "file": "teste.Mdb", "table": "VENDAS", "orderBy": ["PRODUTO"] },
          "detail": { "height": 5, "items": [ { "type": "field", "field": "PRODUTO", "prefix": "Linha ", "x": 0, "y": 0, "w": 100, "h": 5 } ] },
          "pageFooter": { "height": 6, "items": [ { "type": "count", "prefix": "Linhas da página: ", "x": 0, "y": 0, "h": 6 } ] }
        })");
        Request r {.layout = "PAGINAS", .output = Output::Pdf, .pdfPath = out->filePath("pg.pdf")};
        QVERIFY(report::run(r).ok);
        const QStringList pages = pdfText(r.pdfPath).split('\f', Qt::SkipEmptyParts);
        int total = 0, counted = 0;
        for (const QString& p : pages) {
            const QRegularExpressionMatch m = QRegularExpression("Linhas da página: (\\d+)").match(p);
            if (!m.hasMatch()) continue;
            // The footer says "Linhas", where an s follows instead of a blank, so "Linha " with
            // its blank counts the detail rows and not the footer.
            const int drawn = int(p.count(QStringLiteral("Linha ")));
            QCOMPARE(m.captured(1).toInt(), drawn);
            total += drawn;
            ++counted;
        }
        // At least two numbered pages are needed; on a single page a count that was not reset
        // would look right.
        QVERIFY(counted >= 2);
        // The page counts add up to all rows, 4 + 150, so none was lost or printed twice at a page
        // break.
        QCOMPARE(total, 154);
    }

    void everyShippedLayoutReads()
    {
        // The installation's layouts, as laid out into the data folder.
        const QDir dir(datafolder::path() + "/reports");
        const QStringList files = dir.entryList({"*.json"}, QDir::Files);
        // Without this check an empty folder would pass, because the loop below would have nothing
        // to test.
        QVERIFY(files.contains("USUARIOS.json"));
        for (const QString& f : files) {
            report::Layout l;
            const auto r = report::loadLayout(dir.filePath(f), l);
            QVERIFY2(r.ok, qPrintable(f + ": " + r.message));
            // No box covers another, every total stands under its column, no amount prints ",01".
            const QStringList faults = report::checkLayout(l);
            QVERIFY2(faults.isEmpty(), qPrintable(f + ": " + faults.join("; ")));
            // Its fields exist in its table, when it names its own data.
            if (l.file.isEmpty() || l.table.isEmpty() || !QFile::exists(datafolder::dbPath(l.file))) continue;
            report::Job job;
            // Preparing the job reads the layout and its data without drawing, which is enough to
            // find a field that the table lacks.
            const auto p = job.prepare(Request {.layout = QFileInfo(f).completeBaseName()});
            QVERIFY2(p.ok, qPrintable(f + ": " + p.message));
        }
    }

    // The layout check itself, on small layouts with one fault each.
    void layoutCheck_data()
    {
        QTest::addColumn<QByteArray>("footer");
        QTest::addColumn<QString>("fault");
        // This is an unfinished JSON object: each row that uses it adds the position and width and
        // closes the brace.
        const QByteArray sum = R"({ "type": "sum", "field": "VALOR", "money": true, "y": 0, "h": 5, "align": "right", )";
        // The box has the same place as the VALOR column in the detail, from 110 to 150 mm.
        QTest::newRow("total under its column") << sum + R"("x": 110, "w": 40 })" << QString();
        // 86 + 40 puts the right edge at 126 mm, while the column's edge is at 150.
        QTest::newRow("total 24 mm off its column") << sum + R"("x": 86, "w": 40 })" << "is not lined up";
        // The format has no 0 before the decimals, so one cent would lose its leading zero.
        QTest::newRow("money without the zero") << sum + R"("x": 110, "w": 40, "format": "###,###.00" })"
                                                << "prints 0,01 as \",01\"";
        // The text box reaches from 60 to 120 mm and the total starts at 110, so they share 10 mm.
        QTest::newRow("boxes covering each other")
            << sum + R"("x": 110, "w": 40 }, { "type": "text", "text": "Total", "x": 60, "y": 0, "w": 60, "h": 5 })"
            << "runs into";
        // OUTRO does not appear in the detail, so there is no column of its own for the total to
        // stand under, and its place below VALOR is no fault.
        QTest::newRow("a total of a column not printed, under a printed one")
            << QByteArray(R"({ "type": "sum", "field": "OUTRO", "x": 110, "y": 0, "w": 40, "h": 5, "align": "right" })")
            << QString();
        // Texts measured at their font: a caption, a field's longest value with its prefix, a name.
        QTest::newRow("caption wider than its box")
            << QByteArray(R"({ "type": "text", "text": "Cond. pagamento:", "x": 0, "y": 0, "w": 24, "h": 5, "font": { "bold": true } })")
            << "is cut";
        QTest::newRow("caption that fits")
            << QByteArray(R"({ "type": "text", "text": "Cond. pagamento:", "x": 0, "y": 0, "w": 34, "h": 5, "font": { "bold": true } })")
            << QString();
        // A text given as "longest" is measured as it stands together with the prefix, here "CEP:
        // 00000-000".
        QTest::newRow("postcode cut after its prefix")
            << QByteArray(R"({ "type": "field", "field": "NOME", "prefix": "CEP: ", "longest": "00000-000", "x": 0, "y": 0, "w": 20, "h": 5 })")
            << "is cut";
        // A number given as "longest" is a count of letters, so a width has to be worked out for
        // 60 of them.
        QTest::newRow("a 60-letter name in a 100 mm box")
            << QByteArray(R"({ "type": "field", "field": "NOME", "longest": 60, "x": 0, "y": 0, "w": 100, "h": 5 })")
            << "is cut";
        // With "fit" the text may shrink to the box, so the width that was a fault in the row
        // above is accepted.
        QTest::newRow("the same name shrunk to fit")
            << QByteArray(R"({ "type": "field", "field": "NOME", "longest": 60, "fit": true, "x": 0, "y": 0, "w": 100, "h": 5 })")
            << QString();
        // 13 points are about 4.6 mm, more than the 3 mm of the box.
        QTest::newRow("a font taller than its box")
            << QByteArray(R"({ "type": "text", "text": "Total", "x": 0, "y": 0, "w": 40, "h": 3, "font": { "size": 13 } })")
            << "height";
        // The boxes start at different heights but still overlap: the first ends at 6 mm and the
        // second starts at 4, and both cover 20 to 40 mm across.
        QTest::newRow("boxes on two lines covering each other")
            << QByteArray(R"({ "type": "text", "text": "A", "x": 0, "y": 0, "w": 40, "h": 6 }, { "type": "text", "text": "B", "x": 20, "y": 4, "w": 40, "h": 5 })")
            << "runs into";
    }
    void layoutCheck()
    {
        QFETCH(QByteArray, footer);
        QFETCH(QString, fault);
        const QByteArray json = R"({ "data": { "file": "Vendas.Mdb", "table": "VENDAS" },
            "detail": { "height": 5, "items": [
              { "type": "field", "field": "NOME", "x": 0, "y": 0, "w": 100, "h": 5 },
              { "type": "field", "field": "VALOR", "money": true, "x": 110, "y": 0, "w": 40, "h": 5, "align": "right" } ] },
            "reportFooter": { "height": 6, "items": [ )" + footer + " ] } }";
        report::Layout l;
        // The layout has to parse in all rows, so that a fault found afterwards comes from the
        // check and not from broken JSON.
        QVERIFY(report::parseLayout(json, "TESTE", l).ok);
        const QStringList faults = report::checkLayout(l);
        // Exactly one fault is expected. A new rule in the check that also objects to one of these
        // layouts shows up here.
        if (fault.isEmpty()) QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        else QVERIFY2(faults.size() == 1 && faults.first().contains(fault), qPrintable(faults.join("; ")));
    }

    void lineDocumentOnAPagePrinter()
    {
        // The DC2 byte takes no column on a page line: "Armação" fills seven columns and 22 blanks
        // bring the amount to column 30, the same as the number above it.
        const QStringList lines {printerport::Line::page().at(1, "CUPOM").at(30, "Nº 000123").str(),
                                 printerport::Line::page().at(1, "Armação").dc2().at(30, "199,90").str()};
        const QString pdf = out->filePath("cupom.pdf");
        QVERIFY(report::printLines(lines, "Cupom", pdf).ok);
        const QString text = pdfText(pdf);
        // Fixed pitch: the columns survive into the text layout.
        const QStringList got = text.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(got.size() >= 2, qPrintable(text));
        // Equal positions in the extracted text show that blanks and letters have the same width.
        // A proportional font would shift the amount.
        QCOMPARE(got[0].indexOf("Nº"), got[1].indexOf("199,90"));
        QVERIFY(got[1].startsWith("Armação"));
    }

    // A line document meant for a printer goes to the hook when one is set; one drawn into a PDF
    // file never does.
    void lineDocumentCaughtInsteadOfPrinted()
    {
        const QString pdf = out->filePath("nao-desviado.pdf");
        testing::LinePrints caught;
        // No PDF path is given, so this document is meant for a printer and has to end up in the
        // caught list.
        QVERIFY(report::printLines({"CUPOM", "Nº 000123"}, "Cupom").ok);
        QCOMPARE(caught.list.size(), 1);
        QCOMPARE(caught.list.first().title, QString("Cupom"));
        QCOMPARE(caught.list.first().lines, (QStringList{"CUPOM", "Nº 000123"}));
        QVERIFY(report::printLines({"CUPOM"}, "Cupom", pdf).ok);
        // The count is still one, so the document with a path went past the hook, and the file
        // below is not empty.
        QCOMPARE(caught.list.size(), 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // The lines start where the printer can first print (its minimum margins, here 6 mm by 5 mm),
    // not at the page's margins nor at a fixed 3,5 mm.
    void lineDocumentKeepsThePrintersMargins()
    {
        const QString pdf = out->filePath("margens.pdf");
        {
            // The block ends the writer's life, which finishes the PDF file before pdftotext opens
            // it.
            QPdfWriter device(pdf);
            // The page margins are 20 mm and the printer's minimum is 6 by 5, far enough apart for
            // the measured position to tell which of them was used.
            device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                             QPageLayout::Millimeter, QMarginsF(6, 5, 6, 5)));
            QVERIFY(report::printLines({"CUPOM"}, device).ok);
        }
        QProcess p;
        p.start("pdftotext", {"-bbox", pdf, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        // The pattern contains a closing bracket followed by a quote, which would end a plain raw
        // string, so this one has its own delimiter.
        const auto m = QRegularExpression(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>CUPOM<)re").match(html);
        QVERIFY2(m.hasMatch(), qPrintable(html));
        // pdftotext gives positions in points, 72 to the inch, so the 6 mm margin is expected near
        // 17 points.
        const double mm = 25.4 / 72;
        QVERIFY2(std::abs(m.captured(1).toDouble() * mm - 6) < 0.5, qPrintable(m.captured(1)));
        // The height has a wider range than the side, because the word's box does not have to
        // begin exactly at the top margin.
        QVERIFY2(m.captured(2).toDouble() * mm > 4.5 && m.captured(2).toDouble() * mm < 8, qPrintable(m.captured(2)));
    }

    void portDocumentMessage()
    {
        // A spool program that does not exist makes sure that nothing is printed, whatever
        // printers the machine has.
        printerport::setSpoolProgram(out->filePath("nao-existe"));
        printerport::Document d;
        d.line("Recibo");
        testing::PrompterScope prompter;
        prompter->answers.push_back(false);  // no receipt printer chosen yet: asked once, cancelled
        QVERIFY(!report::printDocument(d, {}, "Recibo"));
        // Two things were shown: the choice of a printer first, then the message naming the file
        // that was kept.
        QCOMPARE(prompter->shown.size(), 2);
        QCOMPARE(prompter->shown.first().kind, QString("printer"));
        QVERIFY(prompter->last().contains("O documento foi guardado em"));
        // The price labels print silently: kept all the same, nothing shown.
        prompter->clear();
        // The silent form also leaves out the question about the printer, although none is chosen
        // yet.
        QVERIFY(!report::printDocument(d, {}, "Etiquetas", true));
        QVERIFY(prompter->shown.isEmpty());
        // Both documents were kept under different names, so the second did not replace the first.
        QCOMPARE(QDir(datafolder::path() + "/Impressos").entryList(QDir::Files).size(), 2);
        // This setting is not part of the program folder and cleanup() does not reset it, so the
        // test puts it back itself.
        printerport::setSpoolProgram({});
    }
};

// The full application is needed here: the preview dialog is a widget, and drawing text needs Qt's
// fonts.
QTEST_MAIN(TestReport)
#include "test_report.moc"

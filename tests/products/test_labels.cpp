// Price labels, the label browser and the shipping labels, worked as a user: labels added and
// cleared, the sheets rendered (bars decoded from the page), the printer-port line, the numbered
// label search and the shipping label rows beside the orders' tags.
#include "products/core/labels.h"
#include "products/core/movement.h"
#include "products/core/product.h"
#include "products/screens.h"
#include "products/ui/eti2.h"
#include "products/ui/etique.h"
#include "products/ui/vereti.h"

#include "common/core/instance.h"
#include "common/core/printerport.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace products;

namespace {

const QString kEti = QStringLiteral("ETI.Mdb");

void addProduct(const QString& code, const QString& description, qint64 priceRaw)
{
    db::Transaction tx(kProductFile);
    QVERIFY(db::insertRow(tx, kProductFile, "ESTO", {{"CODIGO", code}, {"E5", description}, {"E22", priceRaw}, {"E23", "REAL"}}));
    QVERIFY(tx.commit().ok);
}

void addRows(const QString& file, const QString& table, const QList<QVariantMap>& rows)
{
    db::Transaction tx(file);
    for (const QVariantMap& r : rows) QVERIFY(db::insertRow(tx, file, table, r));
    QVERIFY(tx.commit().ok);
}

int count(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params).toInt();
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The report of a request rendered to a PDF file of the folder.
QString renderPdf(report::Request r, const QString& pdf)
{
    r.output = report::Output::Pdf;
    r.pdfPath = pdf;
    const db::Result res = report::run(r);
    return res.ok ? pdf : QString();
}

// Where the first word containing `word` stands on the first page (points from the top-left).
QPointF wordPosition(const QString& pdf, const QString& word)
{
    const QString html = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3).contains(word)) return {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return {-1, -1};
}

struct Screen {
    std::unique_ptr<ETIQUE> w = testing::open<ETIQUE>();
    QString text(const char* name) { return testing::textOf(w.get(), name); }
    void fill(const char* name, const QString& value) { testing::fill(w.get(), name, value); }
    void click(const char* name) { testing::click(w.get(), name); }
    QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < 4; ++c) out << testing::gridColumn(w.get(), "Grid1", c).value(r);
        return out;
    }
    int rows() { return testing::child<QTableWidget>(w.get(), "Grid1")->rowCount(); }
};

} // namespace

class TestLabels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { products::registerScreens(); }
    void cleanup() { report::setDeviceHook({}); }

    void labelCountsAndPrices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QString>("settled");
        QTest::newRow("three") << "3" << 3 << "3";
        QTest::newRow("00") << "00" << 0 << "00";
        QTest::newRow("whole part") << "2,7" << 2 << "2,7";
        QTest::newRow("half") << "0,5" << 0 << "0,5";
        QTest::newRow("blank") << "" << 0 << "00";
        QTest::newRow("not a number") << "x" << 0 << "00";
    }
    void labelCountsAndPrices()
    {
        QFETCH(QString, typed);
        QFETCH(int, labels);
        QFETCH(QString, settled);
        QCOMPARE(labelsOf(typed), labels);
        QCOMPARE(settledLabelCount(typed), settled);
    }

    // "< LANÇA" with 3 labels, then with 00: rows, the count, the grid; an empty code adds nothing.
    void addLabelsFromTheScreen()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addProduct("000123", "LENTE ÓTICA <AR>", 125000);
        {
            db::Transaction tx(QStringLiteral("C15.Mdb"));
            tx.exec("UPDATE C15 SET NOME = 'Ótica Visão'");
            QVERIFY(tx.commit().ok);
        }
        addRows(kLabelFile, "BARRA", {{{"CODIGO", "*777*"}, {"DES", "DA MOVIMENTAÇÃO"}, {"CONTA", "10"}, {"NOME", "0"}}});
        Screen s;
        QCOMPARE(s.rows(), 1);   // the label waiting from the stock movement
        QCOMPARE(s.row(0), (QStringList{"*777*", "DA MOVIMENTAÇÃO", "", ""}));
        QCOMPARE(s.text("NN"), QString("00"));
        QCOMPARE(s.text("tt"), QString("000"));

        s.fill("E1", "000123");   // looked up on leaving
        QCOMPARE(s.text("E3"), QString("LENTE ÓTICA <AR>"));
        QCOMPARE(s.text("E22"), QString("12,50"));
        s.fill("NN", "3");
        s.click("Command6");
        QCOMPARE(count(kLabelFile, "SELECT count(*) FROM BARRA WHERE CODIGO = '*000123*' AND DES = 'LENTE ÓTICA <AR>' "
                                   "AND VALOR = '12,50' AND NOME = 'Ótica Visão' AND CONTA IS NULL"),
                 3);
        QCOMPARE(s.text("tt"), QString("003"));
        QCOMPARE(s.text("NN"), QString("00"));
        // Below the current row (the first while none was chosen).
        QCOMPARE(s.rows(), 2);
        QCOMPARE(s.row(1), (QStringList{"000123", "LENTE ÓTICA <AR>", "12,50", "3"}));

        s.click("Command6");   // NN is 00 now: a grid row, no label
        QCOMPARE(count(kLabelFile, "SELECT count(*) FROM BARRA"), 4);
        QCOMPARE(s.rows(), 3);
        QCOMPARE(s.row(2), (QStringList{"000123", "LENTE ÓTICA <AR>", "12,50", "00"}));

        // A row chosen above the last: the new row goes below it and the rows after it leave the
        // display (not the table).
        testing::child<QTableWidget>(s.w.get(), "Grid1")->setCurrentCell(0, 0);
        s.fill("NN", "1");
        s.click("Command6");
        QCOMPARE(s.rows(), 2);
        QCOMPARE(s.row(1).last(), QString("1"));
        QCOMPARE(count(kLabelFile, "SELECT count(*) FROM BARRA"), 5);
        QCOMPARE(s.text("tt"), QString("004"));

        s.fill("NN", "2,7");   // the whole part
        auto* price = testing::child<QLineEdit>(s.w.get(), "E22");
        price->setFocus(Qt::TabFocusReason);
        price->clear();
        testing::pressEnter(price);
        s.click("Command6");
        QCOMPARE(count(kLabelFile, "SELECT count(*) FROM BARRA"), 7);
        QCOMPARE(s.text("E22"), QString("0,00"));
        QCOMPARE(s.text("tt"), QString("006"));

        testing::child<QComboBox>(s.w.get(), "E1")->setEditText("");
        s.fill("NN", "4");
        s.click("Command6");
        QCOMPARE(count(kLabelFile, "SELECT count(*) FROM BARRA"), 7);
        QVERIFY(prompts->shown.isEmpty());
    }

    // "&Limpar" empties BARRA and BARRA2X, never the numbered register; the sheets are empty then.
    void clearKeepsTheRegister()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addRows(kLabelFile, "BARRA", {{{"CODIGO", "*1*"}}, {{"CODIGO", "*2*"}}});
        addRows(kLabelCopyFile, "BARRA", {{{"CODIGO", "*1*"}, {"NOME", "0000001"}}});
        addRows(kNumberedLabelFile, "BARRA", {{{"CODIGO", "*1*"}, {"NOME", "0000001"}}});
        Screen s;
        s.fill("E1", "X");
        s.fill("E3", "Y");
        s.fill("NN", "2");
        s.click("Command6");
        QCOMPARE(s.text("tt"), QString("002"));
        s.click("Command1");
        QCOMPARE(count(kLabelFile, "SELECT count(*) FROM BARRA"), 0);
        QCOMPARE(count(kLabelCopyFile, "SELECT count(*) FROM BARRA"), 0);
        QCOMPARE(count(kNumberedLabelFile, "SELECT count(*) FROM BARRA"), 1);
        QCOMPARE(s.rows(), 0);
        QCOMPARE(s.text("tt"), QString("000"));
        QVERIFY(prompts->shown.isEmpty());
    }

    // 61 labels on the 60-per-sheet layout with bars: two pages; the bars of the label on the
    // second page, decoded from the rendered page, give its code. The sheet prints go to the
    // preview and leave BARRA as it was.
    void barsSheetDecodes()
    {
        if (QStandardPaths::findExecutable("zbarimg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("zbar-tools and poppler-utils are installed by scripts/deps.sh");
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        QList<QVariantMap> rows;
        for (int i = 0; i < 60; ++i) rows << QVariantMap{{"CODIGO", "*000123*"}, {"DES", "LENTE"}, {"VALOR", "12,50"}, {"CONTA", "A"}};
        rows << QVariantMap{{"CODIGO", "*XY-42*"}, {"DES", "ESTOJO"}, {"VALOR", "3,5"}, {"CONTA", "B"}};
        addRows(kLabelFile, "BARRA", rows);

        Screen s;
        QList<report::Request> seen;
        report::setDeviceHook([&](const report::Request& r) { seen << r; return db::Result::success(); });
        QVERIFY(testing::child<QPushButton>(s.w.get(), "Command4")->isHidden());
        QTest::keyClick(s.w.get(), Qt::Key_F1);
        QVERIFY(!testing::child<QPushButton>(s.w.get(), "Command4")->isHidden());
        QVERIFY(testing::child<QPushButton>(s.w.get(), "Command7")->isVisible());
        s.click("Command4");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].layout, QString("BAx1"));
        QCOMPARE(seen[0].output, report::Output::Preview);
        QCOMPARE(count(kLabelFile, "SELECT count(*) FROM BARRA"), 61);

        QTemporaryDir out;
        const QString pdf = renderPdf(seen[0], out.filePath("bax1.pdf"));
        QVERIFY(!pdf.isEmpty());
        const QString text = run("pdftotext", {"-layout", pdf, "-"});
        QCOMPARE(text.split('\f', Qt::SkipEmptyParts).size(), 2);
        QVERIFY2(text.contains("ESTOJO") && text.contains("3,50"), qPrintable(text));
        run("pdftoppm", {"-r", "300", "-gray", "-png", "-f", "2", "-l", "2", "-singlefile", pdf, out.filePath("p2")});
        const QString decoded = run("zbarimg", {"-q", out.filePath("p2.png")});
        QCOMPARE(decoded.trimmed(), QString("CODE-39:XY-42"));
        run("pdftoppm", {"-r", "300", "-gray", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, out.filePath("p1")});
        // zbar reports a code found several times in one image once.
        QCOMPARE(run("zbarimg", {"-q", out.filePath("p1.png")}).trimmed(), QString("CODE-39:000123"));
    }

    // The margins typed on the screen are stored at once and move the labels of the 30-per-sheet
    // layout without bars; the other layouts keep their own.
    void typedMarginsMoveTheLabels()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addRows(kLabelFile, "BARRA", {{{"CODIGO", "*55*"}, {"DES", "MARCADOR"}, {"VALOR", "1,00"}}});
        Screen s;
        QCOMPARE(s.text("M1"), QString("13"));
        QCOMPARE(s.text("M2"), QString("5"));
        QList<report::Request> seen;
        report::setDeviceHook([&](const report::Request& r) { seen << r; return db::Result::success(); });
        s.click("Command3");
        s.fill("M1", "40");
        s.fill("M2", "3a0");   // only digits reach the box
        QCOMPARE(s.text("M2"), QString("30"));
        QCOMPARE(db::selectText(kMarginFile, "SELECT M1 || '/' || M2 || '/' || M3 FROM MARGEM"), QString("40/30/4"));
        s.click("Command3");
        s.click("Command5");
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[1].marginTop, 40.0);
        QCOMPARE(seen[1].marginLeft, 30.0);
        QCOMPARE(seen[2].marginTop, -1.0);

        QTemporaryDir out;
        const QPointF before = wordPosition(renderPdf(seen[0], out.filePath("a.pdf")), "MARCADOR");
        const QPointF after = wordPosition(renderPdf(seen[1], out.filePath("b.pdf")), "MARCADOR");
        QVERIFY(before.y() > 0 && after.y() > 0);
        const double mm = 72.0 / 25.4;
        QVERIFY2(qAbs((after.y() - before.y()) - 27 * mm) < 1.5, qPrintable(QString("%1 %2").arg(before.y()).arg(after.y())));
        QVERIFY2(qAbs((after.x() - before.x()) - 25 * mm) < 1.5, qPrintable(QString("%1 %2").arg(before.x()).arg(after.x())));

        // A reopened screen shows the stored margins.
        Screen again;
        QCOMPARE(again.text("M1"), QString("40"));
    }

    // Three labels of one product on one printer-port line: the exact bytes, columns counted from
    // the ESC SI that starts the line. With no receipt printer the line is kept, nothing shown.
    void portLineBytes()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        const QByteArray line = QByteArray("\x1b\x0f") + "    000123" + QByteArray(25, ' ') + "12,50" + QByteArray(6, ' ')
                                + "000123" + QByteArray(26, ' ') + "12,50" + QByteArray(6, ' ') + "000123"
                                + QByteArray(25, ' ') + "12,50\r\n" + "\x1b\x0f \r\n";
        QCOMPARE(portLabelLine("000123", "12,5").bytes(), line);
        QCOMPARE(line.indexOf("12,50"), 37);   // column 38
        QCOMPARE(line.indexOf("000123", 10), 48);

        addProduct("000123", "LENTE", 125000);
        Screen s;
        s.fill("E1", "000123");
        s.click("Command2");
        const QStringList kept = QDir(datafolder::path() + "/Impressos").entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile f(datafolder::path() + "/Impressos/" + kept.first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), line);
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(count(kLabelFile, "SELECT count(*) FROM BARRA"), 0);
    }

    // The register of numbered labels: the prefix search, a typed "%" taken as text, "Atualiza".
    void browseNumberedLabels()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        QList<QVariantMap> rows;
        for (const char* n : {"0001201", "0001202", "0000120", "12", "ABC", "12A"})
            rows << QVariantMap{{"CODIGO", "*9*"}, {"DES", "LENTE"}, {"CONTA", "1-FORN"}, {"NOME", n}};
        addRows(kNumberedLabelFile, "BARRA", rows);
        VERETI w;
        w.show();
        auto* grid = testing::child<QTableView>(&w, "DBGrid1");
        auto numbers = [grid] {
            QStringList out;
            for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, 3).data().toString();
            return out;
        };
        QCOMPARE(numbers().size(), 6);
        testing::typeText(testing::child(&w, "Text1"), "00012");
        QCOMPARE(numbers(), (QStringList{"0001201", "0001202"}));
        testing::child<QLineEdit>(&w, "Text1")->setText("%");
        QCOMPARE(numbers(), QStringList());
        testing::child<QLineEdit>(&w, "Text1")->setText("");
        testing::click(&w, "Command1");
        QCOMPARE(numbers(), (QStringList{"0000012", "0000120", "0001201", "0001202", "12A", "ABC"}));
        QVERIFY(prompts->shown.isEmpty());
    }

    void padNumbersIsAllOrNothing()
    {
        testing::ProgramFolder folder;
        QCOMPARE(paddedLabelNumber("12"), QString("0000012"));
        QCOMPARE(paddedLabelNumber("AB1"), QString("AB1"));
        QCOMPARE(paddedLabelNumber("12345678"), QString("12345678"));
        addRows(kNumberedLabelFile, "BARRA", {{{"NOME", "5"}}, {{"NOME", "0000012"}}, {{"NOME", "12"}}});
        QVERIFY(!padLabelNumbers().ok);   // 12 would meet 0000012
        QCOMPARE(count(kNumberedLabelFile, "SELECT count(*) FROM BARRA WHERE NOME = '5'"), 1);
    }

    // Two recipient prints leave one label row of this station and every tag row; the address
    // line of a customer without complement; the sender is stored by the sender print only.
    void shippingLabels()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        addRows(kEti, "ETI", {{{"a1", "000010"}, {"a2", "MARIA"}, {"a3", "0001"}},
                              {{"a1", "000011"}, {"a2", "JOÃO"}, {"a3", "0002"}},
                              {{"R1", "OUTRA ESTAÇÃO"}, {"INSTANCE", "outra"}}});
        addRows("Cada.Mdb", "CADA", {{{"CODIGO", "000001"}, {"A1", "JOSÉ DA SILVA"}, {"A9", "RUA DAS FLORES, 10"}, {"A10", ""},
                                      {"A11", "CENTRO"}, {"A12", "SÃO PAULO"}, {"A13", "SP"}, {"A14", "01000-000"}}});
        QList<report::Request> seen;
        report::setDeviceHook([&](const report::Request& r) { seen << r; return db::Result::success(); });
        {
            eti2 w;
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            testing::fill(&w, "R5", "JOSÉ DA SILVA");
            QCOMPARE(testing::textOf(&w, "R6"), QString("RUA DAS FLORES, 10  CENTRO"));
            QCOMPARE(testing::textOf(&w, "R7"), QString("SÃO PAULO SP"));
            QCOMPARE(testing::textOf(&w, "R8"), QString("01000-000"));
            testing::fill(&w, "R1", "ÓTICA VISÃO");
            testing::click(&w, "Command2");
            testing::fill(&w, "R9", "4512");
            testing::fill(&w, "R10", "3");
            testing::click(&w, "Command1");
            testing::fill(&w, "R5", "NINGUÉM");   // not a customer: the lines stay
            QCOMPARE(testing::textOf(&w, "R8"), QString("01000-000"));
        }
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].layout, QString("ETI2"));
        QCOMPARE(seen[1].layout, QString("ETI3"));
        const QString mine = workrows::instanceId();
        QCOMPARE(count(kEti, "SELECT count(*) FROM ETI WHERE INSTANCE = ?", {mine}), 1);
        QCOMPARE(count(kEti, "SELECT count(*) FROM ETI WHERE a3 IN ('0001', '0002') AND INSTANCE IS NULL"), 2);
        QCOMPARE(count(kEti, "SELECT count(*) FROM ETI WHERE INSTANCE = 'outra'"), 1);
        QCOMPARE(db::selectText(kEti, "SELECT R1 || '|' || R2 || '|' || R9 || '|' || R10 FROM ETI WHERE INSTANCE = ?", {mine}),
                 QString("JOSÉ DA SILVA|RUA DAS FLORES, 10  CENTRO|4512|3"));
        // The recipient prints did not store the sender.
        QCOMPARE(loadSender().lines[0], QString());

        // The label sheet shows this station's label only.
        QTemporaryDir out;
        const QString text = run("pdftotext", {"-layout", renderPdf(seen[1], out.filePath("eti3.pdf")), "-"});
        QVERIFY2(text.contains("JOSÉ DA SILVA") && text.contains("4512"), qPrintable(text));
        QVERIFY(!text.contains("OUTRA ESTAÇÃO"));
        QCOMPARE(text.count("NR. NOTA:"), 1);

        {
            eti2 w;
            w.show();
            testing::fill(&w, "R1", "ÓTICA VISÃO");
            testing::fill(&w, "R4", "01310-100");
            testing::click(&w, "Command4");
        }
        QCOMPARE(seen.size(), 3);
        QCOMPARE(count(kEti, "SELECT count(*) FROM ETI"), 4);
        eti2 again;
        QCOMPARE(testing::textOf(&again, "R1"), QString("ÓTICA VISÃO"));
        QCOMPARE(testing::textOf(&again, "R4"), QString("01310-100"));
        QVERIFY(prompts->shown.isEmpty());
    }
};

QTEST_MAIN(TestLabels)
#include "test_labels.moc"

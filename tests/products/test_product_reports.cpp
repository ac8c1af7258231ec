// The product reports and price tables: the rows each option copies, the price conversion, the
// group and brand handed over by the product screen with their refusals, the e-mail and label
// options opening their screens, and one option down to its PDF.
#include "products/core/product.h"
#include "products/core/reports.h"
#include "products/screens.h"
#include "products/ui/estoque.h"
#include "products/ui/productreports.h"

#include "shell/core/company.h"

#include "common/core/instance.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace products;

namespace {

struct P {
    QString code, description, currency;
    QVariant price1, price2, price3, stock, minimum;
    QString group, brand, inTable;
};

void addProduct(const P& p)
{
    db::Transaction tx(kProductFile);
    QVERIFY(db::insertRow(tx, kProductFile, "ESTO",
                          {{"CODIGO", p.code}, {"E2", "REF-" + p.code}, {"E5", p.description}, {"E6", "UN"},
                           {"E7", p.brand}, {"E8", qlonglong(50000)}, {"E22", p.price1}, {"E18", p.price2},
                           {"E10", p.price3}, {"E23", p.currency}, {"E24", "PRAT-" + p.code}, {"E25", p.minimum},
                           {"E26", p.group.isNull() ? QVariant() : QVariant(p.group)}, {"E28", p.inTable},
                           {"E30", p.stock}}));
    QVERIFY(tx.commit().ok);
}

QVariant reais(int whole) { return qlonglong(whole) * 10000; }

// Four products: a stock under its minimum, a dollar product, one off the price table with no
// stock, and one with negative stock and an empty group.
void fixture()
{
    addProduct({"000001", "LENTE MULTIFOCAL", "REAL", reais(10), reais(11), reais(12), 8.0, 9.0, "LENTES", "ZEISS", "S"});
    addProduct({"000002", "ARMAÇÃO AVIADOR", "DÓLAR", reais(10), reais(10), reais(10), 10.0, 9.0, "ARMAÇÕES", "RAY-BAN", "S"});
    addProduct({"000003", "ESTOJO", "REAL", reais(5), QVariant(), QVariant(), 0.0, QVariant(), QString(), "GENÉRICO", "N"});
    addProduct({"000004", "CORDÃO", "REAL", reais(3), reais(3), reais(3), -1.0, QVariant(), "", "ZEISS", "S"});
    QVERIFY(shell::saveExchangeRate("5,256").ok);
}

QList<QVariantMap> workRows()
{
    return *db::selectRows(kProductReportFile, "SELECT * FROM ESTO WHERE INSTANCE = ? ORDER BY rowid",
                           {workrows::instanceId()});
}

QStringList codes(const QList<QVariantMap>& rows)
{
    QStringList out;
    for (const auto& r : rows) out << r["CODIGO"].toString();
    return out;
}

QString amount(const QVariant& v) { return v.isNull() ? QStringLiteral("(vazio)") : Money::fromVariant(v).toString(); }

QString pdfText(report::Request r)
{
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

// Acts on the modal dialog a command is about to open, once it runs.
template <class D>
void whenShown(std::function<void(D*)> act)
{
    QTimer::singleShot(0, [act] {
        D* d = qobject_cast<D*>(QApplication::activeModalWidget());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!d) d = qobject_cast<D*>(w);
        if (!d) qFatal("the dialog did not open");
        act(d);
    });
}

int g_labelsShown = 0;

} // namespace

class TestProductReports : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void initTestCase()
    {
        products::registerScreens();
        ui::registerScreen("ETIQUE", [](QWidget* p) {
            auto* d = new QDialog(p);
            QTimer::singleShot(0, d, [d] {
                ++g_labelsShown;
                d->accept();
            });
            return d;
        });
    }
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup() { m_folder.reset(); }

    void optionsCopyTheirProducts_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QStringList>("expected");
        const QString none;
        QTest::newRow("1 geral") << 1 << none << none << QStringList{"000001", "000002", "000003", "000004"};
        QTest::newRow("2 acima de zero: sem 0 e -1") << 2 << none << none << QStringList{"000001", "000002"};
        // 8 < 9 listed, 10 not; an empty minimum counts as 0, so only -1 falls under it.
        QTest::newRow("3 abaixo do mínimo") << 3 << none << none << QStringList{"000001", "000004"};
        QTest::newRow("4 por grupo") << 4 << "LENTES" << none << QStringList{"000001"};
        QTest::newRow("5 por marca") << 5 << none << "ZEISS" << QStringList{"000001", "000004"};
        QTest::newRow("6 tabela por código") << 6 << none << none << QStringList{"000001", "000002", "000004"};
        QTest::newRow("9 tabela por marca") << 9 << none << "GENÉRICO" << QStringList{};
        QTest::newRow("11 sem grupo: os sem grupo") << 11 << none << none << QStringList{"000004"};
        QTest::newRow("12 por grupo alfabética") << 12 << "ARMAÇÕES" << none << QStringList{"000002"};
        QTest::newRow("13 agrupadas") << 13 << "LENTES" << none << QStringList{"000001", "000002", "000004"};
    }
    void optionsCopyTheirProducts()
    {
        QFETCH(int, option);
        QFETCH(QString, group);
        QFETCH(QString, brand);
        QFETCH(QStringList, expected);
        fixture();
        const ReportFill f = fillProductReport(option, {"ÓTICA VISÃO", productReportRate(), group, brand});
        QVERIFY2(f.result.ok, qPrintable(f.result.message));
        QVERIFY(f.refusal.isEmpty());
        const auto rows = workRows();
        QCOMPARE(codes(rows), expected);
        QCOMPARE(f.rows, expected.size());
        for (const auto& r : rows) QCOMPARE(r["NOME"].toString(), QString("ÓTICA VISÃO"));
        if (option == 1) QCOMPARE(rows[0]["PRODUTO"].toString(), QString("REF-000001"));
        if (option == 2) QCOMPARE(rows[0]["PRODUTO"].toString(), QString("PRAT-000001"));
        if (option == 4) QCOMPARE(rows[0]["TP"].toString(), QString("RELATÓRIO POR GRUPO: LENTES"));
        if (option == 13) {
            QCOMPARE(rows[0]["E6"].toString(), QString("ZEISS"));
            QCOMPARE(rows[1]["GRUPO"].toString(), QString("ARMAÇÕES"));
        }
    }

    // 10,00 US$ at a stored rate of 5,256: the rate as shown is 5,26, so 52,60 in every price.
    void dollarPricesAtTheRateShown()
    {
        fixture();
        QCOMPARE(productReportRate(), QString("5,26"));
        for (int option : {6, 8}) {
            QVERIFY(fillProductReport(option, {"", productReportRate(), "", ""}).result.ok);
            const auto rows = workRows();
            QCOMPARE(rows[1]["CODIGO"].toString(), QString("000002"));
            for (const char* f : {"E22", "E18", "E10"}) QCOMPARE(amount(rows[1][f]), QString("52,60"));
            QCOMPARE(amount(rows[0]["E18"]), QString("11,00"));
            QCOMPARE(amount(rows[1]["E8"]), QString("5,00"));   // the cost as stored
        }
        // With no rate on record a dollar price stays empty rather than zero.
        db::Transaction tx(QStringLiteral("DOLAR.Mdb"));
        QVERIFY(tx.exec("DELETE FROM A1"));
        QVERIFY(tx.commit().ok);
        QCOMPARE(productReportRate(), QString());
        QVERIFY(fillProductReport(6, {"", productReportRate(), "", ""}).result.ok);
        const auto rows = workRows();
        QCOMPARE(amount(rows[1]["E22"]), QString("(vazio)"));
        QCOMPARE(amount(rows[0]["E22"]), QString("10,00"));
    }

    void priceTableRenderedToPdf()
    {
        fixture();
        QVERIFY(fillProductReport(6, {"ÓTICA VISÃO", productReportRate(), "", ""}).result.ok);
        report::Request r;
        r.layout = productReportLayout(6);
        r.file = kProductReportFile;
        r.table = kProductReportTable;
        const QString text = pdfText(r);
        QVERIFY2(text.contains("ÓTICA VISÃO") && text.contains("TABELA DE PREÇOS"), qPrintable(text));
        QVERIFY2(text.contains("ARMAÇÃO AVIADOR") && text.contains("52,60"), qPrintable(text));
        QVERIFY2(text.contains("LENTE MULTIFOCAL") && text.contains("12,00"), qPrintable(text));
        QVERIFY2(!text.contains("ESTOJO"), qPrintable(text));
        QVERIFY2(text.contains("Itens: 3"), qPrintable(text));
    }

    // Every layout of the screen opens on its work table (a field it names that the table lacks
    // would fail here, not at the shop).
    void everyLayoutRuns()
    {
        fixture();
        for (int option = 1; option <= kProductOptions; ++option) {
            if (productReportLayout(option).isEmpty()) continue;
            QVERIFY(fillProductReport(option, {"X", productReportRate(), "LENTES", "ZEISS"}).result.ok);
            report::Request r;
            r.layout = productReportLayout(option);
            r.file = kProductReportFile;
            r.table = kProductReportTable;
            const QString text = pdfText(r);
            QVERIFY2(!text.startsWith("FALHOU"), qPrintable(QString::number(option) + text));
        }
    }

    // Option 4 with no group on the product screen: the message, nothing printed, the report screen
    // closed and the focus on the product screen's group box.
    void groupOptionWithoutGroupRefuses()
    {
        fixture();
        QVERIFY(fillProductReport(1, {"", "", "", ""}).result.ok);   // rows of an earlier print
        testing::PrompterScope p;
        testing::ReportRuns runs;
        auto estoque = testing::open<ESTOQUE>();
        bool closed = false;
        whenShown<IMPEESTO>([&](IMPEESTO* d) {
            connect(d, &QDialog::finished, [&closed] { closed = true; });
            testing::child<QRadioButton>(d, "Option4")->setChecked(true);
            testing::click(d, "SSCommand7");
        });
        testing::click(estoque.get(), "Command23");
        QVERIFY(closed);
        QCOMPARE(p->messages(),
                 QStringList{"Para imprimir por grupo, selecione o mesmo na tela do estoque antes da impressão."});
        QVERIFY(runs.list.isEmpty());
        QVERIFY(workRows().isEmpty());
        // The box the window gives the focus back to when it is active again.
        QWidget* box = testing::child(estoque.get(), "E26");
        QVERIFY(estoque->focusWidget() == box || box->isAncestorOf(estoque->focusWidget()));
    }

    // The group and brand typed on the product screen reach the report; the label option opens
    // the label screen by name and closes the report screen.
    void groupFromTheProductScreenAndLabels()
    {
        fixture();
        testing::PrompterScope p;
        p->answer(ui::Answer::No);
        testing::ReportRuns runs;
        auto estoque = testing::open<ESTOQUE>();
        testing::child<QComboBox>(estoque.get(), "E26")->setEditText("LENTES");
        whenShown<IMPEESTO>([](IMPEESTO* d) {
            testing::child<QRadioButton>(d, "Option4")->setChecked(true);
            testing::click(d, "SSCommand7");
            d->reject();
        });
        testing::click(estoque.get(), "Command23");
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("E3"));
        QCOMPARE(runs.list[0].output, report::Output::Printer);
        QCOMPARE(codes(workRows()), QStringList{"000001"});

        g_labelsShown = 0;
        bool closed = false;
        whenShown<IMPEESTO>([&closed](IMPEESTO* d) {
            connect(d, &QDialog::finished, [&closed] { closed = true; });
            testing::child<QRadioButton>(d, "Option14")->setChecked(true);
            testing::click(d, "SSCommand7");
        });
        testing::click(estoque.get(), "Command23");
        QCOMPARE(g_labelsShown, 1);
        QVERIFY(closed);
    }
};

QTEST_MAIN(TestProductReports)
#include "test_product_reports.moc"

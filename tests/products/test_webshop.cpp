// The web shop: the site's addresses, the export into net1, the product screen's site tab and the
// site management screen. Pages "opened" are caught by URL handlers instead of a browser.
#include "products/core/product.h"
#include "products/core/webshop.h"
#include "products/ui/estoque.h"
#include "shell/core/company.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/testing/urlcatcher.h"
#include "common/ui/screens.h"

#include <QDesktopServices>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

using namespace products;

namespace {

// Goes through saveProduct, so the values are texts as typed on the screen, such as "1.234,5". The
// entries of "more" are written last and replace the defaults set above them.
void addProduct(const QString& code, const QString& site, const QMap<QString, QString>& more = {})
{
    Product p;
    p.fields["CODIGO"] = code;
    p.fields["E5"] = "PRODUTO " + code;
    p.fields["S1"] = site;
    for (auto it = more.begin(); it != more.end(); ++it) p.fields[it.key()] = it.value();
    QVERIFY(saveProduct(p).ok);
}

// The order by a1, the product code, lets the tests address the rows by position. A failed read
// gives an empty list as well.
QList<QVariantMap> net1()
{
    return db::selectRows(kSiteFile, "SELECT * FROM net1 ORDER BY a1").value_or(QList<QVariantMap>{});
}

// A leftover row shows whether an export ran: it is gone after one, and still there if the export
// was not started.
void staleRow()
{
    db::Transaction tx(kSiteFile);
    QVERIFY(db::insertRow(tx, kSiteFile, "net1", {{"a1", "VELHO"}}));
    QVERIFY(tx.commit().ok);
}

// The site tab is found by being the last one. Returning its page lets the tests look widgets up
// within that tab instead of in the whole screen.
QWidget* siteTab(ESTOQUE& screen)
{
    auto* tabs = testing::child<QTabWidget>(&screen, "SSTab1");
    tabs->setCurrentIndex(tabs->count() - 1);
    return tabs->currentWidget();
}

} // namespace

// The tests go from the address rule, through the export, to the screen's buttons that use both.
// The catcher is a member and so outlives each single test, recording the addresses that would
// have gone to a browser.
class TestWebshop : public QObject {
    Q_OBJECT
    testing::UrlCatcher catcher;

private slots:
    // QtTest runs this before each test and each data row, so the counts of opened pages start
    // from zero.
    void init() { catcher.opened.clear(); }

    void sitePages_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("page");   // empty: no valid host
        QTest::newRow("bare host") << "loja.com.br" << "http://loja.com.br/pro.asp";
        QTest::newRow("blanks around") << "  loja.com.br " << "http://loja.com.br/pro.asp";
        QTest::newRow("https kept") << "https://loja.com.br" << "https://loja.com.br/pro.asp";
        // Scheme and host come out in lower case, and the path typed after the host gives way to
        // the page's own.
        QTest::newRow("http in capitals, a path") << "HTTP://Loja.com.br/vitrine" << "http://loja.com.br/pro.asp";
        QTest::newRow("port") << "loja.com.br:8080" << "http://loja.com.br:8080/pro.asp";
        QTest::newRow("blank inside") << "loja com br" << "";
        QTest::newRow("scheme only") << "http://" << "";
        // Text that cannot be a host must give an invalid address, not one with the odd characters
        // encoded into it.
        QTest::newRow("shell text") << "\"; rm -rf ~" << "";
        QTest::newRow("empty") << "" << "";
    }
    void sitePages()
    {
        QFETCH(QString, address);
        QFETCH(QString, page);
        const QUrl url = sitePage(address, kSiteProductPage);
        // An invalid QUrl is mapped to an empty text, so the rows without a valid host can state
        // their expectation in the same column.
        QCOMPARE(url.isValid() ? url.toString() : QString(), page);
    }

    void exportRefillsNet1WithMarkedProducts()
    {
        testing::ProgramFolder folder;
        staleRow();
        addProduct("000001", "SIM", {{"E22", "1.234,5"}, {"E26", "SOLAR"}});
        addProduct("000002", "sim");   // must be exactly SIM
        addProduct("000003", "NÃO");
        // The three photos are given out of order and with different names, so a field exported to
        // the wrong column shows up: S5 goes to a6, S2 to foto2 and S4 to foto3.
        addProduct("000004", "SIM", {{"S5", "a.jpg"}, {"S2", "b.jpg"}, {"S4", "c.jpg"}, {"S3", "Novidade"},
                                     {"S6", "SIM"}, {"E22", "12345678,9"}});
        const SiteExport r = exportToSite();
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.exported, 2);
        const auto rows = net1();
        // Two products are marked exactly SIM. A third row here would mean that the leftover row
        // outlived the export.
        QCOMPARE(rows.size(), 2);
        const QVariantMap& plain = rows[0];
        QCOMPARE(plain.value("a1").toString(), QString("000001"));
        QCOMPARE(plain.value("a3").toString(), QString("PRODUTO 000001"));
        // The typed "1.234,5" is exported without the thousands point and with two decimals, and
        // the same price goes to both a4 and a5.
        QCOMPARE(plain.value("a4").toString(), QString("1234,50"));
        QCOMPARE(plain.value("a5").toString(), QString("1234,50"));
        // A product without photos gets placeholder names, and the main photo's differs from the
        // one used for the other two.
        QCOMPARE(plain.value("a6").toString(), QString("semfoto.jpg"));
        QCOMPARE(plain.value("foto2").toString(), QString("semfoto2.jpg"));
        QCOMPARE(plain.value("foto3").toString(), QString("semfoto2.jpg"));
        QCOMPARE(plain.value("a7").toString(), QString("SOLAR"));
        QVERIFY(plain.value("a2").isNull());
        const QVariantMap& full = rows[1];
        QCOMPARE(full.value("a4").toString(), QString("12345678,90"));
        QCOMPARE(full.value("a6").toString(), QString("a.jpg"));
        QCOMPARE(full.value("foto2").toString(), QString("b.jpg"));
        QCOMPARE(full.value("foto3").toString(), QString("c.jpg"));
        QCOMPARE(full.value("geral").toString(), QString("Novidade"));
        QCOMPARE(full.value("DESTAQUE").toString(), QString("SIM"));
    }

    void siteTabExportsAndOpensThePage()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        shell::Company c = shell::company();
        // The company's site is saved before the screen opens, because the tab shows it in SITE
        // from the start.
        c.site = "loja.com.br";
        QVERIFY(shell::saveCompany(c).ok);
        staleRow();
        addProduct("000001", "NÃO");
        auto window = testing::open<ESTOQUE>();
        ESTOQUE& screen = *window;
        QWidget* tab = siteTab(screen);
        QCOMPARE(testing::textOf(tab, "SITE"), QString("loja.com.br"));
        // Confirmed with none marked: net1 ends empty and the page still opens.
        prompter->answer(ui::Answer::Yes);
        testing::click(tab, "Command17");
        QCOMPARE(prompter->last(), QString("Confirma operação?"));
        // The one product is marked NÃO, so the export removes the leftover row and puts nothing
        // in its place.
        QVERIFY(net1().isEmpty());
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("http://loja.com.br/pro.asp")});

        // Not confirmed: nothing.
        staleRow();
        // The earlier Yes is used up and no new answer is given, so the question counts as
        // refused: the leftover row stays and no second page opens.
        testing::click(tab, "Command17");
        QCOMPARE(net1().size(), 1);
        QCOMPARE(catcher.opened.size(), 1);

        // A bad address opens nothing and asks nothing; an empty one does nothing at all.
        prompter->clear();
        testing::fill(tab, "SITE", "loja com br");
        testing::click(tab, "Command17");
        QCOMPARE(prompter->messages(), QStringList{"Endereço do site inválido."});
        testing::child<QLineEdit>(tab, "SITE")->clear();
        testing::click(tab, "Command17");
        // Still the one message from the bad address: the click with an empty SITE added none.
        QCOMPARE(prompter->shown.size(), 1);
        QCOMPARE(catcher.opened.size(), 1);
        QCOMPARE(net1().size(), 1);
    }

    void photoButtonsNeedSiteAndName()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        auto window = testing::open<ESTOQUE>();
        ESTOQUE& screen = *window;
        QWidget* tab = siteTab(screen);
        // The site is checked before the photo's name. Both are missing here, and the message is
        // about the site.
        testing::click(tab, "Command19");
        QCOMPARE(prompter->last(), QString("Não foi encontrado o site para o envio."));
        testing::fill(tab, "SITE", "https://loja.com.br");
        testing::click(tab, "Command20");
        QCOMPARE(prompter->last(), QString("Não foi encontrado o nome da foto para o envio."));
        QVERIFY(catcher.opened.isEmpty());
        // Stands for the file the user picks. The folders and the trailing blank are dropped, so
        // S2 receives "vitrine 2.jpg".
        prompter->answerText("/home/loja/fotos/vitrine 2.jpg ");
        testing::click(tab, "Command22");
        QCOMPARE(testing::textOf(tab, "S2"), QString("vitrine 2.jpg"));
        testing::click(tab, "Command20");
        // The upload page keeps the https typed in SITE, and the two refused clicks before it
        // opened nothing.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("https://loja.com.br/base2.asp")});

        // The tab's fields are saved with the product.
        testing::fill(&screen, "E1", "000009");
        testing::fill(&screen, "E5", "ARMAÇÃO");
        testing::child<QComboBox>(tab, "S6")->setEditText("SIM");
        testing::click(&screen, "Command27");
        const auto p = loadProduct("000009");
        QVERIFY(p);
        QCOMPARE(p->value("S2"), QString("vitrine 2.jpg"));
        QCOMPARE(p->value("S6"), QString("SIM"));
    }
};

QTEST_MAIN(TestWebshop)
#include "test_webshop.moc"

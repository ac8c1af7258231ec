// The site management screen: the products and service orders marked for the site, and the
// exports it runs with its own site address. Pages "opened" are caught instead of a browser.
#include "tests/frontdesk/fixtures.h"
#include "service/ui/sites.h"

#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/testing/urlcatcher.h"

#include <QTableWidget>
#include <QTest>
#include <QUrl>

class TestSites : public QObject {
    Q_OBJECT
    testing::UrlCatcher catcher;

private slots:
    void sitesScreenListsMarkedProductsAndServiceOrders()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        fixtures::product("000002", "LENTE", {{"S1", "SIM"}, {"E19", "10,5"}, {"E22", "1.500"}, {"E29", "f.jpg"}});
        fixtures::product("000003", "ESTOJO", {{"S1", "SIM"}, {"E19", "0,25"}, {"E22", "0,5"}});
        fixtures::product("000001", "ARMAÇÃO", {{"S1", "NÃO"}});
        service::sites screen;
        QCOMPARE(testing::textOf(&screen, "site"), QString());
        testing::click(&screen, "Command36");
        auto* products = testing::child<QTableWidget>(&screen, "Grid1");
        QCOMPARE(products->rowCount(), 2);
        QCOMPARE(testing::gridColumn(&screen, "Grid1", 1), (QStringList{"000002", "000003"}));
        // Costs and prices "###,###.00": no digit before the comma below one.
        QCOMPARE(testing::gridColumn(&screen, "Grid1", 3), (QStringList{"10,50", ",25"}));
        QCOMPARE(testing::gridColumn(&screen, "Grid1", 4), (QStringList{"1.500,00", ",50"}));
        QCOMPARE(testing::gridColumn(&screen, "Grid1", 6), (QStringList{"f.jpg", ""}));

        // No service orders yet: the list stays empty.
        testing::click(&screen, "Command3");
        QCOMPARE(testing::child<QTableWidget>(&screen, "Grid2")->rowCount(), 0);
        // The orders marked for the site are listed.
        {
            db::Transaction tx("OS.Mdb");
            tx.exec("INSERT INTO OS (CODIGO, O1, O18, O21) VALUES ('00002', 'ANA', 'SIM', 'PRONTA'), ('00001', 'BIA', 'NÃO', 'ABERTA')");
            QVERIFY(tx.commit().ok);
        }
        testing::click(&screen, "Command3");
        QCOMPARE(testing::gridColumn(&screen, "Grid2", 1), QStringList{"ANA"});
        QCOMPARE(testing::gridColumn(&screen, "Grid2", 2), QStringList{"PRONTA"});

        // Empty site: neither export does anything.
        prompter->clear();
        testing::click(&screen, "Command2");
        testing::click(&screen, "Command1");
        QVERIFY(prompter->shown.isEmpty());
        QVERIFY(catcher.opened.isEmpty());

        // The service orders' export with the screen's own site.
        {
            db::Transaction tx("OS2.Mdb");
            tx.exec("INSERT INTO OS2 (CODIGO, O1) VALUES ('00012', 'ANA')");
            QVERIFY(tx.commit().ok);
        }
        testing::fill(&screen, "site", "loja.com.br");
        prompter->answer(ui::Answer::Yes);
        testing::click(&screen, "Command2");
        QCOMPARE(prompter->messages(), QStringList{"Confirma operação?"});
        QCOMPARE(db::selectText("osnet.MDB", "SELECT a1 FROM net"), QString("12"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("http://loja.com.br/pro.asp")});
    }
};

QTEST_MAIN(TestSites)
#include "test_sites.moc"

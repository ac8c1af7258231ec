// Every save that fails says why, naming the folder or file and the cause, as the counter sale
// does: here the cause is the data folder seen under another path than its stations record
// (nothing is opened then), and each save answers with that, not a bare "Operação não realizada.".
#include "accounts/core/entry.h"
#include "accounts/core/postings.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "frontdesk/core/salesave.h"
#include "orders/core/reversal.h"
#include "orders/core/save.h"
#include "service/core/closing.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>

using Save = std::function<QString()>;
// Test data travels through QVariant, so the function type must be known to Qt's meta-type system
// before addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(Save)

class TestFailuresNamed : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with savesSayWhy() by name and runs that test once per row. The lambdas
    // are just stored here; each save is called later, when its folder has been prepared.
    void savesSayWhy_data()
    {
        QTest::addColumn<Save>("save");
        // The sheet is filled in like a real sale, so that an incomplete form is not what stops
        // it.
        QTest::newRow("venda balcão") << Save([] {
            frontdesk::SaleSheet s;
            s.form = "DINHEIRO";
            s.lines = {frontdesk::SaleLine{"1", "000001", "ESTOJO", Money::fromReais(10), Money::fromReais(10), {}, {}}};
            return frontdesk::saveSale(s).result.message;
        });
        QTest::newRow("pedido") << Save([] {
            orders::DocumentSheet s;
            s.fields = {{"A1", "MARIA"}, {"A22", "ABERTO"}, {"Combo1", orders::kProposal}, {"RD", orders::kNetworkMode}};
            return orders::saveOrder(s, true, false).result.message;
        });
        // This call returns the result itself, with no wrapper around it as in the saves above.
        QTest::newRow("estorno do pedido") << Save([] {
            return orders::reverseOrder("00001", false, nullptr).message;
        });
        QTest::newRow("FINA em contas") << Save([] {
            accounts::FinaPosting p{accounts::kToAccounts, QDate(2026, 5, 10), "12", Money::fromReais(50), "SINAL", "", "", "ANA"};
            return accounts::postFina(p).result.message;
        });
        // The same posting as the row before with the other destination, since accounts and cash
        // are separate books.
        QTest::newRow("FINA no caixa") << Save([] {
            accounts::FinaPosting p{accounts::kToCash, QDate(2026, 5, 10), "12", Money::fromReais(50), "SINAL", "", "", "ANA"};
            return accounts::postFina(p).result.message;
        });
        QTest::newRow("parcelas do fornecedor") << Save([] {
            return accounts::postInstalments(accounts::InstalmentKind::Payment,
                                             {{"10/06/2026", Money::fromReais(20), accounts::kLineToAccounts}}, "ÓTICA SUL",
                                             "123", "")
                .message;
        });
        QTest::newRow("contas") << Save([] {
            accounts::TypedAccount a;
            a.operation = "Pagar";
            a.amount = "10,00";
            a.history = "ALUGUEL";
            return accounts::saveEntry(a).result.message;
        });
        QTest::newRow("fechamento da O.S.") << Save([] {
            service::ClosingSheet s;
            s.number = "00001";
            s.newPosition = service::kClosedPosition;
            return service::saveClosing(s, "00001").result.message;
        });
    }
    // Every row gets a new folder, so nothing carries over from one save to the next.
    void savesSayWhy()
    {
        QFETCH(Save, save);
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // A path that differs from the one this station uses; recording it in the folder sets up
        // the conflict.
        const QString elsewhere = "/mnt/outra-estacao/otica";
        {
            // The block closes the file before the save runs, so the recorded path is already on
            // disk when it is read.
            QFile f(QDir(folder.path()).filePath("caminho.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(elsewhere.toUtf8() + "\n");
        }
        // The whole message is compared, both paths included, so a save that fails for another
        // reason or gives a general text does not pass.
        QCOMPARE(save(), datafolder::pathConflictMessage(datafolder::stationPath(), elsewhere));
    }
};

// The saves are called without screens, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFailuresNamed)
#include "test_failures_named.moc"

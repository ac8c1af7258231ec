// A long readjustment on one station does not shut the others out of the products file: a read
// or a sale on another connection completes while it runs, however many pages the readjustment
// changes, and the sale's stock change is kept beside the readjusted price.
#include "products/core/pricechain.h"
#include "products/core/product.h"
#include "products/core/readjust.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>

class TestReadjustReaders : public QObject {
    Q_OBJECT
private slots:
    void readsAndSalesGoOnDuringALongReadjustment()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        constexpr int kProducts = 30000;
        QVERIFY(testing::fillTable(products::kProductFile, "ESTO", kProducts, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"E5", QStringLiteral("LENTE ORGÂNICA %1").arg(i)}, {"E26", "LENTES"},
                               {"E8", 100000 + i}, {"E22", 200000 + i}};
        }));

        std::atomic<bool> done{false};
        products::ReadjustResult result;
        QThread* writer = QThread::create([&] {
            // A page cache far smaller than the pages the readjustment changes: without keeping
            // them in memory it would write them into the file mid-way, under the exclusive lock.
            {
                QSqlQuery small(db::connection(products::kProductFile));
                small.exec("PRAGMA cache_size=20");
            }
            result = products::readjust(products::ReadjustBy::Group, "LENTES", products::ReadjustWhat::SalePrice,
                                        Money::fromReais(10), Money());
            db::closeAll();
            done = true;
        });

        // Another station: its own connection, waiting for a lock as the program does, at most a
        // second.
        QString error;
        int reads = 0, sales = 0;
        qint64 slowest = 0, slowestSale = 0;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-station");
            other.setDatabaseName(datafolder::dbPath(products::kProductFile));
            QVERIFY(other.open());
            QVERIFY(db::registerFunctions(other));
            db::waitForLocks(other, 1000);
            writer->start();
            QElapsedTimer t;
            while (!done) {
                t.start();
                QSqlQuery q(other);
                if (!q.exec("SELECT E22 FROM ESTO WHERE CODIGO = '000777'") || !q.next()) {
                    error = q.lastError().text();
                    break;
                }
                q.finish();   // a station's read ends before its sale begins
                slowest = std::max(slowest, t.elapsed());
                ++reads;
                if (sales < 5) {
                    t.start();
                    QSqlQuery sale(other);
                    if (!sale.exec("UPDATE ESTO SET E30 = COALESCE(E30, 0) - 1 WHERE CODIGO = '000778'")) {
                        error = sale.lastError().text();
                        break;
                    }
                    slowestSale = std::max(slowestSale, t.elapsed());
                    ++sales;
                }
                QThread::msleep(2);
            }
            writer->wait();
            other.close();
        }
        QSqlDatabase::removeDatabase("other-station");
        delete writer;
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(result.result.ok);
        QCOMPARE(result.changed, kProducts);
        QVERIFY2(reads > 5, qPrintable(QString::number(reads)));
        QVERIFY2(slowest < 1000, qPrintable(QString::number(slowest)));
        QCOMPARE(sales, 5);
        QVERIFY2(slowestSale < 1000, qPrintable(QString::number(slowestSale)));
        QCOMPARE(db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = '000778'").toInt(), -5);
        QCOMPARE(db::selectText(products::kProductFile, "SELECT E22 FROM ESTO WHERE CODIGO = '000778'").toLongLong(),
                 (Money::fromVariant(200777) + products::percentOf(Money::fromVariant(200777), Money::fromReais(10)))
                     .toVariant()
                     .toLongLong());
        QCOMPARE(db::selectText(products::kProductFile, "SELECT E22 FROM ESTO WHERE CODIGO = '000001'").toLongLong(),
                 220000);
    }
};

QTEST_GUILESS_MAIN(TestReadjustReaders)
#include "test_readjust_readers.moc"

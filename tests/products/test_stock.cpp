// The services that documents moving goods call inside their own transaction: stock change,
// the short product row and the quotation row.
#include "products/core/product.h"
#include "products/core/quotations.h"
#include "products/core/stock.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"

#include <QtTest>
#include <thread>

using namespace products;

namespace {
// The insert commits in its own transaction, so the row is on file before the test opens the
// transaction it is about. A null stock leaves E30 empty, which the "empty stock counts as 0" case
// needs. A failed QVERIFY in here marks the test as failed but returns from this helper alone.
void addProduct(const QString& code, const QVariant& stock)
{
    db::Transaction tx(kProductFile);
    QVERIFY(db::insertRow(tx, kProductFile, "ESTO", {{"CODIGO", code}, {"E5", "LENTE " + code}, {"E30", stock}}));
    QVERIFY(tx.commit().ok);
}

QVariant stock(const QString& code)
{
    const auto rows = db::selectRows(kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code});
    return rows && !rows->isEmpty() ? rows->first().value("E30") : QVariant();
}
} // namespace

// Each test works in a ProgramFolder of its own, opens the transaction itself and hands it to the
// service, then reads the file back once the transaction has ended. The services report an
// outcome, and the caller decides whether everything is committed.
class TestStock : public QObject {
    Q_OBJECT
private slots:
    // Each entry of "changes" is one call within the same transaction, and "after" is the stock
    // expected once all of them are committed.
    void changeStock_data()
    {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QList<double>>("changes");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QVariant>("after");
        const int changed = int(StockChange::Changed);
        // In binary doubles 0.1 + 0.2 gives 0.30000000000000004, so the stored sum has to be
        // rounded to equal 0.3.
        QTest::newRow("0,1 + 0,2 is 0,3") << QVariant(0.1) << QList<double>{0.2} << "000001" << changed << QVariant(0.3);
        // The list holds ten entries of 0.1. Added as plain doubles they end at
        // 0.9999999999999999, so rounding has to keep the error from building up to reach exactly
        // 1.
        QTest::newRow("many tenths") << QVariant(0.0) << QList<double>(10, 0.1) << "000001" << changed << QVariant(1.0);
        // Stock may go negative: 1.5 - 2.5 is stored as -1, not refused or held at 0.
        QTest::newRow("below zero") << QVariant(1.5) << QList<double>{-2.5} << "000001" << changed << QVariant(-1.0);
        QTest::newRow("empty stock counts as 0") << QVariant() << QList<double>{2.5} << "000001" << changed << QVariant(2.5);
        QTest::newRow("code case not counted") << QVariant(3.0) << QList<double>{1} << "abc1" << changed << QVariant(4.0);
        QTest::newRow("unknown code") << QVariant(3.0) << QList<double>{1} << "999999" << int(StockChange::UnknownCode)
                                      << QVariant(3.0);
    }
    void changeStock()
    {
        QFETCH(QVariant, before);
        QFETCH(QList<double>, changes);
        QFETCH(QString, code);
        QFETCH(int, outcome);
        QFETCH(QVariant, after);
        testing::ProgramFolder folder;
        // The row is stored under a code that can differ from the one asked for: "abc1" must find
        // "ABC1", while "999999" finds nothing because the row is 000001.
        const QString stored = code == "abc1" ? "ABC1" : "000001";
        addProduct(stored, before);
        {
            db::Transaction tx(kProductFile);
            // An unknown code is an outcome and not a failure of the transaction: the commit below
            // must succeed in that case too, with the stock still 3.
            for (double c : changes) QCOMPARE(int(products::changeStock(tx, code, c)), outcome);
            QVERIFY(tx.commit().ok);
        }
        // Exactly, not approximately: a stock of 0,30000000000000004 shows as 0,3 but compares wrong.
        QVERIFY2(stock(stored).toDouble() == after.toDouble(), qPrintable(QString::number(stock(stored).toDouble(), 'g', 17)));
        QCOMPARE(stock(stored).isNull(), after.isNull());
    }

    void changeStockRollsBackWithTheCaller()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 5.0);
        {
            // The transaction covers two files, as for a document that writes elsewhere and moves
            // goods too.
            db::Transaction tx({kQuoteFile, kProductFile});
            QCOMPARE(products::changeStock(tx, "000001", 3), StockChange::Changed);
            // Failing the transaction after a successful change makes the commit refuse, and the 3
            // already added must go with it: the stock reads 5, not 8.
            tx.fail("regra do documento");
            QVERIFY(!tx.commit().ok);
        }
        QCOMPARE(stock("000001").toDouble(), 5.0);
        // A transaction that has failed already changes nothing more.
        db::Transaction tx(kProductFile);
        tx.fail("antes");
        QCOMPARE(products::changeStock(tx, "000001", 1), StockChange::Failed);
    }

    // Two stations each adding 1 in their own transactions: neither overwrites the other's sum.
    void twoStationsAddUp()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 0.0);
        const int perStation = 40;
        // Both threads count into this, hence the atomic. The checks wait until the threads are
        // joined, since the QtTest macros belong on the test's own thread.
        std::atomic<int> failures{0};
        auto station = [&] {
            for (int i = 0; i < perStation; ++i) {
                // One transaction for each addition lets the two threads interleave 80 times. If
                // one read the stock before the other's commit and wrote after it, an addition
                // would be lost and the total would fall short of 80.
                db::Transaction tx(kProductFile);
                if (products::changeStock(tx, "000001", 1) != StockChange::Changed || !tx.commit().ok) ++failures;
            }
            // A Qt SQL connection may be used only in the thread that created it, so each station
            // closes its own before its thread ends.
            db::closeAll();
        };
        std::thread a(station), b(station);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(stock("000001").toDouble(), 2.0 * perStation);
    }

    void shortProductRow()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 1.0);
        {
            db::Transaction tx(kProductFile);
            QCOMPARE(addShortProduct(tx, {"L-77", "LENTE AVULSA", "PÇ", Money::fromCents(12990), "LENTES"}),
                     ShortProductAdded::Added);
            // A code already taken leaves the existing row as it was, checked below by its name,
            // and does not fail the transaction: the L-77 row added before it still commits.
            QCOMPARE(addShortProduct(tx, {"000001", "OUTRA", "UN", Money(), ""}), ShortProductAdded::AlreadyExists);
            QVERIFY(tx.commit().ok);
        }
        const auto rows = db::selectRows(kProductFile, "SELECT * FROM ESTO WHERE CODIGO = 'L-77'");
        QVERIFY(rows && rows->size() == 1);
        const QVariantMap r = rows->first();
        QCOMPARE(r.value("E4").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(r.value("E5").toString(), QString("LENTE AVULSA"));
        QCOMPARE(r.value("E6").toString(), QString("PÇ"));
        // Money is stored in ten-thousandths: 12990 cents, or 129,90, becomes 1299000.
        QCOMPARE(r.value("E22").toLongLong(), 1299000LL);
        QCOMPARE(r.value("E23").toString(), QString("REAL"));
        QCOMPARE(r.value("E26").toString(), QString("LENTES"));
        // Stock and E8 stay null instead of becoming 0, as the short row has no value for them.
        QVERIFY(r.value("E30").isNull());
        QVERIFY(r.value("E8").isNull());
        QCOMPARE(loadProduct("000001")->value("E5"), QString("LENTE 000001"));

        db::Transaction tx(kProductFile);
        // A blank code, unlike a repeated one, fails the whole transaction, so the commit after it
        // is refused.
        QCOMPARE(addShortProduct(tx, {"  ", "SEM CÓDIGO", "", Money(), ""}), ShortProductAdded::Failed);
        QVERIFY(!tx.commit().ok);
    }

    void quotationRowsNumberOnInOneTransaction()
    {
        testing::ProgramFolder folder;
        Quotation first;
        first.productCode = "000001";
        QVERIFY(postQuotation(first).stored);
        QCOMPARE(first.number, QString("0000001"));
        QList<Quotation> rows(2);
        {
            db::Transaction tx({kQuoteFile, kProductFile});
            // The loop goes by reference because addQuotation writes the number it assigned into
            // the quotation. The second row must get 0000003 while 0000002 is still uncommitted,
            // so the numbering has to see the rows of its own transaction.
            for (Quotation& q : rows) {
                q.productCode = "000002";
                q.supplier = "ÓTICA FORNECEDORA";
                q.contact = " ";
                q.delivery = " ";
                q.value = Money::fromCents(50);
                q.condition = "NF-123";
                QVERIFY(addQuotation(tx, q));
            }
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(rows[0].number, QString("0000002"));
        QCOMPARE(rows[1].number, QString("0000003"));
        const auto back = loadQuotations("000002");
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[1].condition, QString("NF-123"));
        QCOMPARE(back[1].value, Money::fromCents(50));
        QCOMPARE(back[1].date, QDate::currentDate());
        // A single blank is kept as typed, neither trimmed nor turned into null.
        QCOMPARE(back[1].contact, QString(" "));
    }
};

QTEST_GUILESS_MAIN(TestStock)
#include "test_stock.moc"

// The price base reads: VV by code, the contains search (case folded, wildcards plain), groups.
#include "orders/core/pricebase.h"

#include "common/db.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace orders;

namespace {
// VV takes the given cents and VALOR five times as much, so 10000 stores 100,00 and 500,00. A read
// that took the wrong column would therefore show.
void addItem(const QString& code, const QString& description, qint64 vvCents)
{
    db::Transaction tx(kPriceBaseFile);
    db::insertRow(tx, kPriceBaseFile, QStringLiteral("bs"),
                  {{"CODIGO", code}, {"DESCRICAO", description}, {"VALOR", Money::fromCents(vvCents * 5).toVariant()},
                   {"ps", QStringLiteral("NÃO")}, {"NV", Money().toVariant()}, {"VV", Money::fromCents(vvCents).toVariant()}});
    QVERIFY(tx.commit());
}
} // namespace

// Each test starts with an empty price base in a folder of its own, filled through addItem.
class TestPriceBase : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup()
    {
        // Closes the databases before their folder is released.
        db::closeAll();
        m_folder.reset();
    }

    void dollarsByCode()
    {
        addItem("123", "PLACA MÃE ASUS", 10000);
        addItem("45", "MEMÓRIA 8GB", 2550);
        const auto one = priceBaseDollars("123");
        QVERIFY(one.ok());
        QVERIFY(one->has_value());
        QCOMPARE(**one, Money::fromCents(10000));
        // Codes are compared as text: leading zeros are not dropped here, so "00123" does not find
        // "123". That is an empty result, not a failure.
        const auto none = priceBaseDollars("00123");
        QVERIFY(none.ok() && !none->has_value());
        const auto many = priceBaseDollarsOf({"123", "45", "9"});
        QVERIFY(many.ok());
        // The unknown code "9" is left out of the map instead of appearing with a zero, so callers
        // must check for it.
        QCOMPARE(many->size(), 2);
        QCOMPARE(many->value("45"), Money::fromCents(2550));
    }

    void searchFoldsCaseAndKeepsWildcardsPlain()
    {
        addItem("1", "PLACA MÃE ASUS", 10000);
        addItem("2", "FONTE 500W", 3000);
        addItem("3", "DESCONTO 10% PLACA", 100);
        const auto folded = searchPriceBase(QStringLiteral("placa mãe"));
        QVERIFY(folded.ok());
        // The accent and the words must match, but their case need not.
        QCOMPARE(folded->size(), 1);
        QCOMPARE(folded->first().code, QString("1"));
        const auto percent = searchPriceBase(QStringLiteral("%"));
        QVERIFY(percent.ok());
        // As a wildcard "%" would match all three items; taken literally it finds just the
        // description with "10%".
        QCOMPARE(percent->size(), 1);
        QCOMPARE(percent->first().code, QString("3"));
        const auto all = searchPriceBase(QString());
        QVERIFY(all.ok());
        // An empty search text lists the whole base.
        QCOMPARE(all->size(), 3);
        QCOMPARE(all->first().description, QString("DESCONTO 10% PLACA"));  // description order
    }

    void failedReadIsSaid()
    {
        addItem("1", "PLACA", 100);
        testing::FileLock lock(kPriceBaseFile);
        QVERIFY(lock.ok());
        // With the file locked the result is an error, which callers can tell from "no such code".
        QVERIFY(!priceBaseDollars("1").ok());
        QVERIFY(!searchPriceBase("PL").ok());
    }

    void lineValue_data()
    {
        QTest::addColumn<qint64>("costCents");
        QTest::addColumn<double>("margin");
        QTest::addColumn<qint64>("expectedCents");
        QTest::newRow("no margin") << qint64(12345) << 0.0 << qint64(12345);
        QTest::newRow("10 %") << qint64(10000) << 10.0 << qint64(11000);
        // 3,33 × 1,125 passes half a cent and goes up to 3,75.
        QTest::newRow("rounded to cents") << qint64(333) << 12.5 << qint64(375);  // 3,74625
    }
    void lineValue()
    {
        QFETCH(qint64, costCents);
        QFETCH(double, margin);
        QFETCH(qint64, expectedCents);
        QCOMPARE(priceBaseLineValue(Money::fromCents(costCents), margin), Money::fromCents(expectedCents));
    }
};

QTEST_GUILESS_MAIN(TestPriceBase)
#include "test_pricebase.moc"

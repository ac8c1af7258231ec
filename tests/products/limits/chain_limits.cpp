// The price chain's arithmetic at the limits of its types, built with the undefined-behaviour
// sanitizer (any undefined operation ends the test): every step of the chain over the largest,
// smallest and most precise amounts and percentages a field can hold or be pasted with, and the
// money operations under it. A result past the range is no amount ("fora do limite"), never a
// wrapped or clamped one.
#include "common/money.h"
#include "products/core/pricechain.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace products;

namespace {
const QString kOut = QStringLiteral("fora do limite");

// What a chain field may hold afterwards: a number that reads, or the out-of-range text.
bool readsOrSaysOut(const QString& t) { return t == kOut || readAmount(t).has_value(); }
} // namespace

class TestChainLimits : public QObject {
    Q_OBJECT
private slots:
    void moneyAtItsLimits()
    {
        const Money top = Money::fromRaw(INT64_MAX), bottom = Money::fromRaw(INT64_MIN + 1);
        QVERIFY((top + Money::fromRaw(1)).outOfRange());
        QVERIFY((bottom - Money::fromRaw(1)).outOfRange());
        QCOMPARE((-bottom).raw(), INT64_MAX);
        QVERIFY((-Money::outOfRangeValue()).outOfRange());
        for (double f : {1e308, -1e308, std::numeric_limits<double>::infinity(), std::nan(""), 9.3e14, -9.3e14}) {
            QVERIFY(Money::fromDouble(f).outOfRange());
            QVERIFY(!top.times(f).has_value());
        }
        QCOMPARE(Money::fromDouble(9.1e14).raw(), Q_INT64_C(9100000000000000000));
        QVERIFY((top / 0.5).outOfRange());
        QCOMPARE(Money::outOfRangeValue().toString(), kOut);
        QVERIFY(!Money::parse(QStringLiteral("9999999999999999")).has_value());
        QVERIFY(!Money::parse(QStringLiteral("-922337203685477,58075")).has_value());
        QCOMPARE(Money::parse(QStringLiteral("-922337203685477,5807"))->raw(), -INT64_MAX);
    }

    void percentsAtTheLimits_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<bool>("inRange");
        QTest::newRow("largest of the largest") << qint64(INT64_MAX) << qint64(INT64_MAX) << false;
        QTest::newRow("smallest of the largest") << qint64(INT64_MIN + 1) << qint64(INT64_MAX) << false;
        QTest::newRow("out of range amount") << qint64(INT64_MIN) << qint64(1000000) << false;
        QTest::newRow("100 % of the largest") << qint64(INT64_MAX) << qint64(1000000) << true;
        QTest::newRow("-100 % of the smallest") << qint64(INT64_MIN + 1) << qint64(-1000000) << true;
        QTest::newRow("200 % of the largest") << qint64(INT64_MAX) << qint64(2000000) << false;
        QTest::newRow("a ten-thousandth of a ten-thousandth") << qint64(1) << qint64(1) << true;
    }
    void percentsAtTheLimits()
    {
        QFETCH(qint64, amount);
        QFETCH(qint64, percent);
        QFETCH(bool, inRange);
        const Money share = percentOf(Money::fromRaw(amount), Money::fromRaw(percent));
        QCOMPARE(!share.outOfRange(), inRange);
        QVERIFY(readsOrSaysOut(plainAmount(share)));
        QVERIFY(readsOrSaysOut(displayAmount(share).remove('.')));
    }

    // Each step of the chain over fields that hold the extremes a box can be pasted with.
    void chainOverTheExtremes_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        const QStringList amounts{"922337203685477,5807", "-922337203685477,5807", "999999999999999", "0,0001",
                                  "-0,0001", "0", "1.234,5678"};
        const QStringList percents{"999999999999999", "-999999999999999", "0,0001", "100", "-100", "0"};
        for (const QString& a : amounts)
            for (const QString& p : percents) QTest::newRow(qPrintable(a + " @ " + p)) << a << p;
    }
    void chainOverTheExtremes()
    {
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        ChainFields f;
        f.e8 = amount;
        f.e11 = f.e13 = f.e20 = f.g1 = f.g2 = percent;
        f.e12 = f.e14 = f.e21 = amount;
        chain::leaveE8(f);
        chain::leaveE11(f);
        chain::leaveE13(f);
        chain::enterE19(f);
        chain::leaveE19(f);
        chain::leaveE20(f);
        chain::enterE22(f);
        chain::leaveE22(f);
        chain::leaveG1(f);
        chain::leaveG2(f);
        // The price typed over: the margin derived from it.
        f.e20 = QStringLiteral("0,00");
        f.e22 = amount;
        chain::leaveE22(f);
        // Each field is as it was given (a pasted text past the range does not read) or a result.
        for (const QString& t : {f.e8, f.e12, f.e14, f.e19, f.e21, f.e22, f.e18, f.e10})
            QVERIFY2(t == amount || readsOrSaysOut(t), qPrintable(t));
    }
};

QTEST_GUILESS_MAIN(TestChainLimits)
#include "chain_limits.moc"

// The cost-to-price chain, step by step on the field events, and the automatic code rule.
#include "products/core/pricechain.h"
#include "products/core/product.h"

#include <QtTest>

using namespace products;

namespace {
// Turns a script name into the address of that member inside the caller's f, so one lookup serves
// both typing and checking. Names are case-sensitive: "e20" is known, "E20" is not and gives
// nullptr.
QString* field(ChainFields& f, const QString& name)
{
    static const QMap<QString, QString ChainFields::*> map{
        {"E8", &ChainFields::e8},   {"E11", &ChainFields::e11}, {"E12", &ChainFields::e12}, {"E13", &ChainFields::e13},
        {"E14", &ChainFields::e14}, {"E19", &ChainFields::e19}, {"e20", &ChainFields::e20}, {"e21", &ChainFields::e21},
        {"E22", &ChainFields::e22}, {"G1", &ChainFields::g1},   {"E18", &ChainFields::e18}, {"G2", &ChainFields::g2},
        {"E10", &ChainFields::e10}};
    // The contains() test comes first because value() on an absent name gives a null member
    // pointer, which must not be applied to f.
    return map.contains(name) ? &(f.*map.value(name)) : nullptr;
}

// Fires one event on f through a table keyed by the joined words, such as "leave E8". A failed
// QVERIFY2 leaves only this helper, so chain() goes on with the next step although the row is
// already marked as failed.
void run(ChainFields& f, const QString& event, const QString& name)
{
    static const QMap<QString, void (*)(ChainFields&)> events{
        {"leave E8", chain::leaveE8},   {"leave E11", chain::leaveE11}, {"leave E13", chain::leaveE13},
        {"enter E19", chain::enterE19}, {"leave E19", chain::leaveE19}, {"leave e20", chain::leaveE20},
        {"enter E22", chain::enterE22}, {"leave E22", chain::leaveE22}, {"leave G1", chain::leaveG1},
        {"leave G2", chain::leaveG2}};
    const QString key = event + ' ' + name;
    QVERIFY2(events.contains(key), qPrintable("no event " + key));
    events.value(key)(f);
}
} // namespace

class TestPriceChain : public QObject {
    Q_OBJECT
private slots:
    // A script of steps: "E8=10,00" types a text, "leave E8" / "enter E19" fire an event,
    // "E12?1" checks a field's text.
    void chain_data()
    {
        QTest::addColumn<QString>("script");
        // Both percentages at the end work on E19, not on E22: 11,5 plus 10% is 12,65 and 11,5
        // plus 20% is 13,8.
        QTest::newRow("worked example forward")
            << "E8=10,00; leave E8; E11=10; leave E11; E12?1; E13=5; leave E13; E14?0,5; enter E19; E19?11,5;"
               "e20=30; leave e20; e21?3,45; enter E22; E22?14,95; G1=10; leave G1; E18?12,65;"
               "G2=20; leave G2; E10?13,8";
        // The margin is 15,00 - 10,00 = 5, which is 50% of E8. Entering E22 then adds that 5 to
        // E19, so 11,50 becomes 16,5 and the typed 15,00 is lost.
        QTest::newRow("margin from a typed price, over the initial cost")
            << "e20=0,00; E8=10,00; E19=11,50; E22=15,00; leave E22; e21?5; e20?50; enter E22; E22?16,5";
        QTest::newRow("margin from price rounded to two decimals")
            << "e20=0,00; E8=3,00; E19=3,00; E22=4,00; leave E22; e21?1; e20?33,33";
        QTest::newRow("freight changed to zero clears its value")
            << "E8=10,00; E12=1; E11=0; leave E11; E12?0";
        QTest::newRow("charges changed to zero keep their value")
            << "E8=10,00; E14=0,5; E13=0; leave E13; E14?0,5";
        // Entering E22 again gives 11,5 + 3,45 and discards the typed 99,00. Entering E19 then
        // gives 20 + 1 + 0,5 = 21,5, still with the freight worked out from the old cost.
        QTest::newRow("a later initial cost changes nothing until the fields are entered again")
            << "E8=10,00; E11=10; leave E11; E13=5; leave E13; enter E19; e20=30; leave e20; enter E22;"
               "E8=20,00; leave E8; E19?11,5; E22?14,95; E22=99,00; enter E22; E22?14,95; enter E19; E19?21,5";
        // The text matters, not just the number: "0" blocks the derivation, while the "0,00" of
        // the earlier rows lets it happen.
        QTest::newRow("margin typed as 0 is not derived from the price")
            << "e20=0; e21=7; E8=10,00; E22=15,00; leave E22; e20?0; e21?7";
        QTest::newRow("margin already present is kept")
            << "e20=30; e21=3; E8=10,00; E22=15,00; leave E22; e20?30; e21?3";
        // The percentage would be divided by E8, so with a zero cost both margin fields must stay
        // as they were.
        QTest::newRow("zero initial cost: no margin from price")
            << "e20=0,00; e21=2; E8=0,00; E22=15,00; leave E22; e20?0,00; e21?2";
        QTest::newRow("unreadable amount skips the step")
            << "E8=,; E12=4; E11=10; leave E11; E12?4; E8?,";
        QTest::newRow("empty fields become 0,00 on leaving")
            << "E8=; leave E8; E8?0,00; E11=; leave E11; E11?0,00; E12?0; E19=; leave E19; E19?0,00;"
               "E22=; leave E22; E22?0,00; G1=; leave G1; G1?0,00";
        QTest::newRow("thousands separator read")
            << "E8=1.234,50; E11=10; leave E11; E12?123,45";
        QTest::newRow("more than two decimals carried")
            << "E8=1,25; E11=10; leave E11; E12?0,125; E14=0; enter E19; E19?1,375";
        // 67.771,52505 at four places is a tie (to even: ...5250), not the ...5251 a binary 44,7 gives.
        QTest::newRow("a percentage applied in decimal, ties to even")
            << "E19=1516,1415; e20=44,7; leave e20; e21?677,7152; G1=44,7; leave G1; E18?2193,8567";
    }
    void chain()
    {
        QFETCH(QString, script);
        // One set of fields lasts for the whole script, so each step sees what the earlier ones
        // left.
        ChainFields f;
        for (QString step : script.split(';', Qt::SkipEmptyParts)) {
            step = step.trimmed();
            if (step.startsWith("leave ") || step.startsWith("enter ")) {
                // Both event words have five letters, so the field name starts at position 6,
                // after the space.
                run(f, step.left(5), step.mid(6));
                continue;
            }
            const bool check = step.contains('?');
            const QString name = step.section(check ? '?' : '=', 0, 0);
            // Takes everything after the first separator; "E8=" therefore types an empty text.
            const QString text = step.section(check ? '?' : '=', 1);
            QString* target = field(f, name);
            QVERIFY2(target, qPrintable("no field " + name));
            if (check) QCOMPARE(*target, text);
            else *target = text;
        }
    }

    void amountTexts_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("display");
        // Raw amounts count ten-thousandths, so 10000 is 1. The plain form drops trailing zeros
        // and grouping; the display form keeps at least two decimals.
        QTest::newRow("whole") << qint64(10000) << "1" << "1,00";
        QTest::newRow("half") << qint64(115000) << "11,5" << "11,50";
        QTest::newRow("grouped") << qint64(12345000) << "1234,5" << "1.234,50";
        QTest::newRow("four places") << qint64(1250) << "0,125" << "0,125";
        QTest::newRow("negative") << qint64(-25000) << "-2,5" << "-2,50";
        QTest::newRow("zero") << qint64(0) << "0" << "0,00";
    }
    void amountTexts()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, plain);
        QFETCH(QString, display);
        QCOMPARE(plainAmount(Money::fromRaw(raw)), plain);
        QCOMPARE(displayAmount(Money::fromRaw(raw)), display);
        QCOMPARE(Money::parse(display)->raw(), raw);
    }

    void automaticCode_data()
    {
        QTest::addColumn<QString>("greatest");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty table") << "" << "000001";
        QTest::newRow("after 000123") << "000123" << "000124";
        QTest::newRow("letters only") << "ABC" << "000001";
        // Only the digits before the first letter count: 12 gives 13, padded to six places.
        QTest::newRow("leading digits") << "12AB" << "000013";
        // Six digits is a minimum width, so the number grows instead of wrapping or being cut.
        QTest::newRow("beyond six digits") << "999999" << "1000000";
    }
    void automaticCode()
    {
        QFETCH(QString, greatest);
        QFETCH(QString, next);
        QCOMPARE(codeAfterGreatest(greatest), next);
    }
};

QTEST_GUILESS_MAIN(TestPriceChain)
#include "test_pricechain.moc"

// What an order or budget holds: the prices a look-up puts on a line, the kit launch and its
// take-back, the totals chain and the receipts plan's instalments.
#include "tests/frontdesk/fixtures.h"

#include "common/testing/testing.h"
#include "orders/core/items.h"

using namespace orders;

Q_DECLARE_METATYPE(products::DocumentProduct)

namespace {

// Only the first part carries a price and a commission. Its 10 is the percentage the whole kit row
// earns, while its 10,00 gives way to the price typed in the entry.
QList<frontdesk::KitRow> threeParts()
{
    return {{"L1", "LENTE", 2, Money::parse("10,00"), 10}, {"F1", "FLANELA", 1, {}, {}}, {"E1", "ESTOJO", 1, {}, {}}};
}

// The braces fill ItemEntry by position, so the order must match its fields. IPI and commission
// left out are empty texts, which a launch turns into "0" and "0,00" on the line.
ItemEntry entry(const QString& qty, const QString& code, const QString& description, const QString& price,
                const QString& ipi = {}, const QString& commission = {})
{
    return {qty, code, description, "UN", price, ipi, commission};
}

} // namespace

class TestItems : public QObject {
    Q_OBJECT
private slots:
    void prices_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expected");   // "-" keeps P6
        // 10,00 x 5,43 = 54,30, written without its last zero.
        QTest::newRow("dollar table 2 at 5,43") << "TABELA 2" << "PEDIDO" << QString::fromUtf8("DÓLAR") << "54,3";
        // 1,2401 x 5,43 = 6,733743, cut to four places and not to cents.
        QTest::newRow("dollar kept to four places") << "TABELA 3" << "PEDIDO" << QString::fromUtf8("DÓLAR") << "6,7337";
        QTest::newRow("real table 1") << "TABELA 1" << "PROPOSTA" << "REAL" << "12,5";
        // On a purchase order the cost of 7,00 is used and the table named in the row has no say.
        QTest::newRow("purchase order at cost") << "TABELA 1" << "ORD.COMPRA" << "REAL" << "7";
        // The cost follows the currency too: 7,00 x 5,43 = 38,01.
        QTest::newRow("purchase order cost in dollars") << "TABELA 2" << "ORD.COMPRA" << QString::fromUtf8("DÓLAR") << "38,01";
        QTest::newRow("unknown currency keeps the price") << "TABELA 1" << "PEDIDO" << "EURO" << "-";
        QTest::newRow("empty currency keeps the price") << "TABELA 1" << "PEDIDO" << "" << "-";
    }
    void prices()
    {
        QFETCH(QString, table);
        QFETCH(QString, type);
        QFETCH(QString, currency);
        QFETCH(QString, expected);
        products::DocumentProduct p;
        p.currency = currency;
        p.price1 = Money::parse("12,50");
        p.price2 = Money::parse("10,00");
        p.price3 = Money::parse("1,2401");
        p.cost = Money::parse("7,00");
        // The rate as the label shows it is what multiplies (5,43 of a stored 5,4321).
        const auto got = itemPrice(p, table, type, "5,43");
        // A look-up that gives no price comes back empty and reads as "-" here, so the same
        // comparison covers the rows where P6 must stay as it was.
        QCOMPARE(got.value_or("-"), expected);
    }

    void kitLaunchAndTakeBack()
    {
        DocumentBody body;
        QCOMPARE(launchItem(body, entry("1", "A1", "ARMAÇÃO", "100,00", "10", "5"), QList<frontdesk::KitRow>{}).outcome,
                 Launch::Added);
        // The launch adds four lines, the kit's own row and then its three parts, to the frame
        // already there.
        const Launched k = launchItem(body, entry("2", kKitCode, "KIT LIMPEZA", "54,30"), threeParts());
        QCOMPARE(k.outcome, Launch::Added);
        QCOMPARE(body.lines.size(), 5);
        // 2 x 54,30 = 108,60, and the first part's 10 % of that is 10,86.
        QCOMPARE(body.lines.at(1).cells(), (QStringList{"2", "KIT", "KIT LIMPEZA", "UN", "54,30", "108,60", "10,86", "0"}));
        // Two per kit times two kits makes 4. The ">" marks the description of a component, and
        // its zero price and subtotal keep it from adding to the products.
        QCOMPARE(body.lines.at(2).cells(), (QStringList{"4", "L1", ">LENTE", " ", "0,00", "0,00", "0", "0"}));
        QVERIFY(body.lines.at(3).component && body.lines.at(4).component);
        // The kit counts once in pieces, products and commission.
        QCOMPARE(body.totals.pieces, QString("3"));
        QCOMPARE(body.totals.products, QString("208,60"));
        QCOMPARE(body.totals.total, QString("218,60"));   // IPI 10 % of the frame
        QCOMPARE(body.totals.commission, QString("15,86"));
        // Taking the kit row back takes its components with it.
        const auto back = takeBackItem(body, 1);
        QVERIFY(back);
        QCOMPARE(back->code, kKitCode);
        QCOMPARE(back->quantity, QString("2"));
        QCOMPARE(body.lines.size(), 1);
        QCOMPARE(body.totals.pieces, QString("1"));
        QCOMPARE(body.totals.products, QString("100,00"));
        QCOMPARE(body.totals.commission, QString("5,00"));
    }

    // The same body serves all the refusals, since a refused launch must leave it without lines.
    // An empty quantity has an outcome of its own, while "0" or a missing code gives Nothing.
    void launchRefusals()
    {
        DocumentBody body;
        QCOMPARE(launchItem(body, entry("", "A1", "X", "1"), QList<frontdesk::KitRow>{}).outcome, Launch::NeedQuantity);
        QCOMPARE(launchItem(body, entry("0", "A1", "X", "1"), QList<frontdesk::KitRow>{}).outcome, Launch::Nothing);
        QCOMPARE(launchItem(body, entry("1", "", "X", "1"), QList<frontdesk::KitRow>{}).outcome, Launch::Nothing);
        // Two commas make the price unreadable, which is refused; an empty price, further down, is
        // accepted.
        QCOMPARE(launchItem(body, entry("1", "A1", "X", "1,2,3"), QList<frontdesk::KitRow>{}).outcome, Launch::BadPrice);
        QVERIFY(body.lines.isEmpty());
        // "0,00" is not "0": a line of no quantity; an empty price is 0,00; ,40 shows without its zero.
        QCOMPARE(launchItem(body, entry("0,00", "A1", "X", ""), QList<frontdesk::KitRow>{}).outcome, Launch::Added);
        QCOMPARE(launchItem(body, entry("1", "B1", "Y", "0,40"), QList<frontdesk::KitRow>{}).outcome, Launch::Added);
        QCOMPARE(body.lines.at(0).subtotal, QString(",00"));
        QCOMPARE(body.lines.at(1).subtotal, QString(",40"));
        QCOMPARE(body.lines.at(1).commission, QString("0,00"));
        QCOMPARE(body.lines.at(1).ipi, QString("0"));
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("steps");   // launch:<price> ipi:<typed> discount:<pct> surcharge:<pct> commission:<pct>
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("surcharge");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("commission");
        // Both percentages are taken on the products alone: 10 % of 1000 is 100 and 5 % is 50.
        // With the IPI the total is 1000 + 50 - 100 + 50 = 1000.
        QTest::newRow("worked example")
            << QStringList{"launch:1000", "ipi:50", "discount:10", "surcharge:5"} << "100" << "50" << "1.000,00" << "0,00";
        // Leaving the discount box a second time must neither drop the surcharge nor apply the
        // discount twice.
        QTest::newRow("discount after the surcharge keeps it")
            << QStringList{"launch:1000", "ipi:50", "discount:10", "surcharge:5", "discount:10"} << "100" << "50"
            << "1.000,00" << "0,00";
        // With the surcharge gone, 1000 + 50 - 100 = 950.
        QTest::newRow("surcharge back to 0")
            << QStringList{"launch:1000", "ipi:50", "discount:10", "surcharge:5", "surcharge:0"} << "100" << "0"
            << "950,00" << "0,00";
        // The percentage stays and the amount follows the new sum: 10 % of 1100 is 110, which
        // leaves 990.
        QTest::newRow("a launch keeps the discount")
            << QStringList{"launch:1000", "discount:10", "launch:100"} << "110" << "0" << "990,00" << "0,00";
        // The discount, 3,329667, keeps four places as 3,3297, while the total is rounded to
        // cents: 99,99 - 3,3297 = 96,6603, shown as 96,66.
        QTest::newRow("3,33 % of 99,99") << QStringList{"launch:99,99", "discount:3,33"} << "3,3297" << "0" << "96,66"
                                         << "0,00";
        // The percentage is taken after the discount: 5 % of 950 is 47,50, where the products
        // alone would give 50.
        QTest::newRow("commission 5 % of 950,00")
            << QStringList{"launch:1000", "discount:5", "commission:5"} << "50" << "0" << "950,00" << "47,50";
        // The line's own 3 % of 1000 gives 30,00. The text typed decides, not its value: "0"
        // leaves the lines' commission standing, while "0,00" in the next row replaces it with
        // nothing.
        QTest::newRow("commission 0 keeps the lines'")
            << QStringList{"launch:1000:3", "commission:0"} << "0" << "0" << "1.000,00" << "30,00";
        QTest::newRow("commission 0,00 clears it")
            << QStringList{"launch:1000:3", "commission:0,00"} << "0" << "0" << "1.000,00" << "0,00";
    }
    // Plays the steps in order on one body. Each typed step sets its field first and then calls
    // the matching leave function, which reads it and brings the totals up to date; the totals are
    // compared only after the last step.
    void totals()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, discount);
        QFETCH(QString, surcharge);
        QFETCH(QString, total);
        QFETCH(QString, commission);
        DocumentBody body;
        int n = 0;
        for (const QString& step : steps) {
            const QStringList p = step.split(':');
            if (p[0] == "launch") {
                // The counter gives each launch its own code. value(2) yields an empty text when
                // the step names no commission, where p[2] would run past the end of the list.
                const Launched l = launchItem(body, entry("1", QString("C%1").arg(++n), "X", p[1], {}, p.value(2)),
                                              QList<frontdesk::KitRow>{});
                QCOMPARE(l.outcome, Launch::Added);
            } else if (p[0] == "ipi") {
                body.totals.ipi = p[1];
                leaveIpi(body.totals);
            } else if (p[0] == "discount") {
                body.totals.discountPct = p[1];
                leaveDiscount(body.totals);
            } else if (p[0] == "surcharge") {
                body.totals.surchargePct = p[1];
                leaveSurcharge(body.totals);
            } else if (p[0] == "commission") {
                body.totals.commissionPct = p[1];
                leaveCommissionPct(body.totals);
            }
        }
        QCOMPARE(body.totals.discount, discount);
        QCOMPARE(body.totals.surcharge, surcharge);
        QCOMPARE(body.totals.total, total);
        QCOMPARE(body.totals.commission, commission);
    }

    // The sixth cell is the subtotal and the last one the IPI percentage. Only the first line
    // counts, 10 % of 10,00; the empty percentage and the subtotal "abc" each add nothing and do
    // not stop the sum.
    void ipiTotalCountsUnreadableCellsAsZero()
    {
        QList<ItemLine> lines{ItemLine::fromCells({"1", "A", "X", "", "10,00", "10,00", "0", "10"}),
                              ItemLine::fromCells({"1", "B", "Y", "", "10,00", "10,00", "0", ""}),
                              ItemLine::fromCells({"1", "C", "Z", "", "", "abc", "0", "10"})};
        QCOMPARE(ipiTotal(lines), QString("1,00"));
    }

    void instalmentsAddUpToTheTotal()
    {
        QCOMPARE(instalmentValue("100,00", "3"), QString("33,33"));
        // With no instalments there is nothing to divide by, so the result is an empty text.
        QCOMPARE(instalmentValue("100,00", "0"), QString());
        // The due dates are 30 days apart, not a calendar month: 10/01, 09/02, 11/03. The last row
        // takes up the rounding, 100,00 - 2 x 33,33 = 33,34, so that the plan adds up to the
        // total.
        const auto rows = instalments(QDate(2025, 1, 10), 3, "BOLETO", "NF", kToAccounts, *Money::parse("33,33"),
                                      *Money::parse("100,00"), "00012");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).cells(), (QStringList{"10/01/2025", "BOLETO", "1NF/00012", "CONTAS", "33,33"}));
        QCOMPARE(rows.at(1).due, QString("09/02/2025"));
        QCOMPARE(rows.at(2).due, QString("11/03/2025"));
        QCOMPARE(rows.at(2).amount, QString("33,34"));
        QCOMPARE(receiptsTotal(rows), QString("100,00"));
        // A value typed by hand is taken as it is, every row.
        const auto typed = instalments(QDate(2025, 1, 10), 2, "", "", kToCash, *Money::parse("40,00"),
                                       *Money::parse("100,00"), "");
        QCOMPARE(typed.at(1).amount, QString("40,00"));
        // The row number and the slash remain even when document and order number are both empty.
        QCOMPARE(typed.at(1).document, QString("2/"));
        // A single receipt row has no instalment number in front of its document.
        QCOMPARE(receiptRow(QDate(2025, 1, 10), "", "NF", kToCash, Money(), "00012").document, QString("NF/00012"));
    }
};

// Runs on a QCoreApplication without a display, so no test in this class may create a widget.
QTEST_GUILESS_MAIN(TestItems)
#include "test_items.moc"

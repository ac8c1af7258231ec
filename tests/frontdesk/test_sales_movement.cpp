// The sales movement of a period, its commission and ranking, the lines of one seller or
// customer, the per-product sheet of the ranking screen and the rows of their prints.
#include "frontdesk/core/salesmovement.h"

#include "common/core/instance.h"
#include "common/testing/testing.h"
#include "fixtures.h"
#include "salesdata.h"

#include <QtTest>

using namespace frontdesk;
using salesdata::Item;
using salesdata::sale;

namespace {

// The period under test is March 2026 with its last day counted: sales dated kTo are expected in
// the totals, and one dated the day after is not. kIn lies inside the period and kBefore falls in
// the month before it.
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);
const QDate kIn(2026, 3, 10), kBefore(2026, 2, 27);

// Compares sellers through the text of their cells, so one QCOMPARE checks row order, number
// format and the difference between an empty commission and "0,00".
QList<QStringList> cellsOf(const QList<SellerTotal>& s)
{
    QList<QStringList> out;
    for (const auto& x : s) out << sellerCells(x);
    return out;
}

// Each row reads quantity, code, description, in ranking order. The quantity is text padded with
// zeros to at least five digits.
QList<QStringList> rankOf(const QList<RankedProduct>& r)
{
    QList<QStringList> out;
    for (const auto& x : r) out << rankCells(x);
    return out;
}

// Reads back only the rows written under this process's instance id, so a row planted for another
// station does not show up in the sizes checked. ORDER BY N makes the indexes used by the tests
// stable.
QList<QVariantMap> printRows()
{
    return *db::selectRows(kMovementPrintFile, "SELECT * FROM Rela14 WHERE INSTANCE = ? ORDER BY N",
                           {workrows::instanceId()});
}

} // namespace

// Every test stores its own sales in a folder of its own, which is why they can all start again at
// sale 000001 and expect exact totals.
class TestSalesMovement : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    // Qt Test calls this before each test function, and a failed check here keeps that function
    // from running without its folder.
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    // Runs after each test, failed ones included. Releasing the folder here matters because the
    // assignment in init() builds the new folder before it would destroy an old one, so two would
    // otherwise exist at once.
    void cleanup() { m_folder.reset(); }

    // A sale of three lines with a 10 % discount: once in the seller and payment-form totals (its
    // total after the discount), three times in the lines (before it).
    void threeLineSaleWithDiscount()
    {
        // The lines add up to 300,00 (100,00 + 2 x 50,00 + 100,00), and 270,00 is the sale's total
        // after 10 %. The third item gives no cost.
        sale("000001", kIn, "ANA", "JOSÉ", "DINHEIRO", "270,00",
             {{"000001", "ARMAÇÃO", 1, "100,00", "40,00"}, {"000002", "LENTE", 2, "50,00", "20,00"},
              {"000003", "ESTOJO", 1, "100,00"}});
        QString error;
        const auto m = salesMovement(kFrom, kTo, &error);
        QVERIFY2(m, qPrintable(error));
        // Adding the total once per line would give 810,00 here. The commission is empty because
        // this test registers no seller ANA.
        QCOMPARE(cellsOf(m->sellers), (QList<QStringList>{{"ANA", "270,00", ""}}));
        QCOMPARE(m->sellersTotal.toString(), QString("270,00"));
        QCOMPARE(m->forms.size(), 1);
        QCOMPARE(formCells(m->forms[0]), (QStringList{"DINHEIRO", "270,00"}));
        QCOMPARE(m->formsTotal.toString(), QString("270,00"));
        QCOMPARE(m->lines.lines.size(), 3);
        // In description order; an empty cost counts as 0.
        QCOMPARE(lineCells(m->lines.lines[0]),
                 (QStringList{"000001", "000001", "ARMAÇÃO", "1", "100,00", "100,00", "40,00", "40,00", "60,00"}));
        QCOMPARE(lineCells(m->lines.lines[1]),
                 (QStringList{"000001", "000003", "ESTOJO", "1", "100,00", "100,00", "0,00", "0,00", "100,00"}));
        QCOMPARE(lineCells(m->lines.lines[2]),
                 (QStringList{"000001", "000002", "LENTE", "2", "50,00", "100,00", "20,00", "40,00", "60,00"}));
        // These sums come from the lines, before the discount: cost is 40,00 + 2 x 20,00 + 0,00 =
        // 80,00, and the result is 300,00 - 80,00 = 220,00, not 190,00.
        QCOMPARE(m->lines.sale.toString(), QString("300,00"));
        QCOMPARE(m->lines.cost.toString(), QString("80,00"));
        QCOMPARE(m->lines.result().toString(), QString("220,00"));
        QCOMPARE(m->sales.size(), 1);
        QCOMPARE(saleCells(m->sales[0]), (QStringList{"10/03/2026", "000001", "JOSÉ", "ANA", "270,00", "DINHEIRO"}));
    }

    // Every seller and payment form of the table has a row, whatever its dates; the commission
    // comes from the seller's SALA rate.
    void sellersFormsAndCommission()
    {
        // BETO is left unregistered on purpose, to tell a seller without a rate from CAIO, who has
        // a rate but no sale in the period.
        salesdata::seller("0001", "ANA", "5");
        salesdata::seller("0002", "CAIO", "3");
        sale("000001", kIn, "ANA", "JOSÉ", "DINHEIRO", "600,00", {{"000001", "ARMAÇÃO", 1, "600,00"}});
        // The seller in lower case must join ANA's row, and the date is the last day of the
        // period.
        sale("000002", kTo, "ana", "MARIA", "CARNÊ", "400,00", {{"000001", "ARMAÇÃO", 1, "400,00"}});
        sale("000003", kIn, "BETO", "JOSÉ", "DINHEIRO", "80,00", {{"000002", "LENTE", 1, "80,00"}});
        // CAIO and CHEQUE occur only in this sale and the next, one on each side of the period.
        // Their rows must still appear, with zero totals.
        sale("000004", kBefore, "CAIO", "JOSÉ", "CHEQUE", "99,00", {{"000002", "LENTE", 1, "99,00"}});
        sale("000005", kTo.addDays(1), "CAIO", "JOSÉ", "CHEQUE", "99,00", {{"000002", "LENTE", 1, "99,00"}});
        QString error;
        const auto m = salesMovement(kFrom, kTo, &error);
        QVERIFY2(m, qPrintable(error));
        // ANA has 600,00 + 400,00 = 1.000,00, and 5 % of that is 50,00. BETO's commission is empty
        // for want of a rate, while CAIO's is 3 % of nothing, shown as "0,00".
        QCOMPARE(cellsOf(m->sellers),
                 (QList<QStringList>{{"ANA", "1.000,00", "50,00"}, {"BETO", "80,00", ""}, {"CAIO", "0,00", "0,00"}}));
        QCOMPARE(m->sellersTotal.toString(), QString("1.080,00"));
        QCOMPARE(m->commissionTotal.toString(), QString("50,00"));
        QList<QStringList> forms;
        for (const auto& f : m->forms) forms << formCells(f);
        QCOMPARE(forms, (QList<QStringList>{{"CARNÊ", "400,00"}, {"CHEQUE", "0,00"}, {"DINHEIRO", "680,00"}}));
        QCOMPARE(m->formsTotal.toString(), QString("1.080,00"));
        QCOMPARE(m->sales.size(), 3);
    }

    // One row per product code with the whole quantity, ordered by the quantity as a number.
    void rankingByCodeAndQuantity()
    {
        // 99999 and 100000 are chosen because, compared as text, "99999" would rank above
        // "100000". The 2.5 checks how a fractional quantity is shown.
        sale("000001", kIn, "ANA", "JOSÉ", "DINHEIRO", "1,00",
             {{"000001", "LENTE", 2, "1,00"}, {"000002", "ESTOJO", 99999, "1,00"}, {"000003", "CORDÃO", 100000, "1,00"},
              {"000004", "FLANELA", 2.5, "1,00"}});
        // The same code under another description must add to the first: 2 + 3 = 5 in a single
        // row, which is expected to keep the name LENTE.
        sale("000002", kTo, "ANA", "JOSÉ", "DINHEIRO", "1,00", {{"000001", "LENTE ANTIRREFLEXO", 3, "1,00"}});
        QString error;
        const auto r = productRanking(kFrom, kTo, &error);
        QVERIFY2(r, qPrintable(error));
        // Five digits is a minimum width, so 100000 keeps its six. The 2.5 is shown rounded up, as
        // 00003.
        QCOMPARE(rankOf(*r), (QList<QStringList>{{"100000", "000003", "CORDÃO"},
                                                {"99999", "000002", "ESTOJO"},
                                                {"00005", "000001", "LENTE"},
                                                {"00003", "000004", "FLANELA"}}));
        const auto m = salesMovement(kFrom, kTo, &error);
        QVERIFY2(m, qPrintable(error));
        // The movement carries the same ranking as the separate call, so a change to one must keep
        // the other in step.
        QCOMPARE(rankOf(m->ranking), rankOf(*r));
    }

    // "< Ver >" keeps the lines whose seller or customer is exactly the name.
    void linesOfOneSellerOrCustomer()
    {
        sale("000001", kIn, "ANA", "JOSÉ", "DINHEIRO", "10,00", {{"000001", "LENTE", 1, "10,00", "4,00"}});
        // Differs from the first sale only in the case of the names. Unlike the seller totals,
        // which join "ana" to "ANA", this selection must keep them apart.
        sale("000002", kIn, "Ana", "José", "DINHEIRO", "20,00", {{"000002", "ESTOJO", 1, "20,00"}});
        sale("000003", kBefore, "ANA", "JOSÉ", "DINHEIRO", "30,00", {{"000003", "CORDÃO", 1, "30,00"}});
        QString error;
        auto m = movementLinesOf(LinesBy::Seller, "ANA", kFrom, kTo, &error);
        QVERIFY2(m, qPrintable(error));
        QCOMPARE(m->lines.size(), 1);
        QCOMPARE(m->lines[0].number, QString("000001"));
        QCOMPARE(m->result().toString(), QString("6,00"));
        // The customer search picks the second sale by its exact spelling, leaving out JOSÉ of the
        // first.
        m = movementLinesOf(LinesBy::Customer, "José", kFrom, kTo, &error);
        QVERIFY2(m, qPrintable(error));
        QCOMPARE(m->lines.size(), 1);
        QCOMPARE(m->lines[0].number, QString("000002"));
        QCOMPARE(m->sale.toString(), QString("20,00"));
    }

    // The ranking screen: one row per code, price and description of a product still registered,
    // costed at its E19; a product deleted from the registry stays in the ranking only.
    void productSheetAndItsPrint()
    {
        // Only this product is registered. The sale lines below carry no cost, so the 40,00 in the
        // sheet can come only from E19.
        fixtures::product("000001", "ARMAÇÃO", {{"E19", "40,00"}});
        sale("000001", kIn, "ANA", "JOSÉ", "DINHEIRO", "300,00",
             {{"000001", "ARMAÇÃO", 2, "100,00"}, {"000009", "PRODUTO EXCLUÍDO", 7, "5,00"}});
        sale("000002", kTo, "ANA", "JOSÉ", "DINHEIRO", "90,00", {{"000001", "ARMAÇÃO", 1, "90,00"}});
        QString error;
        const auto s = productSales(kFrom, kTo, &error);
        QVERIFY2(s, qPrintable(error));
        QList<QStringList> rows;
        for (const auto& p : s->rows) rows << productSaleCells(p);
        // The two prices of one code make two rows. The second is 2 x 40,00 = 80,00 of cost
        // against 2 x 100,00 = 200,00 of sale, a result of 120,00.
        QCOMPARE(rows, (QList<QStringList>{{"1", "000001", "ARMAÇÃO", "40,00", "40,00", "90,00", "90,00", "50,00"},
                                           {"2", "000001", "ARMAÇÃO", "40,00", "80,00", "100,00", "200,00", "120,00"}}));
        QCOMPARE(s->cost.toString(), QString("120,00"));
        // 90,00 + 200,00: the 35,00 sold of the unregistered 000009 is not in the sheet's totals.
        QCOMPARE(s->sale.toString(), QString("290,00"));
        QCOMPARE(s->result().toString(), QString("170,00"));
        // The ranking joins the prices that the sheet separates, 2 + 1 = 3, and still counts the
        // unregistered code.
        QCOMPARE(rankOf(s->ranking), (QList<QStringList>{{"00007", "000009", "PRODUTO EXCLUÍDO"}, {"00003", "000001", "ARMAÇÃO"}}));

        // Starts at a value no count can have, so the check proves that the call set it.
        int written = -1;
        QVERIFY(fillProductSalesPrint(kFrom, kTo, &written).ok);
        QCOMPARE(written, 2);
        const auto stored = printRows();
        QCOMPARE(stored.size(), 2);
        // The second row is the one sold at 100,00. VALOR holds its quantity, A2 its total cost
        // and A5 its result, while DI and DF repeat the period on the row.
        QCOMPARE(db::text(stored[1], "CODIGO"), QString("000001"));
        QCOMPARE(db::text(stored[1], "VALOR"), QString("2"));
        QCOMPARE(db::text(stored[1], "DI"), QString("01/03/2026"));
        QCOMPARE(db::text(stored[1], "DF"), QString("31/03/2026"));
        QCOMPARE(Money::fromVariant(stored[1]["A2"]).toString(), QString("80,00"));
        QCOMPARE(Money::fromVariant(stored[1]["A5"]).toString(), QString("120,00"));
        // Nothing sold: the table is emptied of this station's rows.
        QVERIFY(fillProductSalesPrint(QDate(2020, 1, 1), QDate(2020, 1, 2), &written).ok);
        QCOMPARE(written, 0);
        QVERIFY(printRows().isEmpty());
    }

    // The grid rows as shown go to the work table; another station's rows are left alone.
    void itemsAndProductsSoldRows()
    {
        {
            // The inner block ends the transaction before the fills below write to the same file.
            db::Transaction tx(kMovementPrintFile);
            QVERIFY(db::insertRow(tx, kMovementPrintFile, kMovementPrintTable, {{"INSTANCE", "outra"}, {"CODIGO", "X"}}));
            QVERIFY(tx.commit().ok);
        }
        // The last cell does not follow from the others (100,00 - 40,00 would be 60,00), so
        // finding it unchanged in A5 shows that the cells are copied as given, not calculated
        // again.
        QVERIFY(fillItemsPrint("01/03/2026", "31/03/2026",
                               {{"000001", "000002", "LENTE", "2", "50,00", "100,00", "20,00", "40,00", "1.060,00"}})
                    .ok);
        auto rows = printRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(db::text(rows[0], "CODIGO"), QString("000001"));
        // In this print CODIGO takes the sale number and NOME the product code; in the products
        // sold print below, CODIGO takes the product code.
        QCOMPARE(db::text(rows[0], "NOME"), QString("000002"));
        QCOMPARE(db::text(rows[0], "embala"), QString("LENTE"));
        QCOMPARE(db::text(rows[0], "VALOR"), QString("2"));
        QCOMPARE(db::text(rows[0], "A5"), QString("1.060,00"));
        // The cells come in ranking order, quantity first, and the quantity keeps its leading
        // zeros in VALOR. This fill must also replace the row left by the items print.
        QVERIFY(fillProductsSoldPrint("01/03/2026", "31/03/2026", {{"00003", "000004", "FLANELA"}}).ok);
        rows = printRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(db::text(rows[0], "CODIGO"), QString("000004"));
        QCOMPARE(db::text(rows[0], "embala"), QString("FLANELA"));
        QCOMPARE(db::text(rows[0], "VALOR"), QString("00003"));
        // Both fills cleared the table before writing, and the other station's row had to survive
        // each of them.
        QCOMPARE(db::selectText(kMovementPrintFile, "SELECT COUNT(*) FROM Rela14 WHERE INSTANCE = 'outra'"), QString("1"));
    }

    // Works on values passed in, the clock time included, so the expected text is fixed and no
    // sale has to be stored.
    void paymentSummary()
    {
        const QStringList lines = paymentSummaryLines({{"DINHEIRO", "1.234,50"}, {"CARTÃO DE CRÉDITO 3X", "0,00"}}, "1.234,50",
                                                      "ANA", QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
        const QString rule(47, '_');
        // Values start at column 18: DINHEIRO has 8 characters and is followed by 9 spaces. The
        // card name has 20, so its value goes after a line break and 17 spaces, within the same
        // list entry.
        QCOMPARE(lines, (QStringList{rule, "RESUMO DE VENDA(S) POR FORMA DE PAGAMENTO", "DATA: 05/03/2026   HORA: 14:07:09",
                                     rule, "DINHEIRO         1.234,50",
                                     // A name past column 18 pushes the value to the next line.
                                     "CARTÃO DE CRÉDITO 3X\r\n                 0,00", rule, "ANA", "TOTAL: 1.234,50"}));
    }
};

// Runs the tests without a graphical application, so no display is needed. The moc include after
// it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSalesMovement)
#include "test_sales_movement.moc"

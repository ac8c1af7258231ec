// The three "<<" of the order screen: a budget, a computer-assembly budget and a consignment
// copied onto it, as the operator types the number and presses the button.
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "frontdesk/core/consignment.h"
#include "orders/core/kitbudget.h"
#include "orders/core/save.h"
#include "orders/ui/documentscreen.h"
#include "registries/core/customer.h"

#include <QTabWidget>

using namespace orders;
using namespace testing;

namespace {

// Stores a customer through the registry's own save, with extra fields laid over the name. A
// QVERIFY that fails in a helper leaves only the helper: the test is marked as failed but its body
// runs on.
void customer(const QString& name, const QMap<QString, QString>& more = {})
{
    registries::CustomerForm f;
    f["A1"] = name;
    for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
    QVERIFY(registries::saveCustomer(f, QStringLiteral("Ótica")).result.ok);
}

// The name in X2 has to equal the budget's A18 for the conversion to find this seller's
// commission, held in X9 as a percentage.
void seller(const QString& name, const QString& commission)
{
    db::Transaction tx("SALA.Mdb");
    QVERIFY(db::insertRow(tx, "SALA.Mdb", "SALA", {{"X1", "01"}, {"X2", name}, {"X9", commission}}));
    QVERIFY(tx.commit().ok);
}

// Saves a budget whose figures agree with each other, so a changed value on the order screen must
// come from the conversion. The lines give 20,00 + 10,00 = 30,00, and a commission of 2 percent on
// that is 0,60.
void budget(const QString& number, const QString& name, const QString& sellerName)
{
    DocumentSheet sheet;
    sheet.number = number;
    sheet.fields = {{"A1", name}, {"A4", "3333-4444"}, {"A22", "ABERTO"}, {"A3", "05/01/2027"}, {"A18", sellerName},
                    {"RD", kLocalMode}, {"Combo1", kProposal}, {"A36", "ENTREGA EM 10 DIAS"}, {"A39", "30,00"},
                    {"A41", "0"}, {"A42", "0"}, {"A43", "0"}, {"A44", "0"}, {"A45", "30,00"}, {"A46", "2"},
                    {"A47", "0,60"}, {"IP", "0"}};
    // The cells run quantity, code, description, unit, unit price and line total, so 2 at 10,00
    // makes 20,00.
    sheet.body.lines << ItemLine::fromCells({"2", "B", "ESTOJO", "UN", "10,00", "20,00", "0,00", "0"})
                     << ItemLine::fromCells({"1", "C", "FLANELA", "UN", "10,00", "10,00", "0,00", "0"});
    const DocumentSaved saved = saveBudget(sheet, true);
    QVERIFY2(saved.result.ok, qPrintable(saved.result.message));
}

// Writes the rows straight into the table, one for each component, with the number, customer, cash
// price and instalment price repeated on both. The component costs add up to 1.500,00, which
// differs from both prices the tests pass in, so sum and price can't be confused.
void kitBudget(const QString& number, const QString& name, const QString& cash, const QString& instalments)
{
    db::Transaction tx(kKitBudgetFile);
    for (const auto& [desc, code, cost] : QList<std::tuple<QString, QString, QString>>{
             {"PLACA MÃE", "101", "1.000,00"}, {"PROCESSADOR", "202", "500,00"}}) {
        QVERIFY(db::insertRow(tx, kKitBudgetFile, kKitBudgetTable,
                              {{"CODIGO", number}, {"A1", "ABERTO"}, {"A6", name}, {"A5", "2027-01-05"}, {"D1", desc},
                               {"D2", code}, {"V1", Money::parse(cost)->toVariant()}, {"V2", Money::parse(cost)->toVariant()},
                               {"V3", Money().toVariant()}, {"A39", Money::parse(cash)->toVariant()},
                               {"P1", Money::parse(instalments)->toVariant()}}));
    }
    QVERIFY(tx.commit().ok);
}

// The number is fixed at 00003, so a test can call this once in its folder and ask for 3. One line
// of 3 at 5,00 gives the 15,00 in A39 and A45.
void consignment(const QString& name)
{
    frontdesk::ConsignmentSheet s;
    s.number = "00003";
    s.fields = {{"A1", name}, {"A3", "05/01/2027"}, {"A22", "EM ABERTO"}, {"A36", "DEVOLVER EM 5 DIAS"},
                {"A39", "15,00"}, {"A41", "0"}, {"A42", "0"}, {"A43", "0"}, {"A44", "0"}, {"A45", "15,00"}, {"IP", "0"}};
    s.lines << frontdesk::ConsignmentLine{"3", "X", "ARMAÇÃO", "UN", "5,00", "15,00", "0,00", "0"};
    QVERIFY(frontdesk::saveConsignment(s, true).result.ok);
}

// Puts the number in the box and presses the button beside it. The number is given without leading
// zeros, as an operator would type it, and setText does not emit editingFinished, so the button
// has to do the work.
void convert(QWidget* s, const char* box, const char* button, const QString& number)
{
    child<QLineEdit>(s, box)->setText(number);
    click(s, button);
}

} // namespace

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void budgetIntoOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        customer("ANA", {{"A32", "100,00"}});
        // The registered 5 percent differs from the 2 stored in the budget, which shows below
        // which of the two won.
        seller("PAULO", "5");
        budget("00007", "ANA", "PAULO");
        // The screen is declared after the folder and the prompter, so it is destroyed first,
        // while both still exist.
        auto s = open<Pedido>();
        // A name is already on the screen, so the later check on A1 proves that the conversion
        // overwrites what was typed.
        fill(s.get(), "A1", "OUTRO CLIENTE");
        convert(s.get(), "nro", "Command11", "7");
        QCOMPARE(textOf(s.get(), "nro"), QString("00007"));
        QCOMPARE(textOf(s.get(), "A1"), QString("ANA"));
        QCOMPARE(textOf(s.get(), "A36"), QString("ENTREGA EM 10 DIAS"));
        QCOMPARE(textOf(s.get(), "Combo1"), kProposal);
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), (QStringList{"ESTOJO", "FLANELA"}));
        // Counts pieces, not lines: 2 + 1 = 3.
        QCOMPARE(textOf(s.get(), "PC"), QString("3"));
        QCOMPARE(Money::parse(textOf(s.get(), "TL")), Money::fromReais(30));
        // The seller's commission replaces the stored one, and its value follows.
        QCOMPARE(textOf(s.get(), "A46"), QString("5"));
        // 5 percent of 30,00 is 1,50; the budget's own 0,60 would mean the value had not been
        // worked out again.
        QCOMPARE(textOf(s.get(), "A47"), QString("1,50"));
        // The budget carries no A32, so this value can only come from the customer's registry
        // record.
        QCOMPARE(textOf(s.get(), "A32"), QString("100,00"));
        // Converting again gives the same screen; the budget stays stored.
        const QStringList firstGrid = gridColumn(s.get(), "Grid1", 5);
        // Lines added to the old ones instead of replacing them would make this column twice as
        // long as the copy taken before.
        convert(s.get(), "nro", "Command11", "7");
        QCOMPARE(gridColumn(s.get(), "Grid1", 5), firstGrid);
        QCOMPARE(textOf(s.get(), "A46"), QString("5"));
        QVERIFY(storedDocument(Copy::Budgets, "00007").value.has_value());
        // An unknown number leaves the cleared screen without a message.
        const int shown = prompts->shown.size();
        convert(s.get(), "nro", "Command11", "8");
        QCOMPARE(textOf(s.get(), "A1"), QString());
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        QCOMPARE(prompts->shown.size(), shown);
    }

    // A budget whose seller is no longer registered keeps its own percentage; the value follows it.
    void budgetSellerGoneKeepsItsCommission()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // No seller is stored in this folder, so PAULO exists only as text in the budget and there
        // is no registered percentage to replace its 2.
        budget("00007", "ANA", "PAULO");
        auto s = open<Pedido>();
        convert(s.get(), "nro", "Command11", "7");
        QCOMPARE(textOf(s.get(), "A18"), QString("PAULO"));
        QCOMPARE(textOf(s.get(), "A46"), QString("2"));
        QCOMPARE(textOf(s.get(), "A47"), QString("0,60"));
    }

    // Each row pairs a number box with the button that reads it, so one test body covers the three
    // sources.
    void blockedCustomerEndsWithAnEmptyName_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::newRow("budget") << "nro" << "Command11";
        QTest::newRow("kit budget") << "Text1" << "Command12K";
        QTest::newRow("consignment") << "Text2" << "Command13";
    }
    void blockedCustomerEndsWithAnEmptyName()
    {
        QFETCH(QString, box);
        QFETCH(QString, button);
        ProgramFolder folder;
        PrompterScope prompts;
        // A42 set to S is what marks the customer as blocked.
        customer("BLOQUEADO", {{"A42", "S"}});
        // The three documents share the number 3 and the same customer, so each data row finds its
        // own source whichever button it presses.
        budget("00003", "BLOQUEADO", QString());
        kitBudget("00003", "BLOQUEADO", "1.800,00", "0");
        consignment("BLOQUEADO");
        auto s = open<Pedido>();
        convert(s.get(), qPrintable(box), qPrintable(button), "3");
        QCOMPARE(prompts->last(), kBlockedCustomer);
        QCOMPARE(textOf(s.get(), "A1"), QString());
        // The refusal empties the name but the items stay copied: one line from the consignment,
        // two from either budget.
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), box == "Text2" ? 1 : 2);
    }

    // The surcharge is the chosen price less the component sum of 1.500,00. With an instalment
    // price it is 1.980,00 - 1.500,00 = 480; when that price is zero the cash price is used,
    // 1.800,00 - 1.500,00 = 300.
    void kitBudgetArithmetic_data()
    {
        QTest::addColumn<QString>("instalments");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("surcharge");
        QTest::newRow("on instalments") << "1.980,00" << "1.980,00" << "480";
        QTest::newRow("cash") << "0,00" << "1.800,00" << "300";
    }
    void kitBudgetArithmetic()
    {
        QFETCH(QString, instalments);
        QFETCH(QString, total);
        QFETCH(QString, surcharge);
        ProgramFolder folder;
        PrompterScope prompts;
        customer("JOSÉ", {{"A4", "9999-0000"}});
        kitBudget("00012", "JOSÉ", "1.800,00", instalments);
        auto s = open<Pedido>();
        convert(s.get(), "Text1", "Command12K", "12");
        QCOMPARE(textOf(s.get(), "Text1"), QString("00012"));
        QCOMPARE(textOf(s.get(), "A1"), QString("JOSÉ"));
        QCOMPARE(textOf(s.get(), "A4"), QString("9999-0000"));  // the name look-up ran
        // The kit rows written above hold no quantity or unit, so the 1 and the PC are supplied by
        // the conversion.
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"1", "1"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 3), (QStringList{"PC", "PC"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 4), (QStringList{"1.000,00", "500,00"}));
        // A39 on the screen is the sum of the lines, 1.000,00 + 500,00, although the kit budget's
        // own column A39 holds the cash price of 1.800,00.
        QCOMPARE(textOf(s.get(), "A39"), QString("1.500,00"));
        QCOMPARE(textOf(s.get(), "A45"), total);
        QCOMPARE(textOf(s.get(), "A44"), surcharge);
        // A pass through the totals keeps the kit budget's total.
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        // Focus enters each box and leaves it by Tab, as when an operator walks through them. The
        // total must come out the same afterwards, which holds only if the surcharge still makes
        // up the gap between the items and the price.
        for (const char* f : {"A41", "A43", "IP"}) {
            child(s.get(), f)->setFocus(Qt::TabFocusReason);
            settle();
            pressKey(child(s.get(), f), Qt::Key_Tab);
        }
        QCOMPARE(textOf(s.get(), "A45"), total);
    }

    void consignmentIntoOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        customer("MARIA", {{"A4", "1234-5678"}, {"A23", "12.345.678/0001-90"}});
        consignment("MARIA");
        auto s = open<Pedido>();
        convert(s.get(), "Text2", "Command13", "3");
        QCOMPARE(textOf(s.get(), "Text2"), QString("00003"));
        QCOMPARE(textOf(s.get(), "A1"), QString("MARIA"));
        QCOMPARE(textOf(s.get(), "A36"), QString("DEVOLVER EM 5 DIAS"));
        QCOMPARE(textOf(s.get(), "A22"), QString("EM ABERTO"));
        // The consignment was saved without A4, so the phone shows that the customer look-up ran
        // after the copy.
        QCOMPARE(textOf(s.get(), "A4"), QString("1234-5678"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), QStringList{"ARMAÇÃO"});
        QCOMPARE(textOf(s.get(), "PC"), QString("3"));
        QCOMPARE(textOf(s.get(), "A45"), QString("15,00"));
        // Converting only reads the consignment; it must still be stored afterwards.
        QCOMPARE(frontdesk::loadConsignment("00003").stored, true);
    }
};

QTEST_MAIN(TestConversions)
#include "test_conversions.moc"

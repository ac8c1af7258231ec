// Computer-assembly budgets: the picker's lines with their margins, the total, the instalment
// simulation, and the save, deletion and write-off of a stored budget.
#include "common/db.h"
#include "common/money.h"
#include "common/testing/testing.h"
#include "orders/core/kitpricing.h"
#include "orders/core/pricebase.h"
#include "products/core/product.h"

#include <QtTest>

using namespace orders;

namespace {

// Dereferences the parse result unchecked, so the literal must be a valid Brazilian amount such as
// "1.000,00".
Money reais(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// Seeds one ESTO row in its own committed transaction. The cost goes to E19, the sale price to
// E22, the currency to E23, the group to E26 and the stock to E30, which are the columns the
// totals, the picker and the write-off are checked against.
void product(const QString& code, const char* cost, const char* sale, const QString& currency = "REAL",
             const QString& group = "PLACA", double stock = 5)
{
    db::Transaction tx(products::kProductFile);
    tx.exec("INSERT INTO ESTO (CODIGO, E5, E11, E19, E22, E23, E26, E30) VALUES (?,?,?,?,?,?,?,?)",
            {code, "PEÇA " + code, 10.0, reais(cost).toVariant(), reais(sale).toVariant(), currency, group, stock});
    QVERIFY(tx.commit().ok);
}

double stockOf(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

// A budget is stored as one KITORCA row per line, so this count is its number of lines and 0 means
// the budget is gone.
int rowsOf(const QString& number)
{
    return db::selectText(kKitBudgetFile, "SELECT COUNT(*) FROM KITORCA WHERE CODIGO = ?", {number}).toInt();
}

// Builds an unsaved budget with one line per code, each worth 10,00 as 8,00 of cost plus 2,00 of
// margin. The cash total is fixed at 30,00 whatever the number of codes, so it agrees with the
// lines just when there are three.
KitBudget budget(const QString& number, const QStringList& codes, const QString& customer = "JOSÉ")
{
    KitBudget b;
    b.number = number;
    b.position = "ABERTO";
    b.customer = customer;
    b.equipment = "PC ESCRITÓRIO";
    b.date = QDate(2026, 12, 17);
    b.observations = QStringList(6, QString());
    for (const QString& c : codes) b.lines << KitBudgetLine{"PEÇA " + c, c, reais("10,00"), reais("8,00"), reais("2,00")};
    b.cashTotal = reais("30,00");
    return b;
}

// The result wraps an optional, hence the double dereference. A failed read and an unknown number
// both come back as an empty snapshot, so callers use it for budgets they have just saved.
db::Snapshot loaded(const QString& number)
{
    const auto s = kitBudgetSnapshot(number);
    if (!s.ok() || !s->has_value()) return {};
    return **s;
}

} // namespace

// Slots that reach the database open their own ProgramFolder, so no budget, plan or product passes
// from one to another; the margin and instalment slots are pure arithmetic and need none.
class TestKitPricing : public QObject {
    Q_OBJECT
private slots:
    void pickerLineMargins_data()
    {
        QTest::addColumn<QString>("margin");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("difference");
        QTest::newRow("amount") << "10,00" << 0.0 << "110,00" << "10,00";
        // With both margins given the percentage wins: 5 % of 100,00 gives 5,00, and the 10,00 is
        // neither added nor used as a base.
        QTest::newRow("percentage replaces the amount") << "10,00" << 5.0 << "105,00" << "5,00";
        QTest::newRow("none") << "0,00" << 0.0 << "100,00" << "0,00";
    }
    void pickerLineMargins()
    {
        QFETCH(QString, margin);
        QFETCH(double, percent);
        QFETCH(QString, value);
        QFETCH(QString, difference);
        const KitBudgetLine l = kitLineAtCost({"P1", "PLACA MÃE", reais("100,00")}, *Money::parse(margin), percent);
        QCOMPARE(l.value.toString(), value);
        QCOMPARE(l.cost.toString(), QString("100,00"));
        QCOMPARE(l.difference.toString(), difference);
        // At sale price the margin is worked out backwards, as price less cost: 150,00 - 100,00 =
        // 50,00.
        const KitBudgetLine s = kitLineAtSale({"P1", "PLACA MÃE", reais("150,00")}, reais("100,00"));
        QCOMPARE(s.difference.toString(), QString("50,00"));
    }

    void totalFromCurrentPrices()
    {
        testing::ProgramFolder folder;
        product("A", "100,00", "150,00");
        product("B", "10,00", "20,00", QString::fromUtf8("DÓLAR"));
        product("C", "50,00", "60,00", "IENE");
        // Cost mode: 100 + 10 × 5,25 + 0 (neither real nor dollar) + an unknown code that adds nothing.
        QCOMPARE(kitBudgetTotal({"A", "B", "C", "ZZ"}, "", 5.25, {}, 0)->toString(), QString("152,50"));
        // Sale mode: every line at E22, the dollar one converted; a price-base item at VV either way.
        {
            db::Transaction tx(kPriceBaseFile);
            tx.exec("INSERT INTO bs (CODIGO, DESCRICAO, VV) VALUES ('777', 'MEMÓRIA', ?)", {reais("2,00").toVariant()});
            QVERIFY(tx.commit().ok);
        }
        // A gives 150,00, B 20,00 × 5,25 = 105,00 and the price-base item 2,00 × 5,25 = 10,50,
        // together 265,50. Code 777 has no ESTO row, so its value can come from bs alone.
        QCOMPARE(kitBudgetTotal({"A", "B", "777"}, "v", 5.25, {}, 0)->toString(), QString("265,50"));
        QCOMPARE(kitBudgetTotal({"777"}, "", 5.25, {}, 0)->toString(), QString("10,50"));
        // The percentage applies to the sum plus the amount margin.
        QCOMPARE(kitBudgetTotal({"A"}, "", 1, reais("10,00"), 10)->toString(), QString("121,00"));
        // Below one real the total's text drops the leading zero, yet a zero total keeps it.
        QCOMPARE(kitTotalText(reais("0,50")), QString(",50"));
        QCOMPARE(kitTotalText(Money()), QString("0,00"));
        // The picker lists the group at cost in reais.
        const auto picks = kitSlotProducts("PLACA", 5.25);
        QVERIFY(picks.ok());
        QCOMPARE(picks->size(), 3);
        // The second pick is B: 10,00 dollars × 5,25 = 52,50.
        QCOMPARE(picks->at(1).price.toString(), QString("52,50"));
        QCOMPARE(kitSaleProducts("")->size(), 3);
        // The code is found in either letter case.
        QCOMPARE(kitStoredCost("a")->toString(), QString("100,00"));
    }

    void instalments_data()
    {
        QTest::addColumn<double>("coefficient");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("instalment");
        QTest::addColumn<QString>("total");
        // The second amount comes off first, leaving 900,00. The coefficient gives the instalment,
        // 900,00 × 0,1 = 90,00, and the total is three of those, without the 100,00 taken off.
        QTest::newRow("coefficient") << 0.1 << 3 << "90,00" << "270,00";
        // Without a coefficient the 900,00 is split evenly, 900,00 / 3 = 300,00, and the total is
        // the full 1.000,00.
        QTest::newRow("no coefficient") << 0.0 << 3 << "300,00" << "1.000,00";
        // A count of 0 must not become a divisor: it is taken as one instalment of 900,00.
        QTest::newRow("no instalment pays in one") << 0.0 << 0 << "900,00" << "1.000,00";
    }
    void instalments()
    {
        QFETCH(double, coefficient);
        QFETCH(int, count);
        QFETCH(QString, instalment);
        QFETCH(QString, total);
        const PlanSimulation s = simulateInstalments(reais("1.000,00"), reais("100,00"), {"X", coefficient, count});
        QCOMPARE(s.instalment.toString(), instalment);
        QCOMPARE(s.total.toString(), total);
    }

    void plansAndObservations()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveInstalmentPlan({"CARTÃO", 0.35, 0}).ok);
        QVERIFY(saveInstalmentPlan({"cartão", 0.4, 2}).ok);  // the known plan changes
        const auto plans = instalmentPlans();
        QCOMPARE(plans->size(), 1);
        QCOMPARE(plans->first().count, 2);
        QVERIFY(saveInstalmentPlan({"BOLETO", 0.2, 0}).ok);
        QCOMPARE((*instalmentPlan("BOLETO"))->count, 1);  // 0 is stored as one instalment
        QVERIFY(deleteInstalmentPlan("BOLETO").ok);
        QVERIFY(!instalmentPlan("BOLETO")->has_value());

        QVERIFY(saveKitObservations({"GARANTIA 1 ANO", "", "", "", "", "FIM"}).ok);
        // Index 5 is the last of six observations; the four blank ones between must keep their
        // places for it to be found there.
        QCOMPARE(kitObservations()->value(5), QString("FIM"));
    }

    void saveReplacesAndNumbers()
    {
        testing::ProgramFolder folder;
        KitBudget b = budget("00001", {"A", "B", "C"});
        b.pricingMode = "v";
        b.marginPercent = 10;
        // A null snapshot marks a budget that was not loaded from the store, so its number is a
        // proposal and may be replaced.
        const KitBudgetSave first = saveKitBudget(b, nullptr, false);
        QVERIFY(first.outcome.ok());
        QCOMPARE(first.outcome.key, QString("00001"));
        QVERIFY(first.notice.isEmpty());
        QCOMPARE(rowsOf("00001"), 3);
        const auto read = storedKitBudget("00001");
        QCOMPARE((*read)->pricingMode, QString("v"));
        QCOMPARE((*read)->marginPercent, 10.0);

        // Saved again without one line: one row fewer.
        db::Snapshot s = loaded("00001");
        b.lines.removeAt(1);
        // Passing the snapshot makes this a replacement of the loaded budget: the three stored
        // rows give way to two, A and C.
        QVERIFY(saveKitBudget(b, &s, false).outcome.ok());
        QCOMPARE(rowsOf("00001"), 2);
        QCOMPARE((*storedKitBudget("00001"))->lines.last().code, QString("C"));

        // A second station proposing the same number gets the next one and is told.
        const KitBudgetSave second = saveKitBudget(budget("00001", {"X"}, "MARIA"), nullptr, false);
        QCOMPARE(second.outcome.key, QString("00002"));
        QCOMPARE(second.notice, QString("O número 00001 já foi usado; o orçamento foi gravado com o número 00002."));
        // The colliding save must leave the first budget's rows and customer alone.
        QCOMPARE(rowsOf("00001"), 2);
        QCOMPARE((*storedKitBudget("00001"))->customer, QString("JOSÉ"));

        // A save over a budget changed meanwhile asks first; deleted meanwhile, never stored again.
        const db::Snapshot old = s;
        // The snapshot was taken before the two-line save, so it still holds three lines and no
        // longer matches the store.
        QCOMPARE(saveKitBudget(b, &old, false).outcome.stale, db::Stale::Changed);
        // Deletion takes a snapshot too, so the current state is read again first.
        s = loaded("00001");
        QVERIFY(deleteKitBudget(s).ok());
        QCOMPARE(rowsOf("00001"), 0);
        // The last argument is true here, and a deleted budget is still refused: that argument
        // does not bring it back.
        QCOMPARE(saveKitBudget(b, &s, true).outcome.stale, db::Stale::Deleted);
        QCOMPARE(rowsOf("00001"), 0);
    }

    void writeOff()
    {
        testing::ProgramFolder folder;
        for (const char* c : {"A", "B", "C", "D"}) product(c, "1,00", "2,00");
        // GONE has no product row, which leaves four lines with stock to lower and one without.
        QVERIFY(saveKitBudget(budget("00001", {"A", "B", "C", "D", "GONE"}), nullptr, false).outcome.ok());
        const db::Snapshot s = loaded("00001");
        // Starts at -1 so that the 0 expected after the failed attempt proves the write-off set
        // it.
        int lines = -1;
        {
            // A short wait lets the locked attempt fail quickly; the longer one is put back before
            // the later write-offs.
            db::setBusyTimeout(50);
            testing::FileLock lock(products::kProductFile);
            QVERIFY(lock.ok());
            QVERIFY(!writeOffKitBudget(s, &lines).ok());
            db::setBusyTimeout(5000);
            db::closeAll();
        }
        // The failure must be total: no product may have lost its unit.
        for (const char* c : {"A", "B", "C", "D"}) QCOMPARE(stockOf(c), 5.0);
        QCOMPARE(lines, 0);
        // Changed since it was loaded: nothing written off.
        db::Snapshot old = s;
        // Alters the snapshot in memory, not the store, which is enough to make the two disagree.
        old.lines["linhas"][0]["D1"] = "OUTRA";
        QCOMPARE(writeOffKitBudget(old, &lines).stale, db::Stale::Changed);
        for (const char* c : {"A", "B", "C", "D"}) QCOMPARE(stockOf(c), 5.0);
        QVERIFY(writeOffKitBudget(s, &lines).ok());
        QCOMPARE(lines, 5);  // one posting per line, the missing product too
        // Each line takes one unit: 5 - 1 = 4.
        for (const char* c : {"A", "B", "C", "D"}) QCOMPARE(stockOf(c), 4.0);
    }
};

// These tests open no window, so a core application is enough. The moc include that follows is
// needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestKitPricing)
#include "test_kitpricing.moc"

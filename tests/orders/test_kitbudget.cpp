// Computer-assembly budgets: the store laid out by the installation, a stored budget read back
// with its header and its lines in stored order.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/money.h"
#include "common/testing/testing.h"
#include "orders/core/kitbudget.h"

#include <QtTest>

using namespace orders;

namespace {

// Writes one budget line as one row, with the header fields repeated in it. Amounts are whole
// numbers in ten-thousandths of a real: a value of 300000 reads back as 30 reais.
void storeRow(const QString& number, const QString& customer, const QString& code, qint64 value,
              const QString& seller = "ANA")
{
    db::Transaction tx(kKitBudgetFile);
    tx.exec("INSERT INTO KITORCA (CODIGO, A1, A3, A5, A6, A11, A39, D1, D2, V1, MODO, XX, O1) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {number, "ABERTO", seller, "2026-12-17", customer, "PC GAMER", qlonglong(1234500), "PEÇA " + code, code,
             qlonglong(value), "v", 10.0, "GARANTIA"});
    QVERIFY(tx.commit().ok);
}

} // namespace

// The first test checks what a new ProgramFolder holds before a budget exists; the second writes
// rows by SQL and reads them through the core functions, so the reading is tested apart from the
// saving code.
class TestKitBudget : public QObject {
    Q_OBJECT
private slots:
    void installationLaysOutTheStore()
    {
        testing::ProgramFolder folder;
        const auto obs = db::selectRows(kKitObservationsFile, "SELECT * FROM KITOBE");
        QVERIFY(obs);
        QCOMPARE(obs->size(), 1);
        QVERIFY(db::tableExists(kInstalmentPlansFile, "CDPAR"));
        QCOMPARE(proposedKitBudgetNumber().value, QString("00001"));
        // An unused number is a successful read with an empty value, which keeps "no such budget"
        // apart from a read that failed.
        const auto none = storedKitBudget("00001");
        QVERIFY(none.ok());
        QVERIFY(!none->has_value());
        // Plan names are one per name, whatever the case.
        db::Transaction tx(kInstalmentPlansFile);
        // The names differ in case alone, accented letter included. The clash is seen through the
        // transaction's state, and nothing is committed.
        tx.exec("INSERT INTO CDPAR (A1, A2, A3) VALUES ('CARTÃO 3X', 0.35, 3)");
        tx.exec("INSERT INTO CDPAR (A1, A2, A3) VALUES ('cartão 3x', 0.35, 3)");
        QVERIFY(!tx.ok());
    }

    void storedBudgetReadsHeaderAndLines()
    {
        testing::ProgramFolder folder;
        // Another budget's row sits between the two lines, and B goes in before A, so neither file
        // position nor code order could pass for the stored order of 00003.
        storeRow("00003", "JOSÉ", "B", 500000);
        storeRow("00002", "MARIA", "X", 10000, "ZECA");
        storeRow("00003", "JOSÉ", "A", 300000);
        const auto read = storedKitBudget("00003");
        QVERIFY(read.ok() && read->has_value());
        const KitBudget& b = **read;
        QCOMPARE(b.customer, QString("JOSÉ"));
        QCOMPARE(b.date, QDate(2026, 12, 17));
        // 1234500 ten-thousandths are 123,45, which is 12345 cents.
        QCOMPARE(b.cashTotal, Money::fromCents(12345));
        QCOMPARE(b.pricingMode, QString("v"));
        QCOMPARE(b.marginPercent, 10.0);
        // storeRow fills O1 alone, yet the list has six places, so callers can index it without
        // regard to which were filled.
        QCOMPARE(b.observations.size(), 6);
        QCOMPARE(b.lines.size(), 2);
        QCOMPARE(b.lines[0].code, QString("B"));
        QCOMPARE(b.lines[1].value, Money::fromReais(30));
        QCOMPARE(proposedKitBudgetNumber().value, QString("00004"));

        const auto all = kitBudgetRows();
        QVERIFY(all.ok());
        // The list has a row for each line, not for each budget: two for 00003 and one for 00002.
        QCOMPARE(all->size(), 3);
        QCOMPARE(all->first().customer, QString("MARIA"));  // seller descending
        const auto mine = kitBudgetRows(QString("JOSÉ"));
        QCOMPARE(mine->size(), 2);
        QCOMPARE(kitBudgetRows(QString("josé"))->size(), 0);  // the name matched exactly
    }
};

QTEST_GUILESS_MAIN(TestKitBudget)
#include "test_kitbudget.moc"

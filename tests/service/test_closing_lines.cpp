// The closing screen's rules without a window: prices in reais by currency, line totals to the
// cent, totals given back on removal, the warranty end date, and the maintenance list by group.
#include "common/testing/testing.h"
#include "orderfixtures.h"
#include "products/core/documentitem.h"
#include "service/core/closinglines.h"

#include <QtTest>

using namespace service;

// Calls the closing rules directly with fixed values; only maintenanceList lays out a program
// folder and stores products in it. The slots share no members, so each can run alone or in
// another order. A slot ending in _data supplies the rows for the slot with the same name.
class TestClosingLines : public QObject {
    Q_OBJECT
private slots:
    void partPrices_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("real") << "REAL" << qint64(1234);
        QTest::newRow("dollar at the rate shown, to the cent") << QString::fromUtf8("DÓLAR") << qint64(6491);  // 12,34 x 5,26 = 64,9084
        QTest::newRow("other currency text") << "EURO" << qint64(0);
    }
    void partPrices()
    {
        QFETCH(QString, currency);
        QFETCH(qint64, cents);
        // Price 12,34 and rate 5,26 stay the same for every row, so only the currency text decides
        // the result: 12,34 unchanged, 64,91 converted, or zero.
        QCOMPARE(partPrice(currency, Money::fromCents(1234), Money::fromCents(526)), Money::fromCents(cents));
        // A missing price gives zero in every currency, even though a rate is present.
        QCOMPARE(partPrice(currency, std::nullopt, Money::fromCents(526)), Money());
    }

    void linesAndTotals()
    {
        // Zero quantity, an empty code and a blank description each yield no line; the " " shows
        // that spaces do not count as text.
        QVERIFY(!partLine(0, "P1", "CABEÇA", "UN", Money::fromReais(1)));
        QVERIFY(!partLine(1, "", "CABEÇA", "UN", Money::fromReais(1)));
        QVERIFY(!partLine(1, "P1", " ", "UN", Money::fromReais(1)));
        const auto part = partLine(2.5, "P1", "CABEÇA", "UN", *Money::parse("3,333"));
        QVERIFY(part);
        QCOMPARE(part->total, Money::fromCents(833));   // 8,3325 as the grid shows it
        QVERIFY(!serviceLine("", Money::fromReais(50), 2));
        // The unit value keeps its third decimal until after the multiplication: 33,34 x 1,5 would
        // give 50,01 instead of 50,00.
        const auto service = serviceLine("LIMPEZA", *Money::parse("33,335"), 1.5);
        QCOMPARE(service->value, Money::fromCents(5000));  // 50,0025
        ClosingTotals t;
        t.others = Money::fromReais(10);
        t.addPart(*part);
        t.addService(*service);
        QCOMPARE(t.total, Money::fromCents(833 + 5000 + 1000));
        QCOMPARE(t.hours, 1.5);
        t.removeService(*service);
        t.removePart(*part);
        QCOMPARE(t.total, Money::fromReais(10));
        // 1.5 is exact in binary, so taking it away leaves exactly 0.0. QCOMPARE's tolerance is
        // relative and forgives nothing against zero.
        QCOMPARE(t.hours, 0.0);
    }

    void warrantyEnd_data()
    {
        QTest::addColumn<QString>("takenBack");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QDate>("end");
        // 20 December plus 30 days: 11 days reach the 31st and the other 19 run into January.
        QTest::newRow("30 days") << "20/12/2026" << "30" << QDate(2027, 1, 19);
        QTest::newRow("no take-back date") << "" << "30" << QDate();
        QTest::newRow("impossible date") << "31/02/2026" << "30" << QDate();
        QTest::newRow("no days") << "20/12/2026" << "" << QDate();
    }
    void warrantyEnd()
    {
        QFETCH(QString, takenBack);
        QFETCH(QString, days);
        QFETCH(QDate, end);
        QCOMPARE(warrantyEndDate(takenBack, days), end);
    }

    // The group compared without regard to case, accents' letters too; in description order.
    void maintenanceList()
    {
        testing::ProgramFolder folder;
        // Code order A, B is the reverse of description order CABEÇA, ROLO, so the checks below
        // can tell which one sorts the pages.
        servicetests::exec("Esto.Mdb", "INSERT INTO ESTO (CODIGO, E5, E26) VALUES ('A', 'ROLO', 'manutenção'), "
                                       "('B', 'CABEÇA', 'MANUTENÇÃO'), ('C', 'TINTA', 'PEÇAS')");
        QString error;
        const auto page = products::groupDescriptionsPage(kMaintenanceGroup, nullptr, 10, &error);
        QVERIFY2(page, qPrintable(error));
        QCOMPARE(page->size(), 2);
        QCOMPARE(page->at(0).at(0), QString::fromUtf8("CABEÇA"));
        const auto first = products::groupCodesPage(kMaintenanceGroup, nullptr, 1, &error);
        QCOMPARE(first->at(0).at(0), QString("B"));
        // The last row received marks where the next page starts and is not repeated, so only A is
        // left although ten were asked for.
        const auto next = products::groupCodesPage(kMaintenanceGroup, &first->at(0), 10, &error);
        QCOMPARE(next->size(), 1);
        QCOMPARE(next->at(0).at(0), QString("A"));
        // TINTA starts with "t" but belongs to PEÇAS, so the empty answer shows that the prefix
        // search stays inside the group.
        QCOMPARE(products::groupDescriptionStartingWith(kMaintenanceGroup, "t"), QString());
        QCOMPARE(products::groupDescriptionStartingWith(kMaintenanceGroup, "ro"), QString("ROLO"));
    }
};

QTEST_GUILESS_MAIN(TestClosingLines)
#include "test_closing_lines.moc"

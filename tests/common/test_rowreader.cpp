// The row reader: the same values as the driver gives, the statement seen by the plan check, and a
// failure while stepping failing the transaction rather than passing for the end of the rows.
#include "common/core/rowreader.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/money.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QSqlDriver>
#include <QTest>
#include <sqlite3.h>

class TestRowReader : public QObject {
    Q_OBJECT
private slots:
    void readsWhatTheDriverReads()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(testing::fillTable("Contas.Mdb", "CADA", 3, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"D3", i == 2 ? QVariant() : QVariant(QDate(2024, 2, 28 + i).toString(Qt::ISODate))},
                               {"D5", i == 1 ? QVariant() : QVariant(qlonglong(1234567) * (i + 1))},
                               {"D6", QStringLiteral("Conta de luz ção %1").arg(i)}};
        }));
        db::Transaction tx("Contas.Mdb", false);
        const QString sql = "SELECT CODIGO, D3, D5, D6, rowid FROM CADA WHERE CODIGO >= ? ORDER BY CODIGO";
        auto q = tx.select(sql, {"000001"});
        QVERIFY(q);
        QList<QVariantList> expected;
        while (q->next()) expected << QVariantList{q->str(0), q->value(1), q->value(2), q->str(3), q->value(4)};
        QCOMPARE(expected.size(), 3);
        auto r = db::RowReader::select(tx, sql, {"000001"});
        QVERIFY(r);
        for (const QVariantList& e : expected) {
            QVERIFY(r->next());
            QCOMPARE(r->text(0), e[0].toString());
            QCOMPARE(r->date(1), dates::fromVariant(e[1]));
            QCOMPARE(r->isNull(1), e[1].isNull());
            QCOMPARE(Money::fromVariant(r->value(2)), Money::fromVariant(e[2]));
            QCOMPARE(r->money(2), Money::fromVariant(e[2]));
            QCOMPARE(r->isNull(2), e[2].isNull());
            QCOMPARE(r->text(3), e[3].toString());
            QCOMPARE(r->integer(4), e[4].toLongLong());
        }
        QVERIFY(!r->next());
        QVERIFY(tx.ok());
    }

    // The driver steps to the first row when the statement runs: the reader goes on from there, so
    // the statement runs once (a sorted read would sort twice), whatever the rows.
    void statementRunsOnce_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("several") << 5;
    }
    void statementRunsOnce()
    {
        QFETCH(int, rows);
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(testing::fillTable("Contas.Mdb", "CADA", rows, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"D6", QString::number(9 - i)}};
        }));
        db::Transaction tx("Contas.Mdb", false);
        sqlite3* h = *static_cast<sqlite3* const*>(db::connection("Contas.Mdb").driver()->handle().constData());
        static int runs = 0;
        runs = 0;
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, [](unsigned, void*, void* st, void*) {
            runs += QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(st))).contains("ORDER BY D6");
            return 0;
        }, nullptr);
        auto r = db::RowReader::select(tx, "SELECT CODIGO FROM CADA ORDER BY D6");
        QVERIFY(r);
        QStringList read;
        while (r->next()) read << r->text(0);
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        QCOMPARE(read.size(), rows);
        for (int i = 0; i < rows; ++i) QCOMPARE(read[i], QString::number(rows - i).rightJustified(6, '0'));
        QCOMPARE(runs, 1);
        QVERIFY(tx.ok());
    }

    // An amount however it was stored reads as Money::fromVariant reads it (an integer without the
    // QVariant, the rest through it).
    void amountsReadAsStored()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        db::Transaction tx("Contas.Mdb", false);
        auto r = db::RowReader::select(tx, "SELECT 1234567, -5, NULL, '', '12,34', '987', 1.5, 9223372036854775807");
        QVERIFY(r);
        QVERIFY(r->next());
        for (int c = 0; c < 8; ++c) QCOMPARE(r->money(c), Money::fromVariant(r->value(c)));
        QCOMPARE(r->money(0), Money::fromRaw(1234567));
        QCOMPARE(r->money(4), Money::fromCents(1234));
        QVERIFY(!r->next());
        QVERIFY(tx.ok());
    }

    void seenByThePlanCheck()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        const QString failures = testing::checkPlans({{"leitura por linhas", testing::PlanStep::Keyed, [] {
            db::Transaction tx("Contas.Mdb", false);
            auto r = db::RowReader::select(tx, "SELECT CODIGO FROM CADA WHERE D6 = ?", {"x"});
            QVERIFY(r);
            while (r->next()) {}
        }}});
        QVERIFY2(failures.contains("SCAN"), qPrintable(failures));
    }

    // A value the engine cannot compute in the second row: the first row is read, then the read
    // stops with the transaction failed and a message.
    void failureWhileSteppingFailsTheTransaction()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(testing::fillTable("Contas.Mdb", "CADA", 2, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"D6", i ? QStringLiteral("-9223372036854775808") : QStringLiteral("5")}};
        }));
        db::Transaction tx("Contas.Mdb", false);
        auto r = db::RowReader::select(tx, "SELECT abs(CAST(D6 AS INTEGER)) FROM CADA ORDER BY CODIGO");
        QVERIFY(r);
        QVERIFY(r->next());
        QCOMPARE(r->integer(0), 5);
        QVERIFY(!r->next());
        QVERIFY(!tx.ok());
        QVERIFY(tx.error().startsWith("Operação não realizada"));
    }
};

QTEST_GUILESS_MAIN(TestRowReader)
#include "test_rowreader.moc"

// The closing screen's search list, the machine history and the site export, without a window.
#include "service/core/ordersearch.h"

#include "common/db.h"
#include "common/testing/testing.h"
#include "service/core/serviceorder.h"
#include "orderfixtures.h"

#include <QTest>

using namespace service;
using servicetests::exec;

namespace {

// Drives the order search, the machine history and the site export against real tables in a
// temporary program folder. The tests insert their rows first, through order() or exec(), then
// call the service functions and compare what comes back. period() builds the search criteria and
// numbers() reduces a result to its order numbers, so a search case is just criteria plus an
// expected, ordered list. net() reads back what the export wrote. Each test that touches tables
// creates its own ProgramFolder before anything else, so no rows are shared between tests.
void order(const QString& number, const QString& customer, const QString& opened, const QString& position,
           const QString& phone = {}, const QString& address = {}, const QString& technician = {},
           const QString& closed = {})
{
    // The bound values follow the column list, not the parameter list: closed goes before position
    // and technician comes last. O23 is fixed at 10:00, which is the hour the row test expects in
    // the second column.
    exec(kOrderFile,
         "INSERT INTO OS (CODIGO, O1, O2, O4, O6, O12, O21, T3, O23) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '10:00')",
         {number, customer, opened, phone, address, closed, position, technician});
}

QStringList numbers(const OrderSearch& s)
{
    const auto rows = orderSearchRows(s, 0, 100);
    // QVERIFY2 expands to a plain return on failure, which a function returning QStringList cannot
    // contain. The lambda gives it a void body: the failure is recorded and the helper carries on
    // to its own return.
    [&] { QVERIFY2(rows.ok(), qPrintable(rows.error)); }();
    QStringList out;
    // Column 2 of a result row holds the order number.
    for (const QStringList& r : rows.value) out << r.value(2);
    return out;
}

// The range 2001 to 2099 takes in all the fixture dates, so a case that loses rows loses them to
// its other criteria and not to the period.
OrderSearch period(OrderSearchKind kind, const QString& field = QStringLiteral("EMISSÃO"))
{
    OrderSearch s;
    s.kind = kind;
    s.from = "01/01/2001";
    s.to = "01/01/2099";
    s.dateField = field;
    return s;
}

QList<QVariantMap> net()
{
    // A failed read becomes an empty list, so it surfaces as a wrong row count in the caller. The
    // sort gives the export test fixed positions to index.
    return db::selectRows(kSiteOrdersFile, "SELECT * FROM net ORDER BY a1, a5").value_or(QList<QVariantMap>{});
}

} // namespace

class TestOrderSearch : public QObject {
    Q_OBJECT
private slots:
    void searches_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("technician");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        using K = OrderSearchKind;
        // Orders 00002 and 00004 are the two without a closing date, and also the two in position
        // Aberta.
        QTest::newRow("open") << int(K::Open) << "" << "" << "" << "" << "" << QStringList{"00002", "00004"};
        QTest::newRow("period, newest first") << int(K::Period) << "EMISSÃO" << "" << "" << "" << ""
                                              << QStringList{"00004", "00003", "00002", "00001"};
        // FECHAMENTO filters and sorts by closing date: 00003 closed on 2022-06-02, 00001 on
        // 2020-01-10, and the two with no date drop out.
        QTest::newRow("closing date leaves out never closed") << int(K::Period) << "FECHAMENTO" << "" << "" << "" << ""
                                                              << QStringList{"00003", "00001"};
        // An unknown date field must give an empty list, not an error: numbers() and the count
        // both check that the call succeeded.
        QTest::newRow("other criterion does nothing") << int(K::Period) << "QUALQUER" << "" << "" << "" << "" << QStringList{};
        QTest::newRow("customer, folded accents") << int(K::Customer) << "EMISSÃO" << "joão" << "" << "" << ""
                                                  << QStringList{"00002", "00001"};
        // Both criteria must hold. Two customers match JOÃO, but only 00002 has a position
        // matching the partial, lower-case "aber".
        QTest::newRow("customer x position") << int(K::CustomerPosition) << "EMISSÃO" << "JOÃO" << "aber" << "" << ""
                                             << QStringList{"00002"};
        QTest::newRow("position") << int(K::Position) << "EMISSÃO" << "" << "Exec" << "" << "" << QStringList{"00003", "00001"};
        QTest::newRow("technician") << int(K::Technician) << "EMISSÃO" << "" << "" << "car" << ""
                                    << QStringList{"00004", "00003", "00001"};
        QTest::newRow("technician x position") << int(K::TechnicianPosition) << "EMISSÃO" << "" << "Aberta" << "CAR" << ""
                                               << QStringList{"00004"};
        QTest::newRow("all by number") << int(K::All) << "" << "" << "" << "" << ""
                                       << QStringList{"00001", "00002", "00003", "00004"};
        // Phone results come in ascending phone text, not by date: 9100-0000, 98700-2222,
        // 98800-1111 gives 00004, 00002, 00001.
        QTest::newRow("phone 9") << int(K::Phone) << "" << "" << "" << "" << "9" << QStringList{"00004", "00002", "00001"};
        QTest::newRow("phone 98 narrows") << int(K::Phone) << "" << "" << "" << "" << "98" << QStringList{"00002", "00001"};
        // With no text the filter disappears but the phone order stays, so 3333-0000 puts 00003
        // first.
        QTest::newRow("phone emptied lists all") << int(K::Phone) << "" << "" << "" << "" << ""
                                                 << QStringList{"00003", "00004", "00002", "00001"};
        // If % reached the query as a wildcard, this would list the same three orders as "9".
        QTest::newRow("typed % is plain text") << int(K::Phone) << "" << "" << "" << "" << "9%" << QStringList{};
        // Folding has to cover accented letters too, as "ã" must match "Ã". AV. SÃ lacks the final
        // O and stays out.
        QTest::newRow("address são finds SÃO") << int(K::Address) << "" << "" << "" << "" << "são"
                                               << QStringList{"00001"};
    }
    void searches()
    {
        testing::ProgramFolder folder;
        order("00001", "JOÃO DA SILVA", "2020-01-05", "Executado", "98800-1111", "SÃO JOSÉ 10", "CARLOS", "2020-01-10");
        order("00002", "João Pereira", "2021-03-01", "Aberta", "98700-2222", "RUA A", "PAULO");
        order("00003", "MARIA", "2022-06-01", "Executado", "3333-0000", "RUA B", "Carla", "2022-06-02");
        order("00004", "ANA", "2023-01-01", "Aberta", "9100-0000", "AV. SÃ", "CARLOS");
        QFETCH(int, kind);
        OrderSearch s = period(OrderSearchKind(kind));
        QFETCH(QString, field);
        // Replaces the default set by period(), so the kinds given an empty field must work
        // without one.
        s.dateField = field;
        QFETCH(QString, customer);
        QFETCH(QString, position);
        QFETCH(QString, technician);
        QFETCH(QString, text);
        s.customer = customer;
        s.position = position;
        s.technician = technician;
        s.text = text;
        QFETCH(QStringList, expected);
        QCOMPARE(numbers(s), expected);
        const auto count = orderSearchCount(s);
        QVERIFY(count.ok());
        // The count must agree with the rows listed. The comparison holds because the few fixture
        // orders fit well within the 100 rows numbers() asks for.
        QCOMPARE(count.value, expected.size());
    }

    void rowsCarryTheColumnsAndPage()
    {
        testing::ProgramFolder folder;
        for (int i = 1; i <= 5; ++i) order(QString("0000%1").arg(i), "C", "2020-01-0" + QString::number(i), "Aberta");
        const auto first = orderSearchRows(period(OrderSearchKind::All), 0, 2);
        QCOMPARE(first->size(), 2);
        // The stored 2020-01-01 is shown as 01/01/2020, and columns without data come back as
        // empty strings, keeping the row at nine cells like the headers.
        QCOMPARE(first->at(0), (QStringList{"01/01/2020", "10:00", "00001", "C", "Aberta", "", "", "", ""}));
        // The second argument is a row offset, not a page number: skipping 2 rows starts at 00003,
        // whereas page 2 of this size would start at 00005.
        const auto next = orderSearchRows(period(OrderSearchKind::All), 2, 2);
        QCOMPARE(next->at(0).value(2), QString("00003"));
        QCOMPARE(orderSearchHeaders().size(), 9);
    }

    void searchesUseIndexes()
    {
        testing::ProgramFolder folder;
        // Must exist before the searches run, since it collects the plans of the statements they
        // execute.
        db::PlanRecorder plans;
        for (auto k : {OrderSearchKind::Open, OrderSearchKind::Period, OrderSearchKind::Customer, OrderSearchKind::All,
                       OrderSearchKind::Phone, OrderSearchKind::Address}) {
            OrderSearch s = period(k);
            // One value serves both the customer and the text kinds, so each search here that
            // filters on text has something to look up.
            s.customer = s.text = "9";
            orderSearchRows(s, 0, 10);
            // "Ver todas" counts every order: its count reads the whole table by design.
            if (k != OrderSearchKind::All) orderSearchCount(s);
        }
        for (const auto& seen : plans.take()) QVERIFY2(seen.scans.isEmpty(), qPrintable(seen.sql + seen.scans.join(';')));
    }

    void history()
    {
        testing::ProgramFolder folder;
        QCOMPARE(machineHistory("SN1").value, QString());
        QVERIFY(storeMachineHistory("SN1", "trocou a fonte", "").ok());
        // The serial number is matched without regard to case: stored as SN1, found as sn1.
        QCOMPARE(machineHistory("sn1").value, QString("trocou a fonte"));
        // The third argument is the text the caller last saw. It equals the stored text here, so
        // the save goes through, and it must replace the row instead of adding a second.
        QVERIFY(storeMachineHistory("SN1", "trocou a fonte\nlimpeza", "trocou a fonte").ok());
        const auto rows = db::selectRows(kHistoryFile, "SELECT * FROM C19");
        QCOMPARE(rows->size(), 1);
        QCOMPARE(db::text(rows->first(), "HISTO"), QString("trocou a fonte\nlimpeza"));
        QCOMPARE(db::text(rows->first(), "EQUI"), QString());

        // Written meanwhile by another station: nothing stored or deleted over it without a Yes.
        for (const char* shown : {"trocou a fonte", ""}) {
            // Neither the older text nor an empty one matches what is stored now, so both the save
            // and the delete report Changed and leave the row alone.
            QCOMPARE(storeMachineHistory("SN1", "outra", shown).stale, db::Stale::Changed);
            QCOMPARE(deleteMachineHistory("SN1", shown).outcome.stale, db::Stale::Changed);
            QCOMPARE(machineHistory("SN1").value, QString("trocou a fonte\nlimpeza"));
        }
        // The final true overrides the comparison: the text passed as seen is still outdated, yet
        // the save succeeds.
        QVERIFY(storeMachineHistory("SN1", "outra", "trocou a fonte", true).ok());
        QCOMPARE(machineHistory("SN1").value, QString("outra"));

        const HistoryDeleted deleted = deleteMachineHistory("SN1", "outra");
        QVERIFY(deleted.outcome.ok());
        QVERIFY(deleted.existed);
        // Deleting a history that is already gone is told apart by existed being false.
        QVERIFY(!deleteMachineHistory("SN1", "").existed);
        QCOMPARE(machineHistory("SN1").value, QString());
    }

    void exportWritesOneRowPerClosingRow()
    {
        testing::ProgramFolder folder;
        // A leftover from an earlier export. The total of 6 below shows it was replaced, not added
        // to.
        exec(kSiteOrdersFile, "INSERT INTO net (a1) VALUES ('VELHO')");
        exec("Cada.Mdb", "INSERT INTO CADA (CODIGO, A1, A15) VALUES ('000001', 'JOSÉ', 'jose@x.com')");
        const QString insert = "INSERT INTO OS2 (CODIGO, O1, O13, O15, T7, T15, RE, T16) VALUES (?, ?, 'IMPRESSORA', ?, ?, ?, ?, ?)";
        exec(kClosingFile, insert, {"00012", "josé", "SN1", "P1", 1234500, "2024-02-01", "2024-05-01"});
        exec(kClosingFile, insert, {"00012", "josé", "SN1", "P2", 1234500, "2024-02-01", "2024-05-01"});
        // A null amount and empty dates must export as empty text, not as zero.
        exec(kClosingFile, insert, {"00013", "SEM CADASTRO", "SN2", "", QVariant(), "", ""});
        // Amounts and dates as the screens show them, whatever their size or sign.
        exec(kClosingFile, insert, {"00015", "X", "SN3", "", qint64(12345678955), "2024-02-30", "31/12/2024"});
        exec(kClosingFile, insert, {"00016", "X", "SN4", "", qint64(-50000), "2024-12-31", ""});
        // 0.9999 rounds up to 1,00.
        exec(kClosingFile, insert, {"00017", "X", "SN5", "", qint64(9999), "", ""});
        // This order has no row in the closing table, so it must not appear in the export.
        order("00014", "NUNCA FECHADA", "2024-01-01", "Aberta");
        const OrdersExported r = exportOrdersToSite();
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.rows, 6);
        const auto rows = net();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(db::text(rows[3], "a9"), QString("1.234.567,90"));
        QCOMPARE(db::text(rows[3], "a10"), QString());
        QCOMPARE(db::text(rows[4], "a9"), QString("-5,00"));
        QCOMPARE(db::text(rows[4], "a10"), QString("31/12/2024"));
        QCOMPARE(db::text(rows[5], "a9"), QString("1,00"));
        // Leading zeros are dropped from the number: 00012 becomes 12, once for each of its two
        // closing rows.
        QCOMPARE(db::text(rows[0], "a1"), QString("12"));
        QCOMPARE(db::text(rows[1], "a1"), QString("12"));
        QCOMPARE(db::text(rows[2], "a1"), QString("13"));
        QCOMPARE(db::text(rows[0], "a2"), QString("josé"));
        QCOMPARE(db::text(rows[0], "a9"), QString("123,45"));
        QCOMPARE(db::text(rows[0], "a10"), QString("01/02/2024"));
        QCOMPARE(db::text(rows[0], "a11"), QString("01/05/2024"));
        // The e-mail comes from the registry row whose name matches the customer, josé finding
        // JOSÉ, while a2 keeps the closing row's spelling.
        QCOMPARE(db::text(rows[0], "a12"), QString("jose@x.com"));
        QCOMPARE(db::text(rows[2], "a12"), QString());
        QCOMPARE(db::text(rows[2], "a9"), QString());
    }

    void lockedExportLeavesTheOldOneWhole()
    {
        testing::ProgramFolder folder;
        exec(kSiteOrdersFile, "INSERT INTO net (a1) VALUES ('VELHO')");
        exec(kClosingFile, "INSERT INTO OS2 (CODIGO) VALUES ('00001')");
        // A short wait makes the export give up on the locked file quickly.
        db::setBusyTimeout(200);
        db::closeAll();
        {
            // The lock lives only in this block, so it is released before net() reads the table.
            testing::FileLock lock(kSiteOrdersFile);
            const OrdersExported r = exportOrdersToSite();
            QVERIFY(!r.ok);
            QCOMPARE(r.message.isEmpty(), false);
        }
        db::setBusyTimeout(5000);
        db::closeAll();
        const auto rows = net();
        QCOMPARE(rows.size(), 1);
        // The old row survives the failed attempt, so the export must not leave the table emptied
        // or half written.
        QCOMPARE(db::text(rows[0], "a1"), QString("VELHO"));
    }
};

QTEST_GUILESS_MAIN(TestOrderSearch)
#include "test_order_search.moc"

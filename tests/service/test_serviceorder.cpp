// The service order's core: numbering, the opening save under both modes (another station taking
// the shown number), the serial look-up, the customer added from the order, the lists and the purge.
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "orderfixtures.h"
#include "orders/core/documents.h"
#include "service/core/serviceorder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace service;

namespace {

using servicetests::exec;

// Runs the service-order core against a fresh testing::ProgramFolder, which must exist before a
// helper or a save touches data because files are addressed by name. putOrder and
// otherStationStores put rows in place without going through the core, and opening supplies a form
// that saves as it stands until a test spoils one field. The core is then called, and its answer
// is compared together with the stored rows, which column flattens to text. Screen dates are
// dd/mm/yyyy while stored dates are ISO, so several checks follow a value across that change.
void putOrder(const QString& number, const QString& name, const QString& isoDate, const QString& serial = {},
                 const QString& position = kOpenPosition, const QString& site = {})
{
    // O21 stands before O18 so that the columns follow the parameter order; the bound values are
    // positional and must be kept in step with this list.
    exec(kOrderFile, "INSERT INTO OS (CODIGO, O1, O2, O15, O21, O18) VALUES (?,?,?,?,?,?)",
         {number, name, isoDate, serial, position, site});
}

// Another station stores an order through a connection of its own.
void otherStationStores(const QString& number)
{
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "other-station");
        c.setDatabaseName(datafolder::dbPath(kOrderFile));
        QVERIFY(c.open());
        // SQLite functions belong to a single connection, so this hand-opened one needs the
        // program's own before it touches the table.
        QVERIFY(db::registerFunctions(c));
        QSqlQuery q(c);
        // The name stored here is what later proves that this row was not overwritten.
        q.prepare("INSERT INTO OS (CODIGO, O1, O11) VALUES (?, 'OUTRA ESTAÇÃO', 'VISITA')");
        q.addBindValue(number);
        QVERIFY(q.exec());
        c.close();
    }
    // Done outside the block, once c and q are destroyed, because Qt complains when a connection
    // is removed while something still uses it.
    QSqlDatabase::removeDatabase("other-station");
}

// A complete form: it carries the name (O1) and service type (O11) without which a save is
// refused. With the defaults both number and serial are empty, so the save has to supply them.
OrderTexts opening(const QString& number = {}, const QString& serial = {})
{
    return {{"CODIGO", number}, {"O1", "MARIA DA SILVA"}, {"O11", "BALCÃO"}, {"O2", "17/12/2026"},
            {"O15", serial},   {"O21", kOpenPosition},  {"HH", "10:15:00"}, {"D1", ""}};
}

QStringList column(const QString& file, const QString& sql)
{
    QString error;
    const auto rows = db::selectRows(file, sql, {}, &error);
    // A failed query comes back as one marked entry, so a comparison fails showing the SQL error
    // instead of passing for an empty table.
    if (!rows) return {QStringLiteral("<failed: %1>").arg(error)};
    QStringList out;
    // A QVariantMap is sorted by column name, so first() is the alphabetically first column;
    // queries passed here should select a single one.
    for (const QVariantMap& r : *rows) out << r.first().toString();
    return out;
}

} // namespace

// A slot ending in _data fills the table that its namesake reads with QFETCH, and the namesake
// runs once per row, building its folder anew each time.
class TestServiceOrder : public QObject {
    Q_OBJECT
private slots:
    void numbering_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList{} << "00001";
        // The next number is the highest plus one: the gap between 3 and 41 is not filled.
        QTest::newRow("after 41") << QStringList{"00003", "00041"} << "00042";
        // Five digits are a minimum width, so 99999 is followed by a six-digit number.
        QTest::newRow("past 99999") << QStringList{"99999"} << "100000";
        // As text "99999" sorts above "100000", and a text maximum would propose 100000 again
        // although it is taken. The highest has to be found by value.
        QTest::newRow("six digits") << QStringList{"99999", "100000"} << "100001";
    }
    void numbering()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        testing::ProgramFolder folder;
        for (const QString& n : stored) putOrder(n, "ANA", "2026-01-01");
        // Asking for the proposal reserves nothing: the save below, with an empty number box, has
        // to arrive at the same number by itself.
        QCOMPARE(proposedOrderNumber().value, next);
        const OpeningSaved s = saveOpening(opening(), orders::kNetworkMode, false);
        QVERIFY(s.result.ok);
        QCOMPARE(s.number, next);
    }

    // Numbers shorter than five digits gain zeros and longer ones are left alone. Empty stays
    // empty instead of turning into 00000, so an empty box can still mean that no number was
    // given.
    void typedNumbersArePadded()
    {
        QCOMPARE(orderNumberText("7"), QString("00007"));
        QCOMPARE(orderNumberText("123456"), QString("123456"));
        QCOMPARE(orderNumberText(""), QString());
    }

    // Under "LOCAL" another station stores the number shown first: this order goes under the next
    // one with the notice, its empty serial taking that number, the other order untouched.
    void localNumberTakenMeanwhileGoesToTheNext()
    {
        testing::ProgramFolder folder;
        QCOMPARE(proposedOrderNumber().value, QString("00001"));
        // Stored after the proposal was read and before the save, so the clash can only come to
        // light while saving.
        otherStationStores("00001");
        const OpeningSaved s = saveOpening(opening("00001"), orders::kLocalMode, false);
        QVERIFY2(s.result.ok, qPrintable(s.result.message));
        QCOMPARE(s.number, QString("00002"));
        QCOMPARE(s.serial, QString("00002"));
        QCOMPARE(s.notice, QString::fromUtf8("O número 00001 já foi usado; a O.S. foi gravada com o número 00002."));
        QCOMPARE(column(kOrderFile, "SELECT O1 FROM OS ORDER BY CODIGO"),
                 QStringList({QString::fromUtf8("OUTRA ESTAÇÃO"), "MARIA DA SILVA"}));
        const auto row = db::selectRows(kOrderFile, "SELECT * FROM OS WHERE CODIGO = '00002'")->first();
        QCOMPARE(db::text(row, "O15"), QString("00002"));
        // The form's 17/12/2026 is stored as ISO text, which sorts and compares in date order.
        QCOMPARE(db::text(row, "O2"), QString("2026-12-17"));
        QCOMPARE(db::text(row, "O21"), kOpenPosition);
        // The form has no T3; the save itself fills it with one blank, not with an empty text.
        QCOMPARE(db::text(row, "T3"), QString(" "));
        // The form's HH entry ends up in column O23.
        QCOMPARE(db::text(row, "O23"), QString("10:15:00"));
        // An empty date box is stored as NULL, not as empty text.
        QVERIFY(row.value("D1").isNull());
        // The saved order is not saved again.
        const OpeningSaved again = saveOpening(opening("00002"), orders::kLocalMode, true);
        // With the last argument true the save answers with this message and adds no row, so the
        // count stays at two: the other station's order and this one.
        QCOMPARE(again.result.message, kAlreadyStoredLocal);
        QCOMPARE(column(kOrderFile, "SELECT COUNT(*) FROM OS"), QStringList{"2"});
    }

    // Each row starts from one stored order, 00003, so the next number is 00004 throughout.
    void savesByMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("number");     // stored under; empty: refused
        QTest::addColumn<QString>("message");
        // A free shown number is kept even though it skips 00004 to 00006, and a typed serial is
        // kept as well.
        QTest::newRow("local, shown number free") << "LOCAL" << "00007" << "SN-1" << "00007" << "";
        QTest::newRow("local, number box emptied") << "LOCAL" << "" << "" << "00004" << "";
        QTest::newRow("network takes the next") << "REDE" << "" << "" << "00004" << "";
        // 00004 is free here, yet the save is refused: under REDE a number already in the box is
        // enough for the refusal.
        QTest::newRow("network refuses a shown number") << "REDE" << "00004" << "" << "" << kAlreadyStoredNetwork;
        // A mode that is neither LOCAL nor REDE ignores the shown 00009 and numbers like the
        // network.
        QTest::newRow("another mode takes the next") << "OUTRO" << "00009" << "" << "00004" << "";
    }
    void savesByMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, shown);
        QFETCH(QString, serial);
        QFETCH(QString, number);
        QFETCH(QString, message);
        testing::ProgramFolder folder;
        putOrder("00003", "ANA", "2026-01-01");
        const OpeningSaved s = saveOpening(opening(shown, serial), mode, false);
        QCOMPARE(s.result.message, message);
        QCOMPARE(s.number, number);
        // The notice belongs to a shown number found taken. Even 00009 giving way to 00004 under
        // the other mode brings none.
        QVERIFY(s.notice.isEmpty());
        // An empty expected number marks a refused save; the single row left is then the seeded
        // 00003.
        if (number.isEmpty()) {
            QCOMPARE(column(kOrderFile, "SELECT COUNT(*) FROM OS"), QStringList{"1"});
            return;
        }
        // An empty serial is stored as the order's own number, while a typed one such as SN-1
        // stays as typed.
        QCOMPARE(column(kOrderFile, "SELECT O15 FROM OS WHERE CODIGO = '" + number + "'"),
                 QStringList{serial.isEmpty() ? number : serial});
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // The enum travels as int, a type Qt Test can already hold and print.
        QTest::addColumn<int>("refusal");
        QTest::newRow("name") << "O1" << kNameRequired << int(OpeningRefusal::NameMissing);
        QTest::newRow("service type") << "O11" << kTypeRequired << int(OpeningRefusal::TypeMissing);
    }
    void requiredFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(int, refusal);
        testing::ProgramFolder folder;
        OrderTexts f = opening();
        // One field is emptied in a form that would otherwise save, so the refusal can only come
        // from that field.
        f[field] = "";
        const OpeningSaved s = saveOpening(f, orders::kNetworkMode, false);
        QCOMPARE(s.result.message, message);
        QCOMPARE(int(s.refusal), refusal);
        QCOMPARE(column(kOrderFile, "SELECT COUNT(*) FROM OS"), QStringList{"0"});
    }

    void serialLookUp_data()
    {
        QTest::addColumn<QString>("gar");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("flash");
        QTest::newRow("warranty ends after the order date") << "2026-12-18" << "18/12/2026" << true;
        // The comparison is strict: a warranty ending on the order date, 17/12/2026, no longer
        // counts, while one ending on the 18th does.
        QTest::newRow("ends on the order date") << "2026-12-17" << "17/12/2026" << false;
        QTest::newRow("ended before") << "2026-06-01" << "01/06/2026" << false;
        // Text that does not parse as a date is shown as stored and does not count as a running
        // warranty.
        QTest::newRow("not a date") << "vitalícia" << "vitalícia" << false;
    }
    void serialLookUp()
    {
        QFETCH(QString, gar);
        QFETCH(QString, shown);
        QFETCH(bool, flash);
        testing::ProgramFolder folder;
        exec(kHistoryFile, "INSERT INTO C19 (CODIGO, EQUI, MARCA, GAR) VALUES ('AB-77', 'IMPRESSORA', 'EPSON', ?)", {gar});
        // The serial is the same machine however its letters are typed.
        const SerialLookUp r = lookUpSerial("ab-77", QDate(2026, 12, 17));
        QVERIFY(r.error.isEmpty());
        QVERIFY(r.known);
        QCOMPARE(r.equipment, QString("IMPRESSORA"));
        QCOMPARE(r.brand, QString("EPSON"));
        QCOMPARE(r.warranty, shown);
        QCOMPARE(r.underWarranty, flash);
        // No contract row was stored, so a machine known from its history must not be reported as
        // under contract.
        QVERIFY(!r.underContract);
    }

    // History and contract are looked up independently: SN-5 has a contract row but no history, so
    // it is under contract and still not known. SN-6 shows that the match is on the serial and not
    // on the table having rows.
    void serialUnderContract()
    {
        testing::ProgramFolder folder;
        exec(kContractFile, "INSERT INTO CONTRA (C1, C2, C8, C9) VALUES ('EMPRESA X', '10', 'PC', 'SN-5')");
        const SerialLookUp r = lookUpSerial("SN-5", QDate(2026, 12, 17));
        QVERIFY(!r.known);
        QVERIFY(r.underContract);
        QVERIFY(!lookUpSerial("SN-6", QDate(2026, 12, 17)).underContract);
    }

    void customerAddedFromTheOrder()
    {
        testing::ProgramFolder folder;
        OrderTexts f = opening();
        f["O1"] = "JOÃO PEREIRA";
        f["O10"] = "CARLOS";
        // Day 5 and month 11 can be told apart: swapping them would store 2026-05-11 instead of
        // 2026-11-05.
        f["O2"] = "05/11/2026";
        f["O18"] = "APTO 3";
        f["O4"] = "3333-4444";
        const CustomerAdded r = addOrderCustomer(f);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        const auto row = db::selectRows("Cada.Mdb", "SELECT * FROM CADA WHERE CODIGO = ?", {r.code})->first();
        QCOMPARE(db::text(row, "A1"), QString::fromUtf8("JOÃO PEREIRA"));
        // The kind in A26 and the note in A36 are set by the core; the other columns checked here
        // are copied from the form, for instance O10 to A18 and O18 to A10.
        QCOMPARE(db::text(row, "A26"), QString("CLIENTE"));
        QCOMPARE(db::text(row, "A18"), QString("CARLOS"));
        QCOMPARE(db::text(row, "A3"), QString("2026-11-05"));
        QCOMPARE(db::text(row, "A10"), QString("APTO 3"));
        QCOMPARE(db::text(row, "A4"), QString("3333-4444"));
        QCOMPARE(db::text(row, "A36"), kCustomerNote);
        // The same name, in other letters, is refused; no name is refused.
        f["O1"] = "joão pereira";
        // The match has to fold Ã and ã as well, which SQLite's built-in NOCASE does not do, since
        // it covers ASCII letters alone.
        QCOMPARE(addOrderCustomer(f).result.message, kNameRegistered);
        f["O1"] = "";
        QCOMPARE(addOrderCustomer(f).result.message, kCustomerNotFound);
        QCOMPARE(column("Cada.Mdb", "SELECT COUNT(*) FROM CADA"), QStringList{"1"});
    }

    void purgeRemovesOrdersUpToTheDayWithTheirLines()
    {
        testing::ProgramFolder folder;
        // The dates sit around the purge day, 20/01/2026: ten days before, on the day itself and
        // the day after. The day itself is included in the purge.
        putOrder("00001", "ANA", "2026-01-10", "S1");
        putOrder("00002", "BIA", "2026-01-20", "S2");
        putOrder("00003", "CAIO", "2026-01-21", "S3");
        putOrder("00004", "DUDA", "");  // no date: never in a period
        for (const auto& [code, date] : QList<std::pair<QString, QString>>{
                 {"00001", "2026-01-10"}, {"00002", "2026-01-20"}, {"00003", "2026-01-21"}}) {
            exec(kClosingFile, "INSERT INTO OS2 (CODIGO, O2) VALUES (?, ?)", {code, date});
            exec(kServiceLinesFile, "INSERT INTO OSER (CODIGO, SS1) VALUES (?, 'LIMPEZA')", {code});
        }
        exec(kHistoryFile, "INSERT INTO C19 (CODIGO, HISTO) VALUES ('S1', ' >Em: 10/01/2026')");
        {
            // The caller owns the transaction over the purge's files, and the deletions become
            // final at commit. The block ends it before the tables are read back.
            db::Transaction tx(purgeFiles());
            QVERIFY(purgeOrders(tx, QDate(2026, 1, 20)));
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(column(kOrderFile, "SELECT CODIGO FROM OS ORDER BY CODIGO"), QStringList({"00003", "00004"}));
        QCOMPARE(column(kClosingFile, "SELECT CODIGO FROM OS2"), QStringList{"00003"});
        QCOMPARE(column(kServiceLinesFile, "SELECT CODIGO FROM OSER"), QStringList{"00003"});
        // The machine's history outlives its order: S1 stays although 00001 is gone.
        QCOMPARE(column(kHistoryFile, "SELECT CODIGO FROM C19"), QStringList{"S1"});
        // A later order given a freed number shows no services of the purged one.
        const OpeningSaved s = saveOpening(opening(), orders::kNetworkMode, false);
        // The undated 00004 survived and is the highest, so the next is 00005 and the freed 00001
        // and 00002 are not handed out.
        QCOMPARE(s.number, QString("00005"));
    }

    void historyListsAMachineOncePerOrder()
    {
        testing::ProgramFolder folder;
        putOrder("00001", "MARIA", "2026-03-01", "SN-9", "Executado");
        putOrder("00002", "JOSÉ", "2026-05-02", "SN-9");
        putOrder("00003", "MARIA", "2026-06-03", "SN-1");
        putOrder("00004", "maria", "2026-06-04", "sn-9");
        const auto h = orderHistory("MARIA", "SN-9");
        QVERIFY(h.ok());
        // Order 00004 is missing from both lists: "maria" and "sn-9" do not match here, where
        // letter case counts, unlike in lookUpSerial. Order 00001 matches name and serial and
        // appears in both.
        QCOMPARE(h->byName, (QList<QStringList>{{"00001", "01/03/2026", "MARIA", "Executado"},
                                                {"00003", "03/06/2026", "MARIA", "Aberta"}}));
        QCOMPARE(h->bySerial.size(), 2);
        // JOSÉ's 00002 comes before MARIA's 00001, so this list does not follow the order number.
        QCOMPARE((QStringList{h->bySerial[0][2], h->bySerial[1][2]}), QStringList({QString::fromUtf8("JOSÉ"), "MARIA"}));
        // An empty name lists the orders stored without one.
        putOrder("00005", "", "2026-06-05");
        // Only 00005 has an empty name; the empty search text is matched exactly and does not mean
        // "everyone".
        QCOMPARE(orderHistory("", "").value.byName.size(), 1);
    }

    void listsInNumberOrder()
    {
        testing::ProgramFolder folder;
        // Stored out of order, and with a six-digit number that as text would sort before 99999,
        // so neither insertion order nor text order gives the expected list.
        putOrder("100000", "E", "2026-01-05", {}, kOpenPosition, "SIM");
        putOrder("99999", "D", "2026-01-04", {}, kOpenPosition, "SIM");
        putOrder("00002", "B", "2026-01-02", {}, "Executado", "SIM");
        putOrder("00001", "A", "2026-01-01", {}, kOpenPosition, QString::fromUtf8("NÃO"));
        putOrder("00003", "C", "2026-01-03", {}, kOpenPosition, "");
        const auto site = siteOrders();
        QVERIFY(site.ok());
        // Only orders marked SIM are listed, whatever their position; NÃO and an empty mark are
        // left out.
        QCOMPARE(*site, (QList<QStringList>{{"00002", "B", "Executado"}, {"99999", "D", "Aberta"}, {"100000", "E", "Aberta"}}));
        // The open orders a page at a time.
        QString error;
        // A null cursor asks for the first page, here of two rows.
        const auto first = ordersAtPosition(kOpenPosition, nullptr, 2, &error);
        QVERIFY(first);
        QCOMPARE(first->size(), 2);
        QCOMPARE(first->at(0), (QStringList{"01/01/2026", "", "00001", "A", "", ""}));
        QCOMPARE(first->at(1).at(2), QString("00003"));
        // The last row of one page is the cursor for the next. After 00003 come 99999 and 100000;
        // 00002 is absent from both pages because it is Executado.
        const auto rest = ordersAtPosition(kOpenPosition, &first->last(), 2, &error);
        QCOMPARE(rest->size(), 2);
        QCOMPARE((QStringList{rest->at(0).at(2), rest->at(1).at(2)}), QStringList({"99999", "100000"}));
    }

    // Every statement of the opening and its lists reaches its rows through an index.
    void statementsUseIndexes()
    {
        testing::ProgramFolder folder;
        putOrder("00001", "ANA", "2026-01-01", "SN");
        // Created after the seeding so that the setup's own insert is not judged. A statement to
        // be checked must run between here and take().
        db::PlanRecorder plans;
        QVERIFY(saveOpening(opening(), orders::kNetworkMode, false).result.ok);
        QVERIFY(saveOpening(opening("00009"), orders::kLocalMode, false).result.ok);
        lookUpSerial("SN", QDate(2026, 1, 1));
        QVERIFY(storedOrder("00001").ok());
        QVERIFY(orderHistory("ANA", "SN").ok());
        QVERIFY(ordersAtPosition(kOpenPosition, nullptr, 200));
        // The number at index 2 is the only part of the cursor row filled in.
        QStringList row{"", "", "00001"};
        QVERIFY(ordersAtPosition(kOpenPosition, &row, 200));
        QVERIFY(siteOrders().ok());
        {
            db::Transaction tx(purgeFiles());
            QVERIFY(purgeOrders(tx, QDate(2026, 1, 1)));
            QVERIFY(tx.commit().ok);
        }
        for (const auto& seen : plans.take())
            QVERIFY2(seen.scans.isEmpty(), qPrintable(seen.sql + " -> " + seen.scans.join("; ")));
    }
};

QTEST_GUILESS_MAIN(TestServiceOrder)
#include "test_serviceorder.moc"

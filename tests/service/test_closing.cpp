// Closing a service order in its core: the refusals, stock moved once by the difference from what
// earlier saves took, the machine history, a lock on the stock file storing nothing, the dates the
// save fills, the consultation read back, and the deletion.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "orderfixtures.h"
#include "orders/core/documents.h"
#include "orders/core/opening.h"
#include "service/core/closing.h"
#include "shell/core/picklists.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace service;

namespace {

using servicetests::exec;

QString text(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params);
}

// Stock is compared as text, so whole amounts read "9" and fractions "7.5".
QString stockOf(const QString& code) { return text("Esto.Mdb", "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}); }

// An order opened with that serial; its number.
QString opened(const QString& serial = QStringLiteral("SN-1"))
{
    // Later checks lean on these values: O2 is the date in the history line, O13 its equipment, HH
    // comes back as O23, and D2 must outlive the closing.
    const OrderTexts f = {{"O1", "MARIA"}, {"O11", "BALCÃO"}, {"O2", "10/12/2026"}, {"O13", "IMPRESSORA"},
                          {"O14", "EPSON"}, {"O15", serial},   {"O21", kOpenPosition}, {"HH", "09:00:00"},
                          {"D2", "NF 55"}};
    const OpeningSaved s = saveOpening(f, orders::kNetworkMode, false);
    if (!s.result.ok) qWarning() << s.result.message;
    return s.number;
}

// QVERIFY cannot be used in a function that returns a value, so a failed consultation is only
// logged and an empty sheet goes back; the checks of the calling test then fail.
ClosingSheet consulted(const QString& number)
{
    const auto r = consultOrder(number);
    if (!r.ok() || !r.value) qWarning() << "consultation failed" << r.error;
    return r.value.value_or(ClosingSheet{});
}

// The price must be text that Money::parse accepts, as the result is dereferenced unchecked. The
// line total is rounded to cents: 2.5 at 10,00 gives 25,00.
PartLine part(double quantity, const QString& code, const QString& price = "10,00")
{
    const Money p = *Money::parse(price);
    return {quantity, code, "PEÇA " + code, "UN", p, (p * quantity).roundedCents()};
}

// Saves again as the screen does: over the order as its last save left it.
ClosingSaved saveAgain(ClosingSheet& s, const QString& n)
{
    const ClosingSaved r = saveClosing(s, n);
    // The next save compares the stored order with s.loaded. Without this step the test's own
    // previous save would look like a change from another station and be refused. A save that
    // stored nothing leaves the old state in place.
    if (r.saved) s.loaded = r.saved;
    return r;
}

// Both products start at 10, the figure from which the expected stocks in the tests are counted.
void products()
{
    exec("Esto.Mdb", "INSERT INTO ESTO (CODIGO, E5, E23, E30) VALUES ('P1', 'CABEÇA', 'REAL', 10), ('P3', 'ROLO', 'REAL', 10)");
}

} // namespace

// Each test declares its own program folder first, so it is destroyed last, and its orders, stock
// and history start afresh.
class TestClosing : public QObject {
    Q_OBJECT
private slots:
    void refusals()
    {
        testing::ProgramFolder folder;
        const QString n12 = opened();
        // The second order really exists, so the refusals below come from the two numbers
        // differing and not from a missing order.
        const QString n13 = opened("SN-2");
        ClosingSheet s = consulted(n12);
        s.newPosition = "";
        QCOMPARE(saveClosing(s, n12).result.message, kPositionRequired);
        s.newPosition = kClosedPosition;
        // Another number typed after the consultation: nothing written or deleted.
        s.number = n13;
        // The sheet now shows n13, while the second argument still names the order that was
        // consulted. Saving is allowed only when both agree; deleteOrder takes the same pair as
        // its two arguments.
        QCOMPARE(saveClosing(s, n12).result.message, kConsultBeforeSaving);
        QCOMPARE(deleteOrder(n13, n12).result.message, kConsultBeforeDeleting);
        // The consulted order deleted meanwhile.
        s.number = n12;
        exec(kOrderFile, "DELETE FROM OS WHERE CODIGO = ?", {n12});
        QCOMPARE(saveClosing(s, n12).result.message, kOrderNotFound);
        // After all the refusals the other order is still open, and no closing row was left
        // behind.
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS WHERE CODIGO = ?", {n13}), kOpenPosition);
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
    }

    // Stock moves by the difference between the part lines and what earlier saves took.
    void stockMovesOnce()
    {
        testing::ProgramFolder folder;
        products();
        const QString n = opened();
        ClosingSheet s = consulted(n);
        s.newPosition = kClosedPosition;
        s.service = "TROCA DA CABEÇA";
        // The code typed as p3 must take from product P3. The first save takes 1 and 3, leaving 9
        // and 7.
        s.partLines = {part(1, "P1"), part(3, "p3")};
        ClosingSaved r = saveAgain(s, n);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QVERIFY(r.stockMoved);
        QCOMPARE(stockOf("P1"), QString("9"));
        QCOMPARE(stockOf("P3"), QString("7"));
        // The same lines again differ by 0 from what was taken, so the save succeeds but reports
        // no movement.
        r = saveAgain(s, n);
        QVERIFY(r.result.ok);
        QVERIFY(!r.stockMoved);
        QCOMPARE(stockOf("P3"), QString("7"));
        // P1 goes from 1 to 2.5, so only 1.5 more leaves: 9 becomes 7.5. P3 is no longer listed,
        // so its 3 go back and it returns to 10.
        s.partLines = {part(2.5, "P1")};
        QVERIFY(saveAgain(s, n).result.ok);
        QCOMPARE(stockOf("P1"), QString("7.5"));
        QCOMPARE(stockOf("P3"), QString("10"));
        // Another position moves nothing.
        s.newPosition = "Aguardando peça";
        // Five pieces of P1 would take 2.5 more at the closing position; here the stock must stay
        // at 7.5.
        s.partLines = {part(5, "P1")};
        QVERIFY(saveAgain(s, n).result.ok);
        QCOMPARE(stockOf("P1"), QString("7.5"));
        // The history grew at each save at "Executado".
        const QString histo = text(kHistoryFile, "SELECT HISTO FROM C19 WHERE CODIGO = 'SN-1'");
        const QString entry = QString::fromUtf8(" >Em: 10/12/2026 O.S. Nº: %1 Realizado: TROCA DA CABEÇA").arg(n);
        // Three saves were made at the closing position, and each added its line to the same text,
        // even the one that moved no stock. The fourth, at another position, added none.
        QCOMPARE(histo, entry + entry + entry);
        QCOMPARE(text(kHistoryFile, "SELECT EQUI FROM C19"), QString("IMPRESSORA"));
    }

    // A new installation lists the positions an order passes through; the closing one typed in
    // any case closes the order (stock, history) and is stored as listed.
    void closingPositionWhateverItsCase_data()
    {
        // QtTest pairs this function with the test of the same name without _data and runs that
        // test once for each row.
        QTest::addColumn<QString>("typed");
        QTest::newRow("capitals") << "EXECUTADO";
        // The spaces on both sides check that the typed text is trimmed as well as compared
        // without regard to case.
        QTest::newRow("small") << " executado ";
    }
    void closingPositionWhateverItsCase()
    {
        QFETCH(QString, typed);
        testing::ProgramFolder folder;
        QCOMPARE(shell::pickList(orders::kPositionsFile), (QStringList{kOpenPosition, kClosedPosition}));
        products();
        const QString n = opened();
        ClosingSheet s = consulted(n);
        s.newPosition = typed;
        s.partLines = {part(2, "P1")};
        const ClosingSaved r = saveAgain(s, n);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QVERIFY(r.stockMoved);
        QCOMPARE(stockOf("P1"), QString("8"));
        // The order and its closing row both hold the listed spelling, so later comparisons with
        // kClosedPosition do not depend on what was typed.
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS"), kClosedPosition);
        QCOMPARE(text(kClosingFile, "SELECT T4 FROM OS2"), kClosedPosition);
        QCOMPARE(text(kHistoryFile, "SELECT COUNT(*) FROM C19"), QString("1"));
    }

    void savedAsShownAndReadBack()
    {
        testing::ProgramFolder folder;
        const QString n = opened("");
        // The date is set before the consultation, so it is part of the state the sheet was loaded
        // with; set afterwards, it would be a change made since then.
        exec(kOrderFile, "UPDATE OS SET O12 = '2026-12-01' WHERE CODIGO = ?", {n});
        ClosingSheet s = consulted(n);
        QVERIFY(s.partLines.isEmpty());
        QCOMPARE(s.total, Money());
        s.newPosition = kClosedPosition;
        s.technician = "PEDRO";
        // A value changed on the sheet must not reach the order: D2 is checked below against the
        // opening's NF 55.
        s.header["D2"] = "ALTERADO";
        s.labour = Money::fromReais(100);
        s.total = Money::fromReais(110);
        // The third value is the hours, read back as 2.0 at the end.
        s.serviceLines = {{"LIMPEZA", Money::fromReais(100), 2}};
        QVERIFY(saveClosing(s, n).result.ok);
        // No part line: one closing row; an empty warranty date is today; an empty closing date
        // keeps O12; D2 keeps what the opening stored; an empty serial (the number) grows a
        // history only under that number.
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("1"));
        QCOMPARE(text(kClosingFile, "SELECT T16 FROM OS2"), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(text(kClosingFile, "SELECT T22 FROM OS2"), QString("OK"));
        QCOMPARE(text(kClosingFile, "SELECT DI FROM OS2"), QString("0"));
        QVERIFY(text(kClosingFile, "SELECT FE FROM OS2").isEmpty());
        QCOMPARE(text(kOrderFile, "SELECT O12 FROM OS"), QString("2026-12-01"));
        QCOMPARE(text(kOrderFile, "SELECT D2 FROM OS"), QString("NF 55"));
        QCOMPARE(text(kOrderFile, "SELECT T3 FROM OS"), QString("PEDRO"));
        QCOMPARE(text(kOrderFile, "SELECT O23 FROM OS"), QString("09:00:00"));
        // Reading back through consultOrder, not SQL, checks that a saved closing fills the sheet
        // again with its total, service lines and position.
        const ClosingSheet back = consulted(n);
        QCOMPARE(back.total, Money::fromReais(110));
        QCOMPARE(back.serviceLines.size(), 1);
        QCOMPARE(back.serviceLines[0].hours, 2.0);
        QCOMPARE(back.header.value("TEXT1"), kClosedPosition);
    }

    // An order changed at another station since the consultation is not written over unless told.
    void changedMeanwhile()
    {
        testing::ProgramFolder folder;
        const QString n = opened();
        ClosingSheet s = consulted(n);
        s.newPosition = kClosedPosition;
        // Written straight to the file after the consultation, as another station would do it.
        exec(kOrderFile, "UPDATE OS SET O1 = 'OUTRA' WHERE CODIGO = ?", {n});
        ClosingSaved r = saveClosing(s, n);
        QVERIFY(r.refusal == ClosingRefusal::Changed);
        QCOMPARE(text(kOrderFile, "SELECT O1 FROM OS"), QString("OUTRA"));
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
        // The third argument saves despite the change, and the sheet wins whole: the customer goes
        // back from OUTRA to MARIA.
        r = saveClosing(s, n, true);
        QVERIFY(r.result.ok);
        QCOMPARE(text(kOrderFile, "SELECT O1 FROM OS"), QString("MARIA"));
        // A service line added elsewhere counts too.
        s.loaded = r.saved;
        exec(kServiceLinesFile, "INSERT INTO OSER (CODIGO, SS1) VALUES (?, 'OUTRO')", {n});
        QVERIFY(saveClosing(s, n).refusal == ClosingRefusal::Changed);
    }

    void lockedStockStoresNothing()
    {
        testing::ProgramFolder folder;
        products();
        const QString n = opened();
        ClosingSheet s = consulted(n);
        s.newPosition = kClosedPosition;
        s.partLines = {part(1, "P1")};
        db::setBusyTimeout(100);
        // This program's own connections are dropped first, so that none of them stands in the way
        // of the exclusive lock requested below.
        db::closeAll();
        {
            // Database and query live in this block, so both are gone before removeDatabase is
            // called.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-station");
            other.setDatabaseName(datafolder::dbPath("Esto.Mdb"));
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            const ClosingSaved r = saveClosing(s, n);
            QCOMPARE(r.result.message, QString::fromUtf8(db::kNotDone));
            q.exec("ROLLBACK");
            other.close();
        }
        QSqlDatabase::removeDatabase("other-station");
        db::setBusyTimeout(5000);
        db::closeAll();
        // Order, closing, stock and history are kept in different files. Each is checked, because
        // a lock on the stock file alone must keep all of them unchanged.
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS"), kOpenPosition);
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
        QCOMPARE(stockOf("P1"), QString("10"));
        QCOMPARE(text(kHistoryFile, "SELECT COUNT(*) FROM C19"), QString("0"));
    }

    void deletionKeepsStockAndHistory()
    {
        testing::ProgramFolder folder;
        products();
        const QString n = opened();
        ClosingSheet s = consulted(n);
        s.newPosition = kClosedPosition;
        // The part and the service line make the closing write to each of the tables that the
        // deletion must empty.
        s.partLines = {part(1, "P1")};
        s.serviceLines = {{"LIMPEZA", Money::fromReais(50), 1}};
        QVERIFY(saveClosing(s, n).result.ok);
        QVERIFY(deleteOrder(n, n).result.ok);
        for (const auto& [file, table] : QList<std::pair<QString, QString>>{
                 {kOrderFile, "OS"}, {kClosingFile, "OS2"}, {kServiceLinesFile, "OSER"}, {kClosingFile, "OSESTO"}})
            QCOMPARE(text(file, "SELECT COUNT(*) FROM " + table), QString("0"));
        // Closing took 1 from 10; deleting the order does not give it back, so 9 remains.
        QCOMPARE(stockOf("P1"), QString("9"));
        QCOMPARE(text(kHistoryFile, "SELECT COUNT(*) FROM C19"), QString("1"));
        QCOMPARE(deleteOrder(n, n).result.message, kOrderNotFound);
    }
};

QTEST_GUILESS_MAIN(TestClosing)
#include "test_closing.moc"

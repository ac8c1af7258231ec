// The service-order opening save under "REDE" (the number taken inside the save) beside a bare
// SQLite transaction doing the same work (the greatest number read from its index, the same row
// inserted) on a connection of its own to the same file, alternated run by run; measured with
// 2,000 orders stored and again with 200,000. Then, with 200,000 stored, the open-orders list (300
// open among them) and the serial look-up (60,000 machines, 5,000 contract rows), each beside the
// same statements run bare.
#include "service/core/serviceorder.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "orders/core/documents.h"

#include "bench/common/bare.h"
#include "bench/common/serviceorderdata.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

using benchorders::kMachines;
using benchorders::name;

// Times the opening save at two table sizes, then the open-orders list and the serial look-up,
// each in turn with SQL on separate connections. Both save sides insert into the same order file
// and draw on one running counter, so they compete for the next number and the table grows during
// the measurement. That is why the second fill starts after the greatest stored code and the open
// orders are set anew before the list is timed. Goals are printed and don't change the exit code.
const char* kBrands[] = {"EPSON", "HP", "SAMSUNG", "LG", "POSITIVO", "DELL"};

// Gives 60,000 different serials and then starts over: 60,001 gives SN0000001, the same as 1.
QString serial(int i) { return QString("SN%1").arg(i % 60000, 7, 10, QChar('0')); }

using bench::bindText;
using bench::fillRows;
using bench::handleOf;
using bench::runSql;

// Orders from..to: one in 666 still open (300 of 200,000), the rest closed.
bool fillOrders(int from, int to)
{
    // The end is exclusive: fillOrders(1, 2001) stores orders 1 to 2,000.
    return fillRows(service::kOrderFile,
                "INSERT INTO OS (CODIGO, O1, O2, O3, O4, O5, O6, O7, O8, O9, O10, O11, O12, O13, O14, O15, O16, O17, O18, "
                "O19, O20, O21, O22, O23, T1, T3, SERVI, D1, D2) VALUES "
                "(?,?,?,'',?,'',?,'CENTRO','','','CARLOS','BALCÃO',?,?,?,?,'NÃO LIGA','',?,'SÃO PAULO','SP',?,'CABO',"
                "'10:15:00','',?,'','','')",
                from, to, [](sqlite3_stmt* s, int i) {
                    bindText(s, 1, QString::number(i).rightJustified(5, '0'));
                    bindText(s, 2, name(i));
                    const QDate opened = QDate(2016, 1, 1).addDays(i / 55);
                    bindText(s, 3, opened.toString(Qt::ISODate));
                    bindText(s, 4, QString("(11) 9%1").arg(i % 100000000, 8, 10, QChar('0')));
                    bindText(s, 5, QString::fromUtf8("RUA DAS FLORES %1").arg(i % 900));
                    const bool open = i % 666 == 0;
                    // A closed order ends seven days after it was opened; an open one has no
                    // closing date.
                    bindText(s, 6, open ? QString() : opened.addDays(7).toString(Qt::ISODate));
                    bindText(s, 7, QString::fromUtf8(kMachines[i % 6]));
                    bindText(s, 8, QString::fromUtf8(kBrands[i % 6]));
                    bindText(s, 9, serial(i));
                    // One order in 50 gets "SIM", the rest "NÃO".
                    bindText(s, 10, i % 50 ? QString::fromUtf8("NÃO") : QString("SIM"));
                    bindText(s, 11, open ? service::kOpenPosition : QString("Executado"));
                    // Takes the program's own constant, the same value the list search is later
                    // called with.
                    bindText(s, 12, open ? QString(" ") : QString("PEDRO"));
                });
}

// The form's fields as the save receives them, with the date as dd/MM/yyyy. Just the name and
// serial change with k; the rest is constant so that the saves cost alike.
service::OrderTexts opening(int k)
{
    return {{"O1", name(k)},           {"O2", "17/12/2026"}, {"O4", "(11) 98888-7777"}, {"O6", "RUA DAS FLORES 12"},
            {"O11", QString::fromUtf8("BALCÃO")}, {"O13", "IMPRESSORA"}, {"O14", "EPSON"}, {"O15", serial(k)},
            {"O16", QString::fromUtf8("NÃO LIGA")}, {"O21", service::kOpenPosition}, {"HH", "10:15:00"}};
}

// The bare side: its own connection to OS.Mdb, statements prepared once.
struct Bare {
    QSqlDatabase conn;
    sqlite3* h = nullptr;
    sqlite3_stmt *max = nullptr, *insert = nullptr;

    bool open()
    {
        conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
        conn.setDatabaseName(datafolder::dbPath(service::kOrderFile));
        if (!conn.open()) return false;
        // Functions and collations must be known to the connection before the statements below are
        // prepared.
        db::registerFunctions(conn);
        h = handleOf(conn);
        runSql(h, "PRAGMA journal_mode=DELETE");
        // The program's connection writes to the same file, so a lock held there makes this side
        // wait up to five seconds instead of failing at once.
        runSql(h, "PRAGMA busy_timeout=5000");
        // CODIGO is text, so it is cast to be compared as a number; as text "99999" would be
        // greater than "100000".
        return sqlite3_prepare_v2(h, "SELECT MAX(CAST(CODIGO AS INTEGER)) FROM OS", -1, &max, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(h,
                                  "INSERT INTO OS (CODIGO, O1, O2, O3, O4, O5, O6, O7, O8, O9, O10, O11, O13, O14, O15, O16, "
                                  "O17, O18, O19, O20, O21, O22, O23, T1, T3, SERVI, D1, D2) "
                                  "VALUES (?,?,?,'',?,'',?,'','','','',?,?,?,?,?,'','','','',?,'',?,'',' ','',NULL,'')",
                                  -1, &insert, nullptr) == SQLITE_OK;
    }

    bool save(const service::OrderTexts& f)
    {
        // Takes the write lock before the number is read. With a plain BEGIN another connection
        // could insert between the read and the insert, and both would use the same number.
        bool ok = runSql(h, "BEGIN IMMEDIATE");
        sqlite3_step(max);
        // An empty table gives NULL, read as 0, so the first order gets number 1.
        const qint64 next = sqlite3_column_int64(max, 0) + 1;
        // Leaves the statement ready for the next save and closes its read before the commit.
        sqlite3_reset(max);
        bindText(insert, 1, QString::number(next).rightJustified(5, '0'));
        int i = 2;
        bindText(insert, i++, f.value("O1"));
        // The ISO form of the 17/12/2026 in opening(); it is fixed here, so the two must be
        // changed together.
        bindText(insert, i++, "2026-12-17");
        // The order of these keys follows the free parameters 4 to 12 of the insert. HH fills the
        // last one, O23.
        for (const char* k : {"O4", "O6", "O11", "O13", "O14", "O15", "O16", "O21", "HH"})
            bindText(insert, i++, f.value(QString::fromLatin1(k)));
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
        // Commits first in any case, so a failed insert doesn't leave the transaction open for the
        // next save.
        return runSql(h, "COMMIT") && ok;
    }
};

// k is taken by reference and counted up by both sides, so a save gets a new name and serial, also
// across the warm-up and the measured calls.
std::pair<testing::Figures, testing::Figures> measureSaves(Bare& bare, int runs, int& k)
{
    return bench::alternate(
        [&] {
            const service::OpeningSaved s = service::saveOpening(opening(++k), orders::kNetworkMode, false);
            if (!s.result.ok) std::printf("save failed: %s\n", qPrintable(s.result.message));
        },
        [&] {
            if (!bare.save(opening(++k))) std::printf("bare save failed\n");
        },
        runs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    bool ok = fillOrders(1, 2001);
    ok = ok && fillRows(service::kHistoryFile, "INSERT INTO C19 (CODIGO, HISTO, EQUI, MARCA, NOME, GAR) VALUES (?,?,?,?,?,?)", 0,
                    60000, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, serial(i));
                        bindText(s, 2, QString(" >Em: 01/02/2020 O.S. Nº: %1 Realizado: LIMPEZA").arg(i));
                        bindText(s, 3, QString::fromUtf8(kMachines[i % 6]));
                        bindText(s, 4, QString::fromUtf8(kBrands[i % 6]));
                        bindText(s, 5, name(i));
                        // The dates reach 2,999 days past 1 January 2020, so they fall on both
                        // sides of the day used in the look-up, 17 December 2026.
                        bindText(s, 6, QDate(2020, 1, 1).addDays(i % 3000).toString(Qt::ISODate));
                    });
    ok = ok && fillRows(service::kContractFile, "INSERT INTO CONTRA (C1, C2, C3, C4, C5, C6, C7, C8, C9) VALUES (?,?,?,?,'10',?,'IGP-M',?,?)",
                    0, 5000, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, name(i * 7));
                        // Five rows share a contract number, so the 5,000 rows make 1,000
                        // contracts.
                        bindText(s, 2, QString::number(i / 5 + 1));
                        bindText(s, 3, "2025-01-01");
                        bindText(s, 4, "2027-12-31");
                        sqlite3_bind_int64(s, 5, 2500000);
                        bindText(s, 6, QString::fromUtf8(kMachines[i % 6]));
                        // Multiples of 11 up to 54,989 stay below 60,000, so no serial repeats and
                        // each has a row in C19 too.
                        bindText(s, 7, serial(i * 11));
                    });
    if (!ok) return 1;
    std::printf("2,000 orders, 60,000 machines, 5,000 contract rows (filled in %.1f s)\n", filling.elapsed() / 1000.0);

    Bare bare;
    if (!bare.open()) {
        std::printf("bare connection failed\n");
        return 1;
    }
    const int runs = 40;
    int k = 0;
    measureSaves(bare, 3, k);  // warm files on both sides
    const auto small = measureSaves(bare, runs, k);
    bench::reportGoal("opening save, 2,000 stored", small, 0, 2.0);

    // Grow the table to 200,000 orders past the ones the saves took.
    const int stored = int(db::selectText(service::kOrderFile, "SELECT MAX(CAST(CODIGO AS INTEGER)) FROM OS").toInt());
    if (!fillOrders(stored + 1, 200001)) return 1;
    std::printf("orders grown to 200,000\n");
    // The fill has changed the file, so both sides are warmed again before the measured runs.
    measureSaves(bare, 3, k);
    const auto large = measureSaves(bare, runs, k);
    const bool ratio = bench::reportGoal("opening save, 200,000 stored", large, 0, 2.0);
    // Compares the program's own medians at both sizes. A save that scanned the table would grow
    // with its hundredfold size; one that finds the number through an index stays near 1.
    const double growth = large.first.median / small.first.median;
    std::printf("%-38s %.2f (200,000 / 2,000 medians) | goal <= 1.20: %s\n", "save growth with the table", growth,
                growth <= 1.2 ? "MET" : "NOT MET");
    (void)ratio;

    {
        // The saves above opened orders too: exactly one in 666 stays open (300 of 200,000).
        db::Transaction tx(service::kOrderFile);
        // Closing everything must come before reopening, or the chosen orders would be closed
        // again. The limit 199,800 is 300 times 666.
        tx.exec("UPDATE OS SET O21 = 'Executado' WHERE O21 = 'Aberta'");
        tx.exec("UPDATE OS SET O21 = 'Aberta' WHERE CAST(CODIGO AS INTEGER) % 666 = 0 AND CAST(CODIGO AS INTEGER) <= 199800");
        if (!tx.commit().ok) return 1;
    }
    const QString openCount = db::selectText(service::kOrderFile, "SELECT COUNT(*) FROM OS WHERE O21 = 'Aberta'");
    std::printf("open orders among them: %s\n", qPrintable(openCount));
    const auto list = bench::alternate(
        [&] {
            // As the list shows them: a page of 200, then the rest.
            QString error;
            // The first page has no row to start from, hence nullptr. With 300 open orders it
            // returns 200, and its last row is then passed on to fetch the other 100.
            auto first = service::ordersAtPosition(service::kOpenPosition, nullptr, 200, &error);
            if (first && first->size() == 200) service::ordersAtPosition(service::kOpenPosition, &first->last(), 200, &error);
        },
        [&] {
            // The bare side reads the whole list in one statement, with no second page to ask for.
            bench::bareRun(bare.h,
                           "SELECT O2, O23, CODIGO, O1, O11, O13 FROM OS WHERE O21 = ? ORDER BY LENGTH(CODIGO), CODIGO",
                           {service::kOpenPosition});
        },
        runs);
    bench::reportGoal("open-orders list", list, 20, 0);

    QSqlDatabase history = QSqlDatabase::addDatabase("QSQLITE", "bare-c19");
    history.setDatabaseName(datafolder::dbPath(service::kHistoryFile));
    history.open();
    // FOLD is not a collation SQLite has built in, so a connection must be given it before it can
    // run the look-ups below.
    db::registerFunctions(history);
    QSqlDatabase contracts = QSqlDatabase::addDatabase("QSQLITE", "bare-contra");
    contracts.setDatabaseName(datafolder::dbPath(service::kContractFile));
    contracts.open();
    db::registerFunctions(contracts);
    int n = 0;
    // Both sides count n up, so they look for different serials: SN0000011 here, SN0000022 on the
    // bare side. The step of 11 matches the contract fill, so each serial has a row in both files.
    const auto look = bench::alternate(
        [&] { service::lookUpSerial(serial(++n * 11), QDate(2026, 12, 17)); },
        [&] {
            const QString s = serial(++n * 11);
            bench::bareRun(handleOf(history), "SELECT EQUI, MARCA, GAR FROM C19 WHERE CODIGO = ? COLLATE FOLD LIMIT 1", {s});
            bench::bareRun(handleOf(contracts), "SELECT 1 FROM CONTRA WHERE C9 = ? COLLATE FOLD LIMIT 1", {s});
        },
        runs);
    bench::reportGoal("serial look-up", look, 20, 0);
    return 0;
}

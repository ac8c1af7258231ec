// The fleet's period summary of a year and the load of one trip, on 20,000 trips over 10 vehicles
// (60,000 lines) and 500,000 accounts, each beside the same rows read bare through SQLite.
#include "accounts/core/accounts.h"
#include "fleet/core/trips.h"

#include "bench/common/bare.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/testing/bench.h"
#include "common/testing/plans.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

// Fills a temporary folder, opens a second connection to the same files for the bare side, then
// times two pairs: the year's summary and the load of one trip. Both sides read the same rows, so
// the fill has to be finished and its connections closed before either starts.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    const QDate last = QDate::currentDate();
    const QDate first = last.addYears(-10);
    const int span = first.daysTo(last);
    const int tripRows = 20000, accountRows = 500000, vehicles = 10;
    // Vehicle 3 gives ABC3D13. Trips, payables, receivables and the bare queries all build plates
    // here, which is what makes them match.
    const auto plate = [](int v) { return QStringLiteral("ABC%1D%2").arg(v).arg(10 + v); };
    // One generator with a fixed seed serves all the fills in turn. Reordering them, or adding a
    // draw, changes the values of everything filled afterwards.
    QRandomGenerator rng(7);
    // Spreads the trips evenly over the ten years: trip 0 falls on the first day and trip 10,000
    // about five years later. A one-year period therefore holds about 2,000 of the 20,000.
    const auto tripDate = [&](int i) { return first.addDays(qint64(span) * i / tripRows); };
    bool ok = testing::fillTable(fleet::kTripFile, fleet::kTripTable, tripRows, [&](int i) {
        // The lower bound of 5 litres keeps the division km / litres below away from zero.
        const double km = rng.bounded(50, 900), litres = rng.bounded(5, 80);
        return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"c1", dates::toIso(tripDate(i))},
                           {"c2", plate(i % vehicles)}, {"c3", 1}, {"c4", dates::toIso(tripDate(i))},
                           {"c5", QStringLiteral("São José dos Campos")}, {"c6", dates::toIso(tripDate(i))},
                           {"c7", QStringLiteral("João Araújo")}, {"c9", "1000"}, {"c10", QString::number(1000 + km)},
                           {"c11", km}, {"c12", litres}, {"c13", km / litres}, {"c15", QStringLiteral("Óptica Conceição")},
                           {"td", qint64(30000000)}, {"tr", qint64(40000000)}, {"sd", qint64(10000000)}};
    });
    for (const QString& file : {fleet::kExpenseFile, fleet::kRevenueFile}) {
        const int perTrip = file == fleet::kExpenseFile ? 2 : 1;  // 60,000 lines in all
        ok = ok && testing::fillTable(file, fleet::kTripTable, tripRows * perTrip, [&](int i) {
            // Integer division hands each trip its lines in a row: with two per trip, i = 5 gives
            // t = 2, so code 000003 and item 2.
            const int t = i / perTrip;
            return QVariantMap{{"CODIGO", QString::number(t + 1).rightJustified(6, '0')}, {"ITEM", i % perTrip + 1},
                               {"d1", dates::toIso(tripDate(t))}, {"d2", QStringLiteral("Combustível")},
                               {"d3", QStringLiteral("VEÍCULOS")}, {"d4", qint64(rng.bounded(1000, 50000)) * 100},
                               {"CONTA", QString::number(i + 1).rightJustified(6, '0')}};
        });
    }
    // The accounts: a shop's, with the fleet's payables among them (one in five names a plate).
    ok = ok && testing::fillTable(accounts::kAccountsFile, accounts::kAccountsTable, accountRows, [&](int i) {
        const QDate due = first.addDays(qint64(span) * i / accountRows);
        // The 100,000 rows that name a plate are all payables; about three in ten of the others
        // are too, under a plain number. A year holds about 10,000 rows with a plate, some 1,000
        // per vehicle, so the summary has to find few rows among many.
        const bool fleet = i % 5 == 0;
        return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                           {"D1", fleet || rng.bounded(10) < 3 ? accounts::kPayable : accounts::kReceivable},
                           {"D2", dates::toIso(due)}, {"D3", dates::toIso(due)},
                           {"D4", fleet ? plate(rng.bounded(vehicles)) : QString::number(rng.bounded(1, 99999))},
                           {"D5", qint64(rng.bounded(100, 200000)) * 100}, {"D6", QStringLiteral("Combustível")},
                           {"D9", QStringLiteral("CLIENTE %1").arg(rng.bounded(5000))}, {"BX", accounts::kOpen}};
    });
    // One receivable per trip, under the trip's own plate and date, so the summary's period takes
    // in the same trips in both files.
    ok = ok && testing::fillTable(fleet::kReceivableFile, fleet::kReceivableTable, tripRows, [&](int i) {
        return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"D1", "Receber"},
                           {"D3", dates::toIso(tripDate(i))}, {"D4", plate(i % vehicles)},
                           {"D5", qint64(rng.bounded(1000, 90000)) * 100}, {"BX", accounts::kOpen}};
    });
    if (!ok) {
        std::printf("fill failed\n");
        return 1;
    }
    db::closeAll();
    std::printf("%d trips over %d vehicles, %d lines, %d accounts, %s to %s\n", tripRows, vehicles, tripRows * 3,
                accountRows, qPrintable(dates::toDisplay(first)), qPrintable(dates::toDisplay(last)));

    // The bare side: the driver's own handle (with the folding collation), the other files attached.
    QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    // The trip file is the main database. The functions must be registered before any query, since
    // the sums below compare with COLLATE FOLD and SQLite refuses a statement whose collation it
    // does not know.
    bare.setDatabaseName(datafolder::dbPath(fleet::kTripFile));
    if (!bare.open() || !db::registerFunctions(bare)) {
        std::printf("bare connection failed\n");
        return 1;
    }
    sqlite3* h = *static_cast<sqlite3* const*>(bare.driver()->handle().constData());
    // The trip, expense and revenue files each hold a table called frota, so the schema names f1
    // and f2 are what tell them apart; frota without a prefix is the main file's.
    for (const auto& [file, name] : {std::pair{accounts::kAccountsFile, "contas"}, std::pair{fleet::kReceivableFile, "recebe"},
                                     std::pair{fleet::kExpenseFile, "f1"}, std::pair{fleet::kRevenueFile, "f2"}}) {
        const QByteArray path = datafolder::dbPath(file).toUtf8();
        sqlite3_exec(h, QByteArray("ATTACH DATABASE '" + path + "' AS " + name).constData(), nullptr, nullptr, nullptr);
    }
    const int runs = 9;
    // BETWEEN takes in both ends. The dates are compared as ISO text, whose alphabetical order is
    // the order of the days.
    const QDate from = last.addYears(-1);
    const QString f = dates::toIso(from), t = dates::toIso(last);

    int plates = 0;
    const auto summaryPair = bench::alternate(
        [&] {
            const auto s = fleet::periodSummary(from, last);
            // The count goes out through the capture so it can be printed after the timing; -1
            // stands for a summary that failed.
            plates = s ? int(s->size()) : -1;
            return plates;
        },
        [&] {
            // Twenty-one statements in all: one grouped read of the trips, then two sums for each
            // of the ten vehicles.
            int n = bench::bareRun(h, "SELECT c2, SUM(c11), SUM(c3), SUM(c12), SUM(c13) FROM frota WHERE c1 BETWEEN ? AND ? "
                                      "GROUP BY c2 ORDER BY c2", {f, t});
            for (int v = 0; v < vehicles; ++v) {
                // The literal 'Pagar' has to equal accounts::kPayable, which the fill wrote;
                // otherwise the sum would run over no rows.
                n += bench::bareRun(h, "SELECT SUM(D5) FROM contas.CADA WHERE D1 = 'Pagar' AND D4 = ? COLLATE FOLD "
                                       "AND D3 BETWEEN ? AND ?", {plate(v), f, t});
                n += bench::bareRun(h, "SELECT SUM(D5) FROM recebe.Cada WHERE D4 = ? COLLATE FOLD AND D3 BETWEEN ? AND ?",
                                    {plate(v), f, t});
            }
            return n;
        },
        runs);
    bench::reportBeside("summary of a year, 10 vehicles", summaryPair.first, summaryPair.second, 200, true);
    std::printf("rows: plates in the summary %d\n", plates);

    int lines = 0;
    const auto loadPair = bench::alternate(
        [&] {
            // Code 012345 lies within the 20,000 trips filled. It has two expenses and one
            // revenue, so three lines are expected; -1 marks a failed load.
            const auto d = fleet::loadTrip(QStringLiteral("012345"));
            lines = d && d.value ? int(d.value->trip.expenses.size() + d.value->trip.revenues.size()) : -1;
            return lines;
        },
        [&] {
            // The same trip from its three files: its own row, then its expenses and its revenues
            // in item order.
            return bench::bareRun(h, "SELECT * FROM frota WHERE CODIGO = ?", {"012345"}) +
                   bench::bareRun(h, "SELECT * FROM f1.frota WHERE CODIGO = ? ORDER BY ITEM", {"012345"}) +
                   bench::bareRun(h, "SELECT * FROM f2.frota WHERE CODIGO = ? ORDER BY ITEM", {"012345"});
        },
        runs);
    bench::reportBeside("load of one trip", loadPair.first, loadPair.second, 20, true);
    std::printf("rows: lines of the trip loaded %d\n", lines);
    return 0;
}

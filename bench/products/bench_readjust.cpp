// The readjustment of the group LENTES of the ten-year folder (about 300,000 products), as the
// screen runs it (in steps, each its own transaction recording the job, with pauses that let
// other stations in), beside the same rows read and updated with the same values through SQLite's
// C API in one transaction: the cost goal is at most 2x bare. Meanwhile a second process saves a
// sale's stock change on the same file every 30 ms for the whole length of our run: the goal is
// that none fails and none waits 1 s. Pairs alternate ours and bare; the direction alternates (a
// readjustment, then a discount) so the prices stay put.
//
//   build/bench/products/bench_readjust [--pares N]      (3 pairs when not given)
#include "products/core/pricechain.h"
#include "products/core/product.h"
#include "products/core/readjust.h"
#include "products/core/stock.h"

#include "bench/common/bare.h"
#include "bench/common/tenyears.h"
#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTextStream>
#include <cstdio>
#include <sqlite3.h>
#include <sys/select.h>
#include <vector>

namespace {

const char* kGroup = "LENTES";

QString load()
{
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QString("?");
}

// The other station: a sale's stock change on a lens every 30 ms, each timed, until "fim" comes on
// its input; then its figures on one line.
int otherStation(const QString& folder)
{
    datafolder::setPath(folder);
    const QString lens = db::selectText(products::kProductFile, "SELECT CODIGO FROM ESTO WHERE E26 = ? LIMIT 1", {kGroup});
    int saves = 0, failed = 0;
    double longest = 0;
    QString firstError;
    std::printf("pronta\n");
    std::fflush(stdout);
    for (;;) {
        QElapsedTimer t;
        t.start();
        db::Transaction tx(products::kProductFile);
        products::changeStock(tx, lens, -1);
        const db::Result r = tx.commit();
        longest = std::max(longest, t.nsecsElapsed() / 1e6);
        ++saves;
        if (!r) {
            ++failed;
            if (firstError.isEmpty()) firstError = r.message;
        }
        QThread::msleep(30);
        // The parent writes "fim" (or closes the pipe) when it is done.
        struct timeval tv {0, 0};
        fd_set set;
        FD_ZERO(&set);
        FD_SET(0, &set);
        if (select(1, &set, nullptr, nullptr, &tv) > 0) break;
    }
    std::printf("%d %d %.2f %s\n", saves, failed, longest, qPrintable(firstError));
    return 0;
}

// The bare side: the same rows, in the order of their codes, their price computed by the same
// function and written back, all in one transaction.
bool bareReadjust(sqlite3* h, const Money& r, const Money& d)
{
    if (!bench::runSql(h, "BEGIN IMMEDIATE")) return false;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(h, "SELECT rowid, CODIGO, E8, E11, E13, E20, E22 FROM ESTO WHERE E26 = ?1 ORDER BY CODIGO COLLATE FOLD",
                       -1, &read, nullptr);
    sqlite3_prepare_v2(h, "UPDATE ESTO SET E22 = ?1 WHERE rowid = ?2", -1, &write, nullptr);
    sqlite3_bind_text(read, 1, kGroup, -1, SQLITE_STATIC);
    struct Row {
        sqlite3_int64 rowid;
        sqlite3_int64 price;
        bool null;
    };
    std::vector<Row> rows;
    while (sqlite3_step(read) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(read, 0), sqlite3_column_int64(read, 6), sqlite3_column_type(read, 6) == SQLITE_NULL});
    sqlite3_finalize(read);
    bool ok = true;
    for (const Row& row : rows) {
        if (row.null) continue;
        Money price = Money::fromRaw(row.price);
        price = d.isZero() ? price + products::percentOf(price, r) : price - products::percentOf(price, d);
        sqlite3_bind_int64(write, 1, price.raw());
        sqlite3_bind_int64(write, 2, row.rowid);
        ok = ok && sqlite3_step(write) == SQLITE_DONE;
        sqlite3_reset(write);
    }
    sqlite3_finalize(write);
    return bench::runSql(h, ok ? "COMMIT" : "ROLLBACK") && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args[1] == "--estacao") return otherStation(args[2]);
    const int pairs = args.contains("--pares") ? args.value(args.indexOf("--pares") + 1).toInt() : 3;

    const bench::TenYears data = bench::tenYears();
    if (data.folder.isEmpty()) {
        std::printf("sem dados: %s\n", qPrintable(data.error));
        return 1;
    }
    const int products = db::selectText(products::kProductFile, "SELECT COUNT(*) FROM ESTO WHERE E26 = ?", {kGroup}).toInt();
    std::printf("readjustment of group %s: %d products (of %d), %d pairs; load %s\n", kGroup, products, data.productRows,
                pairs, qPrintable(load()));
    bench::BareFile bare(products::kProductFile);

    QVector<double> ours, bareMs;
    int stationSaves = 0, stationFailures = 0, failures = 0;
    double stationLongest = 0;
    QString stationError;
    for (int pair = 0; pair < pairs; ++pair) {
        const Money r = pair % 2 ? Money() : Money::fromReais(1);
        const Money d = pair % 2 ? Money::fromReais(1) : Money();
        const auto runOurs = [&] {
            QProcess other;
            other.start(QCoreApplication::applicationFilePath(), {"--estacao", data.folder});
            if (!other.waitForStarted(10000) || !other.waitForReadyRead(30000)) {
                std::printf("the other station did not start\n");
                ++failures;
                return;
            }
            other.readAllStandardOutput();
            QElapsedTimer t;
            t.start();
            const products::ReadjustResult result =
                products::readjust(products::ReadjustBy::Group, kGroup, products::ReadjustWhat::SalePrice, r, d);
            ours << t.nsecsElapsed() / 1e6;
            db::closeAll();
            if (!result.result.ok || result.changed == 0) {
                std::printf("ours failed: %s\n", qPrintable(result.result.message));
                ++failures;
            }
            other.write("fim\n");
            other.closeWriteChannel();
            other.waitForFinished(30000);
            const QStringList said = QString::fromUtf8(other.readAllStandardOutput()).trimmed().split(' ');
            stationSaves += said.value(0).toInt();
            stationFailures += said.value(1).toInt();
            stationLongest = std::max(stationLongest, said.value(2).toDouble());
            if (said.size() > 3 && stationError.isEmpty()) stationError = said.mid(3).join(' ');
        };
        const auto runBare = [&] {
            QElapsedTimer t;
            t.start();
            if (!bareReadjust(bare.h, r, d)) ++failures;
            bareMs << t.nsecsElapsed() / 1e6;
        };
        if (pair % 2) {
            runBare();
            runOurs();
        } else {
            runOurs();
            runBare();
        }
        std::printf("pair %d: ours %.0f ms | bare %.0f ms | ratio %.2f | load %s\n", pair + 1, ours.last(), bareMs.last(),
                    ours.last() / bareMs.last(), qPrintable(load()));
        std::fflush(stdout);
    }
    const auto f = testing::figuresOf(ours), b = testing::figuresOf(bareMs);
    const double ratio = f.median / std::max(b.median, 1e-6);
    std::printf("%-38s min %9.0f median %9.0f max %9.0f ms | bare min %9.0f median %9.0f max %9.0f ms | ratio %5.2f | "
                "goal <= 2x bare: %s\n",
                "readjustment", f.min, f.median, f.max, b.min, b.median, b.max, ratio, ratio <= 2.0 ? "MET" : "NOT MET");
    std::printf("%-38s %d saves, %d failed, longest %.0f ms%s | goal none failed, < 1000 ms: %s\n",
                "another station's saves meanwhile", stationSaves, stationFailures, stationLongest,
                stationError.isEmpty() ? "" : qPrintable(" (" + stationError + ")"),
                stationSaves > 0 && !stationFailures && stationLongest < 1000 ? "MET" : "NOT MET");
    std::printf("load at the end %s; runs that failed: %d\n", qPrintable(load()), failures);
    return failures ? 1 : 0;
}

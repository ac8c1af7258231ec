// Counter sale figures on 50,000 products: the look-up on leaving the code box for a barcode
// (code missed, barcode found, price and stock read), over 1,000 scans, and the product search's
// name filter filling its first page; each beside the same reads made directly through SQLite.
#include "frontdesk/core/sale.h"
#include "products/core/counter.h"
#include "products/core/product.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/testing/bench.h"

namespace {
using testing::Figures;
using testing::measure;
// Figures are milliseconds per run, and the closing factor divides our median by the bare one. A
// bare median of zero prints x0.0 instead of dividing by zero.
void report(const char* what, const Figures& ours, const Figures& bare)
{
    std::printf("%-34s min %7.3f  median %7.3f  max %7.3f ms | bare min %7.3f  median %7.3f  max %7.3f ms | x%.1f\n",
                what, ours.min, ours.median, ours.max, bare.min, bare.median, bare.max,
                bare.median > 0 ? ours.median / bare.median : 0.0);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The folder must be set and laid out before the first connection, since the fill and both
    // sides of the comparison work on the files in it.
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    const int n = 50000;
    // Seven words and six brands share no factor, so picking them by i % 7 and i % 6 yields all 42
    // pairs. Product 1 becomes "LENTE OAKLEY MOD 1"; the trailing number keeps every name
    // distinct.
    const char* words[] = {"ARMAÇÃO", "LENTE", "ÓCULOS SOLAR", "ESTOJO", "LÍQUIDO LIMPA LENTES", "CORDÃO", "RELÓGIO"};
    const char* brands[] = {"RAY-BAN", "OAKLEY", "VOGUE", "ATITUDE", "CHILLI BEANS", "TECHNOS"};
    {
        // One transaction holds all the inserts, sparing a commit per row. The inner block ends it
        // before the timing starts.
        db::Transaction tx(products::kProductFile);
        const QString sql = QStringLiteral("INSERT INTO %1 (CODIGO, E2, E3, E5, E7, E10, E15, E18, E22, E23, E24, "
                                           "E26, E30, S5) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(tx.table(products::kProductFile, "ESTO"));
        // Product 42 gets code "000042" and barcode "7890000000042". With 6 digits against 13, a
        // barcode can't match a code, so each scan has to go through the missed code look-up
        // first.
        for (int i = 1; i <= n; ++i)
            tx.exec(sql, {QString("%1").arg(i, 6, 10, QChar('0')), QString("F-%1").arg(i * 7),
                          QString("789%1").arg(i, 10, 10, QChar('0')),
                          QString::fromUtf8("%1 %2 MOD %3").arg(QString::fromUtf8(words[i % 7]),
                                                                  QString::fromUtf8(brands[i % 6])).arg(i),
                          QString::fromUtf8(brands[i % 6]), qlonglong(900000 + i), 18.0, qlonglong(1100000 + i),
                          qlonglong(1200000 + i), i % 10 ? QString("REAL") : QString::fromUtf8("DÓLAR"),
                          QString("GAVETA %1").arg(i % 30), "ARMAÇÕES", double(i % 13), "060"});
        if (!tx.commit().ok) {
            std::printf("fill failed: %s\n", qPrintable(tx.error()));
            return 1;
        }
    }
    std::printf("%d products; 1,000 scans per run, 10 runs\n", n);

    // The bare baseline: the same two statements on a plain connection with the folding
    // collation the schema's indexes need, registered by the storage layer's own code.
    QSqlDatabase conn = db::connection(products::kProductFile);
    // Qt's driver hands out a pointer to its own sqlite3*. The connection keeps ownership, so the
    // handle is used here but not closed.
    auto* handle = *static_cast<sqlite3**>(conn.driver()->handle().data());
    sqlite3_stmt* byCode = nullptr;
    sqlite3_stmt* byBarcode = nullptr;
    const char* cols = "SELECT CODIGO, E5, E23, E24, E29, S5, E22, E18, E10, E15, E30 FROM ESTO WHERE ";
    // SQLite can use an index for the equality only when the collations agree, hence the explicit
    // COLLATE FOLD. Preparing once outside the timed loop keeps SQL parsing out of the bare
    // figures.
    sqlite3_prepare_v2(handle, (std::string(cols) + "CODIGO = ? COLLATE FOLD LIMIT 1").c_str(), -1, &byCode, nullptr);
    sqlite3_prepare_v2(handle, (std::string(cols) + "E3 = ? COLLATE FOLD LIMIT 1").c_str(), -1, &byBarcode, nullptr);

    // Both sides advance this one counter, so the bare runs go on to other barcodes instead of
    // repeating those just read.
    int k = 0;
    int found = 0;
    const Figures ours = measure([&] {
        for (int s = 0; s < 1000; ++s) {
            // 991 shares no factor with 50,000, so consecutive values of k jump around the table
            // without repeating a product until all have been visited. k = 1 gives product 992,
            // barcode "7890000000992"; the + 1 keeps the result within 1..n.
            const QString scan = QString("789%1").arg((++k * 991) % n + 1, 10, 10, QChar('0'));
            found += frontdesk::lookUpProduct(scan, frontdesk::kTable1, "5,25", true).found;
        }
    }, 10);
    const Figures bare = measure([&] {
        for (int s = 0; s < 1000; ++s) {
            const QByteArray scan = QString("789%1").arg((++k * 991) % n + 1, 10, 10, QChar('0')).toUtf8();
            // The explicit transaction makes both reads share one snapshot, instead of each
            // statement opening and closing its own.
            sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_bind_text(byCode, 1, scan.constData(), int(scan.size()), SQLITE_TRANSIENT);
            sqlite3_step(byCode);
            // A stepped statement must be reset before it can be bound again in the next round.
            sqlite3_reset(byCode);
            sqlite3_bind_text(byBarcode, 1, scan.constData(), int(scan.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(byBarcode) == SQLITE_ROW) {
                ++found;
                // Columns count from 0 in the select list: 6 is E22 and 10 is E30. The values are
                // dropped; the calls are there so the bare side also pays for fetching them.
                sqlite3_column_int64(byBarcode, 6);
                sqlite3_column_double(byBarcode, 10);
            }
            sqlite3_reset(byBarcode);
            sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        }
    }, 10);
    // The count adds up both sides. Every scanned barcode exists, so each run should contribute
    // 1,000.
    std::printf("(found %d)\n", found);
    report("barcode look-up, 1,000 scans", ours, bare);
    // A run is 1,000 scans, so dividing its milliseconds by 1,000 gives the time of one: 250 ms
    // per run is 0.250 ms per scan.
    std::printf("  per scan: median %.3f ms (target < 5 ms), bare %.3f ms\n", ours.median / 1000, bare.median / 1000);

    // The name filter: the first page the grid shows.
    sqlite3_stmt* page = nullptr;
    // CODIGO breaks ties between equal names so the page order is fixed. The limit of 200 from
    // offset 0 matches the page asked of browseProducts below.
    sqlite3_prepare_v2(handle,
                       "SELECT CODIGO, E5, E22, E18, E10, E30 FROM ESTO WHERE E5 >= ? COLLATE FOLD AND E5 < ? COLLATE FOLD "
                       "ORDER BY E5 COLLATE FOLD, CODIGO LIMIT 200 OFFSET 0",
                       -1, &page, nullptr);
    // The lower-case prefixes match the stored capitals only through folding. "ESTOJO V" fits one
    // product in 42, about 1,190 names, still more than a page of 200.
    const QStringList prefixes{QString::fromUtf8("armação"), "LENTE", QString::fromUtf8("óculos solar ray"), "ESTOJO V"};
    for (const QString& p : prefixes) {
        int rows = 0;
        // Each run overwrites rows, so the label below shows the last run's page size.
        const Figures f = measure([&] { rows = int(products::browseProducts(products::BrowseFilter::NamePrefix, p, 0, 200).size()); }, 20);
        // The prefix becomes a half-open range: "LENTE" reads from "LENTE" up to "LENTE" followed
        // by U+FFFF, which relies on the collation sorting that character after those used in
        // names.
        const QByteArray lo = p.toUtf8(), hi = (p + QChar(0xFFFF)).toUtf8();
        const Figures b = measure([&] {
            sqlite3_bind_text(page, 1, lo.constData(), int(lo.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(page, 2, hi.constData(), int(hi.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(page) == SQLITE_ROW) {
                sqlite3_column_text(page, 1);
                sqlite3_column_int64(page, 2);
            }
            sqlite3_reset(page);
        }, 20);
        const QString label = QStringLiteral("name filter \"%1\" (%2 rows)").arg(p).arg(rows);
        report(label.toUtf8().constData(), f, b);
    }
    // Statements have to be finalized while their connection is still open, as SQLite won't fully
    // close a connection that has some left.
    sqlite3_finalize(byCode);
    sqlite3_finalize(byBarcode);
    sqlite3_finalize(page);
    return 0;
}

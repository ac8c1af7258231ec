// Tooling screen figure on 50,000 products: the product browser refilled as a description is
// typed, one keystroke at a time (the grid's model started over with the prefix and its first
// page fetched), beside the same page read directly through SQLite.
#include "products/core/counter.h"
#include "products/core/product.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/format.h"
#include "common/ui/pagedmodel.h"

#include <QApplication>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>
#include <memory>

#include "common/testing/bench.h"

namespace {
using testing::Figures;
using testing::measure;

// Times are in milliseconds. The closing factor divides the two medians, so 3.0 against 1.5 prints
// x2.0, and a bare median of zero prints x0.0 in place of a division by zero.
void report(const char* what, const Figures& ours, const Figures& bare)
{
    std::printf("%-34s min %7.3f  median %7.3f  max %7.3f ms | bare min %7.3f  median %7.3f  max %7.3f ms | x%.1f\n",
                what, ours.min, ours.median, ours.max, bare.min, bare.median, bare.max,
                bare.median > 0 ? ours.median / bare.median : 0.0);
}

// What the screen does at each keystroke in the description box.
void refill(ui::PagedModel& model, const QString& prefix)
{
    const products::BrowseFilter filter = prefix.isEmpty() ? products::BrowseFilter::All : products::BrowseFilter::NamePrefix;
    // The lambda's captures are const, so the count of rows read sits behind a shared pointer,
    // which lets the reader change it and keeps it alive after refill() returns.
    auto read = std::make_shared<int>(0);
    model.reset([filter, prefix, read](const ui::PagedModel::Row* last, int count) -> std::optional<QList<ui::PagedModel::Row>> {
        // A null last row asks for the first page, so the offset restarts; after a page of 200
        // rows the next call reads from offset 200.
        if (!last) *read = 0;
        const QList<products::BrowseRow> rows = products::browseProducts(filter, prefix, *read, count);
        *read += int(rows.size());
        QList<ui::PagedModel::Row> out;
        for (const products::BrowseRow& r : rows)
            out << ui::PagedModel::Row{r.code, r.description, r.price1 ? fmt::money(*r.price1) : QString()};
        return out;
    }, 200);
}
} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being built, so the variable has to be
    // set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    const int n = 50000;
    const char* words[] = {"BROCA", "FRESA", "MACHO", "BEDAME", "PASTILHA", "ALARGADOR", "LIMA", "PUNÇÃO"};
    const char* kinds[] = {"AÇO RÁPIDO", "METAL DURO", "HSS", "COBALTO", "TITÂNIO"};
    {
        db::Transaction tx(products::kProductFile);
        const QString sql = QStringLiteral("INSERT INTO %1 (CODIGO, E5, E22, E23, E30) VALUES (?,?,?,?,?)")
                                .arg(tx.table(products::kProductFile, "ESTO"));
        // The remainder by 40 fixes the remainders by 8 and 5, so there are 40 distinct
        // descriptions of 1,250 products each. For i = 39 the parts are words[7], kinds[4] and 40:
        // PUNÇÃO TITÂNIO 40MM, code 000039.
        for (int i = 1; i <= n; ++i)
            tx.exec(sql, {QString("%1").arg(i, 6, 10, QChar('0')),
                          QString::fromUtf8("%1 %2 %3MM").arg(QString::fromUtf8(words[i % 8]), QString::fromUtf8(kinds[i % 5])).arg(i % 40 + 1),
                          qlonglong(100000 + i), "REAL", double(i % 13)});
        if (!tx.commit().ok) {
            std::printf("fill failed: %s\n", qPrintable(tx.error()));
            return 1;
        }
    }
    std::printf("%d products; a description typed one keystroke at a time, 20 runs\n", n);

    QSqlDatabase conn = db::connection(products::kProductFile);
    // Qt's handle() returns a QVariant whose data() is the address of the sqlite3 pointer, hence
    // the extra level. The bare query runs on this connection and so finds the FOLD collation
    // registered on it.
    auto* handle = *static_cast<sqlite3**>(conn.driver()->handle().data());
    sqlite3_stmt* page = nullptr;
    sqlite3_prepare_v2(handle,
                       "SELECT CODIGO, E5, E22, E18, E10, E30 FROM ESTO WHERE E5 >= ? COLLATE FOLD AND E5 < ? COLLATE FOLD "
                       "ORDER BY E5 COLLATE FOLD, CODIGO LIMIT 200 OFFSET 0",
                       -1, &page, nullptr);
    ui::PagedModel model({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor")});
    const QString typed = QString::fromUtf8("punção titânio 12");
    double worst = 0;
    for (int k = 1; k <= typed.size(); ++k) {
        const QString prefix = typed.left(k);
        // A prefix ending in a space is left out: of the 17 prefixes, 15 are measured.
        if (prefix.endsWith(' ')) continue;
        const Figures ours = measure([&] { refill(model, prefix); }, 20);
        const int rows = model.rowCount();
        // The prefix becomes a half-open range, from itself up to itself followed by U+FFFF. Both
        // byte arrays are made outside the timed lambda.
        const QByteArray lo = prefix.toUtf8(), hi = (prefix + QChar(0xFFFF)).toUtf8();
        const Figures bare = measure([&] {
            sqlite3_bind_text(page, 1, lo.constData(), int(lo.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(page, 2, hi.constData(), int(hi.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(page) == SQLITE_ROW) {
                sqlite3_column_text(page, 1);
                sqlite3_column_int64(page, 2);
            }
            sqlite3_reset(page);
        }, 20);
        const QString label = QStringLiteral("\"%1\" (%2 rows shown)").arg(prefix).arg(rows);
        report(label.toUtf8().constData(), ours, bare);
        // Keeps the slowest prefix by its median, so one slow run among the 20 does not decide the
        // result.
        worst = std::max(worst, ours.median);
    }
    std::printf("worst keystroke: median %.3f ms (target < 20 ms)\n", worst);
    sqlite3_finalize(page);
    return 0;
}

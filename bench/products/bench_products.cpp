// Product figures on 50,000 products: look-ups by code, barcode, supplier code and description,
// a whole-record load, the listing with its totals, and the lists the registry screen fills.
#include "products/core/listing.h"
#include "products/core/product.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

// Lays out a data folder in a temporary directory, fills ESTO with generated rows in one
// transaction, then times calls into the products functions against it. The fill has to commit
// before the timings start, since every key asked for is computed from the same formulas that
// wrote the rows. The look-ups share one running counter, so each run asks for another product,
// while most listings share one Listing object. A failed lay-out or fill ends the run with 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    const int n = 50000;
    {
        db::Transaction tx(products::kProductFile);
        const QString sql = QStringLiteral(
            "INSERT INTO %1 (CODIGO, E2, E3, E5, E7, E8, E19, E22, E25, E26, E30, ST) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(tx.table(products::kProductFile, "ESTO"));
        const char* groups[] = {"ARMAÇÕES", "LENTES", "SOLARES", "ACESSÓRIOS", "RELÓGIOS"};
        for (int i = 1; i <= n; ++i) {
            // Every value follows from i, so a look-up can rebuild its key: i = 1 gives code
            // 000001, supplier code F-7 and barcode 7890000000001. E25 cycles by 7 and E30 by 13
            // plus a half, so the two are never equal and either can be the larger: 5 against 12.5
            // at i = 12, 6 against 0.5 at i = 13.
            tx.exec(sql, {QString("%1").arg(i, 6, 10, QChar('0')), QString("F-%1").arg(i * 7),
                          QString("789%1").arg(i, 10, 10, QChar('0')), QString::fromUtf8("PRODUTO ÓTICO %1").arg(i),
                          QString("MARCA %1").arg(i % 40), qlonglong(100000 + i), qlonglong(120000 + i),
                          qlonglong(250000 + i), double(i % 7), QString::fromUtf8(groups[i % 5]), double(i % 13) + 0.5,
                          "ATIVO"});
        }
        if (!tx.commit().ok) {
            std::printf("fill failed: %s\n", qPrintable(tx.error()));
            return 1;
        }
    }

    auto time = [](const char* what, const std::function<int()>& f, int runs = 20) {
        QVector<double> ms;
        int result = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            result = f();
            ms << t.nsecsElapsed() / 1e6;
        }
        // Taken before the sort, which loses the order of the runs. The median is the element at
        // size / 2, so the 11th of 20 or the 3rd of 5; runs must be at least 1.
        const double first = ms.first();
        std::sort(ms.begin(), ms.end());
        std::printf("%-36s first %8.3f ms  median %8.3f ms  worst %8.3f ms  (%d)\n", what, first, ms[ms.size() / 2],
                    ms.last(), result);
    };
    std::printf("%d products\n", n);
    int k = 0;
    // The multiplier shares no factor with n, so the keys jump about without repeating, and the +
    // 1 brings them into 1 to 50,000: k = 1 asks for 000998.
    time("look-up by code", [&] { return products::findCode(QString("%1").arg(++k * 997 % n + 1, 6, 10, QChar('0'))).size(); });
    time("look-up by barcode", [&] {
        return products::findByBarcode(QString("789%1").arg(++k * 991 % n + 1, 10, 10, QChar('0'))).size();
    });
    time("look-up by supplier code", [&] { return products::findBySupplierCode(QString("F-%1").arg((++k * 983 % n + 1) * 7)).size(); });
    time("description search (folded)", [&] {
        return products::findByDescription(QString::fromUtf8("produto ótico %1").arg(++k * 977 % n + 1)).size();
    });
    time("load whole product", [&] { return products::loadProduct(QString("%1").arg(++k * 971 % n + 1, 6, 10, QChar('0'))) ? 1 : 0; });
    // As the product screen lists: again and again into the listing it shows.
    products::Listing shown;
    auto list = [&shown](products::ListFilter f, const QString& group = {}) {
        products::listProducts(f, group, shown);
        return shown.size();
    };
    time("listing totals, all products", [&] { return list(products::ListFilter::All); }, 5);
    time("listing below minimum", [&] { return list(products::ListFilter::BelowMinimum); }, 5);
    time("listing by group", [&] { return list(products::ListFilter::Group, "LENTES"); }, 5);
    // Builds a new listing on each run, to set beside the runs above that refill the one already
    // shown.
    time("listing totals, all, fresh listing", [] { return products::listProducts(products::ListFilter::All).size(); }, 5);
    time("code and description lists", [] { return int(products::productLists().codes.size()); }, 5);
    time("next automatic code", [] { return products::nextAutomaticCode().size(); }, 5);
    return 0;
}

// The counter sale's save (10 lines, 3 instalments, sales lowering stock, part paid, receivables
// on) beside the same statements run bare: every statement the save ran (its reads, its writes,
// its BEGIN and COMMIT over the same attached files), caught as it ran and run again through
// SQLite's C API on a copy of the folder kept a save behind, ours and the bare one alternated with
// the order swapped every other pair. Measured with 10,000 sale lines stored and again after the
// sale table has grown to 1,000,000 lines (50,000 products, 200,000 cash rows and 200,000
// accounts throughout): the growth is judged as the ratio to bare at each size. Then once more
// over the shared books of ten years (1,000,000 rows in each big table; left out with
// --sem-dez-anos).
//
//   bench_salesave [runs] [--sem-dez-anos]
#include "frontdesk/core/salesave.h"

#include "bench/common/bare.h"
#include "bench/common/filling.h"
#include "bench/common/orderfill.h"
#include "bench/common/replay.h"
#include "bench/common/salesheet.h"
#include "bench/common/tenyears.h"
#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::bindText;
using bench::code;
using bench::fillRows;
using bench::isoDay;
using bench::name;

// Sale lines from..to, four to a sale.
bool fillSaleLines(int from, int to)
{
    return fillRows(frontdesk::kSaleFile,
                    "INSERT INTO c50 (numero, linha, tabela, vendedor, nominal, documento, telefone, data, hora, forma, total, "
                    "desconto, acrescimo, total1, entrada, pagoem, saldo, troco, nrpar, quantidade, codigo, descricao, unitario, "
                    "subtotal, custo, baixou) VALUES (?,?,'TABELA 1',?,?,'',?,?,'10:15:00',?,?,0,0,?,0,'0',?,0,3,?,?,?,?,?,?,1)",
                    from, to, [](sqlite3_stmt* s, int i) {
                        const int sale = i / 4 + 1;
                        bindText(s, 1, QString::number(sale).rightJustified(frontdesk::kSaleNumberWidth, '0'));
                        sqlite3_bind_int(s, 2, i % 4 + 1);
                        bindText(s, 3, name(sale % 12));
                        bindText(s, 4, name(sale));
                        bindText(s, 5, QString("(11) 9%1").arg(sale % 100000000, 8, 10, QChar('0')));
                        bindText(s, 6, isoDay(sale / 60));
                        bindText(s, 7, sale % 3 ? QString::fromUtf8("CARNÊ") : QString("DINHEIRO"));
                        sqlite3_bind_int64(s, 8, 4800000);
                        sqlite3_bind_int64(s, 9, 4800000);
                        sqlite3_bind_int64(s, 10, 4800000);
                        sqlite3_bind_double(s, 11, 1.0);
                        bindText(s, 12, code(i % 50000 + 1));
                        bindText(s, 13, QString::fromUtf8(bench::kGoods[i % 7]));
                        sqlite3_bind_int64(s, 14, 1200000);
                        sqlite3_bind_int64(s, 15, 1200000);
                        sqlite3_bind_int64(s, 16, 600000);
                    }) &&
           // The numbering keeps the greatest number given, as saves do.
           fillRows(frontdesk::kSaleFile, "UPDATE NUMERACAO SET ULTIMO = ?1 WHERE TABELA = 'c50'", 0, 1,
                    [to](sqlite3_stmt* s, int) { sqlite3_bind_int(s, 1, (to - 1) / 4 + 1); });
}

int g_failedSaves = 0;

// Saves of the program beside the bare ones on a copy of `folder` made here.
bench::Paired measureSaves(const QString& folder, const QStringList& files, int runs, int& k, int products)
{
    QTemporaryDir copy;
    if (!bench::copyDatabaseFiles(folder, copy.path(), files)) return {};
    bench::LaggingReplay bare(folder, copy.path());
    const auto save = [&] {
        const frontdesk::SaleSaved out = frontdesk::saveSale(bench::saleSheet(++k, products));
        if (!out.result.ok) {
            std::printf("save failed: %s\n", qPrintable(out.result.message));
            ++g_failedSaves;
        }
    };
    bare.prime(save);
    bare.pairs(save, 3);  // both sides' files warm
    const bench::Paired f = bare.pairs(save, runs);
    if (bare.failures()) std::printf("the bare side's statements refused: %d\n", bare.failures());
    db::closeAll();
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 && argv[1][0] != '-' ? std::max(5, atoi(argv[1])) : 41;
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    bool ok = bench::fillGoods(50000) && bench::fillCashRows(200000, 50)
              && bench::fillAccountRows(200000, [](int i) { return name(i); });
    ok = ok && fillSaleLines(0, 10000);
    if (!ok) return 1;
    std::printf("50,000 products, 200,000 cash rows, 200,000 accounts (filled in %.1f s)\n", filling.elapsed() / 1000.0);

    int k = 0;
    std::printf("10 lines + 3 instalments, %d pairs, alternated:\n", runs);
    const bench::Paired small = measureSaves(dir.path(), {}, runs, k, 50000);
    bench::reportGoal("save, 10,000 sale lines", small, 0, 2.0);

    filling.restart();
    if (!fillSaleLines(10000 + 4 * (k + 1), 1000000)) return 1;
    std::printf("sale table grown to 1,000,000 lines (%.1f s)\n", filling.elapsed() / 1000.0);
    const bench::Paired large = measureSaves(dir.path(), {}, runs, k, 50000);
    bench::reportGoal("save, 1,000,000 sale lines", large, 0, 2.0);
    bench::reportGrowth("save growth, 10,000 -> 1,000,000 lines", small, large, 1.2);

    if (!app.arguments().contains("--sem-dez-anos")) {
        // The same saves over the books of ten years: 1,000,000 customers, products, sale lines,
        // instalments, cash rows and accounts. The copy holds the files a save uses.
        db::closeAll();
        const bench::TenYears books = bench::tenYears();
        if (books.folder.isEmpty()) return 1;
        const QStringList files = bench::filesOf(bench::statementsOf([&] { frontdesk::saveSale(bench::saleSheet(++k, 999999)); }));
        std::printf("the copy for the bare side: %s\n", qPrintable(files.join(' ')));
        const bench::Paired decade = measureSaves(books.folder, files, runs, k, 999999);
        bench::reportGoal("save, books of ten years", decade, 0, 2.0);
    }
    if (g_failedSaves) std::printf("%d saves failed: NOT MET\n", g_failedSaves);
    return 0;
}

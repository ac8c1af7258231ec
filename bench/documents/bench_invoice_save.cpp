// The goods invoice's save with its stock at a shop's size: a 30-line outgoing note (number,
// existence check, the NF row with every column the screen holds, its GR lines, 30 stock changes,
// one transaction) with 1,000 and with 100,000 stored notes (10 lines each) and 50,000 products.
// Beside it, the same statements run bare: every statement the save ran (reads, writes, BEGIN and
// COMMIT over the same attached files), caught as it ran and run again through SQLite's C API on a
// copy of the folder kept a save behind, alternated with the order swapped every other pair.
// Goals: within 2x bare; the ratio to bare among 100,000 notes within 20 % of the one among 1,000.
//
//   bench_invoice_save [runs]
#include "documents/core/invoice.h"
#include "products/core/product.h"

#include "bench/common/bare.h"
#include "bench/common/replay.h"
#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench;

namespace {

bool fillNotes(int from, int to)
{
    return fillRows(documents::kInvoiceFile,
                    "INSERT INTO NF (A1, A2, A3, A5, A7, A, B, A135, A140, ESTOQUE) VALUES (?1, 'VENDA', '5.102', 'CLIENTE', "
                    "'2025-03-10', 1, 0, 4500000, 4500000, 'S')",
                    from, to, [](sqlite3_stmt* s, int i) { bindText(s, 1, QString::number(i).rightJustified(4, '0')); }) &&
           fillRows(documents::kInvoiceLinesFile,
                    "INSERT INTO GR (Codigo, LINHA, A27, A28, A30, A31, A32, A33, A34) VALUES (?1, ?2, ?3, 'LENTE', 'UN', 1, "
                    "1500000, 1500000, '18')",
                    from * 10, to * 10, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, QString::number(i / 10).rightJustified(4, '0'));
                        sqlite3_bind_int(s, 2, i % 10 + 1);
                        bindText(s, 3, QString::number(100000 + i % 50000));
                    });
}

documents::Invoice note()
{
    documents::Invoice n;
    n.header.text[QStringLiteral("A2")] = QStringLiteral("VENDA");
    n.header.text[QStringLiteral("A5")] = QStringLiteral("JOSÉ DA SILVA");
    n.header.issued = QDate::currentDate();
    for (int i = 0; i < 30; ++i) {
        documents::InvoiceLine l;
        l.code = QString::number(100001 + i * 997 % 50000);
        l.description = QStringLiteral("ARMAÇÃO");
        l.unit = QStringLiteral("UN");
        l.quantity = 1;
        l.price = l.total = Money::fromCents(15000);
        l.icms = QStringLiteral("18");
        n.lines << l;
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 21;
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) return 1;
    if (!fillRows(products::kProductFile, "INSERT INTO ESTO (CODIGO, E5, E6, E22, E30) VALUES (?1, 'ARMAÇÃO', 'UN', 1500000, 1000000)",
                  100001, 150001, [](sqlite3_stmt* s, int i) { bindText(s, 1, QString::number(i)); }))
        return 1;
    const documents::Invoice n = note();
    bench::Paired small;
    int saved = 0;
    for (const int stored : {1000, 100000}) {
        // Notes filled past the ones the saves took.
        if (!fillNotes(stored == 1000 ? 1 : 1000 + saved + 1, stored + 1)) return 1;
        QTemporaryDir copy;
        if (!bench::copyDatabaseFiles(dir.path(), copy.path())) return 1;
        bench::LaggingReplay bare(dir.path(), copy.path());
        bool ok = true;
        const auto save = [&] {
            ok = documents::saveInvoiceWithStock(n, false, false, true).result.ok && ok;
            ++saved;
        };
        bare.prime(save);
        if (stored == 1000 && bare.next()) {
            int statements = 0, rows = 0;
            for (const bench::Ran& r : *bare.next()) statements += !r.attachedBefore, rows += r.rows;
            std::printf("one save runs %d statements (%d rows read)\n", statements, rows);
        }
        bare.pairs(save, 3);
        const bench::Paired f = bare.pairs(save, runs);
        if (!ok) std::printf("a save failed: NOT MET\n");
        if (bare.failures()) std::printf("the bare side's statements refused: %d\n", bare.failures());
        const QByteArray what = QByteArray::number(stored) + " notes: 30-line save with stock";
        bench::reportGoal(what.constData(), f, 0, 2.0);
        if (stored == 1000) small = f;
        else bench::reportGrowth("100,000 against 1,000 notes", small, f, 1.2);
        db::closeAll();
    }
    return 0;
}

// Cash book figures on 300,000 entries (ten busy years): one posting in its own transaction,
// loading a day as the cash book screen does (its rows, the day totals and the general balance,
// from the sums the book keeps by day), the first page of the whole book with its totals, and a
// page deep in the book. Each beside the very statements it runs, caught as it ran and run bare
// through SQLite's C API (a posting's on a copy of the folder kept a posting behind), ours and the
// bare one alternated with the order swapped every other pair.
#include "cash/core/cashbook.h"
#include "cash/core/entries.h"

#include "bench/common/bare.h"
#include "bench/common/replay.h"
#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const char* kHistories[] = {"Venda à vista - Maria José da Silva", "Pagamento fornecedor Óticas Brasil",
                            "Recebimento de saldo atendimento", "Abertura de cx - saldo inicial.",
                            "Fechamento de cx - retirada.", "Conta de energia elétrica"};
const char* kPlans[] = {"Vendas-Balcão.", "Aluguel", "Fornecedores", "Receita sinal atendimento.", "Energia"};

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
    const int n = 300000;
    const QDate first(2015, 1, 2);
    const int days = 3650;
    // Filled in slices through the program's connection, as years of daily postings would be (the
    // day sums kept by the book's triggers).
    for (int from = 1; from <= n; from += 20000) {
        db::Transaction tx(cash::kCashFile);
        const QString sql = QStringLiteral("INSERT INTO %1 (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) VALUES (?,?,?,?,?,?,?,?,?)")
                                .arg(tx.table(cash::kCashFile, cash::kCashTable));
        for (int i = from; i < from + 20000 && i <= n; ++i) {
            const QDate d = first.addDays(qint64(i - 1) * days / n);
            tx.exec(sql, {QString("%1").arg(i, 7, 10, QChar('0')), d.toString(Qt::ISODate),
                          i % 3 ? cash::kCredit : cash::kDebit, QString::number(100000 + i), "DINHEIRO",
                          qlonglong(1000 + (i * 7919) % 5000000), QString::fromUtf8(kHistories[i % 6]),
                          QString::fromUtf8(kPlans[i % 5]), QString::fromUtf8("ÓTICA VISÃO LTDA")});
        }
        if (!tx.commit().ok) {
            std::printf("fill failed: %s\n", qPrintable(tx.error()));
            return 1;
        }
    }
    std::printf("%d cash entries over %d days\n", n, days);
    std::fflush(stdout);
    const QDate today = first.addDays(days - 1);

    {
        QTemporaryDir copy;
        if (!bench::copyDatabaseFiles(dir.path(), copy.path())) return 1;
        bench::LaggingReplay bare(dir.path(), copy.path());
        const auto post = [&] {
            cash::Entry e;
            e.date = today;
            e.operation = cash::kCredit;
            e.document = "123456";
            e.type = "DINHEIRO";
            e.amount = Money::fromCents(12345);
            e.history = QString::fromUtf8(kHistories[0]);
            e.plano = QString::fromUtf8(kPlans[0]);
            if (!cash::postEntry(e)) std::printf("posting failed: NOT MET\n");
        };
        bare.prime(post);
        bare.pairs(post, 3);
        bench::reportGoal("posting (own transaction)", bare.pairs(post, 41), 0, 0);
        if (bare.failures()) std::printf("the bare side's statements refused: %d\n", bare.failures());
        db::closeAll();
    }

    // A day on the cash book screen: its rows, the three day totals and the general balance.
    const QDate day = first.addDays(days / 2);
    bench::reportGoal("load a day + general balance", bench::besideItsStatements([&] {
        const auto rows = cash::loadDay(day);
        const auto all = cash::generalSums();
        return rows && all ? int(rows->rows.size()) : -1;
    }, 21), 0, 0);

    // "> VER TODOS": the first page of the whole book in date order and the totals.
    bench::reportGoal("whole book: first page + totals", bench::besideItsStatements([] {
        const auto page = cash::allEntriesPage(nullptr, 200);
        const auto sums = cash::generalSums();
        return page && sums ? int(page->size()) : -1;
    }, 21), 0, 0);

    // A page deep in the book, as the grid scrolls.
    QStringList mid = cash::allEntriesPage(nullptr, 1)->first();
    mid[cash::kGridColumns] = first.addDays(days / 2).toString(Qt::ISODate);
    bench::reportGoal("whole book: a page mid-way", bench::besideItsStatements([&] {
        const auto page = cash::allEntriesPage(&mid, 200);
        return page ? int(page->size()) : -1;
    }, 21), 0, 0);
    return 0;
}

// Cash book figures on 300,000 entries (ten busy years): one posting through appendEntry beside a
// bare INSERT of the same row in its own transaction, loading a day as the cash book screen does,
// and the first page of the whole book with its totals. Each beside a bare read or write made
// directly through SQLite in the same run.
#include "cash/core/cashbook.h"
#include "cash/core/entries.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/testing/bench.h"

namespace {
using Stats = testing::Figures;
using testing::measure;



void report(const char* what, const Stats& s, const Stats& bare)
{
    std::printf("%-34s min %8.3f  median %8.3f  max %8.3f ms | bare min %8.3f  median %8.3f  max %8.3f ms | ratio %.2f\n",
                what, s.min, s.median, s.max, bare.min, bare.median, bare.max, s.median / bare.median);
}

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
    // Filled in slices, as years of daily postings would be.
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

    // The bare side: a connection of its own, statements written by hand.
    QSqlDatabase bare = QSqlDatabase::addDatabase("QSQLITE", "bare");
    bare.setDatabaseName(datafolder::dbPath(cash::kCashFile));
    bare.open();
    db::registerFunctions(bare);  // the schema's indexes name the folding collation
    QSqlQuery(bare).exec("PRAGMA busy_timeout = 5000");

    const QDate today = first.addDays(days - 1);
    int next = n;
    // Posting: alternate the two so both meet the same file state.
    QVector<double> posting, bareInsert;
    for (int r = 0; r < 40; ++r) {
        {
            QElapsedTimer t;
            t.start();
            cash::Entry e;
            e.date = today;
            e.operation = cash::kCredit;
            e.document = "123456";
            e.type = "DINHEIRO";
            e.amount = Money::fromCents(12345);
            e.history = QString::fromUtf8(kHistories[0]);
            e.plano = QString::fromUtf8(kPlans[0]);
            if (!cash::postEntry(e)) std::printf("posting failed\n");
            posting << t.nsecsElapsed() / 1e6;
            ++next;
        }
        {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(bare);
            q.exec("BEGIN IMMEDIATE");
            q.prepare("INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) VALUES (?,?,?,?,?,?,?,?,?)");
            for (const QVariant& v : QVariantList{QString("%1").arg(++next, 7, 10, QChar('0')), today.toString(Qt::ISODate),
                                                  cash::kCredit, "123456", "DINHEIRO", qlonglong(1234500),
                                                  QString::fromUtf8(kHistories[0]), QString::fromUtf8(kPlans[0]), QString()})
                q.addBindValue(v);
            if (!q.exec()) std::printf("bare insert failed: %s\n", qPrintable(q.lastError().text()));
            QSqlQuery(bare).exec("COMMIT");
            bareInsert << t.nsecsElapsed() / 1e6;
        }
    }
    auto stats = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return Stats{v.first(), v[v.size() / 2], v.last()};
    };
    report("posting (appendEntry, own tx)", stats(posting), stats(bareInsert));

    // A day on the cash book screen: its rows, the three day totals and the general balance.
    int day = 0;
    const Stats load = measure(
        [&] {
            const QDate d = first.addDays((++day * 367) % days);
            auto rows = cash::loadDay(d);
            auto all = cash::generalSums();
            if (!rows || !all) std::printf("load failed\n");
        },
        20);
    const Stats loadBare = measure(
        [&] {
            const QString d = first.addDays((++day * 367) % days).toString(Qt::ISODate);
            QSqlQuery q(bare);
            q.prepare("SELECT codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME FROM Cada WHERE A1 = ? ORDER BY codigo");
            q.addBindValue(d);
            q.exec();
            while (q.next()) {}
            QSqlQuery s(bare);
            s.exec("SELECT A2, SUM(A5) FROM Cada GROUP BY A2");
            while (s.next()) {}
        },
        20);
    report("load a day + general balance", load, loadBare);

    // "> VER TODOS": the first page of the whole book in date order and the totals.
    const Stats all = measure(
        [&] {
            auto page = cash::allEntriesPage(nullptr, 200);
            auto sums = cash::generalSums();
            if (!page || !sums) std::printf("whole book failed\n");
        },
        20);
    const Stats allBare = measure(
        [&] {
            QSqlQuery q(bare);
            q.exec("SELECT codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME FROM Cada ORDER BY A1, codigo LIMIT 200");
            while (q.next()) {}
            QSqlQuery s(bare);
            s.exec("SELECT A2, SUM(A5) FROM Cada GROUP BY A2");
            while (s.next()) {}
        },
        20);
    report("whole book: first page + totals", all, allBare);
    // A page deep in the book, as the grid scrolls.
    QStringList last = cash::allEntriesPage(nullptr, 1)->first();
    last[cash::kGridColumns] = first.addDays(days / 2).toString(Qt::ISODate);
    const Stats deep = measure([&] { cash::allEntriesPage(&last, 200); }, 20);
    const Stats deepBare = measure(
        [&] {
            QSqlQuery q(bare);
            q.prepare("SELECT codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME FROM Cada WHERE A1 > ? OR (A1 = ? AND codigo > ?) "
                      "ORDER BY A1, codigo LIMIT 200");
            q.addBindValue(last[cash::kGridColumns]);
            q.addBindValue(last[cash::kGridColumns]);
            q.addBindValue(last[cash::kGridColumns + 1]);
            q.exec();
            while (q.next()) {}
        },
        20);
    report("whole book: a page mid-way", deep, deepBare);
    return 0;
}

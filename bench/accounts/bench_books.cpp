// The books of ten years (1,000,000 cash rows, bank movements, accounts and products): the cash,
// cash search, open and settled accounts, cash flow, results and products screens opened, the
// fixed cost of a save over five files, and another station (a process of its own) reading and
// selling during a readjustment of 300,000 products, and alone beforehand as its control. Each
// reading call beside the very statements it runs, caught from one call and run bare through
// SQLite's C API (its ratio goal); each screen beside the statements its opening runs, a floor (no
// ratio goal); ours and the bare one alternated pair by pair. The bank look-ups are bench_banks'.
#include "accounts/core/accounts.h"
#include "accounts/core/finance.h"
#include "accounts/core/settlement.h"
#include "accounts/ui/accreports.h"
#include "accounts/ui/buscaixa.h"
#include "accounts/ui/buscon.h"
#include "accounts/ui/conbx.h"
#include "accounts/ui/demo.h"
#include "accounts/ui/fluxo.h"
#include "cash/core/banks.h"
#include "cash/core/cashbook.h"
#include "cash/core/cashsearch.h"
#include "cash/core/entries.h"
#include "cash/ui/caixa.h"
#include "fleet/ui/frota.h"
#include "products/core/documentitem.h"
#include "products/core/product.h"
#include "products/core/readjust.h"
#include "frontdesk/core/salesave.h"
#include "products/core/stock.h"
#include "products/ui/estoque.h"
#include "registries/core/customer.h"
#include "shell/core/users.h"

#include "bench/common/bare.h"
#include "bench/common/replay.h"
#include "bench/common/salesheet.h"
#include "bench/common/tenyears.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kRuns = 11;

using Bare = bench::BareFile;

double residentMb()
{
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toDouble() * 4096 / (1024 * 1024);
}

const char* kStation = "--outra-estacao";

// Another station: reads a product's price every 50 ms and saves a counter sale every 250 ms until
// `stop` appears; then one line per kind:
// "<kind> <count> <failed> <longest ms> <median ms> <99th percentile ms> <waits of 1 s or more>".
int anotherStation(const QString& folder, const QString& stop)
{
    datafolder::setPath(folder);
    QVector<double> reads, sales;
    int readFailures = 0, saleFailures = 0;
    QString saleError;
    // Its files opened before the long write begins, as at a station already working.
    products::loadProduct("000777");
    std::printf("pronta\n");
    std::fflush(stdout);
    QElapsedTimer lastSale;
    lastSale.start();
    for (int k = 1; !QFile::exists(stop); ++k) {
        QElapsedTimer t;
        t.start();
        if (!products::loadProduct(QString::number(100 + k % 900000).rightJustified(6, '0'))) ++readFailures;
        reads << t.nsecsElapsed() / 1e6;
        if (lastSale.elapsed() >= 250) {
            lastSale.restart();
            t.start();
            const frontdesk::SaleSaved r = frontdesk::saveSale(bench::saleSheet(k, 999999));
            sales << t.nsecsElapsed() / 1e6;
            if (!r.result.ok) {
                ++saleFailures;
                saleError = r.result.message;
            }
        }
        QThread::msleep(50);
    }
    if (!saleError.isEmpty()) std::printf("a sale failed: %s\n", qPrintable(saleError));
    // "<kind> <count> <failed> <longest> <median> <99th percentile> <over 1 s>"
    const auto line = [](const char* kind, QVector<double> ms, int failed) {
        std::sort(ms.begin(), ms.end());
        const auto f = testing::figuresOf(ms);
        const double p99 = ms.isEmpty() ? 0 : ms[std::min<qsizetype>(ms.size() - 1, ms.size() * 99 / 100)];
        std::printf("%s %d %d %.2f %.2f %.2f %d\n", kind, int(ms.size()), failed, f.max, f.median, p99,
                    int(std::count_if(ms.begin(), ms.end(), [](double v) { return v >= 1000; })));
    };
    line("reads", reads, readFailures);
    line("sales", sales, saleFailures);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && QByteArray(argv[1]) == kStation) {
        QCoreApplication app(argc, argv);
        return anotherStation(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    const bool withReadjustment = !app.arguments().contains("--sem-reajuste");
    const bench::TenYears data = bench::tenYears();
    if (data.folder.isEmpty()) {
        std::printf("sem dados: %s\n", qPrintable(data.error));
        return 1;
    }
    std::printf("%d cash rows, %d bank movements, %d accounts, %d products, %d bank accounts, %d customers, "
                    "%d sale lines, %d instalments\n",
                    data.cashRows, data.bankRows, data.accountRows, data.productRows, data.bankAccounts, data.customerRows,
                    data.saleLines, data.instalments);
    const QDate today = QDate::currentDate();
    const QString todayIso = dates::toIso(today);
    int failures = 0;
    const auto goal = [&](const char* what, const bench::Paired& f, double ms, double ratio) {
        if (!bench::reportGoal(what, f, ms, ratio)) ++failures;
    };
    // Each reading call beside its own statements run bare (caught from one call), its ratio goal;
    // each screen beside the statements its opening runs, a floor with no ratio goal.
    const auto reads = [&](const char* what, const auto& call, double ms, double ratio) {
        goal(what, bench::besideItsStatements(call, kRuns), ms, ratio);
    };
    const auto screen = [&](const char* what, const auto& open, double ms) {
        if (!bench::reportFloor(what, bench::besideItsStatements(open, kRuns), ms)) ++failures;
    };

    // ---- CAIXA: the day's rows and the general balance.
    reads("CAIXA opening reads", [] { return cash::loadDay(QDate::currentDate())->rows.size() + cash::generalSums()->credits.raw(); },
          0, 1.5);
    screen("CAIXA opens (screen)", [] { cash::CAIXA s; return s.isVisible(); }, 150);

    // ---- BUSCAIXA: the first page of the whole book and the sums since 2000.
    cash::SearchFilter all;
    all.allDates = true;
    reads("BUSCAIXA opening reads", [&] {
        return cash::periodSums(QDate(2000, 1, 1), QDate::currentDate())->credits.raw() + cash::searchPage(all, nullptr, 200)->size();
    }, 0, 1.5);
    screen("BUSCAIXA opens (screen)", [] { accounts::BUSCAIXA s; return s.isVisible(); }, 150);

    // ---- BUSCON: every open payable, its totals and its first page.
    const auto listOurs = [](const accounts::Listing& l) {
        return accounts::listTotals(l)->count + accounts::listPage(l, nullptr, 200)->size();
    };
    const auto openPayables = accounts::openDue(accounts::kPayable, QDate(1900, 1, 1), QDate(2999, 12, 30));
    reads("BUSCON opening reads", [&] { return listOurs(openPayables); }, 0, 1.5);
    screen("BUSCON opens and lists (screen)", [] {
        accounts::BUSCON s;
        s.searchPeriod();
        return s.isVisible();
    }, 150);

    // ---- CONBX: every settled payable up to today by due date.
    const auto settledPayables = accounts::settledIn(accounts::kPayable, accounts::DateBasis::Due, QDate(1900, 1, 1), today);
    reads("CONBX opening reads", [&] { return listOurs(settledPayables); }, 0, 1.5);
    screen("CONBX opens and lists (screen)", [&] {
        accounts::CONBX s;
        return listOurs(settledPayables) + s.isVisible();
    }, 150);

    // ---- The cash flow of the last 31 days and the results statement of the last year.
    reads("cash flow, 31 days", [&] { return accounts::cashFlow(today.addDays(-30), today)->days.size(); }, 150, 1.5);
    screen("fluxo opens and searches (screen)", [] {
        accounts::fluxo s;
        s.busca();
        return s.isVisible();
    }, 150);
    // The results screen of the last year: its figures from sums, a page of each grid.
    reads("results statement, one year", [&] {
        const auto r = accounts::resultsTotals(today.addYears(-1), today);
        return accounts::settledPage(accounts::kPayable, today.addYears(-1), today, nullptr, 200)->size()
               + accounts::settledPage(accounts::kReceivable, today.addYears(-1), today, nullptr, 200)->size()
               + r->totalPaid.raw();
    }, 150, 1.5);
    screen("demo opens and searches (screen)", [] {
        accounts::demo s;
        s.findChild<QLineEdit*>("A2")->setText(QDate::currentDate().addYears(-1).toString("dd/MM/yyyy"));
        s.findChild<QLineEdit*>("A3")->setText(QDate::currentDate().toString("dd/MM/yyyy"));
        s.busca();
        return s.isVisible();
    }, 150);
    // Every row of the year (what its print reads).
    reads("results, every row of the year (print)",
          [&] { return accounts::resultsStatement(today.addYears(-1), today)->paid.size(); }, 0, 0);

    // ---- ESTOQUE over a million products: its boxes read a page as they show it.
    const double before = residentMb();
    screen("ESTOQUE opens (screen)", [] { products::ESTOQUE s; return s.isVisible(); }, 300);
    double held = 0;
    {
        products::ESTOQUE s;
        held = residentMb();
    }
    std::printf("ESTOQUE open: process resident %.0f MB (%.0f MB before opening) | goal < 120 MB: %s\n", held, before,
                held < 120 ? "MET" : "NOT MET");
    if (held >= 120) ++failures;

    // ---- The accounts' report by name, CONCLIE and FROTA over a million customers: each name box
    // reads its first page as it shows it.
    screen("IMPECON4 by name opens (screen)", [] {
        accounts::ReportScreen s(accounts::ReportBy::Name);
        return s.findChild<QComboBox*>("A1")->count();
    }, 150);
    screen("CONCLIE opens (screen)", [] {
        accounts::CONCLIE s;
        return s.findChild<QComboBox*>("D9")->count();
    }, 150);
    screen("FROTA opens (screen, 3 name boxes)", [] {
        fleet::FROTA s;
        return s.findChild<QComboBox*>("C15")->count();
    }, 150);

    // ---- The fixed cost of a save over five files, on a folder in memory (no disk syncs).
    {
        QTemporaryDir shm(QDir("/dev/shm").exists() ? "/dev/shm/otica-bench-XXXXXX" : QDir::temp().filePath("otica-bench-XXXXXX"));
        datafolder::setPath(shm.path());
        datafolder::layOut();
        const QStringList files{"Caixa.Mdb", "Contas.Mdb", "Esto.Mdb", "Ven1.Mdb", "VenPg.Mdb"};
        Bare main(files.first());
        for (int i = 1; i < files.size(); ++i) {
            const QByteArray sql = "ATTACH DATABASE '" + datafolder::dbPath(files[i]).toUtf8() + "' AS f" + QByteArray::number(i);
            sqlite3_exec(main.h, sql.constData(), nullptr, nullptr, nullptr);
        }
        goal("empty five-file transaction (memory)", bench::alternate([&] {
                 db::Transaction tx(files);
                 return tx.commit().ok;
             }, [&] {
                 sqlite3_exec(main.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                 return sqlite3_exec(main.h, "COMMIT", nullptr, nullptr, nullptr);
             }, 201), 0, 2);
        // One cash posting: a number from the index, one row, its kept sums.
        sqlite3_stmt* number = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(main.h, "SELECT MAX(CAST(codigo AS INTEGER)) FROM Cada", -1, &number, nullptr);
        sqlite3_prepare_v2(main.h, "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) VALUES (?,?,?,?,?,?,?,?,?)", -1,
                           &insert, nullptr);
        const QByteArray day = todayIso.toUtf8(), credit = cash::kCredit.toUtf8();
        goal("one cash posting (memory)", bench::alternate([&] {
                 cash::Entry e;
                 e.date = QDate::currentDate();
                 e.operation = cash::kCredit;
                 e.amount = Money::fromCents(1050);
                 return cash::postEntry(e).ok;
             }, [&] {
                 sqlite3_exec(main.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                 sqlite3_step(number);
                 const QByteArray codigo = QByteArray::number(sqlite3_column_int64(number, 0) + 1).rightJustified(7, '0');
                 sqlite3_reset(number);
                 sqlite3_bind_text(insert, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
                 sqlite3_bind_text(insert, 2, day.constData(), -1, SQLITE_STATIC);
                 sqlite3_bind_text(insert, 3, credit.constData(), -1, SQLITE_STATIC);
                 for (int c : {4, 5, 7, 8, 9}) sqlite3_bind_text(insert, c, "", -1, SQLITE_STATIC);
                 sqlite3_bind_int64(insert, 6, 105000);
                 sqlite3_step(insert);
                 sqlite3_reset(insert);
                 return sqlite3_exec(main.h, "COMMIT", nullptr, nullptr, nullptr);
             }, 201), 0, 1.3);
        sqlite3_finalize(number);
        sqlite3_finalize(insert);
        db::closeAll();
        datafolder::setPath(data.folder);
    }

    // ---- Another station, a process of its own, during a readjustment of 300,000 products: its
    // reads and its counter sales (ten lines, stock, cash, receivables) for the whole length. The
    // same station alone for a while first: its waits on this machine with no long write about.
    if (withReadjustment) {
        const QString stop = QDir(data.folder).filePath("pare-estacao");
        // The station's lines while `work` runs, or empty when it did not start.
        const auto stationDuring = [&](const std::function<void()>& work) -> QList<QByteArray> {
            QFile::remove(stop);
            QProcess station;
            station.setProcessChannelMode(QProcess::SeparateChannels);
            station.start(QCoreApplication::applicationFilePath(), {kStation, data.folder, stop});
            if (!station.waitForReadyRead(120000)) return {};
            station.readLine();  // ready: its files open
            work();
            QFile(stop).open(QIODevice::WriteOnly);
            station.waitForFinished(120000);
            QFile::remove(stop);
            return station.readAllStandardOutput().trimmed().split('\n');
        };
        const QList<QByteArray> alone = stationDuring([] { QThread::msleep(30000); });
        std::printf("another station alone for 30 s (no long write; <kind> <count> <failed> <longest> <median> <99th> <over 1 s>) "
                    "| load %.1f\n", bench::loadNow());
        for (const QByteArray& l : alone) std::printf("  %s\n", l.constData());
        products::ReadjustResult result;
        double total = 0;
        const QList<QByteArray> lines = stationDuring([&] {
            QElapsedTimer whole;
            whole.start();
            result = products::readjust(products::ReadjustBy::Group, "LENTES", products::ReadjustWhat::SalePrice,
                                        Money::fromReais(1), Money());
            total = whole.nsecsElapsed() / 1e6;
        });
        if (lines.isEmpty()) {
            std::printf("another station: the process did not start | NOT MET\n");
            ++failures;
        } else {
            std::printf("readjustment of %d products: %.0f ms (%s) | load %.1f\n", result.changed, total,
                        result.result ? "gravado" : "falhou", bench::loadNow());
            for (const QByteArray& l : lines) std::printf("%s\n", l.constData());
            // The station's last two lines: "<kind> <count> <failed> <longest> <median> <99th> <over 1 s>".
            const auto met = [&](const QByteArray& line) {
                const QList<QByteArray> f = line.split(' ');
                return f.size() >= 4 && f[1].toInt() > 0 && f[2].toInt() == 0 && f[3].toDouble() < 1000;
            };
            const bool readsMet = lines.size() >= 2 && met(lines[lines.size() - 2]);
            const bool salesMet = lines.size() >= 2 && met(lines.last());
            std::printf("another station's reads meanwhile: longest under 1 s, none failed: %s\n", readsMet ? "MET" : "NOT MET");
            std::printf("another station's sales meanwhile: longest under 1 s, none failed: %s\n", salesMet ? "MET" : "NOT MET");
            failures += !readsMet + !salesMet;
        }
    }
    std::printf("goals not met: %d\n", failures);
    return 0;
}

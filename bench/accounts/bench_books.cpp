// The books of ten years (1,000,000 cash rows, bank movements, accounts and products): the cash,
// cash search, open and settled accounts, cash flow, results and products screens opened, the
// bank access-text look-up, the fixed cost of a save over five files, and another station's read
// and sale during a readjustment of 300,000 products. Each figure beside the same work done bare
// through SQLite's C API, ours and the bare one alternated pair by pair.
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
#include "products/core/stock.h"
#include "products/ui/estoque.h"
#include "registries/core/customer.h"
#include "shell/core/users.h"

#include "bench/common/bare.h"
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
#include <atomic>
#include <cstdio>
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool withReadjustment = !app.arguments().contains("--sem-reajuste");
    const bench::TenYears data = bench::tenYears();
    if (data.folder.isEmpty()) {
        std::printf("sem dados: %s\n", qPrintable(data.error));
        return 1;
    }
    const bool banksAlone = app.arguments().contains("--so-bancos");
    if (!banksAlone)
        std::printf("%d cash rows, %d bank movements, %d accounts, %d products, %d bank accounts, %d customers, "
                    "%d sale lines, %d instalments\n",
                    data.cashRows, data.bankRows, data.accountRows, data.productRows, data.bankAccounts, data.customerRows,
                    data.saleLines, data.instalments);
    const QDate today = QDate::currentDate();
    const QString todayIso = dates::toIso(today);
    Bare cashDb(cash::kCashFile), banDb(cash::kMovementsFile), contasDb(accounts::kAccountsFile),
        estoDb(products::kProductFile), bancosDb(cash::kBanksFile);
    int failures = 0;
    const auto goal = [&](const char* what, const std::pair<testing::Figures, testing::Figures>& f, double ms, double ratio) {
        if (!bench::reportGoal(what, f, ms, ratio)) ++failures;
    };
    const char* cashColumns = "SELECT codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME FROM Cada ";
    const char* accountColumns =
        "SELECT rowid, CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP, DVP, G1, G2, G3, D3 AS orderKey "
        "FROM CADA ";

    // The bank access-text look-up among 100 accounts hashed at the real cost.
    const auto bankLookUp = [&] {
    {
        const QString text = bench::bankAccessText(73);
        // The first look-up lays out the folder's salt (and retires values of an earlier kind).
        cash::findAccountByAccessText(text);
        const QByteArray salt = QByteArray::fromHex(datafolder::setting("bancos/sal").toLatin1());
        const QString kid = QStringLiteral("a2") + QString::fromLatin1(QCryptographicHash::hash(salt + shell::accessTextCostId().toLatin1(),
                                                                                              QCryptographicHash::Sha256)
                                                                         .toHex()
                                                                         .left(14));
        // A folder whose accounts have been used since: each has learnt its look-up value.
        if (bench::bareRun(bancosDb.h, "SELECT 1 FROM BANCOS_CHAVE WHERE KID = ?", {kid}) < data.bankAccounts) {
            sqlite3_exec(bancosDb.h, "BEGIN", nullptr, nullptr, nullptr);
            for (int n = 1; n <= data.bankAccounts; ++n) {
                const QString code = QString::number(n).rightJustified(4, '0');
                bench::bareRun(bancosDb.h, "DELETE FROM BANCOS_CHAVE WHERE CODIGO = ?", {code});
                bench::bareRun(bancosDb.h, "INSERT INTO BANCOS_CHAVE (CODIGO, KID, CHAVE) VALUES (?, ?, ?)",
                               {code, kid, shell::accessTextDigest(bench::bankAccessText(n).toUpper(), salt)});
            }
            sqlite3_exec(bancosDb.h, "COMMIT", nullptr, nullptr, nullptr);
        }
        const QByteArray k = kid.toUtf8();
        sqlite3_stmt* byValue = nullptr;
        sqlite3_prepare_v2(bancosDb.h, "SELECT B.* FROM BANCOS AS B JOIN BANCOS_CHAVE AS K ON K.CODIGO = B.CODIGO "
                                       "WHERE K.CHAVE = ? AND K.KID = ?", -1, &byValue, nullptr);
        const auto bareFind = [&](const QString& value) {
            const QByteArray v = value.toUtf8();
            sqlite3_bind_text(byValue, 1, v.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(byValue, 2, k.constData(), -1, SQLITE_STATIC);
            bool found = false;
            while (sqlite3_step(byValue) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(byValue); ++c) sqlite3_column_text(byValue, c);
                found = true;
            }
            sqlite3_reset(byValue);
            return found;
        };
        // A text typed for the first time in the session costs its one Argon2id, as bare; each
        // run takes another account's text, so no digest is at hand.
        int ours = 0, bare = 0;
        goal("bank account by access text, first", bench::alternate([&] {
                 return cash::findAccountByAccessText(bench::bankAccessText(1 + ours++)).found;
             }, [&] { return bareFind(shell::accessTextDigest(bench::bankAccessText(51 + bare++).toUpper(), salt)); }, kRuns),
             50, 1.5);
        // The same text again in the session: its digest is at hand (kept by a keyed hash of the
        // text, never the text), as the bare side keeps the digest it made.
        cash::findAccountByAccessText(text);
        const QString digest = shell::accessTextDigest(text.toUpper(), salt);
        goal("bank account by access text, again", bench::alternate([&] { return cash::findAccountByAccessText(text).found; },
                                                                    [&] { return bareFind(digest); }, 21),
             50, 0);
        const auto wrong = testing::measure([] { return cash::findAccountByAccessText("nenhuma").found; }, 5);
        std::printf("%-38s median %8.2f ms (max %.2f, the first: its Argon2id) | goal < 50 ms: %s\n", "bank access text refused", wrong.median,
                    wrong.max, wrong.median < 50 ? "MET" : "NOT MET");
        if (wrong.median >= 50) ++failures;
        sqlite3_finalize(byValue);
    }
    };
    if (banksAlone) {
        bankLookUp();
        std::fflush(stdout);
        return failures;
    }

    // ---- CAIXA: the day's rows and the general balance.
    const auto caixaBare = [&] {
        return bench::bareRun(cashDb.h, (QByteArray(cashColumns) + "WHERE A1 = ? ORDER BY codigo").constData(), {todayIso})
               + bench::bareRun(cashDb.h, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 >= '' GROUP BY A2", {});
    };
    goal("CAIXA opening reads", bench::alternate([] { return cash::loadDay(QDate::currentDate())->rows.size() + cash::generalSums()->credits.raw(); },
                                                 caixaBare, kRuns),
         0, 1.5);
    goal("CAIXA opens (screen)", bench::alternate([] { cash::CAIXA s; return s.isVisible(); }, caixaBare, kRuns), 150, 0);

    // ---- BUSCAIXA: the first page of the whole book and the sums since 2000.
    cash::SearchFilter all;
    all.allDates = true;
    const auto buscaixaBare = [&] {
        return bench::bareRun(cashDb.h, (QByteArray(cashColumns) + "ORDER BY A1, codigo LIMIT 200").constData(), {})
               + bench::bareRun(cashDb.h, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2",
                                {"2000-01-01", todayIso});
    };
    goal("BUSCAIXA opening reads", bench::alternate([&] {
             return cash::periodSums(QDate(2000, 1, 1), QDate::currentDate())->credits.raw() + cash::searchPage(all, nullptr, 200)->size();
         }, buscaixaBare, kRuns), 0, 1.5);
    goal("BUSCAIXA opens (screen)", bench::alternate([] { accounts::BUSCAIXA s; return s.isVisible(); }, buscaixaBare, kRuns), 150, 0);

    // ---- BUSCON: every open payable, its totals and its first page.
    const auto listBare = [&](const char* mark, const char* op, const QString& to) {
        return bench::bareRun(contasDb.h, "SELECT SUM(N), SUM(D5), SUM(VP) FROM CADA_Dia WHERE BX = ? AND D1 = ? AND D3 BETWEEN ? AND ?",
                              {mark, op, "1900-01-01", to})
               + bench::bareRun(contasDb.h, (QByteArray(accountColumns) + "WHERE BX = ? AND D1 = ? AND D3 BETWEEN ? AND ? "
                                                                          "ORDER BY D3, rowid LIMIT 200").constData(),
                                {mark, op, "1900-01-01", to});
    };
    const auto listOurs = [](const accounts::Listing& l) {
        return accounts::listTotals(l)->count + accounts::listPage(l, nullptr, 200)->size();
    };
    const auto openPayables = accounts::openDue(accounts::kPayable, QDate(1900, 1, 1), QDate(2999, 12, 30));
    goal("BUSCON opening reads", bench::alternate([&] { return listOurs(openPayables); },
                                                  [&] { return listBare("A", "Pagar", "2999-12-30"); }, kRuns),
         0, 1.5);
    goal("BUSCON opens and lists (screen)", bench::alternate([] {
             accounts::BUSCON s;
             s.searchPeriod();
             return s.isVisible();
         }, [&] { return listBare("A", "Pagar", "2999-12-30"); }, kRuns), 150, 0);

    // ---- CONBX: every settled payable up to today by due date.
    const auto settledPayables = accounts::settledIn(accounts::kPayable, accounts::DateBasis::Due, QDate(1900, 1, 1), today);
    goal("CONBX opening reads", bench::alternate([&] { return listOurs(settledPayables); },
                                                 [&] { return listBare("F", "Pagar", todayIso); }, kRuns),
         0, 1.5);
    goal("CONBX opens and lists (screen)", bench::alternate([&] {
             accounts::CONBX s;
             return listOurs(settledPayables) + s.isVisible();
         }, [&] { return listBare("F", "Pagar", todayIso); }, kRuns), 150, 0);

    // ---- The cash flow of the last 31 days and the results statement of the last year.
    const auto flowBare = [&](const QDate& from) {
        const QString next = dates::toIso(from.addDays(1));
        return bench::bareRun(cashDb.h, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2", {"1900-01-01", todayIso})
               + bench::bareRun(banDb.h, "SELECT D2, SUM(D5) FROM BAN_Dia WHERE D4 >= ? AND D4 <= ? GROUP BY D2", {"1900-01-01", todayIso})
               + bench::bareRun(contasDb.h, "SELECT D1, D3, D5 FROM CADA_Dia WHERE BX = 'A' AND D1 IN ('Pagar', 'Receber') "
                                            "AND D3 >= ? AND D3 <= ?", {"1900-01-01", todayIso})
               + bench::bareRun(cashDb.h, "SELECT A1, A2, A5 FROM Cada_Dia WHERE A1 >= ? AND A1 <= ?", {next, todayIso})
               // the bank debits scheduled for open payables, found through their links
               + bench::bareRun(contasDb.h, "SELECT l.BAN FROM CADA c CROSS JOIN CADA_BAN l ON l.CODIGO = c.CODIGO "
                                            "WHERE c.BX = 'A' AND c.D1 = 'Pagar'", {});
    };
    goal("cash flow, 31 days", bench::alternate([&] { return accounts::cashFlow(today.addDays(-30), today)->days.size(); },
                                                [&] { return flowBare(today.addDays(-30)); }, kRuns),
         150, 1.5);
    goal("fluxo opens and searches (screen)", bench::alternate([] {
             accounts::fluxo s;
             s.busca();
             return s.isVisible();
         }, [&] { return flowBare(today); }, kRuns), 150, 0);
    const QString yearFrom = dates::toIso(today.addYears(-1));
    // The results screen of the last year: its figures from sums, a page of each grid.
    const auto resultsBare = [&] {
             return bench::bareRun(banDb.h, "SELECT D2, SUM(D5) FROM BAN_Dia WHERE D4 >= ? AND D4 <= ? GROUP BY D2", {"1900-01-01", todayIso})
                    + bench::bareRun(contasDb.h, "SELECT D1, SUM(D5) FROM CADA_Dia WHERE BX = 'F' AND D1 IN ('Pagar', 'Receber') "
                                                 "AND D3 >= ? AND D3 <= ? GROUP BY D1", {yearFrom, todayIso})
                    + bench::bareRun(contasDb.h, "SELECT D3, D6, D5, CODIGO FROM CADA WHERE BX = 'F' AND D1 = 'Pagar' AND D3 >= ? "
                                                 "AND D3 <= ? ORDER BY D3, CODIGO LIMIT 200", {yearFrom, todayIso})
                    + bench::bareRun(contasDb.h, "SELECT D3, D6, D5, CODIGO FROM CADA WHERE BX = 'F' AND D1 = 'Receber' AND D3 >= ? "
                                                 "AND D3 <= ? ORDER BY D3, CODIGO LIMIT 200", {yearFrom, todayIso})
                    + bench::bareRun(cashDb.h, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2", {yearFrom, todayIso});
    };
    goal("results statement, one year", bench::alternate([&] {
             const auto r = accounts::resultsTotals(today.addYears(-1), today);
             return accounts::settledPage(accounts::kPayable, today.addYears(-1), today, nullptr, 200)->size()
                    + accounts::settledPage(accounts::kReceivable, today.addYears(-1), today, nullptr, 200)->size()
                    + r->totalPaid.raw();
         }, resultsBare, kRuns), 150, 1.5);
    goal("demo opens and searches (screen)", bench::alternate([] {
             accounts::demo s;
             s.findChild<QLineEdit*>("A2")->setText(QDate::currentDate().addYears(-1).toString("dd/MM/yyyy"));
             s.findChild<QLineEdit*>("A3")->setText(QDate::currentDate().toString("dd/MM/yyyy"));
             s.busca();
             return s.isVisible();
         }, resultsBare, kRuns), 150, 0);
    // Every row of the year (what its print reads), beside the same rows read bare.
    const auto allRows = bench::alternate([&] { return accounts::resultsStatement(today.addYears(-1), today)->paid.size(); },
                                                         [&] {
             return bench::bareRun(banDb.h, "SELECT D2, SUM(D5) FROM BAN_Dia WHERE D4 >= ? AND D4 <= ? GROUP BY D2", {"1900-01-01", todayIso})
                    + bench::bareRun(contasDb.h, "SELECT D3, D6, D5 FROM CADA WHERE BX = 'F' AND D1 = 'Pagar' AND D3 >= ? AND D3 <= ? "
                                                 "ORDER BY D3, CODIGO", {yearFrom, todayIso})
                    + bench::bareRun(contasDb.h, "SELECT D3, D6, D5 FROM CADA WHERE BX = 'F' AND D1 = 'Receber' AND D3 >= ? AND D3 <= ? "
                                                 "ORDER BY D3, CODIGO", {yearFrom, todayIso})
                    + bench::bareRun(cashDb.h, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2", {yearFrom, todayIso});
         }, kRuns);
    std::printf("%-38s min %8.2f median %8.2f max %8.2f ms | bare min %7.2f median %7.2f max %7.2f ms | ratio %5.2f | no goal\n",
                "results, every row of the year (print)", allRows.first.min, allRows.first.median, allRows.first.max,
                allRows.second.min, allRows.second.median, allRows.second.max, allRows.first.median / allRows.second.median);

    // ---- ESTOQUE over a million products: its boxes read a page as they show it.
    const double before = residentMb();
    const auto estoqueBare = [&] {
        return bench::bareRun(estoDb.h, "SELECT E5, CODIGO FROM ESTO ORDER BY E5 COLLATE FOLD, CODIGO LIMIT 100", {})
               + bench::bareRun(estoDb.h, "SELECT COUNT(*) FROM ESTO", {});
    };
    goal("ESTOQUE opens (screen)", bench::alternate([] { products::ESTOQUE s; return s.isVisible(); }, estoqueBare, 3), 300, 0);
    double held = 0;
    {
        products::ESTOQUE s;
        held = residentMb();
    }
    std::printf("ESTOQUE open: process resident %.0f MB (%.0f MB before opening) | goal < 120 MB: %s\n", held, before,
                held < 120 ? "MET" : "NOT MET");
    if (held >= 120) ++failures;

    // ---- The accounts' report by name, CONCLIE and FROTA over a million customers: each name box
    // reads its first page as it shows it, beside the same first page read bare once per box.
    {
        Bare cadaDb(registries::kCustomerFile);
        const auto namesBare = [&](int boxes) {
            qint64 n = 0;
            for (int i = 0; i < boxes; ++i)
                n += bench::bareRun(cadaDb.h, "SELECT A1, A1, ID, A1 IS NULL FROM CADA WHERE (A1 <> '') AND A1 IS NULL "
                                              "ORDER BY ID LIMIT 100", {})
                     + bench::bareRun(cadaDb.h, "SELECT A1, A1, ID, A1 IS NULL FROM CADA WHERE (A1 <> '') AND A1 IS NOT NULL "
                                                "ORDER BY A1 COLLATE FOLD, ID LIMIT 100", {});
            return n;
        };
        goal("IMPECON4 by name opens (screen)", bench::alternate([] {
                 accounts::ReportScreen s(accounts::ReportBy::Name);
                 return s.findChild<QComboBox*>("A1")->count();
             }, [&] { return namesBare(1); }, kRuns), 150, 0);
        goal("CONCLIE opens (screen)", bench::alternate([] {
                 accounts::CONCLIE s;
                 return s.findChild<QComboBox*>("D9")->count();
             }, [&] { return namesBare(1); }, kRuns), 150, 0);
        goal("FROTA opens (screen, 3 name boxes)", bench::alternate([] {
                 fleet::FROTA s;
                 return s.findChild<QComboBox*>("C15")->count();
             }, [&] { return namesBare(3); }, kRuns), 150, 0);
    }

    // ---- The bank access-text look-up among 100 accounts hashed at the real cost, in a process of
    // its own: one that has just generated the folder has typed every account's text already.
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--so-bancos"});
        if (!child.waitForFinished(600'000) || child.exitStatus() != QProcess::NormalExit) {
            std::printf("bank access-text look-up: the process failed | NOT MET\n");
            ++failures;
        } else {
            failures += child.exitCode();
        }
        std::fflush(stdout);
    }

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

    // ---- Another station during a readjustment of 300,000 products: a read and a sale's stock change.
    if (withReadjustment) {
        std::atomic<bool> done{false};
        products::ReadjustResult result;
        QElapsedTimer whole;
        QThread* writer = QThread::create([&] {
            result = products::readjust(products::ReadjustBy::Group, "LENTES", products::ReadjustWhat::SalePrice,
                                        Money::fromReais(1), Money());
            db::closeAll();
            done = true;
        });
        whole.start();
        writer->start();
        QThread::msleep(500);
        QVector<double> reads, sales;
        int readFailures = 0;
        QString saleError;
        while (!done) {
            QElapsedTimer t;
            t.start();
            if (bench::bareRun(estoDb.h, "SELECT E22 FROM ESTO WHERE CODIGO = '000777'", {}) != 1) ++readFailures;
            reads << t.nsecsElapsed() / 1e6;
            if (sales.size() < 3) {
                t.start();
                db::Transaction tx(products::kProductFile);
                products::changeStock(tx, "000778", -1);
                const db::Result r = tx.commit();
                sales << t.nsecsElapsed() / 1e6;
                if (!r) saleError = r.message;
            }
            QThread::msleep(50);
        }
        writer->wait();
        delete writer;
        const double total = whole.nsecsElapsed() / 1e6;
        const auto rf = testing::figuresOf(reads), sf = testing::figuresOf(sales);
        std::printf("readjustment of %d products: %.0f ms (%s)\n", result.changed, total, result.result ? "gravado" : "falhou");
        std::printf("%-38s %d reads (%d failed), max %8.2f ms | goal < 1000 ms: %s\n", "another station's read meanwhile",
                    int(reads.size()), readFailures, rf.max, rf.max < 1000 && !readFailures ? "MET" : "NOT MET");
        std::printf("%-38s %d sales, max %8.2f ms%s | goal < 1000 ms: %s\n", "another station's sale meanwhile",
                    int(sales.size()), sf.max, saleError.isEmpty() ? "" : qPrintable(" (" + saleError + ")"),
                    !sales.isEmpty() && sf.max < 1000 && saleError.isEmpty() ? "MET" : "NOT MET");
        if (rf.max >= 1000 || readFailures) ++failures;
        if (sales.isEmpty() || sf.max >= 1000 || !saleError.isEmpty()) ++failures;
    }
    std::printf("goals not met: %d\n", failures);
    return 0;
}

// The cash search, the cash flow, the results statement (its opening and its whole year) and the
// Impecx print over the books of ten years (bench/common/tenyears.h), each beside the same
// statements run bare through SQLite, ours and the bare one alternated pair by pair.
#include "accounts/core/accounts.h"
#include "accounts/core/finance.h"
#include "accounts/ui/buscaixa.h"
#include "accounts/ui/demo.h"
#include "cash/core/banks.h"
#include "cash/core/cashreports.h"
#include "cash/core/entries.h"
#include "cash/core/plan.h"

#include "bench/common/bare.h"
#include "bench/common/tenyears.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/testing/bench.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::TenYears data = bench::tenYears();
    if (data.folder.isEmpty()) {
        std::printf("sem dados: %s\n", qPrintable(data.error));
        return 1;
    }
    const QDate last = QDate::currentDate();
    sqlite3* cashDb = nullptr;
    sqlite3* banDb = nullptr;
    sqlite3* contasDb = nullptr;
    sqlite3_open_v2(qPrintable(datafolder::dbPath(cash::kCashFile)), &cashDb, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_open_v2(qPrintable(datafolder::dbPath(cash::kMovementsFile)), &banDb, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(qPrintable(datafolder::dbPath(accounts::kAccountsFile)), &contasDb, SQLITE_OPEN_READONLY, nullptr);
    // The sub-account list's index folds case: its bare handle has the collation registered.
    const bench::BareFile plan(cash::kSubAccountFile);
    sqlite3* planDb = plan.h;
    const int runs = 7;
    const QString lastIso = dates::toIso(last);

    // The search screen opening: the first page of the whole book and the sums since 2000.
    bench::showStatements("BUSCAIXA opening", [] { accounts::BUSCAIXA s; return s.isVisible(); });
    bench::reportGoal("BUSCAIXA opens",
           bench::alternate([] { accounts::BUSCAIXA s; return s.isVisible(); },
           [&] {
               // the screen reads its first page twice, and the sub-account list
               return bench::bareRun(cashDb, "SELECT codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME FROM Cada ORDER BY A1, codigo LIMIT 200", {}) +
                      bench::bareRun(cashDb, "SELECT codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME FROM Cada ORDER BY A1, codigo LIMIT 200", {}) +
                      bench::bareRun(planDb, "SELECT A2 FROM A1 WHERE A2 IS NOT NULL ORDER BY A2 COLLATE FOLD", {}) +
                      bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2", {"2000-01-01", lastIso});
           }, runs),
           150, 0);

    // The cash flow: cash to the end, banks to the end, open accounts by day, cash by day.
    const auto flowBare = [&](const QDate& from) {
        const QString f = dates::toIso(from), n = dates::toIso(from.addDays(1));
        return bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2", {"1900-01-01", lastIso}) +
               bench::bareRun(banDb, "SELECT D2, SUM(D5) FROM BAN_Dia WHERE D4 >= ? AND D4 <= ? GROUP BY D2", {"1900-01-01", lastIso}) +
               bench::bareRun(contasDb, "SELECT D1, D3, D5 FROM CADA_Dia WHERE BX = 'A' AND D1 IN ('Pagar', 'Receber') AND D3 >= ? "
                             "AND D3 <= ?", {"1900-01-01", lastIso}) +
               bench::bareRun(cashDb, "SELECT A1, A2, A5 FROM Cada_Dia WHERE A1 >= ? AND A1 <= ?", {n, lastIso}) +
               // the bank debits scheduled for open payables, found through their links
               bench::bareRun(contasDb, "SELECT l.BAN FROM CADA c CROSS JOIN CADA_BAN l ON l.CODIGO = c.CODIGO "
                             "WHERE c.BX = 'A' AND c.D1 = 'Pagar'", {}) + f.size();
    };
    bench::showStatements("cash flow", [&] { return accounts::cashFlow(last.addDays(-30), last)->days.size(); });
    bench::reportGoal("cash flow, 31 days", bench::alternate([&] { return accounts::cashFlow(last.addDays(-30), last)->days.size(); },
           [&] { return flowBare(last.addDays(-30)); }, runs), 150, 1.5);
    bench::reportGoal("cash flow, 365 days", bench::alternate([&] { return accounts::cashFlow(last.addDays(-364), last)->days.size(); },
           [&] { return flowBare(last.addDays(-364)); }, runs), 1000, 1.5);

    // The results statement opens with its totals and the first page of each grid (what `demo`
    // runs on "< BUSCA"); the bare side runs the same statements.
    const QString yearFrom = dates::toIso(last.addYears(-1));
    accounts::demo screen;
    screen.findChild<QLineEdit*>(QStringLiteral("A2"))->setText(dates::toDisplay(last.addYears(-1)));
    screen.findChild<QLineEdit*>(QStringLiteral("A3"))->setText(dates::toDisplay(last));
    const auto shownRows = [&screen] {
        int n = 0;
        for (const char* g : {"Grid1", "Grid2"}) n += screen.findChild<QTableView*>(QString::fromLatin1(g))->model()->rowCount();
        return n;
    };
    const auto openingBare = [&] {
        const char* page = "SELECT D3, D6, D5, CODIGO FROM CADA WHERE BX = ? AND D1 = ? AND D3 >= ? AND D3 <= ? "
                           "ORDER BY D3, CODIGO LIMIT 200";
        return bench::bareRun(banDb, "SELECT D2, SUM(D5) FROM BAN_Dia WHERE D4 >= ? AND D4 <= ? GROUP BY D2", {"1900-01-01", lastIso}) +
               bench::bareRun(contasDb, "SELECT D1, SUM(D5) FROM CADA_Dia WHERE BX = ? AND D1 IN (?, ?) AND D3 >= ? AND D3 <= ? "
                             "GROUP BY D1", {"F", "Pagar", "Receber", yearFrom, lastIso}) +
               bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2", {yearFrom, lastIso}) +
               bench::bareRun(contasDb, page, {"F", "Pagar", yearFrom, lastIso}) +
               bench::bareRun(contasDb, page, {"F", "Receber", yearFrom, lastIso});
    };
    bench::showStatements("results statement opening", [&] { screen.busca(); return shownRows(); });
    bench::reportGoal("results statement opens, one year",
           bench::alternate([&] { screen.busca(); return shownRows(); }, openingBare, runs), 150, 1.5);
    std::printf("rows: the opening shows %d; its bare side steps %d (the same pages and the sums' rows)\n", shownRows(),
                openingBare());

    // Every row of the year, as the print reads them: banks to the end, the settled accounts of
    // each side, the cash.
    int yearRows = 0;
    bench::showStatements("results statement, whole year", [&] { return accounts::resultsStatement(last.addYears(-1), last)->paid.size(); });
    bench::reportGoal("results statement, whole year (every row, as printed)",
           bench::alternate([&] {
               const auto r = accounts::resultsStatement(last.addYears(-1), last);
               return r->paid.size() + r->received.size();
           },
           [&] {
               return yearRows = bench::bareRun(banDb, "SELECT D2, SUM(D5) FROM BAN_Dia WHERE D4 >= ? AND D4 <= ? GROUP BY D2", {"1900-01-01", lastIso}) +
                      bench::bareRun(contasDb, "SELECT D3, D6, D5 FROM CADA WHERE BX = ? AND D1 = ? AND D3 >= ? AND D3 <= ? "
                                    "ORDER BY D3, CODIGO", {"F", "Pagar", yearFrom, lastIso}) +
                      bench::bareRun(contasDb, "SELECT D3, D6, D5 FROM CADA WHERE BX = ? AND D1 = ? AND D3 >= ? AND D3 <= ? "
                                    "ORDER BY D3, CODIGO", {"F", "Receber", yearFrom, lastIso}) +
                      bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2", {yearFrom, lastIso});
           }, runs),
           1000, 1.5);
    std::printf("rows: the whole year reads %d\n", yearRows);

    // Impecx filling a month: the balance, then the month's rows into the work table.
    const QDate monthFrom = last.addDays(-30);
    const QByteArray rela = datafolder::dbPath(cash::kPeriodPrintFile).toUtf8();
    sqlite3_exec(cashDb, QByteArray("ATTACH DATABASE '" + rela + "' AS rela").constData(), nullptr, nullptr, nullptr);
    int monthRows = 0;
    bench::showStatements("Impecx", [&] {
        const auto b = cash::balanceUpTo(cash::kReportBalanceFrom, last);
        return cash::fillPeriodPrint(cash::PeriodOption::Complete, monthFrom, last, {}, *b).ok;
    });
    bench::reportGoal("Impecx fills a month",
           bench::alternate([&] {
               const auto b = cash::balanceUpTo(cash::kReportBalanceFrom, last);
               return cash::fillPeriodPrint(cash::PeriodOption::Complete, monthFrom, last, {}, *b).ok;
           },
           [&] {
               bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada_Dia WHERE A1 BETWEEN ? AND ? GROUP BY A2", {"1980-01-01", lastIso});
               sqlite3_exec(cashDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
               sqlite3_exec(cashDb, "DELETE FROM rela.Rela2 WHERE INSTANCE = 'bare'", nullptr, nullptr, nullptr);
               sqlite3_stmt* ins = nullptr;
               sqlite3_prepare_v2(cashDb,
                                  "INSERT INTO rela.Rela2 (INSTANCE, N, CODIGO, A1, A2, A3, A4, A6, DI, DF, NOME, SALDO, DE, CR, L) "
                                  "SELECT 'bare', ROW_NUMBER() OVER (ORDER BY A1, codigo), codigo, A1, A2, A3, A4, A6, ?, ?, NOME, 0, "
                                  "CASE A2 WHEN 'Débito' THEN A5 END, CASE A2 WHEN 'Crédito' THEN A5 END, "
                                  "CASE A2 WHEN 'Débito' THEN 'D' WHEN 'Crédito' THEN 'C' END "
                                  "FROM Cada WHERE A1 >= ? AND A1 <= ? ORDER BY A1, codigo",
                                  -1, &ins, nullptr);
               const QByteArray f = dates::toIso(monthFrom).toUtf8(), t = lastIso.toUtf8();
               sqlite3_bind_text(ins, 1, f.constData(), -1, SQLITE_STATIC);
               sqlite3_bind_text(ins, 2, t.constData(), -1, SQLITE_STATIC);
               sqlite3_bind_text(ins, 3, f.constData(), -1, SQLITE_STATIC);
               sqlite3_bind_text(ins, 4, t.constData(), -1, SQLITE_STATIC);
               sqlite3_step(ins);
               sqlite3_finalize(ins);
               monthRows = sqlite3_changes(cashDb);
               sqlite3_exec(cashDb, "COMMIT", nullptr, nullptr, nullptr);
               return monthRows;
           }, runs),
           200, 1.5);
    std::printf("rows: a month of the cash book %d\n", monthRows);
    sqlite3_close(cashDb);
    sqlite3_close(banDb);
    sqlite3_close(contasDb);
    return 0;
}

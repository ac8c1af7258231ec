// The cash search, the cash flow, the results statement (its opening and its whole year) and the
// Impecx print over the books of ten years (bench/common/tenyears.h). Each call beside the very
// statements it runs (reads, and the print's work rows written in its transaction), caught from
// one call and run bare through SQLite's C API, ours and the bare one alternated pair by pair: a
// call of the core has a ratio goal; a screen's opening is set beside the statements it runs as a
// floor, with no ratio goal (the screen does more than read).
// Run headless: QT_QPA_PLATFORM=offscreen bench_finance
#include "accounts/core/accounts.h"
#include "accounts/core/finance.h"
#include "accounts/ui/buscaixa.h"
#include "accounts/ui/demo.h"
#include "cash/core/cashreports.h"

#include "bench/common/bare.h"
#include "bench/common/replay.h"
#include "bench/common/tenyears.h"
#include "common/dates.h"
#include "common/db.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>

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
    const int runs = 9;
    int notMet = 0;
    const auto reads = [&](const char* what, const auto& call, double ms, double ratio) {
        bench::showStatements(what, call);
        if (!bench::reportGoal(what, bench::besideItsStatements(call, runs), ms, ratio)) ++notMet;
    };
    const auto screen = [&](const char* what, const auto& open, double ms) {
        if (!bench::reportFloor(what, bench::besideItsStatements(open, runs), ms)) ++notMet;
    };

    // The search screen opening: the first page of the whole book and the sums since 2000.
    screen("BUSCAIXA opens (screen)", [] { accounts::BUSCAIXA s; return s.isVisible(); }, 150);

    // The cash flow: cash to the end, banks to the end, open accounts by day, cash by day.
    reads("cash flow, 31 days", [&] { return accounts::cashFlow(last.addDays(-30), last)->days.size(); }, 150, 1.5);
    reads("cash flow, 365 days", [&] { return accounts::cashFlow(last.addDays(-364), last)->days.size(); }, 1000, 1.5);

    // The results statement as the screen opens it ("< BUSCA"): its totals and the first page of
    // each grid; then the same on the screen.
    const QDate yearAgo = last.addYears(-1);
    reads("results statement opening reads, a year", [&] {
        const auto r = accounts::resultsTotals(yearAgo, last);
        return accounts::settledPage(accounts::kPayable, yearAgo, last, nullptr, 200)->size()
               + accounts::settledPage(accounts::kReceivable, yearAgo, last, nullptr, 200)->size() + r->totalPaid.raw();
    }, 150, 1.5);
    accounts::demo demo;
    demo.findChild<QLineEdit*>(QStringLiteral("A2"))->setText(dates::toDisplay(yearAgo));
    demo.findChild<QLineEdit*>(QStringLiteral("A3"))->setText(dates::toDisplay(last));
    screen("results statement opens (screen), a year", [&] {
        demo.busca();
        int n = 0;
        for (const char* g : {"Grid1", "Grid2"}) n += demo.findChild<QTableView*>(QString::fromLatin1(g))->model()->rowCount();
        return n;
    }, 150);

    // Every row of the year, as the print reads them.
    int yearRows = 0;
    reads("results statement, whole year (every row, as printed)", [&] {
        const auto r = accounts::resultsStatement(yearAgo, last);
        return yearRows = int(r->paid.size() + r->received.size());
    }, 1000, 1.5);
    std::printf("rows: the whole year reads %d\n", yearRows);

    // Impecx filling a month: the balance, then the month's rows into the work table.
    const QDate monthFrom = last.addDays(-30);
    reads("Impecx fills a month", [&] {
        const auto b = cash::balanceUpTo(cash::kReportBalanceFrom, last);
        return cash::fillPeriodPrint(cash::PeriodOption::Complete, monthFrom, last, {}, *b).ok;
    }, 200, 1.5);
    std::printf("goals not met: %d\n", notMet);
    return 0;
}

// The accounts of one name, the totals of a group's sub-accounts and the fill of the report work
// table, over the books of ten years (bench/common/tenyears.h: 1,000,000 accounts), each beside
// the very statements it runs (for the fill, its work rows written in its transaction), caught
// from one call and run bare through SQLite's C API, ours and the bare one alternated pair by pair.
#include "accounts/core/accounts.h"
#include "accounts/core/reports.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "bench/common/bare.h"
#include "bench/common/replay.h"
#include "bench/common/tenyears.h"
#include "common/testing/bench.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::TenYears data = bench::tenYears();
    if (data.folder.isEmpty()) {
        std::printf("sem dados: %s\n", qPrintable(data.error));
        return 1;
    }
    const QDate last = QDate::currentDate();
    std::printf("%d accounts\n", data.accountRows);

    const int runs = 7;
    const QDate allFrom(1900, 1, 1), allTo(2999, 12, 30);
    // A name as the folder holds it (a few hundred accounts share each).
    const QString oneName = db::selectText(accounts::kAccountsFile, "SELECT D9 FROM CADA WHERE CODIGO = '000777'");

    const auto reads = [&](const char* what, const auto& call, double ms, double ratio) {
        bench::showStatements(what, call);
        bench::reportGoal(what, bench::besideItsStatements(call, runs), ms, ratio);
    };

    // CONCLIE: every account of one name, whatever its dates.
    int nameRows = 0;
    reads("CONCLIE, one name", [&] {
        const auto a = accounts::accountsOfName(oneName, allFrom, allTo);
        return nameRows = a ? int(a->open.size() + a->settled.size()) : -1;
    }, 20, 1.5);
    std::printf("rows: accounts of one name %d\n", nameRows);

    // PLA: the totals of a group of sub-accounts over a year, one grouped read (the folder's
    // receivables are all under one of them, so its year is summed whole).
    const QStringList group{QStringLiteral("CREDIÁRIO"), QStringLiteral("Vendas-Balcão."), QStringLiteral("Aluguel"),
                            QStringLiteral("Fornecedores"), QStringLiteral("Salários"), QStringLiteral("Impostos")};
    const QDate yearFrom = last.addYears(-1);
    reads("PLA, sub-accounts over a year", [&] { return accounts::subAccountTotals(group, "RECEBIDAS", yearFrom, last)->size(); },
          200, 1.5);

    // Rela3: a year of settled receivables, by due date, into this station's work rows.
    int filled = 0;
    const auto variant = accounts::reportVariant(accounts::ReportBy::Date, "RELATÓRIO DE CONTAS RECEBIDAS",
                                                 accounts::ReportOrder::Due);
    reads("Rela3 fill, a year received", [&] {
        accounts::fillReport(accounts::ReportRun{accounts::ReportBy::Date, *variant, yearFrom, last,
                                                 dates::toDisplay(yearFrom), dates::toDisplay(last), {}},
                             &filled);
        return filled;
    }, 1000, 1.5);
    std::printf("rows: a year of settled receivables %d\n", filled);
    return 0;
}

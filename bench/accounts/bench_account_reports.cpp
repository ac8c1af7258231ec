// The accounts of one name, the totals of a group's sub-accounts and the fill of the report work
// table, over the books of ten years (bench/common/tenyears.h: 1,000,000 accounts), each beside
// the same statements run (and, for the fill, the same rows written) bare through SQLite's C API,
// ours and the bare one alternated pair by pair.
#include "accounts/core/accounts.h"
#include "accounts/core/reports.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "bench/common/bare.h"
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

    // The bare connection is the driver's own handle, so that it has the folding collation the
    // name index is built with.
    QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    bare.setDatabaseName(datafolder::dbPath(accounts::kAccountsFile));
    if (!bare.open() || !db::registerFunctions(bare)) {
        std::printf("bare connection failed\n");
        return 1;
    }
    sqlite3* h = *static_cast<sqlite3* const*>(bare.driver()->handle().constData());
    const QByteArray rela = datafolder::dbPath(accounts::kReportFile).toUtf8();
    sqlite3_exec(h, QByteArray("ATTACH DATABASE '" + rela + "' AS rela").constData(), nullptr, nullptr, nullptr);
    const int runs = 7;
    const QDate allFrom(1900, 1, 1), allTo(2999, 12, 30);
    // A name as the folder holds it (a few hundred accounts share each).
    QString oneName;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT D9 FROM CADA WHERE CODIGO = '000777'", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) oneName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }

    // CONCLIE: every account of one name, whatever its dates.
    int nameRows = 0;
    const auto ofName = [&] {
        const auto a = accounts::accountsOfName(oneName, allFrom, allTo);
        nameRows = a ? int(a->open.size() + a->settled.size()) : -1;
        return nameRows;
    };
    bench::showStatements("CONCLIE", ofName);
    bench::reportGoal("CONCLIE, one name", bench::alternate(ofName, [&] {
             return bench::bareRun(h, "SELECT CODIGO, D1, D3, D4, D5, VP, D6, D9, GRUPO, D8, BX FROM CADA WHERE D9 = ? COLLATE FOLD "
                                      "AND D3 >= ? AND D3 <= ? ORDER BY D9 COLLATE FOLD, D3, rowid",
                                   {oneName, "1900-01-01", "2999-12-30"});
         }, runs), 20, 1.5);
    std::printf("rows: accounts of one name %d\n", nameRows);

    // PLA: the totals of a group of sub-accounts over a year, one grouped read (the folder's
    // receivables are all under one of them, so its year is summed whole).
    const QStringList group{QStringLiteral("CREDIÁRIO"), QStringLiteral("Vendas-Balcão."), QStringLiteral("Aluguel"),
                            QStringLiteral("Fornecedores"), QStringLiteral("Salários"), QStringLiteral("Impostos")};
    const QDate yearFrom = last.addYears(-1);
    const QString yf = dates::toIso(yearFrom), yt = dates::toIso(last);
    const auto pla = [&] { return accounts::subAccountTotals(group, "RECEBIDAS", yearFrom, last)->size(); };
    bench::showStatements("PLA", pla);
    bench::reportGoal("PLA, sub-accounts over a year", bench::alternate(pla, [&] {
             QString in;
             for (int i = 0; i < group.size(); ++i) in += i ? ",?" : "?";
             const QByteArray sql = QStringLiteral("SELECT D8, SUM(D5) FROM CADA WHERE BX = ? AND D1 = ? "
                                                   "AND D3 >= ? AND D3 <= ? AND D8 IN (%1) GROUP BY D8").arg(in).toUtf8();
             return bench::bareRun(h, "SELECT 1 FROM CADA LIMIT 1", {})
                    + bench::bareRun(h, sql.constData(), QStringList{"F", "Receber", yf, yt} + group);
         }, runs), 200, 1.5);

    // Rela3: a year of settled receivables, by due date.
    int filled = 0;
    const auto variant = accounts::reportVariant(accounts::ReportBy::Date, "RELATÓRIO DE CONTAS RECEBIDAS",
                                                 accounts::ReportOrder::Due);
    const auto fillOurs = [&] {
        accounts::fillReport(accounts::ReportRun{accounts::ReportBy::Date, *variant, yearFrom, last,
                                                 dates::toDisplay(yearFrom), dates::toDisplay(last), {}},
                             &filled);
        return filled;
    };
    bench::showStatements("Rela3 fill", fillOurs);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO rela.Rela3 (INSTANCE, D2, D3, D4, D5, D6, D7, D8, D9, D10, EMPRESA, RELA, DI, DF, TIPO, PG, VP, DVP) "
                       "SELECT ?, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, ?, ?, ?, ?, PG, VP, DVP FROM CADA "
                       "WHERE BX = ? AND D1 = ? AND D3 >= ? AND D3 <= ? ORDER BY D3, rowid",
                       -1, &ins, nullptr);
    const QByteArray rela3 = variant->rela.toUtf8(), shownFrom = dates::toDisplay(yearFrom).toUtf8(),
                     shownTo = dates::toDisplay(last).toUtf8(), f = yf.toUtf8(), t = yt.toUtf8();
    bench::reportGoal("Rela3 fill, a year received", bench::alternate(fillOurs, [&] {
             sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
             sqlite3_exec(h, "DELETE FROM rela.Rela3 WHERE INSTANCE = 'bare'", nullptr, nullptr, nullptr);
             int i = 0;
             for (const QByteArray* b : {&rela3, &shownFrom, &shownTo}) sqlite3_bind_text(ins, 2 + i++, b->constData(), -1, SQLITE_STATIC);
             sqlite3_bind_text(ins, 1, "bare", -1, SQLITE_STATIC);
             sqlite3_bind_null(ins, 5);
             sqlite3_bind_text(ins, 6, "F", -1, SQLITE_STATIC);
             sqlite3_bind_text(ins, 7, "Receber", -1, SQLITE_STATIC);
             sqlite3_bind_text(ins, 8, f.constData(), -1, SQLITE_STATIC);
             sqlite3_bind_text(ins, 9, t.constData(), -1, SQLITE_STATIC);
             sqlite3_step(ins);
             sqlite3_reset(ins);
             const int n = sqlite3_changes(h);
             sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
             return n;
         }, runs), 1000, 1.5);
    sqlite3_finalize(ins);
    std::printf("rows: a year of settled receivables %d\n", filled);
    return 0;
}

// The accounts of one name, the totals of a group's sub-accounts and the fill of the report work
// table, on 500,000 accounts over ten years, each beside the same rows read (and, for the fill,
// written) bare through SQLite.
#include "accounts/core/accounts.h"
#include "accounts/core/reports.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "bench/common/bare.h"
#include "common/testing/bench.h"
#include "common/testing/plans.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {
using testing::Figures;
using testing::measure;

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
    const QDate last = QDate::currentDate();
    const QDate first = last.addYears(-10);
    const int span = first.daysTo(last);
    const int accountRows = 500000, names = 5000, subAccounts = 60;
    QRandomGenerator rng(11);
    const bool ok = testing::fillTable(accounts::kAccountsFile, accounts::kAccountsTable, accountRows, [&](int i) {
        const QDate due = first.addDays(qint64(span + 60) * i / accountRows);
        const bool settled = due < last && rng.bounded(10) < 9;
        const int sub = rng.bounded(subAccounts);
        return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                           {"D1", rng.bounded(10) < 8 ? accounts::kReceivable : accounts::kPayable},
                           {"D2", dates::toIso(due.addDays(-30))}, {"D3", dates::toIso(due)},
                           {"D4", QString::number(rng.bounded(1, 99999))},
                           {"D5", qint64(rng.bounded(100, 200000)) * 100},
                           {"D6", QStringLiteral("VENDA BALCÃO")},
                           {"D8", QStringLiteral("SUBCONTA %1").arg(sub, 2, 10, QLatin1Char('0'))},
                           {"GRUPO", QStringLiteral("GRUPO %1").arg(sub / 20)},
                           {"D9", QStringLiteral("CLIENTE %1").arg(rng.bounded(names), 4, 10, QLatin1Char('0'))},
                           {"BX", settled ? accounts::kSettled : accounts::kOpen},
                           {"PG", settled ? QVariant(dates::toIso(due)) : QVariant()},
                           {"VP", settled ? QVariant(qint64(rng.bounded(100, 200000)) * 100) : QVariant()}};
    });
    if (!ok) {
        std::printf("fill failed\n");
        return 1;
    }
    db::closeAll();
    std::printf("%d accounts, %d names, %d sub-accounts in groups of 20, %s to %s\n", accountRows, names, subAccounts,
                qPrintable(dates::toDisplay(first)), qPrintable(dates::toDisplay(last)));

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
    const int runs = 9;
    const QDate allFrom(1900, 1, 1), allTo(2999, 12, 30);
    const QString oneName = QStringLiteral("CLIENTE 0042");

    // CONCLIE: every account of one name, whatever its dates (about 100).
    int nameRows = 0;
    bench::reportBeside("CONCLIE, one name",
           measure([&] {
               const auto a = accounts::accountsOfName(oneName, allFrom, allTo);
               nameRows = a ? int(a->open.size() + a->settled.size()) : -1;
               return nameRows;
           }, runs),
           measure([&] {
               return bench::bareRun(h, "SELECT CODIGO, D1, D3, D4, D5, VP, D6, D9, BX FROM CADA WHERE D9 = ? COLLATE FOLD AND D3 >= ? AND D3 <= ? "
                             "ORDER BY D9 COLLATE FOLD, D3", {oneName, "1900-01-01", "2999-12-30"});
           }, runs),
           20, true);
    std::printf("rows: accounts of one name %d\n", nameRows);

    // PLA: the totals of a group's 20 sub-accounts over a year, one grouped read.
    QStringList group;
    for (int s = 20; s < 40; ++s) group << QStringLiteral("SUBCONTA %1").arg(s, 2, 10, QLatin1Char('0'));
    const QDate yearFrom = last.addYears(-1);
    const QString yf = dates::toIso(yearFrom), yt = dates::toIso(last);
    bench::reportBeside("PLA, 20 sub-accounts over a year",
           measure([&] { return accounts::subAccountTotals(group, "RECEBIDAS", yearFrom, last)->size(); }, runs),
           measure([&] {
               QString in;
               for (const QString& s : group) in += (in.isEmpty() ? "'" : ",'") + s + "'";
               const QByteArray sql = QStringLiteral("SELECT D8, SUM(D5) FROM CADA WHERE BX = 'F' AND D1 = 'Receber' "
                                                     "AND D3 >= ? AND D3 <= ? AND D8 IN (%1) GROUP BY D8").arg(in).toUtf8();
               return bench::bareRun(h, sql.constData(), {yf, yt});
           }, runs),
           200, true);

    // Rela3: a year of settled receivables, by due date.
    int filled = 0;
    const auto variant = accounts::reportVariant(accounts::ReportBy::Date, "RELATÓRIO DE CONTAS RECEBIDAS",
                                                 accounts::ReportOrder::Due);
    bench::reportBeside("Rela3 fill, a year received",
           measure([&] {
               accounts::fillReport(accounts::ReportRun{accounts::ReportBy::Date, *variant, yearFrom, last,
                                                        dates::toDisplay(yearFrom), dates::toDisplay(last), {}},
                                    &filled);
               return filled;
           }, runs),
           measure([&] {
               sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
               sqlite3_exec(h, "DELETE FROM rela.Rela3 WHERE INSTANCE = 'bare'", nullptr, nullptr, nullptr);
               sqlite3_stmt* ins = nullptr;
               sqlite3_prepare_v2(h,
                                  "INSERT INTO rela.Rela3 (INSTANCE, D2, D3, D4, D5, D6, D8, D9, PG, VP, DI, DF) "
                                  "SELECT 'bare', D2, D3, D4, D5, D6, D8, D9, PG, VP, ?, ? FROM CADA "
                                  "WHERE BX = 'F' AND D1 = 'Receber' AND D3 >= ? AND D3 <= ? ORDER BY D3, rowid",
                                  -1, &ins, nullptr);
               const QByteArray f = yf.toUtf8(), t = yt.toUtf8();
               sqlite3_bind_text(ins, 1, f.constData(), -1, SQLITE_STATIC);
               sqlite3_bind_text(ins, 2, t.constData(), -1, SQLITE_STATIC);
               sqlite3_bind_text(ins, 3, f.constData(), -1, SQLITE_STATIC);
               sqlite3_bind_text(ins, 4, t.constData(), -1, SQLITE_STATIC);
               sqlite3_step(ins);
               sqlite3_finalize(ins);
               const int n = sqlite3_changes(h);
               sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
               return n;
           }, runs),
           1000, true);
    std::printf("rows: a year of settled receivables %d\n", filled);
    return 0;
}

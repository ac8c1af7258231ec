// The monthly billing of the maintenance contracts: 2,000 contracts of 3 machines over 500,000
// accounts; "&Gera" of every listed contract (one receivable each, in one transaction) beside a
// bare SQLite transaction adding the same accounts, and the listing of every contract beside the
// same statement run bare.
#include "service/core/contracts.h"

#include "accounts/core/accounts.h"
#include "bench/common/orderfill.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "service/core/serviceorder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace service;

namespace {

// Fills a temporary data folder with contracts and accounts, then times the program's listing and
// billing in turn with plain SQL on the same files. The contracts are listed once before the
// timing, and that list is the input of both billing sides, so it has to be complete before they
// start. Both sides add to the same accounts table, which grows as the runs go on. The process
// ends with 1 when the set-up, a goal or the count of billed receivables fails.
constexpr int kContracts = 2000;
constexpr int kMachines = 3;
constexpr int kAccounts = 500000;

bool fillContracts()
{
    return bench::fillRows(kContractFile, "INSERT INTO CONTRA (C1, C2, C3, C4, C5, C6, C7, C8, C9) VALUES (?,?,?,?,?,?,?,?,?)", 0,
                           kContracts * kMachines, [](sqlite3_stmt* s, int i) {
                               // Each machine is a row of its own that repeats the contract's
                               // columns: rows 0, 1 and 2 belong to contract 0, and row 3 starts
                               // contract 1. C1 to C6 must depend on c alone, or the GROUP BY of
                               // the bare listing would split a contract.
                               const int c = i / kMachines;
                               bench::bindText(s, 1, bench::name(c * 7));
                               bench::bindText(s, 2, QString::number(c + 1).rightJustified(5, '0'));
                               bench::bindText(s, 3, bench::isoDay(c));
                               bench::bindText(s, 4, bench::isoDay(c + 365));
                               // Due days run from 1 to 31 (c = 30 gives 31, c = 31 gives 1
                               // again), so some contracts fall due on days that short months
                               // lack.
                               bench::bindText(s, 5, QString::number(c % 31 + 1));
                               sqlite3_bind_int64(s, 6, 1500000 + (c % 50) * 10000);
                               bench::bindText(s, 7, "IGPM anual");
                               bench::bindText(s, 8, QStringLiteral("IMPRESSORA LASER %1").arg(i % kMachines + 1));
                               bench::bindText(s, 9, QStringLiteral("BR%1").arg(i, 8, 10, QChar('0')));
                           });
}

// The same receivables added bare: the greatest code read once, then one insert per contract.
void bareBilling(sqlite3* h, const QList<ContractListRow>& rows, int month, const QDate& today)
{
    // The write lock is taken before the greatest code is read, so no other connection can add a
    // code between that read and the inserts.
    bench::runSql(h, "BEGIN IMMEDIATE");
    sqlite3_stmt* max = nullptr;
    sqlite3_prepare_v2(h, "SELECT MAX(CAST(CODIGO AS INTEGER)) FROM CADA", -1, &max, nullptr);
    sqlite3_step(max);
    // On an empty table MAX is NULL, which SQLite reads as 0, and the codes start at 1.
    qint64 next = sqlite3_column_int64(max, 0) + 1;
    sqlite3_finalize(max);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX) "
                       "VALUES (?, 'Receber', ?, ?, ?, ?, ?, '', 'Receita Contrato', ?, '', '', 'ADM', 'A')",
                       -1, &ins, nullptr);
    const QString history = billingHistory(month, today.year());
    const QString issued = today.toString(Qt::ISODate);
    for (const ContractListRow& r : rows) {
        bench::bindText(ins, 1, QString::number(next++).rightJustified(6, '0'));
        bench::bindText(ins, 2, issued);
        // billingDueDate has to give a date for each listed due day in months 7 to 12, since its
        // result is dereferenced at once.
        bench::bindText(ins, 3, billingDueDate(r.dueDay, month, today.year())->toString(Qt::ISODate));
        bench::bindText(ins, 4, r.number);
        sqlite3_bind_int64(ins, 5, r.monthly.raw());
        bench::bindText(ins, 6, history);
        bench::bindText(ins, 7, r.customer);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    bench::runSql(h, "COMMIT");
}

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
    if (!fillContracts() || !bench::fillAccountRows(kAccounts, [](int i) { return bench::name(i); })) return 1;
    std::printf("%d contracts of %d machines, %d accounts\n", kContracts, kMachines, kAccounts);

    const QDate today = QDate::currentDate();
    const auto listed = listContracts(ContractSearch::All);
    // The 6,000 rows have to come back as 2,000 contracts. A failed listing prints -1, which tells
    // it from an empty one.
    if (!listed || listed->size() != kContracts) {
        std::printf("listing failed: %lld rows\n", listed ? qlonglong(listed->size()) : -1LL);
        return 1;
    }
    sqlite3* accountsDb = bench::handleOf(db::connection(accounts::kAccountsFile));
    sqlite3* contractsDb = bench::handleOf(db::connection(kContractFile));
    const int runs = 6;
    // Gathered with &= rather than &&, so a missed goal doesn't keep the later measurement from
    // running.
    bool all = true;

    all &= bench::reportGoal("contract list (all, by end date)",
                             bench::alternate([&] { return listContracts(ContractSearch::All)->size(); },
                                              [&] {
                                                  bench::bareRun(contractsDb,
                                                                 "SELECT C4, C2, C5, C6, C1 FROM CONTRA GROUP BY C2, C4, C5, C6, C1 "
                                                                 "ORDER BY C4, C2",
                                                                 {});
                                              },
                                              runs),
                             0, 0);

    // Each run bills a month of its own, so every run adds the same 2,000 receivables as the bare.
    int ourMonth = 0, bareMonth = 6;
    int billed = 0;
    all &= bench::reportGoal("&Gera of 2,000 contracts",
                             bench::alternate(
                                 [&] {
                                     // Months 1 to 6 are billed here and 7 to 12 on the bare side,
                                     // so runs can't go above 6 without bareMonth passing 12.
                                     const BillingOutcome o = billContracts(*listed, ++ourMonth, today);
                                     if (!o.result.ok) std::printf("billing failed: %s\n", qPrintable(o.result.message));
                                     billed += o.billed;
                                 },
                                 [&] { bareBilling(accountsDb, *listed, ++bareMonth, today); }, runs),
                             2000, 2);
    // Six runs of 2,000 contracts must give 12,000, so a billing that skips contracts fails the
    // benchmark however fast it was.
    if (billed != kContracts * runs) {
        std::printf("billed %d receivables, expected %d\n", billed, kContracts * runs);
        return 1;
    }
    return all ? 0 : 1;
}

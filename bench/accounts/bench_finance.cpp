// The cash search, the cash reports, the cash flow and the results statement on 300,000 cash
// entries, 50,000 bank movements and 500,000 accounts over ten years, each beside the same rows
// read (and, for the print, written) bare through SQLite.
#include "accounts/core/accounts.h"
#include "accounts/core/finance.h"
#include "accounts/ui/buscaixa.h"
#include "cash/core/banks.h"
#include "cash/core/cashreports.h"
#include "cash/core/entries.h"

#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "bench/common/bare.h"
#include "common/testing/bench.h"
#include "common/testing/plans.h"

#include <QApplication>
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    const QDate last = QDate::currentDate();
    const QDate first = last.addYears(-10);
    const int span = first.daysTo(last);
    const char* histories[] = {"Venda balcão", "Pagamento fornecedor", "Aluguel da loja", "Conta de luz",
                               "Recebimento de duplicata", "Sinal atendimento", "Retirada", "Serviço de montagem"};
    const char* planos[] = {"Vendas-Balcão.", "Aluguel", "Energia elétrica", "Fornecedores", "Salários", "Impostos"};
    const char* names[] = {"JOSÉ DA SILVA", "MARIA CONCEIÇÃO", "ANTÔNIO PEREIRA", "ANA LÚCIA SOUZA", "JOÃO BATISTA"};
    QRandomGenerator rng(7);
    const int cashRows = 300000, bankRows = 50000, accountRows = 500000;
    bool ok = testing::fillTable(cash::kCashFile, cash::kCashTable, cashRows, [&](int i) {
        return QVariantMap{{"codigo", QString::number(i + 1).rightJustified(7, '0')},
                           {"A1", dates::toIso(first.addDays(qint64(span) * i / cashRows))},
                           {"A2", rng.bounded(3) ? cash::kCredit : cash::kDebit},
                           {"A3", QString::number(rng.bounded(1, 99999))},
                           {"A4", rng.bounded(2) ? "DINHEIRO" : "CARTÃO"},
                           {"A5", qint64(rng.bounded(100, 300000)) * 100},
                           {"A6", QString::fromUtf8(histories[rng.bounded(8)])},
                           {"PLANO", QString::fromUtf8(planos[rng.bounded(6)])},
                           {"NOME", "ÓTICA BOA VISTA"}};
    });
    ok = ok && testing::fillTable(cash::kMovementsFile, "BAN", bankRows, [&](int i) {
        const QDate d = first.addDays(qint64(span) * i / bankRows);
        return QVariantMap{{"Codigo", QString::number(i + 1).rightJustified(7, '0')},
                           {"E1", QString::number(i % 5 + 1).rightJustified(4, '0')},
                           {"D1", dates::toIso(d)}, {"D4", dates::toIso(d.addDays(rng.bounded(30)))},
                           {"D2", rng.bounded(3) ? cash::kDebit : cash::kCredit},
                           {"D3", QString::fromUtf8(histories[rng.bounded(8)])},
                           {"D5", qint64(rng.bounded(100, 500000)) * 100}};
    });
    ok = ok && testing::fillTable(accounts::kAccountsFile, accounts::kAccountsTable, accountRows, [&](int i) {
        const QDate due = first.addDays(qint64(span + 60) * i / accountRows);
        const bool settled = due < last && rng.bounded(10) < 8;
        return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                           {"D1", rng.bounded(2) ? accounts::kPayable : accounts::kReceivable},
                           {"D2", dates::toIso(due.addDays(-30))}, {"D3", dates::toIso(due)},
                           {"D4", QString::number(rng.bounded(1, 99999))},
                           {"D5", qint64(rng.bounded(100, 200000)) * 100},
                           {"D6", QString::fromUtf8(histories[rng.bounded(8)])},
                           {"D9", QString::fromUtf8(names[rng.bounded(5)])},
                           {"BX", settled ? accounts::kSettled : accounts::kOpen},
                           {"PG", settled ? QVariant(dates::toIso(due)) : QVariant()}};
    });
    if (!ok) {
        std::printf("fill failed\n");
        return 1;
    }
    db::closeAll();
    std::printf("%d cash entries, %d bank movements, %d accounts, %s to %s\n", cashRows, bankRows, accountRows,
                qPrintable(dates::toDisplay(first)), qPrintable(dates::toDisplay(last)));

    sqlite3* cashDb = nullptr;
    sqlite3* banDb = nullptr;
    sqlite3* contasDb = nullptr;
    sqlite3_open_v2(qPrintable(datafolder::dbPath(cash::kCashFile)), &cashDb, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_open_v2(qPrintable(datafolder::dbPath(cash::kMovementsFile)), &banDb, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(qPrintable(datafolder::dbPath(accounts::kAccountsFile)), &contasDb, SQLITE_OPEN_READONLY, nullptr);
    const int runs = 9;
    const QString lastIso = dates::toIso(last);

    // The search screen opening: the first page of the whole book and the sums since 2000.
    bench::reportBeside("BUSCAIXA opens",
           measure([] { accounts::BUSCAIXA s; return s.isVisible(); }, runs),
           measure([&] {
               return bench::bareRun(cashDb, "SELECT codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME FROM Cada ORDER BY A1, codigo LIMIT 200", {}) +
                      bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada WHERE A1 BETWEEN ? AND ? GROUP BY A2", {"2000-01-01", lastIso});
           }, runs),
           300);

    // The cash flow: cash to the end, banks to the end, open accounts by day, cash by day.
    const auto flowBare = [&](const QDate& from) {
        const QString f = dates::toIso(from), n = dates::toIso(from.addDays(1));
        return bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada WHERE A1 BETWEEN ? AND ? GROUP BY A2", {"1900-01-01", lastIso}) +
               bench::bareRun(banDb, "SELECT D2, SUM(D5) FROM BAN WHERE D4 >= ? AND D4 <= ? GROUP BY D2", {"1900-01-01", lastIso}) +
               bench::bareRun(contasDb, "SELECT D1, D3, SUM(D5) FROM CADA WHERE BX = 'A' AND D1 IN ('Pagar', 'Receber') AND D3 >= ? "
                             "AND D3 <= ? GROUP BY D1, D3", {"1900-01-01", lastIso}) +
               bench::bareRun(cashDb, "SELECT A1, A2, SUM(A5) FROM Cada WHERE A1 >= ? AND A1 <= ? GROUP BY A1, A2", {n, lastIso}) + f.size();
    };
    bench::reportBeside("cash flow, 31 days", measure([&] { return accounts::cashFlow(last.addDays(-30), last)->days.size(); }, runs),
           measure([&] { return flowBare(last.addDays(-30)); }, runs), 200);
    bench::reportBeside("cash flow, 365 days", measure([&] { return accounts::cashFlow(last.addDays(-364), last)->days.size(); }, runs),
           measure([&] { return flowBare(last.addDays(-364)); }, runs), 1000);

    // The results of one year: banks to the end, the settled accounts of each side, the cash.
    const QString yearFrom = dates::toIso(last.addYears(-1));
    bench::reportBeside("results statement, one year",
           measure([&] { return accounts::resultsStatement(last.addYears(-1), last)->paid.size(); }, runs),
           measure([&] {
               return bench::bareRun(banDb, "SELECT D2, SUM(D5) FROM BAN WHERE D4 >= ? AND D4 <= ? GROUP BY D2", {"1900-01-01", lastIso}) +
                      bench::bareRun(contasDb, "SELECT D3, D6, D5 FROM CADA WHERE BX = 'F' AND D1 = 'Pagar' AND D3 >= ? AND D3 <= ? "
                                    "ORDER BY D3, CODIGO", {yearFrom, lastIso}) +
                      bench::bareRun(contasDb, "SELECT D3, D6, D5 FROM CADA WHERE BX = 'F' AND D1 = 'Receber' AND D3 >= ? AND D3 <= ? "
                                    "ORDER BY D3, CODIGO", {yearFrom, lastIso}) +
                      bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada WHERE A1 BETWEEN ? AND ? GROUP BY A2", {yearFrom, lastIso});
           }, runs),
           1000);

    // Impecx filling a month: the balance, then the month's rows into the work table.
    const QDate monthFrom = last.addDays(-30);
    const QByteArray rela = datafolder::dbPath(cash::kPeriodPrintFile).toUtf8();
    sqlite3_exec(cashDb, QByteArray("ATTACH DATABASE '" + rela + "' AS rela").constData(), nullptr, nullptr, nullptr);
    int monthRows = 0;
    bench::reportBeside("Impecx fills a month",
           measure([&] {
               const auto b = cash::balanceUpTo(cash::kReportBalanceFrom, last);
               return cash::fillPeriodPrint(cash::PeriodOption::Complete, monthFrom, last, {}, *b).ok;
           }, runs),
           measure([&] {
               bench::bareRun(cashDb, "SELECT A2, SUM(A5) FROM Cada WHERE A1 BETWEEN ? AND ? GROUP BY A2", {"1980-01-01", lastIso});
               sqlite3_exec(cashDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
               sqlite3_exec(cashDb, "DELETE FROM rela.Rela2 WHERE INSTANCE = 'bare'", nullptr, nullptr, nullptr);
               sqlite3_stmt* ins = nullptr;
               sqlite3_prepare_v2(cashDb,
                                  "INSERT INTO rela.Rela2 (INSTANCE, N, CODIGO, A1, A2, A3, A4, A6, DI, DF, NOME, SALDO, DE, CR, L) "
                                  "SELECT 'bare', 0, codigo, A1, A2, A3, A4, A6, ?, ?, NOME, 0, "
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
           200);
    std::printf("rows: a month of the cash book %d\n", monthRows);
    sqlite3_close(cashDb);
    sqlite3_close(banDb);
    sqlite3_close(contasDb);
    return 0;
}

// Bank statement figures on 50,000 movements over five accounts: the listing and totals pass of a
// 30-day period and of the whole history, each beside the same rows read bare through SQLite,
// and the access-text look-up among five accounts at the program's hash cost.
#include "cash/core/banks.h"

#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "shell/core/users.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

#include "common/testing/bench.h"

namespace {
using testing::Figures;
using testing::measure;



void report(const char* what, const Figures& f, const Figures& bare, double target)
{
    std::printf("%-28s min %8.3f  median %8.3f  max %8.3f ms | bare min %7.3f median %7.3f max %7.3f ms | "
                "ratio %5.2f | target %.0f ms %s\n",
                what, f.min, f.median, f.max, bare.min, bare.median, bare.max, f.median / bare.median, target,
                f.max < target ? "met" : "NOT MET");
}

// The same rows read bare: the listing's rows and the totals' sums by the C API.
int bare(sqlite3* h, const char* account, const QString& from, const QString& to)
{
    int rows = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT Codigo, E1, E2, E3, E4, D1, D2, D3, D4, D5, D6, D7, D20 FROM BAN "
                       "WHERE E1 = ? AND D1 >= ? AND D1 <= ? ORDER BY D1, Codigo",
                       -1, &st, nullptr);
    const QByteArray f = from.toUtf8(), t = to.toUtf8();
    sqlite3_bind_text(st, 1, account, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, f.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, t.constData(), -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 13; ++c) sqlite3_column_text(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h,
                       "SELECT D2, D6 = 'OK', SUM(D5), SUM(D7) FROM BAN WHERE E1 = ? AND D4 >= '1900-01-01' AND D4 <= ? "
                       "AND D2 IN ('Débito', 'Crédito') GROUP BY D2, D6 = 'OK'",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, account, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, t.constData(), -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) sqlite3_column_int64(st, 2);
    sqlite3_finalize(st);
    return rows;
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
    const char* holders[] = {"JOSÉ DA SILVA", "MARIA CONCEIÇÃO", "ANTÔNIO PEREIRA", "ANA LÚCIA SOUZA", "JOÃO BATISTA"};
    const char* banks[] = {"BANCO DO BRASIL", "CAIXA ECONÔMICA", "ITAÚ", "BRADESCO", "SANTANDER"};
    const char* histories[] = {"PAGAMENTO FORNECEDOR", "DEPÓSITO VENDAS", "TARIFA BANCÁRIA", "CHEQUE COMPENSADO",
                               "TRANSFERÊNCIA PIX", "BOLETO ÁGUA E LUZ"};
    QElapsedTimer hashing;
    hashing.start();
    for (int a = 0; a < 5; ++a) {
        cash::BankAccount acc;
        acc.code = QString::number(a + 1).rightJustified(4, '0');
        acc.texts["B3"] = QString::fromUtf8(holders[a]);
        acc.texts["B4"] = QString("%1-%2").arg(10000 + a * 1234).arg(a);
        acc.texts["B6"] = QString::fromUtf8(banks[a]);
        acc.taxRate = *Money::parse("0,38");
        if (!cash::saveBankAccount(acc, QString("SENHA%1").arg(a + 1)).result.ok) {
            std::printf("account failed\n");
            return 1;
        }
    }
    std::printf("five accounts saved in %.0f ms\n", hashing.nsecsElapsed() / 1e6);

    const int n = 50000;
    const QDate last = QDate::currentDate();
    const QDate first = last.addYears(-5);
    const int span = first.daysTo(last);
    {
        db::Transaction tx(cash::kMovementsFile);
        QRandomGenerator rng(42);
        for (int i = 0; i < n; ++i) {
            cash::BankMovement m;
            const int a = i % 5;
            m.account = QString::number(a + 1).rightJustified(4, '0');
            m.number = QString("%1-%2").arg(10000 + a * 1234).arg(a);
            m.bank = QString::fromUtf8(banks[a]);
            m.holder = QString::fromUtf8(holders[a]);
            m.operation = first.addDays(span * i / n);
            m.due = m.operation.addDays(rng.bounded(30));
            m.kind = rng.bounded(3) ? cash::kDebit : cash::kCredit;
            m.history = QString::fromUtf8(histories[rng.bounded(6)]);
            m.amount = Money::fromCents(rng.bounded(100, 500000));
            if (m.kind == cash::kDebit) m.tax = cash::debitTax(m.amount, *Money::parse("0,38"));
            if (m.kind == cash::kCredit || rng.bounded(2)) m.mark = cash::kCleared;
            m.document = QString::number(rng.bounded(1, 99999));
            if (cash::appendBankMovement(tx, m).isEmpty()) {
                std::printf("fill failed: %s\n", qPrintable(tx.error()));
                return 1;
            }
        }
        if (!tx.commit().ok) return 1;
    }
    db::closeAll();
    std::printf("%d movements over five accounts, %s to %s\n", n, qPrintable(dates::toDisplay(first)),
                qPrintable(dates::toDisplay(last)));

    sqlite3* h = nullptr;
    sqlite3_open_v2(qPrintable(dir.path() + "/ban.db"), &h, SQLITE_OPEN_READONLY, nullptr);
    const QString account = "0003";
    const auto statement = [&](const QDate& from) {
        auto rows = cash::listMovements(account, cash::PeriodBasis::Operation, from, last, cash::StatementOrder::Operation);
        auto sums = cash::sumMovements(account, cash::PeriodBasis::Due, last);
        const auto t = cash::statementTotals(*sums, cash::listedTaxes(*rows), Money());
        return int(rows->size()) + int(t.realBalance.isZero());
    };
    const int runs = 15;
    report("30-day listing + totals", measure([&] { return statement(last.addDays(-29)); }, runs),
           measure([&] { return bare(h, "0003", dates::toIso(last.addDays(-29)), dates::toIso(last)); }, runs), 20);
    report("whole-history listing + totals", measure([&] { return statement(QDate(1900, 1, 1)); }, runs),
           measure([&] { return bare(h, "0003", "1900-01-01", dates::toIso(last)); }, runs), 200);
    std::printf("rows: 30 days %d, whole history %d\n", statement(last.addDays(-29)), statement(QDate(1900, 1, 1)));
    sqlite3_close(h);

    // The access-text look-up at the program's hash cost: the last account is found after
    // checking all five hashes; a text of no account checks them all too.
    const Figures found = measure([] { return int(cash::findAccountByAccessText("senha5").found); }, 5);
    const Figures none = measure([] { return int(cash::findAccountByAccessText("nenhuma").found); }, 5);
    const Figures byCode = measure([] { return int(cash::bankAccountByCode("0005").has_value()); }, 5);
    // One access-text hash checked at the program's cost for them (a look-up costs one such
    // Argon2id: the digest that finds the account).
    const QString oneHash = shell::hashAccessText("SENHA9");
    const Figures single = measure([&] { return int(shell::verifyPassword(oneHash, "SENHA9")); }, 11);
    std::printf("one hash check (the unit of a look-up): min %.1f median %.1f max %.1f ms | goal < 50 ms: %s\n", single.min,
                single.median, single.max, single.median < 50 ? "MET" : "NOT MET");
    // The users' login passwords keep the interactive cost, the access texts' earlier one.
    const QString loginHash = shell::hashPassword("SENHA9");
    const Figures login = measure([&] { return int(shell::verifyPassword(loginHash, "SENHA9")); }, 11);
    std::printf("one login password check (interactive cost): min %.1f median %.1f max %.1f ms\n", login.min, login.median,
                login.max);
    std::printf("access-text look-up, fifth of five: min %.1f median %.1f max %.1f ms\n", found.min, found.median, found.max);
    std::printf("access-text look-up, no account:    min %.1f median %.1f max %.1f ms\n", none.min, none.median, none.max);
    std::printf("account re-read by code (bare):     min %.3f median %.3f max %.3f ms\n", byCode.min, byCode.median,
                byCode.max);
    return 0;
}

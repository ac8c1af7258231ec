// Accounts figures on 500,000 accounts, each beside a bare baseline alternated in one run so both
// meet the same file state: one account appended through appendAccount beside a bare INSERT of
// the same row; an "INCLUIR E BAIXAR" save with a bank debit beside the same four rows written
// bare in one transaction over the same four files; the due-today list and "Relança" beside the
// bare statements they run.
#include "accounts/core/accounts.h"
#include "accounts/core/entry.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "common/testing/bench.h"

namespace {

using Stats = testing::Figures;
const auto stats = testing::figuresOf;

// The fill picks a name with i % 6, so a change in the number of entries must be matched there.
// Joined to i % 997 they give 6 x 997 = 5982 different names, about 84 accounts each at 500,000.
const char* kNames[] = {"MARIA JOSÉ DA SILVA", "ÓTICAS BRASIL LTDA", "JOÃO PEREIRA", "ANA PAULA SOUZA",
                        "DISTRIBUIDORA VISÃO", "CARLOS ALBERTO"};

// The verdict rests on medians, so one slow round hardly moves it. A target of 0 leaves its
// verdict out. The ratio limit is inclusive and the time limit is not: medians of 3 and 2 ms give
// 1.50 and meet 1.5, while a median of 20 ms misses a limit of 20. A missed target changes only
// the printed word, not the exit code.
void report(const char* what, const Stats& s, const Stats& b, double maxRatio, double maxMs = 0)
{
    const double ratio = s.median / b.median;
    std::printf("%-28s min %8.3f  median %8.3f  max %8.3f ms | bare min %8.3f  median %8.3f  max %8.3f ms | ratio %.2f",
                what, s.min, s.median, s.max, b.min, b.median, b.max, ratio);
    if (maxRatio > 0) std::printf(" (target %.2f %s)", maxRatio, ratio <= maxRatio ? "met" : "NOT MET");
    if (maxMs > 0) std::printf(" (target < %.0f ms %s)", maxMs, s.median < maxMs ? "met" : "NOT MET");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Must come before layOut and the first database call, so that the data files are laid out in
    // the temporary folder, which is removed when dir goes out of scope.
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    // A first argument replaces the row count; text that is not a number reads as 0 and fills
    // nothing.
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 500000;
    const QDate first(2016, 1, 4);
    {
        // A single transaction for the whole fill spares a commit per row. The braces end it
        // before the bare connection opens the same file.
        db::Transaction tx(accounts::kAccountsFile);
        const QString sql = QStringLiteral("INSERT INTO %1 (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX) "
                                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(tx.table(accounts::kAccountsFile, accounts::kAccountsTable));
        for (int i = 1; i <= n; ++i) {
            // Issue dates cycle through days 0 to 3649 after first, and each account falls due 30
            // days later. Odd i are payables, and i divisible by 3 stays open: i = 3 is an open
            // payable with code 000003, issued on day 3 and due on day 33.
            const QDate d = first.addDays(i % 3650);
            tx.exec(sql, {QString("%1").arg(i, 6, 10, QChar('0')), i % 2 ? "Pagar" : "Receber", d.toString(Qt::ISODate),
                          d.addDays(30).toString(Qt::ISODate), QString::number(100000 + i),
                          qlonglong(1000 + (i * 7919) % 5000000), "Venda a prazo", "CHEQUE", "Vendas",
                          QString::fromUtf8(kNames[i % 6]) + QString::number(i % 997), "3333-4444", "", "RECEITAS",
                          i % 3 ? "F" : "A"});
        }
        if (!tx.commit().ok) {
            std::printf("fill failed: %s\n", qPrintable(tx.error()));
            return 1;
        }
    }
    std::printf("%d accounts\n", n);

    QSqlDatabase bare = QSqlDatabase::addDatabase("QSQLITE", "bare");
    bare.setDatabaseName(datafolder::dbPath(accounts::kAccountsFile));
    bare.open();
    db::registerFunctions(bare);  // the schema's indexes name the folding collation
    // Two connections write to the same file in turn; the timeout lets this one wait up to five
    // seconds for a lock instead of failing at once.
    QSqlQuery(bare).exec("PRAGMA busy_timeout = 5000");

    // One day after the latest issue date of the fill, day 3649.
    const QDate today = first.addDays(3650);
    int next = n;
    QVector<double> append, bareInsert;
    for (int r = 0; r < 60; ++r) {
        {
            QElapsedTimer t;
            // The clock covers building the values as well as the insert and the commit, here and
            // on the bare side alike.
            t.start();
            accounts::Account a;
            a.operation = accounts::kReceivable;
            a.issued = today;
            a.due = today.addDays(30);
            a.document = "123456";
            a.amount = Money::fromCents(12345);
            a.history = "Venda a prazo";
            a.type = "CHEQUE";
            a.subAccount = "Vendas";
            a.name = QString::fromUtf8(kNames[0]);
            a.phone = "3333-4444";
            a.group = "RECEITAS";
            db::Transaction tx(accounts::kAccountsFile);
            // An empty code means the append failed, and then the commit is not tried.
            if (accounts::appendAccount(tx, a).isEmpty() || !tx.commit()) std::printf("append failed\n");
            append << t.nsecsElapsed() / 1e6;
            // The account is passed without a code, so next is moved along by hand: at 500,000 the
            // first round leaves 500001 to this side and the bare insert takes 500002.
            ++next;
        }
        {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(bare);
            q.exec("BEGIN IMMEDIATE");
            q.prepare("INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            // Amounts are stored in ten-thousandths: the 123.45 given above as 12345 cents is
            // bound here as 1234500.
            for (const QVariant& v :
                 QVariantList{QString("%1").arg(++next, 6, 10, QChar('0')), "Receber", today.toString(Qt::ISODate),
                              today.addDays(30).toString(Qt::ISODate), "123456", qlonglong(1234500), "Venda a prazo",
                              "CHEQUE", "Vendas", QString::fromUtf8(kNames[0]), "3333-4444", "", "RECEITAS", "A",
                              QVariant(), QVariant()})
                q.addBindValue(v);
            if (!q.exec()) std::printf("bare insert failed: %s\n", qPrintable(q.lastError().text()));
            QSqlQuery(bare).exec("COMMIT");
            bareInsert << t.nsecsElapsed() / 1e6;
        }
    }
    report("appendAccount (own tx)", stats(append), stats(bareInsert), 1.5);

    // "INCLUIR E BAIXAR" of a payable with a bank account: account, date log, cash debit, bank
    // debit. The bare side writes the same four rows through one connection with the three other
    // files attached once, in one transaction.
    {
        db::Transaction tx(cash::kBanksFile);
        // The entry's bankNumber below repeats this B4, and the bare bank row repeats both the
        // code 0001 and the number.
        db::insertRow(tx, cash::kBanksFile, "BANCOS", {{"CODIGO", "0001"}, {"B3", "ÓTICA"}, {"B4", "1234-5"}, {"B6", "BB"}});
        if (!tx.commit()) std::printf("bank account failed\n");
    }
    QSqlQuery bq(bare);
    // Attached before the rounds, so the cost stays out of the times. The aliases prefix the table
    // names in the bare inserts; CADA without a prefix is the accounts file's own.
    for (const auto& [file, alias] : QList<std::pair<QString, QString>>{
             {accounts::kDateLogFile, "dt"}, {cash::kCashFile, "caixa"}, {cash::kMovementsFile, "ban"}})
        if (!bq.exec(QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(datafolder::dbPath(file), alias)))
            std::printf("attach failed: %s\n", qPrintable(bq.lastError().text()));
    int cashNo = 0, banNo = 0;
    QVector<double> settle, bareSettle;
    for (int r = 0; r < 60; ++r) {
        {
            accounts::TypedAccount t;
            t.operation = accounts::kPayable;
            t.issued = today.toString("dd/MM/yyyy");
            t.due = today.addDays(30).toString("dd/MM/yyyy");
            t.document = "NF 123456";
            t.amount = "1.234,56";
            t.history = "Pagto fornecedor";
            t.type = "BOLETO";
            t.subAccount = "Compras";
            t.name = QString::fromUtf8(kNames[4]);
            t.group = "DESPESAS";
            t.bankNumber = "1234-5";
            t.settle = true;
            // Unlike in the append rounds, the clock starts once the entry is filled in, so it
            // times saveEntry alone, with whatever that does to the dates and the amount given as
            // text.
            QElapsedTimer timer;
            timer.start();
            const accounts::EntrySaveOutcome out = accounts::saveEntry(t, today);
            settle << timer.nsecsElapsed() / 1e6;
            if (!out.result) std::printf("save failed: %s\n", qPrintable(out.result.message));
            ++next;
        }
        {
            QElapsedTimer timer;
            timer.start();
            QSqlQuery q(bare);
            q.exec("BEGIN IMMEDIATE");
            const QString iso = today.toString(Qt::ISODate), due = today.addDays(30).toString(Qt::ISODate);
            q.prepare("INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            // A settled row: BX is F instead of A, PG carries the due date and VP the full amount,
            // both of which the open bare rows above leave null. The typed 1.234,56 is bound as
            // 12345600.
            for (const QVariant& v :
                 QVariantList{QString("%1").arg(++next, 6, 10, QChar('0')), "Pagar", iso, due, "NF 123456",
                              qlonglong(12345600), "Pagto fornecedor", "BOLETO", "Compras", QString::fromUtf8(kNames[4]),
                              "", "", "DESPESAS", "F", due, qlonglong(12345600)})
                q.addBindValue(v);
            bool ok = q.exec();
            q.prepare("INSERT INTO dt.Dt (Dt) VALUES (?)");
            q.addBindValue(due);
            // Once an insert fails, ok stays false and the && skips the exec of those that follow.
            ok = ok && q.exec();
            q.prepare("INSERT INTO caixa.Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) VALUES (?,?,?,?,?,?,?,?,?)");
            // cashNo and banNo count the bare rows only, and the B prefix sets their codes apart
            // from purely numeric ones.
            for (const QVariant& v : QVariantList{QString("B%1").arg(++cashNo, 6, 10, QChar('0')), iso, "Débito", "NF 123456",
                                                  "BOLETO", qlonglong(12345600), "Pagto fornecedor", "Compras", ""})
                q.addBindValue(v);
            ok = ok && q.exec();
            q.prepare("INSERT INTO ban.BAN (Codigo, E1, E2, E3, E4, D1, D2, D3, D4, D5, D6, D20) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
            for (const QVariant& v : QVariantList{QString("B%1").arg(++banNo, 6, 10, QChar('0')), "0001", "1234-5", " ", " ",
                                                  iso, "Débito", "Pagto fornecedor", due, qlonglong(12345600), "", "NF 123456"})
                q.addBindValue(v);
            ok = ok && q.exec();
            if (!ok) std::printf("bare save failed: %s\n", qPrintable(q.lastError().text()));
            // This one commit covers all four files, so its cost belongs inside the timed span.
            QSqlQuery(bare).exec("COMMIT");
            bareSettle << timer.nsecsElapsed() / 1e6;
        }
    }
    report("INCLUIR E BAIXAR with bank", stats(settle), stats(bareSettle), 1.5);

    // The due-today list and "Relança" (target: under 20 ms each).
    const QDate busy = first.addDays(1031);  // a day with about 45 open payables at 500,000 accounts
    const Stats due = testing::measure([&] { return accounts::dueOn(accounts::kPayable, busy)->size(); }, 30);
    const Stats bareDue = testing::measure(
        [&] {
            QSqlQuery q(bare);
            q.prepare("SELECT * FROM CADA WHERE BX = ? AND D1 = ? AND D3 = ? ORDER BY CODIGO");
            for (const QVariant& v : QVariantList{"A", "Pagar", busy.toString(Qt::ISODate)}) q.addBindValue(v);
            q.exec();
            // SQLite hands out rows as they are stepped, so the loop must run to the end for the
            // whole read to be timed. This n counts lines and hides the account count outside.
            int n = 0;
            while (q.next()) ++n;
            return n;
        },
        30);
    std::printf("due-today list: %d lines\n", int(accounts::dueOn(accounts::kPayable, busy)->size()));
    // The 0 switches the ratio verdict off, so only the 20 ms limit is judged.
    report("due-today list", due, bareDue, 0, 20);
    const Stats rel = testing::measure([] { return accounts::relaunch()->nextCode; }, 30);
    const Stats bareRel = testing::measure(
        [&] {
            QSqlQuery q(bare);
            // Codes are text padded to six digits, so they are compared as numbers: as text,
            // 999999 would sort after 1000000.
            q.exec("SELECT * FROM CADA ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 1");
            q.next();
            QSqlQuery m(bare);
            m.exec("SELECT MAX(CAST(CODIGO AS INTEGER)) FROM CADA");
            m.next();
            return m.value(0).toLongLong();
        },
        30);
    report("Relança", rel, bareRel, 0, 20);
    return 0;
}

// Accounts figures on 500,000 accounts: one account appended through appendAccount in its own
// transaction beside a bare INSERT of the same row in its own transaction, alternated in one run
// so both meet the same file state.
#include "accounts/core/accounts.h"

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

const char* kNames[] = {"MARIA JOSÉ DA SILVA", "ÓTICAS BRASIL LTDA", "JOÃO PEREIRA", "ANA PAULA SOUZA",
                        "DISTRIBUIDORA VISÃO", "CARLOS ALBERTO"};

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
    const int n = 500000;
    const QDate first(2016, 1, 4);
    {
        db::Transaction tx(accounts::kAccountsFile);
        const QString sql = QStringLiteral("INSERT INTO %1 (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX) "
                                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(tx.table(accounts::kAccountsFile, accounts::kAccountsTable));
        for (int i = 1; i <= n; ++i) {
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
    QSqlQuery(bare).exec("PRAGMA busy_timeout = 5000");

    const QDate today = first.addDays(3650);
    int next = n;
    QVector<double> append, bareInsert;
    for (int r = 0; r < 60; ++r) {
        {
            QElapsedTimer t;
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
            if (accounts::appendAccount(tx, a).isEmpty() || !tx.commit()) std::printf("append failed\n");
            append << t.nsecsElapsed() / 1e6;
            ++next;
        }
        {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(bare);
            q.exec("BEGIN IMMEDIATE");
            q.prepare("INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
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
    const Stats s = stats(append), b = stats(bareInsert);
    const double ratio = s.median / b.median;
    std::printf("%-34s min %8.3f  median %8.3f  max %8.3f ms | bare min %8.3f  median %8.3f  max %8.3f ms | "
                "ratio %.2f (target 1.50 %s)\n",
                "appendAccount (own tx)", s.min, s.median, s.max, b.min, b.median, b.max, ratio,
                ratio <= 1.5 ? "met" : "NOT MET");
    return 0;
}

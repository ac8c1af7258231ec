// Settlement figures on 500,000 accounts, 5,000 of them open: the open search with its default
// bounds as the screen runs it (count, total and the first page into the grid's model), the
// settled search by settlement date over one month, and the settlement save (settled row,
// re-launched balance, bank movement and cash entry) beside the same writes done bare in one
// transaction over the same three files, alternated in one run.
#include "accounts/core/settlement.h"
#include "accounts/ui/buscon.h"
#include "accounts/ui/conbx.h"

#include "cash/core/banks.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/bench.h"
#include "bench/common/bare.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const char* kNames[] = {"MARIA JOSÉ DA SILVA", "ÓTICAS BRASIL LTDA", "JOÃO PEREIRA", "ANA PAULA SOUZA",
                        "DISTRIBUIDORA VISÃO", "CARLOS ALBERTO"};

void print(const char* what, testing::Figures s, testing::Figures b, double target)
{
    const double ratio = s.median / b.median;
    std::printf("%-36s min %8.3f  median %8.3f  max %8.3f ms | bare min %8.3f  median %8.3f  max %8.3f ms | ratio %.2f",
                what, s.min, s.median, s.max, b.min, b.median, b.max, ratio);
    if (target > 0) std::printf(" (target %.2f %s)", target, ratio <= target ? "met" : "NOT MET");
    std::printf("\n");
}

void check(QSqlQuery& q)
{
    if (!q.exec()) std::printf("bare statement failed: %s (%s)\n", qPrintable(q.lastError().text()), qPrintable(q.lastQuery()));
}

void prep(QSqlQuery& q, const QString& sql)
{
    if (!q.prepare(sql)) std::printf("prepare failed: %s\n", qPrintable(q.lastError().text()));
}

QString nextCode(QSqlDatabase& c, const QString& table, const QString& field, int width)
{
    QSqlQuery q(c);
    q.prepare(QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2").arg(field, table));
    check(q);
    q.next();
    return QString::number(q.value(0).toLongLong() + 1).rightJustified(width, '0');
}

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
    const int n = 500000;
    const QDate first(2016, 1, 4);
    const QDate today = first.addDays(3650);
    {
        db::Transaction tx(accounts::kAccountsFile);
        const QString sql = QStringLiteral("INSERT INTO %1 (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP, DVP, G1, G2, G3) "
                                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(tx.table(accounts::kAccountsFile, accounts::kAccountsTable));
        for (int i = 1; i <= n; ++i) {
            const QDate issued = first.addDays(i * 3650LL / n);
            const QDate due = issued.addDays(30);
            const bool open = i % 200 == 1 || i % 200 == 2;  // 5,000 open, half of each side
            const qlonglong amount = 1000 + (i * 7919LL) % 5000000;
            tx.exec(sql, {QString("%1").arg(i, 6, 10, QChar('0')), i % 2 ? "Pagar" : "Receber", issued.toString(Qt::ISODate),
                          due.toString(Qt::ISODate), QString::number(100000 + i), amount, "Venda a prazo", "CHEQUE", "Vendas",
                          QString::fromUtf8(kNames[i % 6]) + QString::number(i % 997), "3333-4444", "", "RECEITAS",
                          open ? "A" : "F", open ? QVariant() : QVariant(due.addDays(i % 20).toString(Qt::ISODate)),
                          open ? QVariant() : QVariant(amount), open ? QVariant() : QVariant("CH"), open ? QVariant() : QVariant(0),
                          open ? QVariant() : QVariant(0), open ? QVariant() : QVariant(0)});
        }
        if (!tx.commit().ok) {
            std::printf("fill failed: %s\n", qPrintable(tx.error()));
            return 1;
        }
    }
    cash::BankAccount bank;
    bank.code = "0001";
    bank.texts["B3"] = "ÓTICA VISÃO";
    bank.texts["B4"] = "12345-6";
    bank.texts["B6"] = "BANCO DO BRASIL";
    if (!cash::saveBankAccount(bank, "SEGREDO").result.ok) std::printf("bank account failed\n");
    std::printf("%d accounts, %d open\n", n, n / 100);

    QSqlDatabase bare = QSqlDatabase::addDatabase("QSQLITE", "bare");
    bare.setDatabaseName(datafolder::dbPath(accounts::kAccountsFile));
    bare.open();
    db::registerFunctions(bare);
    QSqlQuery(bare).exec("PRAGMA busy_timeout = 5000");
    const int runs = 30;

    // The open search with the default bounds, list included, beside the same statements run
    // bare (the totals from the sums kept by due date, then the first page), alternated.
    sqlite3* bareHandle = *static_cast<sqlite3* const*>(bare.driver()->handle().data());
    const char* columns = "SELECT rowid, CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP, DVP, G1, "
                          "G2, G3, D3 AS orderKey FROM CADA ";
    {
        accounts::BUSCON screen;
        auto* search = screen.findChild<QPushButton*>("Command1");
        const auto f = bench::alternate(
            [&] {
                screen.findChild<QLineEdit*>("a2")->clear();
                screen.findChild<QLineEdit*>("A3")->clear();
                search->click();
            },
            [&] {
                const QStringList binds{"A", "Pagar", "1900-01-01", "2999-12-30"};
                return bench::bareRun(bareHandle, "SELECT SUM(N), SUM(D5), SUM(VP) FROM CADA_Dia WHERE BX = ? AND D1 = ? "
                                                  "AND D3 BETWEEN ? AND ?", binds)
                       + bench::bareRun(bareHandle, (QByteArray(columns) + "WHERE BX = ? AND D1 = ? AND D3 BETWEEN ? AND ? "
                                                                           "ORDER BY D3, rowid LIMIT 200").constData(), binds);
            },
            runs);
        bench::reportGoal("BUSCON default search", f, 100, 0);
    }

    // The settled search by settlement date over one month.
    {
        accounts::CONBX screen;
        const QDate from(today.year(), today.month(), 1);
        const QDate to = from.addMonths(1).addDays(-1);
        screen.findChild<QLineEdit*>("a2")->setText(from.toString("dd/MM/yyyy"));
        screen.findChild<QLineEdit*>("A3")->setText(to.toString("dd/MM/yyyy"));
        screen.findChild<QComboBox*>("OPE")->setEditText("PELA OPERAÇÃO (PAG./REC.)");
        const auto f = bench::alternate(
            [&] { screen.searchByDate(); },
            [&] {
                const QStringList binds{from.toString(Qt::ISODate), to.toString(Qt::ISODate), "F", "Pagar"};
                return bench::bareRun(bareHandle, "SELECT COUNT(*), SUM(D5), SUM(VP) FROM CADA INDEXED BY CADA_PG "
                                                  "WHERE PG BETWEEN ? AND ? AND BX = ? AND D1 = ?", binds)
                       + bench::bareRun(bareHandle, (QByteArray(columns) + "INDEXED BY CADA_PG WHERE PG BETWEEN ? AND ? AND BX = ? "
                                                                           "AND D1 = ? ORDER BY D3, rowid LIMIT 200").constData(), binds);
            },
            runs);
        bench::reportGoal("CONBX by settlement date, 1 month", f, 100, 0);
    }

    // The settlement save beside the same writes done bare, alternated.
    {
        QSqlDatabase three = QSqlDatabase::addDatabase("QSQLITE", "three");
        three.setDatabaseName(datafolder::dbPath(accounts::kAccountsFile));
        three.open();
        db::registerFunctions(three);  // the indexes of CADA and Cada fold case
        QSqlQuery(three).exec("PRAGMA busy_timeout = 5000");
        QSqlQuery(three).exec(QStringLiteral("ATTACH DATABASE '%1' AS ban").arg(datafolder::dbPath(cash::kMovementsFile)));
        QSqlQuery(three).exec(QStringLiteral("ATTACH DATABASE '%1' AS caixa").arg(datafolder::dbPath("Caixa.Mdb")));
        QVector<double> save, bareSave;
        int code = 2;  // receivables open at codes 2, 202, 402 ...
        for (int r = 0; r < 40; ++r, code += 200) {
            const QString c1 = QString::number(code).rightJustified(6, '0');
            code += 200;
            const QString c2 = QString::number(code).rightJustified(6, '0');
            {
                const auto a = accounts::accountByCode(c1);
                accounts::SettlementForm f = accounts::formFor(*a, Money::fromRaw(a->amount.raw() / 2), today);
                f.lateDays = 3;
                f.bankAccount = "12345-6";
                QElapsedTimer t;
                t.start();
                const auto o = accounts::settle(f, {true, true, true}, today);
                save << t.nsecsElapsed() / 1e6;
                if (o.outcome != accounts::Outcome::Done || o.relaunchedCode.isEmpty()) std::printf("settle failed\n");
            }
            {
                QElapsedTimer t;
                t.start();
                QSqlQuery(three).exec("BEGIN IMMEDIATE");
                QSqlQuery read(three);
                read.prepare("SELECT BX, D10, GRUPO FROM CADA WHERE CODIGO = ?");
                read.addBindValue(c2);
                check(read);
                read.next();
                const QString phone = read.value(1).toString(), group = read.value(2).toString();
                read.finish();
                QSqlQuery u(three);
                prep(u, "UPDATE CADA SET D1 = ?, D2 = ?, D3 = ?, D4 = ?, D5 = ?, D6 = ?, D7 = ?, D8 = ?, D9 = ?, BX = ?, "
                          "VP = ?, DVP = ?, G1 = ?, G2 = ?, G3 = ?, PG = ? WHERE CODIGO = ?");
                for (const QVariant& v : QVariantList{"Receber", "2025-12-01", "2025-12-31", "100200", qlonglong(500000),
                                                      "Venda a prazo", "CHEQUE", "Vendas", "ANA", "F", qlonglong(250000), "",
                                                      3, 0, 0, today.toString(Qt::ISODate), c2})
                    u.addBindValue(v);
                check(u);
                QSqlQuery i1(three);
                prep(i1, "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
                for (const QVariant& v : QVariantList{nextCode(three, "main.CADA", "CODIGO", 6), "Receber", "2025-12-01",
                                                      "2025-12-31", "100200", qlonglong(250000), "Venda a prazo", "CHEQUE",
                                                      "Vendas", "ANA", phone, "", group, "A", QVariant(), QVariant()})
                    i1.addBindValue(v);
                check(i1);
                QSqlQuery i2(three);
                prep(i2, "INSERT INTO ban.BAN (Codigo, E1, E2, E3, E4, D1, D2, D3, D4, D5, D6, D7, D20) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
                for (const QVariant& v : QVariantList{nextCode(three, "ban.BAN", "Codigo", 7), "0001", "12345-6", " ", " ",
                                                      today.toString(Qt::ISODate), "Crédito", "Venda a prazo",
                                                      today.toString(Qt::ISODate), qlonglong(250000), "OK", QVariant(), ""})
                    i2.addBindValue(v);
                check(i2);
                QSqlQuery i3(three);
                prep(i3, "INSERT INTO caixa.Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) VALUES (?,?,?,?,?,?,?,?,?)");
                for (const QVariant& v : QVariantList{nextCode(three, "caixa.Cada", "codigo", 7), today.toString(Qt::ISODate),
                                                      "Crédito", "100200", "CHEQUE", qlonglong(250000),
                                                      "Venda a prazo (*) ", "Vendas", ""})
                    i3.addBindValue(v);
                check(i3);
                QSqlQuery(three).exec("COMMIT");
                bareSave << t.nsecsElapsed() / 1e6;
            }
        }
        print("settlement save (3 files)", testing::figuresOf(save), testing::figuresOf(bareSave), 1.5);
    }
    return 0;
}

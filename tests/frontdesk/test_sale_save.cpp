// The counter sale's save, load, moves between numbers and reversal, on the stored rows: sale
// lines and instalments, stock, cash credits and receivables, all together or not at all.
#include "fixtures.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/dates.h"
#include "common/snapshot.h"
#include "common/datafolder.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"
#include "frontdesk/core/salesave.h"
#include "products/core/stock.h"
#include "registries/core/customer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace frontdesk;

namespace {

SaleLine line(const QString& qty, const QString& code, const QString& description, const QString& price)
{
    const Money p = *Money::parse(price);
    return SaleLine{qty, code, description, p, p * Money::parse(qty)->toDouble(), {}, {}};
}

// A sale of 80,00: 2 x 25,00 and 1 x 30,00, newest first as the grid holds it.
SaleSheet sale80()
{
    SaleSheet s;
    s.table = kTable1;
    s.seller = "ANA PAULA";
    s.customer = QString::fromUtf8("JOÃO DA SILVA");
    s.form = QString::fromUtf8("CARNÊ");
    s.lines = {line("1", "000002", "ESTOJO", "30,00"), line("2", "000001", QString::fromUtf8("ARMAÇÃO"), "25,00")};
    s.subtotal = s.total = "80,00";
    s.instalmentCount = "2";
    s.firstDue = "10/01/2030";
    s.toCash = "SIM";
    s.toReceivables = "SIM";
    s.costCentre = "VENDAS";
    return s;
}

// The rows of a query, each as its cells in the order selected.
QList<QStringList> rows(const QString& file, const QString& sql)
{
    QList<QStringList> out;
    QSqlQuery q(db::connection(file));
    if (!q.exec(sql)) qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c) cells << q.value(c).toString();
        out << cells;
    }
    return out;
}

int count(const QString& file, const QString& table)
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

QString money(const QString& file, const QString& sql)
{
    return Money::fromVariant(db::selectText(file, sql)).toString();
}

QString stock(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code});
}

// "amount type" of each cash row, in number order.
QStringList cashRows()
{
    QStringList out;
    const auto r = db::selectRows(cash::kCashFile, "SELECT A5, A4 FROM Cada ORDER BY codigo");
    for (const QVariantMap& m : *r) out << Money::fromVariant(m["A5"]).toString() + " " + m["A4"].toString();
    return out;
}

struct Counts {
    int lines, instalments, cash, accounts;
    bool operator==(const Counts&) const = default;
};
Counts counts()
{
    return {count(kSaleFile, "c50"), count(kInstalmentFile, "C50"), count(cash::kCashFile, "Cada"),
            count(accounts::kAccountsFile, "CADA")};
}

void shopProducts()
{
    fixtures::product("000001", QString::fromUtf8("ARMAÇÃO"), {{"E19", "12,34"}, {"E30", "10"}});
    fixtures::product("000002", "ESTOJO", {{"E19", "3,00"}, {"E30", "5"}});
}

} // namespace

class TestSaleSave : public QObject {
    Q_OBJECT
private slots:
    void postings_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("paidIn");
        QTest::addColumn<QString>("toCash");
        QTest::addColumn<QStringList>("cash");
        QTest::addColumn<QString>("receivables");   // their sum, "" for none
        const QString form = QString::fromUtf8("CARNÊ");
        const QString no = QString::fromUtf8("NÃO");
        // The form posts its instalments: the cash takes only what was paid at the counter.
        QTest::newRow("nada pago, SIM") << "0,00" << "" << "SIM" << QStringList{} << "80,00";
        QTest::newRow("parte paga, SIM") << "50,00" << "DINHEIRO" << "SIM" << QStringList{"50,00 DINHEIRO"} << "30,00";
        QTest::newRow("pago exato, SIM") << "80,00" << "DINHEIRO" << "SIM" << QStringList{"80,00 DINHEIRO"} << "";
        QTest::newRow("pago a mais, SIM") << "100,00" << "DINHEIRO" << "SIM" << QStringList{"80,00 DINHEIRO"} << "";
        QTest::newRow("k8 vazio") << "0,00" << "" << "" << QStringList{} << "80,00";
        QTest::newRow("sem Pago em") << "50,00" << "" << "SIM" << QStringList{"50,00 0"} << "30,00";
        QTest::newRow("nada pago, NÃO") << "0,00" << "" << no << QStringList{} << "80,00";
        QTest::newRow("parte paga, NÃO") << "50,00" << "DINHEIRO" << no << QStringList{"50,00 DINHEIRO"} << "30,00";
        QTest::newRow("pago exato, NÃO") << "80,00" << "DINHEIRO" << no << QStringList{"80,00 DINHEIRO"} << "";
        QTest::newRow("pago a mais, NÃO") << "100,00" << "DINHEIRO" << no << QStringList{"80,00 DINHEIRO"} << "";
    }
    // Cash credits and receivables of a sale of 80,00 whose form posts 2 instalments, none built
    // on the screen: the save builds them from the balance.
    void postings()
    {
        QFETCH(QString, paid);
        QFETCH(QString, paidIn);
        QFETCH(QString, toCash);
        QFETCH(QStringList, cash);
        QFETCH(QString, receivables);
        testing::ProgramFolder folder;
        SaleSheet s = sale80();
        s.paid = paid;
        s.paidIn = paidIn;
        s.toCash = toCash;
        const SaleSaved r = saveSale(s);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QCOMPARE(r.sheet.number, QString("000001"));
        QCOMPARE(cashRows(), cash);
        for (const auto& c : rows(cash::kCashFile, "SELECT A1, A2, A3, A6, PLANO FROM Cada"))
            QCOMPARE(c, (QStringList{dates::toIso(QDate::currentDate()), cash::kCredit, "000001",
                                     QString::fromUtf8("Venda JOÃO DA SILVA"), "VENDAS"}));
        if (receivables.isEmpty()) {
            QCOMPARE(count(accounts::kAccountsFile, "CADA"), 0);
            QVERIFY(r.sheet.instalments.isEmpty());
            return;
        }
        QCOMPARE(money(accounts::kAccountsFile, "SELECT SUM(D5) FROM CADA"), receivables);
        const auto acc = rows(accounts::kAccountsFile,
                              "SELECT D1, D2, D3, D6, D7, D8, D9, GRUPO, BX FROM CADA ORDER BY CODIGO");
        QCOMPARE(acc.size(), 2);
        const QString today = dates::toIso(QDate::currentDate());
        QCOMPARE(acc[0], (QStringList{"Receber", today, "2030-01-10", QString::fromUtf8("Venda Balcão Nr: 000001"),
                                      QString::fromUtf8("CARNÊ"), "VENDAS", QString::fromUtf8("JOÃO DA SILVA"),
                                      "VENDAS", "A"}));
        QCOMPARE(acc[1][2], QString("2030-02-09"));
        // The built instalments are stored too and handed back to the screen.
        QCOMPARE(r.sheet.instalments.size(), 2);
        QCOMPARE(money(kInstalmentFile, "SELECT SUM(valor) FROM C50"), receivables);
    }

    // The rows of a sale: numbered in the transaction, lines in grid order, closing defaults.
    void linesAndNumbers()
    {
        testing::ProgramFolder folder;
        SaleSheet s = sale80();
        s.toReceivables = QString::fromUtf8("NÃO");
        const SaleSaved first = saveSale(s);
        QVERIFY2(first.result.ok, qPrintable(first.result.message));
        QCOMPARE(first.sheet.number, QString("000001"));
        // Empty closing values took their defaults: nothing paid leaves the total as balance.
        QCOMPARE(first.sheet.paid, QString("0,00"));
        QCOMPARE(first.sheet.balance, QString("80,00"));
        QCOMPARE(first.sheet.change, QString("0,00"));
        QCOMPARE(first.sheet.discount, QString("0"));
        QCOMPARE(first.sheet.surcharge, QString("0"));
        QCOMPARE(first.sheet.paidIn, QString("0"));
        const auto stored = rows(kSaleFile, "SELECT linha, numero, codigo, quantidade, unitario, subtotal, total1, "
                                            "saldo, nrpar, pagoem, data, nominal FROM c50 ORDER BY linha");
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].mid(0, 6), (QStringList{"1", "000001", "000002", "1", "300000", "300000"}));
        QCOMPARE(stored[1].mid(0, 6), (QStringList{"2", "000001", "000001", "2", "250000", "500000"}));
        QCOMPARE(stored[0].mid(6), (QStringList{"800000", "800000", "2", "0", dates::toIso(QDate::currentDate()),
                                                QString::fromUtf8("JOÃO DA SILVA")}));
        QCOMPARE(saveSale(s).sheet.number, QString("000002"));

        // A sale on the screen that is stored already is refused and posts nothing.
        const Counts before = counts();
        s.number = "000001";
        const SaleSaved again = saveSale(s);
        QCOMPARE(again.refusal, SaveRefusal::AlreadySaved);
        QCOMPARE(again.result.message, kAlreadySaved);
        QVERIFY(counts() == before);
        // Reversed at another station meanwhile: neither stored again nor posted again, and a
        // second reversal says so instead of "done".
        QVERIFY(reverseSale("000001").ok);
        const Counts reversed = counts();
        const SaleSaved stale = saveSale(s);
        QCOMPARE(stale.refusal, SaveRefusal::DeletedMeanwhile);
        QCOMPARE(stale.result.message, db::kDeletedMeanwhile);
        QVERIFY(counts() == reversed);
        const db::Result twice = reverseSale("000001");
        QVERIFY(!twice.ok);
        QCOMPARE(twice.message, db::kDeletedMeanwhile);

        // The refusals, in their order.
        SaleSheet empty = sale80();
        empty.lines.clear();
        empty.form.clear();
        QCOMPARE(saveSale(empty).refusal, SaveRefusal::NoItems);
        SaleSheet noForm = sale80();
        noForm.form = " ";
        QCOMPARE(saveSale(noForm).result.message, kNoPaymentForm);
        QVERIFY(counts() == reversed);
    }

    void stockWhenSalesLowerIt_data()
    {
        QTest::addColumn<QString>("x2");
        QTest::addColumn<double>("stock1");
        QTest::addColumn<double>("stock2");
        QTest::addColumn<QStringList>("costs");
        QTest::addColumn<QStringList>("lowered");
        QTest::newRow("x2 NÃO") << QString::fromUtf8("NÃO") << 10.0 << 5.0 << QStringList{"", "", ""}
                                << QStringList{"0", "0", "0"};
        QTest::newRow("x2 SIM") << "SIM" << 8.0 << 4.5 << QStringList{"30000", "123400", ""}
                                << QStringList{"1", "1", "0"};
    }
    // Stock lowered and cost kept only when sales lower stock; an unknown product changes
    // nothing; the reversal gives back exactly what the save took, and the postings stay.
    void stockWhenSalesLowerIt()
    {
        QFETCH(QString, x2);
        QFETCH(double, stock1);
        QFETCH(double, stock2);
        QFETCH(QStringList, costs);
        QFETCH(QStringList, lowered);
        testing::ProgramFolder folder;
        shopProducts();
        SaleSheet s = sale80();
        s.salesLowerStock = x2;
        s.lines = {line("0,5", "000002", "ESTOJO", "30,00"), line("2", "000001", QString::fromUtf8("ARMAÇÃO"), "25,00"),
                   line("1", "AVULSO", "SEM CADASTRO", "5,00")};
        s.subtotal = s.total = "70,00";
        s.paid = "20,00";  // 20,00 to the cash, 50,00 to the receivables
        const SaleSaved r = saveSale(s);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QCOMPARE(stock("000001").toDouble(), stock1);
        QCOMPARE(stock("000002").toDouble(), stock2);
        QStringList storedCosts, storedLowered;
        for (const auto& c : rows(kSaleFile, "SELECT custo, baixou FROM c50 ORDER BY linha")) {
            storedCosts << c[0];
            storedLowered << c[1];
        }
        QCOMPARE(storedCosts, costs);
        QCOMPARE(storedLowered, lowered);

        const Counts before = counts();
        QVERIFY(reverseSale("000001").ok);
        QCOMPARE(stock("000001").toDouble(), 10.0);
        QCOMPARE(stock("000002").toDouble(), 5.0);
        QVERIFY(counts() == (Counts{0, 0, before.cash, before.accounts}));
        QVERIFY(before.cash > 0 && before.accounts > 0);
        // The reversed number is not given again: its postings stay its own.
        QCOMPARE(saveSale(sale80()).sheet.number, QString("000002"));
    }

    void lockedFileStoresNothing_data()
    {
        QTest::addColumn<QString>("begin");
        // A station writing the accounts: the save cannot start.
        QTest::newRow("gravando") << "BEGIN IMMEDIATE";
        // A station reading them: the save writes everything, then cannot commit.
        QTest::newRow("lendo") << "BEGIN";
    }
    void lockedFileStoresNothing()
    {
        QFETCH(QString, begin);
        testing::ProgramFolder folder;
        shopProducts();
        db::setBusyTimeout(200);
        db::closeAll();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "outra estação");
            other.setDatabaseName(datafolder::dbPath(accounts::kAccountsFile));
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(begin));
            QVERIFY(q.exec("SELECT COUNT(*) FROM CADA"));
            QVERIFY(q.next());
            SaleSheet s = sale80();
            s.salesLowerStock = "SIM";
            s.paid = "50,00";
            const SaleSaved r = saveSale(s);
            QCOMPARE(r.refusal, SaveRefusal::Failed);
            QCOMPARE(r.result.message, QString::fromUtf8(db::kNotDone));
            q.finish();
            QVERIFY(q.exec("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase("outra estação");
        db::setBusyTimeout(5000);
        db::closeAll();
        QVERIFY(counts() == (Counts{0, 0, 0, 0}));
        QCOMPARE(stock("000001").toDouble(), 10.0);
        QCOMPARE(stock("000002").toDouble(), 5.0);
        // The number was not used up.
        QCOMPARE(saveSale(sale80()).sheet.number, QString("000001"));
    }

    void instalmentThatDoesNotRead_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("value");
        QTest::newRow("data 31/02") << "31/02/2030" << "40,00";
        QTest::newRow("data incompleta") << "10/03/20" << "40,00";
        QTest::newRow("valor vazio") << "10/03/2030" << "";
        QTest::newRow("valor com letras") << "10/03/2030" << "40,OO";
    }
    void instalmentThatDoesNotRead()
    {
        QFETCH(QString, due);
        QFETCH(QString, value);
        testing::ProgramFolder folder;
        SaleSheet s = sale80();
        s.instalments = {{"1", "10/02/2030", "", "40,00", "CARNÊ"}, {"2", due, "", value, "CARNÊ"}};
        const SaleSaved r = saveSale(s);
        QCOMPARE(r.refusal, SaveRefusal::BadInstalment);
        QCOMPARE(r.result.message, QString::fromUtf8("Parcela 2: vencimento ou valor inválido."));
        QVERIFY(counts() == (Counts{0, 0, 0, 0}));
    }

    // An amount paid below zero or that does not read (pasted into the box) is refused before
    // anything is stored: 80,00 with -100,00 "paid" would post 180,00 to the cash.
    void paidThatIsNoAmount_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::newRow("negativo") << "-100,00";
        QTest::newRow("menos um centavo") << "-0,01";
        QTest::newRow("letras") << "1O,00";
    }
    void paidThatIsNoAmount()
    {
        QFETCH(QString, paid);
        testing::ProgramFolder folder;
        SaleSheet s = sale80();
        s.paid = paid;
        const SaleSaved r = saveSale(s);
        QCOMPARE(r.refusal, SaveRefusal::BadPaid);
        QCOMPARE(r.result.message, kBadPaid);
        QVERIFY(counts() == (Counts{0, 0, 0, 0}));
    }

    // Typed-over instalments are stored as they stand and replace those of the number; a form
    // that does not post receivables stores the instalments without accounts.
    void instalmentsAsTyped()
    {
        testing::ProgramFolder folder;
        // Rows left under the number by an older sale of the same number are replaced.
        QVERIFY(testing::fillTable(kInstalmentFile, "C50", 1, [](int) {
            return QVariantMap{{"numero", "000001"}, {"linha", 9}, {"parcela", "9"}, {"valor", 1}};
        }));
        SaleSheet s = sale80();
        s.toReceivables = QString::fromUtf8("NÃO");
        s.instalments = {{"1", "05/02/2030", "DOC-1", "50,00", "CARNÊ"}, {"2", "05/03/2030", "", "30,00", "CHEQUE"}};
        QVERIFY(saveSale(s).result.ok);
        QCOMPARE(rows(kInstalmentFile, "SELECT parcela, vencimento, documento, valor, forma FROM C50 ORDER BY linha"),
                 (QList<QStringList>{{"1", "2030-02-05", "DOC-1", "500000", QString::fromUtf8("CARNÊ")},
                                     {"2", "2030-03-05", "", "300000", "CHEQUE"}}));
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 0);
    }

    // BUSCA: lines newest first as saved, closing values and instalments; an unknown number is none.
    void loadAndMoveBetweenNumbers()
    {
        testing::ProgramFolder folder;
        SaleSheet s = sale80();
        s.discount = "10";
        s.paid = "50,00";
        s.paidIn = "PIX";
        s.lines.prepend(line("1,5", "000003", "FLANELA", "0,50"));
        s.subtotal = "80,75";
        QVERIFY(saveSale(s).result.ok);
        QVERIFY(saveSale(sale80()).result.ok);
        QVERIFY(saveSale(sale80()).result.ok);
        QVERIFY(reverseSale("000002").ok);

        const std::optional<SaleSheet> l = loadSale("000001");
        QVERIFY(l);
        QCOMPARE(l->lines.size(), 3);
        QCOMPARE(l->lines[0].quantity, QString("1,5"));
        QCOMPARE(l->lines[0].unitPriceText(), QString("0,50"));
        QCOMPARE(l->lines[0].subtotalText(), QString("0,75"));
        QCOMPARE(l->lines[2].code, QString("000001"));
        QCOMPARE(l->customer, QString::fromUtf8("JOÃO DA SILVA"));
        QCOMPARE(l->date, dates::today());
        QCOMPARE(l->discount, QString("10"));
        QCOMPARE(l->subtotal, QString("80,75"));
        QCOMPARE(l->total, QString("80,00"));
        QCOMPARE(l->paid, QString("50,00"));
        QCOMPARE(l->paidIn, QString("PIX"));
        QCOMPARE(l->balance, QString("30,00"));
        QCOMPARE(l->instalmentCount, QString("2"));
        QCOMPARE(l->instalments.size(), 2);
        QCOMPARE(l->instalments[1].due, QString("09/02/2030"));
        QCOMPARE(l->instalments[1].value, QString("15,00"));
        QVERIFY(!loadSale("000002"));

        QCOMPARE(firstSaleNumber(), QString("000001"));
        QCOMPARE(lastSaleNumber(), QString("000003"));
        QCOMPARE(saleNumberAfter("000001"), QString("000003"));   // distinct numbers, the reversed one skipped
        QCOMPARE(saleNumberBefore("000003"), QString("000001"));
        QVERIFY(saleNumberBefore("000001").isEmpty());
        QVERIFY(saleNumberAfter("000003").isEmpty());
        QVERIFY(saleExists("000003"));
        QVERIFY(!saleExists("000002"));
        QCOMPARE(saleNumberText("42"), QString("000042"));
    }

    // The customer screen's purchase history reads the stored sale.
    void customerHistoryShowsTheSale()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveSale(sale80()).result.ok);
        const registries::History h = registries::customerHistory(QString::fromUtf8("joão da silva"));
        QCOMPARE(h.sales.size(), 2);
        QCOMPARE(h.sales[0].tipo, QString("Venda"));
        QCOMPARE(h.sales[0].data, dates::today());
        QCOMPARE(h.sales[0].numero, QString("000001"));
        QCOMPARE(h.sales[0].descritivo, QString("ESTOJO"));
        QCOMPARE(h.sales[0].valor, QString("30,00"));
        QCOMPARE(h.sales[0].posicao, QString("ANA PAULA"));
        // Its receivables are in the finance history.
        QCOMPARE(h.finance.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSaleSave)
#include "test_sale_save.moc"

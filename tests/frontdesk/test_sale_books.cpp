// The counter sale's books against figures worked out by hand: the payment form applied is the
// one named, an unpaid balance is counted once (cash or receivables), no 0,00 instalment, a
// number is given once, and the total is the sum of the lines as stored.
#include "fixtures.h"

#include "accounts/core/accounts.h"
#include "accounts/core/settlement.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/testing/testing.h"
#include "frontdesk/core/salesave.h"

#include <QtTest>

using namespace frontdesk;

namespace {

const QString kForm = QStringLiteral("CREDIÁRIO");

// A payment form as an installed table may hold it (both flags "SIM" included), written directly.
void storedForm(const QString& k7, const QString& k8)
{
    db::Transaction tx(kPaymentFormFile);
    tx.exec("INSERT INTO venpg (k1, k2, k3, k4, k5, k6, k7, k8) VALUES (?, '0', '0', '003', '030', 'VENDAS', ?, ?)",
            {kForm, k7, k8});
    QVERIFY(tx.commit().ok);
}

SaleLine line(const QString& qty, const QString& code, const QString& price)
{
    const LineResult r = makeLine({code, "ARMAÇÃO", price, qty, "0", {}, "10"}, false);
    [&] { QCOMPARE(int(r.outcome), int(LineOutcome::Added)); }();
    return r.line;
}

// A sale of 300,00 on the form, nothing decided on the screen about the form's flags: DD, DD1
// and DD2 are empty, as when K1 was never left.
SaleSheet sale300(const QString& paid, const QString& paidIn)
{
    SaleSheet s;
    s.table = kTable1;
    s.seller = "ANA";
    s.customer = "JOANA";
    s.form = kForm;
    s.lines = {line("1", "000001", "300,00")};
    s.subtotal = s.total = "300,00";
    s.paid = paid;
    s.paidIn = paidIn;
    s.instalmentCount = "3";
    s.firstDue = "10/01/2030";
    return s;
}

QString cashBook()
{
    return db::selectText(cash::kCashFile, "SELECT group_concat(t, ';') FROM "
                                           "(SELECT (A5 / 100) || ' ' || A4 AS t FROM Cada ORDER BY codigo)");
}

QString openReceivables()
{
    return db::selectText(accounts::kAccountsFile, "SELECT group_concat(D5 / 100, ';') FROM "
                                                   "(SELECT D5 FROM CADA WHERE BX = 'A' ORDER BY CODIGO)");
}

// Settles every open receivable in full, crediting the cash.
void settleAll()
{
    const auto codes = db::selectRows(accounts::kAccountsFile, "SELECT CODIGO FROM CADA WHERE BX = 'A' ORDER BY CODIGO");
    QVERIFY(codes);
    for (const QVariantMap& r : *codes) {
        const auto a = accounts::accountByCode(db::text(r, "CODIGO"));
        QVERIFY(a);
        const accounts::SettlementForm f = accounts::formFor(*a, a->amount, QDate::currentDate());
        QCOMPARE(int(accounts::settle(f, {false, true, true}).outcome), int(accounts::Outcome::Done));
    }
}

} // namespace

class TestSaleBooks : public QObject {
    Q_OBJECT
private slots:
    void balanceCountedOnce_data()
    {
        QTest::addColumn<QString>("k7");
        QTest::addColumn<QString>("k8");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("cashAtSale");
        QTest::addColumn<QString>("receivables");
        QTest::addColumn<QString>("cashAtEnd");
        const QString f = kForm;
        const QString no = QString::fromUtf8("NÃO");
        // Amounts in centavos. 300,00 in 3 instalments of 100,00; paid 40,00 leaves 260,00 in
        // 86,67 + 86,67 + 86,66. Settling every instalment credits the cash with what it held.
        QTest::newRow("SIM/SIM nada pago") << "SIM" << "SIM" << "0,00" << "" << "10000;10000;10000"
                                           << "10000 " + f + ";10000 " + f + ";10000 " + f;
        QTest::newRow("SIM/SIM 40 pago") << "SIM" << "SIM" << "40,00" << "4000 DINHEIRO" << "8667;8667;8666"
                                         << "4000 DINHEIRO;8667 " + f + ";8667 " + f + ";8666 " + f;
        QTest::newRow("SIM/NÃO nada pago") << "SIM" << no << "0,00" << "" << "10000;10000;10000"
                                            << "10000 " + f + ";10000 " + f + ";10000 " + f;
        QTest::newRow("SIM/NÃO 40 pago") << "SIM" << no << "40,00" << "4000 DINHEIRO" << "8667;8667;8666"
                                          << "4000 DINHEIRO;8667 " + f + ";8667 " + f + ";8666 " + f;
        // k7 "NÃO", k8 "SIM": the card or cheque is cash at the sale; nothing is receivable.
        QTest::newRow("NÃO/SIM nada pago") << no << "SIM" << "0,00" << "30000 " + f << "" << "30000 " + f;
        QTest::newRow("NÃO/SIM 40 pago") << no << "SIM" << "40,00" << "4000 DINHEIRO;26000 " + f << ""
                                          << "4000 DINHEIRO;26000 " + f;
        // Neither: only what was paid at the counter enters the books.
        QTest::newRow("NÃO/NÃO nada pago") << no << no << "0,00" << "" << "" << "";
        QTest::newRow("NÃO/NÃO 40 pago") << no << no << "40,00" << "4000 DINHEIRO" << "" << "4000 DINHEIRO";
    }
    // The form's flags as stored decide the books, whatever the screen held in DD, DD1, DD2.
    void balanceCountedOnce()
    {
        QFETCH(QString, k7);
        QFETCH(QString, k8);
        QFETCH(QString, paid);
        QFETCH(QString, cashAtSale);
        QFETCH(QString, receivables);
        QFETCH(QString, cashAtEnd);
        testing::ProgramFolder folder;
        storedForm(k7, k8);
        const SaleSaved r = saveSale(sale300(paid, "DINHEIRO"));
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QCOMPARE(cashBook(), cashAtSale);
        QCOMPARE(openReceivables(), receivables);
        // The cost centre is the form's too.
        if (!receivables.isEmpty())
            QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT DISTINCT D8 FROM CADA"), QString("VENDAS"));
        settleAll();
        QCOMPARE(cashBook(), cashAtEnd);
        QCOMPARE(openReceivables(), QString());
    }

    // A booklet sale paid in full: no instalment row and no 0,00 receivable, even with a grid
    // built before the amount was paid or typed with 0,00.
    void paidInFullMakesNoInstalments()
    {
        testing::ProgramFolder folder;
        storedForm("SIM", QString::fromUtf8("NÃO"));
        QVERIFY(buildInstalments(Money(), 3, QDate(2030, 1, 10), kForm).isEmpty());
        SaleSheet s = sale300("300,00", "DINHEIRO");
        s.balance = "0,00";
        for (int i = 1; i <= 3; ++i) s.instalments << InstalmentCells{QString::number(i), "10/01/2030", "", "0,00", kForm};
        const SaleSaved r = saveSale(s);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QVERIFY(r.sheet.instalments.isEmpty());
        QCOMPARE(db::selectText(kInstalmentFile, "SELECT COUNT(*) FROM C50"), QString("0"));
        QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT COUNT(*) FROM CADA"), QString("0"));
        QCOMPARE(cashBook(), QString("30000 DINHEIRO"));
    }

    // Two lines of 0,3 x 19,99: each 5,997 is shown, stored and summed as 6,00; the total is 12,00.
    void totalIsTheSumOfTheStoredLines()
    {
        testing::ProgramFolder folder;
        storedForm(QString::fromUtf8("NÃO"), "SIM");
        const SaleLine a = line("0,3", "000001", "19,99");
        QCOMPARE(a.subtotalText(), QString("6,00"));
        SaleSheet s = sale300("0,00", {});
        s.lines = {a, line("0,3", "000002", "19,99")};
        QCOMPARE(linesTotal(s.lines), Money::fromReais(12));
        s.subtotal.clear();
        s.total.clear();
        const SaleSaved r = saveSale(s);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QCOMPARE(db::selectText(kSaleFile, "SELECT SUM(subtotal) || '|' || MAX(total) || '|' || MAX(total1) FROM c50"),
                 QString("120000|120000|120000"));
    }

    // A reversed sale keeps its postings; the next sale takes a new number, so they stay its own.
    void aNumberIsGivenOnce()
    {
        testing::ProgramFolder folder;
        storedForm(QString::fromUtf8("NÃO"), "SIM");
        QCOMPARE(saveSale(sale300("0,00", {})).sheet.number, QString("000001"));
        QCOMPARE(saveSale(sale300("0,00", {})).sheet.number, QString("000002"));
        QVERIFY(reverseSale("000002").ok);
        QCOMPARE(saveSale(sale300("0,00", {})).sheet.number, QString("000003"));
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT group_concat(A3, ';') FROM (SELECT A3 FROM Cada ORDER BY codigo)"),
                 QString("000001;000002;000003"));
        // A cash entry deleted by hand leaves its number behind too.
        db::Transaction tx(cash::kCashFile);
        tx.exec("DELETE FROM Cada WHERE codigo = '0000003'");
        QVERIFY(tx.commit().ok);
        cash::Entry e;
        e.date = QDate::currentDate();
        e.operation = cash::kCredit;
        e.amount = Money::fromReais(1);
        e.history = "Troco";
        QVERIFY(cash::postEntry(e).ok);
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT MAX(codigo) FROM Cada"), QString("0000004"));
    }

    // A folder laid out before the marks existed gets them at start, from its greatest numbers.
    void anOlderFolderIsSeeded()
    {
        testing::ProgramFolder folder;
        storedForm(QString::fromUtf8("NÃO"), "SIM");
        QVERIFY(saveSale(sale300("0,00", {})).result.ok);
        QVERIFY(saveSale(sale300("0,00", {})).result.ok);
        for (const QString& file : {kSaleFile, cash::kCashFile}) {
            db::Transaction tx(file);
            tx.exec("DROP TABLE NUMERACAO");
            QVERIFY(tx.commit().ok);
        }
        db::closeAll();
        QVERIFY(datafolder::layOut().ok);
        QCOMPARE(db::selectText(kSaleFile, "SELECT ULTIMO FROM NUMERACAO WHERE TABELA = 'c50'"), QString("2"));
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT ULTIMO FROM NUMERACAO WHERE TABELA = 'Cada'"), QString("2"));
        QVERIFY(reverseSale("000002").ok);
        QCOMPARE(saveSale(sale300("0,00", {})).sheet.number, QString("000003"));
    }
};

QTEST_GUILESS_MAIN(TestSaleBooks)
#include "test_sale_books.moc"

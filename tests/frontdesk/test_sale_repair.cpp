// The sales file recovered after a page of its lines was overwritten: the sales that lost lines
// are named, each with what stays of it in the other files (instalments, cash credits,
// receivables), in the message and in the failure log; a sale reversed before the damage (its
// cash credit kept by design) is not.
#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "frontdesk/core/repairchecks.h"
#include "frontdesk/core/salesave.h"
#include "shell/core/repair.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

using namespace frontdesk;

namespace {

SaleSheet sale(int i)
{
    SaleSheet s;
    s.table = kTable1;
    s.seller = "ANA PAULA";
    s.customer = QStringLiteral("JOÃO DA SILVA %1").arg(i);
    s.form = QStringLiteral("CARNÊ");
    const QString description = QStringLiteral("ARMAÇÃO DE ACETATO COM LENTES ANTIRREFLEXO ").repeated(4);
    s.lines = {SaleLine{"1", "000002", description, Money::fromReais(30), Money::fromReais(30), {}, {}},
               SaleLine{"2", "000001", description, Money::fromReais(25), Money::fromReais(50), {}, {}}};
    s.subtotal = s.total = "80,00";
    s.paid = "20,00";
    s.instalmentCount = "2";
    s.firstDue = "10/01/2030";
    s.toCash = "SIM";
    s.toReceivables = "SIM";
    s.costCentre = "VENDAS";
    return s;
}

} // namespace

class TestSaleRepair : public QObject {
    Q_OBJECT
private slots:
    void recoveredSalesNameTheirHalfSales()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        registerRepairedDocuments();
        constexpr int kSales = 120;
        for (int i = 1; i <= kSales; ++i) {
            const SaleSaved r = saveSale(sale(i));
            QVERIFY2(r.result.ok, qPrintable(r.result.message));
        }
        // Sales 000001 and 000060 reversed: lines and instalments go, the cash credit stays.
        QVERIFY(reverseSale("000001").ok);
        QVERIFY(reverseSale("000060").ok);
        db::closeAll();
        const QString path = QDir(folder.path()).filePath("c50.db");
        QVERIFY(testing::damageLeafPage(path, "c50", 15, 100, 3900));

        const shell::repair::Run run = shell::repair::repairOne("c50.db");
        const shell::repair::Outcome o = run.outcomes.value(0);
        QVERIFY2(o.status == shell::repair::Status::Recovered, qPrintable(o.detail));
        // The sales whose lines are not all there, as the recovered file holds them.
        QStringList expected;
        const auto left = db::selectRows(kSaleFile, "SELECT numero, COUNT(*) AS n FROM c50 GROUP BY numero");
        QSet<QString> whole;
        for (const QVariantMap& r : *left) {
            const QString n = db::text(r, "numero");
            if (r.value("n").toInt() == 2) whole.insert(n);
            else expected << QString("Venda %1: perdeu 1 linha(s) em c50.db; continuam 1 linha(s), 2 parcela(s), "
                                     "1 lançamento(s) no caixa e 2 conta(s) a receber").arg(n);
        }
        for (int i = 2; i <= kSales; ++i) {
            const QString n = QString::number(i).rightJustified(6, '0');
            if (i != 60 && !whole.contains(n) && !left->isEmpty()
                && !std::any_of(left->begin(), left->end(), [&](const QVariantMap& r) { return db::text(r, "numero") == n; }))
                expected << QString("Venda %1: perdeu 2 linha(s) em c50.db; continuam 2 parcela(s), 1 lançamento(s) no "
                                    "caixa e 2 conta(s) a receber").arg(n);
        }
        std::sort(expected.begin(), expected.end());
        QStringList named = o.halfDocuments;
        std::sort(named.begin(), named.end());
        QVERIFY2(!expected.isEmpty(), "the overwritten page held no sale lines");
        QCOMPARE(named, expected);
        QVERIFY(run.message.contains("Documentos que ficaram incompletos (corrija ou estorne cada um):\n  Venda "));
        QFile log(db::failureLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        for (const QString& d : expected) QVERIFY2(logged.contains(d), qPrintable(d));
    }
};

QTEST_GUILESS_MAIN(TestSaleRepair)
#include "test_sale_repair.moc"

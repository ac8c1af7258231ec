// The accounts of one name, by account plan and the account reports, through the core: columns
// and totals, exact names, the amount summed by plan, one grouped read of the totals, the work
// table filled with this instance's rows only, and a report rendered to PDF.
#include "accounts/core/reports.h"
#include "accounts/core/settlement.h"

#include "common/core/instance.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/testing.h"
#include "shell/core/users.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace accounts;

namespace {

// Each test stores accounts through add() into a throwaway program folder, calls the core on them
// and compares exact amounts and row counts. The list and total functions are checked on what they
// return. The report path is longer: runOf() builds the request, fillReport() turns it into rows
// of Rela3, and workRows() or rendered() reads those rows back, so a fill has to come before
// either. Due dates sit on this day or one day beside it, which is how the period bounds are
// tested.
const QDate kDay(2026, 3, 20);

// Stores one account and returns its code, or an empty string when the commit fails. The tests
// ignore the code, so a failed store shows up as a wrong count or total later. Amounts are written
// the Brazilian way, "1.234,56", and must parse, because the result is dereferenced unchecked.
QString add(const QString& operation, const QString& amount, const QDate& due, const QString& mark = kOpen,
            const QString& name = "MARIA JOSÉ", const QString& sub = "VENDAS", const QString& paid = {})
{
    db::Transaction tx(kAccountsFile);
    Account a;
    a.operation = operation;
    a.issued = due.addDays(-30);
    a.due = due;
    a.document = "NF 1";
    a.amount = *Money::parse(amount);
    a.history = "HISTÓRICO " + amount;
    a.subAccount = sub;
    a.name = name;
    // The group is the same for payables and receivables, so a query by group has to tell the
    // sides apart by operation.
    a.group = "RECEITAS";
    a.mark = mark;
    // Only a settled account carries a payment. Without an explicit paid value it equals the
    // amount; a test passes a different one, such as 80,00 paid with 75,00, to see which of the
    // two a total uses.
    if (mark == kSettled) {
        a.paid = *Money::parse(paid.isEmpty() ? amount : paid);
        a.paidOn = due;
    }
    const QString code = appendAccount(tx, a);
    if (!tx.commit()) return {};
    return code;
}

// This instance's report rows in the order they were inserted, so tests can address them by index.
// A failed read is dereferenced unchecked.
QList<QVariantMap> workRows()
{
    return *db::selectRows(kReportFile, "SELECT * FROM Rela3 WHERE INSTANCE = ? ORDER BY rowid", {workrows::instanceId()});
}

// Builds a report request, giving the bounds both as dates and as the text that ends up in the
// rows. The title and order must have a variant, since the optional is dereferenced; the case
// without one is tested by passing std::nullopt to fillReport() directly.
ReportRun runOf(ReportBy by, const QString& title, ReportOrder order, const QDate& from, const QDate& to,
                const QString& selection = {})
{
    return ReportRun{by, *reportVariant(by, title, order), from, to, from.toString("dd/MM/yyyy"),
                     to.toString("dd/MM/yyyy"), selection};
}

// A layout drawn from this instance's work rows, as pdftotext reads it ("-layout" text or
// "-bbox" word boxes); with OTICA_SHOT set the PDF is kept there to look at.
QString rendered(const QString& layout, const QString& mode)
{
    // The folder and the PDF in it are deleted on return, so the text has to be extracted before
    // that.
    QTemporaryDir out;
    report::Request r;
    r.layout = layout;
    r.file = kReportFile;
    r.table = kReportTable;
    r.output = report::Output::Pdf;
    r.pdfPath = out.filePath(layout + ".pdf");
    const db::Result res = report::run(r);
    // The failure comes back as text, so the check that searches it fails and can print the
    // reason.
    if (!res) return "FALHOU: " + res.message;
    // QFile::copy does not overwrite, so a PDF already kept under that name stays as it is.
    if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
        QFile::copy(r.pdfPath, qEnvironmentVariable("OTICA_SHOT") + "/" + layout.toLower() + ".pdf");
    QProcess p;
    p.start("pdftotext", {mode, r.pdfPath, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Where a word's rightmost drawing ends, in millimetres (-1 when it is not drawn).
double rightEdge(const QString& boxes, const QString& word)
{
    // The boxes are in points, 72 to the inch, so an xMax of 144 gives 144 * 25.4 / 72 = 50.8 mm.
    // The word must fill its whole box and is escaped because amounts contain dots. When it is
    // drawn several times, the rightmost one counts.
    double edge = -1;
    auto it = QRegularExpression(R"re(xMax="([0-9.]+)"[^>]*>)re" + QRegularExpression::escape(word) + "<").globalMatch(boxes);
    while (it.hasNext()) edge = std::max(edge, it.next().captured(1).toDouble() * 25.4 / 72);
    return edge;
}

} // namespace

// Qt Test runs each private slot as a test, with init() and cleanup() around every one and around
// every data row, so no test sees another's accounts.
class TestAccountReports : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;

private slots:
    void init()
    {
        shell::useMinimalHashCost();
        folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
    }
    void cleanup() { folder.reset(); }

    void accountsOfOneName()
    {
        add(kPayable, "100,00", kDay);
        add(kReceivable, "250,50", kDay);
        // An operation that is neither payable nor receivable: it is listed among the open
        // accounts but enters neither total, and both its amount cells stay blank.
        add("Outro", "7,00", kDay);
        add(kReceivable, "80,00", kDay, kSettled, "MARIA JOSÉ", "VENDAS", "75,00");
        add(kReceivable, "999,00", kDay, kOpen, "maria josé");
        const auto found = accountsOfName("MARIA JOSÉ", kDay, kDay);
        QVERIFY(found);
        QCOMPARE(found->open.size(), 3);
        QCOMPARE(found->toPay.format("###,##0.00"), QString("100,00"));
        QCOMPARE(found->toReceive.format("###,##0.00"), QString("250,50"));
        // Received sums what was paid, 75,00, not the account's 80,00.
        QCOMPARE(found->received.format("###,##0.00"), QString("75,00"));
        QCOMPARE(nameCells(found->open[0], false).mid(2, 2), QStringList({"100,00", ""}));
        QCOMPARE(nameCells(found->open[1], false).mid(2, 2), QStringList({"", "250,50"}));
        QCOMPARE(nameCells(found->open[2], false).mid(2, 2), QStringList({"", ""}));
        QCOMPARE(nameCells(found->settled[0], true).mid(2, 2), QStringList({"", "75,00"}));
        // Another case of the same letters is another name.
        QCOMPARE(accountsOfName("Maria José", kDay, kDay)->open.size(), 0);

        // Cells that are blank on the screen reach the print table as "0,00": the receive side of
        // the payable row and the amount of the "Outro" row.
        NamePrint p{"20/03/2026", "20/03/2026", "MARIA JOSÉ", {}};
        for (const auto& a : found->open) p.rows << nameCells(a, false);
        QVERIFY(fillNamePrint(p));
        const auto rows = *db::selectRows(kNamePrintFile, "SELECT VALOR, VL, TIPO FROM rela ORDER BY rowid");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(db::text(rows[0], "VL"), QString("0,00"));
        QCOMPARE(db::text(rows[2], "VALOR"), QString("0,00"));
        QCOMPARE(db::text(rows[2], "TIPO"), QString("MARIA JOSÉ"));
    }

    void planSumsTheAccountAmount()
    {
        // Amount and payment differ on purpose: the plan total must be 100,00, not 90,00.
        add(kPayable, "100,00", kDay, kSettled, "FORNECEDOR", "ALUGUEL", "90,00");
        add(kPayable, "50,00", kDay, kOpen, "FORNECEDOR", "ALUGUEL");
        const auto paid = accountsOfPlan(PlanKey::SubAccount, "ALUGUEL", "PAGAS", kDay, kDay);
        QVERIFY(paid);
        QCOMPARE(paid->rows.size(), 1);
        QCOMPARE(paid->total.format("###,##0.00"), QString("100,00"));
        // Group names match by exact case, so "receitas" finds nothing although "RECEITAS" has a
        // settled payable on that day.
        QCOMPARE(accountsOfPlan(PlanKey::Group, "receitas", "PAGAS", kDay, kDay)->rows.size(), 0);
        QCOMPARE(accountsOfPlan(PlanKey::Group, "RECEITAS", "A PAGAR", kDay, kDay)->total.format("###,##0.00"),
                 QString("50,00"));
    }

    void subAccountTotalsForAPeriod()
    {
        // With no accounts stored the result is an empty list, not one zero per sub-account, so a
        // caller must check before indexing.
        QVERIFY(subAccountTotals({"A"}, "A PAGAR", kDay, kDay)->isEmpty());  // no account at all
        add(kPayable, "10,00", kDay, kOpen, "X", "ALUGUEL");
        add(kPayable, "5,00", kDay.addDays(1), kOpen, "X", "ALUGUEL");
        // Differs only in case and must stay out: the day's total is 10,00, not 13,00.
        add(kPayable, "3,00", kDay, kOpen, "X", "aluguel");
        const QStringList subs{"ALUGUEL", "LUZ"};
        const auto day = subAccountTotals(subs, "A PAGAR", kDay, kDay);
        // Totals come back in the order of the names asked for. LUZ has no accounts but still gets
        // its place, and the grid writes its zero as ",00".
        QCOMPARE(gridAmount(day->at(0)), QString("10,00"));
        QCOMPARE(gridAmount(day->at(1)), QString(",00"));
        // The same rows totalled again for a longer period.
        QCOMPARE(gridAmount(subAccountTotals(subs, "A PAGAR", kDay, kDay.addDays(1))->at(0)), QString("15,00"));
    }

    // The enums travel as integers and are cast back in the test. An empty layout marks a
    // combination for which no variant may exist, such as open payables by operation.
    void reportVariants_data()
    {
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("rela");
        QTest::newRow("a pagar venc") << 0 << "RELATÓRIO DE CONTAS A PAGAR" << 0 << "R6" << "RELATÓRIO DE CONTAS A PAGAR - VENCIMENTO.";
        QTest::newRow("a pagar operação") << 0 << "RELATÓRIO DE CONTAS A PAGAR" << 2 << "" << "";
        QTest::newRow("recebidas emissão") << 0 << "RELATÓRIO DE CONTAS RECEBIDAS" << 1 << "R77" << "RELATÓRIO DE CONTAS RECEBIDAS - EMISSÃO.";
        QTest::newRow("pagas operação") << 0 << "RELATÓRIO DE CONTAS PAGAS" << 2 << "R7X" << "RELATÓRIO DE CONTAS PAGAS - OPERAÇÃO.";
        QTest::newRow("plano a receber operação") << 1 << "RELATÓRIO DE CONTAS A RECEBER POR PLANO DE CONTAS" << 2 << "R102"
                                                  << "RELATÓRIO DE CONTAS A RECEBER POR PLANO DE CONTAS - OPERAÇÃO.";
        QTest::newRow("plano pagas venc") << 1 << "RELATÓRIO DE CONTAS PAGAS POR PLANO DE CONTAS" << 0 << "R11"
                                          << "RELATÓRIO DE CONTAS PAGAS POR PLANO DE CONTAS - VENCIMENTO.";
        QTest::newRow("cliente recebidas") << 2 << "RELATÓRIO DE CONTAS RECEBIDAS POR CLIENTE" << 0 << "R13"
                                           << "RELATÓRIO DE CONTAS RECEBIDAS POR CLIENTE";
        // A title that is valid by date must not be accepted when the report is by name.
        QTest::newRow("título de outra tela") << 2 << "RELATÓRIO DE CONTAS PAGAS" << 0 << "" << "";
    }
    void reportVariants()
    {
        QFETCH(int, by);
        QFETCH(QString, title);
        QFETCH(int, order);
        QFETCH(QString, layout);
        QFETCH(QString, rela);
        const auto v = reportVariant(ReportBy(by), title, ReportOrder(order));
        QCOMPARE(v.has_value(), !layout.isEmpty());
        // Layout and title can be read only when a variant exists; the rows without one are
        // settled by the comparison above.
        if (v) {
            QCOMPARE(v->layout, layout);
            QCOMPARE(v->rela, rela);
        }
    }

    void reportPeriodAndOwnRows()
    {
        // Only the first account qualifies: the second is due a day after the period ends, and the
        // third lies inside it but is already settled.
        add(kPayable, "1,00", kDay);
        add(kPayable, "2,00", kDay.addDays(1));
        add(kPayable, "3,00", kDay.addDays(-1), kSettled);
        // Another station's rows stay and are never read.
        {
            db::Transaction tx(kReportFile);
            QVERIFY(tx.exec("INSERT INTO Rela3 (INSTANCE, D4) VALUES ('outra', 'ALHEIA')"));
            QVERIFY(tx.commit());
        }
        const ReportRun r = runOf(ReportBy::Date, "RELATÓRIO DE CONTAS A PAGAR", ReportOrder::Due, kDay.addDays(-5), kDay);
        int n = 0;
        QVERIFY(fillReport(r, &n));
        QCOMPARE(n, 1);
        // Filling twice must replace the rows, not add to them, so one row is still expected.
        QVERIFY(fillReport(r, &n));
        auto rows = workRows();
        QCOMPARE(rows.size(), 1);
        // The table holds amounts as integers in ten-thousandths: 1,00 is stored as 10000.
        QCOMPARE(rows[0].value("D5").toLongLong(), 10000LL);
        QCOMPARE(db::text(rows[0], "RELA"), QString("RELATÓRIO DE CONTAS A PAGAR - VENCIMENTO."));
        QCOMPARE(db::text(rows[0], "DF"), QString("20/03/2026"));
        QVERIFY(rows[0].value("PG").isNull());
        // No variant: the table ends empty.
        QVERIFY(fillReport(std::nullopt));
        QCOMPARE(workRows().size(), 0);
        // Emptying the table removes this instance's rows only; the one left is the row of
        // 'outra'.
        QCOMPARE(db::selectRows(kReportFile, "SELECT * FROM Rela3")->size(), 1);
    }

    void reportByNameAndPlan()
    {
        add(kReceivable, "40,00", kDay, kSettled, "JOÃO", "VENDAS", "41,00");
        // The same name without the tilde is another customer: the report by name leaves it out,
        // while the one by plan lists both.
        add(kReceivable, "50,00", kDay, kSettled, "JOAO", "VENDAS");
        QVERIFY(fillReport(runOf(ReportBy::Name, "RELATÓRIO DE CONTAS RECEBIDAS POR CLIENTE", ReportOrder::Due,
                                 kDay, kDay, "JOÃO")));
        auto rows = workRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(db::text(rows[0], "D8"), QString("VENDAS"));
        QCOMPARE(db::text(rows[0], "D9"), QString("VENDAS"));
        QCOMPARE(db::text(rows[0], "TIPO"), QString("CLIENTE: JOÃO"));
        // The paid 41,00 in ten-thousandths, not the amount of 40,00.
        QCOMPARE(rows[0].value("VP").toLongLong(), 410000LL);
        QVERIFY(fillReport(runOf(ReportBy::Plan, "RELATÓRIO DE CONTAS RECEBIDAS POR PLANO DE CONTAS", ReportOrder::Operation,
                                 kDay, kDay, "VENDAS")));
        rows = workRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(db::text(rows[1], "TIPO"), QString("PLANO DE CONTAS: VENDAS"));
    }

    void settledReportRendersToPdf()
    {
        add(kPayable, "1.234,56", kDay, kSettled, "ÓTICA FORNECEDORA", "COMPRAS", "1.200,00");
        // A name longer than its column, and a centavo.
        add(kPayable, "0,01", kDay, kSettled, "COMPANHIA BRASILEIRA DE ARMAÇÕES E LENTES OFTÁLMICAS LTDA", "COMPRAS");
        QVERIFY(fillReport(runOf(ReportBy::Date, "RELATÓRIO DE CONTAS PAGAS", ReportOrder::Due, kDay, kDay)));
        const QString text = rendered("R7", "-layout");
        QVERIFY2(text.contains("RELATÓRIO DE CONTAS PAGAS - VENCIMENTO."), qPrintable(text));
        QVERIFY(text.contains("ÓTICA FORNECEDORA"));
        QVERIFY(text.contains("1.234,56"));
        QVERIFY(text.contains("1.200,00"));
        QVERIFY(text.contains("20/03/2026"));
        // The spaces around the number matter: they prove that the centavo is written "0,01" on
        // its own, with its leading zero, and not as ",01" or as the tail of a longer amount.
        QVERIFY2(text.contains(QRegularExpression("\\s0,01\\s")) && !text.contains(QRegularExpression("\\s,01\\s")),
                 qPrintable(text));
        // The long name shrinks or wraps inside its column (166 + 40 mm past the 10 mm margin),
        // whole: its last word is drawn there, not cut off past the column's edge.
        const QString boxes = rendered("R7", "-bbox");
        const auto m = QRegularExpression(R"re(xMin="([0-9.]+)"[^>]*xMax="([0-9.]+)"[^>]*>LTDA<)re").match(boxes);
        QVERIFY2(m.hasMatch(), qPrintable(boxes));
        // The box edge in points becomes millimetres and may reach 10 + 166 + 40 = 216 mm, with
        // half a millimetre of tolerance.
        QVERIFY2(m.captured(2).toDouble() * 25.4 / 72 <= 10 + 166 + 40 + 0.5, qPrintable(m.captured(2)));
        // The total stands under its column, here and in R6 (where it stood 24 mm to the left).
        for (const QString& layout : {"R7", "R6"}) {
            // R6 is drawn from the rows already filled for R7; nothing is filled again between the
            // two.
            const QString b = rendered(layout, "-bbox");
            // A word that is not drawn gives -1. Without this check, two missing words would have
            // equal edges and pass the comparison below.
            QVERIFY(rightEdge(b, "1.234,56") > 0);
            // 1.234,56 plus 0,01 gives a total of 1.234,57, which differs from every single
            // amount, so the total and the row above it can be located separately.
            QVERIFY2(std::abs(rightEdge(b, "1.234,57") - rightEdge(b, "1.234,56")) < 0.5,
                     qPrintable(QString("%1: %2 %3").arg(layout).arg(rightEdge(b, "1.234,57")).arg(rightEdge(b, "1.234,56"))));
        }
    }
};

QTEST_MAIN(TestAccountReports)
#include "test_account_reports.moc"

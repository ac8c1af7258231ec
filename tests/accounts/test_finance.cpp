// The cash flow and the results statement over the cash book, the banks and the accounts, with
// their screens, the detail of the flow and the results print down to the PDF.
#include "accounts/core/accounts.h"
#include "accounts/core/finance.h"
#include "accounts/ui/demo.h"
#include "accounts/ui/fluxo.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/format.h"
#include "common/testing/plans.h"
#include "common/testing/screens.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace accounts;
using namespace testing;

namespace {

// Posts one entry through cash::postEntry, so the test sees a row as a real posting leaves it. The
// amount is text in the local format, such as "100,00", and must be one Money::parse accepts,
// because the result is dereferenced unchecked. A failing QVERIFY here leaves only this helper:
// the failure is recorded, but the calling test runs on.
void cashEntry(const QString& op, const QString& amount, const QDate& date)
{
    cash::Entry e;
    e.date = date;
    e.operation = op;
    e.amount = *Money::parse(amount);
    e.history = "Lançamento";
    QVERIFY(cash::postEntry(e));
}

// Appends one account and commits it at once. With kSettled only the mark is set, no paid amount
// is filled in, so a statement that lists 40,00 for such an account took it from its amount.
void account(const QString& op, const QString& amount, const QDate& due, const QString& mark = kOpen,
             const QString& history = "Conta")
{
    // appendAccount works inside the caller's transaction and answers an empty text on failure.
    // Nothing stays in the file unless the commit is reached.
    db::Transaction tx(kAccountsFile);
    Account a;
    a.operation = op;
    a.due = due;
    a.amount = *Money::parse(amount);
    a.history = history;
    a.mark = mark;
    QVERIFY(!appendAccount(tx, a).isEmpty());
    QVERIFY(tx.commit());
}

// Adds one movement, always on bank account "0001"; the amount is unsigned and the kind alone
// makes it a credit or a debit.
void bank(const QString& kind, const QString& amount, const QDate& due)
{
    db::Transaction tx(cash::kMovementsFile);
    cash::BankMovement m;
    m.account = "0001";
    m.kind = kind;
    m.due = due;
    m.amount = *Money::parse(amount);
    QVERIFY(!cash::appendBankMovement(tx, m).isEmpty());
    QVERIFY(tx.commit());
}

// Reads the model's display text instead of the stored values, so comparisons pin the formatting
// of dates and amounts as well as the figures.
QStringList gridRow(QWidget* s, const char* grid, int r)
{
    auto* m = child<QTableView>(s, grid)->model();
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c) out << m->index(r, c).data().toString();
    return out;
}

// Counts the rows the model has loaded so far, which in a grid read by pages can be fewer than the
// rows that exist.
int rows(QWidget* s, const char* grid) { return child<QTableView>(s, grid)->model()->rowCount(); }

// Only fills in the two bounds, as dd/MM/yyyy text. The figures stay as they were until the caller
// clicks Command1.
void setDates(QWidget* s, const QString& from, const QString& to)
{
    child<QLineEdit>(s, "A2")->setText(from);
    child<QLineEdit>(s, "A3")->setText(to);
}

// Needs the pdftotext tool on the path. "-layout" keeps the columns in place and the final "-"
// sends the text to standard output. If the tool can't start, the result is empty and the caller's
// search for words fails.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test slot runs in a program folder of its own, so the expected figures count only what that
// slot posts. Core functions are called directly for exact values, and the screens are opened for
// the text they show.
class TestFinance : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
private slots:
    // QtTest calls this before every slot. When the folder can't be made the check fails here and
    // the slot itself is not run.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    // Runs after every slot, also after a failed one, so no rows are carried into the next.
    void cleanup() { m_folder.reset(); }

    // One day: the opening is the cash to the end of that day plus the banks; the overdue open
    // accounts come in and go out on it.
    void flowOfOneDay()
    {
        const QDate d(2024, 6, 10);
        cashEntry(cash::kCredit, "100,00", d.addDays(-3));
        cashEntry(cash::kDebit, "15,00", d);
        bank(cash::kCredit, "500,00", d.addDays(-1));
        bank(cash::kDebit, "50,00", d);
        // Falls one day after the period, so it must stay out of the 535,00 opening.
        bank(cash::kCredit, "999,00", d.addDays(1));
        account(kReceivable, "40,00", d.addDays(-30));
        account(kPayable, "25,00", d);
        // Already settled, so its 70,00 must not join the 40,00 expected in.
        account(kReceivable, "70,00", d.addDays(-2), kSettled);
        // Collects the messages the screens show, so the slot can check at its end that there were
        // none.
        PrompterScope p;
        auto s = open<fluxo>();
        QCOMPARE(textOf(s.get(), "A2"), dates::today());
        setDates(s.get(), "10/06/2024", "10/06/2024");
        click(s.get(), "Command1");
        QCOMPARE(rows(s.get(), "Grid1"), 1);
        // Opening: cash 100,00 - 15,00 = 85,00 plus banks 500,00 - 50,00 = 450,00 gives 535,00.
        // Then 40,00 comes in and 25,00 goes out, which closes the day at 550,00.
        QCOMPARE(gridRow(s.get(), "Grid1", 0), (QStringList{"10/06/2024", "535,00", "40,00", "25,00", "550,00"}));
        QCOMPARE(textOf(s.get(), "T3"), QString("550,00"));
        QCOMPARE(textOf(s.get(), "T1"), QString("40,00"));
        QCOMPARE(textOf(s.get(), "BB"), QString("450,00"));
        QCOMPARE(textOf(s.get(), "CC"), QString("85,00"));
        // The expected text is "25" without decimals, unlike the fields around it; the comparison
        // is of the exact text.
        QCOMPARE(textOf(s.get(), "PP"), QString("25"));
        QCOMPARE(textOf(s.get(), "RR"), QString("0,00"));
        QVERIFY(p->shown.isEmpty());
    }

    // A later day takes its own cash and open accounts; the overdue receivable counts once.
    void flowOverDays()
    {
        const QDate d(2024, 6, 10);
        account(kReceivable, "40,00", d.addDays(-5));
        account(kReceivable, "12,50", d.addDays(2));
        cashEntry(cash::kCredit, "10,00", d.addDays(1));
        cashEntry(cash::kDebit, "4,00", d.addDays(1));
        // Nothing is posted up to the first day, so the flow opens at zero and closes its days at
        // 40,00, 46,00, 58,50 and 58,50.
        const auto f = cashFlow(d, d.addDays(3));
        QVERIFY(f);
        // Both bounds count: the 10th to the 13th makes four rows, including the last, on which
        // nothing moves.
        QCOMPARE(f->days.size(), 4);
        QCOMPARE(f->days[0].in.toString(), QString("40,00"));
        QCOMPARE(f->days[1].in.toString(), QString("10,00"));
        QCOMPARE(f->days[1].out.toString(), QString("4,00"));
        // Days are chained: each later one starts from the closing before it, so a mistake in one
        // day would carry on to the final closing.
        QCOMPARE(f->days[2].opening, f->days[1].closing);
        QCOMPARE(f->days[2].in.toString(), QString("12,50"));
        QCOMPARE(f->days[3].in.toString(), QString("0,00"));
        // 40,00 + 10,00 + 12,50 = 62,50 in; less the 4,00 out, the period closes at 58,50.
        QCOMPARE(f->totalIn.toString(), QString("62,50"));
        QCOMPARE(f->closing.toString(), QString("58,50"));
        // Only the account due inside the period is in this figure. The overdue 40,00 counts in
        // the first day's movement and in the total, but not here.
        QCOMPARE(f->receivables.toString(), QString("12,50"));
        QCOMPARE(f->cash.toString(), QString("6,00"));
    }

    // A start after the end gives no row and leaves the totals at "0"; the detail reads the
    // fields as they stand.
    void flowBackwardsAndDetail()
    {
        cashEntry(cash::kCredit, "10,00", QDate(2024, 6, 1));
        bank(cash::kDebit, "3,00", QDate(2024, 5, 1));
        account(kPayable, "7,00", QDate(2024, 5, 2));
        PrompterScope p;
        auto s = open<fluxo>();
        setDates(s.get(), "20/06/2024", "10/06/2024");
        click(s.get(), "Command1");
        QCOMPARE(rows(s.get(), "Grid1"), 0);
        for (const char* t : {"T1", "T2", "T3"}) QCOMPARE(textOf(s.get(), t), QString("0"));
        // The cash posted on 1 June still shows, although the backward period gives no rows.
        QCOMPARE(textOf(s.get(), "CC"), QString("10,00"));

        // Called with the same backward bounds as the screen; it still answers all six lines.
        const auto detail = flowDetail(QDate(2024, 6, 20), QDate(2024, 6, 10));
        QVERIFY(detail);
        QCOMPARE(detail->size(), 6);
        QCOMPARE((*detail)[0].text, QString("Crédito em caixa"));
        QCOMPARE((*detail)[0].amount.toString(), QString("10,00"));
        // The bank debit is listed as a plain 3,00, without a sign.
        QCOMPARE((*detail)[2].amount.toString(), QString("3,00"));
        QCOMPARE((*detail)[5].amount.toString(), QString("7,00"));
        // The payable was due on 2 May but is listed on 20 June, the start bound: overdue accounts
        // are placed on the first day.
        QCOMPARE((*detail)[5].day, QDate(2024, 6, 20));

        child<QPushButton>(s.get(), "Command6")->click();
        QVERIFY(p->last().startsWith("Fluxo de caixa é um instrumento gerencial"));
        QCOMPARE(p->last().count("\r\n"), 4);
    }

    // A period of many settled accounts: each grid reads a page as it shows it, the rest in the
    // statement's order (ties on the date by code) as it scrolls; the totals are of every account
    // and the print lists them all.
    void resultsReadAsShown()
    {
        // Odd i makes a payable, so each side gets 450 rows. Only seven due dates are used, so
        // ties are many: i = 1 and i = 15 are both payables of 2 June with codes 000899 and
        // 000885, and the one stored later must be listed first. Amounts are in ten-thousandths,
        // so 10000 * (i + 1) is i + 1 whole units.
        QVERIFY(testing::fillTable(kAccountsFile, kAccountsTable, 900, [](int i) {
            // Codes against the order the rows are stored in, three accounts to a day.
            return QVariantMap{{"CODIGO", QString::number(900 - i).rightJustified(6, '0')},
                               {"D1", i % 2 ? kPayable : kReceivable}, {"D3", QDate(2024, 6, 1 + i % 7).toString(Qt::ISODate)},
                               {"D5", 10000 * (i + 1)}, {"D6", QStringLiteral("Conta %1").arg(i)}, {"BX", kSettled},
                               {"VP", 10000 * (i + 1)}};
        }));
        // An open payable inside the period; the paid list must still hold 450.
        account(kPayable, "1,00", QDate(2024, 6, 3), kOpen, "Aberta");
        // The namespace must be written out: inside this class the plain name finds the test slot
        // resultsStatement, which takes no arguments and hides the function.
        const auto whole = accounts::resultsStatement(QDate(2024, 6, 1), QDate(2024, 6, 30));
        QVERIFY(whole);
        QCOMPARE(whole->paid.size(), 450);
        PrompterScope p;
        auto s = open<demo>();
        setDates(s.get(), "01/06/2024", "30/06/2024");
        click(s.get(), "Command1");
        // Fewer than 450 rows right after the click shows that the grid loaded only a part.
        QVERIFY2(rows(s.get(), "Grid1") < 450, qPrintable(QString::number(rows(s.get(), "Grid1"))));
        // Checked before any scrolling, so these totals can't have been added up from the loaded
        // rows.
        QCOMPARE(textOf(s.get(), "T1"), fmt::money(whole->totalPaid));
        QCOMPARE(textOf(s.get(), "T2"), fmt::money(whole->totalReceived));
        for (const auto& [grid, listed] : {std::pair{"Grid1", &whole->paid}, std::pair{"Grid2", &whole->received}}) {
            // Fetching until the model has no more stands in for scrolling to the end. Every row
            // is then compared with the full statement, which would show a row skipped, repeated
            // or out of order where two pages meet.
            auto* m = child<QTableView>(s.get(), grid)->model();
            while (m->canFetchMore({})) m->fetchMore({});
            QCOMPARE(m->rowCount(), int(listed->size()));
            for (int r = 0; r < m->rowCount(); ++r)
                QCOMPARE(gridRow(s.get(), grid, r), (QStringList{dates::toDisplay(listed->at(r).due), listed->at(r).history,
                                                                 listed->at(r).amount.format("###,###.00")}));
        }
        // The hook answers success in place of the output device, so the print runs without a
        // printer.
        const auto previous = report::setDeviceHook([](const report::Request&) { return db::Result::success(); });
        // A fresh screen whose grids have not been scrolled: the print must list every account
        // without relying on the rows the grids hold.
        auto again = open<demo>();
        setDates(again.get(), "01/06/2024", "30/06/2024");
        click(again.get(), "Command1");
        click(again.get(), "Command2");
        // Put back before the checks, because a failing check returns at once and would leave the
        // hook set for later slots.
        report::setDeviceHook(previous);
        QVERIFY(p->shown.isEmpty());
        // 450 paid + 450 received + one heading row for each list = 902. Rows are filtered by
        // instance, as the print table is keyed by it.
        QCOMPARE(db::selectText(kResultsPrintFile, "SELECT COUNT(*) FROM a1 WHERE INSTANCE = ?", {workrows::instanceId()}),
                 QString("902"));
    }

    // A failed read shows the storage message and leaves every figure at zero.
    void flowReadFails()
    {
        cashEntry(cash::kCredit, "10,00", QDate::currentDate());
        // Connections are closed first so that none keeps the file open while it is removed; the
        // next read has to open it again.
        db::closeAll();
        QVERIFY(QFile::remove(datafolder::dbPath(cash::kMovementsFile)));
        PrompterScope p;
        auto s = open<fluxo>();
        click(s.get(), "Command1");
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(rows(s.get(), "Grid1"), 0);
        // The cash book itself is intact and holds 10,00, yet the field shows zero: one failed
        // read holds back every figure, not just those of the banks.
        QCOMPARE(textOf(s.get(), "CC"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "T3"), QString("0"));
        auto d = open<demo>();
        click(d.get(), "Command1");
        QCOMPARE(p->shown.size(), 2);
        QCOMPARE(textOf(d.get(), "CC"), QString("0,00"));
        QCOMPARE(textOf(d.get(), "T3"), QString("0,00"));
    }

    // Empty dates cover 01/01/1900 to 30/12/2999; cash of 50 in and 20 out gives 30; a zero bank
    // balance shows ",00"; settled accounts are chosen by due date and count their amount.
    void resultsStatement()
    {
        // These dates lie near the two ends of the default period, so the 30,00 is reached only if
        // the empty bounds really widen that far.
        cashEntry(cash::kCredit, "50,00", QDate(1950, 1, 1));
        cashEntry(cash::kDebit, "20,00", QDate(2990, 1, 1));
        PrompterScope p;
        auto s = open<demo>();
        // An empty date field still holds its slashes and blanks; with the blanks removed only
        // "//" is left.
        QCOMPARE(textOf(s.get(), "A2").remove(' '), QString("//"));
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "A2"), QString("01/01/1900"));
        QCOMPARE(textOf(s.get(), "A3"), QString("30/12/2999"));
        QCOMPARE(textOf(s.get(), "CC"), QString("30,00"));
        QCOMPARE(textOf(s.get(), "BB"), QString(",00"));
        QCOMPARE(textOf(s.get(), "T3"), QString("30,00"));

        account(kReceivable, "100,00", QDate(2024, 6, 5), kSettled, "Venda parcial");
        account(kPayable, "40,00", QDate(2024, 6, 1), kSettled, "Aluguel");
        // Due one day before the period starts, while the bank credit below falls one day after it
        // ends; neither may count.
        account(kPayable, "99,00", QDate(2024, 5, 31), kSettled, "Antes do período");
        account(kPayable, "11,00", QDate(2024, 6, 2), kOpen, "Aberta");
        bank(cash::kCredit, "5,00", QDate(2024, 7, 1));
        setDates(s.get(), "01/06/2024", "30/06/2024");
        click(s.get(), "Command1");
        QCOMPARE(rows(s.get(), "Grid1"), 1);
        QCOMPARE(gridRow(s.get(), "Grid1", 0), (QStringList{"01/06/2024", "Aluguel", "40,00"}));
        QCOMPARE(gridRow(s.get(), "Grid2", 0), (QStringList{"05/06/2024", "Venda parcial", "100,00"}));
        QCOMPARE(textOf(s.get(), "T1"), QString("40,00"));
        QCOMPARE(textOf(s.get(), "T2"), QString("100,00"));
        QCOMPARE(textOf(s.get(), "CC"), QString("0,00"));
        // 100,00 received - 40,00 paid = 60,00. The cash entries of 1950 and 2990 now lie outside
        // the period and add nothing.
        QCOMPARE(textOf(s.get(), "T3"), QString("60,00"));

        report::Request run;
        // Keeps a copy of the request the screen builds, to be run again below. The lambda writes
        // to a local by reference, so it must be taken off before this slot ends.
        const auto previous = report::setDeviceHook([&](const report::Request& r) {
            run = r;
            return db::Result::success();
        });
        click(s.get(), "Command2");
        report::setDeviceHook(previous);
        QVERIFY(p->shown.isEmpty());
        QCOMPARE(run.layout, QString("TMPRE"));
        const auto work = *db::selectRows(kResultsPrintFile, "SELECT * FROM a1 WHERE INSTANCE = ? ORDER BY N",
                                          {workrows::instanceId()});
        // Two headings with one account under each, in the order of N.
        QCOMPARE(work.size(), 4);
        QCOMPARE(work[0]["X2"].toString(), QString("CONTAS PAGAS"));
        // A heading row leaves these columns null rather than empty or zero.
        QVERIFY(work[0]["X7"].isNull() && work[0]["DI"].isNull());
        QCOMPARE(work[1]["X4"].toString(), QString("40,00"));
        QCOMPARE(work[1]["A1"].toString(), QString("60,00"));
        QCOMPARE(work[1]["DI"].toString(), QString("01/06/2024"));
        QCOMPARE(work[2]["X2"].toString(), QString("CONTAS RECEBIDAS"));
        QCOMPARE(work[3]["X8"].toString(), QString("100,00"));

        // The captured request is run again with only its output changed, so the PDF comes from
        // what the screen itself asked for.
        run.output = report::Output::Pdf;
        // The directory and the PDF in it are deleted at the end of the slot, so the text has to
        // be read before that.
        QTemporaryDir out;
        run.pdfPath = out.filePath("tmpre.pdf");
        QVERIFY(report::run(run).ok);
        const QString text = pdfText(run.pdfPath);
        QVERIFY2(text.contains("CONTAS RECEBIDAS") && text.contains("Venda parcial") && text.contains("RESULTADO:") &&
                     text.contains("60,00") && text.contains("Período: 01/06/2024 a 30/06/2024"),
                 qPrintable(text));
    }

    // Enter goes from one period bound to the other and on to "< Busca", never onto the calendar
    // buttons beside the dates.
    void enterWalksTheDates()
    {
        auto s = open<fluxo>();
        child(s.get(), "A2")->setFocus();
        // Lets pending events run, so the focus has arrived before the walk starts.
        settle();
        QStringList walked;
        // The walk lists the starting field too, which is why A2 is expected first.
        for (QWidget* w : enterWalk(s.get(), 4)) walked << w->objectName();
        QCOMPARE(walked.mid(0, 2), QStringList({"A2", "A3"}));
        QVERIFY(!walked.contains("Command3") && !walked.contains("Command4"));
    }
};

// The screens are widgets and need the full application object this macro creates.
QTEST_MAIN(TestFinance)
#include "test_finance.moc"

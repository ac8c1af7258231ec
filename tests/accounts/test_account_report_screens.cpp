// The report screens by date and by account plan as the user drives them: the bounds typed or left
// empty, the three answers to the preview question, and the refusals that leave the work table as
// it was.
#include "accounts/core/reports.h"
#include "accounts/screens.h"
#include "accounts/ui/accreports.h"
#include "cash/core/plan.h"

#include "common/core/instance.h"
#include "common/core/printerport.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/plans.h"
#include "common/testing/screens.h"
#include "common/ui/screens.h"
#include "registries/core/people.h"
#include "shell/core/users.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace accounts;
using namespace testing;

namespace {

const QDate kDay(2026, 3, 20);

void add(const QString& operation, const QString& amount, const QDate& due, const QString& name = "MARIA")
{
    db::Transaction tx(kAccountsFile);
    Account a;
    a.operation = operation;
    a.issued = due.addDays(-30);
    a.due = due;
    a.document = "NF 1";
    a.amount = *Money::parse(amount);
    a.history = "HISTÓRICO";
    a.subAccount = "VENDAS";
    a.name = name;
    a.mark = kOpen;
    appendAccount(tx, a);
    QVERIFY(tx.commit());
}

QList<QVariantMap> ownRows()
{
    return *db::selectRows(kReportFile, "SELECT * FROM Rela3 WHERE INSTANCE = ? ORDER BY rowid", {workrows::instanceId()});
}

std::unique_ptr<QWidget> reportScreen(const char* name, const QString& title)
{
    std::unique_ptr<QWidget> w(ui::createScreen(QString::fromLatin1(name)));
    if (auto* s = qobject_cast<ReportScreen*>(w.get())) s->setTitle(title);
    w->show();
    settle();
    return w;
}

} // namespace

class TestAccountReportScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> folder;
    QList<report::Request> sent;

private slots:
    void initTestCase() { accounts::registerScreens(); }
    void init()
    {
        shell::useMinimalHashCost();
        folder = std::make_unique<ProgramFolder>();
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
        sent.clear();
        report::setDeviceHook([this](const report::Request& r) {
            sent << r;
            return db::Result{};
        });
    }
    void cleanup()
    {
        report::setDeviceHook({});
        folder.reset();
    }

    // By date: what the bounds become, which answer prints where, and that the table keeps what
    // the last fill wrote whatever the answer.
    void byDate_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("order");  // the order button chosen
        QTest::addColumn<QString>("from");   // typed start, empty for never filled
        QTest::addColumn<int>("answer");     // ui::Answer, -1 for no question asked
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("startShown");
        QTest::addColumn<int>("output");  // report::Output sent, -1 for nothing sent
        QTest::newRow("start never filled, Cancel")
            << "RELATÓRIO DE CONTAS A PAGAR" << "T1" << "" << int(ui::Answer::Cancel) << 2 << "30/12/1900" << -1;
        QTest::newRow("typed start, Yes previews")
            << "RELATÓRIO DE CONTAS A PAGAR" << "T1" << "20/03/2026" << int(ui::Answer::Yes) << 1 << "20/03/2026"
            << int(report::Output::Preview);
        // By issue date the account due the day after was issued within the period.
        QTest::newRow("No goes to the printer")
            << "RELATÓRIO DE CONTAS A PAGAR" << "T2" << "" << int(ui::Answer::No) << 3 << "30/12/1900"
            << int(report::Output::Printer);
        QTest::newRow("open payables by operation: no report")
            << "RELATÓRIO DE CONTAS A PAGAR" << "T4" << "" << -1 << 0 << "30/12/1900" << -1;
    }
    void byDate()
    {
        QFETCH(QString, title);
        QFETCH(QString, order);
        QFETCH(QString, from);
        QFETCH(int, answer);
        QFETCH(int, rows);
        QFETCH(QString, startShown);
        QFETCH(int, output);
        add(kPayable, "10,00", QDate(1950, 6, 1));
        add(kPayable, "20,00", kDay);                // due on the end date: listed
        add(kPayable, "30,00", kDay.addDays(1));     // the day after: not
        add(kReceivable, "40,00", kDay);             // the other side: not
        // A row of an earlier run of this station, gone after any fill.
        {
            db::Transaction tx(kReportFile);
            QVERIFY(tx.exec("INSERT INTO Rela3 (INSTANCE, D4) VALUES (?, 'ANTERIOR')", {workrows::instanceId()}));
            QVERIFY(tx.commit());
        }
        PrompterScope p;
        if (answer >= 0) p->answer(ui::Answer(answer));
        auto s = reportScreen(kImpeCon2, title);
        child<QLineEdit>(s.get(), "a2")->setText(from);
        child<QLineEdit>(s.get(), "A3")->setText("20/03/2026");
        child<QRadioButton>(s.get(), qPrintable(order))->setChecked(true);
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "a2"), startShown);
        const auto table = ownRows();
        QCOMPARE(table.size(), rows);
        for (const QVariantMap& r : table) {
            QCOMPARE(db::text(r, "DI"), startShown);
            QVERIFY(db::text(r, "D4") != "ANTERIOR");
        }
        QCOMPARE(p->messages().size(), answer >= 0 ? 1 : 0);
        QCOMPARE(sent.size(), output >= 0 ? 1 : 0);
        if (output >= 0) QCOMPARE(int(sent[0].output), output);
        QVERIFY(p->answers.empty());
    }

    // The sub-account totals print: closing the printer dialog still shows the report.
    void planTotalsPreviewAfterAClosedPrinterDialog()
    {
        PrompterScope p;
        p->answers.push_back(false);  // the printer dialog closed
        auto s = reportScreen(kPla, {});
        click(s.get(), "Command1");
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(p->shown[0].kind, QString("printer"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].layout, QString("PC"));
        QCOMPARE(int(sent[0].output), int(report::Output::Preview));
    }

    // A plan list that cannot be read is said when the screen opens, and a group whose sub-accounts
    // cannot be read keeps the list shown, not an empty one totalled 0,00.
    void planListsSayAFailedRead_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("file");
        QTest::newRow("BUSPLA groups") << kBuspla << "CG.mdb";
        QTest::newRow("BUSPLA sub-accounts") << kBuspla << "GRUPO.mdb";
        QTest::newRow("PLA groups") << kPla << "CG.mdb";
        QTest::newRow("IMPECON3 sub-accounts") << kImpeCon3 << "GRUPO.mdb";
        // The name lists: customers, suppliers and carriers, each said when it cannot be read.
        for (const char* screen : {kConclie, kImpeCon4})
            for (const char* file : {"Cada.Mdb", "FORNEx.MDB", "TRAN.mdb"})
                QTest::addRow("%s %s", screen, file) << QString::fromLatin1(screen) << QString::fromLatin1(file);
    }
    void planListsSayAFailedRead()
    {
        QFETCH(QString, screen);
        QFETCH(QString, file);
        PrompterScope p;
        testing::FileLock lock(file);
        QVERIFY(lock.ok());
        auto s = reportScreen(qPrintable(screen), {});
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(int(p->shown[0].icon), int(ui::Icon::Critical));
        QVERIFY(!p->last().isEmpty());
    }
    void planTotalsKeepTheListWhenSubAccountsFail()
    {
        PrompterScope p;
        QVERIFY(cash::addGroup("DESPESAS").ok);
        QVERIFY(cash::addSubAccount("DESPESAS", "ALUGUEL").result.ok);
        auto s = reportScreen(kPla, {});
        child<QComboBox>(s.get(), "D6")->setCurrentIndex(0);
        auto* group = child<QComboBox>(s.get(), "A1");
        group->setFocus();
        group->setEditText("DESPESAS");
        child<QLineEdit>(s.get(), "a2")->setFocus();
        settle();
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{"ALUGUEL"});
        {
            testing::FileLock lock("GRUPO.mdb");
            QVERIFY(lock.ok());
            group->setFocus();
            group->setEditText("DESPESAS");
            child<QLineEdit>(s.get(), "a2")->setFocus();
            settle();
            QCOMPARE(p->shown.size(), 1);
            QCOMPARE(int(p->shown[0].icon), int(ui::Icon::Critical));
        }
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{"ALUGUEL"});
    }

    // "&Seleciona" on the three report screens asks for the page printer, not the receipt one.
    void selectPicksThePagePrinter_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("por data") << QString::fromLatin1(kImpeCon2);
        QTest::newRow("por plano") << QString::fromLatin1(kImpeCon3);
        QTest::newRow("por cliente") << QString::fromLatin1(kImpeCon4);
    }
    void selectPicksThePagePrinter()
    {
        QFETCH(QString, screen);
        PrompterScope p;
        p->answers.push_back(true);
        auto s = reportScreen(qPrintable(screen), {});
        click(s.get(), "Command2");
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(p->shown[0].kind, QString("printer"));
        QVERIFY(p->shown[0].title != QString("Impressora de cupons"));
        QVERIFY(printerport::receiptQueue().isEmpty());
    }

    // By plan: no plan entry chosen says so and leaves the table as it was.
    void byPlanWithoutEntry()
    {
        add(kPayable, "10,00", kDay);
        {
            db::Transaction tx(kReportFile);
            QVERIFY(tx.exec("INSERT INTO Rela3 (INSTANCE, D4) VALUES (?, 'ANTERIOR')", {workrows::instanceId()}));
            QVERIFY(tx.commit());
        }
        PrompterScope p;
        auto s = reportScreen(kImpeCon3, "RELATÓRIO DE CONTAS A PAGAR POR PLANO DE CONTAS");
        child<QComboBox>(s.get(), "A1")->setEditText(QString());
        click(s.get(), "Command1");
        QCOMPARE(p->messages(), QStringList{"Selecione o Plano de Contas."});
        const auto table = ownRows();
        QCOMPARE(table.size(), 1);
        QCOMPARE(db::text(table[0], "D4"), QString("ANTERIOR"));
        QVERIFY(sent.isEmpty());
    }

    // The customer/supplier boxes read the customers as they show them (a registry of years holds
    // a million), the suppliers and carriers after the last one; a name beyond the first page is
    // found by typing and chosen as before.
    void nameBoxesReadAsShown()
    {
        QVERIFY(fillTable("Cada.Mdb", "CADA", 450, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(4, '0')},
                               {"A1", QStringLiteral("CLIENTE %1").arg(i + 1, 3, 10, QChar('0'))}};
        }));
        QVERIFY(fillTable(registries::kSupplierFile, "CLI", 1, [](int) { return QVariantMap{{"A1", "1"}, {"A2", "FORNECEDOR ÓTICO"}}; }));
        QVERIFY(fillTable(registries::kCarrierFile, "CLI", 1, [](int) { return QVariantMap{{"A1", "1"}, {"A2", "TRANSPORTADORA RÁPIDA"}}; }));
        add(kReceivable, "10,00", QDate::currentDate(), "CLIENTE 440");
        add(kReceivable, "20,00", QDate::currentDate(), "CLIENTE 441");
        PrompterScope p;
        const auto conclie = reportScreen(kConclie, {});
        const auto byName = reportScreen(kImpeCon4, "RELATÓRIO DE CONTAS A RECEBER POR CLIENTE");
        for (const auto& [screen, field] : {std::pair{conclie.get(), "D9"}, std::pair{byName.get(), "A1"}}) {
            auto* box = child<QComboBox>(screen, field);
            QVERIFY2(box->count() > 0 && box->count() < 450, qPrintable(QString::number(box->count())));
            QCOMPARE(box->itemText(0), QString("CLIENTE 001"));
            QVERIFY(box->currentText().isEmpty());
            box->setFocus();
            typeText(box, "transp");
            QCOMPARE(box->currentText(), QString("TRANSPORTADORA RÁPIDA"));
            box->setEditText(QString());
            typeText(box, "cliente 44");
            QCOMPARE(box->currentText(), QString("CLIENTE 440"));
            QAbstractItemModel* list = box->model();
            while (list->canFetchMore({})) list->fetchMore({});
            QCOMPARE(box->count(), 452);
            QCOMPARE(box->itemText(449), QString("CLIENTE 450"));
            QCOMPARE(box->itemText(450), QString("FORNECEDOR ÓTICO"));
            QCOMPARE(box->itemText(451), QString("TRANSPORTADORA RÁPIDA"));
        }
        QVERIFY(p->messages().isEmpty());
        click(conclie.get(), "Command1");
        QCOMPARE(child<QTableWidget>(conclie.get(), "Grid1")->rowCount(), 1);
        QCOMPARE(textOf(conclie.get(), "D12"), QString("10,00"));
        p->answer(ui::Answer::Yes);
        click(byName.get(), "Command1");
        QCOMPARE(sent.size(), 1);
        const auto rows = ownRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(db::text(rows[0], "TIPO"), QString("CLIENTE: CLIENTE 440"));
    }
};

QTEST_MAIN(TestAccountReportScreens)
#include "test_account_report_screens.moc"

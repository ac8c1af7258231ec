// The order and budget screens as the shop uses them: the number each numbering mode shows,
// the date rules, the seller on clearing, the customer block's look-ups and credit warning,
// "Inclui no Cadastro", and Esc closing only the screen.
#include "accounts/core/accounts.h"
#include "common/datafolder.h"
#include "common/testing/screens.h"
#include "common/ui/fields.h"
#include "common/testing/testing.h"
#include "orders/core/documents.h"
#include "orders/ui/documentscreen.h"
#include "registries/core/customer.h"
#include "shell/core/session.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>

using namespace orders;
using namespace testing;

namespace {

void customer(const QString& name, const QMap<QString, QString>& more = {})
{
    registries::CustomerForm f;
    f["A1"] = name;
    for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
    QVERIFY(registries::saveCustomer(f, QStringLiteral("Ótica")).result.ok);
}

void receivable(const QString& name, const QString& amount)
{
    db::Transaction tx(accounts::kAccountsFile);
    accounts::Account a;
    a.operation = accounts::kReceivable;
    a.issued = a.due = QDate(2026, 12, 1);
    a.amount = *Money::parse(amount);
    a.name = name;
    QVERIFY(!accounts::appendAccount(tx, a).isEmpty());
    QVERIFY(tx.commit().ok);
}

QString today() { return QDate::currentDate().toString("dd/MM/yyyy"); }

} // namespace

class TestDocumentScreens : public QObject {
    Q_OBJECT
private slots:
    void numberByMode()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto order = open<Pedido>();
        QCOMPARE(textOf(order.get(), "NP"), QString("00001"));
        QCOMPARE(textOf(order.get(), "RD"), kLocalMode);
        auto budget = open<ORCA>();
        QCOMPARE(textOf(budget.get(), "NP"), QString("00001"));
        // "REDE" chosen on the order screen shows at the budget screen's next clearing.
        order->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(order.get()));
        child<QTabWidget>(order.get(), "SSTab1")->setCurrentIndex(2);
        fill(order.get(), "RD", "REDE");
        QCOMPARE(numberingMode().value, kNetworkMode);
        QCOMPARE(textOf(budget.get(), "NP"), QString("00001"));
        click(budget.get(), "Command4");
        QCOMPARE(textOf(budget.get(), "NP"), QString());
        QCOMPARE(textOf(budget.get(), "RD"), kNetworkMode);
        auto again = open<Pedido>();
        QCOMPARE(textOf(again.get(), "NP"), QString());
        // Any other text is refused and nothing is stored.
        order->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(order.get()));
        child<QTabWidget>(order.get(), "SSTab1")->setCurrentIndex(2);
        fill(order.get(), "RD", "OUTRO");
        QCOMPARE(prompts->last(), kUnknownOption);
        QCOMPARE(numberingMode().value, kNetworkMode);
    }

    void datesAndSeller()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shell::setSession("CARLOS", {});
        auto order = open<Pedido>();
        QCOMPARE(textOf(order.get(), "A3"), today());
        QCOMPARE(textOf(order.get(), "A18"), QString("CARLOS"));
        fill(order.get(), "A3", "31/02/2026");
        QCOMPARE(textOf(order.get(), "A3"), today());
        fill(order.get(), "VD", "31/02/2026");
        QCOMPARE(textOf(order.get(), "VD").remove('/').trimmed(), QString());
        child<QTabWidget>(order.get(), "SSTab1")->setCurrentIndex(2);
        fill(order.get(), "A18", "");
        click(order.get(), "Command4");
        QCOMPARE(textOf(order.get(), "A18"), QString("CARLOS"));
        auto budget = open<ORCA>();
        QCOMPARE(textOf(budget.get(), "A18"), QString());
        click(budget.get(), "Command4");
        QCOMPARE(textOf(budget.get(), "A18"), QString());
        shell::logout();
    }

    void customerBlock()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        customer("ANA", {{"A32", "120,00"}, {"A9", "RUA A"}, {"A10", "CASA"}});
        customer("BLOQUEADO", {{"A4", "5555-0000"}, {"A42", "S"}});
        receivable("ANA", "100,00");
        receivable("ANA", "50,00");
        auto s = open<Pedido>();
        fill(s.get(), "A1", "ANA");
        QCOMPARE(textOf(s.get(), "SL"), QString("150,00"));
        QCOMPARE(textOf(s.get(), "A9"), QString("RUA A  CASA"));
        QCOMPARE(prompts->last(), kOverCredit);
        // An unknown name after a customer with a limit is checked against none.
        fill(s.get(), "A1", "DESCONHECIDO");
        QCOMPARE(textOf(s.get(), "A32"), QString("0,00"));
        // A blocked customer reached by phone is refused.
        click(s.get(), "Command4");
        const int before = prompts->messages().size();
        fill(s.get(), "A4", "5555-0000");
        QCOMPARE(prompts->messages().size(), before + 1);
        QCOMPARE(prompts->last(), kBlockedCustomer);
        QCOMPARE(textOf(s.get(), "A1"), QString());
    }

    void creditLimitNotReached()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        customer("ANA", {{"A32", "150,00"}});
        receivable("ANA", "100,00");
        receivable("ANA", "50,00");
        auto s = open<ORCA>();
        fill(s.get(), "A1", "ANA");
        QCOMPARE(textOf(s.get(), "SL"), QString("150,00"));
        QVERIFY(!prompts->messages().contains(kOverCredit));
    }

    void addCustomer()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        db::setBusyTimeout(100);
        auto s = open<Pedido>();
        fill(s.get(), "A1", "NOVA CLIENTE");
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), kCustomerAdded);
        QCOMPARE(db::text(*registries::customerByField("A1", "NOVA CLIENTE"), "CODIGO"), QString("0001"));
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), kNameRegistered);
        fill(s.get(), "A1", "OUTRA");
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-cada");
        other.setDatabaseName(datafolder::dbPath(registries::kCustomerFile));
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("lock-cada");
        QVERIFY(!registries::customerByField("A1", "OUTRA"));
    }

    // The budget's customer box reads a whole name, as the order's does, though the right
    // column stands beside it.
    void customerBoxShowsTheName()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        for (QWidget* s : {static_cast<QWidget*>(new ORCA), static_cast<QWidget*>(new Pedido)}) {
            std::unique_ptr<QWidget> keep(s);
            s->show();
            settle();
            auto* name = child<QComboBox>(s, "A1");
            const int need = name->fontMetrics().horizontalAdvance(ui::kNameSample);
            QVERIFY2(name->lineEdit()->width() >= need,
                     qPrintable(QString("%1: %2 px for %3").arg(s->objectName()).arg(name->lineEdit()->width()).arg(need)));
        }
    }

    void escapeClosesOnlyThisScreen()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QWidget other;
        other.show();
        auto s = open<Pedido>();
        QTest::keyClick(s.get(), Qt::Key_Escape);
        settle();
        QVERIFY(!s->isVisible());
        QVERIFY(other.isVisible());
    }
};

QTEST_MAIN(TestDocumentScreens)
#include "test_document_screens.moc"

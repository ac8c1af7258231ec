// The customer block: look-ups by each key with the blocked refusal, the credit check against the
// open receivables, the supplier fill, and the typed customer added to the registry.
#include "accounts/core/accounts.h"
#include "common/datafolder.h"
#include "common/testing/testing.h"
#include "orders/core/customerblock.h"
#include "registries/core/customer.h"
#include "registries/core/suppliers.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace orders;

namespace {

// Saves through the registry, so the record gets its code there; the first customer in a new
// folder is 0001. On failure the registry's message is shown in the test log.
void customer(const QString& name, const QMap<QString, QString>& more = {})
{
    registries::CustomerForm f;
    f["A1"] = name;
    for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
    const auto r = registries::saveCustomer(f, QStringLiteral("Ótica"));
    QVERIFY2(r.result.ok, qPrintable(r.result.message));
}

// Adds a receivable in its own committed transaction, open unless another mark is given. The
// amount must be text that Money can parse, since the result is dereferenced without a check.
void receivable(const QString& name, const QString& amount, const QString& mark = accounts::kOpen)
{
    db::Transaction tx(accounts::kAccountsFile);
    accounts::Account a;
    a.operation = accounts::kReceivable;
    a.issued = a.due = QDate(2026, 12, 1);
    a.amount = *Money::parse(amount);
    a.name = name;
    a.mark = mark;
    QVERIFY(!accounts::appendAccount(tx, a).isEmpty());
    QVERIFY(tx.commit().ok);
}

// Counts the stored customers, so a test can show that a refused or failed save left no row
// behind.
int customers() { return db::selectText(registries::kCustomerFile, "SELECT COUNT(*) FROM CADA").toInt(); }

} // namespace

class TestCustomerBlock : public QObject {
    Q_OBJECT
private slots:
    // The expected street and CPF depend on the key. Name and code join A9 and A10 with two spaces
    // and punctuate the CPF, while nickname, phone and CPF give both fields as stored. The key
    // travels as an int and is cast back in the test, which spares the enum a metatype
    // declaration.
    void lookUps_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("cpf");
        QTest::newRow("name") << int(BlockKey::Name) << "maria silva" << "RUA A  APTO 2" << "123.456.789-01";
        // The code is typed without its zeros and must still find 0001, just as the name row is
        // typed in lower case.
        QTest::newRow("code") << int(BlockKey::Code) << "1" << "RUA A  APTO 2" << "123.456.789-01";
        QTest::newRow("nickname") << int(BlockKey::Nickname) << "MARIA" << "RUA A" << "12345678901";
        QTest::newRow("phone") << int(BlockKey::Phone) << "3333-4444" << "RUA A" << "12345678901";
        QTest::newRow("cpf") << int(BlockKey::Cpf) << "12345678901" << "RUA A" << "12345678901";
    }
    void lookUps()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, street);
        QFETCH(QString, cpf);
        testing::ProgramFolder folder;
        // A10 and the unpunctuated A24 are there to make the two kinds of fill visible; without
        // them each key would give the same street.
        customer("MARIA SILVA", {{"A2", "MARIA"}, {"A4", "3333-4444"}, {"A9", "RUA A"}, {"A10", "APTO 2"},
                                 {"A24", "12345678901"}, {"A25", "RG1"}, {"A32", "120,00"}});
        const BlockLookUp order = lookUpCustomer(BlockKey(key), typed, BlockScreen::Order);
        QVERIFY(order.found && !order.blocked);
        QCOMPARE(order.fill.value("A1"), QString("MARIA SILVA"));
        QCOMPARE(order.fill.value("A7"), QString("0001"));
        QCOMPARE(order.fill.value("A9"), street);
        QCOMPARE(order.fill.value("A24"), cpf);
        QCOMPARE(order.fill.value("A25"), QString("RG1"));
        // Name and code count as one group here: only they bring A32 to the order screen.
        const bool byName = key == int(BlockKey::Name) || key == int(BlockKey::Code);
        QCOMPARE(order.fill.contains("A32"), byName);
        // The budget screen has no code box and takes A25 only from the other keys.
        const BlockLookUp budget = lookUpCustomer(BlockKey(key), typed, BlockScreen::Budget);
        QVERIFY(!budget.fill.contains("A7"));
        QCOMPARE(budget.fill.contains("A25"), !byName);
    }

    // A blocked customer gives a blocked result with nothing to fill in, so a screen can't pick up
    // data by switching to another key. An unknown or empty name is a different case: it is simply
    // not found.
    void blockedCustomerIsRefusedByEveryKey()
    {
        testing::ProgramFolder folder;
        customer("JOÃO", {{"A2", "JJ"}, {"A4", "9999-0000"}, {"A24", "11122233344"}, {"A42", "S"}});
        for (auto [key, typed] : QList<std::pair<BlockKey, QString>>{{BlockKey::Name, "JOÃO"}, {BlockKey::Code, "1"},
                                                                     {BlockKey::Nickname, "JJ"}, {BlockKey::Phone, "9999-0000"},
                                                                     {BlockKey::Cpf, "11122233344"}}) {
            const BlockLookUp r = lookUpCustomer(key, typed, BlockScreen::Order);
            QVERIFY2(r.blocked && r.fill.isEmpty(), qPrintable(typed));
        }
        QVERIFY(!lookUpCustomer(BlockKey::Name, "NINGUÉM", BlockScreen::Order).found);
        QVERIFY(!lookUpCustomer(BlockKey::Name, "", BlockScreen::Order).found);
    }

    // The open balance is 150,00 for each row. A limit of 120,00 is exceeded, a limit equal to the
    // balance is not, and an empty limit counts as exceeded.
    void creditCheck_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("over");
        QTest::newRow("120,00") << "120,00" << true;
        QTest::newRow("150,00") << "150,00" << false;
        QTest::newRow("none") << "" << true;
    }
    void creditCheck()
    {
        QFETCH(QString, limit);
        QFETCH(bool, over);
        testing::ProgramFolder folder;
        // The balance takes open entries whose name begins with the typed text, whatever its case:
        // 100,00 for ANA plus 50,00 for ANA PAULA. The 70,00 is left out because it is settled,
        // and MARIANA because ANA stands only inside the name.
        receivable("ANA", "100,00");
        receivable("ANA PAULA", "50,00");
        receivable("ANA", "70,00", accounts::kSettled);
        receivable("MARIANA", "30,00");
        const CreditCheck c = orders::creditCheck("Ana", limit);
        QVERIFY(c.error.isEmpty());
        QCOMPARE(c.balance, QString("150,00"));
        QCOMPARE(c.over, over);
    }

    // Supplier fields sit under other keys than the block's, so the fill has to move them: A3 goes
    // to a2, A5 to A4, A14 to A12 and A15 to A13. Copying key for key would put values in the
    // wrong boxes.
    void supplierFill()
    {
        testing::ProgramFolder folder;
        registries::CompanyRecord s;
        s["A2"] = "DISTRIBUIDORA SUL";
        s["A3"] = "SUL";
        s["A5"] = "1111-2222";
        s["A10"] = "AV B";
        s["A14"] = "CURITIBA";
        s["A15"] = "PR";
        QVERIFY(registries::saveCompany(registries::supplierTable(), s, {}).result.ok);
        const CustomerBlock b = orders::supplierFill("DISTRIBUIDORA SUL");
        QCOMPARE(b.value("a2"), QString("SUL"));
        QCOMPARE(b.value("A4"), QString("1111-2222"));
        QCOMPARE(b.value("A12"), QString("CURITIBA"));
        QCOMPARE(b.value("A13"), QString("PR"));
        QVERIFY(orders::supplierFill("OUTRA").isEmpty());
    }

    void addTypedCustomer()
    {
        testing::ProgramFolder folder;
        // A short wait keeps the locked case near the end quick, since that save has to run out of
        // time before it fails.
        db::setBusyTimeout(100);
        // The nickname key is a lower-case a2 in the block but A2 in the stored record, so the
        // save has to translate it.
        CustomerBlock b{{"A1", "PEDRO"}, {"a2", "PEDRINHO"}, {"A4", "1234"}, {"A9", "RUA C"}, {"A24", "99988877766"}};
        const CustomerAdded first = orders::addTypedCustomer(b, BlockScreen::Order);
        QVERIFY2(first.result.ok, qPrintable(first.result.message));
        QCOMPARE(first.code, QString("0001"));
        const auto row = registries::customerByCode("0001");
        QVERIFY(row);
        QCOMPARE(db::text(*row, "A2"), QString("PEDRINHO"));
        // Neither A26 nor the remark in A36 was in the typed block; both are set by the function,
        // and the remark names the order screen it was called for.
        QCOMPARE(db::text(*row, "A26"), QString("CLIENTE"));
        QCOMPARE(db::text(*row, "A36"), QString("Inclusão realizada pelo Pedido."));
        QVERIFY(db::text(*row, "A24").isEmpty());   // the tax numbers are not taken over
        // A name already stored, and an empty name, are refused.
        const CustomerAdded again = orders::addTypedCustomer({{"A1", "pedro"}}, BlockScreen::Budget);
        // The stored name is PEDRO and the typed one pedro, so the duplicate check ignores case.
        QVERIFY(again.refused);
        QCOMPARE(again.result.message, kNameRegistered);
        QCOMPARE(orders::addTypedCustomer({{"A1", " "}}, BlockScreen::Budget).result.message, kCustomerNotFound);
        // Still one row after both refusals: a refused customer leaves nothing behind.
        QCOMPARE(customers(), 1);
        // Under another station's lock nothing is stored and the failure is said.
        {
            // A second connection, opened under its own name on the same file, plays the other
            // station.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-cada");
            other.setDatabaseName(datafolder::dbPath(registries::kCustomerFile));
            QVERIFY(other.open());
            // The exclusive transaction keeps other connections from writing until the rollback
            // below, so the save can't get its lock within the 100 ms.
            QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
            const CustomerAdded locked = orders::addTypedCustomer({{"A1", "CARLA"}}, BlockScreen::Order);
            QVERIFY(!locked.result.ok);
            QCOMPARE(locked.result.message, QString::fromUtf8(db::kNotDone));
            // No code may come back from a failed save, or a caller could refer to a customer that
            // does not exist.
            QVERIFY(locked.code.isEmpty());
            // The lock has to go before the customers are counted again, as that count reads the
            // same file.
            QSqlQuery(other).exec("ROLLBACK");
            other.close();
        }
        // Placed after the block because Qt wants each QSqlDatabase copy and query on a connection
        // destroyed before the connection is removed.
        QSqlDatabase::removeDatabase("lock-cada");
        QCOMPARE(customers(), 1);
    }
};

QTEST_MAIN(TestCustomerBlock)
#include "test_customerblock.moc"

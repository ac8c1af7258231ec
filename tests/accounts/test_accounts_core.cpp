// The accounts table: numbering inside the writer's transaction, what a row stores, the credit
// check of orders and the fleet's document total.
#include "accounts/core/accounts.h"

#include "common/db.h"
#include "common/testing/testing.h"
#include "shell/core/backup.h"

#include <QtTest>

using namespace accounts;

namespace {

// Builds the account in memory only; a row exists after appendAccount and a commit. The amount
// must be text that Money::parse accepts, such as "1.234,56", because its result is dereferenced
// at once. An invalid date passed as due means an account without a due date.
Account receivable(const QString& name, const QDate& due, const char* amount, const QString& mark = kOpen)
{
    Account a;
    a.operation = kReceivable;
    a.issued = QDate(2026, 1, 2);
    a.due = due;
    a.amount = *Money::parse(QString::fromUtf8(amount));
    a.name = name;
    a.mark = mark;
    return a;
}

// Takes the account by value, so the code that appendAccount writes into it stays in the copy. A
// failed commit gives empty text, so a caller comparing the result with the expected code checks
// the commit too.
QString append(Account a)
{
    db::Transaction tx(kAccountsFile);
    const QString code = appendAccount(tx, a);
    return tx.commit() ? code : QString();
}

// Reads outside the tests' own transactions, so callers end theirs first and the count shows what
// was really committed.
int rowCount()
{
    return db::selectText(kAccountsFile, "SELECT COUNT(*) FROM CADA").toInt();
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row. Every case therefore
// starts on a fresh program folder, which is why the first account can be expected to be 000001
// whatever ran before.
class TestAccountsCore : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup() { m_folder.reset(); }

    void storesEveryFieldItWasGiven()
    {
        Account a = receivable(QString::fromUtf8("JOÃO"), QDate(2026, 3, 31), "1.234,56", kSettled);
        a.document = "NF 12"; a.history = "Venda"; a.type = "CHEQUE"; a.subAccount = "VENDAS";
        a.phone = "3333-4444"; a.group = "RECEITAS"; a.paidOn = a.due; a.paid = a.amount;
        // Both files are named when the transaction opens, because the account row and the date
        // log row are committed together.
        db::Transaction tx({kAccountsFile, kDateLogFile});
        QCOMPARE(appendAccount(tx, a), QString("000001"));
        QVERIFY(logDate(tx, a.due));
        QVERIFY(tx.commit());
        // The code is returned and also written into the caller's account, which is why
        // appendAccount needs a modifiable object.
        QCOMPARE(a.code, QString("000001"));
        const auto rows = db::selectRows(kAccountsFile, "SELECT * FROM CADA");
        QVERIFY(rows && rows->size() == 1);
        const QVariantMap r = rows->first();
        // Amounts are stored as whole ten-thousandths: 1.234,56 becomes 1234.56 x 10000 =
        // 12345600. Dates are stored as ISO text.
        const QVariantMap expected{{"CODIGO", "000001"}, {"D1", "Receber"}, {"D2", "2026-01-02"}, {"D3", "2026-03-31"},
                                   {"D4", "NF 12"}, {"D5", 12345600}, {"D6", "Venda"}, {"D7", "CHEQUE"},
                                   {"D8", "VENDAS"}, {"D9", QString::fromUtf8("JOÃO")}, {"D10", "3333-4444"},
                                   {"NOME", ""}, {"GRUPO", "RECEITAS"}, {"BX", "F"}, {"PG", "2026-03-31"},
                                   {"VP", 12345600}};
        // Values are compared as text so that integer and text columns go through one loop. A null
        // would also read as empty text here, so the columns that must be null are checked
        // separately below.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QVERIFY2(r.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));
        for (const char* f : {"DVP", "G1", "G2", "G3"}) QVERIFY2(r.value(f).isNull(), f);
        QCOMPARE(db::selectText(kDateLogFile, "SELECT Dt FROM Dt"), QString("2026-03-31"));
    }

    // An invalid due date must become null in D3, and an account still open must leave its payment
    // date and paid amount null, not zero or empty text.
    void openAccountLeavesSettlementEmpty()
    {
        QCOMPARE(append(receivable("ANA", {}, "10,00")), QString("000001"));
        const auto rows = db::selectRows(kAccountsFile, "SELECT D3, PG, VP, BX FROM CADA");
        QVERIFY(rows && rows->size() == 1);
        QVERIFY(rows->first().value("D3").isNull());
        QVERIFY(rows->first().value("PG").isNull());
        QVERIFY(rows->first().value("VP").isNull());
        QCOMPARE(rows->first().value("BX").toString(), QString("A"));
    }

    // The next code is the greatest present plus one. It is neither the row count plus one nor the
    // first free number: 000001, 000500 and 000002 give 000501.
    void numbering_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList{} << "000001";
        QStringList ten;
        for (int i = 1; i <= 10; ++i) ten << QString::number(i).rightJustified(6, '0');
        QTest::newRow("one to ten") << ten << "000011";
        QTest::newRow("gap keeps the greatest") << QStringList{"000001", "000500", "000002"} << "000501";
        // Six digits are a minimum width, not a limit, so 999999 is followed by 1000000.
        QTest::newRow("past the six digits") << QStringList{"999998", "999999"} << "1000000";
        // As text "999999" sorts after "1000000", so a text maximum would propose 1000000 a second
        // time. Compared as numbers, the greatest is 1000000 and the next 1000001.
        QTest::newRow("seven digits counted as numbers") << QStringList{"999999", "1000000"} << "1000001";
    }
    void numbering()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, next);
        {
            // The inner block ends this transaction before append opens its own on the same file.
            // The rows go in by plain SQL because their codes must be chosen here and not numbered
            // by appendAccount.
            db::Transaction tx(kAccountsFile);
            for (const QString& c : present)
                QVERIFY(tx.exec("INSERT INTO CADA (CODIGO, D1, BX) VALUES (?, 'Pagar', 'A')", {c}));
            QVERIFY(tx.commit());
        }
        QCOMPARE(append(receivable("ANA", QDate(2026, 1, 1), "1,00")), next);
        // One more row than before shows that the new account was added and replaced none of those
        // present.
        QCOMPARE(rowCount(), int(present.size()) + 1);
    }

    // The second number must take account of the first row while that row is still uncommitted, so
    // numbering has to read inside the transaction it is given.
    void twoInOneTransactionTakeConsecutiveCodes()
    {
        db::Transaction tx(kAccountsFile);
        Account a = receivable("ANA", QDate(2026, 1, 1), "1,00");
        // Copied before the first append, so b does not carry the code that a receives.
        Account b = a;
        QCOMPARE(appendAccount(tx, a), QString("000001"));
        QCOMPARE(appendAccount(tx, b), QString("000002"));
        QVERIFY(tx.commit());
        QCOMPARE(rowCount(), 2);
    }

    void rollbackStoresNothing()
    {
        {
            db::Transaction tx(kAccountsFile);
            Account a = receivable("ANA", QDate(2026, 1, 1), "1,00");
            QCOMPARE(appendAccount(tx, a), QString("000001"));
            // Explicit rollback: the code was already handed out, yet no row may remain.
            tx.rollback();
        }
        {
            // A later failure of the same save (here a rule the caller breaks) undoes the account.
            db::Transaction tx(kAccountsFile);
            Account a = receivable("ANA", QDate(2026, 1, 1), "1,00");
            QVERIFY(!appendAccount(tx, a).isEmpty());
            tx.fail(QString::fromUtf8(db::kNotDone));
            QVERIFY(!tx.commit());
        }
        QCOMPARE(rowCount(), 0);
        // Numbers come from the stored rows, so a code given in an undone transaction is free
        // again and 000001 is reused.
        QCOMPARE(append(receivable("ANA", QDate(2026, 1, 1), "1,00")), QString("000001"));
    }

    void creditCheckSumsOpenReceivablesOfNamesBeginningWithTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("total");
        // A period wide enough to hold each dated row below, so these cases depend on the name
        // alone. The row without a due date stays out even here.
        const QDate all1(1800, 1, 1), all2(2800, 1, 1);
        // 50,00 + 100,00 + 200,00: the exact name and the two spellings of the longer one.
        QTest::newRow("name and longer names") << "Ana" << all1 << all2 << "350,00";
        QTest::newRow("case does not matter") << "ana paula" << all1 << all2 << "300,00";
        // The rows due on 1 and 28 February both count, 100,00 + 200,00, while the 50,00 due on 15
        // January falls outside.
        QTest::newRow("period bounds included") << "Ana" << QDate(2026, 2, 1) << QDate(2026, 2, 28) << "300,00";
        // Taken as a pattern, "A%" would match each Ana row; taken literally it matches none.
        QTest::newRow("wildcards typed are literal") << "A%" << all1 << all2 << "0,00";
        QTest::newRow("underscore typed is literal") << "An_" << all1 << all2 << "0,00";
        QTest::newRow("nobody") << "Bruno" << all1 << all2 << "0,00";
        // The row holds "JOÃO". SQLite's built-in case folding covers ASCII only, so this case
        // shows that accented letters are folded as well.
        QTest::newRow("accented name") << QString::fromUtf8("joão") << all1 << all2 << "7,50";
    }
    void creditCheckSumsOpenReceivablesOfNamesBeginningWithTheName()
    {
        QFETCH(QString, name);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, total);
        db::Transaction tx(kAccountsFile);
        // The rows of 1.000,00 must stay out of the sum. Their size makes a wrong inclusion
        // obvious, since no expected total reaches a thousand.
        QList<Account> rows{receivable("Ana", QDate(2026, 1, 15), "50,00"),
                            receivable("ANA PAULA", QDate(2026, 2, 1), "100,00"),
                            receivable("Ana Paula", QDate(2026, 2, 28), "200,00"),
                            receivable("Ana", QDate(2026, 2, 10), "1.000,00", kSettled),   // settled
                            receivable("Mariana", QDate(2026, 2, 10), "1.000,00"),         // contains, not begins
                            receivable("Ana", {}, "1.000,00"),                            // no due date
                            receivable(QString::fromUtf8("JOÃO"), QDate(2026, 5, 1), "7,50")};
        // Same name and a date inside the February period, so only the operation keeps this one
        // out.
        Account payable = receivable("Ana", QDate(2026, 2, 10), "1.000,00");
        payable.operation = kPayable;
        rows << payable;
        for (Account& a : rows) QVERIFY(!appendAccount(tx, a).isEmpty());
        QVERIFY(tx.commit());
        const auto sum = openReceivables(name, from, to);
        QVERIFY(sum);
        QCOMPARE(sum->format("###,##0.00"), total);
    }

    void documentTotalSumsOneDocumentOverAPeriod()
    {
        db::Transaction tx(kAccountsFile);
        // Only the first two rows belong to the total: 100,10 + 0,05 = 100,15. They fall on the
        // first and last day of the period, so both bounds must be included.
        const QList<std::tuple<QString, QDate, const char*, QString>> rows{
            {"ABC1234", QDate(2026, 3, 1), "100,10", kPayable},
            {"abc1234", QDate(2026, 3, 31), "0,05", kPayable},     // the plate in another case
            {"ABC1234", QDate(2026, 3, 20), "7,00", kReceivable},  // the other side
            {"ABC1234", QDate(2026, 4, 1), "1.000,00", kPayable},  // after the period
            {"ABC1235", QDate(2026, 3, 15), "1.000,00", kPayable}, // another plate
            {"ABC12", QDate(2026, 3, 15), "1.000,00", kPayable},   // a prefix of the plate
            {"ABC_234", QDate(2026, 3, 15), "1.000,00", kPayable}}; // no pattern
        for (const auto& [doc, due, amount, side] : rows) {
            Account a = receivable("POSTO", due, amount);
            a.document = doc;
            a.operation = side;
            QVERIFY(!appendAccount(tx, a).isEmpty());
        }
        QVERIFY(tx.commit());
        QCOMPARE(documentTotal(kPayable, "ABC1234", QDate(2026, 3, 1), QDate(2026, 3, 31))->format("###,##0.00"),
                 QString("100,15"));
        // As a pattern the underscore would also match ABC1234 and add its 100,15. The literal
        // text finds one row.
        QCOMPARE(documentTotal(kPayable, "ABC_234", QDate(2026, 3, 1), QDate(2026, 3, 31))->format("###,##0.00"),
                 QString("1.000,00"));
        // No matching row gives a total of zero, not an absent result; absence is kept for a file
        // that cannot be read.
        QCOMPARE(documentTotal(kPayable, "XYZ0000", QDate(2026, 3, 1), QDate(2026, 3, 31))->format("###,##0.00"),
                 QString("0,00"));
    }

    // Two of the five rows qualify: payable, open and due on the given day. The others each miss
    // one condition. The day is passed in, so the result does not depend on the clock.
    void dueTodayCountReadsTheInstalledTable()
    {
        const QDate today(2026, 6, 10);
        db::Transaction tx(kAccountsFile);
        QList<Account> rows;
        for (const auto& [side, due, mark] : QList<std::tuple<QString, QDate, QString>>{
                 {kPayable, today, kOpen}, {kPayable, today, kSettled}, {kReceivable, today, kOpen},
                 {kPayable, today.addDays(1), kOpen}, {kPayable, today, kOpen}}) {
            Account a = receivable("FORNECEDOR", due, "1,00", mark);
            a.operation = side;
            QVERIFY(!appendAccount(tx, a).isEmpty());
        }
        QVERIFY(tx.commit());
        QCOMPARE(shell::payablesDueToday(today), 2);
    }

    void unreadableFileIsReported()
    {
        // Open connections are closed first, so that the file can be removed and the next query
        // has to open it again.
        db::closeAll();
        QVERIFY(QFile::remove(m_folder->path() + "/contas.db"));
        QString error;
        QVERIFY(!openReceivables("Ana", QDate(2026, 1, 1), QDate(2026, 12, 31), &error));
        QVERIFY(!error.isEmpty());
        // Emptied so that the message of the first query cannot satisfy the check on the second.
        error.clear();
        QVERIFY(!documentTotal(kPayable, "ABC1234", QDate(2026, 1, 1), QDate(2026, 12, 31), &error));
        QVERIFY(!error.isEmpty());
    }
};

// No widget is used, so the test runs without a QApplication.
QTEST_GUILESS_MAIN(TestAccountsCore)
#include "test_accounts_core.moc"

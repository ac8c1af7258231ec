// The cash book's posting service and sums, the account plan and the access word, against a
// fresh data folder.
#include "cash/core/accessword.h"
#include "cash/core/entries.h"
#include "cash/core/plan.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "shell/core/users.h"

#include <QtTest>

using namespace cash;

namespace {
Entry entry(const QString& op, const QString& amount, const QDate& date = QDate::currentDate(),
            const QString& plano = {})
{
    Entry e;
    e.date = date;
    e.operation = op;
    e.amount = *Money::parse(amount);
    e.history = QStringLiteral("Histórico");
    e.plano = plano;
    return e;
}

QString post(Entry e)
{
    const db::Result r = postEntry(e);
    return r ? e.codigo : QStringLiteral("falhou: ") + r.message;
}

int entryCount()
{
    return db::selectText(kCashFile, QStringLiteral("SELECT COUNT(*) FROM Cada")).toInt();
}
} // namespace

class TestCashCore : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup() { m_folder.reset(); }

    void storedAsTyped()
    {
        Entry e = entry(kCredit, "1.234,56", QDate(2024, 2, 29), QStringLiteral("Vendas-Balcão."));
        e.document = "123";
        e.type = "DINHEIRO";
        e.nome = "ÓTICA";
        QCOMPARE(post(e), QString("0000001"));
        const auto rows = db::selectRows(kCashFile, "SELECT * FROM Cada");
        QVERIFY(rows && rows->size() == 1);
        const QVariantMap r = rows->first();
        QCOMPARE(r["A1"].toString(), QString("2024-02-29"));
        QCOMPARE(r["A5"].toLongLong(), 12345600LL);
        QCOMPARE(r["A2"].toString(), kCredit);
        QCOMPARE(r["PLANO"].toString(), QString("Vendas-Balcão."));
        QCOMPARE(r["NOME"].toString(), QString("ÓTICA"));
        const auto day = dayEntries(QDate(2024, 2, 29));
        QVERIFY(day && day->size() == 1);
        QCOMPARE(day->first().amount.toString(), QString("1.234,56"));
        QCOMPARE(day->first().document, QString("123"));
    }

    // Numbers: the greatest plus one; a deleted number, the greatest included, is not given again.
    void numbering_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty book") << 0 << "" << "0000001";
        QTest::newRow("after five") << 5 << "" << "0000006";
        QTest::newRow("greatest deleted") << 5 << "0000005" << "0000006";
        QTest::newRow("middle deleted") << 5 << "0000003" << "0000006";
    }
    void numbering()
    {
        QFETCH(int, before);
        QFETCH(QString, deleted);
        QFETCH(QString, next);
        for (int i = 0; i < before; ++i) post(entry(kCredit, "1,00"));
        if (!deleted.isEmpty()) {
            bool found = false;
            QVERIFY(deleteEntry(deleted, &found));
            QVERIFY(found);
        }
        QCOMPARE(post(entry(kDebit, "1,00")), next);
    }

    void deleteMissingEntry()
    {
        bool found = true;
        QVERIFY(deleteEntry("0000009", &found));
        QVERIFY(!found);
    }

    // The entry a screen loaded is deleted only while its number still holds it: deleted
    // elsewhere and the number taken again by another station, that station's entry stays.
    void deleteLoadedEntryOnly()
    {
        Entry mine = entry(kDebit, "10,00");
        QVERIFY(postEntry(mine));
        QVERIFY(deleteEntry(mine.codigo));
        Entry theirs = entry(kCredit, "10,00");
        QVERIFY(postEntry(theirs));
        // A number is never given twice by this program; a copy of the book restored or written
        // by hand can still hold another entry under it.
        {
            db::Transaction tx(kCashFile);
            QVERIFY(tx.exec("UPDATE Cada SET codigo = ? WHERE codigo = ?", {mine.codigo, theirs.codigo}));
            QVERIFY(tx.commit());
        }
        theirs.codigo = mine.codigo;
        bool found = true;
        QVERIFY(deleteLoadedEntry(entrySnapshot(mine), &found));
        QVERIFY(!found);
        QCOMPARE(entryCount(), 1);
        QVERIFY(deleteLoadedEntry(entrySnapshot(theirs), &found));
        QVERIFY(found);
        QCOMPARE(entryCount(), 0);
    }

    // The posting is part of the caller's save: a caller that fails later leaves no entry.
    void postingRollsBackWithTheCaller()
    {
        {
            db::Transaction tx({kCashFile, kGroupFile});
            QVERIFY(tx.ok());
            QCOMPARE(appendEntry(tx, entry(kCredit, "10,00")), QString("0000001"));
            QCOMPARE(appendEntry(tx, entry(kCredit, "10,00")), QString("0000002"));
            tx.fail(QString::fromUtf8(db::kNotDone));
            QVERIFY(!tx.commit());
        }
        QCOMPARE(entryCount(), 0);
        QCOMPARE(post(entry(kCredit, "1,00")), QString("0000001"));
    }

    // Another station holds the write lock past the busy timeout: the posting fails as a whole.
    void lockedByAnotherStation()
    {
        db::setBusyTimeout(200);
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath(kCashFile));
        QVERIFY(other.open());
        {
            QSqlQuery oq(other);
            QVERIFY(oq.exec("BEGIN IMMEDIATE"));
            Entry e = entry(kCredit, "5,00");
            const db::Result r = postEntry(e);
            QVERIFY(!r);
            QCOMPARE(r.message, QString::fromUtf8(db::kNotDone));
            QVERIFY(e.codigo.isEmpty());
            QVERIFY(oq.exec("ROLLBACK"));
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        db::setBusyTimeout(5000);
        QCOMPARE(entryCount(), 0);
    }

    void sums()
    {
        const QDate d(2024, 5, 10);
        QCOMPARE(generalSums()->balance().toString(), QString("0,00"));
        QCOMPARE(daySums(d)->balance().toString(), QString("0,00"));
        for (int i = 0; i < 100; ++i) post(entry(kCredit, "0,01", d));
        QCOMPARE(daySums(d)->credits.toString(), QString("1,00"));
        post(entry(kDebit, "0,30", d));
        post(entry("Outro", "999,00", d));                 // neither word: in neither sum
        post(entry(kCredit, "7,00", d.addDays(-1), "Aluguel"));
        post(entry(kDebit, "2,00", d.addDays(1), "ALUGUEL"));
        const Sums day = *daySums(d);
        QCOMPARE(day.credits.toString(), QString("1,00"));
        QCOMPARE(day.debits.toString(), QString("0,30"));
        QCOMPARE(day.balance().toString(), QString("0,70"));
        QCOMPARE(generalSums()->balance().toString(), QString("5,70"));
        QCOMPARE(balanceUpTo(QDate(1980, 1, 1), d)->toString(), QString("7,70"));
        const Sums plano = *periodSums(d.addDays(-1), d.addDays(1), "aluguel");
        QCOMPARE(plano.credits.toString(), QString("7,00"));
        QCOMPARE(plano.debits.toString(), QString("2,00"));
        QCOMPARE(periodSums(d, d.addDays(1))->balance().toString(), QString("-1,30"));
        // A credit and a debit of one amount leave the general balance as it was.
        post(entry(kCredit, "3,33", d));
        post(entry(kDebit, "3,33", d));
        QCOMPARE(generalSums()->balance().toString(), QString("5,70"));
    }

    void plan()
    {
        QVERIFY(addGroup("despesas fixas"));
        QVERIFY(addGroup("RECEITAS"));
        QCOMPARE(groups(), QStringList({"DESPESAS FIXAS", "RECEITAS"}));
        QCOMPARE(groupExists("Despesas Fixas"), std::optional<bool>(true));
        QCOMPARE(groupExists("Despesas"), std::optional<bool>(false));

        QVERIFY(addSubAccount("DESPESAS FIXAS", "Aluguel").added);
        QVERIFY(addSubAccount("DESPESAS FIXAS", "Água e luz").added);
        QVERIFY(addSubAccount("RECEITAS", "Serviços").added);
        // The same sub-account under another group, in other letters: ignored.
        const AddOutcome again = addSubAccount("RECEITAS", "ALUGUEL");
        QVERIFY(again.result);
        QVERIFY(!again.added);
        // Accents do not count in the order either.
        QCOMPARE(subAccounts(), QStringList({"Água e luz", "Aluguel", "Serviços"}));
        QCOMPARE(subAccountsOf("DESPESAS FIXAS"), QStringList({"Aluguel", "Água e luz"}));
        QCOMPARE(subAccountsOf("despesas fixas"), QStringList());
        QCOMPARE(groupOf("água E LUZ"), QString("DESPESAS FIXAS"));
        QCOMPARE(groupOf("Nenhum"), QString());

        // Deleting a group keeps its sub-accounts.
        QVERIFY(deleteGroup("despesas FIXAS"));
        QCOMPARE(groups(), QStringList({"RECEITAS"}));
        QCOMPARE(groupOf("Aluguel"), QString("DESPESAS FIXAS"));

        QVERIFY(deleteSubAccount("ALUGUEL"));   // not the exact text: stays
        QVERIFY(deleteSubAccount("Aluguel"));
        QCOMPARE(subAccounts(), QStringList({"Água e luz", "Serviços"}));

        QVERIFY(clearPlan());
        QCOMPARE(groups(), QStringList());
        QCOMPARE(subAccounts(), QStringList());
    }

    void accessWord()
    {
        shell::useMinimalHashCost();
        // The installation's word until the shop sets its own, typed in any letters.
        QVERIFY(checkAccessWord("tireluma"));
        QVERIFY(checkAccessWord("TIRELUMA"));
        QVERIFY(!checkAccessWord(""));
        QVERIFY(!checkAccessWord("TIRELUM"));
        QVERIFY(setAccessWord("Caixa Forte"));
        QVERIFY(!checkAccessWord("TIRELUMA"));
        QVERIFY(checkAccessWord("caixa forte"));
        // Never kept in the clear.
        QVERIFY(!datafolder::setting("caixa/senha").contains("CAIXA", Qt::CaseInsensitive));
    }
};

QTEST_GUILESS_MAIN(TestCashCore)
#include "test_cash_core.moc"

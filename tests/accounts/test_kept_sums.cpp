// The sums the cash book, the bank movements and the accounts keep beside their rows: exact to the
// last ten-thousandth after every kind of write, and laid out and filled at start in a folder
// whose files were made before they existed.
#include "accounts/core/accounts.h"
#include "accounts/core/finance.h"
#include "accounts/core/settlement.h"
#include "cash/core/banks.h"
#include "cash/core/cashsearch.h"
#include "cash/core/entries.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

namespace {

// Describes one book to the two functions that turn it into text. The column lists are split on a
// comma and one space, so they must be written exactly that way, and the keys must be the columns
// the kept table groups by.
struct Kept {
    QString file, table, sums, keys, amounts;  // the kept table, its key columns, its summed ones
};
// Built on the first call, so it doesn't depend on the order in which constants of other units are
// initialised. The order of the entries matters: a test below picks the cash book and the accounts
// as 0 and 2.
const QList<Kept>& keptTables()
{
    static const QList<Kept> k{
        {cash::kCashFile, "Cada", "Cada_Dia", "A1, A2", "A5"},
        {cash::kMovementsFile, "BAN", "BAN_Dia", "D4, D2", "D5"},
        {accounts::kAccountsFile, "CADA", "CADA_Dia", "BX, D1, D3", "D5, VP"},
    };
    return k;
}

// The kept sums and a recount from the rows, as comparable text (groups emptied to zero dropped).
QString kept(const Kept& k)
{
    QStringList sums;
    for (const QString& c : k.amounts.split(", ")) sums << c;
    // N is the number of rows behind a group. A group whose rows have all gone may stay with N =
    // 0, while a recount can't produce it, so it is left out. Sorting by the keys puts both texts
    // in the same order.
    const auto rows = db::selectRows(k.file, QStringLiteral("SELECT %1, %2 FROM %3 WHERE N <> 0 ORDER BY %1")
                                                 .arg(k.keys, sums.join(", ") + ", N", k.sums));
    QStringList out;
    for (const QVariantMap& r : rows.value_or(QList<QVariantMap>())) {
        QStringList cells;
        // One line per group, keys first, then sums and count: a cash group reads like
        // "2021-03-01|Crédito|sum|N".
        for (const QString& c : (k.keys + ", " + sums.join(", ") + ", N").split(", ")) cells << r.value(c).toString();
        out << cells.join('|');
    }
    return out.join('\n');
}

// Builds the same text from the book's own rows, without touching the kept table, so equal texts
// mean equal groups, sums and counts.
QString recount(const Kept& k)
{
    QStringList keys, sums;
    // A null key is counted as an empty text and a null amount as zero. The entry without a date
    // therefore belongs to a group with an empty A1, and the kept table has to follow the same
    // rule.
    for (const QString& c : k.keys.split(", ")) keys << QStringLiteral("COALESCE(%1, '') AS %1").arg(c);
    for (const QString& c : k.amounts.split(", ")) sums << QStringLiteral("SUM(COALESCE(%1, 0)) AS %1").arg(c);
    const auto rows = db::selectRows(k.file, QStringLiteral("SELECT %1, %2, COUNT(*) AS N FROM %3 GROUP BY %4 ORDER BY %4")
                                                 .arg(keys.join(", "), sums.join(", "), k.table, k.keys));
    QStringList out;
    for (const QVariantMap& r : rows.value_or(QList<QVariantMap>())) {
        QStringList cells;
        for (const QString& c : (k.keys + ", " + k.amounts + ", N").split(", ")) cells << r.value(c).toString();
        out << cells.join('|');
    }
    return out.join('\n');
}

// Runs one statement in its own transaction, past the services. Whatever happens to the sums is
// then the work of the table's triggers alone. Success is judged at the commit.
bool run(const QString& file, const QString& sql, const QVariantList& params = {})
{
    db::Transaction tx(file);
    tx.exec(sql, params);
    return tx.commit().ok;
}

} // namespace

// Both slots rest on one comparison, kept text against recounted text, repeated after each group
// of writes. One slot starts from a folder that already has the sums, the other from files that
// lack them or have lost a trigger.
class TestKeptSums : public QObject {
    Q_OBJECT
private slots:
    void sumsFollowEveryWrite()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        const QDate first(2021, 3, 1);
        // Postings through the services, then rows written by hand: nulls, odd operations,
        // amounts to the ten-thousandth.
        for (int i = 0; i < 40; ++i) {
            cash::Entry e;
            e.date = first.addDays(i % 7);
            e.operation = i % 3 ? cash::kCredit : cash::kDebit;
            // Amounts that are not whole cents, such as 124458 for 12,4458, would show any
            // rounding on the way into the sums.
            e.amount = Money::fromRaw(123457 + i * 1001);
            QVERIFY(cash::postEntry(e));
        }
        QVERIFY(run(cash::kCashFile, "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('9000001', NULL, 'Crédito', 5)"));
        // An operation that is neither credit nor debit still gets a group of its own, though the
        // general sums must not count it.
        QVERIFY(run(cash::kCashFile, "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('9000002', '2021-03-02', 'Estorno', 7)"));
        QVERIFY(testing::fillTable(cash::kMovementsFile, "BAN", 30, [&](int i) {
            // The sixth movement has no date, which tries the null key in this book too.
            return QVariantMap{{"Codigo", QString::number(i + 1).rightJustified(7, '0')}, {"E1", "0001"},
                               {"D4", i == 5 ? QVariant() : QVariant(first.addDays(i % 4).toString(Qt::ISODate))},
                               {"D2", i % 2 ? cash::kCredit : cash::kDebit}, {"D5", 10001 + i}};
        }));
        QVERIFY(testing::fillTable(accounts::kAccountsFile, accounts::kAccountsTable, 30, [&](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"D1", i % 2 ? accounts::kPayable : accounts::kReceivable},
                               {"D3", first.addDays(i % 5).toString(Qt::ISODate)}, {"D5", 20003 + i},
                               {"VP", i % 4 ? QVariant() : QVariant(999)}, {"BX", accounts::kOpen}};
        }));
        for (const Kept& k : keptTables()) QCOMPARE(kept(k), recount(k));

        // Edits that move a row to another group, change an amount, settle, delete.
        QVERIFY(run(cash::kCashFile, "UPDATE Cada SET A1 = '2021-04-01', A5 = A5 + 3 WHERE codigo <= '0000010'"));
        // This was the only credit without a date. Its old group drops to N = 0 and a debit group
        // with an empty date appears.
        QVERIFY(run(cash::kCashFile, "UPDATE Cada SET A2 = 'Débito' WHERE codigo = '9000001'"));
        bool found = false;
        // The flag tells a real deletion from a call that succeeds with nothing to delete. The
        // code relies on an empty book numbering its postings from 0000001.
        QVERIFY(cash::deleteEntry("0000020", &found));
        QVERIFY(found);
        // Key and amount change in one write: the old amount has to leave the old group and the
        // new one, 1, has to enter the group of 5 May.
        QVERIFY(run(cash::kMovementsFile, "UPDATE BAN SET D4 = '2021-05-05', D5 = 1 WHERE Codigo = '0000003'"));
        QVERIFY(run(cash::kMovementsFile, "DELETE FROM BAN WHERE Codigo > '0000025'"));
        // Settling changes the mark, which is part of the key, so these ten accounts pass from the
        // open groups to the settled ones with their paid amounts filled in.
        QVERIFY(run(accounts::kAccountsFile, "UPDATE CADA SET BX = 'F', VP = D5 WHERE CODIGO <= '000010'"));
        QVERIFY(run(accounts::kAccountsFile, "UPDATE CADA SET D3 = NULL WHERE CODIGO = '000011'"));
        QVERIFY(run(accounts::kAccountsFile, "DELETE FROM CADA WHERE CODIGO = '000012'"));
        for (const Kept& k : keptTables()) QCOMPARE(kept(k), recount(k));

        // A failed save leaves neither its rows nor its sums.
        {
            // The transaction is left without a commit at the end of this block, which undoes the
            // row. The append itself must have succeeded, or there would be nothing to undo.
            db::Transaction tx(cash::kCashFile);
            cash::Entry e;
            e.date = first;
            e.operation = cash::kCredit;
            e.amount = Money::fromRaw(777777);
            QVERIFY(!cash::appendEntry(tx, e).isEmpty());
        }
        for (const Kept& k : keptTables()) QCOMPARE(kept(k), recount(k));

        // The readers give what a recount of the rows gives.
        const auto all = db::selectRows(cash::kCashFile,
                                        "SELECT SUM(CASE A2 WHEN 'Crédito' THEN A5 ELSE 0 END) AS C, "
                                        "SUM(CASE A2 WHEN 'Débito' THEN A5 ELSE 0 END) AS D FROM Cada");
        QVERIFY(all);
        // Compared in raw ten-thousandths, so nothing is lost to formatting. The "Estorno" row
        // counts on neither side.
        const auto general = cash::generalSums();
        QVERIFY(general);
        QCOMPARE(general->credits.raw(), all->first().value("C").toLongLong());
        QCOMPARE(general->debits.raw(), all->first().value("D").toLongLong());
        const auto listed = accounts::listTotals(
            accounts::settledIn(accounts::kPayable, accounts::DateBasis::Due, QDate(1900, 1, 1), QDate(2999, 1, 1)));
        QVERIFY(listed);
        // Five accounts: codes 000001 to 000010 were settled, and the even ones among them are
        // payables.
        QCOMPARE(listed->count, db::selectText(accounts::kAccountsFile,
                                               "SELECT COUNT(*) FROM CADA WHERE BX = 'F' AND D1 = 'Pagar'").toInt());
        // Their paid amounts were copied from D5, so the raw total is 5 * 20003 + (1 + 3 + 5 + 7 +
        // 9) = 100040.
        QCOMPARE(listed->paid.raw(), db::selectText(accounts::kAccountsFile,
                                                    "SELECT SUM(VP) FROM CADA WHERE BX = 'F' AND D1 = 'Pagar'").toLongLong());

        // Wiping a whole book empties its sums.
        QVERIFY(cash::deleteAllEntries());
        QCOMPARE(cash::generalSums()->balance(), Money());
    }

    void anOlderFolderGetsItsSumsAtStart()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // Files laid out before the sums existed: rows, no sums, no triggers.
        for (const Kept& k : {keptTables()[0], keptTables()[2]}) {
            // The triggers go before the table they write to; with only the table gone, the next
            // write to the book would fail.
            for (const char* t : {"inclui", "exclui", "altera"})
                QVERIFY(run(k.file, QStringLiteral("DROP TRIGGER %1_%2").arg(k.sums, t)));
            QVERIFY(run(k.file, QStringLiteral("DROP TABLE %1").arg(k.sums)));
        }
        // Filled while no trigger exists, so nothing records these 50 entries until the layout
        // runs.
        QVERIFY(testing::fillTable(cash::kCashFile, "Cada", 50, [](int i) {
            return QVariantMap{{"codigo", QString::number(i + 1).rightJustified(7, '0')},
                               {"A1", QDate(2019, 1, 1).addDays(i % 9).toString(Qt::ISODate)},
                               {"A2", i % 2 ? cash::kCredit : cash::kDebit}, {"A5", 1000 + i}};
        }));
        QVERIFY(testing::fillTable(accounts::kAccountsFile, accounts::kAccountsTable, 20, [](int i) {
            // The day is a single digit from 1 to 9, so the fixed "0" before it always makes a
            // valid ISO date.
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"D1", accounts::kPayable},
                               {"D3", "2019-02-0" + QString::number(i % 9 + 1)}, {"D5", 500 + i}, {"BX", accounts::kOpen}};
        }));
        // A trigger lost on its own also has its sums counted again.
        QVERIFY(run(cash::kMovementsFile, "DROP TRIGGER BAN_Dia_inclui"));
        // Here the sums table is still present but knows nothing of these ten rows. Finding the
        // table is therefore not enough: the missing trigger must lead to a new count.
        QVERIFY(testing::fillTable(cash::kMovementsFile, "BAN", 10, [](int i) {
            return QVariantMap{{"Codigo", QString::number(i + 1).rightJustified(7, '0')}, {"D4", "2019-03-01"},
                               {"D2", cash::kCredit}, {"D5", 10 + i}};
        }));
        // Dropping the connections makes the layout open the files afresh, as a program start
        // would.
        db::closeAll();
        QVERIFY(datafolder::layOut());
        for (const Kept& k : keptTables()) QCOMPARE(kept(k), recount(k));
        // Only credits and debits were filled in, so the ELSE branch can take every other row as a
        // debit. The raw balance comes to 25: each of the 25 credits is one unit above the debit
        // before it.
        QCOMPARE(cash::generalSums()->balance().raw(),
                 db::selectText(cash::kCashFile, "SELECT SUM(CASE A2 WHEN 'Crédito' THEN A5 ELSE -A5 END) FROM Cada").toLongLong());
        // And keeps them from then on.
        cash::Entry e;
        // This day already has credits from the fill, so the restored trigger has to add to an
        // existing group rather than start one.
        e.date = QDate(2019, 1, 2);
        e.operation = cash::kCredit;
        e.amount = Money::fromRaw(5);
        QVERIFY(cash::postEntry(e));
        for (const Kept& k : keptTables()) QCOMPARE(kept(k), recount(k));
        // A start over files already up to date touches nothing.
        const QString before = kept(keptTables().first());
        // Closed and laid out once more with nothing to repair; a second count added onto the
        // first would double the sums and show in the comparison.
        db::closeAll();
        QVERIFY(datafolder::layOut());
        QCOMPARE(kept(keptTables().first()), before);
    }
};

QTEST_GUILESS_MAIN(TestKeptSums)
#include "test_kept_sums.moc"

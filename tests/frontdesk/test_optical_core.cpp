// The optical order on its stored rows: numbering, the save with what earlier saves posted, the
// number taken meanwhile, the exact-name history and searches, deletion and the list work table.
#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "frontdesk/core/optical.h"

#include <QtTest>

using namespace frontdesk;

namespace {

// Builds a filled-in sheet that passes every required-field check, with k8 + k9 = k7 (50,00 +
// 100,00 = 150,00). Tests change single fields from here; k1, k40 and k49 are the ones whose
// absence the save reports as name, seller and position.
OpticalSheet order(const QString& number, const QString& name = QString::fromUtf8("Maria Conceição"))
{
    OpticalSheet s;
    s["k1"] = name;
    s["k2"] = "05/03/2026";
    s["k3"] = number;
    s["k7"] = "150,00";
    s["k8"] = "50,00";
    s["k9"] = "100,00";
    s["k20"] = "-1,25";
    s["k40"] = "ANA";
    s["k49"] = "LABORATÓRIO";
    return s;
}

// Text that is not a number, the empty text included, becomes 0 through toInt.
int count(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params).toInt();
}

// Gives the parts still to be posted, as if the user answered Yes to each question. An empty own
// stands for an order not stored yet; otherwise it is the number the order is stored under, so
// earlier postings are taken off.
PostingParts yes(const OpticalSheet& s, const QString& own)
{
    const PostingPlan p = opticalPostingPlan(s, own);
    // QVERIFY2 expands to a bare return on failure, which does not compile in a function returning
    // a value. The lambda confines that return, so a failed plan is reported and the parts are
    // still handed back.
    [&] { QVERIFY2(p.result.ok, qPrintable(p.result.message)); }();
    return p.parts;
}

} // namespace

// QtTest runs each private slot as one test and feeds it the rows of the slot with the same name
// plus _data. Each test that stores something opens its own ProgramFolder first, which is why the
// expected numbers can start again at 0000001.
class TestOpticalCore : public QObject {
    Q_OBJECT
private slots:
    void numbersAreSevenDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one digit") << "7" << "0000007";
        QTest::newRow("letters dropped") << "1a2" << "0000012";
        QTest::newRow("empty") << "" << "";
        // Seven digits is a minimum width: an eighth digit is kept, not cut.
        QTest::newRow("wide") << "12345678" << "12345678";
        // The text holds an ASCII 1, an Arabic-Indic 2 and a Devanagari 3. Unicode counts all
        // three as decimal digits, so a filter built on QChar::isDigit would let them into the
        // number; just the ASCII one may stay.
        QTest::newRow("other scripts' digits dropped") << QString::fromUtf8("1٢३") << "0000001";
        QTest::newRow("only other digits") << QString::fromUtf8("٧") << "";
    }
    void numbersAreSevenDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(opticalNumberText(typed), shown);
    }

    void proposalFollowsTheHighestNumber()
    {
        testing::ProgramFolder folder;
        QCOMPARE(proposedOpticalNumber(), QString("0000001"));
        // The order is stored under the typed 0000099 although 0000001 was proposed, so the next
        // proposal is 99 + 1 = 100, not a count of the rows.
        QVERIFY(saveOpticalOrder(order("0000099"), {}, {}).result.ok);
        QCOMPARE(proposedOpticalNumber(), QString("0000100"));
    }

    void laterSavesPostOnlyWhatIsNew()
    {
        testing::ProgramFolder folder;
        OpticalSheet s = order("0000001");
        PostingParts p = yes(s, {});
        QCOMPARE(p.deposit, Money::fromReais(50));
        QCOMPARE(p.balance, Money::fromReais(100));
        // The empty second argument marks a new order. The number to use for later saves is the
        // one returned, since the save may pick another than the sheet's.
        OpticalSaved r = saveOpticalOrder(s, {}, p);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QCOMPARE(r.number, QString("0000001"));
        // The same order again: nothing new to post, nothing asked.
        p = yes(s, r.number);
        QVERIFY(!p.askDeposit() && !p.askBalance());
        QVERIFY(saveOpticalOrder(s, r.number, p).result.ok);
        // The deposit raised to 80,00: 30,00 more asked about; the balance lowered to 70,00 is
        // not asked about: its receivable follows it.
        s["k8"] = "80,00";
        s["k9"] = "70,00";
        p = yes(s, r.number);
        // 80,00 on the sheet less the 50,00 already in the cash book leaves 30,00.
        QCOMPARE(p.deposit, Money::fromReais(30));
        QVERIFY(!p.askBalance());
        QVERIFY(saveOpticalOrder(s, r.number, p).result.ok);
        QCOMPARE(count(kOpticalFile, "SELECT COUNT(*) FROM OSFE"), 1);
        // Amounts are stored in ten-thousandths, so 50,00 is 500000. The raise adds a second cash
        // row of 300000 and leaves the first one as it was.
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT group_concat(A5, ';') FROM Cada ORDER BY codigo"),
                 QString("500000;300000"));
        // In SQL, joining NULL with || makes the whole text NULL, so the possibly unset A4 goes
        // through ifnull.
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT A3 || '|' || ifnull(A4, '') || '|' || A6 || '|' || PLANO FROM Cada LIMIT 1"),
                 QString::fromUtf8("0000001||Maria Conceição|Receita sinal atendimento."));
        // The receivable was rewritten from 100,00 to 70,00 (700000) and is still open, BX = 'A'.
        QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT D1 || '|' || D4 || '|' || D5 || '|' || D6 || '|' || D9 || '|' || BX FROM CADA"),
                 QString::fromUtf8("Receber|0000001|700000|Recebimento de saldo atendimento|Maria Conceição|A"));
        // The order is found by a number typed without its leading zeros. The values come back in
        // the form they were typed in, the minus sign of k20 included.
        const auto loaded = loadOpticalOrder("1");
        QVERIFY(loaded);
        QCOMPARE(loaded->value("k8"), QString("80,00"));
        QCOMPARE(loaded->value("k2"), QString("05/03/2026"));
        QCOMPARE(loaded->value("k20"), QString("-1,25"));
    }

    // An order of 480,00 saved three times, answering Yes to every question; after each save the
    // cash book and the order's open receivables, worked out by hand.
    void booksFollowTheAmounts()
    {
        testing::ProgramFolder folder;
        // One save and the books expected after it. Deposit and balance are sheet texts; the other
        // three are raw amounts in ten-thousandths, joined by ';' where there are several rows.
        // The steps build on each other, so their order matters.
        struct Step {
            const char* deposit;
            const char* balance;
            const char* asked;   // parts asked about: "deposit|balance"
            const char* cash;    // every cash row
            const char* open;    // every open receivable
        };
        const Step steps[] = {
            // 180 + 300 = 480: both asked, both posted.
            {"180,00", "300,00", "1800000|3000000", "1800000", "3000000"},
            // 230 + 250 = 480: the deposit's 50 more is asked and posted (180 + 50 = 230 in the
            // cash); the receivable becomes 250 without a question (not 300 + 250 = 550 owed).
            {"230,00", "250,00", "500000|0", "1800000;500000", "2500000"},
            // 230 + 0: nothing asked; the receivable goes, the cash keeps 230.
            {"230,00", "0,00", "0|0", "1800000;500000", ""},
            // The balance back to 250: no receivable holds it now, so it is asked again.
            {"230,00", "250,00", "0|2500000", "1800000;500000", "2500000"},
        };
        OpticalSheet s = order("0000001");
        s["k7"] = "480,00";
        QString own;
        for (const Step& st : steps) {
            s["k8"] = st.deposit;
            s["k9"] = st.balance;
            const PostingParts p = yes(s, own);
            // A part that is not asked about is written as 0 whatever amount the plan carries for
            // it, so the comparison covers the question and the amount at once.
            QCOMPARE(QString("%1|%2").arg(p.askDeposit() ? p.deposit.raw() : 0).arg(p.askBalance() ? p.balance.raw() : 0),
                     QString(st.asked));
            const OpticalSaved r = saveOpticalOrder(s, own, p);
            QVERIFY2(r.result.ok, qPrintable(r.result.message));
            // From the second step on, the order is saved under its own number; with own left
            // empty each step would be stored as a further order.
            own = r.number;
            // The rows are sorted in the inner query because an ORDER BY beside group_concat would
            // sort the single result row, not the joined values.
            QCOMPARE(db::selectText(cash::kCashFile, "SELECT group_concat(A5, ';') FROM (SELECT A5 FROM Cada ORDER BY codigo)"),
                     QString(st.cash));
            QCOMPARE(db::selectText(accounts::kAccountsFile,
                                    "SELECT group_concat(D5, ';') FROM (SELECT D5 FROM CADA WHERE BX = 'A' ORDER BY CODIGO)"),
                     QString(st.open));
        }
        // The print reads the order as stored.
        QCOMPARE(loadOpticalOrder(own)->value("k8"), QString("230,00"));
        QCOMPARE(loadOpticalOrder(own)->value("k9"), QString("250,00"));
    }

    // The columns are the new deposit, the new balance and whether the receivable is received
    // before the change. The starting point is 180,00 and 300,00, so the first row lowers the
    // deposit by 30,00 and the other two touch the balance alone.
    void postedAmountsAreNotLowered_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("settleFirst");
        QTest::newRow("sinal reduzido") << "150,00" << "300,00" << false;
        QTest::newRow("saldo recebido e alterado") << "180,00" << "250,00" << true;
        QTest::newRow("saldo recebido e zerado") << "180,00" << "0,00" << true;
    }
    // 180 + 300 posted; then a lower deposit, or a balance moved after its receivable was
    // received, is refused before any question and by the save, and nothing changes.
    void postedAmountsAreNotLowered()
    {
        QFETCH(QString, deposit);
        QFETCH(QString, balance);
        QFETCH(bool, settleFirst);
        testing::ProgramFolder folder;
        OpticalSheet s = order("0000001");
        s["k7"] = "480,00";
        s["k8"] = "180,00";
        s["k9"] = "300,00";
        // The plan is worked out from the sheet before the save runs, then both parts are posted:
        // 180,00 to the cash book and 300,00 as a receivable.
        QVERIFY(saveOpticalOrder(s, {}, yes(s, {})).result.ok);
        if (settleFirst) {
            db::Transaction tx(accounts::kAccountsFile);
            // Puts the receivable in the received state: BX leaves 'A' and VP takes the full
            // amount. From then on the balance can no longer be rewritten to follow the sheet.
            tx.exec("UPDATE CADA SET BX = 'F', VP = D5");
            QVERIFY(tx.commit().ok);
        }
        s["k8"] = deposit;
        s["k9"] = balance;
        const PostingPlan plan = opticalPostingPlan(s, "0000001");
        QCOMPARE(plan.result.message, kOpticalPostedLowered);
        // The save is given no parts to post and still refuses, so the rule does not depend on the
        // caller having looked at the plan.
        const OpticalSaved r = saveOpticalOrder(s, "0000001", {});
        QCOMPARE(r.result.message, kOpticalPostedLowered);
        QCOMPARE(loadOpticalOrder("1")->value("k8"), QString("180,00"));
        // Still 180 x 10000: no correcting row was added to the cash book.
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT SUM(A5) FROM Cada"), QString("1800000"));
        QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT SUM(D5) FROM CADA"), QString("3000000"));
    }

    // A deleted order's number is not given again, by the proposal nor by the save.
    void aDeletedNumberIsNotGivenAgain()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveOpticalOrder(order(proposedOpticalNumber()), {}, {}).result.ok);
        QVERIFY(saveOpticalOrder(order(proposedOpticalNumber()), {}, {}).result.ok);
        // The second argument, which reports whether a row was removed, may be null.
        QVERIFY(deleteOpticalOrder("0000002", nullptr).ok);
        // The highest stored order is now 0000001, yet 0000002 is skipped: the numbering remembers
        // numbers given, beyond the rows that are left.
        QCOMPARE(proposedOpticalNumber(), QString("0000003"));
        // A screen that proposed 0000002 before the deletion saves under the next number.
        const OpticalSaved r = saveOpticalOrder(order("0000002"), {}, {});
        QVERIFY(r.result.ok);
        QCOMPARE(r.number, QString("0000003"));
    }

    void aTakenNumberMovesToTheNext()
    {
        testing::ProgramFolder folder;
        const OpticalSheet first = order("0000042", "Primeiro");
        const OpticalSheet second = order("0000042", "Segundo");
        QVERIFY(saveOpticalOrder(first, {}, {}).result.ok);
        // With an empty own number, a sheet carrying a number in use is a new order to be moved,
        // not an edit of the stored one. The message in renumbered tells the user about the move,
        // and the order stored first keeps its data.
        const OpticalSaved r = saveOpticalOrder(second, {}, {});
        QVERIFY(r.result.ok);
        QCOMPARE(r.number, QString("0000043"));
        QCOMPARE(r.renumbered,
                 QString::fromUtf8("O número 0000042 já foi usado; o atendimento foi gravado com o número 0000043."));
        QCOMPARE(loadOpticalOrder("42")->value("k1"), QString("Primeiro"));
        QCOMPARE(loadOpticalOrder("43")->value("k1"), QString("Segundo"));
    }

    void aPartPostedMeanwhileStoresNothing()
    {
        testing::ProgramFolder folder;
        const OpticalSheet s = order("0000001");
        // Without parts the order is stored and nothing reaches the books, as when both questions
        // are answered No.
        QVERIFY(saveOpticalOrder(s, {}, {}).result.ok);
        const PostingParts asked = yes(s, "0000001");   // both stations see 50,00 unposted
        QVERIFY(saveOpticalOrder(s, "0000001", asked).result.ok);
        // The same parts arrive a second time, but the first save has posted them. The save
        // compares them with the books as they are now and refuses as a whole, so one cash row
        // remains.
        const OpticalSaved late = saveOpticalOrder(s, "0000001", asked);
        QVERIFY(!late.result.ok);
        QCOMPARE(late.result.message, QString::fromUtf8("Operação não realizada."));
        QCOMPARE(count(cash::kCashFile, "SELECT COUNT(*) FROM Cada"), 1);
    }

    // Another station deletes the loaded order, or edits it, between the load and the save.
    void aStaleOrderIsNeitherStoredAgainNorPostedTwice()
    {
        testing::ProgramFolder folder;
        OpticalSheet s = order("0000001");
        s["k8"] = "100,00";
        s["k9"] = "50,00";
        QVERIFY(saveOpticalOrder(s, {}, yes(s, {})).result.ok);
        const std::optional<OpticalSheet> loaded = loadOpticalOrder("1");
        QVERIFY(loaded);
        // The snapshot records the order as this screen loaded it; later calls compare it with the
        // stored row to notice another station's edit.
        const db::Snapshot snap = opticalSnapshot("0000001", *loaded);
        QCOMPARE(count(cash::kCashFile, "SELECT COUNT(*) FROM Cada"), 1);

        // Edited elsewhere: the plan says so before any posting question; the save writes nothing
        // unless told to write over it.
        OpticalSheet other = *loaded;
        other["k44"] = "ARO TITANIO";
        // Only k44 and the total differ; k8 and k9 stay as posted, so this save has nothing to
        // post.
        other["k7"] = "160,00";
        QVERIFY(saveOpticalOrder(other, "0000001", {}).result.ok);
        s["k50"] = QString::fromUtf8("ligar amanhã");
        PostingPlan plan = opticalPostingPlan(s, "0000001", &snap);
        // Being stale is reported apart from the result: the plan itself is valid, and the caller
        // has to look at stale as well.
        QVERIFY(plan.result.ok);
        QCOMPARE(plan.stale, db::Stale::Changed);
        OpticalSaved r = saveOpticalOrder(s, "0000001", {}, &snap);
        QCOMPARE(r.stale, db::Stale::Changed);
        // outcome() joins both answers, so it is not ok here because of stale.
        QVERIFY(!r.outcome().ok());
        QCOMPARE(loadOpticalOrder("1")->value("k44"), QString("ARO TITANIO"));
        // The last argument allows writing over the other station's edit.
        r = saveOpticalOrder(s, "0000001", {}, &snap, true);
        QVERIFY2(r.outcome().ok(), qPrintable(r.result.message));
        QCOMPARE(loadOpticalOrder("1")->value("k50"), QString::fromUtf8("ligar amanhã"));
        // What the save stored is the next comparison's base: saving again asks nothing.
        QCOMPARE(opticalPostingPlan(s, "0000001", &r.stored).stale, db::Stale::No);
        QVERIFY(saveOpticalOrder(s, "0000001", {}, &r.stored).outcome().ok());

        // Deleted elsewhere, with a deposit raised on the screen: not stored again, nothing posted,
        // even by a save whose questions were answered before the deletion.
        s["k8"] = "120,00";
        const PostingParts asked = yes(s, "0000001");
        // 120,00 on the sheet less the 100,00 posted by the first save.
        QCOMPARE(asked.deposit, Money::fromReais(20));
        bool deleted = false;
        QVERIFY(deleteOpticalOrder("0000001", &deleted).ok && deleted);
        QCOMPARE(opticalPostingPlan(s, "0000001", &r.stored).stale, db::Stale::Deleted);
        // No snapshot is needed to notice a deletion: a non-empty own number without a stored row
        // is enough.
        QCOMPARE(opticalPostingPlan(s, "0000001").stale, db::Stale::Deleted);
        // Permission to overwrite covers a changed order, not a deleted one; both values must end
        // in Deleted.
        for (const bool overwrite : {false, true}) {
            const OpticalSaved late = saveOpticalOrder(s, "0000001", asked, &r.stored, overwrite);
            QCOMPARE(late.stale, db::Stale::Deleted);
            QVERIFY(!late.outcome().ok());
        }
        QCOMPARE(count(kOpticalFile, "SELECT COUNT(*) FROM OSFE"), 0);
        // The one row is the 100,00 of the first save, so the 20,00 answered for was not posted.
        QCOMPARE(count(cash::kCashFile, "SELECT COUNT(*) FROM Cada"), 1);
        QCOMPARE(count(accounts::kAccountsFile, "SELECT COUNT(*) FROM CADA"), 1);
    }

    // Each row blanks one field fewer from the front, so the message shows which of the remaining
    // ones is checked first: name, then seller, then position.
    void requiredFieldsInOrder_data()
    {
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("name first") << QStringList{"k1", "k40", "k49"} << "O campo [Nome], não pode ficar em branco.";
        QTest::newRow("seller before position") << QStringList{"k40", "k49"}
                                                << "O campo [Vendedor/Atendente], não pode ficar em branco.";
        QTest::newRow("position") << QStringList{"k49"} << QString::fromUtf8("O campo [Posição], não pode ficar em branco.");
    }
    void requiredFieldsInOrder()
    {
        QFETCH(QStringList, empty);
        QFETCH(QString, message);
        testing::ProgramFolder folder;
        OpticalSheet s = order("0000001");
        // A single space has to count as blank too.
        for (const QString& c : empty) s[c] = " ";
        const OpticalSaved r = saveOpticalOrder(s, {}, {});
        QCOMPARE(r.result.message, message);
        QCOMPARE(count(kOpticalFile, "SELECT COUNT(*) FROM OSFE"), 0);
    }

    void historyAndSearchesCompareExactly()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveOpticalOrder(order("0000001", "Ana Souza"), {}, {}).result.ok);
        // The two names differ in letter case alone, and the seller below ends in a space; the
        // exact comparisons further down depend on both.
        OpticalSheet other = order("0000002", "ana souza");
        other["k2"] = "20/03/2026";
        other["k40"] = "BIA ";
        other["k7"] = "1.250,00";
        QVERIFY(saveOpticalOrder(other, {}, {}).result.ok);
        const auto h = opticalOrdersOf("Ana Souza");
        QVERIFY(h);
        QCOMPARE(h->size(), 1);
        QCOMPARE(h->first().number, QString("0000001"));
        QCOMPARE(h->first().date, QString("05/03/2026"));
        QCOMPARE(h->first().total, QString("150,00"));
        QVERIFY(opticalOrdersOf("ANA SOUZA")->isEmpty());
        const QDate from(2026, 3, 1), to(2026, 3, 31);
        QCOMPARE(searchOpticalOrders(OpticalSearch::Period, from, to, {})->size(), 2);
        // Starting on 6 March drops the order of the 5th and keeps the one of the 20th.
        QCOMPARE(searchOpticalOrders(OpticalSearch::Period, QDate(2026, 3, 6), to, {})->size(), 1);
        // A period whose end lies before its start finds nothing; the dates are not swapped.
        QCOMPARE(searchOpticalOrders(OpticalSearch::Period, to, from, {})->size(), 0);
        QCOMPARE(searchOpticalOrders(OpticalSearch::Customer, from, to, "ana souza")->first().total, QString("1.250,00"));
        // The trailing space is part of the stored seller, so the text without it does not match.
        QVERIFY(searchOpticalOrders(OpticalSearch::Seller, from, to, "BIA")->isEmpty());
        QCOMPARE(searchOpticalOrders(OpticalSearch::Seller, from, to, "BIA ")->size(), 1);
        QCOMPARE(searchOpticalOrders(OpticalSearch::Position, from, to, QString::fromUtf8("LABORATÓRIO"))->size(), 2);
        QVERIFY(searchOpticalOrders(OpticalSearch::Position, from, to, QString::fromUtf8("laboratório"))->isEmpty());
    }

    void deletionLeavesThePostings()
    {
        testing::ProgramFolder folder;
        const OpticalSheet s = order("0000001");
        QVERIFY(saveOpticalOrder(s, {}, yes(s, {})).result.ok);
        bool deleted = false;
        QVERIFY(deleteOpticalOrder("0000001", &deleted).ok);
        QVERIFY(deleted);
        // Deleting an order that is already gone succeeds; the flag goes back to false to tell the
        // two cases apart.
        QVERIFY(deleteOpticalOrder("0000001", &deleted).ok);
        QVERIFY(!deleted);
        QVERIFY(!opticalOrderExists("1"));
        // The deposit's cash row and the receivable outlive the order they came from.
        QCOMPARE(count(cash::kCashFile, "SELECT COUNT(*) FROM Cada"), 1);
        QCOMPARE(count(accounts::kAccountsFile, "SELECT COUNT(*) FROM CADA"), 1);
    }

    void listWorkTableIsRefilled()
    {
        testing::ProgramFolder folder;
        QVERIFY(fillOpticalList("01/03/2026", "31/03/2026", {{"05/03/2026", "0000001", "Ana", "PRONTO", "150,00"},
                                                             {"06/03/2026", "0000002", "Bia", "PRONTO", "0,00"}}).ok);
        // The second fill brings one row after two. A count of 1 shows that the table is emptied
        // before each fill, not appended to.
        QVERIFY(fillOpticalList("01/03/2026", "31/03/2026", {{"05/03/2026", "0000001", "Ana", "PRONTO", "150,00"}}).ok);
        // MIN turns each column into one value, so it can stand beside COUNT(*) in a single result
        // row.
        QCOMPARE(db::selectText(kOpticalListFile, "SELECT COUNT(*) || '|' || MIN(d1) || '|' || MIN(A5) FROM TMP"),
                 QString("1|01/03/2026|150,00"));
    }
};

// No widgets are used, so the main function without a GUI application is enough. The .moc include
// after it is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestOpticalCore)
#include "test_optical_core.moc"

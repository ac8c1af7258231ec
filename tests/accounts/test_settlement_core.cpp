// Settlement, reversal, bulk deletion, the lists and the receipt, through the core: partial
// payments and their re-launched balance, interest that never compounds, a settled account
// refused, a locked cash book that leaves everything as it was, and the receipt's bytes.
#include "accounts/core/settlement.h"

#include "accounts/core/entry.h"
#include "accounts/core/finance.h"
#include "common/dates.h"

#include "cash/core/banks.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "shell/core/users.h"

#include <QSqlQuery>
#include <QtTest>

using namespace accounts;

namespace {

// A fixed day keeps the expected dates independent of the clock. The tests of bank payments and of
// bulk deletion use the current date instead.
const QDate kToday(2026, 3, 20);

// Stores one account in a transaction of its own and returns its code, or an empty text if the
// commit fails. The issue date is 30 days before the due date, and the remaining fields are the
// same for all, so tests can check that they are carried over.
QString add(const QString& operation, const QString& amount, const QDate& due = kToday, const QString& document = "NF 1",
            const QString& mark = kOpen)
{
    db::Transaction tx(kAccountsFile);
    Account a;
    a.operation = operation;
    a.issued = due.addDays(-30);
    a.due = due;
    a.document = document;
    a.amount = *Money::parse(amount);
    a.history = "VENDA A PRAZO";
    a.type = "CHEQUE";
    a.subAccount = "VENDAS";
    a.name = "MARIA JOSÉ";
    a.phone = "3333-4444";
    a.group = "RECEITAS";
    a.mark = mark;
    // A settled account also needs its payment: it is paid in full on its due date, which is what
    // the lists by settlement date look for.
    if (mark == kSettled) {
        a.paid = a.amount;
        a.paidOn = due;
    }
    // The code is known before the commit but returned only after it, so a caller does not get a
    // code that was not stored.
    const QString code = appendAccount(tx, a);
    if (!tx.commit()) return {};
    return code;
}

// Builds the form from the account as it is stored at this moment, paid with the given amount on
// kToday. The code must exist, because the lookup is dereferenced unchecked. Late days are set to
// zero; a test that wants interest sets them itself.
SettlementForm formOf(const QString& code, const QString& paid)
{
    SettlementForm f = formFor(*accountByCode(code), *Money::parse(paid), kToday);
    f.lateDays = 0;
    return f;
}

// Registers the account number 123-4 under code 0001. Forms name the number, and the movement
// stored in E1 carries the code.
void addBank()
{
    cash::BankAccount b;
    b.code = "0001";
    b.texts["B3"] = "ÓTICA";
    b.texts["B4"] = "123-4";
    b.texts["B6"] = "BANCO";
    QVERIFY(cash::saveBankAccount(b, "SEGREDO").result.ok);
}

// A text that is not a number converts to 0, so an expected 0 is weaker evidence than an expected
// positive count.
int count(const QString& file, const QString& sql)
{
    return db::selectText(file, sql).toInt();
}

// The wide date range keeps the due date from excluding a row, and the null position asks for the
// first page, here large enough for the few accounts of a test.
QList<StoredAccount> openList(const QString& operation)
{
    QList<StoredAccount> out;
    const auto page = listPage(openDue(operation, QDate(1900, 1, 1), QDate(2999, 12, 30)), nullptr, 1000);
    for (const ListedRow& r : *page) out << r.account;
    return out;
}

// Keeps the order of the list, so a caller that does not care about order has to sort the result.
QStringList amounts(const QList<StoredAccount>& rows)
{
    QStringList out;
    for (const StoredAccount& a : rows) out << a.amount.toString();
    return out;
}

} // namespace

// Most tests store accounts with add(), build a form with formOf(), pass it to settle, alter,
// reverse or a deletion, and then read the account, bank and cash files back. Commands on a loaded
// account take the db::Snapshot read with it, and the outcome tells whether the stored row still
// matches. Each test has its own program folder, so codes start at 000001 and the expected codes
// depend on the order of the add() calls.
class TestSettlementCore : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;

private slots:
    // Qt Test runs this before each data row too, nine times for the interest table alone, so the
    // hash cost is lowered before the folder is made.
    void init()
    {
        shell::useMinimalHashCost();
        folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
    }
    // Destroying the folder here ends it before the next init makes another.
    void cleanup() { folder.reset(); }

    // The expected value is base x rate / 100 x days, rounded to cents with halves going away from
    // zero on both sides: 0,005 gives 0,01 and -0,005 gives -0,01. Days before the due date are
    // negative and so is their interest.
    void interest_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 % a day for 10 days") << "100,00" << "1" << 10 << "10,00";
        QTest::newRow("three days early") << "100,00" << "1" << -3 << "-3,00";
        QTest::newRow("half a cent up") << "0,50" << "1" << 1 << "0,01";        // 0,005
        QTest::newRow("half a cent down") << "0,50" << "1" << -1 << "-0,01";
        QTest::newRow("below half a cent") << "0,49" << "1" << 1 << "0,00";     // 0,0049
        QTest::newRow("fraction of a rate") << "1.234,56" << "0,33" << 7 << "28,52";  // 28,5183...
        QTest::newRow("no rate") << "100,00" << "0" << 10 << "0,00";
        // The base fits in 64 bits as ten-thousandths (9 x 10^18), but the product, 3.285 x 10^17,
        // would need 3.285 x 10^21. The result has to say that it is out of range instead of
        // wrapping to a plausible amount.
        QTest::newRow("absurd amount") << "900.000.000.000.000,00" << "100" << 365 << "fora do limite";
        QTest::newRow("absurd rate and days") << "100,00" << "99.999.999.999,00" << 2000000000 << "fora do limite";
    }
    void interest()
    {
        QFETCH(QString, base);
        QFETCH(QString, rate);
        QFETCH(int, days);
        QFETCH(QString, expected);
        // The namespace is written out because this test method has the same name and would hide
        // the function.
        QCOMPARE(accounts::interest(*Money::parse(base), *Money::parse(rate), days).toString(), expected);
        // The due date comes first: paid 10 days after it gives 10, and 3 days before it gives -3.
        QCOMPARE(daysLate(QDate(2026, 3, 10), QDate(2026, 3, 20)), 10);
        QCOMPARE(daysLate(QDate(2026, 3, 23), QDate(2026, 3, 20)), -3);
    }

    // 100,00 received with 60,00: settled, and 40,00 open again for the same due date; a payable
    // in the same case is settled with no new row.
    void partialPaymentRelaunchesTheRest()
    {
        const QString r = add(kReceivable, "100,00");
        const QString p = add(kPayable, "100,00");
        // The empty Postings leaves the bank and the cash alone, so just the accounts file
        // changes.
        const WriteOutcome o = settle(formOf(r, "60,00"), {}, kToday);
        QCOMPARE(int(o.outcome), int(Outcome::Done));
        // The two add() calls took 000001 and 000002, so the balance gets the next code.
        QCOMPARE(o.relaunchedCode, QString("000003"));
        const auto settled = accountByCode(r);
        QCOMPARE(settled->mark, kSettled);
        QCOMPARE(settled->paid->toString(), QString("60,00"));
        QCOMPARE(settled->paidOn, kToday);
        const auto balance = accountByCode(o.relaunchedCode);
        QCOMPARE(balance->mark, kOpen);
        QCOMPARE(balance->amount.toString(), QString("40,00"));
        // The balance is a new account that takes over the due date, name, phone and group of the
        // settled one; only the amount owed differs, 100,00 - 60,00.
        QCOMPARE(balance->due, settled->due);
        QCOMPARE(balance->name, settled->name);
        QCOMPARE(balance->phone, QString("3333-4444"));
        QCOMPARE(balance->group, QString("RECEITAS"));
        // A balance has no paid amount at all, unlike a reversed account, which holds 0,00.
        QVERIFY(!balance->paid);
        QCOMPARE(amounts(openList(kReceivable)), QStringList({"40,00"}));

        // A payable paid in part leaves its rest open as well: 100,00 - 60,00 = 40,00.
        const WriteOutcome po = settle(formOf(p, "60,00"), {}, kToday);
        QCOMPARE(int(po.outcome), int(Outcome::Done));
        QCOMPARE(po.relaunchedCode, QString("000004"));
        // Two accounts entered and two balances re-launched.
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 4);
        QCOMPARE(amounts(openList(kPayable)), QStringList({"40,00"}));
        QCOMPARE(accountByCode(po.relaunchedCode)->operation, kPayable);
    }

    // A settled account is not settled again, neither its row nor its postings.
    void settledAccountIsRefused()
    {
        const QString code = add(kReceivable, "100,00");
        // The flags are, in order, the bank, the cash for a payable and the cash for a receivable.
        // This receivable therefore makes one cash entry and no bank movement.
        Postings yes{false, true, true};
        QCOMPARE(int(settle(formOf(code, "100,00"), yes, kToday).outcome), int(Outcome::Done));
        QCOMPARE(count(cash::kMovementsFile, "SELECT COUNT(*) FROM BAN"), 0);
        QCOMPARE(count("Caixa.Mdb", "SELECT COUNT(*) FROM Cada"), 1);
        // The form is built from the account already settled and offers another amount; the
        // refusal must leave the paid amount at 100,00 and the cash book at one entry.
        SettlementForm again = formOf(code, "50,00");
        QCOMPARE(int(settle(again, yes, kToday).outcome), int(Outcome::AlreadySettled));
        QCOMPARE(accountByCode(code)->paid->toString(), QString("100,00"));
        QCOMPARE(count("Caixa.Mdb", "SELECT COUNT(*) FROM Cada"), 1);
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 1);
        // Asking for no postings makes no difference: the mark on the stored account decides.
        QCOMPARE(int(settle(formOf(code, "1,00"), {}, kToday).outcome), int(Outcome::AlreadySettled));
        SettlementForm gone = again;
        // A code that does not exist has an outcome of its own, distinct from an account already
        // settled.
        gone.code = "999999";
        QCOMPARE(int(settle(gone, yes, kToday).outcome), int(Outcome::NotFound));
    }

    // The postings: a payable debits the bank (due date) and the cash; a receivable credits both,
    // its bank movement dated today and cleared; all dated today whatever the settlement date.
    void postings()
    {
        addBank();
        const QString p = add(kPayable, "100,00", QDate(2026, 3, 10));
        const QString r = add(kReceivable, "80,00", QDate(2026, 3, 10));
        // 110,00 is paid on an account of 100,00, so the bank check below shows that the amount
        // paid is posted, not the amount owed.
        SettlementForm pf = formOf(p, "110,00");
        pf.bankAccount = "123-4";
        // A settlement date other than today separates the two dates: the account keeps 1 March,
        // while the postings are dated 20 March.
        pf.paidOn = QDate(2026, 3, 1);
        pf.paymentDocument = "CH 55";
        QCOMPARE(int(settle(pf, {true, true, false}, kToday).outcome), int(Outcome::Done));
        SettlementForm rf = formOf(r, "80,00");
        rf.bankAccount = "123-4";
        // The third flag is off, so the receivable reaches the bank but not the cash book, which
        // ends with the payable's entry alone.
        QCOMPARE(int(settle(rf, {true, true, false}, kToday).outcome), int(Outcome::Done));  // no credit to the cash

        // Ordered by Codigo, row 0 is the payable's movement and row 1 the receivable's, the order
        // in which they were settled.
        const auto bank = db::selectRows(cash::kMovementsFile, "SELECT E1, E2, D1, D2, D3, D4, D5, D6, D20 FROM BAN ORDER BY Codigo");
        QCOMPARE(bank->size(), 2);
        QCOMPARE(db::text(bank->at(0), "E1"), QString("0001"));
        QCOMPARE(db::text(bank->at(0), "D2"), QString("Débito"));
        QCOMPARE(db::text(bank->at(0), "D1"), QString("2026-03-20"));
        // The payable's movement keeps the due date in D4, 10 March, where the receivable's has
        // today.
        QCOMPARE(db::text(bank->at(0), "D4"), QString("2026-03-10"));
        QCOMPARE(Money::fromVariant(bank->at(0).value("D5")).toString(), QString("110,00"));
        QCOMPARE(db::text(bank->at(0), "D20"), QString("CH 55"));
        QCOMPARE(db::text(bank->at(1), "D2"), QString("Crédito"));
        QCOMPARE(db::text(bank->at(1), "D4"), QString("2026-03-20"));
        QCOMPARE(db::text(bank->at(1), "D6"), QString("OK"));
        const auto book = db::selectRows("Caixa.Mdb", "SELECT A1, A2, A3, A4, A5, A6, PLANO FROM Cada");
        QCOMPARE(book->size(), 1);
        QCOMPARE(db::text(book->at(0), "A1"), QString("2026-03-20"));
        QCOMPARE(db::text(book->at(0), "A2"), QString("Débito"));
        // The cash entry's text is the account's history followed by " (*) ", and PLANO takes its
        // subaccount.
        QCOMPARE(db::text(book->at(0), "A6"), QString("VENDA A PRAZO (*) "));
        QCOMPARE(db::text(book->at(0), "PLANO"), QString("VENDAS"));
        QCOMPARE(accountByCode(p)->paidOn, QDate(2026, 3, 1));
    }

    // A payable leaves one book: paid at entry with a bank account, the bank only (100,00);
    // without one, the cash only (30,00); entered open with a bank account, its scheduled debit
    // (200,00), which the settlement through the bank turns into the payment. The cash flow
    // counts the open payable once.
    void bankPaymentDebitedOnce()
    {
        addBank();
        const QDate today = QDate::currentDate();
        const QDate due = today.addDays(5);
        // Enters a payable through saveEntry, as typed text, and returns its code. An empty bank
        // number means that no bank account was given.
        auto typed = [&](const QString& amount, const QString& bank, bool settleNow) {
            TypedAccount t;
            t.operation = kPayable;
            t.issued = dates::toDisplay(today);
            t.due = dates::toDisplay(due);
            t.document = "NF 9";
            t.amount = amount;
            t.history = "ALUGUEL";
            t.bankNumber = bank;
            t.settle = settleNow;
            const EntrySaveOutcome o = saveEntry(t, today);
            // QVERIFY2 expands to a plain return, which a lambda returning a text cannot contain,
            // so it sits in a small void lambda. A failure is recorded, but the outer lambda still
            // goes on to return the code.
            [&] { QVERIFY2(o.result.ok, qPrintable(o.result.message)); }();
            return o.account.code;
        };
        const auto bankRows = [] {
            // Joins the movements in code order into one text. D5 is in ten-thousandths, so
            // dividing by 100 gives cents: 100,00 is stored as 1000000 and reads 10000.
            return db::selectText(cash::kMovementsFile,
                                  "SELECT group_concat(t, ';') FROM (SELECT D2 || ' ' || (D5 / 100) AS t FROM BAN ORDER BY Codigo)");
        };
        typed("100,00", "123-4", true);
        QCOMPARE(bankRows(), QString::fromUtf8("Débito 10000"));
        QCOMPARE(count("Caixa.Mdb", "SELECT COUNT(*) FROM Cada"), 0);
        typed("30,00", {}, true);
        QCOMPARE(bankRows(), QString::fromUtf8("Débito 10000"));
        QCOMPARE(db::selectText("Caixa.Mdb", "SELECT A5 / 100 FROM Cada"), QString("3000"));

        // Saved without settling, the payable still puts a second debit in the bank file at once;
        // it stands for a payment yet to be made.
        const QString open = typed("200,00", "123-4", false);
        QCOMPARE(bankRows(), QString::fromUtf8("Débito 10000;Débito 20000"));
        // Banks: -100,00 paid; the 200,00 scheduled belongs to the open payable, counted once
        // on its due day: closing = cash -30 + bank -100 - payable 200 = -330,00.
        auto flow = cashFlow(today, due);
        QVERIFY(flow);
        // The scheduled 200,00 is left out of the bank figure and appears under payables; with
        // both, the closing would be -530,00.
        QCOMPARE(flow->bank.toString(), QString("-100,00"));
        QCOMPARE(flow->payables.toString(), QString("200,00"));
        QCOMPARE(flow->closing.toString(), QString("-330,00"));

        SettlementForm f = formOf(open, "200,00");
        f.bankAccount = "123-4";
        f.paymentDocument = "TED 7";
        // Only the bank flag is on. The movements stay at two, so settling updates the scheduled
        // one, 0000002, with today's date and the payment document instead of adding a third.
        QCOMPARE(int(settle(f, {true, false, false}, today).outcome), int(Outcome::Done));
        QCOMPARE(bankRows(), QString::fromUtf8("Débito 10000;Débito 20000"));
        QCOMPARE(db::selectText(cash::kMovementsFile, "SELECT D1 || '|' || D20 FROM BAN WHERE Codigo = '0000002'"),
                 dates::toIso(today) + "|TED 7");
        QCOMPARE(count("Caixa.Mdb", "SELECT COUNT(*) FROM Cada"), 1);
        flow = cashFlow(today, due);
        // The 200,00 has moved from payables to the bank: -30 - 300 - 0 is still -330,00, so
        // paying does not change the closing.
        QCOMPARE(flow->bank.toString(), QString("-300,00"));
        QCOMPARE(flow->payables.toString(), QString("0,00"));
        QCOMPARE(flow->closing.toString(), QString("-330,00"));
    }

    // Another station holds the cash book: the account stays open and nothing is posted.
    void lockedCashBookStoresNothing()
    {
        const QString code = add(kReceivable, "100,00");
        // The shorter timeout keeps the failing settlement from waiting long for the lock.
        db::setBusyTimeout(200);
        db::closeAll();
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath("Caixa.Mdb"));
        QVERIFY(other.open());
        {
            QSqlQuery oq(other);
            // Holds SQLite's write lock on the cash book while settle runs; the accounts file is
            // not locked, so it could have been written on its own.
            QVERIFY(oq.exec("BEGIN IMMEDIATE"));
            // Paying 60,00 of 100,00 would also re-launch 40,00, so this settlement has three
            // things to undo: the mark, the balance and the cash entry.
            const WriteOutcome o = settle(formOf(code, "60,00"), {false, true, true}, kToday);
            QCOMPARE(int(o.outcome), int(Outcome::Failed));
            QVERIFY(!o.result.message.isEmpty());
            QVERIFY(oq.exec("ROLLBACK"));
        }
        other.close();
        // The handle is cleared before the connection is removed, after the block above has
        // destroyed its query; Qt would otherwise report the connection as still in use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        db::setBusyTimeout(5000);
        db::closeAll();
        QCOMPARE(accountByCode(code)->mark, kOpen);
        // One account means that no balance of 40,00 was left behind.
        QCOMPARE(count(kAccountsFile, "SELECT COUNT(*) FROM CADA"), 1);
        QCOMPARE(count("Caixa.Mdb", "SELECT COUNT(*) FROM Cada"), 0);
    }

    // Reversing the 60/40 case leaves 60,00 and 40,00 open; a settlement with interest reopens
    // at the amount paid with its settlement date, days, rate and interest kept.
    void reversal()
    {
        const QString r = add(kReceivable, "100,00");
        QCOMPARE(int(settle(formOf(r, "60,00"), {}, kToday).outcome), int(Outcome::Done));
        // The amount passed is what the account will owe once open again, here the 60,00 that was
        // paid. The 40,00 re-launched earlier stays as a separate account.
        QCOMPARE(int(reverse(accountByCode(r)->snapshot, *Money::parse("60,00")).outcome), int(Outcome::Done));
        QStringList open = amounts(openList(kReceivable));
        // The order of the list does not matter here; sorting the texts makes the comparison
        // independent of it.
        open.sort();
        QCOMPARE(open, QStringList({"40,00", "60,00"}));
        const auto reopened = accountByCode(r);
        // A reversal leaves 0,00 and "0" in these fields rather than emptying them.
        QCOMPARE(reopened->paid->toString(), QString("0,00"));
        QCOMPARE(reopened->paymentDocument, QString("0"));
        // Reversed already: a second reversal would replace what it owes.
        QCOMPARE(int(reverse(accountByCode(r)->snapshot, *Money::parse("1,00")).outcome), int(Outcome::NotSettled));
        QCOMPARE(accountByCode(r)->amount.toString(), QString("60,00"));

        const QString p = add(kPayable, "100,00", kToday.addDays(-10));
        SettlementForm f = formOf(p, "110,00");
        // 100,00 at 1 % a day for 10 days is 10,00, hence the 110,00 paid. The values are set by
        // hand because formOf clears the late days.
        f.lateDays = 10;
        f.rate = *Money::parse("1");
        f.interest = *Money::parse("10");
        f.paidOn = kToday;
        QCOMPARE(int(settle(f, {}, kToday).outcome), int(Outcome::Done));
        QCOMPARE(int(reverse(accountByCode(p)->snapshot, *Money::parse("110,00")).outcome), int(Outcome::Done));
        const auto a = accountByCode(p);
        QCOMPARE(a->mark, kOpen);
        // The account now owes 110,00 instead of its first 100,00, because the interest is part of
        // the amount given to reverse.
        QCOMPARE(a->amount.toString(), QString("110,00"));
        QCOMPARE(a->paidOn, kToday);
        QCOMPARE(*a->lateDays, 10);
        QCOMPARE(a->rate->toString(), QString("1,00"));
        QCOMPARE(a->interest->toString(), QString("10,00"));
        // A snapshot with nothing but an unknown key is enough to reach the case where the row
        // does not exist.
        db::Snapshot gone;
        gone.key = "999999";
        QCOMPARE(int(reverse(gone, Money()).outcome), int(Outcome::NotFound));
    }

    // A reversal acts on the account as loaded: reversed and settled again at another station
    // (60,00 of 100,00, 40,00 re-launched) it is refused, and 40,00 stays all that is open.
    void staleReversal()
    {
        const QString code = add(kReceivable, "100,00");
        QCOMPARE(int(settle(formOf(code, "100,00"), {}, kToday).outcome), int(Outcome::Done));
        // Taken after the first settlement, this snapshot is of a settled account paid with
        // 100,00.
        const db::Snapshot loaded = accountByCode(code)->snapshot;
        QCOMPARE(int(reverse(accountByCode(code)->snapshot, *Money::parse("100,00")).outcome), int(Outcome::Done));
        QCOMPARE(int(settle(formOf(code, "60,00"), {}, kToday).outcome), int(Outcome::Done));
        // The account is settled again, so its mark alone would allow the reversal; the snapshot
        // shows the difference. Accepted, it would reopen 100,00 beside the 40,00 and leave 140,00
        // owed on a debt of 100,00.
        QCOMPARE(int(reverse(loaded, *Money::parse("100,00")).outcome), int(Outcome::Changed));
        QCOMPARE(amounts(openList(kReceivable)), QStringList{"40,00"});
        QCOMPARE(accountByCode(code)->mark, kSettled);
    }

    // Altera and Apaga act only on the account as loaded while it is open: one settled meanwhile
    // (60 of 100 received, 40 re-launched) is neither altered nor deleted and its cash entry
    // stays; one changed meanwhile is altered only when the user says so.
    void staleAlterAndDelete()
    {
        const QString code = add(kReceivable, "100,00");
        // Loaded while the account is still open; the settlement that follows makes it out of
        // date.
        const db::Snapshot loaded = accountByCode(code)->snapshot;
        SettlementForm settled = formOf(code, "60,00");
        QCOMPARE(int(settle(settled, {false, true, true}, kToday).outcome), int(Outcome::Done));
        SettlementForm f = formOf(code, "100,00");
        f.operation = kReceivable;
        f.amount = *Money::parse("150,00");
        f.paid = *Money::parse("150,00");
        QCOMPARE(int(alter(f, loaded).outcome), int(Outcome::AlreadySettled));
        // The last argument lets an alteration replace a changed account, as used further down,
        // but it does not get past a settled one.
        QCOMPARE(int(alter(f, loaded, true).outcome), int(Outcome::AlreadySettled));
        QCOMPARE(int(deleteAccount(loaded).outcome), int(Outcome::AlreadySettled));
        const auto after = accountByCode(code);
        QCOMPARE(after->mark, kSettled);
        QCOMPARE(after->amount.toString(), QString("100,00"));
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT COUNT(*) FROM Cada"), QString("1"));
        // An account loaded settled is not altered either.
        QCOMPARE(int(alter(f, after->snapshot).outcome), int(Outcome::AlreadySettled));

        const QString other = add(kPayable, "50,00");
        // Both alterations below start from this snapshot, as two stations that opened the same
        // account would.
        const db::Snapshot before = accountByCode(other)->snapshot;
        SettlementForm elsewhere = formOf(other, "50,00");
        elsewhere.history = "OUTRA ESTAÇÃO";
        QCOMPARE(int(alter(elsewhere, before).outcome), int(Outcome::Done));
        // The form is built after the other alteration, yet it is judged by the older snapshot
        // passed with it, not by the time the form was made.
        SettlementForm mine = formOf(other, "50,00");
        mine.history = "ESTA TELA";
        QCOMPARE(int(alter(mine, before).outcome), int(Outcome::Changed));
        QCOMPARE(accountByCode(other)->history, QString("OUTRA ESTAÇÃO"));
        // With the confirmation given, the same form and snapshot are accepted and this text
        // replaces the other one.
        QCOMPARE(int(alter(mine, before, true).outcome), int(Outcome::Done));
        QCOMPARE(accountByCode(other)->history, QString("ESTA TELA"));
    }

    void alterAndRemove()
    {
        const QString code = add(kPayable, "100,00");
        SettlementForm f = formOf(code, "100,00");
        f.history = "ALUGUEL";
        f.amount = *Money::parse("120,00");
        // Read before the alteration, so it is valid for this alter and out of date for the first
        // deletion below.
        const db::Snapshot loaded = accountByCode(code)->snapshot;
        QCOMPARE(int(alter(f, loaded).outcome), int(Outcome::Done));
        const auto a = accountByCode(code);
        QCOMPARE(a->history, QString("ALUGUEL"));
        QCOMPARE(a->amount.toString(), QString("120,00"));
        QCOMPARE(a->mark, kOpen);
        // The alteration changed the history and the amount; the phone, which the test did not
        // touch, must survive it.
        QCOMPARE(a->phone, QString("3333-4444"));
        // What this alteration stored is what a later command must compare with.
        QCOMPARE(int(deleteAccount(loaded).outcome), int(Outcome::Changed));
        QCOMPARE(int(deleteAccount(a->snapshot).outcome), int(Outcome::Done));
        QVERIFY(!accountByCode(code));
        // Once the row is gone, deleting and altering answer NotFound, not Changed, even with its
        // latest snapshot.
        QCOMPARE(int(deleteAccount(a->snapshot).outcome), int(Outcome::NotFound));
        QCOMPARE(int(alter(f, a->snapshot).outcome), int(Outcome::NotFound));
        // checkForm reports one field and its message. The operation is put back before the
        // history is cleared, so each check meets a single mistake.
        f.operation.clear();
        QCOMPARE(checkForm(f).field, QString("D1"));
        f.operation = kPayable;
        f.history.clear();
        QCOMPARE(checkForm(f).message, QString("O campo [Histórico], não pode ficar em branco."));
    }

    // "CONTAS A PAGAR" from today to today removes only the open payables due today.
    void bulkDeletion()
    {
        const QDate today = QDate::currentDate();
        // Five accounts differ from the target in one respect each: the mark, the due date or the
        // operation. Only the two open payables due today match.
        const QString keepSettled = add(kPayable, "1,00", today, "A", kSettled);
        const QString goes1 = add(kPayable, "2,00", today);
        const QString goes2 = add(kPayable, "3,00", today);
        const QString keepTomorrow = add(kPayable, "4,00", today.addDays(1));
        const QString keepReceivable = add(kReceivable, "5,00", today);
        QCOMPARE(deletionQuestion("CONTAS A PAGAR"),
                 QString("Deseja apagar todas as contas a pagar, dentro do período selecionado?"));
        // Starting at -1 shows that the count is really written by the call.
        int n = -1;
        QVERIFY(deleteAccounts("CONTAS A PAGAR", today, today, &n).ok);
        QCOMPARE(n, 2);
        QVERIFY(!accountByCode(goes1) && !accountByCode(goes2));
        for (const QString& c : {keepSettled, keepTomorrow, keepReceivable}) QVERIFY(accountByCode(c));
        // The other title reaches the settled payable that the first deletion spared; its due date
        // and payment date are both today.
        QVERIFY(deleteAccounts("CONTAS PAGAS", today, today, &n).ok);
        QCOMPARE(n, 1);
        QVERIFY(!accountByCode(keepSettled));
    }

    // Lists page by page in their order, with the count and totals of what they list.
    void listsAndTotals()
    {
        // The amounts go down from 10,00 to 4,00 while the due dates cycle over three days, so the
        // ascending order expected below comes neither from the insertion nor from the dates.
        for (int i = 0; i < 7; ++i) add(kReceivable, QString("%1,00").arg(10 - i), kToday.addDays(i % 3), QString("D%1").arg(i));
        // This payable and the settled receivable after it must stay out of the open receivables;
        // both carry D1 for the document search.
        add(kPayable, "99,00", kToday, "D1");
        add(kReceivable, "50,00", kToday, "D1", kSettled);
        const Listing byAmount = openDue(kReceivable, QDate(1900, 1, 1), QDate(2999, 12, 30), Order::Amount);
        QStringList seen;
        // Holds a copy of the last row, because the page it came from is destroyed at the end of
        // each turn. The next page starts after it: seven rows come as 3, 3 and 1, and an empty
        // page ends the loop.
        std::optional<ListedRow> last;
        for (;;) {
            const auto page = listPage(byAmount, last ? &*last : nullptr, 3);
            QVERIFY(page);
            if (page->isEmpty()) break;
            for (const ListedRow& r : *page) seen << r.account.amount.toString();
            last = page->last();
        }
        QCOMPARE(seen, QStringList({"4,00", "5,00", "6,00", "7,00", "8,00", "9,00", "10,00"}));
        const auto t = listTotals(byAmount);
        QCOMPARE(t->count, 7);
        // 4 + 5 + 6 + 7 + 8 + 9 + 10 = 49, the total of the whole list and not of one page.
        QCOMPARE(t->amount.toString(), QString("49,00"));
        // The document search lists both sides, open only.
        const auto doc = listPage(openOfDocument("D1"), nullptr, 10);
        // The receivable of i = 1 (9,00) and the payable of 99,00; the settled one with the same
        // document is left out.
        QCOMPARE(doc->size(), 2);
        QCOMPARE(listTotals(openOfDocument("D1"))->count, 2);
        const auto settled = listTotals(settledIn(kReceivable, DateBasis::Settlement, kToday, kToday));
        QCOMPARE(settled->count, 1);
        QCOMPARE(settled->paid.toString(), QString("50,00"));
        QCOMPARE(listTotals(settledOfName(kReceivable, "MARIA JOSÉ", kToday, kToday))->count, 1);
        // The name has to match exactly: another case, or two spaces for one, finds nothing.
        QCOMPARE(listTotals(settledOfName(kReceivable, "maria josé", kToday, kToday))->count, 0);
        QCOMPARE(listTotals(settledOfName(kReceivable, "MARIA  JOSÉ", kToday, kToday))->count, 0);
        // Digits are filled with zeros to six places; a text with letters is returned as it is.
        QCOMPARE(paddedCode("12"), QString("000012"));
        QCOMPARE(paddedCode("AB1"), QString("AB1"));
    }

    // The 41 lines, byte for byte: condensed print, the interest added with "(+)".
    void receiptBytes()
    {
        // The amount is given as 1234,5 to show that the receipt formats it itself, as 1.234,50.
        ReceiptFields f{"000012", "JOÃO", "NF 9", "10/03/2026", "20/03/2026", *Money::parse("1234,5"),
                        *Money::parse("10,00"), *Money::parse("1.244,50")};
        const QByteArray bytes = receipt(f, "ÓTICA VISÃO", QDate(2026, 3, 20)).bytes();
        // The final line feed leaves an empty piece after it, so 41 lines split into 42.
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 42);  // 41 lines, each ended by CR LF
        QVERIFY(lines.last().isEmpty());
        for (int i = 0; i < 41; ++i) {
            QVERIFY2(lines[i].startsWith("\x1b\x0f") && lines[i].endsWith('\r'), qPrintable(QString::number(i + 1)));
        }
        // Takes the line number from 1 and strips the two control bytes in front and the CR at the
        // end, three bytes in all.
        const auto text = [&](int n) { return lines[n - 1].mid(2, lines[n - 1].size() - 3); };
        QCOMPARE(text(1), QByteArray(" "));
        // Accented letters are one byte each, Ó as D3 and Ã as C3, not the two bytes of UTF-8.
        QCOMPARE(text(2), QByteArray("  \xd3TICA VIS\xc3O"));
        QCOMPARE(text(4), QByteArray("  COMPROVANTE DE PAGAMENTO - DATA: 20/03/2026"));
        QCOMPARE(text(6), QByteArray("  CONTROLE....000012"));
        QCOMPARE(text(7), QByteArray("  CLIENTE.....JO\xc3O"));
        QCOMPARE(text(8), QByteArray("  NR.DOC......NF 9"));
        QCOMPARE(text(9), QByteArray("  VENCIMENTO..10/03/2026"));
        QCOMPARE(text(10), QByteArray("  DT.PGTO.....20/03/2026"));
        QCOMPARE(text(11), QByteArray("  VLR.PARC....1.234,50(+)"));
        QCOMPARE(text(12), QByteArray("  VLR.JUROS...10,00(+)"));
        QCOMPARE(text(13), QByteArray("  -"));
        QCOMPARE(text(14), QByteArray("  VLR.A PAGAR.1.244,50(=)"));
        QCOMPARE(text(16), QByteArray("  VLR.PAGO....1.244,50"));
        QCOMPARE(text(18), QByteArray(" E POR SER A EXPRESSAO DA VERDADE FIRMAMOS O PRESENTE."));
        // The blank lines are checked too, since they hold the signature block at its place on the
        // paper.
        for (int n : {19, 20, 21, 22, 23, 26, 27, 28, 30, 41}) QCOMPARE(text(n), QByteArray());
        QCOMPARE(text(24), QByteArray(" ----------------------------"));
        QCOMPARE(text(25), QByteArray(" ASS.RESPONSAVEL E CARIMBO"));
        QCOMPARE(text(29), QByteArray("  -"));
    }
};

// The core is tested without widgets, so no GUI application is created; the moc include serves the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestSettlementCore)
#include "test_settlement_core.moc"

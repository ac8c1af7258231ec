// Bank accounts and movements without a window: the access text kept only as a hash, the
// refusals of a save, the services of the accounts screens, the tax and the statement totals.
#include "cash/core/banks.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "shell/core/users.h"

#include <QFile>
#include <QThread>
#include <sodium.h>
#include <QtTest>

using namespace cash;

namespace {

// Builds an account that passes the checks of a save unless a caller blanks a field. The access
// text is not part of it: saveBankAccount takes that apart. Rate and limit are dereferenced
// without a check, so they have to be amounts that Money::parse can read.
BankAccount account(const QString& code, const QString& number, const QString& bank = "BANCO DO BRASIL",
                    const QString& rate = "0", const QString& limit = "0")
{
    BankAccount a;
    a.code = code;
    a.texts["B3"] = "JOÃO DA SILVA";
    a.texts["B4"] = number;
    a.texts["B6"] = bank;
    a.taxRate = *Money::parse(rate);
    a.limit = *Money::parse(limit);
    a.opened = QDate(2020, 3, 15);
    return a;
}

// toInt() turns text that is not a number into 0, so the SQL has to select a single number.
int count(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params).toInt();
}

// The one date serves as both operation and due date. The movement gets no number here;
// appendBankMovement hands that out. The amount must be one that Money::parse can read.
BankMovement movement(const QString& accountCode, const QString& kind, const QString& amount, const QDate& due)
{
    BankMovement m;
    m.account = accountCode;
    m.kind = kind;
    m.amount = *Money::parse(amount);
    m.operation = due;
    m.due = due;
    m.history = "PAGAMENTO";
    return m;
}

} // namespace

// Tests that store something open their own ProgramFolder first, so account codes start again at
// 0001 and movement numbers at 0000001. The expected codes and counts rely on that.
class TestBankCore : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test and each data row, so the low cost is back even when a
    // test that set other limits stopped halfway.
    void init() { shell::useMinimalHashCost(); }

    void accessTextIsKeptOnlyAsAHashAndFoundInAnyCase()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QCOMPARE(*nextAccountCode(), QString("0001"));
        // The Ç makes the case-blind search go beyond ASCII: the text is saved as "segredoÇ" and
        // looked up below as "segredoç".
        QVERIFY(saveBankAccount(account("0001", "12345-6"), "segredoÇ").result.ok);
        QVERIFY(saveBankAccount(account("0002", "999-0", "ITAÚ"), "outra").result.ok);
        QCOMPARE(*nextAccountCode(), QString("0003"));

        const AccountLookup lower = findAccountByAccessText("segredoç");
        QVERIFY(lower.found);
        QCOMPARE(lower.account.code, QString("0001"));
        QCOMPARE(lower.account.number(), QString("12345-6"));
        QCOMPARE(lower.account.opened, QDate(2020, 3, 15));
        QCOMPARE(findAccountByAccessText("OUTRA").account.code, QString("0002"));
        // The whole text has to match: the beginning of a stored one finds nothing, and neither
        // does an empty one.
        QVERIFY(!findAccountByAccessText("segred").found);
        QVERIFY(!findAccountByAccessText("").found);

        // A movement of the account carries its code, never the text.
        db::Transaction tx(kMovementsFile);
        BankMovement m = movement("0001", kCredit, "10,00", QDate(2024, 1, 5));
        QCOMPARE(appendBankMovement(tx, m), QString("0000001"));
        QVERIFY(tx.commit().ok);
        // The connections are closed first, so that the raw bytes are read from files this test no
        // longer holds open.
        db::closeAll();
        for (const QString& file : {QString("bancos.db"), QString("ban.db")}) {
            QFile f(folder.path() + "/" + file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Upper and lower case are both searched, because the text is compared without regard
            // to case and could have been written in either form.
            for (const QString& secret : {QString("SEGREDOÇ"), QString("segredoç"), QString("OUTRA"), QString("outra")}) {
                QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(file + " holds " + secret));
                // Ç takes two bytes in UTF-8 and one in Latin-1, so a copy in one encoding would
                // be missed by a search in the other.
                QVERIFY(!bytes.contains(secret.toLatin1()));
            }
        }
    }

    void accessTextFoundAmongManyByItsLookUpValue()
    {
        testing::ProgramFolder folder;
        for (int i = 1; i <= 100; ++i)
            QVERIFY(saveBankAccount(account(QString::number(i), QStringLiteral("C-%1").arg(i)), QStringLiteral("Senha%1").arg(i))
                        .result.ok);
        // The account was saved with the code "57" and comes back as "0057": a save pads the code
        // to four digits.
        QCOMPARE(findAccountByAccessText("senha57").account.code, QString("0057"));
        QCOMPARE(findAccountByAccessText("SENHA100").account.code, QString("0100"));
        QVERIFY(!findAccountByAccessText("senha101").found);
        // A trailing space counts as part of the text, so "senha5 " does not find the account of
        // "Senha5".
        QVERIFY(!findAccountByAccessText("senha5 ").found);
        QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS_CHAVE"), 100);
        // The look-up values are keyed: the same text gives another value in another folder.
        const QString value = db::selectText(kBanksFile, "SELECT CHAVE FROM BANCOS_CHAVE WHERE CODIGO = '0057'");
        QVERIFY(!value.contains("SENHA57", Qt::CaseInsensitive));
        // A text typed again is looked up again: its digest is kept for the session, never the answer.
        QVERIFY(deleteBankAccount("0057").result.ok);
        QVERIFY(!findAccountByAccessText("senha57").found);
        QVERIFY(saveBankAccount(account("0058", "C-58"), "Senha57").result.ok);
        QCOMPARE(findAccountByAccessText("SENHA57").account.code, QString("0058"));
        // 0058 was first saved with "Senha58" and has since been saved with "Senha57", so its
        // former text must have stopped working.
        QVERIFY(!findAccountByAccessText("senha58").found);
        {
            // While this second folder is open the same text belongs to 0057, whereas in the outer
            // one it now belongs to 0058. A digest or an answer carried over from the outer folder
            // would fail here.
            testing::ProgramFolder other;
            QVERIFY(saveBankAccount(account("0057", "C-57"), "Senha57").result.ok);
            QVERIFY(db::selectText(kBanksFile, "SELECT CHAVE FROM BANCOS_CHAVE WHERE CODIGO = '0057'") != value);
            QCOMPARE(findAccountByAccessText("senha57").account.code, QString("0057"));
        }
    }

    void accountsSavedBeforeTheLookUpStillWork()
    {
        testing::ProgramFolder folder;
        for (int i = 1; i <= 5; ++i)
            QVERIFY(saveBankAccount(account(QString::number(i), QStringLiteral("C-%1").arg(i)), QStringLiteral("Antiga%1").arg(i))
                        .result.ok);
        // As an earlier build left them: no look-up values (or ones made under another key, with that
        // key kept in the folder's settings, where it let a guess be tested at a fast hash's speed).
        datafolder::setSetting("bancos/chave", QString(64, 'a'));
        {
            // Leaves two cases: accounts 0001 to 0004 have no look-up row, and 0005 has one under
            // a foreign KID. Both have to be found through the hash in BANCOS.
            db::Transaction tx(kBanksFile);
            QVERIFY(tx.exec("DELETE FROM BANCOS_CHAVE WHERE CODIGO <> '0005'"));
            QVERIFY(tx.exec("UPDATE BANCOS_CHAVE SET KID = 'outra' WHERE CODIGO = '0005'"));
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(findAccountByAccessText("antiga3").account.code, QString("0003"));
        QCOMPARE(findAccountByAccessText("ANTIGA5").account.code, QString("0005"));
        QVERIFY(!findAccountByAccessText("antiga6").found);
        // Found once, an account keeps its value; the others wait for their turn.
        QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS_CHAVE WHERE KID <> 'outra'"), 2);
        QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS_CHAVE WHERE KID = 'outra'"), 0);
        // The look-ups must also have removed the old key from the settings.
        QVERIFY(datafolder::setting("bancos/chave").isEmpty());
        QCOMPARE(findAccountByAccessText("antiga3").account.code, QString("0003"));
        // Another account cannot take the text of one that has no value yet.
        const AccountSave s = saveBankAccount(account("0006", "C-6"), "antiga1");
        QVERIFY(!s.result.ok);
        QCOMPARE(s.result.message, QString("Senha já cadastrada em outra conta, [Verifique]."));
        // Deleting an account takes its value along.
        QVERIFY(deleteBankAccount("0003").result.ok);
        QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS_CHAVE WHERE CODIGO = '0003'"), 0);
    }

    // An upgraded folder: more accounts without look-up values than there are processors, their
    // hashes checked side by side; whichever account holds the text, the first of a shared one.
    void manyAccountsWithoutLookUpValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("first") << "velha1" << "0001";
        QTest::newRow("middle") << "VELHA13" << "0013";
        QTest::newRow("last") << "velha36" << "0036";
        QTest::newRow("shared, the first of them") << "comum" << "0020";
        QTest::newRow("none") << "velha37" << "";
    }
    void manyAccountsWithoutLookUpValues()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        testing::ProgramFolder folder;
        const int accounts = std::max(36, 3 * QThread::idealThreadCount());
        QVERIFY(saveBankAccount(account("1", "C-1"), "Velha1").result.ok);
        {
            // As an earlier build left them: hashed texts, no look-up values; it let two accounts
            // share a text.
            db::Transaction tx(kBanksFile);
            // These rows are inserted directly because saveBankAccount refuses a text another
            // account holds, and accounts 20 and 30 have to share one.
            for (int i = 2; i <= accounts; ++i) {
                // What a save would do must be done by hand: the hash is made from the upper-case
                // text and the code is padded, so 2 becomes "0002". In any other form the look-up
                // would not match.
                const QString text = i == 20 || i == 30 ? QStringLiteral("COMUM") : QStringLiteral("VELHA%1").arg(i);
                QVERIFY(tx.exec("INSERT INTO BANCOS (CODIGO, B2, B3, B4, B6) VALUES (?, ?, 'JOÃO', ?, 'ITAÚ')",
                                {QString::number(i).rightJustified(4, '0'), shell::hashAccessText(text),
                                 QStringLiteral("C-%1").arg(i)}));
            }
            // Account 0001 went through a normal save and got a look-up value, which has to go as
            // well.
            QVERIFY(tx.exec("DELETE FROM BANCOS_CHAVE"));
            QVERIFY(tx.commit().ok);
        }
        const AccountLookup found = findAccountByAccessText(typed);
        QCOMPARE(found.found, !code.isEmpty());
        // For "comum" both 0020 and 0030 match. The lower code must win even if the check of 0030
        // finishes first.
        QCOMPARE(found.account.code, code);
        // Finding no account is not an error: the text stays empty in the "none" row too.
        QVERIFY(found.error.isEmpty());
        // Found, the account learns its value; nothing else does.
        QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS_CHAVE"), code.isEmpty() ? 0 : 1);
        if (!code.isEmpty()) {
            QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS_CHAVE WHERE CODIGO = ?", {code}), 1);
            // A new account may not take a text an account without a value holds.
            const AccountSave s = saveBankAccount(account(QString::number(accounts + 1), "C-NOVA"), typed);
            QCOMPARE(s.result.message, QString("Senha já cadastrada em outra conta, [Verifique]."));
        }
    }

    void accountsHashedAtAnEarlierCostAreFoundAndBroughtToTheCurrentOne()
    {
        testing::ProgramFolder folder;
        // Saved when access texts were hashed at the logins' interactive cost.
        shell::setAccessTextHashLimits({crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE});
        QVERIFY(saveBankAccount(account("0001", "C-1"), "velha1").result.ok);
        QVERIFY(saveBankAccount(account("0002", "C-2"), "velha2").result.ok);
        const QString oldHash = db::selectText(kBanksFile, "SELECT B2 FROM BANCOS WHERE CODIGO = '0001'");
        // libsodium writes the cost into the hash string. Its interactive limits appear as 65536
        // KiB of memory and 2 passes, which confirms that the higher cost was really used.
        QVERIFY(oldHash.contains("m=65536,t=2"));
        // The KID changes with the cost, as the comparison below shows, so a value made at the old
        // cost is not mistaken for a current one.
        const QString oldKid = db::selectText(kBanksFile, "SELECT KID FROM BANCOS_CHAVE WHERE CODIGO = '0001'");

        shell::useMinimalHashCost();
        QVERIFY(shell::accessTextNeedsRehash(oldHash));
        QCOMPARE(findAccountByAccessText("VELHA1").account.code, QString("0001"));
        QVERIFY(!findAccountByAccessText("velha3").found);
        QVERIFY(!findAccountByAccessText("velha").found);
        // Found by its hash, the account learnt a look-up value of the current cost.
        const QByteArray salt = QByteArray::fromHex(datafolder::setting("bancos/sal").toLatin1());
        const QString kid = db::selectText(kBanksFile, "SELECT KID FROM BANCOS_CHAVE WHERE CODIGO = '0001'");
        QVERIFY(!kid.isEmpty() && kid != oldKid);
        // The expected value is the digest of the upper-case text, with the folder's salt and at
        // the current cost.
        QCOMPARE(db::selectText(kBanksFile, "SELECT CHAVE FROM BANCOS_CHAVE WHERE CODIGO = '0001'"),
                 shell::accessTextDigest("VELHA1", salt));
        // 0001 is the one account found so far, yet the old value of 0002 is gone too. The next
        // search therefore has to reach 0002 through its hash.
        QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS_CHAVE WHERE KID = ?", {oldKid}), 0);
        QCOMPARE(findAccountByAccessText("velha2").account.code, QString("0002"));
        QCOMPARE(findAccountByAccessText("velha1").account.code, QString("0001"));
        // A look-up leaves the stored hash as the screen read it; a save with the text unchanged
        // brings it to the current cost.
        QCOMPARE(db::selectText(kBanksFile, "SELECT B2 FROM BANCOS WHERE CODIGO = '0001'"), oldHash);
        QVERIFY(saveBankAccount(account("0001", "C-1"), "VELHA1").result.ok);
        const QString newHash = db::selectText(kBanksFile, "SELECT B2 FROM BANCOS WHERE CODIGO = '0001'");
        QVERIFY(newHash != oldHash);
        QVERIFY(!shell::accessTextNeedsRehash(newHash));
        // verifyPassword gets the upper-case form because that is what was hashed; typed text is
        // brought to it before the comparison.
        QVERIFY(shell::verifyPassword(newHash, "VELHA1"));
        QCOMPARE(findAccountByAccessText("velha1").account.code, QString("0001"));
        QVERIFY(!findAccountByAccessText("velha3").found);
    }

    void saveRefusesMissingFieldsAndDuplicates()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveBankAccount(account("0001", "12345-6"), "SENHA1").result.ok);

        struct Case {
            BankAccount a;
            QString text, message, field;
        };
        BankAccount noHolder = account("0002", "1");
        noHolder.texts["B3"].clear();
        // Each entry has a single thing wrong, so the message and the field cannot depend on which
        // check runs first. In the last two, the text "senha1" comes with a free number, and the
        // taken number "12345-6" with a free text.
        const QList<Case> cases{
            {account("0002", "1"), "", "O campo [Senha], não pode ficar em branco.", "B2"},
            {noHolder, "X", "O campo [Nome do Titular], não pode ficar em branco.", "B3"},
            {account("0002", "1", ""), "X", "O campo [Nome do Banco], não pode ficar em branco.", "B6"},
            {account("0002", ""), "X", "O campo [Número da Conta], não pode ficar em branco.", "B4"},
            {account("0002", "777"), "senha1", "Senha já cadastrada em outra conta, [Verifique].", "B2"},
            {account("0002", "12345-6"), "NOVA", "Número de conta já cadastrado, [Verifique].", "B4"},
        };
        for (const Case& c : cases) {
            const AccountSave s = saveBankAccount(c.a, c.text);
            QVERIFY(!s.result.ok);
            QCOMPARE(s.result.message, c.message);
            QCOMPARE(s.field, c.field);
        }
        // The six refusals stored nothing; the one row is the account saved at the start.
        QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS"), 1);

        // The account itself keeps its own text and number on a second save, and may change them.
        BankAccount same = account("0001", "12345-6", "CAIXA");
        QVERIFY(saveBankAccount(same, "senha1").result.ok);
        QCOMPARE(findAccountByAccessText("SENHA1").account.bank(), QString("CAIXA"));
        QVERIFY(saveBankAccount(same, "TROCADA").result.ok);
        // Changing the text must replace the old look-up value: one left behind would still lead
        // to this account.
        QVERIFY(!findAccountByAccessText("SENHA1").found);
        QVERIFY(findAccountByAccessText("trocada").found);
    }

    void servicesOfTheAccountsScreens()
    {
        testing::ProgramFolder folder;
        // Saved in reverse order, so that the list below is right only if it is sorted and not
        // given in the order of saving.
        QVERIFY(saveBankAccount(account("0002", "B-200", "ITAÚ"), "X2").result.ok);
        QVERIFY(saveBankAccount(account("0001", "A-100"), "X1").result.ok);
        QCOMPARE(*bankAccountNumbers(), QStringList({"A-100", "B-200"}));
        QCOMPARE(bankAccountByNumber("b-200")->code, QString("0002"));
        QVERIFY(!bankAccountByNumber("C-300"));

        // Two postings in one caller transaction take consecutive numbers; a rollback keeps none.
        {
            db::Transaction tx(kMovementsFile);
            BankMovement a = movement("0002", kDebit, "50,00", QDate(2024, 2, 1));
            BankMovement b = movement("0002", kDebit, "60,00", QDate(2024, 2, 1));
            // The second number is worked out before the first row is committed, so numbering has
            // to see the rows written in the same transaction.
            QCOMPARE(appendBankMovement(tx, a), QString("0000001"));
            QCOMPARE(appendBankMovement(tx, b), QString("0000002"));
            QVERIFY(tx.commit().ok);
        }
        {
            // This block ends without a commit, and leaving the scope rolls the posting back.
            // 0000003 was handed out, but the count below stays at 2.
            db::Transaction tx(kMovementsFile);
            BankMovement c = movement("0002", kDebit, "70,00", QDate(2024, 2, 1));
            QCOMPARE(appendBankMovement(tx, c), QString("0000003"));
        }
        QCOMPARE(count(kMovementsFile, "SELECT COUNT(*) FROM BAN"), 2);
        // Movements posted by the accounts screens carry no tax.
        QCOMPARE(count(kMovementsFile, "SELECT COUNT(*) FROM BAN WHERE D7 IS NULL AND E1 = '0002'"), 2);
    }

    void deletingAnAccountRemovesOnlyItsMovements()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveBankAccount(account("0001", "1"), "A").result.ok);
        QVERIFY(saveBankAccount(account("0002", "2"), "B").result.ok);
        db::Transaction tx(kMovementsFile);
        // 0001 gets two movements with one of 0002 between them, so one of the three must remain
        // after the deletion.
        for (const QString& code : {QString("0001"), QString("0002"), QString("0001")}) {
            BankMovement m = movement(code, kCredit, "1,00", QDate(2024, 1, 1));
            appendBankMovement(tx, m);
        }
        // Committed before the deletion, which has to see all three movements.
        QVERIFY(tx.commit().ok);
        const AccountDelete d = deleteBankAccount("0001");
        QVERIFY(d.result.ok && d.found);
        QCOMPARE(count(kMovementsFile, "SELECT COUNT(*) FROM BAN"), 1);
        QCOMPARE(count(kMovementsFile, "SELECT COUNT(*) FROM BAN WHERE E1 = '0002'"), 1);
        QCOMPARE(count(kBanksFile, "SELECT COUNT(*) FROM BANCOS"), 1);
        // Deleting a code that is gone shows in found.
        QVERIFY(!deleteBankAccount("0001").found);
    }

    void debitTax_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("tax");
        // The tax is the amount times the rate in percent, rounded half up to the cent: 1.000,00 x
        // 2,50 / 100 = 25,00. In the row of 0,49 at 1,00 the result is 0,0049, which becomes ,00.
        // gridAmount leaves out the zero before the comma, hence ",00" and ",01".
        QTest::newRow("2,50 % of 1.000,00") << "1.000,00" << "2,50" << "25,00";
        QTest::newRow("no rate") << "1.000,00" << "0" << ",00";
        QTest::newRow("half a cent rounds up") << "0,50" << "1,00" << ",01";  // 0,005
        QTest::newRow("below half rounds down") << "0,49" << "1,00" << ",00";
        QTest::newRow("exact where a double is not") << "1,15" << "50,00" << ",58";  // 0,575
        QTest::newRow("large") << "12.345.678,90" << "0,38" << "46.913,58";  // 46913,57982
    }
    void debitTax()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, tax);
        // The cash:: is needed because this slot has the same name and would hide the function
        // under test.
        QCOMPARE(gridAmount(cash::debitTax(*Money::parse(amount), *Money::parse(rate))), tax);
    }

    void movementInputRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no operation") << "" << "H" << "1,00" << "O campo [Operação], não pode ficar em branco.";
        // A history of one space counts as blank.
        QTest::newRow("no history") << "Débito" << " " << "1,00" << "O campo [Histórico], não pode ficar em branco.";
        QTest::newRow("letters") << "Débito" << "H" << "12a" << "Valor inválido, [Verifique].";
        QTest::newRow("empty amount") << "Débito" << "H" << "" << "Valor inválido, [Verifique].";
        // One decimal digit and a thousands point are both accepted. An empty message stands for
        // no refusal.
        QTest::newRow("fine") << "Crédito" << "H" << "1.000,5" << "";
    }
    void movementInputRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, history);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        // The dates are left unset, and the "fine" row passes all the same: this check does not
        // ask for them.
        MovementInput in;
        in.kind = kind;
        in.history = history;
        in.amount = amount;
        QCOMPARE(checkMovementInput(in).message, message);
    }

    // Totals of the worked example, with a movement before the initial date and one after the
    // final date: the balances stay whatever the initial date, later movements count nowhere.
    void totalsOfTheWorkedExample()
    {
        testing::ProgramFolder folder;
        const BankAccount acc = account("0001", "1", "BB", "0", "500,00");
        QVERIFY(saveBankAccount(acc, "A").result.ok);
        // Posts with acc, whose rate is 0, so these movements carry no tax. The same date goes in
        // as operation and due date.
        const auto post = [&](const QString& kind, const QString& amount, const QString& due) {
            MovementInput in{due, kind, "H", "", due, amount};
            return postMovement(acc, in);
        };
        QVERIFY(post(kCredit, "1.000,00", "10/01/2024").result.ok);
        const MovementSave cleared = post(kDebit, "100,00", "12/01/2024");
        QVERIFY(cleared.result.ok);
        bool found = false;
        QVERIFY(setMovementMark(cleared.movement.code, kCleared, &found).ok);
        QVERIFY(found);
        // An unknown code is not a failure: the result is ok and found alone tells that nothing
        // was marked.
        QVERIFY(setMovementMark("9999999", kCleared, &found).ok);
        QVERIFY(!found);  // deleted elsewhere: nothing to mark
        QVERIFY(post(kDebit, "200,00", "20/01/2024").result.ok);
        QVERIFY(post(kCredit, "9.999,00", "20/02/2024").result.ok);  // after the final date
        // Two taxed debits of the account (rate set afterwards): 5,00 of taxes in all.
        BankAccount taxed = acc;
        // The rate is raised in this copy and not saved. The alteration takes the tax from the
        // account it is given: 100,00 at 2,50 % is 2,50.
        taxed.taxRate = *Money::parse("2,50");
        QVERIFY(alterMovement(cleared.movement.code, taxed, {"12/01/2024", kDebit, "H", "", "12/01/2024", "100,00"})
                    .result.ok);  // 2,50
        const auto list = *listMovements("0001", PeriodBasis::Due, QDate(2024, 1, 1), QDate(2024, 1, 31),
                                         StatementOrder::Due);
        // The credit of 1.000,00 and the debits of 100,00 and 200,00 are listed; the credit of
        // February falls after the final date.
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[1].mark, kCleared);  // the alteration keeps a debit's mark
        // In due order the third row is the debit of 200,00 from the 20th. It becomes 100,00 with
        // a tax of 2,50.
        QVERIFY(alterMovement(list[2].code, taxed, {"20/01/2024", kDebit, "H", "", "20/01/2024", "100,00"}).result.ok);
        QVERIFY(post(kDebit, "100,00", "21/01/2024").result.ok);  // untaxed: rate 0 on acc
        // Now: credits 1.000, debits 100 (cleared) + 100 + 100 = 300, taxes 2,50 + 2,50.

        for (const QDate& from : {QDate(2024, 1, 1), QDate(2024, 1, 15)}) {
            const auto rows = *listMovements("0001", PeriodBasis::Due, from, QDate(2024, 1, 31), StatementOrder::Due);
            const auto sums = *sumMovements("0001", PeriodBasis::Due, QDate(2024, 1, 31));
            const StatementTotals t = statementTotals(sums, listedTaxes(rows), acc.limit);
            // Debits include the taxes: 300,00 + 5,00 = 305,00. The real balance is 1.000,00 -
            // 305,00 = 695,00, and with the limit of 500,00 it is 1.195,00. The bank balance takes
            // off the cleared debit and both taxes: 1.000,00 - 100,00 - 5,00 = 895,00.
            QCOMPARE(t.debits.toString(), QString("305,00"));
            QCOMPARE(t.credits.toString(), QString("1.000,00"));
            QCOMPARE(t.realBalance.toString(), QString("695,00"));
            QCOMPARE(t.bankBalance.toString(), QString("895,00"));
            QCOMPARE(t.withLimit.toString(), QString("1.195,00"));
            // The taxes shown come from the listed rows. From the 15th on, the one taxed debit
            // left is that of the 20th, so 2,50 remains although the debits above still include
            // 5,00.
            QCOMPARE(t.taxes.toString(), from.day() == 1 ? QString("5,00") : QString("2,50"));
        }
        // A movement of another kind is listed and counts in no total.
        db::Transaction tx(kMovementsFile);
        // Dated inside the period, so the list grows from four rows to five while the sums stay as
        // they were.
        BankMovement odd = movement("0001", "Outro", "50,00", QDate(2024, 1, 5));
        appendBankMovement(tx, odd);
        QVERIFY(tx.commit().ok);
        QCOMPARE(listMovements("0001", PeriodBasis::Due, QDate(2024, 1, 1), QDate(2024, 1, 31), StatementOrder::Due)->size(), 5);
        QCOMPARE(sumMovements("0001", PeriodBasis::Due, QDate(2024, 1, 31))->credits.toString(), QString("1.000,00"));
        // sumMovements gives the debits without taxes, 300,00; statementTotals is what brings them
        // to 305,00.
        QCOMPARE(sumMovements("0001", PeriodBasis::Due, QDate(2024, 1, 31))->debits.toString(), QString("300,00"));
    }
};

QTEST_GUILESS_MAIN(TestBankCore)
#include "test_bank_core.moc"

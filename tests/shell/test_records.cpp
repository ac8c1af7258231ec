// Pick lists, company record and exchange rate as stored.
#include "shell/core/company.h"
#include "shell/core/picklists.h"
#include "shell/core/picklists_edit.h"
#include "common/testing/testing.h"

#include <QSignalSpy>
#include <QTest>

// Writes small records through the shell's storage functions and reads them back to check what was
// really stored. Each test builds its own ProgramFolder first, so it starts from fresh files and
// the tests can run in any order. Edits report Done, Unchanged or Failed, and the pick list test
// also ties those results to the change signal.
class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void pickListAddIgnoresCaseAndKeepsOrder()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // Must exist before the first add, since a spy records only signals emitted after it is
        // built.
        QSignalSpy spy(shell::pickListNotifier(), &shell::PickListNotifier::changed);
        QCOMPARE(shell::addPickEntry("C12.Mdb", "caixa").change, shell::ListChange::Done);
        QCOMPARE(shell::addPickEntry("C12.Mdb", "Ação d'água").change, shell::ListChange::Done);
        // Differs from the stored entry only in case, including Ç, Ã and Á, which SQLite's
        // built-in NOCASE would not fold.
        QCOMPARE(shell::addPickEntry("C12.Mdb", "AÇÃO D'ÁGUA").change, shell::ListChange::Unchanged);
        QCOMPARE(shell::addPickEntry("C12.Mdb", "Balde").change, shell::ListChange::Done);
        QCOMPARE(shell::pickList("C12.Mdb"), (QStringList{"Ação d'água", "Balde", "caixa"}));
        // Three adds were Done; the Unchanged duplicate emitted nothing.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.first().first().toString(), QString("C12.Mdb"));

        QCOMPARE(shell::removePickEntry("C12.Mdb", "nada").change, shell::ListChange::Unchanged);
        QCOMPARE(shell::removePickEntry("C12.Mdb", "BALDE").change, shell::ListChange::Done);
        QCOMPARE(shell::pickList("C12.Mdb"), (QStringList{"Ação d'água", "caixa"}));
        // Only the removal of Balde adds a signal; the failed match on "nada" stays silent.
        QCOMPARE(spy.count(), 4);
    }

    void paymentFormListUsesItsOwnTable()
    {
        testing::ProgramFolder folder;
        QCOMPARE(shell::padPaymentForm("PIX"), QString("PIX             "));
        QCOMPARE(shell::addPickEntry("PG.mdb", shell::padPaymentForm("PIX")).change, shell::ListChange::Done);
        QCOMPARE(shell::pickList("PG.mdb"), QStringList{"PIX             "});
        // Without its trailing blanks the entry is not found.
        QCOMPARE(shell::removePickEntry("PG.mdb", "PIX").change, shell::ListChange::Unchanged);
        QCOMPARE(shell::removePickEntry("PG.mdb", "PIX             ").change, shell::ListChange::Done);
    }

    void missingListFileFails()
    {
        testing::ProgramFolder folder;
        const shell::ListOutcome r = shell::addPickEntry("C99.Mdb", "x");
        QCOMPARE(r.change, shell::ListChange::Failed);
        // The message names the file in its stored form: C99.Mdb becomes c99.db.
        QVERIFY(r.message.contains("c99.db"));
    }

    void companySaveKeepsStockFlags()
    {
        testing::ProgramFolder folder;
        shell::Company c = shell::company();
        QVERIFY(c.salesLowerStock());
        c.nome = "Ótica Central";
        c.email = "loja@otica.com";
        c.x2 = "NÃO";  // not written by the save
        QVERIFY(shell::saveCompany(c).ok);
        // Read afresh, because c still holds the unsaved "NÃO".
        const shell::Company back = shell::company();
        QCOMPARE(back.nome, QString("Ótica Central"));
        QCOMPARE(back.email, QString("loja@otica.com"));
        QCOMPARE(back.x2, QString("SIM"));
    }

    void exchangeRateRoundTrip()
    {
        testing::ProgramFolder folder;
        QCOMPARE(shell::exchangeRateText(), QString("1,00"));
        QVERIFY(shell::saveExchangeRate("5,25").ok);
        QCOMPARE(shell::exchangeRateText(), QString("5,25"));
        // The decimal comma must be understood: parsing that stopped there would give 5.
        QCOMPARE(shell::exchangeRate(), 5.25);
    }
};

// Runs without a GUI application, so this test can use no widgets.
QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"

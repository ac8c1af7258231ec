// The supplier screen as a user works it: a supplier with contacts saved, navigated, changed and
// deleted; the CPF/CNPJ box; phones; a save that cannot be stored.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "registries/core/people.h"
#include "registries/core/suppliers.h"
#include "registries/ui/forne.h"
#include "registries/ui/trans.h"
#include "common/ui/unsaved.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace registries;

namespace {

using testing::child;
using testing::fill;
using testing::click;
using testing::textOf;
using testing::gridColumn;

// Works the supplier screen through its own boxes and buttons, then compares what it shows with
// what is stored in the supplier and contact files. Each test makes its own program folder and
// opens the screen on it, so codes start again at 000001. Leaving a box is what formats it or
// loads a record, so the order in which boxes are filled matters. Answers are queued before the
// click that asks, and an unanswered question counts as No. Tests with a second station open
// another connection to the same file to change or lock it behind the screen's back.
std::unique_ptr<FORNE> openScreen() { return testing::open<FORNE>(); }

// Fills the three contact boxes and adds them to Grid1 with Command1. Nothing reaches the contact
// file until the supplier is saved with Command16.
void addContact(QWidget* s, const QString& name, const QString& mail, const QString& birthday)
{
    fill(s, "A31", name);
    fill(s, "A32", mail);
    fill(s, "A33", birthday);
    click(s, "Command1");
}

} // namespace

class TestSupplierScreen : public QObject {
    Q_OBJECT
private slots:
    void supplierWithContactsSavedNavigatedChangedDeleted()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openScreen();
        QCOMPARE(textOf(s.get(), "nr"), QString("000000"));

        fill(s.get(), "a2", "Óptica Visão Ltda");
        fill(s.get(), "A5", "1134567890");
        // Ten digits split as 2, 4 and 4: 11, 3456, 7890.
        QCOMPARE(textOf(s.get(), "A5"), QString("(11)3456-7890"));
        fill(s.get(), "A20", "Lentes");
        addContact(s.get(), "João", "joao@visao.com", "0512");
        addContact(s.get(), "Ana", "", "");
        addContact(s.get(), "", "sem.nome@visao.com", "");  // no name: not added
        // Two rows for three calls: the nameless contact was dropped, 0512 got its slash, and an
        // empty birthday stays empty.
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), (QStringList{"05/12", ""}));
        click(s.get(), "Command16");
        // The leading space and the double space belong to the text the screen shows; the
        // comparison is exact.
        QCOMPARE(prompts->last(), QString(" Operação realizada com  sucesso."));
        QCOMPARE(prompts->shown.last().title, QString("Cadastro -> Fornecedores"));
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));
        QCOMPARE(textOf(s.get(), "nr"), QString("000001"));
        // Contacts are stored under the code given by this same save, in the order they were
        // added.
        QCOMPARE(contactsOf("000001"),
                 (QList<Contact>{{"João", "joao@visao.com", "05/12"}, {"Ana", "", ""}}));

        click(s.get(), "Command3");  // Novo
        QVERIFY(textOf(s.get(), "a2").isEmpty());
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        fill(s.get(), "a2", "Zeta Armações");
        click(s.get(), "Command16");
        QCOMPARE(textOf(s.get(), "A1"), QString("000002"));

        // Navigation in code order; each move brings the supplier's own contacts.
        click(s.get(), "Command9");
        QCOMPARE(textOf(s.get(), "a2"), QString("Óptica Visão Ltda"));
        QCOMPARE(textOf(s.get(), "A5"), QString("(11)3456-7890"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"João", "Ana"}));
        click(s.get(), "Command11");
        QCOMPARE(textOf(s.get(), "A1"), QString("000002"));
        // The second supplier has no phone. An empty box here shows that the first supplier's
        // phone was cleared by the move and not left under the new code.
        QCOMPARE(textOf(s.get(), "A5"), QString(""));
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        click(s.get(), "Command11");  // past the last: nothing
        QCOMPARE(textOf(s.get(), "A1"), QString("000002"));
        click(s.get(), "Command10");
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));
        click(s.get(), "Command10");  // before the first: nothing
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));

        // Change: drop a contact, edit a field; the second save edits, contacts are replaced.
        auto* grid = child<QTableWidget>(s.get(), "Grid1");
        // Row 0 is João. No answer is queued, and the contact is still gone after the save below.
        emit grid->cellDoubleClicked(0, 0);
        fill(s.get(), "A3", "Visão");
        click(s.get(), "Command16");
        // Still two rows after the third save: the loaded code is updated, not inserted again.
        QCOMPARE(db::selectText(kSupplierFile, "SELECT COUNT(*) FROM CLI").toInt(), 2);
        QCOMPARE(companyByCode(supplierTable(), "000001")->value("A3"), QString("Visão"));
        QCOMPARE(contactsOf("000001"), (QList<Contact>{{"Ana", "", ""}}));

        // Look-up by name, folding accented case.
        click(s.get(), "Command3");
        // SQLite's built-in case folding covers only ASCII letters, so Ó and Ã would not match
        // through it alone.
        fill(s.get(), "a2", "ÓPTICA VISÃO LTDA");
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));

        // Delete, confirmed: the supplier and its contacts go, the screen starts anew.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        // The question names the supplier deleted.
        QVERIFY(prompts->messages().filter("Confirma exclusão de 000001 - ").size() == 1);
        QVERIFY(!companyByCode(supplierTable(), "000001"));
        // The other supplier never had contacts, so the whole table must be empty once those of
        // 000001 are gone.
        QCOMPARE(db::selectText(kContactFile, "SELECT COUNT(*) FROM CLI").toInt(), 0);
        QVERIFY(textOf(s.get(), "a2").isEmpty());
        QVERIFY(textOf(s.get(), "A1").isEmpty());
        // This box counts suppliers and does not show the highest code: the one left is 000002,
        // yet it reads 000001.
        QCOMPARE(textOf(s.get(), "nr"), QString("000001"));
        QCOMPARE(gridColumn(s.get(), "Grid2", 1), (QStringList{"Zeta Armações"}));
        // Neither grid of this screen is striped.
        for (const char* grid : {"Grid1", "Grid2"}) QVERIFY(!child<QTableWidget>(s.get(), grid)->alternatingRowColors());
    }

    void deleteNeedsANameAndConfirmation()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveCompany(supplierTable(), {{"A2", "Alfa"}}).result.ok);
        testing::PrompterScope prompts;
        auto s = openScreen();
        // Nothing is loaded yet, so the command stops with a hint before any question is asked.
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), QString("Faça a busca do cadastro para depois excluir."));
        fill(s.get(), "a2", "Alfa");
        click(s.get(), "Command2");  // unanswered question: No
        QVERIFY(companyByCode(supplierTable(), "000001"));
    }

    // Each row gives the text typed, what the box shows after it is left, whether the focus comes
    // back to it, and what a save then stores. Accepted numbers are shown with separators but
    // stored without them.
    void documentBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("focusBack");
        QTest::addColumn<QString>("stored");
        QTest::newRow("cpf 11") << "52998224725" << "529982247-25" << false << "52998224725";
        // The last check digit worked out for 529982247-2 is 5, so an ending in 24 is refused: the
        // box is emptied and takes the focus back.
        QTest::newRow("cpf wrong digits") << "52998224724" << "" << true << "";
        QTest::newRow("cnpj 14") << "11222333000181" << "11222333/0001-81" << false << "11222333000181";
        // Letters are accepted in the first twelve places; the last two are check digits.
        QTest::newRow("cnpj alphanumeric") << "12ABC34501DE35" << "12ABC345/01DE-35" << false << "12ABC34501DE35";
        // Twelve characters fit neither the 11 of a CPF nor the 14 of a CNPJ. The box is emptied
        // as for wrong digits, but the focus moves on.
        QTest::newRow("twelve") << "123456789012" << "" << false << "";
    }
    void documentBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, focusBack);
        QFETCH(QString, stored);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openScreen();
        // A save with an empty name is refused, and this test needs the save to go through to see
        // what is stored in A8.
        fill(s.get(), "a2", "Fornecedor");
        fill(s.get(), "A8", typed);
        testing::settle();
        QCOMPARE(textOf(s.get(), "A8"), shown);
        // Comparing with the expected flag checks both directions: a box that should let the focus
        // go fails the test if it keeps it.
        QCOMPARE(QApplication::focusWidget() == child(s.get(), "A8"), focusBack);
        click(s.get(), "Command16");
        // A refused number does not block the save: the supplier is stored with A8 empty. It is
        // the only row, so the query needs no code.
        QCOMPARE(db::selectText(kSupplierFile, "SELECT A8 FROM CLI"), stored);
    }

    // A CNPJ of wrong check digits is refused and the command clicked still runs: Volta closes
    // (asking first, as something was typed), on the supplier and the carrier screen alike.
    void wrongDocumentStillLeaves_data()
    {
        QTest::addColumn<bool>("carrier");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("supplier, button") << false << false;
        QTest::newRow("supplier, menu") << false << true;
        QTest::newRow("carrier, button") << true << false;
        QTest::newRow("carrier, menu") << true << true;
    }
    void wrongDocumentStillLeaves()
    {
        QFETCH(bool, carrier);
        QFETCH(bool, byMenu);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        std::unique_ptr<QWidget> s = carrier ? std::unique_ptr<QWidget>(testing::open<TRANS>()) : testing::open<FORNE>();
        // The pointer owns the screen and the box is read after the close. Deleting on close would
        // leave that read on freed memory and delete the screen twice.
        s->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* box = child<QLineEdit>(s.get(), "A8");
        box->setFocus();
        testing::settle();
        // The valid ending is 81, so 82 fails the check. The box is typed in but not left, so the
        // check has to run as part of the command that follows.
        testing::typeText(box, "11222333000182");
        // Queued first because the leaving question comes up inside the click or menu call below.
        prompts->answer(ui::Answer::Yes);
        if (byMenu) QVERIFY(testing::triggerMenu(s.get(), "Volta"));
        else click(s.get(), "Command7");
        QCOMPARE(box->text(), QString());
        QVERIFY(prompts->messages().contains(ui::kConfirmLeaving));
        QVERIFY(!s->isVisible());
    }

    // The number has three forms: dots, slash and hyphen when loaded, bare digits while the box
    // has the focus, and slash and hyphen without dots once it is left. The save must bring each
    // back to the 14 bare digits.
    void storedCnpjShownMaskedThenStoredAsDigits()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveCompany(supplierTable(), {{"A2", "Alfa"}, {"A8", "11222333000181"}}).result.ok);
        testing::PrompterScope prompts;
        auto s = openScreen();
        // A short code is padded with zeros to six places before the look-up, so 1 finds 000001.
        fill(s.get(), "A1", "1");
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));
        QCOMPARE(textOf(s.get(), "a2"), QString("Alfa"));
        QCOMPARE(textOf(s.get(), "A8"), QString("11.222.333/0001-81"));
        child(s.get(), "A8")->setFocus();
        testing::settle();
        QCOMPARE(textOf(s.get(), "A8"), QString("11222333000181"));
        testing::pressEnter(child(s.get(), "A8"));
        QCOMPARE(textOf(s.get(), "A8"), QString("11222333/0001-81"));
        click(s.get(), "Command16");
        QCOMPARE(db::selectText(kSupplierFile, "SELECT A8 FROM CLI"), QString("11222333000181"));
    }

    void phonesAndDate()
    {
        testing::ProgramFolder folder;
        auto s = openScreen();
        fill(s.get(), "A5", "119876543");
        // With nine digits the first two are the area code and the last four follow the hyphen;
        // the middle part shrinks to 987.
        QCOMPARE(textOf(s.get(), "A5"), QString("(11)987-6543"));
        fill(s.get(), "A6", "3456789");
        // Seven digits are left as typed.
        QCOMPARE(textOf(s.get(), "A6"), QString("3456789"));
        fill(s.get(), "A4", "31022024");
        // 31/02/2024 does not exist, so the box takes today's date in place of what was typed.
        QCOMPARE(textOf(s.get(), "A4"), QDate::currentDate().toString("dd/MM/yyyy"));
    }

    void carrierListFilledOnRequest()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveCompany(carrierTable(), {{"A2", "Rápido Sul"}}).result.ok);
        auto s = openScreen();
        auto* carriers = child<QComboBox>(s.get(), "A24");
        // A carrier is already stored, yet the list starts empty; Command8 is what reads it in.
        QCOMPARE(carriers->count(), 0);
        click(s.get(), "Command8");
        QCOMPARE(carriers->count(), 1);
        QCOMPARE(carriers->itemText(0), QString("Rápido Sul"));
    }

    // Another station changes the loaded supplier: the save asks first; No writes nothing and
    // keeps the screen as typed, Yes writes the screen over it; a save after that asks nothing.
    void rowChangedByAnotherStationAsksFirst()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveCompany(supplierTable(), {{"A2", "Alfa Lentes"}, {"A5", "(11)3456-7890"}}).result.ok);
        testing::PrompterScope prompts;
        auto s = openScreen();
        fill(s.get(), "a2", "Alfa Lentes");
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));
        // The screen changes A3 while the other station changes A5. The question must come even
        // though the two edits touch different fields.
        fill(s.get(), "A3", "Alfa");
        {
            // A connection under its own name acts as the second station. The block ends before
            // removeDatabase so that no handle or query still uses the connection when it is
            // removed.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-station");
            other.setDatabaseName(datafolder::dbPath(kSupplierFile));
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("UPDATE CLI SET A5 = '(11)9999-0000' WHERE A1 = '000001'"));
            other.close();
        }
        QSqlDatabase::removeDatabase("other-station");

        prompts->answer(ui::Answer::No);
        click(s.get(), "Command16");
        // The question must be the kind whose default is No, so that a hasty Enter does not
        // overwrite the other station's work.
        QCOMPARE(prompts->shown.last().kind, QString("yesNoDefaultNo"));
        QCOMPARE(prompts->last(), db::kChangedMeanwhile);
        QCOMPARE(companyByCode(supplierTable(), "000001")->value("A5"), QString("(11)9999-0000"));
        QCOMPARE(companyByCode(supplierTable(), "000001")->value("A3"), QString());
        QCOMPARE(textOf(s.get(), "A3"), QString("Alfa"));
        // After No the screen still holds the old phone while the file has the new one; nothing is
        // reloaded, so the typed A3 is not lost.
        QCOMPARE(textOf(s.get(), "A5"), QString("(11)3456-7890"));

        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), (QStringList{db::kChangedMeanwhile, " Operação realizada com  sucesso."}));
        // Yes writes the whole screen, not just the edited box: the old phone replaces
        // (11)9999-0000 in the file.
        QCOMPARE(companyByCode(supplierTable(), "000001")->value("A5"), QString("(11)3456-7890"));
        QCOMPARE(companyByCode(supplierTable(), "000001")->value("A3"), QString("Alfa"));

        prompts->clear();
        fill(s.get(), "A3", "Alfa 2");
        click(s.get(), "Command16");
        // The save just made becomes the new state to compare with. If the screen still compared
        // with the row first loaded, it would ask again about its own change.
        QCOMPARE(prompts->messages(), (QStringList{" Operação realizada com  sucesso."}));
        QCOMPARE(companyByCode(supplierTable(), "000001")->value("A3"), QString("Alfa 2"));
    }

    void emptyNameAndFailedSaveSaySo()
    {
        testing::ProgramFolder folder;
        db::setBusyTimeout(100);  // before the screen opens its connections
        testing::PrompterScope prompts;
        auto s = openScreen();
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString("O campo Razão Social, não pode ficar em branco."));

        // Another station holds the write lock: nothing stored, and no success message.
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-station");
            other.setDatabaseName(datafolder::dbPath(kSupplierFile));
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // An exclusive transaction keeps other connections from reading or writing the file,
            // so the save gives up after the 100 ms set above.
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            fill(s.get(), "a2", "Bloqueado");
            addContact(s.get(), "Pedro", "", "");
            // Drops whatever was said while the boxes were filled under the lock, so only messages
            // of the save are left to check.
            prompts->clear();
            click(s.get(), "Command16");
            // Released before the checks below, which read the same file and would fail while it
            // is held.
            QVERIFY(lock.exec("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase("other-station");
        db::setBusyTimeout(5000);
        QVERIFY(prompts->last().startsWith("Operação não realizada."));
        QCOMPARE(prompts->last().count("Operação não realizada"), 1);  // said once
        QVERIFY(!prompts->messages().contains(" Operação realizada com  sucesso."));
        QCOMPARE(db::selectText(kSupplierFile, "SELECT COUNT(*) FROM CLI").toInt(), 0);
        // Only the supplier file was locked. Pedro could have been written, so zero rows here
        // means that contacts are not stored when their supplier is not.
        QCOMPARE(db::selectText(kContactFile, "SELECT COUNT(*) FROM CLI").toInt(), 0);
        // A failed save must not leave a code on the screen, as it would point to a supplier that
        // does not exist.
        QVERIFY(textOf(s.get(), "A1").isEmpty());
    }
};

QTEST_MAIN(TestSupplierScreen)
#include "test_supplier_screen.moc"

// The carrier screen: the supplier screen's twin, with function keys and no contacts.
#include "common/db.h"
#include "people_screen_helpers.h"
#include "registries/core/people.h"
#include "registries/core/suppliers.h"
#include "registries/ui/trans.h"

using namespace registries;
using namespace peopletest;

// Keys are sent to a particular box because a function key acts while the cursor is still in it:
// the box's own checks, padding and look-up have to run before the key's action. The tests then
// read the carrier table to see what really happened.
class TestCarrierScreen : public QObject {
    Q_OBJECT
private slots:
    void savedWithF1AndFoundByCode()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = open<TRANS>();
        fill(s.get(), "a2", "Rápido Sul");
        fill(s.get(), "A8", "11222333000181");
        // On leaving the box the digits are shown with punctuation, but the file keeps the 14 bare
        // digits, as checked below.
        QCOMPARE(textOf(s.get(), "A8"), QString("11222333/0001-81"));
        testing::pressKey(child(s.get(), "A9"), Qt::Key_F1);
        QCOMPARE(prompts->last(), QString(" Operação realizada com  sucesso."));
        QCOMPARE(prompts->shown.last().title, QString("Cadastro ->Transportadoras"));
        QCOMPARE(carrierNames(), QStringList{"Rápido Sul"});
        QCOMPARE(db::selectText(kCarrierFile, "SELECT A8 FROM CLI"), QString("11222333000181"));

        testing::pressKey(child(s.get(), "A3"), Qt::Key_F2);  // Novo
        QVERIFY(textOf(s.get(), "a2").isEmpty());
        QCOMPARE(textOf(s.get(), "nr"), QString("000001"));
        // The x is refused and the 1 that remains is padded to 000001, which loads the carrier
        // saved above.
        fill(s.get(), "A1", "1x");  // letters are refused
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));
        QCOMPARE(textOf(s.get(), "a2"), QString("Rápido Sul"));
        // A loaded document is shown with points as well, unlike the form it takes while being
        // typed.
        QCOMPARE(textOf(s.get(), "A8"), QString("11.222.333/0001-81"));
    }

    void f1FromTheDocumentBoxChecksItFirst()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = open<TRANS>();
        fill(s.get(), "a2", "Rápido Sul");
        QLineEdit* doc = child<QLineEdit>(s.get(), "A8");
        doc->setFocus();
        settle();
        // The valid check digits are 81. The text is typed with the focus already in the box, so
        // nothing but F1 can trigger the check.
        typeText(doc, "11222333000182");  // wrong check digits, box not left
        testing::pressKey(doc, Qt::Key_F1);
        settle();
        // The refused document stops the save, empties the box and keeps the focus there, so the
        // number can be typed again at once.
        QCOMPARE(countCompanies(carrierTable()), 0);
        QVERIFY(doc->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), doc);

        typeText(doc, "11222333000181");
        testing::pressKey(doc, Qt::Key_F1);
        QCOMPARE(prompts->last(), QString(" Operação realizada com  sucesso."));
        QCOMPARE(db::selectText(kCarrierFile, "SELECT A8 FROM CLI"), QString("11222333000181"));
    }

    void functionKeysLeaveTheFieldFirst()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveCompany(carrierTable(), {{"A2", "Alfa"}}).result.ok);
        QVERIFY(saveCompany(carrierTable(), {{"A2", "Beta"}}).result.ok);
        testing::PrompterScope prompts;
        auto s = open<TRANS>();
        // Alfa is loaded first, so F3 would delete the wrong carrier if it acted before the newly
        // typed name was looked up.
        fill(s.get(), "a2", "Alfa");
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));
        // A name typed and F3 pressed at once: the carrier of that name is the one deleted.
        QWidget* name = child(s.get(), "a2");
        name->setFocus();
        settle();
        // Selecting the old text makes the typing replace it. Otherwise "Beta" would be added to
        // "Alfa".
        child<QComboBox>(s.get(), "a2")->lineEdit()->selectAll();
        typeText(name, "Beta");
        // The answer is given beforehand because F3 asks for confirmation while the key press is
        // being handled.
        prompts->answer(ui::Answer::Yes);
        testing::pressKey(name, Qt::Key_F3);
        QCOMPARE(carrierNames(), QStringList{"Alfa"});

        // A code typed and F1 pressed at once is padded and loaded before the save.
        QWidget* code = child(s.get(), "A1");
        code->setFocus();
        settle();
        typeText(code, "1");
        testing::pressKey(code, Qt::Key_F1);
        QCOMPARE(textOf(s.get(), "A1"), QString("000001"));
        // Still one carrier: the save replaced 000001 and did not add another, and the name loaded
        // with the code was kept.
        QCOMPARE(countCompanies(carrierTable()), 1);
        QCOMPARE(companyByCode(carrierTable(), "000001")->value("A2"), QString("Alfa"));
    }

    void deleteLeavesSuppliersThatNameIt()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveCompany(carrierTable(), {{"A2", "Expresso"}}).result.ok);
        // The supplier holds the carrier's name as text in A24, so deleting the carrier must
        // neither be blocked by it nor empty it.
        QVERIFY(saveCompany(supplierTable(), {{"A2", "Alfa"}, {"A24", "Expresso"}}).result.ok);
        testing::PrompterScope prompts;
        auto s = open<TRANS>();
        fill(s.get(), "a2", "Expresso");
        prompts->answer(ui::Answer::Yes);
        testing::pressKey(child(s.get(), "A3"), Qt::Key_F3);
        QCOMPARE(countCompanies(carrierTable()), 0);
        QCOMPARE(companyByCode(supplierTable(), "000001")->value("A24"), QString("Expresso"));
    }
};

QTEST_MAIN(TestCarrierScreen)
#include "test_carrier_screen.moc"

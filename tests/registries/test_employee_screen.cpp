// The employee screen as a user works it: found by code and by name, saved, deleted.
#include "common/db.h"
#include "people_screen_helpers.h"
#include "registries/core/employees.h"
#include "registries/core/people.h"
#include "registries/core/suppliers.h"
#include "registries/ui/salacad.h"

using namespace registries;
using namespace peopletest;

namespace {

// Stores a filled employee through saveEmployee rather than by SQL, so the row has the form the
// program itself gives it. The status is "ATIVO" and phone and admission date are fixed, which
// lets a test compare them after loading. A failed QVERIFY leaves only this helper, not the test
// that called it.
void storeEmployee(const QString& code, const QString& name, const QString& address = {})
{
    EmployeeRecord e;
    e["X1"] = code;
    e["X2"] = name;
    e["X4"] = "ATIVO";
    e["X16"] = address;
    e["X20"] = "(11)3456-7890";
    e["X10"] = "01/02/2019";
    QVERIFY(saveEmployee(e).result.ok);
}

} // namespace

// The slots share no state: each makes its own ProgramFolder first, and the rows it needs are
// stored before the screen is opened, because the offered code and the grid depend on what is
// stored by then. Boxes and buttons are reached by object name, and results are read from the
// boxes, the last prompt and the database.
class TestEmployeeScreen : public QObject {
    Q_OBJECT
private slots:
    void opensReadyForANewEmployee()
    {
        testing::ProgramFolder folder;
        auto s = open<SALACAD>();
        QCOMPARE(textOf(s.get(), "X1"), QString("0001"));
        QCOMPARE(textOf(s.get(), "X4"), QString("ATIVO"));
        QCOMPARE(textOf(s.get(), "X9"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "X11"), QString("0,00"));
    }

    void foundByCode()
    {
        testing::ProgramFolder folder;
        storeEmployee("0007", "Maria Conceição", "Rua das Flores, 7");
        storeEmployee("0099", "Outro");
        auto s = open<SALACAD>();
        // One past the greatest stored code, 99 + 1, padded to four digits. The gap between 0007
        // and 0099 is not used.
        QCOMPARE(textOf(s.get(), "X1"), QString("0100"));
        // The typed 7 is padded to 0007 before the search, so the short form finds the row.
        fill(s.get(), "X1", "7");
        QCOMPARE(textOf(s.get(), "X1"), QString("0007"));
        QCOMPARE(textOf(s.get(), "X2"), QString("Maria Conceição"));
        QCOMPARE(textOf(s.get(), "X16"), QString("Rua das Flores, 7"));
        QCOMPARE(textOf(s.get(), "X20"), QString("(11)3456-7890"));
        QCOMPARE(textOf(s.get(), "X10"), QString("01/02/2019"));
    }

    void foundByNameFoldingAccentedCase()
    {
        testing::ProgramFolder folder;
        storeEmployee("0003", "José Ávila", "Av. Brasil, 1");
        auto s = open<SALACAD>();
        // Both É and Á differ in case from the stored name. SQLite's own NOCASE folds only ASCII
        // letters and would not match them.
        fill(s.get(), "X2", "JOSÉ ÁVILA");
        QCOMPARE(textOf(s.get(), "X1"), QString("0003"));
        QCOMPARE(textOf(s.get(), "X16"), QString("Av. Brasil, 1"));

        // A name that is not registered leaves the boxes as they were.
        fill(s.get(), "X2", "Ninguém");
        QCOMPARE(textOf(s.get(), "X1"), QString("0003"));
        QCOMPARE(textOf(s.get(), "X16"), QString("Av. Brasil, 1"));
    }

    void saveEditsTheLoadedEmployeeAndKeepsTheAdmissionDate()
    {
        testing::ProgramFolder folder;
        storeEmployee("0001", "Carlos");
        testing::PrompterScope prompts;
        auto s = open<SALACAD>();
        fill(s.get(), "X2", "Carlos");
        // An emptied admission date must not erase the stored one: after the save X10 still reads
        // 01/02/2019.
        child<QLineEdit>(s.get(), "X10")->clear();
        fill(s.get(), "X3", "Vendedor");
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString("Operação realizada com sucesso."));
        // A count of 1 shows that the loaded row was edited and no second one was added.
        QCOMPARE(db::selectText(kEmployeeFile, "SELECT COUNT(*) FROM SALA").toInt(), 1);
        const auto e = employeeByCode("0001");
        QCOMPARE(e->value("X3"), QString("Vendedor"));
        QCOMPARE(e->value("X10"), QString("01/02/2019"));
    }

    void newEmployeeSavedUnderTheOfferedCode()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = open<SALACAD>();
        // With the name still blank the save stops at the prompt, and the same screen can then be
        // filled and saved.
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString("O campo [Nome], não pode ficar em branco."));
        fill(s.get(), "X2", "Beatriz");
        fill(s.get(), "X9", "5,5");
        // Typed and then emptied, X9 is stored as "0" and not as an empty text.
        child<QLineEdit>(s.get(), "X9")->clear();
        fill(s.get(), "X11", "1500");
        QCOMPARE(textOf(s.get(), "X11"), QString("1.500,00"));
        click(s.get(), "Command16");
        const auto e = employeeByCode("0001");
        QVERIFY(e);
        QCOMPARE(e->value("X2"), QString("Beatriz"));
        QCOMPARE(e->value("X4"), QString("ATIVO"));
        QCOMPARE(e->value("X9"), QString("0"));
        QCOMPARE(sellerNames(), QStringList{"Beatriz"});
        // The salary is stored as an amount, whatever the box showed.
        QCOMPARE(db::selectText(kEmployeeFile, "SELECT typeof(X11) || ':' || X11 FROM SALA"), QString("integer:15000000"));
        // The box is emptied first, so the salary seen after typing code 1 can only come from the
        // stored row. That row holds 1500 reais as 15000000, in ten-thousandths.
        click(s.get(), "Command8");
        QCOMPARE(textOf(s.get(), "X11"), QString("0,00"));
        fill(s.get(), "X1", "1");
        QCOMPARE(textOf(s.get(), "X11"), QString("1.500,00"));
    }

    void noCodeLeftOverwritesNobody()
    {
        testing::ProgramFolder folder;
        // 9999 is the last four-digit code, so nothing follows it. 1000 is stored too because
        // 10000 cut to four digits would land on it; both rows must survive the refused save.
        storeEmployee("1000", "Mil");
        storeEmployee("9999", "Último");
        testing::PrompterScope prompts;
        auto s = open<SALACAD>();
        fill(s.get(), "X2", "Novo Funcionário");
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), kCodesExhausted);
        QCOMPARE(employeeByCode("1000")->value("X2"), QString("Mil"));
        QCOMPARE(employeeByCode("9999")->value("X2"), QString("Último"));
        QCOMPARE(db::selectText(kEmployeeFile, "SELECT COUNT(*) FROM SALA").toInt(), 2);
    }

    void deleteConfirmedClearsTheScreen()
    {
        testing::ProgramFolder folder;
        // Codes and names run in opposite orders, so the grid showing Bruno before Zilda proves it
        // is sorted by name.
        storeEmployee("0002", "Bruno");
        storeEmployee("0001", "Zilda");
        testing::PrompterScope prompts;
        auto s = open<SALACAD>();
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"Bruno", "Zilda"}));
        // Nothing has been loaded yet, so there is nothing to delete and the screen asks for a
        // search first.
        click(s.get(), "Command11");
        QCOMPARE(prompts->last(), QString("Faça a busca do cadastro para depois excluir."));
        fill(s.get(), "X2", "Bruno");
        click(s.get(), "Command11");  // unanswered: No
        QVERIFY(employeeByCode("0002"));
        // The answer is set before the click because the question is asked while the click is
        // handled.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command11");
        QVERIFY(!employeeByCode("0002"));
        QVERIFY(textOf(s.get(), "X2").isEmpty());
        // With 0002 gone the greatest code is 0001, so 0002 is offered again.
        QCOMPARE(textOf(s.get(), "X1"), QString("0002"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{"0001"});
    }
};

QTEST_MAIN(TestEmployeeScreen)
#include "test_employee_screen.moc"

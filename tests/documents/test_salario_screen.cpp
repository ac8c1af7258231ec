// The payroll receipt as the shop uses it: the employee by code and by name with the bases and
// FGTS, lines and totals, the save that replaces the receipt whole (also under another station's
// lock), CBO and SEÇÃO kept with the receipt, the deletion, the prints, and the two editors.

#include "common/datafolder.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "common/testing/reports.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "documents/core/payroll.h"
#include "documents/ui/salario.h"
#include "registries/core/employees.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace documents;
using namespace testing;

namespace {

// Drives the payroll receipt screen and the company lines editor through fields and buttons, then
// reads the widgets, the tables or the printed text. A test stores an employee through the
// registry, types the code or name to bring the record in, and adds lines that the grid turns into
// totals. Command1 writes one row of sala for each grid line, with the employee and the totals
// repeated on every row. Deleting, printing and loading work on those rows, so the tests of them
// save first.
void employee(const QString& code, const QString& name, const QString& salary)
{
    registries::EmployeeRecord e;
    e["X1"] = code;
    e["X2"] = name;
    e["X3"] = "VENDEDOR";
    // The status and the commission in X9 are filled so that the test of the bases can show that
    // neither ends up in M4 or M9.
    e["X4"] = "ATIVO";
    e["X7"] = "LOJA";
    e["X9"] = "5,00";
    e["X11"] = salary;
    const auto out = registries::saveEmployee(e);
    QVERIFY2(out.ok(), qPrintable(out.result.message));
}

int rows(const QString& code)
{
    // A receipt has one row per line, so this count is the number of lines stored for the
    // employee.
    return db::selectText(kPayrollFile, "SELECT COUNT(*) FROM sala WHERE m1 = ?", {code}).toInt();
}

// One line typed as a person does: leaving DESCONTOS adds it.
void line(QWidget* s, const QString& code, const QString& description, const QString& earning, const QString& deduction)
{
    fill(s, "M10", code);
    fill(s, "M11", description);
    fill(s, "M12", "");
    fill(s, "M13", earning);
    // Must stay the last field filled: leaving it takes the line as it stands, with whatever the
    // other fields hold by then.
    fill(s, "M14", deduction);
}

// Earnings of 1500 and 200 make 1.700,00, the deduction is 165,00 and the net 1.535,00. The totals
// expected in the tests rest on these figures.
void threeLines(QWidget* s)
{
    line(s, "01", "SALÁRIO", "1500", "0");
    line(s, "02", "HORAS EXTRAS", "200", "0");
    line(s, "03", "INSS", "0", "165");
}

void doubleClickRow(QWidget* s, int row)
{
    auto* grid = child<QTableWidget>(s, "Grid1");
    // The rectangle is in the coordinates of the viewport, which is also the widget that takes the
    // mouse events of a table.
    const QRect cell = grid->visualItemRect(grid->item(row, 0));
    // A double click on a view follows a press on the same cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
}

} // namespace

// The code typed is 1 and the code stored is 0001: the screen pads it, while the SQL checks need
// the full form.
class TestSalarioScreen : public QObject {
    Q_OBJECT
private slots:
    void employeeGivesTheBases_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::newRow("by code") << false;
        QTest::newRow("by name") << true;
    }
    void employeeGivesTheBases()
    {
        QFETCH(bool, byName);
        ProgramFolder folder;
        PrompterScope prompts;
        // The salary is also the base of every check below: the four base fields repeat 1.500,00,
        // and FGTS at 8% of it gives 120,00.
        employee("0001", "JOÃO DA SILVA", "1.500,00");
        auto s = open<salario>();
        if (byName) fill(s.get(), "M2", QString::fromUtf8("JOÃO DA SILVA"));
        else fill(s.get(), "M1", "1");
        QCOMPARE(textOf(s.get(), "M1"), QString("0001"));
        QCOMPARE(textOf(s.get(), "M2"), QString::fromUtf8("JOÃO DA SILVA"));
        QCOMPARE(textOf(s.get(), "M3"), QString("VENDEDOR"));
        QCOMPARE(textOf(s.get(), "M7"), QString("LOJA"));
        for (const char* base : {"M18", "M19", "M20", "M22"}) QCOMPARE(textOf(s.get(), base), QString("1.500,00"));
        QCOMPARE(textOf(s.get(), "M21"), QString("120,00"));
        // The status and the commission are not CBO and SEÇÃO.
        QCOMPARE(textOf(s.get(), "M4"), QString());
        QCOMPARE(textOf(s.get(), "M9"), QString());
        QVERIFY(prompts->shown.isEmpty());
    }

    void linesKeepTheTotals()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        employee("0001", "ANA", "1.500,00");
        auto s = open<salario>();
        fill(s.get(), "M1", "1");
        threeLines(s.get());
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{QString::fromUtf8("SALÁRIO"), "HORAS EXTRAS", "INSS"}));
        // Column 4 holds the deductions; a typed 0 is shown as 0,00.
        QCOMPARE(gridColumn(s.get(), "Grid1", 4), (QStringList{"0,00", "0,00", "165,00"}));
        QCOMPARE(textOf(s.get(), "M15"), QString("1.700,00"));
        QCOMPARE(textOf(s.get(), "M16"), QString("165,00"));
        QCOMPARE(textOf(s.get(), "M17"), QString("1.535,00"));
        // Adding a line empties the entry fields, sets the amounts back to 0,00 and returns to
        // M10, so the next line can be typed at once.
        QCOMPARE(textOf(s.get(), "M10"), QString());
        QCOMPARE(textOf(s.get(), "M13"), QString("0,00"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("M10"));
        // A double click takes the line out of the grid. Row 2 is INSS, so the deductions fall to
        // 0,00 and the net rises from 1.535,00 to 1.700,00.
        doubleClickRow(s.get(), 2);
        QCOMPARE(textOf(s.get(), "M17"), QString("1.700,00"));
        QCOMPARE(textOf(s.get(), "M16"), QString("0,00"));
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 2);
        // Leaving DESCONTOS with no code adds nothing and comes back to CÓD.
        fill(s.get(), "M14", "50");
        // The 50 typed without a code must not reach the grid.
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 2);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("M10"));
        QVERIFY(prompts->shown.isEmpty());
    }

    void saveReplacesTheReceiptWhole()
    {
        ProgramFolder folder;
        // Set before the first connection to the data is used, so that the locked save further
        // down gives up quickly.
        db::setBusyTimeout(100);
        PrompterScope prompts;
        employee("0001", "ANA", "1.500,00");
        auto s = open<salario>();
        fill(s.get(), "M1", "1");
        fill(s.get(), "M4", "5211-10");
        fill(s.get(), "M9", "VENDAS");
        threeLines(s.get());
        click(s.get(), "Command1");
        QCOMPARE(prompts->messages(), QStringList{"Recibo confirmado com sucesso."});
        QCOMPARE(rows("0001"), 3);
        // The five columns joined must give one single value over the three rows, since any row
        // may be read for the heading and totals. COUNT skips NULL, so a column left NULL on every
        // row would give 0 and fail too.
        QCOMPARE(db::selectText(kPayrollFile, "SELECT COUNT(DISTINCT m2 || m4 || m9 || m17 || m18) FROM sala"), QString("1"));
        // The amount is stored as a whole number scaled by Money::kScale, not as text.
        QCOMPARE(db::selectText(kPayrollFile, "SELECT m17 FROM sala LIMIT 1"), QString::number(1535 * Money::kScale));

        // Another station holds the file during the next save: the three lines stay whole.
        doubleClickRow(s.get(), 2);
        // A separate named connection plays the other station, because a lock held by the
        // program's own connection would not block its save.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-sala4");
        other.setDatabaseName(datafolder::dbPath(kPayrollFile));
        QVERIFY(other.open());
        // An exclusive transaction locks the file at once, without having to write anything.
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
        prompts->clear();
        click(s.get(), "Command1");
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        // Qt wants no handle left on a connection when it is removed, so this one is replaced by
        // an empty one first.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("lock-sala4");
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY2(prompts->last().startsWith(QString::fromUtf8("Operação não realizada.")), qPrintable(prompts->last()));
        // The grid already has two lines, but the table still has the old three. The refused save
        // may neither remove the old rows nor leave part of the new ones.
        QCOMPARE(rows("0001"), 3);

        prompts->clear();
        // The same click succeeds once the lock is gone, as the screen kept its two lines. Three
        // rows become two: the old receipt is replaced, not added to.
        click(s.get(), "Command1");
        QCOMPARE(prompts->messages(), QStringList{"Recibo confirmado com sucesso."});
        QCOMPARE(rows("0001"), 2);
        db::setBusyTimeout(5000);

        // CBO and SEÇÃO come back with the receipt.
        click(s.get(), "Command2");
        QCOMPARE(textOf(s.get(), "M4"), QString());
        // The employee's record gives nothing for M4 and M9, so the values that return here come
        // from the stored receipt.
        fill(s.get(), "M1", "1");
        QCOMPARE(textOf(s.get(), "M4"), QString("5211-10"));
        QCOMPARE(textOf(s.get(), "M9"), QString("VENDAS"));
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 2);
        QCOMPARE(textOf(s.get(), "M17"), QString("1.700,00"));
    }

    void refusals()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<salario>();
        click(s.get(), "Command1");
        // The lines are checked before the employee: a wholly empty screen is told about the
        // missing line, and the missing employee is reported once a line exists.
        QCOMPARE(prompts->last(), kNoReceiptLine);
        line(s.get(), "01", "SALÁRIO", "100", "0");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kFillReceiptFirst);
        QCOMPARE(db::selectText(kPayrollFile, "SELECT COUNT(*) FROM sala"), QString("0"));
    }

    // An employee without a receipt shows none: no lines and totals of 0,00.
    void employeeWithoutReceipt()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        employee("0001", "ANA", "1.500,00");
        // A different salary from the first employee's makes any value left over from 0001
        // visible.
        employee("0002", "BETO", "2.000,00");
        auto s = open<salario>();
        fill(s.get(), "M1", "1");
        threeLines(s.get());
        click(s.get(), "Command1");
        fill(s.get(), "M1", "2");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        for (const char* total : {"M15", "M16", "M17"}) QCOMPARE(textOf(s.get(), total), QString("0,00"));
        // Without a receipt the bases still follow the employee, while the lines and totals of the
        // previous one are gone.
        QCOMPARE(textOf(s.get(), "M18"), QString("2.000,00"));
    }

    void deleteAsksAndClears()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        employee("0001", "ANA", "1.500,00");
        auto s = open<salario>();
        fill(s.get(), "M1", "1");
        threeLines(s.get());
        click(s.get(), "Command1");
        prompts->clear();
        click(s.get(), "Command3");  // answered No
        QCOMPARE(prompts->last(), QString("Deseja realmente apagar este RECIBO?"));
        // The No leaves all three rows in place.
        QCOMPARE(rows("0001"), 3);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        QCOMPARE(prompts->last(), QString::fromUtf8("Exclusão realizada com sucesso."));
        QCOMPARE(rows("0001"), 0);
        QCOMPARE(textOf(s.get(), "M1"), QString());
        // Nothing stored: the screen is cleared without the message.
        fill(s.get(), "M1", "1");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        // The question is asked even with nothing stored, and the list ends there: no success
        // message follows the Yes.
        QCOMPARE(prompts->messages(), QStringList{"Deseja realmente apagar este RECIBO?"});
    }

    void printsTheStoredReceipt()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        employee("0001", "JOÃO DA SILVA", "1.500,00");
        auto s = open<salario>();
        fill(s.get(), "M1", "1");
        threeLines(s.get());
        click(s.get(), "Command1");
        // Has to exist before the two print buttons are clicked, as it collects the requests they
        // make.
        testing::ReportRuns runs;
        click(s.get(), "Command4");
        click(s.get(), "Command9");
        QCOMPARE(runs.list.size(), 2);
        // The buttons differ in the layout alone; the filter and the figures must be the same in
        // both prints.
        QCOMPARE(runs.list[0].layout, QString("sala"));
        QCOMPARE(runs.list[1].layout, QString("sala1"));
        for (const report::Request& r : runs.list) {
            QCOMPARE(r.formula, QString("{sala.m1} = '0001'"));
            const QString text = testing::reportText(r);
            QVERIFY2(text.contains(QString::fromUtf8("JOÃO DA SILVA")) && text.contains("HORAS EXTRAS"), qPrintable(text));
            QVERIFY2(text.contains("INSS") && text.contains("165,00") && text.contains("1.535,00"), qPrintable(text));
        }
    }

    void descriptionEditor()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<salario>();
        auto* descriptions = child<QComboBox>(s.get(), "M11");
        prompts->answerText("horas extras");
        click(s.get(), "Command8");
        QCOMPARE(prompts->shown.first().text, QString::fromUtf8("Digite a nova descrição e clique no botão OK "));
        // The text comes back in capitals, and findText compares case by default, so position 0
        // also proves the conversion.
        QCOMPARE(descriptions->findText("HORAS EXTRAS"), 0);
        prompts->answerText("Horas Extras");
        // The same words in another case count as the existing entry, which turns the addition
        // into the offer to delete it. The question repeats the text as it was typed.
        click(s.get(), "Command8");  // the deletion question answered No
        QCOMPARE(prompts->last(), QString::fromUtf8("Confirma exclusão: Horas Extras?"));
        QCOMPARE(descriptions->count(), 1);
        QCOMPARE(lists::entries(kPayrollDescriptions), QStringList{"HORAS EXTRAS"});
    }

    void companyLines()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        {
            // The table is emptied first, so the editor has to create its row and the count of 1
            // below means something.
            db::Transaction tx(kPayrollCompanyFile);
            QVERIFY(tx.exec("DELETE FROM SALA"));
            QVERIFY(tx.commit().ok);
        }
        auto em = open<SALAEM>();
        fill(em.get(), "A1", "ÓTICA VISÃO LTDA");
        fill(em.get(), "A2", "RUA DAS FLORES, 100");
        fill(em.get(), "A3", "CNPJ 11.222.333/0001-81");
        click(em.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Operação confirmada"));
        QCOMPARE(db::selectText(kPayrollCompanyFile, "SELECT COUNT(*) FROM SALA"), QString("1"));
        // The second line changed: the others stay as they were shown.
        auto again = open<SALAEM>();
        QCOMPARE(textOf(again.get(), "A1"), QString::fromUtf8("ÓTICA VISÃO LTDA"));
        fill(again.get(), "A2", "AV. BRASIL, 5");
        click(again.get(), "Command1");
        // The second save changes the existing row, and the first and third lines pass through the
        // editor untouched.
        QCOMPARE(documents::companyLines().value,
                 (QStringList{QString::fromUtf8("ÓTICA VISÃO LTDA"), "AV. BRASIL, 5", "CNPJ 11.222.333/0001-81"}));
        auto s = open<salario>();
        QCOMPARE(textOf(s.get(), "A2"), QString("AV. BRASIL, 5"));
    }

    // The small button beside the name opens the employees' registry, ">Empresa" the company
    // lines; both by name, modal.
    void opensRegistryAndCompany()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Static because the registered functions may outlive this test and use the list without
        // capturing it; it is cleared since it keeps its content between runs.
        static QStringList opened;
        opened.clear();
        for (const char* n : {"SALACAD", "SALAEM"}) {
            const QString name = QString::fromLatin1(n);
            // Registered under the names the buttons ask for, this dialog notes its name when it
            // is built, so the list gives both which screens were opened and in what order.
            ui::registerScreen(name, [name](QWidget* p) {
                opened << name;
                return new RecordingDialog(p, {});
            });
        }
        auto s = open<salario>();
        click(s.get(), "Command7");
        click(s.get(), "Command5");
        QCOMPARE(opened, (QStringList{"SALACAD", "SALAEM"}));
    }
};

QTEST_MAIN(TestSalarioScreen)
#include "test_salario_screen.moc"

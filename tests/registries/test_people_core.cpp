// Storage rules of the people registries: name lists, numbering, supplier with contacts in one
// transaction, moves, employee saves and the services list.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "registries/core/customer.h"
#include "registries/core/employees.h"
#include "registries/core/people.h"
#include "registries/core/services.h"
#include "registries/core/suppliers.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <functional>

using namespace registries;

namespace {

// Builds the smallest record saveCompany accepts when the name is filled. An empty code asks for
// the next number. The date is given as typed on screen, day first, so that its stored form can be
// checked.
CompanyRecord company(const QString& name, const QString& code = {})
{
    CompanyRecord r;
    r["A1"] = code;
    r["A2"] = name;
    r["A4"] = "15/03/2024";
    return r;
}

int rowsOf(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params).toInt();
}

} // namespace

// Exercises the storage functions without any screen. The tests that write rows start with their
// own ProgramFolder, so numbering begins again at 1 and exact codes can be expected. Results are
// checked both through the reading functions and by plain SQL on the file, which shows the stored
// form that the readers convert.
class TestPeopleCore : public QObject {
    Q_OBJECT
private slots:
    void nameListsAreOrderedByName()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // Saved out of order, with one lower-case accented name. By plain bytes "ótica" would come
        // after "Zeta", so the expected list needs the folding order.
        for (const char* n : {"Zeta Lentes", "ótica Alfa", "Beta Armações"})
            QVERIFY(saveCompany(supplierTable(), company(n)).result.ok);
        // An accented first letter sorts with its plain letter.
        QCOMPARE(supplierNames(), (QStringList{"Beta Armações", "ótica Alfa", "Zeta Lentes"}));
        QVERIFY(saveCompany(carrierTable(), company("Rápido Sul")).result.ok);
        QVERIFY(saveCompany(carrierTable(), company("Expresso")).result.ok);
        QCOMPARE(carrierNames(), (QStringList{"Expresso", "Rápido Sul"}));
        EmployeeRecord e;
        e["X2"] = "Maria";
        QVERIFY(saveEmployee(e).result.ok);
        // The record is reused, so X1 is emptied to get a second employee and not a save under an
        // existing code.
        e["X1"] = "";
        e["X2"] = "Ana";
        e["X4"] = "BLOQUEADO";  // blocked sellers stay in the list
        QVERIFY(saveEmployee(e).result.ok);
        QCOMPARE(sellerNames(), (QStringList{"Ana", "Maria"}));
    }

    void supplierNumberingAndContacts()
    {
        testing::ProgramFolder folder;
        // Company and contacts go in with one call; the empty code becomes 000001, the first
        // number of six digits.
        const auto first = saveCompany(supplierTable(), company("Lentes Brasil"),
                                       {{"João", "joao@x.com", "05/12"}, {"Ana", "", ""}});
        QVERIFY2(first.result.ok, qPrintable(first.result.message));
        QCOMPARE(first.key, QString("000001"));
        // Saving the loaded company again edits the row and replaces the contacts.
        const auto doc = readCompany(supplierTable(), first.key);
        QVERIFY(doc.ok() && doc.value);
        QCOMPARE(doc.value->contacts.size(), 2);
        // The edit carries the code it got and the snapshot taken when it was read. The snapshot
        // tells saveCompany that this row was loaded and what it looked like then.
        auto again = company("Lentes Brasil Ltda", first.key);
        const auto second = saveCompany(supplierTable(), again, {{"Ana", "ana@x.com", ""}}, &doc.value->snapshot);
        QVERIFY(second.ok());
        QCOMPARE(second.key, first.key);
        QCOMPARE(countCompanies(supplierTable()), 1);
        // Comparing the whole list shows replacement, not merging: João is gone and Ana appears
        // once, with her new address.
        QCOMPARE(contactsOf(first.key), (QList<Contact>{{"Ana", "ana@x.com", ""}}));
        // The same code typed as a new company, not loaded: asked, never written over unread.
        QCOMPARE(saveCompany(supplierTable(), company("Outra", first.key)).stale, db::Stale::Changed);
        // Read back to show that the refused "Outra" left the earlier name and date in place.
        const auto loaded = companyByCode(supplierTable(), "000001");
        QVERIFY(loaded);
        QCOMPARE(loaded->value("A2"), QString("Lentes Brasil Ltda"));
        QCOMPARE(loaded->value("A4"), QString("15/03/2024"));
        // Stored as ISO text, so periods compare right.
        QCOMPARE(db::selectText(kSupplierFile, "SELECT A4 FROM CLI"), QString("2024-03-15"));

        // The row is read again for its snapshot because the one in doc dates from before the
        // second save. Deleting the supplier also removes its contacts, which are kept in another
        // file.
        QVERIFY(deleteCompany(supplierTable(), readCompany(supplierTable(), first.key).value->snapshot).ok());
        QCOMPARE(countCompanies(supplierTable()), 0);
        QCOMPARE(rowsOf(kContactFile, "SELECT COUNT(*) FROM CLI"), 0);
    }

    void nextCodeFollowsTheGreatest()
    {
        testing::ProgramFolder folder;
        // A given code is kept as it stands, and the following company without a code gets the
        // greatest plus one: 99 + 1 gives 000100.
        QVERIFY(saveCompany(supplierTable(), company("A", "000099")).result.ok);
        QCOMPARE(saveCompany(supplierTable(), company("B")).key, QString("000100"));
        // A code saved without leaving its box is padded as leaving would.
        QCOMPARE(saveCompany(supplierTable(), company("E", "15")).key, QString("000015"));
        QVERIFY(companyByCode(supplierTable(), "000015"));
        // Fills the last six-digit code, leaving no number to follow it. Carriers are numbered
        // apart from suppliers, so the supplier rows above play no part.
        QVERIFY(saveCompany(carrierTable(), company("C", "999999")).result.ok);
        const auto full = saveCompany(carrierTable(), company("D"));
        QVERIFY(!full.result.ok);  // never a seven-digit code, never an overwrite
        QCOMPARE(countCompanies(carrierTable()), 1);
        QCOMPARE(companyByCode(carrierTable(), "999999")->value("A2"), QString("C"));
    }

    void emptyNameIsRefused()
    {
        testing::ProgramFolder folder;
        // The name is required even though the record has a date. The refusal carries its own
        // message and must leave the table empty.
        const auto r = saveCompany(supplierTable(), company(""));
        QVERIFY(!r.result.ok);
        QCOMPARE(r.result.message, kNameRequired);
        QCOMPARE(countCompanies(supplierTable()), 0);
    }

    void lookUpByNameFoldsAccentedCase()
    {
        testing::ProgramFolder folder;
        // Two carriers whose names are the same once case is folded. Both saves succeed, so names
        // need not be unique, and the search has to settle on one of them.
        QVERIFY(saveCompany(carrierTable(), company("TRANSPORTES SÃO JOÃO")).result.ok);
        QVERIFY(saveCompany(carrierTable(), company("transportes são joão")).result.ok);
        const auto r = companyByName(carrierTable(), "Transportes São João");
        QVERIFY(r);
        QCOMPARE(r->value("A1"), QString("000001"));  // the first in the table
        // Typed without accents, the same carrier.
        QCOMPARE(companyByName(carrierTable(), "Transportes Sao Joao")->value("A1"), QString("000001"));
    }

    // The rows describe moves among three suppliers, 000001 to 000003. An empty expected code
    // means that the move loads no other company. The enums travel as int, which QTest can store
    // and print without registering a type.
    void moves_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("code");
        QTest::newRow("first") << "000002" << int(Move::First) << int(MoveOutcome::Load) << "000001";
        QTest::newRow("last") << "" << int(Move::Last) << int(MoveOutcome::Load) << "000003";
        QTest::newRow("next") << "000001" << int(Move::Next) << int(MoveOutcome::Load) << "000002";
        QTest::newRow("next on last") << "000003" << int(Move::Next) << int(MoveOutcome::Nothing) << "";
        // A code that is not stored, here 000050, is treated differently by direction: Next starts
        // over at the first company, while Previous loads none and only asks for the contacts to
        // be read again.
        QTest::newRow("next unknown") << "000050" << int(Move::Next) << int(MoveOutcome::Load) << "000001";
        // With no current code Next has no starting point and does nothing, unlike an unknown
        // code. Last needs no starting point and works from an empty box.
        QTest::newRow("next empty") << "" << int(Move::Next) << int(MoveOutcome::Nothing) << "";
        QTest::newRow("previous") << "000003" << int(Move::Previous) << int(MoveOutcome::Load) << "000002";
        QTest::newRow("previous on first") << "000001" << int(Move::Previous) << int(MoveOutcome::Nothing) << "";
        QTest::newRow("previous unknown") << "000050" << int(Move::Previous) << int(MoveOutcome::ReloadContacts) << "";
    }
    void moves()
    {
        QFETCH(QString, current);
        QFETCH(int, move);
        QFETCH(int, action);
        QFETCH(QString, code);
        testing::ProgramFolder folder;
        // The names are saved as C, A, B, so code order and name order differ. The expected moves
        // follow the codes: First gives 000001, which is C, where name order would give A.
        for (const char* n : {"C", "A", "B"}) QVERIFY(saveCompany(supplierTable(), company(n)).result.ok);
        const MoveOutcome m = moveFrom(supplierTable(), current, Move(move));
        QCOMPARE(int(m.action), action);
        QCOMPARE(m.code, code);
    }

    // There are three outcomes. A valid number is shown in the box's own form; eleven or fourteen
    // characters with wrong check digits empty the box and ask for the focus back; other lengths
    // empty it and let the user go on.
    void documentBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refocus");
        // The check digits of 529982247 work out to 2 and 5: the weighted sum 295 leaves 9 when
        // divided by 11, giving 11 - 9 = 2, and the second sum 347 leaves 6, giving 5. The next
        // row changes only the last digit and so fails.
        QTest::newRow("valid cpf") << "52998224725" << "529982247-25" << false;
        QTest::newRow("wrong cpf") << "52998224724" << "" << true;
        QTest::newRow("valid cnpj") << "11222333000181" << "11222333/0001-81" << false;
        // Punctuation is removed before the check, so the masked number gives the same text as the
        // bare one. The dots are not put back, only the slash and the dash.
        QTest::newRow("masked cnpj") << "11.222.333/0001-81" << "11222333/0001-81" << false;
        // Letters are accepted in the first twelve places and take part in the check digits; the
        // last two characters are still digits.
        QTest::newRow("alphanumeric cnpj") << "12ABC34501DE35" << "12ABC345/01DE-35" << false;
        QTest::newRow("wrong cnpj") << "11222333000182" << "" << true;
        QTest::newRow("twelve") << "123456789012" << "" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void documentBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refocus);
        const DocumentCheck c = checkDocument(typed);
        QCOMPARE(c.shown, shown);
        QCOMPARE(c.refocus, refocus);
    }

    void presentationAndPhones()
    {
        // This form has the dots that checkDocument leaves out, so the two functions are not
        // interchangeable. A text of another length, such as "123", comes back as it was.
        QCOMPARE(presentDocument("11222333000181"), QString("11.222.333/0001-81"));
        QCOMPARE(presentDocument("52998224725"), QString("529.982.247-25"));
        QCOMPARE(presentDocument("123"), QString("123"));
        // The first two digits are the area code and the last four follow the dash; what remains
        // goes between. Nine digits leave three there and ten leave four. Seven digits have no
        // area code and stay as typed, and an already formatted number is not formatted twice.
        QCOMPARE(formatPhone("119876543"), QString("(11)987-6543"));
        QCOMPARE(formatPhone("1134567890"), QString("(11)3456-7890"));
        QCOMPARE(formatPhone("(11)3456-7890"), QString("(11)3456-7890"));
        QCOMPARE(formatPhone("3456789"), QString("3456789"));
        QCOMPARE(birthdayText("0512"), QString("05/12"));
        QCOMPARE(birthdayText(""), QString(""));
    }

    void employeeSaveKeepsAdmissionDate()
    {
        testing::ProgramFolder folder;
        QCOMPARE(nextEmployeeCode(), QString("0001"));
        EmployeeRecord e;
        e["X1"] = "0001";
        e["X2"] = "Carlos";
        e["X10"] = "02/01/2020";
        e["X16"] = "Rua A, 10";
        // The true argument marks the code as merely offered by the screen. The save further down
        // passes false and a snapshot instead, which makes it an edit of the stored row.
        QVERIFY(saveEmployee(e, true).result.ok);
        // Two emptied fields with different rules: an empty admission date keeps the stored one,
        // while an empty X9 is stored as "0".
        e["X10"] = "";
        e["X9"] = "";
        // The snapshot lives inside the temporary that readEmployee returns. The pointer is valid
        // only until the end of this full expression, which is long enough for the save but not
        // for keeping.
        QVERIFY(saveEmployee(e, false, &readEmployee("0001").value->snapshot).ok());
        const auto loaded = employeeByCode("0001");
        QVERIFY(loaded);
        QCOMPARE(loaded->value("X10"), QString("02/01/2020"));
        QCOMPARE(loaded->value("X9"), QString("0"));
        QCOMPARE(loaded->value("X16"), QString("Rua A, 10"));
        QCOMPARE(employeeByName("CARLOS")->value("X1"), QString("0001"));
        QCOMPARE(employeeCodeText("7"), QString("0007"));
        // Still one employee, so the edit used up no number.
        QCOMPARE(nextEmployeeCode(), QString("0002"));
    }

    // Salaries are typed with a dot for thousands and a comma for decimals, and stored as integers
    // in ten-thousandths. "1234,5" becomes 1234.5 × 10000 = 12345000 and comes back as "1.234,50".
    // An empty box is a valid zero.
    void employeeSalary_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qlonglong>("stored");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("formatted") << "1.500,00" << 15000000LL << "1.500,00";
        QTest::newRow("as typed") << "1500" << 15000000LL << "1.500,00";
        QTest::newRow("cents") << "1234,5" << 12345000LL << "1.234,50";
        QTest::newRow("empty") << "" << 0LL << "0,00";
    }
    void employeeSalary()
    {
        QFETCH(QString, typed);
        QFETCH(qlonglong, stored);
        QFETCH(QString, loaded);
        testing::ProgramFolder folder;
        EmployeeRecord e;
        e["X1"] = "7";  // saved without leaving the code box: padded all the same
        e["X2"] = "Carla";
        e["X11"] = typed;
        const auto r = saveEmployee(e);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QCOMPARE(r.key, QString("0007"));
        // The type is checked apart from the value, because toLongLong would read the text
        // "15000000" just as well as the integer.
        QCOMPARE(db::selectText(kEmployeeFile, "SELECT typeof(X11) FROM SALA"), QString("integer"));
        QCOMPARE(db::selectText(kEmployeeFile, "SELECT X11 FROM SALA").toLongLong(), stored);
        QCOMPARE(employeeByCode("0007")->value("X11"), loaded);
    }

    // A salary that cannot be read stops the whole save, where an empty one counts as zero. The
    // count shows that the employee is not stored without it.
    void employeeSalaryThatIsNoNumberIsRefused()
    {
        testing::ProgramFolder folder;
        EmployeeRecord e;
        e["X2"] = "Carla";
        e["X11"] = "mil reais";
        const auto r = saveEmployee(e);
        QVERIFY(!r.result.ok);
        QCOMPARE(r.result.message, kSalaryInvalid);
        QCOMPARE(db::selectText(kEmployeeFile, "SELECT COUNT(*) FROM SALA").toInt(), 0);
    }

    // Two screens can be offered the same free code before either saves. The first to save keeps
    // it, and the second gets the next one with its own data intact.
    void proposedCodeTakenElsewhereGetsTheNext()
    {
        testing::ProgramFolder folder;
        EmployeeRecord a;
        a["X1"] = "0001";
        a["X2"] = "Outra estação";
        QVERIFY(saveEmployee(a, true).result.ok);
        EmployeeRecord b;
        b["X1"] = "0001";  // offered on this screen before the other station saved
        b["X2"] = "Esta estação";
        // Because the code is only a proposal, the clash leads to a new number and not to a
        // question. The caller must use r.key, 0002, and no longer the code it sent.
        const auto r = saveEmployee(b, true);
        QVERIFY(r.result.ok);
        QCOMPARE(r.key, QString("0002"));
        QCOMPARE(employeeByCode("0001")->value("X2"), QString("Outra estação"));
    }

    void employeeDeleteAndRequiredName()
    {
        testing::ProgramFolder folder;
        EmployeeRecord e;
        e["X1"] = "0099";
        e["X2"] = "Pedro";
        QVERIFY(saveEmployee(e).result.ok);
        // The next code follows 99 although the 98 numbers before it are free.
        QCOMPARE(nextEmployeeCode(), QString("0100"));
        e["X2"] = "";
        QCOMPARE(saveEmployee(e).result.message, kEmployeeNameRequired);
        QVERIFY(deleteEmployee(readEmployee("0099").value->snapshot).ok());
        QVERIFY(!employeeByCode("0099"));
    }

    // Each registry that saves a whole record: a row changed through another connection after
    // the record was loaded is not written over unless the caller confirms; a row left as loaded
    // saves at once.
    void changedMeanwhileIsNotWrittenOver_data()
    {
        QTest::addColumn<QString>("registry");
        QTest::newRow("customer") << "customer";
        QTest::newRow("carrier") << "carrier";
        QTest::newRow("employee") << "employee";
    }
    void changedMeanwhileIsNotWrittenOver()
    {
        QFETCH(QString, registry);
        testing::ProgramFolder folder;
        // Each branch below fills these with the file, statements and functions of one registry,
        // and the scenario after the branches is written once for all three. The functions capture
        // by reference, so they see later changes to typed, loaded and snapshot.
        QString file, sqlTouch, sqlRead, sqlDelete, typedField;
        std::function<db::Stale(bool)> save;  // overwrite -> why nothing was written (No: written)
        std::function<void()> reload;         // the screen loads the row again after its save
        QMap<QString, QString> loaded, typed;
        db::Snapshot snapshot;
        if (registry == "customer") {
            CustomerForm f{{"A1", "Maria"}, {"A4", "1111"}};
            QVERIFY(saveCustomer(f, "Ótica").result.ok);
            // The customer branch compares against the form as loaded, while the other two use a
            // db::Snapshot. The row was just saved as the first customer, so code 0001 exists and
            // may be dereferenced.
            loaded = customerFormFromRow(*customerByCode("0001"));
            typed = loaded;
            typedField = "A5";
            typed["A5"] = "2222";
            file = kCustomerFile;
            sqlTouch = "UPDATE CADA SET A4 = '9999' WHERE CODIGO = '0001'";
            sqlDelete = "DELETE FROM CADA";
            // COALESCE is needed because joining text with NULL gives NULL in SQL, and an unset
            // second field would hide the first.
            sqlRead = "SELECT A4 || '/' || COALESCE(A5, '') FROM CADA WHERE CODIGO = '0001'";
            // A customer save reports two flags where the others return db::Stale. They are turned
            // into the same type here so the checks below can be shared.
            save = [&](bool over) {
                const auto o = saveCustomer(typed, "Ótica", &loaded, over);
                return o.deletedMeanwhile ? db::Stale::Deleted : o.changedMeanwhile ? db::Stale::Changed : db::Stale::No;
            };
            reload = [&] { loaded = customerFormFromRow(*customerByCode("0001")); };
        } else if (registry == "carrier") {
            QVERIFY(saveCompany(carrierTable(), {{"A2", "Rápido"}, {"A5", "1111"}}).result.ok);
            // Refreshes the snapshot and loaded together but leaves typed alone. A failed QVERIFY
            // leaves only this lambda, and it guards the dereference below it.
            reload = [&] {
                const auto d = readCompany(carrierTable(), "000001");
                QVERIFY(d.ok() && d.value);
                snapshot = d.value->snapshot;
                loaded = d.value->record;
            };
            reload();
            // typed is copied once and later reloads do not touch it, so it keeps the first field
            // at 1111 throughout. That is how an overwrite can be told from a merge at the end.
            typed = loaded;
            typedField = "A6";
            typed["A6"] = "2222";
            file = carrierTable().file;
            sqlTouch = "UPDATE CLI SET A5 = '9999' WHERE A1 = '000001'";
            sqlDelete = "DELETE FROM CLI";
            sqlRead = "SELECT A5 || '/' || COALESCE(A6, '') FROM CLI WHERE A1 = '000001'";
            save = [&](bool over) { return saveCompany(carrierTable(), typed, {}, &snapshot, over).stale; };
        } else {
            QVERIFY(saveEmployee({{"X2", "Carlos"}, {"X3", "1111"}}).result.ok);
            reload = [&] {
                const auto d = readEmployee("0001");
                QVERIFY(d.ok() && d.value);
                snapshot = d.value->snapshot;
                loaded = d.value->record;
            };
            reload();
            typed = loaded;
            typedField = "X4";
            typed["X4"] = "2222";
            file = kEmployeeFile;
            sqlTouch = "UPDATE SALA SET X3 = '9999' WHERE X1 = '0001'";
            sqlDelete = "DELETE FROM SALA";
            sqlRead = "SELECT X3 || '/' || COALESCE(X4, '') FROM SALA WHERE X1 = '0001'";
            save = [&](bool over) { return saveEmployee(typed, false, &snapshot, over).stale; };
        }
        // Runs one statement over a second connection to the same file, as another workstation
        // would. The change is there before the next save, but nothing on this side has been told
        // of it.
        const auto otherStation = [&](const QString& sql) {
            {
                // The inner braces end the life of the connection object and its query before
                // removeDatabase is called; Qt warns that the connection is still in use if either
                // is alive.
                QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
                other.setDatabaseName(datafolder::dbPath(file));
                QVERIFY(other.open());
                QVERIFY(db::registerFunctions(other));  // the folding collation of the name indexes
                QSqlQuery touch(other);
                QVERIFY2(touch.exec(sql), qPrintable(touch.lastError().text()));
                touch.finish();
                other.close();
            }
            QSqlDatabase::removeDatabase("station2");
        };
        // Untouched since loading: no question.
        QCOMPARE(save(false), db::Stale::No);
        QCOMPARE(db::selectText(file, sqlRead), QString("1111/2222"));
        // The save above changed the row itself, so the basis must be read again. Otherwise the
        // next save would meet its own change and the test would prove nothing about the other
        // station.
        reload();
        typed[typedField] = "3333";
        // The other station changes a different field from the one edited here. The save must
        // still answer Changed, so it is not enough to compare only the edited field.
        otherStation(sqlTouch);
        QCOMPARE(save(false), db::Stale::Changed);
        QCOMPARE(db::selectText(file, sqlRead), QString("9999/2222"));
        // With overwrite confirmed the whole typed record is written, not just the edited field:
        // the other station's 9999 goes back to 1111 and the result is "1111/3333".
        QCOMPARE(save(true), db::Stale::No);
        QCOMPARE(db::selectText(file, sqlRead), QString("1111/3333"));
        // Deleted at another station: never stored again, even when told to write over.
        reload();
        otherStation(sqlDelete);
        QCOMPARE(save(false), db::Stale::Deleted);
        QCOMPARE(save(true), db::Stale::Deleted);
        // No row matches, so the selected text is empty. Neither attempt inserted the record
        // again.
        QCOMPARE(db::selectText(file, sqlRead), QString());
    }

    void writesUnderAnotherStationsLockFail()
    {
        testing::ProgramFolder folder;
        db::setBusyTimeout(100);  // before any connection of this folder is opened
        QVERIFY(saveCompany(supplierTable(), company("Alfa"), {{"Ana", "", ""}}).result.ok);
        QVERIFY(addService("Montagem", "45").result.ok);
        // The snapshot is taken before the locks, since deleteCompany needs it and the supplier
        // file can't be relied on for reading afterwards.
        const db::Snapshot alfa = readCompany(supplierTable(), "000001").value->snapshot;
        QList<QSqlDatabase> locks;
        for (const QString& file : {kSupplierFile, kEmployeeFile, kServiceFile}) {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-" + file);
            other.setDatabaseName(datafolder::dbPath(file));
            QVERIFY(other.open());
            // The exclusive transaction belongs to the connection, not to the temporary query, so
            // it stays open until the ROLLBACK below. The connections are kept in the list for
            // that reason.
            QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
            locks << other;
        }
        // The four results are only collected while the files are locked. A failing check returns
        // from the test at once and would leave the locks and the short waiting time behind.
        const db::Result del = deleteCompany(supplierTable(), alfa).result;
        EmployeeRecord e;
        e["X2"] = "Carlos";
        const auto emp = saveEmployee(e);
        const auto svc = addService("Ajuste", "10");
        const db::Result svcDel = deleteService("000001");
        for (QSqlDatabase& l : locks) {
            QSqlQuery(l).exec("ROLLBACK");
            // The name is copied first because the handle is emptied two lines later.
            // removeDatabase needs the list's handle released, and closing alone does not do that.
            const QString name = l.connectionName();
            l.close();
            l = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        // Put back before the checks, so that a failed one can't leave later tests with a wait of
        // a tenth of a second.
        db::setBusyTimeout(5000);
        for (const db::Result& r : {del, emp.result, svc.result, svcDel}) {
            QVERIFY(!r.ok);
            QVERIFY(r.message.startsWith("Operação não realizada."));
        }
        // Nothing may be half done. The supplier is still there, and so is its contact, although
        // the contact file itself was not locked. The one service is neither deleted nor joined by
        // "Ajuste".
        QCOMPARE(countCompanies(supplierTable()), 1);
        QCOMPARE(contactsOf("000001").size(), 1);
        QCOMPARE(listServices().size(), 1);
    }

    void services()
    {
        testing::ProgramFolder folder;
        const auto a = addService("Montagem", "45");
        QVERIFY(a.result.ok);
        QCOMPARE(a.service.code, QString("000001"));
        // An empty price is accepted and stored as zero. An empty description, on the next line,
        // is refused and gets no code, so the list has two entries.
        QVERIFY(addService("Ajuste", "").result.ok);
        QVERIFY(addService("", "10").service.code.isEmpty());
        const auto list = listServices();
        QCOMPARE(list.size(), 2);
        // "Ajuste" was added second but is listed first: the list is ordered by description, not
        // by code.
        QCOMPARE(list[0].description, QString("Ajuste"));
        QCOMPARE(list[0].price, Money());
        QCOMPARE(list[1].price, Money::fromReais(45));
        // Stored as an exact amount, not as the typed text.
        QCOMPARE(db::selectText(kServiceFile, "SELECT typeof(A2) || ':' || A2 FROM SERVI WHERE COD = '000001'"),
                 QString("integer:450000"));
        QCOMPARE(servicePriceText(Money::fromReais(45)), QString("45,00"));
        QCOMPARE(servicePriceText(Money::fromReais(1500)), QString("1.500,00"));
        // A price with a stray letter is refused as a whole; it is not cut to 12.
        const auto bad = addService("Polimento", "12a");
        QVERIFY(!bad.result.ok);
        QCOMPARE(bad.result.message, kServicePriceInvalid);
        QCOMPARE(listServices().size(), 2);
        QVERIFY(deleteService("000001").ok);
        QCOMPARE(listServices().size(), 1);
    }
};

// No widgets are created here, so a plain core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestPeopleCore)
#include "test_people_core.moc"

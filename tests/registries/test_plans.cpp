// Every keyed statement of the registry libraries reaches its rows through an index, on filled
// registries; the steps that read a whole registry on purpose are listed as such, by name.
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"
#include "registries/core/employees.h"
#include "registries/core/people.h"
#include "registries/core/services.h"
#include "registries/core/suppliers.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace registries;
using testing::PlanStep;

namespace {
// Turns a row index counted from 0 into a code counted from 1, so index 9 with width 4 gives
// "0010". A number wider than width is not cut.
QString code(int i, int width) { return QString::number(i + 1).rightJustified(width, '0'); }
}

// One test fills the registries, lists the library calls as named steps with the plan expected of
// each, and hands the list to checkPlans. The results of most calls do not matter; they are made
// so that their statements run. Where a result is checked, it is to show that the step really
// reached rows, since a search that stops early would leave statements untried.
class TestPlans : public QObject {
    Q_OBJECT
private slots:
    void keyedStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // Codes run from 0001 to 3000 while the number in the name starts at 0, so "JOSÉ DA SILVA
        // 12" has code 0013. The rows share one region and one return date, so those queries match
        // the full table and their pages have something to continue.
        QVERIFY(testing::fillTable(kCustomerFile, kCustomerTable, 3000, [](int i) {
            return QVariantMap{{"CODIGO", code(i, 4)}, {"A1", QString::fromUtf8("JOSÉ DA SILVA %1").arg(i)}, {"A2", "ZÉ"},
                               {"A4", QString("%1").arg(i, 11, 10, QChar('0'))}, {"A18", "ANA"}, {"A22", "CENTRO"},
                               {"A26", "CLIENTE"}, {"A35", "PROFESSOR"}, {"DR", "2024-05-10"}};
        }));
        QVERIFY(testing::fillTable(kEmployeeFile, "SALA", 500, [](int i) {
            return QVariantMap{{"X1", code(i, 4)}, {"X2", QString("VENDEDOR %1").arg(i)}};
        }));
        QVERIFY(testing::fillTable(kSupplierFile, "CLI", 500, [](int i) {
            return QVariantMap{{"A1", code(i, 6)}, {"A2", QString("FORNECEDOR %1").arg(i)}};
        }));
        QVERIFY(testing::fillTable(kContactFile, "CLI", 1000, [](int i) {
            // Integer division gives two contacts to a supplier: indexes 0 and 1 belong to 000001,
            // and 998 and 999 to 000500.
            return QVariantMap{{"CD", code(i / 2, 6)}, {"A1", "CONTATO"}};
        }));
        QVERIFY(testing::fillTable(kCarrierFile, "CLI", 500, [](int i) {
            return QVariantMap{{"A1", code(i, 6)}, {"A2", QString("TRANSPORTADORA %1").arg(i)}};
        }));
        QVERIFY(testing::fillTable(kServiceFile, "SERVI", 500, [](int i) {
            return QVariantMap{{"COD", code(i, 6)}, {"A1", QString("SERVIÇO %1").arg(i)}};
        }));
        // The history tab reads the accounts of a name.
        QVERIFY(testing::fillTable("Contas.Mdb", "CADA", 2000, [](int i) {
            // The 2000 accounts are spread over 300 names. "JOSÉ DA SILVA 12" gets indexes 12, 312
            // and so on up to 1812, seven accounts, which is what the history step looks for.
            return QVariantMap{{"CODIGO", code(i, 6)}, {"D1", "Receber"}, {"D3", "2024-05-10"},
                               {"D9", QString::fromUtf8("JOSÉ DA SILVA %1").arg(i % 300)}, {"BX", "A"}};
        }));
        // Filled by the reading steps and used by the saving steps, which capture them by
        // reference. A step that reads a record must therefore stay ahead of the one that saves
        // it.
        CustomerForm existing;
        CompanyDocument supplier;
        EmployeeDocument employee;
        const QList<PlanStep> steps{
            {"cliente por código", PlanStep::Keyed, [&] { existing = customerFormFromRow(*customerByCode("0010")); }},
            {"cliente por campo", PlanStep::Keyed, [] {
                 // No customer needs to match "x"; the search by each field is what has to go
                 // through an index.
                 for (const char* f : {"A1", "A2", "A4", "A5", "A23", "A24", "A25", "A27"}) customerByField(f, "x");
             }},
            {"gravação de cliente existente", PlanStep::Keyed, [&] { QVERIFY(saveCustomer(existing, "OTICA", &existing).result.ok); }},
            {"gravação de cliente novo", PlanStep::Keyed, [&] {
                 // A copy with its code emptied is saved as a new customer, which brings in the
                 // numbering statement. existing itself is left unchanged.
                 CustomerForm f = existing;
                 f["CODIGO"] = QString();
                 QVERIFY(saveCustomer(f, "OTICA").result.ok);
             }},
            {"exclusão de cliente", PlanStep::Keyed, [] {
                 // There are two ways to delete: by code alone, and by the loaded form. They take
                 // different rows, and neither is 0010, which the save steps use.
                 bool gone = false;
                 QVERIFY(deleteCustomer("0011", &gone).ok);
                 QVERIFY(deleteLoadedCustomer(customerFormFromRow(*customerByCode("0012"))).ok());
             }},
            {"consulta de clientes por região, vendedor, classe e profissão", PlanStep::Keyed, [] {
                 // The last kind lists all the customers, so it is left out here and appears among
                 // the whole-table steps below.
                 for (const QString& kind : customerQueryKinds())
                     if (kind != customerQueryKinds().constLast()) customerQuery(kind, "CENTRO");
             }},
            {"consulta de clientes por data de retorno", PlanStep::Keyed, [] { customerQueryByReturnDate(QDate(2024, 5, 10)); }},
            {"páginas da consulta de clientes, da lista de nomes e de apelidos", PlanStep::Keyed, [] {
                 // The last kind can stay in this loop because only a page of 50 is read. The
                 // first page is asked for without a starting row, and the next one continues from
                 // the last row of the first.
                 for (const QString& kind : customerQueryKinds()) {
                     auto first = customerQueryPage(kind, "CENTRO", nullptr, 50);
                     QVERIFY(first);
                     // CENTRO is a region, so a query by another kind may find nothing. last()
                     // must not be called on an empty list.
                     if (!first->isEmpty()) customerQueryPage(kind, "CENTRO", &first->last(), 50);
                 }
                 auto byDate = customerQueryByReturnDatePage(QDate(2024, 5, 10), nullptr, 50);
                 QVERIFY(byDate && !byDate->isEmpty());
                 customerQueryByReturnDatePage(QDate(2024, 5, 10), &byDate->last(), 50);
                 for (const char* field : {"A1", "A2"}) {
                     auto names = customerNamesPage(field, nullptr, 50);
                     QVERIFY(names && !names->isEmpty());
                     customerNamesPage(field, &names->last(), 50);
                 }
             }},
            {"contagem da consulta por região e por data", PlanStep::Keyed, [] {
                 customerQueryCount(customerQueryKinds().constFirst(), "CENTRO");
                 customerQueryByReturnDateCount(QDate(2024, 5, 10));
             }},
            {"nome ou apelido que começa com o digitado", PlanStep::Keyed, [] {
                 // Typed in lower case, and also the beginning of names such as "JOSÉ DA SILVA
                 // 120". The shortest match comes first in name order and is the one expected.
                 QCOMPARE(customerNameStartingWith("A1", QString::fromUtf8("josé da silva 12")), QString::fromUtf8("JOSÉ DA SILVA 12"));
                 customerNameStartingWith("A2", "z");
             }},
            {"seletor de nomes, trecho raro", PlanStep::Keyed, [] {
                 // Only 11 of the 3000 names contain this text: number 123 and numbers 1230 to
                 // 1239. That is less than a page of 50, so the second fetch starts at the final
                 // match and has to find the end.
                 const CustomerPageFetch f = customerNameMatches("SILVA 123", false);
                 auto page = f(nullptr, 50, nullptr);
                 QVERIFY(page && !page->isEmpty());
                 f(&page->last(), 50, nullptr);
             }},
            {"histórico do cliente", PlanStep::Keyed, [] {
                 // The name is given in lower case while the accounts hold it in capitals, so the
                 // index used must fold accented letters too.
                 QVERIFY(!readCustomerHistory(QString::fromUtf8("josé da silva 12"))->finance.isEmpty());
             }},
            {"funcionário por código e nome", PlanStep::Keyed, [&] {
                 // The document is kept with its snapshot for the saving step that follows. Row
                 // 0010 is among the 500 filled ones, so the value may be dereferenced.
                 employee = *readEmployee("0010").value;
                 readEmployeeByName("vendedor 12");
                 employeeByCode("0010");
                 employeeByName("vendedor 12");
             }},
            {"gravação e exclusão de funcionário", PlanStep::Keyed, [&] {
                 // The unchanged record is saved against its own snapshot, so the check for
                 // changes by others runs and passes. The deletion takes another employee, read
                 // just before.
                 QVERIFY(saveEmployee(employee.record, false, &employee.snapshot).ok());
                 QVERIFY(deleteEmployee(readEmployee("0012").value->snapshot).ok());
             }},
            {"código proposto de funcionário", PlanStep::Keyed, [] { nextEmployeeCode(); }},
            {"fornecedor por código e nome, contatos", PlanStep::Keyed, [&] {
                 supplier = *readCompany(supplierTable(), "000010").value;
                 readCompanyByName(supplierTable(), "fornecedor 12");
                 companyByCode(supplierTable(), "000010");
                 companyByName(supplierTable(), "fornecedor 12");
                 contactsOf("000010");
             }},
            {"gravação de fornecedor existente e novo", PlanStep::Keyed, [&] {
                 // The first save edits a loaded supplier and rewrites its contacts. The second
                 // sends the same data without code, contacts or snapshot, and so takes the path
                 // of a new company.
                 QVERIFY(saveCompany(supplierTable(), supplier.record, supplier.contacts, &supplier.snapshot).ok());
                 CompanyRecord fresh = supplier.record;
                 fresh["A1"] = QString();
                 QVERIFY(saveCompany(supplierTable(), fresh).result.ok);
             }},
            {"exclusão de fornecedor e transportadora", PlanStep::Keyed, [] {
                 // Suppliers and carriers share these functions but live in separate files, so the
                 // plan is checked on both.
                 QVERIFY(deleteCompany(supplierTable(), readCompany(supplierTable(), "000013").value->snapshot).ok());
                 QVERIFY(deleteCompany(carrierTable(), readCompany(carrierTable(), "000013").value->snapshot).ok());
             }},
            {"serviço novo e exclusão", PlanStep::Keyed, [] {
                 QVERIFY(addService("LIMPEZA", "10,00").result.ok);
                 QVERIFY(deleteService("000010").ok);
             }},
            // Whole registries on purpose: the lists and grids that show every row.
            {"consulta de todos os clientes", PlanStep::WholeTable, [] { customerQuery(customerQueryKinds().constLast(), {}); }},
            {"listas de nomes de clientes", PlanStep::WholeTable, [] { customerNameLists(); customerCount(); }},
            {"busca de nomes por trecho", PlanStep::WholeTable, [] { customerNameSearch("SIL"); }},
            // A common text walks the names in order until a screenful matches.
            {"seletor de nomes, trecho comum", PlanStep::WholeTable, [] { customerNameMatches("SIL", false)(nullptr, 50, nullptr); }},
            {"contagem de todos os clientes", PlanStep::WholeTable, [] { customerQueryCount(customerQueryKinds().constLast(), {}); }},
            {"listas de funcionários, fornecedores e serviços", PlanStep::WholeTable, [] {
                 // These return or count the full registry, so reading the table from end to end
                 // is the expected plan and not a missing index.
                 listEmployees(EmployeeOrder::ByCode);
                 listCompanies(supplierTable());
                 countCompanies(supplierTable());
                 listServices();
             }},
            {"navegação de fornecedores", PlanStep::WholeTable, [] { moveFrom(supplierTable(), "000010", Move::Next); }},
        };
        // checkPlans returns a text describing the steps that did not behave as listed, and an
        // empty text when there are none. It is passed as the failure message, so the names given
        // to the steps are what a maintainer has to go by.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

// The steps call only the core libraries, so no window system is needed.
QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"

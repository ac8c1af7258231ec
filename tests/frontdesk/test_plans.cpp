// Every keyed statement of the counter sale reaches its rows through an index, on filled sale,
// product, cash and accounts files.
#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "frontdesk/core/consignment.h"
#include "frontdesk/core/optical.h"
#include "frontdesk/core/salesave.h"
#include "products/core/documentitem.h"
#include "frontdesk/core/salesmovement.h"
#include "products/core/product.h"
#include "registries/core/customer.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace frontdesk;
using testing::PlanStep;

// Fills the sale, instalment, product, cash, accounts, optical, consignment and kit tables with
// thousands of rows, then hands a list of named steps to testing::checkPlans, whose returned text
// must be empty. Each step is a lambda that calls the sale code as the program would, and
// PlanStep::Keyed states what is expected of its statements. The rows are shaped so that the keys
// used in the steps exist, apart from one deliberate miss. All steps work on the same files, so a
// row saved, reversed or deleted by one is changed for the others too.
class TestPlans : public QObject {
    Q_OBJECT
private slots:
    void keyedStatementsUseTheirIndexes()
    {
        // Declared before all else in the slot, so it is destroyed last, after the steps and the
        // sheets they use.
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(testing::fillTable(kSaleFile, kSaleTable, 3000, [](int i) {
            return QVariantMap{{"numero", QString::number(i / 3 + 1).rightJustified(6, '0')}, {"linha", i % 3 + 1},
                               {"nominal", QString::fromUtf8("CLIENTE %1").arg(i % 50)}, {"data", "2025-03-01"},
                               {"vendedor", "ANA"}, {"forma", "DINHEIRO"}, {"codigo", QString::number(i % 300 + 1).rightJustified(6, '0')},
                               {"quantidade", 1.0}, {"subtotal", 10000}, {"baixou", 1}};
        }));
        // The same i / 3 + 1 as the sale lines, so sale 000400, which a step reverses, has three
        // instalments as well as three lines.
        QVERIFY(testing::fillTable(kInstalmentFile, kInstalmentTable, 3000, [](int i) {
            return QVariantMap{{"numero", QString::number(i / 3 + 1).rightJustified(6, '0')}, {"linha", i % 3 + 1},
                               {"vencimento", "2025-04-01"}, {"valor", 10000}};
        }));
        // Codes 000001 to 003000 cover the 300 codes in the filled sale lines and those the steps
        // sell. The description is the same in all rows, which makes the code the only thing that
        // tells two of them apart.
        QVERIFY(testing::fillTable(products::kProductFile, "ESTO", 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"E5", "ITEM"},
                               {"E19", 10000}, {"E30", 10.0}};
        }));
        // The key is seven digits here and six in the sale and accounts tables. Zeros on the left
        // make the text order equal the numeric order, so the greatest text is the greatest
        // number.
        QVERIFY(testing::fillTable(cash::kCashFile, cash::kCashTable, 3000, [](int i) {
            return QVariantMap{{"codigo", QString::number(i + 1).rightJustified(7, '0')}, {"A1", "2025-03-01"}, {"A5", 1}};
        }));
        QVERIFY(testing::fillTable(accounts::kAccountsFile, accounts::kAccountsTable, 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"D9", "CLIENTE"}};
        }));
        // Row i = 499 is order 0000500, which the steps load and save. Days run from 1 to 28, so a
        // search from 1 to 10 March has rows to leave out as well as rows to find.
        QVERIFY(testing::fillTable(kOpticalFile, kOpticalTable, 3000, [](int i) {
            return QVariantMap{{"k3", QString::number(i + 1).rightJustified(7, '0')}, {"k1", QString::fromUtf8("CLIENTE %1").arg(i % 50)},
                               {"k2", QString("2025-03-%1").arg(i % 28 + 1, 2, 10, QChar('0'))}, {"k40", "ANA"},
                               {"k49", "PRONTO"}, {"k7", 10000}};
        }));
        // Sellers repeat every 20 rows: VENDEDOR 3 has 100 of the 2000 documents, and the seller
        // search must pick those out.
        QVERIFY(testing::fillTable(kConsignmentHeaderFile, kDocumentHeaderTable, 2000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(5, '0')},
                               {"NOME", QString("VENDEDOR %1").arg(i % 20)}, {"TIPO", i % 2 ? "ABERTA" : ""},
                               {"DATA", QString("2025-03-%1").arg(i % 28 + 1, 2, 10, QChar('0'))}, {"VALOR", 10000}};
        }));
        // 6000 lines make three for each of the 2000 headers; the number is padded to five digits
        // like the header's, or the two would not match.
        QVERIFY(testing::fillTable(kConsignmentLinesFile, kDocumentLinesTable, 6000, [](int i) {
            return QVariantMap{{"Codigo", QString::number(i / 3 + 1).rightJustified(5, '0')}, {"LINHA", i % 3 + 1},
                               {"A1", "VENDEDOR"}, {"A3", "2025-03-01"}, {"P1", 1.0},
                               {"P2", QString::number(i % 300 + 1).rightJustified(6, '0')}, {"P7", 10000}};
        }));
        // Kits KIT 0 to KIT 999 with three rows each; KIT 7 is i = 21 to 23.
        QVERIFY(testing::fillTable(kKitFile, "KIT", 3000, [](int i) {
            return QVariantMap{{"NOME", QString("KIT %1").arg(i / 3)}, {"COD", "000001"}, {"QTDA", 1.0}, {"K4", 10000}};
        }));
        // Returns a new sheet at each call, because one step saves it twice. Its number 00001 is
        // already among the filled headers, which is what the AlreadyStored check relies on.
        auto consignment = [] {
            ConsignmentSheet c;
            c.number = "00001";
            c.fields["A1"] = "VENDEDOR 1";
            c.fields["A3"] = "05/03/2025";
            c.lines = makeEntryLines({"2", "000010", "ITEM", "UN", "10,00", "", ""}).lines;
            return c;
        };
        // Uses the number of a filled order, 0000500, and amounts that agree: 40,00 + 50,00 =
        // 90,00.
        const OpticalSheet optical{{"k1", "CLIENTE 7"}, {"k2", "05/03/2025"}, {"k3", "0000500"}, {"k7", "90,00"},
                                   {"k8", "40,00"}, {"k9", "50,00"}, {"k40", "ANA"}, {"k49", "PRONTO"}};
        // Built anew for each caller, so the step that sets a number changes its own copy and the
        // first save still starts without one.
        auto sheet = [] {
            SaleSheet s;
            s.form = "CARNÊ";
            s.customer = "CLIENTE 7";
            const Money p = Money::fromReais(10);
            s.lines = {SaleLine{"2", "000010", "ITEM", p, p * 2.0, {}, {}},
                       SaleLine{"1", "000011", "ITEM", p, p, {}, {}}};
            // 2 x 10,00 + 1 x 10,00 = 30,00; with 10,00 paid, 20,00 is left for the two
            // instalments.
            s.subtotal = s.total = "30,00";
            s.paid = "10,00";
            s.instalmentCount = "2";
            s.toReceivables = "SIM";
            s.salesLowerStock = "SIM";
            return s;
        };
        // The lambdas capture the builders and the optical sheet by reference, so the list must
        // not outlive this slot. A QVERIFY that fails inside a lambda leaves that lambda alone;
        // QtTest still records the failure.
        const QList<PlanStep> steps{
            {"gravação da venda", PlanStep::Keyed, [&] { QVERIFY(saveSale(sheet()).result.ok); }},
            {"venda já registrada", PlanStep::Keyed, [&] {
                 // Number 000500 is filled above, so the save must stop at the look-up of the
                 // number and report the refusal.
                 SaleSheet s = sheet();
                 s.number = "000500";
                 QCOMPARE(saveSale(s).refusal, SaveRefusal::AlreadySaved);
             }},
            {"venda por número", PlanStep::Keyed, [] { QVERIFY(loadSale("000500")); }},
            {"navegação", PlanStep::Keyed, [] {
                 // Results are not checked, since the step is about the statements these calls
                 // issue. 000500 has neighbours on both sides.
                 firstSaleNumber();
                 lastSaleNumber();
                 saleNumberBefore("000500");
                 saleNumberAfter("000500");
                 saleExists("000500");
             }},
            {"estorno da venda", PlanStep::Keyed, [] { QVERIFY(reverseSale("000400").ok); }},
            {"histórico do cliente", PlanStep::Keyed, [] { registries::customerHistory("cliente 7"); }},
            {"atendimento: número, carga e lançamentos", PlanStep::Keyed, [&] {
                 proposedOpticalNumber();
                 // The short form 500 must find the order filled as 0000500.
                 QVERIFY(loadOpticalOrder("500"));
                 QVERIFY(opticalOrderExists("500"));
                 const PostingPlan plan = opticalPostingPlan(optical, "0000500");
                 QVERIFY(plan.result.ok);
             }},
            {"atendimento: gravação", PlanStep::Keyed, [&] {
                 // The first save names the order and passes the parts of its posting plan; the
                 // second passes neither.
                 QVERIFY(saveOpticalOrder(optical, "0000500", opticalPostingPlan(optical, "0000500").parts).result.ok);
                 QVERIFY(saveOpticalOrder(optical, {}, {}).result.ok);
             }},
            {"atendimento: histórico e pesquisas", PlanStep::Keyed, [] {
                 const QDate from(2025, 3, 1), to(2025, 3, 10);
                 QVERIFY(opticalOrdersOf("CLIENTE 7"));
                 QVERIFY(searchOpticalOrders(OpticalSearch::Period, from, to, {}));
                 QVERIFY(searchOpticalOrders(OpticalSearch::Position, from, to, "PRONTO"));
                 QVERIFY(searchOpticalOrders(OpticalSearch::Customer, from, to, "CLIENTE 7"));
                 QVERIFY(searchOpticalOrders(OpticalSearch::Seller, from, to, "ANA"));
             }},
            {"atendimento: exclusão", PlanStep::Keyed, [] {
                 // Starts false and is checked apart from ok, so a call that succeeds without
                 // deleting a row fails the step. 0000400 is not the order used by the other
                 // steps.
                 bool deleted = false;
                 QVERIFY(deleteOpticalOrder("0000400", &deleted).ok);
                 QVERIFY(deleted);
             }},
            {"consignação: gravação, carga, posição e exclusão", PlanStep::Keyed, [&] {
                 // The order counts: load, change of position and deletion all use the number
                 // returned by the save. Deleting that document leaves the filled 00001 in place
                 // for the last check.
                 proposedConsignmentNumber();
                 const ConsignmentSaved saved = saveConsignment(consignment(), true);
                 QVERIFY(saved.result.ok);
                 QVERIFY(loadConsignment(saved.number).stored);
                 QVERIFY(changeConsignmentPosition(saved.number, "FECHADA").result.ok);
                 QVERIFY(deleteConsignment(saved.number).result.ok);
                 QCOMPARE(saveConsignment(consignment(), false).refusal, ConsignmentRefusal::AlreadyStored);
             }},
            {"consignação: pesquisas", PlanStep::Keyed, [] {
                 const QDate from(2025, 3, 1), to(2025, 3, 10);
                 QVERIFY(searchConsignments(ConsignmentSearch::Period, from, to).error.isEmpty());
                 QVERIFY(searchConsignments(ConsignmentSearch::Seller, from, to, "VENDEDOR 3").error.isEmpty());
                 QVERIFY(searchConsignments(ConsignmentSearch::Position, from, to, "ABERTA").error.isEmpty());
                 QVERIFY(searchConsignments(ConsignmentSearch::Position, from, to, "").error.isEmpty());
             }},
            {"consignação: produtos e kits", PlanStep::Keyed, [] {
                 QVERIFY(products::documentProductByCode("000010"));
                 // No product has this code, so the statements of a look-up that finds nothing are
                 // covered too.
                 products::documentProductByCode("SEM ESSE");
                 QVERIFY(products::documentProductByDescription("item"));
                 // The last row of the previous page: description, then code. With 3000 rows
                 // called ITEM, the description alone could not say where the next page starts.
                 // The page by code takes the same pair in the other order.
                 const QStringList after{"ITEM", "000100"};
                 QVERIFY(products::descriptionsPage(&after, 50));
                 const QStringList afterCode{"000100", "ITEM"};
                 QVERIFY(products::codesPage(&afterCode, 50));
                 products::descriptionStartingWith("IT");
                 products::codeStartingWith("0001");
                 QVERIFY(kitRows("kit 7"));
             }},
            {"movimento de vendas", PlanStep::Keyed, [] { QVERIFY(salesMovement(QDate(2025, 3, 1), QDate(2025, 3, 31))); }},
            {"movimento: linhas de um vendedor e de um cliente", PlanStep::Keyed, [] {
                 // The filled sales all belong to ANA and to this month, so the seller narrows
                 // nothing here, while the customer picks a few lines out of thousands.
                 QVERIFY(movementLinesOf(LinesBy::Seller, "ANA", QDate(2025, 3, 1), QDate(2025, 3, 31)));
                 QVERIFY(movementLinesOf(LinesBy::Customer, "CLIENTE 7", QDate(2025, 3, 1), QDate(2025, 3, 31)));
             }},
            {"ranking de vendas por produto e sua impressão", PlanStep::Keyed, [] {
                 QVERIFY(productSales(QDate(2025, 3, 1), QDate(2025, 3, 31)));
                 QVERIFY(fillProductSalesPrint(QDate(2025, 3, 1), QDate(2025, 3, 31)).ok);
             }},
        };
        // The text is kept so that the failing message shows what checkPlans reported.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"

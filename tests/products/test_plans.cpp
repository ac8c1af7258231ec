// Every keyed statement of the product libraries reaches its rows through an index, on a filled
// registry; the steps that read the whole registry on purpose are listed as such, by name.
#include "products/core/documentitem.h"
#include "products/core/email.h"
#include "products/core/labels.h"
#include "products/core/imports.h"
#include "products/core/listing.h"
#include "products/core/movement.h"
#include "products/core/stock.h"
#include "products/core/product.h"
#include "products/core/quotations.h"
#include "products/core/readjust.h"
#include "products/core/tooling.h"
#include "products/core/webshop.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace products;
using testing::PlanStep;

// Runs the library's own functions as named steps and lets checkPlans() judge the query plans of
// the statements they issue. A Keyed step may not scan a table, a Page step may not walk an index
// from its start either, and WholeTable marks the steps where reading everything is intended. The
// answer is a text with the failures, empty when there are none. The last two tests give the
// checker statements known to be good and bad, so that an empty answer means something.
class TestPlans : public QObject {
    Q_OBJECT
private slots:
    // Fills the tables, lists the steps and has them checked in one go. The steps really read and
    // write the folder's files, so one step's changes are there for the next.
    void keyedStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // Codes run from 000001 to 003000, one ahead of the counter, so the text F12, the barcode
        // 7890000000012 and the description ARMAÇÃO 12 belong to code 000013. Brands alternate,
        // and every third product is in GRAU, the others in SOLAR; the readjustment and group
        // steps below need these values.
        QVERIFY(testing::fillTable(kProductFile, "ESTO", 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"E2", QString("F%1").arg(i)}, {"E3", QString("789%1").arg(i, 10, 10, QChar('0'))},
                               {"E5", QString::fromUtf8("ARMAÇÃO %1").arg(i)}, {"E7", i % 2 ? "RAY-BAN" : "OAKLEY"},
                               {"E26", i % 3 ? "SOLAR" : "GRAU"}, {"E8", 100000}, {"E22", 250000}, {"E30", 10000}};
        }));
        // The key has the same six-digit form as the product code, so each product has one detail
        // row and the look-ups by product find something.
        QVERIFY(testing::fillTable(kDetailFile, "deta", 3000, [](int i) {
            return QVariantMap{{"cd", QString::number(i + 1).rightJustified(6, '0')}, {"a1", "ESTOJO"}};
        }));
        QVERIFY(testing::fillTable(kCompositionFile, "PRIMA", 3000, [](int i) {
            return QVariantMap{{"CD", QString::number(i + 1).rightJustified(6, '0')}, {"Q2", "PARAFUSO"}};
        }));
        // All the quotations belong to product 000010, the one whose quotations are loaded below;
        // the seven-digit number is what the deletion step uses.
        QVERIFY(testing::fillTable(kQuoteFile, "forne", 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(7, '0')}, {"COD", "000010"}};
        }));
        // Ten lines make one document, 300 documents in all. The number in A3 is one less than the
        // document code: number 3 from FORN 3 is document 0000000004, with counters 30 to 39.
        // Suppliers repeat every 30 documents, so each has ten documents and 100 lines.
        QVERIFY(testing::fillTable(kMovementFile, "MOVI", 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i / 10 + 1).rightJustified(10, '0')}, {"LINHA", i % 10 + 1},
                               {"A1", "ENTRADA"}, {"A2", QString("FORN %1").arg(i / 10 % 30)},
                               {"A3", QString::number(i / 10)}, {"A4", "2024-01-02"}, {"A5", 1.0},
                               {"A6", QString::number(i % 3000 + 1).rightJustified(6, '0')},
                               {"A7", QString::fromUtf8("ARMAÇÃO %1").arg(i % 3000)}, {"A8", 10000}, {"A15", "COMPRA"}};
        }));
        // DOCUMENTO follows the numbering of the movement codes, which gives ten labels to each
        // document.
        QVERIFY(testing::fillTable(kNumberedLabelFile, "BARRA", 3000, [](int i) {
            return QVariantMap{{"NOME", QString::number(i + 1).rightJustified(7, '0')}, {"CONTA", "1-FORN"},
                               {"DOCUMENTO", QString::number(i / 10 + 1).rightJustified(10, '0')}};
        }));
        // This ESTO is a separate table in the tooling file, with its own columns, and not the
        // product registry filled above.
        QVERIFY(testing::fillTable(kToolingFile, "ESTO", 300, [](int i) {
            return QVariantMap{{"e1", QString("M-%1").arg(i)}, {"e2", QString("POLIA %1").arg(i)}, {"e5", "ACME"}};
        }));
        Movement movement;
        movement.type = kEntryType;
        movement.supplier = "FORN NOVO";
        movement.number = "77";
        movement.date = "02/01/2024";
        movement.freight = movement.ipi = movement.icms = movement.total = "0,00";
        // One line is for a product of the filled registry and the other for code X1, which is not
        // in it, so saving goes through both cases.
        movement.lines = {{"2", "000010", "ARMAÇÃO 9", "1,00", "2,00", "SIM"}, {"1", "X1", "AVULSO", "1,00", "1,00", "NÃO"}};
        const Money tenPercent = Money::fromReais(10);
        // Filled by the first step and saved by a later one, which is why the lambdas capture it
        // by reference and why the loading step has to stay ahead of the saving step.
        Product loaded;
        // The order of the list matters. Steps that delete use codes that no later step relies on,
        // and the deletion of all products comes last because the steps before it need a filled
        // registry.
        const QList<PlanStep> steps{
            {"produto por código", PlanStep::Keyed, [&] { loaded = *loadProduct("000010"); }},
            {"código por código digitado", PlanStep::Keyed, [] { findCode("000011"); }},
            {"código por código do fornecedor", PlanStep::Keyed, [] { findBySupplierCode("f12"); }},
            {"código por código de barras", PlanStep::Keyed, [] { findByBarcode("7890000000012"); }},
            {"código por descrição", PlanStep::Keyed, [] { findByDescription(QString::fromUtf8("armação 12")); }},
            {"detalhes e composição", PlanStep::Keyed, [] { loadDetails("000010"); loadComposition("000010"); }},
            {"componente", PlanStep::Keyed, [] { componentByCode("000012"); componentByDescription("ARMAÇÃO 13"); }},
            {"navegação", PlanStep::Keyed, [] { firstCode(); lastCode(); codeBefore("000100"); codeAfter("000100"); }},
            {"código automático", PlanStep::Keyed, [] { nextAutomaticCode(); }},
            {"gravação do produto", PlanStep::Keyed, [&] { QVERIFY(saveProduct(loaded).ok); }},
            {"exclusão do produto", PlanStep::Keyed, [] { QVERIFY(deleteProduct("000020").ok); }},
            {"reajuste por grife", PlanStep::Keyed,
             [&] { QVERIFY(readjust(ReadjustBy::Brand, "RAY-BAN", ReadjustWhat::SalePrice, tenPercent, {}).result.ok); }},
            {"reajuste de custo por grupo", PlanStep::Keyed,
             [&] { QVERIFY(readjust(ReadjustBy::Group, "GRAU", ReadjustWhat::Cost, tenPercent, {}).result.ok); }},
            {"cotações do produto", PlanStep::Keyed, [] { loadQuotations("000010"); }},
            {"gravação de cotação", PlanStep::Keyed, [] { Quotation q; q.productCode = "000010"; QVERIFY(postQuotation(q).result.ok); }},
            {"exclusão de cotação", PlanStep::Keyed, [] { QVERIFY(deleteQuotation("0000005").ok); }},
            {"telefone do fornecedor", PlanStep::Keyed, [] { supplierPhone("FORNECEDOR"); }},
            {"alteração de estoque", PlanStep::Keyed, [] {
                 // changeStock() works inside a transaction that its caller opens and commits, so
                 // the step has to supply both.
                 db::Transaction tx(kProductFile);
                 changeStock(tx, "000010", 1.5);
                 QVERIFY(tx.commit().ok);
             }},
            {"produto resumido", PlanStep::Keyed, [] {
                 // As with the stock change, the caller owns the transaction. N-1 is a code that
                 // the filled registry does not have.
                 db::Transaction tx(kProductFile);
                 addShortProduct(tx, {"N-1", "NOVO", "PÇ", Money(), ""});
                 QVERIFY(tx.commit().ok);
             }},
            {"gravação da movimentação", PlanStep::Keyed, [&] { QVERIFY(saveMovement(movement).result.ok); }},
            {"movimentação por fornecedor e número", PlanStep::Keyed, [] { loadMovement("forn 3", "3"); }},
            {"exclusão da movimentação", PlanStep::Keyed, [] { QVERIFY(deleteMovement("FORN 4", "4").ok); }},
            {"exclusão de um lançamento", PlanStep::Keyed, [] { QVERIFY(deleteMovementLine("0000000010", 2).ok); }},
            {"custo do produto", PlanStep::Keyed, [] { QVERIFY(updateProductCost("000011", Money::fromReais(3)).ok); }},
            {"etiquetas", PlanStep::Keyed, [] { nextLabelNumber(); labelDocument("0000012"); }},
            {"busca de etiquetas pelo número", PlanStep::Keyed, [] {
                 // Each call gives only one of the two search texts and leaves the other empty, so
                 // each kind of search has its own statement checked.
                 numberedLabels("00012", {}, 100);
                 numberedLabels({}, "0000100", 100);
             }},
            {"produto da etiqueta e destinatário", PlanStep::Keyed, [] { labelProduct("000010"); recipientAddress("JOSÉ"); }},
            {"etiqueta de remessa", PlanStep::Keyed, [] { QVERIFY(writeShippingLabel({"A", "B", "C", "D", {}, {}}, false).ok); }},
            {"histórico por fornecedor e por produto", PlanStep::Keyed, [] {
                 // The names are typed in lower case while the rows hold capitals: the comparison
                 // has to ignore case and still go through the index.
                 historyPage(LineFilter::Supplier, "forn 7", 0, 200);
                 historyPage(LineFilter::Description, QString::fromUtf8("armação 7"), 0, 200);
                 lineTotals(LineFilter::Supplier, "forn 7");
                 lineTotals(LineFilter::Description, QString::fromUtf8("armação 7"));
             }},
            {"páginas seguintes das descrições", PlanStep::Page, [] {
                 // The description and the code must come from the same row: counter 2000 has code
                 // 002001. That product is in SOLAR too, as 2000 does not divide by 3, so the same
                 // place serves for the page within the group.
                 const QStringList after{QString::fromUtf8("ARMAÇÃO 2000"), "002001"};
                 QVERIFY(descriptionsPage(&after, 100));
                 QVERIFY(groupDescriptionsPage("SOLAR", &after, 100));
             }},
            {"páginas da listagem de estoque", PlanStep::Keyed, [] {
                 for (ListFilter f : {ListFilter::All, ListFilter::WithStock, ListFilter::Group}) {
                     auto first = listingPage(f, "SOLAR", nullptr, 100);
                     // The page must have rows, since its last one is used as the starting point
                     // of the following page. The return made by QVERIFY leaves only this lambda.
                     QVERIFY(first && !first->isEmpty());
                     listingPage(f, "SOLAR", &first->last(), 100);
                 }
             }},
            {"importação de produtos", PlanStep::Keyed, [] {
                 // The source table is built by hand, so its ok mark has to be set here as well.
                 // Code 000030 is already registered and only NOVO-1 is new, hence the single
                 // product added.
                 SourceTable t;
                 t.ok = true;
                 t.rows = {{{"a1", "000030"}, {"a3", "JÁ EXISTE"}}, {{"a1", "NOVO-1"}, {"a3", "NOVO"}}};
                 QCOMPARE(importFromDatabaseRows(t).added, 1);
             }},
            {"modelo de ferramentaria", PlanStep::Keyed, [] {
                 // M-12 is already among the filled models, so this saves over an existing one; it
                 // is then found by a code typed in lower case.
                 QVERIFY(saveModel({{"e1", "M-12"}, {"e2", "POLIA"}}).ok);
                 QVERIFY(loadModel("m-12"));
                 QVERIFY(deleteModel("M-13").ok);
             }},
            // Whole tables on purpose.
            {"exportação e lista do site", PlanStep::WholeTable, [] { QVERIFY(exportToSite().ok); siteProducts(); }},
            {"códigos automáticos", PlanStep::WholeTable, [] { QVERIFY(padNumericCodes().result.ok); }},
            {"busca de modelos", PlanStep::WholeTable, [] { findModels(ModelSearch::Name, "PO"); }},
            {"totais da listagem de estoque", PlanStep::WholeTable, [] { listingTotals(ListFilter::All); }},
            {"lista de documentos e números", PlanStep::WholeTable, [] { listDocuments({}); documentNumbers(); movementCodes(); }},
            {"histórico completo", PlanStep::WholeTable, [] { lineTotals(LineFilter::All, {}); historyPage(LineFilter::All, {}, 0, 200); }},
            {"zera estoque", PlanStep::WholeTable, [] { QVERIFY(zeroAllStock().ok); }},
            {"listagem de estoque", PlanStep::WholeTable, [] { listProducts(ListFilter::All); }},
            {"listas de códigos e descrições", PlanStep::WholeTable, [] { productLists(); codesInOrder(); detailNames(); productCount(); }},
            {"modo de código", PlanStep::WholeTable, [] { codeMode(); }},
            {"etiquetas a imprimir, margens e remetente", PlanStep::WholeTable, [] {
                 pendingLabels();
                 labelMargins();
                 loadSender();
                 QVERIFY(saveLabelMargin("M1", "12").ok);
                 // The same call with false as its last argument stands among the keyed steps;
                 // with true it belongs here, with the steps allowed to read a whole table.
                 QVERIFY(writeShippingLabel({"A", "B", "C", "D", {}, {}}, true).ok);
             }},
            {"atualiza os números das etiquetas", PlanStep::WholeTable, [] { QVERIFY(padLabelNumbers().ok); }},
            {"tabela de preços por e-mail", PlanStep::WholeTable, [] { emailCustomers(); priceTableProducts(); }},
            {"exclusão de todos os produtos", PlanStep::WholeTable, [] { QVERIFY(deleteAllProducts().ok); }},
        };
        // The lambdas run only now, so the local variables they refer to must still be alive at
        // this point.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // The check itself: a keyed look-up on the product code without its collation scans ESTO.
    void checkCatchesMissingCollation()
    {
        // No rows are added: the tables alone are enough for SQLite to choose a plan.
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // SQLite can use an index for a comparison only if both have the same collation, so the
        // two look-ups differ in COLLATE FOLD and in nothing else. The third step runs no
        // statement at all.
        const QString failures = testing::checkPlans({
            {"sem collation", PlanStep::Keyed, [] { db::selectText(kProductFile, "SELECT E5 FROM ESTO WHERE CODIGO = ?", {"1"}); }},
            {"com collation", PlanStep::Keyed, [] { db::selectText(kProductFile, "SELECT E5 FROM ESTO WHERE CODIGO = ? COLLATE FOLD", {"1"}); }},
            {"nenhuma instrução", PlanStep::Keyed, [] {}},
        });
        // A failure is written as the step's name, a colon and the finding; SCAN ESTO is SQLite's
        // own wording for reading the table from end to end.
        QVERIFY2(failures.contains("sem collation: SCAN ESTO"), qPrintable(failures));
        QVERIFY(!failures.contains("com collation"));
        // A step that issues no statement is a failure too; otherwise a function that returned
        // early would pass without having been checked.
        QVERIFY(failures.contains("nenhuma instrução: no statement ran"));
    }

    // The check itself: a page after a given row that walks the index from its start, filtering,
    // until its limit; the same page starting from its place.
    void checkCatchesPagesWalkingFromTheStart()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // The OR keeps SQLite from starting at the given place: it follows the index from the
        // first entry and drops rows until it gets past that place, so later pages cost more and
        // more.
        const QString walking = "SELECT CODIGO FROM ESTO WHERE E5 COLLATE FOLD > ? OR (E5 = ? COLLATE FOLD AND CODIGO > ?) "
                                "ORDER BY E5 COLLATE FOLD, CODIGO LIMIT 10";
        // Descriptions can repeat, so CODIGO settles the order among equal ones. The condition and
        // its parameters are made together and have to be used together, as the placeholders
        // follow the order of the list.
        const db::KeysetAfter after = db::keysetAfter("E5 COLLATE FOLD", "CODIGO", "M", "1");
        // The same walking statement is given twice. As a Page step it must fail, but as a Keyed
        // step it must pass, because it does go through an index; this is the difference between
        // the two kinds.
        const QString failures = testing::checkPlans({
            {"do início", PlanStep::Page, [&] { db::selectText(kProductFile, walking, {"M", "M", "1"}); }},
            {"do seu lugar", PlanStep::Page, [&] {
                 db::selectText(kProductFile, "SELECT CODIGO FROM ESTO WHERE " + after.sql + " ORDER BY E5 COLLATE FOLD, CODIGO LIMIT 10",
                                after.params);
             }},
            {"primeira página", PlanStep::Keyed, [&] { db::selectText(kProductFile, walking, {"M", "M", "1"}); }},
        });
        // The word USING matters: the plan names an index, and the step is still refused because
        // the plan is a SCAN and not a search from a given place.
        QVERIFY2(failures.contains("do início: SCAN ESTO USING"), qPrintable(failures));
        QVERIFY2(!failures.contains("do seu lugar") && !failures.contains("primeira página"), qPrintable(failures));
    }
};

// Only library functions and database files are used here, without widgets, so an application
// object with no graphical part is enough.
QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"

// Every keyed statement of the product libraries reaches its rows through an index, on a filled
// registry; the steps that read the whole registry on purpose are listed as such, by name.
#include "products/core/listing.h"
#include "products/core/product.h"
#include "products/core/quotations.h"
#include "products/core/readjust.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace products;
using testing::PlanStep;

class TestPlans : public QObject {
    Q_OBJECT
private slots:
    void keyedStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(testing::fillTable(kProductFile, "ESTO", 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')},
                               {"E2", QString("F%1").arg(i)}, {"E3", QString("789%1").arg(i, 10, 10, QChar('0'))},
                               {"E5", QString::fromUtf8("ARMAÇÃO %1").arg(i)}, {"E7", i % 2 ? "RAY-BAN" : "OAKLEY"},
                               {"E26", i % 3 ? "SOLAR" : "GRAU"}, {"E8", 100000}, {"E22", 250000}, {"E30", 10000}};
        }));
        QVERIFY(testing::fillTable(kDetailFile, "deta", 3000, [](int i) {
            return QVariantMap{{"cd", QString::number(i + 1).rightJustified(6, '0')}, {"a1", "ESTOJO"}};
        }));
        QVERIFY(testing::fillTable(kCompositionFile, "PRIMA", 3000, [](int i) {
            return QVariantMap{{"CD", QString::number(i + 1).rightJustified(6, '0')}, {"Q2", "PARAFUSO"}};
        }));
        QVERIFY(testing::fillTable(kQuoteFile, "forne", 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(7, '0')}, {"COD", "000010"}};
        }));
        const Money tenPercent = Money::fromReais(10);
        Product loaded;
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
            // Whole tables on purpose.
            {"listagem de estoque", PlanStep::WholeTable, [] { listProducts(ListFilter::All); }},
            {"listas de códigos e descrições", PlanStep::WholeTable, [] { productLists(); codesInOrder(); detailNames(); productCount(); }},
            {"modo de código", PlanStep::WholeTable, [] { codeMode(); }},
            {"exclusão de todos os produtos", PlanStep::WholeTable, [] { QVERIFY(deleteAllProducts().ok); }},
        };
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // The check itself: a keyed look-up on the product code without its collation scans ESTO.
    void checkCatchesMissingCollation()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        const QString failures = testing::checkPlans({
            {"sem collation", PlanStep::Keyed, [] { db::selectText(kProductFile, "SELECT E5 FROM ESTO WHERE CODIGO = ?", {"1"}); }},
            {"com collation", PlanStep::Keyed, [] { db::selectText(kProductFile, "SELECT E5 FROM ESTO WHERE CODIGO = ? COLLATE FOLD", {"1"}); }},
            {"nenhuma instrução", PlanStep::Keyed, [] {}},
        });
        QVERIFY2(failures.contains("sem collation: SCAN ESTO"), qPrintable(failures));
        QVERIFY(!failures.contains("com collation"));
        QVERIFY(failures.contains("nenhuma instrução: no statement ran"));
    }
};

QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"

// The tooling documents' storage: numbering, the save of header, product lines and operation lines
// as one, the rewrite of a loaded document, a number taken meanwhile, the deletion of the three
// tables, the lists by type, position and addressee, the print work table and the indexes every
// keyed statement uses.
#include "fixtures.h"

#include "common/core/instance.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"
#include "frontdesk/core/tooling.h"

#include <QtTest>

using namespace frontdesk;
using testing::PlanStep;

namespace {

// The first cell comes back as text and is converted, so it serves counts and raw money columns
// alike. Text that is not a number reads as 0.
int rows(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params).toInt();
}

// Line i has quantity i at 10,00, so a document of n lines is worth 10 * (1 + ... + n): one line
// gives 10,00, two give 30,00 and three give 60,00. The totals expected in the tests rest on this.
// Zero lines or zero operations leave the matching list empty.
ToolingDocument document(const QString& number, const QString& addressee, int lines = 2, int operations = 1)
{
    ToolingDocument d;
    d.number = number;
    d.header = {{"A2", kQuoteType}, {"A3", QString::fromUtf8("EM PRODUÇÃO")}, {"A4", addressee},
                {"A6", "05/03/2026"}, {"A14", "10 DIAS"}, {"A20", QString::fromUtf8("Peças com acabamento")}};
    Money total;
    for (int i = 1; i <= lines; ++i) {
        const auto l = toolingProductLine(QString("P%1").arg(i), QString::number(i), QString("FRESA %1").arg(i), "10,00");
        d.products << *l;
        total += l->total;
    }
    // The document carries its total as text of its own, so a test can change it, or remove a
    // line, without the two following each other.
    d.total = total.toString();
    for (int i = 1; i <= operations; ++i)
        d.operations << ToolingOperation{"1", QString("PEÇA %1").arg(i), "TORNEAR", "ANA", "08:00", "09:30",
                                         Money::fromReais(40)};
    // The keys run from 0 to 11 while the texts run from 8 to 19, so a note stored under a
    // neighbouring key shows up as a wrong text.
    for (int i = 0; i < 12; ++i) d.notes << QString("nota %1").arg(i + 8);
    d.shop = {"Ferramentaria Sul", "3333-1111", "Rua A 10 Curitiba PR"};
    return d;
}

// Turns each operation row into one string of all its columns, in line order, so two readings can
// be compared whole, including columns no test names.
QStringList operationRows(const QString& number)
{
    const auto r = db::selectRows(kToolingOpsFile, "SELECT * FROM DD WHERE CD = ? ORDER BY linha", {number});
    QStringList out;
    for (const QVariantMap& m : *r) {
        QStringList cells;
        // A QVariantMap iterates in key order, so the cells come out the same way whatever order
        // the table declares its columns in.
        for (auto it = m.begin(); it != m.end(); ++it) cells << it.key() + "=" + it.value().toString();
        out << cells.join('|');
    }
    return out;
}

} // namespace

// Each test opens its own ProgramFolder before touching storage, which is why numbering can be
// expected to start at 0001 every time.
class TestToolingCore : public QObject {
    Q_OBJECT
private slots:
    void numbering()
    {
        testing::ProgramFolder folder;
        QCOMPARE(proposedToolingNumber(), QString("0001"));
        QCOMPARE(toolingNumberText("7"), QString("0007"));
        // The leading blank and the trailing letter are dropped before the padding to four digits.
        QCOMPARE(toolingNumberText(" 12a"), QString("0012"));
        // An empty entry stays empty and is not padded to 0000.
        QCOMPARE(toolingNumberText(""), QString());
        // An empty number asks the save to assign the next one, so twelve saves store 0001 to
        // 0012. Going past 9 checks that the step from one digit to two keeps the order.
        for (int i = 1; i <= 12; ++i) QVERIFY(saveToolingDocument(document({}, "Ana", 0, 0), {}).result.ok);
        QCOMPARE(proposedToolingNumber(), QString("0013"));
    }

    void saveLoadAndSaveAgain()
    {
        testing::ProgramFolder folder;
        fixtures::customer("Metalúrgica Souza");
        ToolingDocument d = document("0001", QString::fromUtf8("Metalúrgica Souza"), 3, 2);
        const ToolingSaved first = saveToolingDocument(d, {});
        QVERIFY2(first.result.ok, qPrintable(first.result.message));
        QCOMPARE(first.number, QString("0001"));
        QVERIFY(first.renumbered.isEmpty());

        // The unpadded "1" has to reach the document stored as 0001.
        ToolingLoad l = loadToolingDocument("1");
        QVERIFY(l.result.ok);
        QVERIFY(l.found);
        QCOMPARE(l.document.value("A6"), QString("05/03/2026"));
        QCOMPARE(l.document.value("A20"), QString::fromUtf8("Peças com acabamento"));
        QCOMPARE(l.document.total, QString("60,00"));
        // The sum of the lines is reported beside the document's own total; here both are 10 + 20
        // + 30.
        QCOMPARE(l.linesTotal, Money::fromReais(60));
        QCOMPARE(l.document.products.size(), 3);
        QCOMPARE(l.document.products[2].quantity, QString("3"));
        QCOMPARE(l.document.products[2].total, Money::fromReais(30));
        QCOMPARE(l.document.operations.size(), 2);
        QCOMPARE(l.document.operations[1].description, QString::fromUtf8("PEÇA 2"));
        QCOMPARE(l.document.notes.value(11), QString("nota 19"));
        // A21 holds the raw integer of Money, not the text shown on the screen.
        QCOMPARE(rows(kToolingFile, "SELECT A21 FROM VENDA"), int(Money::fromReais(60).raw()));

        // Saved again under its own number with one product line fewer: one VEN1 row fewer, the
        // operations rewritten unchanged.
        const QStringList opsBefore = operationRows("0001");
        // Only the line goes: d.total keeps its 60,00. The two lines left must replace the three
        // stored ones, so a save that merely updated or added rows would fail the count below.
        d.products.removeFirst();
        // The second argument is the number the document is already stored under. Given, the save
        // rewrites that document; empty, it stores a new one.
        const ToolingSaved again = saveToolingDocument(d, "0001");
        QVERIFY(again.result.ok);
        QCOMPARE(again.number, QString("0001"));
        QCOMPARE(rows(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1 WHERE A1 = '0001'"), 2);
        QCOMPARE(rows(kToolingFile, "SELECT COUNT(*) FROM VENDA"), 1);
        QCOMPARE(operationRows("0001"), opsBefore);

        // A number nobody stored loads no header and empty lists.
        l = loadToolingDocument("0099");
        // A missing document is not an error: the result is ok and only found tells the
        // difference.
        QVERIFY(l.result.ok);
        QVERIFY(!l.found);
        QVERIFY(l.document.products.isEmpty() && l.document.operations.isEmpty());
    }

    void aNumberTakenMeanwhileMovesOn()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveToolingDocument(document("0001", "Primeiro"), {}).result.ok);
        // Another screen showed 0001 too, before the first save.
        const ToolingSaved second = saveToolingDocument(document("0001", "Segundo", 1, 0), {});
        QVERIFY(second.result.ok);
        QCOMPARE(second.number, QString("0002"));
        QCOMPARE(second.renumbered,
                 QString::fromUtf8("O número 0001 já foi usado; o documento foi gravado com o número 0002."));
        QCOMPARE(loadToolingDocument("1").document.value("A4"), QString("Primeiro"));
        QCOMPARE(loadToolingDocument("1").document.products.size(), 2);
        QCOMPARE(loadToolingDocument("2").document.value("A4"), QString("Segundo"));
        QCOMPARE(loadToolingDocument("2").document.products.size(), 1);
        // The first screen saving again rewrites its own document only.
        ToolingDocument own = document("0001", "Primeiro", 1, 1);
        QVERIFY(saveToolingDocument(own, "0001").result.ok);
        QCOMPARE(rows(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1 WHERE A1 = '0002'"), 1);
        QCOMPARE(loadToolingDocument("2").document.value("A4"), QString("Segundo"));
    }

    // Another station changes a line, or only an operation, or deletes the document, between
    // this screen's load and its save.
    void aStaleDocumentIsNotWrittenOver_data()
    {
        // The value picks the one thing the other station does: A14 is a header column, VEN1 and
        // DD name the tables of product and operation lines, and deleted removes the document.
        QTest::addColumn<QString>("change");
        QTest::newRow("header") << "A14";
        QTest::newRow("product line") << "VEN1";
        QTest::newRow("operation line") << "DD";
        QTest::newRow("deleted") << "deleted";
    }
    void aStaleDocumentIsNotWrittenOver()
    {
        QFETCH(QString, change);
        testing::ProgramFolder folder;
        QVERIFY(saveToolingDocument(document("0001", "ACME"), {}).result.ok);
        const ToolingLoad loaded = loadToolingDocument("1");
        QVERIFY(loaded.found);
        ToolingDocument other = loaded.document;
        // These are the same values document() stored, so the change picked below is the only
        // difference from the stored document.
        other.shop = {"Ferramentaria Sul", "3333-1111", "Rua A 10 Curitiba PR"};
        if (change == "A14") other.header["A14"] = "30 DIAS";
        if (change == "VEN1") other.products[0].description = "FRESA TROCADA";
        if (change == "DD") other.operations[0].operatorName = "BETO";
        if (change == "deleted") QVERIFY(deleteToolingDocument("0001").ok());
        // The snapshot is built from the document as loaded, not from storage, so it still
        // describes the old state after the deletion above.
        const db::Snapshot snap = toolingSnapshot(loaded.document);
        // Storage still matches the snapshot here, so the other station's save passes. From then
        // on the same snapshot is out of date for this screen.
        if (change != "deleted") QVERIFY(saveToolingDocument(other, "0001", &snap).outcome().ok());
        // Read after the other station's change, this is the state the refused save must leave as
        // it is.
        const ToolingLoad before = loadToolingDocument("1");

        ToolingDocument mine = loaded.document;
        mine.shop = other.shop;
        mine.header["A20"] = "minha nota";
        ToolingSaved r = saveToolingDocument(mine, "0001", &snap);
        QVERIFY(!r.outcome().ok());
        QCOMPARE(r.stale, change == "deleted" ? db::Stale::Deleted : db::Stale::Changed);
        QCOMPARE(loadToolingDocument("1").document.header, before.document.header);
        // document() stores two product lines by default. A refused save must neither touch them
        // nor bring back the rows of a deleted document.
        QCOMPARE(rows(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1"), change == "deleted" ? 0 : 2);
        if (change == "deleted") return;
        // The last argument makes the save write over the other station's change despite the
        // outdated snapshot. The deleted case has already returned, so this covers changed
        // documents only.
        r = saveToolingDocument(mine, "0001", &snap, true);
        QVERIFY2(r.outcome().ok(), qPrintable(r.result.message));
        QCOMPARE(loadToolingDocument("1").document.value("A20"), QString("minha nota"));
        // The stored document is the next save's base: no question while nobody else writes.
        QVERIFY(saveToolingDocument(mine, "0001", &r.stored).outcome().ok());
    }

    void requiredFieldsInOrder_data()
    {
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QString>("message");
        // With both fields empty only the first message appears, so these rows fix the order:
        // addressee before position and, in the next one, type before position.
        QTest::newRow("addressee and position") << QStringList{"A4", "A3"} << QString("O campo [Para], não pode ficar em branco.");
        QTest::newRow("type and position") << QStringList{"A2", "A3"} << QString("O campo [Tipo], não pode ficar em branco.");
        QTest::newRow("position") << QStringList{"A3"} << QString::fromUtf8("O campo [Posição], não pode ficar em branco.");
    }
    void requiredFieldsInOrder()
    {
        QFETCH(QStringList, empty);
        QFETCH(QString, message);
        testing::ProgramFolder folder;
        ToolingDocument d = document("0001", "Ana");
        // A single blank must count as empty, not just a zero-length text.
        for (const QString& c : empty) d.header[c] = " ";
        const ToolingSaved s = saveToolingDocument(d, {});
        QVERIFY(!s.result.ok);
        QCOMPARE(s.result.message, message);
        // The check has to come before the first write: a refused document leaves neither a header
        // nor product lines behind.
        QCOMPARE(rows(kToolingFile, "SELECT COUNT(*) FROM VENDA"), 0);
        QCOMPARE(rows(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1"), 0);
    }

    void deletionTakesTheThreeTables()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveToolingDocument(document("0001", "Ana", 2, 2), {}).result.ok);
        QVERIFY(saveToolingDocument(document("0002", "Bia", 1, 1), {}).result.ok);
        QVERIFY(deleteToolingDocument("1").ok());
        QCOMPARE(rows(kToolingFile, "SELECT COUNT(*) FROM VENDA WHERE A1 = '0001'"), 0);
        QCOMPARE(rows(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1 WHERE A1 = '0001'"), 0);
        QCOMPARE(rows(kToolingOpsFile, "SELECT COUNT(*) FROM DD WHERE CD = '0001'"), 0);
        // One row left in each table is document 0002, saved with one product line and one
        // operation, so the deletion took only rows of its own number.
        QCOMPARE(rows(kToolingFile, "SELECT COUNT(*) FROM VENDA"), 1);
        QCOMPARE(rows(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1"), 1);
        QCOMPARE(rows(kToolingOpsFile, "SELECT COUNT(*) FROM DD"), 1);
    }

    void listsByTypePositionAndAddressee()
    {
        testing::ProgramFolder folder;
        struct D { QString type, position, addressee; int lines; };
        // Saved in this order into an empty store, they become 0001, 0002 and 0003, with 1, 2 and
        // 3 lines worth 10,00, 30,00 and 60,00.
        const QList<D> docs{{kQuoteType, "PRONTO", "Ana", 1},
                            {kServiceOrderType, "PRONTO", "Ana", 2},
                            {kQuoteType, "AGUARDANDO", QString::fromUtf8("João"), 3}};
        for (const D& x : docs) {
            ToolingDocument d = document({}, x.addressee, x.lines, 0);
            d.header["A2"] = x.type;
            d.header["A3"] = x.position;
            QVERIFY(saveToolingDocument(d, {}).result.ok);
        }
        // A failed page becomes a one-entry list with the error text, so the comparison prints the
        // reason instead of showing an empty list.
        auto numbers = [](const ToolingListFilter& f) {
            QString error;
            const auto page = toolingListPage(f, {}, 50, &error);
            if (!page) return QStringList{QStringLiteral("falhou: ") + error};
            QStringList out;
            for (const ToolingListRow& r : *page) out << r.number;
            return out;
        };
        QCOMPARE(numbers({kQuoteType, "PRONTO", {}}), QStringList{"0001"});
        QCOMPARE(numbers({{}, "pronto", {}}), (QStringList{"0001", "0002"}));
        // The match ignores case for accented letters too: Ã in the filter finds ã in the stored
        // name.
        QCOMPARE(numbers({{}, {}, QString::fromUtf8("JOÃO")}), QStringList{"0003"});
        QCOMPARE(numbers({}), (QStringList{"0001", "0002", "0003"}));
        // Pages follow the number of the last row shown.
        QCOMPARE(toolingListPage({}, "0001", 1)->value(0).number, QString("0002"));
        const ToolingListRow r = toolingListPage({{}, "PRONTO", {}}, {}, 50)->value(1);
        QCOMPARE((QStringList{r.type, r.position, r.delivery, r.addressee, r.total}),
                 (QStringList{kServiceOrderType, "PRONTO", "10 DIAS", "Ana", "30,00"}));
        const ToolingListSummary s = toolingListSummary({{}, "PRONTO", {}});
        QVERIFY(s.result.ok);
        QCOMPARE(s.count, 2);
        // Only the two PRONTO documents count: 10,00 + 30,00. The unfiltered total below adds the
        // third one's 60,00.
        QCOMPARE(s.total, Money::fromReais(40));
        QCOMPARE(toolingListSummary({}).total, Money::fromReais(100));
    }

    void printWorkTableHoldsOneRowPerLine()
    {
        testing::ProgramFolder folder;
        const ToolingShop shop{"Ferramentaria Sul", "3333-1111 3333-2222", "Rua A 10 Curitiba PR"};
        ToolingDocument d = document("0004", "Ana", 3, 0);
        // The lines add up to 60,00, so a print that recomputed the total would not show 75,00.
        d.total = "75,00";   // changed on the screen, not saved
        QVERIFY(fillToolingPrint(d, shop).ok);
        QCOMPARE(rows(kToolingPrintFile, "SELECT COUNT(*) FROM IMVEN"), 3);
        // Joining the five columns and counting distinct values gives 1 only if every line's row
        // repeats the same header. In SQL a NULL in any of them makes the joined text NULL and
        // drops it from the count, so the header must be filled as well.
        QCOMPARE(rows(kToolingPrintFile, "SELECT COUNT(DISTINCT A4 || A1 || A21 || X1 || A6) FROM IMVEN"), 1);
        // The date typed as 05/03/2026 is day first and reaches the work table in year-month-day
        // form.
        QCOMPARE(db::selectText(kToolingPrintFile, "SELECT A6 FROM IMVEN LIMIT 1"), QString("2026-03-05"));
        QCOMPARE(rows(kToolingPrintFile, "SELECT A21 FROM IMVEN LIMIT 1"), int(Money::fromReais(75).raw()));
        QCOMPARE(db::selectText(kToolingPrintFile, "SELECT P2 FROM IMVEN ORDER BY linha DESC LIMIT 1"), QString("FRESA 3"));
        // Another station's rows stay; this station's are replaced.
        {
            db::Transaction tx(kToolingPrintFile);
            tx.exec("INSERT INTO IMVEN (INSTANCE, A1) VALUES ('outra', '0009')");
            QVERIFY(tx.commit().ok);
        }
        // A document without lines writes no rows, so what remains shows the clearing alone: this
        // station's three are gone and the row of outra is the one left.
        QVERIFY(fillToolingPrint(document("0005", "Bia", 0, 0), shop).ok);
        QCOMPARE(rows(kToolingPrintFile, "SELECT COUNT(*) FROM IMVEN WHERE INSTANCE = ?", {workrows::instanceId()}), 0);
        QCOMPARE(rows(kToolingPrintFile, "SELECT COUNT(*) FROM IMVEN"), 1);
    }

    void keyedStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        // Headers 0001 to 2000 are spread over two types, seven positions and fifty addressees, so
        // each filter matches just a part of the table.
        QVERIFY(testing::fillTable(kToolingFile, kToolingTable, 2000, [](int i) {
            return QVariantMap{{"A1", QString::number(i + 1).rightJustified(4, '0')}, {"A2", i % 2 ? kQuoteType : kServiceOrderType},
                               {"A3", QString("POS %1").arg(i % 7)}, {"A4", QString("CLIENTE %1").arg(i % 50)}, {"A21", 10000}};
        }));
        QVERIFY(testing::fillTable(kToolingLinesFile, kToolingLinesTable, 2000, [](int i) {
            return QVariantMap{{"A1", QString::number(i / 2 + 1).rightJustified(4, '0')}, {"linha", i % 2 + 1}, {"P4", 10000}};
        }));
        QVERIFY(testing::fillTable(kToolingOpsFile, kToolingOpsTable, 2000, [](int i) {
            return QVariantMap{{"CD", QString::number(i / 2 + 1).rightJustified(4, '0')}, {"linha", i % 2 + 1}, {"D7", 10000}};
        }));
        // Each step names a statement group, the access it is expected to have and the call that
        // runs it. The proposed number has to come first, since the new save further down takes
        // 2001 for itself.
        const QList<PlanStep> steps{
            {"número proposto", PlanStep::Keyed, [] { QCOMPARE(proposedToolingNumber(), QString("2001")); }},
            {"leitura do documento", PlanStep::Keyed, [] { QVERIFY(loadToolingDocument("0500").found); }},
            {"gravação nova", PlanStep::Keyed, [] { QVERIFY(saveToolingDocument(document("0500", "Ana"), {}).result.ok); }},
            {"regravação", PlanStep::Keyed, [] { QVERIFY(saveToolingDocument(document("0500", "Ana"), "0500").result.ok); }},
            {"exclusão", PlanStep::Keyed, [] { QVERIFY(deleteToolingDocument("0400").ok()); }},
            {"lista por posição", PlanStep::Keyed, [] {
                 QVERIFY(toolingListPage({kQuoteType, "pos 3", {}}, {}, 50));
                 QVERIFY(toolingListSummary({{}, "POS 3", {}}).result.ok);
             }},
            {"lista por cliente", PlanStep::Keyed, [] {
                 // The second argument resumes the list after 0100, so the addressee filter and
                 // the start number are checked together in one statement.
                 QVERIFY(toolingListPage({{}, {}, "cliente 7"}, "0100", 50));
                 QVERIFY(toolingListSummary({kQuoteType, {}, "CLIENTE 7"}).result.ok);
             }},
            {"lista por tipo", PlanStep::Keyed, [] { QVERIFY(toolingListPage({kQuoteType, {}, {}}, {}, 50)); }},
            {"lista completa", PlanStep::Keyed, [] { QVERIFY(toolingListPage({}, "1000", 50)); }},
            {"total da lista completa", PlanStep::WholeTable, [] { QVERIFY(toolingListSummary({}).result.ok); }},
            {"impressão", PlanStep::Keyed, [] { QVERIFY(fillToolingPrint(document("0500", "Ana"), {}).ok); }},
        };
        // The failures come back as one text, so an empty one means every step had the access it
        // declares, and otherwise the assertion prints them.
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

// The guiless main runs the tests without a GUI application, so no display is needed. The moc file
// is included because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestToolingCore)
#include "test_tooling_core.moc"

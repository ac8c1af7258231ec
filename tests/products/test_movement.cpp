// The stock movement document against a fresh data folder: save with its stock, quotations and
// labels, refusals, other stations, deletion, and the history listings.
#include "products/core/movement.h"
#include "products/core/product.h"

#include "common/datafolder.h"
#include "common/format.h"
#include "common/db.h"
#include "common/testing/testing.h"

#include <QtTest>
#include <thread>

using namespace products;

namespace {
// Each product starts with the same E8 of 10,00 (amounts are kept raw with four decimals, so
// 100000) and an E20 of 50, which costAndZero relies on for its price; only code, stock in E30 and
// group in E26 vary.
void addProduct(const QString& code, double stock, const QString& group = "LENTES")
{
    db::Transaction tx(kProductFile);
    QVERIFY(db::insertRow(tx, kProductFile, "ESTO",
                          {{"CODIGO", code}, {"E5", "LENTE " + code}, {"E30", stock}, {"E26", group}, {"E8", 100000},
                           {"E20", 50.0}}));
    QVERIFY(tx.commit().ok);
}

double stock(const QString& code)
{
    return db::selectText(kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

int count(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params).toInt();
}

// The total is fixed at 100,00 whatever the lines add up to, so a test that reads it back knows
// that the stored total is the document's own and not a sum of the lines.
Movement document(const QString& supplier, const QString& number, const QList<MovementLine>& lines,
                  const QString& type = kEntryType)
{
    Movement m;
    m.type = type;
    m.supplier = supplier;
    m.number = number;
    m.date = "15/03/2024";
    m.freight = m.ipi = m.icms = "0,00";
    m.total = "100,00";
    m.lines = lines;
    return m;
}

// The subtotal goes through lineSubtotal and the display format, so 2,5 at 10,00 becomes 25,00.
// Quantity and cost must be parseable numbers, because both parse results are dereferenced
// unchecked. Labels are off unless a test passes SIM.
MovementLine line(const QString& quantity, const QString& code, const QString& cost, const QString& labels = "NÃO")
{
    const double q = Money::parse(quantity)->toDouble();
    return {quantity, code, "LENTE " + code, cost, fmt::number(lineSubtotal(*Money::parse(cost), q), "###,###.00"),
            labels};
}

// Row counts of the five tables that a save writes besides the product file. The defaulted
// equality lets a test compare a whole snapshot at once, in the order lines, quotations, labels,
// numbered labels and label copies.
struct Counts {
    int movi, forne, barra, barra2, barra2x;
    bool operator==(const Counts&) const = default;
};
Counts counts()
{
    return {count(kMovementFile, "SELECT COUNT(*) FROM MOVI"), count(kQuoteFile, "SELECT COUNT(*) FROM forne"),
            count(kLabelFile, "SELECT COUNT(*) FROM BARRA"), count(kNumberedLabelFile, "SELECT COUNT(*) FROM BARRA"),
            count(kLabelCopyFile, "SELECT COUNT(*) FROM BARRA")};
}
} // namespace

// Lets a Movement be held in a QVariant, which is how the data table of refusalsStoreNothing
// carries its documents to QFETCH.
Q_DECLARE_METATYPE(products::Movement)

class TestMovement : public QObject {
    Q_OBJECT
private slots:
    // One document with four lines covers the cases that differ: a fractional quantity with
    // labels, a line without labels, a code with no product, and a quantity under one. The product
    // 000002 appears twice, so its two lines must add up in the stock.
    void saveStoresEverythingOnce()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 1.1);
        addProduct("000002", 0);
        const auto saved = saveMovement(document("ÓTICA FORNECEDORA LTDA", "NF-77",
                                                 {line("2,5", "000001", "10,00", "SIM"), line("1,5", "000002", "3,33"),
                                                  line("4", "XYZ", "1,00", "SIM"), line("0,5", "000002", "1,00", "SIM")}));
        QVERIFY2(saved.result.ok, qPrintable(saved.result.message));
        QCOMPARE(saved.code, QString("0000000001"));
        QCOMPARE(stock("000001"), 3.6);
        // From 0, the two lines of this product add 1,5 and 0,5.
        QCOMPARE(stock("000002"), 2.0);
        // 2 labels for 2,5, 4 for the unknown code, none for 0,5.
        QCOMPARE(counts(), (Counts{4, 4, 6, 6, 6}));
        // The numbers run on across the lines of the document: 0000001 and 0000002 for the first
        // line, 0000003 to 0000006 for XYZ. The next free number is then one past the last.
        QCOMPARE(saved.firstLabel, QString("0000001"));
        QCOMPARE(saved.lastLabel, QString("0000006"));
        QCOMPARE(nextLabelNumber(), QString("0000007"));
        QCOMPARE(count(kMovementFile, "SELECT COUNT(DISTINCT CODIGO) FROM MOVI"), 1);
        const auto rows = db::selectRows(kMovementFile, "SELECT * FROM MOVI ORDER BY LINHA");
        // The date typed as 15/03/2024 is stored year first.
        QCOMPARE(rows->at(0).value("A4").toString(), QString("2024-03-15"));
        QCOMPARE(rows->at(0).value("A5").toDouble(), 2.5);
        // The line's subtotal, 2,5 x 10,00 = 25,00, in raw units of a ten-thousandth.
        QCOMPARE(rows->at(0).value("A9").toLongLong(), 250000LL);
        QCOMPARE(rows->at(0).value("GRUPO").toString(), QString("LENTES"));
        // No product has the code XYZ, so there is no group to copy; the line is stored all the
        // same.
        QVERIFY(rows->at(2).value("GRUPO").isNull());
        QCOMPARE(rows->at(1).value("A9").toLongLong(), 50000LL);   // 3,33 x 1,5 = 4,995 shown 5,00
        // The document's total of 100,00 is kept on the line row, although the four subtotals add
        // up to 34,50.
        QCOMPARE(rows->at(3).value("TTLL").toLongLong(), 1000000LL);
        const auto quote = db::selectRows(kQuoteFile, "SELECT * FROM forne WHERE COD = '000002' ORDER BY CODIGO");
        QCOMPARE(quote->at(0).value("CONDICAO").toString(), QString("NF-77"));
        QCOMPARE(quote->at(0).value("CONTATO").toString(), QString(" "));
        // The quotation keeps the unit cost of 3,33, not the subtotal of the line.
        QCOMPARE(quote->at(0).value("VALOR").toLongLong(), 33300LL);
        // The numbered register and its copy carry number and supplier together in CONTA, whereas
        // the label file carries the bare number. Two suppliers may use the same number, so only
        // the joined key tells their labels apart.
        const QString key = labelKey("NF-77", "ÓTICA FORNECEDORA LTDA");
        QCOMPARE(count(kNumberedLabelFile, "SELECT COUNT(*) FROM BARRA WHERE CONTA = ? AND CODIGO = '*000001*'", {key}), 2);
        QCOMPARE(count(kLabelCopyFile, "SELECT COUNT(*) FROM BARRA WHERE CONTA = ? AND VALOR = 'LENTE XYZ'", {key}), 4);
        // In this file NOME counts the labels of one line from 0. It starts again for XYZ although
        // the first line already made two, unlike the running number of the register.
        QCOMPARE(db::selectText(kLabelFile, "SELECT GROUP_CONCAT(NOME) FROM BARRA WHERE CODIGO = '*XYZ*' AND CONTA = 'NF-77'"),
                 QString("0,1,2,3"));
        // A label number leads back to the key of its document; a number never given out yields an
        // empty result.
        QCOMPARE(*labelDocument("0000002"), key);
        QVERIFY(!labelDocument("0000099"));

        // Loaded back as shown.
        const auto back = loadMovement("ótica fornecedora ltda", "NF-77");
        QVERIFY(back);
        QCOMPARE(back->lines.size(), 4);
        QCOMPARE(back->lines[0].quantity, QString("2,5"));
        // The display format writes no zero before the comma, so a half comes back as ",50".
        QCOMPARE(back->lines[3].subtotal, QString(",50"));
        QCOMPARE(back->total, QString("100,00"));
        QCOMPARE(back->date, QString("15/03/2024"));
    }

    // Only the supplier is cut to fifty, after which the number and the dash are put in front,
    // giving 53 characters here. An accented letter counts as one character. Label counts drop the
    // fraction and never go below zero.
    void labelKeyTakesFiftyCharacters()
    {
        const QString longName(60, QChar(u'Á'));
        QCOMPARE(labelKey("12", longName), "12-" + QString(50, QChar(u'Á')));
        QCOMPARE(labelCount(2.5), 2);
        QCOMPARE(labelCount(0.5), 0);
        QCOMPARE(labelCount(-3), 0);
    }

    // Each of the first three documents lacks just one thing, so the message can be put down to
    // it. The last one repeats the saved document in lower case with another product and asks for
    // labels, so a partial save would show in the stock or the label counts.
    void refusalsStoreNothing_data()
    {
        QTest::addColumn<Movement>("m");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << document("A", "1", {}) << kMovementNoLines;
        QTest::newRow("no supplier") << document("", "1", {line("1", "000001", "1,00")}) << kMovementNoSupplier;
        QTest::newRow("no number") << document("A", "", {line("1", "000001", "1,00")}) << kMovementNoNumber;
        QTest::newRow("duplicate, other lines, other case")
            << document("fornecedor a", "nf-1", {line("9", "000002", "1,00", "SIM")}) << kMovementDuplicate;
    }
    void refusalsStoreNothing()
    {
        QFETCH(Movement, m);
        QFETCH(QString, message);
        testing::ProgramFolder folder;
        addProduct("000001", 0);
        addProduct("000002", 0);
        QVERIFY(saveMovement(document("FORNECEDOR A", "NF-1", {line("1", "000001", "1,00", "SIM")})).result.ok);
        // Taken after the first document is saved, so the tables already hold rows and the
        // comparison also notices rows that a refusal would remove.
        const Counts before = counts();
        const auto r = saveMovement(m);
        QCOMPARE(r.result.message, message);
        QCOMPARE(counts(), before);
        QCOMPARE(stock("000002"), 0.0);
    }

    // Another station saves the same document: the check runs inside the write lock.
    void duplicateFromAnotherStation()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 0);
        MovementSaved other;
        std::thread station([&] {
            other = saveMovement(document("FORNECEDOR A", "NF-1", {line("1", "000001", "1,00")}));
            // A Qt database connection belongs to the thread that opened it, so the station closes
            // its own before the thread ends.
            db::closeAll();
        });
        // Joining first makes the result in other complete and puts the second save after the
        // committed first one.
        station.join();
        QVERIFY(other.result.ok);
        const auto again = saveMovement(document("FORNECEDOR A", "NF-1", {line("5", "000001", "1,00")}));
        QCOMPARE(again.result.message, kMovementDuplicate);
        // One unit from the accepted save; the refused five would have made it 6.
        QCOMPARE(stock("000001"), 1.0);
        QCOMPARE(counts(), (Counts{1, 1, 0, 0, 0}));
    }

    // Only the product file is locked, while the movement, quotation and label files stay
    // writable. The save must therefore leave those empty too when it cannot update the stock.
    void lockedProductFileStoresNothing()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 0);
        // With a short wait the save gives up quickly. The connections are closed so that the ones
        // opened next take the new timeout.
        db::setBusyTimeout(100);
        db::closeAll();
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath(kProductFile));
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
        const auto r = saveMovement(document("FORNECEDOR A", "NF-1", {line("2", "000001", "1,00", "SIM")}));
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        // The handle has to be let go before removeDatabase, as Qt reports a connection still in
        // use otherwise.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        // Done before the checks below, since a failing check leaves the function and later tests
        // would keep the 100 ms wait.
        db::setBusyTimeout(5000);
        db::closeAll();
        QVERIFY(!r.result.ok);
        QVERIFY(r.result.message.startsWith("Operação não realizada."));
        QCOMPARE(counts(), (Counts{0, 0, 0, 0, 0}));
        QCOMPARE(stock("000001"), 0.0);
    }

    void deleteReversesOnlyItsOwn()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 0.3);
        addProduct("000002", 5);
        QVERIFY(saveMovement(document("FORN A", "1", {line("0,1", "000001", "1,00"), line("2,2", "000001", "1,00", "SIM")}))
                    .result.ok);
        QVERIFY(saveMovement(document("FORN B", "1", {line("3", "000001", "1,00", "SIM")})).result.ok);
        QVERIFY(saveMovement(document("FORN A", "2", {line("7", "000002", "1,00")}, kExitType)).result.ok);
        QVERIFY(saveMovement(document("FORN A", "3", {line("7", "000002", "1,00")}, "DEVOLUÇÃO")).result.ok);
        // 0,3 + 0,1 + 2,2 + 3 = 5,6. The other product goes from 5 to -2 through the exit alone:
        // stock may go negative, and DEVOLUÇÃO moves nothing.
        QCOMPARE(stock("000001"), 5.6);
        QCOMPARE(stock("000002"), -2.0);
        // A price label of the label screen, with empty CONTA, stays.
        {
            db::Transaction tx(kNumberedLabelFile);
            QVERIFY(db::insertRow(tx, kNumberedLabelFile, "BARRA", {{"CODIGO", "*9*"}, {"NOME", "0000900"}, {"CONTA", ""}}));
            QVERIFY(tx.commit().ok);
        }
        const Counts before = counts();
        QVERIFY(deleteMovement("forn a", "1").ok);
        // A plain comparison is used because QCOMPARE lets doubles differ slightly, which would
        // hide a remainder of binary rounding.
        QVERIFY(stock("000001") == 3.3);   // exactly: 5,6 - 0,1 - 2,2
        QCOMPARE(count(kNumberedLabelFile, "SELECT COUNT(*) FROM BARRA"), 4);   // FORN B's 3 and the price label
        QCOMPARE(count(kLabelCopyFile, "SELECT COUNT(*) FROM BARRA"), 3);
        // Deleting takes back the stock, the document's lines and its numbered labels with their
        // copies, but the label file and the quotations keep their rows.
        QCOMPARE(count(kLabelFile, "SELECT COUNT(*) FROM BARRA"), before.barra);
        QCOMPARE(count(kQuoteFile, "SELECT COUNT(*) FROM forne"), before.forne);
        QCOMPARE(count(kMovementFile, "SELECT COUNT(*) FROM MOVI"), before.movi - 2);

        QVERIFY(deleteMovement("FORN A", "2").ok);   // an exit gives back
        QCOMPARE(stock("000002"), 5.0);
        QVERIFY(deleteMovement("FORN A", "3").ok);   // another type restores nothing
        QCOMPARE(stock("000002"), 5.0);
        QCOMPARE(deleteMovement("FORN A", "1").message, kMovementNotFound);
    }

    // A loaded document is deleted by the codes it was loaded with; deleted elsewhere meanwhile,
    // its stock is not given back a second time.
    void loadedDocumentDeletedOnce()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 0);
        QVERIFY(saveMovement(document("FORN A", "1", {line("2", "000001", "1,00")})).result.ok);
        QVERIFY(saveMovement(document("FORN B", "1", {line("3", "000001", "1,00")})).result.ok);
        const auto a = loadMovement("FORN A", "1");
        QVERIFY(a);
        QCOMPARE(a->codes.size(), 1);
        QCOMPARE(stock("000001"), 5.0);
        QVERIFY(deleteMovement(a->codes).ok);
        QCOMPARE(stock("000001"), 3.0);
        // Another document is loaded in between, so the second deletion must go by the codes it is
        // given and not by whatever was loaded last.
        QVERIFY(loadMovement("FORN B", "1"));
        const db::Result again = deleteMovement(a->codes);
        QVERIFY(!again.ok);
        QCOMPARE(again.message, kMovementDeletedMeanwhile);
        QCOMPARE(stock("000001"), 3.0);
    }

    // The line of FORN B has the same product, quantity and cost as the first line of FORN A. Only
    // code and line number together tell them apart, so one deletion must take 2 from the stock,
    // from 5 to 3, and not 4.
    void equalLinesInTwoDocumentsDeleteOne()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 0);
        QVERIFY(saveMovement(document("FORN A", "1", {line("2", "000001", "1,00"), line("1", "000001", "1,00")})).result.ok);
        QVERIFY(saveMovement(document("FORN B", "9", {line("2", "000001", "1,00")})).result.ok);
        QCOMPARE(stock("000001"), 5.0);
        const auto shown = *historyPage(LineFilter::Description, "lente 000001", 0, 200);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[2].supplier, QString("FORN B"));
        QVERIFY(deleteMovementLine(shown[2].code, shown[2].line).ok);
        QCOMPARE(stock("000001"), 3.0);
        QCOMPARE(lineTotals(LineFilter::All, {}).count, 2);
        QCOMPARE(deleteMovementLine(shown[2].code, shown[2].line).message, kLineNotFound);
        QCOMPARE(stock("000001"), 3.0);
        // The first document keeps its other lines.
        QCOMPARE(loadMovement("FORN A", "1")->lines.size(), 2);
    }

    void listingsAndTotals()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 0);
        Movement a = document("FORN A", "1", {line("2,5", "000001", "3,33"), line("1", "000002", "10,00")});
        a.movementCode = "COMPRA";
        QVERIFY(saveMovement(a).result.ok);
        QVERIFY(saveMovement(document("FORN B", "2", {line("1", "000001", "1,00")}, kExitType)).result.ok);
        const auto all = lineTotals(LineFilter::All, {});
        QCOMPARE(all.count, 3);
        // Quantities are added without regard to type, so the exit counts as plus one: 2,5 + 1 +
        // 1. The line of the unregistered 000002 counts as well.
        QCOMPARE(all.quantity, 4.5);
        // 3,33 x 2,5 = 8,325: counted 8,33, as the line's subtotal shows it.
        QCOMPARE(all.total, Money::fromRaw(83300 + 100000 + 10000));
        const auto a1 = lineTotals(LineFilter::Supplier, "forn a");
        QCOMPARE(a1.count, 2);
        QCOMPARE(historyPage(LineFilter::Supplier, "FORN C", 0, 200)->size(), 0);
        const auto shown = *historyPage(LineFilter::Supplier, "FORN A", 0, 200);
        QCOMPARE(shown.size(), 2);
        // Pages follow the last line shown.
        const auto next = *historyPage(LineFilter::Supplier, "forn a", shown[0].id, 1);
        QCOMPARE(next.size(), 1);
        QCOMPARE(next[0].id, shown[1].id);
        QCOMPARE(shown[0].date, QString("15/03/2024"));
        QCOMPARE(shown[0].quantity, QString("2,5"));
        QCOMPARE(shown[0].unitCost, QString("3,33"));
        QCOMPARE(shown[1].number, QString("1"));

        const auto docs = listDocuments({});
        // Three stored lines give two entries, one for each document.
        QCOMPARE(docs.size(), 2);
        QCOMPARE(docs[0].type, kEntryType);
        QCOMPARE(docs[0].total, QString("100,00"));
        // The filter goes by the movement code, which only the first document has.
        QCOMPARE(listDocuments("COMPRA").size(), 1);
        QCOMPARE(listDocuments("OUTRO").size(), 0);
        QCOMPARE(documentNumbers(), QStringList({"1", "2"}));
    }

    void costAndZero()
    {
        testing::ProgramFolder folder;
        addProduct("000001", 4);
        addProduct("000002", -2);
        QVERIFY(updateProductCost("000001", Money::fromCents(1234)).ok);
        const auto p = loadProduct("000001");
        QCOMPARE(p->value("E8"), QString("12,34"));
        QCOMPARE(p->value("E19"), QString("12,34"));
        // The price follows the new cost by the percentage in E20: 12,34 plus 50% is 18,51, or
        // 185100 raw.
        QCOMPARE(db::selectText(kProductFile, "SELECT E22 FROM ESTO WHERE CODIGO = '000001'").toLongLong(), 185100LL);
        // One stock is above zero and the other below, and both must end at zero.
        QVERIFY(zeroAllStock().ok);
        QCOMPARE(stock("000001"), 0.0);
        QCOMPARE(stock("000002"), 0.0);
    }
};

// This main creates no GUI application, as these tests open no window.
QTEST_GUILESS_MAIN(TestMovement)
#include "test_movement.moc"

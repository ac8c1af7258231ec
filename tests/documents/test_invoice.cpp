// The goods invoice storage: numbering counted as numbers, the number taken inside the saving
// transaction, header and lines written together, the natures and the standard lines.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "documents/core/invoice.h"
#include "products/core/product.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace documents;

namespace {

// Stores a header the way another station's program would: its own connection to the file.
void storeElsewhere(const QString& number)
{
    {
        // The connection gets its own name, so that it stands beside the program's own and writes
        // as a separate station. Qt wants the handle and its queries gone before removeDatabase,
        // which is why they live in an inner block that ends first.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("station2"));
        other.setDatabaseName(datafolder::dbPath(kInvoiceFile));
        QVERIFY(other.open());
        QSqlQuery q(other);
        q.prepare(QStringLiteral("INSERT INTO NF (A1, A2, A5, A, B) VALUES (?, 'VENDA', 'OUTRA ESTAÇÃO', 1, 0)"));
        q.addBindValue(number);
        QVERIFY(q.exec());
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("station2"));
}

// The total is worked out here as price times quantity, so a line of 3 at 1000 cents carries 3000
// cents, the figure noteReadsBackAsStored expects.
InvoiceLine line(const QString& code, double qty, qint64 priceCents)
{
    InvoiceLine l;
    l.code = code;
    l.description = QStringLiteral("ARMAÇÃO ") + code;
    l.unit = QStringLiteral("UN");
    l.quantity = qty;
    l.price = Money::fromCents(priceCents);
    l.total = l.price * qty;
    l.icms = QStringLiteral("18");
    return l;
}

// Builds a note with lines P1, P2 and so on, each with its position as quantity; with lines at 0
// the caller brings its own. The moved date is left unset, and A140 is 12345 cents although two
// lines sum to 3000, so a value read back must be the one stored.
Invoice note(const QString& number, int lines = 2)
{
    Invoice n;
    n.header.text[QStringLiteral("A1")] = number;
    n.header.text[QStringLiteral("A2")] = QStringLiteral("VENDA DE MERCADORIA");
    n.header.text[QStringLiteral("A3")] = QStringLiteral("5.102");
    n.header.text[QStringLiteral("A5")] = QStringLiteral("JOSÉ DA SILVA");
    n.header.text[QStringLiteral("A6")] = QStringLiteral("52998224725");
    n.header.text[QStringLiteral("A55")] = QStringLiteral("LINHA PADRÃO");
    n.header.money[QStringLiteral("A140")] = Money::fromCents(12345);
    n.header.issued = QDate(2026, 12, 17);
    for (int i = 0; i < lines; ++i) n.lines << line(QStringLiteral("P%1").arg(i + 1), i + 1, 1000);
    return n;
}

void product(const QString& code, double stock)
{
    db::Transaction tx(products::kProductFile);
    tx.exec("INSERT INTO ESTO (CODIGO, E5, E30) VALUES (?, ?, ?)", {code, QStringLiteral("PRODUTO ") + code, stock});
    QVERIFY(tx.commit().ok);
}

double stockOf(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

int rows(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params).toInt();
}

} // namespace

class TestInvoice : public QObject {
    Q_OBJECT
private slots:
    // Text order would put 9999 above 10000 and offer 10000 again; counted as numbers, the highest
    // is 10000 and the next 10001. Numbers are padded to four digits at least, so an empty file
    // gives 0001.
    void numbering_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList{} << "0001";
        QTest::newRow("0999 and 1000") << QStringList{"0999", "1000"} << "1001";
        QTest::newRow("past four digits") << QStringList{"9999"} << "10000";
        QTest::newRow("five digits counted as numbers") << QStringList{"9999", "10000"} << "10001";
    }
    void numbering()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        testing::ProgramFolder folder;
        for (const QString& n : stored) storeElsewhere(n);
        QCOMPARE(proposedInvoiceNumber().value, next);
        // The insert takes the same number inside its own transaction.
        const InvoiceSaved s = insertInvoice(note({}), true);
        QVERIFY2(s.result.ok, qPrintable(s.result.message));
        QCOMPARE(s.number, next);
    }

    void proposalTakenMeanwhileGoesUnderTheNext()
    {
        testing::ProgramFolder folder;
        storeElsewhere("0011");
        QCOMPARE(proposedInvoiceNumber().value, QStringLiteral("0012"));
        storeElsewhere("0012");   // another station saved the proposal first
        const InvoiceSaved s = insertInvoice(note("0012"), true);
        QVERIFY2(s.result.ok, qPrintable(s.result.message));
        QCOMPARE(s.number, QStringLiteral("0013"));
        QCOMPARE(s.notice, QStringLiteral("O número 0012 já foi usado; a nota foi gravada com o número 0013."));
        QCOMPARE(db::selectText(kInvoiceFile, "SELECT A5 FROM NF WHERE A1 = '0012'"), QStringLiteral("OUTRA ESTAÇÃO"));
        QCOMPARE(rows(kInvoiceLinesFile, "SELECT COUNT(*) FROM GR WHERE Codigo = '0013'"), 2);
        QCOMPARE(rows(kInvoiceLinesFile, "SELECT COUNT(*) FROM GR WHERE Codigo = '0012'"), 0);
    }

    void typedOrLoadedNumberStoredIsRefused()
    {
        testing::ProgramFolder folder;
        storeElsewhere("0005");
        // "5" and the stored "0005" are the same number, so the insert is refused; the counts
        // below show that neither header nor lines were written.
        const InvoiceSaved s = insertInvoice(note("5"), false);
        QVERIFY(!s.result.ok);
        QCOMPARE(s.result.message, kCannotDo);
        QCOMPARE(rows(kInvoiceFile, "SELECT COUNT(*) FROM NF"), 1);
        QCOMPARE(rows(kInvoiceLinesFile, "SELECT COUNT(*) FROM GR"), 0);
    }

    void noteReadsBackAsStored()
    {
        testing::ProgramFolder folder;
        Invoice n = note("0007", 3);
        n.header.outgoing = false;
        n.lines[1].ipiRate = QStringLiteral("10");
        n.lines[1].ipiValue = Money::fromCents(200);
        QVERIFY(insertInvoice(n, false).result.ok);
        const auto r = findInvoice("0007");
        QVERIFY(r.ok());
        QVERIFY(r->header);
        const InvoiceHeader& h = *r->header;
        QCOMPARE(h.text.value("A5"), QStringLiteral("JOSÉ DA SILVA"));
        QCOMPARE(h.text.value("A55"), QStringLiteral("LINHA PADRÃO"));
        QCOMPARE(h.money.value("A140"), Money::fromCents(12345));
        QCOMPARE(h.issued, QDate(2026, 12, 17));
        QVERIFY(!h.moved.isValid());
        QVERIFY(!h.outgoing);
        QCOMPARE(db::selectText(kInvoiceFile, "SELECT A7 FROM NF"), QStringLiteral("2026-12-17"));
        // The direction is kept in two columns: an incoming note has A at 0 and B at 1, the
        // reverse of the header that storeElsewhere writes.
        QCOMPARE(db::selectText(kInvoiceFile, "SELECT A || '/' || B FROM NF"), QStringLiteral("0/1"));
        QCOMPARE(r->lines.size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(r->lines[i].code, QStringLiteral("P%1").arg(i + 1));
        QCOMPARE(r->lines[2].total, Money::fromCents(3000));
        QCOMPARE(r->lines[1].ipiValue, Money::fromCents(200));
        QCOMPARE(r->lines[1].ipiRate, QStringLiteral("10"));
    }

    void staleLinesGiveWayAndLinesWithoutHeaderRead()
    {
        testing::ProgramFolder folder;
        {
            db::Transaction tx(kInvoiceLinesFile);
            tx.exec("INSERT INTO GR (Codigo, LINHA, A27) VALUES ('0001', 1, 'VELHA')");
            QVERIFY(tx.commit().ok);
        }
        // Lines without a header are still a successful read: the header is empty and the one old
        // line comes back.
        const auto orphan = findInvoice("0001");
        QVERIFY(orphan.ok());
        QVERIFY(!orphan->header);
        QCOMPARE(orphan->lines.size(), 1);
        QVERIFY(insertInvoice(note("0001"), false).result.ok);
        const auto r = findInvoice("0001");
        // Two lines, not three: the old line is gone and only the note's own remain.
        QCOMPARE(r->lines.size(), 2);
        QCOMPARE(r->lines[0].code, QStringLiteral("P1"));
    }

    void replaceAndDelete()
    {
        testing::ProgramFolder folder;
        QVERIFY(insertInvoice(note("0003", 3), false).result.ok);
        // Going from three lines to one shows that the replacement removes the surplus lines
        // instead of only overwriting the first.
        Invoice changed = note("0003", 1);
        changed.header.text["A5"] = QStringLiteral("MARIA");
        QVERIFY(replaceInvoice(changed).result.ok);
        auto r = findInvoice("0003");
        QCOMPARE(r->header->text.value("A5"), QStringLiteral("MARIA"));
        QCOMPARE(r->lines.size(), 1);
        bool existed = false;
        QVERIFY(deleteInvoice("0003", &existed).ok);
        QVERIFY(existed);
        r = findInvoice("0003");
        QVERIFY(!r->header);
        QVERIFY(r->lines.isEmpty());
        // Deleting a note that is gone is no error; only the flag tells. It was true from the call
        // before, so false proves that this call wrote it.
        QVERIFY(deleteInvoice("0003", &existed).ok);
        QVERIFY(!existed);
    }

    // One note moved through saves and alterations: the stock follows the stored lines once.
    void stockMovesOncePerNote()
    {
        testing::ProgramFolder folder;
        product("L1", 10);
        Invoice n = note("0001", 0);
        n.lines = {line("L1", 5, 1000), line("SEM", 4, 100)};   // an unknown code moves nothing
        // The second argument marks an alteration and the fourth is the answer to moving the
        // stock. Ten in stock less an exit of 5 leaves 5.
        const InvoiceSaved first = saveInvoiceWithStock(n, false, false, true);
        QVERIFY(first.result.ok);
        QCOMPARE(stockOf("L1"), 5.0);
        // The note as the save stored it is the note as read back: an alteration right after asks nothing.
        QVERIFY(first.snapshot);
        QVERIFY(*first.snapshot == *findInvoice("0001")->snapshot);
        {
            db::Transaction tx(kInvoiceLinesFile);
            // Changes the stored quantity behind the program's back, so the snapshot taken at the
            // first save no longer matches and the alteration below is turned back as changed,
            // with the stock untouched.
            tx.exec("UPDATE GR SET A31 = 9 WHERE Codigo = '0001' AND LINHA = 1");
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(saveInvoiceWithStock(n, true, false, false, &*first.snapshot).stale, db::Stale::Changed);
        QCOMPARE(stockOf("L1"), 5.0);
        {
            db::Transaction tx(kInvoiceLinesFile);
            // The quantity is put back to 5, because the next alteration works out its difference
            // from the stored lines.
            tx.exec("UPDATE GR SET A31 = 5 WHERE Codigo = '0001' AND LINHA = 1");
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(invoiceStockMark("1").value, std::optional<QString>(kStockOut));
        // From 5 out to 3 out, 2 units come back: 5 + 2 = 7. The answer is No here, yet a note
        // already marked as moved is kept in step.
        n.lines[0].quantity = 3;
        QVERIFY(saveInvoiceWithStock(n, true, false, false).result.ok);   // moved notes move the difference
        QCOMPARE(stockOf("L1"), 7.0);
        // 7 + 3 undoes the exit, and 3 more come in as the entry: 13.
        n.header.outgoing = false;   // kind changed: the exit given back, the entry applied
        QVERIFY(saveInvoiceWithStock(n, true, false, false).result.ok);
        QCOMPARE(stockOf("L1"), 13.0);
        QCOMPARE(invoiceStockMark("0001").value, std::optional<QString>(kStockIn));
        bool existed = false;
        QVERIFY(deleteInvoice("0001", &existed).ok);
        QCOMPARE(stockOf("L1"), 13.0);

        // Saved with No, altered with Yes: moved once, by the lines then stored.
        Invoice m = note("0002", 0);
        m.lines = {line("L1", 5, 1000)};
        QVERIFY(saveInvoiceWithStock(m, false, false, false).result.ok);
        QCOMPARE(stockOf("L1"), 13.0);
        // An empty mark belongs to a stored note whose stock has not moved; for a number without a
        // note, such as 0009 below, there is no value at all.
        QCOMPARE(invoiceStockMark("0002").value, std::optional<QString>(QString()));
        // Nothing moved for the first 5, so only the 3 now stored go out: 13 - 3 = 10.
        m.lines[0].quantity = 3;
        QVERIFY(saveInvoiceWithStock(m, true, false, true).result.ok);
        QCOMPARE(stockOf("L1"), 10.0);
        // An incoming note of 2,5 units.
        Invoice e = note("0003", 0);
        e.header.outgoing = false;
        // The code in small letters still finds L1, and the half unit is kept: 10 + 2.5 = 12.5.
        e.lines = {line("l1", 2.5, 1000)};
        QVERIFY(saveInvoiceWithStock(e, false, false, true).result.ok);
        QCOMPARE(stockOf("L1"), 12.5);
        QVERIFY(!invoiceStockMark("0009").value.has_value());
    }

    void lockedStockStoresNothing()
    {
        testing::ProgramFolder folder;
        product("L1", 10);
        {
            // Only the product file is locked; the invoice files could be written. The save must
            // still store neither header nor lines, or a note would stand without its stock
            // movement. The block ends the lock before the counts are read.
            testing::FileLock lock(products::kProductFile);
            QVERIFY(lock.ok());
            Invoice n = note("0001", 0);
            n.lines = {line("L1", 5, 1000)};
            const InvoiceSaved s = saveInvoiceWithStock(n, false, false, true);
            QVERIFY(!s.result.ok);
            QCOMPARE(s.result.message, QString::fromUtf8(db::kNotDone));
        }
        QCOMPARE(rows(kInvoiceFile, "SELECT COUNT(*) FROM NF"), 0);
        QCOMPARE(rows(kInvoiceLinesFile, "SELECT COUNT(*) FROM GR"), 0);
        QCOMPARE(stockOf("L1"), 10.0);
    }

    void natures()
    {
        testing::ProgramFolder folder;
        bool done = false;
        QVERIFY(includeNature({"6.102", "VENDA FORA DO ESTADO", "12"}, &done).ok);
        QVERIFY(done);
        QVERIFY(includeNature({"5.102", "VENDA", ""}, &done).ok);
        QVERIFY(includeNature({"5.102", "OUTRA", "7"}, &done).ok);
        QVERIFY(!done);   // a code included twice is stored once
        const auto all = documents::natures();
        QCOMPARE(all->size(), 2);
        // The list does not follow the order of inclusion: 5.102 went in after 6.102 but comes
        // first. It still has the name VENDA, so the second include did not overwrite it.
        QCOMPARE(all->at(0).name, QStringLiteral("VENDA"));
        QCOMPARE(natureRate(all->at(0)), QStringLiteral("0"));
        QCOMPARE(natureByName("venda fora do estado")->value().code, QStringLiteral("6.102"));
        QCOMPARE(natureRate(*natureByCode("6.102").value), QStringLiteral("12"));
        QVERIFY(alterNature({"5.102", "VENDA NO ESTADO", "18"}, &done).ok);
        QVERIFY(done);
        QCOMPARE(natureByCode("5.102").value->name, QStringLiteral("VENDA NO ESTADO"));
        // Altering or deleting an unknown code succeeds as a call; only done, set to false, tells
        // that nothing was changed.
        QVERIFY(alterNature({"9.999", "NADA", ""}, &done).ok);
        QVERIFY(!done);
        QVERIFY(deleteNature("9.999", &done).ok);
        QVERIFY(!done);
        QVERIFY(deleteNature("5.102", &done).ok);
        QVERIFY(done);
        QVERIFY(!natureByCode("5.102").value);
    }

    void standardLines()
    {
        testing::ProgramFolder folder;
        QCOMPARE(documents::standardLines().value, QStringList({"", "", "", ""}));
        QVERIFY(storeStandardLines({"A", "B", "C", "D"}).ok);
        QCOMPARE(documents::standardLines().value, QStringList({"A", "B", "C", "D"}));
        QCOMPARE(rows(kStandardLinesFile, "SELECT COUNT(*) FROM fixo"), 1);
        // A lost row is added back by the save.
        {
            db::Transaction tx(kStandardLinesFile);
            tx.exec("DELETE FROM fixo");
            QVERIFY(tx.commit().ok);
        }
        // With the row gone an update alone would change nothing; the save has to insert it, and
        // the count stays at one row.
        QVERIFY(storeStandardLines({"E", "F", "G", "H"}).ok);
        QCOMPARE(documents::standardLines().value, QStringList({"E", "F", "G", "H"}));
        QCOMPARE(rows(kStandardLinesFile, "SELECT COUNT(*) FROM fixo"), 1);
    }
};

QTEST_GUILESS_MAIN(TestInvoice)
#include "test_invoice.moc"

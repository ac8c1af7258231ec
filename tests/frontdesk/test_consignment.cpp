// The consignment on its stored rows: numbering, item entry with kits, totals, the save that takes
// stock out and the deletion that brings it back (each all or nothing), the search and the print
// table rendered through its layout.
#include "fixtures.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/report/report.h"
#include "common/testing/testing.h"
#include "frontdesk/core/consignment.h"
#include "frontdesk/core/sale.h"
#include "products/core/product.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace frontdesk;

namespace {

double stock(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

// A table name can't be a bound parameter in SQL, so it is put into the text; pass only fixed
// names from the tests.
int count(const QString& file, const QString& table)
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Writes one row per component, with the kit's name, price and commission repeated on each. The
// result of Money::parse is used without a test, so k4 must be readable money text such as
// "10,00".
void kit(const QString& name, const QList<std::tuple<QString, QString, double>>& parts, const QString& k4,
         double comi)
{
    db::Transaction tx(kKitFile);
    for (const auto& [code, description, qty] : parts)
        tx.exec("INSERT INTO KIT (NOME, COD, DESCRICAO, QTDA, K4, COMI) VALUES (?,?,?,?,?,?)",
                {name, code, description, qty, Money::parse(k4)->toVariant(), comi});
    QVERIFY(tx.commit().ok);
}

// The quantities and prices here are the base of nearly all the figures below. A1 carries a
// commission of 5 % (E17) and IPI of 10 % (E15). The kit costs 10,00, which is 50,00 at the rate
// of 5,00, with a commission of 10 %. The ProgramFolder must be open first.
void shop()
{
    fixtures::product("A1", QString::fromUtf8("ARMAÇÃO"), {{"E30", "10"}, {"E22", "100,00"}, {"E17", "5"}, {"E15", "10"}});
    fixtures::product("E1", "ESTOJO", {{"E30", "10"}, {"E22", "20,00"}});
    fixtures::product("L1", "LENTE", {{"E30", "50"}, {"E22", "80,00"}});
    fixtures::product("F1", "FLANELA", {{"E30", "50"}, {"E22", "5,00"}});
    fixtures::rate("5,00");
    kit("KIT LIMPEZA", {{"L1", "LENTE", 2}, {"F1", "FLANELA", 1}}, "10,00", 10);
}

// Works on its own copy of the list and returns it with the new lines added, so the caller has to
// assign the result. A refused entry only logs a warning here; the checks on line counts and
// totals are what reveal it.
QList<ConsignmentLine> enter(QList<ConsignmentLine> lines, const ConsignmentEntry& e, const QList<KitRow>& k = {})
{
    const EntryResult r = makeEntryLines(e, k);
    if (r.outcome != EntryOutcome::Added) qWarning("line not added");
    return lines << r.lines;
}

// Two product lines and a kit of two components taken three times.
ConsignmentSheet withKit()
{
    ConsignmentSheet s;
    // The number is proposed, not reserved: two sheets built before either is saved carry the same
    // one.
    s.number = proposedConsignmentNumber();
    s.fields["A1"] = "MARIA VENDEDORA";
    s.fields["A3"] = "10/06/2024";
    s.fields["A22"] = "ABERTA";
    // The entry's values are quantity, code, description, unit, price, IPI % and commission %.
    // This line comes to 1,5 x 100,00 = 150,00.
    s.lines = enter(s.lines, {"1,5", "A1", QString::fromUtf8("ARMAÇÃO"), "UN", "100,00", "10", "5"});
    s.lines = enter(s.lines, {"2", "E1", "ESTOJO", "UN", "20,00", "", ""});
    // The kit rows are used without a test, so shop() must have stored KIT LIMPEZA before this is
    // called.
    s.lines = enter(s.lines, {"3", kKitCode, "KIT LIMPEZA", "CONJ", "50,00", "", ""}, *kitRows("KIT LIMPEZA"));
    // 150,00 + 40,00 + 150,00 = 340,00, with no discount, surcharge or IPI, so products and total
    // are equal.
    const ConsignmentTotals t = consignmentTotals(s.lines, "0", "0", "0,00");
    s.fields["A39"] = t.products;
    s.fields["A45"] = t.total;
    for (const char* f : {"A41", "A42", "A43", "A44", "IP"}) s.fields[f] = "0,00";
    return s;
}

// Needs the pdftotext program on the path; "-" sends its text to standard output. If it can't be
// started the result is empty, and the checks on the printed text fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test that touches stored rows opens its own ProgramFolder, so numbers start again at 00001
// and stock at the values of shop(). Only the test of the totals works without one.
class TestConsignment : public QObject {
    Q_OBJECT
private slots:
    void numbering()
    {
        testing::ProgramFolder folder;
        QCOMPARE(proposedConsignmentNumber(), QString("00001"));
        // A typed number is padded with zeros to five digits, the form in which it is stored and
        // looked up.
        QCOMPARE(consignmentNumberText("7"), QString("00007"));
        const ConsignmentOpening o = openConsignment();
        QCOMPARE(o.number, QString("00001"));
        // The clauses come as eight entries even when none has been saved yet.
        QCOMPARE(o.clauses.size(), 8);
        QVERIFY(o.errors.isEmpty());
    }

    void kitEntryAndStock()
    {
        testing::ProgramFolder folder;
        shop();
        ConsignmentSheet s = withKit();
        // Three entries make five lines: two products, the kit and its two components.
        QCOMPARE(s.lines.size(), 5);
        // The kit's line is the third, its components the fourth and fifth, light yellow.
        QCOMPARE(s.lines[2].cells(), QStringList({"3", "KIT", "KIT LIMPEZA", "CONJ", "50,00", "150,00", "15,00", "0"}));
        // The quantity is 3 kits x 2 lenses = 6. Component rows carry no amounts, because the
        // kit's row already holds the price, 3 x 50,00 = 150,00, and the commission, 10 % of it =
        // 15,00. The > before the description marks the component.
        QCOMPARE(s.lines[3].cells(), QStringList({"6", "L1", ">LENTE", " ", "0,00", "0,00", "0", "0"}));
        QCOMPARE(s.lines[4].cells().mid(0, 3), QStringList({"3", "F1", ">FLANELA"}));
        QVERIFY(!s.lines[2].component && s.lines[3].component && s.lines[4].component);
        // The commission of a product line: 150,00 x 5 %.
        QCOMPARE(s.lines[0].commission, QString("7,50"));
        const ConsignmentTotals t = consignmentTotals(s.lines, "0", "0", "0");
        QCOMPARE(t.pieces, QString("6,5"));   // 1,5 + 2 + 3: the components do not count
        QCOMPARE(t.products, QString("340,00"));

        const ConsignmentSaved saved = saveConsignment(s, true);
        QVERIFY2(saved.result.ok, qPrintable(saved.result.message));
        QCOMPARE(saved.number, QString("00001"));
        // Each product loses what its rows say: 10 - 1,5 for A1, 10 - 2 for E1, 50 - 3 x 2 for L1
        // and 50 - 3 x 1 for F1.
        QCOMPARE(stock("A1"), 8.5);
        QCOMPARE(stock("E1"), 8.0);
        QCOMPARE(stock("L1"), 44.0);
        QCOMPARE(stock("F1"), 47.0);
        QCOMPARE(count(kConsignmentHeaderFile, "TLPED"), 1);
        // Component rows are stored as lines too, which is what lets a deletion return their stock
        // without reading the kit again. The header keeps the piece count, 6,5, in FORNE.
        QCOMPARE(count(kConsignmentLinesFile, "PEDIDO"), 5);
        QCOMPARE(db::selectText(kConsignmentHeaderFile, "SELECT FORNE FROM TLPED"), QString("6,5"));

        // Saved again: refused, the stock moved once.
        const ConsignmentSaved again = saveConsignment(s, false);
        // With false as the second argument, a stored number is refused. With true, the save moves
        // on to a free number instead, as numberTakenMeanwhile shows.
        QCOMPARE(again.refusal, ConsignmentRefusal::AlreadyStored);
        QCOMPARE(again.result.message, QString::fromUtf8("Este documento já foi incluido."));
        QCOMPARE(stock("L1"), 44.0);
        QCOMPARE(count(kConsignmentLinesFile, "PEDIDO"), 5);

        // Read back in grid order, as the conversion into an order reads it.
        const LoadedConsignment l = loadConsignment("00001");
        QVERIFY(l.stored);
        QCOMPARE(l.sheet.lines.size(), 5);
        QCOMPARE(l.sheet.lines[0].quantity, QString("1,5"));
        QCOMPARE(l.sheet.lines[2].code, QString("KIT"));
        // The component mark survives storing and loading; without it the pieces would be counted
        // twice and a component could be removed alone.
        QVERIFY(l.sheet.lines[3].component);
        QCOMPARE(l.sheet.fields["A1"], QString("MARIA VENDEDORA"));
        QCOMPARE(l.sheet.fields["A3"], QString("10/06/2024"));
        QCOMPARE(l.sheet.fields["A45"], QString("340,00"));

        // Deleted: every quantity back exactly, header and lines gone.
        QVERIFY(deleteConsignment("00001").result.ok);
        // The fraction comes back too: 8,5 + 1,5 = 10.
        QCOMPARE(stock("A1"), 10.0);
        QCOMPARE(stock("E1"), 10.0);
        QCOMPARE(stock("L1"), 50.0);
        QCOMPARE(stock("F1"), 50.0);
        QCOMPARE(count(kConsignmentHeaderFile, "TLPED"), 0);
        QCOMPARE(count(kConsignmentLinesFile, "PEDIDO"), 0);
        // A second deletion is refused as not found, so the stock can't be returned twice.
        QCOMPARE(deleteConsignment("00001").refusal, ConsignmentRefusal::NotFound);
    }

    void deleteEditSaveAgain()
    {
        testing::ProgramFolder folder;
        shop();
        QVERIFY(saveConsignment(withKit(), true).result.ok);
        // Loaded before the deletion, because the sheet in memory is all that is left to edit and
        // save afterwards.
        LoadedConsignment l = loadConsignment("00001");
        QVERIFY(deleteConsignment("00001").result.ok);
        // A component row is not taken out alone; the kit's row takes its components with it.
        QVERIFY(rowsToRemove(l.sheet.lines, 3).isEmpty());
        QCOMPARE(rowsToRemove(l.sheet.lines, 2), QList<int>({2, 3, 4}));
        // Taken out from the highest row down. Removing row 2 first would shift the others, and 3
        // and 4 would then point at the wrong lines or past the end.
        for (int r : {4, 3, 2}) l.sheet.lines.removeAt(r);
        QVERIFY(saveConsignment(l.sheet, true).result.ok);
        QCOMPARE(stock("A1"), 8.5);
        QCOMPARE(stock("E1"), 8.0);
        // The lens and the flannel were returned by the deletion and stay at 50, as only the two
        // product lines were saved again.
        QCOMPARE(stock("L1"), 50.0);
        QCOMPARE(stock("F1"), 50.0);
        QCOMPARE(count(kConsignmentLinesFile, "PEDIDO"), 2);
    }

    void numberTakenMeanwhile()
    {
        testing::ProgramFolder folder;
        shop();
        ConsignmentSheet first = withKit();
        ConsignmentSheet second = withKit();   // proposed 00001 too, on another station
        QVERIFY(saveConsignment(first, true).result.ok);
        // The number is settled during the save, not when the sheet is built. The second sheet
        // finds 00001 taken, is stored as 00002, and the notice tells the user about the change.
        const ConsignmentSaved s = saveConsignment(second, true);
        QVERIFY(s.result.ok);
        QCOMPARE(s.number, QString("00002"));
        QCOMPARE(s.notice, QString::fromUtf8("O número 00001 já foi usado; a consignação foi gravada com o número 00002."));
        // The name is required whatever the number, and the refusal carries the text to show.
        ConsignmentSheet noName = withKit();
        noName.fields["A1"] = "";
        QCOMPARE(saveConsignment(noName, true).result.message,
                 QString::fromUtf8("O campo [Nome/Razão Social], não pode ficar em branco."));
    }

    void lockedStockStoresNothing()
    {
        testing::ProgramFolder folder;
        shop();
        // The wait for a lock is cut to 200 ms so that the save below gives up quickly.
        db::setBusyTimeout(200);
        db::closeAll();
        {
            // A second named connection to the same product file plays the other station. The
            // inner block matters: the query and the database object must be gone before
            // removeDatabase, or Qt warns that the connection is still in use.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "outra estação");
            other.setDatabaseName(datafolder::dbPath(products::kProductFile));
            QVERIFY(other.open());
            QSqlQuery q(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first
            // change. The save can then not write stock until the ROLLBACK below.
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            const ConsignmentSaved r = saveConsignment(withKit(), true);
            QCOMPARE(r.refusal, ConsignmentRefusal::Failed);
            QVERIFY(!r.result.ok);
            QVERIFY(q.exec("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase("outra estação");
        // The normal wait is put back, because the setting would otherwise carry over to the tests
        // that run later in the same process.
        db::setBusyTimeout(5000);
        db::closeAll();
        // The failed stock update must leave no trace of the consignment: no header, no lines, and
        // the quantities as shop() set them.
        QCOMPARE(count(kConsignmentHeaderFile, "TLPED"), 0);
        QCOMPARE(count(kConsignmentLinesFile, "PEDIDO"), 0);
        QCOMPARE(stock("A1"), 10.0);
        QCOMPARE(stock("L1"), 50.0);
    }

    void totals()
    {
        // Products 100,00 with IPI 10 %, discount 5 %, surcharge 2 %.
        const QList<ConsignmentLine> lines = makeEntryLines({"1", "A1", "X", "UN", "100,00", "10", ""}).lines;
        // 10 % of 100,00 gives an IPI of 10,00, so the total before any discount is 110,00.
        const QString ip = ipiTotal(lines);
        QCOMPARE(ip, QString("10,00"));
        QCOMPARE(totalWithIpi("100,00", ip), QString("110,00"));
        // The discount is worked out on the products alone: 5 % of 100,00 is 5,00, and 110,00 -
        // 5,00 = 105,00. Taken on the total with IPI it would be 5,50.
        const DiscountStep d = leaveDiscount("100,00", "5", ip, "0,00");
        QCOMPARE(d.discount, QString("5"));
        QCOMPARE(d.total, QString("105,00"));
        // The surcharge is also based on the products: 2 % of 100,00 is 2,00, so 105,00 becomes
        // 107,00. On the discounted total it would give 107,10.
        const auto s = leaveSurcharge("100,00", "2", d.discount, ip);
        QVERIFY(s);
        QCOMPARE(s->surcharge, QString("2"));
        QCOMPARE(s->total, QString("107,00"));
        // Leaving the surcharge a second time keeps the total.
        QCOMPARE(leaveSurcharge("100,00", "2", d.discount, ip)->total, QString("107,00"));
        // A percentage comes back without trailing zeros, 0,50 as 0,5. A surcharge of zero gives
        // no step at all, so callers must test the result before using it.
        QCOMPARE(leaveSurcharge("100,00", "0,50", "0", "0")->surcharge, QString("0,5"));
        QVERIFY(!leaveSurcharge("100,00", "0,00", "0", "0"));
        // A line added or removed keeps the discount and surcharge by their percentages.
        const ConsignmentTotals t = consignmentTotals(lines, "5", "2", ip);
        QCOMPARE(t.discount, QString("5"));
        QCOMPARE(t.surcharge, QString("2"));
        QCOMPARE(t.total, QString("107,00"));
        // Entry refusals.
        QCOMPARE(makeEntryLines({"", "A1", "X", "", "1", "", ""}).outcome, EntryOutcome::NeedQuantity);
        // An empty quantity has an outcome of its own, so the user can be asked for it. A quantity
        // of zero or a missing code simply adds no line.
        QCOMPARE(makeEntryLines({"0", "A1", "X", "", "1", "", ""}).outcome, EntryOutcome::Nothing);
        QCOMPARE(makeEntryLines({"1", "", "X", "", "1", "", ""}).outcome, EntryOutcome::Nothing);
    }

    void lookUps()
    {
        testing::ProgramFolder folder;
        shop();
        // The two prices differ on purpose: E22 is 10,00 and E18 12,00, so the result shows which
        // table was used. E3 holds the barcode.
        fixtures::product("D1", "ÓCULOS IMPORTADO", {{"E23", QString::fromUtf8("DÓLAR")}, {"E22", "10,00"}, {"E18", "12,00"}, {"E3", "789123"}});
        // By barcode, priced by the chosen table, in dollars at the rate shown.
        const ConsignmentProduct p = consignmentProduct("789123", kTable2, "5,00");
        QVERIFY(p.found);
        QCOMPARE(p.code, QString("D1"));
        // Table 2 reads E18, and the product is priced in dollars: 12,00 x 5,00 = 60,00. Table 1
        // would have given 50,00.
        QCOMPARE(*p.price, QString("60,00"));
        const ConsignmentProduct d = consignmentProductByDescription(QString::fromUtf8("armação"), kTable1, "5,00");
        // Found from lower-case text, so the comparison must also fold accented letters such as ç
        // and ã. A1 is not priced in dollars, and its 100,00 is left unconverted.
        QCOMPARE(d.code, QString("A1"));
        QCOMPARE(*d.price, QString("100,00"));
        QCOMPARE(d.commission, QString("5"));
        QCOMPARE(d.ipi, QString("10"));
        // The kit's name is matched without regard to case as well, and its 10,00 is converted at
        // the rate: 10,00 x 5,00 = 50,00.
        QCOMPARE(kitPrice(*kitRows("kit limpeza"), "5,00"), QString("50,00"));
    }

    void search()
    {
        testing::ProgramFolder folder;
        shop();
        ConsignmentSheet a = withKit();
        // The total is overwritten to tell the sheets apart; the save stores A45 as given and does
        // not work it out from the lines. Each sheet is built after the previous save, so each is
        // proposed the next number.
        a.fields["A45"] = "100,00";
        QVERIFY(saveConsignment(a, true).result.ok);
        ConsignmentSheet b = withKit();
        b.fields["A45"] = "50,50";
        QVERIFY(saveConsignment(b, true).result.ok);
        ConsignmentSheet c = withKit();
        c.fields["A1"] = "OUTRA PESSOA";
        QVERIFY(saveConsignment(c, true).result.ok);
        // The date that withKit() gives each sheet. Using it as both start and end shows that the
        // period includes its two limits.
        const QDate day(2024, 6, 10);
        const ConsignmentFound f = searchConsignments(ConsignmentSearch::Seller, day, day, "MARIA VENDEDORA");
        QCOMPARE(f.rows.size(), 2);
        // 100,00 + 50,50; the consignment of the other seller is left out of the sum as well as of
        // the rows.
        QCOMPARE(f.total, QString("150,50"));
        QCOMPARE(f.rows[0], QStringList({"10/06/2024", "00001", "MARIA VENDEDORA", "ABERTA", "6,5", "100,00", ""}));
        // The seller's name must match in case, unlike the product and kit look-ups.
        QCOMPARE(searchConsignments(ConsignmentSearch::Seller, day, day, "maria vendedora").rows.size(), 0);
        QCOMPARE(searchConsignments(ConsignmentSearch::Period, day, day).rows.size(), 3);
        const ConsignmentFound none = searchConsignments(ConsignmentSearch::Period, day.addDays(1), day.addDays(1));
        QCOMPARE(none.rows.size(), 0);
        // With no rows the total is "0", not "0,00".
        QCOMPARE(none.total, QString("0"));
        QCOMPARE(searchConsignments(ConsignmentSearch::Position, day, day, "ABERTA").rows.size(), 3);
        QVERIFY(changeConsignmentPosition("00002", "FECHADA").result.ok);
        QCOMPARE(searchConsignments(ConsignmentSearch::Position, day, day, "FECHADA").rows.size(), 1);
        // The new position is written to the header and to each of the five lines of 00002, so
        // both have to change together.
        QCOMPARE(db::selectText(kConsignmentLinesFile, "SELECT COUNT(*) FROM PEDIDO WHERE A22 = 'FECHADA'"), QString("5"));
        QCOMPARE(changeConsignmentPosition("00009", "X").refusal, ConsignmentRefusal::NotFound);
    }

    void print_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("city");
        // Without an e-mail, the city line ends at the state, with no label left hanging after it.
        QTest::newRow("sem e-mail") << "" << "CAMPINAS  SP";
        QTest::newRow("com e-mail") << "loja@otica.com" << "CAMPINAS  SP      E-mail: loja@otica.com";
    }
    void print()
    {
        QFETCH(QString, email);
        QFETCH(QString, city);
        testing::ProgramFolder folder;
        shop();
        ConsignmentPrint p;
        p.sheet = withKit();
        p.sheet.fields["A24"] = "12345678909";
        // Only the first clause has text; the other seven are empty strings that keep the list at
        // its eight entries.
        p.clauses = QStringList{"DEVOLVER EM 30 DIAS"} + QStringList(7);
        p.title = QString::fromUtf8("CONSIGNAÇÃO");
        p.date = "10/06/2024";
        p.company.nome = QString::fromUtf8("ÓTICA VISÃO");
        p.company.cidade = "CAMPINAS";
        p.company.uf = "SP";
        p.company.email = email;
        // Not stored yet: nothing printed, the table as it was.
        {
            db::Transaction tx(kDocumentPrintFile);
            // A row left over from an earlier print. It shows that a refused fill does not empty
            // the table first.
            QVERIFY(workrows::add(tx, kDocumentPrintFile, "PEDIDO", {{"Codigo", "99999"}}));
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(fillConsignmentPrint(p).message, QString::fromUtf8("Documento não localizado."));
        QCOMPARE(db::selectText(kDocumentPrintFile, "SELECT Codigo FROM PEDIDO"), QString("99999"));

        QVERIFY(saveConsignment(p.sheet, true).result.ok);
        QVERIFY(fillConsignmentPrint(p).ok);
        const auto rows = db::selectRows(kDocumentPrintFile, "SELECT * FROM PEDIDO ORDER BY LINHA");
        // Five rows, one for each line of the sheet: the leftover 99999 was replaced, not added
        // to. The rows are read by LINHA, which keeps the kit ahead of its components.
        QCOMPARE(rows->size(), 5);
        QCOMPARE((*rows)[2]["P2"].toString(), QString("KIT"));
        QCOMPARE((*rows)[3]["P3"].toString(), QString(">LENTE"));
        QCOMPARE((*rows)[0]["CIDADE"].toString(), city);
        // The eleven stored digits are punctuated only for printing.
        QCOMPARE((*rows)[0]["A24"].toString(), QString("123.456.789-09"));
        QCOMPARE((*rows)[0]["CC1"].toString(), QString("DEVOLVER EM 30 DIAS"));
        QCOMPARE((*rows)[0]["PP"].toString(), QString::fromUtf8("CONSIGNAÇÃO"));

        report::Request r;
        // The layout reads the table that was just filled, so the report can't run before
        // fillConsignmentPrint has succeeded.
        r.layout = "CONSI";
        r.file = kDocumentPrintFile;
        r.table = "PEDIDO";
        r.output = report::Output::Pdf;
        // The folder and the PDF in it are deleted when this object goes out of scope, so the text
        // is read within the test.
        QTemporaryDir out;
        r.pdfPath = out.filePath("consi.pdf");
        const db::Result ran = report::run(r);
        QVERIFY2(ran.ok, qPrintable(ran.message));
        // The layout's columns: runs of blanks count as one.
        const QString text = pdfText(r.pdfPath).simplified();
        // The city gets the same treatment as the page text, since its double blanks would
        // otherwise not be found. The message shows the last 600 characters, to help with a
        // failure.
        QVERIFY2(text.contains(QString::fromUtf8("ÓTICA VISÃO")) && text.contains("MARIA VENDEDORA") &&
                     text.contains("DEVOLVER EM 30 DIAS") && text.contains(city.simplified()),
                 qPrintable(text.right(600)));
        // The kit's line, then its components, in list order.
        const int kitAt = text.indexOf("KIT LIMPEZA"), lensAt = text.indexOf(">LENTE"), clothAt = text.indexOf(">FLANELA");
        // indexOf gives -1 for missing text, so this chain also fails when a name is absent.
        // Searching with the > finds the component rows and not other uses of the same words.
        QVERIFY2(kitAt > 0 && kitAt < lensAt && lensAt < clothAt, qPrintable(text));
        QVERIFY(text.contains("340,00"));
    }

    void clauses()
    {
        testing::ProgramFolder folder;
        // Only the first and last clauses are filled, so the comparison shows that the empty ones
        // between them keep their places.
        QStringList c(8);
        c[0] = "UM";
        c[7] = "OITO";
        QVERIFY(saveConsignmentClauses(c).ok);
        QCOMPARE(consignmentClauses(), c);
        // All eight clauses share a single row.
        QCOMPARE(count(kConsignmentClausesFile, "A1"), 1);
    }

    // The description list: every product, then each kit name once, by name, across pages.
    void kitNamesFollowTheProducts()
    {
        testing::ProgramFolder folder;
        shop();
        // Added out of order, so the expected list proves the sorting. KIT LIMPEZA has two
        // component rows and still appears once.
        kit("KIT ESTOJO", {{"E1", "ESTOJO", 1}}, "5,00", 0);
        kit("KIT ARMAÇÃO", {{"A1", QString::fromUtf8("ARMAÇÃO"), 1}}, "50,00", 0);
        QCOMPARE(*kitNames(), QStringList({QString::fromUtf8("KIT ARMAÇÃO"), "KIT ESTOJO", "KIT LIMPEZA"}));
        QStringList shown;
        // Empty for the first page, which is asked for with a null pointer. After that it holds
        // the last row shown, and the next page starts behind it.
        std::optional<QStringList> after;
        for (;;) {
            const auto page = descriptionsAndKitsPage(after ? &*after : nullptr, 2);
            QVERIFY(page);
            for (const QStringList& row : *page) shown << row.value(0);
            // A page shorter than the size asked for is the last one. The seven names come as 2,
            // 2, 2 and 1, and the products end exactly where the second page does, so the third
            // must start with the kits.
            if (page->size() < 2) break;
            after = page->last();
        }
        QCOMPARE(shown, QStringList({QString::fromUtf8("ARMAÇÃO"), "ESTOJO", "FLANELA", "LENTE",
                                     QString::fromUtf8("KIT ARMAÇÃO"), "KIT ESTOJO", "KIT LIMPEZA"}));
        // The start of a name is enough, in either case, and the same look-up covers kits and
        // products.
        QCOMPARE(descriptionOrKitStartingWith("kit l"), QString("KIT LIMPEZA"));
        QCOMPARE(descriptionOrKitStartingWith("fla"), QString("FLANELA"));
    }
};

QTEST_MAIN(TestConsignment)
#include "test_consignment.moc"

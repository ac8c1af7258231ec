// What a sale on the screen gives out: the dot-matrix coupon byte for byte, the page coupon drawn
// into a PDF, the booklet's work rows and the fiscal-coupon export files.
#include "fixtures.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/report/report.h"
#include "common/testing/testing.h"
#include "frontdesk/core/saleprints.h"
#include "registries/core/employees.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace frontdesk;
using namespace testing;

namespace {

// A fixed clock with one-digit day, month, hour and second, so zero padding shows up in the
// expected text: 05/03/2026 14:07:09 on the coupons and 05032026140709 in the export.
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 7, 9));
const QString kLongDescription = QString::fromUtf8("ARMAÇÃO ACETATO TARTARUGA MOD 5521B");   // 35 characters

// Quantity and price stay as text in the pt-BR form, and the line's subtotal is worked out from
// them: "1,5" at "0,50" gives 0,75. Both parse results are dereferenced unchecked, so pass only
// text that Money can parse.
SaleLine line(const QString& qty, const QString& code, const QString& description, const QString& price,
              const QString& st = "T", const QString& icms = "17")
{
    const Money p = *Money::parse(price);
    return SaleLine{qty, code, description, p, p * Money::parse(qty)->toDouble(), icms, st};
}

// Takes the sale by value and returns the copy with the shop's header filled in, so a fixture can
// end with it.
SalePrint company(SalePrint p)
{
    p.companyName = QString::fromUtf8("ÓTICA VISÃO");
    p.companyPhone = "(11) 3333-4444";
    p.companyAddress = "RUA DAS FLORES, 100";
    p.companyCity = QString::fromUtf8("SÃO PAULO - SP");
    return p;
}

// Two lines (the long description second, as the older one), a 13-character seller, an amount
// paid and a customer.
SalePrint fullSale()
{
    SalePrint p;
    SaleSheet& s = p.sheet;
    s.number = "000007";
    s.customer = QString::fromUtf8("MARIA DA CONCEIÇÃO");
    s.document = "123.456.789-09";
    s.phone = "(11) 99999-8888";
    s.seller = "JOSE DA SILVA";
    s.form = "DINHEIRO";
    s.subtotal = "190,00";
    // The coupons treat the discount as a percentage: 190,00 less 10% is the 171,00 of the total,
    // and 200,00 paid leaves the 29,00 of change. The figures are typed here as finished text, so
    // keep them consistent by hand when changing one.
    s.discount = "10";
    s.surcharge = "";
    s.total = "171,00";
    s.paid = "200,00";
    s.balance = "0,00";
    s.change = "29,00";
    // 2 x 20,00 plus 1 x 150,00 makes the subtotal of 190,00. The quantities add up to 3 while
    // there are 2 lines, which lets the tests tell the two item counts apart.
    s.lines = {line("2", "000002", "ESTOJO", "20,00"), line("1", "000001", kLongDescription, "150,00")};
    p.itemCount = 2;
    return company(p);
}

// One line, nothing paid, the customer field emptied.
SalePrint bareSale()
{
    // Discount and surcharge are left unset, so the coupon has to print their labels with nothing
    // after them.
    SalePrint p;
    SaleSheet& s = p.sheet;
    s.number = "000008";
    s.seller = "ANA";
    s.form = "PIX";
    s.subtotal = s.total = "5,00";
    s.paid = "0,00";
    s.change = "0,00";
    s.lines = {line("1", "000003", "FLANELA", "5,00")};
    p.itemCount = 1;
    return company(p);
}

// Builds the expected port stream: ESC SI before each list entry and CR LF after it, with the text
// in Windows-1252. An entry that itself holds a CR LF gets one prefix, at its start, so its second
// half begins without one.
QByteArray portBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) out += QByteArray("\x1b\x0f") + printerport::toWindows1252(l) + "\r\n";
    return out;
}

QString sp(int n) { return QString(n, ' '); }

// Reads a PDF back through the external pdftotext tool, which must be on the PATH. "-layout" keeps
// the columns side by side and "-" sends the text to standard output. If the tool cannot start,
// the result is empty and the callers' text checks fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A file that cannot be opened reads as empty, which then differs from the expected content in the
// caller's comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Stores one seller through the registry's own save. QVERIFY2 returns from this helper only, so on
// a failure the calling test is marked failed but runs on.
void seller(const QString& code, const QString& name)
{
    registries::EmployeeRecord e;
    e["X1"] = code;
    e["X2"] = name;
    const auto r = registries::saveEmployee(e);
    QVERIFY2(r.result.ok, qPrintable(r.result.message));
}

// The payment form must already be stored: an UPDATE that matches no row is no error in SQL, so
// the commit would still succeed and the code would be missing later.
void fiscalCode(const QString& form, const QString& cd)
{
    db::Transaction tx(kPaymentFormFile);
    tx.exec("UPDATE venpg SET Cd = ? WHERE k1 = ?", {cd, form});
    QVERIFY(tx.commit().ok);
}

// The sale of the export: total 80,00 after a discount, a line of 1,5 at 0,50 of a product the
// registry does not know with a "|" in its description, and a line of a known product.
SalePrint exportedSale()
{
    // 1,5 x 0,50 is 0,75 and 2 x 40,00 is 80,00, which gives the subtotal of 80,75. The shop
    // header is not filled in, as the expected export rows have no place for it.
    SalePrint p;
    SaleSheet& s = p.sheet;
    s.number = "000123";
    s.customer = QString::fromUtf8("MARIA DA CONCEIÇÃO");
    s.document = "123.456.789-09";
    s.seller = "JOSE DA SILVA";
    s.form = QString::fromUtf8("CARTÃO");
    s.subtotal = "80,75";
    s.discount = "0,75";
    s.total = "80,00";
    s.lines = {line("1,5", "000009", QString::fromUtf8("LENÇO|LIMPEZA"), "0,50", "F", "18,00"),
               line("2", "000001", QString::fromUtf8("ARMAÇÃO"), "40,00", "T", "17")};
    p.customerCode = "0042";
    p.itemCount = 2;
    return p;
}

// Registers what the export looks up. Product 000009 is left out on purpose, the sellers are saved
// in descending code order so that the sorting of vendedor.txt is really tested, and the form is
// created before its fiscal code is set.
void exportShop()
{
    fixtures::product("000001", QString::fromUtf8("ARMAÇÃO"), {{"E3", "7891234567895"}, {"E6", "UN"}});
    seller("0003", "JOSE DA SILVA");
    seller("0001", "ANA PAULA");
    fixtures::form(QString::fromUtf8("CARTÃO"), "0", "001", "030");
    fiscalCode(QString::fromUtf8("CARTÃO"), "05");
}

// Path of a file in the export folder. With an empty name it is the folder itself, which the tests
// use to list it or to check that it does not exist.
QString ecf(const QString& name) { return QDir(datafolder::path()).filePath("ECF/" + name); }

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Tests that store or look up records create their ProgramFolder first, before any
// helper writes to it.
class TestSalePrints : public QObject {
    Q_OBJECT
private slots:
    void matrixCoupon_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("lines");
        // The matrix coupon shortens a description to 31 characters, so this one loses its final
        // "521B". With the two leading blanks and "000001-" the line is 2 + 7 + 31 = 40 characters
        // long.
        const QString cut = kLongDescription.left(31);
        // Column positions on this coupon count the two ESC SI bytes. The amounts' labels start
        // after 29 bytes: 2 + 27 blanks for "Vlr.Pagar", or 29 blanks on the wrapped line, which
        // has no prefix. "Total itens." shows 2 here, the number of lines and not the sum of
        // quantities.
        QTest::newRow("paid, customer, long seller")
            << 0
            << QStringList{" ", "  ", QString::fromUtf8("  \x12ÓTICA VISÃO\x12"), "  (11) 3333-4444", "  RUA DAS FLORES, 100",
                           QString::fromUtf8("  SÃO PAULO - SP"), "  ", "  Venda   Nr.: 000007  05/03/2026  14:07:09", "  ",
                           QString::fromUtf8("  MARIA DA CONCEIÇÃO"), "  123.456.789-09     (11) 99999-8888", "  ",
                           "  Cod - Produto           Quant. - Vlr.Unit. - Sub.Total",
                           "  000002-ESTOJO", "  2       x      20,00     =      40,00",
                           "  000001-" + cut, "  1       x      150,00     =      150,00",
                           "  ",
                           // 2 + 15 + 13 bytes already pass column 30: "Sub Total " starts a new line there.
                           "  Vendedor.... JOSE DA SILVA\r\n" + sp(29) + "Sub Total 190,00",
                           "  Forma Pgto.. DINHEIRO", "  Desconto(%). 10,00", "  Acrescimo(%) ",
                           sp(27) + "Vlr.Entrada200,00", sp(27) + "Vlr.Pagar 171,00",
                           "  Total itens.  2 " + sp(9) + "Troco     29,00", "", "  ",
                           "Assinatura cliente:", "  ", "  ", " ----------------------------------- ",
                           QString::fromUtf8("  MARIA DA CONCEIÇÃO  123.456.789-09"),
                           "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  "};
        // With nothing paid the "Vlr.Entrada" line disappears, and without a customer so does the
        // signature block. The customer lines themselves stay as blanks: two leading blanks plus
        // the five between document and phone make the seven. The short seller fits: 2 + 15 + 3 +
        // 9 blanks is again 29.
        QTest::newRow("nothing paid, no customer")
            << 1
            << QStringList{" ", "  ", QString::fromUtf8("  \x12ÓTICA VISÃO\x12"), "  (11) 3333-4444", "  RUA DAS FLORES, 100",
                           QString::fromUtf8("  SÃO PAULO - SP"), "  ", "  Venda   Nr.: 000008  05/03/2026  14:07:09", "  ",
                           "  ", "       ", "  ",
                           "  Cod - Produto           Quant. - Vlr.Unit. - Sub.Total",
                           "  000003-FLANELA", "  1       x      5,00     =      5,00",
                           "  ",
                           "  Vendedor.... ANA" + sp(9) + "Sub Total 5,00",
                           "  Forma Pgto.. PIX", "  Desconto(%). ", "  Acrescimo(%) ",
                           sp(27) + "Vlr.Pagar 5,00",
                           "  Total itens.  1 " + sp(9) + "Troco     0,00", "", "  ",
                           "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  "};
    }
    void matrixCoupon()
    {
        QFETCH(int, which);
        QFETCH(QStringList, lines);
        const SalePrint sale = which == 0 ? fullSale() : bareSale();
        // The namespace has to be spelled out, because inside the class the plain name finds this
        // test slot instead of the function under test.
        const QByteArray got = frontdesk::matrixCoupon(sale, "Venda", kNow).bytes();
        const QByteArray want = portBytes(lines);
        // Latin-1 maps each byte to one character, so this compares byte for byte while a mismatch
        // is still reported as readable text.
        QCOMPARE(QString::fromLatin1(got), QString::fromLatin1(want));
        QVERIFY(got.contains(QByteArray("\x12\xd3TICA VIS\xc3O\x12")));   // DC2 around the name, in Windows-1252
    }

    // Two copies on one page: the amount paid on the first only, the item count the sum of the
    // quantities on both, the description whole, a quantity of 1,5 as 00002.
    void pageCoupon()
    {
        ProgramFolder folder;
        SalePrint sale = fullSale();
        QStringList lines = frontdesk::pageCoupon(sale, "Venda", kNow);
        // The underscore line sets the page width of 50 characters; the twelve are spread over
        // both copies.
        QCOMPARE(lines.count(QString(50, '_')), 12);
        // 13 characters of text, 32 blanks and the 5 of "20,00" reach column 50. The figure is the
        // unit price, not the line's subtotal of 40,00.
        QVERIFY(lines.contains("00002  ESTOJO" + sp(32) + "20,00"));
        // A description past column 40 puts the price in its column on the next line.
        QVERIFY(lines.contains("00001  " + kLongDescription + "\r\n" + sp(44) + "150,00"));
        // The label column starts after 29 characters here too: 26 of text plus 3 blanks. No
        // escape bytes are counted, since this coupon is not sent as a port stream.
        QVERIFY(lines.contains("Vendedor.... JOSE DA SILVA" + sp(3) + "Sub Total " + sp(5) + "190,00"));
        // 3 is the sum of the quantities 2 and 1, although itemCount is 2.
        QCOMPARE(lines.count("Total itens.  3 " + sp(13) + "Troco     " + sp(6) + "29,00"), 2);
        QCOMPARE(lines.count(sp(29) + "Vlr.Entrada" + sp(4) + "200,00"), 1);
        QCOMPARE(lines.count(sp(29) + "Vlr.Pagar " + sp(5) + "171,00"), 2);
        // Every amount of the money column ends at column 50, the underscore line's end.
        for (const QString& l : lines)
            if (l.contains("Vlr.Entrada") || l.contains("Vlr.Pagar") || l.contains("Sub Total") || l.contains("Troco")
                || l.startsWith("0000"))
                QCOMPARE(l.section("\r\n", -1).size(), 50);
        QCOMPARE(lines.count("Venda" + sp(16) + "Nr.: 000007  05/03/2026  14:07:09"), 2);

        QTemporaryDir out;
        const QString pdf = out.filePath("cupom.pdf");
        QVERIFY(report::printLines(lines, "Cupom", pdf).ok);
        const QString text = pdfText(pdf);
        QCOMPARE(text.count("Vlr.Entrada"), 1);
        // The blanks are matched loosely, as pdftotext rebuilds the spacing from positions on the
        // page and need not give the same number.
        QCOMPARE(text.count(QRegularExpression("Total itens\\.\\s+3\\s")), 2);
        QCOMPARE(text.count(kLongDescription), 2);
        QVERIFY(text.contains(QString::fromUtf8("ÓTICA VISÃO")));

        // An empty amount paid must drop its line from both copies. The change still reads 29,00
        // further down because it is printed from the sheet and not worked out again.
        sale.sheet.paid.clear();
        sale.sheet.lines = {line("1,5", "000003", "FLANELA", "5,00")};
        lines = frontdesk::pageCoupon(sale, "Venda", kNow);
        QVERIFY(!lines.join('\n').contains("Vlr.Entrada"));
        QVERIFY(lines.contains("00002  FLANELA" + sp(32) + "5,00"));
        // The total keeps the fraction, 1,5, while the line above it shows the same quantity
        // rounded to 00002.
        QCOMPARE(lines.count("Total itens.  1,5 " + sp(11) + "Troco     " + sp(6) + "29,00"), 2);
    }

    void bookletChecks_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("paid") << "K6" << "Para impressão do carnê é necessário preencher o campo valor da entrada.";
        QTest::newRow("balance") << "K8" << "Para impressão do carnê o campo valor do saldo, deve estar preenchido.";
        QTest::newRow("number") << "NN" << "Primeiro grave a venda.";
        QTest::newRow("customer") << "R1" << "O Campo (Venda nominal Nome) não pode ficar em branco.";
        QTest::newRow("instalments") << "Grid3" << "Clique no botão carrega da tela de vendas antes da impressão.";
        // An empty box name empties nothing, and an empty message means that the booklet may
        // print.
        QTest::newRow("paid in full") << "" << "";
    }
    void bookletChecks()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        SalePrint sale = fullSale();
        // Paid in full at the counter, instalments built all the same: it may print.
        sale.sheet.paid = "171,00";
        // A balance of "0" counts as filled in; just an empty field is refused.
        sale.sheet.balance = "0";
        sale.sheet.instalments = {{"1", "05/04/2026", "", "0,00", "DINHEIRO"}};
        // The boxes after the one under test are emptied too: the checks come in their order.
        const QStringList order{"K6", "K8", "NN", "R1", "Grid3"};
        // Takes the box under test and those after it. For "NN" the number, the customer and the
        // instalments are all cleared, yet the message must be the one about the number. An
        // unknown name, such as the empty one, starts past the end and gives an empty list.
        for (const QString& box : order.mid(order.indexOf(emptied) < 0 ? order.size() : order.indexOf(emptied))) {
            if (box == "K6") sale.sheet.paid.clear();
            if (box == "K8") sale.sheet.balance.clear();
            if (box == "NN") sale.sheet.number.clear();
            if (box == "R1") sale.sheet.customer.clear();
            if (box == "Grid3") sale.sheet.instalments.clear();
        }
        QCOMPARE(bookletRefusal(sale), message);
    }

    // Three instalments give six rows, two per number, with the grid's values as typed over.
    void bookletRows()
    {
        ProgramFolder folder;
        SalePrint sale = fullSale();
        sale.sheet.form = QString::fromUtf8("CARNÊ");
        sale.sheet.total = "300,00";
        sale.sheet.instalmentCount = "003";
        // The instalments add up to 350,00 against a total of 300,00, so the test fails if the
        // values are recalculated from the total instead of copied from the grid.
        sale.sheet.instalments = {{"1", "05/04/2026", "", "100,00", "CARNÊ"},
                                  {"2", "05/05/2026", "", "150,00", "CARNÊ"},   // typed over
                                  {"3", "04/06/2026", "", "100,00", "CARNÊ"}};
        // The apostrophe in the shop's name would break a statement that pasted the text between
        // quotes.
        QVERIFY(fillBooklet(sale, "ÓTICA D'ÁVILA").ok);
        QVERIFY(fillBooklet(sale, "ÓTICA D'ÁVILA").ok);   // emptied before it is filled again
        const auto rows = db::selectRows(kBookletFile, "SELECT * FROM Carne ORDER BY linha");
        QVERIFY(rows);
        QCOMPARE(rows->size(), 6);
        QStringList got;
        for (const QVariantMap& r : *rows)
            got << QStringList{db::text(r, "NUMPARCELA"), db::text(r, "VENC"), db::text(r, "VLRPARCELA")}.join('|');
        QCOMPARE(got, (QStringList{"1|05/04/2026|100,00", "1|05/04/2026|100,00", "2|05/05/2026|150,00",
                                   "2|05/05/2026|150,00", "3|04/06/2026|100,00", "3|04/06/2026|100,00"}));
        // The sale's data is repeated on the rows; the first one stands for them here. The
        // instalment count keeps its zeros, "003", as typed on the sheet.
        const QVariantMap& r = rows->first();
        QCOMPARE(db::text(r, "Empresa"), QString::fromUtf8("ÓTICA D'ÁVILA"));
        QCOMPARE(db::text(r, "CLIENTE"), QString::fromUtf8("MARIA DA CONCEIÇÃO"));
        QCOMPARE(db::text(r, "Compra"), QString("300,00"));
        QCOMPARE(db::text(r, "PGTO"), QString::fromUtf8("CARNÊ"));
        QCOMPARE(db::text(r, "PARCELA"), QString("003"));
        QCOMPARE(db::text(r, "INSTANCE"), workrows::instanceId());

        // The booklet layout draws them.
        report::Request req;
        // The request carries no figures of its own, so the rows filled above must still be in
        // place when the report runs.
        req.layout = kBookletReport;
        req.output = report::Output::Pdf;
        QTemporaryDir out;
        req.pdfPath = out.filePath("carne.pdf");
        const db::Result res = report::run(req);
        QVERIFY2(res.ok, qPrintable(res.message));
        const QString text = pdfText(req.pdfPath);
        // The shop's name appears once per row, six times in all. "150,00" belongs to the second
        // instalment alone, whose two rows give the count of 2.
        QCOMPARE(text.count(QString::fromUtf8("ÓTICA D'ÁVILA")), 6);
        QCOMPARE(text.count("150,00"), 2);
    }

    void exportFiles()
    {
        ProgramFolder folder;
        exportShop();
        const ExportOutcome r = exportSale(exportedSale(), kNow);
        QCOMPARE(int(r.kind), int(ExportOutcome::Kind::Written));
        // The file name pads the sale number to eight digits, 000123 to 00000123, while the PRE
        // row keeps it as it is on the sheet.
        QCOMPARE(r.message, QString("Arquivo exportado para a sub pasta ECF. Número: 00000123"));
        // Decimal commas become points, with three decimals for quantity and unit price: 1,5 is
        // written 1.500. The "|" inside LENÇO|LIMPEZA becomes a blank, since it separates the
        // fields. The tax rate is passed through as typed, 18.00 or 17. The unregistered product
        // has empty fields where the known one has 7891234567895 and UN.
        const QString want = QString::fromUtf8(
            "PRE|000123|05032026140709|0042|MARIA DA CONCEIÇÃO|123.456.789-09|05|80.00|0.00|0.00|2|0003|||||||||||\r\n"
            "PIT|1|000009|1.500|0.500|0.00|0.00|0.75||LENÇO LIMPEZA|||F|18.00|N|N|N|N|0||0003|JOSE DA SILVA"
            "|0|0|0|0|0|0|0|0|0|0|0|99|\r\n"
            "PIT|2|000001|2.000|40.000|0.00|0.00|80.00|7891234567895|ARMAÇÃO||UN|T|17|N|N|N|N|10||0003|JOSE DA SILVA"
            "|0|0|0|0|0|0|0|0|0|0|0|99|\r\n");
        QCOMPARE(readAll(ecf("00000123.djp")), printerport::toWindows1252(want));
        // Checks the encoding against literal bytes, because the comparison above uses the same
        // conversion function for its expected value.
        QVERIFY(readAll(ecf("00000123.djp")).contains("CONCEI\xc7\xc3O"));
        // Sorted by code, though 0003 was saved before 0001.
        QCOMPARE(readAll(ecf("vendedor.txt")), QByteArray("0001|ANA PAULA|\r\n0003|JOSE DA SILVA|\r\n"));
        // Nothing else is left in the folder (no temporary file).
        QCOMPARE(QDir(ecf("")).entryList(QDir::Files), (QStringList{"00000123.djp", "vendedor.txt"}));

        // Again, for a walk-in customer, an unknown seller and a form without a fiscal code: the
        // files are replaced whole.
        SalePrint again = exportedSale();
        // Without a customer code the PRE row gets 0, and so does a form that has no fiscal code.
        // An unknown seller leaves the code field empty but keeps the name, CAIXA 2, on the PIT
        // row.
        again.customerCode.clear();
        again.sheet.seller = "CAIXA 2";
        again.sheet.form = "AVISTA";
        // The thousands point has to go before the comma becomes a point: 1.234,50 is written
        // 1234.50.
        again.sheet.total = "1.234,50";
        // The remaining line is numbered from 1 again, so the PIT number is the position in this
        // sale.
        again.sheet.lines.removeFirst();
        again.itemCount = 1;
        QCOMPARE(int(exportSale(again, kNow).kind), int(ExportOutcome::Kind::Written));
        QCOMPARE(readAll(ecf("00000123.djp")),
                 printerport::toWindows1252(QString::fromUtf8(
                     "PRE|000123|05032026140709|0|MARIA DA CONCEIÇÃO|123.456.789-09|0|1234.50|0.00|0.00|1||||||||||||\r\n"
                     "PIT|1|000001|2.000|40.000|0.00|0.00|80.00|7891234567895|ARMAÇÃO||UN|T|17|N|N|N|N|10|||CAIXA 2"
                     "|0|0|0|0|0|0|0|0|0|0|0|99|\r\n")));
    }

    void exportRefusals_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << 0 << int(ExportOutcome::Kind::NoNumber) << "Grave a venda antes.";
        QTest::newRow("no seller") << 1 << int(ExportOutcome::Kind::NoSeller) << "Selecione o vendedor.";
        QTest::newRow("loaded lines") << 2 << int(ExportOutcome::Kind::NoTaxSituation)
                                      << QString::fromUtf8("Exportação de cupom cancelada - produto sem ST. - Nome: ARMAÇÃO");
    }
    void exportRefusals()
    {
        QFETCH(int, change);
        QFETCH(int, kind);
        QFETCH(QString, message);
        ProgramFolder folder;
        exportShop();
        SalePrint sale = exportedSale();
        if (change == 0) sale.sheet.number.clear();
        if (change == 1) sale.sheet.seller.clear();
        // The unsaved-looking lines go around the two good ones, at the front and at the back. The
        // message must name ARMAÇÃO, the first in order, and not FLANELA.
        if (change == 2) {
            // Lines read back from a stored sale carry no tax situation: the first one is named.
            sale.sheet.lines.prepend(line("1", "000001", QString::fromUtf8("ARMAÇÃO"), "40,00", ""));
            sale.sheet.lines.append(line("1", "000003", "FLANELA", "5,00", ""));
        }
        const ExportOutcome r = exportSale(sale, kNow);
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.message, message);
        // A refusal must come before anything is written: not even the export folder is created.
        QVERIFY(!QFileInfo::exists(ecf("")));
    }

    // The folder cannot be made: the message names it and nothing is said to be exported.
    void exportFolderFails()
    {
        ProgramFolder folder;
        exportShop();
        // A plain file that already has the name ECF keeps a folder of that name from being
        // created. It has to stay on disk during the export; closing it does not remove it.
        QFile blocker(QDir(datafolder::path()).filePath("ECF"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const ExportOutcome r = exportSale(exportedSale(), kNow);
        QCOMPARE(int(r.kind), int(ExportOutcome::Kind::Failed));
        // The path is shown with the platform's own separators, so the expected text is converted
        // the same way.
        QCOMPARE(r.message, QString("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(blocker.fileName())));
    }
};

// Supplies main() and runs the class. The moc file is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestSalePrints)
#include "test_sale_prints.moc"

// What a stored order or budget gives the customer: the print table (only this station's rows,
// refused for a number not stored), the A4 layout, the dot-matrix bytes, the coupon and the
// e-mail document.
#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/reports.h"
#include "common/testing/testing.h"
#include "orders/core/printing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orders;
using namespace testing;

namespace {

// A fixed moment, so the tests can spell out 17/12/2026 and 10:30 as literal text instead of
// depending on the clock.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

// Stores a header with nothing but its number, which is enough for fillDocumentPrint to stop
// refusing the document. A failing QVERIFY in here returns from this helper, not from the test
// that called it.
void storeHeader(Copy copy, const QString& number)
{
    const QString file = filesOf(copy).header;
    db::Transaction tx(file);
    QVERIFY(tx.exec(QStringLiteral("INSERT INTO %1 (CODIGO) VALUES (?)").arg(tx.table(file, "TLPED")), {number}));
    QVERIFY(tx.commit().ok);
}

// The accents matter: the print table, coupon and mail keep them, while the dot-matrix bytes must
// come out as OTICA VISAO. No state registration is set, so that label prints with nothing after
// it.
shell::Company shop()
{
    shell::Company c;
    c.nome = "ÓTICA VISÃO";
    c.endereco = "RUA DAS FLORES, 10";
    c.site = "SALA 2";
    c.bairro = "CENTRO";
    c.cidade = "SÃO PAULO";
    c.uf = "SP";
    c.fone = "11 3333-4444";
    c.fax = "11 3333-5555";
    c.cnpj = "12.345.678/0001-90";
    c.email = "loja@otica.com.br";
    return c;
}

// The IPI rate defaults to 10 so that each line carries one, and the tests can show that it stays
// out of the output until withIpi is set.
ItemLine item(const QString& qty, const QString& code, const QString& description, const QString& price,
              const QString& subtotal, const QString& ipi = "10")
{
    ItemLine l;
    l.quantity = qty;
    l.code = code;
    l.description = description;
    l.unit = "UN";
    l.price = price;
    l.subtotal = subtotal;
    l.ipi = ipi;
    return l;
}

// A consistent document: 2 x 1.234,50 = 2.469,00, less 10,00 discount, plus 5,00 surcharge and
// 246,90 IPI, gives 2.710,90. The sheet's own date, 10/12/2026, differs from kNow on purpose, so a
// test can tell the document's date from the day of printing.
DocumentPrint document(Copy copy, const QString& number = "00012")
{
    DocumentPrint p;
    p.copy = copy;
    p.title = copy == Copy::Orders ? "PEDIDO" : kBudgetPrintTitle;
    p.company = shop();
    p.sheet.number = number;
    auto& f = p.sheet.fields;
    f["A1"] = "JOÃO DA SILVA";
    f["a2"] = "JOÃO";
    f["A3"] = "10/12/2026";
    f["A4"] = "11 9999-0000";
    f["A7"] = "0042";
    f["A9"] = "AV. BRASIL, 100";
    f["A12"] = "CAMPINAS";
    f["A13"] = "SP";
    f["A24"] = "12345678909";
    f["A39"] = "2.469,00";
    f["A42"] = "10,00";
    f["A44"] = "5,00";
    f["IP"] = "246,90";
    f["A45"] = "2.710,90";
    f["Combo1"] = "PEDIDO";
    p.sheet.body.lines << item("2", "ABC", "LENTE ÓPTICA", "1.234,50", "2.469,00");
    return p;
}

} // namespace

// QTest runs each private slot as a test of its own. The slots share no members: each builds its
// document afresh, and those that touch the stored files open their own ProgramFolder.
class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void printTableHoldsOnlyThisStationsStoredDocument()
    {
        ProgramFolder folder;
        DocumentPrint p = document(Copy::Orders);
        // Another station's rows and an older print of this one.
        {
            // The inner block ends the transaction before fillDocumentPrint works on the same
            // file. The first row names another station by hand but bears the same number, 00012,
            // as the document printed below; the second goes through workrows::add without naming
            // a station.
            db::Transaction tx(kPrintFile);
            QVERIFY(tx.exec("INSERT INTO PEDIDO (INSTANCE, Codigo, P3) VALUES ('outra', '00012', 'LINHA DE OUTRA')"));
            QVERIFY(workrows::add(tx, kPrintFile, kPrintTable, {{"Codigo", "99999"}}));
            QVERIFY(tx.commit().ok);
        }
        auto codes = [] { return db::selectRows(kPrintFile, "SELECT INSTANCE, Codigo FROM PEDIDO ORDER BY Codigo"); };
        // No header is stored yet, so the print is refused. Both rows must survive, which shows
        // that the check comes before the old print is cleared.
        QCOMPARE(fillDocumentPrint(p).message, kOrderNotStored);
        QCOMPARE(codes()->size(), 2);
        // The same sheet under the other copy gets the budget's own message. The copy is set back
        // afterwards because the rest of the test prints the order.
        p.copy = Copy::Budgets;
        QCOMPARE(fillDocumentPrint(p).message, kBudgetNotStored);
        p.copy = Copy::Orders;

        storeHeader(Copy::Orders, "00012");
        // A purchase order turns the customer label into FORNECEDOR: and puts the same word before
        // the name taken from Combo2.
        p.sheet.fields["Combo1"] = kPurchaseOrder;
        p.sheet.fields["Combo2"] = "DISTRIBUIDORA ÓTICA";
        p.sheet.body.lines << item("1", "K", "ARMAÇÃO", "50,00", "50,00");
        QVERIFY(fillDocumentPrint(p).ok);
        const auto rows = db::selectRows(kPrintFile, "SELECT * FROM PEDIDO WHERE INSTANCE <> 'outra' ORDER BY LINHA");
        // Two rows, one for each item line: the 99999 row of the earlier print is gone.
        QCOMPARE(rows->size(), 2);
        const QVariantMap& r = rows->first();
        QCOMPARE(r["A10"].toString(), QString("FORNECEDOR:"));
        QCOMPARE(r["COMBO2"].toString(), QString("FORNECEDOR: DISTRIBUIDORA ÓTICA"));
        // The sheet holds the bare digits 12345678909; the dots and the dash are added while the
        // table is filled.
        QCOMPARE(r["A24"].toString(), QString("123.456.789-09"));
        QCOMPARE(r["A3"].toString(), QString("10/12/2026"));
        QCOMPARE(r["A7"].toString(), QString("0042"));
        QCOMPARE(r["CIDADE"].toString(), QString("SÃO PAULO  SP      E-mail: loja@otica.com.br"));
        // The sheet does hold 246,90 and a rate of 10. They stay null because withIpi is not set.
        QVERIFY(r["IP"].isNull() && r["IPI"].isNull());
        QCOMPARE((*rows)[1]["P3"].toString(), QString("ARMAÇÃO"));
        QCOMPARE(db::selectText(kPrintFile, "SELECT COUNT(*) FROM PEDIDO WHERE INSTANCE = 'outra'"), QString("1"));

        // The layout reads this station's rows only.
        report::Request req;
        req.layout = "PEDI";
        req.file = kPrintFile;
        req.table = kPrintTable;
        // The other station's row has the number 00012 as well, so this formula by itself would
        // let it through. The missing LINHA DE OUTRA below therefore proves that rows are also
        // picked by station.
        req.formula = report::equalityFormula(kPrintTable, "CODIGO", "00012");
        const QString text = reportText(req);
        QVERIFY2(text.contains("FORNECEDOR: DISTRIBUIDORA") && text.contains("E-mail: loja@otica.com.br"), qPrintable(text));
        QVERIFY(text.contains("ARMAÇÃO"));
        QVERIFY(!text.contains("LINHA DE OUTRA"));

        // A budget: no customer code, no supplier on "&Imprime"; with IPI the IPI columns.
        storeHeader(Copy::Budgets, "00012");
        DocumentPrint b = document(Copy::Budgets);
        b.sheet.fields["Combo2"] = "DISTRIBUIDORA";
        b.withSupplier = false;
        QVERIFY(fillDocumentPrint(b).ok);
        // Queries again at each call, so it shows the latest fill. The row is returned by value
        // and outlives the list it came from.
        auto mine = [] { return db::selectRows(kPrintFile, "SELECT * FROM PEDIDO WHERE INSTANCE <> 'outra'")->first(); };
        QVERIFY(mine()["A7"].isNull() && mine()["COMBO2"].isNull());
        QCOMPARE(mine()["A10"].toString(), QString("CLIENTE:"));
        b.withSupplier = true;
        b.withIpi = true;
        QVERIFY(fillDocumentPrint(b).ok);
        QCOMPARE(mine()["IP"].toString(), QString("246,90"));
        QCOMPARE(mine()["IPI"].toString(), QString("10"));

        // An empty grid empties the table.
        b.sheet.body.lines.clear();
        QVERIFY(fillDocumentPrint(b).ok);
        // The count has no station filter: the one row left is the other station's, which an empty
        // print must not remove either.
        QCOMPARE(db::selectText(kPrintFile, "SELECT COUNT(*) FROM PEDIDO"), QString("1"));
    }

    // The discount and surcharge values the totals write as plain decimals print as amounts, as
    // the other totals do.
    void amountsPrintAlike()
    {
        ProgramFolder folder;
        storeHeader(Copy::Orders, "00012");
        DocumentPrint p = document(Copy::Orders);
        // Rounded to two places, 3,329667 becomes 3,33, and a bare 0 becomes 0,00. The 2.469,00
        // already written as an amount must pass through unchanged.
        p.sheet.fields["A42"] = "3,329667";
        p.sheet.fields["A44"] = "0";
        QVERIFY(fillDocumentPrint(p).ok);
        const QVariantMap r = db::selectRows(kPrintFile, "SELECT A39, A42, A44, A45 FROM PEDIDO")->first();
        QCOMPARE(r["A42"].toString(), QString("3,33"));
        QCOMPARE(r["A44"].toString(), QString("0,00"));
        QCOMPARE(r["A39"].toString(), QString("2.469,00"));
    }

    void everyLayoutRenders()
    {
        ProgramFolder folder;
        storeHeader(Copy::Orders, "00012");
        DocumentPrint p = document(Copy::Orders);
        p.withIpi = true;
        QVERIFY(fillDocumentPrint(p).ok);
        // The request has no formula here; with a single printed row there is nothing to filter
        // out.
        for (const char* layout : {"PEDI", "PEDI2", "PEDI3", "PEDIX", "PEDI2X", "PEDIW"}) {
            report::Request r;
            r.layout = layout;
            r.file = kPrintFile;
            r.table = kPrintTable;
            const QString text = reportText(r);
            QVERIFY2(text.contains("LENTE ÓPTICA") && text.contains("JOÃO DA SILVA"), qPrintable(layout + text));
            // Comparing two booleans checks both directions: the unit price must appear in the
            // other layouts and must be absent from PEDI3.
            QCOMPARE(text.contains("1.234,50"), QByteArray(layout) != "PEDI3");
            // The IPI total belongs to PEDIX, PEDI2X and PEDIW alone. The search cannot be fooled
            // by the subtotal, since 2.469,00 does not contain the text 246,90.
            QCOMPARE(text.contains("246,90"), QByteArray(layout).contains('X') || QByteArray(layout) == "PEDIW");
        }
    }

    // Built from the sheet in memory and the given date, so neither a program folder nor a stored
    // header is needed.
    void orderMatrixBytes()
    {
        DocumentPrint p = document(Copy::Orders);
        p.title = "PEDIDO ESPECIAL";
        // 40 characters: the description runs past column 52.
        p.sheet.body.lines.first().description = "LENTE ÓPTICA MULTIFOCAL AÇÃO PROLONGADA";
        const QByteArray bytes = orderMatrixDocument(p, QDate(2026, 12, 17)).bytes();
        const QList<QByteArray> lines = bytes.split('\n');
        // There are 23 line ends, and splitting at them gives 24 pieces, the last one empty
        // because the document closes with a line end.
        QCOMPARE(lines.size(), 21 + 2 + 1);   // the item line holding a line break, and the end
        QCOMPARE(lines[2], QByteArray("\x1b\x0f PEDIDO ESPECIAL\r"));
        QCOMPARE(lines[3], QByteArray("\x1b\x0f OTICA VISAO\r"));
        // The date is the one passed in, not the 10/12/2026 held in A3.
        QCOMPARE(lines[6], QByteArray("\x1b\x0f Nr......: 00012  Data: 17/12/2026\r"));
        // The literal is split after \x0f because a hex escape takes in every hex digit that
        // follows: written together, the quantity 2 would become part of the escape.
        QByteArray item = "\x1b\x0f" "2" "    " " ABC" "     " " LENTE OPTICA MULTIFOCAL ACAO PROLONGADA  UN\r\n";
        item += QByteArray(51, ' ') + " 1.234,50" + " " + " 2.469,00\r\n";
        QVERIFY2(bytes.contains(item), bytes.constData());
        QVERIFY(bytes.contains("\x1b\x0f " + QByteArray(43, ' ') + "Total R$: 2.710,90\r\n"));
        QVERIFY(bytes.endsWith("\x1b\x0f \r\n\x1b\x0f \r\n"));
        QVERIFY(!bytes.contains('\f'));

        // A short description keeps the price on its line, at column 52.
        p.sheet.body.lines.first().description = "LENTE";
        const QByteArray shortLine = orderMatrixDocument(p, QDate(2026, 12, 17)).bytes();
        // Finds the item line by its quantity standing right after the two prefix bytes; the
        // heading lines have a space there.
        const int at = shortLine.indexOf("\x1b\x0f" "2 ");
        const QByteArray line = shortLine.mid(at, shortLine.indexOf('\r', at) - at);
        QCOMPARE(line.indexOf(" 1.234,50"), 51);   // column 52, the two prefix bytes counted
        // The price field is nine characters with its leading space and one space follows it: 51 +
        // 9 + 1 = 61.
        QCOMPARE(line.indexOf(" 2.469,00"), 61);
    }

    void budgetMatrixLines()
    {
        DocumentPrint p = document(Copy::Budgets);
        p.sheet.body.lines.clear();
        p.sheet.fields["A36"] = "ENTREGA À TARDE";
        QList<QByteArray> lines = budgetMatrixDocument(p, QDate(2026, 12, 17)).bytes().split('\n');
        // The split leaves an empty piece after the last line end, which would fail the prefix
        // check below.
        lines.removeLast();
        QCOMPARE(lines.size(), 34);   // 35 numbered lines less the items
        for (const QByteArray& l : lines) QVERIFY(l.startsWith("\x1b\x0f") && l.endsWith('\r'));
        QCOMPARE(lines[7], QByteArray("\x1b\x0f CNPJ:12.345.678/0001-90   INSCRICAO ESTADUAL: \r"));
        QCOMPARE(lines[28], QByteArray("\x1b\x0f Observacao....: ENTREGA A TARDE\r"));
        p.company.cnpj.clear();
        // Without a CNPJ the whole line is left out rather than printed with an empty label, so 34
        // lines become 33.
        QCOMPARE(budgetMatrixDocument(p, QDate(2026, 12, 17)).bytes().count('\n'), 33);
    }

    void couponCutsCellsTo31()
    {
        DocumentPrint p = document(Copy::Orders);
        const QString cut = "ARMAÇÃO TITANIO FLEXIVEL PRETAS";   // 31 characters
        const QString longText = cut + "XYZ";
        // Replaces the default item, leaving one line whose text is three characters too long.
        p.sheet.body.lines = {item("3", "C", longText, "10,00", "30,00")};
        const QStringList lines = orderCouponLines(p, kNow);
        QCOMPARE(lines.size(), 32 + 1);   // 32 numbered lines, the item as two
        QVERIFY(lines.contains("  C  " + cut));
        QVERIFY(lines.contains("  3  x   10,00  =  30,00"));
        QVERIFY(lines.contains("   PEDIDO Nr.:00012"));
        QVERIFY(lines.contains("   Data: 17/12/2026   Hora: 10:30"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("c.pdf");
        // Printed to a PDF and read back, to show that the 31 characters also survive on the page
        // and that the cut has taken the XYZ away.
        QVERIFY(report::printLines(lines, "Cupom", pdf).ok);
        const QString text = textOfPdf(pdf);
        QVERIFY2(text.contains(cut) && !text.contains("PRETASX"), qPrintable(text));
    }

    void orderMailWithIpi()
    {
        ProgramFolder folder;
        DocumentMail m;
        m.print = document(Copy::Orders);
        m.print.withIpi = true;
        // Markup characters in the description, which must reach the body as entities or they
        // would be read as tags.
        m.print.sheet.body.lines.first().description = "LENTE <ÓPTICA> & CIA";
        m.recipient = "joao@mail.com";
        const products::EmailDocument d = documentMail(m, kNow.date());
        QCOMPARE(d.subject, QString("PEDIDO nº; 00012"));
        QCOMPARE(d.titleSize, 4);
        QVERIFY(d.signature);
        // With the IPI the body has six entries more than the 134 that budgetMailWithoutIpi counts
        // for the same single item.
        QCOMPARE(d.body.size(), 131 + 3 + 6);
        QCOMPARE(d.body[0], QString("<FONT FACE=ARIAL SIZE=2><b>&nbspRUA DAS FLORES, 10<BR></b>"));
        // The list's contains compares whole entries, so this also fixes where the text ends. The
        // budget's entry stops after the name, without the customer code.
        QVERIFY(d.body.contains(QString::fromUtf8("<FONT FACE=ARIAL SIZE=2><b>&nbspNome:     JOÃO DA SILVA  -  Cód.Cliente: 0042")));
        QVERIFY(d.body.contains(QString::fromUtf8("<FONT FACE=ARIAL SIZE=2><b>&nbspData:     17/12/2026")));
        QVERIFY(d.body.contains(QString::fromUtf8("<TD><right><FONT SIZE=2>2</TD><TD><left><FONT SIZE=2>ABC</TD><TD><left><FONT SIZE=2>"
                                "LENTE &lt;ÓPTICA&gt; &amp; CIA - IPI 10</TD><TD align=right><A CLASS=AY3>1.234,50"
                                "</TD><TD align=right><A CLASS=AY3>2.469,00")));
        const int desc = d.body.indexOf(" <FONT FACE=ARIAL SIZE=3><TD align=right><A CLASS=AY3><b>Desc.......R$10,00");
        const int ipi = d.body.indexOf(" <FONT FACE=ARIAL SIZE=3><TD align=right><A CLASS=AY3><b>IPI........R$246,90");
        const int acres = d.body.indexOf("<FONT FACE=ARIAL SIZE=3><TD align=right><A CLASS=AY3><b>Acres......R$5,00");
        // indexOf gives -1 for an entry not found, hence the desc > 0. The offsets then fix the
        // order of the totals: discount, IPI, surcharge.
        QVERIFY(desc > 0 && ipi == desc + 6 && acres == ipi + 4);
        QCOMPARE(d.body.last(), QString("<BR>"));

        const products::EmailWritten w = writeDocumentMail(m, kNow);
        QVERIFY2(w.result.ok, qPrintable(w.result.message));
        QCOMPARE(QFileInfo(w.path).fileName(), QString("Documento nº 00012.eml"));
        QFile f(w.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray eml = f.readAll();
        QVERIFY(eml.startsWith("To: joao@mail.com\r\n"));   // a shop without name and e-mail names no sender
        // In quoted-printable each equals sign is written =3D, and an equals sign at the end of a
        // line marks a soft break.
        QVERIFY(eml.contains("<FONT FACE=3DARIAL SIZE=3D4><b><font color=3D#0000FF>&nbspPEDIDO</font></b>=\r\n<BR>\r\n"));
        QByteArray joined = eml;
        // A soft break can fall in the middle of a phrase, so longer text can be searched for only
        // once the lines are joined.
        joined.replace("=\r\n", "");   // the soft line breaks of quoted-printable
        QVERIFY(joined.contains("Software Corvista Empresarial</a><BR><BR>\r\n</body></html>"));
        QVERIFY(eml.endsWith("<BR>\r\n</body></html>\r\n\r\n------=_NextPart_000_0008_01C02C02.AC122180--\r\n"));
    }

    void budgetMailWithoutIpi()
    {
        ProgramFolder folder;
        DocumentMail m;
        m.print = document(Copy::Budgets);
        m.recipient = "joao@mail.com";
        const products::EmailDocument d = documentMail(m, kNow.date());
        QCOMPARE(d.body.size(), 131 + 3);
        QVERIFY(d.body.contains(QString::fromUtf8("<FONT FACE=ARIAL SIZE=2><b>&nbspNome:     JOÃO DA SILVA")));
        // Joined first, because the word could stand inside an entry and the list's contains would
        // match only a whole one.
        QVERIFY(!d.body.join('\n').contains("IPI"));
        QCOMPARE(d.subject, QString("ORÇAMENTO nº; 00012"));
        const products::EmailWritten w = writeDocumentMail(m, kNow);
        QVERIFY(w.result.ok);
        QCOMPARE(QFileInfo(w.path).fileName(), QString("Documento nº ORC00012.eml"));

        // No recipient: refused, nothing written.
        QFile::remove(w.path);
        // Blanks alone count as no recipient.
        m.recipient = "  ";
        QCOMPARE(writeDocumentMail(m, kNow).result.message, kNoRecipient);
        QVERIFY(!QFileInfo::exists(w.path));
    }
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"

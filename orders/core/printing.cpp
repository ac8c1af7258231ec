/*
 * Turns an order or budget sheet into the forms it leaves the program in: rows of a work table for
 * the printed report, dot-matrix documents, coupon lines and an HTML mail. Each form is built from
 * the sheet's named fields and item lines together with the company's data. The dot-matrix, coupon
 * and mail builders only return text, while fillDocumentPrint checks that the document is stored
 * and replaces the work table in one transaction. writeDocumentMail builds the mail and hands it
 * to the products module for writing.
 */
#include "orders/core/printing.h"

#include "common/core/instance.h"
#include "common/db.h"
#include "common/format.h"
#include "frontdesk/core/consignment.h"

namespace orders {

namespace {

bool isOrder(Copy c) { return c == Copy::Orders; }

// A money text as the prints show it; a text that does not read stays as it stands rather than
// pass for zero.
QString shownMoney(const QString& text)
{
    // The blanks are trimmed for the parse only; a text that does not parse is returned with its
    // blanks.
    const std::optional<Money> m = Money::parse(text.trimmed());
    return m ? fmt::money(*m) : text;
}

// Used for free text on the dot-matrix documents; the coupon and the mail keep their accents.
QString plain(const QString& t) { return fmt::removeAccents(t); }

// Formats the date it is given and reads no clock, so the caller decides which day is printed.
QString today(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Gathers the values common to the whole document once, then writes them again in each item's row,
// beside that item's own columns. A document without items leaves the work table empty and still
// succeeds.
db::Result fillDocumentPrint(const DocumentPrint& p)
{
    const QString number = p.sheet.number.trimmed();
    const QString notStored = isOrder(p.copy) ? kOrderNotStored : kBudgetNotStored;
    if (number.isEmpty()) return db::Result::failure(notStored);
    QString error;
    // Only the existence of the header is checked. The printed values come from the sheet in
    // memory, so changes not yet stored are printed too.
    const auto head = db::selectRows(filesOf(p.copy).header, QStringLiteral("SELECT CODIGO FROM TLPED WHERE CODIGO = ?"),
                                     {number}, &error);
    if (!head) return db::Result::failure(error);
    if (head->isEmpty()) return db::Result::failure(notStored);

    const QMap<QString, QString>& f = p.sheet.fields;
    QVariantMap common;
    common["Codigo"] = number;
    // The caption is part of the stored value, so without a supplier the column is not set and no
    // lone caption is printed.
    if (p.withSupplier && !f.value("Combo2").isEmpty()) common["COMBO2"] = QStringLiteral("FORNECEDOR: ") + f.value("Combo2");
    // These columns carry the same name as their field and are copied as they stand. Fields that
    // need formatting, a condition or another name are handled one by one below.
    for (const char* t : {"A1", "A4", "A6", "A8", "A9", "A11", "A12", "A13", "A14", "A15", "A18", "A19", "A22", "A23",
                          "A25", "A36", "A37", "A38", "A41", "A43"})
        common[QString::fromLatin1(t)] = f.value(t);
    // Amounts print alike: the discount and surcharge values the totals write as plain decimals
    // ("0", "3,329667") print as the totals do.
    for (const char* t : {"A39", "A42", "A44", "A45"}) common[QString::fromLatin1(t)] = shownMoney(f.value(t));
    // Field keys are case-sensitive: this one is read as "a2" although the column is "A2", here
    // and on the dot-matrix documents. Changing the case would look up another key.
    common["A2"] = f.value("a2");
    common["A3"] = f.value("A3");
    if (isOrder(p.copy)) common["A7"] = f.value("A7");
    // The caption of the party follows the kind of document chosen in Combo1: a purchase order
    // names a supplier, anything else a customer.
    common["A10"] = f.value("Combo1") == kPurchaseOrder ? QStringLiteral("FORNECEDOR:") : QStringLiteral("CLIENTE:");
    // The separators are removed to count what is left. Eleven characters are laid out as a CPF;
    // any other length, such as a CNPJ's fourteen, prints as it was typed.
    const QString cpf = fmt::stripChars(QStringLiteral(".,/-"), f.value("A24"));
    common["A24"] = cpf.size() == 11 ? fmt::formatCpf(cpf) : f.value("A24");
    // Set under the same condition as the IPI column of the rows below, so the total and the item
    // values appear together or not at all.
    if (p.withIpi) common["IP"] = shownMoney(f.value("IP"));
    common["PP"] = p.title;
    common["NOME"] = p.company.nome;
    common["FONE"] = frontdesk::printPhone(p.company);
    common["END"] = frontdesk::printAddress(p.company);
    common["CIDADE"] = frontdesk::printCity(p.company);
    common["CNPJ"] = p.company.cnpj;

    // Opened after the checks above, so a refused document leaves the previous contents of the
    // work table alone.
    db::Transaction tx(kPrintFile);
    if (!tx.ok()) return tx.status();
    // Emptying and refilling share the transaction, so the rows of two documents never end up
    // mixed.
    if (!workrows::empty(tx, kPrintFile, kPrintTable)) return tx.status();
    const QList<ItemLine>& lines = p.sheet.body.lines;
    for (int r = 0; r < lines.size(); ++r) {
        const ItemLine& l = lines[r];
        QVariantMap row = common;
        // Numbers the rows from 1 in grid order, because a table keeps no order of its own for the
        // report to rely on.
        row["LINHA"] = r + 1;
        row["P1"] = l.quantity;
        row["P2"] = l.code;
        row["P3"] = l.description;
        row["P4"] = l.unit;
        row["P6"] = l.price;
        row["P7"] = l.subtotal;
        if (p.withIpi) row["IPI"] = l.ipi;
        if (!workrows::add(tx, kPrintFile, kPrintTable, row)) return tx.status();
    }
    return tx.commit();
}

// ---- dot-matrix documents

namespace {

// The 72 dashes are followed by a blank, which makes this rule as long as kRule73: 73 characters.
const QString kRule72 = QString(72, QLatin1Char('-')) + QLatin1Char(' ');
const QString kRule73 = QString(73, QLatin1Char('-'));
// Counting from 1, the first two bars stand in columns 8 and 17, the positions at which the item
// lines place the code and the description. Moving one means moving the other.
const QString kItemHeading = QStringLiteral(" QTDA  |CODIGO  |DESCRICAO                          VL.UNIT. | SUB TOTAL ");

// The customer lines, the item heading and one line per grid row; the order's document shows the
// phone, the budget's separates the columns with "|".
void matrixCustomerAndItems(printerport::Document& d, const QMap<QString, QString>& f, const QList<ItemLine>& lines,
                            bool phone, const QString& sep)
{
    d.line(QStringLiteral(" Cliente.: ") + plain(f.value("A1")) + QStringLiteral(" -  ") + plain(f.value("a2")));
    if (phone) d.line(QStringLiteral(" Telefone: ") + plain(f.value("A4")));
    d.line(QStringLiteral(" Endereco: ") + plain(f.value("A9")))
        .line(QStringLiteral(" Bairro..: ") + plain(f.value("A11")))
        .line(QStringLiteral(" Cidade..: ") + plain(f.value("A12")) + QStringLiteral("   UF.: ") + f.value("A13")
              + QStringLiteral("  ") + f.value("A14"))
        .line(QStringLiteral(" CNPJ....: ") + f.value("A23") + QStringLiteral("   I.E.: ") + f.value("A25"))
        .line(kRule73)
        .line(kItemHeading)
        .line(kRule73);
    for (const ItemLine& l : lines) {
        printerport::Line line;
        // Each cell starts at a fixed column with the separator as its first character. From
        // column 17 up to the price at 52 there are 35 columns; less the separator and the two
        // blanks, 32 remain for the description and the unit, or 30 for the description when the
        // unit is "UN".
        line.text(l.quantity)
            .at(8, sep + plain(l.code))
            .at(17, sep + plain(l.description) + QStringLiteral("  ") + l.unit)
            .at(52, sep + shownMoney(l.price))
            .at(62, sep + shownMoney(l.subtotal));
        d.line(line);
    }
}

} // namespace

// Lays out the short form: company heading, number and date on one line, customer with phone,
// items parted by blanks, and the total. The terms that the budget prints after its total are not
// part of it.
printerport::Document orderMatrixDocument(const DocumentPrint& p, const QDate& day)
{
    const auto& f = p.sheet.fields;
    const shell::Company& c = p.company;
    printerport::Document d;
    d.line(QStringLiteral(" "))
        .line(kRule72)
        .line(QStringLiteral(" ") + plain(p.title))
        .line(QStringLiteral(" ") + plain(c.nome))
        .line(QStringLiteral(" ") + plain(c.endereco) + QStringLiteral("  ") + c.site + QStringLiteral("  ") + c.fone)
        .line(kRule72)
        .line(QStringLiteral(" Nr......: ") + p.sheet.number + QStringLiteral("  Data: ") + today(day));
    matrixCustomerAndItems(d, f, p.sheet.body.lines, true, QStringLiteral(" "));
    // The leading blanks put the label in columns 45 to 54, so the amount starts in column 55. It
    // is the sheet's A45, not a sum made here.
    d.line(kRule73)
        .line(QStringLiteral(" ") + QString(43, QLatin1Char(' ')) + QStringLiteral("Total R$: ") + shownMoney(f.value("A45")))
        .line(kRule73)
        .line(QStringLiteral(" "))
        .line(QStringLiteral(" "));
    return d;
}

// Differs from the order's document in the fuller company heading, the bars between the item
// columns, the missing phone line and the block of terms after the total.
printerport::Document budgetMatrixDocument(const DocumentPrint& p, const QDate& day)
{
    const auto& f = p.sheet.fields;
    const shell::Company& c = p.company;
    printerport::Document d;
    d.line(QStringLiteral(" "))
        .line(QStringLiteral(" "))
        .line(kRule72)
        .line(QStringLiteral(" ") + plain(p.title))
        .line(QStringLiteral(" ") + plain(c.nome))
        .line(QStringLiteral(" ") + plain(c.endereco) + QStringLiteral("  ") + c.site)
        .line(QStringLiteral(" Telefone: ") + c.fone);
    // The state registration shares this line, so a company without a CNPJ prints neither of the
    // two.
    if (!c.cnpj.isEmpty()) d.line(QStringLiteral(" CNPJ:") + c.cnpj + QStringLiteral("   INSCRICAO ESTADUAL: ") + c.ie);
    d.line(QStringLiteral(" Cidade: ") + c.cidade + QStringLiteral(" U.F.: ") + c.uf + QStringLiteral("  CEP: ") + c.cep)
        .line(kRule72)
        .line(QStringLiteral(" Nr......: ") + p.sheet.number)
        .line(QStringLiteral(" Data....: ") + today(day));
    matrixCustomerAndItems(d, f, p.sheet.body.lines, false, QStringLiteral("|"));
    // With 52 blanks here against the order's 43, the amount starts in column 64, close under the
    // subtotals, whose text begins in column 63.
    d.line(kRule73)
        .line(QStringLiteral(" ") + QString(52, QLatin1Char(' ')) + QStringLiteral("Total R$: ") + shownMoney(f.value("A45")))
        .line(kRule73)
        .line(QStringLiteral(" Prazo Entrega.: ") + plain(f.value("A19")))
        .line(QStringLiteral(" Cond.Pgto.....: ") + plain(f.value("A15")))
        .line(QStringLiteral(" Transporte....: ") + plain(f.value("A37")))
        .line(QStringLiteral(" Garantia......: ") + plain(f.value("A38")))
        .line(QStringLiteral(" Vendedor......: ") + plain(f.value("A18")))
        .line(QStringLiteral(" Observacao....: ") + plain(f.value("A36")))
        .line(kRule73);
    // Blank lines move the paper on after the last rule.
    for (int i = 0; i < 4; ++i) d.line(QStringLiteral(" "));
    return d;
}

// Returns the coupon as plain strings, one per printed line: heading, customer, two lines for each
// item, then payment and totals. The time is passed in, so the same sheet and time give the same
// text.
QStringList orderCouponLines(const DocumentPrint& p, const QDateTime& now)
{
    const auto& f = p.sheet.fields;
    const shell::Company& c = p.company;
    // Twenty-four dashes: the first after three blanks, the others after two, which makes a rule
    // of 4 + 23 × 3 = 73 characters.
    QString rule = QStringLiteral("   -");
    for (int i = 1; i < 24; ++i) rule += QStringLiteral("  -");
    QStringList out;
    // The plus binds tighter than the stream operator, so each piece between two << is one coupon
    // line, however many texts are joined in it.
    out << QStringLiteral(" ") << rule << QStringLiteral("  ") + c.nome
        << QStringLiteral("  ") + c.endereco + QStringLiteral("  ") + c.site + QStringLiteral("  ") + c.bairro
        << QStringLiteral("  ") + c.fone + QStringLiteral(" ") + c.fax
        << QStringLiteral("  ") + c.cidade + QStringLiteral("  ") + c.uf << rule
        << QStringLiteral("   ") + p.title + QStringLiteral(" Nr.:") + p.sheet.number << rule
        << QStringLiteral("   Data: ") + now.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Hora: ")
               + now.time().toString(QStringLiteral("HH:mm"))
        << QStringLiteral("   Cliente:  ") + f.value("A1") << QStringLiteral("   Telefone: ") + f.value("A4")
        << QStringLiteral("   Endereço: ") + f.value("A9")
        << QStringLiteral("   Cidade:   ") + f.value("A12") + QStringLiteral("  ") + f.value("A13") << rule
        << QStringLiteral("   Cód./Produto - Quant. Valor Unitário Sub.Total");
    for (const ItemLine& l : p.sheet.body.lines) {
        // Cut before the arithmetic, not only for display: both the product and the printed cells
        // use at most 31 characters.
        const QString qty = l.quantity.left(31), price = l.price.left(31);
        // The product is worked out from the cut texts, as the coupon shows them.
        bool ok = false;
        const double q = fmt::parseNumber(qty, &ok);
        const Money unit = cellAmount(price);
        // A quantity of 3 at 12.50 gives 37.50, worked out here without looking at the line's own
        // subtotal. A quantity that is not a number gives a zero product, while its text is still
        // printed as it stands.
        const QString product = ok ? fmt::money(unit * q) : fmt::money(Money());
        out << QStringLiteral("  ") + l.code.left(31) + QStringLiteral("  ") + l.description.left(31)
            << QStringLiteral("  ") + qty + QStringLiteral("  x  ") + QStringLiteral(" ") + shownMoney(price)
                   + QStringLiteral("  =  ") + product;
    }
    // The totals are the sheet's own fields and are not added up from the products above.
    out << rule << QStringLiteral("    Forma de Pagamento: ") + f.value("A15")
        << QStringLiteral("    Entrega: ") + f.value("A19") << QStringLiteral("    Vendedor: ") + f.value("A18") << rule
        << QStringLiteral("            Total produtos   ") + shownMoney(f.value("A39"))
        << QStringLiteral("            Desconto         ") + shownMoney(f.value("A42"))
        << QStringLiteral("            Acrescimo        ") + shownMoney(f.value("A44"))
        << QStringLiteral("            Total            ") + shownMoney(f.value("A45")) << rule;
    for (int i = 0; i < 5; ++i) out << QStringLiteral(" ");
    return out;
}

// ---- e-mail

db::Read<QString> customerEmail(const QString& name)
{
    QString error;
    // The name is compared under the FOLD collation, and one row at most is read.
    const auto rows = db::selectRows(QStringLiteral("Cada.Mdb"),
                                     QStringLiteral("SELECT A15 FROM CADA WHERE A1 = ? COLLATE FOLD LIMIT 1"), {name}, &error);
    if (!rows) return db::Read<QString>::failure(error);
    // An unknown customer and a customer without an address both give an empty text; only a failed
    // read is a failure.
    return db::Read<QString>::of(rows->isEmpty() ? QString() : db::text(rows->first(), QStringLiteral("A15")));
}

// The prefix keeps a budget apart from the order of the same number: order 15 gives "15", budget
// 15 gives "ORC15".
QString documentMailNumber(Copy copy, const QString& number)
{
    return isOrder(copy) ? number : QStringLiteral("ORC") + number;
}

// Fills the mail's head and then its body as HTML pieces in page order: company, customer, items,
// totals, conditions. The pieces open and close one another's tables, beginning inside the table
// that the writer has already opened, so a block cannot be moved or dropped by itself.
products::EmailDocument documentMail(const DocumentMail& m, const QDate& day)
{
    const DocumentPrint& p = m.print;
    const auto& f = p.sheet.fields;
    const shell::Company& c = p.company;
    const bool ipi = p.withIpi;
    // Sheet and company texts pass through h before they join the body's markup, so that
    // characters such as & show as typed. A new piece of the body has to do the same; field does
    // it for a named field.
    auto h = [](const QString& t) { return t.toHtmlEscaped(); };
    auto field = [&](const char* name) { return h(f.value(QLatin1String(name))); };
    const QString font2 = QStringLiteral("<FONT FACE=ARIAL SIZE=2><b>&nbsp");

    products::EmailDocument d;
    // The document number carries the budget prefix, while the subject below shows the bare
    // number.
    d.number = documentMailNumber(p.copy, p.sheet.number);
    d.to << m.recipient;
    d.subject = p.title + QStringLiteral(" nº; ") + p.sheet.number;
    d.title = p.title;
    d.titleSize = 4;
    d.name = c.nome;
    d.signature = true;
    QStringList& b = d.body;
    // Company heading (the writer has written the table, the cell, the title and the name).
    b << font2 + h(c.endereco) + QStringLiteral("<BR></b>")
      << font2 + h(c.cidade) + QStringLiteral("   ") + h(c.uf) + QStringLiteral("<BR></b>")
      << font2 + h(c.fone) + QStringLiteral("   ") + h(c.email) + QStringLiteral("<BR></b>")
      << QStringLiteral("</TD></TR></TABLE>");
    // Customer block.
    b << QStringLiteral("<TABLE BORDER=1 WIDTH=100% CELLPADDING=0 CELLSPACING=0 RULES=NONE BORDERCOLOR=#000000>")
      << QStringLiteral("<TR>") << QStringLiteral("<TD WIDTH=65%>")
      << QStringLiteral("<TABLE BORDER=0 WIDTH=100% CELLPADDING=0 CELLSPACING=0>") << QStringLiteral("</TD>")
      << QStringLiteral("</TR>") << QStringLiteral("<TR>") << QStringLiteral("<TD><A CLASS=AY3>")
      << QStringLiteral("<FONT FACE=ARIAL SIZE=1><b><font color=#0000FF>&nbspDados do Cliente</font></b>")
      << QStringLiteral("</TD>");
    QString name = font2 + QStringLiteral("Nome:     ") + field("A1");
    if (isOrder(p.copy)) name += QStringLiteral("  -  Cód.Cliente: ") + field("A7");
    // Each entry becomes a table row in the loop below, in this order. Captions appear even when
    // their field is empty, the supplier's included, unlike in the printed report.
    const QStringList customer{
        font2 + QStringLiteral("Data:     ") + day.toString(QStringLiteral("dd/MM/yyyy")),
        name,
        font2 + QStringLiteral("Telefone: ") + field("A4") + QStringLiteral("               Fax:") + field("A6"),
        font2 + QStringLiteral("Endereço: ") + field("A9") + QStringLiteral("     ") + field("A11") + QStringLiteral(" - ")
            + field("A12") + QStringLiteral(" - ") + field("A13") + QStringLiteral(" - ") + field("A14"),
        font2 + QStringLiteral("CNPJ: ") + field("A23") + QStringLiteral("        ") + QStringLiteral(" I.ESTADUAL:") + field("A25"),
        font2 + QStringLiteral("Fornecedor: ") + field("Combo2"),
    };
    for (const QString& t : customer)
        b << QStringLiteral("<TR>") << QStringLiteral("<TD><A CLASS=AY3>") << t << QStringLiteral("</TD>") << QStringLiteral("</TR>");
    b << QStringLiteral("</TABLE>") << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("</TABLE>");
    // Item table.
    auto n = [](int v) { return QStringLiteral(" %1 ").arg(v); };
    // The heading sets five columns: quantity, code, product, unit price and subtotal. The item
    // rows below must give their cells in the same number and order.
    b << QStringLiteral("<TABLE BORDER=1 WIDTH=100% BORDERCOLOR=#000000 CELLPADDING=1 CELLSPACING=0>") << QStringLiteral("<TR>")
      << QStringLiteral("<TD BGCOLOR=#C0C0C0 width=") + n(45) + QStringLiteral("><center><font size=") + n(2)
             + QStringLiteral(">QTDA.</font></center></td><td BGCOLOR=#C0C0C0 width=") + n(122) + QStringLiteral("><font size=")
             + n(2) + QStringLiteral("><left>CODIGO</font></td><td BGCOLOR=#C0C0C0 width=") + n(394)
             + QStringLiteral("><font size=") + n(2) + QStringLiteral("><left> PRODUTO</font></td><td BGCOLOR=#C0C0C0 width=")
             + n(97) + QStringLiteral("><font size=") + n(2)
             + QStringLiteral("><left> VLR.UNITÁRIO</font></td><td BGCOLOR=#C0C0C0 width=") + n(78)
             + QStringLiteral("><font size=") + n(2) + QStringLiteral("><left> SUB.TOTAL</font>")
      << QStringLiteral("</tr>");
    for (const ItemLine& l : p.sheet.body.lines) {
        QString description = h(l.description);
        // The IPI has no column of its own, so it is added to the description and the table keeps
        // its five columns.
        if (ipi) description += QStringLiteral(" - IPI ") + h(l.ipi);
        // Amounts are formatted first and escaped last, because shownMoney returns a text it
        // cannot read unchanged.
        b << QStringLiteral("<TR>")
          << QStringLiteral("<TD><right><FONT SIZE=2>") + h(l.quantity) + QStringLiteral("</TD><TD><left><FONT SIZE=2>")
                 + h(l.code) + QStringLiteral("</TD><TD><left><FONT SIZE=2>") + description
                 + QStringLiteral("</TD><TD align=right><A CLASS=AY3>") + h(shownMoney(l.price))
                 + QStringLiteral("</TD><TD align=right><A CLASS=AY3>") + h(shownMoney(l.subtotal))
          << QStringLiteral("</TR>");
    }
    b << QStringLiteral("</table>");
    // Totals.
    auto money = [&](const char* name) { return h(shownMoney(f.value(QLatin1String(name)))); };
    b << QStringLiteral("<TABLE BORDER=1 WIDTH=100% CELLPADDING=0 CELLSPACING=0 bordercolor=#000000 RULES=NONE>")
      << QStringLiteral("<TR>") << QStringLiteral("<TD>") << QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 width=100%>")
      << QStringLiteral("<TR>") << QStringLiteral("</TR>") << QStringLiteral("</TD>")
      << QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>") << QStringLiteral("</TD>") << QStringLiteral("<TR>")
      << QStringLiteral("<TD><A CLASS=AY3>") << QStringLiteral("</TD>") << QStringLiteral("<TR>") << QStringLiteral("<TD><A CLASS=AY3>")
      << QStringLiteral("<FONT FACE=ARIAL SIZE=3><TD align=right><A CLASS=AY3><b>Sub.Total..R$") + money("A39")
      << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("<TD><A CLASS=AY3>")
      << QStringLiteral(" <FONT FACE=ARIAL SIZE=3><TD align=right><A CLASS=AY3><b>Desc.......R$") + money("A42")
      << QStringLiteral("</TD>") << QStringLiteral("</TR>");
    // The IPI line stands between the discount and the surcharge, and only when the document is to
    // show it.
    if (ipi)
        b << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("<TD><A CLASS=AY3>")
          << QStringLiteral(" <FONT FACE=ARIAL SIZE=3><TD align=right><A CLASS=AY3><b>IPI........R$") + money("IP")
          << QStringLiteral("</TD>") << QStringLiteral("</TR>");
    b << QStringLiteral("<TD><A CLASS=AY3>")
      << QStringLiteral("<FONT FACE=ARIAL SIZE=3><TD align=right><A CLASS=AY3><b>Acres......R$") + money("A44")
      << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("<TD><A CLASS=AY3>")
      << QStringLiteral("<FONT FACE=ARIAL SIZE=3><b><TD align=right><A CLASS=AY3><b>Total......R$") + money("A45")
      << QStringLiteral("</TD>") << QStringLiteral("<TR>") << QStringLiteral("<TD align=right WIDTH=35%>")
      << QStringLiteral("</TABLE>") << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("</TABLE>");
    // General conditions.
    b << QStringLiteral("<TABLE BORDER=1 WIDTH=100% CELLPADDING=0 CELLSPACING=0 bordercolor=#000000 RULES=NONE>")
      << QStringLiteral("<TR>") << QStringLiteral("<TD>") << QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 width=100%>")
      << QStringLiteral("<TR>") << QStringLiteral("</TR>") << QStringLiteral("</TD>")
      << QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>")
      << QStringLiteral("<FONT FACE=ARIAL SIZE=1><b><font color=#0000FF>&nbspCondições Gerais</font></b>")
      << QStringLiteral("</font><font face=arial size=1><b>");
    // Pairs each caption with the field it shows; the loop prints them in this order, so a new
    // condition needs only a new pair.
    const QList<std::pair<QString, const char*>> conditions{
        {QStringLiteral("Garantia: "), "A38"},         {QStringLiteral("Prazo de Entrega: "), "A19"},
        {QStringLiteral("Cond.Pagamento: "), "A15"},   {QStringLiteral("Transporte: "), "A37"},
        {QStringLiteral("Observações: "), "A36"},      {QStringLiteral("Contato/Vendedor: "), "A18"}};
    for (const auto& [caption, name] : conditions)
        b << QStringLiteral("<TD><A CLASS=AY3>") << font2 + caption + field(name) << QStringLiteral("</TD>") << QStringLiteral("<TR>");
    // Closes the tables opened for the general conditions and ends the body.
    b << QStringLiteral("<TD align=right WIDTH=35%>") << QStringLiteral("</TR>") << QStringLiteral("<TR>") << QStringLiteral("</TR>")
      << QStringLiteral("</TABLE>") << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("</TABLE>")
      << QStringLiteral("</font>") << QStringLiteral("<BR>");
    return d;
}

// A blank recipient is refused before anything is built or written, and the refusal comes back in
// the same type as the writer's answer. One moment serves both the date in the text and the
// writer, so the two cannot fall on different days.
products::EmailWritten writeDocumentMail(const DocumentMail& m, const QDateTime& now)
{
    if (m.recipient.trimmed().isEmpty()) {
        products::EmailWritten refused;
        refused.result = db::Result::failure(kNoRecipient);
        return refused;
    }
    return products::writeEmailDocument(documentMail(m, now.date()), now);
}

} // namespace orders

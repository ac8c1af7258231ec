/*
 * Turns a sale as shown on the screen into coupon lines, booklet rows and export texts. The
 * coupons only arrange the cells they are given, while the export also reads the employee, payment
 * form and product registries for codes the screen does not hold. fillBooklet repeats none of the
 * checks in bookletRefusal, so that one has to be asked first. exportSale makes its own checks,
 * builds both texts in memory and only then touches the folder, so a refusal or a failed registry
 * read leaves the earlier files as they were.
 */
#include "frontdesk/core/saleprints.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/format.h"
#include "frontdesk/core/paymentforms.h"
#include "products/core/product.h"
#include "registries/core/employees.h"

#include <QDir>
#include <QSaveFile>

namespace frontdesk {

namespace {

using printerport::Line;

// Applied with left(), so a longer cell is cut and a shorter one is not padded.
constexpr int kCellWidth = 31;

QString dateText(const QDateTime& now) { return now.toString(QStringLiteral("dd/MM/yyyy")); }
QString timeText(const QDateTime& now) { return now.toString(QStringLiteral("HH:mm:ss")); }

// A money box of the screen printed "###,##0.00"; an empty box stays empty and a text that is
// no number is printed as it stands.
QString shownMoney(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const std::optional<Money> m = Money::parse(t);
    return m ? fmt::money(*m) : text;
}

// Decides whether the "Vlr.Entrada" line is printed. An empty box and a zero such as "0,00" count
// as nothing paid; a text that is no number counts as paid, so that shownMoney still puts it on
// the paper as typed.
bool somethingPaid(const QString& paid)
{
    const QString t = paid.trimmed();
    if (t.isEmpty()) return false;
    const std::optional<Money> m = Money::parse(t);
    return !m || !m->isZero();
}

// A quantity that cannot be read counts as 0: it adds nothing to the page coupon's item total, and
// the export writes it as a zero quantity.
double quantityOf(const QString& text)
{
    bool ok = false;
    const double q = fmt::parseNumber(text, &ok);
    return ok ? q : 0;
}

// The fields of the export are separated by "|" and its records by line breaks, so none of them
// may hold one.
QString field(QString text)
{
    // One blank for each character replaced, so "A|B" becomes "A B" and the record keeps its
    // number of fields.
    for (QChar& c : text)
        if (c == '|' || c == '\r' || c == '\n') c = ' ';
    return text;
}

// A pt-BR number text as the export writes it: no thousands points, a decimal point.
QString pointed(QString text)
{
    // The points have to go before the comma is turned into one: "1.234,56" becomes "1234,56" and
    // then "1234.56". In the other order the decimal point would be removed with the rest and
    // leave "123456".
    text.remove('.');
    text.replace(',', '.');
    return text;
}

QString underscores() { return QString(50, '_'); }

// The money column of the page coupon ends where the underscore line ends: unit prices and the
// totals are right-aligned up to it, so their decimal commas stand one under the other.
constexpr int kMoneyEnd = 50;
// Columns count from 1 and both ends belong to the field, hence the + 1: from column 40 the amount
// gets 11 characters, 40 to 50. rightJustified does not cut, so a longer amount runs past column
// 50 instead of losing digits.
QString rightAligned(const QString& amount, int fromColumn)
{
    return amount.rightJustified(kMoneyEnd - fromColumn + 1);
}
// A total from column 30: its label, then the amount right-aligned in what is left.
QString totalAt30(const QString& label, const QString& amount) { return label + rightAligned(amount, 30 + int(label.size())); }

// Appends one copy of the coupon to out. The flag first governs only the "Vlr.Entrada" line, so
// when something was paid the second copy is one line shorter than the first.
void pageBlock(QStringList& out, const SalePrint& sale, const QString& title, const QDateTime& now, bool first)
{
    const SaleSheet& s = sale.sheet;
    for (int i = 0; i < 7; ++i) out << QStringLiteral(" ");
    out << underscores();
    out << sale.companyName << sale.companyPhone << sale.companyAddress << sale.companyCity;
    out << underscores();
    out << title + QString(16, ' ') + QStringLiteral("Nr.: ") + s.number + QStringLiteral("  ") + dateText(now)
               + QStringLiteral("  ") + timeText(now);
    out << underscores();
    out << s.customer;
    out << s.document + QStringLiteral("     ") + s.phone;
    out << underscores();
    out << QStringLiteral("  Qtda.  Produto                    Vlr.Unit.");
    // Sums the quantities instead of counting the lines: lines of 2 and 3 give 5 at "Total
    // itens.", where matrixCoupon prints 2 for the same sale.
    double quantities = 0;
    for (const SaleLine& l : s.lines) {
        const double q = quantityOf(l.quantity);
        quantities += q;
        out << Line::page()
                   .text(fmt::number(q, QStringLiteral("00000")))
                   .at(8, l.description)
                   .at(40, rightAligned(fmt::money(l.unitPrice), 40))
                   .str();
    }
    out << underscores();
    // The label "Sub Total " takes columns 30 to 39 and leaves 40 to 50 for the amount, the same
    // field as the unit prices above. The labels of 10 characters all work this way; "Vlr.Entrada"
    // has 11, so its amount gets one column less but still ends at 50.
    out << Line::page()
               .text(QStringLiteral("Vendedor.... ") + s.seller)
               .at(30, totalAt30(QStringLiteral("Sub Total "), shownMoney(s.subtotal)))
               .str();
    out << QStringLiteral("Forma Pgto.. ") + s.form;
    out << QStringLiteral("Desconto(%). ") + shownMoney(s.discount);
    out << QStringLiteral("Acrescimo(%) ") + shownMoney(s.surcharge);
    if (first && somethingPaid(s.paid))
        out << Line::page().at(30, totalAt30(QStringLiteral("Vlr.Entrada"), shownMoney(s.paid))).str();
    out << Line::page().at(30, totalAt30(QStringLiteral("Vlr.Pagar "), shownMoney(s.total))).str();
    out << Line::page()
               .text(QStringLiteral("Total itens. ") + printedNumber(quantities))
               .at(30, totalAt30(QStringLiteral("Troco     "), shownMoney(s.change)))
               .str();
    out << QStringLiteral(" ");
    out << underscores();
}

// Encodes the text as Windows-1252 and replaces the file at path. On failure it returns false and
// puts a message for the user in *error, which must not be null.
bool writeWhole(const QString& path, const QString& text, QString* error)
{
    const QByteArray bytes = printerport::toWindows1252(text);
    // Written under a temporary name beside it and renamed into place: the fiscal program never
    // sees half a file.
    QSaveFile f(path);
    // The order matters: commit, which does the renaming, is reached only after the whole text was
    // written. On an earlier failure the QSaveFile is destroyed uncommitted, which drops the
    // temporary file and leaves an existing file at path untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

// The last line gets its CR LF too, so each record is closed; an empty list gives an empty text.
QString joinLines(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines) out += l + QStringLiteral("\r\n");
    return out;
}

} // namespace

QString printedNumber(double value)
{
    // Fifteen significant digits hide the binary remainder of summed quantities: 0.1 + 0.2 prints
    // as " 0,3 " and not as a long row of digits.
    QString digits = QString::number(value, 'g', 15);
    digits.replace('.', ',');
    // The minus sign takes the place of the leading blank, so -2.5 gives "-2,5 " with the same
    // width as " 2,5 ".
    if (digits.startsWith('-')) return digits + ' ';
    return ' ' + digits + ' ';
}

// Builds the coupon line by line from the shown cells. Unlike pageBlock it does not pad the
// amounts to a right edge; each follows its label directly, and only the start at column 30 is
// fixed.
printerport::Document matrixCoupon(const SalePrint& sale, const QString& title, const QDateTime& now)
{
    const SaleSheet& s = sale.sheet;
    printerport::Document d;
    d.line(QStringLiteral(" "));
    d.line(QStringLiteral("  "));
    d.line(Line().text(QStringLiteral("  ")).dc2().text(sale.companyName).dc2());
    d.line(QStringLiteral("  ") + sale.companyPhone);
    d.line(QStringLiteral("  ") + sale.companyAddress);
    d.line(QStringLiteral("  ") + sale.companyCity);
    d.line(QStringLiteral("  "));
    d.line(QStringLiteral("  ") + title + QStringLiteral("   Nr.: ") + s.number + QStringLiteral("  ") + dateText(now)
           + QStringLiteral("  ") + timeText(now));
    d.line(QStringLiteral("  "));
    d.line(QStringLiteral("  ") + s.customer);
    d.line(QStringLiteral("  ") + s.document + QStringLiteral("     ") + s.phone);
    d.line(QStringLiteral("  "));
    d.line(QStringLiteral("  Cod - Produto           Quant. - Vlr.Unit. - Sub.Total"));
    for (const SaleLine& l : s.lines) {
        const QString quantity = l.quantity.left(kCellWidth);
        const QString price = l.unitPriceText().left(kCellWidth);
        d.line(QStringLiteral("  ") + l.code.left(kCellWidth) + '-' + l.description.left(kCellWidth));
        // The product is worked out again from the price and quantity as printed, not taken from
        // the line's subtotal, so the three figures on the paper agree: "2" x "10,50" prints
        // 21,00. A price or quantity that cannot be read counts as zero.
        const Money unit = Money::parse(price).value_or(Money());
        const Money product = unit * Money::parse(quantity).value_or(Money()).toDouble();
        d.line(QStringLiteral("  ") + quantity + QStringLiteral("       x     ") + ' ' + fmt::money(unit)
               + QStringLiteral("     =      ") + fmt::money(product));
    }
    d.line(QStringLiteral("  "));
    d.line(Line().text(QStringLiteral("  Vendedor.... ") + s.seller).at(30, QStringLiteral("Sub Total ") + shownMoney(s.subtotal)));
    d.line(QStringLiteral("  Forma Pgto.. ") + s.form);
    d.line(QStringLiteral("  Desconto(%). ") + shownMoney(s.discount));
    d.line(QStringLiteral("  Acrescimo(%) ") + shownMoney(s.surcharge));
    if (somethingPaid(s.paid)) d.line(Line().at(30, QStringLiteral("Vlr.Entrada") + shownMoney(s.paid)));
    d.line(Line().at(30, QStringLiteral("Vlr.Pagar ") + shownMoney(s.total)));
    d.line(Line()
               .text(QStringLiteral("  Total itens. ") + printedNumber(double(s.lines.size())))
               .at(30, QStringLiteral("Troco     ") + shownMoney(s.change)));
    d.line(QString());
    d.line(QStringLiteral("  "));
    if (!s.customer.isEmpty()) {
        d.line(QStringLiteral("Assinatura cliente:"));
        d.line(QStringLiteral("  "));
        d.line(QStringLiteral("  "));
        d.line(QStringLiteral(" ----------------------------------- "));
        d.line(QStringLiteral("  ") + s.customer + QStringLiteral("  ") + s.document);
    }
    for (int i = 0; i < 12; ++i) d.line(QStringLiteral("  "));
    return d;
}

QStringList pageCoupon(const SalePrint& sale, const QString& title, const QDateTime& now)
{
    QStringList out;
    // Both copies get the same now, so they carry the same date and time.
    pageBlock(out, sale, title, now, true);
    pageBlock(out, sale, title, now, false);
    return out;
}

// The first check that fails gives the message. The amounts are tested only for being filled in,
// so a down payment of "0,00" passes while an empty box does not. The instalment rows must already
// be in the grid, since fillBooklet makes none itself.
QString bookletRefusal(const SalePrint& sale)
{
    const SaleSheet& s = sale.sheet;
    if (s.paid.trimmed().isEmpty())
        return QStringLiteral("Para impressão do carnê é necessário preencher o campo valor da entrada.");
    if (s.balance.trimmed().isEmpty())
        return QStringLiteral("Para impressão do carnê o campo valor do saldo, deve estar preenchido.");
    if (s.number.isEmpty()) return kSaveFirst;
    if (s.customer.isEmpty()) return QStringLiteral("O Campo (Venda nominal Nome) não pode ficar em branco.");
    if (s.instalments.isEmpty()) return QStringLiteral("Clique no botão carrega da tela de vendas antes da impressão.");
    return {};
}

db::Result fillBooklet(const SalePrint& sale, const QString& companyName)
{
    const SaleSheet& s = sale.sheet;
    // Emptying the work table and filling it again share one transaction, committed only after the
    // last row, so the report does not find the rows of one sale mixed with those of another.
    db::Transaction tx(kBookletFile);
    if (!tx.ok()) return tx.status();
    if (!workrows::empty(tx, kBookletFile, kBookletTable)) return tx.status();
    int line = 0;
    for (int i = 0; i < s.instalments.size(); ++i) {
        const InstalmentCells& c = s.instalments[i];
        // NUMPARCELA is the row's position in the grid, not the number shown in its first cell;
        // the amounts and the due date go in as the texts on the screen.
        const QVariantMap row{{"Empresa", companyName}, {"CLIENTE", s.customer}, {"Compra", s.total},
                              {"PGTO", s.form},          {"PARCELA", s.instalmentCount}, {"VLRPARCELA", c.value},
                              {"NUMPARCELA", i + 1},     {"VENC", c.due}};
        for (int copy = 0; copy < 2; ++copy) {
            QVariantMap r = row;
            // linha runs on across copies and instalments and keeps the rows apart: two
            // instalments give linha 1, 2, 3, 4 with NUMPARCELA 1, 1, 2, 2.
            r[QStringLiteral("linha")] = ++line;
            if (!workrows::add(tx, kBookletFile, kBookletTable, r)) return tx.status();
        }
    }
    return tx.commit();
}

// Writes one PRE record for the sale and then one PIT record per line. Fields are told apart by
// position alone, so the empty and constant ones have to stay: one separator more or less would
// shift all that follows.
QString saleExportText(const SalePrint& sale, const QDateTime& now, QString* error)
{
    const SaleSheet& s = sale.sheet;
    // Holds the first read error only. Once it is filled, later look-ups get a null pointer in its
    // place and cannot overwrite it.
    QString readError;
    const std::optional<registries::EmployeeRecord> seller = registries::employeeByName(s.seller);
    const QString sellerCode = seller ? field(seller->value(QStringLiteral("X1"))) : QString();
    QString formCode;
    if (const std::optional<PaymentForm> f = paymentForm(s.form, readError.isEmpty() ? &readError : nullptr))
        formCode = f->fiscalCode;
    // A missing form code or customer code is written as "0" and not left empty; a seller not
    // found in the registry, by contrast, gives an empty code.
    if (formCode.isEmpty()) formCode = QStringLiteral("0");
    const QString customerCode = sale.customerCode.isEmpty() ? QStringLiteral("0") : field(sale.customerCode);

    QStringList lines;
    lines << QStringLiteral("PRE|") + s.number + '|' + now.toString(QStringLiteral("ddMMyyyyHHmmss")) + '|'
                 + customerCode + '|' + field(s.customer) + '|' + field(s.document) + '|' + field(formCode) + '|'
                 + pointed(s.total) + QStringLiteral("|0.00|0.00|") + QString::number(sale.itemCount) + '|'
                 + sellerCode + QString(11, '|');
    int n = 0;
    for (const SaleLine& l : s.lines) {
        // These values stand when the product cannot be loaded: the record is still written, with
        // empty barcode and unit and a stock of 0.
        QString barcode, unit, stock = QStringLiteral("0");
        if (const std::optional<products::Product> p =
                products::loadProduct(l.code, readError.isEmpty() ? &readError : nullptr)) {
            barcode = p->fields.value(QStringLiteral("E3"));
            unit = p->fields.value(QStringLiteral("E6"));
            stock = p->fields.value(QStringLiteral("E30")).replace(',', '.');
        }
        // This pattern has no thousands separator, so turning the comma into a point is enough:
        // 2,5 is written "2.500".
        const QString quantity = fmt::number(quantityOf(l.quantity), QStringLiteral("####.000")).replace(',', '.');
        // Price and total are read back from the texts of the grid, so the export carries the
        // amounts the clerk sees; the line's own values serve only when a text cannot be read. The
        // price then gets three decimals: 10,50 becomes "10.500".
        const Money price = Money::parse(l.unitPriceText()).value_or(l.unitPrice);
        const Money total = Money::parse(l.subtotalText()).value_or(l.subtotal);
        lines << QStringLiteral("PIT|") + QString::number(++n) + '|' + field(l.code) + '|' + quantity + '|'
                     + pointed(fmt::number(price, QStringLiteral("###,##0.000"))) + QStringLiteral("|0.00|0.00|")
                     + pointed(fmt::money(total)) + '|' + field(barcode) + '|' + field(l.description) + QStringLiteral("||")
                     + field(unit) + '|' + field(l.taxSituation) + '|' + field(pointed(l.icms)) + QStringLiteral("|N|N|N|N|")
                     + stock + QStringLiteral("||") + sellerCode + '|' + field(s.seller)
                     + QStringLiteral("|0|0|0|0|0|0|0|0|0|0|0|99|");
    }
    // Set on success as well: an empty text tells the caller that neither the payment form nor a
    // product look-up reported an error.
    if (error) *error = readError;
    return joinLines(lines);
}

// One "code|name|" record for each employee the registry lists, in name order, not just for the
// seller of this sale.
QString sellerExportText()
{
    QStringList lines;
    for (const registries::EmployeeRow& e : registries::listEmployees(registries::EmployeeOrder::ByName))
        lines << field(e.code) + '|' + field(e.name) + '|';
    return joinLines(lines);
}

// The checks run from the cheapest to the dearest: number, seller, tax situation, registry reads,
// then the disk. The outcome starts as Failed, so the later error returns need to set only the
// message.
ExportOutcome exportSale(const SalePrint& sale, const QDateTime& now)
{
    const SaleSheet& s = sale.sheet;
    ExportOutcome out;
    if (s.number.isEmpty()) {
        out.kind = ExportOutcome::Kind::NoNumber;
        out.message = kSaveBeforeExport;
        return out;
    }
    if (s.seller.isEmpty()) {
        out.kind = ExportOutcome::Kind::NoSeller;
        out.message = kChooseSeller;
        return out;
    }
    // Only lines entered on the screen carry their tax situation; a loaded line stops here.
    for (const SaleLine& l : s.lines)
        if (l.taxSituation.isEmpty()) {
            // The message names the first line without a tax situation; lines after it are not
            // looked at.
            out.kind = ExportOutcome::Kind::NoTaxSituation;
            out.message = kNoTaxSituation + l.description;
            return out;
        }

    QString error;
    // Both texts are complete before the folder is created, so a registry error stops the export
    // with nothing written.
    const QString saleText = saleExportText(sale, now, &error);
    const QString sellers = sellerExportText();
    if (!error.isEmpty()) {
        out.message = error;
        return out;
    }
    QDir folder(datafolder::path());
    if (!folder.mkpath(kExportFolder)) {
        out.message = QStringLiteral("Não foi possível criar a pasta %1.")
                          .arg(QDir::toNativeSeparators(folder.filePath(kExportFolder)));
        return out;
    }
    // Padded to eight digits, so sale 123 goes to 00000123.djp. Exporting the same sale again
    // replaces its file.
    const QString number = fmt::pad(s.number.toLongLong(), 8);
    // The path is filled in before the write is tried, so callers have to go by kind, not by
    // saleFile, to know that the export succeeded.
    out.saleFile = folder.filePath(kExportFolder + '/' + number + QStringLiteral(".djp"));
    if (!writeWhole(out.saleFile, saleText, &out.message)) return out;
    // The two files are put in place one after the other. If the seller list fails, the new sale
    // file is already there while the outcome stays Failed; a repeated export simply replaces
    // both.
    if (!writeWhole(folder.filePath(kExportFolder + QStringLiteral("/vendedor.txt")), sellers, &out.message)) return out;
    out.kind = ExportOutcome::Kind::Written;
    out.message = QStringLiteral("Arquivo exportado para a sub pasta ECF. Número: ") + number;
    return out;
}

} // namespace frontdesk

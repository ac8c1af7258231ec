/*
 * Turns a closing sheet into the HTML e-mail of one service order and hands it to the shared
 * e-mail writer. writeOrderMail tests the recipient first, then lets orderMail build the document
 * and passes the result on to be written. orderMail itself touches no file: it fills an
 * EmailDocument whose body is a list of HTML fragments, appended in the order they appear,
 * customer data first, then equipment, then service and amounts. Both steps take their time from
 * the one `now`, so the date in the body is the date of the moment given to the writer.
 */
#include "service/core/orderemail.h"

namespace service {

// Number "123" gives "OS123"; the subject line in orderMail uses the bare number instead.
QString orderMailNumber(const QString& number) { return QStringLiteral("OS") + number; }

products::EmailDocument orderMail(const ClosingSheet& s, const QString& recipient, const QString& company,
                                  const QDate& today)
{
    // Values are escaped: a name like "A<B" must print as typed, not open a tag.
    auto h = [](const QString& t) { return t.toHtmlEscaped(); };
    // Looks a header text up by its field key and escapes it in the same step, so new lines built
    // with it need no escaping of their own.
    auto field = [&](const char* name) { return h(s.header.value(QLatin1String(name))); };
    auto money = [&](Money m) { return h(m.format(QStringLiteral("###,##0.00"))); };
    const QString font2 = QStringLiteral("<FONT FACE=ARIAL SIZE=2><b>&nbsp");
    // Opens the cell a value goes into: each text below is appended right after one of these.
    const QString td = QStringLiteral("<TD><A CLASS=AY3>");

    products::EmailDocument d;
    d.number = orderMailNumber(s.number);
    d.to << recipient;
    d.subject = QStringLiteral("Ordem de Serviço nº; ") + s.number;
    d.title = QStringLiteral("Ordem de Serviço");
    d.titleSize = 4;
    d.name = company;
    d.signature = true;
    QStringList& b = d.body;
    // The first fragment closes a cell, a row and a table that nothing here opens, so the body is
    // a continuation of markup placed ahead of it and not a page of its own.
    b << QStringLiteral("</TD></TR></TABLE>")
      << QStringLiteral("<TABLE BORDER=1 WIDTH=100% CELLPADDING=0 CELLSPACING=0 RULES=NONE BORDERCOLOR=#000000>")
      << QStringLiteral("<TR>") << QStringLiteral("<TD WIDTH=65%>")
      << QStringLiteral("<TABLE BORDER=0 WIDTH=100% CELLPADDING=0 CELLSPACING=0>") << QStringLiteral("</TD>")
      << QStringLiteral("</TR>") << QStringLiteral("<TR>") << td;
    b << QStringLiteral("<FONT FACE=ARIAL SIZE=1><b><font color=#0000FF>&nbspDados do Cliente</font></b>")
      << QStringLiteral("</TD>") << QStringLiteral("<TR>") << td;
    b << font2 + QStringLiteral("Data:     ") + today.toString(QStringLiteral("dd/MM/yyyy")) << QStringLiteral("</TD>")
      << QStringLiteral("</TR>") << QStringLiteral("<TR>") << td;
    b << font2 + QStringLiteral("Nome:     ") + field("O1") << QStringLiteral("</TD>") << QStringLiteral("</TR>")
      << QStringLiteral("<TR>") << td;
    b << font2 + QStringLiteral("Telefone: ") + field("O4") << QStringLiteral("</TD>") << QStringLiteral("</TR>") << td;
    // The separators are fixed: "Rua X", "12", "Y" and "Z" print as "Rua X  12 - Y - Z", and an
    // empty part leaves its dash standing.
    b << font2 + QStringLiteral("Endereço: ") + field("O6") + QStringLiteral("  ") + field("O18") + QStringLiteral(" - ")
             + field("O19") + QStringLiteral(" - ") + field("O20")
      << QStringLiteral("</TD>") << QStringLiteral("</TR>") << td;
    b << font2 + QStringLiteral("Contato: ") + field("O3") << QStringLiteral("</TD>") << QStringLiteral("</TR>")
      << QStringLiteral("</TABLE>") << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("</TABLE>");
    b << QStringLiteral("<TABLE BORDER=1 WIDTH=100% BORDERCOLOR=#000000 CELLPADDING=1 CELLSPACING=0>") << QStringLiteral("</table>");
    // Shared by the equipment and the service blocks, so a change here alters both.
    const QStringList blockOpening{
        QStringLiteral("<TABLE BORDER=1 WIDTH=100% CELLPADDING=0 CELLSPACING=0 bordercolor=#000000 RULES=NONE>"),
        QStringLiteral("<TR>"), QStringLiteral("<TD>"), QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 width=100%>"),
        QStringLiteral("<TR>"), QStringLiteral("</TR>"), QStringLiteral("</TD>"),
        QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>")};
    // Equipment.
    b << blockOpening;
    // Two rows are opened: the first stays empty as a gap, and the second receives the first
    // equipment text.
    for (int i = 0; i < 2; ++i) b << QStringLiteral("</TD>") << QStringLiteral("<TR>") << td;
    const QStringList equipment{
        font2 + QStringLiteral("Tipo de Atendimento: ") + field("O11"), font2 + QStringLiteral("Equipamento: ") + field("O13"),
        font2 + QStringLiteral("Nr. Série: ") + field("O15"),           font2 + QStringLiteral("Marca: ") + field("O14"),
        font2 + QStringLiteral("Modelo: ") + field("Text3"),            font2 + QStringLiteral("Acessórios: ") + field("O22")};
    for (int i = 0; i < equipment.size(); ++i) {
        b << equipment[i] << QStringLiteral("</TD>") << QStringLiteral("</TR>");
        // A new cell is opened between texts but not after the last: six texts need five openings
        // here, since the loop above already opened the first.
        if (i + 1 < equipment.size()) b << td;
    }
    b << QStringLiteral("</TABLE>");
    // Service.
    b << blockOpening << td;
    // QString::number writes a decimal point whatever the locale, so the hours have it replaced:
    // 2.5 shows as "2,5".
    const QStringList service{
        font2 + QStringLiteral("Problema Reclamado: ") + field("O16"),
        font2 + QStringLiteral("Serviço (Realizado ou A realizar): ") + h(s.service),
        font2 + QStringLiteral("Tempo de Mão de Obra: ") + h(QString::number(s.hours).replace('.', ',')),
        font2 + QStringLiteral("Condições de Pagamento: ") + h(s.payment),
        font2 + QStringLiteral("Técnico: ") + h(s.technician),
        font2 + QStringLiteral("Valor de Peças: ") + money(s.parts),
        font2 + QStringLiteral("Valor de Mão de Obra: ") + money(s.labour),
        font2 + QStringLiteral("Valor de Outros: ") + money(s.others),
        font2 + QStringLiteral("Valor Total: ") + money(s.total)};
    for (int i = 0; i < service.size(); ++i) {
        // The first text uses the cell opened together with the block; each later one closes the
        // cell before it and starts a new row.
        if (i > 0) b << QStringLiteral("</TD>") << QStringLiteral("<TR>") << td;
        b << service[i];
    }
    b << QStringLiteral("</TD>") << QStringLiteral("<TR>") << QStringLiteral("<TD align=right WIDTH=35%>")
      << QStringLiteral("</TR>") << QStringLiteral("<TR>") << QStringLiteral("</TR>") << QStringLiteral("</TABLE>")
      << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("</TABLE>") << QStringLiteral("</font>")
      << QStringLiteral("<BR>");
    return d;
}

products::EmailWritten writeOrderMail(const ClosingSheet& s, const QString& recipient, const QString& company,
                                      const QDateTime& now)
{
    // A recipient of blanks only counts as empty. The trimming serves this test alone: the address
    // goes on as it was typed.
    if (recipient.trimmed().isEmpty()) {
        products::EmailWritten refused;
        refused.result = db::Result::failure(kNoOrderRecipient);
        return refused;
    }
    return products::writeEmailDocument(orderMail(s, recipient, company, now.date()), now);
}

} // namespace service

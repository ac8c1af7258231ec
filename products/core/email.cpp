#include "products/core/email.h"

#include "shell/core/company.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/format.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

namespace products {

namespace {

const QString kBoundary = QStringLiteral("----=_NextPart_000_0008_01C02C02.AC122180");
const QString kTen = QString(10, QLatin1Char(' '));

QByteArray latin1(const QString& text)
{
    // A character ISO-8859-1 cannot hold becomes '?'.
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    return out;
}

QString hex(uchar b) { return QStringLiteral("=%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

QString oneLine(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

bool plainAscii(const QString& v)
{
    for (QChar c : v)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}

// Encoded words of at most 75 characters; the first at most `first` (what its line leaves).
QString encodedWords(const QString& value, int first = 75)
{
    const QString open = QStringLiteral("=?iso-8859-1?Q?"), close = QStringLiteral("?=");
    QStringList words;
    QString cur;
    for (uchar b : latin1(value)) {
        QString chunk;
        if (b == ' ') chunk = QStringLiteral("_");
        else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '!' || b == '*'
                 || b == '+' || b == '-' || b == '/')
            chunk = QChar(b);
        else chunk = hex(b);
        if (open.size() + cur.size() + chunk.size() + close.size() > (words.isEmpty() ? first : 75)) {
            words << open + cur + close;
            cur.clear();
        }
        cur += chunk;
    }
    words << open + cur + close;
    return words.join(QLatin1Char(' '));
}

// A text as an RFC 5322 quoted-string.
QString quotedString(const QString& t)
{
    QString v = t;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

bool hasSpecials(const QString& t, const QString& specials)
{
    for (QChar c : t)
        if (c.unicode() <= 32 || specials.contains(c)) return true;
    return false;
}

// One typed address as exactly one mailbox for a mail reader: a comma (or any other separator of
// the mail format) typed inside a name or an address is quoted, never read as a second address.
QString mailbox(const QString& typed)
{
    static const QRegularExpression angle(QStringLiteral("^(.*)<([^<>]*)>$"));
    static const QString specials = QStringLiteral("()<>[]:;@\\,\"");
    QString name, address = typed.trimmed();
    if (const auto m = angle.match(address); m.hasMatch()) {
        name = m.captured(1).trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        address = m.captured(2).trimmed();
    }
    const int at = address.lastIndexOf(QLatin1Char('@'));
    if (at > 0) {
        const QString local = address.left(at), domain = address.mid(at + 1);
        if (hasSpecials(domain, specials)) address = quotedString(address);
        else if (hasSpecials(local, specials)) address = quotedString(local) + QLatin1Char('@') + domain;
    } else if (hasSpecials(address, specials)) {
        address = quotedString(address);
    }
    if (name.isEmpty()) return address;
    QString phrase = name;
    if (!plainAscii(name)) phrase = encodedWords(name);
    else if (hasSpecials(QString(name).remove(QLatin1Char(' ')), specials + QLatin1Char('.'))) phrase = quotedString(name);
    return phrase + QStringLiteral(" <") + address + QLatin1Char('>');
}

// The addresses of one typed entry: split at "," and ";" alike (both separate addresses in the
// mail clients), except inside quotes or angle brackets; a piece without "@" is the start of the
// next one's name ("Silva, João <joao@...>" is one address).
QStringList splitAddresses(const QString& entry)
{
    QStringList pieces;
    QString cur;
    bool quoted = false;
    int angle = 0;
    for (const QChar c : entry) {
        if (c == QLatin1Char('"')) quoted = !quoted;
        else if (!quoted && c == QLatin1Char('<')) ++angle;
        else if (!quoted && c == QLatin1Char('>') && angle > 0) --angle;
        if (!quoted && angle == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            pieces << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    pieces << cur;
    QStringList out;
    QString pending;
    for (const QString& piece : pieces) {
        const QString joined = pending.isEmpty() ? piece : pending + QLatin1Char(',') + piece;
        if (!piece.contains(QLatin1Char('@'))) {
            if (!piece.trimmed().isEmpty()) pending = joined;
            continue;
        }
        out << joined.trimmed();
        pending.clear();
    }
    if (!pending.trimmed().isEmpty()) out << pending.trimmed();
    return out;
}

// The mailboxes of a list of typed addresses.
QStringList mailboxes(const QStringList& list)
{
    QStringList out;
    for (const QString& entry : list)
        for (const QString& a : splitAddresses(oneLine(entry))) out << mailbox(a);
    return out;
}

// A header folded as RFC 5322 asks: lines of at most 78 characters where a blank allows it (the
// fold goes before a blank of the value), never more than 998.
QStringList folded(const QString& start, const QStringList& words, const QString& joint)
{
    QStringList lines;
    QString cur = start;
    for (int i = 0; i < words.size(); ++i) {
        const QString chunk = words[i] + (i + 1 < words.size() ? joint : QString());
        const bool first = i == 0;
        if (!first && cur.size() + 1 + chunk.size() > 78) {
            lines << cur;
            cur = QLatin1Char(' ') + chunk;
        } else {
            cur += (first && !start.endsWith(QLatin1Char(':')) ? QString() : QStringLiteral(" ")) + chunk;
        }
    }
    lines << cur;
    return lines;
}

// "From:" with the shop's name as encoded words and its e-mail, folded as the other headers. A
// shop without an e-mail is named alone (an empty "<>" is a broken address to a mail reader); one
// with neither writes no sender, which the mail client fills in.
QStringList senderHeader(const QString& name, const QString& address)
{
    const QString n = oneLine(name).trimmed();
    const QString a = oneLine(address).trimmed();
    QStringList words;
    // A line holding encoded words stays within 76 characters, "From: " included.
    if (!n.isEmpty()) words = encodedWords(n, 76 - 6).split(QLatin1Char(' '));
    if (!a.isEmpty()) words << (n.isEmpty() ? mailbox(a) : QLatin1Char('<') + mailbox(a) + QLatin1Char('>'));
    if (words.isEmpty()) return {};
    return folded(QStringLiteral("From:"), words, QString());
}

QStringList addressHeader(const QString& field, const QStringList& list)
{
    const QStringList boxes = mailboxes(list);
    if (boxes.isEmpty()) return {field + QLatin1Char(':')};
    return folded(field + QLatin1Char(':'), boxes, QStringLiteral(","));
}

// A text header: plain ASCII folded at its blanks; a text with other characters, or with a word
// too long for a line, as encoded words folded between them. A fold turns one blank of the value
// into a line break and that blank, so the reader gets the value back as it was.
QStringList textHeader(const QString& start, const QString& value)
{
    const QString v = oneLine(value);
    bool longWord = false;
    for (const QString& w : v.split(QLatin1Char(' '))) longWord = longWord || w.size() > 900;
    const bool plain = plainAscii(v) && !longWord;
    const QStringList words = plain ? v.split(QLatin1Char(' ')) : encodedWords(v).split(QLatin1Char(' '));
    QString cur = start + (plain || start.endsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(" ")) + words.value(0);
    QStringList lines;
    for (int i = 1; i < words.size(); ++i) {
        if (cur.size() + 1 + words[i].size() > 78 && !cur.trimmed().isEmpty()) {
            lines << cur;
            cur = QLatin1Char(' ') + words[i];
        } else {
            cur += QLatin1Char(' ') + words[i];
        }
    }
    lines << cur;
    return lines;
}

QString escaped(const QString& t) { return t.toHtmlEscaped(); }

// The mail standard's date: "Thu, 17 Dec 2026 10:30:00 -0300", English names whatever the locale.
QString mailDate(const QDateTime& t)
{
    const int offset = t.offsetFromUtc() / 60;
    const int a = qAbs(offset);
    return QLocale::c().toString(t, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss "))
           + QStringLiteral("%1%2%3").arg(offset < 0 ? '-' : '+').arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString headerText(const QString& value)
{
    const QString v = oneLine(value);
    return plainAscii(v) ? v : encodedWords(v);
}

QStringList quotedPrintable(const QString& line)
{
    const QByteArray bytes = latin1(line);
    QStringList out;
    QString cur;
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        const bool last = i == bytes.size() - 1;
        QString chunk;
        if (b == '=' || b < 32 || b > 126) chunk = hex(b);
        else if ((b == ' ' || b == '\t') && last) chunk = hex(b);  // blanks at a line's end would be lost
        else chunk = QChar(b);
        // 76 characters at most, the soft break "=" included.
        if (cur.size() + chunk.size() > (last ? 76 : 75)) {
            out << cur + QLatin1Char('=');
            cur.clear();
        }
        cur += chunk;
    }
    out << cur;
    return out;
}

QString emailFolder() { return datafolder::file(QStringLiteral("E-mail")); }

QString emailFileName(const QString& number) { return QStringLiteral("Documento nº %1.eml").arg(number); }

EmailWritten writeEmailDocument(const EmailDocument& doc, const QDateTime& now)
{
    EmailWritten out;
    QString error;
    const shell::Company company = shell::company(&error);
    if (!error.isEmpty()) {
        out.result = db::Result::failure(error);
        return out;
    }
    const QString folder = emailFolder();
    if (!QDir().mkpath(folder)) {
        out.result = db::Result::failure(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(folder)));
        return out;
    }
    // The number becomes part of a file name: it stays inside the folder.
    QString number = doc.number;
    number.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    out.path = QDir(folder).filePath(emailFileName(number));

    QStringList head;
    // Long senders, address lists and subjects are folded: a mail reader refuses lines past 998 bytes.
    head << senderHeader(company.nome, company.email);
    head << addressHeader(QStringLiteral("To"), doc.to);
    if (!doc.bcc.isEmpty()) head << addressHeader(QStringLiteral("Bcc"), doc.bcc);
    head << textHeader(QStringLiteral("Subject:"), doc.subject);
    head << QStringLiteral("Date: ") + mailDate(now);
    head << QStringLiteral("MIME-Version: 1.0") << QStringLiteral("Content-Type: multipart/alternative;")
         << kTen + QStringLiteral("boundary=\"%1\"").arg(kBoundary) << QStringLiteral("X-Priority: 3")
         << QStringLiteral("X-MSMail-Priority: Normal") << QStringLiteral("X-Unsent: 1")
         << QStringLiteral("X-MimeOLE: Produced By Software Pelmar - Brontel") << QString()
         << QStringLiteral("This is a multi-part message in MIME format.") << QString();

    auto partHead = [&](const QString& type) {
        head << QStringLiteral("--") + kBoundary << QStringLiteral("Content-Type: %1;").arg(type)
             << kTen + QStringLiteral("charset=\"iso-8859-1\"") << QStringLiteral("Content-Transfer-Encoding: quoted-printable")
             << QString();
    };
    auto text = [&](const QString& line) { head << quotedPrintable(line); };

    partHead(QStringLiteral("text/plain"));
    text(QStringLiteral("Este documento só poderá ser visualizado com a opção de HTML ativada."));
    head << QString();
    partHead(QStringLiteral("text/html"));
    const QStringList html{
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C/DTD HTML 4.0 Transitional//EN\">"),
        QStringLiteral("<HTML><HEAD>"),
        QStringLiteral("<META Content=\"text/html; charset=iso-8859-1\" = http-equiv=Content-Type>"),
        QStringLiteral("<META content=\"MSHTML 5.00.2614.3500\"name=GENERATOR>"),
        QStringLiteral("<STYLE>"),
        QStringLiteral(".AY {COLOR: #000000; FONT-FAMILY: TAHOMA, ARIAL, HELVETIVA; FONT-SIZE: 08px; TEXT-DECORATION:NONE}"),
        QStringLiteral("td {COLOR: #000000; FONT-FAMILY: Tahoma, Arial, Helvetica; FONT-SIZE: 11px; TEXT-DECORATION: none}"),
        QStringLiteral(".AY2 {COLOR: #000000; FONT-FAMILY: Tahoma, Arial, Helvetica; FONT-SIZE: 13px; TEXT-DECORATION: none}"),
        QStringLiteral(".AY3 {COLOR: #000000; FONT-FAMILY: Tahoma, Arial, Helvetica; FONT-SIZE: 14px; TEXT-DECORATION: none}"),
        QStringLiteral("a:hover {COLOR:#FF0000}"),
        QStringLiteral("</STYLE>"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BR>"),
        QStringLiteral("<BR>"),
        QStringLiteral("<BODY bgColor=#FFFFFF TOPMARGIN=0 LEFTMARGIN=0 RIGHTMARGIN=0>"),
        QStringLiteral("<TABLE BORDER=1 WIDTH=100% CELLPADDING=0 CELLSPACING=0 BORDERCOLOR = #000000 RULES=NONE>"),
        QStringLiteral("<td align=left>"),
        QStringLiteral("<FONT FACE=ARIAL SIZE=%1><b><font color=#0000FF>&nbsp%2</font></b><BR>").arg(doc.titleSize).arg(escaped(doc.title)),
        QStringLiteral("<FONT FACE=ARIAL SIZE=3><b>&nbsp%1<BR></b>").arg(escaped(doc.name)),
    };
    for (const QString& l : html) text(l);
    for (const QString& l : doc.body) text(l);
    if (doc.signature)
        text(QStringLiteral("<FONT FACE=ARIAL SIZE=1>Documento gerado pelo <a href=%1> Software Corvista Empresarial</a><BR><BR>")
                 .arg(escaped(datafolder::setting(QStringLiteral("suporte/pagina")))));
    text(QStringLiteral("</body></html>"));
    head << QString() << QStringLiteral("--") + kBoundary + QStringLiteral("--");

    QByteArray bytes;
    for (const QString& l : head) bytes += latin1(l) + "\r\n";
    QSaveFile f(out.path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        out.result = db::Result::failure(
            QStringLiteral("Não foi possível gravar o documento %1.").arg(QDir::toNativeSeparators(out.path)));
        return out;
    }
    return out;
}

// ---------------------------------------------------------------- price table

std::optional<QList<EmailCustomer>> emailCustomers(QString* error)
{
    const auto rows = db::selectRows(QStringLiteral("Cada.Mdb"),
                                     QStringLiteral("SELECT A1, A15 FROM CADA WHERE A15 <> '' ORDER BY A1 COLLATE FOLD"), {}, error);
    if (!rows) return std::nullopt;
    QList<EmailCustomer> out;
    for (const QVariantMap& r : *rows) out.append({db::text(r, "A1"), db::text(r, "A15")});
    return out;
}

std::optional<QList<PriceTableProduct>> priceTableProducts(QString* error)
{
    const auto rows = db::selectRows(QStringLiteral("Esto.Mdb"),
                                     QStringLiteral("SELECT E5, E22, E7 FROM ESTO WHERE E28 = 'S' ORDER BY E5 COLLATE FOLD"), {}, error);
    if (!rows) return std::nullopt;
    QList<PriceTableProduct> out;
    for (const QVariantMap& r : *rows) out.append({db::text(r, "E5"), Money::fromVariant(r.value("E22")), db::text(r, "E7")});
    return out;
}

PriceTableSend writePriceTable(const QList<EmailCustomer>& customers, const QList<PriceTableProduct>& products,
                               const QString& subject, const QString& name, const QDateTime& now)
{
    PriceTableSend out;
    using R = PriceTableSend::Refusal;
    if (customers.isEmpty()) out.refusal = R::NoCustomers;
    else if (products.isEmpty()) out.refusal = R::NoProducts;
    else if (subject.isEmpty()) out.refusal = R::NoSubject;
    if (out.refusal != R::None) return out;

    EmailDocument d;
    d.number = kPriceTableNumber;
    // Every customer in Bcc, so no customer sees the others' addresses; the shop is the recipient.
    QString error;
    d.to << shell::company(&error).email;
    for (const EmailCustomer& c : customers) d.bcc << c.email;
    d.subject = subject;
    d.title = QStringLiteral("TABELA DE PREÇOS");
    d.titleSize = 3;
    d.name = name;
    auto num = [](int n) { return QStringLiteral(" %1 ").arg(n); };
    d.body << QStringLiteral("</TABLE>")
           << QStringLiteral("<TABLE BORDER=1 WIDTH=766 BORDERCOLOR=#000000 CELLPADDING=1 CELLSPACING=0>")
           << QStringLiteral("<TR>")
           << QStringLiteral("<TD BGCOLOR=#C0C0C0 width=") + num(441) + QStringLiteral("><font size=") + num(2)
                  + QStringLiteral(">Produto</font></td><td BGCOLOR=#C0C0C0 width=") + num(133) + QStringLiteral("><font size=")
                  + num(2) + QStringLiteral("><left>Vlr.Unitário</font></td><td BGCOLOR=#C0C0C0 width=") + num(178)
                  + QStringLiteral("><font size=") + num(2) + QStringLiteral("><left>Marca</font>")
           << QStringLiteral("</tr>");
    for (const PriceTableProduct& p : products) {
        d.body << QStringLiteral("<TR>")
               << QStringLiteral("<TD><right><FONT SIZE=2>") + escaped(p.description) + QStringLiteral("</TD><TD><left><FONT SIZE=2>")
                      + fmt::number(p.price, QStringLiteral("###,##0.00")) + QStringLiteral("</TD><TD><left><FONT SIZE=2>")
                      + escaped(p.brand)
               << QStringLiteral("</TR>");
    }
    d.body << QStringLiteral("</table>");
    out.written = writeEmailDocument(d, now);
    return out;
}

} // namespace products

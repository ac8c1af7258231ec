// The service order's e-mail document: a golden copy of order 00012 (subject, file name, the
// address line with empty values, a "<" escaped), the refusal without a recipient and the
// replacement of an earlier document.
#include "service/core/orderemail.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimeZone>

using namespace service;

namespace {

// A fixed instant with its own offset of minus three hours, so the date in the message depends on
// neither the clock nor the time zone of the machine. The byte comparison with the golden file
// needs that.
const QDateTime kWhen(QDate(2026, 12, 17), QTime(10, 30), QTimeZone(-3 * 3600));

// A file that cannot be opened reads as empty bytes, not as an error. Were both the golden and the
// written file unreadable they would compare equal, and the Subject check in golden() is what
// fails then.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The amounts agree with each other: parts 1.234,50 plus labour 80,00 give the total 1.314,50.
// Changing any value here changes the document, so the golden file has to change with it.
ClosingSheet order12()
{
    ClosingSheet s;
    s.number = "00012";
    s.header["O1"] = "A<B INFORMÁTICA";
    s.header["O3"] = "Marta";
    s.header["O4"] = "(11) 9876-5432";
    s.header["O6"] = "RUA DAS FLORES, 10";
    s.header["O19"] = "SÃO PAULO";   // complement and state left empty
    s.header["O11"] = "BALCÃO";
    s.header["O13"] = "IMPRESSORA";
    s.header["O15"] = "SN-77";
    s.header["O16"] = "Não liga & faz barulho";
    s.service = "Troca da fonte";
    s.hours = 1.5;
    s.payment = "À VISTA";
    s.technician = "CARLOS";
    s.parts = Money::fromCents(123450);
    s.labour = Money::fromCents(8000);
    s.total = Money::fromCents(131450);
    return s;
}

} // namespace

class TestOrderEmail : public QObject {
    Q_OBJECT
private slots:
    void golden()
    {
        testing::ProgramFolder folder;
        {
            db::Transaction tx(QStringLiteral("C15.Mdb"));
            tx.exec("UPDATE C15 SET NOME = ?, EMAIL = ?", {"Ótica Visão", "loja@oticavisao.com.br"});
            QVERIFY(tx.commit().ok);
        }
        const products::EmailDocument d = orderMail(order12(), "ab@exemplo.com", "Ótica Visão", kWhen.date());
        QCOMPARE(d.subject, QString("Ordem de Serviço nº; 00012"));
        QCOMPARE(d.title, QString("Ordem de Serviço"));
        QCOMPARE(d.titleSize, 4);
        QVERIFY(d.signature);
        // The empty complement and state keep their separators: the blanks before the dash and the
        // dash at the end stay in the line.
        QVERIFY(d.body.contains(QString("<FONT FACE=ARIAL SIZE=2><b>&nbspEndereço: RUA DAS FLORES, 10   - SÃO PAULO - ")));
        QVERIFY(d.body.contains(QString("<FONT FACE=ARIAL SIZE=2><b>&nbspNome:     A&lt;B INFORMÁTICA")));
        QVERIFY(d.body.contains(QString("<FONT FACE=ARIAL SIZE=2><b>&nbspMarca: ")));
        QVERIFY(d.body.contains(QString("<FONT FACE=ARIAL SIZE=2><b>&nbspValor de Peças: 1.234,50")));
        // order12() sets no such amount, so the default Money is printed as 0,00 and the line is
        // not left out.
        QVERIFY(d.body.contains(QString("<FONT FACE=ARIAL SIZE=2><b>&nbspValor de Outros: 0,00")));

        const products::EmailWritten w = writeOrderMail(order12(), "ab@exemplo.com", "Ótica Visão", kWhen);
        QVERIFY2(w.result.ok, qPrintable(w.result.message));
        QCOMPARE(w.path, datafolder::path() + QString("/E-mail/Documento nº OS00012.eml"));
        const QByteArray golden = readAll(QStringLiteral(OTICA_FIXTURES "/os00012.eml"));
        const QByteArray written = readAll(w.path);
        // The whole file is compared byte for byte, headers included. On a difference the written
        // copy goes to the temporary directory for comparing by hand, and QFAIL leaves the test
        // there.
        if (written != golden) {
            QFile dump(QDir::temp().filePath("os00012-escrita.eml"));
            if (dump.open(QIODevice::WriteOnly)) dump.write(written);
            QFAIL(qPrintable("differs from the golden document; written copy: " + dump.fileName()));
        }
        // The writer encodes a subject with accents as one header word.
        QVERIFY(golden.contains("\r\nSubject: =?iso-8859-1?Q?Ordem_de_Servi=E7o_n=BA=3B_00012?=\r\n"));

        // Writing again replaces it.
        ClosingSheet other = order12();
        other.service = "Limpeza";
        QVERIFY(writeOrderMail(other, "ab@exemplo.com", "Ótica Visão", kWhen).result.ok);
        QCOMPARE(QDir(datafolder::path() + "/E-mail").entryList(QDir::Files).size(), 1);
        QByteArray again = readAll(w.path);
        // Joins the soft line breaks of quoted-printable, which may fall inside a word and hide it
        // from the two searches below.
        again.replace("=\r\n", "");
        QVERIFY(again.contains("Limpeza"));
        QVERIFY(!again.contains("Troca da fonte"));
    }

    void emptyRecipientWritesNothing()
    {
        testing::ProgramFolder folder;
        // Two blanks count as no recipient, just as an empty text would.
        const products::EmailWritten w = writeOrderMail(order12(), "  ", "Ótica Visão", kWhen);
        QCOMPARE(w.result.ok, false);
        QCOMPARE(w.result.message, kNoOrderRecipient);
        QVERIFY(!QFileInfo::exists(datafolder::path() + "/E-mail/Documento nº OS00012.eml"));
    }
};

QTEST_GUILESS_MAIN(TestOrderEmail)
#include "test_order_email.moc"

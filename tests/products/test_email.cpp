// The e-mail document writer and the price-table e-mail: a golden document for two customers and
// three products, the header values a mail client must read, the refusals of the screen, and the
// hand-off to the desktop (no mail client is ever started here).
#include "products/core/email.h"
#include "products/screens.h"
#include "products/ui/tabemal.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/helpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimeZone>
#include <QtTest>

using namespace products;

namespace {

const QDateTime kWhen(QDate(2026, 12, 17), QTime(10, 30), QTimeZone(-3 * 3600));

void company(const QString& name, const QString& email)
{
    db::Transaction tx(QStringLiteral("C15.Mdb"));
    tx.exec("UPDATE C15 SET NOME = ?, EMAIL = ?", {name, email});
    QVERIFY(tx.commit().ok);
}

void shopData()
{
    company("Ótica Visão", "loja@oticavisao.com.br");
    db::Transaction tx({QStringLiteral("Cada.Mdb"), QStringLiteral("Esto.Mdb")});
    const QList<QVariantMap> customers{
        {{"CODIGO", "000001"}, {"A1", "BRUNO & FILHOS"}, {"A15", "bruno@exemplo.com.br"}},
        {{"CODIGO", "000002"}, {"A1", "ANA <SOUZA>"}, {"A15", "ana@exemplo.com"}},
        {{"CODIGO", "000003"}, {"A1", "CARLOS SEM E-MAIL"}, {"A15", ""}},
    };
    for (const QVariantMap& c : customers) QVERIFY(db::insertRow(tx, "Cada.Mdb", "CADA", c));
    const QList<QVariantMap> products{
        {{"CODIGO", "1"}, {"E5", "LENTE <ANTIRREFLEXO>"}, {"E22", 5000}, {"E7", "ZEISS"}, {"E28", "S"}},
        {{"CODIGO", "2"}, {"E5", "ARMAÇÃO AÇO"}, {"E22", 1500000}, {"E7", "RAY-BAN"}, {"E28", "S"}},
        {{"CODIGO", "3"}, {"E5", "ESTOJO"}, {"E22", 12345600}, {"E7", ""}, {"E28", "S"}},
        {{"CODIGO", "4"}, {"E5", "FORA DA TABELA"}, {"E22", 10000}, {"E7", ""}, {"E28", "N"}},
    };
    for (const QVariantMap& p : products) QVERIFY(db::insertRow(tx, "Esto.Mdb", "ESTO", p));
    QVERIFY(tx.commit().ok);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document with its soft line breaks joined (the encoding of each character kept).
QByteArray joined(QByteArray bytes) { return bytes.replace("=\r\n", ""); }

} // namespace

class TestEmail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { products::registerScreens(); }
    void cleanup() { ui::setDesktopOpener({}); }

    // Two customers and three products: the whole document, byte for byte.
    void priceTableGolden()
    {
        testing::ProgramFolder folder;
        shopData();
        const auto customers = emailCustomers();
        const auto items = priceTableProducts();
        QVERIFY(customers && items);
        QCOMPARE(customers->size(), 2);
        QCOMPARE(items->size(), 3);
        QVERIFY(!QDir(datafolder::path() + "/E-mail").exists());
        const PriceTableSend s = writePriceTable(*customers, *items, "Tabela de dezembro", "Ótica Visão", kWhen);
        QVERIFY2(s.written.result.ok, qPrintable(s.written.result.message));
        QCOMPARE(s.written.path, datafolder::path() + QString("/E-mail/Documento nº TABELA.eml"));
        const QByteArray golden = readAll(QStringLiteral(OTICA_FIXTURES "/tabela.eml"));
        const QByteArray written = readAll(s.written.path);
        if (written != golden) {
            QFile dump(QDir::temp().filePath("tabela-escrita.eml"));
            if (dump.open(QIODevice::WriteOnly)) dump.write(written);
            QFAIL(qPrintable("differs from the golden document; written copy: " + dump.fileName()));
        }
        // What a reader of the golden document relies on.
        QVERIFY(golden.contains("\r\nTo: loja@oticavisao.com.br\r\nBcc: ana@exemplo.com, bruno@exemplo.com.br\r\n"));
        QVERIFY(joined(golden).contains("LENTE &lt;ANTIRREFLEXO&gt;</TD><TD><left><FONT SIZE=3D2>0,50</TD>"));
        QVERIFY(golden.contains("X-MimeOLE: Produced By Software Pelmar - Brontel\r\n"));

        // A second send replaces the document.
        const PriceTableSend again = writePriceTable(*customers, items->mid(0, 1), "Outra", "Ótica Visão", kWhen);
        QVERIFY(again.written.result.ok);
        QCOMPARE(QDir(datafolder::path() + "/E-mail").entryList(QDir::Files).size(), 1);
        QVERIFY(!readAll(again.written.path).contains("ESTOJO"));
    }

    // Header values a mail client must read: encoded when not plain ASCII, CR and LF as blanks;
    // the number names the file.
    void writerValues()
    {
        testing::ProgramFolder folder;
        company("Ótica\r\nVisão", "loja@oticavisao.com.br");
        EmailDocument d;
        d.number = "0012";
        d.to << "cliente@exemplo.com\r\nBcc: outro@exemplo.com";
        d.subject = "Pedido nº; 0012";
        d.title = "Pedido";
        d.titleSize = 4;
        d.name = "Ótica Visão";
        d.body << "<p>" + QString(100, 'x') + "=</p>" << "Preço: R$ 10,00 ☺";
        d.signature = true;
        const EmailWritten w = writeEmailDocument(d, kWhen);
        QVERIFY(w.result.ok);
        QCOMPARE(QFileInfo(w.path).fileName(), QString("Documento nº 0012.eml"));
        const QByteArray bytes = readAll(w.path);
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines[0], QByteArray("From: =?iso-8859-1?Q?=D3tica__Vis=E3o?= <loja@oticavisao.com.br>\r"));
        // What was typed in one address stays one address: no line of its own, no second address.
        QCOMPARE(lines[1], QByteArray("To: \"cliente@exemplo.com  Bcc: outro\"@exemplo.com\r"));
        QCOMPARE(lines[2], QByteArray("Subject: =?iso-8859-1?Q?Pedido_n=BA=3B_0012?=\r"));
        QCOMPARE(lines[3], QByteArray("Date: Thu, 17 Dec 2026 10:30:00 -0300\r"));
        QVERIFY(!bytes.contains("\nBcc:"));
        for (const QByteArray& l : lines) QVERIFY2(l.size() <= 77, l.constData());   // 76 and the CR
        QVERIFY(bytes.contains("\r\n<p>xxxxx"));
        QVERIFY(bytes.contains("x=3D</p>\r\n"));
        QVERIFY(bytes.contains("Pre=E7o: R$ 10,00 ?\r\n"));
        QVERIFY(joined(bytes).contains("\r\n<FONT FACE=3DARIAL SIZE=3D4><b><font color=3D#0000FF>&nbspPedido</font></b><BR>\r\n"));
        QVERIFY(joined(bytes).contains("Documento gerado pelo <a href=3D> Software Corvista Empresarial</a><BR><BR>\r\n</body>"));
        QVERIFY(joined(bytes).contains("charset=3Diso-8859-1\" =3D http-equiv=3DContent-Type>"));
        QVERIFY(bytes.endsWith("</body></html>\r\n\r\n------=_NextPart_000_0008_01C02C02.AC122180--\r\n"));

        // A plain subject keeps the form of the old documents, with no blank after the colon.
        d.subject = "Tabela";
        QVERIFY(readAll(writeEmailDocument(d, kWhen).path).contains("\r\nSubject:Tabela\r\n"));
        QCOMPARE(quotedPrintable("fim "), QStringList{"fim=20"});
    }

    // A typed recipient holds several addresses where "," or ";" separates them, alike; a comma in
    // a name (before its "<address>") or inside quotes splits nothing. A mail reader (Python's
    // parser) reads the "To:" as typed.
    void recipientsSplitAtCommaAndSemicolon_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::newRow("ponto e vírgula") << "ana@exemplo.com; bruno@exemplo.com" << "ana@exemplo.com|bruno@exemplo.com";
        QTest::newRow("vírgula") << "ana@exemplo.com, bruno@exemplo.com" << "ana@exemplo.com|bruno@exemplo.com";
        QTest::newRow("os dois") << "ana@exemplo.com,bruno@exemplo.com;carla@exemplo.com"
                                 << "ana@exemplo.com|bruno@exemplo.com|carla@exemplo.com";
        QTest::newRow("vírgula no nome") << "Silva, João <joao@exemplo.com>; ana@exemplo.com"
                                         << "Silva, João=joao@exemplo.com|ana@exemplo.com";
        QTest::newRow("entre aspas") << "\"Souza; Ana\" <ana@exemplo.com>" << "Souza; Ana=ana@exemplo.com";
        QTest::newRow("separador no fim") << "ana@exemplo.com;" << "ana@exemplo.com";
    }
    void recipientsSplitAtCommaAndSemicolon()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        testing::ProgramFolder folder;
        company("Ótica Visão", "loja@oticavisao.com.br");
        EmailDocument d;
        d.number = "0013";
        d.to << typed;
        d.subject = "Pedido";
        const EmailWritten w = writeEmailDocument(d, kWhen);
        QVERIFY(w.result.ok);
        QProcess py;
        py.start("python3", {"-c",
                             "import sys\n"
                             "from email import policy\n"
                             "from email.parser import BytesParser\n"
                             "m = BytesParser(policy=policy.default).parse(open(sys.argv[1], 'rb'))\n"
                             "print('|'.join((a.display_name + '=' if a.display_name else '') + a.addr_spec "
                             "for a in m['to'].addresses))\n",
                             w.path});
        QVERIFY(py.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), read);
    }

    // The price table to 150 customers with a long subject: every header line within the 998 bytes
    // the mail format allows, and a mail reader (Python's parser) reads 150 addresses and the
    // subject as typed; a comma in a name splits nothing, a ";" typed between two addresses does.
    void longHeadersAreFoldedAndReadBack()
    {
        testing::ProgramFolder folder;
        company("Ótica Visão", "loja@oticavisao.com.br");
        QList<EmailCustomer> customers;
        for (int i = 1; i < 150; ++i)
            customers.append({QString("CLIENTE %1").arg(i), QString("cliente.numero%1@exemplo.com.br").arg(i)});
        customers.append({"SILVA", QString::fromUtf8("Silva, João <joao@exemplo.com>")});
        const QString subject = QString::fromUtf8("Tabela de preços de dezembro, lentes e armações em promoção ").repeated(6).trimmed();
        const PriceTableSend sent = writePriceTable(customers, {{"ESTOJO", Money::fromReais(10), ""}}, subject, "Ótica Visão", kWhen);
        QVERIFY(sent.written.result.ok);
        const QByteArray bytes = readAll(sent.written.path);
        const QByteArray head = bytes.left(bytes.indexOf("\r\n\r\n"));
        for (const QByteArray& l : head.split('\n')) QVERIFY2(l.size() <= 998, l.left(80).constData());
        QVERIFY(!head.contains("\r\n\r\n"));

        const QString script = QStringLiteral(
            "import sys\n"
            "from email import policy\n"
            "from email.parser import BytesParser\n"
            "m = BytesParser(policy=policy.default).parse(open(sys.argv[1], 'rb'))\n"
            "a = m['bcc'].addresses\n"
            "print(len(a))\n"
            "print(a[-1].display_name + '|' + a[-1].addr_spec)\n"
            "print(m['subject'])\n");
        const auto parse = [&](const QString& path) {
            QProcess py;
            py.start("python3", {"-c", script, path});
            if (!py.waitForFinished(30000) || py.exitCode() != 0) return QStringList{QString::fromUtf8(py.readAllStandardError())};
            return QString::fromUtf8(py.readAllStandardOutput()).split('\n');
        };
        const QStringList read = parse(sent.written.path);
        QCOMPARE(read.value(0), QString("150"));
        QCOMPARE(read.value(1), QString::fromUtf8("Silva, João|joao@exemplo.com"));
        QCOMPARE(read.value(2), subject);

        // Plain ASCII subjects fold at their blanks and read back the same.
        const QString plain = QString("Lista de precos da loja para os clientes cadastrados ").repeated(30).trimmed();
        const QStringList again = parse(writePriceTable({{"A", "a@exemplo.com; b@exemplo.com"}, {"C", "c@exemplo.com"}},
                                                        {{"ESTOJO", Money::fromReais(10), ""}}, plain, "Ótica", kWhen)
                                            .written.path);
        QCOMPARE(again.value(0), QString("3"));
        QCOMPARE(again.value(2), plain);
    }

    // The sender folded as the other headers and read back by a mail reader; a shop without an
    // e-mail is named alone, never with an empty "<>".
    void senderFoldedAndNeverEmpty()
    {
        testing::ProgramFolder folder;
        const QString name = QString::fromUtf8("Ótica Visão Comércio de Lentes, Armações e Acessórios ").repeated(3).trimmed();
        EmailDocument d;
        d.number = "0012";
        d.to << "cliente@exemplo.com";
        d.subject = "Pedido";
        // The "From:" lines written, and the sender as a mail reader decodes it (RFC 2047: the blanks
        // between encoded words are no part of the name).
        const auto sender = [&](const QString& email, QByteArray* head) {
            company(name, email);
            const QByteArray bytes = readAll(writeEmailDocument(d, kWhen).path);
            *head = bytes.left(bytes.indexOf("\r\nTo:"));
            QProcess py;
            py.start("python3", {"-c",
                                 "import sys, email\n"
                                 "from email.header import decode_header, make_header\n"
                                 "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                                 "print(str(make_header(decode_header(m['From']))))\n",
                                 datafolder::file("E-mail/" + emailFileName("0012"))});
            py.waitForFinished(30000);
            return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
        };
        for (const QString& email : {QString("loja@oticavisao.com.br"), QString()}) {
            QByteArray head;
            const QString read = sender(email, &head);
            QCOMPARE(read, email.isEmpty() ? name : name + " <" + email + ">");
            QVERIFY(head.startsWith("From: "));
            QVERIFY(!head.contains("<>"));
            for (const QByteArray& l : head.split('\n')) QVERIFY2(l.size() <= 79, l.constData());   // 78 and the CR
        }
    }

    // The screen: lists, strike-outs, the refusals and "&Enviar" handing the document to the desktop.
    void screenSendsAndRefuses()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        shopData();
        QStringList opened;
        ui::setDesktopOpener([&](const QString& path) { opened << path; return true; });
        TABEMAL w;
        w.show();
        QCOMPARE(testing::textOf(&w, "NOME"), QString("Ótica Visão"));
        QCOMPARE(testing::gridColumn(&w, "Grid1", 0), (QStringList{"ANA <SOUZA>", "BRUNO & FILHOS"}));
        QCOMPARE(testing::gridColumn(&w, "Grid2", 0), (QStringList{"ARMAÇÃO AÇO", "ESTOJO", "LENTE <ANTIRREFLEXO>"}));
        QCOMPARE(testing::gridColumn(&w, "Grid2", 1), (QStringList{"150,00", "1.234,56", ",50"}));

        testing::click(&w, "Command20");
        QCOMPARE(prompts->last(), kNoSubject);
        QVERIFY(opened.isEmpty());
        testing::fill(&w, "A1", "Tabela");
        auto* products = testing::child<QTableWidget>(&w, "Grid2");
        emit products->cellDoubleClicked(1, 0);   // ESTOJO struck out
        testing::click(&w, "Command20");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened[0]).fileName(), QString("Documento nº TABELA.eml"));
        const QByteArray doc = joined(readAll(opened[0]));
        QVERIFY(doc.contains("0,50") && doc.contains("150,00") && !doc.contains("ESTOJO"));

        auto* customers = testing::child<QTableWidget>(&w, "Grid1");
        emit customers->cellDoubleClicked(0, 0);
        emit customers->cellDoubleClicked(0, 0);
        QCOMPARE(customers->rowCount(), 0);
        prompts->clear();
        testing::click(&w, "Command20");
        QCOMPARE(prompts->messages(), QStringList{kNoCustomers});
        QCOMPARE(opened.size(), 1);
        QVERIFY(w.isVisible());   // the screen stays open
    }

    void noProducts()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        company("Ótica", "loja@otica.com");
        db::Transaction tx(QStringLiteral("Cada.Mdb"));
        QVERIFY(db::insertRow(tx, "Cada.Mdb", "CADA", {{"CODIGO", "000001"}, {"A1", "ANA"}, {"A15", "ana@x.com"}}));
        QVERIFY(tx.commit().ok);
        ui::setDesktopOpener([](const QString&) { return true; });
        TABEMAL w;
        w.show();
        testing::fill(&w, "A1", "Tabela");
        testing::click(&w, "Command20");
        QCOMPARE(prompts->messages(), QStringList{kNoProducts});
        QVERIFY(!QDir(datafolder::path() + "/E-mail").exists());
    }
};

QTEST_MAIN(TestEmail)
#include "test_email.moc"

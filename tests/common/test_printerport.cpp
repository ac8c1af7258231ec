// Printer-port documents: the exact bytes, the raw hand-over to the print queue, and the file
// kept in the data folder when there is no printer.
#include "common/core/printerport.h"
#include "common/datafolder.h"
#include "common/format.h"
#include "common/testing/testing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace printerport;

class TestPrinterPort : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;

    // A stand-in for lp that records its arguments and the bytes it was given.
    QString fakeLp(const QString& dir, int exitCode = 0, int sleepSeconds = 0)
    {
        const QString path = dir + "/lp";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/args'\ncat > '%1/data'\nsleep %3\necho recusado >&2\nexit %2\n")
                    .arg(dir)
                    .arg(exitCode)
                    .arg(sleepSeconds)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        folder = std::make_unique<testing::ProgramFolder>();
        setCurrentQueue({});
    }
    void cleanup()
    {
        setSpoolProgram({});
        setCurrentQueue({});
        setTimeLimit(0);
        folder.reset();
    }

    void documentBytes()
    {
        Document d;
        d.line(Line().at(7, "Ótica").at(38, fmt::number(1234.5, "###,##0.00")).at(49, "15/05/2020"));
        d.line(Line().text("Preço").dc2().at(10, "X"));
        d.plainLine("€ –");
        d.line(fmt::removeAccents("Ação"));
        d.blankLines(2);
        d.cut();
        QByteArray want;
        // ESC and SI are columns 1 and 2.
        want += "\x1b\x0f" + QByteArray(4, ' ') + "\xd3tica" + QByteArray(26, ' ') + "1.234,50" + QByteArray(3, ' ')
                + "15/05/2020\r\n";
        want += "\x1b\x0fPre\xe7o\x12 X\r\n";  // DC2 is a byte of the line: column 8
        want += "\x80 \x96\r\n";
        want += "\x1b\x0f" "Acao\r\n";
        want += " \r\n \r\n";
        want += "\x1bi\r\n";
        QCOMPARE(d.bytes(), want);
    }

    // The price labels' line: code and price three times, each starting at its column.
    void priceLabelColumns()
    {
        const QString code = "000123", price = "1.234,50";
        Line l;
        for (int c : {7, 49, 92}) l.at(c, code).at(c == 7 ? 38 : c == 49 ? 81 : 123, price);
        Document d;
        d.line(l);
        const QByteArray b = d.bytes();
        QCOMPARE(b.count("\r\n"), 1);  // one line
        for (int c : {7, 49, 92}) QCOMPARE(b.mid(c - 1, code.size()), code.toLatin1());
        for (int c : {38, 81, 123}) QCOMPARE(b.mid(c - 1, price.size()), price.toLatin1());
        QCOMPARE(b.size(), 122 + price.size() + 2);
    }

    // A text that runs past the next column: that part starts at its column of a new line,
    // padded with blanks and no prefix; the columns after it keep their places on that line.
    void overrunStartsANewLine()
    {
        Document d;
        d.line(Line().at(7, "ARMACAO DE METAL DOURADO COM PLAQUETAS").at(38, "99,90").at(49, "X"));
        QByteArray want = "\x1b\x0f" + QByteArray(4, ' ') + "ARMACAO DE METAL DOURADO COM PLAQUETAS\r\n"
                          + QByteArray(37, ' ') + "99,90" + QByteArray(6, ' ') + "X\r\n";
        QCOMPARE(d.bytes(), want);
        // A column inside the prefix is passed already.
        QCOMPARE(Line().at(1, "A").str(), QStringLiteral("\r\nA"));
        QCOMPARE(Line::plain().at(1, "ABCDEFGH").at(5, "X").str(), QStringLiteral("ABCDEFGH\r\n    X"));
        QCOMPARE(Line::page().text("Preço").dc2().at(10, "X").str(), QStringLiteral("Preço\x12    X"));
        QCOMPARE(toWindows1252(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    }

    // Port documents go to the station's receipt printer ("LPT1" included), never to the page
    // printer that reports use; the receipt printer is a setting of the machine.
    void sentRawToTheReceiptPrinter()
    {
        QTemporaryDir dir;
        setSpoolProgram(fakeLp(dir.path()));
        setReceiptQueue("matricial");
        setCurrentQueue("laser");  // the page printer chosen for reports
        Document d;
        d.line("Cupom nº 1");
        const auto r = send(d, {}, "Cupom");
        QVERIFY(r.printed);
        QVERIFY(r.keptFile.isEmpty());
        QCOMPARE(readAll(dir.path() + "/data"), d.bytes());
        const QStringList args = QString::fromUtf8(readAll(dir.path() + "/args")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(args, (QStringList {"-s", "-o", "raw", "-d", "matricial", "-t", "Cupom"}));

        QVERIFY(send(d, "LPT1").printed);
        QVERIFY(readAll(dir.path() + "/args").contains("matricial"));

        // Remembered on this machine, apart from the shared data folder, across starts.
        QVERIFY(QFile::exists(datafolder::machinePath() + "/estacao.ini"));
        QVERIFY(!QFile::exists(datafolder::path() + "/estacao.ini"));
        QSettings ini(datafolder::machinePath() + "/estacao.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("impressoras/cupons").toString(), QString("matricial"));
        setReceiptQueue({});
        QVERIFY(receiptQueue().isEmpty());
    }

    // Nothing printed, the document kept and the message saying why, in Portuguese only.
    void keptWhenNotPrinted_data()
    {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("lp");  // "fails", "missing", "hangs"
        QTest::addColumn<QString>("cause");
        QTest::newRow("no receipt printer") << "" << "fails" << "Nenhuma impressora de cupons foi escolhida nesta estação.";
        QTest::newRow("queue refuses") << "matricial" << "fails"
                                       << "Não foi possível imprimir: a impressora matricial não aceitou o documento.";
        QTest::newRow("no lp program") << "matricial" << "missing"
                                       << "Não foi possível imprimir: o programa de impressão (lp) não pôde ser iniciado.";
        QTest::newRow("print system hangs") << "matricial" << "hangs"
                                            << "Não foi possível imprimir: o sistema de impressão não respondeu em 1 segundos.";
    }
    void keptWhenNotPrinted()
    {
        QFETCH(QString, receipt);
        QFETCH(QString, lp);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        setSpoolProgram(lp == "missing" ? dir.path() + "/nao-existe" : fakeLp(dir.path(), 1, lp == "hangs" ? 30 : 0));
        setReceiptQueue(receipt);
        setTimeLimit(1000);
        Document d;
        d.line("Recibo: R$ 10,00");
        QElapsedTimer clock;
        clock.start();
        const auto r = send(d, {}, "Recibo");
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!r.printed);
        const QStringList kept = QDir(datafolder::path() + "/Impressos").entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString path = datafolder::path() + "/Impressos/" + kept.first();
        QCOMPARE(r.keptFile, path);
        QCOMPARE(readAll(path), d.bytes());
        QCOMPARE(r.message, cause + " O documento foi guardado em " + QDir::toNativeSeparators(path));
        QVERIFY(!r.message.contains("recusado"));  // lp's own words stay out
    }
};

QTEST_MAIN(TestPrinterPort)
#include "test_printerport.moc"

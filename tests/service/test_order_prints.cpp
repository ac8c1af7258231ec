// The papers of a service order without a window: the text receipt and label bytes, the fills of
// the receipt, order forms and individual print (one instance's rows, another's untouched), the
// observations, and the period lists with their selections, bounds and totals.
#include "common/core/instance.h"
#include "common/db.h"
#include "common/testing/reports.h"
#include "common/testing/testing.h"
#include "orderfixtures.h"
#include "orders/core/documents.h"
#include "service/core/printing.h"

#include <QTest>

using namespace service;
using namespace testing;

namespace {

using servicetests::exec;

// ESC SI, which switches ESC/P printers to condensed type. The expected bytes are built with it
// line by line, so a line that lost its prefix shows as a difference.
const QByteArray kPrefix("\x1b\x0f");

// Built by hand, so the text papers can be checked without any database. The notes hold the
// receipt's text first and the order form's second; the tests tell them apart by "Retirar" and
// "Garantia".
PrintHeading heading()
{
    PrintHeading h;
    h.company.nome = "Ótica Central";
    h.company.endereco = "Rua XV, 10";
    h.company.site = "www.otica.com.br";
    h.company.bairro = "Centro";
    h.company.cidade = "Santos";
    h.company.uf = "SP";
    h.company.fone = "13 3222-1000";
    h.company.fax = "13 3222-1001";
    h.company.cnpj = "12.345.678/0001-90";
    h.notes = {"Retirar em 30 dias.", "Garantia de 90 dias."};
    return h;
}

// The order as the opening screen would hand it over, keyed by field name. The serial O15 is
// present but empty, which the receipt has to cope with; tests that need a serial set it on their
// copy.
OrderTexts shownOrder(const QString& number = QStringLiteral("00001"))
{
    return {{"CODIGO", number}, {"O1", "José Araújo"}, {"O2", "10/12/2026"}, {"O4", "13 99999-0000"},
            {"O6", "Av. Ana Costa, 5"}, {"O11", "BALCÃO"}, {"O13", "IMPRESSORA"}, {"O14", "EPSON"},
            {"O15", ""}, {"O16", "Não liga"}, {"O19", "Santos"}, {"O20", "SP"}, {"O22", "CABO"},
            {"Text1", "LX-300"}, {"SERVI", "Troca da fonte"}};
}

// Saves through the same call as the opening screen and returns the number it was given. The fills
// refuse an order that is not stored, so tests that expect a paper call this first and build their
// texts with the returned number. A failed save is only logged here.
QString storeOrder(OrderTexts f = shownOrder())
{
    f.remove("CODIGO");  // the next number is taken at the save
    const OpeningSaved s = saveOpening(f, orders::kNetworkMode, false);
    if (!s.result) qWarning("%s", qPrintable(s.result.message));
    return s.number;
}

// Reads back only the rows of the running instance, in the order they were inserted, which is how
// the tests match rows with part lines and order numbers. The table name is put into the SQL
// because a bound value cannot stand for one. The read is dereferenced unchecked, so file and
// table must exist.
QList<QVariantMap> rows(const QString& file, const QString& table)
{
    return *db::selectRows(file, QStringLiteral("SELECT * FROM %1 WHERE INSTANCE = ? ORDER BY rowid").arg(table),
                           {workrows::instanceId()});
}

// The result stays text, so counts are compared with strings such as "1".
QString count(const QString& file, const QString& sql) { return db::selectText(file, sql); }

// Plants a row under the instance "outra". A fill that cleared the whole table instead of its own
// rows would remove it, and the counts at the end of the tests would drop to 0.
void otherStationRow(const QString& file, const QString& table)
{
    exec(file, QStringLiteral("INSERT INTO %1 (INSTANCE, CODIGO) VALUES ('outra', '99999')").arg(table));
}

// A closing sheet with as many part lines as asked; with 0 the list stays empty. The totals are
// fixed and do not follow the lines: three lines add up to 140,00 while parts stays 50,50, so a
// printed 50,50 can only come from the sheet's own field.
ClosingSheet sheet(const QString& number, int parts)
{
    ClosingSheet s;
    s.number = number;
    s.header = shownOrder(number);
    s.header["Text3"] = "LX-300";
    s.header["O18"] = "apto 2";
    s.technician = "CARLOS";
    s.newPosition = "Executado";
    s.total = Money::fromCents(15050);
    s.parts = Money::fromCents(5050);
    s.hours = 1.5;
    for (int i = 1; i <= parts; ++i)
        s.partLines << PartLine{double(i), QString("P%1").arg(i), QString("Peça %1").arg(i), "UN",
                                Money::fromCents(1000 * i), Money::fromCents(1000 * i * i)};
    return s;
}

// Writes straight into the order file instead of saving through the opening, so that a test
// chooses the number, both dates and the position itself. Dates are given as yyyy-MM-dd.
void periodOrder(const QString& code, const QString& customer, const QString& opened, const QString& closed = {},
                 const QString& position = "Aberta", const QString& technician = {}, const QString& type = "BALCÃO")
{
    // An empty closing date is stored as NULL, the state of an order never closed, which a list by
    // closing date must leave out.
    exec(kOrderFile,
         "INSERT INTO OS (CODIGO, O1, O2, O12, O21, T3, O11, O13, O23) VALUES (?, ?, ?, ?, ?, ?, ?, 'IMPRESSORA', '10:00')",
         {code, customer, opened, closed.isEmpty() ? QVariant() : QVariant(closed), position, technician, type});
}

} // namespace

// The text papers are checked as bytes from values in memory. The fills write work rows to a
// database, so their tests create a ProgramFolder, store orders, run the fill and read the rows
// back through rows(); some also render a report from them.
class TestOrderPrints : public QObject {
    Q_OBJECT
private slots:
    // The 49 lines exactly, each with ESC SI: an empty serial leaves "Numero Serie: " alone, the
    // city and state two blanks apart, accents of the values kept (Windows-1252).
    void textReceiptBytes()
    {
        const PrintHeading h = heading();
        // The date is handed over without separators, and the receipt is expected to print
        // 10122026 as 10/12/2026.
        const QByteArray got = receiptText(shownOrder("00007"), "10122026", h).bytes();
        const QString dashes(40, '-');
        QStringList lines = {" ", dashes, "Ótica Central", "Rua XV, 10", "Santos", "13 3222-1000", dashes,
                             "          COMPROVANTE DE ENTREGA", "             NUMERO: 00007", dashes,
                             "Data: 10/12/2026", "Cliente: José Araújo", "Endereco: Av. Ana Costa, 5",
                             "Cidade: Santos  SP", "Telefone: 13 99999-0000", dashes, "Tipo: BALCÃO", dashes,
                             "Equipamento: IMPRESSORA", "Numero Serie: ", "Marca: EPSON", "Modelo: LX-300",
                             "Acessorios: CABO", dashes, "Problema Reclamado: ", "Não liga", dashes, "Observacoes: ",
                             "Retirar em 30 dias.", dashes};
        for (int i = 31; i <= 35; ++i) lines << "";
        lines << "     ------------------------------    " << "             Ass. Responsavel";
        for (int i = 38; i <= 49; ++i) lines << "";
        // Checks the expectation itself first, so a miscounted list is not mistaken for a wrong
        // receipt.
        QCOMPARE(lines.size(), 49);
        QByteArray want;
        // Blank lines carry the prefix too: an empty one is ESC SI CR LF. The text is converted to
        // Windows-1252, where an accented letter takes one byte, not the two of UTF-8.
        for (const QString& l : lines) want += kPrefix + printerport::toWindows1252(l) + "\r\n";
        QCOMPARE(got, want);
    }

    // A complaint and observations typed on several lines end each line with CR LF, as the
    // document's own lines do: no bare LF (or CR) reaches the printer.
    void multiLineValuesEndEachLineWithCrLf()
    {
        PrintHeading h = heading();
        h.notes.receipt = "Retirar em 30 dias.\nTrazer o comprovante.";
        OrderTexts o = shownOrder("00007");
        // Together with the bare LF in the observations this covers the three line ends a value
        // may hold: CR LF, CR alone and LF alone.
        o["O16"] = "Não liga\r\nFaz ruído\rCheiro de queimado";
        const QByteArray got = receiptText(o, "10122026", h).bytes();
        // A value on several lines is still one line of the document: the prefix stands before its
        // first line only, and the inner lines follow without one.
        QVERIFY(got.contains(kPrefix + printerport::toWindows1252("Não liga\r\nFaz ruído\r\nCheiro de queimado") + "\r\n"));
        QVERIFY(got.contains(kPrefix + "Retirar em 30 dias.\r\nTrazer o comprovante.\r\n"));
        // If every LF belongs to a CR LF pair the two counts agree, and the next line asks the
        // same of every CR. One bare character of either kind makes its comparison fail.
        QCOMPARE(got.count('\n'), got.count("\r\n"));
        QCOMPARE(got.count('\r'), got.count("\r\n"));
    }

    // Number, serial, equipment and customer with ESC SI; two lines of one blank without it.
    void labelBytes()
    {
        OrderTexts o = shownOrder("00012");
        o["O15"] = "SN-77";
        // The first CR LF of the last literal ends the customer's line; the two lines of one blank
        // come after it.
        const QByteArray want = kPrefix + "00012\r\n" + kPrefix + "SN-77\r\n" + kPrefix + "IMPRESSORA\r\n" + kPrefix +
                                printerport::toWindows1252("José Araújo") + "\r\n \r\n \r\n";
        QCOMPARE(labelText(o).bytes(), want);
    }

    // "03>" fills model 1's row (servi empty), which the back side then reads; "06>" alone fills
    // servi; each fill leaves one row of this instance and another station's rows untouched; an
    // order not stored is refused and the table stays as it was.
    void orderFormFills()
    {
        ProgramFolder folder;
        const QString number = storeOrder();
        otherStationRow(kOrderPrintFile, kOrderPrintTable);
        const OrderTexts shown = shownOrder(number);
        // The time is handed in rather than read from the clock, so O23 can be checked exactly.
        // The single digits of 9:05:07 must come out padded.
        QVERIFY(fillOrderPaper(OrderPaper::Model1, shown, "10/12/2026", heading(), QTime(9, 5, 7)).ok);
        auto r = rows(kOrderPrintFile, kOrderPrintTable);
        QCOMPARE(r.size(), 1);
        QCOMPARE(db::text(r[0], "CODIGO"), number);
        QCOMPARE(db::text(r[0], "XT1"), QString("LX-300"));
        QCOMPARE(db::text(r[0], "servi"), QString());
        QCOMPARE(db::text(r[0], "O23"), QString("09:05:07"));
        QCOMPARE(db::text(r[0], "A2"), QString("Garantia de 90 dias."));
        QCOMPARE(db::text(r[0], "CIDADE"), QString("CNPJ: 12.345.678/0001-90   Cidade: Santos    UF.: SP"));
        QCOMPARE(db::text(r[0], "END"), QString("Rua XV, 10   www.otica.com.br  Centro"));
        // The back side prints this instance's last fill: model 1's row.
        report::Request back;
        // The request names only the layout and the file, so what the back side prints depends on
        // the fill before it. Model 1 therefore has to be filled first.
        back.layout = "verso";
        back.file = kOrderPrintFile;
        QVERIFY(reportText(back).contains("Garantia de 90 dias."));

        // The same instance fills again: still one row afterwards means the new row took the place
        // of model 1's.
        QVERIFY(fillOrderPaper(OrderPaper::Model3, shown, "10/12/2026", heading(), QTime(9, 6)).ok);
        r = rows(kOrderPrintFile, kOrderPrintTable);
        QCOMPARE(r.size(), 1);
        QCOMPARE(db::text(r[0], "servi"), QString("Troca da fonte"));
        QCOMPARE(count(kOrderPrintFile, "SELECT COUNT(*) FROM IMPEOS2 WHERE INSTANCE = 'outra'"), QString("1"));

        // The row checked next still holds model 3's servi text, which shows that a refused fill
        // does not clear the earlier paper.
        const db::Result refused = fillOrderPaper(OrderPaper::Model2, shownOrder("00999"), "", heading(), QTime());
        QCOMPARE(refused.message, kOrderNotFound);
        QCOMPARE(db::text(rows(kOrderPrintFile, kOrderPrintTable)[0], "servi"), QString("Troca da fonte"));

        otherStationRow(kReceiptPrintFile, kReceiptPrintTable);
        // The graphic receipt has a file and table of its own. It takes the date without
        // separators, as the text receipt does, but must store it with slashes.
        QVERIFY(fillOrderPaper(OrderPaper::GraphicReceipt, shown, "10122026", heading(), QTime(9, 0)).ok);
        r = rows(kReceiptPrintFile, kReceiptPrintTable);
        QCOMPARE(r.size(), 1);
        QCOMPARE(db::text(r[0], "O2"), QString("10/12/2026"));
        QCOMPARE(db::text(r[0], "T1"), QString("LX-300"));
        QCOMPARE(db::text(r[0], "XX"), QString("Retirar em 30 dias."));
        QCOMPARE(count(kReceiptPrintFile, "SELECT COUNT(*) FROM IMPEOS WHERE INSTANCE = 'outra'"), QString("1"));
    }

    // Confirming stores by key "1", adding the row the installation should have laid out; the
    // next order form carries the new texts.
    void observationsReachTheNextForm()
    {
        ProgramFolder folder;
        QCOMPARE(count(kObservationsFile, "SELECT COUNT(*) FROM C17 WHERE CODIGO = '1'"), QString("1"));
        // With the row gone the texts read as empty and the read does not fail.
        exec(kObservationsFile, "DELETE FROM C17");
        QCOMPARE(printObservations()->orderForm, QString());
        // The first store has to add the missing row and the second has to find it again; a second
        // insert would make the count below 2.
        QVERIFY(storeObservations({"Recibo novo", "Ordem nova"}).ok());
        QVERIFY(storeObservations({"Recibo novo", "Ordem nova\nsegunda linha"}).ok());
        QCOMPARE(count(kObservationsFile, "SELECT COUNT(*) FROM C17"), QString("1"));
        // Read after the stores, because the fill uses the heading it is given: one taken earlier
        // would still carry the old texts.
        const auto h = printHeading();
        QVERIFY(h.ok());
        QCOMPARE(h->notes.orderForm, QString("Ordem nova\nsegunda linha"));
        const QString number = storeOrder();
        QVERIFY(fillOrderPaper(OrderPaper::Model2, shownOrder(number), "", *h, QTime(8, 0)).ok);
        QCOMPARE(db::text(rows(kOrderPrintFile, kOrderPrintTable)[0], "A2"), QString("Ordem nova\nsegunda linha"));
        QCOMPARE(db::text(rows(kOrderPrintFile, kOrderPrintTable)[0], "A1"), QString("Recibo novo"));
    }

    // No parts: one row without line fields; three parts: three rows each repeating the header;
    // an empty warranty leaves T16 unset; an unknown order leaves the table as it was.
    void individualPrint()
    {
        ProgramFolder folder;
        const QString number = storeOrder();
        otherStationRow(kOrderPrintFile, kOrderPrintTable);
        // Even without parts a row is needed, since the header fields are printed from it. The
        // warranty and line fields must be NULL, not empty text.
        QVERIFY(fillIndividualPrint(sheet(number, 0), "10/12/2026", "", "ORD. DE SERVIÇO", heading()).ok);
        auto r = rows(kOrderPrintFile, kOrderPrintTable);
        QCOMPARE(r.size(), 1);
        QVERIFY(r[0].value("T16").isNull());
        QVERIFY(r[0].value("T6").isNull());
        QCOMPARE(db::text(r[0], "CIDADE"), QString("Santos  SP"));
        // Street and complement are joined by two blanks, as city and state are. The amounts below
        // use a decimal comma: 15050 cents become 150,50 and 1.5 hours become 1,5.
        QCOMPARE(db::text(r[0], "O6"), QString("Av. Ana Costa, 5  apto 2"));
        QCOMPARE(db::text(r[0], "T15"), QString("150,50"));
        QCOMPARE(db::text(r[0], "T25"), QString("50,50"));
        QCOMPARE(db::text(r[0], "T17"), QString("1,5"));

        QVERIFY(fillIndividualPrint(sheet(number, 3), "10/12/2026", "10/03/2027", "O.S. ESPECIAL", heading()).ok);
        r = rows(kOrderPrintFile, kOrderPrintTable);
        QCOMPARE(r.size(), 3);
        // The rows must follow the order of the part lines: row 0 holds P1 with item 1, row 2
        // holds P3 with item 3.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(db::text(r[i], "CODIGO"), number);
            QCOMPARE(db::text(r[i], "O1"), QString("José Araújo"));
            QCOMPARE(db::text(r[i], "TT"), QString("O.S. ESPECIAL"));
            QCOMPARE(db::text(r[i], "T16"), QString("10/03/2027"));
            QCOMPARE(db::text(r[i], "T7"), QString("P%1").arg(i + 1));
            QCOMPARE(db::text(r[i], "T6"), QString::number(i + 1));
        }
        QCOMPARE(db::text(r[2], "T12"), QString("90,00"));

        // The three rows of the previous print must survive the refusal, as with the order forms.
        QCOMPARE(fillIndividualPrint(sheet("00999", 1), "", "", "X", heading()).message, kOrderNotFound);
        QCOMPARE(rows(kOrderPrintFile, kOrderPrintTable).size(), 3);
        QCOMPARE(count(kOrderPrintFile, "SELECT COUNT(*) FROM IMPEOS2 WHERE INSTANCE = 'outra'"), QString("1"));

        // The individual print renders its header, lines and title.
        report::Request run;
        run.layout = "OS2";
        run.file = kOrderPrintFile;
        const QString text = reportText(run);
        QVERIFY2(text.contains("O.S. ESPECIAL") && text.contains("Peça 3"), qPrintable(text));
    }

    void defaultPeriodIsTheMonthUpToToday()
    {
        // An ordinary day gives the first of its month up to that day. On the first of January
        // both ends are the same day, and the start does not slip into the previous month or year.
        QCOMPARE(defaultPeriod(QDate(2026, 12, 15)), std::make_pair(QDate(2026, 12, 1), QDate(2026, 12, 15)));
        QCOMPARE(defaultPeriod(QDate(2027, 1, 1)), std::make_pair(QDate(2027, 1, 1), QDate(2027, 1, 1)));
    }

    void periodReports_data()
    {
        // The report travels as an int and is cast back to PeriodReport in the test. The codes are
        // those expected from the five orders that periodReports() creates.
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("byClosing");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("heading");
        const QString title = "RELATÓRIO DE O.S. POR PERÍODO";
        // Orders 00001 and 00003 were opened on the two bounds, 1 and 15 December. 00004 misses
        // the period by one day after it and 00005 by one day before it.
        QTest::newRow("all, both bounds included") << int(PeriodReport::All) << "" << "" << false
                                                   << QStringList{"00001", "00002", "00003"} << title;
        QTest::newRow("LOJA is not LOJA CENTRO") << int(PeriodReport::Customer) << "LOJA" << "" << false
                                                 << QStringList{"00001"} << title + " E CLIENTE: LOJA";
        // Order 00005 was opened on 30 November and closed on 15 December, so it appears only when
        // the period is read against the closing date.
        QTest::newRow("customer and position by closing")
            << int(PeriodReport::CustomerPosition) << "LOJA" << "Executado" << true << QStringList{"00005"}
            << "RELATÓRIO DE O.S. POR PERÍODO, CLIENTE E POSIÇÃO: Executado  -  LOJA";
        QTest::newRow("by closing leaves out orders never closed")
            << int(PeriodReport::All) << "" << "" << true << QStringList{"00002", "00005"} << title;
        QTest::newRow("technician") << int(PeriodReport::Technician) << "ANA" << "" << false << QStringList{"00003"}
                                    << title + " E TÉCNICO: ANA";
        // The empty heading means that the test does not compare it. The rows are expected in
        // number order although their positions alternate, so the grouping is left to the rendered
        // report.
        QTest::newRow("grouped by position") << int(PeriodReport::ByPosition) << "" << "" << false
                                             << QStringList{"00001", "00002", "00003"} << "";
    }

    // The selections compare whole texts; the period reads both bounds as dates; an order with no
    // OS2 row has an empty total; another station's rows stay.
    void periodReports()
    {
        QFETCH(int, report);
        QFETCH(QString, selection);
        QFETCH(QString, position);
        QFETCH(bool, byClosing);
        QFETCH(QStringList, codes);
        QFETCH(QString, heading);
        ProgramFolder folder;
        periodOrder("00001", "LOJA", "2026-12-01");
        periodOrder("00002", "LOJA CENTRO", "2026-12-10", "2026-12-12", "Executado", "CARLOS");
        periodOrder("00003", "MARIA", "2026-12-15", {}, "Aberta", "ANA");
        periodOrder("00004", "LOJA", "2026-12-16");
        periodOrder("00005", "LOJA", "2026-11-30", "2026-12-15", "Executado", "CARLOS");
        // Two closing rows for one order: it must still be listed once, with the first amount. T15
        // is stored in ten-thousandths, so 1234500 prints as 123,45. The other orders get no row,
        // hence no total.
        exec(kClosingFile, "INSERT INTO OS2 (CODIGO, T15) VALUES ('00002', 1234500), ('00002', 99)");
        otherStationRow(kPeriodPrintFile, kPeriodPrintTable);

        PeriodRequest rq;
        rq.report = PeriodReport(report);
        rq.selection = selection;
        rq.position = position;
        rq.byClosing = byClosing;
        rq.from = QDate(2026, 12, 1);
        rq.to = QDate(2026, 12, 15);
        rq.companyName = "Ótica Central";
        const PeriodFill f = fillPeriodReport(rq);
        QVERIFY2(f.result.ok, qPrintable(f.result.message));
        QVERIFY(f.missing.isEmpty());
        const auto r = rows(kPeriodPrintFile, kPeriodPrintTable);
        QStringList got;
        for (const auto& row : r) got << db::text(row, "CODIGO");
        QCOMPARE(got, codes);
        for (const auto& row : r) {
            QCOMPARE(db::text(row, "DI"), QString("01/12/2026"));
            QCOMPARE(db::text(row, "DF"), QString("15/12/2026"));
            QCOMPARE(db::text(row, "EMPE"), QString("Ótica Central"));
            if (!heading.isEmpty()) QCOMPARE(db::text(row, "POSICAO"), heading);
            const QString code = db::text(row, "CODIGO");
            // An order without a closing row has a NULL total, which is not the same as 0,00.
            if (code == "00002") QCOMPARE(db::text(row, "T15"), QString("123,45"));
            else QVERIFY(row.value("T15").isNull());
        }
        QCOMPARE(count(kPeriodPrintFile, "SELECT COUNT(*) FROM Rela WHERE INSTANCE = 'outra'"), QString("1"));
    }

    // Option 05 on the positions' own orders: the position first, then the customer.
    void customerAndPositionHeading()
    {
        ProgramFolder folder;
        // The two orders differ only in position, so a filter on customer and date alone would
        // list both.
        periodOrder("00001", "LOJA", "2026-12-03", {}, "Executado");
        periodOrder("00002", "LOJA", "2026-12-03", {}, "Aberta");
        const PeriodFill f = fillPeriodReport({PeriodReport::CustomerPosition, "LOJA", "Executado", false,
                                               QDate(2026, 12, 1), QDate(2026, 12, 31), "X"});
        QVERIFY(f.result.ok);
        const auto r = rows(kPeriodPrintFile, kPeriodPrintTable);
        QCOMPARE(r.size(), 1);
        QCOMPARE(db::text(r[0], "POSICAO"),
                 QString("RELATÓRIO DE O.S. POR PERÍODO, CLIENTE E POSIÇÃO: Executado  -  LOJA"));
        QCOMPARE(db::text(r[0], "DATA"), QString("03/12/2026"));
    }

    void missingSelection_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer") << int(PeriodReport::Customer) << "" << "Selecione o cliente antes.";
        // With both choices missing the customer is asked for first; the next row gives the
        // customer, and only then is the position asked for.
        QTest::newRow("customer first") << int(PeriodReport::CustomerPosition) << "" << "Selecione o cliente antes.";
        QTest::newRow("then position") << int(PeriodReport::CustomerPosition) << "LOJA" << "Selecione a posição antes.";
        QTest::newRow("position") << int(PeriodReport::Position) << "" << "Selecione a posição antes.";
        QTest::newRow("technician") << int(PeriodReport::Technician) << "" << "Selecione o técnico antes.";
        QTest::newRow("type") << int(PeriodReport::Type) << "" << "Selecione o tipo antes.";
    }

    // A missing selection: its message, this instance's rows emptied, nothing listed.
    void missingSelection()
    {
        QFETCH(int, report);
        QFETCH(QString, selection);
        QFETCH(QString, message);
        ProgramFolder folder;
        periodOrder("00001", "LOJA", "2026-12-03");
        // A complete fill first leaves one row. Without it, finding no rows at the end would not
        // show that the incomplete request emptied the list. The order papers differ here: their
        // refusal keeps the old rows.
        QVERIFY(fillPeriodReport({PeriodReport::All, {}, {}, false, QDate(2026, 12, 1), QDate(2026, 12, 31), "X"}).rows == 1);
        const PeriodFill f =
            fillPeriodReport({PeriodReport(report), selection, {}, false, QDate(2026, 12, 1), QDate(2026, 12, 31), "X"});
        QCOMPARE(f.missing, message);
        QCOMPARE(rows(kPeriodPrintFile, kPeriodPrintTable).size(), 0);
    }

    // The grouped list renders one group per position with its rows.
    void groupedListRendersGroups()
    {
        ProgramFolder folder;
        // The positions alternate on purpose: order 00003 has to be printed ahead of 00002 to join
        // 00001 in its group.
        periodOrder("00001", "LOJA", "2026-12-03", {}, "Aberta");
        periodOrder("00002", "MARIA SILVA", "2026-12-04", {}, "Executado");
        periodOrder("00003", "JOÃO", "2026-12-05", {}, "Aberta");
        QVERIFY(fillPeriodReport({PeriodReport::ByPosition, {}, {}, false, QDate(2026, 12, 1), QDate(2026, 12, 31),
                                  "Ótica Central"})
                    .result.ok);
        report::Request run;
        run.layout = "R20X";
        run.file = kPeriodPrintFile;
        const QString text = reportText(run);
        QVERIFY2(text.contains("Posição: Aberta") && text.contains("Posição: Executado"), qPrintable(text));
        // The places in the text must rise in the order Aberta, JOÃO, Executado, MARIA SILVA. A
        // report that kept the order of entry would print MARIA SILVA before JOÃO and fail.
        QVERIFY(text.indexOf("Posição: Aberta") < text.indexOf("JOÃO"));
        QVERIFY(text.indexOf("JOÃO") < text.indexOf("Posição: Executado"));
        QVERIFY(text.indexOf("Posição: Executado") < text.indexOf("MARIA SILVA"));
    }
};

QTEST_MAIN(TestOrderPrints)
#include "test_order_prints.moc"

// Customer imports: the spreadsheet (committed fixture dados1.xls, sheet Plan1) and the import
// database's rows (a fake table: no Jet file can be made here), counts, progress and stops.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "registries/core/customer.h"
#include "registries/core/customer_import.h"
#include "registries/ui/importa2.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace registries;

namespace {

// OTICA_FIXTURES has to be a string literal macro, because it is joined to the file name at
// compile time. Tests read this file in place or copy it to a program folder, and never write to
// it.
const QString kSheet = QStringLiteral(OTICA_FIXTURES "/dados1.xls");

QVariantMap customerRow(const QString& code)
{
    // An unknown code gives an empty map, so a comparison of its values fails the test instead of
    // dereferencing an empty optional. An isNull() check would pass on that map too, so it needs
    // another check that shows the customer exists.
    return customerByCode(code).value_or(QVariantMap{});
}

SourceTable fakeTable(const QList<QVariantMap>& rows)
{
    // numberColumns stays empty, so amounts are read as text columns unless the test adds the
    // column's name to it.
    SourceTable t;
    t.ok = true;
    t.rows = rows;
    return t;
}

QVariantMap source(const QString& key, const QVariant& name, const QString& state = {}, const QString& city = {})
{
    // State and city are left out of the row when empty, as a column with no value would be. The
    // fixed date and amount below can both be read, so a test's unread count comes only from the
    // fields it overwrites.
    QVariantMap r;
    r["a1"] = key;
    r["a3"] = name;
    if (!state.isEmpty()) r["a6"] = state;
    if (!city.isEmpty()) r["a5"] = city;
    r["a2"] = "15/03/2020";
    r["a22"] = "1500,00";
    return r;
}

} // namespace

// Slots that save or count customers open their own ProgramFolder first. Their counts and codes
// such as 0001 are absolute, and hold only because the registry starts empty.
class TestCustomerImport : public QObject {
    Q_OBJECT
private slots:
    void sheetIsReadByColumnNames()
    {
        const SourceTable t = readXlsSheet(kSheet, "Plan1");
        QVERIFY2(t.ok, qPrintable(t.error));
        QCOMPARE(t.rows.size(), 6);
        const QVariantMap ana = t.rows[1];
        QCOMPARE(ana.value("nomerazao").toString(), QStringLiteral("Ana d'Ávila"));
        QCOMPARE(ana.value("telefone1").toString(), QString("1132221111"));  // a number as its digits
        QCOMPARE(ana.value("cep").toString(), QString("1010000"));
        // A number with a fraction is written with a decimal comma, not a point.
        QCOMPARE(t.rows[5].value("telefone1").toString(), QString("12,5"));

        // A sheet name that the workbook lacks is a failure, not a successful read with no rows.
        QVERIFY(!readXlsSheet(kSheet, "Plan9").ok);
        const SourceTable missing = readXlsSheet("/nao/existe/dados1.xls", "Plan1");
        QVERIFY(!missing.ok);
        QVERIFY(missing.error.contains("dados1.xls"));
    }

    void sheetImportAddsNamedRowsWithConsecutiveCodes()
    {
        testing::ProgramFolder folder;
        CustomerForm f;
        f["A1"] = "Já cadastrado";
        // The code is set far above the number of customers, so the test can tell that new codes
        // follow the highest one stored: 0042 and 0043, where a count would give 0002.
        f["CODIGO"] = "0041";
        QVERIFY(saveCustomer(f, {}).result.ok);

        QList<int> seen;
        // The callback's return value decides whether the import goes on; true lets it run to the
        // end.
        const ImportOutcome o = importFromSheetRows(readXlsSheet(kSheet, "Plan1"), [&](int done, int, const QString&) {
            seen << done;
            return true;
        });
        QVERIFY(o.result.ok);
        QCOMPARE(o.read, 6);
        QCOMPARE(o.added, 2);
        QCOMPARE(o.skipped, 4);
        QCOMPARE(o.lastCode, QString("0043"));
        // Progress counts rows read, skipped ones included: 2 added and 4 skipped end at 6.
        QCOMPARE(seen.last(), 6);
        const QVariantMap ana = customerRow("0042");
        QCOMPARE(ana.value("A1").toString(), QStringLiteral("Ana d'Ávila"));
        QCOMPARE(ana.value("A2").toString(), QString("Aninha"));
        QCOMPARE(ana.value("A4").toString(), QString("1132221111"));
        QCOMPARE(ana.value("A5").toString(), QString("(11) 9999-0000"));
        QCOMPARE(ana.value("A10").toString(), QString("10"));
        QCOMPARE(ana.value("A15").toString(), QString("ana@x.com"));
        QCOMPARE(ana.value("A36").toString(), QString("Cliente antiga"));
        QCOMPARE(ana.value("A26").toString(), QString("CLIENTE"));
        // Customers from the sheet get the day of the import here, while those from the import
        // database keep the date in a2.
        QCOMPARE(ana.value("A3").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(customerRow("0043").value("A1").toString(), QString("Bruno 50%"));
        QCOMPARE(customerRow("0043").value("A13").toString(), QString("sp"));  // as typed

        // No duplicate check: a second run adds them again.
        QCOMPARE(importFromSheetRows(readXlsSheet(kSheet, "Plan1")).added, 2);
        // One typed customer and two runs of two rows each.
        QCOMPARE(customerCount(), 5);
    }

    void importScreenShowsTheSheetAndImports()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        // The copy must come before the screen is built: the grid is already filled when the
        // constructor returns.
        QVERIFY(QFile::copy(kSheet, folder.path() + "/dados1.xls"));
        importa2 screen;
        auto* grid = screen.findChild<QTableWidget*>("DBGrid1");
        // The grid shows the rows as read, so the four that the import will skip are in it too.
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Nome - Razão Social"));
        screen.findChild<QAbstractButton*>("Command1")->click();
        QVERIFY(prompter->last().startsWith("Importação realizada."));
        QVERIFY(prompter->last().contains(QStringLiteral("2 cliente(s) incluído(s) de 6 linha(s) lida(s).")));
        QCOMPARE(screen.findChild<QLabel*>("CD")->text(), QString("3"));
        QCOMPARE(customerCount(), 2);
    }

    // The 39-byte damaged file kept as a fixture, taken for dados1.xls: said, nothing imported.
    void damagedSheetImportsNothing()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        const QString damaged = QStringLiteral(OTICA_FIXTURES "/danificado.xls");
        // Makes sure the fixture is still the damaged file; a readable one in its place would make
        // the checks below meaningless.
        QCOMPARE(QFileInfo(damaged).size(), 39);
        QVERIFY(QFile::copy(damaged, folder.path() + "/dados1.xls"));
        const QString said = QStringLiteral("O arquivo dados1.xls está danificado ou não é uma planilha.");
        importa2 screen;
        QCOMPARE(screen.findChild<QTableWidget*>("DBGrid1")->rowCount(), 0);
        // The reason is on the screen as soon as it opens; the click below repeats it in a message
        // and adds that nothing was imported.
        QCOMPARE(screen.findChild<QLabel*>("Data1")->text(), said);
        screen.findChild<QAbstractButton*>("Command1")->click();
        QCOMPARE(prompter->last(), said + QStringLiteral("\nNenhum cliente foi importado."));
        QCOMPARE(customerCount(), 0);
        QVERIFY(!readJetTable(damaged, "tabela").ok);
    }

    // The reader dies by a signal or never answers (stand-ins for a library that reads out of
    // bounds or loops on a damaged file): the file reads as damaged, the program goes on.
    void readerCrashOrSilenceReadsAsDamaged()
    {
        testing::ProgramFolder folder;
        QTemporaryDir dir;
        // Writes a shell script that can stand in for the reader program. It is closed before use
        // so that its body is on disk, and needs the execute permission to be started.
        auto script = [&](const QString& name, const QByteArray& body) {
            QFile f(dir.path() + "/" + name);
            if (!f.open(QIODevice::WriteOnly)) return QString();
            f.write("#!/bin/sh\n" + body + "\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return f.fileName();
        };
        // The first script kills its own shell, so the reader ends by a signal and not with an
        // exit code. In the second, exec turns the shell into sleep, so ending that process leaves
        // no child behind.
        const QString crash = script("crash.sh", "kill -SEGV $$"), hang = script("hang.sh", "exec sleep 30");
        // The variable and the timeout belong to the whole process. A failed check returns from
        // the slot early, so only a guard can be relied on to put them back before the next test.
        const auto restore = qScopeGuard([] {
            qunsetenv("OTICA_LEITOR");
            setReaderTimeout(60000);
        });
        const QString said = QStringLiteral("O arquivo dados1.xls está danificado ou não é uma planilha.");
        // The sheet itself is the good one, so the failure can come only from the reader named
        // here.
        qputenv("OTICA_LEITOR", QFile::encodeName(crash));
        SourceTable t = readXlsSheet(kSheet, "Plan1");
        QVERIFY(!t.ok);
        QCOMPARE(t.error, said);
        QVERIFY(t.rows.isEmpty());
        // A table that failed to read can still be handed to the import, which adds nothing.
        QCOMPARE(importFromSheetRows(t).added, 0);
        // Read as a Jet file, it is said as one.
        QCOMPARE(readJetTable(kSheet, "tabela").error,
                 QStringLiteral("O arquivo dados1.xls está danificado ou não é um banco de dados."));

        qputenv("OTICA_LEITOR", QFile::encodeName(hang));
        setReaderTimeout(300);
        QElapsedTimer clock;
        clock.start();
        t = readXlsSheet(kSheet, "Plan1");
        // The limit is far above the 300 ms timeout, to allow for a slow machine, and well below
        // the 30 seconds of sleep, so passing shows that the reader was not waited out.
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(t.error, said);
        // The user gets the same text for a crash and for silence; the failure log is where the
        // timeout can be told apart.
        QFile log(db::failureLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains("leitura de dados1.xls") && logged.contains("não terminou"), qPrintable(logged));
        QCOMPARE(customerCount(), 0);
    }

    void importDatabaseSkipsRowsImportedBefore()
    {
        testing::ProgramFolder folder;
        CustomerForm typed;
        typed["A1"] = "Digitado à mão";
        // The import keeps the source key in A2 and skips keys already found there, so a nickname
        // typed by hand as K9 blocks the source row K9.
        typed["A2"] = "K9";
        QVERIFY(saveCustomer(typed, {}).result.ok);

        // The keys are out of order on purpose: K1, K2 and K3 must get 0002, 0003 and 0004, after
        // the typed customer's 0001.
        const SourceTable t = fakeTable({source("K3", "Carla", "sp", "santos"), source("K1", "Ana"), source("K2", "Bia"),
                                         source("K9", "Repetido"), source("K5", QVariant())});
        ImportOutcome o = importFromJetRows(t);
        QVERIFY(o.result.ok);
        QCOMPARE(o.added, 3);
        QCOMPARE(o.skipped, 2);  // the hand-typed nickname and the row without a name
        // In order of the source key.
        QCOMPARE(customerRow("0002").value("A1").toString(), QString("Ana"));
        QCOMPARE(customerRow("0003").value("A1").toString(), QString("Bia"));
        const QVariantMap carla = customerRow("0004");
        QCOMPARE(carla.value("A2").toString(), QString("K3"));
        // The state is put in capitals and the city is left as it came; the sheet import above
        // leaves the state as typed.
        QCOMPARE(carla.value("A13").toString(), QString("SP"));
        QCOMPARE(carla.value("A12").toString(), QString("santos"));
        QCOMPARE(carla.value("A26").toString(), QString("CLIENTE"));
        QCOMPARE(carla.value("A3").toString(), QString("2020-03-15"));
        // The form shows a limit missing from the source as zero, and 1500,00 with its thousands
        // point.
        QCOMPARE(customerFormFromRow(carla).value("A31"), QString("0,00"));
        QCOMPARE(customerFormFromRow(carla).value("A32"), QString("1.500,00"));
        QVERIFY(carla.value("A4").isNull());

        // K1 to K3 are now in A2, so the same table adds nothing and the count stays at 1 + 3.
        o = importFromJetRows(t);
        QCOMPARE(o.added, 0);
        QCOMPARE(customerCount(), 4);
    }

    // The credit limit as the file holds it: a currency column as mdbtools writes it, a text
    // column as typed here; a value that is no amount is counted, never stored as another.
    void jetAmounts_data()
    {
        QTest::addColumn<bool>("numberColumn");
        QTest::addColumn<QString>("a22");
        QTest::addColumn<QString>("shown");  // empty: not read
        // A currency column carries four decimals and no grouping, with either a point or a comma
        // before them.
        QTest::newRow("currency column") << true << "1500.0000" << "1.500,00";
        QTest::newRow("currency, cents") << true << "1234.5600" << "1.234,56";
        QTest::newRow("currency, comma locale") << true << "99,5000" << "99,50";
        QTest::newRow("text typed here") << false << "1.500,00" << "1.500,00";
        // In a text column the digits after a lone point decide its meaning: two make it a decimal
        // point, so 250.50 is 250,50, and three make it a thousands point, so 1.500 is 1.500,00.
        QTest::newRow("text with a decimal point") << false << "250.50" << "250,50";
        QTest::newRow("text grouped by thousands") << false << "1.500" << "1.500,00";
        QTest::newRow("text that is no amount") << false << "mil reais" << "";
        // The same text is a valid amount in a text column. Here the grouping point makes it
        // unreadable, so the column's type has to reach the parser.
        QTest::newRow("currency column, no number") << true << "1.500,00" << "";
    }
    void jetAmounts()
    {
        QFETCH(bool, numberColumn);
        QFETCH(QString, a22);
        QFETCH(QString, shown);
        testing::ProgramFolder folder;
        QVariantMap row = source("1", "Ana");
        row["a22"] = a22;
        SourceTable t = fakeTable({row});
        if (numberColumn) t.numberColumns << "a22";
        const ImportOutcome o = importFromJetRows(t);
        QCOMPARE(o.added, 1);
        // An unreadable amount does not cost the customer: the row is added, the field is counted
        // and A32 stays null.
        QCOMPARE(o.unread, shown.isEmpty() ? 1 : 0);
        const QVariantMap ana = customerRow("0001");
        if (shown.isEmpty()) QVERIFY(ana.value("A32").isNull());
        else QCOMPARE(customerFormFromRow(ana).value("A32"), shown);
    }

    // Dates as the file holds them, the unread count in the closing text, and the CPF stored as
    // its digits when it is one.
    void jetDatesCpfAndUnreadCount()
    {
        testing::ProgramFolder folder;
        QVariantMap ana = source("1", "Ana"), bia = source("2", "Bia"), caio = source("3", "Caio"), davi = source("4", "Davi");
        ana["a2"] = "05/03/2021";
        ana["a11"] = "123.456.789-09";
        // The day comes first, with or without leading zeros, and the time is dropped: this is 5
        // March, as in the row above.
        bia["a2"] = "5/3/2021 00:00:00";
        bia["a11"] = "12345678909";
        caio["a2"] = "31/02/2021";       // no such date
        caio["a11"] = "123.456.789";     // not eleven digits: kept as is
        caio["a22"] = "muito";
        davi["a2"] = "2021-03-05";
        // Eleven digits are not enough when there are letters among them: the text is kept, in
        // capitals, and not reduced to its digits.
        davi["a11"] = "cpf 123.456.789-09";
        const ImportOutcome o = importFromJetRows(fakeTable({ana, bia, caio, davi}));
        QCOMPARE(o.added, 4);
        // Both belong to the third row, its date and its limit. The short CPF is stored as text
        // and does not count as unread.
        QCOMPARE(o.unread, 2);
        QVERIFY2(importSummary(o).endsWith("\n2 campo(s) não puderam ser lidos."), qPrintable(importSummary(o)));
        QCOMPARE(customerRow("0001").value("A3").toString(), QString("2021-03-05"));
        QCOMPARE(customerRow("0002").value("A3").toString(), QString("2021-03-05"));
        QVERIFY(customerRow("0003").value("A3").isNull());
        QCOMPARE(customerRow("0004").value("A3").toString(), QString("2021-03-05"));
        QCOMPARE(customerRow("0001").value("A24").toString(), QString("12345678909"));
        QCOMPARE(customerRow("0002").value("A24").toString(), QString("12345678909"));
        QCOMPARE(customerRow("0003").value("A24").toString(), QString("123.456.789"));
        QCOMPARE(customerRow("0004").value("A24").toString(), QString("CPF 123.456.789-09"));
        // The duplicate look-up by CPF finds an imported customer.
        QCOMPARE(customerByField("A24", "12345678909")->value("A1").toString(), QString("Ana"));
        // Nothing unread: the closing text says nothing of it.
        ImportOutcome clean;
        clean.added = 1;
        clean.read = 1;
        QVERIFY(!importSummary(clean).contains("campo(s)"));
    }

    void stoppedImportSaysHowManyWentIn()
    {
        testing::ProgramFolder folder;
        const SourceTable t = fakeTable({source("1", "Ana"), source("2", "Bia"), source("3", "Caio")});
        // Returning false at the second row stops the import after that row is stored. What went
        // in stays in, and the third row is not counted as read.
        const ImportOutcome o = importFromJetRows(t, [](int done, int, const QString&) { return done < 2; });
        QVERIFY(o.stopped);
        QCOMPARE(o.added, 2);
        QCOMPARE(customerCount(), 2);
        QVERIFY(importSummary(o).startsWith(QStringLiteral("2 cliente(s) incluído(s) de 2 linha(s) lida(s).")));
        QVERIFY(importSummary(o).contains("interrompida"));

        // A failed read passed straight to the import gives a failed result, not an import of zero
        // rows that went well.
        const ImportOutcome failed = importFromJetRows(SourceTable{false, "Arquivo tabela.Mdb não encontrado.", {}, {}});
        QVERIFY(!failed.result.ok);
        QCOMPARE(failed.added, 0);
    }

    void jetReaderRefusesWhatItCannotRead()
    {
        testing::ProgramFolder folder;
        // Nothing has been written at this path yet, so this is the case of a missing file.
        QVERIFY(!readJetTable(folder.path() + "/tabela.Mdb", "tabela").ok);
        QFile junk(folder.path() + "/tabela.Mdb");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
        junk.close();
        const QString damaged = QStringLiteral("O arquivo tabela.Mdb está danificado ou não é um banco de dados.");
        QCOMPARE(readJetTable(junk.fileName(), "tabela").error, damaged);
        // A Jet header the library opens, over pages that hold no catalog: damaged, not a file
        // without the table.
        QByteArray pages(3 * 2048, char(0xA5));
        pages[0] = 0;
        // The name is 15 bytes long and replaces 15, so the bytes after it keep their offsets and
        // the buffer stays at 6144 bytes.
        pages.replace(4, 15, "Standard Jet DB");
        pages.replace(0x14, 4, QByteArray(4, 0));
        // The new content is shorter than the 8192 bytes written before, so the old ones must be
        // gone for the file to hold just these three pages.
        QVERIFY(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write(pages);
        junk.close();
        QCOMPARE(readJetTable(junk.fileName(), "tabela").error, damaged);
    }
};

// The import screen is made of widgets, so the tests need the application object that this macro
// creates. The moc file is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestCustomerImport)
#include "test_customer_import.moc"

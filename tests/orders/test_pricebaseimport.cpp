// The supplier price file into the price base and the product registry.
#include "orders/core/pricebase.h"
#include "orders/core/pricebaseimport.h"

#include "common/core/printerport.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "products/core/product.h"

#include <QtTest>

using namespace orders;

namespace {
// A fixed-column item line: code in 5–9, description in 14–69, price whole part in 73–79,
// a separator in 80 and cents in 81–82.
QString itemLine(const QString& code, const QString& description, const QString& whole, const QString& cents)
{
    // Starts as 82 blanks and is then overwritten in place, so the line keeps its length and
    // unused columns stay blank. Indexes are one less than the column numbers.
    QString l(82, QLatin1Char(' '));
    l.replace(4, code.size(), code);
    // Cut at 56 characters so that a long description cannot run past its columns towards the
    // price.
    l.replace(13, qMin<qsizetype>(56, description.size()), description.left(56));
    // Right-aligned to end in column 79: "100" fills 77 to 79, and a seven-digit price starts
    // exactly in 73.
    l.replace(79 - whole.size(), whole.size(), whole);
    l[79] = QLatin1Char(',');
    l.replace(80, cents.size(), cents);
    return l;
}

// Encodes as Windows-1252, one byte per character, and ends each line with CR LF, the last one
// included.
QByteArray fileOf(const QStringList& lines) { return printerport::toWindows1252(lines.join(QStringLiteral("\r\n")) + "\r\n"); }

// By default a margin of 10, a rate of 5,00 and a second margin of 20, which the expected prices
// below follow. The date is fixed so that E4 can be compared.
PriceImportSettings settings(bool withProducts, double margin = 10, const QString& rate = "5,00", double v1 = 20)
{
    PriceImportSettings s;
    s.margin = margin;
    s.rate = *Money::parse(rate);
    s.margin1 = v1;
    s.products = withProducts;
    s.today = QDate(2026, 12, 17);
    return s;
}

// Gives an empty map when the product is absent and also when the read fails, so an isEmpty check
// covers both.
QVariantMap product(const QString& code)
{
    const auto rows = db::selectRows(products::kProductFile, "SELECT * FROM ESTO WHERE CODIGO = ? COLLATE FOLD", {code});
    return rows && !rows->isEmpty() ? rows->first() : QVariantMap();
}

Money money(const QVariantMap& row, const char* field) { return Money::fromVariant(row.value(field)); }
} // namespace

// Covers the import from a single line up to whole files: the reader alone first, then files built
// by fileOf and imported, with the price base and the product registry read back. The settings'
// products flag decides whether the registry takes part.
class TestPriceBaseImport : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup()
    {
        // Open connections are closed before the folder holding their files goes away.
        db::closeAll();
        m_folder.reset();
    }

    void columns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("group");
        const QString item = itemLine("00123", "PLACA MÃE ASUS P5", "100", "25");
        // The group is the first four characters of the description, "PLAC".
        QTest::newRow("leading zeros dropped") << item << int(PriceFileLine::Item) << "123" << "100,25" << "PLAC";
        QString digit10 = item;
        // Index 9 is column 10, just after the code. A digit there marks a line that is not an
        // item, so it is skipped and not counted as unreadable.
        digit10[9] = QLatin1Char('7');
        QTest::newRow("digit in column 10 skips") << digit10 << int(PriceFileLine::Skipped) << "" << "" << "";
        QTest::newRow("blank line skipped") << QString("   ") << int(PriceFileLine::Skipped) << "" << "" << "";
        // A blank inside the code is dropped and reading goes on: "1 2" gives 12.
        QTest::newRow("code with a blank") << itemLine("1 2", "FONTE", "7", "05") << int(PriceFileLine::Item) << "12"
                                           << "7,05" << "FONT";
        // A letter ends the code, so the 4 after it is lost. The one-letter description also shows
        // that the group keeps its blanks, "X" and three spaces.
        QTest::newRow("code stops at a letter") << itemLine("12A4", "X", "1", "00") << int(PriceFileLine::Item) << "12"
                                                << "1,00" << "X   ";
        QTest::newRow("whole part in 73-79") << itemLine("5", "CPU", "1234567", "99") << int(PriceFileLine::Item) << "5"
                                             << "1.234.567,99" << "CPU ";
        QTest::newRow("no code") << itemLine("", "TITULO", "1", "00") << int(PriceFileLine::Unreadable) << "" << "" << "";
        // The middle character is the letter O; such a price makes the line unreadable instead of
        // being read in part.
        QTest::newRow("letters in the price") << itemLine("9", "X", "1O0", "00") << int(PriceFileLine::Unreadable) << ""
                                              << "" << "";
        // 78 characters end inside the price columns, so there is no complete price to read.
        QTest::newRow("short line") << item.left(78) << int(PriceFileLine::Unreadable) << "" << "" << "";
    }
    void columns()
    {
        QFETCH(QString, line);
        QFETCH(int, outcome);
        PriceFileItem it;
        QCOMPARE(int(readPriceFileLine(line, &it)), outcome);
        // The other outcomes yield no item, so there are no fields to compare.
        if (outcome != int(PriceFileLine::Item)) return;
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(QString, group);
        QCOMPARE(it.code, code);
        QCOMPARE(it.price.toString(), price);
        QCOMPARE(it.group, group);
        // The description keeps its full column width, trailing blanks included.
        QCOMPARE(it.description.size(), 56);
    }

    void importsBaseAndProducts()
    {
        QString header(82, QLatin1Char(' '));
        header.replace(0, 12, "000000000001");  // column 10 a digit: no item
        const QByteArray file = fileOf({header, itemLine("00100", "PLACA MÃE ASUS", "100", "00"),
                                        itemLine("", "LINHA SEM CODIGO", "1", "00"), itemLine("200", "FONTE ATX", "50", "00")});
        const PriceImportDone done = importPriceFile(file, settings(true));
        QVERIFY2(done.result.ok, qPrintable(done.result.message));
        QCOMPARE(done.items, 2);
        // Of four lines two are items and the header is skipped without mention, which leaves the
        // line without a code as the one the user is told about.
        QCOMPARE(done.unreadable, 1);
        QCOMPARE(priceImportMessage(done), QString("Operação realizada. 1 linha não lida."));
        const auto rows = db::selectRows(kPriceBaseFile, "SELECT * FROM bs ORDER BY CODIGO");
        QVERIFY(rows && rows->size() == 2);
        const QVariantMap r = rows->first();
        QCOMPARE(r["CODIGO"].toString(), QString("100"));
        // VV is the file's 100,00 plus the 10 % margin, still in dollars; VALOR is that at the
        // rate, 110,00 × 5,00 = 550,00.
        QCOMPARE(money(r, "VV").toString(), QString("110,00"));
        QCOMPARE(money(r, "VALOR").toString(), QString("550,00"));
        QCOMPARE(r["ps"].toString(), QString("NÃO"));
        QCOMPARE(money(r, "NV"), Money());
        QVERIFY(r["DESCRICAO"].toString().startsWith("PLACA MÃE ASUS  "));
        const QVariantMap p = product("100");
        // E8 keeps the file's price, E19 and E18 add the first margin, 110,00, and E22 puts the
        // second on top of that: 110,00 × 1,20 = 132,00. None is converted, since E23 marks the
        // product as priced in dollars.
        QCOMPARE(money(p, "E8").toString(), QString("100,00"));
        QCOMPARE(money(p, "E19").toString(), QString("110,00"));
        QCOMPARE(money(p, "E22").toString(), QString("132,00"));
        QCOMPARE(money(p, "E18").toString(), QString("110,00"));
        QCOMPARE(p["E23"].toString(), QString("DÓLAR"));
        QCOMPARE(p["E26"].toString(), QString("PLAC"));
        QCOMPARE(p["E27"].toString(), QString("Pelmar 10"));
        QCOMPARE(p["E4"].toString(), QString("2026-12-17"));
        // A product created by the import starts with no stock.
        QCOMPARE(p["E30"].toDouble(), 0.0);
        const auto groups = priceBaseGroups();
        QVERIFY(groups.ok());
        QCOMPARE(*groups, QStringList({"FONT", "PLAC"}));
    }

    void marginZeroTakesThePrice()
    {
        QVERIFY(importPriceFile(fileOf({itemLine("7", "MOUSE", "12", "34")}), settings(false, 0, "5,37")).result.ok);
        const auto rows = db::selectRows(kPriceBaseFile, "SELECT * FROM bs");
        QVERIFY(rows && rows->size() == 1);
        QCOMPARE(money(rows->first(), "VV").toString(), QString("12,34"));
        // 12,34 × 5,37 = 66,2658 exactly. Compared as Money because all four decimals must be
        // kept, not rounded to cents.
        QCOMPARE(money(rows->first(), "VALOR"), *Money::parse("66,2658"));
        QVERIFY(product("7").isEmpty());  // MÓDULO KITS writes no product
    }

    void secondImportKeepsStockAndUpdatesPrices()
    {
        QVERIFY(importPriceFile(fileOf({itemLine("100", "PLACA", "100", "00"), itemLine("300", "GABINETE", "30", "00")}),
                                settings(true))
                    .result.ok);
        db::Transaction tx(products::kProductFile);
        // Gives the imported product a stock and an E24 text, which the second import must leave
        // alone.
        tx.exec("UPDATE ESTO SET E30 = 7, E24 = 'PRATELEIRA 2' WHERE CODIGO = '100'");
        // A product registered by hand under a code of the file stays as it is.
        db::insertRow(tx, products::kProductFile, "ESTO", {{"CODIGO", "200"}, {"E5", "FONTE DA LOJA"}, {"E22", Money::fromReais(80).toVariant()}});
        QVERIFY(tx.commit());

        const PriceImportDone again =
            importPriceFile(fileOf({itemLine("100", "PLACA NOVA", "200", "00"), itemLine("200", "FONTE", "50", "00")}),
                            settings(true));
        QVERIFY(again.result.ok);
        // Product 100 is the one updated: 200 is in the file too, but it was registered by hand
        // and does not count.
        QCOMPARE(again.productsUpdated, 1);
        const QVariantMap p = product("100");
        QCOMPARE(p["E30"].toDouble(), 7.0);
        QCOMPARE(p["E24"].toString(), QString("PRATELEIRA 2"));
        QVERIFY(p["E5"].toString().startsWith("PLACA NOVA"));
        QCOMPARE(money(p, "E8").toString(), QString("200,00"));
        // The new price is worked out afresh with the margin, 200,00 × 1,10 = 220,00, not on top
        // of the old 110,00.
        QCOMPARE(money(p, "E19").toString(), QString("220,00"));
        QCOMPARE(product("200")["E5"].toString(), QString("FONTE DA LOJA"));
        QCOMPARE(money(product("200"), "E22").toString(), QString("80,00"));
        QVERIFY(!product("300").isEmpty());  // no longer in the file, still registered
        const auto base = db::selectRows(kPriceBaseFile, "SELECT CODIGO FROM bs ORDER BY CODIGO");
        QVERIFY(base && base->size() == 2);  // the base holds the last file only

        // MÓDULO KITS leaves the products as they are.
        QVERIFY(importPriceFile(fileOf({itemLine("100", "PLACA 3", "999", "00")}), settings(false)).result.ok);
        // Still the price of the second import; the 999,00 went to the base alone.
        QCOMPARE(money(product("100"), "E8").toString(), QString("200,00"));
        QCOMPARE(product("100")["E30"].toDouble(), 7.0);
    }

    // Lines end at CR LF, LF or a stray CR alike: no item is lost inside the line before it, and
    // what does not read is counted.
    void everyLineEndCounts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("unread");
        const QString a = itemLine("100", "PLACA", "100", "00"), b = itemLine("200", "FONTE", "50", "00");
        // Encodes without adding line ends, unlike fileOf, because here the line ends are what is
        // tested.
        const auto bytes = [](const QString& t) { return printerport::toWindows1252(t); };
        QTest::newRow("CR LF") << bytes(a + "\r\n" + b + "\r\n") << 2 << 0;
        // The last line has no line end and must count as an item all the same.
        QTest::newRow("LF") << bytes(a + "\n" + b) << 2 << 0;
        QTest::newRow("a stray CR between items") << bytes(a + "\r" + b + "\r\n") << 2 << 0;
        // The CR splits the first item into 40 and 42 characters. Neither half holds a whole item,
        // so both count as unread and the item after them is still read.
        QTest::newRow("a stray CR inside an item") << bytes(a.left(40) + "\r" + a.mid(40) + "\r\n" + b) << 1 << 2;
        // The extra CR makes an empty line, which is skipped like any blank one and adds nothing
        // to the unread count.
        QTest::newRow("CR CR LF") << bytes(a + "\r\r\n" + b) << 2 << 0;
    }
    void everyLineEndCounts()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, items);
        QFETCH(int, unread);
        const PriceImportDone done = importPriceFile(file, settings(false));
        QVERIFY(done.result.ok);
        QCOMPARE(done.items, items);
        QCOMPARE(done.unreadable, unread);
    }

    void lockedRegistryChangesNothing()
    {
        // Puts code 100 into both stores first, so that there is something to lose.
        QVERIFY(importPriceFile(fileOf({itemLine("100", "PLACA", "100", "00")}), settings(true)).result.ok);
        PriceImportDone done;
        {
            testing::FileLock lock(products::kProductFile);
            QVERIFY(lock.ok());
            // The lock is on the product registry while the price base stays writable, so an
            // import that saved the base first would leave the two out of step.
            done = importPriceFile(fileOf({itemLine("500", "OUTRA", "1", "00")}), settings(true));
        }
        QVERIFY(!done.result.ok);
        QVERIFY(!done.result.message.isEmpty());
        const auto base = db::selectRows(kPriceBaseFile, "SELECT CODIGO FROM bs");
        // The base still holds the earlier import: the two stores change together or not at all.
        QVERIFY(base && base->size() == 1);
        QCOMPARE(base->first()["CODIGO"].toString(), QString("100"));
        // Checked after the lock is released, so an empty answer means that the product is absent
        // and not that the read was blocked.
        QVERIFY(product("500").isEmpty());
    }
};

// No window is needed, so the tests run on a core application.
QTEST_GUILESS_MAIN(TestPriceBaseImport)
#include "test_pricebaseimport.moc"

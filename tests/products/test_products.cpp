// The product record with its composition and details, navigation, code mode, quotations,
// readjustment and the stock listing, against a fresh data folder.
#include "products/core/listing.h"
#include "products/core/product.h"
#include "products/core/quotations.h"
#include "products/core/readjust.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/format.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace products;

namespace {
// Builds a product as if typed on an empty screen: nothing marks it as loaded, and no proposed
// code or confirmation is set, which decides what saveProduct() asks. The entries of more are
// written last, so they win over the two arguments.
Product product(const QString& code, const QString& description, const QMap<QString, QString>& more = {})
{
    Product p;
    p.fields["CODIGO"] = code;
    p.fields["E5"] = description;
    for (auto it = more.begin(); it != more.end(); ++it) p.fields[it.key()] = it.value();
    return p;
}

// Reads the column as the database holds it, without the formatting loadProduct() applies. A NULL
// column, a missing row or a failed query all give a null QVariant. The field name goes into the
// SQL text because a column cannot be a bound parameter; the code is bound.
QVariant stored(const QString& code, const QString& field)
{
    const auto rows = db::selectRows(kProductFile, QStringLiteral("SELECT %1 FROM ESTO WHERE CODIGO = ?").arg(field), {code});
    return rows && !rows->isEmpty() ? rows->first().value(field) : QVariant();
}

// Runs a query that yields one value, here a COUNT, and reads its text as a number.
int rows(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params).toInt();
}
} // namespace

// Each test opens its own ProgramFolder before touching any data, so the counts and code numbers
// expected in one test do not depend on another. A slot whose name ends in _data supplies the rows
// for the slot it is named after, which runs once per row.
class TestProducts : public QObject {
    Q_OBJECT
private slots:
    // Follows one product through save, raw columns, reload, a smaller second save and deletion.
    // The steps build on each other, so their order matters.
    void saveReloadDelete()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // The fields given as empty text differ from those left out: an empty E25 or G1 is stored
        // as 0 and an empty E23 as REAL, while E14, which is absent here, comes back empty.
        Product p = product("000010", "ARMAÇÃO TITÂNIO",
                            {{"E4", "15/05/2020"}, {"E8", "10,00"}, {"E12", "0,125"}, {"E22", "1.234,50"},
                             {"E11", "10,00"}, {"E25", ""}, {"E30", "2,5"}, {"E23", ""}, {"E28", "S"}, {"G1", ""},
                             {"E7", "RAY-BAN"}, {"ST", "ATIVO"}});
        p.details = {"LENTE POLARIZADA", "ESTOJO"};
        // The first component leaves quantity and unit empty to get the defaults 1 and PÇ. The
        // second shows the rounding: 2 x 3,333 = 6,666 gives 6,67, whereas multiplying the shown
        // 3,33 would give 6,66.
        p.composition << *makeComponent("FORN A", "000002", "PARAFUSO", "", "", "0,5")
                      << *makeComponent("FORN B", "000003", "HASTE", "2", "UN", "3,333");
        QCOMPARE(p.composition[0].quantity, 1.0);
        QCOMPARE(p.composition[0].unit, QString("PÇ"));
        QCOMPARE(p.composition[1].value.toString(), QString("3,33"));
        QCOMPARE(p.composition[1].lineValue.toString(), QString("6,67"));
        QVERIFY(saveProduct(p).ok);

        // Stored as numbers, not as text.
        QCOMPARE(stored("000010", "E22").toLongLong(), 12345000LL);
        // The screen's day/month/year is stored in ISO form, which also sorts by date as text.
        QCOMPARE(stored("000010", "E4").toString(), QString("2020-05-15"));
        QCOMPARE(stored("000010", "E23").toString(), QString("REAL"));
        QCOMPARE(stored("000010", "E25").toDouble(), 0.0);
        QCOMPARE(stored("000010", "G1").toDouble(), 0.0);

        const auto back = loadProduct("000010");
        QVERIFY(back);
        QCOMPARE(back->value("E5"), QString("ARMAÇÃO TITÂNIO"));
        QCOMPARE(back->value("E4"), QString("15/05/2020"));
        QCOMPARE(back->value("E8"), QString("10,00"));
        QCOMPARE(back->value("E12"), QString("0,125"));
        QCOMPARE(back->value("E22"), QString("1.234,50"));
        QCOMPARE(back->value("E30"), QString("2,5"));
        QCOMPARE(back->value("E14"), QString());      // never filled stays empty
        QCOMPARE(back->value("E28"), QString("S"));
        QCOMPARE(back->details, QStringList({"LENTE POLARIZADA", "ESTOJO"}));
        QCOMPARE(back->composition.size(), 2);
        QCOMPARE(back->composition[1].code, QString("000003"));
        QCOMPARE(back->composition[1].quantity, 2.0);
        QCOMPARE(back->composition[1].lineValue.toString(), QString("6,67"));
        QCOMPARE(loadProduct("000010")->value("CODIGO"), QString("000010"));
        // The match ignores case for accented letters too, which SQLite's built-in NOCASE does not
        // do, as it folds ASCII letters only.
        QCOMPARE(findByDescription("armação titânio"), QString("000010"));

        Quotation q{.productCode = "000010", .product = "ARMAÇÃO TITÂNIO", .supplier = "FORN A"};
        QVERIFY(postQuotation(q).stored);

        // A save again with fewer lines replaces them all.
        Product again = *back;
        // The copy of back still counts as the loaded product, so saving it raises no question.
        // The quotation posted since the load is not taken as a change to the product.
        again.details.clear();
        again.composition.removeFirst();
        QVERIFY(saveProduct(again).ok);
        QCOMPARE(loadDetails("000010"), QStringList());
        QCOMPARE(loadComposition("000010").size(), 1);
        QCOMPARE(productCount(), 1);

        QVERIFY(deleteProduct("000010").ok);
        QVERIFY(!loadProduct("000010"));
        // Counts the whole table without filtering by code, so a line left behind under any code
        // would show.
        QCOMPARE(rows(kCompositionFile, "SELECT COUNT(*) FROM PRIMA"), 0);
        QCOMPARE(rows(kDetailFile, "SELECT COUNT(*) FROM deta"), 0);
        QCOMPARE(loadQuotations("000010").size(), 1);   // the quotations stay
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "" << "X" << "1" << "O campo [Código do Produto], não pode ficar em branco.";
        // A description of blanks alone is refused like an empty one.
        QTest::newRow("no description") << "1" << " " << "1" << "O campo [Descrição do Produto], não pode ficar em branco.";
        QTest::newRow("cost no number") << "1" << "X" << "," << "Valor inválido: VLR. CUSTO INICIAL.";
    }
    void saveRefusals()
    {
        testing::ProgramFolder folder;
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, cost);
        QFETCH(QString, message);
        // The result is held as a plain db::Result, since a refusal here is just a message and
        // there is nothing to confirm.
        const db::Result r = saveProduct(product(code, description, {{"E8", cost}}));
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        // A refused save must leave no row at all, not even a partly filled one.
        QCOMPARE(productCount(), 0);
    }

    void saveUnderExistingCodeReplaces()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveProduct(product("A1", "PRIMEIRO")).ok);
        // Starting from the loaded product is what lets the save replace without a question; the
        // same code on a freshly typed product would be asked about first, as in
        // replacingAnotherProductAsks().
        Product p = *loadProduct("A1");
        p.fields["CODIGO"] = "a1";    // codes are matched without regard to case
        p.fields["E5"] = "SEGUNDO";
        QVERIFY(saveProduct(p).ok);
        QCOMPARE(productCount(), 1);
        QCOMPARE(loadProduct("A1")->value("E5"), QString("SEGUNDO"));
    }

    // Stock moved by another document while the product is open is not undone by a save.
    void staleStockIsKept()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveProduct(product("000001", "LENTE", {{"E30", "5"}})).ok);
        // Remembers the stock as 5. The update below brings the row to 3, and because the box
        // still says 5 at the save, the quantity counts as untouched and the 3 stays.
        Product open = *loadProduct("000001");
        {
            db::Transaction tx(kProductFile);
            QVERIFY(tx.exec("UPDATE ESTO SET E30 = E30 - 2 WHERE CODIGO = '000001'"));
            QVERIFY(tx.commit().ok);
        }
        open.fields["E22"] = "20,00";
        QVERIFY(saveProduct(open).ok);
        QCOMPARE(stored("000001", "E30").toDouble(), 3.0);
        QCOMPARE(stored("000001", "E22").toLongLong(), 200000LL);

        // A quantity typed on the screen is written.
        Product typed = *loadProduct("000001");
        // The box now differs from the loaded 3 and the row has not moved since, so 7 is written
        // without a question.
        typed.fields["E30"] = "7";
        QVERIFY(saveProduct(typed).ok);
        QCOMPARE(stored("000001", "E30").toDouble(), 7.0);

        // Copied under a new code, the screen's quantity goes with the copy.
        Product copy = *loadProduct("000001");
        // The new code has no row whose stock could be kept, so the 7 is written although nobody
        // retyped it.
        copy.fields["CODIGO"] = "000002";
        QVERIFY(saveProduct(copy).ok);
        QCOMPARE(stored("000002", "E30").toDouble(), 7.0);

        // A row added elsewhere without a quantity: its empty box turns "0" on leaving, which is
        // the same quantity, not a typed one.
        {
            db::Transaction tx(kProductFile);
            QVERIFY(tx.exec("INSERT INTO ESTO (CODIGO, E5) VALUES ('000003', 'PLAQUETA')"));
            QVERIFY(tx.commit().ok);
        }
        Product bare = *loadProduct("000003");
        QCOMPARE(bare.value("E30"), QString());
        // Loaded as empty and now "0", the box is compared as a quantity rather than as text.
        // Compared as text it would look typed, and the save would no longer simply keep the 4 set
        // below.
        bare.fields["E30"] = "0";
        {
            db::Transaction tx(kProductFile);
            QVERIFY(tx.exec("UPDATE ESTO SET E30 = 4 WHERE CODIGO = '000003'"));
            QVERIFY(tx.commit().ok);
        }
        QVERIFY(saveProduct(bare).ok);
        QCOMPARE(stored("000003", "E30").toDouble(), 4.0);
    }

    // The proposal comes from the greatest numeric code; kept unchanged and taken meanwhile by
    // another station, the save moves on to the next free code instead of replacing.
    void automaticCode_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("empty") << QStringList() << "000001";
        QTest::newRow("000123") << QStringList{"000123"} << "000124";
        QTest::newRow("ARM01") << QStringList{"ARM01"} << "000001";
        QTest::newRow("ARM01 and 000123") << QStringList{"000123", "ARM01"} << "000124";
        // The greatest code is found by number: as text "99" sorts after "000123", yet the
        // proposal must follow 123.
        QTest::newRow("short 99") << QStringList{"000123", "99"} << "000124";
    }
    void automaticCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, proposal);
        testing::ProgramFolder folder;
        for (const QString& c : codes) QVERIFY(saveProduct(product(c, "STORED " + c)).ok);
        QCOMPARE(nextAutomaticCode(), proposal);

        Product mine = product(proposal, "MINHA");
        // Having the proposal equal to the code marks it as offered, not typed. That is why the
        // save may pick another code by itself; without it the same clash would bring up the
        // replace question.
        mine.proposedCode = proposal;
        {
            // Another station takes the proposal between the offer and the save.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-station");
            other.setDatabaseName(datafolder::dbPath(kProductFile));
            QVERIFY(other.open());
            // SQLite keeps custom functions per connection, so this one has to register them
            // itself before it uses the table.
            QVERIFY(db::registerFunctions(other));
            QSqlQuery q(other);
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO ESTO (CODIGO, E5) VALUES ('%1', 'DA OUTRA')").arg(proposal)),
                     qPrintable(q.lastError().text()));
            other.close();
        }
        // Qt requires that no QSqlDatabase or QSqlQuery object still uses a connection when it is
        // removed; the block above ends first so that both are destroyed.
        QSqlDatabase::removeDatabase("other-station");
        const ProductSave r = saveProduct(mine);
        QVERIFY2(r.ok, qPrintable(r.message));
        // The code really used comes back in the result. With 000123 stored, 000124 was offered
        // and taken, so the product ends up under 000125.
        QCOMPARE(r.code, fmt::pad(proposal.toInt() + 1, 6));
        QCOMPARE(loadProduct(proposal)->value("E5"), QString("DA OUTRA"));
        QCOMPARE(loadProduct(r.code)->value("E5"), QString("MINHA"));
    }

    // A typed code held by a product not loaded: asked first; nothing written until Yes.
    void replacingAnotherProductAsks()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveProduct(product("000123", "ANTIGO")).ok);
        Product p = product("000123", "NOVO");
        // The code was neither proposed nor loaded, so the save cannot tell a slip from an
        // intended replacement. It returns ok as false, with ask naming the question the caller
        // has to put.
        ProductSave r = saveProduct(p);
        QVERIFY(!r.ok);
        QCOMPARE(r.ask, ProductSave::Ask::ReplaceOther);
        QCOMPARE(r.message, QString("Já existe um produto com o código 000123. Deseja substituí-lo?"));
        QCOMPARE(loadProduct("000123")->value("E5"), QString("ANTIGO"));
        // The answer travels in the product itself: the caller sets the flag and calls the same
        // save again.
        p.replaceConfirmed = true;
        QVERIFY(saveProduct(p).ok);
        QCOMPARE(loadProduct("000123")->value("E5"), QString("NOVO"));
        QCOMPARE(productCount(), 1);
    }

    // A row changed since it was loaded (not its stock) is not written over without asking.
    void changedMeanwhileAsks()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveProduct(product("000001", "LENTE", {{"E22", "100,00"}, {"E7", "RAY"}})).ok);
        Product open = *loadProduct("000001");
        // The amount is a percentage: 1000 cents is 10,00, so the price goes from 100,00 to 110,00
        // behind the open product's back.
        QVERIFY(readjust(ReadjustBy::Brand, "RAY", ReadjustWhat::SalePrice, Money::fromCents(1000), Money()).result.ok);
        // Only an unrelated field is edited. The question still comes, because a save writes the
        // whole row and would take the old price with it.
        open.fields["E24"] = "VITRINE";
        ProductSave r = saveProduct(open);
        QCOMPARE(r.ask, ProductSave::Ask::OverwriteChanged);
        QCOMPARE(r.message, kChangedMeanwhile);
        QCOMPARE(stored("000001", "E22").toLongLong(), 1100000LL);
        QCOMPARE(stored("000001", "E24").toString(), QString());
        open.overwriteConfirmed = true;
        QVERIFY(saveProduct(open).ok);
        // Confirming writes the screen's values as they are, so the price returns to 100,00 and
        // the readjustment is lost for this product. That is the choice the question puts to the
        // user.
        QCOMPARE(stored("000001", "E22").toLongLong(), 1000000LL);
        // Deleted by another station meanwhile: said, and not stored again.
        Product again = *loadProduct("000001");
        QVERIFY(deleteProduct("000001").ok);
        // Because the product was loaded, a missing row means it was deleted, not that it is new.
        // There is nothing to confirm, so ask is Nothing and the save just fails with the message.
        const ProductSave gone = saveProduct(again);
        QVERIFY(!gone.ok);
        QCOMPARE(gone.ask, ProductSave::Ask::Nothing);
        QCOMPARE(gone.message, kDeletedMeanwhile);
        QCOMPARE(productCount(), 0);
        // Deleting a product that is already gone is reported as a failure with the same message,
        // not passed over as done.
        QCOMPARE(deleteProduct("000001").message, kDeletedMeanwhile);
    }

    // The composition and detail lines are part of what was loaded: lines changed elsewhere are
    // not rewritten from the screen without asking.
    void linesChangedMeanwhileAsk_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("detail added") << "INSERT INTO deta (cd, a1) VALUES ('000001', 'ESTOJO')";
        QTest::newRow("detail removed") << "DELETE FROM deta WHERE cd = '000001'";
        QTest::newRow("component value") << "UPDATE PRIMA SET VC = 90000 WHERE CD = '000001'";
        QTest::newRow("component removed") << "DELETE FROM PRIMA WHERE CD = '000001'";
    }
    // Saves a product with one detail and one component, changes a line behind the open copy and
    // expects the question even though the ESTO row itself is the same as when loaded.
    void linesChangedMeanwhileAsk()
    {
        QFETCH(QString, change);
        testing::ProgramFolder folder;
        Product p = product("000001", "ARMAÇÃO");
        p.details = {"POLARIZADA"};
        p.composition << *makeComponent("FORN A", "000002", "PARAFUSO", "2", "", "0,50");
        QVERIFY(saveProduct(p).ok);
        Product open = *loadProduct("000001");
        // Details and composition live in separate database files, so the transaction must open
        // the one that holds the table named in the statement.
        const QString file = change.contains("deta") ? kDetailFile : kCompositionFile;
        {
            db::Transaction tx(file);
            QVERIFY(tx.exec(change));
            QVERIFY(tx.commit().ok);
        }
        // Read after the outside change and before the save, these are the lines a refused save
        // has to leave alone.
        const QStringList detailsNow = loadDetails("000001");
        const QList<Component> partsNow = loadComposition("000001");
        open.fields["E24"] = "VITRINE";
        ProductSave r = saveProduct(open);
        QCOMPARE(r.ask, ProductSave::Ask::OverwriteChanged);
        QCOMPARE(r.message, kChangedMeanwhile);
        QCOMPARE(loadDetails("000001"), detailsNow);
        QCOMPARE(loadComposition("000001"), partsNow);
        // The product row lives in a different file from the lines, so it is checked as well: the
        // refusal must come before anything is written to any of them.
        QCOMPARE(stored("000001", "E24").toString(), QString());
        open.overwriteConfirmed = true;
        QVERIFY(saveProduct(open).ok);
        // After the confirmation the screen's lines replace the current ones, so a detail added
        // elsewhere goes and a removed one comes back.
        QCOMPARE(loadDetails("000001"), QStringList{"POLARIZADA"});
        QCOMPARE(loadComposition("000001").size(), 1);
    }

    // A stock typed on the screen is what the user meant only when the stock did not move
    // meanwhile; otherwise the question shows the figures and No writes nothing.
    void typedStockOverMovedStockAsks()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveProduct(product("000001", "LENTE", {{"E30", "10"}})).ok);
        Product open = *loadProduct("000001");
        {
            db::Transaction tx(kProductFile);
            QVERIFY(tx.exec("UPDATE ESTO SET E30 = E30 - 1 WHERE CODIGO = '000001'"));   // a sale
            QVERIFY(tx.commit().ok);
        }
        // Now both sides moved: 10 was loaded, the row holds 9 and the box says 12.
        // staleStockIsKept() covers the cases where only one of them changed, which need no
        // question.
        open.fields["E30"] = "12";
        ProductSave r = saveProduct(open);
        QVERIFY(!r.ok);
        QCOMPARE(r.ask, ProductSave::Ask::OverwriteStock);
        QCOMPARE(r.message, stockMovedQuestion("10", "9", "12"));
        QVERIFY(r.message.contains("era 10, agora é 9. Gravar 12"));
        QCOMPARE(stored("000001", "E30").toDouble(), 9.0);
        // The stock has a confirmation of its own, apart from overwriteConfirmed, so agreeing to
        // one question does not answer the other.
        open.stockConfirmed = true;
        QVERIFY(saveProduct(open).ok);
        // The typed figure is written as an absolute quantity. Applying the typed difference of +2
        // to the 9 would have given 11.
        QCOMPARE(stored("000001", "E30").toDouble(), 12.0);
    }

    void navigationAndCodes()
    {
        testing::ProgramFolder folder;
        // An empty table gives an empty code, as does moving past either end further down; callers
        // must treat that as no product.
        QCOMPARE(firstCode(), QString());
        QCOMPARE(nextAutomaticCode(), QString("000001"));
        // Saved out of order on purpose, so that first, last, before and after have to follow the
        // code and not the order of insertion.
        for (const char* c : {"000123", "000007", "000050"}) QVERIFY(saveProduct(product(c, c)).ok);
        QCOMPARE(firstCode(), QString("000007"));
        QCOMPARE(lastCode(), QString("000123"));
        QCOMPARE(codeAfter("000007"), QString("000050"));
        QCOMPARE(codeAfter("000123"), QString());
        QCOMPARE(codeBefore("000050"), QString("000007"));
        QCOMPARE(codeBefore("000007"), QString());
        QCOMPARE(nextAutomaticCode(), QString("000124"));
        QVERIFY(saveProduct(product("XYZ", "LETRAS")).ok);
        QCOMPARE(nextAutomaticCode(), QString("000124"));   // letters are no number

        QCOMPARE(codeMode(), QString("SEM CÓDIGO"));
        QVERIFY(setCodeMode(kAutomaticCode).ok);
        QCOMPARE(codeMode(), kAutomaticCode);
        // The mode is a single setting, so the table must hold one row after it is set.
        QCOMPARE(rows(kCodeModeFile, "SELECT COUNT(*) FROM tr"), 1);
    }

    void quotations()
    {
        testing::ProgramFolder folder;
        QCOMPARE(quotationNumberAfter(""), QString("0000001"));
        QCOMPARE(quotationNumberAfter("0000041"), QString("0000042"));
        Quotation a{.productCode = "000001", .supplier = "ÓTICA SUL", .value = Money::parse("0,5").value()};
        // postQuotation() fills in the caller's object: the number read on the next line was
        // assigned during the call.
        QVERIFY(postQuotation(a).stored);
        QCOMPARE(a.number, QString("0000001"));
        Quotation b{.productCode = "000002", .supplier = "OUTRO"};
        QVERIFY(postQuotation(b).stored);
        Quotation c{.productCode = "000001", .supplier = "TERCEIRO"};
        QVERIFY(postQuotation(c).stored);
        // The numbering runs across all products. The second number went to product 000002, so the
        // next quotation of 000001 gets the third.
        QCOMPARE(c.number, QString("0000003"));
        const auto list = loadQuotations("000001");
        QCOMPARE(list.size(), 2);
        // The # places print no padding zero, so an amount below one has nothing before the comma.
        QCOMPARE(list[0].value.format("###,###.00"), QString(",50"));
        QCOMPARE(list[0].date, QDate::currentDate());
        QVERIFY(deleteQuotation("0000001").ok);
        QCOMPARE(loadQuotations("000001").size(), 1);
    }

    void readjustByBrand()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveProduct(product("1", "A", {{"E7", "RAY"}, {"E22", "100,00"}})).ok);
        QVERIFY(saveProduct(product("2", "B", {{"E7", "RAY"}, {"E22", "15,50"}})).ok);
        // The brand is matched exactly, so "ray" is not "RAY" and this price must stay, unlike
        // product codes, where case is ignored.
        QVERIFY(saveProduct(product("3", "C", {{"E7", "ray"}, {"E22", "100,00"}})).ok);
        QVERIFY(saveProduct(product("4", "D", {{"E7", "OAKLEY"}, {"E22", "100,00"}})).ok);
        QVERIFY(saveProduct(product("5", "E", {{"E7", "RAY"}})).ok);   // no price

        ReadjustResult r = readjust(ReadjustBy::Brand, "RAY", ReadjustWhat::SalePrice, Money::fromReais(10), Money());
        QVERIFY(r.result.ok);
        QCOMPARE(r.passes, 1);
        QCOMPARE(Money::fromVariant(stored("1", "E22")).toString(), QString("110,00"));
        // 15,50 plus 10% is 17,05, compared as the raw 170500 so that no rounding in the display
        // can hide a difference.
        QCOMPARE(Money::fromVariant(stored("2", "E22")).raw(), 170500LL);
        QCOMPARE(Money::fromVariant(stored("3", "E22")).toString(), QString("100,00"));
        QCOMPARE(Money::fromVariant(stored("4", "E22")).toString(), QString("100,00"));
        // A price never filled must stay NULL; turning it into 0 would make it look like a real
        // price.
        QVERIFY(stored("5", "E22").isNull());

        // Discount alone lowers; both filled change nothing and report nothing; both zero two passes.
        r = readjust(ReadjustBy::Brand, "RAY", ReadjustWhat::SalePrice, Money(), Money::fromReais(50));
        // 50% off the already raised 110,00 gives 55,00, so a readjustment builds on the current
        // price.
        QCOMPARE(r.passes, 1);
        QCOMPARE(Money::fromVariant(stored("1", "E22")).toString(), QString("55,00"));
        r = readjust(ReadjustBy::Brand, "RAY", ReadjustWhat::SalePrice, Money::fromReais(1), Money::fromReais(1));
        QCOMPARE(r.passes, 0);
        QCOMPARE(Money::fromVariant(stored("1", "E22")).toString(), QString("55,00"));
        r = readjust(ReadjustBy::Brand, "RAY", ReadjustWhat::SalePrice, Money(), Money());
        QCOMPARE(r.passes, 2);
        // An empty brand selects nothing, so a blank box cannot readjust the products that have no
        // brand.
        QCOMPARE(readjust(ReadjustBy::Brand, "", ReadjustWhat::SalePrice, Money::fromReais(1), Money()).passes, 0);
    }

    void readjustCostByGroup()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveProduct(product("1", "A", {{"E26", "SOLAR"}, {"E8", "100,00"}, {"E11", "10"}, {"E13", "5"},
                                               {"E20", "50"}, {"E18", "1,00"}, {"E22", "1,00"}})).ok);
        QVERIFY(saveProduct(product("2", "B", {{"E26", "SOLAR"}})).ok);    // no cost: untouched
        // For the cost, an increase and a discount given together are both applied, one after the
        // other, which makes the two passes. For the sale price the same combination does nothing,
        // as readjustByBrand() shows.
        const ReadjustResult r = readjust(ReadjustBy::Group, "SOLAR", ReadjustWhat::Cost, Money::fromReais(10),
                                          Money::fromReais(5));
        QVERIFY(r.result.ok);
        QCOMPARE(r.passes, 2);
        // 100 -> 110 -> 104,5; freight 10,45; charges 5,225; final 120,175; margin 60,0875.
        QCOMPARE(Money::fromVariant(stored("1", "E8")).raw(), 1045000LL);
        QCOMPARE(Money::fromVariant(stored("1", "E12")).raw(), 104500LL);
        QCOMPARE(Money::fromVariant(stored("1", "E14")).raw(), 52250LL);
        QCOMPARE(Money::fromVariant(stored("1", "E19")).raw(), 1201750LL);
        QCOMPARE(Money::fromVariant(stored("1", "E21")).raw(), 600875LL);
        // The sale price follows the new cost: 120,175 + 60,0875 = 180,2625, kept to four places.
        // The stored 1,00 plays no part in it.
        QCOMPARE(Money::fromVariant(stored("1", "E22")).raw(), 1802625LL);
        QCOMPARE(Money::fromVariant(stored("1", "E18")).toString(), QString("1,00"));
        QVERIFY(stored("2", "E8").isNull());
        // Two zeros run no pass on the cost, whereas on the sale price they run two.
        QCOMPARE(readjust(ReadjustBy::Group, "SOLAR", ReadjustWhat::Cost, Money(), Money()).passes, 0);
    }

    void deleteAll()
    {
        testing::ProgramFolder folder;
        QVERIFY(saveProduct(product("1", "A")).ok);
        QVERIFY(saveProduct(product("2", "B")).ok);
        // Clears the table in one call, whatever codes it holds.
        QVERIFY(deleteAllProducts().ok);
        QCOMPARE(productCount(), 0);
    }

    void listing_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("tn1");
        QTest::addColumn<QString>("tn2");
        QTest::addColumn<QString>("tn3");
        // The order follows the descriptions A to E. The totals multiply by stock: 2 + 2,5 + 10 =
        // 14,5 in quantity, 2,5 x 10 + 10 x 2 = 45,00 at cost and 2,5 x 14,90 + 10 x 4 = 77,25 at
        // sale price; a missing cost or price adds nothing.
        QTest::newRow("all by description") << int(ListFilter::All) << "" << QStringList{"3", "1", "4", "2", "5"}
                                            << "14,5" << "45,00" << "77,25";
        QTest::newRow("with stock") << int(ListFilter::WithStock) << "" << QStringList{"3", "1", "2"} << "14,5"
                                    << "45,00" << "77,25";
        QTest::newRow("no stock, empty counts as zero") << int(ListFilter::NoStock) << "" << QStringList{"4", "5"}
                                                        << "0" << "0,00" << "0,00";
        // Product 1 has 2,5 against 9. Product 5 has no stock, which counts as 0 against 1.
        // Product 2, with 10 against 10, stays out.
        QTest::newRow("below minimum, equal is not") << int(ListFilter::BelowMinimum) << "" << QStringList{"1", "5"}
                                                     << "2,5" << "25,00" << "37,25";
        // This filter sorts by code, so 1 comes before 3 although their descriptions B and A would
        // put them the other way round.
        QTest::newRow("group by code") << int(ListFilter::Group) << "SOL" << QStringList{"1", "3"} << "4,5"
                                       << "25,00" << "37,25";
    }
    void listing()
    {
        testing::ProgramFolder folder;
        // Quantities compared as numbers: "10" is above "9" though it sorts before it as text.
        QVERIFY(saveProduct(product("1", "B", {{"E30", "2,5"}, {"E25", "9"}, {"E19", "10"}, {"E22", "14,90"}, {"E26", "SOL"}})).ok);
        QVERIFY(saveProduct(product("2", "D", {{"E30", "10"}, {"E25", "10"}, {"E19", "2"}, {"E22", "4"}})).ok);
        QVERIFY(saveProduct(product("3", "A", {{"E30", "0"}, {"E25", "0"}, {"E26", "SOL"}})).ok);
        {
            // Rows added by other screens carry no cost and no stock.
            db::Transaction tx(kProductFile);
            // Gives product 3 its stock directly, which is the 2 in the expected totals; it was
            // saved with 0.
            QVERIFY(tx.exec("UPDATE ESTO SET E30 = 2 WHERE CODIGO = '3'"));
            QVERIFY(tx.exec("INSERT INTO ESTO (CODIGO, E5, E22) VALUES ('4', 'C', 50000)"));
            QVERIFY(tx.exec("INSERT INTO ESTO (CODIGO, E5, E25) VALUES ('5', 'E', 1)"));
            QVERIFY(tx.commit().ok);
        }
        QFETCH(int, filter);
        QFETCH(QString, group);
        QFETCH(QStringList, codes);
        const Listing l = listProducts(ListFilter(filter), group);
        QVERIFY(l.ok);
        QStringList got;
        for (int i = 0; i < l.size(); ++i) got << l.code(i);
        QCOMPARE(got, codes);
        // The row positions used below hold for this order only: row 1 is product 1 and row 2 is
        // product 4, which has no stock, cost or group.
        if (ListFilter(filter) == ListFilter::All) {
            // The cells as the grid shows them; a value never stored shows empty.
            QStringList full, sparse;
            for (int c = 0; c < 7; ++c) {
                full << l.cell(1, c);
                sparse << l.cell(2, c);
            }
            QCOMPARE(full, (QStringList{"2,5", "1", "B", "10,00", "14,90", "SOL", ""}));
            QCOMPARE(sparse, (QStringList{"", "4", "C", "", "5,00", "", ""}));
        }
        QFETCH(QString, tn1);
        QFETCH(QString, tn2);
        QFETCH(QString, tn3);
        QCOMPARE(quantityText(l.quantity), tn1);
        QCOMPARE(l.costValue.toString(), tn2);
        QCOMPARE(l.saleValue.toString(), tn3);
    }

    // The grid reads the listing a page at a time: whatever the page size, the pages together are
    // the whole listing, with its totals; one description repeats across page ends, some are
    // missing, and letter case differs.
    void listingPagesJoinIntoTheWholeListing_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("size");
        QTest::newRow("todos, 1") << int(ListFilter::All) << 1;
        QTest::newRow("todos, 7") << int(ListFilter::All) << 7;
        QTest::newRow("com estoque, 5") << int(ListFilter::WithStock) << 5;
        QTest::newRow("abaixo do mínimo, 3") << int(ListFilter::BelowMinimum) << 3;
        QTest::newRow("grupo, 4") << int(ListFilter::Group) << 4;
    }
    void listingPagesJoinIntoTheWholeListing()
    {
        QFETCH(int, filter);
        QFETCH(int, size);
        testing::ProgramFolder folder;
        // The remainders spread the hard cases over the rows: no stock at each fourth, zero stock
        // at other multiples of five, no price at each sixth and no description at each tenth.
        // Equal descriptions then run on for longer than a page.
        QVERIFY(testing::fillTable(kProductFile, "ESTO", 120, [](int i) {
            QVariantMap r{{"CODIGO", QString("P%1").arg(i, 3, 10, QChar('0'))}, {"E26", i % 3 ? "SOL" : "GRAU"},
                          {"E30", i % 4 ? QVariant(i % 5 * 1.5) : QVariant()}, {"E25", 2},
                          {"E19", qint64(10000 * i)}, {"E22", i % 6 ? QVariant(qint64(25000 + i)) : QVariant()}};
            if (i % 10) r["E5"] = i < 60 ? (i % 2 ? QStringLiteral("ARMAÇÃO") : QStringLiteral("armação")) : QString("LENTE %1").arg(i % 7);
            return r;
        }));
        const ListFilter f = ListFilter(filter);
        const Listing whole = listProducts(f, "SOL");
        // The listing has to be longer than one page, or the joins between pages would not be
        // tried.
        QVERIFY(whole.ok && whole.size() > size);
        QList<QStringList> paged;
        for (;;) {
            // The last row already read tells the next page where to go on, and a null pointer
            // asks for the first page. Rows with equal descriptions therefore need a fixed order
            // among themselves, or one could be skipped or repeated at a join.
            const auto page = listingPage(f, "SOL", paged.isEmpty() ? nullptr : &paged.last(), size);
            QVERIFY(page);
            paged += *page;
            // A page shorter than asked for is the last. When the rows divide evenly the loop
            // needs one more call: 120 rows at size 1 end with an empty 121st page.
            if (page->size() < size) break;
        }
        // Checked before the cells, since the loop below indexes paged by the row count of the
        // whole listing.
        QCOMPARE(paged.size(), whole.size());
        for (int r = 0; r < whole.size(); ++r)
            for (int c = 0; c < 7; ++c) QCOMPARE(paged[r][c], whole.cell(r, c));
        const ListingTotals t = listingTotals(f, "SOL");
        QVERIFY(t.ok);
        // The totals come from a call of their own, not from adding up pages, so they are compared
        // in raw units with those of the full listing.
        QCOMPARE(t.quantity.raw(), whole.quantity.raw());
        QCOMPARE(t.costValue.raw(), whole.costValue.raw());
        QCOMPARE(t.saleValue.raw(), whole.saleValue.raw());
    }

    void emptyListing()
    {
        testing::ProgramFolder folder;
        const Listing l = listProducts(ListFilter::All);
        QVERIFY(l.isEmpty());
        // With no rows to add up the total is a plain 0, not an empty text.
        QCOMPARE(quantityText(l.quantity), QString("0"));
    }

    void photoNamesStayInFolder()
    {
        testing::ProgramFolder folder;
        // Only the last part of the path is kept, so a stored name cannot lead out of the photo
        // folder.
        QCOMPARE(photoPath("../../etc/passwd"), QDir(datafolder::file("fotos")).filePath("passwd"));
        // An empty name gives an empty path; joined to the folder it would name the folder itself.
        QCOMPARE(photoPath(""), QString());
        QTemporaryDir src;
        const QString pic = src.filePath("foto1.bmp");
        QFile f(pic);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BM-not-really");
        // Closing writes the buffered bytes to disk before importPhoto() reads the file by its
        // path.
        f.close();
        QCOMPARE(importPhoto(pic), QString("foto1.bmp"));
        // The source lies in a separate temporary folder, so finding the file here shows that it
        // was copied, not just named.
        QVERIFY(QFile::exists(photoPath("foto1.bmp")));
        // A source that does not exist gives an empty name, which photoPath() in turn treats as no
        // photo.
        QCOMPARE(importPhoto(src.filePath("missing.bmp")), QString());
    }
};

QTEST_GUILESS_MAIN(TestProducts)
#include "test_products.moc"

// Product imports: the import database's rows (a fake table: no Jet file can be made here), the
// spreadsheet (committed fixture dados.xls, sheet "tabela"), the automatic codes and the screens.
#include "products/core/imports.h"
#include "products/core/movement.h"
#include "products/core/product.h"
#include "products/ui/estoque.h"
#include "products/ui/importa.h"
#include "shell/core/session.h"

#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace products;

namespace {

// OTICA_FIXTURES must expand to a string literal: it is joined to the file name at compile time,
// inside QStringLiteral.
const QString kSheet = QStringLiteral(OTICA_FIXTURES "/dados.xls");

// Builds a table that counts as read successfully (ok is true), so a test can feed rows straight
// to importFromDatabaseRows without a database file. numberColumns lists the columns holding
// numbers, such as a8 and a11 in the first test.
SourceTable fakeTable(const QList<QVariantMap>& rows, const QStringList& numberColumns = {})
{
    SourceTable t;
    t.ok = true;
    t.rows = rows;
    t.numberColumns = numberColumns;
    return t;
}

// One source row keyed by column name. The reference in a2 is the description with "F-" in front,
// so a swap of E2 and E5 would show up. Leaving out the cost gives a null a8, and a10 and a11 are
// the same in every row.
QVariantMap source(const QVariant& code, const QString& description, const QVariant& cost = QVariant())
{
    return {{"a1", code}, {"a2", "F-" + description}, {"a3", description}, {"a8", cost}, {"a10", "30"},
            {"a11", "250.0000"}};
}

// The stored row of a code, every field raw (a null stays null).
QVariantMap stored(const QString& code)
{
    // A failed query and an unknown code both give an empty map. A test for a null field therefore
    // also passes when the row does not exist, so check first that the code was stored.
    const auto rows = db::selectRows(kProductFile, "SELECT * FROM ESTO WHERE CODIGO = ? COLLATE FOLD", {code});
    return rows && !rows->isEmpty() ? rows->first() : QVariantMap{};
}

// Compares as the user would read it: the raw value goes through storedToText, so an expected
// number is written like "1.500,00".
QString shown(const QString& code, const QString& field) { return storedToText(field, stored(code).value(field)); }

QStringList codes() { return codesInOrder(); }

// On failure QVERIFY returns from this helper only, and the calling test runs on; the macro also
// obliges the helper to return void.
void addProduct(const QString& code, const QString& description, const QString& price = "10,00")
{
    Product p;
    p.fields["CODIGO"] = code;
    p.fields["E5"] = description;
    p.fields["E22"] = price;
    QVERIFY(saveProduct(p).ok);
}

} // namespace

// Qt Test runs each private slot as a test. Every test opens its own ProgramFolder before touching
// products, and the counts and code lists below hold only because that folder starts without any.
// The login session is not tied to the folder, so cleanup resets it.
class TestImports : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test, also after a failed one, so the session set by the
    // permission test cannot leak into another.
    void cleanup() { shell::logout(); }

    void databaseAddsOnlyNewCodesWithFixedValues()
    {
        testing::ProgramFolder folder;
        addProduct("P1", "JÁ CADASTRADO", "99,00");
        QVariantMap noCode = source(QVariant(), "SEM CÓDIGO", "1.0000");
        QVariantMap first = source("B2", "PRIMEIRO", "1500.0000");
        // The spaces around the value are deliberate: the stored CST is expected as "500".
        first["cst"] = " 500 ";
        // Five rows, two of them importable: C3 and the first B2. P1 is already registered, the
        // second B2 repeats a code and the last row has a null code, which makes the three
        // skipped.
        const SourceTable t = fakeTable({source("P1", "OUTRO PREÇO", "5.0000"), source("C3", "SEM CUSTO"),
                                         first, source("B2", "SEGUNDO", "7.0000"), noCode},
                                        {"a8", "a11"});
        const ImportOutcome o = importFromDatabaseRows(t);
        QVERIFY(o.result.ok);
        QCOMPARE(o.read, 5);
        QCOMPARE(o.added, 2);
        QCOMPARE(o.skipped, 3);
        QCOMPARE(codes(), QStringList({"B2", "C3", "P1"}));
        // Registered: untouched, whatever the source says.
        QCOMPARE(shown("P1", "E5"), QString("JÁ CADASTRADO"));
        QCOMPARE(shown("P1", "E22"), QString("99,00"));
        // The same code twice: the first in order of a1 (source order among equals) goes in.
        QCOMPARE(shown("B2", "E5"), QString("PRIMEIRO"));
        QCOMPARE(shown("B2", "E2"), QString("F-PRIMEIRO"));
        // The single cost in a8 fills both E8 and E19: "1500.0000" is stored as a number and shown
        // as "1.500,00".
        QCOMPARE(shown("B2", "E8"), QString("1.500,00"));
        QCOMPARE(shown("B2", "E19"), QString("1.500,00"));
        QCOMPARE(shown("B2", "E20"), QString("30,00"));
        QCOMPARE(shown("B2", "E22"), QString("250,00"));
        QCOMPARE(shown("B2", "E4"), QDate::currentDate().toString("dd/MM/yyyy"));
        const QVariantMap b2 = stored("B2");
        QCOMPARE(b2.value("E23").toString(), QString("REAL"));
        QCOMPARE(b2.value("E6").toString(), QString("PC"));
        QCOMPARE(b2.value("E28").toString(), QString("S"));
        QCOMPARE(b2.value("CST").toString(), QString("500"));   // the source's tax situation
        QVERIFY(stored("C3").value("CST").isNull());
        // These fields must hold a real zero, while those in the next loop must stay null. The two
        // are not interchangeable, so a new field belongs in the list that matches what the import
        // writes.
        for (const char* zero : {"E11", "E12", "E13", "E14", "E21", "E18", "E10", "E17", "E15"})
            QCOMPARE(shown("B2", zero), QString("0,00"));
        for (const char* unset : {"E30", "E25", "G1", "G2", "E7", "E26", "ST", "S1", "E27"})
            QVERIFY2(b2.value(unset).isNull(), unset);
        // Without cost: no E8 and no E19.
        QVERIFY(stored("C3").value("E8").isNull());
        QVERIFY(stored("C3").value("E19").isNull());
        QVERIFY(productImportSummary(o).startsWith(QStringLiteral("2 produto(s) incluído(s) de 5 linha(s) lida(s).")));

        // Running the same table again finds B2 and C3 registered as well, so the total stays at
        // P1 plus the two added.
        const ImportOutcome again = importFromDatabaseRows(t);
        QCOMPARE(again.added, 0);
        QCOMPARE(productCount(), 3);
    }

    void missingDatabaseAddsNothingAndNotesStay()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(!readImportDatabase().ok);
        // A table whose ok is false can be handed on as it is: the import adds nothing.
        QCOMPARE(importFromDatabaseRows(readImportDatabase()).added, 0);

        addProduct("000001", "ARMAÇÃO");
        auto window = testing::open<ESTOQUE>();
        ESTOQUE& screen = *window;
        testing::fill(&screen, "E1", "000001");
        auto* notes = screen.findChild<QPlainTextEdit*>("E27");
        // The text is typed but not saved, so a reload of the screen during the failed import
        // would lose it.
        notes->setPlainText("observação digitada");
        testing::click(&screen, "Command15");
        QVERIFY2(prompter->last().contains("produ.Mdb"), qPrintable(prompter->last()));
        QCOMPARE(notes->toPlainText(), QString("observação digitada"));
        QCOMPARE(productCount(), 1);
    }

    void sheetImportMapsRowsAndSkipsRegisteredCodes()
    {
        testing::ProgramFolder folder;
        const SourceTable sheet = registries::readXlsSheet(kSheet, "tabela");
        QVERIFY2(sheet.ok, qPrintable(sheet.error));
        QCOMPARE(sheet.rows.size(), 4);
        const ImportOutcome o = importFromSheetRows(sheet, "ÓTICA FORNECEDORA");
        QVERIFY(o.result.ok);
        // Added and skipped together account for the four rows (3 + 1). The unread count overlaps
        // them: an unreadable cost does not by itself keep a row out.
        QCOMPARE(o.added, 3);
        QCOMPARE(o.skipped, 1);   // the row without code
        QCOMPARE(o.unread, 1);    // "caro" is no cost
        QCOMPARE(codes(), QStringList({"12", "13", "A12"}));

        const QVariantMap twelve = stored("12");
        // The sheet has ARMAÇÃO D'OR, as the grid test below shows; the import drops the
        // apostrophe.
        QCOMPARE(twelve.value("E5").toString(), QString("ARMAÇÃO DOR"));
        QCOMPARE(twelve.value("E3").toString(), QString("7891234567890"));
        QCOMPARE(twelve.value("E23").toString(), QString("REAL"));   // the sheet says DÓLAR
        // The supplier's name comes from the second argument of the import, not from the sheet.
        QCOMPARE(twelve.value("K1").toString(), QString("ÓTICA FORNECEDORA"));
        QVERIFY(twelve.value("S6").isNull());
        QCOMPARE(twelve.value("ST").toString(), QString("ATIVO"));
        QCOMPARE(twelve.value("E28").toString(), QString("S"));
        QCOMPARE(twelve.value("E26").toString(), QString("SOLAR"));
        // toString gives an empty text for null as well, so this accepts either a null or an empty
        // E2.
        QCOMPARE(twelve.value("E2").toString(), QString());
        QCOMPARE(twelve.value("CST").toString(), QString("060"));
        QCOMPARE(stored("A12").value("CST").toString(), QString());
        QCOMPARE(shown("12", "E30"), QString("5"));
        QCOMPARE(shown("12", "E25"), QString("2"));
        QCOMPARE(shown("12", "E16"), QString("0,50"));
        QCOMPARE(shown("12", "E8"), QString("100,50"));
        QCOMPARE(shown("12", "E19"), QString("100,50"));
        QCOMPARE(shown("12", "E22"), QString("250,00"));
        QCOMPARE(shown("12", "E18"), QString("240,00"));
        QCOMPARE(shown("12", "E10"), QString("230,00"));
        QCOMPARE(shown("12", "E20"), QString("0"));  // the margin the sheet import writes: no margin
        // Empty stock, minimum and weight cells give 0; a cost typed with a thousands point.
        QCOMPARE(shown("A12", "E30"), QString("0"));
        QCOMPARE(shown("A12", "E25"), QString("0"));
        QCOMPARE(shown("A12", "E16"), QString("0,00"));
        QCOMPARE(shown("A12", "E8"), QString("1.234,56"));
        QCOMPARE(stored("A12").value("E23").toString(), QString("REAL"));
        // The one added product without a cost keeps a null there, not a zero.
        QVERIFY(stored("13").value("E8").isNull());

        // A second import adds nothing: every code is registered.
        const ImportOutcome again = importFromSheetRows(sheet, "");
        QCOMPARE(again.added, 0);
        // The three codes now registered plus the row without code.
        QCOMPARE(again.skipped, 4);
        QCOMPARE(productCount(), 3);
    }

    void automaticCodesPadNumbersAndKeepTakenOnes()
    {
        testing::ProgramFolder folder;
        // Also guards the dereferences of loadProduct below: if the three products were not added,
        // the test stops here.
        QCOMPARE(importFromSheetRows(registries::readXlsSheet(kSheet, "tabela"), "").added, 3);
        // The lines of a product move with its code.
        Product p = *loadProduct("12");
        p.details = {"ESTOJO"};
        QVERIFY(saveProduct(p).ok);
        // And so does every row that names it: another product's composition, a stock entry
        // with its quotation and labels.
        Product kit = *loadProduct("A12");
        kit.composition = {*makeComponent("", "12", "ARMAÇÃO DOR", "1", "PÇ", "100,50")};
        QVERIFY(saveProduct(kit).ok);
        Movement m;
        m.type = kEntryType;
        m.supplier = "ÓTICA FORNECEDORA";
        m.number = "77";
        m.date = "02/01/2025";
        m.freight = m.ipi = m.icms = "0,00";
        m.total = "201,00";
        // Quantity 2 at 100,50 makes 201,00, which equals the movement's total because freight and
        // taxes are zero. kLabelsYes asks for labels, so the label files get rows to follow too.
        m.lines = {{"2", "12", "ARMAÇÃO DOR", "100,50", "201,00", kLabelsYes}};
        QVERIFY(saveMovement(m).result.ok);
        // Counts the rows naming a code, always in this order: composition, movement, quotation,
        // then the three label files. Labels hold the code between asterisks, so 12 is looked up
        // there as *12*.
        const auto referencesTo = [](const QString& code) {
            QStringList out;
            out << db::selectText(kCompositionFile, "SELECT COUNT(*) FROM PRIMA WHERE Q2 = ?", {code})
                << db::selectText(kMovementFile, "SELECT COUNT(*) FROM MOVI WHERE A6 = ?", {code})
                << db::selectText(kQuoteFile, "SELECT COUNT(*) FROM forne WHERE COD = ?", {code});
            for (const QString& f : {kLabelFile, kNumberedLabelFile, kLabelCopyFile})
                out << db::selectText(f, "SELECT COUNT(*) FROM BARRA WHERE CODIGO = ?", {'*' + code + '*'});
            return out;
        };
        // Taken before padding, so that the same six counts can be expected under the new code.
        // Each label file has two rows, matching the quantity of 2.
        QCOMPARE(referencesTo("12"), (QStringList{"1", "1", "1", "2", "2", "2"}));

        const AutomaticCodes r = padNumericCodes();
        QVERIFY(r.result.ok);
        QCOMPARE(r.changed, 2);   // 12 and 13
        // A12 is not numeric, so it counts neither as changed nor as kept.
        QCOMPARE(r.kept, 0);
        QCOMPARE(codes(), QStringList({"000012", "000013", "A12"}));
        QCOMPARE(loadDetails("000012"), QStringList{"ESTOJO"});
        QVERIFY(loadDetails("12").isEmpty());
        QCOMPARE(referencesTo("000012"), (QStringList{"1", "1", "1", "2", "2", "2"}));
        // Zero everywhere under the old code shows that the rows were moved, not copied.
        QCOMPARE(referencesTo("12"), (QStringList{"0", "0", "0", "0", "0", "0"}));
        QCOMPARE(loadComposition("A12").first().code, QString("000012"));
        // Codes are filled with zeros up to six digits. A longer one is not cut, and one with
        // anything but digits, such as 12,5, comes back unchanged.
        QCOMPARE(paddedCode("0012"), QString("000012"));
        QCOMPARE(paddedCode("1234567"), QString("1234567"));
        QCOMPARE(paddedCode("12,5"), QString("12,5"));

        // 12 beside an existing 000012: it stays, and is counted.
        addProduct("12", "OUTRO DOZE");
        const AutomaticCodes again = padNumericCodes();
        // 000012 and 000013 already have six digits and are not counted again; only the new 12 is,
        // as kept.
        QCOMPARE(again.changed, 0);
        QCOMPARE(again.kept, 1);
        // Both products keep their own description, so neither was overwritten or merged.
        QCOMPARE(shown("12", "E5"), QString("OUTRO DOZE"));
        QCOMPARE(shown("000012", "E5"), QString("ARMAÇÃO DOR"));
    }

    void importScreenImportsAndPadsCodes()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        // The sheet has to be in place before the screen is built, since the grid is expected to
        // be filled right after construction.
        QVERIFY(QFile::copy(kSheet, folder.path() + "/dados.xls"));
        auto screen = std::make_unique<importa>();
        QCOMPARE(testing::child<QTableWidget>(screen.get(), "DBGrid1")->rowCount(), 4);
        QCOMPARE(testing::gridColumn(screen.get(), "DBGrid1", 5).value(1), QStringLiteral("ARMAÇÃO D'OR"));
        auto* codesButton = testing::child<QPushButton>(screen.get(), "Command2");
        // isHidden looks at the button's own state; isVisible would also depend on the window
        // being on screen.
        QVERIFY(codesButton->isHidden());
        testing::click(screen.get(), "Command1");
        QVERIFY(prompter->last().startsWith("Importação realizada."));
        QVERIFY(prompter->last().contains(QStringLiteral("3 produto(s) incluído(s) de 4 linha(s) lida(s).")));
        QCOMPARE(testing::textOf(screen.get(), "CD"), QString("3"));
        QVERIFY(!codesButton->isHidden());
        testing::click(screen.get(), "Command2");
        QVERIFY(prompter->last().contains(QStringLiteral("2 código(s) alterado(s).")));
        QCOMPARE(codes(), QStringList({"000012", "000013", "A12"}));
    }

    void importScreenWithoutSheetAddsNothing()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        importa screen;
        // Without the file the screen still opens, and the button can still be clicked; the text
        // in Data1 names the file.
        QVERIFY(testing::textOf(&screen, "Data1").contains("dados.xls"));
        testing::click(&screen, "Command1");
        QVERIFY(prompter->last().contains("Nenhum produto foi importado."));
        QCOMPARE(productCount(), 0);
    }

    // A damaged file (the 39-byte fixture) taken for dados.xls: said, nothing imported.
    void damagedSheetImportsNothing()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        // Copied under the name the screen looks for, so the file is found and fails only when
        // read.
        QVERIFY(QFile::copy(QStringLiteral(OTICA_FIXTURES "/../../registries/fixtures/danificado.xls"),
                            folder.path() + "/dados.xls"));
        // The same sentence is expected twice: alone in Data1, and as the first line of the
        // message after the click.
        const QString said = QStringLiteral("O arquivo dados.xls está danificado ou não é uma planilha.");
        importa screen;
        QCOMPARE(testing::child<QTableWidget>(&screen, "DBGrid1")->rowCount(), 0);
        QCOMPARE(testing::textOf(&screen, "Data1"), said);
        testing::click(&screen, "Command1");
        QCOMPARE(prompter->last(), said + QStringLiteral("\nNenhum produto foi importado."));
        QCOMPARE(productCount(), 0);
    }

    void deleteAllNeedsTheProductsPermission()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        addProduct("000001", "ARMAÇÃO");
        // This session has other permissions but not "Cadastro de produtos", the one the second
        // half grants.
        shell::setSession("CAIXA", {"Caixa", "Cadastro de clientes"});
        {
            importa screen;
            QVERIFY(!testing::child<QPushButton>(&screen, "Command3")->isEnabled());
            // Called directly because a disabled button ignores clicks. The method has to refuse
            // by itself, and before asking: no message may have been shown.
            screen.deleteAll();
            QCOMPARE(productCount(), 1);
            QVERIFY(prompter->shown.isEmpty());
        }
        shell::setSession("GERENTE", {"Cadastro de produtos"});
        // A new screen is built after the session changes, so its button is checked under the new
        // permissions.
        importa screen;
        QVERIFY(testing::child<QPushButton>(&screen, "Command3")->isEnabled());
        testing::click(&screen, "Command3");   // unanswered: No
        QCOMPARE(productCount(), 1);
        // The answer has to be set before the click, because the question is asked and answered
        // while the click is handled.
        prompter->answer(ui::Answer::Yes);
        testing::click(&screen, "Command3");
        QCOMPARE(prompter->last(), QStringLiteral("Confirma a exclusão de todos os produtos cadastrados?"));
        QCOMPARE(productCount(), 0);
    }
};

// Supplies main with the application object the screens need. As the Q_OBJECT class is declared in
// a .cpp, its moc output must be included below, or the program does not link.
QTEST_MAIN(TestImports)
#include "test_imports.moc"

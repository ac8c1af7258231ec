// The tooling screen as the workshop uses it: product lines and their total, the number proposed
// and taken meanwhile, the purchase order's supplier list, the position list in capitals, the
// save again with a line removed, "Exclui", "FINANCEIRO" handing its values to the finance dialog,
// the document list and the three prints.
#include "fixtures.h"

#include "common/core/instance.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "common/ui/document.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "frontdesk/core/tooling.h"
#include "frontdesk/ui/osfe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QShowEvent>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace frontdesk;
using namespace testing;

namespace {

const QString kSaved = QString::fromUtf8("Operação confirmada.");

int count(const QString& file, const QString& sql)
{
    return db::selectText(file, sql).toInt();
}

// Extracts the text of a PDF with the pdftotext program, which must be installed. The "-" sends
// the text to standard output and -layout keeps the columns in place. If the program cannot be
// run, the result is empty.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page 0 holds the document list and the positions, page 1 the header and the operations, page 2
// the product lines.
void page(QWidget* s, int index)
{
    child<QTabWidget>(s, "SSTab1")->setCurrentIndex(index);
    settle();
}

// Enters one product line and adds it with Command3. The code goes first because leaving it with a
// known product writes that product's description and price into A18 and A19; filling those
// afterwards makes the given values win.
void addProduct(QWidget* s, const QString& code, const QString& quantity, const QString& description, const QString& price)
{
    page(s, 2);
    fill(s, "CD", code);
    fill(s, "A17", quantity);
    fill(s, "A18", description);
    fill(s, "A19", price);
    click(s, "Command3");
}

// Adds one operation to Grid3 through Command1. D1 and D3 are fixed, since the tests tell
// operations apart by description and value.
void addOperation(QWidget* s, const QString& description, const QString& value)
{
    page(s, 1);
    fill(s, "D1", "1");
    fill(s, "D2", description);
    fill(s, "D3", "FRESAR");
    fill(s, "D7", value);
    click(s, "Command1");
}

// Fills the least a document needs to be saved here. Leaving A4 with a known customer also brings
// in that customer's address and phone.
void header(QWidget* s, const QString& addressee, const QString& position = "PRONTO")
{
    page(s, 1);
    fill(s, "A3", position);
    fill(s, "A4", addressee);
}

// Reads a whole column as shown. A paged model counts just the rows fetched so far, so the
// remaining pages are fetched first; without that, a long list would look shorter than it is.
QStringList modelColumn(QAbstractItemModel* m, int column)
{
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
    return out;
}

// Catches what would go to the printer: while it lives, each request is kept in order and answered
// with success. The hook holds a pointer to this object, so it must stay where it was built, and
// the destructor has to put the earlier hook back.
struct Runs {
    QList<report::Request> requests;
    report::DeviceHook previous;
    Runs()
    {
        // setDeviceHook returns the hook it replaces, which is kept for the destructor.
        previous = report::setDeviceHook([this](const report::Request& r) {
            requests << r;
            return db::Result::success();
        });
    }
    ~Runs() { report::setDeviceHook(previous); }
};

// Runs a recorded request again, this time into a PDF, and returns its text. The request is taken
// by value, so changing its output leaves the recorded one as it was.
QString render(report::Request r, const QString& name)
{
    // Static, so the folder lasts until the program ends and is then removed. Callers give
    // different file names to keep their PDFs apart.
    static QTemporaryDir out;
    r.output = report::Output::Pdf;
    r.pdfPath = out.filePath(name);
    const db::Result done = report::run(r);
    // The failure comes back as text, so a check that looks for words in the page fails and can
    // show the reason.
    if (!done) return QStringLiteral("FALHOU: ") + done.message;
    return pdfText(r.pdfPath);
}

} // namespace

// Each test declares the ProgramFolder, then the PrompterScope, then the screen. Locals are
// destroyed in reverse, so the screen closes while its data folder and the recorded prompts still
// exist. Answers to questions are queued before the click that asks them.
class TestOsfeScreen : public QObject {
    Q_OBJECT
private slots:
    void productLinesAndTheirTotal()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // E22 is the price that the code lookup must bring into A19.
        fixtures::product("000010", "BROCA HSS 10MM", {{"E22", "10,00"}});
        auto s = open<OSFE>();
        QCOMPARE(textOf(s.get(), "A1"), QString("0001"));
        // A new document opens as a quote, with a four-digit number already proposed.
        QCOMPARE(textOf(s.get(), "A2"), kQuoteType);
        QCOMPARE(textOf(s.get(), "A21"), QString("0,00"));
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 1);
        // The code finds the product's description and first price.
        page(s.get(), 2);
        fill(s.get(), "CD", "000010");
        QCOMPARE(textOf(s.get(), "A18"), QString("BROCA HSS 10MM"));
        QCOMPARE(textOf(s.get(), "A19"), QString("10,00"));
        fill(s.get(), "A17", "2");
        click(s.get(), "Command3");
        // Adding a line clears the entry fields for the next one; the price returns to 0,00, not
        // to an empty text.
        QCOMPARE(textOf(s.get(), "CD"), QString());
        QCOMPARE(textOf(s.get(), "A19"), QString("0,00"));
        addProduct(s.get(), "", "1", "LIMA", "5,00");
        // 2 x 10,00 = 20,00 and 1 x 5,00 = 5,00, which make the total of 25,00.
        QCOMPARE(gridColumn(s.get(), "Grid2", 4), (QStringList{"20,00", "5,00"}));
        QCOMPARE(textOf(s.get(), "A21"), QString("25,00"));
        // No quantity: nothing added, the quantity asked for.
        addProduct(s.get(), "", "", "SEM QUANTIDADE", "1,00");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid2")->rowCount(), 2);
        // A double click on a line removes it. The signal is emitted directly, so no mouse
        // position in the grid has to be worked out. Removing row 0 takes 20,00 off the total and
        // leaves 5,00.
        emit child<QTableWidget>(s.get(), "Grid2")->cellDoubleClicked(0, 0);
        settle();
        QCOMPARE(gridColumn(s.get(), "Grid2", 2), QStringList{"LIMA"});
        QCOMPARE(textOf(s.get(), "A21"), QString("5,00"));
        // The line without a quantity was turned down without a message box.
        QVERIFY(prompts->shown.isEmpty());
    }

    void productBrowserFollowsTheTypedDescription()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        for (const auto& [code, name] : QList<std::pair<QString, QString>>{
                 {"1", "LIMA PLANA"}, {"2", "BROCA 8MM"}, {"3", "lixa 120"}, {"4", "BROCA 10MM"}})
            fixtures::product(code, name);
        auto s = open<OSFE>();
        auto* browser = child<QTableView>(s.get(), "DBGrid1");
        // The list is in order of description, compared as text: "BROCA 10MM" comes before "BROCA
        // 8MM" because '1' sorts before '8'.
        QCOMPARE(modelColumn(browser->model(), 1), (QStringList{"BROCA 10MM", "BROCA 8MM", "LIMA PLANA", "lixa 120"}));
        page(s.get(), 2);
        child<QWidget>(s.get(), "A18")->setFocus();
        // The letters are sent as key presses, since the list has to follow the typing and not
        // wait until the field is left. Small "li" finds both "LIMA PLANA" and "lixa 120", so
        // letter case does not count.
        typeText(child<QWidget>(s.get(), "A18"), "li");
        QCOMPARE(modelColumn(browser->model(), 1), (QStringList{"LIMA PLANA", "lixa 120"}));
    }

    void saveAgainWithALineRemovedAndLoadByNumber()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        fixtures::customer(QString::fromUtf8("Usinagem Ribeiro"),
                           {{"A8", "Carlos"}, {"A9", "Rua das Flores"}, {"A10", "sala 2"}, {"A11", "Centro"},
                            {"A12", "Joinville"}, {"A13", "SC"}, {"A4", "47 3333-0000"}, {"A6", "47 3333-0001"}});
        auto s = open<OSFE>();
        // Saving the untouched screen reports the addressee as the missing field.
        click(s.get(), "SSCommand1");
        QCOMPARE(prompts->last(), QString("O campo [Para], não pode ficar em branco."));
        header(s.get(), QString::fromUtf8("Usinagem Ribeiro"));
        // The customer's A9 and A10 are joined with a space into one address line.
        QCOMPARE(textOf(s.get(), "A7"), QString("Rua das Flores sala 2"));
        // The number comes from the customer's A6; the A4 stored beside it is not used for this
        // field.
        QCOMPARE(textOf(s.get(), "A12"), QString("47 3333-0001"));
        addOperation(s.get(), "EIXO", "40,00");
        QCOMPARE(gridColumn(s.get(), "Grid3", 6), QStringList{"40,00"});
        QCOMPARE(textOf(s.get(), "D7"), QString("0,00"));
        fill(s.get(), "D8", "aço 1045");
        addProduct(s.get(), "A", "1", "EIXO", "100,00");
        addProduct(s.get(), "B", "2", "BUCHA", "15,00");
        prompts->clear();
        click(s.get(), "SSCommand1");
        QCOMPARE(prompts->messages(), QStringList{kSaved});
        QCOMPARE(count(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1"), 2);
        // The joined columns serve as a fingerprint of the stored operation, to be compared after
        // the second save.
        const QString opsBefore = db::selectText(kToolingOpsFile, "SELECT CD || D2 || D7 || D8 || A4 FROM DD");

        // Row 1 is BUCHA, worth 2 x 15,00 = 30,00; without it the total falls from 130,00 to
        // 100,00.
        emit child<QTableWidget>(s.get(), "Grid2")->cellDoubleClicked(1, 0);
        click(s.get(), "SSCommand1");
        // The second save replaces the stored lines. If it just wrote the grid's lines over or
        // beside the old ones, the removed line would remain.
        QCOMPARE(count(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1"), 1);
        // The screen remembers the number it saved under, so the second save updates that document
        // and does not store another.
        QCOMPARE(count(kToolingFile, "SELECT COUNT(*) FROM VENDA"), 1);
        QCOMPARE(db::selectText(kToolingOpsFile, "SELECT CD || D2 || D7 || D8 || A4 FROM DD"), opsBefore);

        // A new screen proposes the next number; leaving A1 with the stored one loads it, twice alike.
        auto other = open<OSFE>();
        QCOMPARE(textOf(other.get(), "A1"), QString("0002"));
        page(other.get(), 1);
        // The second pass loads over a screen that is already filled. Were the grids not emptied
        // first, EIXO would appear twice and the total would be 200,00.
        for (int i = 0; i < 2; ++i) {
            fill(other.get(), "A1", "1");
            QCOMPARE(textOf(other.get(), "A1"), QString("0001"));
            QCOMPARE(textOf(other.get(), "A4"), QString::fromUtf8("Usinagem Ribeiro"));
            QCOMPARE(gridColumn(other.get(), "Grid2", 2), QStringList{"EIXO"});
            QCOMPARE(textOf(other.get(), "A21"), QString("100,00"));
            QCOMPARE(gridColumn(other.get(), "Grid3", 1), QStringList{"EIXO"});
            QCOMPARE(textOf(other.get(), "D8"), QString::fromUtf8("aço 1045"));
        }
    }

    void twoScreensProposingOneNumber()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto first = open<OSFE>();
        // Both screens open before either one saves, so both propose 0001.
        auto second = open<OSFE>();
        QCOMPARE(textOf(second.get(), "A1"), QString("0001"));
        header(first.get(), "Primeiro");
        click(first.get(), "SSCommand1");
        header(second.get(), "Segundo");
        prompts->clear();
        click(second.get(), "SSCommand1");
        // The notice about the new number comes before the confirmation, and the screen then shows
        // the number really used.
        QCOMPARE(prompts->messages(),
                 (QStringList{QString::fromUtf8("O número 0001 já foi usado; o documento foi gravado com o número 0002."), kSaved}));
        QCOMPARE(textOf(second.get(), "A1"), QString("0002"));
        // Each screen goes on saving its own document.
        fill(first.get(), "A5", "Rita");
        click(first.get(), "SSCommand1");
        // After the renumbering, the first screen still writes to 0001 and leaves the other
        // screen's 0002 alone.
        QCOMPARE(loadToolingDocument("1").document.value("A5"), QString("Rita"));
        QCOMPARE(loadToolingDocument("2").document.value("A4"), QString("Segundo"));
    }

    void purchaseOrderOffersTheSuppliers()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        fixtures::customer("Cliente Um");
        {
            // The inner block ends the transaction before the screen opens and reads the
            // suppliers.
            db::Transaction tx("FORNE.Mdb");
            for (const char* n : {"Aços Paraná", "Brocas do Sul"})
                tx.exec("INSERT INTO CADA (C2) VALUES (?)", {QString::fromUtf8(n)});
            QVERIFY(tx.commit().ok);
        }
        auto s = open<OSFE>();
        auto* a4 = child<QComboBox>(s.get(), "A4");
        QCOMPARE(modelColumn(a4->model(), 0), QStringList{"Cliente Um"});
        // A change of type alone does not switch the list: a service order still goes to a
        // customer.
        fill(s.get(), "A2", kServiceOrderType);
        QCOMPARE(modelColumn(a4->model(), 0), QStringList{"Cliente Um"});
        fill(s.get(), "A2", kPurchaseOrderType);
        QCOMPARE(modelColumn(a4->model(), 0), (QStringList{QString::fromUtf8("Aços Paraná"), "Brocas do Sul"}));
        // The type-ahead completes from the suppliers now.
        a4->setFocus();
        // With the old text selected, the typed letter replaces it, and the completion starts from
        // "b" alone. The match ignores letter case.
        a4->lineEdit()->selectAll();
        typeText(a4, "b");
        QCOMPARE(a4->currentText(), QString("Brocas do Sul"));
    }

    void positionsAreKeptInCapitals()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<OSFE>();
        page(s.get(), 0);
        // Command2 asks for the position in a text prompt, so the answer has to be waiting before
        // the click.
        prompts->answerText(QString::fromUtf8("em produção"));
        click(s.get(), "Command2");
        // The capitals have to reach Ç and Ã too, which an upper-casing limited to ASCII would
        // leave small.
        QCOMPARE(db::selectText("osp1.mdb", "SELECT A1 FROM A1"), QString::fromUtf8("EM PRODUÇÃO"));
        auto* p2 = child<QComboBox>(s.get(), "P2");
        QCOMPARE(p2->findText(QString::fromUtf8("EM PRODUÇÃO")), 0);
        // Typed again: asked, then deleted.
        prompts->answerText(QString::fromUtf8("Em Produção"));
        // This second entry takes two answers: the text, then Yes to the deletion. "Em Produção"
        // is recognised as the stored position because it is put in capitals before the
        // comparison.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        QVERIFY(prompts->messages().contains(QString::fromUtf8("Confirma exclusão: EM PRODUÇÃO?")));
        QCOMPARE(count("osp1.mdb", "SELECT COUNT(*) FROM A1"), 0);
        // The combo box on the list page is refilled after the deletion as well.
        QCOMPARE(p2->count(), 0);
    }

    void excluiDeletesOnlyAStoredDocument()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Twelve documents, numbered 0001 to 0012, each with one product line and one operation,
        // so that a deletion reaching too far would show in any of the three tables.
        for (int i = 1; i <= 12; ++i) {
            ToolingDocument d;
            d.header = {{"A2", kQuoteType}, {"A3", "PRONTO"}, {"A4", QString("Cliente %1").arg(i)}};
            d.total = "0,00";
            d.products << *toolingProductLine("X", "1", "PEÇA", "1,00");
            d.operations << ToolingOperation{"1", "PEÇA", "CORTE", "ANA", "", "", Money()};
            QVERIFY(saveToolingDocument(d, {}).result.ok);
        }
        auto s = open<OSFE>();
        QCOMPARE(textOf(s.get(), "A1"), QString("0013"));
        // With no addressee on the screen there is nothing to delete, so it tells the user to
        // select a record and asks no question.
        click(s.get(), "SSCommand5");
        QCOMPARE(prompts->last(), QString("Para apagar selecione o registro antes."));
        // A new document with an addressee typed: nothing of the stored ones goes; the screen clears.
        header(s.get(), "Cliente Novo");
        fill(s.get(), "A1", "12");   // a stored number typed over: it loads that document
        // 0013 is not stored, so from here the screen holds a new document, even though 0012 was
        // loaded a moment before. The deletion must not fall back on that one.
        fill(s.get(), "A1", "13");
        fill(s.get(), "A4", "Cliente Novo");
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "SSCommand5");
        // For a document that is not stored the question is the general one; a loaded document is
        // named in it by number and addressee.
        QCOMPARE(prompts->messages(), QStringList{"Deseja realmente apagar este registro?"});
        QCOMPARE(count(kToolingFile, "SELECT COUNT(*) FROM VENDA"), 12);
        QCOMPARE(textOf(s.get(), "A4"), QString());
        // A loaded document goes with its lines and operations.
        page(s.get(), 1);
        fill(s.get(), "A1", "5");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "SSCommand5");
        QCOMPARE(count(kToolingFile, "SELECT COUNT(*) FROM VENDA WHERE A1 = '0005'"), 0);
        QCOMPARE(count(kToolingLinesFile, "SELECT COUNT(*) FROM VEN1 WHERE A1 = '0005'"), 0);
        QCOMPARE(count(kToolingOpsFile, "SELECT COUNT(*) FROM DD WHERE CD = '0005'"), 0);
        // Twelve less the one deleted: the other documents keep their rows.
        QCOMPARE(count(kToolingFile, "SELECT COUNT(*) FROM VENDA"), 11);
        // 0005 leaves a gap that is not filled; the proposal stays one above 0012.
        QCOMPARE(textOf(s.get(), "A1"), QString("0013"));
    }

    // A number is given once: the highest document deleted, its number is not proposed or
    // taken again. Exclui acts on the document as loaded: one another station changed meanwhile
    // is not deleted; the question names the document.
    void numbersGivenOnceAndExcluiOnTheLoadedDocument()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        for (const char* name : {"Cliente 1", "Cliente 2", "Cliente 3"}) {
            ToolingDocument d;
            d.header = {{"A2", kQuoteType}, {"A3", "PRONTO"}, {"A4", QString::fromUtf8(name)}};
            d.total = "0,00";
            QVERIFY(saveToolingDocument(d, {}).result.ok);
        }
        auto s = open<OSFE>();
        page(s.get(), 1);
        fill(s.get(), "A1", "3");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "SSCommand5");
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Confirma exclusão de 0003 - Cliente 3?")});
        QCOMPARE(count(kToolingFile, "SELECT COUNT(*) FROM VENDA"), 2);
        // The highest stored document is now 0002, yet the proposal is 0004, because 0003 was
        // given once.
        QCOMPARE(textOf(s.get(), "A1"), QString("0004"));
        header(s.get(), "Cliente 4");
        click(s.get(), "SSCommand1");
        QCOMPARE(count(kToolingFile, "SELECT COUNT(*) FROM VENDA WHERE A1 = '0004'"), 1);

        fill(s.get(), "A1", "2");
        QCOMPARE(textOf(s.get(), "A4"), QString("Cliente 2"));
        ToolingLoad other = loadToolingDocument("2");
        other.document.header["A5"] = "Outra estação";
        // Plays the other station. The null snapshot and the true at the end make this save go
        // through without comparing what was loaded.
        QVERIFY(saveToolingDocument(other.document, "0002", nullptr, true).result.ok);
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "SSCommand5");
        // The question comes first and still names the document as this screen loaded it. The
        // comparison with the stored row follows the Yes, and the changed document is kept.
        QCOMPARE(prompts->messages(),
                 (QStringList{QString::fromUtf8("Confirma exclusão de 0002 - Cliente 2?"), ui::kChangedBeforeCommand}));
        QCOMPARE(count(kToolingFile, "SELECT COUNT(*) FROM VENDA WHERE A1 = '0002'"), 1);
    }

    void financeHandsAddresseeAndNumber()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Registers a dialog under the name the screen opens for the finance entry. It records the
        // values handed over in D4, D5 and D9, so the test does not need the real finance dialog.
        ui::registerScreen("FINA", [](QWidget* p) { return new RecordingDialog(p, {"D4", "D5", "D9"}); });
        auto s = open<OSFE>();
        header(s.get(), "Ana Lima");
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command6");
        // After No the dialog is not opened, so nothing was recorded.
        QVERIFY(RecordingDialog::seen.isEmpty());
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command6");
        QCOMPARE(prompts->messages(), (QStringList{QString::fromUtf8("Deseja lançar está O.S. no financeiro?"),
                                                   QString::fromUtf8("Deseja lançar está O.S. no financeiro?")}));
        QCOMPARE(RecordingDialog::seen.value("D9"), QString("Ana Lima"));
        // The document was not saved before: the number handed over is the proposed one on the
        // screen. D5 arrives empty, so no amount is passed on.
        QCOMPARE(RecordingDialog::seen.value("D4"), QString("0001"));
        QCOMPARE(RecordingDialog::seen.value("D5"), QString());
    }

    void listByTypePositionAndCustomer()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Saved in this order they become 0001, 0002 and 0003. Two share a type, two a position
        // and two an addressee, and each pair is a different one, so each filter gives its own
        // result.
        const QList<std::tuple<QString, QString, QString>> docs{
            {kQuoteType, "PRONTO", "Ana"}, {kServiceOrderType, "PRONTO", "Bia"}, {kQuoteType, "ABERTO", "Ana"}};
        for (const auto& [type, position, addressee] : docs) {
            ToolingDocument d;
            d.header = {{"A2", type}, {"A3", position}, {"A4", addressee}, {"A14", "5 DIAS"}};
            d.total = "12,50";
            QVERIFY(saveToolingDocument(d, {}).result.ok);
        }
        auto s = open<OSFE>();
        auto* grid = child<QTableView>(s.get(), "Grid1");
        page(s.get(), 0);
        fill(s.get(), "P2", "PRONTO");   // with the type ORÇAMENTO the screen opened with
        QCOMPARE(modelColumn(grid->model(), 4), QStringList{"0001"});
        // Clearing the type widens the list. The position is then filled again so that the list is
        // read anew without the type.
        child<QComboBox>(s.get(), "P1")->setEditText(QString());
        fill(s.get(), "P2", "PRONTO");
        QCOMPARE(modelColumn(grid->model(), 4), (QStringList{"0001", "0002"}));
        QCOMPARE(textOf(s.get(), "N1"), QString("2"));
        // 2 documents x 12,50; with all three listed below it becomes 37,50.
        QCOMPARE(textOf(s.get(), "T1"), QString("25,00"));
        fill(s.get(), "P3", "Ana");
        // 0003 has the position ABERTO and is listed although P2 still says PRONTO: choosing a
        // customer replaces the position filter and does not narrow it.
        QCOMPARE(modelColumn(grid->model(), 4), (QStringList{"0001", "0003"}));
        click(s.get(), "Command5");
        QCOMPARE(modelColumn(grid->model(), 3), (QStringList{"Ana", "Bia", "Ana"}));
        QCOMPARE(modelColumn(grid->model(), 2), (QStringList{"5 DIAS", "5 DIAS", "5 DIAS"}));
        QCOMPARE(textOf(s.get(), "T1"), QString("37,50"));
        // Row 1 of the full list is 0002. The double click loads it, moves to the header page and
        // puts the cursor in A2.
        emit grid->doubleClicked(grid->model()->index(1, 0));
        settle();
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 1);
        QCOMPARE(textOf(s.get(), "A1"), QString("0002"));
        QCOMPARE(textOf(s.get(), "A4"), QString("Bia"));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.get(), "A2"));
    }

    void prints()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<OSFE>();
        // The dialog gets a function, not a document, so each print can read the screen as it is
        // at the click.
        auto doc = [&] { return s->document(); };
        {
            // No addressee: the quote is refused and the dialog closes.
            VENIMPE d(s.get(), doc);
            d.show();
            child<QComboBox>(&d, "A1")->setCurrentIndex(0);
            click(&d, "SSCommand7");
            QCOMPARE(prompts->last(), QString::fromUtf8("Selecione o registro antes da impressão."));
            QVERIFY(!d.isVisible());
        }
        header(s.get(), QString::fromUtf8("Ferramentaria Gonçalves"));
        addOperation(s.get(), "MATRIZ", "80,00");
        addProduct(s.get(), "A1", "2", "PUNÇÃO", "10,00");
        addProduct(s.get(), "B2", "1", "MATRIZ", "30,00");
        addProduct(s.get(), "C3", "3", "PINO GUIA", "1,50");
        click(s.get(), "SSCommand1");

        // Set up before the dialog, so the hook outlives it. The refused print above needs none,
        // since it sends nothing to a device.
        Runs runs;
        VENIMPE d(s.get(), doc);
        d.show();
        d.activateWindow();
        // The dialog must be the active window before its fields are used, because focus does not
        // move in an inactive one.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* option = child<QComboBox>(&d, "A1");
        QCOMPARE(option->count(), 3);
        click(&d, "SSCommand7");   // no option chosen: nothing
        QVERIFY(runs.requests.isEmpty());
        // The saved total is 20,00 + 30,00 + 4,50 = 54,50. The typed 99,00 shows which prints take
        // their values from the screen and which from the stored rows.
        fill(s.get(), "A21", "99,00");   // changed on the screen, not saved
        option->setCurrentIndex(0);
        click(&d, "SSCommand7");
        QVERIFY(d.isVisible());
        QCOMPARE(runs.requests.size(), 1);
        QCOMPARE(runs.requests[0].layout, QString("orcaf"));
        // The quote prints from a work table, filled with one row for each of the three product
        // lines.
        QCOMPARE(count(kToolingPrintFile, "SELECT COUNT(*) FROM IMVEN"), 3);
        const QString quote = render(runs.requests[0], "orcaf.pdf");
        // 4,50 is the line total of PINO GUIA, 3 x 1,50. Finding 99,00 shows that the quote uses
        // the screen's unsaved total.
        for (const QString& t : {QString::fromUtf8("ORÇAMENTO Nº"), QString::fromUtf8("Ferramentaria Gonçalves"),
                                 QString::fromUtf8("PINO GUIA"), QString("4,50"), QString("99,00")})
            QVERIFY2(quote.contains(t), qPrintable(t + "\n" + quote));

        option->setCurrentIndex(2);
        click(&d, "SSCommand7");
        QCOMPARE(runs.requests.last().layout, QString("entref"));
        // PUNÇÃO is a product line and not an operation, so this print also draws on the products.
        QVERIFY(render(runs.requests.last(), "entref.pdf").contains(QString::fromUtf8("PUNÇÃO")));

        // The service order prints the stored operations of the number: the saved total, not the typed one.
        option->setCurrentIndex(1);
        click(&d, "SSCommand7");
        QCOMPARE(runs.requests.last().layout, QString("osf"));
        const QString work = render(runs.requests.last(), "osf.pdf");
        // 80,00 is the value of the stored operation.
        QVERIFY2(work.contains("MATRIZ") && work.contains("80,00"), qPrintable(work));
        QVERIFY(!work.contains("99,00"));
        // A number never saved selects nothing.
        page(s.get(), 1);
        fill(s.get(), "A1", "7");
        click(&d, "SSCommand7");
        // The report selects its rows by this formula, with the typed 7 filled up to four digits
        // as the numbers are stored.
        QCOMPARE(runs.requests.last().formula, QString("{DD.CD} = '0007'"));
        QVERIFY(!render(runs.requests.last(), "osf2.pdf").contains("MATRIZ"));
        // The one message comes from the first dialog, without an addressee. Printing a number
        // that was not saved gives an empty page, not a refusal.
        QVERIFY(prompts->messages().count(QString::fromUtf8("Selecione o registro antes da impressão.")) == 1);
    }
};

// The screens are widgets, so this main function creates a full QApplication, and the run needs a
// display or an offscreen platform plugin.
QTEST_MAIN(TestOsfeScreen)
#include "test_osfe_screen.moc"

// The receipt screen as a user works it: the number proposed, typed and taken at the save (also
// when another station took it meanwhile), the payer fill, the words of the amount, deletion of a
// loaded receipt only (and under another station's lock), the search with its total, the prints.
#include "common/datafolder.h"
#include "documents/core/receipt.h"
#include "documents/ui/recibo.h"
#include "papers_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace documents;
using namespace paperstest;
using testing::fill;
using testing::textOf;
using testing::triggerMenu;

namespace {

// Works the receipt screen through its fields and menus and then reads both the widgets and the
// RECI table, so what is shown and what is stored are checked apart. Receipts of other stations go
// in through saveReceipt without the screen, which lets a test change the table behind an open
// screen. The order of those steps matters: a receipt stored before openReceipt shifts the
// proposed number, one stored afterwards collides with it. Messages and questions are collected by
// the PrompterScope, and answers are queued there before the menu that asks.
int receipts() { return db::selectText(kReceiptFile, "SELECT COUNT(*) FROM RECI").toInt(); }
QString stored(const QString& number, const QString& column)
{
    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the
    // number is bound.
    return db::selectText(kReceiptFile, QStringLiteral("SELECT %1 FROM RECI WHERE CODIGO = ?").arg(column), {number});
}

// Another station's receipt, stored under its number.
void storeReceipt(const QString& number, const QString& payer, const QDate& date = QDate(2026, 3, 1),
                  std::optional<Money> amount = Money::fromReais(10), const QString& by = QStringLiteral("Rita"))
{
    Receipt r;
    r.number = number;
    r.date = date;
    r.amount = amount;
    r.texts["R2"] = payer;
    r.texts["R11"] = QStringLiteral("Serviços");
    r.texts["R13"] = by;
    // alreadyStored is checked too, because the tests count on the receipt lying under exactly the
    // number they gave. A failed check returns from this helper and not from the test that called
    // it.
    const ReceiptSave out = saveReceipt(r, false);
    QVERIFY2(out.result.ok && !out.alreadyStored, qPrintable(out.result.message));
}

std::unique_ptr<RECIBO> openReceipt() { return shown<RECIBO>(); }

// Leaves the amount out on purpose: with these three fields alone Grava accepts the receipt. R11
// is a multi-line box and gets its text directly instead of through fill.
void fillRequired(QWidget* s, const QString& payer = QStringLiteral("Ana Paula"))
{
    testing::child<QPlainTextEdit>(s, "R11")->setPlainText(QStringLiteral("Conserto de óculos"));
    fill(s, "R13", QStringLiteral("Rita"));
    fill(s, "R2", payer);
}

} // namespace

// Each test makes its own ProgramFolder and PrompterScope before it stores or opens anything. The
// exact counts and numbers expected here hold because RECI starts without receipts.
class TestRecibo : public QObject {
    Q_OBJECT
private slots:
    void numbering_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty table") << QStringList{} << "00001";
        // The proposal follows the highest number and leaves gaps alone: 00003 and 00041 give
        // 00042, not 00004.
        QTest::newRow("after 00041") << QStringList{"00003", "00041"} << "00042";
    }
    void numbering()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, proposed);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        for (const QString& n : stored) storeReceipt(n, QStringLiteral("Ana"));
        // Declared after the folder and the prompts, so the screen is destroyed before them.
        auto s = openReceipt();
        QCOMPARE(textOf(s.get(), "R1"), proposed);
        // Novo proposes again.
        fillRequired(s.get());
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Novo")));
        // The saved proposal is now taken, so Novo goes one further, padded to five digits: 00042
        // gives 00043, and 00001 gives 00002.
        QCOMPARE(textOf(s.get(), "R1"), QStringLiteral("%1").arg(proposed.toInt() + 1, 5, 10, QLatin1Char('0')));
        QCOMPARE(textOf(s.get(), "R2"), QString());
    }

    void aTypedNumberIsPaddedAndLoaded()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        storeReceipt("00007", QStringLiteral("Bruno Dias"), QDate(2026, 5, 4), Money::fromReais(150));
        auto s = openReceipt();
        // Leaving the field pads 7 to 00007, and that padded number is the one looked up;
        // everything checked below comes from the stored receipt.
        fill(s.get(), "R1", QStringLiteral("7"));
        QCOMPARE(textOf(s.get(), "R1"), QStringLiteral("00007"));
        QCOMPARE(textOf(s.get(), "R2"), QStringLiteral("Bruno Dias"));
        QCOMPARE(textOf(s.get(), "R4"), QStringLiteral("04/05/2026"));
        QCOMPARE(textOf(s.get(), "R9"), QStringLiteral("150,00"));
        QCOMPARE(textOf(s.get(), "R10"), QStringLiteral("( Cento e cinquenta reais.' )."));
        // Stored, so Grava refuses it.
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        // The whole list is compared, so a success message beside the refusal would fail the test
        // as well.
        QCOMPARE(prompts->messages(), QStringList{kReceiptStored});
        QCOMPARE(receipts(), 1);
    }

    void aSecondGravaIsRefused()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openReceipt();
        fillRequired(s.get());
        fill(s.get(), "R9", QStringLiteral("150"));
        QCOMPARE(textOf(s.get(), "R10"), QStringLiteral("( Cento e cinquenta reais.' )."));
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        // The first Grava stored 00001 and left it on the screen, so the second meets its own
        // number in the table and must not add a row.
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        QCOMPARE(prompts->messages(), (QStringList{QStringLiteral("Inclusão realizada com sucesso."), kReceiptStored}));
        QCOMPARE(receipts(), 1);
        // The words are stored with their brackets, just as R10 shows them.
        QCOMPARE(stored("00001", "R10"), QStringLiteral("( Cento e cinquenta reais.' )."));
        QCOMPARE(stored("00001", "R11"), QStringLiteral("Conserto de óculos"));
    }

    void anEmptyAmountLeavesNoWords()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openReceipt();
        fillRequired(s.get());
        // An amount is entered first so that R10 holds words, which the emptied field must then
        // take away.
        fill(s.get(), "R9", QStringLiteral("150"));
        auto* r9 = testing::child<QLineEdit>(s.get(), "R9");
        r9->setFocus();
        r9->clear();
        testing::pressEnter(r9);
        QCOMPARE(textOf(s.get(), "R10"), QString());
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        QCOMPARE(stored("00001", "R10"), QString());
        // A blank amount is stored as NULL, which keeps it apart from a receipt of zero.
        QVERIFY(db::selectText(kReceiptFile, "SELECT COUNT(*) FROM RECI WHERE R9 IS NULL").toInt() == 1);
    }

    // The words of a large amount are read whole in their box.
    void theWordsAreReadWhole()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openReceipt();
        fill(s.get(), "R9", QStringLiteral("98777,77"));
        auto* words = testing::child<QLineEdit>(s.get(), "R10");
        QVERIFY(words->text().contains(QStringLiteral("setenta e sete centavos")));
        // Measured with the font of the box itself. The 8 pixels on top leave room for the frame
        // and the inner margins, so a text 400 pixels wide needs a box of at least 408.
        const int text = words->fontMetrics().horizontalAdvance(words->text());
        QVERIFY2(words->width() >= text + 8, qPrintable(QString("%1 px for %2 px").arg(words->width()).arg(text)));
    }

    void anotherStationTookTheProposal()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        storeReceipt("00011", QStringLiteral("Ana"));
        auto s = openReceipt();
        QCOMPARE(textOf(s.get(), "R1"), QStringLiteral("00012"));
        testing::child(s.get(), "R1")->setFocus();
        // Enter confirms 00012 while it is still free. It has to come before the other station
        // stores its receipt, since Enter on a stored number would load that receipt instead.
        testing::pressEnter(testing::child(s.get(), "R1"));
        storeReceipt("00012", QStringLiteral("Outra Estação"));
        fillRequired(s.get());
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        // The save moves on to 00013 by itself and names both numbers before it reports success;
        // the other station's 00012 keeps its payer.
        QCOMPARE(prompts->messages(),
                 (QStringList{QStringLiteral("O número 00012 já foi usado; o recibo foi gravado com o número 00013."),
                              QStringLiteral("Inclusão realizada com sucesso.")}));
        QCOMPARE(textOf(s.get(), "R1"), QStringLiteral("00013"));
        QCOMPARE(stored("00013", "R2"), QStringLiteral("Ana Paula"));
        QCOMPARE(stored("00012", "R2"), QStringLiteral("Outra Estação"));

        // A proposal stored meanwhile by another station is not this screen's to delete.
        prompts->clear();
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Novo")));
        QCOMPARE(textOf(s.get(), "R1"), QStringLiteral("00014"));
        testing::child(s.get(), "R1")->setFocus();
        testing::pressEnter(testing::child(s.get(), "R1"));
        storeReceipt("00014", QStringLiteral("Outra Estação"));
        fill(s.get(), "R2", QStringLiteral("Ana Paula"));
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Apaga")));
        // The refusal comes without the deletion question: the number was free when it was
        // confirmed here, so the receipt now lying under it was never loaded on this screen.
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Realize a consulta, para depois apagar.")});
        QCOMPARE(stored("00014", "R2"), QStringLiteral("Outra Estação"));
    }

    void deletesTheLoadedReceipt()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        storeReceipt("00003", QStringLiteral("Ana"));
        auto s = openReceipt();
        fill(s.get(), "R1", QStringLiteral("3"));
        // The answer must be waiting before Apaga is triggered, because the question is asked
        // while the menu action runs.
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Apaga")));
        QCOMPARE(prompts->shown[0].text, QStringLiteral("Deseja realmente apagar este recibo?"));
        QCOMPARE(prompts->last(), QStringLiteral("Exclusão realizada com sucesso."));
        QCOMPARE(receipts(), 0);
        // With 00003 gone the table is empty, so the cleared screen proposes 00001 again.
        QCOMPARE(textOf(s.get(), "R1"), QStringLiteral("00001"));
        QCOMPARE(textOf(s.get(), "R2"), QString());
    }

    void anotherStationsLockDuringApaga()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        storeReceipt("00003", QStringLiteral("Ana"));
        auto s = openReceipt();
        fill(s.get(), "R1", QStringLiteral("3"));
        // A short wait keeps the refused deletion quick. The connections are closed after each
        // change of the timeout so that the next ones are opened with the new value.
        db::setBusyTimeout(100);
        db::closeAll();
        {
            // The lock lasts as long as this block, and is released before the count below reads
            // the file.
            StationLock lock(datafolder::dbPath(kReceiptFile));
            prompts->answer(ui::Answer::Yes);
            QVERIFY(triggerMenu(s.get(), QStringLiteral("Apaga")));
            QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
        }
        db::setBusyTimeout(5000);
        db::closeAll();
        QCOMPARE(receipts(), 1);
        // The refused deletion leaves the screen filled, so the user can try again.
        QCOMPARE(textOf(s.get(), "R2"), QStringLiteral("Ana"));
    }

    void theCpfWinsInThePayerFill()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        // This customer has both numbers: A24 wins and its bare digits 52998224725 are shown as
        // 529.982.247-25. The next one has A23 alone, which is then used as it stands.
        customer(QStringLiteral("Ótica Parceira"), {{"A23", "11222333/0001-81"}, {"A24", "52998224725"}, {"A9", "Rua C, 3"},
                                                      {"A11", "Bela Vista"}, {"A12", "São Paulo"}, {"A13", "SP"}});
        customer(QStringLiteral("Loja Só CNPJ"), {{"A23", "11222333/0001-81"}});
        auto s = openReceipt();
        fill(s.get(), "R2", QStringLiteral("Ótica Parceira"));
        QCOMPARE(textOf(s.get(), "R3"), QStringLiteral("529.982.247-25"));
        QCOMPARE(textOf(s.get(), "R5"), QStringLiteral("Rua C, 3"));
        QCOMPARE(textOf(s.get(), "R6"), QStringLiteral("Bela Vista"));
        QCOMPARE(textOf(s.get(), "R7"), QStringLiteral("São Paulo"));
        QCOMPARE(textOf(s.get(), "R8"), QStringLiteral("SP"));
        fill(s.get(), "R2", QStringLiteral("Loja Só CNPJ"));
        QCOMPARE(textOf(s.get(), "R3"), QStringLiteral("11222333/0001-81"));
    }

    void theSearchAndItsTotal()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        // The dates sit on both sides of each limit of March: 28/02 and 01/04 fall just outside,
        // while 01/03 and 31/03 lie on the limits and must be listed.
        storeReceipt("00001", QStringLiteral("Ana"), QDate(2026, 2, 28), Money::fromReais(1000));
        storeReceipt("00002", QStringLiteral("Ana"), QDate(2026, 3, 1), Money::fromCents(1050));
        storeReceipt("00003", QStringLiteral("Bia"), QDate(2026, 3, 10), std::nullopt);
        storeReceipt("00004", QStringLiteral("Ana"), QDate(2026, 3, 31), Money::fromReais(1200));
        storeReceipt("00005", QStringLiteral("Ana"), QDate(2026, 4, 1), Money::fromReais(7));
        auto s = openReceipt();
        // The search hands the chosen number back through this callback. It refers to s and has s
        // as its parent, so it is declared later and destroyed first.
        BUSRECI b([&s](const QString& n) { s->takeNumber(n); }, s.get());
        b.show();
        testing::settle();
        // The frame counts with the window's borders, and the whole of it must fit a screen of
        // 1366 by 768.
        QVERIFY(QRect(0, 0, 1366, 768).contains(b.frameGeometry()));
        QCOMPARE(textOf(&b, "TL"), QStringLiteral("0"));
        fill(&b, "A2", QStringLiteral("01032026"));
        fill(&b, "A3", QStringLiteral("31032026"));
        // With OTICA_SHOT set to a folder, a picture of the search is saved there; the checks do
        // not depend on it.
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            (&b)->grab().save(qEnvironmentVariable("OTICA_SHOT") + QStringLiteral("/screen-BUSRECI.png"));
        QCOMPARE(testing::gridColumn(&b, "Grid1", 2), (QStringList{"00002", "00003", "00004"}));
        QCOMPARE(testing::gridColumn(&b, "Grid1", 3), (QStringList{"10,50", "", "1.200,00"}));
        // 10,50 and 1.200,00 make 1.210,50; the receipt without an amount is listed but adds
        // nothing.
        QCOMPARE(textOf(&b, "TL"), QStringLiteral("1.210,50"));
        fill(&b, "R2", QStringLiteral("Bia"));
        QCOMPARE(testing::gridColumn(&b, "Grid1", 2), QStringList{"00003"});
        // Listed without an amount: it counts nothing, shown in the total's own format.
        QCOMPARE(textOf(&b, "TL"), QStringLiteral(",00"));
        {
            SentReports reports;
            testing::click(&b, "Command1");
            QCOMPARE(reports.sent.size(), 1);
            // The payer Bia is still typed in R2, yet the formula carries the dates alone, so the
            // report totals the whole period, 1.210,50, and not the one row in the grid.
            QCOMPARE(reports.sent[0].formula,
                     QStringLiteral("{reci.r4} >= Date ( 2026,3,1) and  {reci.r4} <= Date ( 2026,3,31)"));
            const QString text = pdfText(reports.sent[0]).simplified();
            QVERIFY2(text.contains(QStringLiteral("Total: 1.210,50")), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("28/02/2026")));
        }
        // A start after the end lists nothing.
        fill(&b, "A2", QStringLiteral("01042026"));
        fill(&b, "A3", QStringLiteral("31032026"));
        QCOMPARE(testing::child<QTableWidget>(&b, "Grid1")->rowCount(), 0);
        // An empty list shows 0, unlike the ,00 of a list whose receipts have no amount.
        QCOMPARE(textOf(&b, "TL"), QStringLiteral("0"));
        fill(&b, "A2", QStringLiteral("01032026"));
        fill(&b, "A3", QStringLiteral("31032026"));
        emit testing::child<QTableWidget>(&b, "Grid1")->cellDoubleClicked(0, 0);
        testing::settle();
        // Row 0 is 00003 and not 00002 because the payer filter outlived the change of dates. The
        // number arrives in R1 with the focus, and Enter loads it like a typed one.
        QCOMPARE(textOf(s.get(), "R1"), QStringLiteral("00003"));
        QCOMPARE(QApplication::focusWidget(), testing::child(s.get(), "R1"));
        testing::pressEnter(testing::child(s.get(), "R1"));
        QCOMPARE(textOf(s.get(), "R2"), QStringLiteral("Bia"));

        QVERIFY(prompts->shown.isEmpty());
    }

    void thePrintedReceipt()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        // Stored before the print, which takes its heading from these company data.
        company();
        auto s = openReceipt();
        {
            SentReports reports;
            // The proposed 00001 is on the screen but not in the table, so nothing may reach the
            // report.
            QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime")));
            QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Recibo não localizado.")});
            QVERIFY(reports.sent.isEmpty());
        }
        prompts->clear();
        fillRequired(s.get());
        fill(s.get(), "R9", QStringLiteral("150"));
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Grava")));
        SentReports reports;
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime")));
        QCOMPARE(reports.sent.size(), 1);
        QCOMPARE(reports.sent[0].formula, QStringLiteral("{RECI.CODIGO} = '00001'"));
        // Text taken from a PDF breaks and spaces lines in its own way. The white space is
        // collapsed and each fragment is looked for by itself, so its place on the page does not
        // matter.
        const QString text = pdfText(reports.sent[0]).simplified();
        for (const QString& fragment : {QStringLiteral("( Cento e cinquenta reais.' )."), QStringLiteral("00001"),
                                     QStringLiteral("Ana Paula"), QStringLiteral("Conserto de óculos"), QStringLiteral("Rita"),
                                     QStringLiteral("Ótica Visão Clara"), QStringLiteral("CNPJ: 12.345.678/0001-90"),
                                     QStringLiteral("Campinas SP")})
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" not in:\n") + text));
    }
};

QTEST_MAIN(TestRecibo)
#include "test_recibo.moc"

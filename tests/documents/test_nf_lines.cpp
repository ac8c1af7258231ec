// The goods invoice's lines and totals as the shop types them, and its saves with the stock:
// the look-ups, the line amounts, the tax shares each line adds and takes back, the line limit,
// the rates applied to every line, and the stock moved once per note.
#include "common/db.h"
#include "common/core/instance.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "documents/core/invoice.h"
#include "documents/core/invoiceprint.h"
#include "documents/ui/nf.h"
#include "orders/core/documents.h"
#include "products/core/product.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace documents;
using namespace testing;

namespace {

// Writes one ESTO row in a transaction of its own. The price goes in as cents, so 1000 is 10,00,
// and the fourth argument lands in E15, which the entry offers in A34 when no nature gives a rate.
// A failed QVERIFY here returns from this helper alone; the calling test runs on.
void product(const QString& code, qint64 priceCents, const QString& ipi, double stock = 0)
{
    db::Transaction tx(products::kProductFile);
    tx.exec("INSERT INTO ESTO (CODIGO, E5, E6, E22, E15, E30) VALUES (?, ?, 'UN', ?, ?, ?)",
            {code, QStringLiteral("LENTE ") + code, Money::fromCents(priceCents).toVariant(), ipi, stock});
    QVERIFY(tx.commit().ok);
}

// Reads E30 back from the file and not from the screen, so it shows what was really committed.
// Text that is not a number reads as 0.
double stockOf(const QString& code)
{
    return db::selectText(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

// Page 0 holds the note's heading, 1 the line entry and its grid, 2 the totals. A widget on a page
// that is not current is hidden and cannot hold the keyboard focus, so the tests turn to the page
// before they check focus or click there.
void tab(QWidget* nf, int page) { child<QTabWidget>(nf, "SSTab1")->setCurrentIndex(page); }

// Types a line into the entry and adds it.
void addLine(QWidget* nf, const QString& code, const QString& qty, const QString& icms = QString(), const QString& ipi = QString())
{
    tab(nf, 1);
    // The code goes in first because its look-up fills the price and the rate; the quantity and
    // any rates given here must come after it, or the look-up would write over them. An empty rate
    // passes through its box without typing.
    fill(nf, "a27", code);
    fill(nf, "A31", qty);
    fill(nf, "A34", icms);
    fill(nf, "A36", ipi);
    click(nf, "Command10");
}

void removeLine(QWidget* nf, int row)
{
    // The click position comes from the cell's visible rectangle, so the grid's page has to be
    // showing before it is measured. The row counts from 0 and must exist.
    tab(nf, 1);
    auto* grid = child<QTableWidget>(nf, "Grid1");
    const QPoint at = grid->visualItemRect(grid->item(row, 0)).center();
    // A double click on a view follows a press on the same cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The double click is what removes the line and takes its amounts out of the totals.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    settle();
}

// Fills the nature's name and the recipient. Without a nature "&Inclui" refuses the note, as
// savesMoveTheStockOnce checks, so tests that save call this first. It leaves page 0 showing;
// addLine turns to its own page.
void header(QWidget* nf, const QString& name = QStringLiteral("JOSÉ DA SILVA"))
{
    tab(nf, 0);
    fill(nf, "A2", "VENDA");
    fill(nf, "A5", name);
}

// Counts the notes' headings in NF; their lines are in GR, in another file, and need a check of
// their own.
int notes() { return db::selectText(kInvoiceFile, "SELECT COUNT(*) FROM NF").toInt(); }

} // namespace

// Each test makes its ProgramFolder first, then the prompter, then its data and last the window.
// Locals are destroyed in reverse, so the window closes while the folder and the prompter still
// exist. The tests count rows and note numbers from nothing, so they must not share a folder.
class TestNfLines : public QObject {
    Q_OBJECT
private slots:
    // Follows two lines from typing to totals, then changes and removes amounts. P1 has a rate in
    // E15 and P2 has none, so the two show which totals an untaxed line leaves alone.
    void linesAndTotals()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        product("P1", 1000, "12");
        product("P2", 500, "");
        auto nf = open<NF>();
        tab(nf.get(), 1);
        // The look-up runs as the code is entered; description, unit, price and rate must be there
        // before anything else is typed.
        fill(nf.get(), "a27", "P1");
        QCOMPARE(textOf(nf.get(), "a28"), QString("LENTE P1"));
        QCOMPARE(textOf(nf.get(), "A30"), QString("UN"));
        QCOMPARE(textOf(nf.get(), "A32"), QString("10,00"));
        QCOMPARE(textOf(nf.get(), "A34"), QString("12"));   // the product's E15 without a nature rate
        // The look-up has filled the description, so the focus goes to A29, the next box still to
        // be typed.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A29"));
        fill(nf.get(), "A31", "3");
        QCOMPARE(textOf(nf.get(), "A33"), QString("30,00"));
        // Enter goes from the quantity to the unit price, and from there past the line total.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A32"));
        pressEnter(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A34"));
        // A typed rate wins over the 12 the look-up offered: 30,00 x 18 % = 5,40 of ICMS, and 10 %
        // of 30,00 = 3,00 of IPI.
        fill(nf.get(), "A34", "18");
        fill(nf.get(), "A36", "10");
        click(nf.get(), "Command10");
        QCOMPARE(gridColumn(nf.get(), "Grid1", 7), QStringList{"30,00"});
        QCOMPARE(gridColumn(nf.get(), "Grid1", 10), QStringList{"3,00"});
        QCOMPARE(textOf(nf.get(), "A131"), QString("30,00"));
        QCOMPARE(textOf(nf.get(), "A132"), QString("5,40"));
        QCOMPARE(textOf(nf.get(), "A135"), QString("30,00"));
        QCOMPARE(textOf(nf.get(), "A139"), QString("3,00"));
        // IPI is added on top of the products, 30,00 + 3,00; the ICMS of 5,40 is not.
        QCOMPARE(textOf(nf.get(), "A140"), QString("33,00"));
        // Adding empties the entry and puts the focus back on the code, ready for the next line.
        QCOMPARE(textOf(nf.get(), "a27"), QString());
        QCOMPARE(textOf(nf.get(), "A32"), QString("0,00"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("a27"));
        // No rate: adds to the products total only.
        addLine(nf.get(), "P2", "2");
        // A131 is the base of the ICMS and takes in rated lines, so the 10,00 of P2 reaches TL but
        // not A131. PC adds up quantities, 3 + 2, not lines.
        QCOMPARE(textOf(nf.get(), "A131"), QString("30,00"));
        QCOMPARE(textOf(nf.get(), "A132"), QString("5,40"));
        QCOMPARE(textOf(nf.get(), "TL"), QString("40,00"));
        QCOMPARE(textOf(nf.get(), "PC"), QString("5"));
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            nf->grab().save(qEnvironmentVariable("OTICA_SHOT") + QStringLiteral("/screen-NF-lines.png"));
        // Freight and substitution ICMS count in the note's total.
        tab(nf.get(), 2);
        // The note's total is then 40,00 of products + 3,00 IPI + 10,00 + 5,00 = 58,00.
        fill(nf.get(), "A136", "10,00");
        fill(nf.get(), "A134", "5,00");
        QCOMPARE(textOf(nf.get(), "A140"), QString("58,00"));
        // Removal after A131 was typed over takes back exactly what the line added.
        fill(nf.get(), "A131", "100,00");
        removeLine(nf.get(), 0);
        // 100,00 typed less the line's 30,00 leaves 70,00. A sum made again from the remaining
        // lines would give 0,00, since P2 has no rate.
        QCOMPARE(textOf(nf.get(), "A131"), QString("70,00"));
        QCOMPARE(textOf(nf.get(), "A132"), QString("0,00"));
        QCOMPARE(textOf(nf.get(), "A139"), QString("0,00"));
        // P2's 10,00 with the 10,00 and 5,00 of the third tab; the IPI left with its line.
        QCOMPARE(textOf(nf.get(), "A140"), QString("25,00"));
        QCOMPARE(gridColumn(nf.get(), "Grid1", 0), QStringList{"P2"});
        QCOMPARE(textOf(nf.get(), "PC"), QString("2"));
        // The ICMS by rate.
        fill(nf.get(), "I", "10");
        // The rate works on the base as A131 shows it, 70,00 x 10 %, although the one line left
        // has no ICMS of its own.
        QCOMPARE(textOf(nf.get(), "A132"), QString("7,00"));
        QVERIFY(prompts->shown.isEmpty());
    }

    // The tax totals follow each line's exact share at four places and show two: a total rounded
    // to cents at every line drifts. The sums below are worked by hand.
    void taxTotalsAtFourPlaces_data()
    {
        // Prices are chosen so that rounding each line would show. At 0,03 and 18 % each line
        // would round to 0,01 and three would make 0,03 instead of 0,02; at 0,07 and 7 % each
        // would round to 0,00 and the total would stay at nothing instead of 0,01.
        QTest::addColumn<qint64>("cents");        // the unit price of each of three lines of 1
        QTest::addColumn<QString>("icms");
        QTest::addColumn<QString>("ipi");
        QTest::addColumn<bool>("toAll");          // rates given to the lines afterwards, "Aplicar ... para todos"
        // Both lists hold the totals in the order in which the totals lambda reads them; a change
        // to one needs the same change to the other.
        QTest::addColumn<QStringList>("three");   // A131, A132, A139, A140 with the three lines
        QTest::addColumn<QStringList>("two");     // the same once the first line is removed
        // 33,33 x 17 % = 5,6661; three 16,9983, two 11,3322.
        QTest::newRow("ICMS 17 % of 33,33") << 3333LL << "17" << "" << false << QStringList{"99,99", "17,00", "0,00", "99,99"}
                                           << QStringList{"66,66", "11,33", "0,00", "66,66"};
        // 0,03 x 18 % = 0,0054; three 0,0162, two 0,0108.
        QTest::newRow("ICMS 18 % of 0,03") << 3LL << "18" << "" << false << QStringList{"0,09", "0,02", "0,00", "0,09"}
                                          << QStringList{"0,06", "0,01", "0,00", "0,06"};
        // 0,07 x 7 % = 0,0049; three 0,0147, two 0,0098.
        QTest::newRow("ICMS 7 % of 0,07") << 7LL << "7" << "" << false << QStringList{"0,21", "0,01", "0,00", "0,21"}
                                         << QStringList{"0,14", "0,01", "0,00", "0,14"};
        // IPI 16,9983; the note 99,99 + 16,9983 = 116,9883; two lines 66,66 + 11,3322 = 77,9922.
        QTest::newRow("IPI 17 % of 33,33") << 3333LL << "" << "17" << false << QStringList{"0,00", "0,00", "17,00", "116,99"}
                                          << QStringList{"0,00", "0,00", "11,33", "77,99"};
        // The lines start without rates here, so the base A131 has to grow from 0,00 to 99,99 when
        // the ICMS is applied, and each line must store its new share for the removal to take
        // back.
        QTest::newRow("both applied to all") << 3333LL << "17" << "17" << true << QStringList{"99,99", "17,00", "17,00", "116,99"}
                                            << QStringList{"66,66", "11,33", "11,33", "77,99"};
    }
    void taxTotalsAtFourPlaces()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, icms);
        QFETCH(QString, ipi);
        QFETCH(bool, toAll);
        QFETCH(QStringList, three);
        QFETCH(QStringList, two);
        ProgramFolder folder;
        PrompterScope prompts;
        product("P1", cents, "");
        auto nf = open<NF>();
        // With toAll the lines go in bare, so that the rates can only come from the two buttons
        // below.
        for (int i = 0; i < 3; ++i) addLine(nf.get(), "P1", "1", toAll ? QString() : icms, toAll ? QString() : ipi);
        if (toAll) {
            // Command7 applies the ICMS in A34 to the lines and Command6 the IPI in A36. Both
            // boxes belong to the entry page, which addLine left showing.
            fill(nf.get(), "A34", icms);
            click(nf.get(), "Command7");
            fill(nf.get(), "A36", ipi);
            click(nf.get(), "Command6");
        }
        // Reads the boxes anew at each call, so the same lambda serves before and after the
        // removal.
        const auto totals = [&nf] {
            QStringList t;
            for (const char* name : {"A131", "A132", "A139", "A140"}) t << textOf(nf.get(), name);
            return t;
        };
        QCOMPARE(totals(), three);
        removeLine(nf.get(), 0);
        QCOMPARE(totals(), two);
        QVERIFY(prompts->shown.isEmpty());
    }

    // The note keeps its exact totals: stored so, loaded back so; a total typed over is the
    // amount from then on.
    void exactTotalsAreStoredAndTypedOnesKept()
    {
        // The exact total has to survive three things: being shown as 17,00, the focus passing
        // through its box, and a save and load. After that, a typed amount must replace it.
        ProgramFolder folder;
        PrompterScope prompts;
        product("P1", 3333, "");
        auto nf = open<NF>();
        header(nf.get());
        for (int i = 0; i < 3; ++i) addLine(nf.get(), "P1", "1", "17");
        // The rate on the third tab over the same base: 99,99 x 17 % = 16,9983.
        tab(nf.get(), 2);
        fill(nf.get(), "I", "17");
        QCOMPARE(textOf(nf.get(), "A132"), QString("17,00"));
        // Passed through without typing, it stays exact.
        fill(nf.get(), "A132", QString());
        QCOMPARE(textOf(nf.get(), "A132"), QString("17,00"));
        // The answer to the stock question is queued before the menu is triggered, because the
        // question comes up while the command runs.
        prompts->answer(ui::Answer::No);
        QVERIFY(triggerMenu(nf.get(), "Inclui"));
        // Amounts are stored as whole ten-thousandths: 99,99 is 999900 and 16,9983 is 169983. A
        // total saved as shown would read 170000.
        QCOMPARE(db::selectText(kInvoiceFile, "SELECT A131 || ' ' || A132 FROM NF"), QString("999900 169983"));

        // A second window takes the note from the file, so nothing the first one holds in memory
        // can help it.
        auto again = open<NF>();
        fill(again.get(), "A1", textOf(nf.get(), "A1"));
        click(again.get(), "Command3");
        QCOMPARE(textOf(again.get(), "A132"), QString("17,00"));
        removeLine(again.get(), 0);
        QCOMPARE(textOf(again.get(), "A132"), QString("11,33"));   // 16,9983 - 5,6661
        // Typed over: 20,00 is the total, and a removal takes the line's share from it.
        tab(again.get(), 2);
        // The exact total is 11,3322 at this point. Were it kept behind the typed 20,00, the next
        // removal would leave 5,67 and not 14,33.
        fill(again.get(), "A132", "20");
        QCOMPARE(textOf(again.get(), "A132"), QString("20,00"));
        removeLine(again.get(), 0);
        QCOMPARE(textOf(again.get(), "A132"), QString("14,33"));   // 20,00 - 5,6661 = 14,3339
    }

    // Every way the nature leaves the note takes its rate along: the next product, the ICMS box and
    // an imported order get the product's own E15 again, not the rate of a nature no longer shown.
    void theNaturesRateLeavesWithIt_data()
    {
        // The text picks the branch that makes the nature leave; the checks before and after it
        // are the same for the three rows.
        QTest::addColumn<QString>("how");
        QTest::newRow("Novo") << "novo";
        QTest::newRow("both boxes emptied") << "emptied";
        QTest::newRow("a note without a nature loaded") << "loaded";
    }
    void theNaturesRateLeavesWithIt()
    {
        QFETCH(QString, how);
        ProgramFolder folder;
        PrompterScope prompts;
        // The product's rate is 12 and the nature's 18, so A34 alone tells which of the two was
        // used.
        product("P1", 1000, "12");
        bool added = false;
        QVERIFY(includeNature({"5.102", "VENDA NO ESTADO", "18"}, &added).ok);
        {
            // The order's heading and its line are in two files; one transaction over both stores
            // them together or not at all.
            db::Transaction tx({orders::kOrderHeaderFile, orders::kOrderLinesFile});
            tx.exec("INSERT INTO TLPED (CODIGO, NOME) VALUES ('00012', 'MARIA')");
            tx.exec("INSERT INTO PEDIDO (Codigo, LINHA, A1, P1, P2, P3, P4, P6, P7) VALUES ('00012', 1, 'MARIA', 1, 'P1', 'LENTE P1', 'UN', ?, ?)",
                    {Money::fromCents(1000).toVariant(), Money::fromCents(1000).toVariant()});
            QVERIFY(tx.commit().ok);
        }
        if (how == "loaded") {
            // A note whose nature is a name alone, not registered: no code, so no rate.
            Invoice note;
            // Stored with its leading zeros; the window is given 7 later and must still find it.
            note.header.text["A1"] = QStringLiteral("0007");
            note.header.text["A2"] = QStringLiteral("SIMPLES REMESSA");
            note.header.text["A5"] = QStringLiteral("MARIA");
            QVERIFY(insertInvoice(note, false).result.ok);
        }
        auto nf = open<NF>();
        tab(nf.get(), 0);
        // The code brings the registered name into A2, and with it the rate for the lines that
        // follow.
        fill(nf.get(), "A3", "5.102");
        QCOMPARE(textOf(nf.get(), "A2"), QString("VENDA NO ESTADO"));
        tab(nf.get(), 1);
        fill(nf.get(), "a27", "P1");
        QCOMPARE(textOf(nf.get(), "A34"), QString("18"));
        if (how == "novo") {
            QVERIFY(triggerMenu(nf.get(), "Novo"));
        } else if (how == "emptied") {
            tab(nf.get(), 0);
            for (const char* name : {"A3", "A2"}) {
                // The boxes are emptied by hand because fill with an empty string would pass
                // through without typing. Enter after each lets the screen take the change in.
                child<QComboBox>(nf.get(), name)->setFocus();
                child<QComboBox>(nf.get(), name)->setEditText(QString());
                pressEnter(child(nf.get(), name));
            }
        } else {
            fill(nf.get(), "A1", "7");
            click(nf.get(), "Command3");
            QCOMPARE(textOf(nf.get(), "A2"), QString("SIMPLES REMESSA"));
        }
        QCOMPARE(textOf(nf.get(), "A3"), QString());
        tab(nf.get(), 1);
        fill(nf.get(), "a27", "P1");
        QCOMPARE(textOf(nf.get(), "A34"), QString("12"));
        // Taking the focus is a second way a nature's rate gets into A34, as limitRatesAndNature
        // shows. A rate still remembered from the old nature would come back here.
        child<QLineEdit>(nf.get(), "A34")->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(textOf(nf.get(), "A34"), QString("12"));
        tab(nf.get(), 0);
        fill(nf.get(), "Text1", "12");
        click(nf.get(), "Command4");
        // The import is the third way in. It shows the product's rate with two places, hence
        // 12,00, and 10,00 x 12 % gives the 1,20 below.
        QCOMPARE(gridColumn(nf.get(), "Grid1", 8), QStringList{"12,00"});
        QCOMPARE(textOf(nf.get(), "A132"), QString("1,20"));
    }

    void limitRatesAndNature()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        product("P1", 1000, "12");
        product("P2", 200, "12");
        bool added = false;
        QVERIFY(includeNature({"5.102", "VENDA NO ESTADO", "18"}, &added).ok);
        auto nf = open<NF>();
        // Even turns add P1 and odd ones P2, so 17 lines are nine of P1 and eight of P2. The limit
        // is 17: this loop must fill it without a message.
        for (int i = 0; i < 17; ++i) addLine(nf.get(), i % 2 ? "P2" : "P1", "1", "12");
        QCOMPARE(child<QTableWidget>(nf.get(), "Grid1")->rowCount(), 17);
        // The eighteenth line is refused with a message and the grid stays as it was.
        addLine(nf.get(), "P1", "1", "12");
        QCOMPARE(child<QTableWidget>(nf.get(), "Grid1")->rowCount(), 17);
        QCOMPARE(prompts->last(), QString("Limite de itens atingido."));
        QCOMPARE(prompts->shown.last().title, QString("Verifique"));
        // Nine at 10,00 and eight at 2,00: 106,00 at 5 %.
        tab(nf.get(), 1);
        // The 5 replaces the 12 the lines had, so the ICMS falls from 12,72 to 5,30. The base
        // stays at 106,00, since all the lines were in it already.
        fill(nf.get(), "A34", "5");
        click(nf.get(), "Command7");
        QCOMPARE(gridColumn(nf.get(), "Grid1", 8), QStringList(17, "5"));
        QCOMPARE(textOf(nf.get(), "A132"), QString("5,30"));
        QCOMPARE(textOf(nf.get(), "A131"), QString("106,00"));
        // With no rate in the box nothing is applied; the message comes up and the focus goes back
        // to A36 for typing.
        fill(nf.get(), "A36", "");
        click(nf.get(), "Command6");
        QCOMPARE(prompts->last(), QString("Primeiro digite o valor do IPI."));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A36"));
        fill(nf.get(), "A36", "10");
        click(nf.get(), "Command6");
        // 10 % of the 106,00.
        QCOMPARE(textOf(nf.get(), "A139"), QString("10,60"));
        // Sorting by the current column: the description, descending.
        auto* grid = child<QTableWidget>(nf.get(), "Grid1");
        // Command9 sorts downwards by the column of the current cell, so the cell has to be set
        // before the click. "LENTE P2" then comes before "LENTE P1".
        grid->setCurrentCell(0, 1);
        click(nf.get(), "Command9");
        QCOMPARE(gridColumn(nf.get(), "Grid1", 0).first(), QString("P2"));
        // Column 7 must sort as amounts, not as text: compared as text, "10,00" would come before
        // "2,00".
        grid->setCurrentCell(0, 7);
        click(nf.get(), "Command8");
        QCOMPARE(gridColumn(nf.get(), "Grid1", 7).first(), QString("2,00"));
        QCOMPARE(gridColumn(nf.get(), "Grid1", 7).last(), QString("10,00"));
        // A nature with a rate gives it to the line: by the look-up and when A34 takes the focus.
        tab(nf.get(), 0);
        fill(nf.get(), "A3", "5.102");
        tab(nf.get(), 1);
        fill(nf.get(), "a27", "P1");
        QCOMPARE(textOf(nf.get(), "A34"), QString("18"));
        // Emptied so that the 18 can only come back through the focus; the look-up of the code has
        // already run.
        child<QLineEdit>(nf.get(), "A34")->clear();
        fill(nf.get(), "A31", "1");
        child<QLineEdit>(nf.get(), "A34")->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(textOf(nf.get(), "A34"), QString("18"));
    }

    void savesMoveTheStockOnce()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Ten pieces in stock. The balance runs 10, 5, 7, 7, 4 and 6,5 through the steps below, so
        // a change to one step moves the ones after it.
        product("P1", 1000, "", 10);
        auto nf = open<NF>();
        // Checks first, nothing asked.
        QVERIFY(triggerMenu(nf.get(), "Inclui"));
        // The missing nature is found before the stock question, which is why no answer is queued
        // yet.
        QCOMPARE(prompts->last(), QString("A Natureza da operação não pode ficar em branco"));
        header(nf.get());
        addLine(nf.get(), "P1", "5");
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(nf.get(), "Inclui"));
        // The note is confirmed before the stock is reported; the order of the messages is part of
        // the check.
        QCOMPARE(prompts->messages(), QStringList({"Deseja movimentar o estoque?", "Operação realizada.",
                                                   "Saída no estoque realizada com sucesso."}));
        QCOMPARE(stockOf("P1"), 5.0);
        // Stored already: a second "&Inclui" is refused.
        prompts->clear();
        QVERIFY(triggerMenu(nf.get(), "Inclui"));
        QCOMPARE(prompts->messages(), QStringList{kCannotDo});
        // Altered to 3: the difference moves, unasked.
        removeLine(nf.get(), 0);
        addLine(nf.get(), "P1", "3");
        prompts->clear();
        // The stored note had taken out 5 and now takes 3, so 2 go back: 5 + 2 = 7. Taking out 3
        // afresh would leave 2.
        QVERIFY(triggerMenu(nf.get(), "Altera"));
        QCOMPARE(prompts->messages(), QStringList({"Operação realizada.", "Saída no estoque realizada com sucesso."}));
        QCOMPARE(stockOf("P1"), 7.0);
        // Deleting leaves the stock.
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(nf.get(), "Apaga"));
        QCOMPARE(prompts->last(), QString("Nota Fiscal Excluida com sucesso"));
        QCOMPARE(notes(), 0);
        QCOMPARE(stockOf("P1"), 7.0);
        // Deleting also empties the screen, so the next note needs its heading typed again.
        QCOMPARE(child<QTableWidget>(nf.get(), "Grid1")->rowCount(), 0);

        // Saved with No, then altered with Yes: moved once. An incoming note raises it.
        header(nf.get());
        addLine(nf.get(), "P1", "5");
        prompts->answer(ui::Answer::No);
        QVERIFY(triggerMenu(nf.get(), "Inclui"));
        QCOMPARE(stockOf("P1"), 7.0);
        removeLine(nf.get(), 0);
        addLine(nf.get(), "P1", "3");
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(nf.get(), "Altera"));
        // The first save moved nothing, so the whole 3 go out now: 7 - 3 = 4. Working from the
        // difference between 5 and 3 would wrongly raise the stock to 9.
        QCOMPARE(stockOf("P1"), 4.0);
        QVERIFY(triggerMenu(nf.get(), "Novo"));
        header(nf.get());
        // B makes the note an incoming one: the quantity is added, 4 + 2,5 = 6,5, and the message
        // says "Entrada".
        child<QRadioButton>(nf.get(), "B")->setChecked(true);
        addLine(nf.get(), "P1", "2,5");
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(nf.get(), "Inclui"));
        QCOMPARE(prompts->last(), QString("Entrada no estoque realizada com sucesso."));
        QCOMPARE(stockOf("P1"), 6.5);
    }

    void orderImportReplacesTheLines()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        product("P1", 1000, "12");
        product("P2", 500, "");
        {
            db::Transaction tx({orders::kOrderHeaderFile, orders::kOrderLinesFile});
            tx.exec("INSERT INTO TLPED (CODIGO, NOME) VALUES ('00012', 'MARIA')");
            const QString row = "INSERT INTO PEDIDO (Codigo, LINHA, A1, P1, P2, P3, P4, P6, P7, IPI) VALUES ('00012', ?, 'MARIA', ?, ?, ?, 'UN', ?, ?, ?)";
            // After the line number come the quantity, code and description, then the unit price,
            // line total and IPI. The third row's X9 is in no product file, so it must come in on
            // the order's own data and without ICMS.
            tx.exec(row, {1, 2.0, "P1", "LENTE P1", Money::fromCents(1000).toVariant(), Money::fromCents(2000).toVariant(), 10.0});
            tx.exec(row, {2, 1.0, "P2", "LENTE P2", Money::fromCents(500).toVariant(), Money::fromCents(500).toVariant(), QVariant()});
            tx.exec(row, {3, 1.0, "X9", "SEM CADASTRO", Money::fromCents(50).toVariant(), Money::fromCents(50).toVariant(), QVariant()});
            QVERIFY(tx.commit().ok);
        }
        auto nf = open<NF>();
        // Five lines, more than the order's three, so rows left over from before would show. Their
        // CLX in A29 would show too, in column 2.
        for (int i = 0; i < 5; ++i) {
            tab(nf.get(), 1);
            fill(nf.get(), "a27", "P1");
            fill(nf.get(), "A29", "CLX");
            fill(nf.get(), "A31", "1");
            fill(nf.get(), "A36", "5");
            click(nf.get(), "Command10");
        }
        tab(nf.get(), 0);
        fill(nf.get(), "Text1", "12");
        click(nf.get(), "Command4");
        // The typed 12 is filled up to the stored form of the code.
        QCOMPARE(textOf(nf.get(), "Text1"), QString("00012"));
        QCOMPARE(textOf(nf.get(), "A5"), QString("MARIA"));
        QCOMPARE(gridColumn(nf.get(), "Grid1", 0), QStringList({"P1", "P2", "X9"}));
        QCOMPARE(gridColumn(nf.get(), "Grid1", 2), QStringList({"", "", ""}));
        // The order's amounts and the product's E15 as the import shows them: "###,###.00".
        QCOMPARE(gridColumn(nf.get(), "Grid1", 6), QStringList({"10,00", "5,00", ",50"}));
        QCOMPARE(gridColumn(nf.get(), "Grid1", 7), QStringList({"20,00", "5,00", ",50"}));
        QCOMPARE(gridColumn(nf.get(), "Grid1", 8), QStringList({"12,00", "", ""}));
        QCOMPARE(gridColumn(nf.get(), "Grid1", 9), QStringList({"10", "", ""}));
        // 20,00 + 5,00 + 0,50. PC is 2 + 1 + 1 = 4 pieces.
        QCOMPARE(textOf(nf.get(), "TL"), QString("25,50"));
        QCOMPARE(textOf(nf.get(), "PC"), QString("4"));
        QCOMPARE(textOf(nf.get(), "A135"), QString("25,50"));
        // P1 alone has a rate, so the base is its 20,00 and the ICMS 12 % of that, 2,40. The IPI
        // is the order's own 10 %, 2,00, and brings the note to 27,50.
        QCOMPARE(textOf(nf.get(), "A131"), QString("20,00"));
        QCOMPARE(textOf(nf.get(), "A132"), QString("2,40"));
        QCOMPARE(textOf(nf.get(), "A139"), QString("2,00"));
        QCOMPARE(textOf(nf.get(), "A140"), QString("27,50"));
        // Under a nature with a rate every imported line takes it.
        bool added = false;
        QVERIFY(includeNature({"5.102", "VENDA NO ESTADO", "18"}, &added).ok);
        fill(nf.get(), "A3", "5.102");
        // The same order is brought in again and replaces its own lines, so the totals must not
        // double. All three lines now have a rate, X9 too: 25,50 x 18 % = 4,59.
        click(nf.get(), "Command4");
        QCOMPARE(gridColumn(nf.get(), "Grid1", 8), QStringList({"18", "18", "18"}));
        QCOMPARE(textOf(nf.get(), "A131"), QString("25,50"));
        QCOMPARE(textOf(nf.get(), "A132"), QString("4,59"));
        // An order not stored leaves the note as it is, silently.
        fill(nf.get(), "Text1", "99");
        click(nf.get(), "Command4");
        // The three lines stay, and no message has come up in the whole test.
        QCOMPARE(gridColumn(nf.get(), "Grid1", 0).size(), 3);
        QVERIFY(prompts->shown.isEmpty());
    }

    // An order line whose numbers a typed line could not hold (a text, a number below zero, one
    // past the range of an amount) brings nothing into the note and says which item.
    void orderImportChecksItsNumbers_data()
    {
        // Each row spoils one number and keeps the other two good, so the message shows which
        // check found it.
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("ipi");
        QTest::addColumn<QString>("said");
        const QVariant price = Money::fromCents(1000).toVariant();
        QTest::newRow("quantidade em texto") << QVariant("DUAS") << price << QVariant(10.0) << "quantidade inválida";
        QTest::newRow("quantidade negativa") << QVariant(-2.0) << price << QVariant(10.0) << "quantidade inválida";
        // 1e308 is a valid finite double, so testing that the value is a number is not enough; the
        // range has to be tested as well.
        QTest::newRow("quantidade 1e308") << QVariant(1e308) << price << QVariant(10.0) << "quantidade inválida";
        QTest::newRow("valor negativo") << QVariant(2.0) << Money::fromCents(-1000).toVariant() << QVariant(10.0)
                                        << "valor inválido";
        QTest::newRow("valor em texto") << QVariant(2.0) << QVariant("DEZ") << QVariant(10.0) << "valor inválido";
        QTest::newRow("IPI 1e308") << QVariant(2.0) << price << QVariant(1e308) << "IPI inválido";
        QTest::newRow("IPI negativo") << QVariant(2.0) << price << QVariant(-5.0) << "IPI inválido";
    }
    void orderImportChecksItsNumbers()
    {
        QFETCH(QVariant, quantity);
        QFETCH(QVariant, price);
        QFETCH(QVariant, ipi);
        QFETCH(QString, said);
        ProgramFolder folder;
        PrompterScope prompts;
        {
            db::Transaction tx({orders::kOrderHeaderFile, orders::kOrderLinesFile});
            tx.exec("INSERT INTO TLPED (CODIGO, NOME) VALUES ('00012', 'MARIA')");
            const QString row = "INSERT INTO PEDIDO (Codigo, LINHA, A1, P1, P2, P3, P4, P6, P7, IPI) VALUES ('00012', ?, 'MARIA', ?, ?, ?, 'UN', ?, ?, ?)";
            // Item 1 is good and comes first. The empty grid at the end therefore proves that the
            // lines are checked before the first one goes in.
            tx.exec(row, {1, 1.0, "P2", "LENTE P2", Money::fromCents(500).toVariant(), Money::fromCents(500).toVariant(), QVariant()});
            // The price serves as unit price and as line total, so a bad one is wrong in both
            // columns.
            tx.exec(row, {2, quantity, "P1", "LENTE P1", price, price, ipi});
            QVERIFY(tx.commit().ok);
        }
        auto nf = open<NF>();
        fill(nf.get(), "Text1", "12");
        click(nf.get(), "Command4");
        QCOMPARE(prompts->last(), QString("Pedido 00012, item 2: %1. Nada foi importado.").arg(said));
        QVERIFY(gridColumn(nf.get(), "Grid1", 0).isEmpty());
        // The heading is held back too: MARIA must not appear in A5.
        QCOMPARE(textOf(nf.get(), "A5"), QString());
    }

    void printFillsThisStationsRows()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        ReportRuns runs;
        product("P1", 1000, "18");
        product("P2", 500, "");
        {
            // A row of another instance in the shared print table; printing here may neither
            // delete nor print it.
            db::Transaction tx(kInvoicePrintFile);
            tx.exec("INSERT INTO imnf (INSTANCE, A1, P2) VALUES ('outra', '0999', 'DE OUTRA ESTAÇÃO')");
            QVERIFY(tx.commit().ok);
        }
        auto nf = open<NF>();
        header(nf.get(), QStringLiteral("MARIA DESTINATÁRIA"));
        addLine(nf.get(), "P1", "3");
        addLine(nf.get(), "P2", "1");
        addLine(nf.get(), "P1", "1");
        // Counts this instance's rows, one for each line of the note once it is printed.
        const auto mine = [] {
            return db::selectText(kInvoicePrintFile, "SELECT COUNT(*) FROM imnf WHERE INSTANCE = ?", {workrows::instanceId()}).toInt();
        };
        prompts->answers.push_back(false);   // the printer dialog cancelled
        QVERIFY(triggerMenu(nf.get(), "Imprime"));
        QVERIFY(runs.list.isEmpty());
        // Cancelling the printer dialog leaves no rows behind and starts no report.
        QCOMPARE(mine(), 0);
        // Printed twice to show that the rows are replaced: three each time, not six after the
        // second.
        for (int time = 0; time < 2; ++time) {
            prompts->answers.push_back(true);
            QVERIFY(triggerMenu(nf.get(), "Imprime"));
            QCOMPARE(mine(), 3);
        }
        QCOMPARE(db::selectText(kInvoicePrintFile, "SELECT COUNT(*) FROM imnf WHERE INSTANCE = 'outra'"), QString("1"));
        // The text begins with "|", so Z3 is stored as an empty text and not as NULL, which would
        // make the whole joined value NULL. DD30 is the products' total: 30,00 + 5,00 + 10,00.
        QCOMPARE(db::selectText(kInvoicePrintFile, "SELECT Z3 || '|' || Pp3 || '|' || X || '|' || DD30 FROM imnf WHERE INSTANCE = ? AND LINHA = 1",
                                {workrows::instanceId()}),
                 QString("|18|X|45,00"));
        QCOMPARE(textOf(nf.get(), "Z3"), QString());
        // One run for each confirmed print; the cancelled one is not among them.
        QCOMPARE(runs.list.size(), 2);
        QCOMPARE(runs.list.last().layout, kInvoiceLayout);
        const QString pdf = reportText(runs.list.last());
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT")) {
            // A copy of the request is changed, so the recorded run stays as the screen made it.
            // This happens only when OTICA_SHOT names a folder for the pictures.
            report::Request keep = runs.list.last();
            keep.output = report::Output::Pdf;
            keep.pdfPath = qEnvironmentVariable("OTICA_SHOT") + QStringLiteral("/nF.pdf");
            QVERIFY(report::run(keep).ok);
        }
        for (const QString& shown : {textOf(nf.get(), "A1"), QString("MARIA DESTINATÁRIA"), QString("LENTE P2"), QString("45,00")})
            QVERIFY2(pdf.contains(shown), qPrintable(shown + " not in: " + pdf));
        QVERIFY(!pdf.contains("DE OUTRA ESTAÇÃO"));
        // The printer dialog is the one kind of prompt allowed; an error or a question during
        // printing would fail here.
        for (const auto& shown : prompts->shown) QCOMPARE(shown.kind, QString("printer"));
    }

    void failuresStoreAndDeleteNothing()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        product("P1", 1000, "", 10);
        auto nf = open<NF>();
        header(nf.get());
        addLine(nf.get(), "P1", "5");
        {
            // The lock lasts to the end of this block, so the checks after it can read the product
            // file again. The answer is Yes because the save must need the stock for the lock to
            // stop it.
            FileLock lock(products::kProductFile);
            QVERIFY(lock.ok());
            prompts->answer(ui::Answer::Yes);
            QVERIFY(triggerMenu(nf.get(), "Inclui"));
        }
        QCOMPARE(prompts->last(), QString::fromUtf8(db::kNotDone));
        // Heading, lines and stock stand or fall together: with the stock out of reach, neither NF
        // nor GR may keep a row.
        QCOMPARE(notes(), 0);
        QCOMPARE(db::selectText(kInvoiceLinesFile, "SELECT COUNT(*) FROM GR").toInt(), 0);
        QCOMPARE(stockOf("P1"), 10.0);
        // Another station stores the proposed number; "A&paga" of the new note deletes nothing.
        Invoice other;
        // The number this window proposes is not reserved until it saves, so another station can
        // store a note under it first.
        other.header.text["A1"] = textOf(nf.get(), "A1");
        other.header.text["A5"] = QStringLiteral("OUTRA ESTAÇÃO");
        QVERIFY(insertInvoice(other, false).result.ok);
        prompts->clear();
        QVERIFY(triggerMenu(nf.get(), "Apaga"));
        // The number on the screen now belongs to someone else's note. The window has stored
        // nothing itself, so the command is refused without asking.
        QCOMPARE(prompts->messages(), QStringList{kCannotDo});
        QCOMPARE(notes(), 1);
        // "&Altera" of a new note stores it as "&Inclui" does: under the next number.
        prompts->answer(ui::Answer::No);
        QVERIFY(triggerMenu(nf.get(), "Altera"));
        QCOMPARE(notes(), 2);
        // The other station's note keeps its number and its text; this one moves on to 0002.
        QCOMPARE(db::selectText(kInvoiceFile, "SELECT A5 FROM NF WHERE A1 = '0001'"), QString("OUTRA ESTAÇÃO"));
        QCOMPARE(textOf(nf.get(), "A1"), QString("0002"));

        // Changed by another station after this screen stored it: "&Altera" asks before writing
        // over it, "A&paga" deletes nothing.
        {
            db::Transaction tx(kInvoiceFile);
            // Changes the note behind the window's back, after the save under 0002 that it
            // remembers.
            tx.exec("UPDATE NF SET A5 = 'MUDADO EM OUTRA ESTAÇÃO' WHERE A1 = '0002'");
            QVERIFY(tx.commit().ok);
        }
        prompts->clear();
        prompts->answer(ui::Answer::No);   // the stock question
        QVERIFY(triggerMenu(nf.get(), "Altera"));
        // The stock question used up the one queued answer, so this one gets none and counts as
        // No; the other station's text stays.
        QCOMPARE(prompts->shown.last().text, db::kChangedMeanwhile);   // unanswered: No
        QCOMPARE(db::selectText(kInvoiceFile, "SELECT A5 FROM NF WHERE A1 = '0002'"), QString("MUDADO EM OUTRA ESTAÇÃO"));
        prompts->answer(ui::Answer::Yes);
        // Even a Yes does not delete the note, because it is no longer what the window last
        // stored. Both notes remain.
        QVERIFY(triggerMenu(nf.get(), "Apaga"));
        QCOMPARE(prompts->last(), ui::kChangedBeforeCommand);
        QCOMPARE(notes(), 2);
    }
};

// Makes the QApplication the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestNfLines)
#include "test_nf_lines.moc"

// Items, totals and the receipts plan on the order and budget screens as the shop uses them:
// the look-ups by barcode, the kit launch and its take-back, the registration of an unknown code,
// the automatic instalments and the hand-off to the stock entry.
#include "tests/frontdesk/fixtures.h"

#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "orders/core/documents.h"
#include "orders/core/save.h"
#include "orders/ui/documentscreen.h"
#include "products/core/product.h"

#include <QTabWidget>

using namespace orders;
using namespace testing;

namespace {

void kit(const QString& name, const QList<std::tuple<QString, QString, double>>& parts, const QString& k4, double comi)
{
    db::Transaction tx(frontdesk::kKitFile);
    for (const auto& [code, description, qty] : parts)
        tx.exec("INSERT INTO KIT (NOME, COD, DESCRICAO, QTDA, K4, COMI) VALUES (?,?,?,?,?,?)",
                {name, code, description, qty, Money::parse(k4)->toVariant(), comi});
    QVERIFY(tx.commit().ok);
}

void shop()
{
    fixtures::product("A1", QString::fromUtf8("ARMAÇÃO"),
                      {{"E3", "7891234567895"}, {"E22", "100,00"}, {"E17", "5"}, {"E15", "10"}});
    fixtures::product("L1", "LENTE", {{"E22", "80,00"}});
    fixtures::rate("5,00");
    kit("KIT LIMPEZA", {{"L1", "LENTE", 2}, {"F1", "FLANELA", 1}, {"E1", "ESTOJO", 1}}, "10,00", 10);
}

void showTab(QWidget* s, int index)
{
    child<QTabWidget>(s, "SSTab1")->setCurrentIndex(index);
    settle();
}

// Types a line into the entry row and launches it.
void launchLine(QWidget* s, const QString& qty, const QString& code, const QString& description = {},
                const QString& price = {})
{
    showTab(s, 1);
    fill(s, "P1", qty);
    fill(s, "P2", code);
    if (!description.isEmpty()) fill(s, "P3", description);
    if (!price.isEmpty()) fill(s, "P6", price);
    click(s, "Command12");
}

// The stock entry as the order screen hands it over: a stand-in that keeps what it got.
struct EntryStandIn {
    static inline QString name, total;
    static inline QList<QStringList> rows;
};

// Another station saves an order under the number (a header is all the screens look at).
void anotherStationStoresOrder(const QString& number)
{
    db::Transaction tx(kOrderHeaderFile);
    tx.exec("INSERT INTO TLPED (CODIGO, NOME) VALUES (?, ?)", {number, "X"});
    QVERIFY(tx.commit().ok);
}

void registerEntryStandIn()
{
    EntryStandIn::rows.clear();
    ui::registerScreen("ENTRADA", [](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* name = new QComboBox(w);
        name->setObjectName("a2");
        name->setEditable(true);
        (new QLabel(w))->setObjectName("A9");
        (new QLineEdit(w))->setObjectName("TTLL");
        auto* grid = new QTableWidget(0, 6, w);
        grid->setObjectName("Grid1");
        // Shown modally: it keeps what it got and closes at once.
        QTimer::singleShot(0, w, [w, name, grid] {
            EntryStandIn::name = name->currentText();
            EntryStandIn::total = w->findChild<QLineEdit*>("TTLL")->text();
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < 6; ++c) cells << grid->item(r, c)->text();
                EntryStandIn::rows << cells;
            }
            w->close();
        });
        return w;
    });
}

} // namespace

class TestItemScreens : public QObject {
    Q_OBJECT
private slots:
    // Every tab of both screens shows its fields whole at 1366x768 (OTICA_SHOT=<folder> keeps a
    // picture of each).
    void tabsFit()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        for (QWidget* s : {static_cast<QWidget*>(new Pedido), static_cast<QWidget*>(new ORCA)}) {
            std::unique_ptr<QWidget> keep(s);
            s->show();
            settle();
            QVERIFY(s->width() <= 1366 && s->height() <= 740);
            auto* tabs = child<QTabWidget>(s, "SSTab1");
            for (int t = 0; t < tabs->count(); ++t) {
                tabs->setCurrentIndex(t);
                settle();
                for (QWidget* w : tabs->currentWidget()->findChildren<QWidget*>()) {
                    if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
                    const QRect r(w->mapTo(s, QPoint(0, 0)), w->size());
                    QVERIFY2(s->rect().contains(r), qPrintable(s->objectName() + " " + w->objectName()));
                    QVERIFY2(w->width() >= qMin(w->sizeHint().width(), 40), qPrintable(w->objectName()));
                }
                if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
                    s->grab().save(QString("%1/%2-tab%3.png").arg(qEnvironmentVariable("OTICA_SHOT"), s->objectName()).arg(t));
            }
        }
    }

    // Enter in the last box of a line entry runs its launch: the budget's product line, the
    // order's receipt line.
    void enterInTheLastEntryBoxLaunches()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto budget = open<ORCA>();
        showTab(budget.get(), 1);
        fill(budget.get(), "P1", "2");
        fill(budget.get(), "P2", "L1");
        fill(budget.get(), "P6", "80,00");
        QCOMPARE(gridColumn(budget.get(), "Grid1", 1), QStringList{"L1"});
        budget.reset();

        auto order = open<Pedido>();
        showTab(order.get(), 3);
        fill(order.get(), "x1", "10012025");
        fill(order.get(), "X3", "NF");
        fill(order.get(), "X5", "50");
        QCOMPARE(gridColumn(order.get(), "Grid10", 4), QStringList{"50,00"});
    }

    void barcodeBecomesTheCode()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        showTab(s.get(), 1);
        fill(s.get(), "P1", "2");
        fill(s.get(), "P2", "7891234567895");
        QCOMPARE(textOf(s.get(), "P2"), QString("A1"));
        QCOMPARE(textOf(s.get(), "P3"), QString::fromUtf8("ARMAÇÃO"));
        QCOMPARE(textOf(s.get(), "P6"), QString("100"));
        QCOMPARE(textOf(s.get(), "C1"), QString("5"));
        // Entering the quantity empties the commission and, on an order, sets it to 1.
        child(s.get(), "P1")->setFocus();
        settle();
        QCOMPARE(textOf(s.get(), "P1"), QString("1"));
        QCOMPARE(textOf(s.get(), "C1"), QString());
        // With quantity 1 a code looked up goes into the grid as the description is reached.
        pressEnter(child(s.get(), "P1"));
        fill(s.get(), "P2", "L1");
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList{"L1"});
        QCOMPARE(textOf(s.get(), "P2"), QString());
    }

    void kitRowsAndTakeBack()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        launchLine(s.get(), "1", "A1");
        launchLine(s.get(), "2", "", "KIT LIMPEZA");
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"A1", "KIT", "L1", "F1", "E1"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"1", "2", "4", "2", "2"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 5), (QStringList{"100,00", "100,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(textOf(s.get(), "PC"), QString("3"));
        QCOMPARE(textOf(s.get(), "TL"), QString("200,00"));
        QCOMPARE(textOf(s.get(), "A45"), QString("210,00"));
        QCOMPARE(textOf(s.get(), "A47"), QString("15,00"));
        QVERIFY(prompts->shown.isEmpty());
        // Taking the kit back takes its three components with it.
        auto* grid = child<QTableWidget>(s.get(), "Grid1");
        emit grid->cellDoubleClicked(1, 0);
        settle();
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList{"A1"});
        QCOMPARE(textOf(s.get(), "P3"), QString("KIT LIMPEZA"));
        QCOMPARE(textOf(s.get(), "P1"), QString("2"));
        QCOMPARE(textOf(s.get(), "TL"), QString("100,00"));
        QCOMPARE(textOf(s.get(), "PC"), QString("1"));
    }

    // Taking a line back is refused only on the order the screen saved or loaded: another station's
    // order under the number typed or proposed is not this one, and a free number typed over the
    // order held does not free its lines.
    void takeBackAsksTheOrderHeld()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        launchLine(s.get(), "1", "A1");
        launchLine(s.get(), "1", "L1");
        // Under the number this screen proposes.
        anotherStationStoresOrder(textOf(s.get(), "NP"));
        auto* grid = child<QTableWidget>(s.get(), "Grid1");
        emit grid->cellDoubleClicked(1, 0);
        settle();
        QVERIFY(!prompts->messages().contains(kOrderStoredNoTakeBack));
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList{"A1"});
        // Saved here (under the next number): its lines stay, whatever number is typed since.
        launchLine(s.get(), "1", "L1");
        showTab(s.get(), 0);
        child<QComboBox>(s.get(), "A1")->setEditText("ANA");
        child<QComboBox>(s.get(), "A22")->setEditText("ABERTO");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        child<QLineEdit>(s.get(), "NP")->setText("00099");
        emit grid->cellDoubleClicked(0, 0);
        settle();
        QCOMPARE(prompts->last(), kOrderStoredNoTakeBack);
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"A1", "L1"}));
    }

    // Loaded or converted, every line's quantity counts in PC, a kit's components too (nothing in
    // the stored lines tells a component from a line).
    void loadedPiecesCountEveryLine()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto b = open<ORCA>();
        fill(b.get(), "A1", "ANA");
        launchLine(b.get(), "2", "", "KIT LIMPEZA");
        QCOMPARE(textOf(b.get(), "PC"), QString("2"));
        click(b.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        // The kit row's 2 and its components' 4, 2 and 2.
        auto s = open<Pedido>();
        fill(s.get(), "nro", "1");
        click(s.get(), "Command11");
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"2", "4", "2", "2"}));
        QCOMPARE(textOf(s.get(), "PC"), QString("10"));
        child<QLineEdit>(b.get(), "NP")->setText("1");
        click(b.get(), "Command18");
        QCOMPARE(textOf(b.get(), "PC"), QString("10"));
    }

    void budgetStripesAndZeroes()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<ORCA>();
        launchLine(s.get(), "1", "A1");
        launchLine(s.get(), "1", "L1");
        QCOMPARE(textOf(s.get(), "A45"), QString("190,00"));
        QVERIFY(child<QTableWidget>(s.get(), "Grid1")->alternatingRowColors());
        // The budget waits in an empty quantity.
        QCOMPARE(textOf(s.get(), "P1"), QString());
        click(s.get(), "Command3");
        QCOMPARE(prompts->last(), kItemsZeroed);
        QCOMPARE(gridColumn(s.get(), "Grid1", 5), (QStringList{"0,00", "0,00"}));
        QCOMPARE(textOf(s.get(), "A45"), QString("190,00"));
    }

    void unknownCodeIsRegistered()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        s->findChild<QComboBox*>("Combo2")->setEditText("DISTRIBUIDORA SUL");
        prompts->answer(ui::Answer::Yes);
        launchLine(s.get(), "2", "NOVO1", "LUPA", "12,50");
        QCOMPARE(prompts->last(), kAskRegister);
        const auto p = products::loadProduct("NOVO1");
        QVERIFY(p);
        QCOMPARE(p->fields.value("E5"), QString("LUPA"));
        QCOMPARE(p->fields.value("E22"), QString("12,50"));
        QCOMPARE(p->fields.value("E23"), QString("REAL"));
        QCOMPARE(p->fields.value("E26"), QString("DISTRIBUIDORA SUL"));
        QCOMPARE(p->fields.value("E4"), QDate::currentDate().toString("dd/MM/yyyy"));
        // No leaves the registry alone and keeps the line.
        prompts->answer(ui::Answer::No);
        launchLine(s.get(), "1", "NOVO2", "PANO", "1,00");
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"NOVO1", "NOVO2"}));
        QVERIFY(!products::loadProduct("NOVO2"));
    }

    void automaticInstalments()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Pedido>();
        QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        child<QLineEdit>(s.get(), "NP")->setText("00012");
        launchLine(s.get(), "1", "A1");
        showTab(s.get(), 2);
        fill(s.get(), "IP", "0");
        QCOMPARE(textOf(s.get(), "A45"), QString("100,00"));
        showTab(s.get(), 3);
        QCOMPARE(textOf(s.get(), "TLX"), QString("100,00"));
        QCOMPARE(textOf(s.get(), "X5"), QString("100,00"));
        // Without a number of instalments the plan is emptied first.
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), kNeedInstalments);
        fill(s.get(), "x1", "10012025");
        fill(s.get(), "X3", "NF");
        fill(s.get(), "DD1", "3");
        QCOMPARE(textOf(s.get(), "DD2"), QString("33,33"));
        click(s.get(), "Command16");
        QCOMPARE(gridColumn(s.get(), "Grid10", 0), (QStringList{"10/01/2025", "09/02/2025", "11/03/2025"}));
        QCOMPARE(gridColumn(s.get(), "Grid10", 2), (QStringList{"1NF/00012", "2NF/00012", "3NF/00012"}));
        QCOMPARE(gridColumn(s.get(), "Grid10", 4), (QStringList{"33,33", "33,33", "33,34"}));
        QCOMPARE(textOf(s.get(), "TLX2"), QString("100,00"));
        // Typing into a cell counts in the amount to receive.
        auto* grid = child<QTableWidget>(s.get(), "Grid10");
        grid->setFocus();
        grid->setCurrentCell(2, 4);
        pressKey(grid, Qt::Key_Backspace);
        QCOMPARE(gridColumn(s.get(), "Grid10", 4).last(), QString("33,3"));
        QCOMPARE(textOf(s.get(), "TLX2"), QString("99,96"));
        // Taking a row back asks first.
        prompts->answer(ui::Answer::Yes);
        emit grid->cellDoubleClicked(0, 0);
        settle();
        QCOMPARE(prompts->last(), kAskDeleteReceipt);
        QCOMPARE(textOf(s.get(), "X3"), QString("1NF/00012"));
        QCOMPARE(grid->rowCount(), 2);
    }

    void stockEntryHandOff()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        registerEntryStandIn();
        auto s = open<Pedido>();
        fill(s.get(), "A1", "FORNECEDOR NOVO");
        launchLine(s.get(), "2", "L1");
        pressKey(child(s.get(), "P1"), Qt::Key_F5);
        QTRY_COMPARE(EntryStandIn::rows.size(), 1);
        QCOMPARE(EntryStandIn::rows.first(), (QStringList{"2", "L1", "LENTE", "80,00", "160,00", QString::fromUtf8("NÃO")}));
        QCOMPARE(EntryStandIn::name, QString("FORNECEDOR NOVO"));
        QCOMPARE(EntryStandIn::total, QString("160,00"));
        // The order is not saved: it stays on the screen.
        QVERIFY(s->isVisible());
    }

    // F5 closes the screen only over the document saved here and still stored: another station's
    // order under the number this screen proposes leaves the unsaved order on the screen.
    void stockEntryClosesOnlyOverTheDocumentHeld()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        registerEntryStandIn();
        auto s = open<Pedido>();
        fill(s.get(), "A1", "ANA");
        launchLine(s.get(), "1", "L1");
        anotherStationStoresOrder(textOf(s.get(), "NP"));
        EntryStandIn::rows.clear();
        pressKey(child(s.get(), "P1"), Qt::Key_F5);
        QTRY_COMPARE(EntryStandIn::rows.size(), 1);
        settle();
        QVERIFY(s->isVisible());
        // Saved here: the hand-off ends the screen's work.
        showTab(s.get(), 0);
        child<QComboBox>(s.get(), "A22")->setEditText("ABERTO");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kSaved);
        EntryStandIn::rows.clear();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        showTab(s.get(), 1);
        pressKey(child(s.get(), "P1"), Qt::Key_F5);
        QTRY_COMPARE(EntryStandIn::rows.size(), 1);
        QTRY_VERIFY(!s->isVisible());
    }
};

QTEST_MAIN(TestItemScreens)
#include "test_item_screens.moc"

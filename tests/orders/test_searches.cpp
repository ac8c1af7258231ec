// The order search, the budget search and the follow-up sheet as the shop uses them: the kinds'
// conditions, totals and shares, a print holding what its search lists, the number handed back to
// the order and budget screens, and the payment rows of the follow-up sheet.
#include "common/db.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "orders/core/documents.h"
#include "orders/core/opening.h"
#include "orders/core/searches.h"
#include "orders/screens.h"
#include "orders/ui/buspedi.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/plani.h"
#include "shell/core/session.h"
#include "products/core/product.h"

#include <QSet>
#include <QTableView>

using namespace orders;
using namespace testing;

namespace {

// Tests fill this by position in braces, so the field order is part of every call. Type comes
// before supplier here, while Line has them the other way round; both are strings, so a mix-up
// would compile and store the wrong column.
struct Order {
    QString number, date, customer;
    qint64 value = 0;  // reais
    QString seller, position, type = QStringLiteral("PEDIDO"), supplier;
};

// Writes one header row in its own transaction. The same TLPED table exists in the order and the
// budget file, so passing kBudgetHeaderFile makes a budget instead of an order.
void addOrder(const Order& o, const QString& file = kOrderHeaderFile)
{
    db::Transaction tx(file);
    // TIPO takes the position and TP the document type. A47 is the commission at the fixed 5 in
    // A46: value / 20 in whole reais, so 100 gives 5 and 200 gives 10, while 1234 gives 61 with
    // the fraction dropped.
    tx.exec(QStringLiteral("INSERT INTO TLPED (CODIGO, NOME, DATA, VALOR, VENDEDOR, TIPO, A46, A47, TP, FORNE) "
                           "VALUES (?, ?, ?, ?, ?, ?, 5, ?, ?, ?)"),
            {o.number, o.customer, o.date, Money::fromReais(o.value).toVariant(), o.seller, o.position,
             Money::fromReais(o.value / 20).toVariant(), o.type, o.supplier});
    // A failed check returns from this helper only: the test is marked failed, but the caller goes
    // on with the row missing.
    QVERIFY2(tx.commit().ok, qPrintable(tx.error()));
}

// One product line together with the header data repeated on it. Several lines of one order must
// be given the same total by the caller, as nothing here adds up the subtotals.
struct Line {
    QString number, date, customer, code, description;
    double quantity = 1;
    qint64 subtotal = 0, total = 0;  // reais: P7 and the document's A45
    QString seller, position, supplier, type = QStringLiteral("PEDIDO"), unit = QStringLiteral("UN");
};

void addLine(const Line& l)
{
    db::Transaction tx(kOrderLinesFile);
    // LINHA is the number of rows already in the whole table, so the first line gets 0 and the
    // next 1, across orders. The bound values follow the column list, with A46 and A47 fixed at 5
    // and 0.
    tx.exec(QStringLiteral("INSERT INTO PEDIDO (Codigo, LINHA, A1, A3, A10, A18, A22, COMBO2, A45, A46, A47, P1, P2, P3, P4, P7) "
                           "VALUES (?, (SELECT COUNT(*) FROM PEDIDO), ?, ?, ?, ?, ?, ?, ?, 5, 0, ?, ?, ?, ?, ?)"),
            {l.number, l.customer, l.date, l.type, l.seller, l.position, l.supplier, Money::fromReais(l.total).toVariant(),
             l.quantity, l.code, l.description, l.unit, Money::fromReais(l.subtotal).toVariant()});
    QVERIFY2(tx.commit().ok, qPrintable(tx.error()));
}

// Runs a single statement in a transaction of its own, so its change is committed before the next
// step of the test opens the file.
void run(const QString& file, const QString& sql, const QVariantList& params = {})
{
    db::Transaction tx(file);
    tx.exec(sql, params);
    QVERIFY2(tx.commit().ok, qPrintable(tx.error()));
}

// Gives the display text of one grid column, top to bottom. It sees just the rows the model has
// read so far, so a listing longer than a page must be fetched to its end first.
QStringList column(QWidget* screen, int c)
{
    auto* model = child<QTableView>(screen, "Grid1")->model();
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
    return out;
}

// Picks a kind as a user does: the list drops down when it takes the focus, Enter takes the item.
void chooseKind(QWidget* s, const QString& kind)
{
    auto* box = child<QComboBox>(s, "Combo1");
    // A box that already has the focus would get no new focus event, and its list would not drop
    // down; the focus is dropped first so that the same box can be used twice in a test.
    if (box->hasFocus()) box->clearFocus();
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->view()->isVisible());
    // An unknown kind gives row -1 and so an invalid index; the comparison with currentText below
    // then reports it.
    box->view()->setCurrentIndex(box->model()->index(box->findText(kind), 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QVERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), kind);
    settle();
}

// Sets the text from code, without typing or moving the focus, so whatever a screen does on
// leaving a field needs a separate step. In a fixed list a text that is not among the items gives
// index -1 and clears the choice.
void setText(QWidget* s, const char* name, const QString& text)
{
    QWidget* w = child(s, name);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) c->setEditText(text);
        else c->setCurrentIndex(c->findText(text));
    } else {
        child<QLineEdit>(s, name)->setText(text);
    }
}

// Empties a field and leaves it with Enter.
void emptyAndLeave(QWidget* s, const char* name)
{
    setText(s, name, "");
    // The field must hold the focus before Enter is pressed, so that the key leaves it as a user
    // would.
    child(s, name)->setFocus();
    settle();
    pressEnter(child(s, name));
}

// The field names are parameters because the screens differ: a2 is the start of the period in the
// order search but its end in the budget search, which passes A1 and a2.
void period(QWidget* s, const QString& from, const QString& to, const char* fromName = "a2", const char* toName = "A3")
{
    setText(s, fromName, from);
    setText(s, toName, to);
}

// The search a screen's command opened (modeless, on its own).
template <class S>
S* shownScreen()
{
    // Hidden windows of the same type are skipped, and the first visible one is returned without
    // ownership. The result is null when none is open, so callers check it before use.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<S*>(w); s && s->isVisible()) return s;
    return nullptr;
}

void doubleClick(QWidget* s, int row)
{
    auto* view = child<QTableView>(s, "Grid1");
    // Without rows the index is invalid and the rectangle empty, so the clicks hit no row; the
    // budget test uses this for its empty grid. A row must be scrolled into view to be hit, as the
    // position is in viewport coordinates.
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    // A double click on a view follows a press on the same cell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
}

} // namespace

// Each slot builds its own folder and rows and depends on no other slot, so order numbers can be
// reused. The folder is declared before the screens held in locals, and so is destroyed after
// them.
class TestSearches : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so that commands such as Pesquisa can open their screens.
    void initTestCase() { registerScreens(); }

    // Checks that a row's share is taken of the listed rows alone, and that both conditions are
    // demanded before anything is listed.
    void positionSupplierShares()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        run(QStringLiteral("FORNEX.Mdb"), QStringLiteral("INSERT INTO CLI (A1, A2) VALUES ('0001', 'LENTES SUL')"));
        addLine({"00001", "2026-03-02", "MARIA", "L1", "LENTE", 1, 100, 100, "ANA", "PRONTO", "LENTES SUL"});
        addLine({"00002", "2026-03-05", "JOSÉ", "L1", "LENTE", 3, 300, 300, "ANA", "PRONTO", "LENTES SUL"});
        addLine({"00003", "2026-03-05", "JOSÉ", "L1", "LENTE", 1, 999, 999, "ANA", "ENTREGUE", "LENTES SUL"});
        auto s = open<BusPedi>();
        chooseKind(s.get(), "POR POSIÇÃO X FORNECEDOR");
        period(s.get(), "01/03/2026", "31/03/2026");
        // Without a position, then without a supplier: said, nothing listed.
        click(s.get(), "Command1");
        // Both conditions are empty at this click, yet the last message is about the position: the
        // supplier is asked for only once a position is given.
        QCOMPARE(prompts->last(), kChoosePosition);
        setText(s.get(), "A1", "PRONTO");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kChooseSupplier);
        QCOMPARE(column(s.get(), 0).size(), 0);
        setText(s.get(), "XXX", "LENTES SUL");
        click(s.get(), "Command1");
        // 100 + 300 from the two PRONTO orders. The ENTREGUE one matches the supplier and the
        // period, so counting it would give 1399.
        QCOMPARE(textOf(s.get(), "TL"), QString("400"));
        // Quantities 1 + 3, as opposed to the two orders counted on the next line.
        QCOMPARE(textOf(s.get(), "L2"), QString("4"));
        QCOMPARE(textOf(s.get(), "NN"), QString("2"));
        QCOMPARE(column(s.get(), 2), (QStringList{"00001", "00002"}));
        QCOMPARE(column(s.get(), 3), (QStringList{"100,00", "300,00"}));
        // 100 of 400 is 25 % and 300 of 400 is 75 %.
        QCOMPARE(column(s.get(), 5), (QStringList{"25,00", "75,00"}));
    }

    // Follows cost and profit per product, then two ways in which the exchange rate can fail.
    void productsCost()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        run(QStringLiteral("DOLAR.Mdb"), QStringLiteral("UPDATE A1 SET A1 = '5,257'"));
        run(products::kProductFile, QStringLiteral("INSERT INTO ESTO (CODIGO, E5, E19, E23) VALUES ('D1', 'ARMAÇÃO', ?, 'DÓLAR'), "
                                                   "('R1', 'ESTOJO', ?, 'REAL')"),
            {Money::fromReais(10).toVariant(), Money::fromReais(4).toVariant()});
        addLine({"00001", "2026-03-02", "MARIA", "D1", "ARMAÇÃO", 2, 200, 230, "ANA", "PRONTO"});
        addLine({"00001", "2026-03-02", "MARIA", "R1", "ESTOJO", 1, 30, 230, "ANA", "PRONTO"});
        addLine({"00002", "2026-03-03", "JOSÉ", "X9", "LENTE AVULSA", 1, 80, 80, "ANA", "ENTREGUE"});
        // The proposal must stay out: its five pieces would raise the quantity from 4 to 9 and the
        // sales from 310,00 to 460,00.
        addLine({"00003", "2026-03-03", "JOSÉ", "R1", "ESTOJO", 5, 150, 150, "ANA", "PRONTO", "", "PROPOSTA"});
        auto s = open<BusPedi>();
        chooseKind(s.get(), "PRODUTOS");
        period(s.get(), "01/03/2026", "31/03/2026");
        setText(s.get(), "A1", "PRONTO");  // PRODUTOS lists every position
        click(s.get(), "Command1");
        QCOMPARE(column(s.get(), 1), (QStringList{"D1", "R1", "X9"}));
        // A dollar cost at the rate as shown (5,26); a product not registered costs nothing.
        QCOMPARE(column(s.get(), 3), (QStringList{"DÓLAR", "REAL", ""}));
        // D1 costs 10 x 5,26 x 2 = 105,20; the unrounded rate 5,257 would give 105,14. R1 is in
        // reais and costs 4 x 1, and X9 has no product row.
        QCOMPARE(column(s.get(), 6), (QStringList{"105,20", "4,00", "0,00"}));
        // Subtotal less cost: 200 - 105,20, 30 - 4 and 80 - 0. Together they make the 200,80
        // checked below.
        QCOMPARE(column(s.get(), 7), (QStringList{"94,80", "26,00", "80,00"}));
        QCOMPARE(textOf(s.get(), "L2"), QString("4"));
        QCOMPARE(textOf(s.get(), "TL"), QString("310,00"));
        QCOMPARE(textOf(s.get(), "TL1"), QString("200,80"));
        // A rate that cannot be read is said: no dollar cost is listed at 0,00.
        db::setBusyTimeout(100);
        {
            // The lock makes reading the rate fail, and the short busy timeout keeps that wait
            // brief. The block ends before the rate is changed below, since that update needs the
            // same file.
            FileLock lock(QStringLiteral("DOLAR.Mdb"));
            QVERIFY(lock.ok());
            // Cleared so that the count of one covers this click alone.
            prompts->clear();
            click(s.get(), "Command1");
            QCOMPARE(prompts->shown.size(), 1);
            QCOMPARE(prompts->shown.first().icon, ui::Icon::Critical);
            // The rows of the earlier, successful search must go too; leaving them would pass old
            // figures off as the new result.
            QCOMPARE(column(s.get(), 1), QStringList());
        }
        // Nor is a rate that is no number taken as 0.
        run(QStringLiteral("DOLAR.Mdb"), QStringLiteral("UPDATE A1 SET A1 = 'abc'"));
        prompts->clear();
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kNoExchangeRate);
        QCOMPARE(column(s.get(), 1), QStringList());
    }

    void bySellerEveryPosition()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        addOrder({"00001", "2026-03-02", "MARIA", 100, "ANA", "PRONTO"});
        addOrder({"00002", "2026-03-03", "JOSÉ", 200, "ANA", "ENTREGUE"});
        addOrder({"00003", "2026-03-03", "RITA", 300, "BETO", "PRONTO"});
        // Same seller and period but a purchase order: its commission of 20 would turn the total
        // of 15 into 35.
        addOrder({"00004", "2026-03-04", "LUÍS", 400, "ANA", "PRONTO", "ORD.COMPRA"});
        auto s = open<BusPedi>();
        chooseKind(s.get(), "POR VENDEDOR");
        period(s.get(), "01/03/2026", "31/03/2026");
        setText(s.get(), "A18", "ANA");
        click(s.get(), "Command1");
        QCOMPARE(column(s.get(), 2), (QStringList{"00001", "00002"}));
        QCOMPARE(column(s.get(), 5), (QStringList{"5,00", "10,00"}));
        QCOMPARE(textOf(s.get(), "TL"), QString("15"));  // the commission total, plain
        setText(s.get(), "A1", "PRONTO");
        click(s.get(), "Command1");
        QCOMPARE(column(s.get(), 2), (QStringList{"00001"}));
        // Emptying the position and leaving it lists every position again.
        emptyAndLeave(s.get(), "A1");
        // No search button is pressed here; leaving the emptied field runs the search again by
        // itself.
        QCOMPARE(column(s.get(), 2), (QStringList{"00001", "00002"}));
        QCOMPARE(textOf(s.get(), "NN"), QString("2"));
    }

    // An empty start reads from 01/01/2000 in the search and in its print alike.
    void generalSearchAndPrintAgree()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The end of the period is left as the screen sets it, so an order dated today also checks
        // that this default reaches today.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // One day before the default start, the closest date that must be left out.
        addOrder({"00001", "1999-12-31", "ANTIGO", 10, "ANA", "PRONTO"});
        addOrder({"00002", "2005-03-01", "MARIA", 1234, "ANA", "PRONTO"});
        addOrder({"00003", today, "JOSÉ", 20, "BETO", "ENTREGUE"});
        auto s = open<BusPedi>();
        setText(s.get(), "a2", "");
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "a2"), QString("01/01/2000"));
        QCOMPARE(column(s.get(), 2), (QStringList{"00002", "00003"}));
        QCOMPARE(textOf(s.get(), "TL"), QString("1.254,00"));
        // The search wrote 01/01/2000 into the field, so it is emptied again: the print has to
        // apply the default on its own.
        setText(s.get(), "a2", "");
        // Must exist before the menu is triggered, to record the report that it runs.
        ReportRuns runs;
        QVERIFY(triggerMenu(s.get(), ">Imprimir"));
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("R21"));
        const QString text = reportText(runs.list[0]);
        QVERIFY2(text.contains("00002") && text.contains("00003") && !text.contains("00001"), qPrintable(text));
        QVERIFY(text.contains("1.254,00"));
        QVERIFY(text.contains("01/01/2000"));
    }

    // Every print's layout draws its heading, period and rows.
    void everyPrintRenders_data()
    {
        // The kind travels as a plain int and is turned back into Listing in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("GERAL") << int(Listing::General) << "R21" << QStringList{"POSIÇÃO: PRONTO", "MARIA", "100,00"};
        QTest::newRow("PRODUTOS") << int(Listing::Products) << "R22" << QStringList{"POSIÇÃO: PRONTO", "ESTOJO", "30,00"};
        QTest::newRow("POR VENDEDOR") << int(Listing::BySeller) << "R23"
                                      << QStringList{"POSIÇÃO: PRONTO", "VENDEDOR: ANA", "MARIA", "5,00"};
        // Shares R22 with PRODUTOS, so the heading is what tells the two prints apart.
        QTest::newRow("PRODUTOS X VENDEDOR") << int(Listing::ProductsBySeller) << "R22"
                                             << QStringList{"VENDEDOR: ANA", "ESTOJO", "30,00"};
        QTest::newRow("POR FORNECEDOR") << int(Listing::BySupplier) << "R23X"
                                        << QStringList{"FORNECEDOR: LENTES SUL", "MARIA", "100,00"};
        // CELULA-1 occurs only in the grid cells handed to fillListingPrint, so finding it proves
        // that the print was filled from the grid and not from the order files.
        QTest::newRow("PRODUTOS X CLIENTE") << int(Listing::ProductsByCustomer) << "R22X"
                                            << QStringList{"CLIENTE: LENTES SUL", "CELULA-1"};
        QTest::newRow("VENDEDOR X FORNECEDOR") << int(Listing::SellerSupplier) << "R22Xx"
                                               << QStringList{"VENDEDOR / FORNECEDOR: ANA - ÓTICA NORTE", "CELULA-1"};
        QTest::newRow("POSIÇÃO X FORNECEDOR") << int(Listing::PositionSupplier) << "R22XxX"
                                              << QStringList{"POSIÇÃO / FORNECEDOR: PRONTO - ÓTICA NORTE", "CELULA-1"};
        // An empty layout stands for a kind without a print: filling still succeeds, and the test
        // ends before asking for a report.
        QTest::newRow("PRODUTOS X FORNECEDOR") << int(Listing::ProductsBySupplier) << "" << QStringList{};
    }
    void everyPrintRenders()
    {
        QFETCH(int, kind);
        QFETCH(QString, layout);
        QFETCH(QStringList, texts);
        ProgramFolder folder;
        addOrder({"00001", "2026-03-02", "MARIA", 100, "ANA", "PRONTO", "PEDIDO", "LENTES SUL"});
        addLine({"00001", "2026-03-02", "MARIA", "R1", "ESTOJO", 1, 30, 100, "ANA", "PRONTO", "LENTES SUL"});
        ListingQuery q;
        q.kind = Listing(kind);
        q.type = "PEDIDO";
        q.from = QDate(2026, 3, 1);
        q.to = QDate(2026, 3, 31);
        q.position = "PRONTO";
        q.seller = "ANA";
        // The party is printed as the supplier or as the customer, depending on the kind. It
        // differs from the supplier on the next line, so a heading that took the wrong field would
        // be noticed.
        q.party = "LENTES SUL";
        q.supplier = "ÓTICA NORTE";
        const auto filled = fillListingPrint(q, "ÓTICA CENTRAL", {{"02/03/2026", "CELULA-1", "00001", "1", "30,00", "100,00"}});
        QVERIFY(filled.ok());
        QCOMPARE(filled->layout, layout);
        if (layout.isEmpty()) return;
        // The report reads the table that fillListingPrint has just filled, so the filling must
        // come first.
        report::Request r;
        r.layout = layout;
        r.file = kSearchPrintFile;
        r.table = kSearchPrintTable;
        const QString text = reportText(r);
        for (const QString& t : texts + QStringList{"ÓTICA CENTRAL", "01/03/2026", "31/03/2026"})
            QVERIFY2(text.contains(t), qPrintable(t + " not in:\n" + text));
    }

    // Listings longer than a page: the count and totals cover every row at once, the grid reads
    // the rest as it is scrolled (orders of one day straddle a page) and a print holds every row.
    void longListingsReadByPages()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        {
            db::Transaction tx(kOrderHeaderFile);
            // The day is 1 + i % 3: order 1 falls on day 2, order 2 on day 3 and order 3 on day 1,
            // which gives 150 orders a day and a date order unlike the number order.
            for (int i = 1; i <= 450; ++i)
                tx.exec(QStringLiteral("INSERT INTO TLPED (CODIGO, NOME, DATA, VALOR, VENDEDOR, TIPO, TP) "
                                       "VALUES (?, 'MARIA', ?, ?, 'ANA', 'PRONTO', 'PEDIDO')"),
                        {QString::number(i).rightJustified(5, '0'), QString("2026-03-0%1").arg(1 + i % 3),
                         Money::fromReais(i).toVariant()});
            QVERIFY2(tx.commit().ok, qPrintable(tx.error()));
        }
        {
            db::Transaction tx(kOrderLinesFile);
            // All 450 lines belong to one order but have different codes, so each is a product row
            // of its own. None is a registered product, so the cost is zero.
            for (int i = 1; i <= 450; ++i)
                tx.exec(QStringLiteral("INSERT INTO PEDIDO (Codigo, LINHA, A1, A3, A10, A18, A22, P1, P2, P3, P4, P7) "
                                       "VALUES ('00001', ?, 'MARIA', '2026-03-02', 'PEDIDO', 'ANA', 'PRONTO', 2, ?, ?, 'UN', ?)"),
                        {i, QString("P%1").arg(i, 3, 10, QChar('0')), QString("ITEM %1").arg(i), Money::fromReais(10).toVariant()});
            QVERIFY2(tx.commit().ok, qPrintable(tx.error()));
        }
        auto s = open<BusPedi>();
        auto* grid = child<QTableView>(s.get(), "Grid1");
        period(s.get(), "01/03/2026", "31/03/2026");
        const auto readAll = [&] {
            // Were the whole listing read at once, the test would prove nothing about paging. The
            // model is fetched from the grid on each use, so a search that replaces it does no
            // harm.
            QVERIFY(grid->model()->rowCount() < 450);
            while (grid->model()->canFetchMore({})) grid->model()->fetchMore({});
        };

        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "NN"), QString("450"));
        // The sum of 1 to 450 is 450 x 451 / 2 = 101475, checked before the remaining pages are
        // read.
        QCOMPARE(textOf(s.get(), "TL"), QString("101.475,00"));
        readAll();
        // By day, then by number: 00003, 00006 up to 00450, then 00001, 00004 and so on, ending
        // with 00449.
        QStringList expected;
        for (int day = 1; day <= 3; ++day)
            for (int i = 1; i <= 450; ++i)
                if (1 + i % 3 == day) expected << QString::number(i).rightJustified(5, '0');
        QCOMPARE(column(s.get(), 2), expected);

        chooseKind(s.get(), "PRODUTOS");
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "NN"), QString("450"));
        // 450 lines of 2 pieces. The sales are 450 x 10 = 4500, and the profit equals them as
        // there is no cost.
        QCOMPARE(textOf(s.get(), "L2"), QString("900"));
        QCOMPARE(textOf(s.get(), "TL"), QString("4.500,00"));
        QCOMPARE(textOf(s.get(), "TL1"), QString("4.500,00"));
        readAll();
        const QStringList codes = column(s.get(), 1);
        QCOMPARE(codes.size(), 450);
        QCOMPARE(codes.last(), QString("P450"));
        // With 450 rows and 450 different codes, no row was repeated or skipped where two pages
        // meet.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 450);

        // A grid-based print takes the rows not yet scrolled to as well.
        chooseKind(s.get(), "PRODUTOS X CLIENTE");
        setText(s.get(), "XX", "MARIA");
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "NN"), QString("450"));
        // The grid must still be partly read when the print starts, so readAll is deliberately not
        // called for this kind.
        QVERIFY(grid->model()->rowCount() < 450);
        ReportRuns runs;
        QVERIFY(triggerMenu(s.get(), ">Imprimir"));
        QCOMPARE(runs.list.size(), 1);
        const QString text = reportText(runs.list[0]);
        QCOMPARE(text.count("ITEM "), 450);
    }

    void productsByCustomerNeedsCustomer()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        addLine({"00001", "2026-03-02", "MARIA", "R1", "ESTOJO", 1, 30, 30, "ANA", "PRONTO"});
        auto s = open<BusPedi>();
        chooseKind(s.get(), "PRODUTOS X CLIENTE");
        period(s.get(), "01/03/2026", "31/03/2026");
        click(s.get(), "Command1");
        // Compares the whole list of messages, so a second prompt would fail as well.
        QCOMPARE(prompts->messages(), QStringList{kChooseCustomer});
        QCOMPARE(column(s.get(), 0).size(), 0);
        QCOMPARE(textOf(s.get(), "NN"), QString("0"));
        setText(s.get(), "XX", "MARIA");
        click(s.get(), "Command1");
        // A single line of 30 out of 30 is the whole share.
        QCOMPARE(column(s.get(), 5), QStringList{"100,00"});
        // Its print holds the grid's rows as shown.
        ReportRuns runs;
        QVERIFY(triggerMenu(s.get(), ">Imprimir"));
        QCOMPARE(runs.list.size(), 1);
        const QString text = reportText(runs.list[0]);
        QVERIFY2(text.contains("CLIENTE: MARIA") && text.contains("ESTOJO") && text.contains("100,00"), qPrintable(text));
    }

    void doubleClickHandsBackTheNumber()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shell::setSession(QStringLiteral("ANA"), {QStringLiteral("Pedido de venda - pesquisa todos")});
        addOrder({"00007", "2026-03-02", "MARIA", 100, "ANA", "PRONTO"});
        auto order = open<Pedido>();
        QVERIFY(triggerMenu(order.get(), "Pesquisa"));
        auto* s = shownScreen<BusPedi>();
        QVERIFY(s);
        // Goes null if the closing search deletes itself, which is why the later checks accept
        // either a null pointer or a hidden window.
        QPointer<BusPedi> search(s);
        period(s, "01/03/2026", "31/03/2026");
        chooseKind(s, "POR VENDEDOR");
        setText(s, "A18", "ANA");
        click(s, "Command1");
        doubleClick(s, 0);  // another kind: nothing
        QVERIFY(search && search->isVisible());
        // Only GERAL hands back a number, so the order screen must still be without it at this
        // point.
        QVERIFY(textOf(order.get(), "NP") != "00007");
        chooseKind(s, "GERAL");
        click(s, "Command1");
        doubleClick(s, 0);
        QCOMPARE(textOf(order.get(), "NP"), QString("00007"));
        // Closing and the change of focus may need a turn of the event loop, so both are waited
        // for.
        QTRY_VERIFY(!search || !search->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), child(order.get(), "NP"));
    }

    void budgetSearchIncludesThePeriodEnd()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        addOrder({"00001", "2026-03-01", "MARIA", 100, "ANA", "PRONTO"}, kBudgetHeaderFile);
        // Dated on the last day of the period, with the next budget one day later, so the two pin
        // down the limit from both sides.
        addOrder({"00002", "2026-03-31", "JOSÉ", 1234, "ANA", "ABERTO"}, kBudgetHeaderFile);
        addOrder({"00003", "2026-04-01", "RITA", 50, "ANA", "ABERTO"}, kBudgetHeaderFile);
        auto budget = open<ORCA>();
        QVERIFY(triggerMenu(budget.get(), "Pesquisa"));
        auto* s = shownScreen<busorca>();
        QVERIFY(s);
        QPointer<busorca> search(s);
        doubleClick(s, 0);  // nothing listed: nothing happens
        QVERIFY(search && search->isVisible());
        period(s, "01/03/2026", "31/03/2026", "A1", "a2");
        click(s, "Command1");
        click(s, "Command1");  // twice: each budget once
        QCOMPARE(column(s, 1), (QStringList{"00001", "00002"}));
        QCOMPARE(column(s, 3), (QStringList{"100,00", "1.234,00"}));
        setText(s, "A22", "ABERTO");
        click(s, "Command2");
        QCOMPARE(column(s, 1), QStringList{"00002"});
        // The number goes to the budget screen, whose focus moves on from NP by one Tab.
        doubleClick(s, 0);
        QCOMPARE(textOf(budget.get(), "NP"), QString("00002"));
        QTRY_VERIFY(!search || !search->isVisible());
        // The focus can be null while windows change, so it is tested before its window is asked
        // for.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == budget.get());
        QVERIFY(QApplication::focusWidget() != child(budget.get(), "NP"));
    }

    void followUpKeepsOneRowPerOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        addOrder({"00001", "2026-03-02", "MARIA", 100, "ANA", "PRONTO", "PEDIDO", "LENTES SUL"});
        addOrder({"00002", "2026-03-03", "JOSÉ", 200, "ANA", "PRONTO", "ORD.COMPRA", "LENTES SUL"});
        addOrder({"00003", "2026-03-04", "RITA", 300, "ANA", "PRONTO", "PROPOSTA"});
        addOrder({"00004", "2026-03-05", "LUÍS", 400, "ANA", "PRONTO", "PEDIDO", "ÓTICA NORTE"});
        // Two payments for the same order, each through a new dialog: the second must replace the
        // first and not add a row.
        for (const QString& amount : {QStringLiteral("50,00"), QStringLiteral("1.234,50")}) {
            PLANIX dialog;
            dialog.setOrder("00001", "MARIA");
            dialog.show();
            setText(&dialog, "a2", amount);
            setText(&dialog, "A3", "10,00");
            click(&dialog, "Command1");
            QCOMPARE(prompts->last(), QString("Operação realizada."));
        }
        QCOMPARE(db::selectText(kFollowUpFile, "SELECT COUNT(*) FROM PLA"), QString("1"));
        QCOMPARE(db::selectText(kFollowUpFile, "SELECT DATA FROM PLA"), QDate::currentDate().toString(Qt::ISODate));
        plani sheet;
        sheet.show();
        setText(&sheet, "a2", "01/03/2026");
        // No button is pressed afterwards: filling the end of the period lists the orders, so the
        // start has to be set before it.
        fill(&sheet, "A3", "31/03/2026");
        // Purchase orders and proposals never show; an order without a payment has empty cells.
        QCOMPARE(column(&sheet, 1), (QStringList{"00001", "00004"}));
        QCOMPARE(column(&sheet, 6), (QStringList{"1.234,50", ""}));
        // The replaced payment of 50,00 is not added in; the orders' total below is 100 + 400.
        QCOMPARE(textOf(&sheet, "TL2"), QString("1.234,50"));
        QCOMPARE(textOf(&sheet, "tl"), QString("500,00"));
        fill(&sheet, "XX", "LENTES SUL");
        QCOMPARE(column(&sheet, 1), QStringList{"00001"});
        // Leaving the period end lists every supplier's orders again.
        emptyAndLeave(&sheet, "A3");
        // An emptied end becomes a far date, so the period has no practical limit. The supplier
        // condition is dropped too, which brings back 00004 of the other supplier.
        QCOMPARE(textOf(&sheet, "A3"), QString("01/01/2999"));
        QCOMPARE(column(&sheet, 1), (QStringList{"00001", "00004"}));
    }
};

// Creates the QApplication the widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestSearches)
#include "test_searches.moc"

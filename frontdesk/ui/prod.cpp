/*
 * Shows what was sold in a period, product by product with cost, sale and result, beside a ranking
 * of the products, and prints the same subject as a report. The constructor builds the two tables,
 * the totals and the buttons; search() and print() are the two actions, and both take their dates
 * from the two fields through period(). They share nothing else: search() keeps its rows in the
 * table models, while print() has its own data filled from the dates and hands the report a table
 * name, a layout and headings.
 */
#include "frontdesk/ui/prod.h"
#include "common/dates.h"

#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/screens.h"
#include "frontdesk/core/salesmovement.h"
#include "frontdesk/screens.h"
#include "frontdesk/ui/salesui.h"

#include <QVBoxLayout>

namespace frontdesk {

namespace {

const QString kCaption = QStringLiteral("Busca - Vendas por Período");

} // namespace

using namespace salesui;


// Both table models are created with the dialog as parent and start with no rows; search() fills
// them later. The bar is set only once the date fields are in the row, so the buttons follow them.
Prod::Prod(QWidget* parent) : QDialog(parent), m_f(this), m_cmd(this)
{
    setObjectName(kSalesRankingScreen);
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    // The first day starts out as 01/01/2000, the same date period() falls back to when the field
    // holds no date.
    QLineEdit* from = m_f.period(QStringLiteral("A2"), QStringLiteral("DATA INICIAL"), QStringLiteral("01/01/2000"));
    QLineEdit* to = m_f.date(QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    for (QLineEdit* e : {from, to}) e->setMaximumWidth(110);
    top->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this));
    top->addWidget(from);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this));
    top->addWidget(to);
    top->addSpacing(12);
    m_cmd.setBar(top);
    m_cmd.button(QStringLiteral("Command1"), QStringLiteral("<<  BUSCA"), [this] { search(); });
    // The stretch sits between the search button and the other three, which pushes print, printer
    // choice and close to the right edge.
    top->addStretch(1);
    m_cmd.button(QStringLiteral("Command2"), QStringLiteral("&Imprime"), [this] { print(); });
    m_cmd.button(QStringLiteral("Command3"), QStringLiteral("&Seleciona"), [] { report::choosePagePrinter(); });
    m_cmd.button(QStringLiteral("Command4"), QStringLiteral("&Volta"), [this] { close(); });
    root->addLayout(top);

    m_products = new ui::PagedModel({QStringLiteral("Qtda."), QStringLiteral("Código"), QStringLiteral("Produto"),
                                     QStringLiteral("Vlr. Custo"), QStringLiteral("Tot. Custo"), QStringLiteral("Vlr. Venda"),
                                     QStringLiteral("Tot. Venda"), QStringLiteral("Resultado")},
                                    this);
    // Quantity (0) and the five money columns (3 to 7) line up on the right; code and product (1
    // and 2) stay as text. A column added in the middle shifts these numbers and the cells
    // search() supplies.
    m_products->setRightAligned({0, 3, 4, 5, 6, 7});
    m_ranking = new ui::PagedModel({QStringLiteral("QTDA"), QStringLiteral("CÓDIGO"), QStringLiteral("PRODUTO")}, this);
    m_cost = total(this, "t1");
    m_sale = total(this, "T2");
    m_result = total(this, "T3");

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(gridView(this, "Grid1", m_products, {2}), 1);
    left->addLayout(totalRow(this, {{QStringLiteral("TL.CUSTO:"), m_cost},
                                    {QStringLiteral("TL.VENDA:"), m_sale},
                                    {QStringLiteral("RESULTADO:"), m_result}}));
    middle->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    auto* heading = new QLabel(QStringLiteral("RANKING DE VENDAS"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    right->addWidget(heading);
    right->addWidget(gridView(this, "Grid3", m_ranking, {2}), 1);
    middle->addLayout(right, 2);
    root->addLayout(middle, 1);

    ui::installFieldBehaviour(this);
    resize(1150, 600);
    ui::centreOnShow(this);
}

// The search and the print read one period: a last day that is no date is today, a first day
// that is no date 01/01/2000.
void Prod::period(QDate* from, QDate* to)
{
    *to = boundOf(m_f, QStringLiteral("A3"), dates::currentDate());
    *from = boundOf(m_f, QStringLiteral("A2"), QDate(2000, 1, 1));
}

void Prod::search()
{
    // Totals and product rows are emptied before the query, so a failed search does not leave the
    // earlier period's figures in them.
    for (QLabel* l : {m_cost, m_sale, m_result}) l->setText(kZero);
    m_products->clear();
    QDate a, b;
    period(&a, &b);
    QString error;
    std::optional<ProductSales> s;
    {
        // The block limits the busy cursor to the query, so it is gone before any message appears.
        ui::BusyCursor busy;
        s = productSales(a, b, &error);
    }
    // Past this line s holds a value, which the dereferences below rely on.
    if (!ui::said(s, error, kCaption)) return;
    QList<QStringList> rows, ranking;
    for (const ProductSale& p : s->rows) rows << productSaleCells(p);
    for (const RankedProduct& p : s->ranking) ranking << rankCells(p);
    m_products->setRows(rows);
    m_ranking->setRows(ranking);
    m_cost->setText(fmt::money(s->cost));
    m_sale->setText(fmt::money(s->sale));
    m_result->setText(fmt::money(s->result()));
}

void Prod::print()
{
    // Only the dates go to the fill, not the rows on screen: if a date was changed after the last
    // search, the print follows the fields and can differ from the table.
    QDate a, b;
    period(&a, &b);
    db::Result filled;
    {
        ui::BusyCursor busy;
        filled = fillProductSalesPrint(a, b);
    }
    if (!filled.ok) return showFailure(filled, kCaption);
    report::Request r;
    r.layout = QStringLiteral("R22V");
    r.file = kMovementPrintFile;
    r.table = kMovementPrintTable;
    r.title = kCaption;
    r.formulas = {{QStringLiteral("NOME"), companyName()}, {QStringLiteral("TITULO"), QStringLiteral("RANKING DE VENDAS")}};
    // Nine headings against the eight columns on screen, in another order: quantity comes fourth
    // here and first there. The blank third entry keeps its place in the list, so removing it
    // would move the later headings up by one.
    const QStringList headings{QStringLiteral("Código"),     QStringLiteral("Produto"),    QString(),
                               QStringLiteral("Qtda."),      QStringLiteral("Vlr. Custo"), QStringLiteral("Tot. Custo"),
                               QStringLiteral("Vlr. Venda"), QStringLiteral("Tot. Venda"), QStringLiteral("Resultado")};
    setHeadings(r.formulas, headings);
    report::runAsking(r, true);
}

} // namespace frontdesk

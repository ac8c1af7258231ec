/*
 * Builds the sales movement window and carries a chosen period from its fields to grids, totals
 * and prints. One read in search() fills the five grid models and the six total labels;
 * showLines() reuses the product grid for the lines of a single seller or customer. The prints
 * take two routes: the report and the listing of the period select straight from the sale table,
 * while the item, product and payment-form prints use the rows the models hold. For those, a
 * search or a lines query has to come first, and the print shows what that query found. The period
 * fields are read again by each query, so changing a date does nothing until the next command.
 */
#include "frontdesk/ui/vendatodas.h"
#include "frontdesk/ui/salesui.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/document.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "frontdesk/core/sale.h"
#include "frontdesk/core/salesave.h"
#include "frontdesk/core/salesmovement.h"
#include "frontdesk/screens.h"
#include "registries/core/people.h"
#include "shell/core/company.h"
#include "shell/core/session.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace frontdesk {

namespace {

const QString kCaption = QStringLiteral("Movimento de vendas");

} // namespace

using namespace salesui;


// ---------------------------------------------------------------- VENDAtodas

VENDAtodas::VENDAtodas(QWidget* parent) : QWidget(parent, Qt::Window), m_f(this), m_cmd(this)
{
    setObjectName(kSalesMovementScreen);
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    // Declared in the order Enter walks them.
    for (const auto& [name, caption] : {std::pair{"A1", "DATA INICIAL"}, std::pair{"A2", "DATA FINAL"}}) {
        QLineEdit* e = m_f.period(QLatin1String(name), QString::fromUtf8(caption));
        // Both ends start at today, so a search made without typing covers the current day.
        e->setText(dates::today());
        e->setMaximumWidth(110);
    }
    QComboBox* seller = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("VENDEDOR"));
    QComboBox* customer = m_f.combo(QStringLiteral("R1"), QStringLiteral("CLIENTE"));
    for (QComboBox* c : {seller, customer}) c->setMinimumWidth(260);
    // Only the seller list gets its type-ahead here; the customer list gets one from
    // loadCustomers(), which looks the prefix up in the registry.
    ui::comboTypeAhead(seller);
    top->addWidget(new QLabel(QStringLiteral("DATA INICIAL:"), this), 0, 0);
    // The field is fetched by the name it was declared with above, so the name has to be the same
    // in both places.
    top->addWidget(m_f.widget(QStringLiteral("A1")), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this), 0, 2);
    top->addWidget(m_f.widget(QStringLiteral("A2")), 0, 3);
    QPushButton* go = m_cmd.button(QStringLiteral("Command9"), QStringLiteral("Pesquisar"), [this] { search(); });
    go->setToolTip(QStringLiteral("Movimento do período"));
    top->addWidget(go, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("Busca por vendedor:"), this), 1, 0);
    top->addWidget(seller, 1, 1, 1, 3);
    top->addWidget(m_cmd.button(QStringLiteral("Command7"), QStringLiteral("< Carrega"), [this] { loadSellers(); }), 1, 4);
    top->addWidget(m_cmd.button(QStringLiteral("Command6"), QStringLiteral("< Ver >"), [this] { sellerLines(); }), 1, 5);
    top->addWidget(new QLabel(QStringLiteral("Busca por cliente:"), this), 2, 0);
    top->addWidget(customer, 2, 1, 1, 3);
    top->addWidget(m_cmd.button(QStringLiteral("Command8"), QStringLiteral("< Carrega"), [this] { loadCustomers(); }), 2, 4);
    top->addWidget(m_cmd.button(QStringLiteral("Command3"), QStringLiteral("< Ver >"), [this] { customerLines(); }), 2, 5);
    top->setColumnStretch(6, 1);

    auto* prints = new QGroupBox(QStringLiteral("Impressão"), this);
    auto* pl = new QGridLayout(prints);
    // Each entry holds the object name, the caption and the action. The two item prints share one
    // method and differ only in the flag for screen or printer.
    const QList<std::tuple<const char*, QString, std::function<void()>>> printCommands{
        {"Command1", QStringLiteral("Relatório do período"), [this] { printPeriodReport(); }},
        {"Command2", QStringLiteral("Listagem do período"), [this] { printPeriodListing(); }},
        {"Command4", QStringLiteral("Itens - tela"), [this] { printItems(true); }},
        {"Command5", QStringLiteral("Itens - impressora"), [this] { printItems(false); }},
        {"Command10", QStringLiteral("Produtos vendidos"), [this] { printProductsSold(); }},
        {"Command11", QStringLiteral("Resumo por forma de pagamento"), [this] { printFormSummary(); }}};
    for (int i = 0; i < printCommands.size(); ++i) {
        const auto& [name, caption, run] = printCommands[i];
        QPushButton* b = m_cmd.button(QLatin1String(name), caption, run);
        b->setParent(prints);
        // Two buttons to a row: index 3 gives row 1 and column 1, so six commands fill three rows.
        pl->addWidget(b, i / 2, i % 2);
    }
    auto* head = new QHBoxLayout;
    head->addLayout(top, 1);
    head->addWidget(prints);
    root->addLayout(head);

    // The models belong to the window and not to the tab pages, so queries and prints reach them
    // whichever tab is in front. The headings have to keep the order in which the cell functions
    // used by search() deliver their values.
    m_sellers = new ui::PagedModel({QStringLiteral("Vendedor"), QStringLiteral("Valor"), QStringLiteral("Comissão")}, this);
    m_sellers->setRightAligned({1, 2});
    m_forms = new ui::PagedModel({QStringLiteral("Forma de pagamento"), QStringLiteral("Valor")}, this);
    m_forms->setRightAligned({1});
    // Filled by both search() and showLines() through lineCells(). printItems() repeats these nine
    // headings for the paper, so a column changed here has to change there too.
    m_lines = new ui::PagedModel({QStringLiteral("Nr. Venda"), QStringLiteral("Código"), QStringLiteral("Produto"),
                                  QStringLiteral("Quant."), QStringLiteral("Vlr. Unitário"), QStringLiteral("Vlr. Total"),
                                  QStringLiteral("Vlr. Custo"), QStringLiteral("Vlr.Total"), QStringLiteral("Resultado")},
                                 this);
    // Columns count from 0, so these are the quantity and the amounts; the sale number, code and
    // product stay on the left.
    m_lines->setRightAligned({3, 4, 5, 6, 7, 8});
    m_sales = new ui::PagedModel({QStringLiteral("Data"), QStringLiteral("Número"), QStringLiteral("Cliente"),
                                  QStringLiteral("Vendedor"), QStringLiteral("Valor"), QStringLiteral("Forma de pagamento")},
                                 this);
    m_sales->setRightAligned({4});
    m_ranking = new ui::PagedModel({QStringLiteral("Quantidade"), QStringLiteral("Código"), QStringLiteral("Produto vendido")},
                                   this);
    // The labels are made before the pages, because the total rows below take these pointers;
    // placed earlier, they would still be null.
    m_t1 = total(this, "t1");
    m_t2 = total(this, "T2");
    m_t3 = total(this, "T3");
    m_k1 = total(this, "K1");
    m_k2 = total(this, "K2");
    m_k3 = total(this, "K3");

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* first = new QWidget(tabs);
    auto* fl = new QHBoxLayout(first);
    auto* sellerSide = new QVBoxLayout;
    sellerSide->addWidget(gridView(first, "Grid1", m_sellers, {0}), 1);
    sellerSide->addLayout(totalRow(first, {{QStringLiteral("TOTAL:"), m_t1}, {QStringLiteral("TOTAL COMISSÃO:"), m_t3}}));
    auto* formSide = new QVBoxLayout;
    formSide->addWidget(gridView(first, "Grid2", m_forms, {0}), 1);
    formSide->addLayout(totalRow(first, {{QStringLiteral("TOTAL:"), m_t2}}));
    fl->addLayout(sellerSide, 3);
    fl->addLayout(formSide, 2);
    tabs->addTab(first, QStringLiteral("Vendedor / Pagamento"));

    auto* second = new QWidget(tabs);
    auto* sl = new QVBoxLayout(second);
    sl->addWidget(gridView(second, "Grid3", m_lines, {2}), 1);
    sl->addLayout(totalRow(second, {{QStringLiteral("TOTAL PELA VENDA:"), m_k1},
                                    {QStringLiteral("TOTAL PELO CUSTO:"), m_k2},
                                    {QStringLiteral("TOTAL RESULTADO:"), m_k3}}));
    tabs->addTab(second, QStringLiteral("Produtos"));

    auto* third = new QWidget(tabs);
    (new QVBoxLayout(third))->addWidget(gridView(third, "Grid4", m_sales, {2}));
    tabs->addTab(third, QStringLiteral("Geral"));

    auto* fourth = new QWidget(tabs);
    (new QVBoxLayout(fourth))->addWidget(gridView(fourth, "Grid12", m_ranking, {2}));
    tabs->addTab(fourth, QStringLiteral("Ranking"));
    root->addWidget(tabs, 1);

    ui::installFieldBehaviour(this);
    resize(1180, 640);
    ui::centreOnShow(this);
}

// The period is read from the fields at each call, with today as the date to fall back on. The
// queries keep both results in local values, so one query works with one period throughout.
QDate VENDAtodas::from() { return boundOf(m_f, QStringLiteral("A1"), dates::currentDate()); }
QDate VENDAtodas::to() { return boundOf(m_f, QStringLiteral("A2"), dates::currentDate()); }

void VENDAtodas::resetTotals()
{
    for (QLabel* l : {m_t1, m_t2, m_t3, m_k1, m_k2, m_k3}) l->setText(kZero);
}

void VENDAtodas::search()
{
    const QDate a = from(), b = to();
    // Emptied before the read, so that a failed one cannot leave rows of an earlier period in
    // these grids under the new dates.
    for (ui::PagedModel* m : {m_sellers, m_forms, m_lines, m_sales}) m->clear();
    resetTotals();
    QString error;
    // Declared outside the block below, as the totals still need it after the busy cursor is gone.
    std::optional<Movement> mv;
    QList<QStringList> sellers, forms, lines, sales, ranking;
    {
        // Lives until the inner block ends. Reading and formatting happen under it, and it is gone
        // before a failure message asks for an answer.
        ui::BusyCursor busy;
        mv = salesMovement(a, b, &error);
        if (mv) {
            for (const SellerTotal& s : mv->sellers) sellers << sellerCells(s);
            for (const FormTotal& f : mv->forms) forms << formCells(f);
            lines.reserve(mv->lines.lines.size());
            for (const MovementLine& l : mv->lines.lines) lines << lineCells(l);
            for (const MovementSale& s : mv->sales) sales << saleCells(s);
            for (const RankedProduct& p : mv->ranking) ranking << rankCells(p);
        }
    }
    // Without a movement the user is told and the method stops here; everything below may
    // dereference mv.
    if (!ui::said(mv, error, kCaption)) return;
    m_sellers->setRows(sellers);
    m_forms->setRows(forms);
    m_lines->setRows(lines);
    m_sales->setRows(sales);
    m_ranking->setRows(ranking);
    // The totals come from the movement itself and are not summed from the formatted cells.
    m_t1->setText(fmt::money(mv->sellersTotal));
    m_t3->setText(fmt::money(mv->commissionTotal));
    m_t2->setText(fmt::money(mv->formsTotal));
    m_k1->setText(fmt::money(mv->lines.sale));
    m_k2->setText(fmt::money(mv->lines.cost));
    m_k3->setText(fmt::money(mv->lines.result()));
}

void VENDAtodas::loadSellers()
{
    const auto names = registries::readSellerNames();
    if (!ui::said(names, kCaption)) return;  // the list stays as it was, never emptied by a failed read
    QComboBox* seller = m_f.comboBox(QStringLiteral("Combo1"));
    // Clearing and refilling the list changes the text it shows, so the text is kept aside and put
    // back at the end. A name typed before loading stays, even when it is not among the names
    // read.
    const QString shown = seller->currentText();
    seller->clear();
    seller->addItems(*names);
    seller->setEditText(shown);
}

// Sellers are read whole in one go; customers are handed over as two functions, one for a page of
// names and one for a prefix. Neither captures anything, so both stay valid after this method
// returns.
void VENDAtodas::loadCustomers()
{
    ui::BusyCursor busy;
    // Read as the list is shown; the type-ahead asks the registry.
    ui::pagedCombo(m_f.comboBox(QStringLiteral("R1")), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return customerNamesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return customerNameStartingWith(prefix); });
}

// The flag picks the field and the search key together: true reads Combo1 and asks by seller,
// false reads R1 and asks by customer. Both choices below must follow the same flag, or a
// customer's name would be looked up among the sellers.
void VENDAtodas::showLines(bool bySeller)
{
    const QDate a = from(), b = to();
    // Done before the read, so that a failure shows an empty grid and not another person's lines.
    m_lines->clear();
    resetTotals();
    QString error;
    const QString name = m_f.text(bySeller ? QStringLiteral("Combo1") : QStringLiteral("R1"));
    const auto m = movementLinesOf(bySeller ? LinesBy::Seller : LinesBy::Customer, name, a, b, &error);
    if (!ui::said(m, error, kCaption)) return;
    QList<QStringList> rows;
    for (const MovementLine& l : m->lines) rows << lineCells(l);
    m_lines->setRows(rows);
    // K1, K2 and K3 now sum the lines of this one name, where search() puts the figures of the
    // whole period.
    m_k1->setText(fmt::money(m->sale));
    m_k2->setText(fmt::money(m->cost));
    m_k3->setText(fmt::money(m->result()));
}

void VENDAtodas::sellerLines() { showLines(true); }
void VENDAtodas::customerLines() { showLines(false); }

// The two prints straight from the sale table, narrowed to the period by the engine.
void VENDAtodas::printPeriod(const QString& layout, bool onScreen)
{
    // Needs no search beforehand, as the rows come from the sale table. The callers choose only
    // the layout and the destination; the selection and the headings are common to both.
    const QDate a = from(), b = to();
    report::Request r;
    r.layout = layout;
    r.file = kSaleFile;
    r.table = kSaleTable;
    r.formula = report::dateRangeFormula(QStringLiteral("C50"), QStringLiteral("DATA"), a, b);
    r.formulas[QStringLiteral("NOME")] = companyName();
    // Built from the same two dates as the selection formula, so the period printed cannot differ
    // from the rows selected.
    r.formulas[QStringLiteral("PERIODO")] = QStringLiteral("Período: %1 a %2").arg(dates::toDisplay(a), dates::toDisplay(b));
    r.title = kCaption;
    // 1 shows the report on the screen and 0 sends it to the printer; printItems() uses the same
    // two values.
    report::runReport(r, onScreen ? 1 : 0);
}

void VENDAtodas::printPeriodReport() { printPeriod(QStringLiteral("C50"), true); }
void VENDAtodas::printPeriodListing() { printPeriod(QStringLiteral("relatoriovendas"), false); }

// Copies the rows of the product grid into the print table and runs the report over that table. It
// prints what was last put in the grid: after sellerLines() only that seller's lines, after
// search() the whole period.
void VENDAtodas::printItems(bool onScreen)
{
    // The returned dates are dropped. Both calls come before A1 and A2 are read as text, so
    // anything they change in the fields reaches the print.
    from();
    to();
    const db::Result filled = fillItemsPrint(m_f.text(QStringLiteral("A1")), m_f.text(QStringLiteral("A2")), rowsOf(m_lines));
    // Stops before the report, which would otherwise run over a table that was not properly
    // filled.
    if (!filled.ok) return showFailure(filled, kCaption);
    report::Request r;
    r.layout = QStringLiteral("R22V");
    r.file = kMovementPrintFile;
    r.table = kMovementPrintTable;
    r.title = kCaption;
    r.formulas = {{QStringLiteral("NOME"), companyName()},
                  {QStringLiteral("TITULO"), QStringLiteral("MOVIMENTO DE VENDAS - ITENS")}};
    // Same order as the grid's columns. Two of them are totals, one after the unit price and one
    // after the cost, so the position is what tells them apart.
    const QStringList headings{QStringLiteral("Nr. Venda"),  QStringLiteral("Código"),     QStringLiteral("Produto"),
                               QStringLiteral("Quant."),     QStringLiteral("Vlr. Unitário"), QStringLiteral("Vlr. Total"),
                               QStringLiteral("Vlr. Custo"), QStringLiteral("Vlr.Total"),  QStringLiteral("Resultado")};
    // Has to follow the assignment of r.formulas above, which replaces the whole map and would
    // wipe headings set earlier.
    setHeadings(r.formulas, headings);
    report::runReport(r, onScreen ? 1 : 0);
}

void VENDAtodas::printProductsSold()
{
    from();
    to();
    // Takes the ranking rows, which only search() fills. The print file and table are also those
    // of printItems(), so the fill has to come directly before its own report.
    const db::Result filled = fillProductsSoldPrint(m_f.text(QStringLiteral("A1")), m_f.text(QStringLiteral("A2")), rowsOf(m_ranking));
    if (!filled.ok) return showFailure(filled, kCaption);
    report::Request r;
    r.layout = QStringLiteral("R22VV");
    r.file = kMovementPrintFile;
    r.table = kMovementPrintTable;
    r.title = kCaption;
    r.formulas[QStringLiteral("NOME")] = companyName();
    report::runReport(r, 1);
}

void VENDAtodas::printFormSummary()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma impressão do resumo de venda por forma de pagamento?"), kCaption) !=
        ui::Answer::Yes)
        return;
    // Made from the payment-form rows and the T2 label as they stand, without a new read, and
    // marked with the logged user and the current time.
    const QStringList lines =
        paymentSummaryLines(rowsOf(m_forms), m_t2->text(), shell::loggedUser(), dates::currentDateTime());
    // Nothing follows the print, so its result goes straight on without the early return used
    // after the fills.
    showFailure(report::printLines(lines, QStringLiteral("Resumo de venda por forma de pagamento")), kCaption);
}

} // namespace frontdesk

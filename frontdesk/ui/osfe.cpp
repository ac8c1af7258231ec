/*
 * Runs the window for tooling quotes and orders: a list of stored documents, a page with header
 * and operations, and a page with products. The boxes live in one field set and are read and
 * written by name; the lines live in m_productLines and m_operationLines, whose order has to match
 * the rows of their grids. document() gathers all of it for saving and printing, and carrega()
 * spreads a stored document back over it. m_own and m_loaded remember which stored document is on
 * the screen and its stored state; saving and deleting rely on them, and limpa(), carrega() and
 * confirma() set both.
 */
#include "frontdesk/ui/osfe.h"
#include "common/ui/unsaved.h"

#include "accounts/screens.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/widgethelpers.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"
#include "common/ui/listentry.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "frontdesk/core/sale.h"
#include "products/core/counter.h"
#include "registries/core/people.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace frontdesk {

namespace {

const QString kCaption = QStringLiteral("Orçamento / Pedido - Ferramentas");
const int kPageSize = 200;

QLineEdit* box(ui::FieldSet& f, const QString& name, int width = 0)
{
    QLineEdit* e = f.line(name);
    if (width > 0) e->setMaximumWidth(width);
    return e;
}

QComboBox* combo(ui::FieldSet& f, const QString& name, int chars = 20)
{
    QComboBox* c = f.combo(name);
    c->setMinimumContentsLength(chars);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui::comboTypeAhead(c);
    return c;
}

QPushButton* button(QWidget* owner, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* owner, const QString& text)
{
    return new QLabel(text, owner);
}

void appendRow(QTableWidget* grid, const QStringList& cells, const QList<int>& right)
{
    const int r = grid->rowCount();
    grid->insertRow(r);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (right.contains(c)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, c, item);
    }
}

using ui::pagedView;

// The first entry of a list that starts with the typed text, letter case aside.
QString firstStartingWith(const QStringList& names, const QString& prefix)
{
    // The order of the list decides between several matches: "ca" in Alfa, Casa, CABO gives Casa.
    // An empty prefix gives the first name, since every text starts with it; no match gives an
    // empty string.
    for (const QString& n : names)
        if (n.startsWith(prefix, Qt::CaseInsensitive)) return n;
    return {};
}

} // namespace

// Builds the pages, then connects what needs all of them, then fills the screen. Boxes are looked
// up by name with findChild, so a lookup has to come after the box has been placed in a page.
// Qt::Window makes this a window of its own even when it has a parent.
OSFE::OSFE(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("OSFE"));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 4, 8, 6);
    root->setSpacing(4);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);
    auto* bar = new QHBoxLayout;
    const QList<std::tuple<QString, QString, QString, std::function<void()>>> commands{
        {QStringLiteral("SSCommand1"), QStringLiteral("Confirma"), QStringLiteral("&Confirma"), [this] { confirma(); }},
        {QStringLiteral("SSCommand2"), QStringLiteral("Novo"), QStringLiteral("&Novo"), [this] { limpa(); }},
        {QStringLiteral("SSCommand5"), QStringLiteral("Exclui"), QStringLiteral("&Exclui"), [this] { exclui(); }},
        {QStringLiteral("SSCommand7"), QStringLiteral("Impressões"), QStringLiteral("&Impressões"), [this] { impressoes(); }},
        {QStringLiteral("SSCommand8"), QStringLiteral("Volta"), QStringLiteral("&Volta"), [this] { close(); }}};
    ui::Commands& cmd = ui::commandsOf(this);
    cmd.setBar(bar);
    for (const auto& [name, caption, menuCaption, run] : commands) {
        cmd.button(name, caption, run)->setFocusPolicy(Qt::NoFocus);
        cmd.wire(menu->addAction(menuCaption), run);
    }
    cmd.setBar(nullptr);
    bar->addStretch(1);
    // The shop's lines, read at opening for the operation lines and the prints.
    for (const char* n : {"X1", "X2", "X3"}) box(m_fields, QLatin1String(n))->hide();
    root->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setFocusPolicy(Qt::NoFocus);
    root->addWidget(m_tabs, 1);

    // ---- "Posição": the document list
    m_listPage = new QWidget(m_tabs);
    {
        auto* v = new QVBoxLayout(m_listPage);
        auto* filters = new QHBoxLayout;
        auto* type = combo(m_fields, QStringLiteral("P1"), 14);
        auto* position = combo(m_fields, QStringLiteral("P2"), 16);
        auto* customer = combo(m_fields, QStringLiteral("P3"), 30);
        auto* positions = button(m_listPage, QStringLiteral("Command2"), QStringLiteral("..."));
        positions->setToolTip(QStringLiteral("Inclui ou exclui uma posição da lista"));
        filters->addWidget(label(m_listPage, QStringLiteral("TIPO:")));
        filters->addWidget(type);
        filters->addWidget(label(m_listPage, QStringLiteral("POSIÇÃO:")));
        filters->addWidget(position);
        filters->addWidget(positions);
        filters->addWidget(label(m_listPage, QStringLiteral("CLIENTE:")));
        filters->addWidget(customer, 1);
        v->addLayout(filters);
        m_listModel = new ui::PagedModel({QStringLiteral("TIPO"), QStringLiteral("POSIÇÃO"), QStringLiteral("ENTREGA"),
                                          QStringLiteral("CLIENTE"), QStringLiteral("NR. DOC"), QStringLiteral("VALOR")},
                                         this);
        m_listModel->setRightAligned({5});
        m_list = pagedView(m_listPage, QStringLiteral("Grid1"), m_listModel);
        for (const auto& [c, w] : QList<std::pair<int, int>>{{0, 120}, {1, 140}, {2, 140}, {3, 360}, {4, 90}})
            m_list->setColumnWidth(c, w);
        v->addWidget(m_list, 1);
        auto* foot = new QHBoxLayout;
        auto* all = button(m_listPage, QStringLiteral("Command5"), QStringLiteral("> VER TODOS"));
        auto* screen2 = button(m_listPage, QStringLiteral("Command4"), QStringLiteral("TELA 2>"));
        foot->addWidget(all);
        foot->addStretch(1);
        foot->addWidget(label(m_listPage, QStringLiteral("DOCUMENTOS:")));
        foot->addWidget(m_fields.add(ui::totalLabel(m_listPage, QStringLiteral("N1"), 60, QStringLiteral("0")), QStringLiteral("N1")));
        foot->addWidget(label(m_listPage, QStringLiteral("TOTAL:")));
        foot->addWidget(m_fields.add(ui::totalLabel(m_listPage, QStringLiteral("T1"), 120, QStringLiteral("0")), QStringLiteral("T1")));
        foot->addWidget(screen2);
        v->addLayout(foot);
        cmd.wire(all, [this] { verTodos(); });
        cmd.wire(screen2, [this] { m_tabs->setCurrentWidget(m_first); });
        cmd.wire(positions, [this] { editPositions(); });
        connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { loadFromList(i.row()); });
        // Each filter box starts its own query when left, and an empty one starts none. The type
        // goes into each query, but position and customer are not combined: leaving P3 lists by
        // type and customer even with a position chosen in P2.
        ui::onLeave(type, [this] {
            if (!m_fields.text("P1").isEmpty()) list({m_fields.text("P1"), {}, {}});
        });
        ui::onLeave(position, [this] {
            if (!m_fields.text("P2").isEmpty()) list({m_fields.text("P1"), m_fields.text("P2"), {}});
        });
        ui::onLeave(customer, [this] {
            if (!m_fields.text("P3").isEmpty()) list({m_fields.text("P1"), {}, m_fields.text("P3")});
        });
    }

    // ---- "Parte 1": header and internal follow-up
    m_first = new QWidget(m_tabs);
    {
        auto* v = new QVBoxLayout(m_first);
        v->setSpacing(4);
        auto* g = new QGridLayout;
        g->setVerticalSpacing(3);
        auto* number = box(m_fields, QStringLiteral("A1"), 80);
        number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), number));
        auto* date = box(m_fields, QStringLiteral("A6"), 110);
        ui::dateBox(date);
        auto* notes = new QPlainTextEdit(m_first);
        m_fields.add(notes, QStringLiteral("A16"));
        notes->setTabChangesFocus(true);
        notes->setFixedHeight(44);
        int r = 0;
        g->addWidget(label(m_first, QStringLiteral("NÚMERO:")), r, 0);
        g->addWidget(number, r, 1);
        g->addWidget(label(m_first, QStringLiteral("TIPO:")), r, 2);
        g->addWidget(combo(m_fields, QStringLiteral("A2"), 14), r, 3);
        g->addWidget(label(m_first, QStringLiteral("POSIÇÃO:")), r, 4);
        g->addWidget(combo(m_fields, QStringLiteral("A3"), 16), r, 5);
        g->addWidget(label(m_first, QStringLiteral("DATA:")), r, 6);
        g->addWidget(date, r, 7);
        ++r;
        g->addWidget(label(m_first, QStringLiteral("PARA:")), r, 0);
        g->addWidget(combo(m_fields, QStringLiteral("A4"), 30), r, 1, 1, 5);
        g->addWidget(label(m_first, QStringLiteral("CONTATO:")), r, 6);
        g->addWidget(box(m_fields, QStringLiteral("A5")), r, 7);
        ++r;
        g->addWidget(label(m_first, QStringLiteral("ENDEREÇO:")), r, 0);
        g->addWidget(box(m_fields, QStringLiteral("A7")), r, 1, 1, 5);
        g->addWidget(label(m_first, QStringLiteral("BAIRRO:")), r, 6);
        g->addWidget(box(m_fields, QStringLiteral("A8")), r, 7);
        ++r;
        g->addWidget(label(m_first, QStringLiteral("CIDADE:")), r, 0);
        g->addWidget(box(m_fields, QStringLiteral("A9")), r, 1, 1, 3);
        g->addWidget(label(m_first, QStringLiteral("UF:")), r, 4);
        g->addWidget(box(m_fields, QStringLiteral("A10"), 50), r, 5);
        g->addWidget(label(m_first, QStringLiteral("TELEFONE: ")), r, 6);
        g->addWidget(box(m_fields, QStringLiteral("A11")), r, 7);
        ++r;
        g->addWidget(label(m_first, QStringLiteral("FAX:")), r, 0);
        g->addWidget(box(m_fields, QStringLiteral("A12")), r, 1, 1, 3);
        g->addWidget(label(m_first, QStringLiteral("COND.PGTO.:")), r, 4);
        g->addWidget(box(m_fields, QStringLiteral("A13")), r, 5);
        g->addWidget(label(m_first, QStringLiteral("PRAZO DE ENTREGA:")), r, 6);
        g->addWidget(box(m_fields, QStringLiteral("A14")), r, 7);
        ++r;
        g->addWidget(label(m_first, QStringLiteral("VALIDADE:")), r, 0);
        g->addWidget(box(m_fields, QStringLiteral("A15")), r, 1, 1, 3);
        ++r;
        g->addWidget(label(m_first, QStringLiteral("ACOMPANHAMENTO INTERNO:")), r, 0, 1, 2);
        g->addWidget(notes, r, 2, 1, 6);
        g->setColumnStretch(3, 1);
        g->setColumnStretch(5, 1);
        g->setColumnStretch(7, 2);
        v->addLayout(g);

        auto* op = new QGroupBox(m_first);
        auto* ol = new QGridLayout(op);
        ol->setContentsMargins(6, 4, 6, 4);
        ol->setVerticalSpacing(2);
        const QList<std::pair<QString, QString>> entry{
            {"D1", "QUANT: "}, {"D2", "DESCRIÇÃO: "}, {"D3", "OPERAÇÃO: "}, {"D4", "OPERADOR: "},
            {"D5", "H.INICIAL: "}, {"D6", "H.FINAL: "}, {"D7", "VALOR: "}};
        int c = 0;
        for (const auto& [name, caption] : entry) {
            ol->addWidget(label(op, caption), 0, c);
            QWidget* w = name == "D4" ? static_cast<QWidget*>(combo(m_fields, name, 14)) : box(m_fields, name);
            ol->addWidget(w, 1, c);
            ++c;
        }
        // The boxes can be found under op since the grid layout made op their parent when they
        // were added. Before the loop above these lookups would return null.
        auto* value = op->findChild<QLineEdit*>(QStringLiteral("D7"));
        ui::moneyBox(value);
        for (const char* n : {"D1", "D5", "D6"}) op->findChild<QLineEdit*>(QLatin1String(n))->setMaximumWidth(80);
        ol->setColumnStretch(1, 2);
        ol->setColumnStretch(2, 1);
        auto* add = button(op, QStringLiteral("Command1"), QStringLiteral("LANÇA"));
        ol->addWidget(add, 1, c);
        v->addWidget(op);
        cmd.wire(add, [this] { lancaOperacao(); });

        m_operations = ui::listGrid(m_first, QStringLiteral("Grid3"),
                                    {QStringLiteral("QUANT"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("OPERAÇÃO"),
                                     QStringLiteral("OPERADOR"), QStringLiteral("H.INICIAL"), QStringLiteral("H.FINAL"),
                                     QStringLiteral("VALOR")});
        m_operations->verticalHeader()->setDefaultSectionSize(22);
        for (const auto& [col, w] : QList<std::pair<int, int>>{{0, 70}, {1, 280}, {2, 180}, {3, 160}, {4, 90}, {5, 90}})
            m_operations->setColumnWidth(col, w);
        v->addWidget(m_operations, 1);

        auto* free = new QGridLayout;
        free->setVerticalSpacing(2);
        // Three rows of four: D8, D11, D14, D17 on the first row, D9 ... on the second.
        for (int i = 0; i < 12; ++i)
            free->addWidget(box(m_fields, QStringLiteral("D%1").arg(8 + i)), i % 3, i / 3);
        v->addLayout(free);
        auto* fin = new QHBoxLayout;
        auto* finance = button(m_first, QStringLiteral("Command6"), QStringLiteral("FINANCEIRO"));
        fin->addStretch(1);
        fin->addWidget(finance);
        v->addLayout(fin);
        cmd.wire(finance, [this] { financeiro(); });
    }

    // ---- "Parte 2": product lines and the product browser
    m_second = new QWidget(m_tabs);
    {
        auto* v = new QVBoxLayout(m_second);
        auto* entry = new QHBoxLayout;
        auto* code = box(m_fields, QStringLiteral("CD"), 130);
        auto* quantity = box(m_fields, QStringLiteral("A17"), 70);
        quantity->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), quantity));
        auto* description = box(m_fields, QStringLiteral("A18"));
        auto* price = box(m_fields, QStringLiteral("A19"), 110);
        ui::moneyBox(price);
        auto* add = button(m_second, QStringLiteral("Command3"), QStringLiteral("LANÇA"));
        entry->addWidget(label(m_second, QStringLiteral("CÓDIGO: ")));
        entry->addWidget(code);
        entry->addWidget(label(m_second, QStringLiteral("QUANT: ")));
        entry->addWidget(quantity);
        entry->addWidget(label(m_second, QStringLiteral("PRODUTO: ")));
        entry->addWidget(description, 1);
        entry->addWidget(label(m_second, QStringLiteral("VALOR: ")));
        entry->addWidget(price);
        entry->addWidget(add);
        v->addLayout(entry);
        m_products = ui::listGrid(m_second, QStringLiteral("Grid2"),
                                  {QStringLiteral("CÓDIGO"), QStringLiteral("QUANT."), QStringLiteral("PRODUTO"),
                                   QStringLiteral("VL.UNITÁRIO"), QStringLiteral("TOTAL")});
        m_products->verticalHeader()->setDefaultSectionSize(22);
        for (const auto& [col, w] : QList<std::pair<int, int>>{{0, 120}, {1, 70}, {2, 520}, {3, 120}})
            m_products->setColumnWidth(col, w);
        v->addWidget(m_products, 3);
        auto* foot = new QHBoxLayout;
        foot->addWidget(label(m_second, QStringLiteral("OBSERVAÇÕES: ")));
        foot->addWidget(box(m_fields, QStringLiteral("A20")), 1);
        foot->addWidget(label(m_second, QStringLiteral("TOTAL: ")));
        auto* total = box(m_fields, QStringLiteral("A21"), 130);
        ui::moneyBox(total);
        foot->addWidget(total);
        v->addLayout(foot);
        m_browserModel = new ui::PagedModel({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor")}, this);
        m_browserModel->setRightAligned({2});
        m_browser = pagedView(m_second, QStringLiteral("DBGrid1"), m_browserModel);
        m_browser->setColumnWidth(0, 130);
        m_browser->setColumnWidth(1, 620);
        m_browser->setFocusPolicy(Qt::NoFocus);
        v->addWidget(m_browser, 2);
        cmd.wire(add, [this] { lancaProduto(); });
        connect(m_products, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { removeProduct(row); });
        // textEdited reports typing and not setText(), so a description filled in by
        // productCodeLeft() or cleared by lancaProduto() does not make the browser read again.
        connect(description, &QLineEdit::textEdited, this, [this](const QString& t) { filterProducts(t); });
        ui::onLeave(code, [this] { productCodeLeft(); });
    }

    m_tabs->addTab(m_listPage, QStringLiteral("Posição"));
    m_tabs->addTab(m_first, QStringLiteral("Parte 1"));
    m_tabs->addTab(m_second, QStringLiteral("Parte 2"));
    // Connected after the tabs are added, since adding the first one already changes the current
    // page. The handler also runs when code switches the page, as limpa() does.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int) {
        // Past the proposed number: moving on from it loads the document of that number, which
        // another station may have stored meanwhile.
        if (m_tabs->currentWidget() == m_first) ui::focusLater(findChild<QWidget*>(QStringLiteral("A2")));
        else if (m_tabs->currentWidget() == m_second) ui::focusLater(findChild<QWidget*>(QStringLiteral("CD")));
    });

    ui::onLeave(findChild<QWidget*>(QStringLiteral("A1")), [this] { carrega(); });
    ui::onLeave(findChild<QWidget*>(QStringLiteral("A2")), [this] { typeLeft(); });
    ui::onLeave(findChild<QWidget*>(QStringLiteral("A4")), [this] { addresseeLeft(); });

    // "Parte 1" in the order of its form: header, notes, the operation entry, the free texts.
    QList<QWidget*> order;
    // A1 to A16 come first and D1 to D19 follow, so Enter goes from the notes in A16 to the
    // quantity in D1, and from the value in D7 to the first free text in D8.
    for (int i = 1; i <= 16; ++i) order << m_fields.widget(QStringLiteral("A%1").arg(i));
    for (int i = 1; i <= 19; ++i) order << m_fields.widget(QStringLiteral("D%1").arg(i));
    ui::setEnterOrder(this, order);
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    // fillLists() has to come before limpa(): it ends by blanking P1, and limpa() then puts the
    // quote type there. The empty prefix afterwards opens the browser on all products.
    fillLists();
    limpa();
    filterProducts(QString());
    resize(1180, 660);
    ui::centreOnShow(this);
}

// Moves the cursor to a named field on whichever page it stands. The page is switched first, which
// by itself asks for the focus on A2 or CD, so the wanted field is asked for last. An unknown name
// does nothing.
void OSFE::focus(const QString& name)
{
    QWidget* w = findChild<QWidget*>(name);
    if (!w) return;
    if (m_first->isAncestorOf(w)) m_tabs->setCurrentWidget(m_first);
    else if (m_second->isAncestorOf(w)) m_tabs->setCurrentWidget(m_second);
    ui::focusLater(w);
}

// The names are fetched in pages of n, with after telling where to go on, instead of all at once.
// A typed prefix is looked up through customerNameStartingWith(), so the answer does not depend on
// which pages have been read so far.
void OSFE::customersInto(QComboBox* c)
{
    ui::pagedCombo(c, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return customerNamesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return customerNameStartingWith(prefix); });
}

void OSFE::loadPositions(QComboBox* c)
{
    QString error;
    const QStringList items = toolingPositions(&error);
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical, kCaption);
    ui::refill(c, items);
}

// Loads what stays the same from one document to the next; limpa() does not read it again. The
// shop's lines go into the hidden X1 to X3, from which document() takes them for saving and
// printing.
void OSFE::fillLists()
{
    ui::BusyCursor busy;
    const ToolingShop shop = toolingShop();
    m_fields.setText("X1", shop.name);
    m_fields.setText("X2", shop.phones);
    m_fields.setText("X3", shop.address);
    ui::refill(findChild<QComboBox*>(QStringLiteral("D4")), registries::sellerNames());
    for (const char* n : {"P1", "A2"}) ui::refill(findChild<QComboBox*>(QLatin1String(n)), {kQuoteType, kServiceOrderType});
    for (const char* n : {"P2", "A3"}) loadPositions(findChild<QComboBox*>(QLatin1String(n)));
    for (const char* n : {"P3", "A4"}) customersInto(findChild<QComboBox*>(QLatin1String(n)));
    m_fields.setText("P1", QString());
    m_fields.setText("A3", QString());
}

// Starts a new quote: empties lines, free texts and addressee, proposes a number and dates it
// today. The list page is cleared too, with its count and sum. Runs at opening, for Novo and at
// the end of exclui().
void OSFE::limpa()
{
    for (int i = 8; i <= 19; ++i) m_fields.setText(QStringLiteral("D%1").arg(i), QString());
    m_tabs->setCurrentWidget(m_first);
    m_listModel->clear();
    showProducts({}, Money());
    showOperations({});
    m_fields.setText("N1", QStringLiteral("0"));
    m_fields.setText("T1", QStringLiteral("0"));
    m_fields.setText("D7", QStringLiteral("0,00"));
    m_fields.setText("A1", proposedToolingNumber());
    m_fields.setText("A2", kQuoteType);
    m_fields.setText("P1", kQuoteType);
    ui::setDateText(findChild<QLineEdit*>(QStringLiteral("A6")), dates::today());
    for (const char* n : {"A4", "A5", "A7", "A8", "A9", "A10", "A11", "A12", "A13", "A14", "A15", "A16", "A20"})
        m_fields.setText(QLatin1String(n), QString());
    // An empty m_own and no m_loaded mean that nothing stored stands on the screen: exclui() then
    // just clears it, and confirma() passes no earlier state to the save.
    m_own.clear();
    m_loaded.reset();
    ui::settle(this);
}

// Replaces the kept lines and the grid in one go, so that grid row i is m_productLines[i];
// removeProduct() relies on that. The total is taken as given and not summed here.
void OSFE::showProducts(const QList<ToolingProductLine>& lines, const Money& total)
{
    m_productLines = lines;
    m_products->setRowCount(0);
    for (const ToolingProductLine& l : lines)
        appendRow(m_products, {l.code, l.quantity, l.description, fmt::money(l.unit), fmt::money(l.total)}, {1, 3, 4});
    m_fields.setText("A21", fmt::money(total));
}

void OSFE::showOperations(const QList<ToolingOperation>& ops)
{
    m_operationLines = ops;
    m_operations->setRowCount(0);
    for (const ToolingOperation& o : ops)
        appendRow(m_operations, {o.quantity, o.description, o.operation, o.operatorName, o.start, o.end, fmt::money(o.value)},
                  {6});
}

// Reads the screen as it stands, stored or not, which lets both confirma() and impressoes() use
// it. The lines come from the member lists and not from the grids, whose cells hold formatted
// text.
ToolingDocument OSFE::document() const
{
    ToolingDocument d;
    d.number = m_fields.text("A1");
    for (const QString& c : toolingHeaderColumns()) d.header[c] = m_fields.text(c);
    d.header["A6"] = ui::dateText(findChild<QLineEdit*>(QStringLiteral("A6")));
    d.total = m_fields.text("A21");
    d.products = m_productLines;
    d.operations = m_operationLines;
    // Twelve texts in a fixed order: note 0 is D8 and note 11 is D19. carrega() puts them back by
    // the same rule, so empty ones have to keep their place.
    for (int i = 8; i <= 19; ++i) d.notes << m_fields.text(QStringLiteral("D%1").arg(i));
    d.shop = ToolingShop{m_fields.text("X1"), m_fields.text("X2"), m_fields.text("X3")};
    return d;
}

// Loads the document whose number is in A1. Text that gives no number does nothing, and a failed
// read leaves lines, texts and m_own as they were. A number without a document is no error: the
// header typed so far stays, the lines are replaced by what the load returned, and the screen
// counts as new.
void OSFE::carrega()
{
    const QString n = toolingNumberText(m_fields.text("A1"));
    if (n.isEmpty()) return;
    m_fields.setText("A1", n);
    ToolingLoad loaded;
    {
        ui::BusyCursor busy;
        loaded = loadToolingDocument(n);
    }
    if (!loaded.result) {
        ui::prompter().message(loaded.result.message, ui::Icon::Critical, kCaption);
        return;
    }
    if (loaded.found) {
        for (const QString& c : toolingHeaderColumns()) m_fields.setText(c, loaded.document.value(c));
        ui::setDateText(findChild<QLineEdit*>(QStringLiteral("A6")), loaded.document.value("A6"));
    }
    showProducts(loaded.document.products, loaded.linesTotal);
    showOperations(loaded.document.operations);
    // The free texts live on the operation lines: a stored document without any has none.
    if (loaded.hasOperations || loaded.found)
        for (int i = 0; i < 12; ++i) m_fields.setText(QStringLiteral("D%1").arg(8 + i), loaded.document.notes.value(i));
    // Set when a document was found and emptied otherwise, so a number that was merely typed does
    // not count as this screen's own. n has been through toolingNumberText(), the same form
    // exclui() compares with.
    m_own = loaded.found ? n : QString();
    if (loaded.found) m_loaded = toolingSnapshot(loaded.document);
    else m_loaded.reset();
    ui::settle(this);
}

// For a purchase order the addressee is a supplier, so the list behind A4 is exchanged. For other
// types, and when the names cannot be read, A4 keeps the list it has.
void OSFE::typeLeft()
{
    if (m_fields.text("A2") != kPurchaseOrderType) return;
    auto* a4 = findChild<QComboBox*>(QStringLiteral("A4"));
    QString error;
    const QStringList names = toolingSupplierNames(&error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    // Clearing the current index empties the edit text, so what was typed is kept aside here and
    // put back at the end.
    const QString shown = a4->currentText();
    if (auto* model = qobject_cast<ui::PagedModel*>(a4->model())) {
        QList<ui::PagedModel::Row> rows;
        for (const QString& n : names) rows << QStringList{n};
        model->setRows(rows);
    }
    ui::comboTypeAhead(a4, [names](const QString& prefix) { return firstStartingWith(names, prefix); });
    a4->setCurrentIndex(-1);
    a4->setEditText(shown);
}

// An addressee that is not found leaves the boxes as typed, so a document can go to someone
// outside the register. A known one overwrites all seven boxes, including values typed by hand.
void OSFE::addresseeLeft()
{
    const std::optional<ToolingAddressee> a = toolingAddressee(m_fields.text("A4"));
    if (!a) return;
    m_fields.setText("A5", a->contact);
    m_fields.setText("A7", a->street);
    m_fields.setText("A8", a->district);
    m_fields.setText("A9", a->city);
    m_fields.setText("A10", a->state);
    m_fields.setText("A11", a->phone);
    m_fields.setText("A12", a->fax);
}

// An unknown code changes nothing, so a product can be described and priced by hand. A known one
// replaces both texts, while the quantity is left to the user.
void OSFE::productCodeLeft()
{
    const std::optional<ToolingProduct> p = toolingProduct(m_fields.text("CD"));
    if (!p) return;
    m_fields.setText("A18", p->description);
    m_fields.setText("A19", p->price);
}

// Points the browser at the products whose name starts with prefix, or at all of them when it is
// empty. It runs on each edit of A18 and starts again from the first page.
void OSFE::filterProducts(const QString& prefix)
{
    const products::BrowseFilter filter =
        prefix.isEmpty() ? products::BrowseFilter::All : products::BrowseFilter::NamePrefix;
    // Pages follow one another by position: the rows read so far are counted.
    auto read = std::make_shared<int>(0);
    // The count sits behind a shared pointer so that copies of this function share it and it
    // outlives the method. With 200 rows read, the next call skips those 200 and asks for the
    // following ones. A call without a last row is the first page and puts the count back to 0.
    m_browserModel->reset(ui::showingFailure([filter, prefix, read](const ui::PagedModel::Row* last, int count,
                                                                    QString* error) -> std::optional<QList<ui::PagedModel::Row>> {
        if (!last) *read = 0;
        QString failure;
        const QList<products::BrowseRow> rows = products::browseProducts(filter, prefix, *read, count, &failure);
        // On failure the count is not moved, so a new attempt asks for the same page.
        if (!failure.isEmpty()) {
            if (error) *error = failure;
            return std::nullopt;
        }
        *read += int(rows.size());
        QList<ui::PagedModel::Row> out;
        out.reserve(rows.size());
        for (const products::BrowseRow& r : rows)
            out << ui::PagedModel::Row{r.code, r.description, r.price1 ? fmt::money(*r.price1) : QString()};
        return out;
    }), kPageSize);
}

// Turns the entry boxes D1 to D7 into a new operation line. An empty value counts as 0,00; one
// that does not parse stops everything before a line is added. The value does not enter the total
// in A21, which follows the product lines.
void OSFE::lancaOperacao()
{
    if (m_fields.text("D7").trimmed().isEmpty()) m_fields.setText("D7", QStringLiteral("0,00"));
    const std::optional<Money> value = Money::parse(m_fields.text("D7").trimmed());
    if (!value) {
        ui::prompter().message(QStringLiteral("O valor do campo [VALOR], não é válido."), ui::Icon::Information, kCaption);
        focus("D7");
        return;
    }
    m_operationLines << ToolingOperation{m_fields.text("D1"), m_fields.text("D2"), m_fields.text("D3"), m_fields.text("D4"), m_fields.text("D5"), m_fields.text("D6"), *value};
    appendRow(m_operations,
              {m_fields.text("D1"), m_fields.text("D2"), m_fields.text("D3"), m_fields.text("D4"), m_fields.text("D5"), m_fields.text("D6"), fmt::money(*value)}, {6});
    for (const char* n : {"D1", "D2", "D3", "D4", "D5", "D6"}) m_fields.setText(QLatin1String(n), QString());
    m_fields.setText("D7", QStringLiteral("0,00"));
    focus("D1");
}

// Needs a quantity: without one the cursor just goes to A17, with no message. An empty price
// counts as 0,00. Line and total are both checked before a line is added, so a refusal leaves
// list, grid and total as they were.
void OSFE::lancaProduto()
{
    if (m_fields.text("A17").trimmed().isEmpty()) {
        focus("A17");
        return;
    }
    if (m_fields.text("A19").trimmed().isEmpty()) m_fields.setText("A19", QStringLiteral("0,00"));
    const std::optional<ToolingProductLine> line = toolingProductLine(m_fields.text("CD"), m_fields.text("A17"), m_fields.text("A18"), m_fields.text("A19"));
    const std::optional<Money> total = toolingTotal(m_fields.text("A21"));
    // A bad line is named before a bad total: with both wrong the message says VALOR and the
    // cursor goes to A19; TOTAL with A21 comes up once the line is valid.
    if (!line || !total) {
        ui::prompter().message(QStringLiteral("O valor do campo [%1], não é válido.")
                                   .arg(line ? QStringLiteral("TOTAL") : QStringLiteral("VALOR")),
                               ui::Icon::Information, kCaption);
        focus(line ? QStringLiteral("A21") : QStringLiteral("A19"));
        return;
    }
    m_productLines << *line;
    appendRow(m_products, {line->code, line->quantity, line->description, fmt::money(line->unit), fmt::money(line->total)},
              {1, 3, 4});
    // Added to the figure shown and not summed anew from the lines: 100,00 in A21 and a line of
    // 30,00 give 130,00.
    m_fields.setText("A21", fmt::money(*total + line->total));
    for (const char* n : {"CD", "A17", "A18"}) m_fields.setText(QLatin1String(n), QString());
    m_fields.setText("A19", QStringLiteral("0,00"));
    focus("CD");
}

// Takes a double-clicked line off the document without asking. The row is checked against the list
// because it indexes the list as well as the grid.
void OSFE::removeProduct(int row)
{
    if (row < 0 || row >= m_productLines.size()) return;
    const std::optional<Money> total = toolingTotal(m_fields.text("A21"));
    if (!total) {
        ui::prompter().message(QStringLiteral("O valor do campo [TOTAL], não é válido."), ui::Icon::Information, kCaption);
        return;
    }
    // The line's total has to be read before the line is removed; afterwards the same index means
    // the next line. From 130,00 a line of 30,00 leaves 100,00.
    m_fields.setText("A21", fmt::money(*total - m_productLines[row].total));
    m_productLines.removeAt(row);
    m_products->removeRow(row);
}

// Takes the screen once into d, checks it and stores it. When a required field is reported or the
// save does not go through, m_own and m_loaded stay as they were.
void OSFE::confirma()
{
    const ToolingDocument d = document();
    if (const auto missing = missingToolingField(d)) {
        ui::prompter().message(missing->message, ui::Icon::None, kCaption);
        focus(missing->column);
        return;
    }
    ToolingSaved saved;
    const bool written = ui::saveChecked(
        [&](bool overwrite) {
            ui::BusyCursor busy;
            // A null pointer says that no stored state was read. overwrite is passed on as
            // saveChecked() gives it, and saved keeps the result for use after the call.
            saved = saveToolingDocument(d, m_own, m_loaded ? &*m_loaded : nullptr, overwrite);
            return saved.outcome();
        },
        kCaption);
    if (!written) return;
    // The number stored can differ from the one typed, so A1 and m_own take it from the result.
    // m_loaded becomes what was just stored; with the older state kept, the next save would start
    // from one that is out of date.
    m_fields.setText("A1", saved.number);
    m_own = saved.number;
    m_loaded = saved.stored;
    ui::settle(this);
    if (!saved.renumbered.isEmpty()) ui::prompter().message(saved.renumbered, ui::Icon::Information, kCaption);
    ui::prompter().message(kToolingSaved, ui::Icon::None, kCaption);
}

// An empty addressee is taken to mean that no document is on the screen. After that, either the
// stored document is deleted or, for one not stored from here, the screen is just cleared.
void OSFE::exclui()
{
    if (m_fields.text("A4").isEmpty()) {
        ui::prompter().message(QStringLiteral("Para apagar selecione o registro antes."), ui::Icon::None, kCaption);
        focus("A4");
        return;
    }
    // A document never stored from this screen has nothing of its own to delete: its number may
    // belong to another station's document. A stored one is deleted as loaded, named in the question.
    if (!m_own.isEmpty() && m_own == toolingNumberText(m_fields.text("A1"))) {
        // The name comes from the stored state and not from the box, which may have been edited
        // since, so the question names the stored document: "15 - name", or just "15" when it has
        // no name.
        const QString addressee = m_loaded ? m_loaded->value(QStringLiteral("A4")) : QString();
        if (!ui::confirmDeletion(addressee.isEmpty() ? m_own : m_own + QStringLiteral(" - ") + addressee, kCaption))
            return;
        if (!ui::actChecked([&] { return deleteToolingDocument(m_own, m_loaded ? &*m_loaded : nullptr); }, kCaption))
            return;
    } else if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar este registro?"), kCaption) != ui::Answer::Yes) {
        return;
    }
    limpa();
}

void OSFE::financeiro()
{
    if (ui::prompter().yesNo(QStringLiteral("Deseja lançar está O.S. no financeiro?"), kCaption) != ui::Answer::Yes)
        return;
    QWidget* fina = ui::createScreen(QString::fromLatin1(accounts::kFina), this);
    if (!fina) return;
    // The amount stays for the user to type.
    const QList<std::pair<const char*, QString>> values{{"D9", m_fields.text("A4")}, {"D4", m_fields.text("A1")}};
    // D9 and D4 are fields of the opened screen here, not the boxes of the same name in this
    // window. Each may be a line or a combo box; a name found as neither is skipped.
    for (const auto& [field, value] : values) {
        if (auto* e = fina->findChild<QLineEdit*>(QLatin1String(field))) e->setText(value);
        else if (auto* c = fina->findChild<QComboBox*>(QLatin1String(field))) c->setEditText(value);
    }
    ui::showScreen(fina, true);
}

void OSFE::impressoes()
{
    // The dialog is given a function and not a copy, so each call to it reads the screen anew.
    auto* dialog = new VENIMPE(this, [this] { return document(); });
    ui::showScreen(dialog, true);
}

// Shows the documents that match the filter. Count and sum come from a summary of their own,
// because the rows are read in pages and could not be added up here.
void OSFE::list(const ToolingListFilter& f)
{
    ui::BusyCursor busy;
    const ToolingListSummary s = toolingListSummary(f);
    if (!s.result) {
        m_listModel->clear();
        ui::prompter().message(s.result.message, ui::Icon::Critical, kCaption);
        return;
    }
    m_fields.setText("N1", QString::number(s.count));
    m_fields.setText("T1", fmt::money(s.total));
    // f is copied into the reader, which may be called for further pages after this method has
    // returned; the callers pass temporaries.
    m_listModel->reset(ui::showingFailure([f](const ui::PagedModel::Row* last, int count, QString* error)
                                              -> std::optional<QList<ui::PagedModel::Row>> {
        // Each page goes on after the document number of the last row, cell 4, or from the start
        // with an empty text. Moving the number to another column would break this and
        // loadFromList().
        const auto rows = toolingListPage(f, last ? last->value(4) : QString(), count, error);
        if (!rows) return std::nullopt;
        QList<ui::PagedModel::Row> out;
        for (const ToolingListRow& r : *rows) out << ui::PagedModel::Row{r.type, r.position, r.delivery, r.addressee, r.number, r.total};
        return out;
    }), kPageSize);
}

void OSFE::verTodos()
{
    list({});
}

// Opens the list editor on the position shown in P2 and reloads that box when something changed.
// After a deletion the box is blanked too, so the filter does not name a position that is gone.
void OSFE::editPositions()
{
    auto* p2 = findChild<QComboBox*>(QStringLiteral("P2"));
    const ui::ListEdit r = ui::editListEntry(kToolingPositions, p2->currentText(), true);
    if (r == ui::ListEdit::Nothing) return;
    loadPositions(p2);
    if (r == ui::ListEdit::Deleted) p2->setEditText(QString());
}

// Column 4 holds the document number. It has to be in A1 before carrega() runs, since that reads
// its number from the box. A row outside the list is ignored.
void OSFE::loadFromList(int row)
{
    if (row < 0 || row >= m_listModel->rowCount()) return;
    m_fields.setText("A1", m_listModel->cell(row, 4));
    m_tabs->setCurrentWidget(m_first);
    carrega();
}

} // namespace frontdesk

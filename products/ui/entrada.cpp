/*
 * Lets the user enter, load, save and delete stock documents, list them, and browse their lines.
 * Handlers that run when a box is left look up products and fill the entry boxes; lanca moves
 * these into the line grid, and grava gathers header and grid into a Movement to be stored.
 * m_loadedDoc holds the document last loaded or saved and decides what is deleted and whose labels
 * are printed. m_registryCost holds the cost found by a product look-up, which lanca compares with
 * the typed one. The running totals live as text in their boxes and are parsed back at each
 * change.
 */
#include "products/ui/entrada.h"
#include "products/screens.h"
#include "accounts/screens.h"
#include "common/ui/unsaved.h"

#include "products/core/documentitem.h"
#include "products/core/movement.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"
#include "registries/core/people.h"
#include "shell/core/picklists_edit.h"

#include "common/core/keyfilters.h"
#include "common/dates.h"
#include "common/fold.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "common/ui/widgethelpers.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace products {

namespace {

const QString kZero = QStringLiteral("0,00");
const QString kNo = QStringLiteral("NÃO");
// Hidden cells of a history row after its five shown columns: row id, document code, line number.
constexpr int kIdColumn = 5;

// A cell without an item reads as empty text, so callers can parse or copy it without a null test.
QString cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Whole rows are selected one at a time and cannot be edited in place, so a double click on any
// cell stands for its row.
QTableView* listView(QWidget* parent, const QString& name)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(20);
    v->horizontalHeader()->setStretchLastSection(true);
    ui::stripeGrid(v);
    return v;
}

// A list combo of this screen: its own list, completed from it as typed when typeAhead.
QComboBox* listCombo(QComboBox* c, bool typeAhead)
{
    // An editable QComboBox brings a completer of its own; it is dropped here so that it does not
    // compete with comboTypeAhead.
    c->setCompleter(nullptr);
    c->setMaxVisibleItems(20);
    if (typeAhead) ui::comboTypeAhead(c);
    return c;
}

// Sets the text of a field of another screen, whatever kind of box it is.
void setWidgetText(QWidget* w, const QString& t)
{
    // A null widget passes through every branch untouched, because qobject_cast of null gives null
    // and the last branch tests w. A caller may therefore hand over the result of a findChild that
    // found nothing.
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // On a box that is not editable, setCurrentText takes effect just when the text is one of
        // its entries.
        if (cb->isEditable()) cb->setEditText(t);
        else cb->setCurrentText(t);
    } else if (w) w->setProperty("text", t);
}

} // namespace

// The document list: one line per stored document.
class DocumentListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The reset pair tells the view to drop its old indexes and row count; swapping the list
    // without it would leave the view asking for rows that may no longer exist.
    void set(QList<DocumentRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // No range check is made here: the row must be below rowCount(), which openDocument tests
    // before it calls.
    const DocumentRow& at(int r) const { return m_rows[r]; }
    // The list is flat, so a valid parent has no children and the answer is 0, as Qt expects of a
    // table model.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid()) return {};
        if (role == Qt::TextAlignmentRole && i.column() == 4) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        const DocumentRow& d = m_rows[i.row()];
        switch (i.column()) {
        case 0: return d.type;
        case 1: return d.date;
        case 2: return d.number;
        case 3: return d.supplier;
        case 4: return d.total;
        default: return d.movementCode;
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const QStringList h{"Tipo", "Data", "Nr.Doc.", "Fornecedor", "Total", "Cód.Mov."};
        if (role == Qt::DisplayRole && o == Qt::Horizontal && s < h.size()) return h[s];
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    QList<DocumentRow> m_rows;
};

// The order matters: m_commands comes first because the tab builders wire their buttons through
// it, then the tabs create the member boxes, then the lists and starting texts fill those boxes,
// and last the focus handlers and the Enter order refer to them.
ENTRADA::ENTRADA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ENTRADA"));
    setWindowTitle(QStringLiteral("Cadastro de  Estoque ( Entrada / Saída )"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->setSpacing(4);

    auto* bar = new QHBoxLayout;
    // Buttons, menu words and the tabs' buttons: each leaves the focused field first. The words
    // sit on the menu bar itself.
    m_commands = new ui::Commands(this);
    m_commands->addMenuBar(root, bar, {});
    m_commands->add(QStringLiteral("Command16"), QStringLiteral("Grava"), [this] { grava(); });
    // m_tabs is created further down; the lambda reads the member when the command runs, not here.
    // The document tab is brought forward before limpa puts the focus in one of its boxes.
    m_commands->add(QStringLiteral("Command14"), QStringLiteral("Limpa"), [this] {
        m_tabs->setCurrentIndex(0);
        limpa();
    });
    m_commands->add(QStringLiteral("Command13"), QStringLiteral("Apaga"), [this] { apaga(); });
    m_commands->add(QStringLiteral("Command37"), QStringLiteral("Zera"), [this] { zera(); });
    m_commands->add(QStringLiteral("Command5"), QStringLiteral("Relatórios"), [this] { openReports(); });
    m_commands->add(QStringLiteral("Command2"), QStringLiteral("Volta"), [this] { close(); });
    bar->addStretch();
    root->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab2"));
    auto* doc = new QWidget(m_tabs);
    auto* search = new QWidget(m_tabs);
    auto* history = new QWidget(m_tabs);
    m_tabs->addTab(doc, QStringLiteral("Movimentação"));
    m_tabs->addTab(search, QStringLiteral("Pesquisa"));
    m_tabs->addTab(history, QStringLiteral("Histórico por fornecedor"));
    buildDocumentTab(doc);
    buildSearchTab(search);
    buildHistoryTab(history);
    root->addWidget(m_tabs, 1);

    // Opening.
    refreshLabelNumber();
    const QStringList codes = movementCodes();
    // Adding entries to an empty combo selects the first one, so the text is emptied afterwards;
    // otherwise a movement code nobody chose could be saved or used as the search filter.
    for (QComboBox* c : {m_movementCode, m_searchCode}) {
        c->addItems(codes);
        c->setEditText(QString());
    }
    m_nr->setText("0");
    m_nr5->setText("0");
    m_tt->setText("0");
    for (QLineEdit* b : {m_total, m_freight, m_ipi, m_icms, m_cost}) b->setText(kZero);
    // The product lists read the registry as they are shown: a million products stay in the file.
    const auto productCodes =
        ui::showingFailure([](const QStringList* after, int n, QString* e) { return codesPage(after, n, e); });
    const auto descriptions =
        ui::showingFailure([](const QStringList* after, int n, QString* e) { return descriptionsPage(after, n, e); });
    ui::pagedCombo(m_code, productCodes, [](const QString& prefix) { return codeStartingWith(prefix); });
    // The product box of the history tab offers the same paged descriptions as the entry line, and
    // the same completion by prefix.
    for (QComboBox* c : {m_description, m_historyProduct})
        ui::pagedCombo(c, descriptions,
                       [](const QString& prefix) { return descriptionStartingWith(prefix); });
    // A supplier list that cannot be read is said, not offered as a registry with no supplier.
    if (const auto names = registries::readSupplierNames(); ui::said(names, windowTitle())) m_supplier->addItems(*names);
    // Undoes the selection of the first supplier that filling the list causes, so that a document
    // starts with no supplier and lanca can insist on one.
    m_supplier->setEditText(QString());
    m_products->setText(kZero);
    m_quantity->setText("0");
    m_date->setText(dates::today());
    m_type->setEditText(kEntryType);
    m_labels->setCurrentIndex(m_labels->findText(kNo));

    // The shared leaving rule: an open list or another window taking the focus is no leaving.
    ui::onLeave(m_code, [this] { codeLeft(); });
    ui::onLeave(m_description, [this] { descriptionLeft(); });
    ui::onLeave(m_supplier, [this] { carrega(); });
    ui::onEnter(m_type, [this] {
        // The flag lets this run on the first entry into the type box; later entries return at
        // once.
        if (m_pointerReset) return;
        m_pointerReset = true;
        ui::defaultCursor();
    });
    // Labels are chosen for each line; the stock shown is the last looked-up product's.
    ui::onEnter(m_labels, [this] { m_labels->setCurrentIndex(m_labels->findText(kNo)); });
    // Clears the stock of the previous product as the next line begins, so that its figure is not
    // read as belonging to a product not yet looked up.
    ui::onEnter(m_quantity, [this] { m_stock->setText(QString()); });
    // Enter walks the document as it is filled: header, the line being entered, then the freight,
    // taxes and total. No button is an Enter stop; Tab still reaches "< Lança" after ETIQUETA.
    ui::setEnterOrder(this, {m_type, m_date, m_number, m_supplier, m_city, m_movementCode, m_quantity, m_code, m_description,
                             m_cost, m_labels, m_freight, m_ipi, m_icms, m_total});
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    resize(1000, 640);
    ui::centerForm(this);
}

// Brings the document tab forward first, because a box on a hidden tab cannot show the focus, and
// callers such as listLines run from another tab. A null widget is ignored, which grava relies on
// when it looks up a box by field name. Line boxes also get their text selected, so typing
// replaces it.
void ENTRADA::focus(QWidget* w)
{
    if (!w) return;
    m_tabs->setCurrentIndex(0);
    w->setFocus(Qt::OtherFocusReason);
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->selectAll();
}

// Same need as in focus: the refused box must be on the visible tab before the shared refusal acts
// on it.
void ENTRADA::refuseValue(QWidget* box)
{
    m_tabs->setCurrentIndex(0);
    ui::refuseValue(box);
}

// Boxes are made or registered through m_f under their field names, "V1" for the freight for
// example. These names are more than labels: when a save refuses an amount, grava finds the box to
// focus by the field name that came back, so a renamed box would no longer be found.
void ENTRADA::buildDocumentTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    auto label = [tab](const QString& t) { return new QLabel(t, tab); };

    auto* type = m_type = listCombo(m_f.combo(QStringLiteral("A1")), false);
    type->addItems({kEntryType, kExitType});
    auto* date = m_date = m_f.line(QStringLiteral("A4"));
    ui::periodBox(date);
    date->setMaximumWidth(100);
    auto* number = m_number = listCombo(m_f.combo(QStringLiteral("A3")), true);
    auto* supplier = m_supplier = listCombo(m_f.combo(QStringLiteral("a2")), true);
    supplier->setMinimumWidth(320);
    auto* load = button(tab, "Command17", "Carrega");
    // Leaving the supplier loads the document already: Enter walks past these buttons.
    load->setFocusPolicy(Qt::NoFocus);
    // Does by hand what leaving the supplier box does, for example to fetch the stored document
    // again after its boxes were changed.
    m_commands->wire(load, [this] { carrega(); });
    auto* moveCode = m_movementCode = listCombo(m_f.combo(QStringLiteral("A15")), true);
    auto* codes = button(tab, "Command11", "...");
    codes->setToolTip(QStringLiteral("Cadastro de Código de Movimento"));
    codes->setFocusPolicy(Qt::NoFocus);
    m_commands->wire(codes, [this] { editMovementCodes(); });

    g->addWidget(label("TIPO DE MOVIMENTO:"), 0, 0);
    g->addWidget(type, 0, 1);
    g->addWidget(label("DATA:"), 0, 2);
    g->addWidget(date, 0, 3);
    g->addWidget(label("Nº DOC.:"), 0, 4);
    g->addWidget(number, 0, 5);
    g->addWidget(label("COD.MOV."), 0, 6);
    g->addWidget(moveCode, 0, 7);
    g->addWidget(codes, 0, 8);
    g->addWidget(label("FORNECEDOR:"), 1, 0);
    g->addWidget(supplier, 1, 1, 1, 5);
    g->addWidget(load, 1, 6);
    // The supplier's street, city and state: loaded and saved with a document; only the city is shown.
    auto* street = m_street = m_f.line(QStringLiteral("A11"));
    street->hide();
    auto* city = m_city = m_f.line(QStringLiteral("A13"));
    auto* state = m_state = m_f.line(QStringLiteral("A14"));
    state->hide();
    g->addWidget(label("CIDADE:"), 1, 7);
    g->addWidget(city, 1, 8, 1, 2);
    v->addLayout(g);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(6);
    auto* quantity = m_quantity = m_f.decimal(QStringLiteral("A5"), QStringLiteral("QUANT."), ui::Decimal::Quantity);
    // Left empty, the quantity is 1 when the line is entered.
    ui::setEmptyText(quantity, QString());
    quantity->setMaximumWidth(80);
    auto* code = m_code = listCombo(m_f.combo(QStringLiteral("A6")), true);
    code->setMinimumWidth(150);
    auto* description = m_description = listCombo(m_f.combo(QStringLiteral("A7")), true);
    description->setMinimumWidth(380);
    auto* cost = m_cost = m_f.decimal(QStringLiteral("A8"), QStringLiteral("VLR. CUSTO"));
    cost->setMaximumWidth(100);
    auto* labels = m_labels = listCombo(m_f.combo(QStringLiteral("ETI")), false);
    labels->addItems({kNo, kLabelsYes});
    // With typing off, a line carries one of the two listed texts, kNo or kLabelsYes.
    labels->setEditable(false);
    auto* stock = m_stock = m_f.line(QStringLiteral("E30"));
    // Filled by the product look-ups and never typed; it is not part of the line that lanca builds
    // or of what grava saves.
    stock->setReadOnly(true);
    stock->setMaximumWidth(90);
    auto* add = button(tab, "Command9", "< Lança");
    m_commands->wire(add, [this] { lanca(); });
    entry->addWidget(label("QUANT.:"), 0, 0);
    entry->addWidget(label("CÓDIGO:"), 0, 1);
    entry->addWidget(label("DESCRIÇÃO DO PRODUTO:"), 0, 2);
    entry->addWidget(label("VLR. CUSTO:"), 0, 3);
    entry->addWidget(label("ETIQUETA:"), 0, 4);
    entry->addWidget(label("ESTOQUE:"), 0, 5);
    entry->addWidget(quantity, 1, 0);
    entry->addWidget(code, 1, 1);
    entry->addWidget(description, 1, 2);
    entry->addWidget(cost, 1, 3);
    entry->addWidget(labels, 1, 4);
    entry->addWidget(stock, 1, 5);
    entry->addWidget(add, 1, 6);
    entry->setColumnStretch(2, 1);
    v->addLayout(entry);

    m_lines = ui::listGrid(tab, QStringLiteral("Grid1"),
                           {"Qtda", "Código", "Descrição do Produto", "Vlr.Unit.", "Sub.Total", "Etiqueta"});
    // The last column gives up its stretch so that the description column, set to stretch below,
    // takes the spare width.
    m_lines->horizontalHeader()->setStretchLastSection(false);
    // Widths are divided by 12 to give pixels: 1800 becomes 150 for the code column. The 5200 of
    // column 2 gives way to the stretch mode set after the loop.
    const int widths[] = {600, 1800, 5200, 1200, 1200, 800};
    for (int i = 0; i < 6; ++i) m_lines->setColumnWidth(i, widths[i] / 12);
    m_lines->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // A double click on any cell takes the line out at once, with no question; the stored document
    // changes when grava saves it.
    connect(m_lines, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeLine(r); });
    v->addWidget(m_lines, 1);

    auto* foot = new QHBoxLayout;
    // This label is also the counter itself: lanca and removeLine parse its text, add or subtract
    // 1 and write it back, so it must hold a plain whole number.
    m_count = new QLabel(QStringLiteral("0"), tab);
    m_count->setObjectName(QStringLiteral("NR2"));
    m_f.add(m_count, QStringLiteral("NR2"));
    m_products = new QLabel(kZero, tab);
    m_products->setObjectName(QStringLiteral("A9"));
    m_f.add(m_products, QStringLiteral("A9"));
    foot->addWidget(label("ITENS:"));
    foot->addWidget(m_count);
    foot->addSpacing(16);
    foot->addWidget(label("VLR.PRODUTOS:"));
    foot->addWidget(m_products);
    foot->addSpacing(16);
    // The caption serves twice, as the label with a colon added and as the name handed to the
    // decimal box. The lambda captures by reference, which is sound because it is used just while
    // this function runs.
    const auto amountBox = [&](const QString& name, const QString& caption) {
        foot->addWidget(label(caption + QLatin1Char(':')));
        auto* b = m_f.decimal(name, caption);
        b->setMaximumWidth(100);
        foot->addWidget(b);
        return b;
    };
    m_freight = amountBox(QStringLiteral("V1"), QStringLiteral("VLR. FRETE"));
    m_ipi = amountBox(QStringLiteral("V2"), QStringLiteral("VLR. IPI"));
    m_icms = amountBox(QStringLiteral("V3"), QStringLiteral("VLR. ICMS"));
    auto* total = button(tab, "Command4", "TOTALIZAR >");
    // The total is worked out on request: changing freight or a tax does not touch it until this
    // button runs totalizar.
    m_commands->wire(total, [this] { totalizar(); });
    foot->addWidget(total);
    foot->addWidget(label("TOTAL:"));
    auto* ttll = m_total = m_f.decimal(QStringLiteral("TTLL"), QStringLiteral("TOTAL"));
    ttll->setMaximumWidth(120);
    foot->addWidget(ttll);
    foot->addStretch();
    v->addLayout(foot);
}

// This tab finds a stored document by its movement code and hands it to the document tab. The
// label button here works on the document of the first tab, not on the row selected in this list.
void ENTRADA::buildSearchTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("COD.MOVIMENTO"), tab));
    auto* code = m_searchCode = listCombo(m_f.combo(QStringLiteral("Combo2")), true);
    code->setMinimumWidth(200);
    top->addWidget(code);
    auto* list = button(tab, "Command7", "Lista");
    m_commands->wire(list, [this] { listDocuments(); });
    top->addWidget(list);
    top->addStretch();
    auto* print = button(tab, "Command6", "Impressão de Etiquetas");
    m_commands->wire(print, [this] { printLabels(); });
    top->addWidget(print);
    v->addLayout(top);
    m_documents = listView(tab, QStringLiteral("Grid10"));
    m_documentModel = new DocumentListModel(m_documents);
    m_documents->setModel(m_documentModel);
    const int widths[] = {90, 90, 110, 360, 110, 120};
    for (int i = 0; i < 6; ++i) m_documents->setColumnWidth(i, widths[i]);
    // The view shows the model directly, with no sorting or filtering model between them, so the
    // view's row is also the index into the model's list.
    connect(m_documents, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { openDocument(i.row()); });
    v->addWidget(m_documents, 1);
    v->addWidget(new QLabel(QStringLiteral("PARA BUSCAR A MOVIMENTAÇÃO DE UM DUPLO CLIQUE SOBRE A MESMA."), tab));
}

// The three list buttons share listLines and differ by filter alone. The supplier filter takes its
// value from the supplier box of the document tab, the description filter from the box on this
// tab.
void ENTRADA::buildHistoryTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    auto* top = new QHBoxLayout;
    auto* all = button(tab, "Command1", "> Carrega todos           ");
    m_commands->wire(all, [this] { listLines(LineFilter::All); });
    auto* bySupplier = button(tab, "Command3", "> Carrega por fornecedor");
    m_commands->wire(bySupplier, [this] { listLines(LineFilter::Supplier); });
    top->addWidget(all);
    top->addWidget(bySupplier);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("BUSCA HISTÓRICO POR DESCRIÇÃO DE PRODUTO:"), tab));
    auto* description = m_historyProduct = listCombo(m_f.combo(QStringLiteral("Combo1")), true);
    description->setMinimumWidth(300);
    top->addWidget(description, 1);
    auto* byDescription = button(tab, "Command8", "Busca");
    m_commands->wire(byDescription, [this] { listLines(LineFilter::Description); });
    top->addWidget(byDescription);
    v->addLayout(top);

    m_history = listView(tab, QStringLiteral("Grid2"));
    // Five headings are given, but listLines supplies eight cells a row; the last three stay out
    // of sight and identify the line for paging and for deletion.
    m_historyModel = new ui::PagedModel({"Data", "Produto", "Quant.", "Vlr.Unit.", "Nr.Doc."}, m_history);
    m_historyModel->setRightAligned({2, 3});
    m_history->setModel(m_historyModel);
    const int widths[] = {1000, 5500, 800, 1200, 1200};
    for (int i = 0; i < 5; ++i) m_history->setColumnWidth(i, widths[i] / 12);
    connect(m_history, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { deleteHistoryLine(i.row()); });
    v->addWidget(m_history, 1);
    v->addWidget(new QLabel(QStringLiteral("PARA APAGAR UM ITEM DE UM DUPLO CLIQUE SOBRE O MESMO"), tab));

    auto* foot = new QHBoxLayout;
    // Each counter starts at "0" and is registered under its name. The lambda captures foot and
    // tab by reference and is not kept after this function returns.
    auto counter = [&](const char* caption, const char* name) {
        foot->addWidget(new QLabel(QString::fromUtf8(caption), tab));
        auto* l = new QLabel(QStringLiteral("0"), tab);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(80);
        m_f.add(l, QString::fromLatin1(name));
        foot->addWidget(l);
        return l;
    };
    m_nr = counter("ITENS:", "NR");
    m_nr5 = counter("PRODUTOS:", "NR5");
    m_tt = counter("TOTAL:", "tt");
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("BUSCA P/ ETIQUETA:"), tab));
    auto* labelBox = m_labelSearch = m_f.line(QStringLiteral("Text1"));
    labelBox->setMaximumWidth(100);
    foot->addWidget(labelBox);
    auto* find = button(tab, "Command10", "Busca");
    m_commands->wire(find, [this] { findLabel(); });
    foot->addWidget(find);
    foot->addWidget(new QLabel(QStringLiteral("PRÓXIMA ETIQUETA:"), tab));
    m_nextLabel = new QLabel(tab);
    m_nextLabel->setObjectName(QStringLiteral("ProximaEtiqueta"));
    foot->addWidget(m_nextLabel);
    v->addLayout(foot);
}

// Called on opening and after a save, a deletion and a clearing, so that the number shown is read
// again once stored labels may have changed.
void ENTRADA::refreshLabelNumber() { m_nextLabel->setText(nextLabelNumber()); }

// Tells two empty results apart: nullopt with failed false means there is no such product, and
// with failed true that the read went wrong and the user has already been told. failed is written
// without a test, so it must not be null.
std::optional<Product> ENTRADA::lookUpProduct(const QString& code, bool* failed)
{
    QString error;
    auto p = loadProduct(code, &error);
    *failed = !error.isEmpty();
    if (*failed) ui::prompter().message(error, ui::Icon::Warning);
    return p;
}

// Takes the typed text first as a product code, then as a supplier's code, then as a barcode; a
// later look-up runs when the earlier ones found nothing and reported no error. Whichever matches,
// the box ends up holding the product's own code, so a scanned barcode turns into the code that is
// stored with the line.
void ENTRADA::codeLeft()
{
    const QString typed = m_code->currentText();
    if (typed.isEmpty()) return;
    // A look-up that could not read is said, never taken for "no such product".
    QString error;
    QString code = findCode(typed, &error);
    if (code.isEmpty() && error.isEmpty()) code = findBySupplierCode(typed, &error);
    if (code.isEmpty() && error.isEmpty()) code = findByBarcode(typed, &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning);
        return;
    }
    if (code.isEmpty()) return;
    bool failed = false;
    const auto p = lookUpProduct(code, &failed);
    if (!p) return;
    m_description->setEditText(p->value("E5"));
    // An empty stored cost is shown as "0,00", but m_registryCost keeps the empty text. That
    // difference matters in lanca, which asks about updating the registry when a registered cost
    // is there to compare with.
    m_cost->setText(p->value("E8").isEmpty() ? kZero : p->value("E8"));
    m_registryCost = p->value("E8");
    m_stock->setText(p->value("E30"));
    m_code->setEditText(p->code());
}

// Works when the code box is empty: a code already given takes precedence, and a description
// edited beside it is left as typed.
void ENTRADA::descriptionLeft()
{
    if (!m_code->currentText().isEmpty()) return;
    // Forgets the cost of the product looked up earlier before searching, so that a description
    // matching no product is not compared with another product's cost.
    m_registryCost.clear();
    QString error;
    // The product found supplies cost, stock and code; the description box itself keeps what was
    // typed.
    const QString code = findByDescription(m_description->currentText(), &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning);
        return;
    }
    if (code.isEmpty()) return;
    bool failed = false;
    const auto p = lookUpProduct(code, &failed);
    if (!p) return;
    m_cost->setText(p->value("E8").isEmpty() ? kZero : p->value("E8"));
    m_registryCost = p->value("E8");
    m_stock->setText(p->value("E30"));
    m_code->setEditText(p->code());
}

// Adds the entry boxes as a new line of the grid; nothing is stored until grava. All checks come
// before the grid and the sums are touched, so a refusal leaves the document as it was and puts
// the focus where something is lacking.
void ENTRADA::lanca()
{
    if (m_supplier->currentText().isEmpty()) {
        ui::prompter().message(QStringLiteral("Primeiro informe o nome do fornecedor."), ui::Icon::Information);
        focus(m_supplier);
        return;
    }
    if (m_number->currentText().isEmpty()) {
        ui::prompter().message(QStringLiteral("Primeiro informe o número do documento."), ui::Icon::Information);
        focus(m_number);
        return;
    }
    // A blank quantity means 1, while a typed 0 stays 0 and is turned back by the zero test below.
    // Blanks are filled before parsing, so an empty box is not treated as an unreadable amount.
    if (m_quantity->text().isEmpty()) m_quantity->setText("1");
    if (m_cost->text().isEmpty()) m_cost->setText(kZero);
    const auto quantity = Money::parse(m_quantity->text());
    if (!quantity) {
        refuseValue(m_quantity);
        return;
    }
    // Turned back without a message: the focus alone returns to the start of the entry line.
    if (quantity->isZero() || m_code->currentText().isEmpty()) {
        focus(m_quantity);
        return;
    }
    if (m_description->currentText().isEmpty()) {
        focus(m_description);
        return;
    }
    const auto typedCost = Money::parse(m_cost->text());
    if (!typedCost) {
        refuseValue(m_cost);
        return;
    }
    // The subtotal is going to be added to this box, so its content must be readable now. Blank
    // counts as zero; text that does not parse is refused rather than replaced.
    std::optional<Money> total = m_total->text().trimmed().isEmpty() ? Money() : Money::parse(m_total->text());
    if (!total) {
        refuseValue(m_total);
        return;
    }
    const Money cost = *typedCost;
    // The comparison is between amounts, not texts, so "12,5" and "12,50" count as equal and bring
    // no question. An empty m_registryCost skips the question altogether.
    if (!m_registryCost.isEmpty() && Money::parse(m_registryCost).value_or(Money()) != cost) {
        if (ui::prompter().yesNo(QStringLiteral("O valor de custo é diferente do cadastro, deseja atualizar o mesmo?"), {}) ==
            ui::Answer::Yes) {
            // The registry is updated at once, independently of whether the document is saved
            // later. The line goes into the grid with the typed cost whatever the answer, and even
            // if the update fails; m_registryCost follows after a successful update.
            const db::Result r = updateProductCost(m_code->currentText(), cost);
            if (!r) ui::prompter().message(r.message, ui::Icon::Warning);
            else m_registryCost = cost.toString();
        }
    }
    const double q = quantity->toDouble();
    const Money subtotal = lineSubtotal(cost, q);
    const int r = m_lines->rowCount();
    m_lines->insertRow(r);
    // The cell order is a contract with the headings of m_lines and with other methods: removeLine
    // reads the subtotal from column 4, and grava reads columns 0 to 5 by position.
    const QStringList cells{m_quantity->text(), m_code->currentText(), m_description->currentText(), cost.toString(),
                            fmt::number(subtotal, QStringLiteral("###,###.00")), m_labels->currentText()};
    for (int c = 0; c < cells.size(); ++c) m_lines->setItem(r, c, new QTableWidgetItem(cells[c]));
    // The cell shows centavos; the line is stored at the cost's own four places.
    m_lines->item(r, 3)->setData(Qt::UserRole, plainAmount(cost));
    m_lines->setCurrentCell(r, 0);
    m_count->setText(QString::number(m_count->text().toInt() + 1));
    // With products at 100,00 and the total at 110,00, a line of 3 at 12,50 adds 37,50 to both,
    // giving 137,50 and 147,50. The total is raised rather than worked out anew, so the 10,00 of
    // freight already in it is kept.
    const Money products = Money::parse(m_products->text()).value_or(Money()) + subtotal;
    m_products->setText(fmt::number(products, QStringLiteral("###,###.00")));
    m_total->setText(fmt::number(*total + subtotal, QStringLiteral("###,###.00")));
    // Empties the entry boxes for the next line. The supplier, number and other header boxes stay,
    // since further lines belong to the same document.
    m_cost->clear();
    m_description->setEditText(QString());
    m_code->setEditText(QString());
    m_quantity->clear();
    focus(m_quantity);
}

// Reverses what lanca added to the count, the products sum and the total. The subtotal has to be
// read before the row is removed, and a cell that does not parse takes nothing off. Removing a
// line of 37,50 from a total of 147,50 leaves 110,00.
void ENTRADA::removeLine(int row)
{
    if (row < 0 || row >= m_lines->rowCount()) return;
    const Money subtotal = Money::parse(cell(m_lines, row, 4)).value_or(Money());
    m_count->setText(QString::number(m_count->text().toInt() - 1));
    m_products->setText(fmt::money(Money::parse(m_products->text()).value_or(Money()) - subtotal));
    // A total typed that does not read stays as typed: the save refuses it, no 0 is assumed.
    if (const auto total = Money::parse(m_total->text())) m_total->setText(plainAmount(*total - subtotal));
    m_lines->removeRow(row);
}

// Sets the total to products plus freight, IPI and ICMS, replacing whatever was there: 100,00 with
// 10,00, 5,00 and 18,00 gives 133,00. Blank boxes are skipped, and an unreadable one is refused
// before the total is written, so the old total stays.
void ENTRADA::totalizar()
{
    Money t = Money::parse(m_products->text()).value_or(Money());
    for (QLineEdit* b : {m_freight, m_ipi, m_icms}) {
        if (b->text().trimmed().isEmpty()) continue;
        const auto v = Money::parse(b->text());
        if (!v) {
            refuseValue(b);
            return;
        }
        t += *v;
    }
    m_total->setText(fmt::money(t));
}

// Loads the document of the supplier and number on screen and returns whether it is now shown. The
// failed flag separates a read error, already reported here, from a document that does not exist.
// Without a number the method returns before writing the flag, so the caller must set it to false
// first, as apaga does.
bool ENTRADA::carrega(bool* failed)
{
    if (m_number->currentText().isEmpty()) return false;
    QString error;
    const auto m = loadMovement(m_supplier->currentText(), m_number->currentText(), &error);
    if (failed) *failed = !error.isEmpty();
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning);
        return false;
    }
    // Not finding a document is ordinary and brings no message: leaving the supplier box runs this
    // for new documents too. The screen and m_loadedDoc stay as they are, which is why apaga
    // compares supplier and number before it trusts m_loadedDoc.
    if (!m) return false;
    showMovement(*m);
    m_loadedDoc = *m;
    return true;
}

// Fills the screen from a stored document, replacing any lines in the grid. The number box is not
// written, because it already holds the number that carrega searched by.
void ENTRADA::showMovement(const Movement& m)
{
    m_type->setEditText(m.type);
    m_date->setText(m.date);
    m_supplier->setEditText(m.supplier);
    m_total->setText(m.total);
    m_freight->setText(m.freight);
    m_ipi->setText(m.ipi);
    m_icms->setText(m.icms);
    m_street->setText(m.street);
    m_city->setText(m.city);
    m_state->setText(m.state);
    m_movementCode->setEditText(m.movementCode);
    m_lines->setRowCount(0);
    Money products;
    for (const MovementLine& l : m.lines) {
        const int r = m_lines->rowCount();
        m_lines->insertRow(r);
        // These cells carry no exact cost under Qt::UserRole, unlike those of lanca, so grava
        // saves the unit cost of a loaded line from the cell's text.
        const QStringList cells{l.quantity, l.code, l.description, l.unitCost, l.subtotal, l.labels};
        for (int c = 0; c < cells.size(); ++c) m_lines->setItem(r, c, new QTableWidgetItem(cells[c]));
        // The products sum is built again from the line subtotals, while the total shown is the
        // stored one. An unreadable subtotal counts as zero in the sum.
        products += Money::parse(l.subtotal).value_or(Money());
    }
    m_products->setText(fmt::money(products));
    m_count->setText(QString::number(m.lines.size()));
    // Comes last, after every box and line has been filled, just as in limpa.
    ui::settle(this);
}

// Copies the screen into a Movement and lets saveMovement check and store it. Amounts travel as
// the typed text, so a refusal can name the field at fault. After a successful save the screen
// keeps the document, and the payables screen is opened with its figures where that screen exists.
void ENTRADA::grava()
{
    Movement m;
    m.type = m_type->currentText();
    m.supplier = m_supplier->currentText();
    m.number = m_number->currentText();
    m.date = ui::dateText(m_date);
    // A date box that yields no date saves the document under today's date; the same date then
    // goes on to the payables screen.
    if (m.date.isEmpty()) m.date = dates::today();
    m.street = m_street->text();
    m.city = m_city->text();
    m.state = m_state->text();
    m.movementCode = m_movementCode->currentText();
    m.freight = m_freight->text();
    m.ipi = m_ipi->text();
    m.icms = m_icms->text();
    m.total = m_total->text();
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        const QTableWidgetItem* cost = m_lines->item(r, 3);
        // Lines entered by lanca hold their unrounded cost here: 1,2345 may show as 1,23 in the
        // cell but is saved with its four places. When this is empty, as for loaded lines, the
        // cell's text is used.
        const QString exact = cost ? cost->data(Qt::UserRole).toString() : QString();
        m.lines.push_back({cell(m_lines, r, 0), cell(m_lines, r, 1), cell(m_lines, r, 2),
                           exact.isEmpty() ? cell(m_lines, r, 3) : exact, cell(m_lines, r, 4), cell(m_lines, r, 5)});
    }
    MovementSaved saved;
    {
        // The inner block ends the busy cursor before any message box opens.
        ui::BusyCursor busy;
        saved = saveMovement(m);
    }
    if (!saved.result) {
        // A failure with no refusal reason comes from the storing itself and shows as a warning; a
        // refusal means something is missing or unreadable on the screen and shows as information.
        ui::prompter().message(saved.result.message, saved.refusal == SaveRefusal::None ? ui::Icon::Warning
                                                                                       : ui::Icon::Information);
        switch (saved.refusal) {
        case SaveRefusal::NoLines: focus(m_quantity); break;
        case SaveRefusal::NoSupplier: focus(m_supplier); break;
        case SaveRefusal::NoNumber: focus(m_number); break;
        // saved.field is the field name under which the box was registered in m_f; focus ignores a
        // name that leads to no box.
        case SaveRefusal::BadAmount: focus(m_f.widget(saved.field)); break;
        default: break;
        }
        return;
    }
    // The saved document becomes the loaded one, with the code it was just stored under, so it can
    // be deleted or have its labels printed without being loaded again.
    m_loadedDoc = m;
    m_loadedDoc->codes = {saved.code};
    ui::settle(this);
    refreshLabelNumber();
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."), ui::Icon::Information);
    // Without a registered payables screen the work ends here; the document is already saved.
    if (!ui::hasScreen(accounts::kCdFor)) return;
    QWidget* pay = ui::createScreen(accounts::kCdFor, this);
    if (!pay) return;
    // The keys are the object names of the boxes on the payables screen; a name not found there is
    // skipped by setWidgetText. Supplier, date and number come from the saved Movement, the total
    // from its box.
    const QList<QPair<QString, QString>> values{
        {"C3", m_total->text()}, {"C2", m.supplier}, {"C1", m.date}, {"ND", m.number}};
    for (const auto& [field, value] : values) setWidgetText(pay->findChild<QWidget*>(field), value);
    ui::showScreen(pay, true);
}

// Deletes the stored document that belongs to the supplier and number on screen. If those no
// longer match m_loadedDoc, the right document is loaded and shown first, so the user sees what
// the question is about before answering.
void ENTRADA::apaga()
{
    if (m_supplier->currentText().isEmpty()) {
        ui::prompter().message(QStringLiteral("Primeiro informe o nome do fornecedor."), ui::Icon::Information);
        focus(m_supplier);
        return;
    }
    if (m_number->currentText().isEmpty()) {
        ui::prompter().message(QStringLiteral("Primeiro informe o número do documento."), ui::Icon::Information);
        focus(m_number);
        return;
    }
    // The document deleted is the one on screen: a supplier or number typed since it was loaded
    // loads its own document first, or nothing is deleted.
    if (!m_loadedDoc || !fold::same(m_loadedDoc->supplier, m_supplier->currentText())
        || !fold::same(m_loadedDoc->number, m_number->currentText())) {
        // Dropped before the load, so that a failed or empty one leaves no earlier document behind
        // for the next deletion or label print.
        m_loadedDoc.reset();
        bool failed = false;
        if (!carrega(&failed)) {
            // A read error was already reported by carrega, so a message is added just for a
            // document that was not found.
            if (!failed) ui::prompter().message(kMovementNotFound, ui::Icon::Information);
            return;
        }
    }
    // The copy ties question and deletion together: the number and supplier named in the question
    // belong to the same document whose codes are deleted afterwards.
    const Movement doc = *m_loadedDoc;
    if (!ui::confirm(QStringLiteral("Deseja realmente apagar a movimentação Nº %1 de %2?").arg(doc.number, doc.supplier)))
        return;
    const db::Result r = deleteMovement(doc.codes);
    if (!r) {
        // A document already deleted elsewhere is told as information and forgotten, as nothing is
        // left to delete. After any other failure it stays loaded, so the deletion can be tried
        // again.
        ui::prompter().message(r.message, r.message == kMovementDeletedMeanwhile ? ui::Icon::Information : ui::Icon::Warning);
        if (r.message == kMovementDeletedMeanwhile) m_loadedDoc.reset();
        return;
    }
    // The boxes keep their text after the deletion. With no loaded document, a second press
    // searches the storage again, and printLabels falls back on the typed number and supplier.
    m_loadedDoc.reset();
    refreshLabelNumber();
    ui::prompter().message(QStringLiteral("Movimentação excluida e itens estornados com sucesso."), ui::Icon::Information);
}

// Asks for two confirmations before zeroing the stock of all products: the question, then the word
// SIM in the supplier box. On a first press with that box empty, a yes leads to the instruction
// and nothing is changed; after typing the word the user presses again and answers the question
// once more.
void ENTRADA::zera()
{
    if (!ui::confirm(QStringLiteral("Está operação zera todos os itens do estoque, confirma?"))) return;
    // Letter case does not count, so "sim" passes; the comparison allows no spaces around the
    // word.
    if (m_supplier->currentText().toUpper() != QLatin1String("SIM")) {
        ui::prompter().message(QStringLiteral("Para confirmar a operação, digite no campo Fornecedor a palavra SIM e "
                                              "clique aqui novamente."),
                               ui::Icon::Information);
        focus(m_supplier);
        return;
    }
    db::Result r;
    {
        ui::BusyCursor busy;
        r = zeroAllStock();
    }
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada."), ui::Icon::Information);
}

// Starts a new document by emptying header, entry line, grid, sums and history list. The movement
// type, the search code and the document list of the search tab keep their contents.
void ENTRADA::limpa()
{
    refreshLabelNumber();
    m_nr->setText("0");
    m_count->setText("0");
    m_nr5->setText("0");
    m_tt->setText("0");
    for (QLineEdit* b : {m_total, m_freight, m_ipi, m_icms, m_cost}) b->setText(kZero);
    m_products->setText(kZero);
    for (QLineEdit* b : {m_street, m_city, m_state, m_quantity, m_stock}) b->clear();
    for (QComboBox* c : {m_movementCode, m_supplier, m_number, m_code, m_description}) c->setEditText(QString());
    m_lines->setRowCount(0);
    m_historyModel->clear();
    m_date->setText(dates::today());
    // Both belong to the old document: a leftover cost would be compared with the next line
    // entered, and a leftover document would decide which labels are printed.
    m_registryCost.clear();
    m_loadedDoc.reset();
    // The number list is read again at each clearing, so numbers saved since then appear.
    // Refilling selects the first entry, hence the empty text set after it.
    m_number->clear();
    m_number->addItems(documentNumbers());
    m_number->setEditText(QString());
    focus(m_number);
    ui::settle(this);
}

// One input both adds and removes: a code already in the list, letter case aside, is offered for
// deletion, and any other is added in capitals. With COMPRA stored, typing "compra" asks whether
// to delete it, while "troca" adds TROCA. Cancelling or an empty answer changes nothing.
void ENTRADA::editMovementCodes()
{
    const auto answer = ui::prompter().input(QStringLiteral("Digite o novo código de movimento e clique no botão OK "),
                                             m_movementCode->currentText(), QStringLiteral("Cadastro de Código de Movimento"));
    if (!answer || answer->isEmpty()) return;
    const QStringList codes = movementCodes();
    bool known = false;
    for (const QString& c : codes) known = known || c.compare(*answer, Qt::CaseInsensitive) == 0;
    if (known) {
        if (ui::prompter().yesNo(QStringLiteral("Confirma exclusão: ") + *answer + QStringLiteral("?"),
                                 QStringLiteral("Cadastro")) != ui::Answer::Yes)
            return;
        const shell::ListOutcome o = shell::removePickEntry(kMovementCodeFile, *answer);
        if (o.change == shell::ListChange::Failed) {
            ui::prompter().message(o.message, ui::Icon::Warning);
            return;
        }
        ui::prompter().message(QStringLiteral("Operação realizada com sucesso."), ui::Icon::Information);
    } else {
        const shell::ListOutcome o = shell::addPickEntry(kMovementCodeFile, answer->toUpper());
        if (o.change == shell::ListChange::Failed) {
            ui::prompter().message(o.message, ui::Icon::Warning);
            return;
        }
    }
    // Reached after an addition or a removal that did not fail; the early returns above leave the
    // list as it was.
    ui::refill(m_movementCode, movementCodes());
}

void ENTRADA::listDocuments()
{
    QString error;
    QList<DocumentRow> docs;
    {
        ui::BusyCursor busy;
        // The namespace must be written out: inside the class the plain name would find this
        // method itself instead of the function that reads the documents.
        docs = products::listDocuments(m_searchCode->currentText(), &error);
    }
    // An unreadable list is reported and the rows already shown stay, so a failure does not look
    // like a search without results.
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning);
        return;
    }
    m_documentModel->set(docs);
}

// Number and supplier are written first because carrega takes its search keys from those two
// boxes. The document tab comes forward before the load, so the result or an error appears over
// it.
void ENTRADA::openDocument(int row)
{
    if (row < 0 || row >= m_documentModel->rowCount()) return;
    const DocumentRow d = m_documentModel->at(row);
    m_number->setEditText(d.number);
    m_supplier->setEditText(d.supplier);
    m_tabs->setCurrentIndex(0);
    carrega();
}

void ENTRADA::printLabels()
{
    report::Request r;
    r.layout = QStringLiteral("neti");
    r.file = kNumberedLabelFile;
    r.table = QStringLiteral("BARRA");
    // A stored document prints its own labels, whatever was typed since it was loaded.
    const QString key = m_loadedDoc ? labelKey(m_loadedDoc->number, m_loadedDoc->supplier) : labelKey(m_number->currentText(), m_supplier->currentText());
    // Limits the report to the rows of BARRA whose CONTA equals the key built from number and
    // supplier.
    r.formula = report::equalityFormula(QStringLiteral("BARRA"), QStringLiteral("CONTA"), key);
    r.output = report::Output::Preview;
    r.title = windowTitle();
    if (!report::run(r)) ui::prompter().message(QStringLiteral("Erro ao gerar relatório."), ui::Icon::Warning, windowTitle());
}

// Reads the count and sums of all matching lines first, then gives the history model a function
// that fetches the rows page by page. An empty supplier brings a message and the focus to its box,
// since that box is on another tab; an empty description just ends the call.
void ENTRADA::listLines(LineFilter filter)
{
    QString value;
    if (filter == LineFilter::Supplier) {
        value = m_supplier->currentText();
        if (value.isEmpty()) {
            ui::prompter().message(QStringLiteral("Primeiro informe o nome do fornecedor."), ui::Icon::Information);
            focus(m_supplier);
            return;
        }
    } else if (filter == LineFilter::Description) {
        value = m_historyProduct->currentText();
        if (value.isEmpty()) return;
    }
    // Set to zero before the read, so that the sums of an earlier search do not stand as the
    // result of one that fails.
    m_nr->setText("0");
    m_nr5->setText("0");
    m_tt->setText("0");
    QString error;
    LineTotals t;
    {
        ui::BusyCursor busy;
        t = lineTotals(filter, value, &error);
    }
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning);
        return;
    }
    if (t.count == 0) return;
    // The second column shows the supplier when listing by product.
    const bool supplierColumn = filter == LineFilter::Description;
    // The function is called again as more rows are needed, after this method has returned. It
    // therefore holds copies of the filter and value, and changing the boxes in the meantime does
    // not mix two searches in one list.
    m_historyModel->reset(ui::showingFailure([filter, value, supplierColumn](const ui::PagedModel::Row* last, int count,
                                                                            QString* error)
                                                 -> std::optional<QList<ui::PagedModel::Row>> {
        // Each page continues from the hidden row id of the last row already held, and 0 starts at
        // the beginning: after a last row with id 250, the next call passes 250.
        const auto page = historyPage(filter, value, last ? last->value(kIdColumn).toLongLong() : 0, count, error);
        // nullopt reports a failed read, which must stay distinct from an empty page, where there
        // are simply no more rows.
        if (!page) return std::nullopt;
        QList<ui::PagedModel::Row> rows;
        rows.reserve(page->size());
        for (const HistoryLine& h : *page)
            rows << QStringList{h.date, supplierColumn ? h.supplier : h.product, h.quantity, h.unitCost, h.number,
                                QString::number(h.id), h.code, QString::number(h.line)};
        return rows;
    }));
    // These figures cover all lines that match the filter, not just the pages fetched so far.
    m_nr->setText(QString::number(t.count));
    m_nr5->setText(quantityText(t.quantity));
    m_tt->setText(fmt::money(t.total));
}

// Deletes one stored line after a question. The row is copied before the question is asked, so the
// line deleted is the one that was double-clicked.
void ENTRADA::deleteHistoryLine(int row)
{
    if (row < 0 || row >= m_historyModel->rowCount()) return;
    const ui::PagedModel::Row line = m_historyModel->row(row);
    if (!ui::confirm(QStringLiteral("Deseja realmente apagar este lançamento?"))) return;
    // The two hidden cells after the row id, columns 6 and 7, hold the document code and the line
    // number that together identify the stored line.
    const db::Result r = deleteMovementLine(line.value(kIdColumn + 1), line.value(kIdColumn + 2).toInt());
    if (!r) {
        ui::prompter().message(r.message, r.message == kLineNotFound ? ui::Icon::Information : ui::Icon::Warning);
        // A line no longer stored also leaves the list, since it is gone either way; after any
        // other failure the row stays visible because the line may still exist.
        if (r.message == kLineNotFound) m_historyModel->removeRows(row, 1);
        return;
    }
    m_historyModel->removeRows(row, 1);
    ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."), ui::Icon::Information);
}

// Shows which document a typed label belongs to; when labelDocument returns nothing, no message
// appears.
void ENTRADA::findLabel()
{
    const auto conta = labelDocument(m_labelSearch->text());
    if (conta) ui::prompter().message(QStringLiteral("Movimentação: ") + *conta, ui::Icon::Information);
}

} // namespace products

/*
 * Runs the five-tab screen that closes a service order: an order is consulted by number, its
 * parts, services, totals and details are edited, and the result is saved, deleted, printed or
 * passed on for posting. Field text lives in m_f by name, while the lines live in m_parts and
 * m_services and their grids are redrawn from those lists. Consulting must come first, because
 * saving and deleting refuse a number other than the one in m_consulted. m_loaded keeps the
 * order's state as read, so that a change made at another station can be noticed.
 */
#include "service/ui/fechaos.h"
#include "common/ui/unsaved.h"

#include "accounts/screens.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/helpers.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "orders/core/opening.h"
#include "products/core/documentitem.h"
#include "products/core/movement.h"
#include "shell/core/picklists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace service {

namespace {

const QString kCaption = QStringLiteral("Fechamento de Ordem de Serviço");
const QString kPrintMenu = QStringLiteral("IMPEOSF");
// Screen opened by the button beside the new position box. What it adds comes back through the
// pick list notifier, not as a result of opening it.
const QString kPositionEditor = QStringLiteral("C6");

// The opening data of the first tab, as the consultation fills them and the save writes them.
const QStringList kOpeningFields = {"O11", "O10", "O2", "O1", "O17", "O6", "O18", "O7", "O19", "O20", "O4",
                                    "O5",  "O3",  "O8", "O9", "O15", "O13", "O14", "Text3", "O22", "O16"};
// What limpa1 empties besides the grids (the number, D1 and D2 stay).
const QStringList kClearedByLimpa1 = kOpeningFields + QStringList{
    "TEXT1", "t1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11", "SS1", "SS2", "SS3",
    "T12", "T13", "T14", "T15", "T16", "T17", "T18", "T19", "FE", "RE", "DI", "Text2", "T20", "Combo1"};
// These names are also in the cleared list, so limpa1 must write the zeros after clearing. They
// give the money boxes a readable amount at once instead of a blank.
const QStringList kZeroMoney = {"SS2", "t1", "T11", "T12", "T13", "T14", "T15"};

// Column widths come in characters and are turned into pixels with the grid's own font: with an
// average character of 7 pixels, 10 becomes 70 and 60 becomes 420. The last column takes the
// remaining room, so its figure does not hold it to that width.
QTableWidget* linesGrid(QWidget* parent, const QString& name, const QStringList& headers, const QList<int>& chars)
{
    QTableWidget* g = ui::listGrid(parent, name, headers);
    for (int i = 0; i < chars.size(); ++i) g->setColumnWidth(i, g->fontMetrics().averageCharWidth() * chars[i]);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Just the last of several cells is right-aligned: cell 5, the line total, in a six-cell part row,
// and cell 2, the hours, in a service row. The row must already exist, because setItem does
// nothing for a row beyond the row count. The grid takes ownership of the items.
void setRow(QTableWidget* g, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c > 0 && c == cells.size() - 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(row, c, item);
    }
}

} // namespace

// The page builders create the fields in m_f, so the pages have to be built before the focus
// handlers and the list filling look those fields up by name.
Fechaos::Fechaos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Fechaos"));
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 2, 6, 4);
    outer->setSpacing(3);
    auto* bar = new QHBoxLayout;
    m_cmd.addMenuBar(outer, bar);
    m_cmd.add(QStringLiteral("Command18"), QStringLiteral("Grava"), [this] { save(); });
    m_cmd.add(QStringLiteral("Command16"), QStringLiteral("Novo"), [this] { limpa(); });
    m_cmd.add(QStringLiteral("Command15"), QStringLiteral("Apaga"), [this] { remove(); });
    m_cmd.add(QStringLiteral("Command14"), QStringLiteral("Relatórios"), [this] { reports(); });
    m_cmd.add(QStringLiteral("Command13"), QStringLiteral("Volta"), [this] { close(); });
    bar->addStretch();
    m_company = new QLabel(this);
    m_company->setObjectName(QStringLiteral("NOME"));
    bar->addWidget(m_company);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("DÓLAR:"), this));
    m_rate = new QLabel(this);
    m_rate->setObjectName(QStringLiteral("DR"));
    bar->addWidget(m_rate);
    outer->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(orderPage(), QStringLiteral("01- Ordem de Serviço"));
    m_tabs->addTab(servicePage(), QStringLiteral("02- Serviço e Peças"));
    m_tabs->addTab(detailsPage(), QStringLiteral("03- Detalhes"));
    m_tabs->addTab(searchPage(), QStringLiteral("04- Busca"));
    m_tabs->addTab(historyPage(), QStringLiteral("05- Histórico"));
    outer->addWidget(m_tabs);
    // Tabs count from 0, so 3 is the search page. The handlers below and the save also use fixed
    // indexes; moving or inserting a tab means changing them all.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 3) return;
        // The list shows the orders as they are now, closed or deleted meanwhile included.
        if (m_lastSearch) showSearch(*m_lastSearch);
        m_f.widget(QStringLiteral("I"))->setFocus();
    });
    // A field that gets the focus brings its own tab forward.
    ui::onEnter(m_f.widget(QStringLiteral("t1")), [this] { m_tabs->setCurrentIndex(1); });
    ui::onEnter(m_f.widget(QStringLiteral("X1")), [this] { m_tabs->setCurrentIndex(3); });
    ui::onEnter(m_f.widget(QStringLiteral("Text2")), [this] { m_tabs->setCurrentIndex(4); });

    // A position added in its editor shows at once.
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString& file) {
        refillPositions(file);
    });

    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);
    // Lists are filled before limpa1, which then empties the entry fields and settles the screen.
    // In the other order, text written while filling would come after the settling.
    fillLists();
    limpa1();
    m_f.widget(QStringLiteral("CODIGO"))->setFocus();
    resize(1080, 660);
}

QWidget* Fechaos::orderPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    form->setVerticalSpacing(3);
    auto* number = m_f.line(QStringLiteral("CODIGO"), QStringLiteral("Nº O.S."), 9);
    // The pattern also accepts an empty text, so the number can be wiped out again.
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), number));
    number->setMaximumWidth(100);
    ui::onLeave(number, [this] {
        // Puts the number into its stored form without consulting it. When orderNumberText gives
        // nothing, the typed text stays as it is.
        const QString n = orderNumberText(m_f.text(QStringLiteral("CODIGO")));
        if (!n.isEmpty()) m_f.setText(QStringLiteral("CODIGO"), n);
    });
    auto* find = new QPushButton(QStringLiteral("< BUSCAR"), page);
    find->setObjectName(QStringLiteral("Command4"));
    ui::setEnterStop(find);
    // The focus moves on to O11 whether or not an order was found, since consult gives no result
    // back.
    m_cmd.wire(find, [this] {
        consult();
        m_f.widget(QStringLiteral("O11"))->setFocus();
    });
    // The shown document is known by the key of the loaded state, or by an empty key while nothing
    // is loaded. consult is handed over as the way to load the number in the box.
    ui::declareDocument(this, number, [this] { return m_loaded ? m_loaded->key : QString(); }, [this] { consult(); });
    int row = 0;
    ui::addFormRow(form, row, this, QStringLiteral("Nº O.S.:"), number, find);
    const auto left = [&](QWidget* field, const QString& caption) { ui::addFormRow(form, row, this, caption, field); };
    left(m_f.combo(QStringLiteral("O11"), QStringLiteral("TIPO DE ATENDIMENTO")), QStringLiteral("TIPO DE ATENDIMENTO:"));
    auto* position = m_f.line(QStringLiteral("TEXT1"), QStringLiteral("POSIÇÃO DA ORD. SERVIÇO"));
    position->setReadOnly(true);
    position->setFocusPolicy(Qt::NoFocus);
    left(position, QStringLiteral("POSIÇÃO DA ORD. SERVIÇO:"));
    left(m_f.line(QStringLiteral("O10"), QStringLiteral("ATENDIDO POR")), QStringLiteral("ATENDIDO POR:"));
    auto* opened = m_f.date(QStringLiteral("O2"), QStringLiteral("DATA ABERTURA"));
    opened->setMaximumWidth(100);
    left(opened, QStringLiteral("DATA ABERTURA:"));
    left(m_f.line(QStringLiteral("O1"), QStringLiteral("NOME / RAZÃO SOCIAL")), QStringLiteral("NOME / RAZÃO SOCIAL:"));
    left(m_f.line(QStringLiteral("O17"), QStringLiteral("APELIDO / NOME FANTASIA")), QStringLiteral("APELIDO / NOME FANTASIA"));
    left(m_f.line(QStringLiteral("O6"), QStringLiteral("ENDEREÇO")), QStringLiteral("ENDEREÇO:"));
    left(m_f.line(QStringLiteral("O18"), QStringLiteral("COMPLEMENTO")), QStringLiteral("COMPLEMENTO:"));
    left(m_f.line(QStringLiteral("O7"), QStringLiteral("BAIRRO")), QStringLiteral("BAIRRO:"));
    left(m_f.line(QStringLiteral("O19"), QStringLiteral("CIDADE")), QStringLiteral("CIDADE:"));
    auto* uf = m_f.line(QStringLiteral("O20"), QStringLiteral("UF"), 2);
    uf->setMaximumWidth(60);
    left(uf, QStringLiteral("UF:"));
    // Kept because the right-hand column starts again at row 0 and reuses the counter.
    const int leftRows = row;

    row = 0;
    // Places its caption and field in columns 3 and 4 and moves row on itself; column 2 is the gap
    // between the two halves.
    const auto right = [&](QWidget* field, const QString& caption) {
        form->addWidget(new QLabel(caption, page), row, 3);
        form->addWidget(field, row, 4);
        ++row;
    };
    right(m_f.line(QStringLiteral("O4"), QStringLiteral("TELEFONE")), QStringLiteral("TELEFONE:"));
    right(m_f.line(QStringLiteral("O5"), QStringLiteral("FAX")), QStringLiteral("FAX:"));
    right(m_f.line(QStringLiteral("O3"), QStringLiteral("CONTATO")), QStringLiteral("CONTATO:"));
    right(m_f.line(QStringLiteral("O8"), QStringLiteral("ENDEREÇO P/ ATENDIMENTO")), QStringLiteral("ENDEREÇO P/ ATENDIMENTO:"));
    right(m_f.line(QStringLiteral("O9"), QStringLiteral("BAIRRO")), QStringLiteral("BAIRRO:"));
    right(m_f.line(QStringLiteral("O15"), QStringLiteral("NÚMERO DE SÉRIE")), QStringLiteral("NÚMERO DE SÉRIE:"));
    right(m_f.line(QStringLiteral("O13"), QStringLiteral("EQUIPAMENTO")), QStringLiteral("EQUIPAMENTO:"));
    right(m_f.line(QStringLiteral("O14"), QStringLiteral("MARCA")), QStringLiteral("MARCA:"));
    right(m_f.line(QStringLiteral("Text3"), QStringLiteral("MODELO")), QStringLiteral("MODELO:"));
    right(m_f.line(QStringLiteral("O22"), QStringLiteral("ACESSÓRIOS E/OU OBSERVAÇÕES")),
          QStringLiteral("ACESSÓRIOS E/OU OBSERVAÇÕES:"));
    // Shown only: the save keeps what the opening stored.
    for (const auto& [name, caption] : {std::pair{QStringLiteral("D1"), QStringLiteral("DATA COMPRA")},
                                        std::pair{QStringLiteral("D2"), QStringLiteral("NR. NOTA FISCAL")}}) {
        auto* box = m_f.line(name, caption);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        right(box, caption + QLatin1Char(':'));
    }
    // The complaint goes below the longer column. Twelve rows are used on each side here, 0 to 11,
    // so it lands in row 12 and spans columns 1 to 4.
    row = std::max(row, leftRows);
    auto* complaint = m_f.memo(QStringLiteral("O16"), QStringLiteral("PROBLEMA RECLAMADO"));
    complaint->setMaximumHeight(60);
    form->addWidget(new QLabel(QStringLiteral("PROBLEMA RECLAMADO:"), page), row, 0);
    form->addWidget(complaint, row, 1, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(4, 1);
    form->setColumnMinimumWidth(2, 16);
    // Enter follows kOpeningFields, which runs down the left column and then the right one. That
    // list also decides what showSheet fills and shownSheet collects, so reordering it changes the
    // Enter path, and dropping a name affects all three. Read-only boxes are left out, and the
    // complaint closes the round.
    QList<QWidget*> order{number, find};
    for (const QString& f : kOpeningFields)
        if (f != QLatin1String("O16")) order << m_f.widget(f);
    ui::setEnterOrder(page, order << complaint);
    return page;
}

QWidget* Fechaos::servicePage()
{
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    lay->setSpacing(3);
    auto* top = new QGridLayout;
    top->setVerticalSpacing(3);
    int row = 0;
    auto* budget = m_f.decimal(QStringLiteral("t1"), QStringLiteral("VLR. ORÇAMENTO"));
    budget->setMaximumWidth(120);
    ui::addFormRow(top, row, this, QStringLiteral("VLR. ORÇAMENTO:"), budget);
    ui::addFormRow(top, row, this, QStringLiteral("PRAZO DE ENTREGA:"), m_f.line(QStringLiteral("T2"), QStringLiteral("PRAZO DE ENTREGA")));
    auto* technician = m_f.combo(QStringLiteral("T3"), QStringLiteral("EXECUTADO POR"));
    ui::comboTypeAhead(technician);
    ui::addFormRow(top, row, this, QStringLiteral("EXECUTADO POR:"), technician);
    auto* newPosition = m_f.combo(QStringLiteral("T4"), QStringLiteral("Nova Posição"));
    ui::comboTypeAhead(newPosition);
    auto* editor = new QPushButton(QStringLiteral("..."), page);
    editor->setObjectName(QStringLiteral("Image3"));
    editor->setToolTip(QStringLiteral("Cadastro de Posição."));
    editor->setMaximumWidth(32);
    m_cmd.wire(editor, [this] {
        ui::BusyCursor busy;
        ui::openScreen(kPositionEditor, true, this);
    });
    ui::addFormRow(top, row, this, QStringLiteral("NOVA POSIÇÃO DA ORD. SERVIÇO:"), newPosition, editor);
    auto* service = m_f.memo(QStringLiteral("T5"), QStringLiteral("SERVIÇO"));
    service->setProperty("oticaEnterKeepsLine", true);
    service->setMaximumHeight(96);
    top->addWidget(new QLabel(QStringLiteral("SERVIÇO:"), page), 0, 3);
    // The memo covers rows 1 to 3, beside the three form rows under the budget, with its caption
    // in row 0.
    top->addWidget(service, 1, 3, 3, 1);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 2);
    lay->addLayout(top);

    // Spare-part entry: captions above the boxes, as on a line of the grid.
    auto* parts = new QGridLayout;
    parts->setVerticalSpacing(1);
    const auto caption = [&](int column, const QString& text) { parts->addWidget(new QLabel(text, page), 0, column); };
    caption(0, QStringLiteral("QTDA.:"));
    caption(1, QStringLiteral("CÓDIGO:"));
    caption(3, QStringLiteral("DESCRIÇÃO DO PRODUTO:"));
    caption(5, QStringLiteral("UNID.:"));
    caption(6, QStringLiteral("ESTOQUE:"));
    caption(7, QStringLiteral("VLR. VENDA:"));
    auto* quantity = m_f.decimal(QStringLiteral("T6"), QStringLiteral("QTDA."), ui::Decimal::Quantity);
    ui::setEmptyText(quantity, QString());
    quantity->setMaximumWidth(70);
    // Each visit starts the quantity at 1 again, replacing what the box held. addPart sends the
    // focus here after a part, so the next one begins with that value.
    ui::onEnter(quantity, [this] { m_f.setText(QStringLiteral("T6"), QStringLiteral("1")); });
    parts->addWidget(quantity, 1, 0);
    auto* code = m_f.combo(QStringLiteral("T7"), QStringLiteral("CÓDIGO"));
    code->setMinimumWidth(110);
    // Going into the code box begins a new part, so what the last look-up filled is emptied first.
    // The quantity is spared, because Enter reaches it before the code.
    ui::onEnter(code, [this] { clearPartEntry(); });
    ui::onLeave(code, [this] { codeLeft(); });
    parts->addWidget(code, 1, 1);
    // This button and the M> one choose what both boxes offer: this one lists all products, the
    // other the maintenance group.
    auto* all = new QPushButton(QStringLiteral("<T"), page);
    all->setObjectName(QStringLiteral("Command3"));
    all->setMaximumWidth(36);
    m_cmd.wire(all, [this] { listProducts(false); });
    parts->addWidget(all, 1, 2);
    auto* description = m_f.combo(QStringLiteral("T8"), QStringLiteral("DESCRIÇÃO DO PRODUTO"));
    description->setMinimumWidth(260);
    ui::onLeave(description, [this] { descriptionLeft(); });
    parts->addWidget(description, 1, 3);
    auto* maintenance = new QPushButton(QStringLiteral("M>"), page);
    maintenance->setObjectName(QStringLiteral("Command2"));
    maintenance->setMaximumWidth(36);
    m_cmd.wire(maintenance, [this] { listProducts(true); });
    parts->addWidget(maintenance, 1, 4);
    auto* unit = m_f.line(QStringLiteral("T9"), QStringLiteral("UNID."));
    unit->setMaximumWidth(50);
    parts->addWidget(unit, 1, 5);
    auto* stock = m_f.line(QStringLiteral("T10"), QStringLiteral("ESTOQUE"));
    stock->setReadOnly(true);
    stock->setFocusPolicy(Qt::NoFocus);
    stock->setMaximumWidth(70);
    parts->addWidget(stock, 1, 6);
    auto* price = m_f.decimal(QStringLiteral("T11"), QStringLiteral("VLR. VENDA"));
    price->setMaximumWidth(100);
    parts->addWidget(price, 1, 7);
    auto* addPartButton = new QPushButton(QStringLiteral("< Lança"), page);
    addPartButton->setObjectName(QStringLiteral("Command7"));
    ui::setEnterStop(addPartButton);
    m_cmd.wire(addPartButton, [this] { addPart(); });
    parts->addWidget(addPartButton, 1, 8);
    parts->setColumnStretch(3, 1);
    lay->addLayout(parts);
    m_partsGrid = linesGrid(page, QStringLiteral("Grid1"),
                            {QStringLiteral("QTDA"), QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO DO PRODUTO"),
                             QStringLiteral("UNID."), QStringLiteral("VLR.UNIT."), QStringLiteral("VLR.TOTAL")},
                            {10, 19, 60, 8, 14, 12});
    m_partsGrid->setMinimumHeight(90);
    // The grid row serves as the index into m_parts, which holds because showParts draws the lines
    // in list order. Letting the grid sort itself would make a double click remove the wrong line.
    connect(m_partsGrid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removePart(r); });
    lay->addWidget(m_partsGrid, 3);

    auto* services = new QGridLayout;
    services->setVerticalSpacing(1);
    services->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO DO SERVIÇO:"), page), 0, 0);
    services->addWidget(new QLabel(QStringLiteral("VALOR:"), page), 0, 1);
    services->addWidget(new QLabel(QStringLiteral("HORAS:"), page), 0, 2);
    auto* serviceName = m_f.combo(QStringLiteral("SS1"), QStringLiteral("DESCRIÇÃO DO SERVIÇO"));
    ui::comboTypeAhead(serviceName);
    ui::onLeave(serviceName, [this] { serviceLeft(); });
    services->addWidget(serviceName, 1, 0);
    auto* perHour = m_f.decimal(QStringLiteral("SS2"), QStringLiteral("VALOR"));
    perHour->setMaximumWidth(100);
    services->addWidget(perHour, 1, 1);
    auto* hours = m_f.decimal(QStringLiteral("SS3"), QStringLiteral("HORAS"), ui::Decimal::Quantity);
    ui::setEmptyText(hours, QString());
    hours->setMaximumWidth(60);
    // As with the part quantity, each visit puts the starting value back, here one hour.
    ui::onEnter(hours, [this] { m_f.setText(QStringLiteral("SS3"), QStringLiteral("01")); });
    services->addWidget(hours, 1, 2);
    auto* addServiceButton = new QPushButton(QStringLiteral("< LANÇA"), page);
    addServiceButton->setObjectName(QStringLiteral("Command5"));
    ui::setEnterStop(addServiceButton);
    m_cmd.wire(addServiceButton, [this] { addService(); });
    services->addWidget(addServiceButton, 1, 3);
    services->setColumnStretch(0, 1);

    // Totals beside the services.
    auto* totals = new QGridLayout;
    totals->setVerticalSpacing(1);
    int t = 0;
    for (const auto& [name, text] : {std::pair{QStringLiteral("T12"), QStringLiteral("PEÇAS...............")},
                                     std::pair{QStringLiteral("T13"), QStringLiteral("MÃO DE OBRA....")},
                                     std::pair{QStringLiteral("T14"), QStringLiteral("OUTROS.............")},
                                     std::pair{QStringLiteral("T15"), QStringLiteral("TOTAL DA O.S.....")}}) {
        // The caption without its leader dots: "TOTAL DA O.S", said "Valor inválido: TOTAL DA O.S.".
        QString caption = text;
        while (caption.endsWith(QLatin1Char('.'))) caption.chop(1);
        auto* box = m_f.decimal(name, caption);
        box->setMaximumWidth(120);
        totals->addWidget(new QLabel(text, page), t, 0);
        totals->addWidget(box, t, 1);
        ++t;
    }
    // The parts total is the sum of the lines: not typed.
    m_f.box(QStringLiteral("T12"))->setReadOnly(true);
    m_f.box(QStringLiteral("T12"))->setFocusPolicy(Qt::NoFocus);
    // Labour and other charges are open to typing, so the totals are worked out again when either
    // box is left. T15 has no such handler: a total typed there stands until showTotals next
    // writes it.
    for (const QString& name : {QStringLiteral("T13"), QStringLiteral("T14")})
        ui::onLeave(m_f.widget(name), [this] { recomputeTotal(); });

    auto* bottom = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(services);
    m_servicesGrid = linesGrid(page, QStringLiteral("Grid2"),
                               {QStringLiteral("DESCRIÇÃO DO SERVIÇO"), QStringLiteral("VALOR"), QStringLiteral("HORAS")},
                               {70, 11, 9});
    m_servicesGrid->setMinimumHeight(70);
    connect(m_servicesGrid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeService(r); });
    left->addWidget(m_servicesGrid);
    bottom->addLayout(left, 1);
    bottom->addLayout(totals);
    lay->addLayout(bottom, 2);

    // Stock and the parts total are missing from this order because they are read-only and take no
    // focus.
    ui::setEnterOrder(page, {budget, m_f.widget("T2"), technician, newPosition, service, quantity, code, description,
                             unit, price, addPartButton, serviceName, perHour, hours, addServiceButton,
                             m_f.widget("T13"), m_f.widget("T14"), m_f.widget("T15")});
    return page;
}

QWidget* Fechaos::detailsPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    auto* payment = m_f.combo(QStringLiteral("T18"), QStringLiteral("CONDIÇÃO DE PAGAMENTO"));
    ui::addFormRow(form, row, this, QStringLiteral("CONDIÇÃO DE PAGAMENTO:"), payment);
    auto* hours = m_f.decimal(QStringLiteral("T17"), QStringLiteral("TEMPO MÃO DE OBRA"), ui::Decimal::Quantity);
    hours->setMaximumWidth(80);
    ui::addFormRow(form, row, this, QStringLiteral("TEMPO MÃO DE OBRA:"), hours);
    auto* closed = m_f.date(QStringLiteral("FE"), QStringLiteral("DT FECHAMENTO"));
    closed->setMaximumWidth(100);
    ui::addFormRow(form, row, this, QStringLiteral("DT FECHAMENTO:"), closed);
    auto* taken = m_f.date(QStringLiteral("RE"), QStringLiteral("RETIRADA"));
    taken->setMaximumWidth(100);
    ui::addFormRow(form, row, this, QStringLiteral("RETIRADA:"), taken);
    auto* days = m_f.line(QStringLiteral("DI"), QStringLiteral("GARANTIA"), 3);
    // At most three digits, and an empty text is allowed so that the days can be left out; the
    // save then puts 0.
    days->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), days));
    days->setMaximumWidth(50);
    ui::onLeave(days, [this] { warrantyLeft(); });
    auto* end = m_f.period(QStringLiteral("T16"), QStringLiteral("GARANTIA"));
    end->setMaximumWidth(100);
    // Days and end date belong on one form row, so a holder widget lets addFormRow treat them as a
    // single field.
    auto* warranty = new QWidget(page);
    auto* wl = new QHBoxLayout(warranty);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(days);
    wl->addWidget(new QLabel(QStringLiteral("dias, até"), warranty));
    wl->addWidget(end);
    wl->addStretch();
    ui::addFormRow(form, row, this, QStringLiteral("GARANTIA:"), warranty);
    auto* note = m_f.line(QStringLiteral("T19"), QStringLiteral("OBSERVAÇÃO"));
    ui::addFormRow(form, row, this, QStringLiteral("OBSERVAÇÃO:"), note);
    // Six rows are used, so row is 6 here. That empty row takes the spare height, and the fields
    // stay together at the top.
    form->setRowStretch(row, 1);
    ui::setEnterOrder(page, {payment, hours, closed, taken, days, end, note});
    form->setColumnStretch(1, 1);
    return page;
}

QWidget* Fechaos::searchPage()
{
    auto* page = new QWidget;
    // What is typed to search is no part of the order.
    ui::outsideDocument(page);
    auto* form = new QGridLayout(page);
    int row = 0;
    auto* from = m_f.period(QStringLiteral("I"), QStringLiteral("DT.INICIAL"));
    from->setMaximumWidth(100);
    auto* to = m_f.period(QStringLiteral("F"), QStringLiteral("DT.FINAL"));
    to->setMaximumWidth(100);
    form->addWidget(new QLabel(QStringLiteral("DT.INICIAL:"), page), row, 0);
    form->addWidget(from, row, 1);
    form->addWidget(new QLabel(QStringLiteral("DT.FINAL:"), page), row, 2);
    form->addWidget(to, row, 3);
    form->addWidget(new QLabel(QStringLiteral("BUSCAR PELA:"), page), row, 4);
    form->addWidget(m_f.combo(QStringLiteral("Combo3"), QStringLiteral("BUSCAR PELA"), false,
                              {QStringLiteral("EMISSÃO"), QStringLiteral("FECHAMENTO")}),
                    row, 5);
    // The button's handler takes kind by value, because the click comes after this helper and its
    // arguments are gone.
    const auto see = [&](const char* name, OrderSearchKind kind, int r, int c, const QString& caption = QStringLiteral("< Ver")) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        m_cmd.wire(b, [this, kind] { searchBy(kind); });
        form->addWidget(b, r, c);
    };
    // The helper gets the current row and the counter then moves on, so the increment belongs on
    // the last item of a line. Placed earlier, the rest of the line would slip down one row.
    see("Command8", OrderSearchKind::Period, row++, 6);
    form->addWidget(new QLabel(QStringLiteral("BUSCA PELO TELEFONE:"), page), row, 0);
    form->addWidget(m_f.line(QStringLiteral("Text4"), QStringLiteral("BUSCA PELO TELEFONE")), row, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("BUSCA PELO ENDEREÇO:"), page), row, 3);
    form->addWidget(m_f.line(QStringLiteral("Text5"), QStringLiteral("BUSCA PELO ENDEREÇO")), row++, 4, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("BUSCA POR CLIENTE:"), page), row, 0);
    form->addWidget(m_f.combo(QStringLiteral("Combo1"), QStringLiteral("BUSCA POR CLIENTE")), row, 1);
    see("Command9", OrderSearchKind::Customer, row, 2);
    form->addWidget(new QLabel(QStringLiteral("BUSCA POR POSIÇÃO:"), page), row, 3);
    form->addWidget(m_f.combo(QStringLiteral("X1"), QStringLiteral("BUSCA POR POSIÇÃO")), row, 4, 1, 2);
    see("Command10", OrderSearchKind::Position, row++, 6);
    form->addWidget(new QLabel(QStringLiteral("EXECUTADO POR:"), page), row, 0);
    form->addWidget(m_f.combo(QStringLiteral("Combo2"), QStringLiteral("EXECUTADO POR")), row, 1);
    see("Command11", OrderSearchKind::Technician, row, 2);
    see("Command12", OrderSearchKind::All, row++, 6, QStringLiteral("Ver todas"));
    for (const char* name : {"X1", "Combo2"}) ui::comboTypeAhead(m_f.comboBox(QString::fromLatin1(name)));
    for (const char* name : {"Combo1", "Combo2"}) m_f.comboBox(QString::fromLatin1(name))->setMinimumWidth(300);
    auto* model = new ui::PagedModel(orderSearchHeaders(), page);
    m_search = ui::pagedView(page, QStringLiteral("DBGrid1"), model);
    ui::setColumnSample(m_search, 3, ui::kNameSample);  // the customer
    connect(m_search, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { pickSearched(i); });
    // Qt sends textEdited for typing but not for setText, so filling or emptying the box from code
    // starts no search. Each edit by the operator runs a new one.
    connect(m_f.box(QStringLiteral("Text4")), &QLineEdit::textEdited, this,
            [this] { showSearch(searchOf(OrderSearchKind::Phone)); });
    connect(m_f.box(QStringLiteral("Text5")), &QLineEdit::textEdited, this,
            [this] { showSearch(searchOf(OrderSearchKind::Address)); });
    form->addWidget(m_search, row++, 0, 1, 7);
    m_searchCount = new QLabel(page);
    m_searchCount->setObjectName(QStringLiteral("NNR"));
    form->addWidget(new QLabel(QStringLiteral("PARA CONSULTAR UMA ORDEM DE SERVIÇO. DE UM DUPLO CLIQUE SOBRE A MESMA."), page),
                    row, 0, 1, 5);
    form->addWidget(m_searchCount, row++, 5);
    // The counter has passed both the grid and the line under it. The grid went into row 4 and the
    // hint and count into row 5, leaving row at 6, so row - 2 is the grid, which gets the spare
    // height.
    form->setRowStretch(row - 2, 1);
    form->setColumnStretch(5, 1);
    return page;
}

QWidget* Fechaos::historyPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    ui::addFormRow(form, row, this, QStringLiteral("NÚMERO DE SÉRIE:"), m_f.line(QStringLiteral("Text2"), QStringLiteral("NÚMERO DE SÉRIE")));
    auto* history = m_f.memo(QStringLiteral("T20"), QStringLiteral("HISTÓRICO DE SERVIÇOS EFETUADOS"));
    history->setProperty("oticaEnterKeepsLine", true);
    ui::addFormRow(form, row, this, QStringLiteral("HISTÓRICO DE SERVIÇOS EFETUADOS:"), history);
    ui::addFormRow(form, row, this, QStringLiteral("ENDEREÇO DO SITE:"), m_f.line(QStringLiteral("SITE"), QStringLiteral("ENDEREÇO DO SITE")));
    ui::onLeave(m_f.widget(QStringLiteral("Text2")), [this] { showHistory(); });
    auto* buttons = new QHBoxLayout;
    // The tuple type is written out so that three lambdas of different types can share one list as
    // std::function. An ampersand in a caption marks the Alt key: Al&tera answers to Alt+T.
    for (const auto& [name, caption, run] : QList<std::tuple<const char*, QString, std::function<void()>>>{
             {"Command1", QStringLiteral("Al&tera"), [this] { storeHistory(); }},
             {"SSCommand1", QStringLiteral("A&paga"), [this] { eraseHistory(); }},
             {"Command17", QStringLiteral(">> ATUALIZAR O.S. NO SITE"), [this] { exportToSite(); }}}) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        m_cmd.wire(b, run);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    form->addLayout(buttons, row++, 0, 1, 2);
    form->setColumnStretch(1, 1);
    return page;
}

// closingLists brings the lists, rate, company and site in one go. A list that failed is reported
// at the end, after the others are on the screen, so one failure does not hold up the form.
void Fechaos::fillLists()
{
    ui::BusyCursor busy;
    m_f.setText(QStringLiteral("Combo3"), QStringLiteral("EMISSÃO"));
    m_f.setText(QStringLiteral("I"), QStringLiteral("01/01/2001"));
    m_f.setText(QStringLiteral("F"), QStringLiteral("01/01/2099"));
    const ClosingLists l = closingLists();
    // Qt selects the first item when an empty combo is filled. The edit text is emptied last,
    // otherwise the first technician or position would look as if the operator had chosen it.
    const auto fill = [this](const char* name, const QStringList& items) {
        QComboBox* c = m_f.comboBox(QString::fromLatin1(name));
        c->clear();
        c->addItems(items);
        c->setEditText(QString());
    };
    fill("SS1", l.services);
    m_rate->setText(l.rate);
    showSearch(searchOf(OrderSearchKind::Open));
    fillSearchCustomers();
    fill("T18", l.payments);
    m_company->setText(l.company);
    m_f.setText(QStringLiteral("SITE"), l.site);
    fill("T4", l.positions);
    fill("X1", l.positions);
    fill("T3", l.technicians);
    fill("Combo2", l.technicians);
    // Said once each; the other lists still came.
    for (const QString& e : l.errors) ui::readFailed(e, kCaption);
}

// The notifier passes the name of whichever pick list changed, so other files are ignored, without
// regard to upper or lower case. A failed read leaves both boxes as they were, because the
// clearing starts after the check.
void Fechaos::refillPositions(const QString& file)
{
    if (file.compare(orders::kPositionsFile, Qt::CaseInsensitive) != 0) return;
    const auto entries = shell::readPickList(orders::kPositionsFile);
    if (!ui::said(entries, kCaption)) return;
    for (const char* name : {"T4", "X1"}) {
        QComboBox* c = m_f.comboBox(QString::fromLatin1(name));
        // Clearing the combo drops its text too. It is put back so that a position already chosen
        // for this order survives the refill.
        const QString shown = c->currentText();
        c->clear();
        c->addItems(*entries);
        c->setEditText(shown);
    }
}

// Brings the screen to the state where nothing is consulted: with m_consulted empty, saving and
// deleting refuse until consult runs again. The number box is kept because consult calls this with
// the number already in it.
void Fechaos::limpa1()
{
    m_f.clear(kClearedByLimpa1);
    for (const QString& name : kZeroMoney) m_f.setText(name, QStringLiteral("0,00"));
    m_f.setText(QStringLiteral("T10"), QStringLiteral("0"));
    m_parts.clear();
    m_services.clear();
    showParts();
    showServices();
    m_consulted.clear();
    m_found = false;
    m_loaded.reset();
    // Settled last, after the fields have been written, so that the emptied screen is the state it
    // starts from.
    ui::settle(this);
}

// Also drops the number, unlike limpa1, and so leaves the form ready for another order.
void Fechaos::limpa()
{
    m_f.clear({QStringLiteral("CODIGO")});
    limpa1();
    ui::defaultCursor();
    m_f.widget(QStringLiteral("CODIGO"))->setFocus();
}

// Clears first and reads afterwards, so nothing of the order shown before can mix with the new
// one. If the read fails, m_consulted stays empty from limpa1 and the screen cannot be saved. A
// number without an order does set m_consulted but leaves m_found false, which is how remove tells
// the two cases apart.
void Fechaos::consult()
{
    const QString number = orderNumberText(m_f.text(QStringLiteral("CODIGO")));
    if (number.isEmpty()) return;
    m_f.setText(QStringLiteral("CODIGO"), number);
    limpa1();
    db::Read<std::optional<ClosingSheet>> r;
    {
        ui::BusyCursor busy;
        // Read in a block of its own so that the busy cursor ends before an error message can
        // appear.
        r = consultOrder(number);
    }
    if (!ui::said(r, kCaption)) return;
    // A number with no order leaves the screen empty, without a word; the save then says so.
    m_consulted = number;
    m_found = r.value.has_value();
    if (!m_found) return;
    // Kept from the same read that fills the fields, so that the later comparison starts from what
    // the operator saw.
    m_loaded = (*r)->loaded;
    showSheet(**r);
    // limpa1 has already settled the empty screen; this is needed again because showSheet has
    // written to the fields since.
    ui::settle(this);
}

// Writes a consulted order into the fields, lists and totals. The new position in T4 is not
// filled: limpa1 left it empty, so the operator must choose one after each consultation before
// save accepts the order.
void Fechaos::showSheet(const ClosingSheet& s)
{
    for (const QString& f : kOpeningFields) m_f.setText(f, s.header.value(f));
    m_f.setText(QStringLiteral("TEXT1"), s.header.value("TEXT1"));
    m_f.setText(QStringLiteral("D1"), s.header.value("D1"));
    m_f.setText(QStringLiteral("D2"), s.header.value("D2"));
    // The serial number goes to the history tab as well, so that its history can be seen without
    // typing the number again.
    m_f.setText(QStringLiteral("Text2"), s.header.value("O15"));
    m_f.setMoney(QStringLiteral("t1"), s.budget);
    m_f.setText(QStringLiteral("T2"), s.term);
    m_f.setText(QStringLiteral("T3"), s.technician);
    m_f.setText(QStringLiteral("T5"), s.service);
    m_f.setText(QStringLiteral("T16"), s.warrantyEnd);
    m_f.setText(QStringLiteral("T18"), s.payment);
    m_f.setText(QStringLiteral("T19"), s.note);
    m_f.setText(QStringLiteral("FE"), s.closed);
    m_f.setText(QStringLiteral("RE"), s.takenBack);
    m_f.setText(QStringLiteral("DI"), s.warrantyDays);
    m_f.setText(QStringLiteral("T20"), s.history);
    // These two remember which serial number the history text belongs to and how it read when
    // loaded, apart from what is typed in the boxes later.
    m_historySerial = s.header.value("O15");
    m_historyLoaded = s.history;
    m_parts = s.partLines;
    m_services = s.serviceLines;
    showParts();
    showServices();
    // The totals are shown as stored and are not added up again from the lines, so a total that
    // was typed by hand comes back unchanged.
    ClosingTotals t;
    t.parts = s.parts;
    t.labour = s.labour;
    t.others = s.others;
    t.total = s.total;
    t.hours = s.hours;
    showTotals(t);
}

// Redraws the whole grid from m_parts, so callers change the list first and then call this. Fewer
// lines than before shrink the grid, and setItem deletes the item it replaces.
void Fechaos::showParts()
{
    m_partsGrid->setRowCount(int(m_parts.size()));
    for (int r = 0; r < m_parts.size(); ++r) {
        const PartLine& l = m_parts[r];
        setRow(m_partsGrid, r, {products::quantityText(l.quantity), l.code, l.description, l.unit, fmt::money(l.price),
                                fmt::number(l.total, QStringLiteral("###,###.00"))});
    }
    ui::stripeRows(m_partsGrid);
}

// Same rule as showParts: m_services is changed first, and row numbers must keep matching its
// indexes for removeService.
void Fechaos::showServices()
{
    m_servicesGrid->setRowCount(int(m_services.size()));
    for (int r = 0; r < m_services.size(); ++r) {
        const ServiceLine& l = m_services[r];
        setRow(m_servicesGrid, r, {l.description, fmt::money(l.value), products::quantityText(l.hours)});
    }
    ui::stripeRows(m_servicesGrid);
}

// The counterpart of readTotals: both use the same five boxes, so a total added to one must be
// added to the other.
void Fechaos::showTotals(const ClosingTotals& t)
{
    m_f.setMoney(QStringLiteral("T12"), t.parts);
    m_f.setMoney(QStringLiteral("T13"), t.labour);
    m_f.setMoney(QStringLiteral("T14"), t.others);
    m_f.setMoney(QStringLiteral("T15"), t.total);
    m_f.setText(QStringLiteral("T17"), products::quantityText(t.hours));
}

// One Reading watches all five boxes, and a single unreadable one makes the whole result empty.
// Callers take the totals before they change a line list, so that a bad amount cannot leave the
// lines and the totals out of step.
std::optional<ClosingTotals> Fechaos::readTotals()
{
    ui::Reading r;
    ClosingTotals t;
    t.parts = m_f.money(r, QStringLiteral("T12"));
    t.labour = m_f.money(r, QStringLiteral("T13"));
    t.others = m_f.money(r, QStringLiteral("T14"));
    t.total = m_f.money(r, QStringLiteral("T15"));
    t.hours = m_f.number(r, QStringLiteral("T17"));
    if (!r) return std::nullopt;
    return t;
}

// Works on what the boxes show, not on the line lists. If a box cannot be read, the totals stay as
// typed.
void Fechaos::recomputeTotal()
{
    auto t = readTotals();
    if (!t) return;
    t->recompute();
    showTotals(*t);
}

// The rate is kept as the text of the label in the top bar. Text that does not parse gives a
// default Money, so the product look-ups still get a value.
Money Fechaos::rate() const { return Money::parse(m_rate->text()).value_or(Money()); }

// T6 is not touched here, because the quantity is entered before the code whose box calls this.
void Fechaos::clearPartEntry()
{
    m_f.clear({QStringLiteral("T7"), QStringLiteral("T8"), QStringLiteral("T9")});
    m_f.setText(QStringLiteral("T10"), QStringLiteral("0"));
    m_f.setText(QStringLiteral("T11"), QStringLiteral("0,00"));
}

void Fechaos::fillPart(const PartProduct& p)
{
    m_f.setText(QStringLiteral("T7"), p.code);
    m_f.setText(QStringLiteral("T8"), p.description);
    m_f.setText(QStringLiteral("T9"), p.unit);
    m_f.setText(QStringLiteral("T10"), p.stock);
    m_f.setMoney(QStringLiteral("T11"), p.price);
}

// An empty code looks nothing up. A code without a product leaves the entry as typed, so the
// operator can correct it or fill in the rest by hand. The rate in the top bar goes along for the
// price.
void Fechaos::codeLeft()
{
    const QString typed = m_f.text(QStringLiteral("T7"));
    if (typed.trimmed().isEmpty()) return;
    db::Read<std::optional<PartProduct>> r;
    {
        ui::BusyCursor busy;
        r = partByCode(typed, rate());
    }
    if (!ui::said(r, kCaption) || !r.value) return;
    fillPart(**r);
}

// Works like codeLeft, starting from the description, but a hit also sends the focus to the price,
// past the unit that has just been filled.
void Fechaos::descriptionLeft()
{
    const QString typed = m_f.text(QStringLiteral("T8"));
    if (typed.trimmed().isEmpty()) return;
    db::Read<std::optional<PartProduct>> r;
    {
        ui::BusyCursor busy;
        r = partByDescription(typed, rate());
    }
    if (!ui::said(r, kCaption) || !r.value) return;
    fillPart(**r);
    m_f.widget(QStringLiteral("T11"))->setFocus();
}

// Replaces the source of both product boxes together, so that codes and descriptions offer the
// same range of products. It changes the lists and not the part being entered.
void Fechaos::listProducts(bool maintenanceOnly)
{
    ui::BusyCursor busy;
    QComboBox* descriptions = m_f.comboBox(QStringLiteral("T8"));
    QComboBox* codes = m_f.comboBox(QStringLiteral("T7"));
    if (maintenanceOnly) {
        // A page function continues after the entry it is given, while the second function finds
        // the entry for a typed prefix. Neither captures anything, so the combo can keep using
        // them once this method has returned.
        ui::pagedCombo(descriptions, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                           return products::groupDescriptionsPage(kMaintenanceGroup, after, n, e);
                       }),
                       [](const QString& prefix) { return products::groupDescriptionStartingWith(kMaintenanceGroup, prefix); });
        ui::pagedCombo(codes, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                           return products::groupCodesPage(kMaintenanceGroup, after, n, e);
                       }),
                       [](const QString& prefix) { return products::codeStartingWith(prefix); });
        return;
    }
    ui::pagedCombo(descriptions, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return products::descriptionsPage(after, n, e);
                   }),
                   [](const QString& prefix) { return products::descriptionStartingWith(prefix); });
    ui::pagedCombo(codes, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return products::codesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return products::codeStartingWith(prefix); });
}

// Empty price and quantity get their defaults, 0,00 and 1, before they are read. partLine decides
// whether the entry makes a line; if not, nothing is added, the typed values stay and the focus
// goes back to the quantity.
void Fechaos::addPart()
{
    if (m_f.text(QStringLiteral("T11")).trimmed().isEmpty()) m_f.setText(QStringLiteral("T11"), QStringLiteral("0,00"));
    if (m_f.text(QStringLiteral("T6")).trimmed().isEmpty()) m_f.setText(QStringLiteral("T6"), QStringLiteral("1"));
    ui::Reading r;
    const double quantity = m_f.number(r, QStringLiteral("T6"));
    const Money price = m_f.money(r, QStringLiteral("T11"));
    if (!r) return;
    const auto line = partLine(quantity, m_f.text(QStringLiteral("T7")), m_f.text(QStringLiteral("T8")),
                               m_f.text(QStringLiteral("T9")), price);
    if (line) {
        // The totals are read before the line joins m_parts. Done the other way round, an
        // unreadable total would leave a line in the list that no total includes.
        auto t = readTotals();
        if (!t) return;
        m_parts << *line;
        showParts();
        t->addPart(*line);
        showTotals(*t);
        m_f.clear({QStringLiteral("T6"), QStringLiteral("T7"), QStringLiteral("T8"), QStringLiteral("T9"),
                   QStringLiteral("T11")});
        m_f.setText(QStringLiteral("T10"), QStringLiteral("0"));
    }
    m_f.widget(QStringLiteral("T6"))->setFocus();
}

// The row comes from a double click and is checked against the list. takeAt both removes the line
// and hands it to the totals, so the amount taken off is that of the line removed; the totals have
// to be readable before that happens.
void Fechaos::removePart(int row)
{
    if (row < 0 || row >= m_parts.size()) return;
    auto t = readTotals();
    if (!t) return;
    t->removePart(m_parts.takeAt(row));
    showParts();
    showTotals(*t);
}

// Proposes the stored price for the service just named. A name without a price leaves SS2 alone,
// so an amount typed by hand remains.
void Fechaos::serviceLeft()
{
    const auto r = servicePrice(m_f.text(QStringLiteral("SS1")));
    if (!ui::said(r, kCaption) || !r.value) return;
    m_f.setMoney(QStringLiteral("SS2"), **r);
}

// The labour time in T17 gets a 0 when blank because readTotals reads it along with the amounts.
// An entry that serviceLine turns down changes nothing. After a line is added, hours go back to 01
// and the price to 0,00 for the next service.
void Fechaos::addService()
{
    if (m_f.text(QStringLiteral("T17")).trimmed().isEmpty()) m_f.setText(QStringLiteral("T17"), QStringLiteral("0"));
    if (m_f.text(QStringLiteral("SS3")).trimmed().isEmpty()) m_f.setText(QStringLiteral("SS3"), QStringLiteral("01"));
    ui::Reading r;
    const Money perHour = m_f.money(r, QStringLiteral("SS2"));
    const double hours = m_f.number(r, QStringLiteral("SS3"));
    if (!r) return;
    const auto line = serviceLine(m_f.text(QStringLiteral("SS1")), perHour, hours);
    if (!line) return;
    auto t = readTotals();
    if (!t) return;
    m_services << *line;
    showServices();
    t->addService(*line);
    showTotals(*t);
    m_f.setText(QStringLiteral("SS3"), QStringLiteral("01"));
    m_f.clear({QStringLiteral("SS1")});
    m_f.setText(QStringLiteral("SS2"), QStringLiteral("0,00"));
    m_f.widget(QStringLiteral("SS1"))->setFocus();
}

// Mirrors removePart for services: the totals are read first, then the line leaves the list and
// the totals together.
void Fechaos::removeService(int row)
{
    if (row < 0 || row >= m_services.size()) return;
    auto t = readTotals();
    if (!t) return;
    t->removeService(m_services.takeAt(row));
    showServices();
    showTotals(*t);
}

// An end date that cannot be worked out leaves T16 as it is, so a date typed by hand is not wiped.
// Leaving the days box triggers this, so a changed RE counts once DI is left again.
void Fechaos::warrantyLeft()
{
    const QDate end = warrantyEndDate(m_f.text(QStringLiteral("RE")), m_f.text(QStringLiteral("DI")));
    if (end.isValid()) m_f.setDate(QStringLiteral("T16"), end);
}

// Collects the screen into one sheet for saving and printing, or gives nothing if an amount or the
// hours cannot be read. The number is taken from the box and may differ from the order consulted,
// so callers have to compare it with m_consulted.
std::optional<ClosingSheet> Fechaos::shownSheet()
{
    ClosingSheet s;
    ui::Reading r;
    s.budget = m_f.money(r, QStringLiteral("t1"));
    s.parts = m_f.money(r, QStringLiteral("T12"));
    s.labour = m_f.money(r, QStringLiteral("T13"));
    s.others = m_f.money(r, QStringLiteral("T14"));
    s.total = m_f.money(r, QStringLiteral("T15"));
    s.hours = m_f.number(r, QStringLiteral("T17"));
    if (!r) return std::nullopt;
    s.number = orderNumberText(m_f.text(QStringLiteral("CODIGO")));
    for (const QString& f : kOpeningFields) s.header[f] = m_f.text(f);
    // Replaces the plain text the loop has just stored for O2 with the field's date text, so it
    // must come after the loop.
    s.header["O2"] = m_f.dateText(QStringLiteral("O2"));
    s.header["TEXT1"] = m_f.text(QStringLiteral("TEXT1"));
    s.header["D1"] = m_f.text(QStringLiteral("D1"));
    s.header["D2"] = m_f.text(QStringLiteral("D2"));
    s.technician = m_f.text(QStringLiteral("T3"));
    s.newPosition = m_f.text(QStringLiteral("T4"));
    s.term = m_f.text(QStringLiteral("T2"));
    s.service = m_f.text(QStringLiteral("T5"));
    s.warrantyEnd = m_f.dateText(QStringLiteral("T16"));
    s.payment = m_f.text(QStringLiteral("T18"));
    s.note = m_f.text(QStringLiteral("T19"));
    s.closed = m_f.dateText(QStringLiteral("FE"));
    s.takenBack = m_f.dateText(QStringLiteral("RE"));
    s.warrantyDays = m_f.text(QStringLiteral("DI"));
    s.partLines = m_parts;
    s.serviceLines = m_services;
    s.history = m_f.text(QStringLiteral("T20"));
    // The state as read travels with the edited values, so that saveClosing has something to
    // compare the stored order with.
    s.loaded = m_loaded;
    return s;
}

// Fills in defaults, collects the sheet, writes it, then offers to post the total. If 123 was
// consulted and 124 is in the box, the two differ and nothing is stored. Defaults already written,
// such as the warranty date, stay in the form when a later check stops the save.
void Fechaos::save()
{
    // Acts on the order consulted: another number typed over it stores nothing.
    const QString shown = orderNumberText(m_f.text(QStringLiteral("CODIGO")));
    if (shown.isEmpty() || shown != m_consulted) {
        ui::prompter().message(kConsultBeforeSaving, ui::Icon::Warning, kCaption);
        return;
    }
    if (m_f.dateText(QStringLiteral("T16")).isEmpty()) m_f.setText(QStringLiteral("T16"), dates::today());
    if (m_f.text(QStringLiteral("T4")).trimmed().isEmpty()) {
        ui::prompter().message(kPositionRequired, ui::Icon::Warning, kCaption);
        m_tabs->setCurrentIndex(1);
        m_f.widget(QStringLiteral("T4"))->setFocus();
        return;
    }
    if (m_f.text(QStringLiteral("DI")).trimmed().isEmpty()) m_f.setText(QStringLiteral("DI"), QStringLiteral("0"));
    const auto sheet = shownSheet();
    if (!sheet) return;
    // Declared outside the lambda because saveChecked may call it more than once; what is used
    // afterwards is the result of the last attempt.
    ClosingSaved r;
    // An order changed at another station since the consultation is written over only on Yes.
    const bool written = ui::saveChecked(
        [&](bool overwrite) {
            // The cursor belongs to one attempt, so it is back to normal when saveChecked asks
            // whether to overwrite.
            ui::BusyCursor busy;
            r = saveClosing(*sheet, m_consulted, overwrite);
            // Tested before the general failure, so that a changed order leads to the overwrite
            // question and is not reported as an error.
            if (r.refusal == ClosingRefusal::Changed) return db::WriteOutcome::staleAs(db::Stale::Changed);
            if (!r.result) return db::WriteOutcome::failed(r.result);
            return db::WriteOutcome::written(sheet->number);
        },
        kCaption);
    if (!written) return;
    // The state just written becomes the new starting point. Without it, saving again without
    // consulting would compare with the order as it was before this save.
    m_loaded = r.saved;
    ui::settle(this);
    // The current position box follows the save: it takes O21 from the stored state or, when no
    // state came back, the position chosen on the sheet.
    m_f.setText(QStringLiteral("TEXT1"), r.saved ? r.saved->value(QStringLiteral("O21")) : sheet->newPosition);
    if (r.stockMoved) ui::prompter().message(kStockMoved, ui::Icon::Information, kCaption);
    ui::prompter().message(kClosingSaved, ui::Icon::Information, kCaption);
    if (ui::prompter().yesNo(kPostQuestion, kCaption) == ui::Answer::Yes) {
        // The posting screen may not be available, in which case the order is still saved and the
        // method goes on. Customer, order number and total are entered before the screen is shown.
        if (QWidget* fina = ui::createScreen(QString::fromLatin1(accounts::kFina), this)) {
            const QList<std::pair<const char*, QString>> values{
                {"D9", sheet->header.value("O1")}, {"D4", sheet->number}, {"D5", fmt::money(sheet->total)}};
            for (const auto& [field, value] : values) {
                // The target field may be a plain box or a combo, so it is looked for as one and
                // then as the other. A name found as neither is skipped.
                if (auto* e = fina->findChild<QLineEdit*>(QLatin1String(field))) e->setText(value);
                else if (auto* c = fina->findChild<QComboBox*>(QLatin1String(field))) c->setEditText(value);
            }
            ui::showScreen(fina, true);
        }
    }
    m_tabs->setCurrentIndex(0);
}

// Refuses in three steps: a number other than the one consulted, a number consulted without
// finding an order, and an answer other than Yes. The question comes last, so it is not asked when
// there is nothing to delete.
void Fechaos::remove()
{
    const QString shown = orderNumberText(m_f.text(QStringLiteral("CODIGO")));
    if (shown.isEmpty() || shown != m_consulted) {
        ui::prompter().message(kConsultBeforeDeleting, ui::Icon::Warning, kCaption);
        return;
    }
    if (!m_found) {
        ui::prompter().message(kOrderNotFound, ui::Icon::Warning, kCaption);
        return;
    }
    if (ui::prompter().yesNo(kDeleteQuestion, kCaption) != ui::Answer::Yes) return;
    // The order as consulted: one saved or closed at another station since is not deleted.
    ClosingSaved r;
    const bool deleted = ui::actChecked(
        [&] {
            ui::BusyCursor busy;
            // Passes the state as read, or null if none was kept. The pointer leads into m_loaded,
            // so that must not be reset during the call.
            r = deleteOrder(shown, m_consulted, m_loaded ? &*m_loaded : nullptr);
            if (r.refusal == ClosingRefusal::Changed) return db::WriteOutcome::staleAs(db::Stale::Changed);
            return r.result ? db::WriteOutcome::written(shown) : db::WriteOutcome::failed(r.result);
        },
        kCaption);
    if (!deleted) return;
    ui::prompter().message(kDeleted, ui::Icon::Information, kCaption);
    // The order is gone, so the number is cleared too; m_consulted then no longer names it.
    limpa();
}

// The prints get the values on the screen, including edits not saved yet, because the sheet comes
// from shownSheet and not from a new read.
void Fechaos::reports()
{
    if (!ui::hasScreen(kPrintMenu)) {
        ui::openScreen(kPrintMenu, true, this);  // says it is not available yet
        return;
    }
    auto sheet = shownSheet();
    if (!sheet) return;
    // Only the order consulted goes to the prints; a number typed after it is none.
    if (sheet->number != m_consulted || !m_found) sheet->number.clear();
    QWidget* menu = ui::createScreen(kPrintMenu, this);
    // The sheet has to be handed over before the menu is shown, so that the data is there when the
    // operator picks a print.
    handClosingSheet(menu, *sheet);
    ui::showScreen(menu, true);
}

} // namespace service

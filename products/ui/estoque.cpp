#include "products/ui/estoque.h"
#include "common/ui/leaving.h"

#include "products/core/listing.h"
#include "products/core/quotations.h"
#include "registries/core/people.h"
#include "shell/core/picklists.h"

#include "common/dates.h"
#include "common/core/keyfilters.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace products {

namespace {

const QString kZero = QStringLiteral("0,00");

const QMap<QString, QString>& hints()
{
    static const QMap<QString, QString> h{
        {"E1", " INICIE DIGITANDO O CÓDIGO DO PRODUTO E TECLE [ENTER]."},
        {"E2", " DIGITE O CÓDIGO DO FORNECEDOR PARA ESTE PRODUTO E TECLE [ENTER]."},
        {"E3", " FAÇA A LEITURA DO CÓDIGO DE BARRA DO PRODUTO E TECLE [ENTER]."},
        {"E4", " DIGITE A DATA DO CADASTRO DO PRODUTO E TECLE [ENTER]."},
        {"E5", " DIGITE A DESCRIÇÃO DO PRODUTO E TECLE [ENTER]."},
        {"E6", " DIGITE OU SELECIONE A UNIDADE. PARA CADASTRAR NOVA UNIDADE, CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"E7", " DIGITE OU SELECIONE A MARCA. PARA CADASTRAR NOVA MARCA, CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"E8", " DIGITE O VALOR DE CUSTO INICIAL E TECLE [ENTER]."},
        {"E9", " DIGITE A CLASSIFICAÇÃO FISCAL."},
        {"E10", " VALOR DO IPI, TECLE [ENTER]."},
        {"E11", " DIGITE A PORCENTAGEM DO FRETE  E TECLE [ENTER]."},
        {"E12", " VALOR DO FRETE, TECLE [ENTER]."},
        {"E13", " DIGITE A PORCENTAGEM DOS ENCARGOS E TECLE [ENTER]."},
        {"E14", " VALOR DOS ENCARGOS, TECLE [ENTER]."},
        {"E15", " DIGITE A PORCENTAGEM DE OUTROS E TECLE [ENTER]."},
        {"E16", " VALOR DOS OUTROS, TECLE [ENTER]."},
        {"E17", " DIGITE A PORCENTAGEM DA COMISSÃO E TECLE [ENTER]."},
        {"E18", " VALOR DA COMISSÃO, TECLE [ENTER]."},
        {"E19", " VALOR DO CUSTO FINAL, TECLE [ENTER]."},
        {"e20", " DIGITE A PORCENTAGEM DA MARGEM DE LUCRO E TECLE [ENTER]."},
        {"e21", " VALOR DO LUCRO, TECLE [ENTER]."},
        {"E22", " VALOR DE VENDA, TECLE [ENTER]."},
        {"E23", " DIGITE A MOEDA E TECLE [ENTER]."},
        {"E24", " DIGITE O LOCAL ONDE SE ENCONTRA O PRODUTO E TECLE [ENTER]."},
        {"E25", " DIGITE A QUANTIDADE MÍNIMA DE ESTOQUE DO PRODUTO E TECLE [ENTER]."},
        {"E26", " DIGITE OU SELECIONE O GRUPO. PARA CADASTRAR NOVO GRUPO, CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"E27", " DIGITE AS OBSERVAÇÕES DO PRODUTO E CLIQUE NO BOTÃO [INCLUIR]. PARA SAIR DESTE CAMPO TECLE [Tab]."},
        {"E28", " MARQUE AQUI, PARA TER ESTE PRODUTO NA TABELA DE PREÇOS."},
        {"E29", " DIGITE O NOME DA FOTO DO PRODUTO (BMP) E TECLE [ENTER]."},
        {"P5", " SELECIONE O FORNECEDOR E TECLE [ENTER]."},
        {"P8", " DIGITE O VALOR DE COMPRA DO PRODUTO E TECLE [ENTER]."},
        {"P9", " DIGITE O PRAZO DE ENTREGA DO PRODUTO E TECLE [ENTER]."},
        {"P10", " DIGITE A CONDIÇÃO DE PAGAMENTO DO PRODUTO E TECLE [ENTER]."}};
    return h;
}

// Screen control of each record field (the margin boxes are spelt in lower case).
QString controlOf(const QString& field)
{
    if (field == QLatin1String("CODIGO")) return QStringLiteral("E1");
    if (field == QLatin1String("E20")) return QStringLiteral("e20");
    if (field == QLatin1String("E21")) return QStringLiteral("e21");
    return field;
}

const QStringList kAmountFields{"E8",  "E9",  "E10", "E11", "E12", "E13", "E14", "E15", "E16", "E17",
                                "E18", "E19", "e20", "e21", "E22", "G1",  "G2"};

QTableWidget* grid(QWidget* parent, const QString& name, const QStringList& headers)
{
    QTableWidget* g = ui::listGrid(parent, name, headers);
    g->horizontalHeader()->setStretchLastSection(false);
    return g;
}

void appendRow(QTableWidget* g, const QStringList& cells)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < cells.size(); ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
}

QString cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

QString quantity3(double q) { return fmt::number(q, QStringLiteral("#,##0.000")); }

} // namespace

ESTOQUE::ESTOQUE(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ESTOQUE"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    auto* root = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);
    auto* bar = new QHBoxLayout;
    const QList<std::tuple<QString, QString, QString, std::function<void()>>> commands{
        {"Command27", "Grava", "Grava ", [this] { grava(); }},
        {"Command26", "Novo", "Novo   ", [this] { limpa(); }},
        {"Command25", "Apaga", "Apaga ", [this] { apaga(); }},
        {"Command23", "Relatórios", "Relatórios", [this] {
             if (ui::hasScreen(QStringLiteral("IMPEESTO"))) ui::openScreen(QStringLiteral("IMPEESTO"), true, this);
         }},
        {"Command37", "Reajustes", "Reajustes", [this] { openReadjustment(); }},
        {"Command3", "Volta", "Volta", [this] { close(); }}};
    for (const auto& [name, caption, menuText, run] : commands) {
        auto* b = button(this, name, caption);
        connect(b, &QPushButton::clicked, this, run);
        bar->addWidget(b);
        connect(menu->addAction(menuText), &QAction::triggered, this, run);
    }
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("STATUS:"), this));
    auto* status = combo(QStringLiteral("ST"), false);
    status->addItems({QStringLiteral("ATIVO"), QStringLiteral("INATIVO")});
    status->setEditText(QStringLiteral("ATIVO"));
    bar->addWidget(status);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("NAVEGADOR:"), this));
    const QList<std::tuple<QString, QString, std::function<void()>>> moves{
        {"Command9", "|<", [this] { first(); }},
        {"Command10", "<", [this] { previous(); }},
        {"Command11", ">", [this] { next(); }},
        {"Command12", ">|", [this] { last(); }}};
    for (const auto& [name, caption, run] : moves) {
        auto* b = button(this, name, caption);
        connect(b, &QPushButton::clicked, this, run);
        bar->addWidget(b);
    }
    bar->addStretch();
    root->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    const QStringList tabNames{QStringLiteral("&Cadastro do Produto"), QStringLiteral("Fornecedor(es) do Produto "),
                               QStringLiteral("Composição"), QStringLiteral("Pesquisa")};
    QList<QWidget*> tabs;
    for (const QString& t : tabNames) {
        tabs << new QWidget(m_tabs);
        m_tabs->addTab(tabs.last(), t);
    }
    root->addWidget(m_tabs, 1);

    // Fields that are cleared, loaded and saved with the record but never shown.
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("hiddenPanel"));
    auto* hiddenLayout = new QHBoxLayout(hidden);
    for (const char* n : {"S2", "S3", "S4", "S5", "S6"}) hiddenLayout->addWidget(box(n));
    hiddenLayout->addWidget(amountBox(QStringLiteral("E9")));
    hiddenLayout->addWidget(amountBox(QStringLiteral("E16")));
    auto* nn = box(QStringLiteral("NN"));
    hiddenLayout->addWidget(nn);
    m_company = new QLabel(hidden);
    m_company->setObjectName(QStringLiteral("NOME"));
    hiddenLayout->addWidget(m_company);
    hidden->hide();
    root->addWidget(hidden);

    buildFirstTab(tabs[0]);
    buildQuotationTab(tabs[1]);
    buildCompositionTab(tabs[2]);
    buildListingTab(tabs[3]);

    auto* bottom = new QHBoxLayout;
    m_hint = new QLineEdit(this);
    m_hint->setObjectName(QStringLiteral("BARRA"));
    m_hint->setReadOnly(true);
    m_hint->setFocusPolicy(Qt::NoFocus);
    m_hint->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: #C0C0C0; }"));
    bottom->addWidget(m_hint, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("tn"));
    bottom->addWidget(m_count);
    root->addLayout(bottom);

    // Opening: lists, defaults, code mode, company name.
    setText(QStringLiteral("E30"), QStringLiteral("0"));
    setText(QStringLiteral("E25"), QStringLiteral("0"));
    for (const QString& f : kAmountFields) setText(f, kZero);
    setText(QStringLiteral("P8"), kZero);
    setText(QStringLiteral("VC"), kZero);
    m_partsTotal->setText(kZero);
    ui::setDateText(box(QStringLiteral("E4")), dates::today());
    m_detailName->addItems(detailNames());
    fillSuppliers();
    fillPickLists();
    fillProductLists();
    m_codeMode->setEditText(codeMode());
    m_company->setText(companyName());
    proposeCode();

    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString&) { fillPickLists(); });

    // Enter walks from field to field; the small buttons beside the fields are for the mouse.
    for (const char* n : {"Command30", "Command4", "Command31", "Command6", "Command2", "Command8", "Command13",
                          "Command24", "Command7", "Command5", "Command9", "Command10", "Command11", "Command12"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(n))) b->setFocusPolicy(Qt::NoFocus);

    ui::installFieldBehaviour(this);
    // Our handlers run before the shared ones (the last filter installed sees events first).
    for (QWidget* w : m_fields) w->installEventFilter(this);
    m_notes->setProperty("oticaEnterKeepsLine", true);
    resize(980, 680);
    ui::centreOnShow(this);
}

QLineEdit* ESTOQUE::box(const QString& name)
{
    if (auto* existing = qobject_cast<QLineEdit*>(m_fields.value(name))) return existing;
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    m_fields[name] = b;
    return b;
}

QLineEdit* ESTOQUE::amountBox(const QString& name)
{
    QLineEdit* b = box(name);
    // The decimal-comma filter only: what an empty box becomes is decided on leaving, here.
    ui::moneyBox(b, true);
    return b;
}

QComboBox* ESTOQUE::combo(const QString& name, bool typeAhead)
{
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setMaxVisibleItems(20);
    if (typeAhead) ui::comboTypeAhead(c);
    m_fields[name] = c;
    return c;
}

QString ESTOQUE::text(const QString& name) const
{
    QWidget* w = m_fields.value(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (name == QLatin1String("E27")) return m_notes->toPlainText();
    return {};
}

void ESTOQUE::setText(const QString& name, const QString& value)
{
    QWidget* w = m_fields.value(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (le->inputMask().isEmpty()) le->setText(value);
        else ui::setDateText(le, value);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        cb->setEditText(value);
    } else if (name == QLatin1String("E27")) {
        m_notes->setPlainText(value);
    }
}

void ESTOQUE::hint(const QString& name)
{
    const auto it = hints().constFind(name);
    if (it != hints().constEnd()) m_hint->setText(*it);
}

void ESTOQUE::buildFirstTab(QWidget* tab)
{
    auto* grid = new QGridLayout(tab);
    int row = 0;
    auto add = [&](int col, const QString& caption, QWidget* w, QList<QWidget*> extra = {}) {
        grid->addWidget(new QLabel(caption, tab), row, col);
        if (extra.isEmpty()) {
            grid->addWidget(w, row, col + 1);
        } else {
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            for (QWidget* e : extra) h->addWidget(e);
            grid->addLayout(h, row, col + 1);
        }
    };

    // Left column: identification.
    auto* code = combo(QStringLiteral("E1"), false);
    auto* codeSearch = button(tab, "Command30", "?", "Busca pelo campo ao lado.");
    auto* codeOrder = button(tab, "Command4", "<", "Coloca em ordem de código");
    connect(codeSearch, &QPushButton::clicked, this, [this] {
        m_lastLookedUp.clear();
        codeLeft();
    });
    connect(codeOrder, &QPushButton::clicked, this, [this] { codesInCodeOrder(); });
    add(0, "CÓDIGO:", code, {codeSearch, codeOrder});
    ++row;
    auto* supplierCodeSearch = button(tab, "Command31", "?", "Busca pelo campo ao lado.");
    connect(supplierCodeSearch, &QPushButton::clicked, this, [this] { findBySupplierCode(); });
    add(0, "CÓD. FORNECEDOR:", box("E2"), {supplierCodeSearch});
    ++row;
    auto* barcodeSearch = button(tab, "Command6", "?", "Busca pelo campo ao lado.");
    connect(barcodeSearch, &QPushButton::clicked, this, [this] { findByBarcode(); });
    add(0, "CÓD. BARRA:", box("E3"), {barcodeSearch});
    ++row;
    QLineEdit* date = box("E4");
    ui::periodBox(date);
    add(0, "DATA CADASTRO:", date);
    ++row;
    auto* description = combo(QStringLiteral("E5"), false);
    auto* descriptionSearch = button(tab, "Command2", "?", "Busca pelo campo ao lado.");
    connect(descriptionSearch, &QPushButton::clicked, this, [this] { descriptionLeft(); });
    add(0, "DESCRIÇÃO:", description, {descriptionSearch});
    ++row;
    auto* unitList = button(tab, "Command8", "...");
    connect(unitList, &QPushButton::clicked, this, [this] { openPickEditor(QStringLiteral("CADASTRO DE UNIDADE")); });
    add(0, "UNIDADE:", combo("E6", true), {unitList});
    ++row;
    auto* brandList = button(tab, "Command13", "...");
    connect(brandList, &QPushButton::clicked, this, [this] { openPickEditor(QStringLiteral("CADASTRO DE MARCA")); });
    add(0, "MARCA:", combo("E7", true), {brandList});
    ++row;
    auto* labelList = button(tab, "Command24", "...");
    connect(labelList, &QPushButton::clicked, this, [this] { openPickEditor(QStringLiteral("CADASTRO DE GRIFE")); });
    add(0, "GRIFE:", combo("K2", true), {labelList});
    ++row;
    auto* groupList = button(tab, "Command7", "...");
    connect(groupList, &QPushButton::clicked, this, [this] { openPickEditor(QStringLiteral("CADASTRO DE GRUPO")); });
    add(0, "GRUPO:", combo("E26", true), {groupList});
    ++row;
    add(0, "FORNECEDOR:", combo("K1", true));
    ++row;
    auto* currency = combo("E23", false);
    currency->addItems({QStringLiteral("REAL"), QStringLiteral("DÓLAR")});
    currency->setEditText(QString());
    add(0, "MOEDA:", currency);
    ++row;
    add(0, "LOCAL:", box("E24"));
    ++row;
    add(0, "ESTOQUE MÍNIMO:", amountBox("E25"));
    ++row;
    add(0, "ESTOQUE ATUAL..................", amountBox("E30"));
    ++row;
    m_inTable = new QCheckBox(QStringLiteral("INCLUIR NA TABELA DE PREÇOS"), tab);
    m_inTable->setObjectName(QStringLiteral("E28"));
    m_fields["E28"] = m_inTable;
    grid->addWidget(m_inTable, row, 1);
    ++row;
    auto* site = combo("S1", false);
    site->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    site->setEditText(QString());
    add(0, "VAI PARA O SITE?:", site);
    ++row;
    auto* photoButton = button(tab, "Command5", "...", "Localiza foto");
    connect(photoButton, &QPushButton::clicked, this, [this] { choosePhoto(); });
    auto* see = new QLabel(QStringLiteral("VER"), tab);
    see->setObjectName(QStringLiteral("Label4"));
    see->setCursor(Qt::PointingHandCursor);
    see->installEventFilter(this);
    add(0, "FOTO:", box("E29"), {photoButton, see});
    ++row;
    m_photo = new QLabel(tab);
    m_photo->setObjectName(QStringLiteral("IMG1"));
    m_photo->setFixedSize(160, 120);
    m_photo->setScaledContents(true);
    m_photo->setFrameShape(QFrame::Box);
    grid->addWidget(m_photo, row, 1, 3, 1);

    // Right column: the price chain.
    row = 0;
    const QList<QPair<QString, QString>> chainRows{
        {"E8", "VLR. CUSTO INICIAL........."}, {"E11", "FRETE............................."},
        {"E12", "VALOR DO FRETE"},              {"E13", "ENCARGOS........................."},
        {"E14", "VALOR DOS ENCARGOS"},          {"E15", "IPI / ICMS........................."},
        {"E17", "COMISSÃO......................."}, {"E19", "VLR. CUSTO FINAL........"},
        {"e20", "MARGEM DE LUCRO......."},      {"e21", "VALOR DO LUCRO"},
        {"E22", "VLR. VENDA  - 1.................................."}, {"G1", "% SOBRE O CUSTO FINAL - 2"},
        {"E18", "VLR. VENDA  - 2............"}, {"G2", "% SOBRE O CUSTO FINAL - 3"},
        {"E10", "VLR. VENDA  - 3............."}};
    for (const auto& [name, caption] : chainRows) {
        add(3, caption, amountBox(name));
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("OBSERVAÇÕES:"), tab), row, 3);
    m_notes = new QPlainTextEdit(tab);
    m_notes->setObjectName(QStringLiteral("E27"));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setTabChangesFocus(true);
    m_fields["E27"] = m_notes;
    grid->addWidget(m_notes, row, 4, 2, 1);
    row += 2;

    grid->addWidget(new QLabel(QStringLiteral("DETALHES DO PRODUTO:"), tab), row, 3);
    m_detailName = new QComboBox(tab);
    m_detailName->setObjectName(QStringLiteral("Combo1"));
    ui::comboTypeAhead(m_detailName);
    auto* addDetailButton = button(tab, "Command28", "< Lança");
    connect(addDetailButton, &QPushButton::clicked, this, [this] { addDetail(); });
    auto* h = new QHBoxLayout;
    h->addWidget(m_detailName, 1);
    h->addWidget(addDetailButton);
    grid->addLayout(h, row, 4);
    ++row;
    m_details = products::grid(tab, QStringLiteral("Grid5"), {QStringLiteral("Detalhe")});
    m_details->horizontalHeader()->setStretchLastSection(true);
    connect(m_details, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { m_details->removeRow(r); });
    grid->addWidget(m_details, row, 3, 3, 2);
}

void ESTOQUE::buildQuotationTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    v->addWidget(new QLabel(QStringLiteral("FORNECEDORES PARA COTAÇÃO DO PRODUTO"), tab));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("CÓDIGO DO PRODUTO:"), tab), 0, 0);
    g->addWidget(box("P1"), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO DO PRODUTO:"), tab), 0, 2);
    g->addWidget(box("P2"), 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("FORNECEDOR:"), tab), 1, 0);
    g->addWidget(combo("P5", true), 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("TELEFONE:"), tab), 1, 4);
    g->addWidget(box("P6"), 1, 5);
    g->addWidget(new QLabel(QStringLiteral("CONTATO:"), tab), 2, 0);
    g->addWidget(box("P7"), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("VLR.COMPRA:"), tab), 2, 2);
    g->addWidget(amountBox("P8"), 2, 3);
    g->addWidget(new QLabel(QStringLiteral("PRAZO ENTR."), tab), 2, 4);
    g->addWidget(box("P9"), 2, 5);
    g->addWidget(new QLabel(QStringLiteral("COND.PGTO:"), tab), 3, 0);
    g->addWidget(box("P10"), 3, 1, 1, 3);
    auto* post = button(tab, "Command14", "< Lança");
    connect(post, &QPushButton::clicked, this, [this] { postQuotation(); });
    g->addWidget(post, 3, 5);
    v->addLayout(g);
    m_quotes = grid(tab, QStringLiteral("Grid1"),
                    {"Data", "Fornecedor", "Telefone", "Contato", "Vlr.Compra", "P.E.", "Cond.Pagto.", "Controle"});
    const int widths[] = {1000, 3500, 1000, 1500, 1000, 1500, 2500, 1000};
    for (int i = 0; i < 8; ++i) m_quotes->setColumnWidth(i, widths[i] / 15);
    connect(m_quotes, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeQuotation(r); });
    v->addWidget(m_quotes, 1);
}

void ESTOQUE::buildCompositionTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    v->addWidget(new QLabel(QStringLiteral("COMPOSIÇÃO DO PRODUTO"), tab));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("FORNECEDOR:"), tab), 0, 0);
    g->addWidget(combo("XF", true), 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("CÓDIGO:"), tab), 1, 0);
    g->addWidget(combo("C3", true), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO:"), tab), 1, 2);
    g->addWidget(combo("C4", true), 1, 3);
    g->addWidget(new QLabel(QStringLiteral("QUANT."), tab), 2, 0);
    // Digits and one comma, but left empty when left empty: Lança reads an empty quantity as 1.
    QLineEdit* quantity = box("C1");
    quantity->setAlignment(Qt::AlignRight);
    g->addWidget(quantity, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("UNIDADE:"), tab), 2, 2);
    g->addWidget(combo("C2", true), 2, 3);
    g->addWidget(new QLabel(QStringLiteral("VALOR:"), tab), 3, 0);
    g->addWidget(amountBox("VC"), 3, 1);
    auto* add = button(tab, "Command29", "< Lança");
    connect(add, &QPushButton::clicked, this, [this] { addComponent(); });
    g->addWidget(add, 3, 3);
    v->addLayout(g);
    m_parts = grid(tab, QStringLiteral("Grid3"),
                   {"Fornecedor", "Código", "Descrição", "Quant.", "Unidade", "Vlr.Unit.", "Vlr.Total"});
    m_parts->horizontalHeader()->setStretchLastSection(true);
    connect(m_parts, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeComponent(r); });
    v->addWidget(m_parts, 1);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("TOTAL:"), tab));
    m_partsTotal = new QLabel(tab);
    m_partsTotal->setObjectName(QStringLiteral("TG"));
    h->addWidget(m_partsTotal);
    h->addStretch();
    h->addWidget(new QLabel(QStringLiteral("CÓDIGO DO PRODUTO:"), tab));
    m_codeMode = new QComboBox(tab);
    m_codeMode->setObjectName(QStringLiteral("tr"));
    m_codeMode->setEditable(true);
    m_codeMode->setInsertPolicy(QComboBox::NoInsert);
    m_codeMode->addItems({kNoCode, kAutomaticCode});
    h->addWidget(m_codeMode);
    auto* saveMode = button(tab, "Command1", "<");
    connect(saveMode, &QPushButton::clicked, this, [this] { saveCodeMode(); });
    h->addWidget(saveMode);
    v->addLayout(h);
}

void ESTOQUE::buildListingTab(QWidget* tab)
{
    auto* h = new QHBoxLayout(tab);
    auto* left = new QVBoxLayout;
    const QList<std::tuple<QString, QString, ListFilter>> buttons{
        {"Command36", ">Todos                  ", ListFilter::All},
        {"Command34", "> Com estoque       ", ListFilter::WithStock},
        {"Command35", "> Estoque = 0        ", ListFilter::NoStock},
        {"Command33", "> Abaixo do mínimo", ListFilter::BelowMinimum}};
    for (const auto& [name, caption, filter] : buttons) {
        auto* b = button(tab, name, caption);
        const ListFilter f = filter;
        connect(b, &QPushButton::clicked, this, [this, f] { runListing(f); });
        left->addWidget(b);
    }
    left->addWidget(new QLabel(QStringLiteral("BUSCA POR CATEGORIA/GRUPO:"), tab));
    m_listGroup = new QComboBox(tab);
    m_listGroup->setObjectName(QStringLiteral("Combo2"));
    ui::comboTypeAhead(m_listGroup);
    auto* groupSearch = button(tab, "Command32", "?", "Busca pelo campo ao lado.");
    connect(groupSearch, &QPushButton::clicked, this, [this] {
        if (!m_listGroup->currentText().isEmpty()) runListing(ListFilter::Group);
    });
    auto* gh = new QHBoxLayout;
    gh->addWidget(m_listGroup, 1);
    gh->addWidget(groupSearch);
    left->addLayout(gh);
    left->addWidget(new QLabel(QStringLiteral("TOTAIS:"), tab));
    const QList<std::tuple<QLabel**, QString, QString>> totals{
        {&m_tn1, "tn1", "Estoque"}, {&m_tn2, "tn2", "Valor de custo"}, {&m_tn3, "tn3", "Valor de venda"}};
    for (const auto& [target, name, caption] : totals) {
        left->addWidget(new QLabel(caption, tab));
        *target = new QLabel(QStringLiteral("0"), tab);
        (*target)->setObjectName(name);
        left->addWidget(*target);
    }
    left->addStretch();
    h->addLayout(left);
    m_listing = new QTableView(tab);
    m_listing->setObjectName(QStringLiteral("Grid13"));
    // Read as the grid scrolls: a listing of every product never sits in memory whole.
    m_listingModel = new ui::PagedModel({"Estoque", "Código", "Descrição", "Custo final", "Venda", "Grupo", "Status"}, m_listing);
    m_listing->setModel(m_listingModel);
    m_listing->verticalHeader()->hide();
    m_listing->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listing->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listing->setColumnWidth(2, 260);
    ui::stripeGrid(m_listing);
    h->addWidget(m_listing, 1);
}

void ESTOQUE::fillPickLists()
{
    const QList<QPair<QString, QStringList>> lists{{"C12.Mdb", {"E6", "C2"}},
                                                   {"C13.Mdb", {"E7"}},
                                                   {"GG.Mdb", {"K2"}},
                                                   {"C14.Mdb", {"E26"}}};
    for (const auto& [file, names] : lists) {
        const QStringList entries = shell::pickList(file);
        for (const QString& n : names) {
            auto* c = qobject_cast<QComboBox*>(m_fields.value(n));
            const QString typed = c->currentText();
            c->clear();
            c->addItems(entries);
            c->setEditText(typed);
        }
        if (file == QLatin1String("C14.Mdb")) {
            const QString typed = m_listGroup->currentText();
            m_listGroup->clear();
            m_listGroup->addItems(entries);
            m_listGroup->setEditText(typed);
        }
    }
}

void ESTOQUE::fillProductLists()
{
    const CodeAndDescription lists = productLists();
    auto refill = [this](const QString& name, QStringListModel*& model, const QStringList& items) {
        auto* c = qobject_cast<QComboBox*>(m_fields.value(name));
        const QString typed = c->currentText();
        if (!model) {
            model = new QStringListModel(c);
            c->setModel(model);
        }
        model->setStringList(items);
        c->setEditText(typed);
    };
    refill(QStringLiteral("E1"), m_codeList, lists.codes);
    refill(QStringLiteral("E5"), m_descriptionList, lists.descriptions);
    refill(QStringLiteral("C3"), m_partCodeList, lists.codes);
    refill(QStringLiteral("C4"), m_partDescriptionList, lists.descriptions);
    m_count->setText(fmt::pad(productCount(), 5));
}

void ESTOQUE::fillSuppliers()
{
    const QStringList names = registries::supplierNames();
    for (const char* n : {"K1", "P5", "XF"}) {
        auto* c = qobject_cast<QComboBox*>(m_fields.value(n));
        const QString typed = c->currentText();
        c->clear();
        c->addItems(names);
        c->setEditText(typed);
    }
}

void ESTOQUE::proposeCode()
{
    m_proposedCode.clear();
    if (m_codeMode->currentText() != kAutomaticCode) return;
    m_proposedCode = nextAutomaticCode();
    setText(QStringLiteral("E1"), m_proposedCode);
}

void ESTOQUE::openReadjustment()
{
    ui::openScreen(QStringLiteral("reajuste"), true, this);
    // The readjustment rewrites prices: show the product as it is stored now.
    if (m_loaded && loadProduct(m_loadedCode)) {
        setText(QStringLiteral("E1"), m_loadedCode);
        BUSCA();
    }
}

void ESTOQUE::codesInCodeOrder()
{
    auto* c = qobject_cast<QComboBox*>(m_fields.value("E1"));
    c->setEditText(QString());
    m_codeList->setStringList(codesInOrder());
    c->setEditText(QString());
}

bool ESTOQUE::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj->objectName() == QLatin1String("Label4") && ev->type() == QEvent::MouseButtonRelease) {
        viewPhoto();
        return true;
    }
    if (ev->type() == QEvent::KeyPress && obj->objectName() == QLatin1String("C1")) {
        auto* le = static_cast<QLineEdit*>(obj);
        const QString typed = static_cast<QKeyEvent*>(ev)->text();
        if (!typed.isEmpty() && (typed[0].unicode() >= 32 || typed[0].unicode() == keys::kBackspace)) {
            const int k = keys::decimalKeyFilter(le->text(), typed[0].unicode() < 128 ? typed[0].unicode() : 0);
            if (k == keys::kNone) return true;
            if (k == keys::kComma && typed[0] != ',') {
                le->insert(QStringLiteral(","));
                return true;
            }
        }
    }
    if (auto* w = qobject_cast<QWidget*>(obj)) {
        if (ev->type() == QEvent::FocusIn) enteredField(w);
        else if (ui::isLeaving(ev)) leftField(w);
    }
    return QWidget::eventFilter(obj, ev);
}

void ESTOQUE::applyChain(void (*step)(ChainFields&))
{
    ChainFields f{text("E8"),  text("E11"), text("E12"), text("E13"), text("E14"), text("E19"), text("e20"),
                  text("e21"), text("E22"), text("G1"),  text("E18"), text("G2"),  text("E10")};
    step(f);
    const QList<QPair<QString, QString>> back{{"E8", f.e8},   {"E11", f.e11}, {"E12", f.e12}, {"E13", f.e13},
                                              {"E14", f.e14}, {"E19", f.e19}, {"e20", f.e20}, {"e21", f.e21},
                                              {"E22", f.e22}, {"G1", f.g1},   {"E18", f.e18}, {"G2", f.g2},
                                              {"E10", f.e10}};
    for (const auto& [name, value] : back)
        if (text(name) != value) setText(name, value);
}

void ESTOQUE::enteredField(QWidget* w)
{
    const QString name = w->objectName();
    hint(name);
    if (name == QLatin1String("E1")) ui::defaultCursor();
    else if (name == QLatin1String("E19")) applyChain(chain::enterE19);
    else if (name == QLatin1String("E22")) applyChain(chain::enterE22);
    else if (name == QLatin1String("E23") && text(name).isEmpty()) setText(name, QStringLiteral("REAL"));
}

void ESTOQUE::leftField(QWidget* w)
{
    const QString name = w->objectName();
    static const QMap<QString, void (*)(ChainFields&)> steps{
        {"E8", chain::leaveE8},   {"E11", chain::leaveE11}, {"E13", chain::leaveE13},
        {"E19", chain::leaveE19}, {"e20", chain::leaveE20}, {"E22", chain::leaveE22},
        {"G1", chain::leaveG1},   {"G2", chain::leaveG2}};
    if (auto step = steps.value(name)) {
        applyChain(step);
    } else if (kAmountFields.contains(name) || name == QLatin1String("P8") || name == QLatin1String("VC")) {
        if (text(name).trimmed().isEmpty()) setText(name, kZero);
    } else if (name == QLatin1String("E25") || name == QLatin1String("E30")) {
        if (text(name).trimmed().isEmpty()) setText(name, QStringLiteral("0"));
    } else if (name == QLatin1String("E23")) {
        const QString c = text(name);
        if (c != QLatin1String("REAL") && c != QStringLiteral("DÓLAR")) setText(name, QStringLiteral("REAL"));
    } else if (name == QLatin1String("E1")) {
        codeLeft();
    } else if (name == QLatin1String("E5")) {
        descriptionLeft();
    } else if (name == QLatin1String("P5")) {
        // A name not in the registry leaves a phone typed by hand.
        if (const auto phone = supplierPhone(text(name))) setText(QStringLiteral("P6"), *phone);
    } else if (name == QLatin1String("C3")) {
        componentCodeLeft();
    } else if (name == QLatin1String("C4")) {
        componentDescriptionLeft();
    }
}

void ESTOQUE::codeLeft()
{
    const QString typed = text(QStringLiteral("E1"));
    if (typed.isEmpty() || typed == m_lastLookedUp) return;
    const QString found = findCode(typed);
    if (!found.isEmpty()) setText(QStringLiteral("E1"), found);
    BUSCA();
}

void ESTOQUE::descriptionLeft()
{
    setText(QStringLiteral("P2"), text(QStringLiteral("E5")));
    const QString d = text(QStringLiteral("E5"));
    if (d.isEmpty()) return;
    const QString found = findByDescription(d);
    if (found.isEmpty() || found == m_lastLookedUp) return;
    setText(QStringLiteral("E1"), found);
    BUSCA();
}

void ESTOQUE::findBySupplierCode()
{
    const QString c = text(QStringLiteral("E2"));
    if (c.isEmpty()) return;
    const QString found = products::findBySupplierCode(c);
    if (!found.isEmpty()) setText(QStringLiteral("E1"), found);
    BUSCA();
}

void ESTOQUE::findByBarcode()
{
    const QString c = text(QStringLiteral("E3"));
    if (c.isEmpty()) return;
    const QString found = products::findByBarcode(c);
    if (!found.isEmpty()) setText(QStringLiteral("E1"), found);
    BUSCA();
}

void ESTOQUE::first()
{
    const QString c = firstCode();
    if (!c.isEmpty()) setText(QStringLiteral("E1"), c);
    BUSCA();
}

void ESTOQUE::last()
{
    const QString c = lastCode();
    if (!c.isEmpty()) setText(QStringLiteral("E1"), c);
    BUSCA();
}

void ESTOQUE::previous()
{
    const QString current = text(QStringLiteral("E1"));
    if (current.isEmpty()) return;
    const QString found = findCode(current);
    if (!found.isEmpty()) {
        const QString before = codeBefore(found);
        if (before.isEmpty()) return;
        setText(QStringLiteral("E1"), before);
    }
    BUSCA();
}

void ESTOQUE::next()
{
    const QString current = text(QStringLiteral("E1"));
    if (current.isEmpty()) return;
    const QString found = findCode(current);
    if (found.isEmpty()) {
        first();
        return;
    }
    const QString after = codeAfter(found);
    if (after.isEmpty()) return;
    setText(QStringLiteral("E1"), after);
    BUSCA();
}

void ESTOQUE::loadGrids(const QString& code)
{
    m_components = loadComposition(code);
    m_parts->setRowCount(0);
    m_total = Money();
    for (const Component& c : m_components) {
        appendRow(m_parts, {c.supplier, c.code, c.description, quantity3(c.quantity), c.unit, c.value.toString(),
                            c.lineValue.toString()});
        m_total += c.lineValue;
    }
    m_partsTotal->setText(m_components.isEmpty() ? QStringLiteral("0") : m_total.toString());
    m_details->setRowCount(0);
    for (const QString& d : loadDetails(code)) appendRow(m_details, {d});
}

void ESTOQUE::BUSCA()
{
    const QString code = text(QStringLiteral("E1"));
    loadGrids(code);
    m_quotes->setRowCount(0);
    setText(QStringLiteral("P1"), code);
    setText(QStringLiteral("P2"), text(QStringLiteral("E5")));
    if (const auto p = loadProduct(code)) {
        for (const QString& f : productFields()) {
            if (f == QLatin1String("E28") || f == QLatin1String("NOME")) continue;
            setText(controlOf(f), p->value(f));
        }
        const QString inTable = p->value(QStringLiteral("E28"));
        if (inTable == QLatin1String("S")) m_inTable->setChecked(true);
        else if (inTable == QLatin1String("N")) m_inTable->setChecked(false);
        setText(QStringLiteral("P1"), p->code());
        setText(QStringLiteral("P2"), p->value(QStringLiteral("E5")));
        m_loaded = true;
        m_loadedCode = p->code();
        m_loadedStock = p->value(QStringLiteral("E30"));
        m_loadedFields = p->loadedFields;
    }
    m_lastLookedUp = text(QStringLiteral("E1"));
    loadQuotationGrid(text(QStringLiteral("E1")));
    showPhoto();
}

void ESTOQUE::loadQuotationGrid(const QString& code)
{
    m_quotes->setRowCount(0);
    for (const Quotation& q : loadQuotations(code))
        appendRow(m_quotes, {dates::toDisplay(q.date), q.supplier, q.phone, q.contact, q.value.format("###,###.00"),
                             q.delivery, q.condition, q.number});
}

void ESTOQUE::showPhoto()
{
    const QString path = photoPath(text(QStringLiteral("E29")));
    QPixmap pic;
    if (!path.isEmpty() && QFileInfo::exists(path)) pic.load(path);
    m_photo->setPixmap(pic);
}

QString ESTOQUE::photoName() const { return text(QStringLiteral("E29")); }

void ESTOQUE::choosePhoto()
{
    QString filter = QStringLiteral("Imagens (");
    for (const QByteArray& f : QImageReader::supportedImageFormats()) filter += QStringLiteral("*.%1 ").arg(QString::fromLatin1(f));
    filter = filter.trimmed() + ')';
    const QString chosen = ui::prompter().openFile(QStringLiteral("Localiza foto"), filter);
    if (chosen.isEmpty()) return;
    const QString name = importPhoto(chosen);
    setText(QStringLiteral("E29"), name.isEmpty() ? QFileInfo(chosen).fileName().trimmed() : name);
    if (name.isEmpty()) {
        QPixmap pic;
        pic.load(chosen);
        m_photo->setPixmap(pic);
    } else {
        showPhoto();
    }
}

void ESTOQUE::viewPhoto()
{
    if (text(QStringLiteral("E29")).isEmpty()) return;
    ui::showScreen(new FrmImg(photoPath(text(QStringLiteral("E29"))), this), true);
}

void ESTOQUE::openPickEditor(const QString& caption)
{
    if (!ui::hasScreen(QStringLiteral("CC4"))) return;
    ui::hourglassCursor();
    QWidget* editor = ui::createScreen(QStringLiteral("CC4"), this);
    if (!editor) {
        ui::defaultCursor();
        return;
    }
    if (auto* tt = editor->findChild<QLabel*>(QStringLiteral("TT"))) tt->setText(caption);
    ui::showScreen(editor, true);
    ui::defaultCursor();
    fillPickLists();
}

Product ESTOQUE::screenProduct() const
{
    Product p;
    for (const QString& f : productFields()) p.fields[f] = text(controlOf(f));
    p.fields[QStringLiteral("E28")] = m_inTable->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    p.fields[QStringLiteral("NOME")] = m_company->text();
    for (int r = 0; r < m_details->rowCount(); ++r) p.details << cell(m_details, r, 0);
    p.composition = m_components;
    p.loaded = m_loaded;
    p.loadedCode = m_loadedCode;
    p.loadedStock = m_loadedStock;
    p.loadedFields = m_loadedFields;
    p.proposedCode = m_proposedCode;
    return p;
}

void ESTOQUE::grava()
{
    ui::leaveFocusedField(this);
    if (text(QStringLiteral("E23")).isEmpty()) setText(QStringLiteral("E23"), QStringLiteral("REAL"));
    if (text(QStringLiteral("E1")).isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Código do Produto], não pode ficar em branco."));
        m_fields.value("E1")->setFocus();
        return;
    }
    if (text(QStringLiteral("E5")).isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Descrição do Produto], não pode ficar em branco."));
        m_fields.value("E5")->setFocus();
        return;
    }
    Product p = screenProduct();
    ProductSave r;
    for (;;) {
        r = saveProduct(p);
        if (r.ask == ProductSave::Ask::Nothing) break;
        // No writes nothing and keeps the screen as typed.
        if (ui::prompter().yesNoDefaultNo(r.message) != ui::Answer::Yes) return;
        if (r.ask == ProductSave::Ask::ReplaceOther) p.replaceConfirmed = true;
        else p.overwriteConfirmed = true;
    }
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    if (r.code != text(QStringLiteral("E1"))) setText(QStringLiteral("E1"), r.code);
    m_proposedCode.clear();
    // Show the quantity now stored, which other documents may have moved meanwhile.
    if (const auto stored = loadProduct(r.code)) {
        setText(QStringLiteral("E30"), stored->value(QStringLiteral("E30")));
        m_loaded = true;
        m_loadedCode = stored->code();
        m_loadedStock = stored->value(QStringLiteral("E30"));
        m_loadedFields = stored->loadedFields;
        m_lastLookedUp = text(QStringLiteral("E1"));
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
}

void ESTOQUE::apaga()
{
    if (text(QStringLiteral("E5")).isEmpty()) {
        ui::prompter().message(QStringLiteral("Realize a consulta, para depois apagar."));
        m_fields.value("E5")->setFocus();
        return;
    }
    if (!ui::confirm(QStringLiteral("Deseja realmente apagar este produto?"))) return;
    const db::Result r = deleteProduct(text(QStringLiteral("E1")));
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
    limpa();
}

void ESTOQUE::limpa()
{
    for (const char* n : {"K1", "K2"}) setText(n, QString());
    m_photo->setPixmap(QPixmap());
    m_parts->setRowCount(0);
    m_components.clear();
    m_total = Money();
    m_partsTotal->setText(kZero);
    m_details->setRowCount(0);
    m_quotes->setRowCount(0);
    setText(QStringLiteral("ST"), QStringLiteral("ATIVO"));
    for (const char* n : {"S1", "S2", "S3", "S4", "S5", "S6", "P1", "P2", "P5", "P6", "P7", "P9", "P10"})
        setText(n, QString());
    for (const char* n : {"P8", "G1", "G2"}) setText(n, kZero);
    fillProductLists();
    ui::defaultCursor();
    for (const char* n : {"E1", "E2", "E3", "E5", "E6", "E7", "E29", "E23", "E24", "E26", "E27"}) setText(n, QString());
    ui::setDateText(box(QStringLiteral("E4")), dates::today());
    for (const QString& f : kAmountFields)
        if (f != QLatin1String("G1") && f != QLatin1String("G2")) setText(f, kZero);
    setText(QStringLiteral("E25"), QStringLiteral("0"));
    setText(QStringLiteral("E30"), QStringLiteral("0"));
    m_inTable->setChecked(false);
    m_loaded = false;
    m_loadedCode.clear();
    m_loadedStock.clear();
    m_loadedFields.clear();
    m_lastLookedUp.clear();
    proposeCode();
    m_fields.value("E1")->setFocus();
}

void ESTOQUE::postQuotation()
{
    if (text(QStringLiteral("P5")).isEmpty()) {
        m_fields.value("P5")->setFocus();
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirma lançamento?"))) return;
    Quotation q;
    q.productCode = text(QStringLiteral("P1"));
    q.product = text(QStringLiteral("P2"));
    q.supplier = text(QStringLiteral("P5"));
    q.phone = text(QStringLiteral("P6"));
    q.contact = text(QStringLiteral("P7"));
    q.value = readAmount(text(QStringLiteral("P8"))).value_or(Money());
    q.delivery = text(QStringLiteral("P9"));
    q.condition = text(QStringLiteral("P10"));
    const PostResult r = products::postQuotation(q);
    if (!r.result.ok) {
        ui::prompter().message(r.result.message, ui::Icon::Warning);
        return;
    }
    // A number taken by another station meanwhile stored nothing: no line may pretend otherwise.
    if (!r.stored) {
        ui::notDone();
        return;
    }
    setText(QStringLiteral("NN"), q.number);
    appendRow(m_quotes, {dates::today(), q.supplier, q.phone, q.contact, q.value.toString(), q.delivery,
                         q.condition, q.number});
    for (const char* n : {"P5", "P6", "P7", "P9", "P10"}) setText(n, QString());
    setText(QStringLiteral("P8"), kZero);
    m_fields.value("P5")->setFocus();
}

void ESTOQUE::removeQuotation(int row)
{
    if (row < 0) return;
    const db::Result r = deleteQuotation(cell(m_quotes, row, 7));
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    m_quotes->removeRow(row);
}

void ESTOQUE::addDetail()
{
    const QString d = m_detailName->currentText();
    if (d.isEmpty()) return;
    appendRow(m_details, {d});
    m_detailName->setEditText(QString());
    m_detailName->setFocus();
}

void ESTOQUE::addComponent()
{
    const auto c = makeComponent(text("XF"), text("C3"), text("C4"), text("C1"), text("C2"), text("VC"));
    if (!c) {
        ui::prompter().message(QStringLiteral("Quantidade ou valor inválido."), ui::Icon::Warning);
        return;
    }
    m_components << *c;
    appendRow(m_parts, {c->supplier, c->code, c->description, quantity3(c->quantity), c->unit, c->value.toString(),
                        c->lineValue.toString()});
    m_total += *readAmount(text("VC")) * c->quantity;
    m_partsTotal->setText(m_total.toString());
    setText(QStringLiteral("VC"), kZero);
    setText(QStringLiteral("C1"), QStringLiteral("0"));
    for (const char* n : {"XF", "C2", "C3", "C4"}) setText(n, QString());
    m_fields.value("XF")->setFocus();
}

void ESTOQUE::removeComponent(int row)
{
    if (row < 0 || row >= m_components.size()) return;
    m_total -= m_components[row].lineValue;
    m_partsTotal->setText(m_total.toString());
    m_components.removeAt(row);
    m_parts->removeRow(row);
}

void ESTOQUE::componentCodeLeft()
{
    if (const auto c = componentByCode(text(QStringLiteral("C3")))) {
        setText(QStringLiteral("C4"), c->description);
        setText(QStringLiteral("C2"), c->unit);
        setText(QStringLiteral("VC"), c->cost);
    }
}

void ESTOQUE::componentDescriptionLeft()
{
    if (const auto c = componentByDescription(text(QStringLiteral("C4")))) {
        setText(QStringLiteral("C3"), c->code);
        setText(QStringLiteral("C2"), c->unit);
        setText(QStringLiteral("VC"), c->cost);
    }
}

void ESTOQUE::saveCodeMode()
{
    const db::Result r = setCodeMode(m_codeMode->currentText());
    if (!r.ok) ui::prompter().message(r.message, ui::Icon::Warning);
}

void ESTOQUE::runListing(ListFilter filter)
{
    m_tn1->setText(QStringLiteral("0"));
    m_tn2->setText(QStringLiteral("0"));
    m_tn3->setText(QStringLiteral("0"));
    ui::BusyCursor busy;
    // A failed listing leaves the grid empty (header only) and the totals at "0".
    m_listingModel->clear();
    const QString group = m_listGroup->currentText();
    const ListingTotals t = listingTotals(filter, group);
    if (!t.ok) {
        ui::defaultCursor();
        ui::prompter().message(t.message, ui::Icon::Warning);
        return;
    }
    m_listingModel->reset(ui::showingFailure([filter, group](const QStringList* after, int count, QString* error) {
        return listingPage(filter, group, after, count, error);
    }), 100);
    m_tn1->setText(quantityText(t.quantity));
    m_tn2->setText(t.costValue.toString());
    m_tn3->setText(t.saleValue.toString());
}

FrmImg::FrmImg(const QString& photoFile, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmImg"));
    setWindowTitle(QStringLiteral("Foto"));
    auto* v = new QVBoxLayout(this);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setAlignment(Qt::AlignCenter);
    QPixmap pic;
    if (!photoFile.isEmpty() && QFileInfo::exists(photoFile)) pic.load(photoFile);
    image->setPixmap(pic);
    v->addWidget(image, 1);
    auto* back = new QPushButton(QStringLiteral("&Volta"), this);
    back->setObjectName(QStringLiteral("Command1"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    v->addWidget(back);
    ui::installFieldBehaviour(this);
}

} // namespace products

#include "orders/ui/documentscreen.h"

#include "common/format.h"
#include "common/money.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "frontdesk/core/consignment.h"
#include "orders/core/opening.h"
#include "products/core/documentitem.h"
#include "registries/core/customer_search.h"
#include "registries/core/people.h"
#include "shell/core/picklists.h"
#include "shell/core/session.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

const DocumentKind& orderKind()
{
    static const DocumentKind k{Copy::Orders, BlockScreen::Order, QStringLiteral("Pedido / Ordem de Compra"),
                                QStringLiteral("Limpa"), QStringLiteral("BusPedi"), QStringLiteral("IMPEPED"),
                                true, true};
    return k;
}

const DocumentKind& budgetKind()
{
    static const DocumentKind k{Copy::Budgets, BlockScreen::Budget, QStringLiteral("Orçamentos"),
                                QStringLiteral("Novo"), QStringLiteral("busorca"), QStringLiteral("IMPEOR"),
                                false, false};
    return k;
}

namespace {
const QString kSearchAll = QStringLiteral("Pedido de venda - pesquisa todos");
const QString kZero = QStringLiteral("0,00");
const QStringList kBlockFields = {"A7", "A1", "a2", "A4", "A6", "A8", "A9", "A10", "A11", "A12", "A13",
                                  "A14", "A23", "A24", "A25"};

QString today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

void digitsOnly(QLineEdit* box)
{
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
}
} // namespace

DocumentScreen::DocumentScreen(const DocumentKind& kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    const bool order = kind.copy == Copy::Orders;
    setObjectName(order ? QStringLiteral("Pedido") : QStringLiteral("ORCA"));
    setWindowTitle(kind.caption);
    auto* outer = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    outer->setMenuBar(menuBar);
    m_cmd.setMenu(menuBar->addMenu(QStringLiteral("&Opções")));
    auto* bar = new QHBoxLayout;
    m_cmd.setBar(bar);
    m_cmd.add(QStringLiteral("Command4"), kind.clearWord, [this] { limpa(); });
    m_cmd.add(QStringLiteral("Command5"), QStringLiteral("Pesquisa"), [this] { search(); });
    m_cmd.add(QStringLiteral("Command6"), QStringLiteral("Impressão"), [this] { print(); });
    m_cmd.add(QStringLiteral("Command7"), QStringLiteral("Volta"), [this] { close(); });
    // Esc closes this screen only: the other open screens keep their work.
    m_cmd.key(Qt::Key_Escape, [this] { close(); });
    bar->addStretch();
    outer->addLayout(bar);

    auto* top = new QGridLayout;
    int row = 0;
    auto* vd = m_f.date(QStringLiteral("VD"), order ? QStringLiteral("PÓS VENDA PARA:") : QStringLiteral("AGENDAR RETORNO:"));
    ui::addFormRow(top, row, this, order ? QStringLiteral("PÓS VENDA PARA:") : QStringLiteral("AGENDAR RETORNO:"), vd);
    if (!order) {
        ui::addFormRow(top, row, this, QStringLiteral("USAR TABELA:"),
                       m_f.combo(QStringLiteral("Combo3"), QStringLiteral("TABELA"), false,
                                 {QStringLiteral("TABELA 1"), QStringLiteral("TABELA 2"), QStringLiteral("TABELA 3")}));
    }
    outer->addLayout(top);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(customerPage(), order ? QStringLiteral("&Dados do Cliente") : QStringLiteral("01- Dados do Cliente"));
    m_tabs->addTab(itemsPage(), order ? QStringLiteral("&Produtos") : QStringLiteral("02- Produtos"));
    m_tabs->addTab(extraPage(), order ? QStringLiteral("Dados A&dicionais") : QStringLiteral("03- Dados Adicionais"));
    if (order) m_tabs->addTab(receiptsPage(), QStringLiteral("&Recebimento"));
    outer->addWidget(m_tabs);
    if (!order) {
        // A budget keeps the type it was opened or loaded with; the box is not shown.
        auto* type = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("TIPO"), false,
                               {QStringLiteral("ORD.COMPRA"), QStringLiteral("PEDIDO"), QStringLiteral("PROPOSTA")});
        type->setVisible(false);
    }
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("DÓLAR"), this));
    m_rate = new QLabel(this);
    m_rate->setObjectName(QStringLiteral("DR"));
    foot->addWidget(m_rate);
    foot->addStretch();
    outer->addLayout(foot);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) m_f.widget(QStringLiteral("P1"))->setFocus();
        else if (index == 2) m_f.widget(QStringLiteral("A19"))->setFocus();
    });
    // A position added in the position editor shows at once.
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString& file) {
        if (file.compare(kPositionsFile, Qt::CaseInsensitive) == 0) refillPositions();
    });
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);

    // Opening, in the order of the old screen.
    m_f.comboBox(QStringLiteral("Combo3"))->setCurrentIndex(0);
    m_f.setText(QStringLiteral("P1"), order ? QStringLiteral("1") : QString());
    const DocumentOpening o = openDocumentScreen(kind.copy);
    m_f.comboBox(QStringLiteral("A18"))->addItems(o.sellers);
    m_rate->setText(o.rate);
    m_f.comboBox(QStringLiteral("A37"))->addItems(o.carriers);
    m_f.comboBox(QStringLiteral("Combo2"))->addItems(o.suppliers);
    if (!order) m_f.comboBox(QStringLiteral("A15"))->addItems(o.paymentForms);
    for (const QString& field : {QStringLiteral("A1"), QStringLiteral("A2")}) {
        auto* box = m_f.comboBox(field == QLatin1String("A1") ? field : QStringLiteral("a2"));
        ui::pagedCombo(box, ui::showingFailure([field](const QStringList* after, int n, QString* e) {
                           return registries::customerNamesPage(field, after, n, e);
                       }),
                       [field](const QString& prefix) { return registries::customerNameStartingWith(field, prefix); });
    }
    ui::pagedCombo(m_f.comboBox(QStringLiteral("P3")), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return frontdesk::descriptionsAndKitsPage(after, n, e);
                   }),
                   [](const QString& prefix) { return frontdesk::descriptionOrKitStartingWith(prefix); });
    ui::pagedCombo(m_f.comboBox(QStringLiteral("P2")), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return products::codesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return products::codeStartingWith(prefix); });
    auto* type = m_f.comboBox(QStringLiteral("Combo1"));
    type->setCurrentText(QStringLiteral("PEDIDO"));
    clearDocument();
    readNumbering();
    refillPositions();
    if (!o.errors.isEmpty()) ui::readFailed(o.errors.first(), windowTitle());
    if (kind.sellerIsUser) {
        m_f.setText(QStringLiteral("A18"), shell::loggedUser());
        if (!m_f.text(QStringLiteral("A18")).isEmpty()) sellerLeft();
    }
    resize(980, 660);
}

QWidget* DocumentScreen::customerPage()
{
    const bool order = m_kind.copy == Copy::Orders;
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    const auto lineRow = [&](const QString& name, const QString& caption) {
        auto* box = m_f.line(name, caption);
        ui::addFormRow(form, row, this, caption, box);
        return box;
    };
    if (order) {
        auto* code = lineRow(QStringLiteral("A7"), QStringLiteral("CÓD: (+)"));
        digitsOnly(code);
        ui::onLeave(code, [this] { lookUp(BlockKey::Code, QStringLiteral("A7")); });
    }
    auto* name = m_f.combo(QStringLiteral("A1"), QStringLiteral("NOME / RAZÃO SOCIAL: (+)"));
    QWidget* again = nullptr;
    if (!order) {
        auto* b = new QPushButton(QStringLiteral("..."), page);
        b->setObjectName(QStringLiteral("Command11"));
        b->setToolTip(QStringLiteral("Busca registro pelo campo ao lado."));
        m_cmd.wire(b, [this] { nameLeft(); });
        again = b;
    }
    ui::addFormRow(form, row, this, QStringLiteral("NOME / RAZÃO SOCIAL: (+)"), name, again);
    ui::onLeave(name, [this] { nameLeft(); });
    auto* nick = m_f.combo(QStringLiteral("a2"), QStringLiteral("APELIDO / NOME FANTASIA: (+)"));
    ui::addFormRow(form, row, this, QStringLiteral("APELIDO / NOME FANTASIA: (+)"), nick);
    ui::onLeave(nick, [this] {
        if (m_f.text(QStringLiteral("A1")).trimmed().isEmpty()) lookUp(BlockKey::Nickname, QStringLiteral("a2"));
    });
    ui::onLeave(lineRow(QStringLiteral("A4"), QStringLiteral("TELEFONE: (+)")), [this] { lookUp(BlockKey::Phone, QStringLiteral("A4")); });
    lineRow(QStringLiteral("A6"), QStringLiteral("FAX:"));
    lineRow(QStringLiteral("A8"), QStringLiteral("CONTATO:"));
    lineRow(QStringLiteral("A9"), QStringLiteral("ENDEREÇO:"));
    lineRow(QStringLiteral("A10"), QStringLiteral("COMPLEMENTO:"));
    lineRow(QStringLiteral("A11"), QStringLiteral("BAIRRO:"));
    lineRow(QStringLiteral("A12"), QStringLiteral("CIDADE:"));
    ui::addFormRow(form, row, this, QStringLiteral("UF:"), m_f.combo(QStringLiteral("A13"), QStringLiteral("UF")));
    lineRow(QStringLiteral("A14"), QStringLiteral("CEP:"));
    ui::onLeave(lineRow(QStringLiteral("A23"), QStringLiteral("CNPJ: (+)")), [this] { lookUp(BlockKey::Cnpj, QStringLiteral("A23")); });
    ui::onLeave(lineRow(QStringLiteral("A24"), QStringLiteral("CPF: (+)")), [this] { lookUp(BlockKey::Cpf, QStringLiteral("A24")); });
    auto* rg = lineRow(QStringLiteral("A25"), QStringLiteral("INSC. ESTADUAL / RG:"));
    if (!order) {
        rg->setVisible(false);
        form->itemAtPosition(row - 1, 0)->widget()->setVisible(false);
    }

    // Right column: credit, supplier, date, position, number, commands.
    int r2 = 0;
    const auto right = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        form->addWidget(new QLabel(caption, page), r2, 2);
        form->addWidget(field, r2, 3);
        if (extra) form->addWidget(extra, r2, 4);
        ++r2;
    };
    right(QStringLiteral("CRÉDITO:"), m_f.add(ui::totalBox(page, QStringLiteral("A32")), QStringLiteral("A32"), QStringLiteral("CRÉDITO")));
    right(QStringLiteral("SL.DEVEDOR:"), m_f.add(ui::totalBox(page, QStringLiteral("SL")), QStringLiteral("SL"), QStringLiteral("SL.DEVEDOR")));
    right(order ? QStringLiteral("REPRESENTADA/FORNECEDOR:") : QStringLiteral("FORNECEDOR / REPRESENTADA:"),
          m_f.combo(QStringLiteral("Combo2"), QStringLiteral("REPRESENTADA/FORNECEDOR")));
    auto* date = m_f.line(QStringLiteral("A3"), QStringLiteral("DATA"), 10);
    ui::onLeave(date, [this] {
        if (!QDate::fromString(m_f.text(QStringLiteral("A3")), QStringLiteral("dd/MM/yyyy")).isValid())
            m_f.setText(QStringLiteral("A3"), today());
    });
    right(QStringLiteral("DATA:"), date);
    auto* editor = new QPushButton(QStringLiteral("..."), page);
    editor->setObjectName(QStringLiteral("Command9"));
    m_cmd.wire(editor, [] { ui::openScreen(QStringLiteral("C6"), true); });
    right(order ? QStringLiteral("POSIÇÃO:") : QStringLiteral("POSIÇÃO DO ORÇAMENTO:"),
          m_f.combo(QStringLiteral("A22"), QStringLiteral("POSIÇÃO")), editor);
    auto* number = m_f.line(QStringLiteral("NP"), QStringLiteral("Nº DOC."), 8);
    digitsOnly(number);
    number->setToolTip(QStringLiteral("Digite aqui o número do pedido que deseja consultar e tecle ENTER."));
    right(order ? QStringLiteral("Nº DOC.:") : QStringLiteral("Nº ORÇAMENTO:"), number);
    auto* add = new QPushButton(QStringLiteral("Inclui no Cadastro"), page);
    add->setObjectName(QStringLiteral("Command2"));
    m_cmd.wire(add, [this] { addCustomer(); });
    form->addWidget(add, r2++, 3);
    auto* next = new QPushButton(QStringLiteral("Tela 2 >"), page);
    next->setObjectName(QStringLiteral("Command10"));
    m_cmd.wire(next, [this] { m_tabs->setCurrentIndex(1); });
    form->addWidget(next, r2++, 3);
    form->setRowStretch(std::max(row, r2), 1);
    return page;
}

QWidget* DocumentScreen::itemsPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    ui::addFormRow(form, row, this, QStringLiteral("QTDA.:"), m_f.decimal(QStringLiteral("P1"), QStringLiteral("QTDA."), ui::Decimal::Quantity));
    ui::addFormRow(form, row, this, QStringLiteral("CÓDIGO:"), m_f.combo(QStringLiteral("P2"), QStringLiteral("CÓDIGO")));
    ui::addFormRow(form, row, this, QStringLiteral("DESCRIÇÃO DO PRODUTO:"), m_f.combo(QStringLiteral("P3"), QStringLiteral("DESCRIÇÃO DO PRODUTO")));
    ui::addFormRow(form, row, this, QStringLiteral("UNID.:"), m_f.line(QStringLiteral("P4"), QStringLiteral("UNID.")));
    auto* stock = m_f.line(QStringLiteral("P5"), QStringLiteral("ESTOQUE"));
    stock->setReadOnly(true);
    ui::addFormRow(form, row, this, QStringLiteral("ESTOQUE:"), stock);
    ui::addFormRow(form, row, this, QStringLiteral("VLR.UNIT.:"), m_f.decimal(QStringLiteral("P6"), QStringLiteral("VLR.UNIT.")));
    auto* total = m_f.add(ui::totalBox(page, QStringLiteral("TL")), QStringLiteral("TL"), QStringLiteral("TOTAL"));
    // The products total never shows empty.
    connect(total, &QLineEdit::textChanged, total, [total](const QString& t) {
        if (t.isEmpty()) total->setText(kZero);
    });
    ui::addFormRow(form, row, this, QStringLiteral("TOTAL:"), total);
    auto* pieces = m_f.add(ui::totalBox(page, QStringLiteral("PC"), 60, QStringLiteral("0")), QStringLiteral("PC"), QStringLiteral("PEÇAS"));
    ui::addFormRow(form, row, this, QStringLiteral("PEÇAS:"), pieces);
    form->setRowStretch(row, 1);
    return page;
}

QWidget* DocumentScreen::extraPage()
{
    const bool order = m_kind.copy == Copy::Orders;
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    ui::addFormRow(form, row, this, QStringLiteral("PRAZO DE ENTREGA:"), m_f.line(QStringLiteral("A19"), QStringLiteral("PRAZO DE ENTREGA")));
    ui::addFormRow(form, row, this, QStringLiteral("CONDIÇÕES DE PAGAMENTO:"),
                   m_f.combo(QStringLiteral("A15"), QStringLiteral("CONDIÇÕES DE PAGAMENTO")));
    ui::addFormRow(form, row, this, QStringLiteral("TRANSPORTE:"), m_f.combo(QStringLiteral("A37"), QStringLiteral("TRANSPORTE")));
    ui::addFormRow(form, row, this, QStringLiteral("GARANTIA:"), m_f.line(QStringLiteral("A38"), QStringLiteral("GARANTIA")));
    auto* obs = m_f.memo(QStringLiteral("A36"), QStringLiteral("OBSERVAÇÕES"));
    obs->setMaximumHeight(70);
    ui::addFormRow(form, row, this, QStringLiteral("OBSERVAÇÕES: (Use Tab)"), obs);
    for (const char* t : {"A39", "A41", "A42", "A43", "A44", "A45", "IP"})
        m_f.add(ui::totalBox(page, QString::fromLatin1(t)), QString::fromLatin1(t), QString::fromLatin1(t))->setVisible(false);
    auto* seller = m_f.combo(QStringLiteral("A18"), QStringLiteral("VENDEDOR / ATENDENTE"));
    ui::addFormRow(form, row, this, QStringLiteral("VENDEDOR / ATENDENTE:"), seller);
    if (order) ui::onLeave(seller, [this] { sellerLeft(); });
    ui::addFormRow(form, row, this, QStringLiteral("COMISSÃO %:"), m_f.decimal(QStringLiteral("A46"), QStringLiteral("COMISSÃO"), ui::Decimal::Percent));
    ui::addFormRow(form, row, this, QStringLiteral("VLR.COMISSÃO:"), m_f.decimal(QStringLiteral("A47"), QStringLiteral("VLR.COMISSÃO")));
    auto* mode = m_f.combo(QStringLiteral("RD"), QStringLiteral("OPERAÇÃO"), true, {kLocalMode, kNetworkMode});
    ui::onLeave(mode, [this] { modeLeft(); });
    ui::addFormRow(form, row, this, QStringLiteral("OPERAÇÃO:"), mode);
    form->setRowStretch(row, 1);
    return page;
}

QWidget* DocumentScreen::receiptsPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    ui::addFormRow(form, row, this, QStringLiteral("TABELA:"),
                   m_f.combo(QStringLiteral("Combo3"), QStringLiteral("TABELA"), false,
                             {QStringLiteral("TABELA 1"), QStringLiteral("TABELA 2"), QStringLiteral("TABELA 3")}));
    auto* type = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("TIPO"), false,
                           {QStringLiteral("ORD.COMPRA"), QStringLiteral("PEDIDO"), QStringLiteral("PROPOSTA")});
    ui::onLeave(type, [this] { typeLeft(); });
    ui::addFormRow(form, row, this, QStringLiteral("TIPO:"), type);
    form->setRowStretch(row, 1);
    return page;
}

void DocumentScreen::readNumbering()
{
    const Numbering n = numberingFor(m_kind.copy);
    if (!n.error.isEmpty()) ui::readFailed(n.error, windowTitle());
    m_f.setText(QStringLiteral("RD"), n.mode);
    m_f.setText(QStringLiteral("NP"), n.number);
}

void DocumentScreen::refillPositions()
{
    auto* box = m_f.comboBox(QStringLiteral("A22"));
    const QString shown = box->currentText();
    box->clear();
    box->addItems(shell::pickList(kPositionsFile));
    // Opening shows the last entry of the list; a refill keeps what was shown.
    box->setCurrentText(shown.isEmpty() && box->count() ? box->itemText(box->count() - 1) : shown);
}

void DocumentScreen::clearDocument()
{
    QStringList fields = kBlockFields;
    if (m_kind.copy != Copy::Orders) fields.removeAll(QStringLiteral("A7"));
    fields << QStringList{"A19", "A36", "A37", "A38", "A15", "P2", "P3", "P4", "P5", "A18", "NP"};
    m_f.clear(fields);
    m_f.setText(QStringLiteral("P1"), m_kind.copy == Copy::Orders ? QStringLiteral("1") : QString());
    for (const char* z : {"A32", "SL", "A46", "A47", "IP", "A39", "A41", "A42", "A43", "A44", "A45", "P6", "TL"})
        m_f.setText(QString::fromLatin1(z), kZero);
    m_f.setText(QStringLiteral("PC"), QStringLiteral("0"));
    m_f.setText(QStringLiteral("A3"), today());
    m_f.comboBox(QStringLiteral("Combo2"))->setEditText(QString());
}

void DocumentScreen::limpa()
{
    clearDocument();
    m_tabs->setCurrentIndex(0);
    m_f.widget(QStringLiteral("A1"))->setFocus();
    // The mode is read again, so a mode stored on another screen or station takes effect here.
    readNumbering();
    if (m_kind.sellerIsUser) m_f.setText(QStringLiteral("A18"), shell::loggedUser());
}

void DocumentScreen::limpa1()
{
    const QString number = m_f.text(QStringLiteral("NP"));
    clearDocument();
    m_f.setText(QStringLiteral("NP"), number);
}

void DocumentScreen::fill(const CustomerBlock& b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        if (m_f.has(it.key())) m_f.setText(it.key(), it.value());
}

void DocumentScreen::lookUp(BlockKey key, const QString& field)
{
    const BlockLookUp r = lookUpCustomer(key, m_f.text(field), m_kind.block);
    if (!r.error.isEmpty()) {
        ui::readFailed(r.error, windowTitle());
        return;
    }
    if (r.blocked) {
        ui::prompter().message(kBlockedCustomer, ui::Icon::Warning, windowTitle());
        m_f.setText(QStringLiteral("A1"), QString());
        if (field == QLatin1String("A1")) ui::refuseLeaving();
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    if (r.found) fill(r.fill);
}

void DocumentScreen::nameLeft()
{
    const QString name = m_f.text(QStringLiteral("A1"));
    if (!name.trimmed().isEmpty()) {
        const BlockLookUp r = lookUpCustomer(BlockKey::Name, name, m_kind.block);
        if (!r.error.isEmpty()) {
            ui::readFailed(r.error, windowTitle());
            return;
        }
        if (r.blocked) {
            lookUp(BlockKey::Name, QStringLiteral("A1"));
            return;
        }
        // A name the registry does not hold is checked against no limit, not the previous one's.
        if (r.found) fill(r.fill);
        else m_f.setText(QStringLiteral("A32"), kZero);
        creditCheckOf(name);
    }
    if (m_kind.copy == Copy::Orders && m_f.text(QStringLiteral("Combo1")) == QLatin1String("ORD.COMPRA"))
        fill(supplierFill(name));
}

void DocumentScreen::creditCheckOf(const QString& name)
{
    const CreditCheck c = orders::creditCheck(name, m_f.text(QStringLiteral("A32")));
    m_f.setText(QStringLiteral("SL"), c.balance);
    if (!c.error.isEmpty()) {
        ui::readFailed(c.error, windowTitle());
        return;
    }
    if (c.over) ui::prompter().message(kOverCredit, ui::Icon::Warning, windowTitle());
}

void DocumentScreen::sellerLeft()
{
    const QString seller = m_f.text(QStringLiteral("A18"));
    if (seller.trimmed().isEmpty()) return;
    m_f.setText(QStringLiteral("A46"), sellerCommission(seller));
    const Money total = Money::parse(m_f.text(QStringLiteral("A45"))).value_or(Money());
    const double pct = fmt::parseNumber(m_f.text(QStringLiteral("A46")));
    m_f.setText(QStringLiteral("A47"), fmt::money((total * (pct / 100.0)).roundedCents()));
}

void DocumentScreen::typeLeft()
{
    if (m_f.text(QStringLiteral("Combo1")) != QLatin1String("ORD.COMPRA")) return;
    // A purchase order names a supplier: the name box lists the supplier registry until the screen
    // opens again.
    auto* name = m_f.comboBox(QStringLiteral("A1"));
    const QString shown = name->currentText();
    name->setModel(new QStringListModel(registries::supplierNames(), name));
    name->setEditText(shown);
}

void DocumentScreen::modeLeft()
{
    const db::Result r = storeNumberingMode(m_f.text(QStringLiteral("RD")));
    if (!r) ui::prompter().message(r.message, r.message == kUnknownOption ? ui::Icon::Warning : ui::Icon::Critical,
                                   windowTitle());
}

void DocumentScreen::addCustomer()
{
    const CustomerAdded r = addTypedCustomer(m_f.texts(kBlockFields), m_kind.block);
    if (r.result) {
        ui::prompter().message(kCustomerAdded, ui::Icon::Information, windowTitle());
        return;
    }
    ui::prompter().message(r.result.message, r.refused ? ui::Icon::Warning : ui::Icon::Critical, windowTitle());
    if (r.result.message == kCustomerNotFound) m_f.widget(QStringLiteral("A1"))->setFocus();
}

void DocumentScreen::search()
{
    if (m_kind.searchNeedsPermission && !shell::hasPermission(kSearchAll)) return;
    if (ui::hasScreen(m_kind.searchScreen)) ui::openScreen(m_kind.searchScreen);
}

void DocumentScreen::print()
{
    if (ui::hasScreen(m_kind.printScreen)) ui::openScreen(m_kind.printScreen, true);
}

} // namespace orders

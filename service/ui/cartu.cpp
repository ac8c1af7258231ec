#include "service/ui/cartridges.h"
#include "common/ui/unsaved.h"

#include "cash/core/plan.h"
#include "common/dates.h"
#include "common/report/report.h"
#include "common/ui/listentry.h"
#include "common/ui/widgethelpers.h"
#include "shell/core/users.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace service {

namespace {

const QString kCaption = QStringLiteral("Cartuchos");
const QString kByNumber = QStringLiteral("NÚMERO");
const QString kByCustomer = QStringLiteral("CLIENTE");
const QString kEverything = QStringLiteral("VER TODOS");

QString unit(Money m) { return m.format(QStringLiteral("##0.00")); }

void appendRow(QTableWidget* grid, const QStringList& cells)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

QPushButton* button(QWidget* owner, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* caption(QWidget* owner, const QString& text) { return new QLabel(text, owner); }

// Each row carries, after its shown cells, the number and customer the next page starts after.
QStringList openCells(const Cartridge& c)
{
    return {c.nr, c.description, quantityText(c.quantity), unit(c.value), unit(c.subTotal()), c.codigo,
            dates::toDisplay(c.date), c.customer, c.ident, c.nr, c.customer};
}

QStringList identificationCells(const Cartridge& c)
{
    return {c.description, QString(), QString(), QString(), c.ident, QString(), QString(), QString(), QString(), c.nr, c.customer};
}

QStringList numberCells(const Cartridge& c)
{
    return {c.nr, QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), c.nr, c.customer};
}

ui::PagedModel::Fetch cartridgePages(CartridgeList list, QStringList (*cells)(const Cartridge&))
{
    return ui::showingFailure([list, cells](const ui::PagedModel::Row* last, int count, QString* error)
                                  -> std::optional<QList<ui::PagedModel::Row>> {
        std::optional<Cartridge> after;
        if (last) {
            after.emplace();
            after->nr = last->value(9);
            after->customer = last->value(10);
        }
        auto page = cartridgePage(list, after ? &*after : nullptr, count);
        if (!page) {
            *error = page.error;
            return std::nullopt;
        }
        QList<ui::PagedModel::Row> rows;
        for (const Cartridge& c : *page) rows << cells(c);
        return rows;
    });
}

} // namespace

cartu::cartu(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kCartridgeControlScreen);
    setWindowTitle(kCaption);
    auto* cmd = new ui::Commands(this);
    auto* outer = new QHBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(m_tabs, 3);

    // The first tab: stock, identifications, names and values.
    auto* first = new QWidget(m_tabs);
    auto* f1 = new QVBoxLayout(first);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(caption(first, QStringLiteral("NR.IDENTIFICAÇÃO:")));
    QLineEdit* ident = m_f.line(QStringLiteral("C6"), QStringLiteral("NR.IDENTIFICAÇÃO"), 40);
    searchRow->addWidget(ident);
    QPushButton* find = button(first, QStringLiteral("Busca"), QStringLiteral("< BUSCA"));
    searchRow->addWidget(find);
    searchRow->addStretch(1);
    QPushButton* table = button(first, QStringLiteral("AtualizaTabela"), QStringLiteral(" ATUALIZA TABELA"));
    QPushButton* idents = button(first, QStringLiteral("AtualizaIdentificacao"), QStringLiteral(" ATUALIZA IDENTIFICAÇÃO"));
    searchRow->addWidget(table);
    searchRow->addWidget(idents);
    f1->addLayout(searchRow);
    m_stock = new ui::PagedModel({QStringLiteral("DESCRIÇÃO DO CARTUCHO"), QStringLiteral("CUSTO"), QStringLiteral("EST. VAZIO"),
                                  QStringLiteral("EST. CHEIO"), QStringLiteral("NR.IDENTIFICAÇÃO")},
                                 this);
    QTableView* stockView = ui::pagedView(first, QStringLiteral("Grid1"), m_stock);
    ui::setColumnSample(stockView, 0, ui::kNameSample);
    f1->addWidget(stockView, 1);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(caption(first, QStringLiteral("NOME ")));
    QComboBox* name = m_f.combo(QStringLiteral("A3"), QStringLiteral("NOME"));
    name->setMinimumWidth(220);
    noteRow->addWidget(name);
    noteRow->addWidget(caption(first, QStringLiteral("VALOR")));
    QLineEdit* value = m_f.decimal(QStringLiteral("A4"), QStringLiteral("VALOR"));
    value->setFixedWidth(110);
    noteRow->addWidget(value);
    QPushButton* addNoteButton = button(first, QStringLiteral("AdicionaNome"), QStringLiteral("< ADICIONA"));
    noteRow->addWidget(addNoteButton);
    noteRow->addStretch(1);
    QPushButton* leave = button(first, QStringLiteral("Sai"), QStringLiteral("Sair"));
    QPushButton* forward1 = button(first, QStringLiteral("Avanca1"), QStringLiteral("> AVANÇA"));
    noteRow->addWidget(leave);
    noteRow->addWidget(forward1);
    f1->addLayout(noteRow);
    m_tabs->addTab(first, QStringLiteral("Cartuchos"));

    // The second tab: open list, status control, period lists.
    auto* second = new QWidget(m_tabs);
    auto* f2 = new QVBoxLayout(second);
    auto* openHead = new QHBoxLayout;
    openHead->addWidget(caption(second, QStringLiteral("CARTUCHOS EM ABERTO VAZIO")));
    m_openCount = new QLabel(second);
    m_openCount->setObjectName(QStringLiteral("NNR"));
    m_openCount->setMinimumWidth(40);
    openHead->addWidget(m_openCount);
    openHead->addStretch(1);
    openHead->addWidget(caption(second, QStringLiteral("ORDENAR POR:")));
    QComboBox* order = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("ORDENAR POR"), false,
                                 {kByNumber, kByCustomer, kEverything});
    openHead->addWidget(order);
    f2->addLayout(openHead);
    m_open = new ui::PagedModel({QStringLiteral("NR"), QStringLiteral("CARTUCHO"), QStringLiteral("QUANT."), QStringLiteral("VL.UNIT."),
                                 QStringLiteral("SUB.TOTAL"), QStringLiteral("CONTROLE"), QStringLiteral("DATA"),
                                 QStringLiteral("CLIENTE"), QStringLiteral("IDENTIFICAÇÃO")},
                                this);
    QTableView* openView = ui::pagedView(second, QStringLiteral("Grid2"), m_open);
    // The cartridge's description and the customer's name are read whole.
    for (int column : {1, 7}) ui::setColumnSample(openView, column, ui::kNameSample);
    openView->setMinimumHeight(120);
    f2->addWidget(openView, 1);

    auto* control = new QGroupBox(QStringLiteral("CONTROLE DE STATUS"), second);
    auto* cl = new QHBoxLayout(control);
    cl->addWidget(caption(control, QStringLiteral("NR. CONTROLE")));
    QComboBox* nr = m_f.combo(QStringLiteral("nr"), QStringLiteral("NR. CONTROLE"));
    nr->setMinimumWidth(90);
    cl->addWidget(nr);
    cl->addWidget(caption(control, QStringLiteral("STATUS")));
    QComboBox* status = m_f.combo(QStringLiteral("T1"), QStringLiteral("STATUS"));
    status->setMinimumWidth(150);
    cl->addWidget(status);
    QPushButton* statusList = button(control, QStringLiteral("ListaStatus"), QStringLiteral("..."));
    statusList->setFixedWidth(30);
    cl->addWidget(statusList);
    cl->addWidget(caption(control, QStringLiteral("DATA:")));
    QLineEdit* testDate = m_f.date(QStringLiteral("T2"), QStringLiteral("DATA"));
    testDate->setFixedWidth(95);
    cl->addWidget(testDate);
    cl->addWidget(caption(control, QStringLiteral("TÉCNICO")));
    QComboBox* technician = m_f.combo(QStringLiteral("T3"), QStringLiteral("TÉCNICO"));
    technician->setMinimumWidth(110);
    cl->addWidget(technician);
    QPushButton* saveButton = button(control, QStringLiteral("Grava"), QStringLiteral("< GRAVA"));
    QPushButton* deleteButton = button(control, QStringLiteral("Exclui"), QStringLiteral("< EXCLUI"));
    cl->addWidget(saveButton);
    cl->addWidget(deleteButton);
    f2->addWidget(control);

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(caption(second, QStringLiteral("DATA INICIAL:")));
    QLineEdit* d1 = m_f.period(QStringLiteral("D1"), QStringLiteral("DATA INICIAL"));
    d1->setFixedWidth(95);
    periodRow->addWidget(d1);
    periodRow->addWidget(caption(second, QStringLiteral("DATA FINAL:")));
    QLineEdit* d2 = m_f.period(QStringLiteral("D2"), QStringLiteral("DATA FINAL"));
    d2->setFixedWidth(95);
    periodRow->addWidget(d2);
    QPushButton* load = button(second, QStringLiteral("Carrega"), QStringLiteral("< CARREGA"));
    periodRow->addWidget(load);
    periodRow->addWidget(caption(second, QStringLiteral("STATUS")));
    QComboBox* listStatus = m_f.combo(QStringLiteral("T4"), QStringLiteral("STATUS"));
    listStatus->setMinimumWidth(150);
    periodRow->addWidget(listStatus);
    QPushButton* loadStatus = button(second, QStringLiteral("CarregaStatus"), QStringLiteral("< CARREGA"));
    QPushButton* print = button(second, QStringLiteral("Imprime"), QStringLiteral("< IMPRIME"));
    periodRow->addWidget(loadStatus);
    periodRow->addWidget(print);
    periodRow->addStretch(1);
    f2->addLayout(periodRow);
    m_period = ui::listGrid(second, QStringLiteral("Grid3"),
                            {QStringLiteral("STATUS"), QStringLiteral("CARTUCHO"), QStringLiteral("QUANT."),
                             QStringLiteral("VL.UNIT."), QStringLiteral("SUB.TOTAL"), QStringLiteral("CONTROLE"),
                             QStringLiteral("DATA"), QStringLiteral("CLIENTE"), QStringLiteral("FONE"), QStringLiteral("NR")});
    m_period->setMinimumHeight(120);
    for (int column : {1, 7}) ui::setColumnSample(m_period, column, ui::kNameSample);
    f2->addWidget(m_period, 1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(caption(second, QStringLiteral("TOTAIS")));
    m_n = ui::totalLabel(second, QStringLiteral("N"), 60, QStringLiteral("0"));
    m_t = ui::totalLabel(second, QStringLiteral("T"), 110);
    totals->addWidget(m_n);
    totals->addWidget(m_t);
    QPushButton* forward2 = button(second, QStringLiteral("Avanca2"), QStringLiteral("> AVANÇA"));
    totals->addWidget(forward2);
    f2->addLayout(totals);
    m_tabs->addTab(second, QStringLiteral("Controle de Testes"));

    // The payment panel.
    auto* pay = new QGroupBox(QStringLiteral("PAGAMENTO DE CARTUCHOS"), this);
    pay->setMaximumWidth(300);
    auto* pl = new QGridLayout(pay);
    int row = 0;
    QComboBox* b1 = m_f.combo(QStringLiteral("B1"), QStringLiteral("NR. CONTROLE"));
    QComboBox* b2 = m_f.combo(QStringLiteral("B2"), QStringLiteral("STATUS"), true, fixedCartridgeStatuses().mid(0, 3));
    QLineEdit* b3 = m_f.decimal(QStringLiteral("B3"), QStringLiteral("VALOR"));
    ui::addFormRow(pl, row, pay, QStringLiteral("NR. CONTROLE"), b1);
    ui::addFormRow(pl, row, pay, QStringLiteral("STATUS"), b2);
    ui::addFormRow(pl, row, pay, QStringLiteral("VALOR"), b3);
    QPushButton* addPay = button(pay, QStringLiteral("AdicionaPagamento"), QStringLiteral("< ADICIONA"));
    pl->addWidget(addPay, row++, 1);
    m_pay = ui::listGrid(pay, QStringLiteral("Grid5"), {QStringLiteral("NR"), QStringLiteral("STATUS"), QStringLiteral("VALOR")});
    pl->addWidget(m_pay, row++, 0, 1, 2);
    pl->setRowStretch(row - 1, 1);
    m_payTotal = ui::totalLabel(pay, QStringLiteral("TTL"), 110, QStringLiteral("0"));
    ui::addFormRow(pl, row, pay, QStringLiteral("TOTAL A PAGAR:"), m_payTotal);
    pl->addWidget(caption(pay, QStringLiteral("PLANO DE CONTAS PARA DÉBITO:")), row++, 0, 1, 2);
    QComboBox* plan = m_f.combo(QStringLiteral("Combo2"), QStringLiteral("PLANO DE CONTAS PARA DÉBITO"));
    pl->addWidget(plan, row++, 0, 1, 2);
    QPushButton* confirm = button(pay, QStringLiteral("Confirma"), QStringLiteral("> CONFIRMA E IMPRIME"));
    QPushButton* fresh = button(pay, QStringLiteral("NovoPagamento"), QStringLiteral("> NOVO PAGAMENTO"));
    pl->addWidget(confirm, row++, 0, 1, 2);
    pl->addWidget(fresh, row++, 0, 1, 2);
    m_cashNumber = new QLabel(pay);
    m_cashNumber->setObjectName(QStringLiteral("Text1"));
    m_cashNumber->hide();
    outer->addWidget(pay, 1);

    cmd->wire(find, [this] { search(); });
    cmd->wire(table, [this] { fillStock(); });
    cmd->wire(idents, [this] { fillIdentifications(); });
    cmd->wire(addNoteButton, [this] { addNote(); });
    cmd->wire(leave, [this] { close(); });
    cmd->wire(forward1, [this] { m_tabs->setCurrentIndex(1); });
    // No third tab: the second one's button goes back to the first.
    cmd->wire(forward2, [this] { m_tabs->setCurrentIndex(0); });
    cmd->wire(saveButton, [this] { saveStatus(); });
    cmd->wire(deleteButton, [this] { removeCartridge(); });
    cmd->wire(statusList, [this] { editStatuses(); });
    cmd->wire(load, [this] { loadPeriod(false); });
    cmd->wire(loadStatus, [this] { loadPeriod(true); });
    cmd->wire(print, [this] { printReport(); });
    cmd->wire(addPay, [this] { addPayment(); });
    cmd->wire(fresh, [this] { newPayment(); });
    cmd->wire(confirm, [this] { confirmPayment(); });
    connect(stockView, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { ui::runCommand(this, [this, r = i.row()] { removeGridRow(r); }); });
    connect(openView, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        m_f.setText(QStringLiteral("nr"), m_open->cell(i.row(), 0));
        ui::focusLater(m_f.widget(QStringLiteral("nr")));
    });
    connect(order, &QComboBox::activated, this, [this, order](int) {
        const QString o = order->currentText();
        fillOpen(o == kByCustomer  ? CartridgeList::OpenByCustomer
                 : o == kEverything ? CartridgeList::All
                                    : CartridgeList::OpenByNumber);
    });
    ui::onLeave(nr, [this] { leaveNumber(); });
    ui::onLeave(b1, [this] { leavePayNumber(); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    // The identification search and the period list's bounds and filter are no part of a cartridge.
    for (const char* n : {"C6", "D1", "D2", "T4", "Combo1"}) ui::outsideDocument(m_f.widget(QString::fromLatin1(n)));
    ui::setEnterOrder(this, {ident, name, value, nr, status, testDate, technician, d1, d2, listStatus, b1, b2, b3, plan});

    // Opening.
    QString error;
    const QStringList plans = cash::subAccounts(&error);
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
    ui::refill(plan, plans);
    plan->setEditText(QString());
    fillStatusLists();
    clearPayment();
    error.clear();
    const QStringList employees = shell::employeeNames(&error);
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
    ui::refill(technician, employees);
    technician->setEditText(QString());
    m_f.setDate(QStringLiteral("D1"), dates::currentDate());
    m_f.setDate(QStringLiteral("D2"), dates::currentDate());
    fillStock();
    fillNumbers();
    fillPayable();
    m_f.setText(QStringLiteral("A4"), QStringLiteral("0,00"));
    resize(1280, 680);
}

void cartu::fillStatusLists()
{
    QString error;
    QStringList statuses = lists::entries(kCartridgeStatuses, &error);
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
    statuses.sort(Qt::CaseInsensitive);
    ui::refill(m_f.comboBox(QStringLiteral("T1")), statuses);
    ui::refill(m_f.comboBox(QStringLiteral("T4")), fixedCartridgeStatuses() + statuses);
}

void cartu::fillStock()
{
    m_stock->clear();
    auto rows = stockTable();
    if (!ui::said(rows, kCaption)) return;
    QList<ui::PagedModel::Row> shown;
    for (const StockRow& r : *rows) shown << QStringList{r.description, unit(r.cost), QString::number(r.open), QString::number(r.stock)};
    m_stock->setRows(shown);
}

void cartu::fillIdentifications()
{
    m_stock->reset(cartridgePages(CartridgeList::All, identificationCells));
}

void cartu::search()
{
    auto found = cartridgeByIdent(m_f.text(QStringLiteral("C6")));
    if (!ui::said(found, kCaption) || !*found) return;
    const Cartridge& c = **found;
    ui::info(QStringLiteral("Descrição: ") + c.description + QStringLiteral("\r\nCliente: ") + c.customer
             + QStringLiteral("\r\nNr.Entrada: ") + c.codigo + QStringLiteral("\r\nData: ") + dates::toDisplay(c.date));
}

void cartu::addNote()
{
    const QString name = m_f.text(QStringLiteral("A3"));
    if (!name.isEmpty()) {
        const QString value = m_f.text(QStringLiteral("A4"));
        const db::Result r = addCartridgeNote(name, value);
        if (!r) ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        else {
            m_stock->appendRow({name, value});
            m_f.setText(QStringLiteral("A3"), QString());
            m_f.setText(QStringLiteral("A4"), QStringLiteral("0,00"));
            ui::settle(this);
        }
    }
    ui::focusLater(m_f.widget(QStringLiteral("A3")));
}

void cartu::removeGridRow(int row)
{
    if (row < 0 || row >= m_stock->rowCount()) return;
    const QString name = m_stock->cell(row, 0);
    const db::Result r = deleteCartridgeNote(name.toUpper());
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        return;
    }
    m_stock->removeRows(row, 1);
}

void cartu::fillOpen(CartridgeList list)
{
    m_openCount->clear();
    m_open->clear();
    const auto count = cartridgeCount(list);
    if (!ui::said(count, kCaption)) return;
    m_open->reset(cartridgePages(list, openCells));
    if (*count > 0) m_openCount->setText(QString::number(*count));
}

void cartu::fillNumbers()
{
    fillOpen(CartridgeList::OpenByNumber);
    // The open cartridges are those waiting for their test: a short list.
    auto open = openCartridges(OpenOrder::Table);
    if (!ui::said(open, kCaption)) return;
    QStringList numbers;
    for (const Cartridge& c : *open) numbers << c.nr;
    ui::refill(m_f.comboBox(QStringLiteral("nr")), numbers);
}

void cartu::fillPayable()
{
    // Every cartridge ever paid stays offered: the list is read as it drops down.
    ui::pagedCombo(m_f.comboBox(QStringLiteral("B1")), cartridgePages(CartridgeList::Payable, numberCells),
                   [](const QString& prefix) { return firstPayableNumber(prefix).value; });
}

void cartu::leaveNumber()
{
    auto c = cartridgeByNr(m_f.text(QStringLiteral("nr")));
    if (!c || !*c) return;
    m_f.setText(QStringLiteral("T1"), (*c)->status);
    m_f.setText(QStringLiteral("T2"), (*c)->testDate);
    m_f.setText(QStringLiteral("T3"), (*c)->technician);
}

void cartu::afterChange()
{
    for (const char* n : {"nr", "T1", "T2", "T3"}) m_f.setText(QString::fromLatin1(n), QString());
    fillNumbers();
    fillPayable();
    ui::settle(this);
}

void cartu::saveStatus()
{
    if (m_f.text(QStringLiteral("nr")).isEmpty()) {
        ui::focusLater(m_f.widget(QStringLiteral("nr")));
        return;
    }
    if (m_f.text(QStringLiteral("T1")).isEmpty()) {
        ui::focusLater(m_f.widget(QStringLiteral("T1")));
        return;
    }
    const db::Result r = saveCartridgeStatus({m_f.text(QStringLiteral("nr")), m_f.text(QStringLiteral("T1")),
                                              m_f.dateText(QStringLiteral("T2")), m_f.text(QStringLiteral("T3"))});
    if (!r) {
        ui::prompter().message(r.message.isEmpty() ? QString::fromUtf8(db::kNotDone) : r.message, ui::Icon::Critical, kCaption);
        return;
    }
    afterChange();
}

void cartu::removeCartridge()
{
    if (!ui::confirm(QStringLiteral("Confirma exclusão?"))) return;
    const db::Result r = deleteCartridge(m_f.text(QStringLiteral("nr")));
    if (!r) ui::prompter().message(r.message.isEmpty() ? QString::fromUtf8(db::kNotDone) : r.message, ui::Icon::Critical, kCaption);
    afterChange();
}

void cartu::editStatuses()
{
    const ui::ListEdit e = ui::editListEntry(kCartridgeStatuses, m_f.text(QStringLiteral("T1")));
    if (e == ui::ListEdit::Added || e == ui::ListEdit::Deleted) fillStatusLists();
}

void cartu::loadPeriod(bool byStatus)
{
    m_period->setRowCount(0);
    int n = 0;
    Money t;
    m_n->setText(QStringLiteral("0"));
    m_t->setText(t.toString());
    const std::optional<QString> status = byStatus ? std::optional<QString>(m_f.text(QStringLiteral("T4"))) : std::nullopt;
    auto rows = periodCartridges(std::as_const(m_f).date(QStringLiteral("D1")), std::as_const(m_f).date(QStringLiteral("D2")), status);
    if (!ui::said(rows, kCaption)) return;
    for (const Cartridge& c : *rows) {
        appendRow(m_period, {c.status, c.description, quantityText(c.quantity), unit(c.value), unit(c.subTotal()), c.codigo,
                             dates::toDisplay(c.date), c.customer, c.phone, c.nr});
        ++n;
        t += c.subTotal();
    }
    m_n->setText(QString::number(n));
    m_t->setText(t.toString());
}

void cartu::printReport()
{
    report::choosePagePrinter();
    report::Request r;
    r.layout = QStringLiteral("CARTU");
    r.file = kCartridgeFile;
    r.table = kCartridgeTable;
    // The typed status is a literal of the formula (its quotes doubled), never part of its text.
    r.formula = report::equalityFormula(kCartridgeTable, QStringLiteral("PS"), m_f.text(QStringLiteral("T4")))
                + QStringLiteral(" and ")
                + report::dateRangeFormula(kCartridgeTable, QStringLiteral("DATA"), std::as_const(m_f).date(QStringLiteral("D1")),
                                           std::as_const(m_f).date(QStringLiteral("D2")));
    r.title = kCaption;
    const db::Result result = report::run(r);
    if (!result) ui::prompter().message(result.message, ui::Icon::Critical, kCaption);
}

void cartu::leavePayNumber()
{
    auto c = cartridgeByNr(m_f.text(QStringLiteral("B1")));
    if (!c || !*c) return;
    m_f.setText(QStringLiteral("B2"), (*c)->status);
    m_f.setMoney(QStringLiteral("B3"), (*c)->value);
}

void cartu::addPayment()
{
    const QString nr = m_f.text(QStringLiteral("B1"));
    ui::Reading reading;
    const Money value = m_f.money(reading, QStringLiteral("B3"));
    if (!reading) return;
    bool inGrid = false;
    for (const ReceiptLine& l : m_payRows) inGrid = inGrid || l.nr == nr;
    auto c = payableCartridge(nr);
    if (!ui::said(c, kCaption)) return;
    if (inGrid || !*c) {
        ui::warn(kCartridgeUnavailable);
        ui::focusLater(m_f.widget(QStringLiteral("B1")));
        return;
    }
    const ReceiptLine line{nr, m_f.text(QStringLiteral("B2")), value};
    m_payRows << line;
    appendRow(m_pay, {line.nr, line.status, unit(line.value)});
    m_payMoney += value;
    m_payTotal->setText(m_payMoney.toString());
    m_f.setText(QStringLiteral("B1"), QString());
    m_f.setText(QStringLiteral("B2"), QString());
    m_f.setText(QStringLiteral("B3"), QStringLiteral("0,00"));
    ui::focusLater(m_f.widget(QStringLiteral("B1")));
}

void cartu::newPayment()
{
    clearPayment();
    ui::focusLater(m_f.widget(QStringLiteral("B1")));
}

void cartu::clearPayment()
{
    m_payRows.clear();
    m_payMoney = Money();
    m_payTotal->setText(QStringLiteral("0"));
    m_pay->setRowCount(0);
    m_f.setText(QStringLiteral("B1"), QString());
    m_f.setText(QStringLiteral("B2"), QString());
    m_f.setText(QStringLiteral("B3"), QStringLiteral("0,00"));
    ui::settle(this);
}

void cartu::confirmPayment()
{
    m_cashNumber->clear();
    if (m_payRows.isEmpty()) {
        ui::focusLater(m_f.widget(QStringLiteral("B1")));
        return;
    }
    QStringList numbers;
    for (const ReceiptLine& l : m_payRows) numbers << l.nr;
    const PaymentOutcome out = payCartridges(numbers, m_payMoney, m_f.text(QStringLiteral("Combo2")), dates::currentDate());
    if (out.unavailable) {
        ui::warn(kCartridgeUnavailable);
        return;
    }
    if (!out.result) {
        ui::prompter().message(out.result.message.isEmpty() ? QString::fromUtf8(db::kNotDone) : out.result.message,
                               ui::Icon::Critical, kCaption);
        return;
    }
    m_cashNumber->setText(out.cashNumber);
    ui::settle(this);
    fillPayable();
    if (!ui::confirm(QStringLiteral("Baixa realizada - Deseja imprimir o comprovante de pagamento agora?"))) return;
    report::printDocument(paymentReceipt(m_payRows, m_payMoney, dates::currentDateTime()), {},
                          QStringLiteral("Comprovante de pagamento de cartuchos"));
}

} // namespace service

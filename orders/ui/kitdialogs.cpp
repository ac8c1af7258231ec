/*
 * Implements four dialogs that read or maintain data for the budget and hand results back through
 * calls on KITORCA. The slot picker prices a chosen product at cost or at sale value and adds it
 * as a line; the search returns a budget number, and the observations dialog returns its six
 * lines. The instalment dialog works on stored plans alone and knows nothing of the budget. Where
 * something is returned, the call on the budget comes before accept(), and a failed read or write
 * keeps the dialog open with its message.
 */
#include "orders/ui/kitdialogs.h"

#include "common/format.h"
#include "common/ui/toolkit.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/widgethelpers.h"
#include "orders/ui/kitorca.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders {

namespace {

QPushButton* commandButton(QWidget* owner, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    // A button in a QDialog is auto-default unless told otherwise, so Enter in a field could press
    // it. Without a focus policy a click also leaves the focus in the field being edited.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Appends one row, with texts[0] in column 0 and so on. Only the column whose index equals
// amountColumn is right-aligned; an index beyond the texts aligns nothing.
void setRow(QTableWidget* g, const QStringList& texts, int amountColumn)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c == amountColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(r, c, item);
    }
}

} // namespace

// ---- KITITEM ----

KITITEM::KITITEM(KITORCA* budget, const QString& slot, const QString& group)
    : QDialog(budget), m_budget(budget), m_group(group)
{
    setWindowTitle(QStringLiteral("Kit - Grupo"));
    auto* lay = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    auto* slotLabel = m_f.add(new QLabel(slot, this), QStringLiteral("A1"));
    // The label's own font is copied and changed, so the slot name keeps the family and size of
    // the dialog.
    QFont bold = slotLabel->font();
    bold.setBold(true);
    slotLabel->setFont(bold);
    head->addWidget(slotLabel, 0, 0, 1, 4);
    head->addWidget(new QLabel(QStringLiteral("GRUPO:"), this), 1, 0);
    head->addWidget(m_f.add(new QLabel(group, this), QStringLiteral("A2")), 1, 1);
    head->addWidget(new QLabel(QStringLiteral("SUB-GRUPO:"), this), 1, 2);
    auto* sub = m_f.combo(QStringLiteral("E29"), QStringLiteral("SUB-GRUPO"));
    ui::comboTypeAhead(sub);
    sub->setMinimumWidth(200);
    head->addWidget(sub, 1, 3);
    auto* cmd = new ui::Commands(this);
    auto* see = commandButton(this, "Command1", QStringLiteral("< ver"));
    cmd->wire(see, [this] { narrowed(); });
    head->addWidget(see, 1, 4);
    lay->addLayout(head);
    m_grid = ui::listGrid(this, QStringLiteral("Grid2"), {QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("VALOR")});
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { choose(r); });
    lay->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("PARA SELECIONAR DE UM DUPLO CLIQUE SOBRE O PRODUTO DESEJADO"), this));
    m_count = m_f.add(new QLabel(QStringLiteral("0"), this), QStringLiteral("nnr"));
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    auto* sale = commandButton(this, "Command2", QStringLiteral("Carrega tudo c/ valor de venda"));
    cmd->wire(sale, [this] { saleList(); });
    bottom->addWidget(sale);
    auto* back = commandButton(this, "Command3", QStringLiteral("Volta"));
    cmd->wire(back, [this] { reject(); });
    bottom->addWidget(back);
    lay->addLayout(bottom);
    ui::installFieldBehaviour(this);

    // Runs after the grid and the counter exist, because list() writes to both.
    listSlot();
    // The slot's own group is the single sub-group offered, and only when the slot has products.
    // The index is then set to -1, since the first item added to an empty combo becomes current
    // and would look like a choice.
    if (!m_picks.isEmpty()) sub->addItem(m_group);
    sub->setCurrentIndex(-1);
    resize(760, 480);
}

// Shows one result in the grid. Grid, m_picks and counter are emptied before the result is tested,
// so a failed read never leaves old products to click on. Row n of the grid is m_picks[n];
// choose() depends on this, so the two must be filled in the same order and the rows must not be
// re-sorted.
void KITITEM::list(const db::Read<QList<KitPick>>& picks)
{
    m_grid->setRowCount(0);
    m_picks.clear();
    m_count->setText(QStringLiteral("0"));
    if (!ui::said(picks, windowTitle())) return;
    m_picks = *picks;
    for (const KitPick& p : m_picks) setRow(m_grid, {p.code, p.description, p.price.toString()}, 2);
    m_count->setText(QString::number(m_picks.size()));
}

void KITITEM::saleList()
{
    // The mode decides how choose() prices a row, so it changes together with the list. If the
    // read fails the grid is empty and there is no row to price.
    m_mode = kKitSaleMode;
    list(kitSaleProducts(m_f.text(QStringLiteral("E29")).trimmed()));
}

void KITITEM::narrowed()
{
    // The slot's own products, narrowed to the sub-group chosen: another group holds none of them.
    const QString sub = m_f.text(QStringLiteral("E29")).trimmed();
    // The comparison ignores case: for a slot of group "HD", typing "hd" or nothing lists the
    // slot's products, while "CD" empties the list.
    if (!sub.isEmpty() && sub.compare(m_group, Qt::CaseInsensitive) != 0) {
        list(db::Read<QList<KitPick>>::of({}));
        return;
    }
    // Back to cost pricing before the list is refilled; otherwise choose() would treat these rows
    // as sale-priced after a visit to saleList().
    m_mode.clear();
    listSlot();
}

void KITITEM::listSlot()
{
    // Dollar products are priced at the rate: without it nothing is listed.
    const auto rate = m_budget->rateShown();
    // rateShown() has already told the user why there is no rate, so the list is just emptied here
    // without another message.
    if (!rate) {
        list(db::Read<QList<KitPick>>::of({}));
        return;
    }
    list(kitSlotProducts(m_group, *rate));
}

// Turns the clicked product into a budget line. A sale-mode row keeps its listed price and needs
// the stored cost looked up; a cost-mode row is priced from the margin amount and percentage that
// the budget holds at this moment.
void KITITEM::choose(int row)
{
    if (row < 0 || row >= m_picks.size()) return;
    const KitPick pick = m_picks.at(row);
    if (m_mode == kKitSaleMode) {
        const auto cost = kitStoredCost(pick.code);
        // Without the stored cost no line is added, and the dialog stays open for another try.
        if (!ui::said(cost, windowTitle())) return;
        // The second argument tells the budget to switch to sale pricing, which then governs its
        // total as well.
        m_budget->addLine(kitLineAtSale(pick, *cost), true);
    } else {
        m_budget->addLine(kitLineAtCost(pick, m_budget->marginAmount(), m_budget->marginPercent()), false);
    }
    accept();
}

// ---- kitbubu ----

kitbubu::kitbubu(KITORCA* budget) : QDialog(budget), m_budget(budget)
{
    setWindowTitle(QStringLiteral("Pesquisa"));
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("CLIENTE:"), this));
    auto* name = m_f.combo(QStringLiteral("R2"), QStringLiteral("CLIENTE"));
    name->setMinimumWidth(340);
    // Names are fetched in pages of n following the key in after, and the second function finds a
    // name by its typed prefix, so the combo need not load the whole customer register.
    ui::pagedCombo(name, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    top->addWidget(name, 1);
    auto* cmd = new ui::Commands(this);
    auto* find = commandButton(this, "Command1", QStringLiteral("< Busca"));
    cmd->wire(find, [this] { list(m_f.text(QStringLiteral("R2"))); });
    top->addWidget(find);
    lay->addLayout(top);
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("NÚMERO"), QStringLiteral("CLIENTE"), QStringLiteral("EQUIPAMENTO"),
                           QStringLiteral("DATA"), QStringLiteral("TOTAL"), QStringLiteral("POSIÇÃO")});
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (!m_grid->item(r, 0)) return;
        // Only the number goes back to the budget. Its NP box gets the focus, and the budget
        // itself is read when the user asks the main screen to load it.
        m_budget->setNumber(m_grid->item(r, 0)->text());
        accept();
    });
    lay->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* back = commandButton(this, "Command2", QStringLiteral("Volta"));
    cmd->wire(back, [this] { reject(); });
    bottom->addWidget(back);
    lay->addLayout(bottom);
    ui::installFieldBehaviour(this);
    // Opens with no customer given. This differs from the search button, which passes the combo's
    // text as a value even when that text is empty.
    list(std::nullopt);
    resize(820, 480);
}

void kitbubu::list(const std::optional<QString>& customer)
{
    m_grid->setRowCount(0);
    const auto rows = kitBudgetRows(customer);
    if (!ui::said(rows, windowTitle())) return;
    // The number has to stay in column 0, where the double click takes it from; column 4 is the
    // cash total and is the one right-aligned.
    for (const KitBudgetRow& r : *rows)
        setRow(m_grid, {r.number, r.customer, r.equipment, r.date.toString(QStringLiteral("dd/MM/yyyy")),
                        r.cashTotal.toString(), r.position},
               4);
}

// ---- kitobe ----

kitobe::kitobe(KITORCA* budget) : QDialog(budget), m_budget(budget)
{
    setWindowTitle(QStringLiteral("Cadastro de Observações"));
    auto* lay = new QVBoxLayout(this);
    for (int i = 1; i <= 6; ++i) {
        // The names O1 to O6 are built from the index here, when saving and when filling, so the
        // three loops must keep the same range.
        QLineEdit* line = m_f.line(QStringLiteral("O%1").arg(i), QStringLiteral("OBSERVAÇÃO %1").arg(i));
        line->setMinimumWidth(560);
        lay->addWidget(line);
    }
    auto* cmd = new ui::Commands(this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* save = commandButton(this, "Command1", QStringLiteral("> GRAVA"));
    cmd->wire(save, [this] {
        QStringList lines;
        for (int i = 1; i <= 6; ++i) lines << m_f.text(QStringLiteral("O%1").arg(i));
        const db::Result r = saveKitObservations(lines);
        // The lines are stored before the open budget receives them; after a failure the budget is
        // unchanged and the typed text remains.
        if (!r) {
            ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
            return;
        }
        m_budget->setObservations(lines);
        accept();
    });
    bottom->addWidget(save);
    auto* back = commandButton(this, "Command2", QStringLiteral("Volta"));
    cmd->wire(back, [this] { reject(); });
    bottom->addWidget(back);
    lay->addLayout(bottom);
    ui::installFieldBehaviour(this);
    const auto obs = kitObservations();
    // value(i) yields an empty string past the end of the list, so four stored lines fill O1 to O4
    // and blank O5 and O6.
    if (ui::said(obs, windowTitle()))
        for (int i = 0; i < 6; ++i) m_f.setText(QStringLiteral("O%1").arg(i + 1), obs->value(i));
}

// ---- kitpar ----

kitpar::kitpar(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Parcelamento"));
    auto* lay = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    lay->setMenuBar(menuBar);
    auto* cmd = new ui::Commands(this);
    cmd->wire(menuBar->addAction(QStringLiteral("&Grava")), [this] { save(); });
    cmd->wire(menuBar->addAction(QStringLiteral("&Exclui")), [this] { remove(); });
    cmd->wire(menuBar->addAction(QStringLiteral("&Volta")), [this] { reject(); });
    auto* form = new QGridLayout;
    auto* name = m_f.combo(QStringLiteral("D1"), QStringLiteral("FORMA DE PAGAMENTO"));
    ui::comboTypeAhead(name);
    name->setMinimumWidth(260);
    auto* coefficient = m_f.decimal(QStringLiteral("D2"), QStringLiteral("COEFICIENTE"), ui::Decimal::Quantity);
    ui::setEmptyText(coefficient, QStringLiteral("0,00"));
    auto* count = m_f.decimal(QStringLiteral("A3"), QStringLiteral("NR.PARC."), ui::Decimal::Quantity);
    ui::setEmptyText(count, QStringLiteral("1"));
    int row = 0;
    ui::addFormRow(form, row, this, QStringLiteral("FORMA DE PAGAMENTO:"), name);
    ui::addFormRow(form, row, this, QStringLiteral("COEFICIENTE:"), coefficient);
    ui::addFormRow(form, row, this, QStringLiteral("NR.PARC.:"), count);
    lay->addLayout(form);
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("COEFICIENTE")});
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lay->addWidget(m_grid, 1);
    ui::installFieldBehaviour(this);
    // The list is loaded before the starting values are written: one instalment and a coefficient
    // of zero, the same values reset() restores after a save.
    reload(QStringLiteral("###,##0.0000000"));
    m_f.setText(QStringLiteral("A3"), QStringLiteral("1"));
    m_f.setText(QStringLiteral("D2"), QStringLiteral("0,00"));
    resize(520, 420);
}

// Rebuilds the plan grid and the name combo from storage, so both show the same plans in the same
// order. The pattern affects only how the coefficient is displayed. After a failed read both stay
// empty.
void kitpar::reload(const QString& coefficientPattern)
{
    m_grid->setRowCount(0);
    auto* names = m_f.comboBox(QStringLiteral("D1"));
    names->clear();
    const auto plans = instalmentPlans();
    if (!ui::said(plans, windowTitle())) return;
    for (const InstalmentPlan& p : *plans) {
        names->addItem(p.name);
        setRow(m_grid, {p.name, fmt::number(p.coefficient, coefficientPattern)}, 1);
    }
    // Adding to an empty combo makes the first plan current; -1 undoes that, so no plan is named
    // until the user picks or types one.
    names->setCurrentIndex(-1);
}

void kitpar::reset()
{
    m_f.setText(QStringLiteral("A3"), QStringLiteral("1"));
    m_f.comboBox(QStringLiteral("D1"))->setEditText(QString());
    m_f.setText(QStringLiteral("D2"), QStringLiteral("0,00"));
}

void kitpar::save()
{
    // An empty count becomes 1 before the other tests, whereas an empty name or coefficient ends
    // the save with the focus on that field.
    if (m_f.text(QStringLiteral("A3")).trimmed().isEmpty()) m_f.setText(QStringLiteral("A3"), QStringLiteral("1"));
    if (m_f.text(QStringLiteral("D1")).trimmed().isEmpty()) return m_f.widget(QStringLiteral("D1"))->setFocus();
    if (m_f.text(QStringLiteral("D2")).trimmed().isEmpty()) return m_f.widget(QStringLiteral("D2"))->setFocus();
    // One Reading covers both numbers, so either of them being unreadable stops the save before
    // anything is written.
    ui::Reading r;
    const double coefficient = m_f.number(r, QStringLiteral("D2"));
    const double count = m_f.number(r, QStringLiteral("A3"), 1);
    if (!r) return;
    // The cast cuts a fraction instead of rounding it: 2,5 would be stored as 2 instalments.
    const db::Result done = saveInstalmentPlan({m_f.text(QStringLiteral("D1")).trimmed(), coefficient, int(count)});
    if (!done) {
        ui::prompter().message(done.message, ui::Icon::Critical, windowTitle());
        return;
    }
    reload(QStringLiteral("###,##0.0000000"));
    ui::prompter().message(QStringLiteral("Operação confirmada."), ui::Icon::Information, windowTitle());
    reset();
}

void kitpar::remove()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma exclusão?"), windowTitle()) != ui::Answer::Yes) return;
    const QString name = m_f.text(QStringLiteral("D1")).trimmed();
    // An empty name deletes nothing, yet the list is still read again and the name and coefficient
    // fields are cleared.
    if (!name.isEmpty()) {
        const db::Result done = deleteInstalmentPlan(name);
        if (!done) {
            ui::prompter().message(done.message, ui::Icon::Critical, windowTitle());
            return;
        }
    }
    reload(QStringLiteral("###,##0.000"));
    m_f.comboBox(QStringLiteral("D1"))->setEditText(QString());
    m_f.setText(QStringLiteral("D2"), QStringLiteral("0,00"));
}

} // namespace orders

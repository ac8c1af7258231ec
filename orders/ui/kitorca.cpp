/*
 * Runs the computer-assembly budget screen, where slots are turned into priced lines, lines into a
 * total, and the total into instalments. The fields of m_f and the line grid hold the budget being
 * edited: budget() gathers them into a KitBudget and showBudget() spreads one back. m_mode selects
 * cost or sale pricing, and m_doc remembers the stored budget that was loaded, with its snapshot.
 * Saving compares against that snapshot, while deleting, printing and writing off first require
 * through saved() that the loaded number is still the one in NP. Child dialogs report back through
 * addLine(), setNumber() and setObservations().
 */
#include "orders/ui/kitorca.h"
#include "orders/ui/kitpe.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/toolkit.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "common/ui/widgethelpers.h"
#include "orders/core/kitpricing.h"
#include "orders/core/kitslots.h"
#include "orders/core/opening.h"
#include "orders/ui/kitdialogs.h"
#include "registries/core/customer_search.h"
#include "shell/core/company.h"
#include "shell/core/manual.h"
#include "shell/core/session.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace orders {

namespace {

const QString kCaption = QStringLiteral("Orçamentos - Computador");
const QString kNotFound = QStringLiteral("Orçamento não localizado.");
const QString kOpen = QStringLiteral("ABERTO");

// A cell without an item reads as empty text, which spares the callers a null test.
QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

// Fixes the column order that the rest of the screen relies on: soma() takes the code from column
// 1, and budget() reads value, cost and difference from columns 2, 3 and 4.
void appendLineRow(QTableWidget* grid, const KitBudgetLine& line)
{
    const int r = grid->rowCount();
    grid->insertRow(r);
    const QStringList texts{line.description, line.code, line.value.toString(), line.cost.toString(),
                            line.difference.toString()};
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, c, item);
    }
}

// A rate or percentage with only the decimals it has ("10", "0,1").
QString plainNumber(double v, const QString& pattern)
{
    QString t = fmt::number(v, pattern);
    // With only optional decimals in the pattern, a whole number can end in the bare separator: 10
    // comes out as "10," and is cut to "10", while "0,1" is left alone.
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t;
}

} // namespace

KITORCA::KITORCA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kKitBudgetScreen);
    setWindowTitle(kCaption);
    // The layout comes first, because the steps after it write to fields by name through m_f and
    // to the grids.
    buildLayout();
    ui::installFieldBehaviour(this);

    // Opening: the lists, the company lines, the rate, then a new budget.
    QString error;
    const shell::Company c = shell::company(&error);
    // A failed read is reported and the opening goes on; the three company lines are only copied
    // into a budget by budget().
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
    m_company[0] = c.nome;
    m_company[1] = c.fone + QStringLiteral("  ") + c.fax;
    // Street, complement (the record's COMP), city and state.
    m_company[2] = QStringList{c.endereco, c.site, c.cidade, c.uf}.join(QStringLiteral("  "));
    // The return value can be ignored here: m_rateRead remembers a failure, and rateShown() reads
    // again when a price is needed.
    readRate();
    const auto plans = instalmentPlans();
    // The plans are added before limpa(), which then takes away the selection that filling the
    // combo brings about.
    if (ui::said(plans, kCaption))
        for (const InstalmentPlan& p : *plans) m_f.comboBox(QStringLiteral("P3"))->addItem(p.name);
    const auto obs = kitObservations();
    // limpa() does not touch O1 to O6, so the standard observations set here are still there when
    // the new budget opens.
    if (ui::said(obs, kCaption)) setObservations(*obs);
    limpa();
    resize(1180, 650);
    ui::centreOnShow(this);
}

// Creates the widgets, registers the fields under the names used throughout this class and
// connects the commands. The Enter order is set last because it needs the fields of the header,
// the customer block, the observations and the totals to exist.
void KITORCA::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    outer->setMenuBar(menuBar);
    auto* bar = new QHBoxLayout;
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    // The words that are also toolbar buttons.
    auto both = [&](const char* name, const QString& menuCaption, const QString& button, std::function<void()> run) {
        // The menu entry and the toolbar button share one function, so a command behaves alike
        // from both places. The button takes no focus, so clicking it leaves the cursor in the
        // field being edited.
        QAction* a = menuBar->addAction(menuCaption);
        cmd->wire(a, run);
        cmd->button(QString::fromLatin1(name), button, run)->setFocusPolicy(Qt::NoFocus);
    };
    both("Command1", QStringLiteral(">&Grava"), QStringLiteral("Grava"), [this] { save(); });
    both("Command2", QStringLiteral(">&Novo"), QStringLiteral("Novo"), [this] { limpa(); });
    both("Command3", QStringLiteral(">&Apaga"), QStringLiteral("Apaga"), [this] { remove(); });
    QMenu* printMenu = menuBar->addMenu(QStringLiteral(">&Imprime"));
    cmd->menuWord(printMenu, QStringLiteral("Como orçamento"), [this] { print(false); });
    cmd->menuWord(printMenu, QStringLiteral("Como venda"), [this] { print(true); });
    both("Command4", QStringLiteral(">&Baixar"), QStringLiteral("Baixar"), [this] { writeOff(); });
    both("Command5", QStringLiteral(">&Pesquisa"), QStringLiteral("Pesquisa"), [this] { search(); });
    QMenu* settings = menuBar->addMenu(QStringLiteral(">&Configurações"));
    cmd->menuWord(settings, QStringLiteral(">&Composição"), [this] { composition(); });
    cmd->menuWord(settings, QStringLiteral(">&Observações"), [this] { observations(); });
    cmd->menuWord(settings, QStringLiteral(">&Parcelamento"), [this] { plans(); });
    // The supplier price file import lives with the price base.
    cmd->menuWord(settings, QStringLiteral(">Importa &tabela de preços"), [this] {
        // The import screen may not be registered in this program; the user is then told so
        // instead of nothing happening.
        if (ui::hasScreen(QStringLiteral("IMPOKI"))) ui::openScreen(QStringLiteral("IMPOKI"), true, this);
        else ui::prompter().message(QString::fromUtf8(ui::kNotAvailable), ui::Icon::Information, kCaption);
    });
    // The price base search adds an item of the base as a line, priced with the margin XX.
    cmd->menuWord(settings, QStringLiteral(">Pesquisa na &base de preços"), [this] { searchPriceBase(); });
    both("Command6", QStringLiteral(">&Volta"), QStringLiteral("Volta"), [this] { close(); });
    auto* help = new QPushButton(QStringLiteral("Ajuda"), this);
    help->setObjectName(QStringLiteral("Image1"));
    help->setFocusPolicy(Qt::NoFocus);
    cmd->wire(help, [this] { ajuda(); });
    bar->addWidget(help);
    bar->addStretch(1);
    outer->addLayout(bar);
    // F1 recalculates on request. Typing a new margin in A46 or XX has no handler of its own here,
    // so the total follows at the next soma(), by this key or when a line is added or removed.
    cmd->key(Qt::Key_F1, [this] { soma(); });

    // Header.
    auto* head = new QGridLayout;
    auto label = [this](const QString& t) { return new QLabel(t, this); };
    // Boxes the screen fills itself: shown, never typed in.
    auto shown = [this](const QString& name, const QString& caption, bool amount) {
        QLineEdit* box = m_f.line(name, caption);
        // Read-only stops typing but not setText(), which is how soma(), simulate() and readRate()
        // fill these boxes.
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        if (amount) box->setAlignment(Qt::AlignRight);
        return box;
    };
    auto* np = m_f.line(QStringLiteral("NP"), QStringLiteral("NÚMERO"), 5);
    // Digits only, or empty; load() brings what is typed to the full stored width.
    np->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), np));
    np->setMaximumWidth(70);
    auto* busca = new QPushButton(QStringLiteral("< Busca"), this);
    busca->setObjectName(QStringLiteral("Command7"));
    busca->setFocusPolicy(Qt::NoFocus);
    cmd->wire(busca, [this] { load(); });
    m_doc.showOn(this, m_f.widget(QStringLiteral("NP")), [this] { load(); });
    auto* position = m_f.combo(QStringLiteral("A10"), QStringLiteral("POSIÇÃO"), true, {kOpen, QStringLiteral("FECHADO")});
    ui::comboTypeAhead(position);
    position->setMinimumWidth(120);
    auto* margin = m_f.decimal(QStringLiteral("A46"), QStringLiteral("CÓD.VENDA"), ui::Decimal::Money);
    ui::setEmptyText(margin, QStringLiteral("0"));
    margin->setMaximumWidth(90);
    auto* percent = m_f.decimal(QStringLiteral("XX"), QStringLiteral("( R / P )"), ui::Decimal::Percent);
    percent->setMaximumWidth(60);
    auto* seller = m_f.line(QStringLiteral("A18"), QStringLiteral("ATENDIDO POR"));
    auto* rate = shown(QStringLiteral("DR"), QStringLiteral("DÓLAR"), true);
    rate->setMaximumWidth(70);
    auto* date = m_f.date(QStringLiteral("A3"), QStringLiteral("DATA"));
    date->setMaximumWidth(100);
    ui::onLeave(date, [this] {
        // An emptied date becomes today's on leaving the field. The const view selects the reading
        // form of date(), as distinct from the call above that creates the field.
        if (std::as_const(m_f).date(QStringLiteral("A3")).isNull()) m_f.setDate(QStringLiteral("A3"), dates::currentDate());
    });
    int col = 0;
    head->addWidget(label(QStringLiteral("NÚMERO")), 0, col++);
    head->addWidget(np, 0, col++);
    head->addWidget(busca, 0, col++);
    // Each pair takes two columns. The number, its label and the search button used columns 0 to
    // 2, so the position label lands in 3, its combo in 4, and the date box, the last one, in 14.
    for (auto [caption, w] : QList<std::pair<QString, QWidget*>>{{QStringLiteral("POSIÇÃO:"), position},
                                                                {QStringLiteral("CÓD.VENDA:"), margin},
                                                                {QStringLiteral("( R / P )"), percent},
                                                                {QStringLiteral("ATENDIDO POR:"), seller},
                                                                {QStringLiteral("DÓLAR"), rate},
                                                                {QStringLiteral("DATA:"), date}}) {
        head->addWidget(label(caption), 0, col++);
        head->addWidget(w, 0, col++);
    }
    outer->addLayout(head);

    auto* customerRow = new QGridLayout;
    auto* customer = m_f.combo(QStringLiteral("A1"), QStringLiteral("CLIENTE"));
    customer->setMinimumWidth(320);
    ui::pagedCombo(customer, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    // Leaving the name looks the customer up and fills phone, fax and e-mail.
    ui::onLeave(customer, [this] { fillCustomer(); });
    customerRow->addWidget(label(QStringLiteral("CLIENTE:")), 0, 0);
    customerRow->addWidget(customer, 0, 1);
    customerRow->addWidget(label(QStringLiteral("TELEFONE:")), 0, 2);
    customerRow->addWidget(m_f.line(QStringLiteral("A4"), QStringLiteral("TELEFONE")), 0, 3);
    customerRow->addWidget(label(QStringLiteral("FAX:")), 0, 4);
    customerRow->addWidget(m_f.line(QStringLiteral("A6"), QStringLiteral("FAX")), 0, 5);
    customerRow->addWidget(label(QStringLiteral("E-MAIL:")), 1, 0);
    customerRow->addWidget(m_f.line(QStringLiteral("A11"), QStringLiteral("E-MAIL")), 1, 1);
    customerRow->addWidget(label(QStringLiteral("EQUIPAMENTO:")), 1, 2);
    customerRow->addWidget(m_f.line(QStringLiteral("A12"), QStringLiteral("EQUIPAMENTO")), 1, 3, 1, 3);
    customerRow->setColumnStretch(1, 2);
    customerRow->setColumnStretch(3, 1);
    customerRow->setColumnStretch(5, 1);
    outer->addLayout(customerRow);

    // Lines on the left, slots on the right.
    auto* middle = new QHBoxLayout;
    m_lines = ui::listGrid(this, QStringLiteral("Grid1"),
                           {QStringLiteral("DESCRIÇÃO"), QStringLiteral("CÓDIGO"), QStringLiteral("VALOR"),
                            QStringLiteral("CUSTO"), QStringLiteral("DIFERENÇA")});
    m_lines->setToolTip(QStringLiteral("Para eliminar um item, de um duplo clique sobre o mesmo."));
    m_lines->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Deletes at once, without asking; the tool tip is the user's only notice of it.
    connect(m_lines, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeLine(r); });
    m_slots = ui::listGrid(this, QStringLiteral("Grid2"), {QStringLiteral("COMPOSIÇÃO")});
    m_slots->horizontalHeader()->setStretchLastSection(true);
    m_slots->setMaximumWidth(260);
    connect(m_slots, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { pickForSlot(r); });
    middle->addWidget(m_lines, 3);
    middle->addWidget(m_slots, 1);
    outer->addLayout(middle, 1);
    // KITCOMPO tells the open budget of every slot it lists.
    connect(kitSlotNotifier(), &KitSlotNotifier::slotListed, this, [this](const QString& name, const QString&) { appendSlot(name); });

    // Observations and totals.
    auto* bottom = new QHBoxLayout;
    auto* obsBox = new QGroupBox(QStringLiteral("OBSERVAÇÕES:"), this);
    auto* obsLay = new QVBoxLayout(obsBox);
    obsLay->setSpacing(2);
    // These names are rebuilt from the index in setObservations() and budget(), so the range 1 to
    // 6 must agree in all three.
    for (int i = 1; i <= 6; ++i) obsLay->addWidget(m_f.line(QStringLiteral("O%1").arg(i), QStringLiteral("OBSERVAÇÃO %1").arg(i)));
    bottom->addWidget(obsBox, 3);
    auto* totals = new QGridLayout;
    auto* cash = shown(QStringLiteral("A39"), QStringLiteral("Á VISTA R$"), true);
    auto* onTerm = shown(QStringLiteral("P1"), QStringLiteral("Á PRAZO R$"), true);
    auto* down = m_f.decimal(QStringLiteral("P2"), QStringLiteral("ENTRADA R$"));
    auto* plan = m_f.combo(QStringLiteral("P3"), QStringLiteral("PARCELAMENTO"));
    // Typed: digits only; a plan's name comes from the list.
    plan->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), plan));
    ui::comboTypeAhead(plan);
    // The simulation runs when the plan is left. The down payment precedes the plan in the Enter
    // order, so it has normally been typed by then.
    ui::onLeave(plan, [this] { simulate(); });
    auto* coefficient = shown(QStringLiteral("P4"), QStringLiteral("JUROS"), false);
    auto* instalment = shown(QStringLiteral("P5"), QStringLiteral("VL.PARC. R$"), true);
    auto* clear = new QPushButton(QStringLiteral("x"), this);
    clear->setObjectName(QStringLiteral("Command8"));
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setToolTip(QStringLiteral("Limpa o parcelamento"));
    cmd->wire(clear, [this] { clearPlan(); });
    int row = 0;
    for (auto [caption, w] : QList<std::pair<QString, QWidget*>>{{QStringLiteral("Á VISTA R$"), cash},
                                                                {QStringLiteral("ENTRADA R$"), down},
                                                                {QStringLiteral("PARCELAMENTO"), plan},
                                                                {QStringLiteral("JUROS %"), coefficient},
                                                                {QStringLiteral("VL.PARC. R$"), instalment},
                                                                {QStringLiteral("Á PRAZO R$"), onTerm}}) {
        totals->addWidget(label(caption), row, 0);
        totals->addWidget(w, row++, 1);
    }
    totals->addWidget(clear, 0, 2);
    bottom->addLayout(totals, 2);
    outer->addLayout(bottom);
    // A new budget opens on its position (limpa); the number closes the round, as Enter wraps.
    ui::setEnterOrder(this, {position, margin, percent, seller, date, customer, m_f.widget(QStringLiteral("A4")),
                             m_f.widget(QStringLiteral("A6")), m_f.widget(QStringLiteral("A11")),
                             m_f.widget(QStringLiteral("A12")), m_f.widget(QStringLiteral("O1")),
                             m_f.widget(QStringLiteral("O2")), m_f.widget(QStringLiteral("O3")),
                             m_f.widget(QStringLiteral("O4")), m_f.widget(QStringLiteral("O5")),
                             m_f.widget(QStringLiteral("O6")), down, plan, np});
}

// Reads the rate into the DR box and records in m_rateRead whether that worked; the error text is
// the only sign of failure. On failure DR keeps its previous text, which is why rateShown() must
// look at the flag before it looks at the box.
bool KITORCA::readRate()
{
    QString error;
    const QString rate = exchangeRateShown(&error);
    m_rateRead = error.isEmpty();
    if (!m_rateRead) {
        ui::readFailed(error, kCaption);
        return false;
    }
    m_f.setText(QStringLiteral("DR"), rate);
    return true;
}

// Gives the rate for pricing, or nothing after the user has been told why. It can show a message
// and read storage, so callers just stop on an empty result: soma() keeps the old total, and the
// slot picker lists no products.
std::optional<double> KITORCA::rateShown()
{
    // A rate that could not be read prices nothing: read again, or said and nothing priced.
    if (!m_rateRead && !readRate()) return std::nullopt;
    std::optional<double> rate = m_f.number(QStringLiteral("DR"));
    // An empty box means no rate at all, whatever number the field reader makes of empty text;
    // without this, products could be priced at a rate of zero.
    if (m_f.text(QStringLiteral("DR")).trimmed().isEmpty()) rate.reset();
    if (!rate) {
        // Read again next time: the rate may be registered meanwhile.
        m_rateRead = false;
        ui::prompter().message(kNoExchangeRate, ui::Icon::Warning, kCaption);
    }
    return rate;
}
// In these two readers a value that cannot be read counts as zero. soma() and save() therefore
// test the fields themselves first, so that a mistyped margin is refused there instead of silently
// becoming zero.
Money KITORCA::marginAmount() const { return m_f.money(QStringLiteral("A46")).value_or(Money()); }
double KITORCA::marginPercent() const { return m_f.number(QStringLiteral("XX")).value_or(0); }

// Starts a new budget: forgets the loaded one, resets amounts, customer and lines, reads the slots
// again and proposes a number. Used at opening, by the Novo command and after a deletion.
void KITORCA::limpa()
{
    m_mode.clear();
    // With m_doc empty, save() accepts the number on the screen without comparing it, and saved()
    // refuses to delete, print or write off.
    m_doc.clear();
    m_f.setText(QStringLiteral("XX"), QStringLiteral("0"));
    m_f.setText(QStringLiteral("A39"), QStringLiteral("0,00"));
    m_f.setText(QStringLiteral("P1"), QStringLiteral("0,00"));
    m_f.setText(QStringLiteral("P2"), QStringLiteral("0,00"));
    m_f.comboBox(QStringLiteral("P3"))->setCurrentIndex(-1);
    // Clearing the index is followed by clearing the text, because the box may hold a name set by
    // showBudget() that never was a selected entry.
    m_f.comboBox(QStringLiteral("P3"))->setEditText(QString());
    m_f.setText(QStringLiteral("P4"), QStringLiteral("0"));
    m_f.setText(QStringLiteral("P5"), QStringLiteral("0,00"));
    m_f.setText(QStringLiteral("A46"), QStringLiteral("0"));
    m_f.setDate(QStringLiteral("A3"), dates::currentDate());
    for (const char* f : {"A1", "A4", "A6", "A11", "A12"}) m_f.setText(QString::fromLatin1(f), QString());
    m_f.setText(QStringLiteral("A18"), shell::loggedUser());
    reloadSlots();
    const auto next = proposedKitBudgetNumber();
    // If no number can be proposed the box is left empty and the rest of the new budget is still
    // prepared. The number is provisional in any case, as save() replaces it with the key that was
    // written.
    m_f.setText(QStringLiteral("NP"), ui::said(next, kCaption) ? *next : QString());
    m_f.setText(QStringLiteral("A10"), kOpen);
    // The rows are dropped without calling soma(): the total was already set to 0,00 above, and a
    // recalculation could ask for the rate.
    m_lines->setRowCount(0);
    ui::focusLater(m_f.widget(QStringLiteral("A10")));
}

void KITORCA::reloadSlots()
{
    // Emptied before the read, so a failure leaves no slots listed. New rows also lose the
    // highlight given by pickForSlot().
    m_slots->setRowCount(0);
    const auto stored = readKitSlots();
    if (!ui::said(stored, kCaption)) return;
    for (const KitSlot& s : *stored) appendSlot(s.name);
}

void KITORCA::appendSlot(const QString& name)
{
    const int r = m_slots->rowCount();
    m_slots->insertRow(r);
    m_slots->setItem(r, 0, new QTableWidgetItem(name));
}

// Copies the contacts of a known customer into the three fields, replacing what was there. An
// empty name, a failed read or a customer that is not registered leaves them as typed, so a budget
// can be made for someone outside the register.
void KITORCA::fillCustomer()
{
    const QString name = m_f.text(QStringLiteral("A1")).trimmed();
    if (name.isEmpty()) return;
    const auto c = kitCustomerContacts(name);
    if (!ui::said(c, kCaption) || !c->has_value()) return;
    m_f.setText(QStringLiteral("A4"), (*c)->phone);
    m_f.setText(QStringLiteral("A6"), (*c)->fax);
    m_f.setText(QStringLiteral("A11"), (*c)->email);
}

void KITORCA::pickForSlot(int row)
{
    const QString name = cell(m_slots, row, 0);
    // Also covers a row without an item, so the item used on the next line is known to exist.
    if (name.isEmpty()) return;
    // Marks the slot as visited. The colour stays until reloadSlots() creates the rows anew.
    m_slots->item(row, 0)->setBackground(ui::kFocusColour);
    const auto slot = readKitSlot(name);
    if (!ui::said(slot, kCaption)) return;
    // The group is looked up at each double click, so a change in storage counts at once. A slot
    // no longer stored opens the picker with an empty group. The picker calls addLine() on this
    // screen when a product is chosen.
    auto* picker = new KITITEM(this, name, slot->has_value() ? (*slot)->group : QString());
    ui::showScreen(picker, true);
}

// Entry point for lines from the slot picker and the price base search. The mode is only switched
// on here, never off: one sale-priced line puts the whole budget in sale mode, since soma() passes
// a single mode for all codes, until limpa() or showBudget() sets it again.
void KITORCA::addLine(const KitBudgetLine& line, bool salePrices)
{
    if (salePrices) m_mode = kKitSaleMode;
    appendLineRow(m_lines, line);
    soma();
}

void KITORCA::searchPriceBase()
{
    auto* search = qobject_cast<kitpe*>(ui::createScreen(kPriceBaseSearchScreen, this));
    // The screen is created by name, so the cast yields null both when nothing was created and
    // when the result is of another class.
    if (!search) return;
    // The margin is handed over before the screen is shown, so that the items can be priced with
    // it from the start.
    search->setMargin(marginPercent());
    connect(search, &kitpe::lineChosen, this, [this](const PriceBaseLine& l) {
        // The three amounts arrive as text, and one that cannot be parsed counts as zero. The line
        // is added with false, so it does not turn on sale pricing.
        addLine({l.description, l.code, Money::parse(l.value).value_or(Money()), Money::parse(l.cost).value_or(Money()),
                 Money::parse(l.difference).value_or(Money())},
                false);
        ui::focusLater(m_f.widget(QStringLiteral("A39")));
    });
    ui::showScreen(search, true);
}

void KITORCA::removeLine(int row)
{
    if (row < 0 || row >= m_lines->rowCount()) return;
    m_lines->removeRow(row);
    soma();
}

// Recalculates the cash total. The values in the grid are not added up: the product codes go to
// kitBudgetTotal() with the mode, the rate and both margins, and the prices are worked out there.
// Whenever a margin, the rate or the calculation fails, the method returns early and A39 keeps its
// former text.
void KITORCA::soma()
{
    QStringList codes;
    // One entry per row, so a product that appears on two lines is passed twice.
    for (int r = 0; r < m_lines->rowCount(); ++r) codes << cell(m_lines, r, 1);
    const auto margin = m_f.money(QStringLiteral("A46"));
    const auto percent = m_f.number(QStringLiteral("XX"));
    // The margins are tested before the rate is asked for, so a mistyped margin is pointed out
    // without a message about the rate coming first.
    if (!margin) return ui::refuseValue(m_f.widget(QStringLiteral("A46")));
    if (!percent) return ui::refuseValue(m_f.widget(QStringLiteral("XX")));
    const auto rate = rateShown();
    if (!rate) return;
    const auto total = kitBudgetTotal(codes, m_mode, *rate, *margin, *percent);
    if (!ui::said(total, kCaption)) return;
    m_f.setText(QStringLiteral("A39"), kitTotalText(*total));
}

// Works out the instalments for the plan named in P3 and shows coefficient, instalment and total
// on term. An empty name, a plan that is not stored or an unreadable down payment leaves the
// earlier results on the screen.
void KITORCA::simulate()
{
    const QString name = m_f.text(QStringLiteral("P3")).trimmed();
    if (name.isEmpty()) return;
    const auto plan = instalmentPlan(name);
    // There are two levels to test: whether the read succeeded, and whether it found a plan.
    if (!ui::said(plan, kCaption) || !plan->has_value()) return;
    ui::Reading r;
    const Money down = m_f.money(r, QStringLiteral("P2"));
    if (!r) return;
    // The cash price is taken from the text that soma() or showBudget() left in A39, so the
    // simulation reflects the last total shown and does not recalculate it.
    const Money cash = Money::parse(m_f.text(QStringLiteral("A39"))).value_or(Money());
    const PlanSimulation s = simulateInstalments(cash, down, **plan);
    m_f.setText(QStringLiteral("P4"), plainNumber((*plan)->coefficient, QStringLiteral("0.#######")));
    m_f.setText(QStringLiteral("P5"), s.instalment.toString());
    m_f.setText(QStringLiteral("P1"), s.total.toString());
}

// Clears the plan together with the down payment and its results. The cash total in A39 belongs to
// the lines and is not touched.
void KITORCA::clearPlan()
{
    for (const char* f : {"P1", "P2", "P4", "P5"}) m_f.setText(QString::fromLatin1(f), QStringLiteral("0"));
    m_f.comboBox(QStringLiteral("P3"))->setCurrentIndex(-1);
    m_f.comboBox(QStringLiteral("P3"))->setEditText(QString());
}

// Collects the screen into one record for saving. Totals and instalments are taken as displayed,
// not worked out again, so what is stored is what the user saw. Amounts that cannot be read become
// zero, which is why save() tests the typed ones before calling this.
KitBudget KITORCA::budget() const
{
    KitBudget b;
    b.number = m_f.text(QStringLiteral("NP"));
    b.position = m_f.text(QStringLiteral("A10"));
    b.marginAmount = marginAmount();
    b.seller = m_f.text(QStringLiteral("A18"));
    b.date = m_f.date(QStringLiteral("A3"));
    b.customer = m_f.text(QStringLiteral("A1"));
    b.phone = m_f.text(QStringLiteral("A4"));
    b.fax = m_f.text(QStringLiteral("A6"));
    b.email = m_f.text(QStringLiteral("A11"));
    b.equipment = m_f.text(QStringLiteral("A12"));
    for (int i = 1; i <= 6; ++i) b.observations << m_f.text(QStringLiteral("O%1").arg(i));
    // P1 is written by the screen itself and parsed from its text, while P2 is typed and goes
    // through the field's own reader.
    b.instalmentTotal = Money::parse(m_f.text(QStringLiteral("P1"))).value_or(Money());
    b.downPayment = m_f.money(QStringLiteral("P2")).value_or(Money());
    b.plan = m_f.text(QStringLiteral("P3"));
    b.coefficient = m_f.number(QStringLiteral("P4")).value_or(0);
    b.instalment = Money::parse(m_f.text(QStringLiteral("P5"))).value_or(Money());
    b.companyName = m_company[0];
    b.companyPhones = m_company[1];
    b.companyAddress = m_company[2];
    b.cashTotal = Money::parse(m_f.text(QStringLiteral("A39"))).value_or(Money());
    b.pricingMode = m_mode;
    b.marginPercent = marginPercent();
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        auto amount = [&](int c) { return Money::parse(cell(m_lines, r, c)).value_or(Money()); };
        b.lines << KitBudgetLine{cell(m_lines, r, 0), cell(m_lines, r, 1), amount(2), amount(3), amount(4)};
    }
    return b;
}

// Puts a stored budget on the screen, as the counterpart of budget(). The totals are the stored
// ones and soma() is deliberately not involved, so an old budget appears with the amounts it was
// saved with and not at today's rate and prices.
void KITORCA::showBudget(const KitBudget& b)
{
    m_f.setText(QStringLiteral("NP"), b.number);
    m_f.setText(QStringLiteral("A10"), b.position);
    m_f.setText(QStringLiteral("A46"), b.marginAmount.toString());
    m_f.setText(QStringLiteral("A18"), b.seller);
    m_f.setDate(QStringLiteral("A3"), b.date);
    m_f.setText(QStringLiteral("A1"), b.customer);
    m_f.setText(QStringLiteral("A4"), b.phone);
    m_f.setText(QStringLiteral("A6"), b.fax);
    m_f.setText(QStringLiteral("A11"), b.email);
    m_f.setText(QStringLiteral("A12"), b.equipment);
    setObservations(b.observations);
    m_f.setText(QStringLiteral("A39"), b.cashTotal.toString());
    m_f.setText(QStringLiteral("P1"), b.instalmentTotal.toString());
    m_f.setText(QStringLiteral("P2"), b.downPayment.toString());
    // Set as text and not by index, so a plan that has since been removed from the list still
    // appears by name.
    m_f.comboBox(QStringLiteral("P3"))->setEditText(b.plan);
    m_f.setText(QStringLiteral("P4"), plainNumber(b.coefficient, QStringLiteral("0.#######")));
    m_f.setText(QStringLiteral("P5"), b.instalment.toString());
    m_mode = b.pricingMode;
    m_f.setText(QStringLiteral("XX"), plainNumber(b.marginPercent, QStringLiteral("0.####")));
    m_lines->setRowCount(0);
    // Rows are appended directly; addLine() would recalculate the total after each one and
    // overwrite the stored value.
    for (const KitBudgetLine& l : b.lines) appendLineRow(m_lines, l);
}

// Receives the number picked in the search dialog. It loads nothing: until load() runs, the rest
// of the screen still belongs to the previous budget.
void KITORCA::setNumber(const QString& number)
{
    m_f.setText(QStringLiteral("NP"), number);
    m_f.widget(QStringLiteral("NP"))->setFocus();
}

void KITORCA::setObservations(const QStringList& lines)
{
    // value(i) gives empty text past the end, so a shorter list blanks the remaining fields.
    for (int i = 0; i < 6; ++i) m_f.setText(QStringLiteral("O%1").arg(i + 1), lines.value(i));
}

// Loads the budget whose number is in NP. The number is normalised and written back first, because
// the box is later compared as text with the key of the loaded budget.
void KITORCA::load()
{
    const QString typed = m_f.text(QStringLiteral("NP")).trimmed();
    if (typed.isEmpty()) return;
    const QString number = fmt::pad(db::leadingNumber(typed), kKitBudgetWidth);
    m_f.setText(QStringLiteral("NP"), number);
    // The snapshot is read before the contents. If the record changes between the two reads, the
    // snapshot is the older one and the change can be noticed on saving; in the opposite order it
    // would already include a change that the screen does not show.
    const auto snap = kitBudgetSnapshot(number);
    // If nothing is found, the screen and m_doc keep the earlier budget while NP already holds the
    // new number. saved() and save() notice that mismatch.
    if (!ui::said(snap, kCaption) || !snap->has_value()) return;
    const auto b = storedKitBudget(number);
    if (!ui::said(b, kCaption) || !b->has_value()) return;
    showBudget(**b);
    // Registered last, once both reads have succeeded and the fields are filled.
    m_doc.loaded(**snap, QStringLiteral("nº ") + number);
}

// Whether a stored budget is on the screen (say why not otherwise).
bool KITORCA::saved(const QString& notLoadedMessage)
{
    if (!m_doc.has()) {
        ui::prompter().message(notLoadedMessage, ui::Icon::Information, kCaption);
        return false;
    }
    // The user may have typed another number after loading: with budget 12 loaded and 13 in the
    // box, the command is refused, since it would act on 12 while the screen says 13.
    if (m_f.text(QStringLiteral("NP")).trimmed() != m_doc.key()) {
        ui::prompter().message(ui::kNotLoaded, ui::Icon::Information, kCaption);
        return false;
    }
    return true;
}

// Checks the screen, writes the budget and then adopts the stored result as the loaded one. The
// tests run from lines to customer to equipment, and the first that fails ends the save with the
// focus on the field to fill in.
void KITORCA::save()
{
    if (m_lines->rowCount() == 0) {
        ui::prompter().message(QStringLiteral("Realize o lançamento do kit antes de gravar."), ui::Icon::Information, kCaption);
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    if (m_f.text(QStringLiteral("A1")).trimmed().isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Cliente], não pode ficar em branco."), ui::Icon::Information, kCaption);
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    if (m_f.text(QStringLiteral("A12")).trimmed().isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Equipamento], não pode ficar em branco."), ui::Icon::Information,
                               kCaption);
        m_f.widget(QStringLiteral("A12"))->setFocus();
        return;
    }
    // A loaded budget must keep its number, or its contents would be written under another one. A
    // new budget has nothing in m_doc and passes.
    if (m_doc.has() && m_f.text(QStringLiteral("NP")).trimmed() != m_doc.key()) {
        ui::prompter().message(ui::kNotLoaded, ui::Icon::Information, kCaption);
        return;
    }
    ui::Reading r;
    // The values read here are thrown away; r only records whether the three fields are readable.
    // budget() would turn an unreadable one into zero and store it.
    m_f.money(r, QStringLiteral("A46"));
    m_f.number(r, QStringLiteral("XX"));
    m_f.money(r, QStringLiteral("P2"));
    if (!r) return;
    // Gathered once, before the write, so a second attempt with overwrite set stores the same
    // contents as the first.
    const KitBudget b = budget();
    QString notice;
    db::WriteOutcome outcome;
    {
        // The inner block limits the busy cursor to the write; it is gone before the messages
        // further down appear.
        ui::BusyCursor busy;
        const bool written = ui::saveChecked(
            [&](bool overwrite) {
                // The snapshot from loading goes along so that a change made elsewhere can be
                // detected. The notice is replaced on each attempt, so the one shown later belongs
                // to the last.
                const KitBudgetSave s = saveKitBudget(b, m_doc.snapshot(), overwrite);
                notice = s.notice;
                return s.outcome;
            },
            kCaption, &outcome);
        if (!written) return;
    }
    // The number actually written comes from the outcome and may differ from the one proposed in
    // limpa().
    m_f.setText(QStringLiteral("NP"), outcome.key);
    // A fresh snapshot is needed after the write; with the old one, the next save would find the
    // user's own changes and take them for someone else's.
    const auto snap = kitBudgetSnapshot(outcome.key);
    if (ui::said(snap, kCaption) && snap->has_value()) m_doc.loaded(**snap, QStringLiteral("nº ") + outcome.key);
    if (!notice.isEmpty()) ui::prompter().message(notice, ui::Icon::Information, kCaption);
    ui::prompter().message(QStringLiteral("Orçamento gravado."), ui::Icon::Information, kCaption);
}

void KITORCA::remove()
{
    if (!saved(kNotFound)) return;
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar este Orçamento?"), kCaption) != ui::Answer::Yes) return;
    // saved() has established that a budget is loaded, so there is a snapshot to dereference. The
    // copy belongs to this call and does not depend on m_doc afterwards.
    const db::Snapshot loaded = *m_doc.snapshot();
    // If the deletion is refused or fails, the method ends here and the budget stays on the
    // screen; limpa() runs only after success.
    if (!ui::actChecked([&] { return deleteKitBudget(loaded); }, kCaption)) return;
    ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."), ui::Icon::Information, kCaption);
    limpa();
}

// Previews the stored budget in the quotation or the sale layout. The report finds the record by
// the loaded key and does not read the screen, so edits appear in print only after saving.
void KITORCA::print(bool asSale)
{
    if (!saved(kNotFound)) return;
    // Giving up the choice of printer ends the command before a report is prepared.
    if (!report::choosePagePrinter()) return;
    report::Request r;
    r.layout = asSale ? QStringLiteral("kitx") : QStringLiteral("kit");
    r.file = kKitBudgetFile;
    r.table = QStringLiteral("kitorca");
    r.formula = report::equalityFormula(QStringLiteral("kitorca"), QStringLiteral("codigo"), m_doc.key());
    r.output = report::Output::Preview;
    r.title = kCaption;
    const db::Result done = report::run(r);
    if (!done.ok) ui::prompter().message(done.message, ui::Icon::Critical, kCaption);
}

// Writes off the loaded budget and then opens the financial screen for the postings. The action
// receives the snapshot taken at loading, not the fields, so it concerns the stored budget.
void KITORCA::writeOff()
{
    if (!saved(kNotFound)) return;
    if (ui::prompter().yesNo(QStringLiteral("A operação baixa o estoque e lança no financeiro - confirma?"), kCaption)
        != ui::Answer::Yes)
        return;
    const db::Snapshot loaded = *m_doc.snapshot();
    // Filled in by writeOffKitBudget(). With 3 lines written off the FINA screen is opened three
    // times, and with 0 the loop does nothing.
    int lines = 0;
    if (!ui::actChecked([&] { return writeOffKitBudget(loaded, &lines); }, kCaption)) return;
    // One posting per line written off, each for the budget's customer.
    const QString customer = m_f.text(QStringLiteral("A1"));
    for (int i = 0; i < lines; ++i) {
        QWidget* fina = ui::createScreen(QStringLiteral("FINA"), this);
        // If the screen cannot be created, the remaining rounds would fail likewise, so the loop
        // is abandoned.
        if (!fina) return;
        // The customer field D9 is looked for first as a line edit and then as a combo, so either
        // kind is filled; if there is neither, the screen opens without the customer.
        if (auto* e = fina->findChild<QLineEdit*>(QStringLiteral("D9"))) e->setText(customer);
        else if (auto* c = fina->findChild<QComboBox*>(QStringLiteral("D9"))) c->setEditText(customer);
        ui::showScreen(fina, true);
    }
}

void KITORCA::search()
{
    // The dialog answers through setNumber() on this screen.
    ui::showScreen(new kitbubu(this), true);
}

void KITORCA::composition()
{
    // Slots added there reach m_slots through the slotListed connection made in buildLayout(), so
    // nothing has to be reloaded here.
    ui::openScreen(QStringLiteral("KITCOMPO"), true, this);
}

void KITORCA::observations()
{
    // Saving in the dialog replaces O1 to O6 of the open budget as well, through
    // setObservations().
    ui::showScreen(new kitobe(this), true);
}

void KITORCA::plans()
{
    ui::showScreen(new kitpar(this), true);
}

void KITORCA::ajuda()
{
    // The manual, as the operational menu opens it.
    const QString f = shell::manualFile();
    // An empty path means there is no manual to open, and the button then does nothing.
    if (!f.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(f));
}

} // namespace orders

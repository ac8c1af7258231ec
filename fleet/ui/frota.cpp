/*
 * Runs the trip screen: it moves one trip between the boxes held by m_f and the storage calls, and
 * keeps its lines in m_expenses and m_revenues, which the two grids mirror row for row. novo,
 * loadByCode and openFound decide which trip is shown; m_doc holds its key and snapshot, and
 * m_proposal the number offered for a new one. save reads the screen back through tripOnScreen,
 * picks the numbering from that state and, once stored, ends in novo, as remove does. Searching
 * and the period summary share the window but leave the trip being edited alone.
 */
#include "fleet/ui/frota.h"
#include "cash/core/plan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "fleet/core/vehicles.h"
#include "fleet/ui/recordbar.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fleet {

namespace {

const QString kCaption = QStringLiteral("Frota");
// The fields of the first tab, emptied by Novo.
const QStringList kTripFields{QStringLiteral("C1"),  QStringLiteral("C2"),  QStringLiteral("C3"),  QStringLiteral("C4"),
                              QStringLiteral("C5"),  QStringLiteral("C6"),  QStringLiteral("C7"),  QStringLiteral("C8"),
                              QStringLiteral("C9"),  QStringLiteral("X1"),  QStringLiteral("C10"), QStringLiteral("X2"),
                              QStringLiteral("C12"), QStringLiteral("C15"), QStringLiteral("C14")};

// Brings a code to the stored width, so that 12 typed by hand becomes 000012 and can be compared
// with the document key and with m_proposal.
QString padded(const QString& code)
{
    return fmt::pad(db::leadingNumber(code), kTripCodeWidth);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The pattern lets an empty text through, so the readers of these boxes handle that case
// themselves: loadByCode leaves early and save puts 0 in C3. The validator is a child of the box
// and goes with it.
QLineEdit* digitsOnly(QLineEdit* box)
{
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
    return box;
}

// Clearing an editable combo also drops its text, and Qt selects the first item added to an empty
// one. The typed text is therefore kept aside and put back, so an empty box stays empty instead of
// showing the first plate or account.
void fillCombo(QComboBox* combo, const QStringList& items)
{
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(typed);
}

// Adds at the end, as addLine does with its list, so that grid row and list index stay equal;
// removeLine depends on it.
void appendLine(QTableWidget* grid, const TripLine& l)
{
    const int r = grid->rowCount();
    grid->insertRow(r);
    grid->setItem(r, 0, new QTableWidgetItem(dates::toDisplay(l.date)));
    grid->setItem(r, 1, new QTableWidgetItem(l.description));
    grid->setItem(r, 2, new QTableWidgetItem(l.plan));
    auto* v = new QTableWidgetItem(fmt::money(l.value));
    v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(r, 3, v);
}

} // namespace

QDate FROTA::dateIn(const QString& name) const
{
    return m_f.date(name);
}

// The pages are built first because fillLists and novo look their boxes up by name. novo runs
// after fillLists because it appends the customers of stored trips to the paged model of C15.
FROTA::FROTA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    QHBoxLayout* bar = recordBar(this, outer, {[this] { save(); }, [this] { novo(); }, [this] { remove(); }, {}});
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("TL"));
    bar->addWidget(m_count);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(tripPage(), QStringLiteral("1º Parte"));
    m_tabs->addTab(linesPage(), QStringLiteral("2º Parte"));
    m_tabs->addTab(searchPage(), QStringLiteral("Pesquisa"));
    outer->addWidget(m_tabs, 1);

    ui::installFieldBehaviour(this);
    fillLists();
    // Set here and not in novo, so the period chosen for a summary survives a save or a press of
    // Novo.
    for (const QString& n : {QStringLiteral("DI"), QStringLiteral("DF")}) m_f.setDate(n, dates::currentDate());
    novo();
    resize(980, 640);
    ui::centreOnShow(this);
}

QWidget* FROTA::tripPage()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    const auto label = [&](const QString& text, int row, int col) { g->addWidget(new QLabel(text, page), row, col); };

    label(QStringLiteral("DATA:"), 0, 0);
    g->addWidget(m_f.period(QStringLiteral("C1"), QStringLiteral("DATA")), 0, 1);
    label(QStringLiteral("PLACA:"), 0, 2);
    auto* plate = m_f.combo(QStringLiteral("C2"), QStringLiteral("PLACA"));
    ui::comboTypeAhead(plate);
    auto* vehicles = button(page, QStringLiteral("Command5"), QStringLiteral("..."));
    vehicles->setToolTip(QStringLiteral("Cadastro de veículos"));
    ui::commandsOf(this).wire(vehicles, [this] { ui::openScreen(QStringLiteral("veiculo"), true, this); });
    auto* plateRow = new QHBoxLayout;
    plateRow->addWidget(plate, 1);
    plateRow->addWidget(vehicles);
    g->addLayout(plateRow, 0, 3);
    label(QStringLiteral("NR.VIAGEM:"), 1, 0);
    g->addWidget(digitsOnly(m_f.line(QStringLiteral("C3"), QStringLiteral("NR.VIAGEM"))), 1, 1);
    label(QStringLiteral("CONTROLE:"), 1, 2);
    QLineEdit* code = digitsOnly(m_f.line(QStringLiteral("CODIGO"), QStringLiteral("CONTROLE")));
    ui::onLeave(code, [this] { loadByCode(); });
    m_doc.showOn(this, code);
    g->addWidget(code, 1, 3);

    label(QStringLiteral("DATA SAÍDA:"), 2, 0);
    g->addWidget(m_f.period(QStringLiteral("C4"), QStringLiteral("DATA SAÍDA")), 2, 1);
    label(QStringLiteral("DESTINO:"), 2, 2);
    g->addWidget(m_f.line(QStringLiteral("C5"), QStringLiteral("DESTINO")), 2, 3);
    label(QStringLiteral("DATA CHEGADA:"), 3, 0);
    g->addWidget(m_f.period(QStringLiteral("C6"), QStringLiteral("DATA CHEGADA")), 3, 1);

    label(QStringLiteral("MOTORISTA:"), 4, 0);
    auto* drivers = new QHBoxLayout;
    for (const QString& name : {QStringLiteral("C7"), QStringLiteral("C8")}) {
        auto* c = m_f.combo(name, QStringLiteral("MOTORISTA"));
        ui::comboTypeAhead(c);
        drivers->addWidget(c, 1);
    }
    g->addLayout(drivers, 4, 1, 1, 3);

    label(QStringLiteral("KM SAÍDA:"), 5, 0);
    g->addWidget(m_f.decimal(QStringLiteral("C9"), QStringLiteral("KM SAÍDA"), ui::Decimal::Quantity), 5, 1);
    label(QStringLiteral("HORA SAÍDA:"), 5, 2);
    g->addWidget(m_f.line(QStringLiteral("X1"), QStringLiteral("HORA SAÍDA")), 5, 3);
    label(QStringLiteral("KM CHEGADA:"), 6, 0);
    QLineEdit* kmIn = m_f.decimal(QStringLiteral("C10"), QStringLiteral("KM CHEGADA"), ui::Decimal::Quantity);
    // The distance is worked out on leaving KM CHEGADA, which the Enter order places after KM
    // SAÍDA, so by then both readings have normally been typed.
    ui::onLeave(kmIn, [this] { leaveKmIn(); });
    g->addWidget(kmIn, 6, 1);
    label(QStringLiteral("HORA CHEGADA:"), 6, 2);
    g->addWidget(m_f.line(QStringLiteral("X2"), QStringLiteral("HORA CHEGADA")), 6, 3);
    label(QStringLiteral("KM PERCORRIDO:"), 7, 0);
    m_km = ui::totalLabel(page, QStringLiteral("C11"), 120, QStringLiteral("0"));
    g->addWidget(m_km, 7, 1);
    label(QStringLiteral("LITRAGEM:"), 8, 0);
    QLineEdit* litres = m_f.decimal(QStringLiteral("C12"), QStringLiteral("LITRAGEM"), ui::Decimal::Quantity);
    ui::onLeave(litres, [this] { leaveLitres(); });
    g->addWidget(litres, 8, 1);
    label(QStringLiteral("MEDIA:"), 8, 2);
    m_average = ui::totalLabel(page, QStringLiteral("C13"), 120, QStringLiteral("0"));
    g->addWidget(m_average, 8, 3, Qt::AlignLeft);

    label(QStringLiteral("CLIENTE:"), 9, 0);
    auto* customer = m_f.combo(QStringLiteral("C15"), QStringLiteral("CLIENTE"));
    ui::comboTypeAhead(customer);
    auto* customers = button(page, QStringLiteral("Command6"), QStringLiteral("..."));
    customers->setToolTip(QStringLiteral("Cadastro de clientes"));
    ui::commandsOf(this).wire(customers, [this] { ui::openScreen(QStringLiteral("Cadastro"), true, this); });
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(customer, 1);
    customerRow->addWidget(customers);
    g->addLayout(customerRow, 9, 1, 1, 3);
    label(QStringLiteral("OBSERVAÇÕES:"), 10, 0);
    QPlainTextEdit* notes = m_f.memo(QStringLiteral("C14"), QStringLiteral("OBSERVAÇÕES"));
    notes->setFixedHeight(80);
    g->addWidget(notes, 10, 1, 1, 3);

    auto* next = button(page, QStringLiteral("Command7"), QStringLiteral("AVANÇA >"));
    // The page is switched before the focus is set, because D1 lies on the second page.
    ui::commandsOf(this).wire(next, [this] {
        m_tabs->setCurrentIndex(1);
        m_f.widget(QStringLiteral("D1"))->setFocus();
    });
    g->addWidget(next, 11, 3, Qt::AlignRight);
    g->setColumnStretch(3, 1);
    g->setRowStretch(12, 1);

    // The order serves the computed labels too: C9 and C10 come before C12, so leaveKmIn has set
    // the kilometres by the time leaveLitres divides them.
    QList<QWidget*> order;
    for (const QString& n : {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("CODIGO"),
                             QStringLiteral("C4"), QStringLiteral("C5"), QStringLiteral("C6"), QStringLiteral("C7"),
                             QStringLiteral("C8"), QStringLiteral("C9"), QStringLiteral("X1"), QStringLiteral("C10"),
                             QStringLiteral("X2"), QStringLiteral("C12"), QStringLiteral("C15"), QStringLiteral("C14")})
        order << m_f.widget(n);
    ui::setEnterOrder(this, order);
    return page;
}

// Builds the expense half and the revenue half in one loop. The prefix D or R names the entry
// boxes (D1 to D4, R1 to R4), and addLine rebuilds the same names from its flag, so a box renamed
// here must be renamed there. The lambdas capture the flag by value because it changes with each
// pass.
QWidget* FROTA::linesPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    for (const bool expense : {true, false}) {
        const QString p = expense ? QStringLiteral("D") : QStringLiteral("R");
        const QString what = expense ? QStringLiteral("DESCRIÇÃO DA DESPESA") : QStringLiteral("DESCRIÇÃO DA RECEITA");
        auto* entry = new QGridLayout;
        entry->addWidget(new QLabel(QStringLiteral("DATA:"), page), 0, 0);
        entry->addWidget(new QLabel(what + QStringLiteral(":"), page), 0, 1);
        entry->addWidget(new QLabel(QStringLiteral("PLANO DE CONTAS:"), page), 0, 2);
        entry->addWidget(new QLabel(QStringLiteral("VALOR:"), page), 0, 3);
        entry->addWidget(m_f.period(p + "1", QStringLiteral("DATA")), 1, 0);
        entry->addWidget(m_f.line(p + "2", what), 1, 1);
        auto* plan = m_f.combo(p + "3", QStringLiteral("PLANO DE CONTAS"));
        ui::comboTypeAhead(plan);
        entry->addWidget(plan, 1, 2);
        entry->addWidget(m_f.decimal(p + "4", QStringLiteral("VALOR")), 1, 3);
        auto* add = button(page, expense ? QStringLiteral("Command8") : QStringLiteral("Command9"),
                           QStringLiteral("< ADICIONA"));
        ui::setEnterStop(add);  // Enter after the value reaches the button, and Enter there adds the line
        ui::commandsOf(this).wire(add, [this, expense] { addLine(expense); });
        entry->addWidget(add, 1, 4);
        entry->setColumnStretch(1, 2);
        entry->setColumnStretch(2, 1);
        v->addLayout(entry);
        auto* grid = ui::listGrid(page, expense ? QStringLiteral("Grid1") : QStringLiteral("Grid2"),
                                  {QStringLiteral("DATA"), what, QStringLiteral("PLANO DE CONTAS"), QStringLiteral("VALOR")});
        grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        grid->setColumnWidth(2, 220);
        // A double click removes the line at once, without a question; the stored trip changes
        // only when the screen is saved.
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, expense](int r, int) { removeLine(expense, r); });
        v->addWidget(grid, 1);
        (expense ? m_expenseGrid : m_revenueGrid) = grid;
    }
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    // target points at the member to fill, so one pass creates each label and leaves it in m_td,
    // m_tr or m_sd for showTotals.
    for (const auto& [name, caption, target] :
         {std::tuple{QStringLiteral("TD"), QStringLiteral("TOTAL DE DESPESAS:"), &m_td},
          std::tuple{QStringLiteral("TR"), QStringLiteral("TOTAL DE RECEITAS:"), &m_tr},
          std::tuple{QStringLiteral("SD"), QStringLiteral("SALDO:"), &m_sd}}) {
        totals->addWidget(new QLabel(caption, page));
        *target = ui::totalLabel(page, name, 110);
        totals->addWidget(*target);
    }
    v->addLayout(totals);
    return page;
}

QWidget* FROTA::searchPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* filters = new QHBoxLayout;
    const std::tuple<QString, QString, SearchField> boxes[] = {
        {QStringLiteral("Text1"), QStringLiteral("DESTINO:"), SearchField::Destination},
        {QStringLiteral("Text2"), QStringLiteral("PLACA:"), SearchField::Plate},
        {QStringLiteral("Text3"), QStringLiteral("CLIENTE:"), SearchField::Customer}};
    for (const auto& [name, caption, field] : boxes) {
        filters->addWidget(new QLabel(caption, page));
        // chopped(1) drops the colon, so the box is named DESTINO where its label reads DESTINO:
        // on the page.
        QLineEdit* box = m_f.line(name, caption.chopped(1));
        // textEdited fires for typing but not for setText, so a text set by code starts no search.
        // Each box searches by its own field alone; the texts of the other two are not combined
        // with it.
        connect(box, &QLineEdit::textEdited, this, [this, field](const QString& t) { search(field, t); });
        filters->addWidget(box, 1);
    }
    v->addLayout(filters);

    // Seven headers stand over rows of nine cells: the last two carry the order value and the code
    // from which searchTrips continues, so they must stay in the row although they have no column.
    m_foundModel = new ui::PagedModel({QStringLiteral("Controle"), QStringLiteral("Placa"), QStringLiteral("Data"),
                                       QStringLiteral("Destino"), QStringLiteral("Vlr. Despesas"),
                                       QStringLiteral("Vlr. Receitas"), QStringLiteral("Vlr. Saldo")},
                                      this);
    m_foundModel->setRightAligned({4, 5, 6});
    m_found = new QTableView(page);
    m_found->setObjectName(QStringLiteral("DBGrid1"));
    m_found->setModel(m_foundModel);
    m_found->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_found->setSelectionMode(QAbstractItemView::SingleSelection);
    m_found->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_found->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_found->verticalHeader()->hide();
    ui::stripeGrid(m_found);
    connect(m_found, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { openFound(i.row()); });
    v->addWidget(m_found, 1);

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("DATA INICIAL:"), page));
    period->addWidget(m_f.period(QStringLiteral("DI"), QStringLiteral("DATA INICIAL")));
    period->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), page));
    period->addWidget(m_f.period(QStringLiteral("DF"), QStringLiteral("DATA FINAL")));
    auto* run = button(page, QStringLiteral("Command10"), QStringLiteral("< BUSCA"));
    ui::setEnterStop(run);
    ui::commandsOf(this).wire(run, [this] { summary(); });
    period->addWidget(run);
    period->addStretch(1);
    v->addLayout(period);
    m_summary = ui::listGrid(page, QStringLiteral("Grid3"),
                             {QStringLiteral("PLACA"), QStringLiteral("KM.ROD."), QStringLiteral("NR.VG"), QStringLiteral("LTS"),
                              QStringLiteral("MD"), QStringLiteral("P.KM"), QStringLiteral("DESPESAS"),
                              QStringLiteral("RECEITAS"), QStringLiteral("SALDO")});
    v->addWidget(m_summary, 1);
    return page;
}

void FROTA::fillLists()
{
    // The lists are read once, when the screen opens (as the registries' own screens leave them).
    const auto vehicles = readVehicles();
    if (ui::said(vehicles, kCaption)) {
        QStringList plates;
        for (const Vehicle& v : *vehicles) plates << v.plate;
        fillCombo(m_f.comboBox(QStringLiteral("C2")), plates);
    }
    // The customers are read as each box shows them (a registry of years holds a million names);
    // a page that cannot be read is said, not shown as a registry with no customer.
    for (const QString& c : {QStringLiteral("C7"), QStringLiteral("C8"), QStringLiteral("C15")}) {
        QComboBox* box = m_f.comboBox(c);
        ui::pagedCombo(box, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                           return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                       }),
                       [box](const QString& prefix) {
                           // The registry is asked first and the rows already in the box second.
                           // An empty prefix returns before that second step, because
                           // MatchStartsWith would accept any item for it and leaving the box
                           // empty would pick a name.
                           const QString found = registries::customerNameStartingWith(QStringLiteral("A1"), prefix);
                           if (!found.isEmpty() || prefix.isEmpty()) return found;
                           // The customers of stored trips that the registry no longer has.
                           const int at = box->findText(prefix, Qt::MatchStartsWith);
                           return at < 0 ? QString() : box->itemText(at);
                       });
    }
    QString error;
    // An empty list alone does not mean failure, so the error text is what decides whether to
    // report one. Both plan boxes are filled either way.
    const QStringList plans = cash::subAccounts(&error);
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
    for (const QString& c : {QStringLiteral("D3"), QStringLiteral("R3")}) fillCombo(m_f.comboBox(c), plans);
}

// Shows the trip stored under the typed code, with four possible ends. The trip already shown is
// not read; a failed read forgets the document but leaves fields and lines as they are; a code not
// stored is noted as absent and the lines are emptied; a stored one replaces the boxes, the lines
// and the snapshot.
void FROTA::loadByCode()
{
    const QString typed = m_f.text(QStringLiteral("CODIGO"));
    if (typed.isEmpty()) return;
    const QString code = padded(typed);
    m_f.setText(QStringLiteral("CODIGO"), code);
    // The trip already on the screen is not read again: a command leaves this field first, and
    // reading it again would drop the lines typed since.
    if (code == (m_doc.has() ? m_doc.key() : m_doc.absentKey())) return;
    const auto r = loadTrip(code);
    if (!ui::said(r, kCaption)) {
        m_doc.clear();
        return;
    }
    if (!r.value) {
        // Not stored: the trip fields typed so far stay, the lines go.
        m_doc.absent(code);
        // Lines kept from another trip could carry the codes of postings already made, and a save
        // under the new number would then not post them.
        m_expenses.clear();
        m_revenues.clear();
    } else {
        showTrip(r.value->trip);
        // The snapshot is kept from the same read that filled the screen, since save and remove
        // hand it back to be checked against what is stored by then.
        m_doc.loaded(r.value->snapshot, code);
    }
    showLines();
}

// Puts a loaded trip in the boxes. Kilometres and average are shown as stored, not worked out
// again. The lists take over the lines with their posted codes, but the grids are not redrawn
// here, so the caller must follow with showLines.
void FROTA::showTrip(const Trip& t)
{
    m_f.setDate(QStringLiteral("C1"), t.date);
    m_f.comboBox(QStringLiteral("C2"))->setEditText(t.plate);
    m_f.setText(QStringLiteral("C3"), QString::number(t.trips));
    m_f.setDate(QStringLiteral("C4"), t.departure);
    m_f.setText(QStringLiteral("C5"), t.destination);
    m_f.setDate(QStringLiteral("C6"), t.arrival);
    m_f.comboBox(QStringLiteral("C7"))->setEditText(t.driver1);
    m_f.comboBox(QStringLiteral("C8"))->setEditText(t.driver2);
    m_f.setText(QStringLiteral("C9"), t.kmOut);
    m_f.setText(QStringLiteral("C10"), t.kmIn);
    m_km->setText(kmText(t.km));
    m_f.setNumber(QStringLiteral("C12"), t.litres, QStringLiteral("0.###"));
    m_average->setText(averageText(t.average));
    m_f.setText(QStringLiteral("C14"), t.notes);
    m_f.comboBox(QStringLiteral("C15"))->setEditText(t.customer);
    m_f.setText(QStringLiteral("X1"), t.timeOut);
    m_f.setText(QStringLiteral("X2"), t.timeIn);
    m_expenses = t.expenses;
    m_revenues = t.revenues;
}

// Rebuilds both grids from the lists instead of patching them, which restores the match between
// row and index after any load or clearing, and then brings the totals up to date.
void FROTA::showLines()
{
    for (const auto& [grid, lines] : {std::pair{m_expenseGrid, &m_expenses}, std::pair{m_revenueGrid, &m_revenues}}) {
        grid->setRowCount(0);
        for (const TripLine& l : *lines) appendLine(grid, l);
    }
    showTotals();
}

void FROTA::showTotals()
{
    const Totals t = totalsOf(m_expenses, m_revenues);
    m_td->setText(fmt::money(t.expenses));
    m_tr->setText(fmt::money(t.revenues));
    m_sd->setText(fmt::money(t.balance));
}

// Takes the departure reading from the arrival one: 1000 out and 1250 in give 250. When either
// text cannot be read the label keeps its previous value. The average is left for leaveLitres.
void FROTA::leaveKmIn()
{
    const auto km = kmTravelled(m_f.text(QStringLiteral("C9")), m_f.text(QStringLiteral("C10")));
    if (km) m_km->setText(kmText(*km));
}

// Takes the kilometres back from the label, not from C9 and C10, so whatever is written there must
// stay readable by Money::parse. With 250 km, 50 litres give an average of 5, and 0 litres give 0
// through averageOf.
void FROTA::leaveLitres()
{
    const auto km = Money::parse(m_km->text());
    const auto litres = m_f.number(QStringLiteral("C12"));
    if (!km || km->isZero() || !litres) return;  // no kilometres: the average keeps its value
    m_average->setText(averageText(averageOf(*km, *litres)));
}

// Moves one entry from the boxes to the end of its list and grid. Every refusal comes before the
// first change, so a refused entry leaves lines, totals and typed texts as they were, with the
// focus on the box to correct where a value or plan is lacking.
void FROTA::addLine(bool expense)
{
    const QString p = expense ? QStringLiteral("D") : QStringLiteral("R");
    const auto value = m_f.money(p + "4");
    if (!value) {
        ui::refuseValue(m_f.widget(p + "4"));
        return;
    }
    // A zero is told apart from a text that cannot be read, which was refused above: zero only
    // sends the focus back to the value box.
    const bool noValue = value->isZero();
    const bool noPlan = m_f.text(p + "3").trimmed().isEmpty();
    // Expenses check the value first, revenues the plan first, as each entry always did.
    if (expense ? noValue : noPlan) {
        m_f.widget(p + (expense ? "4" : "3"))->setFocus();
        return;
    }
    if (expense ? noPlan : noValue) {
        m_f.widget(p + (expense ? "3" : "4"))->setFocus();
        return;
    }
    // A blank description adds nothing and moves no focus. The test trims the text, but the line
    // keeps it as typed.
    if (m_f.text(p + "2").trimmed().isEmpty()) return;
    // The last member, posted, starts empty, which is how saveTrip knows that this line still has
    // to post its account row.
    const TripLine l{dateIn(p + "1"), m_f.text(p + "2"), m_f.text(p + "3"), *value, {}};
    (expense ? m_expenses : m_revenues) << l;
    appendLine(expense ? m_expenseGrid : m_revenueGrid, l);
    showTotals();
    m_f.setDate(p + "1", dates::currentDate());
    m_f.setText(p + "2", QString());
    m_f.comboBox(p + "3")->setEditText(QString());
    // The value returns to zero and the plan to empty, so pressing the button again at once adds
    // no second line: an expense stops at D4, a revenue at R3.
    m_f.setText(p + "4", QStringLiteral("0,00"));
    m_f.widget(p + "1")->setFocus();
}

// Removes the same index from list and grid, then recounts the totals. Dropping only one of the
// two would make the next double click remove a different line from the one shown.
void FROTA::removeLine(bool expense, int row)
{
    QList<TripLine>& lines = expense ? m_expenses : m_revenues;
    if (row < 0 || row >= lines.size()) return;
    lines.removeAt(row);
    (expense ? m_expenseGrid : m_revenueGrid)->removeRow(row);
    showTotals();
}

// Gathers the whole screen into a Trip, or nothing when a number on it cannot be read. The checked
// reads share one ui::Reading, tested once after the last of them, so the caller needs only to
// look for an empty result.
std::optional<Trip> FROTA::tripOnScreen()
{
    ui::Reading r;
    Trip t;
    t.code = padded(m_f.text(QStringLiteral("CODIGO")));
    t.date = dateIn(QStringLiteral("C1"));
    t.plate = m_f.text(QStringLiteral("C2")).trimmed();
    t.trips = m_f.text(QStringLiteral("C3")).toLongLong();
    t.departure = dateIn(QStringLiteral("C4"));
    t.destination = m_f.text(QStringLiteral("C5"));
    t.arrival = dateIn(QStringLiteral("C6"));
    t.driver1 = m_f.text(QStringLiteral("C7"));
    t.driver2 = m_f.text(QStringLiteral("C8"));
    // These two reads are made for their check alone and their values are dropped: the trip stores
    // both readings as the text typed, with 0 standing for an empty box.
    m_f.money(r, QStringLiteral("C9"));
    m_f.money(r, QStringLiteral("C10"));
    t.kmOut = m_f.text(QStringLiteral("C9")).isEmpty() ? QStringLiteral("0") : m_f.text(QStringLiteral("C9"));
    t.kmIn = m_f.text(QStringLiteral("C10")).isEmpty() ? QStringLiteral("0") : m_f.text(QStringLiteral("C10"));
    t.litres = m_f.number(r, QStringLiteral("C12"));
    if (!r) return std::nullopt;
    // Distance and average come from the labels, so the trip stores the figures the user sees,
    // including those of a loaded trip that were never worked out again. A label that cannot be
    // read counts as 0.
    t.km = Money::parse(m_km->text()).value_or(Money());
    bool ok = false;
    t.average = fmt::parseNumber(m_average->text(), &ok);
    if (!ok) t.average = 0;
    t.notes = m_f.text(QStringLiteral("C14"));
    t.customer = m_f.text(QStringLiteral("C15")).trimmed();
    t.timeOut = m_f.text(QStringLiteral("X1"));
    t.timeIn = m_f.text(QStringLiteral("X2"));
    t.expenses = m_expenses;
    t.revenues = m_revenues;
    return t;
}

// Goes from the cheapest check to the write: unreadable numbers, then the rules of refusalOf, then
// the state of the document, then saveTrip. Any of them may stop the save, and the boxes then keep
// what was typed, so the user can correct it and try again.
void FROTA::save()
{
    // An empty count or litres box is shown as 0 before the screen is read, so what is stored
    // matches what is displayed.
    for (const QString& n : {QStringLiteral("C3"), QStringLiteral("C12")})
        if (m_f.text(n).isEmpty()) m_f.setText(n, QStringLiteral("0"));
    const auto t = tripOnScreen();
    if (!t) return;
    if (const auto refusal = refusalOf(*t)) {
        ui::prompter().message(refusal->message, ui::Icon::Warning, kCaption);
        m_f.widget(refusal->field)->setFocus();
        return;
    }
    if (!m_doc.readyForSave(t->code, [this] { loadByCode(); }, kCaption)) return;
    // Proposed needs both that nothing was loaded and that the offered number was left alone. With
    // 000013 offered, saving it unchanged lets saveTrip move on to 000014 if another station has
    // used it; typing 000005 makes it Given, and that very number is meant.
    const Numbering numbering = !m_doc.has() && t->code == m_proposal ? Numbering::Proposed : Numbering::Given;
    QString notice;
    if (!ui::saveChecked(
            [&](bool overwrite) {
                const TripSaveOutcome o = saveTrip(*t, numbering, m_doc.snapshot(), overwrite);
                // Assigned on each run of the lambda, so the notice shown afterwards belongs to
                // the last attempt and not to an earlier one.
                notice = o.notice;
                return o.outcome;
            },
            kCaption))
        return;  // said; the screen stays as typed
    if (!notice.isEmpty()) ui::prompter().message(notice, ui::Icon::Information, kCaption);
    ui::prompter().message(kSaved, ui::Icon::Information, kCaption);
    novo();
}

// Empties the screen for a new trip and proposes its number. The constructor, save and remove all
// end here, so whatever must be fresh for the next trip belongs in this method.
void FROTA::novo()
{
    m_f.clear(kTripFields);
    for (const QString& n : {QStringLiteral("C1"), QStringLiteral("C4"), QStringLiteral("C6"), QStringLiteral("D1"),
                             QStringLiteral("R1")})
        m_f.setDate(n, dates::currentDate());
    for (const QString& n : {QStringLiteral("D4"), QStringLiteral("R4")}) m_f.setText(n, QStringLiteral("0,00"));
    for (const QString& n : {QStringLiteral("C9"), QStringLiteral("C10"), QStringLiteral("C12")})
        m_f.setText(n, QStringLiteral("0"));
    m_km->setText(QStringLiteral("0"));
    m_average->setText(QStringLiteral("0"));
    m_expenses.clear();
    m_revenues.clear();
    showLines();
    // The same number goes to the box, to m_proposal and to m_doc as absent. The last makes
    // loadByCode return early when the box is left untouched; the second lets save recognise the
    // number as its own proposal.
    m_proposal = proposedTripCode();
    m_f.setText(QStringLiteral("CODIGO"), m_proposal);
    m_doc.clear();
    m_doc.absent(m_proposal);
    // A count that cannot be read leaves the label blank instead of showing a 0 that would look
    // like an empty table.
    const auto count = tripCount();
    m_count->setText(ui::said(count, kCaption) ? QString::number(*count) : QString());
    // The customers of stored trips join the list, each once.
    const auto customers = tripCustomers();
    if (ui::said(customers, kCaption)) {
        QComboBox* c15 = m_f.comboBox(QStringLiteral("C15"));
        // The cast gives null if the box has another kind of model, and then no name is appended.
        // As this runs for every new trip, the findText test below also keeps names appended
        // earlier from being added again.
        auto* list = qobject_cast<ui::PagedModel*>(c15->model());
        // Below the registry's names, those it does not hold (a name the registry holds is not
        // listed twice, though its page may not have been read yet).
        for (const QString& c : *customers)
            if (list && c15->findText(c, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0
                && registries::customerNameStartingWith(QStringLiteral("A1"), c) != c)
                list->appendRow({c});
        // Qt selects the first row that arrives in an empty combo, so the text is emptied after
        // the appending, not before.
        c15->setEditText(QString());
    }
    // Reading the list again without a filter brings the search tab up to date with the trip just
    // saved or deleted.
    search(SearchField::None, {});
    m_tabs->setCurrentIndex(0);
    m_f.widget(QStringLiteral("C1"))->setFocus();
}

// Asks first, then deletes only if the code in the box is still that of the loaded trip: with
// 000005 loaded and 000007 in the box, nothing is deleted. A deletion that does not go through
// returns before novo, so the trip stays on the screen.
void FROTA::remove()
{
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar este registro?"), kCaption) != ui::Answer::Yes) return;
    // Only a trip loaded on the screen is deleted; a new one is only cleared away.
    if (m_doc.has() && m_doc.key() == padded(m_f.text(QStringLiteral("CODIGO"))))
        if (!ui::actChecked([&] { return deleteTrip(*m_doc.snapshot()); }, kCaption)) return;
    novo();
}

// Field and text are captured by value because the model keeps the function and may ask it for
// further pages after this call has returned. last is the row to continue after, and its hidden
// cells hold the place.
void FROTA::search(SearchField field, const QString& typed)
{
    m_foundModel->reset(ui::showingFailure([field, typed](const ui::PagedModel::Row* last, int count, QString* error) {
        return searchTrips(field, typed, last, count, error);
    }));
}

// Goes through the code box and loadByCode, as if the number had been typed. Opening the trip
// already being edited therefore only returns to the first tab, and lines typed since are kept.
void FROTA::openFound(int row)
{
    if (row < 0 || row >= m_foundModel->rowCount()) return;
    m_f.setText(QStringLiteral("CODIGO"), m_foundModel->cell(row, 0));
    loadByCode();
    m_tabs->setCurrentIndex(0);
}

// The grid is emptied before the read, so a failed one leaves no figures of an earlier period
// under the new dates.
void FROTA::summary()
{
    m_summary->setRowCount(0);
    const auto rows = periodSummary(dateIn(QStringLiteral("DI")), dateIn(QStringLiteral("DF")));
    if (!ui::said(rows, kCaption)) return;
    m_summary->setRowCount(rows->size());
    for (int i = 0; i < rows->size(); ++i) {
        const QStringList cells = rows->at(i).cells();
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The plate in column 0 stays left-aligned; the figures after it line up on the right.
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_summary->setItem(i, c, item);
        }
    }
}

} // namespace fleet

/*
 * Builds the optical order window and the customer history dialog, and carries an order between
 * the boxes and the stored record. The boxes are reached by name through m_fields, and an
 * OpticalSheet keyed by column carries their values: sheet() reads them, showSheet() writes them.
 * m_doc remembers which order was loaded or saved, with a snapshot of its stored columns, and
 * saving, deleting and printing take the order's identity from there and not from the number box
 * alone. So a step that changes which order is on the screen has to update both the boxes and
 * m_doc.
 */
#include "frontdesk/ui/atendimento.h"
#include "common/ui/unsaved.h"
#include "frontdesk/ui/optical_pages.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/widgethelpers.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "frontdesk/core/sale.h"
#include "frontdesk/core/salesave.h"
#include "registries/core/people.h"
#include "shell/core/picklists.h"
#include "shell/screens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace frontdesk {

namespace {

const QString kCaption = QStringLiteral("Atendimento");
// Names the pick list of positions; the change notice is matched against it without regard to
// case.
const QString kPositionFile = QStringLiteral("C16.Mdb");

// K1 to K16 and K51 in capitals, k17 to k50 in small letters, N1 to N3.
QString fieldName(const QString& column)
{
    if (column.startsWith('n')) return column.toUpper();
    // The number after the first letter decides: "k16" becomes "K16", "k17" stays as it is and
    // "k51" becomes "K51". A rest that is no number reads as 0 and is put in capitals.
    const int n = column.mid(1).toInt();
    return (n <= 16 || n == 51) ? column.toUpper() : column;
}

// Shared by the search page and the history dialog; history puts the phone in the third column in
// place of the name. The order number has to stay in column 1, because loadFromGrid() reads it
// from there.
void fillGrid(QTableWidget* grid, const QList<OpticalListRow>& rows, bool history)
{
    // Going through zero rows drops the old items, so no cell of an earlier result survives in a
    // reused row.
    grid->setRowCount(0);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const OpticalListRow& o = rows[r];
        const QStringList cells{o.date, o.number, history ? o.phone : o.name, o.position, o.total};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    ui::stripeGrid(grid);
}

} // namespace

// The order of the steps matters: the pages create their boxes in m_fields, the wiring and the
// Enter order then look those boxes up, and the lists and an empty order are filled in last.
Atendimento::Atendimento(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Atendimento"));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 4, 8, 6);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);
    auto* bar = new QHBoxLayout;
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    // Each entry holds the object name, the button caption, the menu caption and the action, so a
    // button and its menu item run the same function.
    for (const auto& [name, caption, menuCaption, run] :
         QList<std::tuple<QString, QString, QString, std::function<void()>>>{
             {QStringLiteral("Command16"), QStringLiteral("Grava"), QStringLiteral("Grava "), [this] { grava(); }},
             {QStringLiteral("Command8"), QStringLiteral("Novo"), QStringLiteral("Novo    "), [this] { novo(); }},
             {QStringLiteral("Command11"), QStringLiteral("Exclui"), QStringLiteral("Exclui   "), [this] { exclui(); }},
             {QStringLiteral("Command1"), QStringLiteral("Imprime"), QStringLiteral("Imprime "), [this] { imprime(); }},
             {QStringLiteral("Command7"), QStringLiteral("Volta"), QStringLiteral("Volta"), [this] { close(); }}}) {
        // A button that takes no focus leaves it in the box being filled when it is clicked, and
        // Tab passes it by.
        cmd->button(name, caption, run)->setFocusPolicy(Qt::NoFocus);
        cmd->wire(menu->addAction(menuCaption), run);
    }
    bar->addStretch(1);
    root->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setFocusPolicy(Qt::NoFocus);
    // The three pages put their boxes into the one m_fields, which is why sheet() and showSheet()
    // can address them without knowing the page.
    m_first = new OpticalFirstPage(m_fields, m_tabs);
    m_second = new OpticalSecondPage(m_fields, m_tabs);
    m_search = new OpticalSearchPage(m_fields, m_tabs);
    m_tabs->addTab(m_first, QStringLiteral("1º Parte"));
    m_tabs->addTab(m_second, QStringLiteral("2º Parte"));
    m_tabs->addTab(m_search, QStringLiteral("Pesquisa"));
    root->addWidget(m_tabs, 1);

    // Rewrites the typed number in its normal form on leaving; when no number can be made of it,
    // the typed text stays.
    ui::onLeave(m_first->number, [this] {
        const QString n = opticalNumberText(m_first->number->text());
        if (!n.isEmpty()) m_first->number->setText(n);
    });
    ui::onLeave(m_second->payer, [this] { lookUpPayer(); });
    ui::onEnter(m_second->balance, [this] { proposeBalance(); });
    cmd->wire(m_first->load, [this] { carrega(); });
    m_doc.showOn(this, m_first->number, [this] { carrega(); });
    cmd->wire(m_first->history, [this] { historico(); });
    cmd->wire(m_second->positions, [this] { ui::openScreen(QString::fromLatin1(shell::screens::C5), true, this); });
    // The position list can change while this window is open, so its box is refilled when the
    // notice names that file. Passing this as context ends the connection together with the
    // window.
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString& file) {
        if (file.compare(kPositionFile, Qt::CaseInsensitive) == 0) fillPositions();
    });
    cmd->wire(m_search->fromCalendar, [this] { pickDate(m_search->from); });
    cmd->wire(m_search->toCalendar, [this] { pickDate(m_search->to); });
    cmd->wire(m_search->byPeriod, [this] { search(OpticalSearch::Period); });
    cmd->wire(m_search->byPosition, [this] { search(OpticalSearch::Position); });
    cmd->wire(m_search->byCustomer, [this] { search(OpticalSearch::Customer); });
    cmd->wire(m_search->bySeller, [this] { search(OpticalSearch::Seller); });
    connect(m_search->grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { loadFromGrid(r); });
    cmd->wire(m_search->print, [this] { printList(); });

    ui::installFieldBehaviour(this);
    // Enter walks the two pages of the order in the order their fields were declared (the order
    // they are filled in), from the first page's last box on to the second page; the search page
    // is no part of the order and keeps its own.
    QList<QWidget*> order;
    // The N boxes hold the shop lines, which are not typed as part of an order, so Enter skips
    // them along with the boxes of the search page.
    for (const QString& n : m_fields.names())
        if (!n.startsWith('N') && !m_search->isAncestorOf(m_fields.widget(n))) order << m_fields.widget(n);
    ui::setEnterOrder(this, order);
    ui::enterTurnsPages(m_tabs);
    ui::outsideDocument(m_search);

    fillLists();
    const QString today = dates::today();
    ui::setDateText(m_search->from, today);
    ui::setDateText(m_search->to, today);
    // Comes after the lists so that the window opens on a new order, with today's date, a proposed
    // number and nothing in m_doc.
    clearFields();
    resize(1100, 640);
    ui::centreOnShow(this);
}

// Takes each column from its box through fieldName(), so the sheet is keyed by the column name
// ("k2") and not by the box name ("K2").
OpticalSheet Atendimento::sheet() const
{
    OpticalSheet s;
    for (const QString& c : opticalColumns()) s[c] = m_fields.text(fieldName(c));
    // Replaces the plain text the loop took for the date with the text that dateText() gives for a
    // date box.
    s["k2"] = m_fields.dateText(QStringLiteral("K2"));
    return s;
}

// A column missing from the sheet is written as empty text; clearFields() depends on this to blank
// the boxes it does not name.
void Atendimento::showSheet(const OpticalSheet& s)
{
    for (const QString& c : opticalColumns()) {
        if (c.startsWith('n')) continue;   // the shop lines stay as the opening read them
        m_fields.setText(fieldName(c), s.value(c));
    }
    m_fields.setDate(QStringLiteral("K2"), dates::fromDisplay(s.value("k2")));
}

void Atendimento::fillLists()
{
    ui::BusyCursor busy;
    // Read once and used for both seller boxes, on the order and on the search page.
    const QStringList sellers = registries::sellerNames();
    ui::refill(m_second->seller, sellers);
    ui::refill(m_search->seller, sellers);
    // The name boxes read the registry as their lists are shown; the type-ahead asks it.
    for (QComboBox* c : {m_first->customer, m_second->payer, m_search->customer})
        ui::pagedCombo(c, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                           return customerNamesPage(after, n, e);
                       }),
                       [](const QString& prefix) { return customerNameStartingWith(prefix); });
    QString error;
    ui::refill(m_second->doctor, doctorNames(&error));
    // A failure here is reported but does not stop the filling: the positions and the shop lines
    // still follow.
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical, kCaption);
    fillPositions();
    ui::refill(m_search->position, shell::pickList(kPositionFile));
    // These three boxes are written here and skipped by showSheet(), so loading or clearing an
    // order leaves them alone.
    const ShopLines shop = shopLines();
    m_fields.setText(QStringLiteral("N1"), shop.name);
    m_fields.setText(QStringLiteral("N2"), shop.phone);
    m_fields.setText(QStringLiteral("N3"), shop.address);
}

void Atendimento::fillPositions()
{
    ui::refill(m_second->position, shell::pickList(kPositionFile));
}

// Makes a sheet with just the date, a proposed number and three zero amounts, and lets showSheet()
// blank the other order boxes.
void Atendimento::clearFields()
{
    OpticalSheet s;
    s["k2"] = dates::today();
    s["k3"] = proposedOpticalNumber();
    s["k7"] = s["k8"] = s["k9"] = QStringLiteral("0,00");
    showSheet(s);
    // Without this exclui() would still delete the order shown before, although the screen already
    // shows a new one.
    m_doc.clear();
}

void Atendimento::novo()
{
    clearFields();
    // The page is brought to the front first, since a box on a hidden page cannot take the focus.
    m_tabs->setCurrentWidget(m_first);
    ui::focusLater(m_first->customer);
}

// Loads the order whose number stands in the number box; runs from its button and from
// loadFromGrid(), which puts the number there first.
void Atendimento::carrega()
{
    const QString n = opticalNumberText(m_first->number->text());
    if (n.isEmpty()) return;
    m_first->number->setText(n);
    QString error;
    const std::optional<OpticalSheet> s = loadOpticalOrder(n, &error);
    // No sheet and no error text means there is no such order: the other boxes and m_doc then stay
    // as they were.
    if (!s) {
        if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    showSheet(*s);
    // The snapshot is made from the sheet as read, not from the boxes, so grava() can later tell
    // whether the stored order has changed since.
    m_doc.loaded(opticalSnapshot(n, *s), QStringLiteral("atendimento nº %1 - %2").arg(n, s->value("k1")));
}

// Checks, asks, then writes: required fields, amounts, the posting plan, the questions, and the
// save at the end. A return on the way leaves the typed order on the screen, and m_doc changes
// only after a successful save.
void Atendimento::grava()
{
    OpticalSheet s = sheet();
    if (const auto missing = missingOpticalField(s)) {
        ui::prompter().message(missing->message, ui::Icon::None, kCaption);
        // Only k1 leads to the first page; the other required columns lead to the second. The page
        // is turned before the focus is set.
        m_tabs->setCurrentWidget(missing->column == "k1" ? static_cast<QWidget*>(m_first) : m_second);
        ui::focusLater(m_fields.widget(fieldName(missing->column)));
        return;
    }
    // An amount that does not read is refused in its box, never taken as 0,00.
    ui::Reading reading;
    // Stops at the first amount that does not read, so that box is the one reported. The second
    // page is brought forward before the reading, so the refused box is in view.
    for (QLineEdit* box : {m_second->total, m_second->deposit, m_second->balance}) {
        if (!reading) break;
        m_tabs->setCurrentWidget(m_second);
        reading.money(box);
    }
    if (!reading) return;
    // Empty for a new order. For a loaded one it is the number it was loaded or saved under,
    // whatever now stands in the number box.
    const QString own = m_doc.key();
    const PostingPlan plan = opticalPostingPlan(s, own, m_doc.snapshot());
    // An order deleted meanwhile ends the save here, before the question about overwriting,
    // because there is nothing left to overwrite.
    if (plan.stale == db::Stale::Deleted) {
        ui::prompter().message(db::kDeletedMeanwhile, ui::Icon::Warning, kCaption);
        return;
    }
    if (!plan.result) {
        ui::prompter().message(plan.result.message, ui::Icon::Warning, kCaption);
        return;
    }
    // Asked before the postings, whose answers rest on the order as stored now.
    bool overwrite = false;
    if (plan.stale == db::Stale::Changed) {
        if (ui::prompter().yesNoDefaultNo(db::kChangedMeanwhile, kCaption) != ui::Answer::Yes) return;
        overwrite = true;
    }
    // Starts empty and receives only the parts answered with yes: a yes to the deposit and a no to
    // the balance saves the order with the deposit posting alone.
    PostingParts approved;
    if (plan.parts.askDeposit() &&
        ui::prompter().yesNo(kOpticalDepositQuestion, kCaption) == ui::Answer::Yes)
        approved.deposit = plan.parts.deposit;
    if (plan.parts.askBalance() &&
        ui::prompter().yesNo(kOpticalBalanceQuestion, kCaption) == ui::Answer::Yes)
        approved.balance = plan.parts.balance;
    OpticalSaved saved;
    const bool written = ui::saveChecked(
        [&](bool again) {
            // This may run more than once; again has the same effect as a yes to the overwrite
            // question above, and saved keeps the result of the last run.
            saved = saveOpticalOrder(s, own, approved, m_doc.snapshot(), overwrite || again);
            return saved.outcome();
        },
        kCaption);
    if (!written) return;
    // The number stored can differ from the one typed. It goes back into the box because imprime()
    // refuses to print when the box and m_doc disagree.
    m_first->number->setText(saved.number);
    // The columns just stored become the new snapshot, so a second save is compared with this one
    // and not with the first loading.
    m_doc.loaded(saved.stored, QStringLiteral("atendimento nº %1 - %2").arg(saved.number, s.value("k1")));
    if (!saved.renumbered.isEmpty()) ui::prompter().message(saved.renumbered, ui::Icon::Information, kCaption);
    ui::prompter().message(kSavedMessage, ui::Icon::Information, kCaption);
}

void Atendimento::exclui()
{
    // Only the order loaded or saved here is deleted, whatever number was typed over it since; a
    // new order was never stored, and its number may be another station's.
    if (!m_doc.has()) {
        if (ui::prompter().yesNo(QStringLiteral("Deseja realmente excluir este cadastro?"), kCaption) == ui::Answer::Yes)
            novo();
        return;
    }
    if (!ui::confirmDeletion(m_doc.caption(), kCaption)) return;
    bool deleted = false;
    // deleted can stay false although the call succeeded; the screen is then cleared without the
    // success message.
    const db::Result r = deleteOpticalOrder(m_doc.key(), &deleted);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        return;
    }
    if (deleted) ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."), ui::Icon::Information, kCaption);
    novo();
}

void Atendimento::imprime()
{
    // The order printed is the one on the screen as stored, never a number typed over it.
    const QString n = m_doc.key();
    QString error;
    // The tests run from left to right, so storage is asked only when an order is held and the box
    // still shows its number. When one of the first two fails, error is empty and the unsaved
    // notice is shown.
    if (n.isEmpty() || n != opticalNumberText(m_first->number->text()) || !opticalOrderExists(n, &error)) {
        ui::prompter().message(error.isEmpty() ? kOpticalPrintUnsaved : error, ui::Icon::None, kCaption);
        return;
    }
    report::Request r;
    r.layout = kOpticalOrderReport;
    r.file = kOpticalFile;
    r.table = QStringLiteral("osfe");
    // Limits the report to the row whose k3 equals the number.
    r.formula = report::equalityFormula(QStringLiteral("osfe"), QStringLiteral("k3"), n);
    r.title = kCaption;
    const db::Result done = report::run(r);
    if (!done) ui::prompter().message(done.message, ui::Icon::Critical, kCaption);
}

void Atendimento::historico()
{
    if (m_first->customer->currentText().isEmpty()) {
        ui::prompter().message(QStringLiteral("Selecione o cliente antes."), ui::Icon::None, kCaption);
        m_tabs->setCurrentWidget(m_first);
        ui::focusLater(m_first->customer);
        return;
    }
    // Gets the name as it stands in the box now; the dialog does not follow later changes. As a
    // child of this window it cannot outlive it.
    auto* h = new atehisto(this, m_first->customer->currentText());
    ui::showScreen(h, true);
}

// Runs on leaving the payer box. A payer found overwrites the six boxes below; a name not found
// leaves them as typed.
void Atendimento::lookUpPayer()
{
    QString error;
    const std::optional<Payer> p = payerOf(m_second->payer->currentText(), &error);
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical, kCaption);
    if (!p) return;
    m_fields.setTexts({{QStringLiteral("k43"), p->document},
                       {QStringLiteral("k45"), p->street},
                       {QStringLiteral("k46"), p->district},
                       {QStringLiteral("k47"), p->city},
                       {QStringLiteral("k48"), p->state},
                       {QStringLiteral("K51"), p->phone}});
}

// Runs on entering the balance box and replaces what it held: a total of 500,00 and a deposit of
// 150,00 propose 350,00. With no deposit typed, or an amount that does not read, the box is left
// alone.
void Atendimento::proposeBalance()
{
    if (m_second->deposit->text().isEmpty()) return;
    const std::optional<Money> total = Money::parse(m_second->total->text().trimmed());
    const std::optional<Money> deposit = Money::parse(m_second->deposit->text().trimmed());
    if (!total || !deposit) return;
    m_second->balance->setText(fmt::money(*total - *deposit));
    // Selected so that typing replaces the proposal at once.
    m_second->balance->selectAll();
}

void Atendimento::pickDate(QLineEdit* box)
{
    // Today is written before the calendar opens, so closing it without a choice leaves today's
    // date and not the earlier one.
    ui::setDateText(box, dates::today());
    const QDate d = ui::pickDate(dates::currentDate(), box);
    if (!d.isValid()) return;
    ui::setDateText(box, dates::toDisplay(d));
    box->setFocus(Qt::OtherFocusReason);
}

void Atendimento::search(OpticalSearch kind)
{
    QComboBox* filter = kind == OpticalSearch::Position   ? m_search->position
                        : kind == OpticalSearch::Customer ? m_search->customer
                        : kind == OpticalSearch::Seller   ? m_search->seller
                                                          : nullptr;
    // A search by name or position with an empty box ends here, before the grid is cleared, so the
    // earlier rows stay. The period search has no filter box and goes on.
    if (filter && filter->currentText().isEmpty()) return;
    ui::BusyCursor busy;
    QString error;
    const auto rows = searchOpticalOrders(kind, dates::fromDisplay(ui::dateText(m_search->from)),
                                          dates::fromDisplay(ui::dateText(m_search->to)),
                                          filter ? filter->currentText() : QString(), &error);
    // Emptied before the result is tested, so a failed search does not leave old rows under its
    // message.
    m_search->grid->setRowCount(0);
    if (!rows) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    fillGrid(m_search->grid, *rows, false);
}

// Puts the number of the row into the number box and loads it from there, as if it had been typed.
void Atendimento::loadFromGrid(int row)
{
    QTableWidgetItem* item = m_search->grid->item(row, 1);
    if (!item) return;
    m_first->number->setText(item->text());
    m_tabs->setCurrentWidget(m_first);
    carrega();
}

// Prints the rows as the grid shows them, without searching again, so date boxes changed since the
// search alter the heading dates passed along but not the rows.
void Atendimento::printList()
{
    QList<QStringList> rows;
    QTableWidget* g = m_search->grid;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c) cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
        rows << cells;
    }
    // The rows are stored first, for the report to read; it runs only if that worked. The one
    // message at the end serves a failure of either step.
    db::Result done = fillOpticalList(ui::dateText(m_search->from), ui::dateText(m_search->to), rows);
    if (done) {
        report::Request r;
        r.layout = kOpticalListReport;
        r.file = kOpticalListFile;
        r.table = kOpticalListTable;
        r.title = kCaption;
        done = report::run(r);
    }
    if (!done) ui::prompter().message(done.message, ui::Icon::Critical, kCaption);
}

atehisto::atehisto(QWidget* parent, const QString& name) : QDialog(parent)
{
    setObjectName(QStringLiteral("atehisto"));
    setWindowTitle(QStringLiteral("Histórico de Atendimento"));
    auto* v = new QVBoxLayout(this);
    m_name = new QLabel(name, this);
    m_name->setObjectName(QStringLiteral("nome"));
    QFont f = m_name->font();
    f.setBold(true);
    m_name->setFont(f);
    v->addWidget(m_name);
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("Data"), QStringLiteral("Atendimento"), QStringLiteral("Tratou"),
                           QStringLiteral("Posição"), QStringLiteral("Valor")});
    m_grid->setColumnWidth(2, 200);
    m_grid->setColumnWidth(3, 200);
    v->addWidget(m_grid, 1);
    resize(820, 420);
    ui::centreOnShow(this);
    // Without a name the dialog opens with an empty grid and asks storage nothing.
    if (name.isEmpty()) return;
    QString error;
    const auto rows = opticalOrdersOf(name, &error);
    if (!rows) {
        ui::prompter().message(error, ui::Icon::Critical, windowTitle());
        return;
    }
    fillGrid(m_grid, *rows, true);
}

} // namespace frontdesk

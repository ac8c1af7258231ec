/*
 * Runs the account searches by name and by account plan, and the menu and screens of the printed
 * reports. A search reads its fields, asks the core for rows or sums, and puts them into a grid as
 * text. Printing a search goes the other way: the texts of fields and grid are packed into a print
 * struct, a fill function prepares the work rows, and runLayout opens a layout on them. The report
 * screens have no grid; their title, set by the Impecon menu, and the chosen order select the
 * variant that fillReport works from. In each print path the fill must succeed before the layout
 * runs.
 */
#include "accounts/ui/accreports.h"

#include "accounts/screens.h"
#include "accounts/core/settlement.h"
#include "accounts/ui/bxx.h"
#include "accounts/ui/contas.h"
#include "common/dates.h"
#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/fieldset.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"
#include "registries/core/people.h"
#include "cash/core/plan.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Day, month, year, as the date fields show them. These stand in for missing bounds, so a blank
// period covers practically everything.
const QString kFirstDay = QStringLiteral("01/01/1900");
// A start bound despite its late day: the report screens use it where the searches use kFirstDay.
const QString kStartFix = QStringLiteral("30/12/1900");
const QString kLastDay = QStringLiteral("30/12/2099");
const QString kQuestion = QStringLiteral("Deseja visualizar a impressão?");

// A plan list for a combo: a failed read is said, never taken for a plan with nothing in it.
QStringList saidList(const db::Read<QStringList>& r, const QString& title)
{
    return ui::said(r, title) ? r.value : QStringList();
}

// The old grid's column widths, in twips (15 to a pixel); the last column takes the rest.
QTableWidget* inTwips(QTableWidget* g, const QList<int>& twips)
{
    // Whole-pixel division: 1050 twips become 70 pixels. Columns beyond the end of the list keep
    // their default width.
    for (int i = 0; i < twips.size(); ++i) g->setColumnWidth(i, twips[i] / 15);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void setRows(QTableWidget* g, const QList<QStringList>& rows, const QList<int>& rightAligned)
{
    // Dropping to zero rows first deletes the old items; resizing alone would leave old text
    // wherever a new row has fewer cells.
    g->setRowCount(0);
    g->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            // The grid owns the item once it is set. Cells that a row does not supply have no item
            // at all, so readers of the grid must allow for null.
            auto* item = new QTableWidgetItem(rows[r][c]);
            if (rightAligned.contains(c)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
}

// Reads the grid back as shown text, one list per row and always columnCount cells long; a cell
// without an item becomes an empty string, so column positions hold.
QList<QStringList> gridRows(QTableWidget* g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c) cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
        rows << cells;
    }
    return rows;
}

QDate dateOf(const QLineEdit* e) { return dates::fromDisplay(ui::dateText(e)); }

// A bound that is not a valid date becomes the fallback, left in the field.
void fixBound(QLineEdit* e, const QString& fallback)
{
    // An empty dateText is taken as no valid date. An empty fallback stands for today, which
    // CONCLIE::pesquisa uses for its end date.
    if (ui::dateText(e).isEmpty()) ui::setDateText(e, fallback.isEmpty() ? dates::today() : fallback);
}

void printFailed(const QString& caption)
{
    // ReportScreen::imprime gets here with its busy cursor still up, so the pointer is put back
    // before the message waits for an answer.
    ui::defaultCursor();
    ui::prompter().message(QString::fromUtf8(kPrintFailed), ui::Icon::Critical, caption);
}

// Runs a layout on this instance's work rows; a failure shows the printer message.
void runLayout(const QString& layout, const QString& file, const QString& table, report::Output out,
               const QString& caption)
{
    // The outcome is not returned, so this has to be the last step of a print: a caller cannot
    // tell a failed run from a finished one.
    report::Request r;
    r.layout = layout;
    r.file = file;
    r.table = table;
    r.title = caption;
    r.output = out;
    if (!report::run(r)) printFailed(caption);
}

// Every customer, supplier and carrier name, read as the box shows it (a registry of years holds
// a million customers): the suppliers' and carriers' short lists come after the last customer. A
// list that cannot be read is said, never left out as though its registry were empty.
void pageAllNames(QComboBox* box, const QString& title)
{
    // A supplier's or carrier's row is the name and this mark; a customer's has its keys.
    static const QString kNotCustomer = QStringLiteral("-");
    // Reads the two short lists afresh at each call and drops blank names. `say` decides whether a
    // failed read is announced: the paging passes true, the prefix lookup false, so that typing
    // does not raise the same message again and again. A list that fails adds no names.
    const auto others = [title](bool say) {
        QStringList names;
        for (const auto& read : {registries::readSupplierNames(), registries::readCarrierNames()})
            if (say ? ui::said(read, title) : bool(read)) names += read.value;
        names.removeAll(QString());
        return names;
    };
    ui::pagedCombo(
        box, ui::showingFailure([others](const QStringList* after, int n, QString* e) -> registries::CustomerPage {
            // The short lists are added whole to a single page, so once the last row read carries
            // the mark nothing can follow it.
            if (after && after->size() == 2 && after->at(1) == kNotCustomer) return QList<QStringList>{};
            auto page = registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
            // A full page may have more customers after it and is returned alone, as is a failed
            // read. A shorter page is the customers' last and takes the other names: with n = 200
            // and 137 customers left, those 137 are followed by all suppliers and carriers, even
            // if that exceeds 200. When the customers end exactly on a page, the next one is empty
            // and takes the names instead.
            if (!page || page->size() == n) return page;
            for (const QString& name : others(true)) page->append({name, kNotCustomer});
            return page;
        }),
        [others](const QString& prefix) {
            // Customers win over the other names. An empty prefix stops here too, since every name
            // starts with it and the first supplier would be offered for no typing at all.
            const QString customer = registries::customerNameStartingWith(QStringLiteral("A1"), prefix);
            if (!customer.isEmpty() || prefix.isEmpty()) return customer;
            for (const QString& name : others(false))
                if (name.startsWith(prefix, Qt::CaseInsensitive)) return name;
            return QString();
        });
    // Leaves no name chosen; the searches and reports treat an empty box as nothing selected.
    box->setEditText(QString());
}

// The customer picker of the entry screen, opened beside a name field; its choice goes into
// `target` and the focus there.
void openPicker(QWidget* owner, const char* name, QComboBox* target)
{
    // The screen is made by name, so the cast checks that it really is a picker with the `picked`
    // signal before anything is connected.
    QWidget* w = ui::createScreen(QString::fromLatin1(name), owner);
    auto* picker = qobject_cast<PSCONTA*>(w);
    if (!picker) return;
    // With the owner as context the connection ends when the owner is destroyed, so `target`,
    // which belongs to that screen, is not written to afterwards.
    QObject::connect(picker, &PSCONTA::picked, owner, [target](const QString& chosen, const QString&) {
        target->setEditText(chosen);
        target->setFocus();
    });
    // The callers put up the hourglass while the picker is built; it has to go before the user
    // works in it.
    ui::defaultCursor();
    ui::showScreen(picker, true);
}

} // namespace

// ---------------------------------------------------------------- CONCLIE

CONCLIE::CONCLIE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kConclie));
    setWindowTitle(QStringLiteral("Busca por Cliente"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_from = m_f.add(ui::periodField(this, QStringLiteral("a2"), kFirstDay), QStringLiteral("a2"), QStringLiteral("DATA INICIAL"));
    m_to = m_f.add(ui::periodField(this, QStringLiteral("A3"), kLastDay), QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    // The search opens on today alone. A bound left without a valid date widens to 1900 or 2099
    // once the name box is left.
    m_from->setText(dates::today());
    m_to->setText(dates::today());
    m_name = m_f.combo(QStringLiteral("D9"));
    pageAllNames(m_name, windowTitle());
    m_name->setMinimumWidth(360);
    auto* search = ui::commandsOf(this).button(QStringLiteral("Command1"), QStringLiteral("< Busca"), [this] { busca(); });
    auto* pick = ui::commandsOf(this).button(QStringLiteral("Pesquisa"), QStringLiteral("&Pesquisa..."), [this] { pesquisa(); });
    top->addLayout(ui::captionAbove(this, QStringLiteral("DATA INICIAL:"), m_from));
    top->addLayout(ui::captionAbove(this, QStringLiteral("DATA FINAL:"), m_to));
    top->addLayout(ui::captionAbove(this, QStringLiteral("SELECIONE O CLIENTE/FORNECEDOR:"), m_name), 1);
    top->addWidget(pick, 0, Qt::AlignBottom);
    top->addWidget(search, 0, Qt::AlignBottom);
    root->addLayout(top);

    // One list serves both grids, whose columns match. The last width gives way to the stretched
    // last section.
    const QList<int> widths{1050, 1000, 1000, 1000, 900, 4300};
    m_open = inTwips(ui::listGrid(this, QStringLiteral("Grid1"),
                  {QStringLiteral("Venc."), QStringLiteral("NºDoc."), QStringLiteral("Pagar"), QStringLiteral("Receber"),
                   QStringLiteral("Controle"), QStringLiteral("Histórico")}),
                  widths);
    m_settled = inTwips(ui::listGrid(this, QStringLiteral("Grid2"),
                     {QStringLiteral("Venc."), QStringLiteral("NºDoc."), QStringLiteral("Pago"),
                      QStringLiteral("Recebido"), QStringLiteral("Controle"), QStringLiteral("Histórico")}),
                     widths);
    // The order is a contract: entries 0 and 1 belong to the open grid, 2 and 3 to the settled
    // one, and busca fills the boxes in the same order.
    const QString names[4] = {QStringLiteral("D11"), QStringLiteral("D12"), QStringLiteral("D11X"), QStringLiteral("D12X")};
    const QString captions[4] = {QStringLiteral("TOTAL PAGAR:"), QStringLiteral("TOTAL RECEBER:"),
                                 QStringLiteral("TOTAL PAGO:"), QStringLiteral("TOTAL RECEBIDO:")};
    for (int i = 0; i < 4; ++i) m_totals[i] = ui::totalBox(this, names[i], 120);
    for (int list = 0; list < 2; ++list) {
        root->addWidget(list == 0 ? m_open : m_settled, 1);
        auto* row = new QHBoxLayout;
        auto* print = ui::commandsOf(this).button(list == 0 ? QStringLiteral("Command2") : QStringLiteral("Command3"),
                                    QStringLiteral(">>>>Imprimir"), [this, list] { imprime(list == 1); });
        row->addWidget(print);
        row->addStretch();
        // List 0 takes boxes 0 and 1, list 1 takes boxes 2 and 3.
        for (int i = list * 2; i < list * 2 + 2; ++i) {
            row->addWidget(new QLabel(captions[i], this));
            row->addWidget(m_totals[i]);
        }
        root->addLayout(row);
    }
    auto* back = ui::commandsOf(this).button(QStringLiteral("Command4"), QStringLiteral("&Volta"), [this] { close(); });
    root->addWidget(back, 0, Qt::AlignRight);

    // Only the open grid reacts to a double click, since the screen it leads to settles an open
    // account.
    connect(m_open, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { openAccount(r); });
    // busca reads the dates as they stand, so they are put right here, when the name is left on
    // the way to the search button.
    ui::onLeave(m_name, [this] {
        fixBound(m_from, kFirstDay);
        fixBound(m_to, kLastDay);
    });
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_name);
    setTabOrder(m_name, search);
    ui::installFieldBehaviour(this);
    resize(1000, 640);
    ui::centreOnShow(this);
    ui::defaultCursor();
}

// Fills both grids and the four totals from a single read. With no name, or when the read fails,
// the lists and totals already shown stay.
void CONCLIE::busca()
{
    const QString name = m_name->currentText();
    if (name.isEmpty()) return;
    QString error;
    const auto found = accountsOfName(name, dateOf(m_from), dateOf(m_to), &error);
    if (!found) {
        ui::prompter().message(error, ui::Icon::Critical, windowTitle());
        return;
    }
    QList<QStringList> open, settled;
    for (const ListedAccount& a : found->open) open << nameCells(a, false);
    for (const ListedAccount& a : found->settled) settled << nameCells(a, true);
    // Columns 2 and 3 hold the payable and receivable amounts, hence the right alignment; imprime
    // fills blanks in the same two.
    setRows(m_open, open, {2, 3});
    setRows(m_settled, settled, {2, 3});
    ui::stripeGrid(m_open);
    ui::stripeGrid(m_settled);
    const Money totals[4] = {found->toPay, found->toReceive, found->paid, found->received};
    for (int i = 0; i < 4; ++i) m_totals[i]->setText(totals[i].format(QStringLiteral("###,##0.00")));
}

void CONCLIE::imprime(bool settled)
{
    QTableWidget* g = settled ? m_settled : m_open;
    // Empty amount cells print, and then show, as "0,00".
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c : {2, 3})
            if (g->item(r, c) && g->item(r, c)->text().isEmpty()) g->item(r, c)->setText(QStringLiteral("0,00"));
    // Comes after the loop above, because gridRows copies the cell texts as they are now. Dates
    // and name come from the fields, the rows from the grid; nothing is read again from the
    // accounts.
    NamePrint p{ui::dateText(m_from), ui::dateText(m_to), m_name->currentText(), gridRows(g)};
    if (!fillNamePrint(p)) return printFailed(windowTitle());
    // Both lists print from the same file and table; only the layout tells open from settled.
    runLayout(settled ? QStringLiteral("rela12") : QStringLiteral("rela11"), kNamePrintFile, kNamePrintTable,
              report::Output::Preview, windowTitle());
}

void CONCLIE::openAccount(int row)
{
    // Column 4 is Controle, the account's code. The null check covers a cell that was never given
    // an item.
    auto* cell = m_open->item(row, 4);
    if (!cell) return;
    // A number is padded to six digits, 123 becoming 000123, and the grid keeps the padded text.
    cell->setText(paddedCode(cell->text()));
    QWidget* w = nullptr;
    {
        // The inner block ends the busy cursor before the settlement screen is shown.
        ui::BusyCursor busy;
        w = ui::createScreen(QString::fromLatin1(kBxx), this);
    }
    if (!w) return;
    // The field is found by its object name, which must therefore stay NN. It is filled before the
    // screen is shown, because the account is loaded from it at the first show.
    if (auto* nn = w->findChild<QLineEdit*>(QStringLiteral("NN"))) {
        nn->setText(cell->text());
        nn->setFocus();
    }
    // Passes the settlement's signal on as this screen's own, so whoever opened the search also
    // hears that accounts changed.
    if (auto* settlement = qobject_cast<bxx*>(w)) connect(settlement, &bxx::accountsChanged, this, &CONCLIE::accountsChanged);
    ui::showScreen(w, true);
}

void CONCLIE::pesquisa()
{
    fixBound(m_from, kFirstDay);
    // Here a missing end date becomes today, not the far 2099 bound used when the name box is
    // left.
    fixBound(m_to, QString());
    ui::hourglassCursor();
    openPicker(this, kPesCli, m_name);
}

// ---------------------------------------------------------------- BUSPLA

BUSPLA::BUSPLA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kBuspla));
    setWindowTitle(QStringLiteral("Busca por Plano de Contas"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_from = m_f.add(ui::periodField(this, QStringLiteral("a2"), kFirstDay), QStringLiteral("a2"), QStringLiteral("DATA INICIAL"));
    m_to = m_f.add(ui::periodField(this, QStringLiteral("A3"), kLastDay), QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    m_kind = m_f.combo(QStringLiteral("D6"), {}, false, planKinds());
    // If either plan list cannot be read, the message is shown and the screen still opens, with
    // that box empty.
    m_group = m_f.combo(QStringLiteral("A1"), {}, true, saidList(cash::groupList(), windowTitle()));
    m_sub = m_f.combo(QStringLiteral("D8"), {}, true, saidList(cash::subAccountList(), windowTitle()));
    ui::comboTypeAhead(m_group);
    ui::comboTypeAhead(m_sub);
    m_group->setMinimumWidth(220);
    m_sub->setMinimumWidth(220);
    top->addLayout(ui::captionAbove(this, QStringLiteral("DATA INICIAL:"), m_from));
    top->addLayout(ui::captionAbove(this, QStringLiteral("DATA FINAL:"), m_to));
    top->addLayout(ui::captionAbove(this, QStringLiteral("TIPO DE CONTAS:"), m_kind));
    top->addLayout(ui::captionAbove(this, QStringLiteral("GRUPO PRINCIPAL:"), m_group), 1);
    top->addLayout(ui::captionAbove(this, QStringLiteral("PLANO DE CONTAS:"), m_sub), 1);
    root->addLayout(top);
    m_grid = inTwips(ui::listGrid(this, QStringLiteral("Grid1"),
                  {QStringLiteral("Venc."), QStringLiteral("NºDoc."), QStringLiteral("Valor"), QStringLiteral("Controle"),
                   QStringLiteral("Histórico"), QStringLiteral("Cliente")}),
                  {1150, 1000, 1000, 900, 4300, 4300});
    // Takes off the stripes and style sheet this grid may have from listGrid.
    m_grid->setAlternatingRowColors(false);
    m_grid->setStyleSheet(QString());
    root->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    auto* print = ui::commandsOf(this).button(QStringLiteral("Command1"), QStringLiteral("&Imprime"), [this] { imprime(); });
    auto* second = ui::commandsOf(this).button(QStringLiteral("Command2"), QStringLiteral("&Busca 2"), [this] { ui::openScreen(QString::fromLatin1(kPla), true, this); });
    auto* back = ui::commandsOf(this).button(QStringLiteral("Command3"), QStringLiteral("&Volta"), [this] { close(); });
    m_total = ui::totalBox(this, QStringLiteral("D12"), 120);
    bottom->addWidget(print);
    bottom->addWidget(second);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("TOTAL RECEBER:"), this));
    bottom->addWidget(m_total);
    bottom->addWidget(back);
    root->addLayout(bottom);
    // There is no search button: leaving either box searches by that box alone, and the text in
    // the other does not narrow the result.
    ui::onLeave(m_group, [this] { search(PlanKey::Group); });
    ui::onLeave(m_sub, [this] { search(PlanKey::SubAccount); });
    QWidget* chain[] = {m_from, m_to, m_kind, m_group, m_sub, m_grid};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
    ui::installFieldBehaviour(this);
    resize(1150, 600);
    ui::centreOnShow(this);
    ui::defaultCursor();
}

// Lists the accounts of one group or one sub-account, depending on which box was left. The order
// of the checks decides what stays on screen when a search does not go through.
void BUSPLA::search(PlanKey key)
{
    QComboBox* field = key == PlanKey::Group ? m_group : m_sub;
    const QString value = field->currentText();
    // Tabbing through an empty box leaves the list as it is.
    if (value.isEmpty()) return;
    // A sub-account search drops the old rows at once, even if the missing type then stops it; a
    // group search keeps them until the type is known.
    if (key == PlanKey::SubAccount) m_grid->setRowCount(0);
    // Both bounds must be put right before dateOf turns them into dates for the read below.
    fixBound(m_to, kLastDay);
    fixBound(m_from, kFirstDay);
    if (m_kind->currentText().isEmpty()) {
        ui::prompter().message(QStringLiteral("Selecione o tipo de conta."), ui::Icon::None, windowTitle());
        m_kind->setFocus();
        return;
    }
    // Starts only after the question of the type is settled, so that message does not appear under
    // a busy pointer.
    ui::BusyCursor busy;
    // Total and rows are cleared before the read, so that a failure leaves zero and an empty grid,
    // not the figures of another search.
    m_total->setText(QStringLiteral("0,00"));
    m_grid->setRowCount(0);
    QString error;
    const auto found = accountsOfPlan(key, value, m_kind->currentText(), dateOf(m_from), dateOf(m_to), &error);
    if (!found) {
        // The busy cursor is still in scope here, so the pointer is reset by hand before the
        // message.
        ui::defaultCursor();
        ui::prompter().message(error, ui::Icon::Critical, windowTitle());
        return;
    }
    QList<QStringList> rows;
    for (const ListedAccount& a : found->rows) rows << planCells(a);
    setRows(m_grid, rows, {2});
    // The total comes from the core together with the rows; it is not added up from the texts of
    // the grid.
    m_total->setText(found->total.format(QStringLiteral("###,##0.00")));
}

void BUSPLA::imprime()
{
    // Both plan boxes are printed as they stand, whichever of them led the search.
    PlanListPrint p{ui::dateText(m_from), ui::dateText(m_to), m_kind->currentText(), m_group->currentText(),
                    m_sub->currentText(), gridRows(m_grid)};
    if (!fillPlanListPrint(p)) return printFailed(windowTitle());
    // Shares its work file and table with the two prints of CONCLIE, so the fill above has to come
    // directly before this run.
    runLayout(QStringLiteral("rela10"), kNamePrintFile, kNamePrintTable, report::Output::Preview, windowTitle());
}

// ---------------------------------------------------------------- PLA

PLA::PLA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kPla));
    setWindowTitle(QStringLiteral("Busca por Plano de Contas"));
    // Read once when the screen is made and kept for the heading data that imprime passes on.
    m_company = registries::shopName();
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_from = m_f.add(ui::periodField(this, QStringLiteral("a2"), kFirstDay), QStringLiteral("a2"), QStringLiteral("DATA INICIAL"));
    m_to = m_f.add(ui::periodField(this, QStringLiteral("A3"), kLastDay), QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    m_kind = m_f.combo(QStringLiteral("D6"), {}, false, planKinds());
    m_group = m_f.combo(QStringLiteral("A1"), {}, true, saidList(cash::groupList(), windowTitle()));
    m_group->setMinimumWidth(240);
    top->addLayout(ui::captionAbove(this, QStringLiteral("DATA INICIAL:"), m_from));
    top->addLayout(ui::captionAbove(this, QStringLiteral("DATA FINAL:"), m_to));
    top->addLayout(ui::captionAbove(this, QStringLiteral("TIPO DE CONTAS:"), m_kind));
    top->addLayout(ui::captionAbove(this, QStringLiteral("GRUPO PRINCIPAL:"), m_group), 1);
    root->addLayout(top);
    m_grid = inTwips(ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("Planos"), QStringLiteral("Total")}), {6000, 1200});
    root->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    auto* print = ui::commandsOf(this).button(QStringLiteral("Command1"), QStringLiteral("&Imprime"), [this] { imprime(); });
    auto* back = ui::commandsOf(this).button(QStringLiteral("Command2"), QStringLiteral("&Volta"), [this] { close(); });
    m_total = ui::totalLabel(this, QStringLiteral("TL"), 120);
    bottom->addWidget(print);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("TOTAL DO GRUPO:"), this));
    bottom->addWidget(m_total);
    bottom->addWidget(back);
    root->addLayout(bottom);
    // Leaving the group box is what starts the totals; there is no separate command for it.
    ui::onLeave(m_group, [this] { totals(); });
    QWidget* chain[] = {m_from, m_to, m_kind, m_group, m_grid};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
    ui::installFieldBehaviour(this);
    resize(760, 560);
    ui::centreOnShow(this);
}

// Works in two steps that meet in the grid: a chosen group first writes its sub-accounts into
// column 0, then whatever names stand there are summed into column 1.
void PLA::totals()
{
    const QString group = m_group->currentText();
    if (!group.isEmpty()) {
        // Checked before the list is touched, so a missing type leaves the rows and totals on
        // screen. With the group box empty this check is not made.
        if (m_kind->currentText().isEmpty()) {
            ui::prompter().message(QStringLiteral("Selecione o tipo de conta."), ui::Icon::None, windowTitle());
            m_kind->setFocus();
            return;
        }
        // A group whose sub-accounts cannot be read keeps the list shown: an empty one would total 0,00.
        const db::Read<QStringList> subs = cash::subAccountListOf(group);
        // The old rows are cleared only after this read has succeeded.
        if (!ui::said(subs, windowTitle())) return;
        m_grid->setRowCount(0);
        fixBound(m_to, kLastDay);
        fixBound(m_from, kFirstDay);
        QList<QStringList> rows;
        // The empty second cell matters: it makes setRows create an item there, and the sums are
        // later written with item(r, 1), which would otherwise be null.
        for (const QString& s : subs.value) rows << QStringList{s, QString()};
        setRows(m_grid, rows, {1});
    }
    // An empty group totals the sub-accounts already listed again, for the period and type now.
    ui::BusyCursor busy;
    m_total->setText(QStringLiteral("0,00"));
    QStringList subs;
    // The names are taken in grid order, and the sums are matched to rows by position, so nothing
    // may reorder the grid between this and the loop below.
    for (int r = 0; r < m_grid->rowCount(); ++r) subs << m_grid->item(r, 0)->text();
    QString error;
    const auto sums = subAccountTotals(subs, m_kind->currentText(), dateOf(m_from), dateOf(m_to), &error);
    // On failure the names stay, and the group total remains at the 0,00 set above.
    if (!sums) {
        ui::defaultCursor();
        ui::prompter().message(error, ui::Icon::Critical, windowTitle());
        return;
    }
    Money total;
    // Stops at the shorter of the two lists, so neither is read past its end. The total adds the
    // same sums that are shown: rows of 120,50 and 30,00 give 150,50.
    for (int r = 0; r < sums->size() && r < m_grid->rowCount(); ++r) {
        m_grid->item(r, 1)->setText(gridAmount(sums->at(r)));
        total += sums->at(r);
    }
    m_total->setText(total.format(QStringLiteral("###,##0.00")));
}

void PLA::imprime()
{
    PlanTotalsPrint p{ui::dateText(m_from), ui::dateText(m_to), m_group->currentText(), m_kind->currentText(),
                      m_company, {}};
    // value() gives an empty string for an absent column where at() would be out of range.
    for (const QStringList& r : gridRows(m_grid)) p.rows.append({r.value(0), r.value(1)});
    // The printer dialog comes first, but closing it does not stop the report: it still opens in
    // the preview, whose own print button prints.
    QPrinter printer;
    ui::prompter().choosePrinter(&printer, windowTitle());
    if (!fillPlanTotalsPrint(p)) return printFailed(windowTitle());
    runLayout(QStringLiteral("PC"), kPlanPrintFile, kPlanPrintTable, report::Output::Preview, windowTitle());
}

// ---------------------------------------------------------------- Impecon

Impecon::Impecon(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kImpeCon));
    setWindowTitle(QStringLiteral("Contas - Relatórios"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Marque a opção desejada e clique em imprime:"), this));
    auto* options = new QGridLayout;
    // Button i stands for entry i of reportOptions(), and imprime uses the checked position as an
    // index into the same list, so both must keep one order.
    const auto& all = reportOptions();
    for (int i = 0; i < all.size(); ++i) {
        auto* o = new QRadioButton(all[i].caption, this);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        m_options << o;
        // Fills columns of four from the top: the sixth option, i = 5, goes to row 1 of column 1.
        options->addWidget(o, i % 4, i / 4);
    }
    root->addLayout(options);
    root->addLayout(ui::reportButtons(ui::commandsOf(this), [this] { imprime(); }, [] { report::choosePagePrinter(); },
                                      {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3")}));
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

void Impecon::imprime()
{
    // Radio buttons of one parent exclude each other, so at most one is found; with none checked
    // the command does nothing.
    int chosen = -1;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked()) chosen = i;
    if (chosen < 0) return;
    const ReportOption& o = reportOptions()[chosen];
    // The accounts screen's per-user restriction; nothing sets it, so every user reaches both sides.
    QString restriction;
    // The restriction is looked up by object name in the window that opened the menu. Without a
    // parent, or without a TT field there, it stays empty.
    if (parentWidget())
        if (auto* tt = parentWidget()->findChild<QLineEdit*>(QStringLiteral("TT"))) restriction = tt->text();
    // An empty text means the report may be opened; anything else is the message to show.
    const QString refusal = restrictionRefusal(o.title, restriction);
    if (!refusal.isEmpty()) {
        ui::prompter().message(refusal, ui::Icon::None, windowTitle());
        return;
    }
    QWidget* w = ui::createScreen(o.screen, this);
    auto* screen = qobject_cast<ReportScreen*>(w);
    if (!screen) return;
    // Has to be set before the user can print: the report screen picks its variant by this title,
    // not only shows it.
    screen->setTitle(o.title);
    ui::showScreen(screen, true);
}

// ---------------------------------------------------------------- IMPECON2, IMPECON3, IMPECON4

ReportScreen::ReportScreen(ReportBy by, QWidget* parent) : QDialog(parent), m_by(by)
{
    // One class serves three screens. By date there are only the order buttons, by plan a choice
    // box and the order buttons, by name a choice box with the picker and no order buttons. The
    // controls a screen lacks stay null, and imprime tests for that.
    setObjectName(by == ReportBy::Date ? QString::fromLatin1(kImpeCon2)
                  : by == ReportBy::Plan ? QString::fromLatin1(kImpeCon3)
                                         : QString::fromLatin1(kImpeCon4));
    setWindowTitle(QStringLiteral("Impressão"));
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Impressão"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    root->addWidget(heading);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("TT"));
    root->addWidget(m_title);
    root->addWidget(new QLabel(
        by == ReportBy::Date   ? QStringLiteral("DIGITE A DATA INICIAL E FINAL E CLIQUE NO BOTÃO IMPRIME.")
        : by == ReportBy::Plan ? QStringLiteral("DIGITE A DATA INICIAL,FINAL O PLANO DE CONTAS E CLIQUE NO BOTÃO IMPRIME.")
                               : QStringLiteral("DIGITE A DATA INICIAL,FINAL O NOME DO CLIENTE E CLIQUE NO BOTÃO IMPRIME."),
        this));
    auto* dates = new QHBoxLayout;
    if (by == ReportBy::Name) {
        m_from = m_f.add(ui::periodField(this, QStringLiteral("a2"), kStartFix), QStringLiteral("a2"), QStringLiteral("DATA INICIAL"));
    } else {
        // A start left with a date half typed becomes today; one never filled stays empty, so that
        // "&Imprime" can still take it for "everything up to the end date" (30/12/1900), now that
        // every command leaves the focused field first.
        m_from = m_f.line(QStringLiteral("a2"), QStringLiteral("DATA INICIAL"));
        m_from->setFixedWidth(100);
        m_from->setInputMask(QStringLiteral("99/99/9999"));
        QLineEdit* from = m_from;
        ui::onLeave(from, [from] {
            // With the input mask an untouched field still reads as its slashes, so an emptiness
            // test would not do; a digit shows that something was typed.
            const bool typed = from->text().contains(QRegularExpression(QStringLiteral("\\d")));
            if (typed && !dates::fromDisplay(from->text()).isValid()) from->setText(dates::today());
        });
    }
    m_to = m_f.add(ui::periodField(this, QStringLiteral("A3"), kLastDay), QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    dates->addLayout(ui::captionAbove(this, QStringLiteral("DATA INICIAL:"), m_from));
    dates->addLayout(ui::captionAbove(this, QStringLiteral("DATA FINAL:"), m_to));
    dates->addStretch();
    root->addLayout(dates);
    // Follows the last field before the buttons, so that the tab order can be joined to the print
    // button at the end.
    QWidget* last = m_to;
    if (by != ReportBy::Date) {
        auto* row = new QHBoxLayout;
        m_choice = m_f.combo(QStringLiteral("A1"), {}, true,
                             by == ReportBy::Plan ? saidList(cash::subAccountList(), windowTitle()) : QStringList());
        // The combo was made with an empty list above; the names are paged in here.
        if (by == ReportBy::Name) pageAllNames(m_choice, windowTitle());
        m_choice->setMinimumWidth(380);
        row->addLayout(ui::captionAbove(this,
                                 by == ReportBy::Plan ? QStringLiteral("SELECIONE O PLANO DE CONTAS:")
                                                      : QStringLiteral("SELECIONE O CLIENTE/FORNECEDOR:"),
                                 m_choice),
                       1);
        if (by == ReportBy::Name) {
            auto* pick = ui::commandsOf(this).button(QStringLiteral("Pesquisa"), QStringLiteral("&Pesquisa..."), [this] { pesquisa(); });
            row->addWidget(pick, 0, Qt::AlignBottom);
        }
        root->addLayout(row);
        setTabOrder(m_to, m_choice);
        last = m_choice;
    }
    if (by != ReportBy::Name) {
        // The third button has a different object name on the date screen, but imprime goes by
        // position: 0 due, 1 issue, 2 operation.
        const QString names[3] = {QStringLiteral("T1"), QStringLiteral("T2"),
                                  by == ReportBy::Date ? QStringLiteral("T4") : QStringLiteral("T3")};
        const QString captions[3] = {QStringLiteral("Ordem de Vencimento."), QStringLiteral("Ordem de Emissão."),
                                     QStringLiteral("Ordem de Operação.")};
        auto* orders = new QHBoxLayout;
        for (int i = 0; i < 3; ++i) {
            m_orders[i] = new QRadioButton(captions[i], this);
            m_orders[i]->setObjectName(names[i]);
            orders->addWidget(m_orders[i]);
        }
        orders->addStretch();
        // One order is preset, and since the buttons exclude each other, one is always in force.
        m_orders[0]->setChecked(true);
        root->addLayout(orders);
    }
    root->addLayout(ui::reportButtons(ui::commandsOf(this), [this] { imprime(); }, [] { report::choosePagePrinter(); },
                                      {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3")}));
    setTabOrder(m_from, m_to);
    // Finds the print button by the name given to reportButtons, so this must come after that
    // call.
    setTabOrder(last, findChild<QPushButton*>(QStringLiteral("Command1")));
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    m_from->setFocus();
}

// The text is also the key that reportVariant looks up in imprime, so changing a title's wording
// changes which report is found.
void ReportScreen::setTitle(const QString& title) { m_title->setText(title); }

// Its button is made only on the screen by name, where m_choice exists.
void ReportScreen::pesquisa()
{
    ui::hourglassCursor();
    openPicker(this, kPesImpe, m_choice);
}

// Fills the work rows first and asks about preview or printer afterwards, so that a failed fill is
// reported before any question.
void ReportScreen::imprime()
{
    // On the date screen there is no choice box and the check is skipped.
    if (m_choice && m_choice->currentText().isEmpty()) {
        ui::prompter().message(m_by == ReportBy::Plan ? QStringLiteral("Selecione o Plano de Contas.")
                                                      : QStringLiteral("Selecione o Cliente."),
                               ui::Icon::None, windowTitle());
        m_choice->setFocus();
        return;
    }
    // An empty start becomes 30/12/1900 here, so the report takes everything up to the end date.
    // Must precede the dateOf calls below.
    fixBound(m_from, kStartFix);
    fixBound(m_to, kLastDay);
    // Due order also covers the screen by name, which has no order buttons.
    ReportOrder order = ReportOrder::Due;
    if (m_orders[1] && m_orders[1]->isChecked()) order = ReportOrder::Issue;
    if (m_orders[2] && m_orders[2]->isChecked()) order = ReportOrder::Operation;
    // Stays empty when title and order have no variant. fillReport is still called with it, and
    // the method then ends without opening a layout.
    std::optional<ReportRun> run;
    if (const auto v = reportVariant(m_by, m_title->text(), order)) {
        // The period goes along twice, as dates and as the texts in the fields, both taken after
        // the bounds were put right.
        run = ReportRun{m_by, *v, dateOf(m_from), dateOf(m_to), ui::dateText(m_from), ui::dateText(m_to),
                        m_choice ? m_choice->currentText() : QString()};
    }
    {
        // The block takes the busy cursor down before the question is asked.
        ui::BusyCursor busy;
        if (!fillReport(run)) return printFailed(windowTitle());
    }
    if (!run) return;
    report::Output out = report::Output::Preview;
    // By name, any answer other than yes goes to the printer. The other two screens also offer
    // Cancel, which leaves without a report although the work rows are already filled.
    if (m_by == ReportBy::Name) {
        out = ui::prompter().yesNo(kQuestion, windowTitle()) == ui::Answer::Yes ? report::Output::Preview
                                                                                : report::Output::Printer;
    } else {
        const ui::Answer a = ui::prompter().yesNoCancel(kQuestion, windowTitle());
        if (a == ui::Answer::Cancel) return;
        out = a == ui::Answer::Yes ? report::Output::Preview : report::Output::Printer;
    }
    runLayout(run->variant.layout, kReportFile, kReportTable, out, windowTitle());
}

} // namespace accounts

/*
 * Shows one bank account's movements over a period, with their totals, and lets the user post,
 * change, delete, mark and print them. Most work starts from focus changes: leaving E1 finds the
 * account through lookUp, then list fills the grid and totals fills the boxes at the bottom. That
 * order matters, because totals takes the taxes that list has just left in m_totals. The account,
 * its limit and the selected movement's number stay in members between events, so the later
 * commands act on what was last looked up or selected. Entering E1 drops them all, and the next
 * account starts from an empty screen.
 */
#include "cash/ui/extrato.h"

#include "cash/screens.h"
#include "common/ui/screens.h"

#include "common/dates.h"
#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "shell/core/company.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace cash {

namespace {

const QString kCaption = QStringLiteral("Extrato Bancos");
const QString kNotFound = QStringLiteral("Conta não encontrada.");
const QString kByOperation = QStringLiteral("POR OPERAÇÃO");
const QString kByDue = QStringLiteral("POR VENCIMENTO");
// Names of the total boxes, kept together so that they can be zeroed in one loop. D5 is the amount
// being typed, so the loops that must zero it add it themselves.
const QStringList kTotals{"D12", "D8", "D9", "D10", "D11", "SL"};

// The six entries of the order list and their sort.
const QList<QPair<QString, StatementOrder>>& orders()
{
    // The position of a pair counts: the constructor fills the combo from this list and ORDEM uses
    // the combo's index to read the sort back from it.
    static const QList<QPair<QString, StatementOrder>> o{{"DT.VENC.", StatementOrder::Due},
                                                          {"DT.EMISSÃO", StatementOrder::Operation},
                                                          {"OPERAÇÃO", StatementOrder::Kind},
                                                          {"HISTÓRICO", StatementOrder::History},
                                                          {"NR.DOC.", StatementOrder::Document},
                                                          {"VALOR", StatementOrder::Amount}};
    return o;
}

// A window losing or regaining activation (a message box, another window) is no entry or exit.
bool activationOnly(QEvent* ev)
{
    if (ev->type() == QEvent::FocusOut) return !ui::isLeaving(ev);
    // The cast holds only because eventFilter calls this for FocusIn and FocusOut alone; another
    // kind of event must not be passed in.
    return !ui::isLeaving(static_cast<QFocusEvent*>(ev)->reason());
}

} // namespace

// The statement's rows: one list of movements, cells formatted as shown.
class StatementModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // This order is shared with the header captions and with the two width lists in the
    // constructor, so a new column must be added to all of them. Debit to Tax must stay side by
    // side, as data aligns that range to the right, and Columns must stay last because it serves
    // as the count.
    enum Column { Due, Operation, Kind, History, Document, Debit, Credit, Tax, Mark, Number, Columns };

    void reset(QList<BankMovement> rows)
    {
        // A reset makes the view forget its current cell, so after a new listing Enter on the grid
        // finds row -1 until a row is chosen again.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    void append(const BankMovement& m)
    {
        // Both bounds are the old size, since one row goes in at the end: with 3 rows present it
        // is announced as row 3. The announcement has to come before the list grows.
        beginInsertRows({}, m_rows.size(), m_rows.size());
        m_rows.append(m);
        endInsertRows();
    }
    // There is no range check here; selectRow tests the row first. The reference is good only
    // until the rows are replaced or added to.
    const BankMovement& at(int row) const { return m_rows.at(row); }
    void setMark(int row, const QString& mark)
    {
        // This changes the grid's copy only. toggleMark calls it after the database has taken the
        // mark.
        m_rows[row].mark = mark;
        emit dataChanged(index(row, Mark), index(row, Mark));
    }
    QString cell(int row, int column) const
    {
        const BankMovement& m = m_rows.at(row);
        switch (column) {
        case Due: return dates::toDisplay(m.due);
        case Operation: return dates::toDisplay(m.operation);
        case Kind: return m.kind;
        case History: return m.history;
        case Document: return m.document;
        // A movement has one amount and its kind picks the column. A kind that is neither debit
        // nor credit leaves both cells blank, which selectRow relies on.
        case Debit: return m.kind == kDebit ? gridAmount(m.amount) : QString();
        case Credit: return m.kind == kCredit ? gridAmount(m.amount) : QString();
        // A movement without a tax shows a blank cell, while a tax of zero is still formatted as
        // an amount.
        case Tax: return m.tax ? gridAmount(*m.tax) : QString();
        case Mark: return m.mark;
        case Number: return m.code;
        }
        return {};
    }

    // A valid parent means a cell, and cells have no children in a flat table, hence zero.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_rows.size(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Columns; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid()) return {};
        if (role == Qt::DisplayRole) return cell(i.row(), i.column());
        if (role == Qt::TextAlignmentRole && i.column() >= Debit && i.column() <= Tax)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const QStringList h{"Venc.", "Emissão", "Operação", "Histórico", "Nr.Doc.",
                                   "Débito", "Crédito", "Impostos", "OK", "Nr."};
        if (role == Qt::DisplayRole && o == Qt::Horizontal && s < h.size()) return h[s];
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    QList<BankMovement> m_rows;
};

// Builds the rows of the screen first, then the tab order, then the event filters, and last the
// starting values. The filters are put on by going through the names in m_f, so a field has to be
// created through m_f before that loop to have its entering and leaving handled.
EXTRATO::EXTRATO(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kExtrato));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);

    // Top row: the account and the order list.
    auto* top = new QHBoxLayout;
    const auto labelled = [this](QHBoxLayout* row, const QString& caption, QWidget* w, int stretch = 1) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        row->addWidget(l);
        row->addWidget(w, stretch);
    };
    auto* access = m_f.line(QStringLiteral("E1"), QStringLiteral("SENHA"));
    access->setEchoMode(QLineEdit::Password);
    access->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // shown as "*"
    labelled(top, QStringLiteral("SENHA:"), access);
    labelled(top, QStringLiteral("NÚMERO DA CONTA:"), m_f.line(QStringLiteral("E2")));
    labelled(top, QStringLiteral("NOME DO BANCO:"), m_f.line(QStringLiteral("E3")), 2);
    labelled(top, QStringLiteral("NOME DO TITULAR:"), m_f.line(QStringLiteral("E4")), 2);
    // The account's own data is shown, never typed.
    for (const char* shown : {"E2", "E3", "E4"}) {
        m_f.box(shown)->setReadOnly(true);
        m_f.widget(shown)->setFocusPolicy(Qt::NoFocus);
    }
    m_order = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("ORDENAR TABELA POR"), false);
    for (const auto& [caption, order] : orders()) m_order->addItem(caption);
    // No order is shown until the user picks one. ORDEM hangs on the activated signal, which Qt
    // sends for a user's choice and not for an index set from code like this one.
    m_order->setCurrentIndex(-1);
    labelled(top, QStringLiteral("ORDENAR TABELA POR:"), m_order, 0);
    root->addLayout(top);

    // Entry row, created in the order Enter moves through it.
    auto* entry = new QHBoxLayout;
    QLineEdit* operation = m_f.period(QStringLiteral("D1"), QStringLiteral("DATA OPERAÇÃO"));
    m_kind = m_f.combo(QStringLiteral("D2"), QStringLiteral("OPERAÇÃO"), false, {kDebit, kCredit});
    QLineEdit* history = m_f.line(QStringLiteral("D3"), QStringLiteral("HISTÓRICO"));
    QLineEdit* document = m_f.line(QStringLiteral("D20"), QStringLiteral("NR.DOC."));
    QLineEdit* due = m_f.period(QStringLiteral("D4"), QStringLiteral("DATA VENC."));
    QLineEdit* amount = m_f.decimal(QStringLiteral("D5"), QStringLiteral("VALOR"));
    amount->setAlignment(Qt::AlignRight);
    ui::setEmptyText(amount, {});  // an empty amount is refused by the save, not made zero
    auto* cmd = new ui::Commands(this);
    QPushButton* post = cmd->button(QStringLiteral("Command1"), QStringLiteral("< Lança"), [this] { lanca(); });
    for (QLineEdit* d : {operation, due}) d->setFixedWidth(95);
    document->setFixedWidth(85);
    history->setMinimumWidth(200);
    amount->setFixedWidth(105);
    // Captions above the boxes, so that the row fits a 1366-pixel screen.
    const auto above = [this, entry](const QString& caption, QWidget* w, int stretch) {
        auto* col = new QVBoxLayout;
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        col->addWidget(l);
        col->addWidget(w);
        entry->addLayout(col, stretch);
    };
    above(QStringLiteral("DATA OPERAÇÃO:"), operation, 0);
    above(QStringLiteral("OPERAÇÃO:"), m_kind, 0);
    above(QStringLiteral("HISTÓRICO:"), history, 3);
    above(QStringLiteral("NR.DOC.:"), document, 0);
    above(QStringLiteral("DATA VENC.:"), due, 0);
    above(QStringLiteral("VALOR:"), amount, 0);
    entry->addWidget(post, 0, Qt::AlignBottom);
    root->addLayout(entry);

    m_model = new StatementModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // Column widths of the old grid, in twips (15 to a pixel).
    const QList<int> twips{950, 950, 900, 3600, 700, 1000, 1000, 800, 300, 900};
    const QStringList widest{"00/00/0000", "00/00/0000", "Crédito", "", "000000", "000.000,00", "000.000,00",
                             "00.000,00", "OK", "0000000"};
    const QFontMetrics fm(m_grid->font());
    // The larger of the old width and the text's own width wins. A date column has 950 / 15 = 63
    // pixels, so it grows whenever ten characters in the current font plus 14 pixels need more
    // than that.
    for (int c = 0; c < twips.size(); ++c)
        m_grid->setColumnWidth(c, std::max(twips[c] / 15, fm.horizontalAdvance(widest[c]) + 14));
    m_grid->horizontalHeader()->setSectionResizeMode(StatementModel::History, QHeaderView::Stretch);
    // The grid is not one of the fields in m_f, so the loop further down does not reach it and it
    // needs its own filter for the Enter key.
    m_grid->installEventFilter(this);
    ui::stripeGrid(m_grid);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { toggleMark(i.row()); });
    root->addWidget(m_grid, 1);

    // Bottom: the period and the totals.
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("BUSCA POR PERÍODO :"), this), 0, 0, 1, 6);
    m_period = m_f.combo(QStringLiteral("Combo2"), QStringLiteral("TIPO"), true, {kByOperation, kByDue});
    QLineEdit* from = m_f.period(QStringLiteral("D6"), QStringLiteral("DATA INICIAL"));
    QLineEdit* to = m_f.period(QStringLiteral("D7"), QStringLiteral("DATA FINAL"));
    const QList<QPair<QString, QWidget*>> period{{"TIPO:", m_period}, {"DATA INICIAL:", from}, {"DATA FINAL:", to}};
    int col = 0;
    // Each pair takes two grid columns, caption then box, so the three pairs fill columns 0 to 5,
    // the six that the heading above spans.
    for (const auto& [caption, w] : period) {
        bottom->addWidget(new QLabel(caption, this), 1, col++);
        bottom->addWidget(w, 1, col++);
    }
    const QList<QPair<QString, QString>> totals{{"D12", "IMPOSTOS:"},     {"D8", "DÉBITOS:"},
                                                 {"D9", "CRÉDITOS:"},     {"D10", "SALDO NO BCO:"},
                                                 {"D11", "SALDO REAL:"}, {"SL", "SALDO + LIM.:"}};
    col = 0;
    for (const auto& [name, caption] : totals) {
        // Adding the box to m_f under its name is what lets setTotal and the zeroing loops find
        // it.
        QLineEdit* t = m_f.add(ui::totalBox(this, name, 110), name);
        bottom->addWidget(new QLabel(caption, this), 2, col++);
        bottom->addWidget(t, 2, col++);
    }
    root->addLayout(bottom);

    auto* bar = new QHBoxLayout;
    auto* printMenu = new QMenu(QStringLiteral("&Impressão"), this);
    // Each command is one function shared by its button and its menu word, so the two can't drift
    // apart.
    const QList<std::tuple<QString, QString, std::function<void()>>> commands{
        {"Command2", "&Atualizar", [this] { atualizar(); }},
        {"Command3", "A&ltera", [this] { altera(); }},
        {"Command4", "A&paga", [this] { apaga(); }},
        {"Command5", "Imprime Extrato", [this] { imprime(); }},
        {"Command6", "&Volta", [this] { close(); }}};
    cmd->setBar(bar);
    for (const auto& [name, caption, run] : commands) {
        cmd->button(name, caption, run);
        // Printing gets a submenu in place of a plain menu word, because the choice of printer has
        // to sit beside it.
        if (name == QLatin1String("Command5")) {
            cmd->menuWord(printMenu, QStringLiteral("Seleciona Impressora"), [] { report::choosePagePrinter(); });
            cmd->menuWord(printMenu, caption, run);
            menu->addMenu(printMenu);
        } else {
            cmd->wire(menu->addAction(caption), run);
        }
    }
    bar->addStretch();
    root->addLayout(bar);

    // Enter runs through the entry row from the access text; the period and D1 come later.
    QWidget* chain[] = {access, m_kind, history, document, due, amount, post, m_period, from, to, operation, m_order, m_grid};
    // Qt sets the tab order pair by pair, so the pairs must be linked from first to last, each
    // starting where the one before ended.
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

    // The screen's own rules on entering and leaving its fields (eventFilter).
    for (const QString& name : m_f.names()) m_f.widget(name)->installEventFilter(this);
    ui::installFieldBehaviour(this);
    connect(m_order, qOverload<int>(&QComboBox::activated), this, [this](int) { ORDEM(); });

    m_period->setEditText(kByOperation);
    for (const QString& t : kTotals + QStringList{"D5"}) m_f.setText(t, QStringLiteral("0,00"));
    m_company = shell::company().nome;
    m_kind->setCurrentIndex(0);
    // The period opens on the last fifteen days: on the 20th of a month it starts at the 5th. D7
    // gets today just below.
    m_f.setText("D6", dates::toDisplay(dates::currentDate().addDays(-15)));
    for (const char* d : {"D7", "D1", "D4"}) m_f.setText(d, dates::today());

    resize(1100, 600);
    ui::centreOnShow(this);  // after the layout has set the width it needs
    // The focus is set once the event loop runs, after the constructor has returned. Naming the
    // field as context cancels the call if the field is destroyed first.
    QTimer::singleShot(0, access, [access] { access->setFocus(); });
}

// Writes the box only and leaves m_totals alone. It also serves D5, so a typed or selected amount
// looks the same as the totals.
void EXTRATO::setTotal(const QString& name, Money m) { m_f.setText(name, m.format(QStringLiteral("#,##0.00"))); }

void EXTRATO::clearStatement()
{
    // The boxes keep their text, so a caller that wants zeros on the screen has to write them.
    // ORDEM resets the model directly instead, to keep m_totals.
    m_model->reset({});
    m_totals = {};
}

// Runs on each real entry into E1 and forgets the account, its limit and its rows. The period and
// the entry dates are left as they were, so the next account is listed over the same days.
void EXTRATO::enteredAccess()
{
    // A movement selected in the statement left belongs to that account, not to the next one.
    m_selected.clear();
    ui::defaultCursor();
    for (const QString& t : kTotals + QStringList{"D5"}) m_f.setText(t, QStringLiteral("0,00"));
    for (const char* f : {"D20", "E1", "E2", "E3", "E4"}) m_f.setText(f, {});
    m_account.reset();
    m_accessText.clear();
    m_limit = Money();
    clearStatement();
}

// Turns the text in E1 into m_account. On false the user has already been told why, so callers
// simply return. Without fillHeader the name boxes and m_limit stay as they are.
bool EXTRATO::lookUp(bool fillHeader)
{
    const QString typed = m_f.text("E1");
    QString error;
    std::optional<BankAccount> account;
    if (m_account && typed == m_accessText) {
        // Checking the text against every hash is slow; the account found stays the one of E1.
        account = bankAccountByCode(m_account->code, &error);
    } else {
        const AccountLookup found = findAccountByAccessText(typed);
        error = found.error;
        if (found.found) account = found.account;
    }
    // The error is tested before the empty account, since a failed read also finds no account and
    // would otherwise be reported as a wrong text. It keeps m_account, while a text that matches
    // nothing drops it.
    if (!error.isEmpty()) {
        ui::defaultCursor();
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return false;
    }
    if (!account) {
        ui::defaultCursor();
        ui::prompter().message(kNotFound, ui::Icon::None, kCaption);
        m_account.reset();
        m_accessText.clear();
        m_f.setText("E1", {});
        QWidget* e1 = m_f.widget("E1");
        e1->setFocus();
        // This can run while E1 is still losing the focus, and the move then under way may win.
        // The second try waits until that move is over.
        if (!e1->hasFocus()) QTimer::singleShot(0, e1, [e1] { e1->setFocus(); });
        clearStatement();
        return false;
    }
    // A number selected under another account must not reach altera or apaga under this one.
    if (m_account && m_account->code != account->code) m_selected.clear();
    m_account = account;
    // Remembered only after success. With the text unchanged, the next lookup goes by the
    // account's code and skips the slow search.
    m_accessText = typed;
    if (fillHeader) {
        m_f.setText("E2", account->number());
        m_f.setText("E3", account->bank());
        m_f.setText("E4", account->holder());
        m_limit = account->limit;
    }
    return true;
}

void EXTRATO::leftAccess()
{
    // An empty text is no query, so the user can pass through the field without a message.
    if (m_f.text("E1").isEmpty()) return;
    ui::BusyCursor busy;
    if (!lookUp(true)) return;
    // The first listing picks rows by operation date, while the totals go by due date, so the
    // boxes need not be the sum of the rows shown.
    list(PeriodBasis::Operation, StatementOrder::Operation);
    totals(PeriodBasis::Due);
}

void EXTRATO::list(PeriodBasis basis, StatementOrder order)
{
    // Emptied first, so a missing account or a failed read leaves an empty grid and not the rows
    // of an earlier query.
    clearStatement();
    if (!m_account) return;
    QString error;
    auto rows = listMovements(m_account->code, basis, dates::fromDisplay(m_f.text("D6")), dates::fromDisplay(m_f.text("D7")),
                              order, &error);
    if (!rows) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    // The taxes are summed before the rows are moved into the model, which leaves the local list
    // without usable content. They wait in m_totals for totals to pick up.
    m_totals.taxes = listedTaxes(*rows);
    setTotal("D12", m_totals.taxes);
    m_model->reset(std::move(*rows));
}

void EXTRATO::totals(PeriodBasis basis)
{
    if (!m_account) return;
    QString error;
    // Only the final date is passed, so the first date of the period limits the rows listed but
    // has no part in these sums.
    const auto sums = sumMovements(m_account->code, basis, dates::fromDisplay(m_f.text("D7")), &error);
    if (!sums) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    // The taxes go in from the old m_totals and the rest is replaced. If the sums fail, this is
    // not reached and the boxes keep their earlier figures.
    m_totals = statementTotals(*sums, m_totals.taxes, m_limit);
    setTotal("D12", m_totals.taxes);
    setTotal("D8", m_totals.debits);
    setTotal("D9", m_totals.credits);
    setTotal("D10", m_totals.bankBalance);
    setTotal("D11", m_totals.realBalance);
    setTotal("SL", m_totals.withLimit);
}

void EXTRATO::leftFinalDate()
{
    // The kind can be typed over, so it may be blank here; it is filled in so that the screen
    // names the basis really used.
    if (m_period->currentText().isEmpty()) m_period->setEditText(kByOperation);
    ui::BusyCursor busy;
    // Any kind but "POR VENCIMENTO" lists by operation date.
    if (m_period->currentText() == kByDue) {
        list(PeriodBasis::Due, StatementOrder::Due);
        totals(PeriodBasis::Due);
    } else {
        list(PeriodBasis::Operation, StatementOrder::Due);
        totals(PeriodBasis::Operation);
    }
}

MovementInput EXTRATO::input() const
{
    // The values go by position: the document number in D20 comes before the due date in D4,
    // although its name suggests a later place.
    return {m_f.text("D1"), m_f.text("D2"), m_f.text("D3"), m_f.text("D20"), m_f.text("D4"), m_f.text("D5")};
}

// Posts the entry row as a new movement. The checks run from the amount to the account to the
// other fields, and the question comes last, so the user confirms only an entry that has passed
// them.
void EXTRATO::lanca()
{
    ui::Reading reading;
    reading.money(m_f.box("D5"));
    if (!reading) return;
    // Written to the box and not to a local value, because input() reads D1 from the box
    // afterwards.
    if (!dates::fromDisplay(m_f.text("D1")).isValid()) m_f.setText("D1", dates::today());
    if (m_f.text("E2").isEmpty() || !m_account) {
        ui::prompter().message(kNotFound, ui::Icon::None, kCaption);
        m_f.widget("E1")->setFocus();
        return;
    }
    // The check names the field at fault, and the focus goes there so that it can be corrected at
    // once.
    if (const InputCheck c = checkMovementInput(input()); !c.message.isEmpty()) {
        ui::prompter().message(c.message, ui::Icon::Warning, kCaption);
        m_f.widget(c.field)->setFocus();
        return;
    }
    if (ui::prompter().yesNo(QStringLiteral("Confirma a inclusão do lançamento?"), kCaption) != ui::Answer::Yes) return;
    ui::BusyCursor busy;
    const MovementSave s = postMovement(*m_account, input());
    if (!s.result) {
        ui::defaultCursor();
        ui::prompter().message(s.result.message, ui::Icon::Critical, kCaption);
        return;
    }
    // The new row goes to the end of the grid, whatever the order or period shown; the next
    // listing puts it in its place or leaves it out.
    m_model->append(s.movement);
    // The list is not read again, so the tax is added by hand before totals uses the figure: 10,00
    // listed plus a debit taxed 0,38 gives 10,38. The tax of a credit is not added.
    if (s.movement.kind == kDebit && s.movement.tax) m_totals.taxes += *s.movement.tax;
    setTotal("D12", m_totals.taxes);
    totals(PeriodBasis::Due);
    // The operation date and the kind are kept for the next entry, which helps when several are
    // posted in a row.
    for (const char* f : {"D3", "D5", "D20"}) m_f.setText(f, {});
    m_f.setText("D4", dates::today());
    m_kind->setFocus();
}

// Copies a row into the entry boxes and keeps its number, which is what altera and apaga work on.
// Nothing is written to the database here.
void EXTRATO::selectRow(int row)
{
    // The row is -1 when the grid has no current cell, for example after Enter on an empty
    // statement.
    if (row < 0 || row >= m_model->rowCount()) return;
    m_selected = m_model->cell(row, StatementModel::Number);
    m_f.setText("D4", m_model->cell(row, StatementModel::Due));
    m_f.setText("D1", m_model->cell(row, StatementModel::Operation));
    m_kind->setCurrentText(m_model->cell(row, StatementModel::Kind));
    m_f.setText("D3", m_model->cell(row, StatementModel::History));
    m_f.setText("D20", m_model->cell(row, StatementModel::Document));
    const QString debit = m_model->cell(row, StatementModel::Debit);
    const QString credit = m_model->cell(row, StatementModel::Credit);
    const BankMovement& m = m_model->at(row);
    // The two cells only tell whether the row shows an amount. The value comes from the movement
    // itself, so nothing is parsed back from formatted text.
    if (!debit.isEmpty() || !credit.isEmpty()) setTotal("D5", m.amount);
    ui::prompter().message(QStringLiteral("Lançamento selecionado."), ui::Icon::None, kCaption);
}

void EXTRATO::toggleMark(int row)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    const QString mark = m_model->cell(row, StatementModel::Mark);
    QString next;
    // A blank mark becomes cleared and a cleared one becomes blank, as next is then left empty. A
    // row with some other mark is not touched.
    if (mark.isEmpty()) next = kCleared;
    else if (mark != kCleared) return;
    bool found = false;
    // The database is written before the grid, so a failure or a row deleted elsewhere leaves the
    // old mark on the screen.
    const db::Result r = setMovementMark(m_model->cell(row, StatementModel::Number), next, &found);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        return;
    }
    if (!found) {
        ui::prompter().message(db::kDeletedMeanwhile, ui::Icon::Warning, kCaption);
        return;
    }
    m_model->setMark(row, next);
}

void EXTRATO::altera()
{
    ui::Reading reading;
    reading.money(m_f.box("D5"));
    if (!reading) return;
    if (const InputCheck c = checkMovementInput(input()); !c.message.isEmpty()) {
        ui::prompter().message(c.message, ui::Icon::Warning, kCaption);
        m_f.widget(c.field)->setFocus();
        return;
    }
    if (m_selected.isEmpty() || !m_account) return;
    ui::BusyCursor busy;
    // The account's current data and rate, read again by its code.
    QString error;
    const auto account = bankAccountByCode(m_account->code, &error);
    if (!account) {
        ui::defaultCursor();
        // An empty error here means the read worked but the account no longer exists, so the
        // not-found text is shown.
        ui::prompter().message(error.isEmpty() ? kNotFound : error, ui::Icon::Critical, kCaption);
        return;
    }
    const MovementSave s = alterMovement(m_selected, *account, input());
    if (!s.result) {
        ui::defaultCursor();
        ui::prompter().message(s.result.message, ui::Icon::Critical, kCaption);
        return;
    }
    if (!s.found) return;
    for (const char* f : {"D3", "D5", "D20"}) m_f.setText(f, {});
    m_f.setText("D4", dates::today());
    m_kind->setFocus();
    // The new date, kind or amount can move the row or change the sums, so the whole statement is
    // read again and not just this row.
    atualizar();
}

void EXTRATO::apaga()
{
    if (m_selected.isEmpty()) {
        ui::prompter().message(QStringLiteral("Para apagar um lançamento, de um clique sobre o lançamento e tecle [ENTER], "
                                              "para selecionar o mesmo, depois clique em apaga."),
                               ui::Icon::None, kCaption);
        return;
    }
    ui::BusyCursor busy;
    const db::Result r = deleteMovement(m_selected);
    if (!r) {
        ui::defaultCursor();
        ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        return;
    }
    // With E2 and E3 blank, lanca and imprime refuse to work until a lookup fills the header
    // again, by Atualizar or by a new entry in E1.
    for (const char* f : {"D20", "E2", "E3", "E4"}) m_f.setText(f, {});
    for (const QString& t : kTotals + QStringList{"D5"}) m_f.setText(t, QStringLiteral("0,00"));
    m_limit = Money();
    clearStatement();
    // m_account is still set although its header has been blanked, so the remaining rows are
    // listed again at once.
    list(PeriodBasis::Due, StatementOrder::Due);
    totals(PeriodBasis::Due);
    // totals has just written this box with a limit of zero, so it is put back to zero until the
    // limit is read again.
    m_f.setText("SL", QStringLiteral("0,00"));
}

// Lists and totals by due date, whatever kind is chosen in Combo2. The lookup rereads the account,
// so a changed limit or name also shows up.
void EXTRATO::atualizar()
{
    if (m_f.text("E1").isEmpty()) return;
    ui::BusyCursor busy;
    if (!lookUp(true)) return;
    list(PeriodBasis::Due, StatementOrder::Due);
    totals(PeriodBasis::Due);
}

void EXTRATO::ORDEM()
{
    const int i = m_order->currentIndex();
    // The caption is compared as well as the index, so a combo whose text and position disagree
    // sorts nothing.
    if (i < 0 || i >= orders().size() || m_order->currentText() != orders()[i].first) return;
    // Only the rows go; the totals stay, in the boxes and in m_totals, as a new order does not
    // change them.
    m_model->reset({});
    if (m_f.text("E1").isEmpty()) return;
    ui::BusyCursor busy;
    if (!lookUp(false)) return;
    QString error;
    // The rows are chosen by due date here, even if the list before was made by operation date.
    auto rows = listMovements(m_account->code, PeriodBasis::Due, dates::fromDisplay(m_f.text("D6")),
                              dates::fromDisplay(m_f.text("D7")), orders()[i].second, &error);
    if (!rows) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    m_model->reset(std::move(*rows));
}

void EXTRATO::imprime()
{
    // E3 is filled by a lookup with the header, so a blank one means that no query stands on the
    // screen.
    if (m_f.text("E3").isEmpty() || !m_account) {
        ui::prompter().message(QStringLiteral("Realize a consulta antes da impressão."), ui::Icon::None, kCaption);
        m_f.widget("E1")->setFocus();
        return;
    }
    for (const char* d : {"D6", "D7"})
        if (!dates::fromDisplay(m_f.text(d)).isValid()) m_f.setText(d, dates::today());
    const auto fail = [this] {
        ui::defaultCursor();
        ui::prompter().message(QStringLiteral("Operação não realizada. Verifique a impressora."), ui::Icon::Critical,
                               kCaption);
    };
    {
        ui::BusyCursor busy;
        if (!lookUp(false)) return;
        // The printed figures are read from the boxes, so the paper agrees with the screen. A box
        // that does not parse counts as zero.
        const auto money = [this](const QString& f) { return Money::parse(m_f.text(f)).value_or(Money()); };
        StatementPrintHeader h{m_company,        money("D12"), m_limit,
                               money("SL"),      money("D10"), money("D11"),
                               dates::fromDisplay(m_f.text("D6")), dates::fromDisplay(m_f.text("D7"))};
        // The print table must be filled before the report runs, since the request below only
        // names that file and table. The block ends here so that the busy cursor is gone before
        // the question is asked.
        if (!fillStatementPrint(*m_account, h)) return fail();
    }
    report::Request r;
    r.layout = QStringLiteral("R8");
    r.file = kStatementPrintFile;
    r.table = kStatementPrintTable;
    r.title = kCaption;
    // Any answer but yes sends the statement straight to the printer.
    r.output = ui::prompter().yesNo(QStringLiteral("Deseja visualizar a impressão?"), kCaption) == ui::Answer::Yes
                   ? report::Output::Preview
                   : report::Output::Printer;
    if (!report::run(r)) fail();
}

void EXTRATO::changeEvent(QEvent* ev)
{
    if (ev->type() == QEvent::ActivationChange) {
        // Coming back from another window puts the focus on the access text; coming back from
        // a message or dialog of this screen leaves it where the work was.
        if (!isActiveWindow()) {
            // Noted at the moment the window loses activation, because by the time it comes back
            // the box has closed and can no longer be seen.
            m_boxOver = QApplication::activeModalWidget() != nullptr;
        } else if (!m_boxOver) {
            // The reason given is Qt's own for window activation, so activationOnly can tell this
            // from the user entering E1, which would wipe the statement.
            if (QWidget* e1 = m_f.widget(QStringLiteral("E1")); e1 && !e1->hasFocus())
                e1->setFocus(Qt::ActiveWindowFocusReason);
        } else {
            // Used up by one return, so that the next loss of activation is judged afresh.
            m_boxOver = false;
        }
    }
    QWidget::changeEvent(ev);
}

bool EXTRATO::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_grid && ev->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(ev)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            selectRow(m_grid->currentIndex().row());
            // Enter is consumed here, so the table does not handle it as well.
            return true;
        }
    }
    auto* w = qobject_cast<QWidget*>(obj);
    if (w && w != m_grid && (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut) &&
        !activationOnly(ev)) {
        // The rules go by object name, so renaming a field also switches off its rule here.
        const QString name = w->objectName();
        if (ev->type() == QEvent::FocusIn) {
            if (name == QLatin1String("E1")) {
                enteredAccess();
            } else if (name == QLatin1String("D6") || name == QLatin1String("D7")) {
                ui::hourglassCursor();
                // The figures on the screen belong to the old period, so they go as soon as a
                // bound is entered. Leaving D7 builds the new ones.
                clearStatement();
                for (const char* t : {"D12", "D8", "D9", "D10", "D11"}) m_f.setText(t, QStringLiteral("0,00"));
                if (name == QLatin1String("D7")) m_f.setText("SL", QStringLiteral("0,00"));
                ui::defaultCursor();
            }
        } else {
            // A bound or entry date left without a valid date becomes today before it is used.
            if (QStringList{"D1", "D4", "D6", "D7"}.contains(name) && !dates::fromDisplay(m_f.text(name)).isValid())
                m_f.setText(name, dates::today());
            // This follows the date correction above, because leftFinalDate reads D7 and needs the
            // corrected value.
            if (name == QLatin1String("E1")) leftAccess();
            else if (name == QLatin1String("D7")) leftFinalDate();
            else if (name == QLatin1String("D5"))
                if (const auto m = Money::parse(m_f.text("D5").trimmed())) setTotal("D5", *m);
        }
    }
    // The event is passed on, so the field still does its own focus handling after these rules
    // have run.
    return QWidget::eventFilter(obj, ev);
}

} // namespace cash

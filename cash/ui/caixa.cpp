/*
 * Runs the cash book window and the small dialog that posts an opening or a closing amount. The
 * boxes at the top hold one entry, the grid a day's entries or all of them, and the labels below
 * their sums. m_loaded is the entry last saved or selected here, and deletion goes by it and not
 * by the boxes. After a save, a deletion or a posting the current day is read again, whatever the
 * grid showed before; the dialog brings this about by its posted signal, which CAIXA connects to
 * carrega().
 */
#include "cash/ui/caixa.h"
#include "common/ui/unsaved.h"

#include "cash/core/cashbook.h"
#include "cash/core/cashreports.h"
#include "cash/core/plan.h"
#include "cash/screens.h"
#include "common/ui/forms.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/core/company.h"
#include "shell/core/picklists.h"

#include <QComboBox>
#include <QFontMetrics>
#include <algorithm>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace cash {

namespace {

const QString kCaption = QStringLiteral("Caixa");
// Offered after the sub-accounts of the plan in fillLists(), even when the plan could not be read.
const QString kCounterSales = QStringLiteral("Vendas-Balcão.");
const QString kZero = QStringLiteral("0,00");

QLabel* totalLabel(QWidget* parent, const char* name)
{
    return ui::totalLabel(parent, QString::fromLatin1(name), 110, kZero);
}

} // namespace

// The calls at the end depend on their order: fillLists() gives the operation box its items,
// resetFields() then picks the first of them and zeroes the totals, and loadDay() fills those
// totals with today's figures.
CAIXA::CAIXA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kCaixa));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);

    auto* commands = new QHBoxLayout;
    // Each word is a button and the same word on the menu bar; both leave the focused field first.
    auto* cmd = new ui::Commands(this);
    cmd->setBar(commands);
    for (const auto& [name, text, run] : QList<std::tuple<QString, QString, std::function<void()>>>{
             {QStringLiteral("Command1"), QStringLiteral("Grava"), [this] { grava(); }},
             {QStringLiteral("Command2"), QStringLiteral("Apaga"), [this] { apaga(); }},
             {QStringLiteral("Command3"), QStringLiteral("Pesquisa"), [this] { openByName(kBusCaixa); }},
             {QStringLiteral("Command4"), QStringLiteral("Relatórios"), [this] { openByName(kImpeCx); }},
             {QStringLiteral("Command5"), QStringLiteral("Volta"), [this] { close(); }}}) {
        cmd->button(name, text, run);
        cmd->wire(menu->addAction(text), run);
    }
    commands->addStretch(1);
    m_nome = new QLabel(this);
    m_nome->setObjectName(QStringLiteral("NOME"));
    QFont bold = m_nome->font();
    bold.setBold(true);
    m_nome->setFont(bold);
    commands->addWidget(m_nome);
    root->addLayout(commands);

    // The entry: two columns of captioned fields, the cash buttons on the right.
    auto* top = new QHBoxLayout;
    auto* form = new QGridLayout;
    // Declared once, by name and caption; a typed list completes from its items.
    const auto typeAheadCombo = [this](const char* name, const QString& caption) {
        QComboBox* c = m_f.combo(QString::fromLatin1(name), caption);
        ui::comboTypeAhead(c);
        c->setMinimumWidth(260);
        return c;
    };
    m_date = m_f.period(QStringLiteral("A1"), QStringLiteral("DATA"));
    m_date->setMaximumWidth(110);
    // A fixed list, unlike the combos that accept typing, so selectRow() sets it by index and not
    // by text.
    m_operation = m_f.combo(QStringLiteral("A2"), QStringLiteral("OPERAÇÃO"), false);
    m_document = m_f.line(QStringLiteral("A3"), QStringLiteral("Nº DOC."));
    m_type = typeAheadCombo("A4", QStringLiteral("TIPO"));
    m_amount = m_f.decimal(QStringLiteral("A5"), QStringLiteral("VALOR"));
    m_amount->setMaximumWidth(140);
    m_history = typeAheadCombo("A6", QStringLiteral("DESCRITIVO"));
    m_history->setMinimumWidth(380);
    m_plano = typeAheadCombo("Combo1", QStringLiteral("CENTRO DE CUSTOS"));
    m_plano->setMinimumWidth(380);
    const auto caption = [this](const QString& t) { return new QLabel(t, this); };
    form->addWidget(caption(QStringLiteral("DATA:")), 0, 0);
    form->addWidget(m_date, 0, 1);
    form->addWidget(caption(QStringLiteral("OPERAÇÃO:")), 1, 0);
    form->addWidget(m_operation, 1, 1);
    form->addWidget(caption(QStringLiteral("Nº DOC.:")), 2, 0);
    form->addWidget(m_document, 2, 1);
    form->addWidget(caption(QStringLiteral("TIPO:")), 3, 0);
    form->addWidget(m_type, 3, 1);
    form->addWidget(caption(QStringLiteral("VALOR:")), 0, 2);
    form->addWidget(m_amount, 0, 3, Qt::AlignLeft);
    form->addWidget(caption(QStringLiteral("DESCRITIVO:")), 1, 2);
    form->addWidget(m_history, 1, 3);
    form->addWidget(caption(QStringLiteral("CENTRO DE CUSTOS:")), 2, 2);
    form->addWidget(m_plano, 2, 3);
    form->setColumnMinimumWidth(2, 130);
    top->addLayout(form, 1);
    auto* cashButtons = new QVBoxLayout;
    const QList<std::tuple<QString, QString, std::function<void()>>> buttons{
        {QStringLiteral("Command6"), QStringLiteral("01- ABRE CAIXA"), [this] { abreCaixa(); }},
        {QStringLiteral("Command7"), QStringLiteral("02- FECHA CAIXA"), [this] { fechaCaixa(); }},
        {QStringLiteral("Command8"), QStringLiteral("03- IMPRIME CAIXA"), [this] { imprimeCaixa(); }},
        {QStringLiteral("Command9"), QStringLiteral("> POR DATA"), [this] { porData(); }},
        {QStringLiteral("Command10"), QStringLiteral("> VER TODOS"), [this] { verTodos(); }}};
    for (const auto& [name, text, run] : buttons) {
        QPushButton* b = cmd->button(name, text, run);
        b->setMinimumWidth(160);
        cashButtons->addWidget(b);
    }
    top->addLayout(cashButtons);
    root->addLayout(top);
    // Hidden box for the number of the entry last saved or selected. apaga() does not read it; it
    // uses m_loaded.
    m_number = m_f.line(QStringLiteral("NN"));
    m_number->hide();

    auto* gridHead = new QHBoxLayout;
    auto* gridTitle = new QLabel(QStringLiteral("MOVIMENTAÇÃO DO DIA"), this);
    gridTitle->setFont(bold);
    gridHead->addWidget(gridTitle);
    gridHead->addStretch(1);
    gridHead->addWidget(new QLabel(QStringLiteral("PARA SELECIONAR UM LANÇAMENTO, DE UM DUPLO CLIQUE SOBRE O MESMO."), this));
    root->addLayout(gridHead);
    // The column order is shared with selectRow(): 0 date, 1 operation, 2 document, 3 type, 4
    // amount, 5 history, 6 number, 7 sub-account.
    m_model = new ui::PagedModel(gridHeaders(), this);
    m_model->setRightAligned({4});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(33);  // 500 twips
    m_grid->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    // The old widths in twips, widened where this font needs more room for a date or a number.
    const int twips[kGridColumns] = {1000, 1000, 1000, 1100, 1000, 3800, 1100, 4100};
    // Each column gets the larger of two pixel widths: its twips divided by 15, or the sample text
    // plus 16. The history column, with an empty sample, compares 3800 / 15 = 253 with 16 and gets
    // 253; the date column starts from 1000 / 15 = 66 and grows if the font needs more for
    // "00/00/0000".
    const char* widest[kGridColumns] = {"00/00/0000", "Operação", "Nº Doc.", "Tipo", "000.000,00", "", "Lançamento", ""};
    const QFontMetrics fm(m_grid->font());
    for (int c = 0; c < kGridColumns; ++c)
        m_grid->setColumnWidth(c, std::max(twips[c] / 15, fm.horizontalAdvance(QString::fromUtf8(widest[c])) + 16));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    ui::stripeGrid(m_grid);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { selectRow(i.row()); });
    root->addWidget(m_grid, 1);

    auto* totals = new QHBoxLayout;
    m_debits = totalLabel(this, "A7");
    m_credits = totalLabel(this, "A8");
    m_dayBalance = totalLabel(this, "A9");
    m_general = totalLabel(this, "AX");
    for (const auto& [text, label] : QList<std::pair<QString, QLabel*>>{{QStringLiteral("DÉBITOS:"), m_debits},
                                                                     {QStringLiteral("CRÉDITOS:"), m_credits},
                                                                     {QStringLiteral("SALDO DO CAIXA:"), m_dayBalance},
                                                                     {QStringLiteral("SALDO GERAL:"), m_general}}) {
        totals->addWidget(caption(text));
        totals->addWidget(label);
        totals->addSpacing(16);
    }
    totals->addStretch(1);
    root->addLayout(totals);
    m_hintLine = new QLabel(this);
    m_hintLine->setObjectName(QStringLiteral("BARRA"));
    m_hintLine->setFrameShape(QFrame::Panel);
    m_hintLine->setFrameShadow(QFrame::Sunken);
    root->addWidget(m_hintLine);

    hint(m_date, QStringLiteral(" INICIE DIGITANDO A DATA DO LANÇAMENTO E TECLE [TAB]."));
    hint(m_operation, QStringLiteral(" SELECIONE A OPÇÃO [DÉBITO] OU [CRÉDITO] E TECLE [ENTER]."));
    hint(m_document, QStringLiteral(" DIGITE O Nº DO DOCUMENTO E TECLE [ENTER]."));
    hint(m_type, QStringLiteral(" SELECIONE O TIPO DA OPERAÇÃO E TECLE [ENTER]."));
    hint(m_amount, QStringLiteral(" DIGITE O VALOR DA OPERAÇÃO E TECLE [ENTER]."));
    hint(m_history, QStringLiteral(" DIGITE O HISTÓRICO DO LANÇAMENTO E TECLE [ENTER]."));
    hint(m_plano, QStringLiteral(" SELECIONE O PLANO DE CONTAS E TECLE [ENTER]."));

    ui::installFieldBehaviour(this);

    ui::holdDocument(this);
    resize(1100, 640);
    ui::centerForm(this);
    fillLists();
    resetFields();
    loadDay(dates::currentDate(), true);
    m_date->setFocus();
}

// The text travels with the widget as a property, so eventFilter() needs no list of fields, and
// this one call gives a new box its hint.
void CAIXA::hint(QWidget* field, const QString& text)
{
    field->setProperty("cashHint", text);
    field->installEventFilter(this);
}

// Serves the grid's viewport by mouse and the boxes by focus. A widget without the cashHint
// property leaves the line as it was. The filter only watches: the event still reaches its target.
bool CAIXA::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_grid->viewport()) {
        if (ev->type() == QEvent::MouseMove || ev->type() == QEvent::Enter)
            m_hintLine->setText(
                QStringLiteral(" PARA ALTERAR OU APAGAR UM LANÇAMENTO, DE UM DUPLO CLIQUE SOBRE O LANÇAMENTO."));
    } else if (ev->type() == QEvent::FocusIn) {
        const QVariant h = obj->property("cashHint");
        if (h.isValid()) m_hintLine->setText(h.toString());
    }
    return QWidget::eventFilter(obj, ev);
}

// A screen that is not registered is passed over without a message, so the command then does
// nothing.
void CAIXA::openByName(const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (ui::hasScreen(n)) ui::openScreen(n, false, this);
}

// Clearing the combos also drops what was typed in them, so a caller that wants to keep the text
// must save it first, as apaga() does. A failed read of the plan is reported and the remaining
// lists are still filled. Debit goes in first, which makes it the choice of index 0 in
// resetFields().
void CAIXA::fillLists()
{
    m_history->clear();
    m_history->addItems(shell::pickList(QStringLiteral("C8.Mdb")));
    m_plano->clear();
    QString error;
    m_plano->addItems(subAccounts(&error));
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
    m_plano->addItem(kCounterSales);
    m_operation->clear();
    m_operation->addItems({kDebit, kCredit});
    m_type->clear();
    m_type->addItems(shell::pickList(QStringLiteral("C7.Mdb")));
    // The editable lists open empty, not on their first item.
    for (QComboBox* c : {m_history, m_plano, m_type}) c->setCurrentIndex(-1);
}

// Zeroes the three totals of the grid but not the general balance, which showGeneralBalance()
// replaces. Document, type, history and sub-account are left alone; apaga() relies on that, as it
// restores them before this call.
void CAIXA::resetFields()
{
    for (QLabel* l : {m_debits, m_credits, m_dayBalance}) l->setText(kZero);
    m_amount->setText(kZero);
    m_date->setText(dates::today());
    m_operation->setCurrentIndex(0);
    m_nome->setText(shell::company().nome);
}

// Fills the grid and its three totals with one day. generalBalance is false when only the day on
// show changes, which spares the second read over all entries. The call inside is written
// cash::loadDay because the plain name would find this method.
void CAIXA::loadDay(const QDate& day, bool generalBalance)
{
    ui::BusyCursor busy;
    QString error;
    const auto d = cash::loadDay(day, &error);
    if (!d) {
        m_model->clear();
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    m_model->setRows(d->rows);
    m_debits->setText(fmt::money(d->sums.debits));
    m_credits->setText(fmt::money(d->sums.credits));
    m_dayBalance->setText(fmt::money(d->sums.balance()));
    if (generalBalance) showGeneralBalance();
}

void CAIXA::showGeneralBalance()
{
    QString error;
    const auto all = generalSums(&error);
    if (!all) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    m_general->setText(fmt::money(all->balance()));
}

// Slot for the dialog's posted signal; it shows today even if the grid was on another day or on
// all entries.
void CAIXA::carrega()
{
    loadDay(dates::currentDate(), true);
}

// Checks the amount, hands the boxes over as text and, once stored, clears them and shows the
// current day. An entry typed for another date is therefore saved but not listed until porData()
// or verTodos() is used. The operation keeps its choice, ready for another entry of the same kind.
void CAIXA::grava()
{
    // An amount that does not read is refused by the box, never stored as zero.
    ui::Reading reading;
    reading.money(m_amount);
    if (!reading) return;
    TypedEntry t;
    t.date = ui::dateText(m_date);
    t.operation = m_operation->currentText();
    t.document = m_document->text();
    t.type = m_type->currentText();
    t.amount = m_amount->text();
    t.history = m_history->currentText();
    t.plano = m_plano->currentText();
    t.nome = m_nome->text();
    const SaveOutcome out = saveTypedEntry(t);
    if (!out.result) {
        // Nothing was stored: the typed entry stays for another try.
        ui::prompter().message(out.result.message, ui::Icon::Critical, kCaption);
        if (out.field == QLatin1String("A2")) m_operation->setFocus();
        else if (out.field == QLatin1String("A5")) m_amount->setFocus();
        return;
    }
    m_number->setText(out.codigo);
    // Keeps the entry just stored, so that Apaga can delete it at once without a selection in the
    // grid.
    m_loaded = out.entry;
    m_plano->setCurrentIndex(-1);
    m_plano->setEditText({});
    m_document->clear();
    m_type->setCurrentIndex(-1);
    m_type->setEditText({});
    m_history->setCurrentIndex(-1);
    m_history->setEditText({});
    m_amount->setText(kZero);
    m_operation->setFocus();
    m_dayBalance->setText(kZero);
    m_date->setText(dates::today());
    loadDay(dates::currentDate(), true);
    ui::settle(this);
}

// Moves a double-clicked row from the grid into the boxes and remembers it in m_loaded. The row is
// taken out of the grid last, since the cells and the entry are read by its index; after the
// removal that index would belong to the next row. An out-of-range row is ignored.
void CAIXA::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    const auto cell = [this, row](int c) { return m_model->cell(row, c); };
    m_date->setText(cell(0));
    m_operation->setCurrentIndex(m_operation->findText(cell(1)));
    m_document->setText(cell(2));
    m_type->setEditText(cell(3));
    m_amount->setText(cell(4));
    m_history->setEditText(cell(5));
    m_number->setText(cell(6));
    m_plano->setEditText(cell(7));
    m_loaded = entryOfGridRow(m_model->row(row));
    ui::settle(this);
    ui::prompter().message(QStringLiteral("Conta selecionada."), ui::Icon::None, kCaption);
    m_model->removeRows(row, 1);
}

// Asks first, even when no entry is loaded; a yes then deletes nothing and just refreshes the
// window. A failed deletion returns with m_loaded kept, so it can be tried again. Otherwise found
// tells a real deletion from an entry that was already gone, and m_loaded is dropped in both
// cases.
void CAIXA::apaga()
{
    // The question names the entry it deletes: the one selected or saved here.
    QString question = QStringLiteral("Deseja realmente apagar este lançamento?");
    // The three values go into one arg() call, which replaces them in a single pass: a history
    // text that itself contains %3 stays as it is, where chained calls would fill it in.
    if (m_loaded)
        question += QStringLiteral("\nNº %1 - %2 - %3").arg(m_loaded->codigo, m_loaded->history, fmt::money(m_loaded->amount));
    if (ui::prompter().yesNo(question, kCaption) != ui::Answer::Yes) return;
    // The entry selected or saved here, never whatever its number holds now: another station may
    // have deleted it and taken the number again.
    bool found = false;
    if (m_loaded) {
        ui::BusyCursor busy;
        const db::Result r = deleteLoadedEntry(entrySnapshot(*m_loaded), &found);
        if (!r) {
            ui::defaultCursor();
            ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
            return;
        }
    }
    if (found) ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."), ui::Icon::None, kCaption);
    else if (m_loaded) ui::prompter().message(db::kDeletedMeanwhile, ui::Icon::Warning, kCaption);
    m_loaded.reset();
    // The lists are read again; the typed document, type, history, sub-account and number stay.
    const QString document = m_document->text(), type = m_type->currentText(), history = m_history->currentText(),
                  plano = m_plano->currentText();
    fillLists();
    m_type->setEditText(type);
    m_history->setEditText(history);
    m_plano->setEditText(plano);
    m_document->setText(document);
    resetFields();
    loadDay(dates::currentDate(), true);
}

// Shows the day typed in A1. A date that does not read becomes today, in the box as well, so box
// and grid agree. The general balance covers all days and is not read again.
void CAIXA::porData()
{
    m_amount->setText(kZero);
    QDate day = dates::fromDisplay(m_date->text());
    if (!day.isValid()) {
        day = dates::currentDate();
        m_date->setText(dates::toDisplay(day));
    }
    loadDay(day, false);
}

// Lists all entries and puts their sums in the labels otherwise used for one day. The sums are
// read before the grid is touched, so a failure there leaves its rows in place.
void CAIXA::verTodos()
{
    ui::BusyCursor busy;
    for (QLabel* l : {m_debits, m_credits, m_dayBalance}) l->setText(kZero);
    m_amount->setText(kZero);
    QString error;
    const auto all = generalSums(&error);
    if (!all) {
        ui::defaultCursor();
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    // Rows come a page at a time: the model asks with the last row it has and the number wanted.
    // The function captures nothing, so it can go on being called after this method returns.
    m_model->reset([](const ui::PagedModel::Row* last, int count) { return allEntriesPage(last, count); });
    m_debits->setText(fmt::money(all->debits));
    m_credits->setText(fmt::money(all->credits));
    m_dayBalance->setText(fmt::money(all->balance()));
}

void CAIXA::abreCaixa()
{
    auto* dlg = new CashMovementDialog(CashMovementDialog::Opening, this);
    connect(dlg, &CashMovementDialog::posted, this, &CAIXA::carrega);
    ui::showScreen(dlg, true);
}

// Proposes the balance on show as the amount to withdraw; it can still be changed before
// confirming.
void CAIXA::fechaCaixa()
{
    auto* dlg = new CashMovementDialog(CashMovementDialog::Closing, this);
    dlg->setAmount(m_dayBalance->text());
    connect(dlg, &CashMovementDialog::posted, this, &CAIXA::carrega);
    ui::showScreen(dlg, true);
}

// Filling the print table and printing it share r, so the second step runs only after the first
// succeeded and one message serves both. A date that does not read becomes today without touching
// the box, unlike in porData().
void CAIXA::imprimeCaixa()
{
    // The date in A1 with the balance as A9 shows it, as the day print has always taken them.
    QDate day = dates::fromDisplay(m_date->text());
    if (!day.isValid()) day = dates::currentDate();
    db::Result r;
    {
        ui::BusyCursor busy;
        // A balance that does not read is passed on as zero.
        r = fillDayPrint(day, Money::parse(m_dayBalance->text()).value_or(Money()), shell::company().nome,
                         QTime::currentTime());
    }
    if (r) {
        report::Request req;
        req.layout = kDayPrintLayout;
        req.file = kDayPrintFile;
        req.table = kPrintTable;
        req.title = kCaption;
        r = report::run(req);
    }
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
}

QString CAIXA::subAccount() const
{
    return m_plano->currentText();
}

// Activation comes first, as a box receives typing only in the active window.
void CAIXA::focusSubAccount()
{
    activateWindow();
    m_plano->setFocus();
}

// One dialog for both movements: the kind chooses the object name, the texts and, in confirm(),
// the posting function. Here A1 is the amount, while in the cash book A1 is the date. It opens at
// zero, which setAmount() replaces for a closing.
CashMovementDialog::CashMovementDialog(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    const bool opening = kind == Opening;
    setObjectName(QString::fromLatin1(opening ? kAbreCx : kFechaCx));
    setWindowTitle(opening ? QStringLiteral("Abre Caixa") : QStringLiteral("Fecha Caixa"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(opening ? QStringLiteral("DIGITE O VALOR DE ABERTURA DO CAIXA  E CONFIRME")
                                       : QStringLiteral("DIGITE O VALOR DE RETIRADA DO CAIXA  E CONFIRME"),
                               this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(opening ? QStringLiteral("VALOR DE ABERTURA:") : QStringLiteral("VALOR DE RETIRADA:"), this));
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("A1"));
    m_amount->setAlignment(Qt::AlignRight);
    ui::decimalBox(m_amount, ui::Decimal::Money,
                   opening ? QStringLiteral("VALOR DE ABERTURA") : QStringLiteral("VALOR DE RETIRADA"));
    m_amount->setText(kZero);
    row->addWidget(m_amount);
    root->addLayout(row);
    auto* cmd = new ui::Commands(this);
    root->addWidget(cmd->button(QStringLiteral("Command1"), QStringLiteral("01- CONFIRMA"), [this] { confirm(); }));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("NN"));
    m_number->hide();
    ui::installFieldBehaviour(this);
    ui::centerForm(this);
}

void CashMovementDialog::setAmount(const QString& text)
{
    m_amount->setText(text);
}

// Tests the amount, posts it by kind and closes only on success. An unreadable or refused amount
// leaves the dialog open with posted not emitted, so the cash book is not refreshed either.
void CashMovementDialog::confirm()
{
    ui::Reading reading;
    reading.money(m_amount);
    if (!reading) return;
    const SaveOutcome out = m_kind == Opening ? postOpening(m_amount->text()) : postClosing(m_amount->text());
    if (!out.result) {
        // Nothing was posted: the amount stays typed.
        ui::prompter().message(out.result.message, ui::Icon::Critical, windowTitle());
        m_amount->setFocus();
        return;
    }
    m_number->setText(out.codigo);
    // Sent before accept(), so the cash book has read the day again by the time the dialog closes.
    emit posted();
    accept();
}

} // namespace cash

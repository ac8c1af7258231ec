/*
 * Lists cash entries in a paged grid with credit, debit and balance totals, and offers bulk
 * deletions and a password change. Leaving the end date, leaving a filled account combo or picking
 * an order builds a cash::SearchFilter, which list() turns into both rows and sums. The two date
 * fields hold the period, and readPeriod() reads and rewrites them for each of these searches. A
 * deletion first passes askWord() and then reports through wiped().
 */
#include "accounts/ui/buscaixa.h"

#include "accounts/core/finance.h"
#include "accounts/screens.h"
#include "cash/core/accessword.h"
#include "cash/core/banks.h"
#include "cash/core/plan.h"
#include "cash/screens.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/forms.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

namespace {

const QString kCaption = QStringLiteral("Busca - Caixa");
const QString kZero = QStringLiteral("0,00");
const QString kDone = QStringLiteral("Operação realizada.");
const QString kWordPrompt = QStringLiteral("Digite a senha e clique no botão OK ");
const QDate kOpeningFrom(2000, 1, 1);

} // namespace

BUSCAIXA::BUSCAIXA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(cash::kBusCaixa));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* form = new QGridLayout;
    m_from = m_f.period(QStringLiteral("A2"), QStringLiteral("DATA INICIAL"));
    m_to = m_f.period(QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    for (QLineEdit* e : {m_from, m_to}) e->setMaximumWidth(110);
    m_plano = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("PLANO DE CONTAS"));
    ui::comboTypeAhead(m_plano);
    m_plano->setMinimumWidth(300);
    m_order = m_f.combo(QStringLiteral("Combo2"), QStringLiteral("ORDENAR"), false, cash::searchOrderTexts());
    m_order->setMinimumWidth(160);
    form->addWidget(new QLabel(QStringLiteral("DATA INICIAL:"), this), 0, 0);
    form->addWidget(m_from, 0, 1, Qt::AlignLeft);
    form->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this), 1, 0);
    form->addWidget(m_to, 1, 1, Qt::AlignLeft);
    form->addWidget(new QLabel(QStringLiteral("PLANO DE CONTAS:"), this), 0, 2);
    form->addWidget(m_plano, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("ORDENAR:"), this), 1, 2);
    form->addWidget(m_order, 1, 3, Qt::AlignLeft);
    top->addLayout(form);
    top->addStretch(1);

    auto* maintenance = new QGridLayout;
    const QList<std::tuple<QString, QString, std::function<void()>>> buttons{
        {QStringLiteral("Command1"), QStringLiteral("ZERA TODOS OS LANÇAMENTOS"), [this] { zeraCaixa(); }},
        {QStringLiteral("Command2"), QStringLiteral("> EXCLUSÃO CONTAS EM BANCO"), [this] { zeraBancos(); }},
        {QStringLiteral("Command3"), QStringLiteral("> EXCLUSÃO CONTAS PAG./REC."), [this] { zeraContas(); }},
        {QStringLiteral("Command4"), QStringLiteral("> EXCLUSÃO DE PEDIDOS/O.S."),
         [this] { ui::openScreen(QString::fromLatin1(kTela), true, this); }},
        {QStringLiteral("Command5"), QStringLiteral("> PLANILHA DE VENDAS"),
         [this] { ui::openScreen(QString::fromLatin1(kProd), true, this); }},
        {QStringLiteral("Command7"), QStringLiteral("> ALTERA SENHA"), [this] { alteraSenha(); }},
        {QStringLiteral("Command8"), QStringLiteral("Volta"), [this] { close(); }}};
    int i = 0;
    for (const auto& [name, text, run] : buttons) {
        // Four buttons per column, filled downwards: Command7 is the sixth, so i = 5 puts it in
        // row 1, column 1.
        maintenance->addWidget(ui::commandsOf(this).button(name, text, run), i % 4, i / 4);
        ++i;
    }
    // "> RESUMO DE VENDAS" names no screen: it stays out of sight.
    auto* summary = new QPushButton(QStringLiteral("> RESUMO DE VENDAS"), this);
    summary->setObjectName(QStringLiteral("Command6"));
    summary->hide();
    top->addLayout(maintenance);
    root->addLayout(top);

    m_model = new ui::PagedModel(cash::searchHeaders(), this);
    m_model->setRightAligned({4});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    const QFontMetrics fm(m_grid->font());
    const char* widest[] = {"00/00/0000", "Operação", "Nr.Doc.....", "Tipo..........", "000.000,00",
                            "Histórico do lançamento.............", "Controle", "Plano de contas......"};
    // Widths are sample texts measured in the grid's font plus 16 pixels. The model must be set
    // before this, since a header without sections ignores a width, and the bound 8 must match the
    // number of samples.
    for (int c = 0; c < 8; ++c) m_grid->setColumnWidth(c, fm.horizontalAdvance(QString::fromUtf8(widest[c])) + 16);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    ui::stripeGrid(m_grid);
    root->addWidget(m_grid, 1);

    auto* totals = new QHBoxLayout;
    m_credits = ui::totalLabel(this, QStringLiteral("A8"), 120);
    m_debits = ui::totalLabel(this, QStringLiteral("A7"), 120);
    m_total = ui::totalLabel(this, QStringLiteral("A9"), 120);
    for (const auto& [text, label] : QList<std::pair<QString, QLabel*>>{
             {QStringLiteral("CRÉDITO:"), m_credits}, {QStringLiteral("DEBITO:"), m_debits}, {QStringLiteral("TOTAL:"), m_total}}) {
        totals->addWidget(new QLabel(text, this));
        totals->addWidget(label);
        totals->addSpacing(16);
    }
    totals->addStretch(1);
    root->addLayout(totals);

    m_from->installEventFilter(this);
    ui::onLeave(m_to, [this] { periodQuery(); });
    // An empty combo means no account is wanted, so passing through it asks nothing.
    ui::onLeave(m_plano, [this] {
        if (!m_plano->currentText().isEmpty()) subAccountQuery();
    });
    connect(m_order, &QComboBox::activated, this, [this] { orderedQuery(); });
    ui::installFieldBehaviour(this);
    resize(1180, 640);
    ui::centreOnShow(this);

    // Every entry ever made, while the sums cover 01/01/2000 to today.
    m_from->setText(dates::toDisplay(kOpeningFrom));
    m_to->setText(dates::today());
    cash::SearchFilter all;
    all.allDates = true;
    cash::SearchFilter sums;
    sums.from = kOpeningFrom;
    sums.to = dates::currentDate();
    // Rows and sums take different filters here: an entry dated 31/12/1999 is listed but stays out
    // of the sums.
    list(all, sums);
    QString error;
    m_plano->addItems(cash::subAccounts(&error));
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
    m_plano->addItem(QStringLiteral("Vendas-Balcão."));
    // Adding items to an empty combo selects the first one. Clearing the selection keeps
    // currentText() empty, so leaving the combo untouched starts no account search.
    m_plano->setCurrentIndex(-1);
}

// Both dates are overwritten, so a period typed earlier is lost on returning to the start field.
// The event is still passed on, because the field needs it for its own focus handling.
bool BUSCAIXA::eventFilter(QObject* obj, QEvent* ev)
{
    // Entering the start date starts the period over, not a window coming back or a pop-up.
    if (obj == m_from && ev->type() == QEvent::FocusIn && ui::isLeaving(static_cast<QFocusEvent*>(ev)->reason())) {
        m_from->setText(dates::toDisplay(kOpeningFrom));
        m_to->setText(dates::today());
        // Queued because the field handles the focus event, and a mouse click places its cursor,
        // after this filter returns; a selection made at once could be undone.
        QMetaObject::invokeMethod(m_from, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(obj, ev);
}

// Takes today for a date that is not valid and writes both dates back, so the fields show the
// period really searched. With 01/01/2000 and an unreadable end date, the search runs from that
// day to today.
void BUSCAIXA::readPeriod(QDate* from, QDate* to)
{
    *from = dates::fromDisplay(m_from->text());
    *to = dates::fromDisplay(m_to->text());
    if (!from->isValid()) *from = dates::currentDate();
    if (!to->isValid()) *to = dates::currentDate();
    m_from->setText(dates::toDisplay(*from));
    m_to->setText(dates::toDisplay(*to));
}

// Both reads must succeed before the model gets new rows; if either fails, the grid is emptied and
// the totals stay at 0,00. The sums use just the dates and sub-account of sumsOf, not its order or
// allDates.
void BUSCAIXA::list(const cash::SearchFilter& rows, const cash::SearchFilter& sumsOf)
{
    ui::BusyCursor busy;
    for (QLabel* l : {m_credits, m_debits, m_total}) l->setText(kZero);
    QString error;
    const auto sums = cash::periodSums(sumsOf.from, sumsOf.to, sumsOf.subAccount, &error);
    std::optional<QList<QStringList>> first;
    // This page only shows whether the search works; its rows are dropped and the model gets its
    // own through the loader below. It is skipped when the sums fail, so error keeps that first
    // failure.
    if (sums) first = cash::searchPage(rows, nullptr, 200, &error);
    if (!sums || !first) {
        m_model->clear();
        // busy lives until the function returns, so the normal cursor is restored by hand before
        // the message waits for the user.
        ui::defaultCursor();
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    // rows is captured by copy because the model can call the loader after the caller's filter is
    // gone.
    m_model->reset([rows](const ui::PagedModel::Row* last, int count) { return cash::searchPage(rows, last, count); });
    m_credits->setText(fmt::money(sums->credits));
    m_debits->setText(fmt::money(sums->debits));
    m_total->setText(fmt::money(sums->balance()));
}

// The question comes before readPeriod(), so a refusal leaves the typed dates as they are.
void BUSCAIXA::periodQuery()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma consulta?"), kCaption) != ui::Answer::Yes) return;
    cash::SearchFilter f;
    readPeriod(&f.from, &f.to);
    list(f, f);
}

// One filter serves rows and sums, so the totals are those of the chosen sub-account within the
// period. Rows come in number order, whatever m_order shows.
void BUSCAIXA::subAccountQuery()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma consulta por plano?"), kCaption) != ui::Answer::Yes) return;
    cash::SearchFilter f;
    readPeriod(&f.from, &f.to);
    f.subAccount = m_plano->currentText();
    f.order = cash::SearchOrder::Number;
    list(f, f);
}

// Runs without a question. An earlier search by account does not carry over: m_plano may still
// show it, but f.subAccount is left unset.
void BUSCAIXA::orderedQuery()
{
    // The sums follow the rows listed: the whole period, every sub-account.
    cash::SearchFilter f;
    readPeriod(&f.from, &f.to);
    f.order = cash::searchOrderOf(m_order->currentText());
    list(f, f);
}

// Cancelling and a wrong word both give false, so callers need a single test before touching data.
bool BUSCAIXA::askWord(const QString& title)
{
    const auto typed = ui::prompter().secretInput(kWordPrompt, title);
    // A wrong word is met with silence.
    return typed && cash::checkAccessWord(*typed);
}

void BUSCAIXA::wiped(const db::Result& r)
{
    if (r) ui::prompter().message(kDone, ui::Icon::None, kCaption);
    else ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
}

// Deletes as soon as the word is accepted, with no further question. The window closes after
// success and stays open after a failure.
void BUSCAIXA::zeraCaixa()
{
    if (!askWord(QStringLiteral("Zera Caixa"))) return;
    db::Result r;
    {
        // The inner block ends the busy cursor before wiped() shows its message.
        ui::BusyCursor busy;
        r = cash::deleteAllEntries();
    }
    wiped(r);
    if (r) close();
}

// The word and then a yes are both needed. Any other outcome returns before the cursor is changed,
// so setting and restoring it stay paired.
void BUSCAIXA::zeraBancos()
{
    if (!askWord(QStringLiteral("Exclusão Contas em Banco"))) return;
    if (ui::prompter().yesNo(QStringLiteral("Confirma exclusão de todas as contas em banco?"), kCaption) != ui::Answer::Yes)
        return;
    ui::hourglassCursor();
    const db::Result r = cash::deleteAllMovements();
    ui::defaultCursor();
    wiped(r);
}

void BUSCAIXA::zeraContas()
{
    if (!askWord(QStringLiteral("Exclusão Contas Pag./Rec."))) return;
    if (ui::prompter().yesNo(QStringLiteral("Confirma exclusão de todas as contas a pagar, pagas, a receber e recebidas ?"),
                             kCaption) != ui::Answer::Yes)
        return;
    ui::hourglassCursor();
    const db::Result r = deleteAllAccounts();
    ui::defaultCursor();
    wiped(r);
}

// Cancelling any of the three prompts leaves the word unchanged. The typed texts are not compared
// here: changeAccessWord() decides and supplies the message for success and refusal alike, and the
// icon tells them apart.
void BUSCAIXA::alteraSenha()
{
    const QString title = QStringLiteral("Altera Senha");
    const auto current = ui::prompter().secretInput(QStringLiteral("Digite a senha atual e clique no botão OK "), title);
    if (!current) return;
    const auto word = ui::prompter().secretInput(QStringLiteral("Digite a nova senha e clique no botão OK "), title);
    if (!word) return;
    const auto repeated = ui::prompter().secretInput(QStringLiteral("Digite a nova senha novamente e clique no botão OK "), title);
    if (!repeated) return;
    const cash::WordChange c = cash::changeAccessWord(*current, *word, *repeated);
    ui::prompter().message(c.message, c.ok ? ui::Icon::Information : ui::Icon::Warning, title);
}

} // namespace accounts

/*
 * Shows the settled accounts of a period in two grids, paid and received, with their totals, the
 * bank and cash balances and the result, and prints them. A search first asks for the totals, then
 * gives each grid a reader that takes its rows page by page from settledPage. The readers and the
 * print share one failure text: a page that cannot be read leaves its message there, and the print
 * stops if it finds one. The print reads the rest of both grids itself and takes the totals from
 * the labels instead of asking for them again.
 */
#include "accounts/ui/demo.h"

#include "accounts/core/accounts.h"
#include "accounts/core/finance.h"
#include "accounts/screens.h"
#include "common/ui/commands.h"
#include "common/ui/fieldset.h"
#include "common/ui/forms.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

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

const QString kCaption = QStringLiteral("Resultados");
const QString kZero = QStringLiteral("0,00");
// The widest period the screen offers. An unreadable start date falls back to the first of these
// and an unreadable end date to the second.
const QString kFirstDay = QStringLiteral("01/01/1900");
const QString kLastDay = QStringLiteral("30/12/2999");
const QString kCell = QStringLiteral("###,###.00");

// Gives one row of display cells per account, in the order of the grid headers: date, history,
// amount. The page reader in busca passes a single account and takes the first row, which relies
// on this one-to-one match.
QList<QStringList> rowsOf(const QList<SettledAccount>& accounts)
{
    QList<QStringList> rows;
    rows.reserve(accounts.size());
    for (const SettledAccount& a : accounts)
        rows << QStringList{dates::toDisplay(a.due), a.history, a.amount.format(kCell)};
    return rows;
}

// Every row of a grid, the ones not yet shown read first: the print lists the whole period.
QList<QStringList> rowsOf(ui::PagedModel* m)
{
    while (m->canFetchMore({})) m->fetchMore({});
    QList<QStringList> rows;
    // Just the three visible cells go to the print. The due key and code that busca appends at
    // positions 3 and 4 serve the paging alone.
    for (int r = 0; r < m->rowCount(); ++r) rows << m->row(r).mid(0, 3);
    return rows;
}

} // namespace

demo::demo(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kDemo));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_from = m_f.period(QStringLiteral("A2"), QStringLiteral("DATA INICIAL"), kFirstDay);
    m_to = m_f.period(QStringLiteral("A3"), QStringLiteral("DATA FINAL"), kLastDay);
    for (QLineEdit* e : {m_from, m_to}) e->setMaximumWidth(110);
    top->addWidget(new QLabel(QStringLiteral("DATA INICIAL:"), this));
    top->addWidget(m_from);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this));
    top->addWidget(m_to);
    top->addSpacing(12);
    const QList<std::tuple<QString, QString, std::function<void()>>> buttons{
        {QStringLiteral("Command1"), QStringLiteral("< BUSCA"), [this] { busca(); }},
        {QStringLiteral("Command2"), QStringLiteral("> RELATÓRIO"), [this] { relatorio(); }}};
    ui::Commands& cmd = ui::commandsOf(this);
    for (const auto& [name, text, run] : buttons) top->addWidget(cmd.button(name, text, run));
    top->addStretch(1);
    top->addWidget(cmd.button(QStringLiteral("Command3"), QStringLiteral("Volta"), [this] { close(); }));
    root->addLayout(top);

    const QStringList headers{QStringLiteral("DATA"), QStringLiteral("HISTÓRICO"), QStringLiteral("VALOR")};
    // Both models take the same headers, so the column positions hold for either grid: 0 is the
    // date, 1 the history, 2 the amount.
    m_paid = new ui::PagedModel(headers, this);
    m_received = new ui::PagedModel(headers, this);
    m_totalPaid = ui::totalLabel(this, QStringLiteral("T1"), 130);
    m_totalReceived = ui::totalLabel(this, QStringLiteral("T2"), 130);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("CONTAS PAGAS"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("CONTAS RECEBIDAS"), this), 0, 1);
    lists->addWidget(grid("Grid1", m_paid), 1, 0);
    lists->addWidget(grid("Grid2", m_received), 1, 1);
    for (const auto& [col, text, label] : QList<std::tuple<int, QString, QLabel*>>{
             {0, QStringLiteral("TOTAL DE CONTAS PAGAS:"), m_totalPaid},
             {1, QStringLiteral("TOTAL DE CONTAS RECEBIDAS:"), m_totalReceived}}) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(new QLabel(text, this));
        row->addWidget(label);
        lists->addLayout(row, 2, col);
    }
    root->addLayout(lists, 1);

    auto* totals = new QHBoxLayout;
    m_bank = ui::totalLabel(this, QStringLiteral("BB"), 130);
    m_cash = ui::totalLabel(this, QStringLiteral("CC"), 130);
    m_result = ui::totalLabel(this, QStringLiteral("T3"), 130);
    for (const auto& [text, label] : QList<std::pair<QString, QLabel*>>{{QStringLiteral("SALDO EM BANCOS:"), m_bank},
                                                                     {QStringLiteral("SALDO EM CAIXA:"), m_cash},
                                                                     {QStringLiteral("RESULTADO:"), m_result}}) {
        totals->addWidget(new QLabel(text, this));
        totals->addWidget(label);
        totals->addSpacing(16);
    }
    totals->addStretch(1);
    root->addLayout(totals);

    ui::onEnter(m_from, [] { ui::defaultCursor(); });
    // Leaving the end date mends both dates. busca calls fixDates again, since a search can start
    // without the cursor having passed through this field.
    ui::onLeave(m_to, [this] { fixDates(); });
    ui::installFieldBehaviour(this);
    resize(1100, 600);
    ui::centreOnShow(this);
}

QTableView* demo::grid(const char* name, ui::PagedModel* model)
{
    model->setRightAligned({2});
    auto* g = new QTableView(this);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    // The resize mode of a single section needs that section to exist, so this has to come after
    // setModel. The history column then takes the spare width.
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui::stripeGrid(g);
    return g;
}

// Each end is mended on its own: with an unreadable start and a good end, the period runs from
// kFirstDay to the end as typed.
void demo::fixDates()
{
    if (!dates::fromDisplay(m_from->text()).isValid()) m_from->setText(kFirstDay);
    if (!dates::fromDisplay(m_to->text()).isValid()) m_to->setText(kLastDay);
}

void demo::busca()
{
    // From here on both fields hold text that reads as a date, so the query gets a valid period.
    fixDates();
    const QDate from = dates::fromDisplay(m_from->text()), to = dates::fromDisplay(m_to->text());
    m_paid->clear();
    m_received->clear();
    // Lists and labels are emptied before the query, so a failure cannot leave the figures of an
    // earlier period beside the new dates.
    for (QLabel* l : {m_totalPaid, m_totalReceived, m_bank, m_cash, m_result}) l->setText(kZero);
    QString error;
    std::optional<Results> r;
    {
        ui::BusyCursor busy;
        r = resultsTotals(from, to, &error);
    }
    if (!r) {
        // Half a statement would mislead: the figures stay at zero.
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    // A year of a shop's settled accounts is tens of thousands of rows: each grid reads them as it
    // shows them (the date and code of a row's account kept after its cells, for the next page).
    m_failure = std::make_shared<QString>();
    const auto failure = m_failure;
    // Fixes the operation and returns the reader for one grid. Everything is captured by value
    // because the reader is called after busca has returned; it also keeps to the period searched
    // when the date fields are edited later.
    const auto fetch = [from, to, failure](const QString& operation) {
        return [from, to, failure, operation](const ui::PagedModel::Row* last, int count)
                   -> std::optional<QList<ui::PagedModel::Row>> {
            std::optional<SettledRow> after;
            // A row holds five entries: three cells, the due key, the code. Entries 3 and 4 of the
            // last row held mark where the next page continues; without a last row there is no
            // mark and settledPage gets a null pointer.
            if (last && last->size() >= 5) after = SettledRow{{}, last->at(3), last->at(4)};
            const auto page = settledPage(operation, from, to, after ? &*after : nullptr, count, failure.get());
            if (!page) return std::nullopt;
            QList<ui::PagedModel::Row> rows;
            rows.reserve(page->size());
            for (const SettledRow& a : *page) rows << (rowsOf({a.account}).first() << a.dueKey << a.code);
            return rows;
        };
    };
    m_paid->reset(fetch(kPayable));
    m_received->reset(fetch(kReceivable));
    // If a first page failed during the resets, both lists are emptied, so one side is not shown
    // without the other. The labels are filled further down and still read zero here.
    if (!failure->isEmpty()) {
        m_paid->clear();
        m_received->clear();
        ui::prompter().message(*failure, ui::Icon::Critical, kCaption);
        return;
    }
    m_totalPaid->setText(fmt::money(r->totalPaid));
    m_totalReceived->setText(fmt::money(r->totalReceived));
    m_bank->setText(r->bank.format(kCell));
    m_cash->setText(fmt::money(r->cash));
    m_result->setText(fmt::money(r->result()));
}

void demo::relatorio()
{
    // The print takes the figures as shown, searched or not.
    ResultsShown s;
    // A date mask left blank is just its two slashes once the spaces are removed, and goes to the
    // print as empty text. Other text is passed as it stands in the field.
    s.from = m_from->text().remove(QLatin1Char(' ')) == QLatin1String("//") ? QString() : m_from->text();
    s.to = m_to->text().remove(QLatin1Char(' ')) == QLatin1String("//") ? QString() : m_to->text();
    {
        ui::BusyCursor busy;
        // Reading the remaining pages can itself fail, so the failure text is tested after these
        // two calls and not at the start.
        s.paid = rowsOf(m_paid);
        s.received = rowsOf(m_received);
    }
    // A grid whose rest could not be read would print as a shorter period.
    if (!m_failure->isEmpty()) {
        ui::prompter().message(*m_failure, ui::Icon::Critical, kCaption);
        return;
    }
    // The labels are copied as formatted text, so the print carries the same digits as the screen.
    s.cash = m_cash->text();
    s.bank = m_bank->text();
    s.totalPaid = m_totalPaid->text();
    s.totalReceived = m_totalReceived->text();
    s.result = m_result->text();
    db::Result r;
    {
        ui::BusyCursor busy;
        // r holds the outcome of filling the print table first, then that of the report, which
        // runs only if the filling succeeded. The one test at the end therefore reports whichever
        // step failed.
        r = fillResultsPrint(s);
    }
    if (r) {
        report::Request req;
        req.layout = QStringLiteral("TMPRE");
        req.file = kResultsPrintFile;
        req.table = kResultsPrintTable;
        req.title = kCaption;
        req.formulas[QStringLiteral("PERIODO")] = QStringLiteral("Período: %1 a %2").arg(s.from, s.to);
        req.formulas[QStringLiteral("T1")] = s.totalPaid;
        req.formulas[QStringLiteral("T2")] = s.totalReceived;
        req.formulas[QStringLiteral("BB")] = s.bank;
        req.formulas[QStringLiteral("CC")] = s.cash;
        req.formulas[QStringLiteral("T3")] = s.result;
        r = report::run(req);
    }
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
}

} // namespace accounts

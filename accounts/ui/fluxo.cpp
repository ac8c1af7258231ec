/*
 * Shows the money of a period day by day, each day with its opening balance, entries, exits and
 * closing balance, beside a panel of totals. A search mends the two dates, puts the figures back
 * to zero, asks cashFlow for the whole period at once and fills the grid and labels only if that
 * succeeded. A second dialog, opened from the first, lists what flowDetail returns for the dates
 * in the fields; it runs its own query while it is being built and changes nothing on the screen
 * behind it.
 */
#include "accounts/ui/fluxo.h"

#include "accounts/core/finance.h"
#include "accounts/screens.h"
#include "common/ui/commands.h"
#include "common/ui/fieldset.h"
#include "common/ui/forms.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {

namespace {

const QString kCaption = QStringLiteral("Fluxo de Caixa");
const QString kZero = QStringLiteral("0,00");

// The plain sum: decimal comma, no thousands separator, no trailing zeros ("1234,5").
QString plainAmount(Money m)
{
    // The raw value counts in units of 1/kScale, so the division gives the whole part and the
    // remainder the fraction. The sign comes off first, because the remainder of a negative number
    // is negative in C++, and goes back on at the end.
    const qint64 raw = m.raw();
    const qint64 a = raw < 0 ? -raw : raw;
    QString text = QString::number(a / Money::kScale);
    // The padding keeps small fractions in their place: with a scale of 10000, a remainder of 500
    // becomes "0500" and then "05" once its end zeros are chopped. Unpadded, it would end up as
    // "5", ten times too much.
    QString cents = QString::number(a % Money::kScale).rightJustified(4, QLatin1Char('0'));
    while (cents.endsWith(QLatin1Char('0'))) cents.chop(1);
    // A whole amount has lost all its fraction digits by now and gets no comma, so 1200 stays
    // "1200".
    if (!cents.isEmpty()) text += QLatin1Char(',') + cents;
    return raw < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

fluxo::fluxo(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kFluxo));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    ui::Commands& cmd = ui::commandsOf(this);
    // Adds one date field with its caption and calendar button to the top row and returns the
    // field. The button's handler takes the field pointer by value, since it runs long after the
    // locals of this lambda are gone.
    const auto dateField = [this, top, &cmd](const QString& caption, const QString& name, const QString& button) {
        // The label keeps the colon but the field set gets the caption without it: "DATA FINAL:"
        // becomes "DATA FINAL".
        QLineEdit* e = m_f.period(name, caption.chopped(1));
        e->setMaximumWidth(110);
        e->setText(dates::today());
        QPushButton* b = cmd.button(button, QStringLiteral("..."), [this, e] { pickDate(e); });
        b->setToolTip(QStringLiteral("Calendário"));
        b->setFocusPolicy(Qt::NoFocus);  // the calendar is a mouse aid: Enter goes from date to date
        b->setFixedWidth(30);
        top->addWidget(new QLabel(caption, this));
        top->addWidget(e);
        top->addWidget(b);
        top->addSpacing(12);
        return e;
    };
    m_from = dateField(QStringLiteral("DATA INICIAL:"), QStringLiteral("A2"), QStringLiteral("Command3"));
    m_to = dateField(QStringLiteral("DATA FINAL:"), QStringLiteral("A3"), QStringLiteral("Command4"));
    top->addWidget(cmd.button(QStringLiteral("Command1"), QStringLiteral("< Busca"), [this] { busca(); }));
    top->addStretch(1);
    top->addWidget(cmd.button(QStringLiteral("Command2"), QStringLiteral("Volta"), [this] { close(); }));
    root->addLayout(top);
    // Hidden field that a search sets to the start date and then, if days came back, to the last
    // of them.
    m_day = m_f.line(QStringLiteral("xd"));
    m_day->hide();

    auto* middle = new QHBoxLayout;
    // busca fills the cells by position, so a change in the order of these columns must be made in
    // its rows too.
    m_model = new ui::PagedModel({QStringLiteral("DATA"), QStringLiteral("SALDO  INICIAL"), QStringLiteral("ENTRADAS"),
                                  QStringLiteral("SAÍDAS"), QStringLiteral("SALDO  FINAL")},
                                 this);
    m_model->setRightAligned({1, 2, 3, 4});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui::stripeGrid(m_grid);
    middle->addWidget(m_grid, 1);

    auto* frame = new QGroupBox(QStringLiteral("Totais "), this);
    auto* totals = new QGridLayout(frame);
    m_bank = ui::totalLabel(frame, QStringLiteral("BB"), 130);
    m_cash = ui::totalLabel(frame, QStringLiteral("CC"), 130);
    m_payables = ui::totalLabel(frame, QStringLiteral("PP"), 130);
    m_receivables = ui::totalLabel(frame, QStringLiteral("RR"), 130);
    m_in = ui::totalLabel(frame, QStringLiteral("T1"), 130);
    m_out = ui::totalLabel(frame, QStringLiteral("T2"), 130);
    m_closing = ui::totalLabel(frame, QStringLiteral("T3"), 130);
    // Counts up as the totals are laid out and ends at 7, the first free row. The stretch given to
    // that row keeps the seven totals together at the top of the frame.
    int row = 0;
    for (const auto& [text, label] : QList<std::pair<QString, QLabel*>>{{QStringLiteral("SALDO EM BANCOS:"), m_bank},
                                                                     {QStringLiteral("SALDO CAIXA:"), m_cash},
                                                                     {QStringLiteral("CONTAS A PAGAR::"), m_payables},
                                                                     {QStringLiteral("CONTAS A RECEBER:"), m_receivables},
                                                                     {QStringLiteral("(+)TOTAL ENTRADAS:"), m_in},
                                                                     {QStringLiteral("(-)TOTAL SAÍDAS:"), m_out},
                                                                     {QStringLiteral("(=)TOTAL SALDO:"), m_closing}}) {
        totals->addWidget(new QLabel(text, frame), row, 0);
        totals->addWidget(label, row++, 1);
    }
    totals->setRowStretch(row, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(frame);
    side->addWidget(cmd.button(QStringLiteral("Command5"), QStringLiteral("VER DADOS"), [this] { verDados(); }));
    side->addStretch(1);
    QPushButton* what = cmd.button(QStringLiteral("Command6"), QStringLiteral("Você sabe o que é fluxo de caixa? Clique aqui"),
                                   [this] { explica(); });
    what->setFlat(true);
    QFont link = what->font();
    link.setUnderline(true);
    what->setFont(link);
    side->addWidget(what);
    middle->addLayout(side);
    root->addLayout(middle, 1);

    ui::installFieldBehaviour(this);
    resize(1000, 600);
    ui::centreOnShow(this);
}

// Today goes into the field before the calendar opens, so closing the calendar without a choice
// leaves today there and not the date typed before.
void fluxo::pickDate(QLineEdit* field)
{
    field->setText(dates::today());
    const QDate d = ui::pickDate(dates::currentDate(), field);
    if (!d.isValid()) return;
    field->setText(dates::toDisplay(d));
    field->setFocus();
}

// Zero is written in two ways: "0,00" for the balances and open accounts, a bare "0" for the
// totals of the days. The second form stays on screen when a search returns no days.
void fluxo::zero()
{
    m_model->clear();
    for (QLabel* l : {m_bank, m_cash, m_payables, m_receivables}) l->setText(kZero);
    for (QLabel* l : {m_in, m_out, m_closing}) l->setText(QStringLiteral("0"));
}

void fluxo::busca()
{
    QDate from = dates::fromDisplay(m_from->text()), to = dates::fromDisplay(m_to->text());
    // The assignment inside the call changes the variable and the field together, so the query
    // uses the same date the screen shows. Each end falls back to today separately.
    if (!from.isValid()) m_from->setText(dates::toDisplay(from = dates::currentDate()));
    if (!to.isValid()) m_to->setText(dates::toDisplay(to = dates::currentDate()));
    // This has to run before the query, because the failure path returns without touching the
    // figures again.
    zero();
    m_day->setText(dates::toDisplay(from));
    QString error;
    std::optional<CashFlow> f;
    {
        ui::BusyCursor busy;
        f = cashFlow(from, to, &error);
    }
    if (!f) {
        // Half a flow would mislead: the figures stay at zero.
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    QList<QStringList> rows;
    rows.reserve(f->days.size());
    for (const FlowDay& d : f->days)
        rows << QStringList{dates::toDisplay(d.day), fmt::money(d.opening), fmt::money(d.in), fmt::money(d.out),
                            fmt::money(d.closing)};
    m_model->setRows(rows);
    // Taking the last day of an empty list is not allowed, hence the test; without days the hidden
    // field keeps the start date set above.
    if (!f->days.isEmpty()) m_day->setText(dates::toDisplay(f->days.last().day));
    m_bank->setText(fmt::money(f->bank));
    m_cash->setText(fmt::money(f->cash));
    // plainAmount writes a zero as "0", so zero is handled apart to show "0,00". An amount of
    // 1234,50 shows as "1234,5" here, unlike the labels filled through fmt::money.
    m_payables->setText(f->payables.isZero() ? kZero : plainAmount(f->payables));
    m_receivables->setText(f->receivables.isZero() ? kZero : plainAmount(f->receivables));
    // Without days the three totals keep the "0" from zero(), while the bank, cash and open
    // account figures above are filled in either case.
    if (!f->days.isEmpty()) {
        m_in->setText(fmt::money(f->totalIn));
        m_out->setText(fmt::money(f->totalOut));
        m_closing->setText(fmt::money(f->closing));
    }
}

void fluxo::verDados()
{
    // The dialog gets the text of the fields as it is now, which need not be the period last
    // searched.
    auto* dlg = new HISTODA(m_from->text(), m_to->text(), this);
    ui::showScreen(dlg, true);
}

void fluxo::explica()
{
    ui::prompter().message(
        QStringLiteral("Fluxo de caixa é um instrumento gerencial que controla e informa todas as movimentações financeiras\r\n"
                       "(entradas e saídas de valores monetários) de um dado período – pode ser diário, semanal, mensal, etc.\r\n"
                       "O fluxo de caixa é composto dos dados obtidos dos controles de contas a pagar,\r\n"
                       "contas a receber, bancos , de saldos de aplicações, e todos os demais que \r\n"
                       "representem as movimentaçõesde recursos financeiros disponíveis da empresa."),
        ui::Icon::None, kCaption);
}

// The grid and the button are built before the query, so a failed read shows its message and
// leaves an empty list that can still be closed.
HISTODA::HISTODA(const QString& from, const QString& to, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HISTODA"));
    setWindowTitle(QStringLiteral("Dados do fluxo"));
    auto* root = new QVBoxLayout(this);
    auto* grid = ui::listGrid(this, QStringLiteral("Grid1"),
                              {QStringLiteral("DATA"), QStringLiteral("MÓDULO"), QStringLiteral("VALOR")});
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    root->addWidget(grid);
    auto* back = new QPushButton(QStringLiteral("Volta"), this);
    back->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a QDialog are auto-default, which lets Enter press them. Turning that off
    // keeps Enter from closing the list.
    back->setAutoDefault(false);
    ui::commandsOf(this).wire(back, [this] { accept(); });
    root->addWidget(back, 0, Qt::AlignRight);
    resize(560, 300);
    ui::centreOnShow(this);

    QString error;
    const QDate f = dates::fromDisplay(from), t = dates::fromDisplay(to);
    // An unreadable end is replaced by today, as in fluxo::busca, but only for this query: the
    // fields of the calling screen are not rewritten.
    const auto rows = flowDetail(f.isValid() ? f : dates::currentDate(), t.isValid() ? t : dates::currentDate(), &error);
    if (!rows) {
        ui::prompter().message(error, ui::Icon::Critical, windowTitle());
        return;
    }
    for (const FlowDetail& d : *rows) {
        // The row count before the insertion is the index of the new last row, so the lines keep
        // the order flowDetail gave them. The table takes ownership of each item set.
        const int r = grid->rowCount();
        grid->insertRow(r);
        grid->setItem(r, 0, new QTableWidgetItem(dates::toDisplay(d.day)));
        grid->setItem(r, 1, new QTableWidgetItem(d.text));
        auto* amount = new QTableWidgetItem(fmt::money(d.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 2, amount);
    }
}

} // namespace accounts

/*
 * Lists the open accounts of one side due between two dates, with their count and total, and leads
 * from a row or a control number to the settlement screen. Each search gets a Listing from
 * openDue() or openOfDocument() and hands it to display(), the one place that fills the grid and
 * the totals. The period searches call fixBounds() first, since the dates are read back from the
 * fields it repairs. A change made in the settlement screen returns through its accountsChanged
 * signal to refresh(), which lists the period again.
 */
#include "accounts/ui/buscon.h"

#include "accounts/screens.h"
#include "accounts/ui/accountlist.h"
#include "accounts/ui/accreports.h"
#include "accounts/ui/bxx.h"
#include "accounts/ui/conbx.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

const QString kCaption = QStringLiteral("Busca - Contas");
const QString kPayables = QStringLiteral("CONTAS A PAGAR");
const QString kReceivables = QStringLiteral("CONTAS A RECEBER");
const QString kFirstDay = QStringLiteral("01/01/1900");
const QString kLastDay = QStringLiteral("30/12/2999");
// The order of the cells in openCells(), and of the headings and widths in the constructor: a
// column moved in one must be moved in all. Amount picks the right-aligned column and Code the
// cell a double click opens, so a mismatch would open the settlement with some other text as its
// control number.
enum Column { Due, Document, Amount, Type, Name, Code, History };

} // namespace

QStringList openCells(const StoredAccount& a)
{
    return {dates::toDisplay(a.due), a.document, gridAmount(a.amount), a.type, a.name, a.code, a.history};
}

BUSCON::BUSCON(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kBusCon));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    ui::Commands& cmd = ui::commandsOf(this);

    auto* top = new QHBoxLayout;
    // operation() compares the current text with these same two constants, so an entry worded
    // differently would yield an empty operation.
    m_side = m_f.combo(QStringLiteral("A26"), QStringLiteral("TIPO DE BUSCA"), false, {kPayables, kReceivables});
    m_side->setCurrentIndex(0);
    m_from = m_f.period(QStringLiteral("a2"), QStringLiteral("DATA INICIAL"));
    m_to = m_f.period(QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    for (QLineEdit* d : {m_from, m_to}) d->setFixedWidth(100);
    cmd.setBar(top);
    top->addLayout(ui::captionAbove(this, QStringLiteral("SELECIONE O TIPO DE BUSCA:"), m_side));
    top->addLayout(ui::captionAbove(this, QStringLiteral("DATA INICIAL:"), m_from));
    top->addLayout(ui::captionAbove(this, QStringLiteral("DATA FINAL:"), m_to));
    QPushButton* period = cmd.button(QStringLiteral("Command1"), QStringLiteral("< Busca"), [this] { searchPeriod(); });
    top->setAlignment(period, Qt::AlignBottom);
    top->addSpacing(20);
    m_order = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("ORDENAR"), false, orderEntries());
    top->addLayout(ui::captionAbove(this, QStringLiteral("ORDENAR TABELA POR ORDEM:"), m_order));
    top->addStretch();
    root->addLayout(top);

    auto* searches = new QHBoxLayout;
    m_code = m_f.line(QStringLiteral("Text1"), QStringLiteral("CONTROLE"));
    m_code->setFixedWidth(110);
    m_document = m_f.line(QStringLiteral("Text2"), QStringLiteral("Nº DOCUMENTO"));
    m_document->setFixedWidth(160);
    cmd.setBar(searches);
    searches->addLayout(ui::captionAbove(this, QStringLiteral("BUSCA POR CONTROLE:"), m_code));
    QPushButton* byCode = cmd.button(QStringLiteral("Command2"), QStringLiteral("< Busca"), [this] { searchCode(); });
    searches->setAlignment(byCode, Qt::AlignBottom);
    searches->addSpacing(20);
    searches->addLayout(ui::captionAbove(this, QStringLiteral("BUSCA POR Nº DOCUMENTO:"), m_document));
    QPushButton* byDocument = cmd.button(QStringLiteral("Command3"), QStringLiteral("< Busca"), [this] { searchDocument(); });
    searches->setAlignment(byDocument, Qt::AlignBottom);
    searches->addStretch();
    root->addLayout(searches);
    root->addWidget(new QLabel(QStringLiteral("PARA BAIXAR, APAGAR OU ALTERAR UMA CONTA, DE UM DUPLO CLIQUE SOBRE A MESMA "
                                              "OU DIGITE O Nº DE CONTROLE."),
                               this));

    m_model = new ui::PagedModel({QStringLiteral("Venc."), QStringLiteral("NºDoc."), QStringLiteral("Valor"),
                                  QStringLiteral("Tipo"), QStringLiteral("Cliente"), QStringLiteral("Controle"),
                                  QStringLiteral("Histórico")},
                                 this);
    m_model->setRightAligned({Amount});
    m_grid = accountGrid(this, m_model, {1400, 1400, 1300, 1100, 2800, 900, 4300});
    m_grid->setToolTip(QStringLiteral("Para apagar, alterar ou baixar uma conta, de um duplo clique sobre a mesma."));
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        openSettlement(paddedCode(m_model->cell(i.row(), Code)));
    });
    root->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    cmd.setBar(bottom);
    cmd.button(QStringLiteral("Command4"), QStringLiteral("Busca &Cliente"), [this] { openByName(kConclie); });
    cmd.button(QStringLiteral("Command5"), QStringLiteral("Busca &Baixas"), [this] { openByName(kConbx); });
    cmd.button(QStringLiteral("Command6"), QStringLiteral("Busca &Plano"), [this] { openByName(kBuspla); });
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    m_count = ui::totalLabel(this, QStringLiteral("NN"), 60, QStringLiteral("0"));
    m_count->setFrameShape(QFrame::NoFrame);
    m_total = ui::totalLabel(this, QStringLiteral("D11"), 130);
    bottom->addWidget(m_count);
    bottom->addWidget(m_total);
    bottom->addSpacing(20);
    cmd.button(QStringLiteral("Command7"), QStringLiteral("&Volta"), [this] { close(); });
    root->addLayout(bottom);

    QWidget* chain[] = {m_side, m_from, m_to, period, m_order, m_code, byCode, m_document, byDocument, m_grid};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
    // Enter walks the fields as the form lists them; the "< Busca" buttons are reached by Tab.
    ui::setEnterOrder(this, {m_side, m_from, m_to, m_order, m_code, m_document});

    // activated comes from the user's choice only, also when the same entry is chosen again;
    // setting the index in code lists nothing.
    connect(m_order, qOverload<int>(&QComboBox::activated), this, [this](int) { BUS(); });
    ui::installFieldBehaviour(this);
    ui::dropDownOnFocus(m_side);
    resize(1100, 600);
    ui::centreOnShow(this);
    // The side list drops down as the screen opens, as it does whenever it takes the focus.
    m_side->installEventFilter(this);
    m_side->setFocus();
}

// Acts once, on the first focus the side list gets because its window became active; m_shown
// closes that path afterwards, so coming back from another window does not drop the list again
// through here. The event is passed on in either case.
bool BUSCON::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_side && ev->type() == QEvent::FocusIn && !m_shown &&
        static_cast<QFocusEvent*>(ev)->reason() == Qt::ActiveWindowFocusReason) {
        m_shown = true;
        // Deferred to the event loop so that the focus change is finished before the popup opens.
        // By then the focus may have moved or the list may be open already, hence both tests; with
        // m_side as context the call is dropped if the combo is destroyed first.
        QTimer::singleShot(0, m_side, [c = m_side] {
            if (c->hasFocus() && !c->view()->isVisible()) c->showPopup();
        });
    }
    return QWidget::eventFilter(obj, ev);
}

QString BUSCON::operation() const
{
    if (m_side->currentText() == kPayables) return kPayable;
    if (m_side->currentText() == kReceivables) return kReceivable;
    return {};
}

// Changes the fields themselves, so the user sees the bounds that were searched. A start that does
// not read becomes 01/01/1900, an end becomes endFallback; with both blank, searchPeriod() covers
// 01/01/1900 to 30/12/2999.
void BUSCON::fixBounds(const QString& endFallback)
{
    if (!dates::fromDisplay(m_from->text()).isValid()) m_from->setText(kFirstDay);
    if (!dates::fromDisplay(m_to->text()).isValid()) m_to->setText(endFallback);
}

// Empties the grid and both totals before listing, so that a listing that fails leaves 0 and 0,00
// and not the figures of the search before.
void BUSCON::display(const Listing& listing, bool striped)
{
    m_model->clear();
    m_count->setText(QStringLiteral("0"));
    m_total->setText(QStringLiteral("0,00"));
    ListTotals totals;
    if (!showListingWithTotals(m_model, listing, openCells, kCaption, &totals)) return;
    // The count is of the rows listed, whichever search or order listed them.
    m_count->setText(QString::number(totals.count));
    m_total->setText(fmt::money(totals.amount));
    setStriped(m_grid, striped);
}

void BUSCON::searchPeriod()
{
    ui::BusyCursor busy;
    fixBounds(kLastDay);
    display(openDue(operation(), dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text())), true);
}

// Differs from searchPeriod() in passing the chosen order to openDue(); a text for which orderOf()
// gives no order leaves the list as it is.
void BUSCON::BUS()
{
    const auto order = orderOf(m_order->currentText());
    if (!order) return;
    fixBounds(kLastDay);
    display(openDue(operation(), dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text()), *order), false);
}

// An end that does not read becomes today here, not 30/12/2999 as in the searches: with the end
// blank, an account due tomorrow is outside the period. The order chosen in Combo1 is not applied.
void BUSCON::refresh()
{
    if (!dates::fromDisplay(m_to->text()).isValid()) m_to->setText(dates::today());
    fixBounds(dates::today());
    m_code->clear();
    display(openDue(operation(), dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text())), true);
}

void BUSCON::searchCode()
{
    if (m_code->text().isEmpty()) return;
    m_code->setText(paddedCode(m_code->text()));
    openSettlement(m_code->text());
}

// Looks by document alone: neither the side nor the period takes part, and the date fields stay as
// typed. The focus ends on the control number, from which a listed account can be opened.
void BUSCON::searchDocument()
{
    if (m_document->text().isEmpty()) return;
    ui::BusyCursor busy;
    display(openOfDocument(m_document->text()), false);
    m_code->setFocus();
}

void BUSCON::openSettlement(const QString& code)
{
    auto* s = new bxx(this);
    s->setCode(code);
    connect(s, &bxx::accountsChanged, this, &BUSCON::refresh);
    ui::showScreen(s, true);
}

// Creates the screen by its name and does nothing when none comes back. The busy cursor covers the
// creation only and is gone before the screen shows. The casts tie up the two kinds that report
// back; a screen of another kind is shown without a link.
void BUSCON::openByName(const char* name)
{
    QWidget* w = nullptr;
    {
        ui::BusyCursor busy;
        w = ui::createScreen(QString::fromLatin1(name), this);
    }
    if (!w) return;
    // The settled-account view, opened from the settled search, empties the control number
    // when the user goes back from it.
    if (auto* settled = qobject_cast<CONBX*>(w))
        connect(settled, &CONBX::settledViewLeft, this, [this] { m_code->clear(); });
    if (auto* byName = qobject_cast<CONCLIE*>(w)) connect(byName, &CONCLIE::accountsChanged, this, &BUSCON::refresh);
    ui::showScreen(w, true);
}

} // namespace accounts

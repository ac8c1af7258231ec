/*
 * Builds a window with two tabs: one lists settled accounts with two totals, the other deletes one
 * kind of account over a period. Leaving the operation box, leaving the name box or choosing an
 * order each starts a different search. The three searches share the side and the two date boxes,
 * write a default into a date that does not read, and pass their listing to one display step. A
 * double-click takes the code from the row and opens that account's view, whose leaving is passed
 * on as a signal. The deletion tab works from its own kind and dates.
 */
#include "accounts/ui/conbx.h"

#include "accounts/screens.h"
#include "accounts/ui/accountlist.h"
#include "accounts/ui/bx.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/document.h"
#include "common/ui/fieldset.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

namespace {

const QString kCaption = QStringLiteral("Busca Contas Pagas ou Recebidas");
const QString kPaid = QStringLiteral("CONTAS PAGAS");
const QString kReceived = QStringLiteral("CONTAS RECEBIDAS");
// Bounds written into a date box that holds no valid date. The upper bound serves BUS(); the other
// two searches end at today instead.
const QString kFirstDay = QStringLiteral("01/01/1900");
const QString kLastDay = QStringLiteral("30/12/2999");
// Position of a.code in settledCells(), counted from 0: due is 0, name is 6, code is 7. The
// double-click reads the code from this column, so reordering the cells means changing this
// number, the headings and the right-aligned columns together.
constexpr int kCodeColumn = 7;

// Gives one cell for each heading of m_model, in the same order. The amount paid is optional:
// without one the cell stays empty, which also avoids dereferencing an empty optional.
QStringList settledCells(const StoredAccount& a)
{
    return {dates::toDisplay(a.due), a.document, gridAmount(a.amount), a.paid ? gridAmount(*a.paid) : QString(),
            dates::toDisplay(a.paidOn), a.type, a.name, a.code, a.history};
}

} // namespace

CONBX::CONBX(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kConbx));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    root->addWidget(tabs);

    const auto captioned = [this](const QString& caption, QWidget* w) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(new QLabel(caption, this));
        box->addWidget(w);
        return box;
    };
    const auto dateBox = [this](const QString& name, const QString& caption, const QString& fallback = {}) {
        QLineEdit* d = m_f.period(name, caption, fallback);
        d->setFixedWidth(100);
        return d;
    };

    // Search tab.
    auto* search = new QWidget(this);
    auto* s = new QVBoxLayout(search);
    auto* top = new QHBoxLayout;
    // operation() compares the chosen text with these same two constants, so a caption can change
    // in one place without breaking the search.
    m_side = m_f.combo(QStringLiteral("A26"), QStringLiteral("TIPO DE BUSCA"), false, {kPaid, kReceived});
    m_side->setCurrentIndex(0);
    m_from = dateBox(QStringLiteral("a2"), QStringLiteral("DATA INICIAL"), kFirstDay);
    m_to = dateBox(QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    m_basis = m_f.combo(QStringLiteral("OPE"), QStringLiteral("OPERAÇÃO"), true, basisEntries());
    ui::comboTypeAhead(m_basis);
    m_basis->setMinimumWidth(230);
    m_name = m_f.combo(QStringLiteral("D9"), QStringLiteral("CLIENTE"));
    m_name->setMinimumWidth(260);
    // Read as the list is shown (a registry of years holds a million names); a page that cannot be
    // read is said, not shown as a registry with no customer.
    ui::pagedCombo(m_name, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    m_name->setEditText(QString());
    m_order = m_f.combo(QStringLiteral("Combo2"), QStringLiteral("ORDENAR"), false, orderEntries());
    top->addLayout(captioned(QStringLiteral("SELECIONE O TIPO DE BUSCA:"), m_side));
    top->addLayout(captioned(QStringLiteral("DATA INICIAL:"), m_from));
    top->addLayout(captioned(QStringLiteral("DATA FINAL:"), m_to));
    top->addLayout(captioned(QStringLiteral("OPERAÇÃO:"), m_basis));
    top->addLayout(captioned(QStringLiteral("CLIENTE:"), m_name), 1);
    top->addLayout(captioned(QStringLiteral("ORDENAR:"), m_order));
    // The boxes were created as children of the window; adding their layout to the tab's layout
    // moves them under the tab page, so they show and hide with it.
    s->addLayout(top);

    m_model = new ui::PagedModel({QStringLiteral("Venc."), QStringLiteral("NºDoc."), QStringLiteral("Valor"),
                                  QStringLiteral("Vlr.Operação"), QStringLiteral("DT.Oper."), QStringLiteral("Tipo"),
                                  QStringLiteral("Cliente"), QStringLiteral("Controle"), QStringLiteral("Histórico")},
                                 this);
    // Valor and Vlr.Operação, counted from 0 as in settledCells().
    m_model->setRightAligned({2, 3});
    m_grid = accountGrid(this, m_model, {1400, 1000, 1300, 1300, 1400, 1500, 2800, 900, 4300});
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) openSettled(paddedCode(m_model->cell(i.row(), kCodeColumn)));
    });
    s->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_amount = ui::totalBox(this, QStringLiteral("D11"), 130);
    m_paid = ui::totalBox(this, QStringLiteral("D12"), 130);
    bottom->addStretch();
    for (QLineEdit* t : {m_amount, m_paid}) {
        bottom->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
        bottom->addWidget(t);
    }
    auto* back = new QPushButton(QStringLiteral("&Volta"), this);
    back->setObjectName(QStringLiteral("Command1"));
    ui::commandsOf(this).wire(back, [this] { close(); });
    bottom->addSpacing(20);
    bottom->addWidget(back);
    s->addLayout(bottom);
    tabs->addTab(search, QStringLiteral("&Busca contas pagas ou recebidas"));

    // Deletion tab.
    auto* wipe = new QWidget(this);
    auto* w = new QVBoxLayout(wipe);
    auto* row = new QHBoxLayout;
    m_kind = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("TIPO"), false, deletionKinds());
    m_kind->setCurrentIndex(0);
    m_first = dateBox(QStringLiteral("D1"), QStringLiteral("DATA INICIAL"));
    m_last = dateBox(QStringLiteral("D2"), QStringLiteral("DATA FINAL"));
    // The deletion period starts as today to today, so a period left unedited covers a single day.
    m_first->setText(dates::today());
    m_last->setText(dates::today());
    auto* erase = new QPushButton(QStringLiteral("Apaga"), this);
    erase->setObjectName(QStringLiteral("Command2"));
    ui::commandsOf(this).wire(erase, [this] { apaga(); });
    row->addLayout(captioned(QStringLiteral("SELECIONE O TIPO:"), m_kind));
    row->addLayout(captioned(QStringLiteral("DATA INICIAL:"), m_first));
    row->addLayout(captioned(QStringLiteral("DATA FINAL:"), m_last));
    row->addWidget(erase, 0, Qt::AlignBottom);
    row->addStretch();
    w->addLayout(row);
    for (const char* step : {"1º SELECIONE O TIPO E DIGITE O PERÍODO QUE DESEJA APAGAR.",
                             "2º CLIQUE NO BOTÃO APAGA E AGUARDE.",
                             "3º RECOMENDA-SE FAZER O BACKUP ANTES DESTA OPERAÇÃO."})
        w->addWidget(new QLabel(QString::fromUtf8(step), this));
    w->addStretch();
    tabs->addTab(wipe, QStringLiteral("Apaga contas por período"));

    // The pairs are linked from the second entry on, each to the one before it, so a new field
    // joins the tab order by its place in this array.
    QWidget* chain[] = {m_side, m_from, m_to, m_basis, m_name, m_order, m_grid};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
    setTabOrder(m_kind, m_first);
    setTabOrder(m_first, m_last);
    setTabOrder(m_last, erase);

    ui::onLeave(m_basis, [this] { searchByDate(); });
    ui::onLeave(m_name, [this] { searchByName(); });
    // activated comes from a choice made by the user, even of the entry already shown, and not
    // from an index set by code. Picking the same order again therefore repeats the search.
    connect(m_order, qOverload<int>(&QComboBox::activated), this, [this](int) { BUS(); });
    ui::installFieldBehaviour(this);
    resize(1150, 560);
    ui::centreOnShow(this);
}

// Turns the caption chosen in the side box into the operation name the searches take: "CONTAS
// PAGAS" gives kPayable, "CONTAS RECEBIDAS" gives kReceivable. Other text gives an empty string.
QString CONBX::operation() const
{
    if (m_side->currentText() == kPaid) return kPayable;
    if (m_side->currentText() == kReceived) return kReceivable;
    return {};
}

// Empties the rows and both totals together, so a total never stays on show beside a list it was
// not added up from.
void CONBX::clearList()
{
    m_model->clear();
    m_amount->setText(QStringLiteral("0,00"));
    m_paid->setText(QStringLiteral("0,00"));
}

// Clears first, then fills. When the listing cannot be shown the method returns early, and the
// totals stay at 0,00 instead of keeping those of the search before.
void CONBX::display(const Listing& listing)
{
    clearList();
    ListTotals totals;
    if (!showListingWithTotals(m_model, listing, settledCells, kCaption, &totals)) return;
    m_amount->setText(fmt::money(totals.amount));
    m_paid->setText(fmt::money(totals.paid));
}

// Lists by whichever date the operation box names. Text that matches no basis clears the list and
// leaves the dates alone; otherwise a date that does not read is replaced in its box, so the user
// sees the period that was really searched.
void CONBX::searchByDate()
{
    const auto basis = basisOf(m_basis->currentText());
    if (!basis) return clearList();
    ui::BusyCursor busy;
    if (!dates::fromDisplay(m_from->text()).isValid()) m_from->setText(kFirstDay);
    if (!dates::fromDisplay(m_to->text()).isValid()) m_to->setText(dates::today());
    display(settledIn(operation(), *basis, dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text())));
}

// The dates are put right before the name is checked, so leaving an empty name box can still fill
// them. An empty name then returns with the present list untouched, unlike searchByDate(), which
// clears it when it has no basis.
void CONBX::searchByName()
{
    if (!dates::fromDisplay(m_from->text()).isValid()) m_from->setText(kFirstDay);
    if (!dates::fromDisplay(m_to->text()).isValid()) m_to->setText(dates::today());
    const QString name = m_name->currentText();
    if (name.isEmpty()) return;
    display(settledOfName(operation(), name, dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text())));
}

// Goes by due date whatever the operation box says. An end date that does not read becomes
// 30/12/2999, so accounts due in the future are listed too. The date stays in the box: if an
// earlier search already wrote today there, it is valid and this search ends today.
void CONBX::BUS()
{
    const auto order = orderOf(m_order->currentText());
    if (!order) return;
    if (!dates::fromDisplay(m_from->text()).isValid()) m_from->setText(kFirstDay);
    if (!dates::fromDisplay(m_to->text()).isValid()) m_to->setText(kLastDay);
    display(settledIn(operation(), DateBasis::Due, dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text()),
                      *order));
}

void CONBX::openSettled(const QString& code)
{
    // Declared outside the inner block so that the busy cursor covers the construction alone and
    // is gone before the view is shown. The code is set and the signal connected before showing,
    // so the view opens on its account and a leaving while it is up is passed on.
    BX* view = nullptr;
    {
        ui::BusyCursor busy;
        view = new BX(this);
    }
    view->setCode(code);
    connect(view, &BX::leftBack, this, &CONBX::settledViewLeft);
    ui::showScreen(view, true);
}

// Asks first, with a question made from the chosen kind; a kind that gives no question stops here
// with the window open. The result is declared outside the busy block so that it can be tested,
// and its message shown, under the normal cursor.
void CONBX::apaga()
{
    const QString question = deletionQuestion(m_kind->currentText());
    if (question.isEmpty()) return;
    if (ui::prompter().yesNo(question, kCaption) == ui::Answer::Yes) {
        db::Result r;
        {
            ui::BusyCursor busy;
            r = deleteAccounts(m_kind->currentText(), dates::fromDisplay(m_first->text()),
                               dates::fromDisplay(m_last->text()));
        }
        if (!r) {
            ui::prompter().message(QString::fromUtf8(db::kNotDone), ui::Icon::Critical, kCaption);
            return;
        }
        ui::prompter().message(QStringLiteral("Operação realizada."), ui::Icon::Information, kCaption);
    }
    // Reached after a completed deletion and also after an answer other than Yes. A failed
    // deletion returned above, so the window stays open with its kind and dates.
    close();
}

} // namespace accounts

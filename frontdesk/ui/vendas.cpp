/*
 * Runs a counter sale as a chain of field exits: leaving the code looks the product up, leaving
 * the quantity turns the entry into a line, and leaving a closing box refreshes the totals. The
 * widgets themselves hold the sale as text, while m_ctx carries values with no box of their own,
 * such as tax data and the chosen form's settings, from one step to the next. Amounts flow from
 * the item lines through recompute() into subtotal, total, balance and change. The instalment list
 * hangs on that balance, and m_instalmentsBalance remembers which one it was built for, so a later
 * change drops it. Keys pass through an application-wide filter first, which takes the few that
 * must act without leaving a field.
 */
#include "frontdesk/ui/vendas.h"
#include "common/ui/unsaved.h"
#include "common/ui/pagedmodel.h"
#include "frontdesk/screens.h"
#include "frontdesk/ui/sale_closing.h"
#include "frontdesk/ui/sale_entry.h"
#include "frontdesk/ui/sale_header.h"
#include "frontdesk/ui/sale_items.h"
#include "frontdesk/ui/vendapes.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/widgethelpers.h"
#include "common/ui/leaving.h"
#include "common/ui/listentry.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "frontdesk/core/paymentforms.h"
#include "products/core/product.h"
#include "shell/core/session.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace frontdesk {

namespace {
const QString kCaption = QStringLiteral("Vendas");

// Keeps a blank box apart from a zero: blank gives no value, so recompute() can tell nothing paid
// yet from "0,00" paid. Surrounding spaces are ignored.
std::optional<Money> readMoney(const QString& text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    return Money::parse(text.trimmed());
}
} // namespace

// The parts are built first, then wired, and open() comes near the end because it writes into
// header, entry, grid and closing page alike.
VENDAS::VENDAS(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(kCaption);
    // Closing hides the window without destroying it, so the widgets and m_ctx live on until the
    // owner deletes the object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    m_header = new SaleHeader(this);
    outer->addWidget(m_header);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("SSTab1"));
    // The tab bar takes no focus itself; the tabBarClicked handler in wire() decides which field
    // gets it.
    m_pages->setFocusPolicy(Qt::NoFocus);
    auto* salePage = new QWidget(m_pages);
    auto* sv = new QVBoxLayout(salePage);
    m_entry = new ItemEntry(salePage);
    m_items = new ItemGrid(salePage);
    sv->addWidget(m_entry);
    sv->addWidget(m_items, 1);
    m_closing = new ClosingValues(m_pages);
    m_pages->addTab(salePage, QStringLiteral("01- Venda"));
    m_pages->addTab(m_closing, QStringLiteral("02- Fechamento"));
    outer->addWidget(m_pages, 1);

    m_bar = new QHBoxLayout;
    // Every button and its function key are one command: the focused field is left first.
    ui::Commands* cmd = &ui::commandsOf(this);
    cmd->setBar(m_bar);
    const auto command = [cmd](const char* name, const QString& caption, const QKeySequence& key,
                               std::function<void()> run) {
        // A clicked button does not pull the focus to itself, so leaving the field stays in the
        // hands of the command.
        cmd->button(QLatin1String(name), caption, std::move(run), key)->setFocusPolicy(Qt::NoFocus);
    };
    command("Command1", QStringLiteral("F1 - Grava"), Qt::Key_F1, [this] { save(); });
    command("Command2", QStringLiteral("F2 - Pesquisa"), Qt::Key_F2, [this] { openProductSearch(); });
    command("Command3", QStringLiteral("F3 - Novo"), Qt::Key_F3, [this] { newSale(); });
    command("Command4", QStringLiteral("F4 - Imprime"), Qt::Key_F4, [this] { openPrints(); });
    command("Command8", QStringLiteral("F5 - Fecha venda "), Qt::Key_F5, [this] { showClosing(); });
    command("Command9", QStringLiteral("F6 - Estorna"), Qt::Key_F6, [this] { reverse(); });
    command("Command10", QStringLiteral("F7 - Movimento"), Qt::Key_F7, [this] { openMovement(); });
    command("Command11", QStringLiteral("F8 - Fecha rápido "), Qt::Key_F8, [this] { quickClose(); });
    command("Command12", QStringLiteral("F10 - ECF"), Qt::Key_F10, [this] { exportCoupon(); });
    command("Command13", QStringLiteral("Esc - Saída"), Qt::Key_Escape, [this] { close(); });
    outer->addLayout(m_bar);

    // Enter in the code goes to the quantity; the price is out of the Tab chain, reached by F12,
    // "D" or a click, and goes back to the quantity.
    setTabOrder(m_entry->code, m_entry->quantity);
    setTabOrder(m_entry->quantity, m_entry->price);
    // Click focus takes the price out of the Tab chain but still allows setFocus(), which
    // priceFirst() and addLine() rely on.
    m_entry->price->setFocusPolicy(Qt::ClickFocus);
    wire();
    buildNavigator();
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    // Installed on the application, the filter sees keys for widgets of other windows too, so
    // eventFilter() has to check the window itself.
    qApp->installEventFilter(this);

    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this,
            [this] { m_header->clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    // Two ticks a second keep the shown second from lagging by much more than half a second, which
    // a one-second timer could not do.
    m_clock->start(500);
    // Set once by hand, or the clock would stay blank until the first tick.
    m_header->clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));

    resize(1200, 650);
    // Reads the sellers, payment forms and settings from storage; newSale() resets the fields but
    // does not read these again.
    open();
    ui::centerForm(this);
}

VENDAS::~VENDAS()
{
    qApp->removeEventFilter(this);
    // m_search is a QPointer, so it reads as null both when no search was opened and when that
    // window has already been destroyed.
    if (m_search) m_search->close();
}

// Binds the fields to their steps. Most steps hang on leaving a field, so code that writes into a
// box must call the matching step itself, as chooseProduct() does with lookUpProduct().
void VENDAS::wire()
{
    ItemEntry* e = m_entry;
    ClosingValues* c = m_closing;
    ui::onEnter(e->code, [this] {
        m_entry->picture->clear();
        ui::defaultCursor();
    });
    ui::onLeave(e->code, [this] { lookUpProduct(); });
    ui::decimalBox(e->quantity, ui::Decimal::Quantity);
    ui::setEmptyText(e->quantity, QString());
    ui::decimalBox(e->price, ui::Decimal::Quantity);
    ui::setEmptyText(e->price, QString());
    // Zero is the resting quantity set by addLine() and open(). Entering the box turns it into 1,
    // so pressing Enter twice after a code sells one piece; an empty box is left empty.
    ui::onEnter(e->quantity, [this] {
        if (m_entry->quantity->text() == QLatin1String("0")) m_entry->quantity->setText(QStringLiteral("1"));
    });
    ui::onLeave(e->quantity, [this] { addLine(); });
    // The price leads back to the quantity, and leaving that runs addLine() again with the new
    // price. The focus change is deferred because this one is still under way.
    ui::onLeave(e->price, [this] {
        if (m_entry->price->text().trimmed().isEmpty()) m_entry->price->setText(QStringLiteral("0,00"));
        ui::focusLater(m_entry->quantity);
    });
    ui::onLeave(c->customer, [this] { lookUpCustomer(); });
    ui::onLeave(c->form, [this] { choosePaymentForm(); });
    // Entering the discount starts it over at 0,00, so an earlier discount has to be typed again;
    // the totals follow when the box is left.
    ui::onEnter(c->discount, [this] { m_closing->discount->setText(QStringLiteral("0,00")); });
    ui::onLeave(c->discount, [this] { recompute(); });
    ui::onLeave(c->surcharge, [this] {
        if (m_closing->surcharge->text().trimmed().isEmpty()) m_closing->surcharge->setText(QStringLiteral("0"));
        recompute();
    });
    // A readable amount is rewritten in money format. Text that cannot be read stays as typed, and
    // recompute() then treats it as no payment and blanks balance and change.
    ui::onLeave(c->paid, [this] {
        if (m_closing->paid->text().trimmed().isEmpty()) m_closing->paid->setText(QStringLiteral("0,00"));
        else if (const auto m = readMoney(m_closing->paid->text())) m_closing->paid->setText(fmt::money(*m));
        recompute();
    });
    ui::onEnter(c->firstDue, [this] {
        if (ui::dateText(m_closing->firstDue).isEmpty()) ui::setDateText(m_closing->firstDue, dates::today());
    });
    ui::onLeave(c->firstDue, [this] {
        if (ui::dateText(m_closing->firstDue).isEmpty()) ui::setDateText(m_closing->firstDue, dates::today());
    });
    // Switching between percentage and amount changes what the same typed figures mean, so the
    // total is worked out again either way.
    connect(c->percent, &QRadioButton::toggled, this, [this] { recompute(); });
    ui::Commands* cmd = &ui::commandsOf(this);
    cmd->wire(c->loadCustomers, [this] { loadCustomers(); });
    cmd->wire(c->buildInstalments, [this] { buildInstalments(); });
    cmd->wire(c->editPaidIn, [this] { editPaidIn(); });
    connect(m_items->grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeItem(r); });
    connect(m_pages, &QTabWidget::tabBarClicked, this, [this](int i) {
        // Deferred to the next turn of the event loop, after the click has switched the page; a
        // field on a page still hidden could not take the focus.
        QTimer::singleShot(0, this, [this, i] {
            if (i == 1) m_closing->customer->setFocus(Qt::OtherFocusReason);
            else m_entry->code->setFocus(Qt::OtherFocusReason);
        });
    });
}

// Gives the fields their starting values and then fills the lists. It shows the first payment
// form, while newSale() leaves that box blank.
void VENDAS::open()
{
    m_items->clear();
    m_closing->clearInstalments();
    m_header->table->setCurrentText(kTable1);
    ui::setDateText(m_closing->firstDue, dates::today());
    m_header->seller->setEditText(shell::loggedUser());
    m_closing->customer->setEditText(kWalkIn);
    ui::setDateText(m_header->date, dates::today());
    m_entry->quantity->setText(QStringLiteral("0"));

    const SaleOpening o = openSale();
    m_header->seller->clear();
    m_header->seller->addItems(o.sellers);
    // Set a second time because clearing and refilling the combo replaces the text written above.
    m_header->seller->setEditText(shell::loggedUser());
    m_closing->paidIn->clear();
    m_closing->paidIn->addItems(o.paidIn);
    m_closing->paidIn->setEditText(QString());
    m_closing->form->clear();
    m_closing->form->addItems(o.forms);
    m_closing->form->setEditText(o.firstForm);
    // Kept apart from toCash, which stays unset until choosePaymentForm() finds a form.
    m_ctx.firstToCash = o.firstFormToCash;
    m_header->rate->setText(o.rate);
    m_ctx.companyName = o.companyName;
    m_ctx.companyPhone = o.companyPhone;
    m_ctx.companyAddress = o.companyAddress;
    m_ctx.companyCity = o.companyCity;
    m_ctx.salesLowerStock = o.salesLowerStock;
    m_ctx.stockRule = o.stockRule;
    // Shown after the fields are filled, with all errors in one message, so a failed read does not
    // stop the screen from opening.
    if (!o.errors.isEmpty()) ui::prompter().message(o.errors.join('\n'), ui::Icon::Critical, kCaption);
    m_entry->code->setFocus(Qt::OtherFocusReason);
}

// Resets the sale but keeps what belongs to the shop: company data, stock rule, rate and the
// loaded lists. The payment and customer values in m_ctx must go along with the boxes, or the next
// sale would inherit them unseen.
void VENDAS::newSale()
{
    m_items->clear();
    m_items->count->setText(QStringLiteral("0"));
    m_ctx.toCash.clear();
    m_ctx.costCentre.clear();
    m_ctx.toReceivables.clear();
    m_ctx.customerCode.clear();
    m_header->number->clear();
    m_closing->clearInstalments();
    // Goes together with clearInstalments(): a remembered balance without a list would be compared
    // in recompute() for nothing.
    m_instalmentsBalance.reset();
    m_header->table->setCurrentText(kTable1);
    ui::setDateText(m_closing->firstDue, dates::today());
    ui::setDateText(m_header->date, dates::today());
    m_header->seller->setEditText(shell::loggedUser());
    m_closing->customer->setEditText(kWalkIn);
    m_entry->quantity->setText(QStringLiteral("0"));
    m_items->total->clear();
    m_entry->clearEntry();
    m_entry->stock->clear();
    m_entry->location->clear();
    m_entry->picture->clear();
    for (QLineEdit* e : {m_closing->document, m_closing->phone, m_closing->subtotal, m_closing->discount,
                         m_closing->surcharge, m_closing->total, m_closing->paid, m_closing->balance,
                         m_closing->change, m_closing->instalmentCount})
        e->clear();
    m_closing->form->setEditText(QString());
    m_closing->paidIn->setEditText(QString());
    m_pages->setCurrentIndex(0);
    m_entry->code->setFocus(Qt::OtherFocusReason);
    ui::settle(this);
}

// Turns the typed code into a filled entry. The price depends on the table and rate in the header,
// so changing those later does not alter a product already looked up.
void VENDAS::lookUpProduct()
{
    m_entry->stock->clear();
    // Reset before the empty check, so tax values of the previous product cannot reach a line
    // whose lookup found nothing.
    m_ctx.icms = QStringLiteral("0");
    m_ctx.taxSituation.clear();
    const QString typed = m_entry->code->text();
    if (typed.isEmpty()) return;
    m_entry->location->clear();
    // The qualified name is needed, since the method of the same name hides the free function.
    const ProductHit h = frontdesk::lookUpProduct(typed, m_header->table->currentText(), m_header->rate->text(),
                                                  m_ctx.refuseWithoutStock());
    if (!h.error.isEmpty()) ui::prompter().message(h.error, ui::Icon::Critical, kCaption);
    if (!h.found) {
        m_entry->clearEntry();
        m_entry->picture->clear();
        ui::focusLater(m_entry->code);
        return;
    }
    // The code found replaces the text typed, so the line stores the product's own code.
    m_entry->code->setText(h.code);
    m_entry->description->setText(h.description);
    m_entry->price->setText(h.price);
    m_entry->stock->setText(h.stock);
    m_entry->location->setText(h.location);
    m_ctx.photo = h.photo;
    m_ctx.icms = h.icms;
    m_ctx.taxSituation = h.taxSituation;
    // The fields are filled before the refusal, so the product can be seen behind the message, and
    // then emptied to keep it from being added.
    if (h.outOfStock) {
        ui::prompter().message(kNoStock, ui::Icon::Warning, kCaption);
        m_entry->clearEntry();
        m_entry->picture->clear();
        ui::focusLater(m_entry->code);
        return;
    }
    m_entry->showPicture(h.photo.isEmpty() ? QString() : products::photoPath(h.photo));
}

// Makes a line of the entry and sends the focus where the outcome needs it. Focus moves use
// focusLater() because this runs while the quantity is being left.
void VENDAS::addLine()
{
    const QString stock = m_entry->stock->text();
    m_entry->stock->clear();
    const LineResult r = makeLine({m_entry->code->text(), m_entry->description->text(), m_entry->price->text(),
                                   m_entry->quantity->text(), m_ctx.icms, m_ctx.taxSituation, stock},
                                  m_ctx.refuseWithoutStock());
    switch (r.outcome) {
    case LineOutcome::ZeroQuantity:
        m_entry->clearEntry();
        ui::focusLater(m_entry->code);
        return;
    case LineOutcome::NoCode:
        m_entry->quantity->setText(QStringLiteral("0"));
        ui::focusLater(m_entry->code);
        return;
    // The entry stays as it is and the focus goes on to wherever it was heading.
    case LineOutcome::Incomplete: return;
    // The rest of the entry is kept. Leaving the price returns to the quantity, whose exit tries
    // the line again.
    case LineOutcome::NoPrice:
        ui::focusLater(m_entry->price);
        return;
    case LineOutcome::OutOfStock:
        ui::prompter().message(kNoStock, ui::Icon::Warning, kCaption);
        m_entry->clearEntry();
        m_entry->quantity->setText(QStringLiteral("0"));
        ui::focusLater(m_entry->code);
        return;
    case LineOutcome::Added: break;
    }
    m_items->addLine(r.line);
    // Must follow the insertion, since the subtotal is read from the grid's lines.
    recompute();
    m_entry->quantity->setText(QStringLiteral("0"));
    m_entry->clearEntry();
    m_entry->location->clear();
    ui::focusLater(m_entry->code);
}

// Setting the text fires no field exit, so the lookup is called directly. Showing the sale page
// first lets the code and quantity take the focus.
void VENDAS::chooseProduct(const QString& code)
{
    activateWindow();
    raise();
    m_pages->setCurrentIndex(0);
    m_entry->code->setText(code);
    lookUpProduct();
    // Reads the lookup's result from the box: a refused product has gone through clearEntry(), so
    // an empty code means there is nothing to give a quantity to.
    if (m_entry->code->text().isEmpty()) {
        ui::focusLater(m_entry->code);
        return;
    }
    // The window may take the focus back only after the quantity was given it: the picked
    // product comes with a quantity of one all the same, so Enter adds it.
    const QString q = m_entry->quantity->text().trimmed();
    if (q.isEmpty() || q == QLatin1String("0")) m_entry->quantity->setText(QStringLiteral("1"));
    ui::focusLater(m_entry->quantity);
}

// Rebuilds the closing amounts from the lines and the typed boxes. Call it after any change to
// lines, discount, surcharge or paid amount.
void VENDAS::recompute()
{
    const Money sub = m_items->totalValue();
    m_closing->subtotal->setText(fmt::money(sub));
    // When no total can be worked out, the box keeps its earlier text, and that text is what the
    // next step reads.
    if (const auto t = saleTotal(sub, m_closing->discount->text(), m_closing->surcharge->text(),
                                 m_closing->percent->isChecked()))
        m_closing->total->setText(fmt::money(*t));
    const Money total = readMoney(m_closing->total->text()).value_or(sub).roundedCents();
    const std::optional<Money> paid = readMoney(m_closing->paid->text());
    if (paid) {
        const PaidSplit s = splitPaid(total, *paid);
        m_closing->balance->setText(fmt::money(s.balance));
        m_closing->change->setText(fmt::money(s.change));
    } else {
        m_closing->balance->clear();
        m_closing->change->clear();
    }
    // With nothing paid the whole total is open, matching buildInstalments(), which takes the
    // total when the balance box is blank. Both read the amount back from the boxes, so they
    // compare like with like.
    const Money balance = paid ? readMoney(m_closing->balance->text()).value_or(total) : total;
    // Instalments built for 100,00 stay while the balance is still 100,00 and are dropped once it
    // becomes 80,00. Edits made in their cells go with them.
    if (m_instalmentsBalance && *m_instalmentsBalance != balance) {
        m_closing->clearInstalments();
        m_instalmentsBalance.reset();
    }
}

// Splits the open balance, or the total when no balance is shown. With a total of 300,00, a blank
// balance and a count of 3, it asks for 3 instalments over 300,00.
void VENDAS::buildInstalments()
{
    if (m_closing->total->text().trimmed().isEmpty()) m_closing->total->setText(m_closing->subtotal->text());
    const QString balanceText =
        m_closing->balance->text().trimmed().isEmpty() ? m_closing->total->text() : m_closing->balance->text();
    bool ok = false;
    const int count = m_closing->instalmentCount->text().trimmed().toInt(&ok);
    // A blank or non-numeric count leaves the present list and its remembered balance untouched.
    if (!ok) return;
    const Money balance = readMoney(balanceText).value_or(Money());
    QDate first = dates::fromDisplay(ui::dateText(m_closing->firstDue));
    // A missing or unreadable date becomes today, and is written back so the box agrees with the
    // list.
    if (!first.isValid()) {
        first = dates::currentDate();
        ui::setDateText(m_closing->firstDue, dates::toDisplay(first));
    }
    m_closing->showInstalments(frontdesk::buildInstalments(balance, count, first, m_closing->form->currentText()));
    // Stored from the same value the list was built on; recompute() needs it to notice a later
    // change.
    m_instalmentsBalance = balance;
}

// A name not in the registry is accepted: the sale just carries no customer code, and the document
// and phone stay as typed.
void VENDAS::lookUpCustomer()
{
    const CustomerHit h = customerByName(m_closing->customer->currentText());
    if (!h.error.isEmpty()) ui::prompter().message(h.error, ui::Icon::Critical, kCaption);
    if (!h.found) {
        m_ctx.customerCode.clear();
        return;
    }
    m_closing->document->setText(h.document);
    m_closing->phone->setText(h.phone);
    m_ctx.customerCode = h.code;
    // The code is dropped along with the name, so the sale cannot keep pointing to the blocked
    // customer.
    if (h.blocked) {
        ui::prompter().message(kBlockedCustomer, ui::Icon::Warning, kCaption);
        m_closing->customer->setEditText(QString());
        m_ctx.customerCode.clear();
        ui::focusLater(m_closing->customer);
    }
}

void VENDAS::loadCustomers()
{
    // Restores the cursor when the function ends, whichever way it is left.
    ui::BusyCursor busy;
    // Read as the list is shown; the type-ahead asks the registry.
    ui::pagedCombo(m_closing->customer, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return customerNamesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return customerNameStartingWith(prefix); });
}

// Copies the form's terms into the closing boxes and m_ctx. An unknown name changes nothing, so
// the terms of the last form found stay in force.
void VENDAS::choosePaymentForm()
{
    const std::optional<PaymentForm> f = paymentForm(m_closing->form->currentText());
    if (!f) return;
    // Counted from the current date, not from the date in the header. A form that yields no due
    // date leaves the box alone.
    if (const auto due = firstDueDate(f->firstDueDays, dates::currentDate()))
        ui::setDateText(m_closing->firstDue, dates::toDisplay(*due));
    m_closing->surcharge->setText(f->surcharge);
    m_closing->instalmentCount->setText(f->instalments);
    m_ctx.toCash = f->toCash;
    m_ctx.costCentre = f->costCentre;
    m_ctx.toReceivables = f->toReceivables;
    // The surcharge has just changed, which may move the balance and so drop instalments already
    // built.
    recompute();
}

// Clearing the combo would also lose the text in its edit box, so that is saved and put back
// around the reload.
void VENDAS::loadPaidIn()
{
    const QString shown = m_closing->paidIn->currentText();
    m_closing->paidIn->clear();
    m_closing->paidIn->addItems(paidInEntries());
    m_closing->paidIn->setEditText(shown);
}

void VENDAS::editPaidIn()
{
    const ui::ListEdit r = ui::editListEntry(kPaidInList, m_closing->paidIn->currentText());
    if (r == ui::ListEdit::Nothing) return;
    loadPaidIn();
    // loadPaidIn() has just restored the old text, which would name an entry that is gone.
    if (r == ui::ListEdit::Deleted) m_closing->paidIn->setEditText(QString());
}

void VENDAS::removeItem(int row)
{
    const QList<SaleLine>& lines = m_items->lines();
    // Guards against a click on a grid row that has no sale line behind it.
    if (row < 0 || row >= lines.size()) return;
    if (ui::prompter().yesNo(QStringLiteral("Confirma exclusão do item: ") + lines[row].description, kCaption) !=
        ui::Answer::Yes)
        return;
    m_items->removeLine(row);
    recompute();
}

void VENDAS::openProductSearch()
{
    ui::hourglassCursor();
    // The search window is made on first use and reused after that; the QPointer turns null if it
    // is destroyed, and the next call builds a new one.
    if (!m_search) {
        m_search = new VENDAPES(this, [this](const QString& code) { chooseProduct(code); });
        connect(m_search, &VENDAPES::cancelled, this, [this] {
            activateWindow();
            m_entry->code->setFocus(Qt::OtherFocusReason);
        });
    }
    m_search->show();
    m_search->raise();
    m_search->activateWindow();
    ui::defaultCursor();
}

void VENDAS::showClosing()
{
    m_pages->setCurrentIndex(1);
    m_closing->customer->setFocus(Qt::OtherFocusReason);
}

void VENDAS::openPrints()
{
    ui::openScreen(kSalePrintScreen, true, this);
}

void VENDAS::openMovement()
{
    if (!shell::hasPermission(QStringLiteral("Venda balcão-movimento"))) return;
    // Without the permission or a registered screen the key does nothing, and no message is shown.
    if (ui::hasScreen(kSalesMovementScreen)) ui::openScreen(kSalesMovementScreen);
}

void VENDAS::priceFirst()
{
    // Emptied first, so leaving the quantity for the price adds no line.
    m_pages->setCurrentIndex(0);
    // The enter handler turns only "0" into "1", so on the way back from the price the quantity is
    // still empty and must be typed.
    m_entry->quantity->clear();
    m_entry->price->setFocus(Qt::OtherFocusReason);
}

// Edits the grid straight from key presses, with no cell editor. Typed text is appended to the
// cell, so replacing a value means erasing it first with Backspace.
void VENDAS::editInstalmentCell(int key, const QString& text)
{
    QTableWidget* g = m_closing->instalments;
    if (g->rowCount() == 0) return;
    int r = g->currentRow(), c = g->currentColumn();
    // With no current cell the work starts at the first one; Enter then moves on from there to the
    // second column.
    if (r < 0 || c < 0) {
        r = 0;
        c = 0;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
        // Moves right, then to the next row, and from the last cell back to the first. In a grid
        // of 4 rows and 3 columns, row 3 column 2 gives column 3, which wraps to 0, and row 4,
        // which wraps to 0.
        if (++c >= g->columnCount()) {
            c = 0;
            if (++r >= g->rowCount()) r = 0;
        }
        g->setCurrentCell(r, c);
        return;
    }
    QTableWidgetItem* it = g->item(r, c);
    // A table widget holds no item for a cell until one is set, so an untouched cell needs one
    // before its text can change.
    if (!it) {
        it = new QTableWidgetItem;
        g->setItem(r, c, it);
    }
    if (key == Qt::Key_Backspace) {
        QString t = it->text();
        t.chop(1);
        it->setText(t);
    } else if (!text.isEmpty() && text.at(0).unicode() >= 32) {
        it->setText(it->text() + text);
    }
    g->setCurrentCell(r, c);
}

// Returning true swallows the key before the focused widget sees it. The early returns pass on
// other events, other windows and Ctrl or Alt combinations.
bool VENDAS::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress) return QWidget::eventFilter(obj, ev);
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w || w->window() != this) return QWidget::eventFilter(obj, ev);
    auto* ke = static_cast<QKeyEvent*>(ev);
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QWidget::eventFilter(obj, ev);
    // F12 and "D" in the quantity are no commands: they move to the price without leaving the
    // quantity, so no line is added first.
    if (ke->key() == Qt::Key_F12) {
        priceFirst();
        return true;
    }
    // Compares the typed text, not the key code, so "d" and "D" both work; in other fields the
    // letter is ordinary input.
    if (w == m_entry->quantity && ke->text().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
        priceFirst();
        return true;
    }
    if (w == m_closing->instalments) {
        const int k = ke->key();
        // Keys without text, such as the arrows, count as control and reach the grid, which moves
        // the current cell. "A" has code 65, above 31, and goes into the cell.
        const bool control = ke->text().isEmpty() || ke->text().at(0).unicode() < 32;
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backspace || !control) {
            editInstalmentCell(k, ke->text());
            return true;
        }
        // Other keys with a character of control do nothing; moving keys still move.
        if (!ke->text().isEmpty()) return true;
    }
    return QWidget::eventFilter(obj, ev);
}

} // namespace frontdesk

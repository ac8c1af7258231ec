// The counter sale once stored: F1, BUSCA with the navigator and "Busca venda", F8 and F6.
#include "frontdesk/screens.h"
#include "common/ui/unsaved.h"
#include "frontdesk/ui/sale_closing.h"
#include "frontdesk/ui/sale_entry.h"
#include "frontdesk/ui/sale_header.h"
#include "frontdesk/ui/sale_items.h"
#include "frontdesk/ui/vendas.h"
#include "common/ui/commands.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/core/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace frontdesk {

namespace {
const QString kCaption = QStringLiteral("Vendas");

// A grid position that was never given an item returns a null pointer; it reads as empty text
// here, so sheet() can walk every row without checks of its own.
QString cell(const QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* it = g->item(r, c);
    return it ? it->text() : QString();
}
} // namespace

// Needs m_header with its grid and number box already built, since the buttons are placed into
// both.
void VENDAS::buildNavigator()
{
    auto* box = new QHBoxLayout;
    box->setSpacing(2);
    // The layout is a parameter because not all the buttons share one: the four arrows go into the
    // navigator row, the search button beside the number.
    auto button = [this](QHBoxLayout* box, const char* name, const QString& caption, const QString& tip, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        // A click leaves the keyboard focus in the field being used, so moving between sales does
        // not count as leaving that field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(34);
        ui::commandsOf(this).wire(b, slot);
        box->addWidget(b);
    };
    box->addWidget(new QLabel(QStringLiteral("Navegador:"), this));
    button(box, "Primeiro", QStringLiteral("|<"), QStringLiteral("Primeira venda"), [this] { firstSale(); });
    button(box, "Anterior", QStringLiteral("<"), QStringLiteral("Venda anterior"), [this] { previousSale(); });
    button(box, "Proximo", QStringLiteral(">"), QStringLiteral("Próxima venda"), [this] { nextSale(); });
    button(box, "Ultimo", QStringLiteral(">|"), QStringLiteral("Última venda"), [this] { lastSale(); });
    button(m_header->numberBox, "BuscaVenda", QStringLiteral("..."), QStringLiteral("Busca venda"), [this] { searchNumber(); });
    QGridLayout* g = m_header->grid;
    // Columns count from 0, so columnCount() is the first free one: a grid using columns 0 to 5
    // answers 6, and the row lands to the right of what is there.
    g->addLayout(box, 0, g->columnCount());
}

// A snapshot of the screen as text, with nothing parsed or checked here; the checks come back from
// saveSale() as refusals. The cash, cost centre, receivables and stock settings are not on the
// screen and come from m_ctx. save(), quickClose() and salePrint() all start from this copy.
SaleSheet VENDAS::sheet() const
{
    SaleSheet s;
    const ClosingValues* c = m_closing;
    s.number = m_header->number->text();
    s.date = ui::dateText(m_header->date);
    s.table = m_header->table->currentText();
    s.seller = m_header->seller->currentText();
    s.customer = c->customer->currentText();
    s.document = c->document->text();
    s.phone = c->phone->text();
    s.form = c->form->currentText();
    s.subtotal = c->subtotal->text();
    s.discount = c->discount->text();
    s.surcharge = c->surcharge->text();
    s.total = c->total->text();
    s.paid = c->paid->text();
    s.paidIn = c->paidIn->currentText();
    s.balance = c->balance->text();
    s.change = c->change->text();
    s.instalmentCount = c->instalmentCount->text();
    s.firstDue = ui::dateText(c->firstDue);
    s.lines = m_items->lines();
    const QTableWidget* g = c->instalments;
    // The five columns go into InstalmentCells by position. showSheet() writes them back as
    // number, due, document, value and form, so a column moved in one place has to move in the
    // other.
    for (int r = 0; r < g->rowCount(); ++r)
        s.instalments << InstalmentCells{cell(g, r, 0), cell(g, r, 1), cell(g, r, 2), cell(g, r, 3), cell(g, r, 4)};
    s.toCash = m_ctx.toCash;
    s.costCentre = m_ctx.costCentre;
    s.toReceivables = m_ctx.toReceivables;
    s.salesLowerStock = m_ctx.salesLowerStock;
    return s;
}

// The closing values of a stored sale onto the screen (after a save or a load).
void VENDAS::showSheet(const SaleSheet& s)
{
    // The lines, table, seller, customer, document, phone and date are not touched here. After a
    // save they are already on the screen; on a load, loadNumber() sets them before it calls this.
    ClosingValues* c = m_closing;
    m_header->number->setText(s.number);
    c->form->setEditText(s.form);
    c->subtotal->setText(s.subtotal);
    c->discount->setText(s.discount);
    c->surcharge->setText(s.surcharge);
    c->total->setText(s.total);
    c->paid->setText(s.paid);
    c->paidIn->setEditText(s.paidIn);
    c->balance->setText(s.balance);
    c->change->setText(s.change);
    c->instalmentCount->setText(s.instalmentCount);
    QTableWidget* g = c->instalments;
    // Rows beyond the stored instalments are dropped: going from a sale with 6 to one with 2
    // leaves 2 rows, and a sale without any leaves the grid empty.
    g->setRowCount(int(s.instalments.size()));
    for (int r = 0; r < s.instalments.size(); ++r) {
        const InstalmentCells& i = s.instalments[r];
        const QString cells[] = {i.number, i.due, i.document, i.value, i.form};
        for (int k = 0; k < 5; ++k) {
            auto* it = new QTableWidgetItem(cells[k]);
            // Column 3 is the instalment's value, the only amount in the row.
            if (k == 3) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item and deletes the one it replaces, so neither
            // needs freeing here.
            g->setItem(r, k, it);
        }
    }
    ui::stripeGrid(g);
    // The grid now holds other instalments, so what was remembered for the previous ones must not
    // outlive them.
    m_instalmentsBalance.reset();
    ui::settle(this);
}

// Shared by save() and quickClose(). True comes back only when the sale was stored; on a refusal
// the screen's values stay as they were, and the focus goes to the field at fault where there is a
// single one.
bool VENDAS::storeSheet(const SaleSheet& s)
{
    const SaleSaved r = saveSale(s);
    switch (r.refusal) {
    case SaveRefusal::None:
        // Shows the sheet that came back, not the one passed in: it is what was stored, and a
        // quick close passes values the screen does not have yet.
        showSheet(r.sheet);
        ui::prompter().message(kSavedMessage, ui::Icon::Information, kCaption);
        return true;
    case SaveRefusal::NoPaymentForm:
        ui::prompter().message(r.result.message, ui::Icon::Information, kCaption);
        // The page comes to the front before the focus moves, because a field on a hidden page
        // cannot take it.
        m_pages->setCurrentIndex(1);
        m_closing->form->setFocus(Qt::OtherFocusReason);
        return false;
    case SaveRefusal::AlreadySaved:
        ui::prompter().message(r.result.message, ui::Icon::Information, kAlreadySavedTitle);
        return false;
    case SaveRefusal::DeletedMeanwhile:
        ui::prompter().message(r.result.message, ui::Icon::Warning, kCaption);
        return false;
    case SaveRefusal::BadPaid:
        ui::prompter().message(r.result.message, ui::Icon::Warning, kCaption);
        m_pages->setCurrentIndex(1);
        m_closing->paid->setFocus(Qt::OtherFocusReason);
        // With the whole amount selected, the next key typed replaces it.
        m_closing->paid->selectAll();
        return false;
    case SaveRefusal::NoItems:
    case SaveRefusal::BadInstalment:
        ui::prompter().message(r.result.message, ui::Icon::Information, kCaption);
        return false;
    // Leaves the switch for the critical message below, the one kept for a save that broke down
    // rather than was refused.
    case SaveRefusal::Failed: break;
    }
    ui::prompter().message(r.result.message, ui::Icon::Critical, kCaption);
    return false;
}

bool VENDAS::save()
{
    // An amount paid left empty counts as 0,00, with its balance and change, as leaving it does.
    if (m_closing->paid->text().trimmed().isEmpty()) {
        m_closing->paid->setText(QStringLiteral("0,00"));
        // Must run before sheet() reads the screen, or the balance and change of the earlier
        // amount would be stored with the new one.
        recompute();
    }
    return storeSheet(sheet());
}

// False means nothing was loaded, whether the number has no sale or the read failed; only the
// failure is told to the user, through the error text.
bool VENDAS::loadNumber(const QString& number)
{
    QString error;
    const std::optional<SaleSheet> s = loadSale(number, &error);
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical, kCaption);
    // A number without a sale changes nothing on the screen.
    if (!s) return false;
    // Reached only with a sale in hand, so a wrong number never costs the user the lines being
    // entered.
    m_items->clear();
    // The stored lines are added from the last to the first: A, B, C go in as C, B, A. Check where
    // addLine() places a new line before turning this round.
    for (auto it = s->lines.crbegin(); it != s->lines.crend(); ++it) m_items->addLine(*it);
    m_header->table->setCurrentText(s->table);
    m_header->seller->setEditText(s->seller);
    m_closing->customer->setEditText(s->customer);
    m_closing->document->setText(s->document);
    m_closing->phone->setText(s->phone);
    ui::setDateText(m_header->date, s->date);
    // Comes last, so that the stored totals are what stays on the screen, whatever filling the
    // items and the header did to them.
    showSheet(*s);
    return true;
}

// Takes the number as it stands in the field, while searchNumber() first passes the typed one
// through saleNumberText().
bool VENDAS::busca() { return loadNumber(m_header->number->text()); }

void VENDAS::firstSale()
{
    // An empty number means there is no sale to go to, and the screen is left alone; the other
    // three moves treat it the same way.
    const QString n = firstSaleNumber();
    if (!n.isEmpty()) loadNumber(n);
}

void VENDAS::lastSale()
{
    const QString n = lastSaleNumber();
    if (!n.isEmpty()) loadNumber(n);
}

void VENDAS::previousSale()
{
    const QString shown = m_header->number->text();
    // There is no place to step back from when the number shown is not stored, so nothing happens.
    if (shown.isEmpty() || !saleExists(shown)) return;
    const QString n = saleNumberBefore(shown);
    if (!n.isEmpty()) loadNumber(n);
}

void VENDAS::nextSale()
{
    const QString shown = m_header->number->text();
    if (shown.isEmpty()) return;
    // A number not stored yet, as on a new sale, goes to the last sale instead. With 10 and 12
    // stored and 13 shown, this loads 12, while previousSale() stays on 13.
    if (!saleExists(shown)) {
        lastSale();
        return;
    }
    const QString n = saleNumberAfter(shown);
    if (!n.isEmpty()) loadNumber(n);
}

void VENDAS::searchNumber()
{
    const std::optional<QString> typed =
        ui::prompter().input(QStringLiteral("Digite o número da venda desejada:"), QString(), QStringLiteral("Busca venda"));
    // A cancelled prompt gives no value and a blank answer gives an empty one; both end without a
    // message.
    if (!typed || typed->trimmed().isEmpty()) return;
    loadNumber(saleNumberText(*typed));
}

// Works on a copy of the sheet, so a refused save leaves the closing values typed by the user
// untouched. The seller, customer and lines are still those of the screen.
void VENDAS::quickClose()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma fechamento rápido da venda?"), kCaption) != ui::Answer::Yes) return;
    // Paid in full at the counter at the items' total: no discount, surcharge, balance or
    // instalment. The screen shows these values once the sale is stored.
    SaleSheet s = sheet();
    const QString t = fmt::money(m_items->totalValue());
    s.form = kQuickCloseForm;
    // With items worth 50,00, the subtotal, total and amount paid all become 50,00, which is why
    // the balance and change below are zero.
    s.subtotal = s.total = s.paid = t;
    s.discount.clear();
    s.surcharge.clear();
    s.balance = s.change = fmt::money(Money());
    // Instalments already in the grid would otherwise be stored with a sale that is fully paid.
    s.instalments.clear();
    // The print is offered only for a stored sale; by then showSheet() has put its values on the
    // screen, where salePrint() reads them.
    if (!storeSheet(s)) return;
    if (ui::prompter().yesNo(QStringLiteral("Venda fechada, deseja imprimir?"), kCaption) == ui::Answer::Yes)
        openPrints();
}

void VENDAS::reverse()
{
    // Without the permission the command ends silently, before anything is asked.
    if (!shell::hasPermission(QStringLiteral("Venda balcão-estorno"))) return;
    // Read once, so the number the user confirms is the number that gets reversed.
    const QString n = m_header->number->text();
    if (n.isEmpty()) {
        ui::prompter().message(QStringLiteral("Primeiro faça a busca da venda."), ui::Icon::Information, kCaption);
        return;
    }
    if (ui::prompter().yesNo(QStringLiteral("Confirma estorno da venda número: ") + n, kCaption) != ui::Answer::Yes)
        return;
    const db::Result r = reverseSale(n);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada."), ui::Icon::Information, kCaption);
    // The screen is emptied only after a successful reversal; a failed one returns above and
    // leaves the sale in view.
    newSale();
}

} // namespace frontdesk
